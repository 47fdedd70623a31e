// TDataDriverVo: writing changed records back into the provider dataset, and refreshing one
// record from it. Records are found by their key values, never by position.
#include "drivers/DataDriverVo.h"

#include "platform/core/ScopeExit.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

const char* const SKeyNotFound = "Key is not found in ProviderDataSet";
const char* const SKeyFieldsRequired = "It is required to set DataDriver.KeyFields to refresh record values";
const char* const SNoProvider = "DataDriver.ProviderDataSet is not assigned: the changes cannot be written";

//! Field types that identify a record when no KeyFields are given. Memo and blob types do not:
//! wide memos included, though they sit among the key types in the platform's own list, because
//! every text column of a server reads as a wide memo here.
bool IsDefaultKeyType(TFieldType Type)
{
    if (Type <= ftAutoInc)
        return true;
    switch (Type) {
    case ftFixedChar:
    case ftWideString:
    case ftLargeint:
    case ftADT:
    case ftArray:
    case ftReference:
    case ftVariant:
    case ftInterface:
    case ftIDispatch:
    case ftGuid:
    case ftTimeStamp:
    case ftFMTBcd:
    case ftFixedWideChar:
    case ftOraTimeStamp:
    case ftOraInterval:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftExtended: return true;
    default: return false;
    }
}

//! The provider position at the start, put back at the end when it is still valid.
class TPositionKeeper
{
public:
    explicit TPositionKeeper(TDataSet* DataSet) : FDataSet(DataSet)
    {
        if (DataSet->Active() && !DataSet->IsEmpty())
            FBookmark = DataSet->GetBookmark();
    }
    ~TPositionKeeper()
    {
        try {
            if (!FBookmark.isEmpty() && FDataSet->Active() && FDataSet->BookmarkValid(FBookmark))
                FDataSet->GotoBookmark(FBookmark);
        } catch (...) {
            // Restoring the position is a courtesy; it must not hide the real outcome.
        }
    }
    void DropIfAt(const TBookmark& Bookmark)
    {
        if (!FBookmark.isEmpty() && FDataSet->CompareBookmarks(FBookmark, Bookmark) != 0)
            FBookmark.clear();
    }

private:
    TDataSet* FDataSet;
    TBookmark FBookmark;
};

//! The key values of MemRec for the key fields, as Locate takes them.
Variant KeyValuesOf(const TMemoryRecordVo* MemRec, const QList<TField*>& KeyFields, TDataValueVersionVo Version)
{
    const TMTDataStructVo* Struct = MemRec->DataStruct();
    QList<Variant> Values;
    for (const TField* Field : KeyFields)
        Values << MemRec->GetDataValue(Struct->FieldByName(Field->FieldName())->Index(), Version);
    return Values.size() == 1 ? Values.first() : VarArrayOf(Values);
}

//! A key the provider's server assigns: the store's own counter value must not be written there.
bool IsServerAssigned(const TField* Field)
{
    return Field->DataType() == ftAutoInc || Field->AutoGenerateValue() == arAutoInc;
}

QString FieldNamesOf(const QList<TField*>& Fields)
{
    QStringList Names;
    for (const TField* Field : Fields)
        Names << Field->FieldName();
    return Names.join(QLatin1Char(';'));
}

} // namespace

QList<TField*> TDataDriverVo::ProviderKeyFields() const
{
    if (!FKeyFields.trimmed().isEmpty())
        return FProviderDataSet->GetFieldList(FKeyFields);
    QList<TField*> Keys;
    for (TField* Field : *FProviderDataSet->Fields())
        if (Field->FieldKind() == fkData && IsDefaultKeyType(Field->DataType()))
            Keys << Field;
    return Keys;
}

void TDataDriverVo::TakeValuesFromDataSet(TMemoryRecordVo* MemRec, TDataSet* DataSet, TDataValueVersionVo Version)
{
    const TMTDataStructVo* Struct = MemRec->DataStruct();
    MemRec->EditForRefresh();
    const auto Finish = MakeScopeExit([&] { MemRec->Post(); });
    for (int i = 0; i < Struct->Count(); ++i)
        if (const TField* Field = DataSet->FindField(Struct->DataFields(i)->FieldName()))
            MemRec->SetDataValue(i, Version, Field->Value());
}

bool TDataDriverVo::DefaultUpdateRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec)
{
    if (!FResolveToDataSet)
        return false;
    if (!FProviderDataSet)
        DatabaseError(QString::fromLatin1(SNoProvider), this);
    TDataSet* Provider = FProviderDataSet;
    Provider->Open();
    TPositionKeeper Position(Provider);
    const TUpdateStatus Status = MemRec->UpdateStatus();
    if (Status == usModified || Status == usDeleted) {
        const QList<TField*> Keys = ProviderKeyFields();
        if (Keys.isEmpty() || !Provider->Locate(FieldNamesOf(Keys), KeyValuesOf(MemRec, Keys, dvvOldestValue), {}))
            DatabaseError(QString::fromLatin1(SKeyNotFound), this);
    }
    if (Status == usDeleted) {
        Position.DropIfAt(Provider->GetBookmark());
        Provider->Delete();
        return true;
    }
    ApplyRecordChanges(MemTableData, MemRec, Provider);
    TakeValuesFromDataSet(MemRec, Provider, dvvValueVo);
    return true;
}

void TDataDriverVo::ApplyRecordChanges(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec, TDataSet* Provider)
{
    const bool Inserting = MemRec->UpdateStatus() == usInserted;
    if (Inserting)
        Provider->Append();
    else
        Provider->Edit();
    try {
        const TMTDataStructVo* Struct = MemTableData->DataStruct();
        for (int i = 0; i < Struct->Count(); ++i) {
            TField* Field = Provider->FindField(Struct->DataFields(i)->FieldName());
            if (Field && !Field->ReadOnly() && Field->FieldKind() == fkData && !(Inserting && IsServerAssigned(Field)))
                Field->SetValue(MemRec->GetDataValue(i, dvvValueVo));
        }
        Provider->Post();
    } catch (...) {
        Provider->Cancel();
        throw;
    }
}

void TDataDriverVo::DefaultRefreshRecord(TMemoryRecordVo* MemRec)
{
    if (FKeyFields.trimmed().isEmpty())
        DatabaseError(QString::fromLatin1(SKeyFieldsRequired), this);
    if (!FProviderDataSet)
        DatabaseError(QString::fromLatin1(SKeyNotFound), this);
    TDataSet* Provider = FProviderDataSet;
    Provider->Open();
    TPositionKeeper Position(Provider);
    const QList<TField*> Keys = Provider->GetFieldList(FKeyFields);
    const TDataValueVersionVo KeyVersion = MemRec->UpdateStatus() == usModified ? dvvRefreshValue : dvvValueVo;
    if (!Provider->Locate(FKeyFields, KeyValuesOf(MemRec, Keys, KeyVersion), {}))
        DatabaseError(QString::fromLatin1(SKeyNotFound), this);
    TakeValuesFromDataSet(MemRec, Provider, dvvRefreshValue);
}

} // namespace vorlane
