// TMemoryRecordVo: value versions, coercion and the record-level half of editing. Everything
// that touches the list (positions, change log, notifications, immediate apply) is delegated
// to the records list, which keeps the list-wide invariants in one place.
#include "memtable/MemoryRecordVo.h"

#include "memtable/MTDataStructVo.h"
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

bool HasSeveralNames(const QString& FieldNames) { return FieldNames.contains(QLatin1Char(';')); }

} // namespace

QString TUpdateErrorVo::Message() const
{
    if (!FException)
        return QString();
    try {
        std::rethrow_exception(FException);
    } catch (const Exception& E) {
        return E.Message();
    } catch (const std::exception& E) {
        return QString::fromUtf8(E.what());
    } catch (...) {
        return QString();
    }
}

TMemoryRecordVo::TMemoryRecordVo(TRecordsListVo* RecordsList, quint64 HashCode, int ColumnCount)
    : FData(std::size_t(ColumnCount), Variant::Null()), FRecordsList(RecordsList), FHashCode(HashCode)
{
}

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
    return FRecordsList ? FRecordsList->DataStruct() : nullptr;
}

// --- Values ------------------------------------------------------------------------------------

void TMemoryRecordVo::CheckFieldIndex(int FieldIndex) const
{
    if (FieldIndex < 0 || std::size_t(FieldIndex) >= FData.size())
        throw EListError(Format("List index out of bounds (%d)", FieldIndex));
}

const TRecDataValues& TMemoryRecordVo::ValuesForRead(TDataValueVersionVo Version) const
{
    switch (Version) {
    case dvvOldValueVo:
        if (FOldData.empty())
            throw Exception(SOldValuesNotAccessible);
        return FOldData;
    case dvvCurValueVo:
        return IsEditing() ? FTmpOldRecValue : FData;
    case dvvEditValueVo:
        if (FEditState == resBrowseVo)
            throw Exception(SEditValuesNotAccessible);
        return FData;
    case dvvValueVo:
        return FData;
    case dvvOldestValue:
        if (!FOldData.empty())
            return FOldData;
        return IsEditing() ? FTmpOldRecValue : FData;
    case dvvRefreshValue:
        return FOldData.empty() ? FData : FOldData;
    }
    return FData;
}

TRecDataValues& TMemoryRecordVo::ValuesForWrite(TDataValueVersionVo Version)
{
    return const_cast<TRecDataValues&>(ValuesForRead(Version));
}

Variant TMemoryRecordVo::CoerceForColumn(int FieldIndex, const Variant& Value) const
{
    const TMTDataFieldVo* Field = DataStruct()->DataFields(FieldIndex);
    try {
        return CoerceToVarType(Value, Field->VarDataType());
    } catch (const EVariantError& E) {
        throw EVariantError(Format("%s for field '%s'", E.Message(), Field->FieldName()));
    }
}

Variant TMemoryRecordVo::GetDataValue(int FieldIndex, TDataValueVersionVo Version) const
{
    CheckFieldIndex(FieldIndex);
    return ValuesForRead(Version)[std::size_t(FieldIndex)];
}

void TMemoryRecordVo::SetDataValue(int FieldIndex, TDataValueVersionVo Version, const Variant& Value)
{
    CheckFieldIndex(FieldIndex);
    TRecDataValues& Target = ValuesForWrite(Version);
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
    if (FieldIndexes.size() == 1) {
        SetDataValue(FieldIndexes.front(), Version, Value);
        return;
    }
    // Convert everything first so that a bad element leaves the record as it was.
    std::vector<Variant> Converted;
    Converted.reserve(FieldIndexes.size());
    const int Low = FieldIndexes.empty() ? 0 : Value.ArrayLowBound();
    for (std::size_t i = 0; i < FieldIndexes.size(); ++i) {
        CheckFieldIndex(FieldIndexes[i]);
        Converted.push_back(CoerceForColumn(FieldIndexes[i], Value.ArrayElement(Low + int(i))));
    }
    TRecDataValues& Target = ValuesForWrite(Version);
    for (std::size_t i = 0; i < FieldIndexes.size(); ++i)
        Target[std::size_t(FieldIndexes[i])] = std::move(Converted[i]);
}

Variant TMemoryRecordVo::GetDataValues(const QString& FieldNames, TDataValueVersionVo Version) const
{
    if (!HasSeveralNames(FieldNames))
        return GetDataValue(DataStruct()->FieldByName(FieldNames)->Index(), Version);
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
    if (FEditState != resBrowseVo)
        return;
    FTmpOldRecValue = FData;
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
    switch (FEditState) {
    case resInsertVo:
        FRecordsList->AddRecord(this);
        return;
    case resEditVo:
        FRecordsList->PostEditedRecord(this);
        return;
    case resEditForRefresh:
        FEditState = resBrowseVo;
        FRecordsList->Notify(this, FIndex, rlnRecChangedVo);
        return;
    case resBrowseVo:
        break;
    }
    DatabaseError(QString::fromLatin1(DBConsts::SNotEditing));
}

void TMemoryRecordVo::Cancel()
{
    switch (FEditState) {
    case resInsertVo:
        delete this;
        return;
    case resEditVo:
        FData = std::move(FTmpOldRecValue);
        FTmpOldRecValue = TRecDataValues();
        FEditState = resBrowseVo;
        return;
    case resEditForRefresh:
        FEditState = resBrowseVo;
        return;
    case resBrowseVo:
        break;
    }
    DatabaseError(QString::fromLatin1(DBConsts::SNotEditing));
}

void TMemoryRecordVo::MergeChanges()
{
    const bool WasDeleted = FUpdateStatus == usDeleted;
    FOldData = TRecDataValues();
    FUpdateError.reset();
    FUpdateStatus = usUnmodified;
    FRecordsList->RemoveFromChangeLog(this);
    if (WasDeleted)
        FRecordsList->RemoveMergedDeletedRecord(this);
}

void TMemoryRecordVo::RevertRecord()
{
    FUpdateError.reset();
    if (FUpdateStatus != usModified && FUpdateStatus != usDeleted)
        return;
    FRecordsList->Notify(this, FIndex, rlnRecChangingVo);
    if (FUpdateStatus == usModified && !FOldData.empty())
        FData = std::move(FOldData);
    FOldData = TRecDataValues();
    FUpdateStatus = usUnmodified;
    FRecordsList->RemoveFromChangeLog(this);
    FRecordsList->Notify(this, FIndex, rlnRecChangedVo);
}

void TMemoryRecordVo::RefreshRecord(const TMemoryRecordVo* Rec)
{
    TRecDataValues& Target = FUpdateStatus == usModified && !FOldData.empty() ? FOldData : FData;
    TRecDataValues Refreshed = Target;
    const std::size_t Count = qMin(Target.size(), Rec->FData.size());
    for (std::size_t i = 0; i < Count; ++i)
        Refreshed[i] = CoerceForColumn(int(i), Rec->FData[i]);
    Target = std::move(Refreshed);
}

} // namespace vorlane
