// TMTIndexesVo / TMTIndexVo: key comparison, lookups by bisection, uniqueness checks and the
// per-notification maintenance of the sorted key lists.
#include "memtable/MTIndexesVo.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <exception>

#include "memtable/MTDataStructVo.h"
#include "memtable/MemoryRecordVo.h"
#include "memtable/OrderByListVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace vorlane {

namespace {

// Keeps, for each index over a records list, a vector of key and store-position pairs sorted by
// key, so a key can be turned into records without scanning the store. The list reports its
// changes to the collection, which passes them to its indexes in turn. Uniqueness is tested in the
// adding and changing steps, and the items move in the added and changed steps that follow, so the
// first step must come before the second. The old key saved in the changing step is what later
// locates the item to replace. Whole-list and definition changes go through a full rebuild
// instead.
const char* const SNotComparable = "TMTIndexVo.FindKeyValueIndex: values is not comparable.";

// Values of the listed types fit in a signed 64-bit integer, so comparing them through AsInt64
// loses nothing.
bool IsPlainInteger(TVarType Type)
{
    switch (Type) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return true;
    default: return false;
    }
}

template <typename T>
TVariantRelationship Relation(const T& A, const T& B)
{
    return A < B ? vrLessThan : (B < A ? vrGreaterThan : vrEqual);
}

// The common kinds without the general conversion machinery; answers false when it does not
// apply.
bool CompareSameKind(const Variant& A, const Variant& B, TVariantRelationship& Result)
{
    // The types must match exactly: a varInteger against a varInt64 goes on to the general
    // comparison.
    if (A.VarType() != B.VarType())
        return false;
    const TVarType Type = A.VarType();
    if (IsPlainInteger(Type)) {
        Result = Relation(A.AsInt64(), B.AsInt64());
        return true;
    }
    if (Type == varDouble || Type == varDate) {
        const double X = A.AsDouble();
        const double Y = B.AsDouble();
        // With a NaN both less-than tests in Relation are false, which would report the two values
        // as equal, so the general comparison decides instead.
        if (std::isnan(X) || std::isnan(Y))
            return false;
        Result = Relation(X, Y);
        return true;
    }
    if (A.IsStr()) {
        const int C = A.StringView().compare(B.StringView());
        Result = C < 0 ? vrLessThan : (C > 0 ? vrGreaterThan : vrEqual);
        return true;
    }
    if (A.IsBytes()) {
        Result = Relation(A.AsBytes(), B.AsBytes());
        return true;
    }
    return false;
}

} // namespace

bool KeyHasNullVo(const Variant& Key)
{
    if (Key.IsNull())
        return true;
    // A byte array counts as one value here, so its elements are not examined.
    if (!Key.IsArray() || Key.IsBytes())
        return false;
    for (int i = Key.ArrayLowBound(); i <= Key.ArrayHighBound(); ++i)
        if (Key.ArrayElement(i).IsNull())
            return true;
    return false;
}

namespace {

QString ValueText(const Variant& Value)
{
    // A value that has no text form is shown by its type name, so that building an error message
    // does not itself raise and hide the real error.
    try {
        return VarToStr(Value);
    } catch (const Exception&) {
        return VarTypeAsText(Value.VarType());
    }
}

} // namespace

// --- Keys ------------------------------------------------------------------------------------------

TVariantRelationship CompareKeyValuesVo(const Variant& A, const Variant& B)
{
    // Nulls are settled first, so the steps below see two values that are not Null.
    if (A.IsNull() || B.IsNull()) {
        if (A.IsNull() && B.IsNull())
            return vrEqual;
        return A.IsNull() ? vrLessThan : vrGreaterThan;
    }
    TVariantRelationship Result;
    if (CompareSameKind(A, B, Result))
        return Result;
    if (A.IsArray() || B.IsArray()) {
        // vrNotEqual means that the two keys have no order. Strict lookups raise on it, while the
        // other searches treat it as greater.
        if (!A.IsArray() || !B.IsArray() || A.IsBytes() || B.IsBytes())
            return vrNotEqual;
        if (A.ArrayLowBound() != B.ArrayLowBound() || A.ArrayHighBound() != B.ArrayHighBound())
            return vrNotEqual;
        // Elements are compared from the low bound up, and the recursion applies the Null rule to
        // each one: [1, Null] against [1, 5] ties on the first element and gives vrLessThan on the
        // second.
        for (int i = A.ArrayLowBound(); i <= A.ArrayHighBound(); ++i) {
            const TVariantRelationship R = CompareKeyValuesVo(A.ArrayElement(i), B.ArrayElement(i));
            if (R != vrEqual)
                return R;
        }
        return vrEqual;
    }
    return VarCompareValue(A, B);
}

QString KeyValueTextVo(const Variant& Key)
{
    if (!Key.IsArray() || Key.IsBytes())
        return ValueText(Key);
    QStringList Parts;
    for (int i = Key.ArrayLowBound(); i <= Key.ArrayHighBound(); ++i)
        Parts << ValueText(Key.ArrayElement(i));
    return QLatin1Char('[') + Parts.join(QLatin1String(", ")) + QLatin1Char(']');
}

// --- TMTIndexVo: definition ---------------------------------------------------------------------------

TMTIndexVo::TMTIndexVo(TCollection* Collection) : TCollectionItem(Collection) { }

TMTIndexVo::~TMTIndexVo() = default;

std::unique_ptr<TMTIndexVo> TMTIndexVo::CreateApart(TRecordsListVo* RecordsList)
{
    auto Index = std::make_unique<TMTIndexVo>(nullptr);
    Index->FRecordsList = RecordsList;
    return Index;
}

TRecordsListVo* TMTIndexVo::RecordsList() const
{
    // FRecordsList is set only for an index made by CreateApart; an index in a collection takes
    // the list from its owner.
    if (FRecordsList)
        return FRecordsList;
    const auto* Owner = qobject_cast<const TMTIndexesVo*>(Collection());
    return Owner ? Owner->RecordsList() : nullptr;
}

template <typename T>
void TMTIndexVo::ChangeDefinition(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    // The old value is copied before the rebuild because RebuildIndex reads the member itself. If
    // the rebuild with the new value raises, the old value is put back and built again; should
    // that raise a platform Exception too, the items are emptied. Either way the caller receives
    // the first error.
    const T Old = Field;
    Field = Value;
    try {
        RebuildIndex();
    } catch (...) {
        Field = Old;
        try {
            RebuildIndex();
        } catch (const Exception&) {
            ClearIndex();
        }
        throw;
    }
}

void TMTIndexVo::SetFields(const QString& Value)
{
    // While the index is inactive the rebuild returns before resolving names, so an unknown field
    // is reported only on activation.
    ChangeDefinition(FFields, Value);
}

void TMTIndexVo::SetActive(bool Value)
{
    ChangeDefinition(FActive, Value);
}

void TMTIndexVo::SetUnical(bool Value)
{
    ChangeDefinition(FUnical, Value);
}

void TMTIndexVo::SetPrimary(bool Value)
{
    ChangeDefinition(FPrimary, Value);
}

void TMTIndexVo::ResolveFields()
{
    FFieldIndexes.clear();
    const TRecordsListVo* List = RecordsList();
    // Blank field text is not an error: it leaves no columns bound, so IsMaintained answers false
    // and record notifications are ignored.
    if (FFields.trimmed().isEmpty() || !List)
        return;
    std::vector<int> Indexes = List->DataStruct()->FieldsIndex(FFields);
    if (Indexes.empty())
        throw EDatabaseError(Format("Field '%s' not found", FFields));
    FFieldIndexes = std::move(Indexes);
}

// --- TMTIndexVo: contents ---------------------------------------------------------------------------------

const TIndexItemVo& TMTIndexVo::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    return FRecList[std::size_t(Index)];
}

void TMTIndexVo::ClearIndex()
{
    // The definition and the bound columns stay; only the items and the marker of a pending change
    // are dropped.
    FRecList.clear();
    FOldValueRec = nullptr;
}

Variant TMTIndexVo::RecordKey(const TMemoryRecordVo* Rec, TDataValueVersionVo Version) const
{
    return Rec->GetDataIndexValues(FFieldIndexes, Version);
}

void TMTIndexVo::RebuildIndex()
{
    // Items and bound columns are dropped before anything can raise, so an unknown field name
    // leaves an empty index that is not maintained, not one with keys of the earlier columns.
    ClearIndex();
    FFieldIndexes.clear();
    if (!FActive)
        return;
    ResolveFields();
    const TRecordsListVo* List = RecordsList();
    if (!IsMaintained() || !List)
        return;
    std::vector<TIndexItemVo> Items;
    Items.reserve(std::size_t(List->Count()));
    for (int i = 0; i < List->Count(); ++i) {
        const TMemoryRecordVo* Rec = List->Rec(i);
        if (Rec->UpdateStatus() != usDeleted)
            Items.push_back({RecordKey(Rec), i});
    }
    // Equal keys keep their store order.
    QuickSortVo(Items, 0, int(Items.size()) - 1, [](const TIndexItemVo& A, const TIndexItemVo& B) {
        // Store position breaks ties, and also orders keys that do not compare. Keys 5, 3, 5 at
        // positions 0, 1, 2 become (3, 1), (5, 0), (5, 2).
        switch (CompareKeyValuesVo(A.Value, B.Value)) {
        case vrLessThan: return -1;
        case vrGreaterThan: return 1;
        default: return A.RecIndex < B.RecIndex ? -1 : (A.RecIndex > B.RecIndex ? 1 : 0);
        }
    });
    FRecList = std::move(Items);
    // The index follows the data even when the data break the rule; the caller is told.
    if (IsUniqueChecked())
        CheckUnical();
}

void TMTIndexVo::CheckUnical() const
{
    // Sorting puts equal keys side by side, so comparing each item with the one before it is
    // enough.
    for (std::size_t i = 1; i < FRecList.size(); ++i) {
        const Variant& Key = FRecList[i].Value;
        if (!KeyHasNullVo(Key) && CompareKeyValuesVo(FRecList[i - 1].Value, Key) == vrEqual)
            RaiseViolation(Key);
    }
}

void TMTIndexVo::RaiseViolation(const Variant& Key) const
{
    throw EDatabaseError(
        QStringLiteral("Unique key violation\r\n FieldNames: %1\r\n Value: \"%2\"").arg(FFields, KeyValueTextVo(Key)));
}

// --- TMTIndexVo: lookups ------------------------------------------------------------------------------------

int TMTIndexVo::LowerBound(const Variant& Key, bool Strict, bool& Found) const
{
    // Narrows to the first key that is not less than Key; when all are less, the answer is Count()
    // and Found is false. For keys 3, 5, 5, 8 and Key 5, Mid takes 2, 1 and 0, Hi falls to 1, Lo
    // rises to 1, and the answer is 1 with Found true.
    int Lo = 0;
    int Hi = Count();
    while (Lo < Hi) {
        const int Mid = Lo + (Hi - Lo) / 2;
        const TVariantRelationship R = CompareKeyValuesVo(FRecList[std::size_t(Mid)].Value, Key);
        if (R == vrNotEqual && Strict)
            throw Exception(SNotComparable);
        if (R == vrLessThan)
            Lo = Mid + 1;
        else
            Hi = Mid;
    }
    Found = Lo < Count() && CompareKeyValuesVo(FRecList[std::size_t(Lo)].Value, Key) == vrEqual;
    return Lo;
}

int TMTIndexVo::UpperBound(const Variant& Key) const
{
    // Equal keys also move Lo forward, so a new item lands behind its equals. For keys 3, 5, 5, 8
    // and Key 5 the answer is 3, where LowerBound gives 1.
    int Lo = 0;
    int Hi = Count();
    while (Lo < Hi) {
        const int Mid = Lo + (Hi - Lo) / 2;
        const TVariantRelationship R = CompareKeyValuesVo(FRecList[std::size_t(Mid)].Value, Key);
        if (R == vrLessThan || R == vrEqual)
            Lo = Mid + 1;
        else
            Hi = Mid;
    }
    return Lo;
}

bool TMTIndexVo::FindKeyValueIndex(const Variant& Value, int& Index) const
{
    bool Found = false;
    // Index is set even when nothing matches; it is then the place where Value would be inserted.
    Index = LowerBound(Value, true, Found);
    return Found;
}

bool TMTIndexVo::FindRecordIndexByKey(const Variant& Value, int& RecIndex) const
{
    int Index = -1;
    const bool Found = FindKeyValueIndex(Value, Index);
    RecIndex = Found ? FRecList[std::size_t(Index)].RecIndex : -1;
    return Found;
}

void TMTIndexVo::FillMatchedKeyList(const Variant& Value, std::vector<TIndexItemVo>& List) const
{
    int Index = -1;
    if (!FindKeyValueIndex(Value, Index))
        return;
    // Matches are appended to List, and what the caller already had in it stays. Equal keys are
    // adjacent, so the walk ends at the first different one.
    for (int i = Index; i < Count() && CompareKeyValuesVo(FRecList[std::size_t(i)].Value, Value) == vrEqual; ++i)
        List.push_back(FRecList[std::size_t(i)]);
}

void TMTIndexVo::FillMatchedRecsList(const Variant& Value, std::vector<TMemoryRecordVo*>& List) const
{
    std::vector<TIndexItemVo> Items;
    FillMatchedKeyList(Value, Items);
    const TRecordsListVo* Records = RecordsList();
    for (const TIndexItemVo& Item : Items)
        List.push_back(Records->Rec(Item.RecIndex));
}

int TMTIndexVo::FindItem(const Variant& Key, int RecIndex) const
{
    bool Found = false;
    // Several records may share Key, so the run of equal keys is walked until the store position
    // matches.
    for (int i = LowerBound(Key, false, Found); i < Count(); ++i) {
        const TIndexItemVo& Item = FRecList[std::size_t(i)];
        if (Item.RecIndex == RecIndex)
            return i;
        if (CompareKeyValuesVo(Item.Value, Key) != vrEqual)
            break;
    }
    // The key did not lead there (a key that does not compare): look at every item.
    for (int i = 0; i < Count(); ++i)
        if (FRecList[std::size_t(i)].RecIndex == RecIndex)
            return i;
    return -1;
}

// --- TMTIndexVo: maintenance --------------------------------------------------------------------------------

void TMTIndexVo::CheckKeyIsFree(const Variant& Key, int OwnRecIndex) const
{
    // A key with a Null may repeat, so it is never refused.
    if (!IsUniqueChecked() || KeyHasNullVo(Key))
        return;
    bool Found = false;
    for (int i = LowerBound(Key, false, Found); Found && i < Count(); ++i) {
        const TIndexItemVo& Item = FRecList[std::size_t(i)];
        if (CompareKeyValuesVo(Item.Value, Key) != vrEqual)
            break;
        // The record's own item does not count as a duplicate. A record being added has no item
        // yet and passes -1, which matches no store position.
        if (Item.RecIndex != OwnRecIndex)
            RaiseViolation(Key);
    }
}

void TMTIndexVo::ShiftPositions(int From, int Delta)
{
    // Only positions change, not keys, so the items stay sorted. Every item is visited because
    // store positions are in no particular order here.
    for (TIndexItemVo& Item : FRecList)
        if (Item.RecIndex >= From)
            Item.RecIndex += Delta;
}

void TMTIndexVo::InsertItem(int Position, const Variant& Key, const TIndexItemVo& Item)
{
    // The key passed separately replaces Item.Value, which is why callers hand over an empty
    // Variant there. Position must come from a search by the same key, or the sort order that
    // bisection relies on is lost.
    TIndexItemVo Stored = Item;
    Stored.Value = Key;
    FRecList.insert(FRecList.begin() + Position, std::move(Stored));
}

void TMTIndexVo::RecordAdded(TMemoryRecordVo* Rec, int Index)
{
    const TRecordsListVo* List = RecordsList();
    // Appending moves nobody.
    if (!List || Index < List->Count() - 1)
        ShiftPositions(Index, 1);
    if (Rec->UpdateStatus() == usDeleted)
        return;
    const Variant Key = RecordKey(Rec);
    InsertItem(UpperBound(Key), Key, TIndexItemVo{Variant(), Index});
}

void TMTIndexVo::RecordChanged(TMemoryRecordVo* Rec)
{
    const int RecIndex = Rec->Index();
    int Item = -1;
    // The item is still filed under the key from before the edit, so the saved key finds it by
    // bisection. Without a saved key for this record, the items are scanned by position.
    if (FOldValueRec == Rec)
        Item = FindItem(FOldValue, RecIndex);
    else
        for (int i = 0; i < Count() && Item < 0; ++i)
            if (FRecList[std::size_t(i)].RecIndex == RecIndex)
                Item = i;
    // The saved key serves one change only; left in place, it could steer a later change of the
    // same record to the wrong key.
    FOldValueRec = nullptr;
    FOldValue.Clear();
    // The old item goes first, so that UpperBound searches a list in which every key is current. A
    // record that is now deleted simply stays out.
    if (Item >= 0)
        FRecList.erase(FRecList.begin() + Item);
    if (Rec->UpdateStatus() == usDeleted)
        return;
    const Variant Key = RecordKey(Rec);
    InsertItem(UpperBound(Key), Key, TIndexItemVo{Variant(), RecIndex});
}

void TMTIndexVo::RemoveRecord(TMemoryRecordVo* Rec, int RecIndex)
{
    const int Item = FindItem(RecordKey(Rec), RecIndex);
    if (Item >= 0)
        FRecList.erase(FRecList.begin() + Item);
}

void TMTIndexVo::Notify(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code)
{
    // Handled ahead of the IsMaintained test, because a rebuild binds the columns again and may
    // bring an unmaintained index back into service.
    if (Code == rlnListChangedVo) {
        RebuildIndex();
        return;
    }
    if (!IsMaintained() || !Rec)
        return;
    switch (Code) {
    case rlnRecAddingVo: CheckKeyIsFree(RecordKey(Rec), -1); break;
    case rlnRecAddedVo: RecordAdded(Rec, Index); break;
    case rlnRecChangingVo: {
        // The key is taken in two versions: dvvCurValueVo gives the one the item is filed under,
        // the default version the one about to be posted. An unchanged key is not checked, so a
        // record whose duplicate key survived a rebuild can still have its other fields edited.
        FOldValue = RecordKey(Rec, dvvCurValueVo);
        FOldValueRec = Rec;
        const Variant NewKey = RecordKey(Rec);
        // A record coming back from deletion is not in the index, so its key is checked too.
        if (Rec->UpdateStatus() == usDeleted || CompareKeyValuesVo(FOldValue, NewKey) != vrEqual)
            CheckKeyIsFree(NewKey, Rec->Index());
        break;
    }
    case rlnRecChangedVo: RecordChanged(Rec); break;
    case rlnRecMarkedForDelVo: RemoveRecord(Rec, Index); break;
    case rlnRecDeletedVo: {
        // A record marked for deletion earlier has lost its item already, and then nothing is
        // found here, but the positions behind it must still close up. Removal comes before the
        // shift because afterwards the next record carries the number Index. Deleting position 1
        // of four turns 2 and 3 into 1 and 2.
        RemoveRecord(Rec, Index);
        const TRecordsListVo* List = RecordsList();
        // The list is already shorter at this point, so Index equal to its count means that the
        // last record went and none follows it.
        if (!List || Index < List->Count())
            ShiftPositions(Index + 1, -1);
        break;
    }
    default: break;
    }
}

void TMTIndexVo::StructChanged()
{
    if (!FActive)
        return;
    try {
        RebuildIndex();
    } catch (const Exception&) {
        // RebuildIndex left a consistent state: no fields bound, or the items of the data.
    }
}

void TMTIndexVo::RecordMoved(int OldIndex, int NewIndex)
{
    if (OldIndex == NewIndex)
        return;
    // The records between the two places step over by one to fill the gap. Moving 1 to 3 turns 1
    // into 3, 2 into 1 and 3 into 2, and leaves the rest alone. Keys do not change, so the items
    // keep their order.
    for (TIndexItemVo& Item : FRecList) {
        int& P = Item.RecIndex;
        if (P == OldIndex)
            P = NewIndex;
        else if (OldIndex < NewIndex && P > OldIndex && P <= NewIndex)
            --P;
        else if (OldIndex > NewIndex && P >= NewIndex && P < OldIndex)
            ++P;
    }
}

// --- TMTIndexesVo -------------------------------------------------------------------------------------------

TMTIndexesVo::TMTIndexesVo(TRecordsListVo* RecordsList)
    : TCollection(TCollectionItemClass::Of<TMTIndexVo>(), nullptr), FRecordsList(RecordsList)
{
}

TMTIndexesVo::~TMTIndexesVo() = default;

TMTIndexesVo* TMTIndexesVo::ForRecordsList(TRecordsListVo* RecordsList)
{
    if (!RecordsList)
        return nullptr;
    // The records list takes ownership of the new collection through the unique_ptr. The result is
    // nullptr when the list holds some other implementation of the interface.
    if (!RecordsList->Indexes())
        RecordsList->SetIndexes(std::make_unique<TMTIndexesVo>(RecordsList));
    return dynamic_cast<TMTIndexesVo*>(RecordsList->Indexes());
}

void TMTIndexesVo::UpdateIndexes()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->RebuildIndex();
}

TMTIndexVo* TMTIndexesVo::GetIndexForFields(const QString& Fields) const
{
    // The whole field text is compared, so "A;B" matches "a;b" but neither "B;A" nor "A; B".
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Fields().compare(Fields, Qt::CaseInsensitive) == 0)
            return Items(i);
    return nullptr;
}

void TMTIndexesVo::RecordsListNotify(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code)
{
    if (Code != rlnListChangedVo) {
        // An exception from one index ends the loop at once. In the adding step that needs no
        // undoing, since the check alters no index.
        for (int i = 0; i < Count(); ++i)
            Items(i)->Notify(Rec, Index, Code);
        return;
    }
    // Every index follows the new list, even when one of them finds duplicate keys.
    std::exception_ptr Failure;
    for (int i = 0; i < Count(); ++i) {
        try {
            Items(i)->Notify(Rec, Index, Code);
        } catch (...) {
            // Only the first failure is kept and raised after the loop; later ones are dropped.
            if (!Failure)
                Failure = std::current_exception();
        }
    }
    if (Failure)
        std::rethrow_exception(Failure);
}

void TMTIndexesVo::RecordsListRecordMoved(TMemoryRecordVo*, int OldIndex, int NewIndex)
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->RecordMoved(OldIndex, NewIndex);
}

void TMTIndexesVo::RecordsListStructChanged()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->StructChanged();
}

void TMTIndexesVo::ClearIndexes()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->ClearIndex();
}

} // namespace vorlane
