// TComponent: ownership, names, notifications and free notification.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

// Records every notification as "Name:+Other" (insert) or "Name:-Other" (remove).
class TProbe : public TComponent
{
    Q_OBJECT

public:
    // The base constructor receives the owner before SetName runs, so a notice sent from there
    // would still carry an empty name. The log is borrowed and must outlive the probe; null turns
    // logging off.
    TProbe(QObject* AOwner, const QString& AName, QStringList* Log = nullptr) : TComponent(AOwner), FLog(Log)
    {
        SetName(AName);
    }
    // Logs first, while Name and ComponentState can still be read. Once this body has ended, calls
    // made by the TComponent destructor no longer reach the override below, so they add nothing to
    // the log.
    ~TProbe() override
    {
        if (FLog)
            FLog->append(Name() + QStringLiteral(":~") + (ComponentState().Contains(csDestroying) ? "D" : ""));
    }
    TProbe* Watched = nullptr;

protected:
    // Reads the other component's name, so the sender has to notify while that object is still a
    // usable TComponent. Dropping Watched on opRemove keeps the pointer from dangling after the
    // watched component is deleted.
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (FLog)
            FLog->append(Name() + (Operation == opInsert ? ":+" : ":-") + AComponent->Name());
        if (Operation == opRemove && AComponent == Watched)
            Watched = nullptr;
    }

private:
    QStringList* FLog;
};

// Shares no more than TPersistent with TComponent, and has its own meta-object class name through
// Q_OBJECT.
class TOther : public TPersistent
{
    Q_OBJECT
};

TEST(ComponentTest, OwnerKeepsItsComponentsInOrderAndFreesThem)
{
    QStringList log;
    auto* owner = new TProbe(nullptr, QStringLiteral("Owner"), &log);
    auto* a = new TProbe(owner, QStringLiteral("A"), &log);
    auto* b = new TProbe(owner, QStringLiteral("B"), &log);
    auto* c = new TProbe(owner, QStringLiteral("C"), &log);
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(1), b);
    // The lookup ignores letter case: "c" finds "C".
    EXPECT_EQ(owner->FindComponent(QStringLiteral("c")), c);
    EXPECT_EQ(owner->FindComponent(QStringLiteral("D")), nullptr);
    EXPECT_EQ(a->Owner(), owner);
    // Moving C to the front shifts the others up by one: A, B, C becomes C, A, B. The destruction
    // order checked at the end depends on this, as the list is freed from its last entry to its
    // first.
    c->SetComponentIndex(0);
    EXPECT_EQ(owner->Components(0), c);
    EXPECT_EQ(a->ComponentIndex(), 1);
    try {
        owner->Components(3);
        ADD_FAILURE();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (3)"));
    }
    // Drops the entries made while building the tree, so that the comparison covers destruction
    // alone.
    log.clear();
    delete owner;
    // The owner's own destructor runs first (C++ order), then its components go, already marked
    // as being destroyed, without the owner being told about each.
    EXPECT_EQ(log, QStringList({"Owner:~", "B:~D", "A:~D", "C:~D"}));
}

TEST(ComponentTest, NamesAreIdentifiersUniqueAmongTheOwnersComponents)
{
    // Declared before its components on purpose of lifetime: locals are destroyed in reverse
    // order, so b and a leave the owner before its destructor would try to delete them.
    TComponent owner;
    TComponent a(&owner);
    TComponent b(&owner);
    a.SetName(QStringLiteral("Table1"));
    // A leading digit, a space, a hyphen and non-ASCII letters are each refused.
    for (const char* bad : {"1Table", "Table 1", "T-1", "\xC3\xA9t\xC3\xA9"}) {
        try {
            b.SetName(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid component name").arg(QString::fromUtf8(bad)));
        }
    }
    try {
        b.SetName(QStringLiteral("TABLE1"));
        ADD_FAILURE();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A component named TABLE1 already exists"));
    }
    // Neither the invalid names nor the duplicate changed anything: a refused SetName keeps the
    // old name, here the empty one.
    EXPECT_EQ(b.Name(), QString());
    a.SetName(QStringLiteral("TABLE1")); // its own name in other letter case
    b.SetName(QStringLiteral("_x9"));
    // An empty name is accepted and clears the current one.
    b.SetName(QString());
    EXPECT_EQ(a.Name(), QStringLiteral("TABLE1"));

    QObject plain; // a widget owner, say: its component children are checked all the same
    TComponent c(&plain);
    TComponent d(&plain);
    c.SetName(QStringLiteral("Same"));
    EXPECT_THROW(d.SetName(QStringLiteral("same")), EComponentError);
}

TEST(ComponentTest, InsertAndRemoveAreToldToOwnerAndSiblings)
{
    QStringList log;
    TProbe owner(nullptr, QStringLiteral("Owner"), &log);
    auto* a = new TProbe(&owner, QStringLiteral("A"), &log);
    log.clear();
    auto* b = new TProbe(nullptr, QStringLiteral("B"), &log);
    owner.InsertComponent(b);
    // Siblings hear of an insertion before the owner does, and removal keeps the same order. B
    // shares the log but gets no notice about itself.
    EXPECT_EQ(log, QStringList({"A:+B", "Owner:+B"}));
    log.clear();
    owner.RemoveComponent(b);
    EXPECT_EQ(b->Owner(), nullptr);
    EXPECT_EQ(log, QStringList({"A:-B", "Owner:-B"}));
    // After RemoveComponent nobody owns b, so it has to be deleted by hand.
    delete b;
    log.clear();
    delete a;
    // There is no "D" here: on a direct delete csDestroying is not yet set when the probe's
    // destructor runs, unlike for components freed by their owner.
    EXPECT_EQ(log, QStringList({"A:~", "Owner:-A"}));
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(ComponentTest, ReparentingKeepsComponentListsInStep)
{
    TComponent first;
    TComponent second;
    auto* c = new TComponent(&first);
    c->SetName(QStringLiteral("C"));
    // Inserting a component that already has an owner moves it, so it never stands in two lists.
    second.InsertComponent(c);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.Components(0), c);
    c->setParent(&first); // Qt's own reparenting
    EXPECT_EQ(second.ComponentCount(), 0);
    EXPECT_EQ(first.FindComponent(QStringLiteral("C")), c);
    auto* clash = new TComponent(&second);
    clash->SetName(QStringLiteral("C"));
    TComponent dup;
    dup.SetName(QStringLiteral("c"));
    // The name clash is found regardless of letter case, and the failed insertion leaves dup
    // without an owner.
    EXPECT_THROW(second.InsertComponent(&dup), EComponentError);
    EXPECT_EQ(dup.Owner(), nullptr);
}

TEST(ComponentTest, FreeNotificationWorksBothWays)
{
    QStringList log;
    TProbe formA(nullptr, QStringLiteral("FormA"));
    TProbe formB(nullptr, QStringLiteral("FormB"));
    auto* grid = new TProbe(&formA, QStringLiteral("Grid"), &log);
    auto* source = new TProbe(&formB, QStringLiteral("Source"), &log);
    grid->Watched = source;
    // Grid and Source have different owners, so the usual notices to owner and siblings would not
    // reach Grid. This registration is what makes the deletion of Source known to it.
    source->FreeNotification(grid);
    EXPECT_TRUE(grid->ComponentState().Contains(csFreeNotification));
    delete source;
    EXPECT_TRUE(log.contains(QStringLiteral("Grid:-Source")));
    EXPECT_EQ(grid->Watched, nullptr);

    // The other direction: the watcher goes first and the watched one must not call it later.
    auto* watched = new TProbe(&formB, QStringLiteral("Watched"), &log);
    auto* watcher = new TProbe(&formA, QStringLiteral("Watcher"), &log);
    watched->FreeNotification(watcher);
    delete watcher;
    log.clear();
    delete watched;
    // Source has already gone from FormB, so there is no sibling that could add a line.
    EXPECT_EQ(log, QStringList({"Watched:~"}));

    auto* x = new TProbe(&formA, QStringLiteral("X"), &log);
    auto* y = new TProbe(&formB, QStringLiteral("Y"), &log);
    y->FreeNotification(x);
    y->RemoveFreeNotification(x);
    log.clear();
    delete y;
    EXPECT_EQ(log, QStringList({"Y:~"}));
    // Cancelling the registration takes the state flag off the watcher too.
    EXPECT_FALSE(x->ComponentState().Contains(csFreeNotification));
}

TEST(ComponentTest, AssignBetweenUnrelatedClassesFails)
{
    TComponent c;
    TOther other;
    try {
        c.Assign(&other);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a TOther to a TComponent"));
    }
    try {
        c.Assign(nullptr);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        // A null source raises the same error type, with "nil" in place of the class name.
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot assign a nil to a TComponent"));
    }
}

} // namespace

#include "ComponentTest.moc"
