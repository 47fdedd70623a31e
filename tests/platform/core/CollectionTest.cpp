// TCollection / TCollectionItem: ownership, order, IDs, notifications and update batching.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/core/Collection.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

// Title can be written directly, which tells the list nothing; SetTitle is the way that reports
// the change. The tests use both to control what gets logged.
class TColumnItem : public TCollectionItem
{
    Q_OBJECT

public:
    explicit TColumnItem(TCollection* Collection = nullptr) : TCollectionItem(Collection) { }
    QString Title;
    void SetTitle(const QString& Value)
    {
        Title = Value;
        // False marks a change to this item alone, so the list's Update receives the item and not
        // null.
        Changed(false);
    }
    void Assign(const TPersistent* Source) override
    {
        if (const auto* c = qobject_cast<const TColumnItem*>(Source))
            Title = c->Title;
        else
            TCollectionItem::Assign(Source);
    }
};

// Logs Update and Notify calls.
class TColumnList : public TCollection
{
    Q_OBJECT

public:
    // The class handed to the base decides what Add and Insert create. The static_casts to
    // TColumnItem in this list and in the tests rely on it.
    explicit TColumnList(QObject* Owner = nullptr) : TCollection(TCollectionItemClass::Of<TColumnItem>(), Owner) { }
    QStringList Log;
    TColumnItem* Column(int i) const { return ItemsAs<TColumnItem>(i); }
    TColumnItem* AddColumn(const QString& Title)
    {
        auto* c = static_cast<TColumnItem*>(Add());
        // Written to the field so that adding a column logs a single update. Add has already
        // notified by then, which is why the log shows an empty title.
        c->Title = Title;
        return c;
    }

protected:
    void Update(TCollectionItem* Item) override
    {
        // A null item means that the list as a whole changed.
        Log.append(QStringLiteral("update:") + (Item ? static_cast<TColumnItem*>(Item)->Title : QStringLiteral("all")));
    }
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override
    {
        // Indexed by the action's value, so the order of the names must match the order of the
        // enumeration.
        static const char* names[] = {"added", "extracting", "deleting"};
        // qobject_cast: an item freed with delete is no longer a TColumnItem here.
        const auto* column = qobject_cast<TColumnItem*>(Item);
        Log.append(QString::fromLatin1(names[Action]) + QLatin1Char(':')
                   + (column ? column->Title : QStringLiteral("?")));
    }
};

// Publishes the list as a property and has an object name, from which an item's name path is put
// together: "Grid1", then "Columns", then the index.
class TGridOwner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TCollection* Columns READ Columns)

public:
    TGridOwner() : FColumns(new TColumnList(this)) { setObjectName(QStringLiteral("Grid1")); }
    TCollection* Columns() const { return FColumns; }
    TColumnList* FColumns;
};

QStringList Titles(const TColumnList& list)
{
    QStringList t;
    for (int i = 0; i < list.Count(); ++i)
        t.append(list.Column(i)->Title);
    return t;
}

TEST(CollectionTest, AddInsertDeleteAndIds)
{
    TColumnList list;
    list.AddColumn(QStringLiteral("a"));
    list.AddColumn(QStringLiteral("b"));
    static_cast<TColumnItem*>(list.Insert(1))->Title = QStringLiteral("x");
    EXPECT_EQ(Titles(list), QStringList({"a", "x", "b"}));
    // IDs follow the order of creation and not the position: a has 0, b has 1 and x, inserted
    // between them, has 2. Deleting a doesn't free its ID, so the next item gets 3.
    EXPECT_EQ(list.Column(2)->ID(), 1);
    EXPECT_EQ(list.Column(1)->ID(), 2);
    list.Delete(0);
    list.AddColumn(QStringLiteral("c"));
    EXPECT_EQ(list.Column(2)->ID(), 3); // IDs are never reused
    EXPECT_EQ(list.FindItemID(1), list.Column(1));
    EXPECT_EQ(list.FindItemID(0), nullptr);
    delete list.Column(0); // freeing an item takes it out
    EXPECT_EQ(Titles(list), QStringList({"b", "c"}));
    EXPECT_EQ(list.Column(1)->Index(), 1);
    try {
        list.Items(2);
        ADD_FAILURE();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (2)"));
    }
    // Unlike deleting single items, this also restarts the ID counter.
    list.ClearAndResetID();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Add()->ID(), 0);
}

TEST(CollectionTest, IndexSetterMovesTheItem)
{
    TColumnList list;
    for (const char* t : {"a", "b", "c", "d"})
        list.AddColumn(QString::fromLatin1(t));
    // The index is the item's position after the move, with the others closing up: a at 2 gives b,
    // c, a, d.
    list.Column(0)->SetIndex(2);
    EXPECT_EQ(Titles(list), QStringList({"b", "c", "a", "d"}));
    list.Column(3)->SetIndex(0);
    EXPECT_EQ(Titles(list), QStringList({"d", "b", "c", "a"}));
    list.Column(0)->SetIndex(9); // out of range: stays
    EXPECT_EQ(Titles(list), QStringList({"d", "b", "c", "a"}));
}

TEST(CollectionTest, NotificationsAndUpdates)
{
    TColumnList list;
    auto* a = list.AddColumn(QStringLiteral("a"));
    EXPECT_EQ(list.Log, QStringList({"added:", "update:all"})); // the title is set after Add
    list.Log.clear();
    a->SetTitle(QStringLiteral("A"));
    EXPECT_EQ(list.Log, QStringList({"update:A"}));
    list.Log.clear();
    list.Delete(0);
    // The deleting notice comes while the item is still intact, so its title can be logged; the
    // update follows once it is out of the list.
    EXPECT_EQ(list.Log, QStringList({"deleting:A", "extracting:A", "update:all"}));

    list.Log.clear();
    // Update blocks nest, and only the outermost EndUpdate reports, with one update for everything
    // done inside. Notify isn't held back, so "added:" appears at once.
    list.BeginUpdate();
    list.BeginUpdate();
    list.AddColumn(QStringLiteral("x"))->SetTitle(QStringLiteral("y"));
    list.Column(0)->SetIndex(0);
    list.EndUpdate();
    EXPECT_EQ(list.Log, QStringList({"added:"}));
    list.EndUpdate();
    EXPECT_EQ(list.Log, QStringList({"added:", "update:all"}));
    list.EndUpdate(); // unbalanced: ignored
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(CollectionTest, AssignCopiesItems)
{
    TColumnList source;
    source.AddColumn(QStringLiteral("a"));
    source.AddColumn(QStringLiteral("b"));
    TColumnList target;
    target.AddColumn(QStringLiteral("old"));
    target.Log.clear();
    target.Assign(&source);
    EXPECT_EQ(Titles(target), QStringList({"a", "b"}));
    // Replacing the old item with two new ones counts as one batch and reports a single update of
    // the whole list.
    EXPECT_EQ(target.Log.count(QStringLiteral("update:all")), 1);
    TColumnItem single;
    // A lone item isn't a collection and can't be assigned to one.
    EXPECT_THROW(target.Assign(&single), EConvertError);
}

TEST(CollectionTest, NamesAndOwner)
{
    TGridOwner grid;
    auto* c = grid.FColumns->AddColumn(QStringLiteral("a"));
    grid.FColumns->AddColumn(QStringLiteral("b"));
    EXPECT_EQ(grid.FColumns->GetOwner(), &grid);
    EXPECT_EQ(c->Collection(), grid.FColumns);
    EXPECT_EQ(grid.FColumns->Column(1)->GetNamePath(), QStringLiteral("Grid1.Columns[1]"));
    EXPECT_EQ(c->DisplayName(), QStringLiteral("TColumnItem"));
    TColumnList other;
    // Moving an item takes it out of its old list and appends it to the new one; the object stays
    // the same, so the pointer c remains valid.
    c->SetCollection(&other);
    EXPECT_EQ(grid.FColumns->Count(), 1);
    EXPECT_EQ(other.Column(0), c);
}

} // namespace

#include "CollectionTest.moc"
