// TCollection / TCollectionItem: ownership, ordering, IDs and update batching.
#include "platform/core/Collection.h"

#include <QMetaProperty>

#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"

namespace vorlane {

// ---- TCollectionItem ----

TCollectionItem::TCollectionItem(TCollection* Collection)
{
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem()
{
    SetCollection(nullptr);
}

// Moves the item between collections, null meaning none. The old collection lets go first, since
// RemoveItem clears FCollection and InsertItem sets it. Passing the current collection changes
// nothing, so position and ID survive; a real move appends the item and gives it a new ID.
void TCollectionItem::SetCollection(TCollection* Value)
{
    if (Value == FCollection)
        return;
    if (FCollection)
        FCollection->RemoveItem(this);
    if (Value)
        Value->InsertItem(this);
}

int TCollectionItem::Index() const
{
    return FCollection ? FCollection->IndexOf(this) : -1;
}

// A detached item has index -1 and leaves before FCollection is used; an index out of range is
// ignored, not raised. The items between shift: moving A from 0 to 2 in A, B, C, D gives B, C, A,
// D. All items are reported as changed, because several indexes differ.
void TCollectionItem::SetIndex(int Value)
{
    const int current = Index();
    if (current < 0 || Value == current || Value < 0 || Value >= FCollection->Count())
        return;
    FCollection->FItems.move(current, Value);
    Changed(true);
}

QString TCollectionItem::DisplayName() const
{
    return ClassName();
}

// The base class does not store the text; it only reports this item as changed.
void TCollectionItem::SetDisplayName(const QString& /*Value*/)
{
    Changed(false);
}

void TCollectionItem::Changed(bool AllItems)
{
    if (!FCollection)
        return;
    if (AllItems)
        FCollection->Changed();
    else
        FCollection->ItemChanged(this);
}

QString TCollectionItem::GetNamePath() const
{
    if (!FCollection)
        return ClassName();
    return QStringLiteral("%1[%2]").arg(FCollection->GetNamePath()).arg(Index());
}

QObject* TCollectionItem::GetOwner() const
{
    return FCollection;
}

// ---- TCollection ----

TCollection::TCollection(TCollectionItemClass ItemClass, QObject* Owner)
    : TPersistent(Owner), FItemClass(ItemClass), FOwner(Owner)
{
}

TCollection::~TCollection()
{
    ++FUpdateCount; // no Update while going away
    // Ends because FreeItem shortens FItems on each pass.
    while (!FItems.isEmpty())
        FreeItem(FItems.last());
}

void TCollection::FreeItem(TCollectionItem* Item)
{
    // Taken out first, so that Notify sees the whole item and not one half destroyed.
    RemoveItem(Item);
    // RemoveItem has cleared FCollection, so the destructor's SetCollection(nullptr) returns at
    // once and the removal is not reported twice.
    delete Item;
}

TCollectionItem* TCollection::Items(int Index) const
{
    if (Index < 0 || Index >= FItems.size())
        throw EListError::CreateFmt(QStringLiteral("List index out of bounds (%d)"), Index);
    return FItems.at(Index);
}

TCollectionItem* TCollection::Add()
{
    // Created detached and then inserted, so Notify and Update see a fully built item.
    TCollectionItem* item = FItemClass.Create(nullptr);
    item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int Index)
{
    // Add and SetIndex each report a change; the batch merges them into one Update, and the scope
    // exit closes it even if creating the item throws. An Index out of range leaves the new item
    // at the end.
    BeginUpdate();
    TCollectionItem* item = nullptr;
    const auto Finish = MakeScopeExit([&] { EndUpdate(); });
    item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(int Index)
{
    TCollectionItem* item = Items(Index);
    // The item is still in the list here; cnExtracting follows from RemoveItem.
    Notify(item, cnDeleting);
    FreeItem(item);
}

void TCollection::Clear()
{
    if (FItems.isEmpty())
        return;
    BeginUpdate();
    while (!FItems.isEmpty())
        FreeItem(FItems.last());
    EndUpdate();
}

void TCollection::ClearAndResetID()
{
    Clear();
    // Reset only once the list is empty, so no remaining item can share an ID with a new one.
    FNextID = 0;
}

void TCollection::Exchange(int Index1, int Index2)
{
    // Called only for the bounds check, which raises EListError before anything is swapped.
    Items(Index1);
    Items(Index2);
    FItems.swapItemsAt(Index1, Index2);
    Changed();
}

TCollectionItem* TCollection::FindItemID(int ID) const
{
    for (TCollectionItem* item : FItems)
        if (item->FID == ID)
            return item;
    return nullptr;
}

void TCollection::BeginUpdate()
{
    ++FUpdateCount;
}

// Only the outermost call reports, with one Update(nullptr) for the whole batch. A call without a
// matching BeginUpdate is ignored, so the count never drops below zero.
void TCollection::EndUpdate()
{
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0)
        Changed();
}

void TCollection::Assign(const TPersistent* Source)
{
    const auto* source = qobject_cast<const TCollection*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Without this check, Clear would empty the source before it is copied.
    if (source == this)
        return;
    BeginUpdate();
    const auto Finish = MakeScopeExit([&] { EndUpdate(); });
    Clear();
    for (TCollectionItem* item : source->FItems)
        Add()->Assign(item);
}

// Finds the owner's property whose current value is this collection by reading its QObject pointer
// properties in turn. The result is empty without an owner or a match.
QString TCollection::PropName() const
{
    if (!FOwner)
        return QString();
    const QMetaObject* mo = FOwner->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (p.metaType().flags() & QMetaType::PointerToQObject) {
            if (p.read(FOwner).value<QObject*>() == this)
                return QString::fromLatin1(p.name());
        }
    }
    return QString();
}

// An owner with objectName Grid that holds this collection in a property Columns gives
// Grid.Columns, and the item at index 2 then reads Grid.Columns[2]. A TPersistent owner supplies
// its own path instead of its objectName.
QString TCollection::GetNamePath() const
{
    const QString prop = PropName();
    if (!FOwner || prop.isEmpty())
        return ClassName();
    const auto* owner = qobject_cast<const TPersistent*>(FOwner);
    const QString ownerPath = owner ? owner->GetNamePath() : FOwner->objectName();
    return ownerPath.isEmpty() ? prop : ownerPath + QLatin1Char('.') + prop;
}

void TCollection::Update(TCollectionItem* /*Item*/) { }

void TCollection::Notify(TCollectionItem* /*Item*/, TCollectionNotification /*Action*/) { }

void TCollection::Changed()
{
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollection::ItemChanged(TCollectionItem* Item)
{
    if (FUpdateCount == 0)
        Update(Item);
}

// The item is fully linked before Notify, so its Index and ID are already valid there. IDs follow
// insertion, not position, and are not reused after a removal.
void TCollection::InsertItem(TCollectionItem* Item)
{
    FItems.append(Item);
    Item->FCollection = this;
    Item->FID = FNextID++;
    Notify(Item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item)
{
    // Sent while the item is still linked, so its Index and collection can still be read.
    Notify(Item, cnExtracting);
    FItems.removeOne(Item);
    Item->FCollection = nullptr;
    Changed();
}

} // namespace vorlane
