// TComponent: ownership bookkeeping, names, free notification and component state.
#include "platform/core/Component.h"

#include <QChildEvent>

#include "platform/core/Exceptions.h"

namespace vorlane {

// Keeps each component's own list of owned components in step with the Qt parent tree and tells
// interested components about arrivals and departures. A new component links itself from its
// constructor, while a later setParent() arrives through childEvent; both end in LinkComponent,
// which announces opInsert. Removal goes through UnlinkComponent, which announces opRemove unless
// the owner is itself being destroyed. Free-notification links form a second, two-way list that
// the destructor empties before it deletes owned components. Renames are checked against the
// siblings before the name is stored.
bool IsValidComponentName(const QString& Ident)
{
    if (Ident.isEmpty())
        return false;
    for (qsizetype i = 0; i < Ident.size(); ++i) {
        const char16_t c = Ident.at(i).unicode();
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!(alpha || (digit && i > 0)))
            return false;
    }
    return true;
}

TComponent::TComponent(QObject* AOwner) : TPersistent(AOwner)
{
    AttachToOwner();
}

TComponent::~TComponent()
{
    // Marks the whole owned subtree first, so that UnlinkComponent sends no opRemove for children
    // deleted further down.
    MarkDestroying();
    // The list is read afresh each round because a receiver may change it. The back link goes
    // before the call, so the other side no longer holds this pointer when it is told.
    while (!FFreeNotifies.isEmpty()) {
        TComponent* other = FFreeNotifies.takeLast();
        other->FFreeNotifies.removeAll(this);
        other->Notification(this, opRemove);
    }
    // Must happen here rather than in QObject's destructor: the children's destructors still need
    // this object to be a TComponent with a live FComponents.
    DestroyComponents();
    if (TComponent* owner = OwnerComponent())
        owner->UnlinkComponent(this);
}

void TComponent::AttachToOwner()
{
    if (TComponent* owner = OwnerComponent())
        owner->LinkComponent(this);
}

TComponent* TComponent::OwnerComponent() const
{
    return qobject_cast<TComponent*>(parent());
}

TComponent* TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= FComponents.size())
        throw EListError::CreateFmt(QStringLiteral("List index out of bounds (%d)"), Index);
    return FComponents.at(Index);
}

int TComponent::ComponentIndex() const
{
    const TComponent* owner = OwnerComponent();
    // The cast only satisfies the list's element type; indexOf compares pointers and changes
    // nothing.
    return owner ? int(owner->FComponents.indexOf(const_cast<TComponent*>(this))) : -1;
}

void TComponent::SetComponentIndex(int Value)
{
    TComponent* owner = OwnerComponent();
    if (!owner)
        return;
    const int current = ComponentIndex();
    const int last = owner->ComponentCount() - 1;
    // Out-of-range positions are clamped, not rejected: with three components, 9 becomes 2 and -4
    // becomes 0.
    Value = qBound(0, Value, last);
    if (current >= 0 && Value != current)
        owner->FComponents.move(current, Value);
}

TComponent* TComponent::FindComponent(const QString& AName) const
{
    // Several components may be unnamed, so an empty name must match none of them.
    if (AName.isEmpty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (c->objectName().compare(AName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->parent() == this)
        return;
    // Checked before anything moves, so a name clash raises with the old ownership intact. The
    // empty current name keeps ValidateRename from taking this for an unchanged name.
    ValidateRename(AComponent, QString(), AComponent->Name());
    // Unlinking explicitly makes the old owner announce opRemove; its childEvent would drop the
    // pointer silently.
    if (TComponent* old = AComponent->OwnerComponent())
        old->UnlinkComponent(AComponent);
    AComponent->setParent(this); // childEvent removes it from the old owner and links it here
    // Does nothing when childEvent has already linked the component, so opInsert is announced
    // once.
    LinkComponent(AComponent);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->parent() != this)
        return;
    // Must come before setParent(nullptr), whose ChildRemoved event drops the entry without a
    // notification.
    UnlinkComponent(AComponent);
    AComponent->setParent(nullptr);
}

void TComponent::DestroyComponents()
{
    // Deletes from the end: A, B, C go as C, B, A. Each deletion shortens the list, which is what
    // ends the loop.
    while (!FComponents.isEmpty())
        delete FComponents.last(); // the child's destructor unlinks it
}

void TComponent::LinkComponent(TComponent* AComponent)
{
    if (FComponents.contains(AComponent))
        return;
    FComponents.append(AComponent);
    Notification(AComponent, opInsert);
}

void TComponent::UnlinkComponent(TComponent* AComponent)
{
    // A zero count means the component was already unlinked, so a second call announces nothing.
    if (FComponents.removeAll(AComponent) == 0)
        return;
    if (!FComponentState.Contains(csDestroying))
        Notification(AComponent, opRemove);
}

void TComponent::childEvent(QChildEvent* Event)
{
    if (Event->type() == QEvent::ChildAdded) {
        // A component handed over with setParent(); components under construction are not a
        // TComponent yet here and link themselves from their constructor.
        if (auto* c = qobject_cast<TComponent*>(Event->child()))
            LinkComponent(c);
    } else if (Event->type() == QEvent::ChildRemoved) {
        // The child may be deep in its destructor and no longer a TComponent, so a cast would
        // fail; only addresses are compared.
        const QObject* child = Event->child();
        FComponents.removeIf([child](const TComponent* c) { return static_cast<const QObject*>(c) == child; });
    }
    TPersistent::childEvent(Event);
}

void TComponent::SetName(const QString& NewName)
{
    // This comparison is case-sensitive, so changing "edit1" to "Edit1" goes on; the checks below
    // accept it because they ignore case against the current name.
    if (NewName == objectName())
        return;
    if (!NewName.isEmpty() && !IsValidComponentName(NewName))
        throw EComponentError::CreateFmt(QStringLiteral("'%s' is not a valid component name"), NewName);
    // A component owner checks through its virtual ValidateRename; a plain QObject parent has no
    // such list, so its children are searched instead.
    if (TComponent* owner = OwnerComponent())
        owner->ValidateRename(this, objectName(), NewName);
    else
        CheckSiblingName(parent(), this, NewName);
    setObjectName(NewName);
}

void TComponent::ValidateRename(TComponent* AComponent, const QString& CurName, const QString& NewName)
{
    if (NewName.isEmpty() || CurName.compare(NewName, Qt::CaseInsensitive) == 0)
        return;
    TComponent* existing = FindComponent(NewName);
    if (existing && existing != AComponent)
        throw EComponentError::CreateFmt(QStringLiteral("A component named %s already exists"), NewName);
}

void TComponent::CheckSiblingName(const QObject* Owner, const TComponent* Self, const QString& NewName)
{
    if (!Owner || NewName.isEmpty())
        return;
    if (Self->objectName().compare(NewName, Qt::CaseInsensitive) == 0)
        return;
    for (const QObject* child : Owner->children()) {
        const auto* c = qobject_cast<const TComponent*>(child);
        if (c && c != Self && c->objectName().compare(NewName, Qt::CaseInsensitive) == 0)
            throw EComponentError::CreateFmt(QStringLiteral("A component named %s already exists"), NewName);
    }
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    // Each side is tested separately, so repeated calls leave one entry in each list and the
    // destructor notifies once.
    if (!FFreeNotifies.contains(AComponent))
        FFreeNotifies.append(AComponent);
    if (!AComponent->FFreeNotifies.contains(this))
        AComponent->FFreeNotifies.append(this);
    FComponentState.Include(csFreeNotification);
    AComponent->FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent)
        return;
    FFreeNotifies.removeAll(AComponent);
    AComponent->FFreeNotifies.removeAll(this);
    // csFreeNotification follows the list on each side: it is cleared only when the last link is
    // gone.
    if (FFreeNotifies.isEmpty())
        FComponentState.Exclude(csFreeNotification);
    if (AComponent->FFreeNotifies.isEmpty())
        AComponent->FComponentState.Exclude(csFreeNotification);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    // Drops the link in both directions before passing the news on, so an override that calls this
    // base needs no cleanup of its own for the link.
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    // A copy: a receiver may free or insert components while being told.
    const QList<TComponent*> components = FComponents;
    // The live list is consulted before each call, because an earlier receiver may have freed a
    // component still present in the copy. The call recurses, so the news reaches the whole owned
    // tree.
    for (TComponent* c : components)
        if (c != AComponent && FComponents.contains(c))
            c->Notification(AComponent, Operation);
}

void TComponent::MarkDestroying()
{
    // When an owner has already marked its subtree, the later call from each child's destructor
    // stops here.
    if (FComponentState.Contains(csDestroying))
        return;
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents)
        c->MarkDestroying();
}

void TComponent::SetState(TComponentStateItem Item, bool On)
{
    if (On)
        FComponentState.Include(Item);
    else
        FComponentState.Exclude(Item);
}

void TComponent::SetSubComponent(bool IsSubComponent)
{
    if (IsSubComponent)
        FComponentStyle.Include(csSubComponent);
    else
        FComponentStyle.Exclude(csSubComponent);
}

void TComponent::SetDesigning(bool Value, bool SetChildren)
{
    SetState(csDesigning, Value);
    if (SetChildren)
        for (TComponent* c : FComponents)
            c->SetDesigning(Value, true);
}

void TComponent::Updating()
{
    // A flag, not a counter: after two calls to Updating, one Updated clears it.
    FComponentState.Include(csUpdating);
}

void TComponent::Updated()
{
    FComponentState.Exclude(csUpdating);
}

void TComponent::GetChildren(const std::function<void(QObject*)>& Proc, QObject* /*Root*/)
{
    for (TComponent* c : FComponents)
        if (!c->ComponentStyle().Contains(csSubComponent))
            Proc(c);
}

QObject* TComponent::GetChildOwner()
{
    return this;
}

QObject* TComponent::FindChildForReading(const QString& /*ClassName*/, const QString& ChildName)
{
    // The match is by name alone, and an unnamed stored child yields null.
    return FindComponent(ChildName);
}

void TComponent::Loaded()
{
    FComponentState.Exclude(csLoading);
}

} // namespace vorlane
