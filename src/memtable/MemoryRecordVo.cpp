// TMemoryRecordVo: value versions, coercion and the record-level half of editing. Everything
// that touches the list (positions, change log, notifications, immediate apply) is delegated
// to the records list, which keeps the list-wide invariants in one place.
#include "memtable/MemoryRecordVo.h"

#include <algorithm>
#include <cstddef>

#include "memtable/MTDataStructVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "memtable/RecordsListVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"

#ifdef VORLANE_MEMTABLE_DIAGNOSTICS
#include <QtGlobal>
#endif

namespace vorlane {

namespace {

const char* const SOldValuesNotAccessible = "TMemoryRecordVo.GetDataValues: Old values is not accessible.";
const char* const SEditValuesNotAccessible = "TMemoryRecordVo.GetDataValues: Edit values is not accessible.";
const char* const SEditForRefreshInEdit =
    "procedure TMemoryRecordVo.EditForRefresh: The MemoryRecord is in resEditVo state.";

// Only the separator is looked for, so "A;" counts as a list even though it may name one field;
// SetDataValues checks the resulting index count again for that case.
bool HasSeveralNames(const QString& FieldNames)
{
    return FieldNames.contains(QLatin1Char(';'));
}

} // namespace

QString TUpdateErrorVo::Message() const
{
    // Rethrowing a null exception pointer is undefined behaviour, so an error without an exception
    // object gives an empty text here.
    if (!FException)
        return QString();
    try {
        // An exception_ptr cannot be inspected directly; rethrowing it lets the handlers below
        // pick the text by type.
        std::rethrow_exception(FException);
    } catch (const Exception& E) {
        return E.Message();
    } catch (const std::exception& E) {
        return QString::fromUtf8(E.what());
    } catch (...) {
        return QString();
    }
}

// --- Construction ------------------------------------------------------------------------------

namespace {

// The values follow the record at once: its size keeps them aligned.
static_assert(sizeof(TMemoryRecordVo) % alignof(Variant) == 0);
// A record's fixed part: vtable, values (pointer and count), FIndex, change state, list, hash
// code, change-log slot and three state bytes.
static_assert(sizeof(void*) != 8 || sizeof(TMemoryRecordVo) <= 56, "TMemoryRecordVo grew");

} // namespace

// The cast makes a negative ColumnCount a huge size, so callers must pass zero or more. The record
// starts detached and in insert state, which is why its first Post goes to AddRecord.
TMemoryRecordVo::TMemoryRecordVo(TRecordsListVo* RecordsList, quint64 HashCode, int ColumnCount)
    : FData(std::size_t(ColumnCount), Variant::Null()), FRecordsList(RecordsList), FHashCode(HashCode)
{
}

TMemoryRecordVo::TMemoryRecordVo(TRecordsListVo* RecordsList, quint64 HashCode, TValueRoomVo Room)
    : FRecordsList(RecordsList), FHashCode(HashCode)
{
    // Only Create makes records this way, with the room allocated right after the object.
    auto* After = reinterpret_cast<Variant*>(reinterpret_cast<std::byte*>(this) + sizeof(TMemoryRecordVo));
    FData.LendRoom(After, Room.Count, Variant::Null());
}

void* TMemoryRecordVo::operator new(std::size_t Size, TValueRoomVo Room)
{
    // For three columns this asks for Size plus three Variants. The constructor must get the same
    // Room, since it places the values in exactly this tail.
    return ::operator new(Size + Room.Count * sizeof(Variant));
}

// The language calls this form only when the constructor throws after the matching operator new;
// an ordinary delete uses the one-argument form.
void TMemoryRecordVo::operator delete(void* Block, TValueRoomVo)
{
    ::operator delete(Block);
}

TMemoryRecordVo* TMemoryRecordVo::Create(TRecordsListVo* RecordsList, quint64 HashCode, int ColumnCount)
{
    // A negative count becomes zero here, before it can turn into a huge unsigned size.
    const TValueRoomVo Room{std::size_t(std::max(ColumnCount, 0))};
    return new (Room) TMemoryRecordVo(RecordsList, HashCode, Room);
}

// Other builds check nothing, so whoever deletes a record must first take it out of the active
// list, the change log and the deleted list.
TMemoryRecordVo::~TMemoryRecordVo()
{
#ifdef VORLANE_MEMTABLE_DIAGNOSTICS
    // A destructor cannot raise; in diagnostic builds a record freed while still listed stops
    // the program with the reason.
    if (FIndex != -1)
        qFatal("Can not delete Record if it present in active list.");
    if (FUpdateIndex != -1)
        qFatal("Can not delete Record if it present in CachedUpdate pending list.");
    if (FInDeletedList)
        qFatal("Can not delete Record if it present in DeletedList.");
#endif
}

TMTDataStructVo* TMemoryRecordVo::DataStruct() const
{
    // The result is null for a record without a list. Coercion and access by field name use it
    // unchecked, so they need a list.
    return FRecordsList ? FRecordsList->DataStruct() : nullptr;
}

// --- Change state ------------------------------------------------------------------------------

const TRecDataValues& TMemoryRecordVo::NoValues()
{
    // One array serves all records, and ValuesForWrite recognises it by its address, so this must
    // keep returning the same object.
    static const TRecDataValues None;
    return None;
}

// The reference lasts only until a Clear method finds nothing left to keep and frees the state.
TMemoryRecordVo::TChangeStateVo& TMemoryRecordVo::Changes()
{
    if (!FChanges)
        FChanges = std::make_unique<TChangeStateVo>();
    return *FChanges;
}

void TMemoryRecordVo::DropChangesIfUnused()
{
    // All three parts must be empty: a record with no old values but a failed apply still needs
    // its state for the error. Freeing it invalidates references taken from OldData().
    if (FChanges && FChanges->OldData.empty() && FChanges->TmpOldRecValue.empty() && !FChanges->UpdateError)
        FChanges.reset();
}

void TMemoryRecordVo::ClearOldData()
{
    if (!FChanges)
        return;
    FChanges->OldData.clear();
    DropChangesIfUnused();
}

void TMemoryRecordVo::ClearTmpOldRecValue()
{
    if (!FChanges)
        return;
    FChanges->TmpOldRecValue.clear();
    DropChangesIfUnused();
}

void TMemoryRecordVo::ClearUpdateError()
{
    if (!FChanges)
        return;
    FChanges->UpdateError.reset();
    DropChangesIfUnused();
}

void TMemoryRecordVo::SetUpdateError(std::unique_ptr<TUpdateErrorVo> Value)
{
    // A null value takes the clearing path, so no change state is allocated just to hold nothing.
    if (!Value) {
        ClearUpdateError();
        return;
    }
    Changes().UpdateError = std::move(Value);
}

void TMemoryRecordVo::KeepTmpAsOldData()
{
    if (!FChanges)
        return;
    // The first copy wins. If a value goes from 1 to 2 and, in a later edit, to 3, the second edit
    // copy holds 2 but the old value stays 1.
    if (FChanges->OldData.empty())
        FChanges->OldData = std::move(FChanges->TmpOldRecValue);
    ClearTmpOldRecValue();
}

// --- Values ------------------------------------------------------------------------------------

void TMemoryRecordVo::RaiseIndexError(int FieldIndex)
{
    throw EListError(Format("List index out of bounds (%d)", FieldIndex));
}

void TMemoryRecordVo::CheckFieldIndex(int FieldIndex) const
{
    // The sign is tested first because the cast would turn a negative index into a large positive
    // one.
    if (FieldIndex < 0 || std::size_t(FieldIndex) >= FData.size())
        RaiseIndexError(FieldIndex);
}

// Example: the old value is 1, the copy saved at Edit is 2 and the value being typed is 3. Old,
// oldest and refresh then read 1, current reads 2, edit and plain value read 3. Without an old
// value, oldest reads 2, refresh reads 3 and old raises.
const TRecDataValues& TMemoryRecordVo::ValuesForRead(TDataValueVersionVo Version) const
{
    const TRecDataValues& Old = OldData();
    switch (Version) {
    case dvvOldValueVo:
        if (Old.empty())
            throw Exception(SOldValuesNotAccessible);
        return Old;
    case dvvCurValueVo: return IsEditing() ? TmpOldRecValue() : FData;
    case dvvEditValueVo:
        // Insert and refresh states pass as well; only browse has no edit values.
        if (FEditState == resBrowseVo)
            throw Exception(SEditValuesNotAccessible);
        return FData;
    case dvvValueVo: return FData;
    case dvvOldestValue:
        if (!Old.empty())
            return Old;
        return IsEditing() ? TmpOldRecValue() : FData;
    case dvvRefreshValue: return Old.empty() ? FData : Old;
    }
    return FData;
}

TRecDataValues& TMemoryRecordVo::ValuesForWrite(TDataValueVersionVo Version)
{
    const TRecDataValues& Values = ValuesForRead(Version);
    // The shared empty array is never written: it is only ever handed out for an edit copy
    // that does not exist, which the index check of the writers then refuses.
    if (&Values == &NoValues())
        return Changes().TmpOldRecValue;
    // Everything else ValuesForRead returns belongs to this record, which is not const here, so
    // the cast only removes the const added by that method.
    return const_cast<TRecDataValues&>(Values);
}

Variant TMemoryRecordVo::CoerceForColumn(int FieldIndex, const Variant& Value) const
{
    const TMTDataFieldVo* Field = DataStruct()->DataFields(FieldIndex);
    try {
        return CoerceToVarType(Value, Field->VarDataType());
    } catch (const EVariantError& E) {
        // The type stays EVariantError, so callers that catch conversion errors still do; other
        // exceptions pass through unchanged.
        throw EVariantError(Format("%s for field '%s'", E.Message(), Field->FieldName()));
    }
}

// The write every post of a record makes once per column: the general path's checks and
// lookups, with the structure reached directly and a value that needs no conversion copied
// without a call.
void TMemoryRecordVo::SetCurrentValue(int FieldIndex, const Variant& Value)
{
    // The list's structure is its table data's (a shadow store answers its master's).
    const TMTDataStructVo* Struct = FRecordsList->MemTableData()->DataStruct();
    // Going through unsigned folds both bounds into one comparison: -1 becomes 4294967295, which
    // the size check refuses.
    const std::size_t Column = std::size_t(unsigned(FieldIndex));
    // Both counts are checked because the index is used on the record's values and on the
    // structure's fields.
    if (Column >= FData.size() || Column >= std::size_t(Struct->Count()))
        RaiseIndexError(FieldIndex);
    if (CoercionKeepsValue(Value.VarType(), Struct->DataFieldAt(Column)->VarDataType()))
        FData[Column] = Value;
    else
        StoreConverted(FieldIndex, Value);
}

void TMemoryRecordVo::StoreConverted(int FieldIndex, const Variant& Value)
{
    // The index is not checked again, so callers must have done it. A failed conversion throws
    // before the assignment and the old value stays.
    FData[std::size_t(FieldIndex)] = CoerceForColumn(FieldIndex, Value);
}

Variant TMemoryRecordVo::GetDataValue(int FieldIndex, TDataValueVersionVo Version) const
{
    CheckFieldIndex(FieldIndex);
    return ValuesForRead(Version)[std::size_t(FieldIndex)];
}

void TMemoryRecordVo::SetDataValue(int FieldIndex, TDataValueVersionVo Version, const Variant& Value)
{
    if (Version == dvvValueVo)
        SetCurrentValue(FieldIndex, Value);
    else
        SetVersionValue(FieldIndex, Version, Value);
}

void TMemoryRecordVo::SetVersionValue(int FieldIndex, TDataValueVersionVo Version, const Variant& Value)
{
    CheckFieldIndex(FieldIndex);
    TRecDataValues& Target = ValuesForWrite(Version);
    // The first check was against the current values; the chosen version can be shorter, for
    // instance empty.
    if (std::size_t(FieldIndex) >= Target.size())
        throw EListError(Format("List index out of bounds (%d)", FieldIndex));
    Target[std::size_t(FieldIndex)] = CoerceForColumn(FieldIndex, Value);
}

Variant TMemoryRecordVo::GetDataIndexValues(const std::vector<int>& FieldIndexes, TDataValueVersionVo Version) const
{
    if (FieldIndexes.size() == 1)
        return GetDataValue(FieldIndexes.front(), Version);
    QList<Variant> Values;
    Values.reserve(qsizetype(FieldIndexes.size()));
    for (int FieldIndex : FieldIndexes)
        Values.append(GetDataValue(FieldIndex, Version));
    return VarArrayOf(Values);
}

void TMemoryRecordVo::SetDataIndexValues(const std::vector<int>& FieldIndexes, TDataValueVersionVo Version,
                                         const Variant& Value)
{
    // A single index takes Value as it is, not as a one-element array.
    if (FieldIndexes.size() == 1) {
        SetDataValue(FieldIndexes.front(), Version, Value);
        return;
    }
    // Convert everything first so that a bad element leaves the record as it was.
    std::vector<Variant> Converted;
    Converted.reserve(FieldIndexes.size());
    // The array may start at any bound: with a low bound of 1, the first index takes element 1.
    // With no indexes the bound is not asked for, so Value need not be an array.
    const int Low = FieldIndexes.empty() ? 0 : Value.ArrayLowBound();
    for (std::size_t i = 0; i < FieldIndexes.size(); ++i) {
        CheckFieldIndex(FieldIndexes[i]);
        Converted.push_back(CoerceForColumn(FieldIndexes[i], Value.ArrayElement(Low + int(i))));
    }
    TRecDataValues& Target = ValuesForWrite(Version);
    // All targets are checked before the first store, so a bad index cannot leave half the values
    // written.
    for (int FieldIndex : FieldIndexes)
        if (std::size_t(FieldIndex) >= Target.size())
            throw EListError(Format("List index out of bounds (%d)", FieldIndex));
    // If an index is listed twice, its later element wins.
    for (std::size_t i = 0; i < FieldIndexes.size(); ++i)
        Target[std::size_t(FieldIndexes[i])] = std::move(Converted[i]);
}

Variant TMemoryRecordVo::GetDataValues(const QString& FieldNames, TDataValueVersionVo Version) const
{
    if (!HasSeveralNames(FieldNames))
        return GetDataValue(DataStruct()->FieldByName(FieldNames)->Index(), Version);
    // A text with a separator gives an array even when it names one field, matching the
    // one-element array SetDataValues takes.
    const std::vector<int> Indexes = DataStruct()->FieldsIndex(FieldNames);
    QList<Variant> Values;
    Values.reserve(qsizetype(Indexes.size()));
    for (int FieldIndex : Indexes)
        Values.append(GetDataValue(FieldIndex, Version));
    return VarArrayOf(Values);
}

void TMemoryRecordVo::SetDataValues(const QString& FieldNames, TDataValueVersionVo Version, const Variant& Value)
{
    if (!HasSeveralNames(FieldNames)) {
        SetDataValue(DataStruct()->FieldByName(FieldNames)->Index(), Version, Value);
        return;
    }
    const std::vector<int> Indexes = DataStruct()->FieldsIndex(FieldNames);
    if (Indexes.size() == 1) {
        // A list that names one field still takes an array of one element.
        SetDataValue(Indexes.front(), Version, Value.ArrayElement(Value.ArrayLowBound()));
        return;
    }
    SetDataIndexValues(Indexes, Version, Value);
}

// --- Editing -----------------------------------------------------------------------------------

void TMemoryRecordVo::Edit()
{
    // A repeated Edit must not copy again, or Cancel would restore values that were already
    // edited.
    if (FEditState != resBrowseVo)
        return;
    // The copy is made before the state changes, so if it throws the record is still in browse.
    Changes().TmpOldRecValue = FData;
    FEditState = resEditVo;
}

void TMemoryRecordVo::EditForRefresh()
{
    if (FEditState == resEditVo || FEditState == resInsertVo)
        throw Exception(SEditForRefreshInEdit);
    FEditState = resEditForRefresh;
}

void TMemoryRecordVo::Post()
{
    // For insert and edit the list completes the post; only the refresh state is finished here.
    switch (FEditState) {
    case resInsertVo: FRecordsList->AddRecord(this); return;
    case resEditVo: FRecordsList->PostEditedRecord(this); return;
    case resEditForRefresh:
        // The state changes before the notification, so listeners already find the record in
        // browse.
        FEditState = resBrowseVo;
        FRecordsList->Notify(this, FIndex, rlnRecChangedVo);
        return;
    case resBrowseVo: break;
    }
    DatabaseError(QString::fromLatin1(DBConsts::SNotEditing));
}

void TMemoryRecordVo::Cancel()
{
    switch (FEditState) {
    // The object is gone after this, so nothing may touch a member before returning.
    case resInsertVo: delete this; return;
    case resEditVo:
        if (FChanges)
            FData = std::move(FChanges->TmpOldRecValue);
        ClearTmpOldRecValue();
        FEditState = resBrowseVo;
        return;
    case resEditForRefresh: FEditState = resBrowseVo; return;
    case resBrowseVo: break;
    }
    DatabaseError(QString::fromLatin1(DBConsts::SNotEditing));
}

void TMemoryRecordVo::MergeChanges()
{
    // The status is read now because it is reset below, before the list is told about the
    // deletion.
    const bool WasDeleted = FUpdateStatus == usDeleted;
    ClearOldData();
    ClearUpdateError();
    FUpdateStatus = usUnmodified;
    FRecordsList->RemoveFromChangeLog(this);
    // This comes last, since the record leaves its list here and no member may be relied on
    // afterwards.
    if (WasDeleted)
        FRecordsList->RemoveMergedDeletedRecord(this);
}

void TMemoryRecordVo::RevertRecord()
{
    ClearUpdateError();
    // An inserted or unmodified record loses only its update error; its values, status and log
    // position stay.
    if (FUpdateStatus != usModified && FUpdateStatus != usDeleted)
        return;
    // Listeners hear of the change while the values and status are still the pending ones.
    FRecordsList->Notify(this, FIndex, rlnRecChangingVo);
    // Only a modified record takes its old values back; for one marked deleted the current values
    // stand.
    if (FUpdateStatus == usModified && !OldData().empty())
        FData = std::move(FChanges->OldData);
    ClearOldData();
    FUpdateStatus = usUnmodified;
    FRecordsList->RemoveFromChangeLog(this);
    FRecordsList->Notify(this, FIndex, rlnRecChangedVo);
}

void TMemoryRecordVo::RefreshRecord(const TMemoryRecordVo* Rec)
{
    // Example: old value 1, local value 5, incoming 2. The old value becomes 2 and 5 stays
    // current, so a later revert gives 2.
    TRecDataValues& Target = FUpdateStatus == usModified && !OldData().empty() ? FChanges->OldData : FData;
    // Conversion works on a copy, so a value that cannot be converted leaves the record untouched.
    TRecDataValues Refreshed = Target;
    // If Rec has fewer columns, the remaining ones keep their present values; its surplus columns
    // are ignored.
    const std::size_t Count = qMin(Target.size(), Rec->FData.size());
    for (std::size_t i = 0; i < Count; ++i)
        Refreshed[i] = CoerceForColumn(int(i), Rec->FData[i]);
    Target = std::move(Refreshed);
}

} // namespace vorlane
