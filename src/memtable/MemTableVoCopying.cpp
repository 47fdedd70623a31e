// TCustomMemTableVo copying: the structure and records taken from any dataset or from another
// memory table, records written out to another dataset, and the field definitions of another
// dataset taken over.
// Invariants:
//  - Records copied straight into the store are added between one BeginUpdate/EndUpdate of
//    the records list, so listeners (the view) hear of the whole copy once, not per record.
//  - Controls disabled here are enabled again on every path; a source opened here is closed
//    again on every path; a destination record left half-filled by an error is cancelled.
//  - A source that cannot give a structure (a field type the store cannot hold) is refused
//    before the table is closed or its data destroyed.
#include "memtable/MemTableVo.h"

#include <memory>
#include <vector>

#include "memtable/MemTableDataVo.h"
#include "memtable/RecordsViewVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/db/DBConsts.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

//! Disables a dataset's controls for its lifetime. Finish enables them (its errors propagate);
//! without Finish (an error is on its way) they are enabled and any further error is reported.
class TControlsDisabled
{
public:
    explicit TControlsDisabled(TDataSet* DataSet) : FDataSet(DataSet) { DataSet->DisableControls(); }
    ~TControlsDisabled()
    {
        if (!FDataSet)
            return;
        try {
            FDataSet->EnableControls();
        } catch (...) {
            HandleException();
        }
    }
    TControlsDisabled(const TControlsDisabled&) = delete;
    TControlsDisabled& operator=(const TControlsDisabled&) = delete;
    void Finish()
    {
        TDataSet* DataSet = FDataSet;
        FDataSet = nullptr;
        DataSet->EnableControls();
    }

private:
    TDataSet* FDataSet;
};

//! Holds a records list's notifications for its lifetime; the end sends one list change.
class TRecordsListUpdate
{
public:
    explicit TRecordsListUpdate(TRecordsListVo* List) : FList(List) { List->BeginUpdate(); }
    ~TRecordsListUpdate()
    {
        if (!FList)
            return;
        try {
            FList->EndUpdate();
        } catch (...) {
            HandleException();
        }
    }
    TRecordsListUpdate(const TRecordsListUpdate&) = delete;
    TRecordsListUpdate& operator=(const TRecordsListUpdate&) = delete;
    void Finish()
    {
        TRecordsListVo* List = FList;
        FList = nullptr;
        List->EndUpdate();
    }

private:
    TRecordsListVo* FList;
};

bool IsStoredKind(const TField* Field)
{
    return Field->FieldKind() == fkData || Field->FieldKind() == fkInternalCalc;
}

//! A field whose values the table generates when a record is appended.
bool IsAutoIncField(const TField* Field)
{
    return Field->AutoGenerateValue() == arAutoInc || Field->DataType() == ftAutoInc;
}

//! Raises for the first stored field of Source whose type the store cannot hold.
void CheckStorableFields(const TDataSet* Source, const TComponent* Target)
{
    for (TField* Field : *Source->Fields())
        if (IsStoredKind(Field) && !DataFieldClassForFieldType(Field->DataType()))
            DatabaseErrorFmt(QString::fromLatin1(DBConsts::SUnknownFieldType), Target, Field->DisplayName());
}

//! A definition the store cannot hold: a cursor, array, reference, nested dataset, connection,
//! params, stream or object, and any type code the store does not know.
bool IsDroppedDefType(TFieldType Type)
{
    switch (Type) {
    case ftCursor:
    case ftArray:
    case ftReference:
    case ftDataSet:
    case ftConnection:
    case ftParams:
    case ftStream:
    case ftObject: return true;
    default: return int(Type) < 0 || int(Type) > int(ftSingle);
    }
}

//! Removes the definitions the store cannot hold, at any depth (ADT children are checked).
void DropUnstorableDefs(TFieldDefs* Defs)
{
    for (int i = Defs->Count() - 1; i >= 0; --i) {
        TFieldDef* Def = Defs->Items(i);
        if (IsDroppedDefType(Def->DataType()))
            delete Def;
        else if (Def->HasChildDefs())
            DropUnstorableDefs(Def->ChildDefs());
    }
}

//! For each field of Fields, the same-named field of Source (nullptr when there is none).
std::vector<TField*> MatchFieldsByName(const TFields* Fields, const TDataSet* Source)
{
    std::vector<TField*> Matched;
    Matched.reserve(std::size_t(Fields->Count()));
    for (TField* Field : *Fields)
        Matched.push_back(Source->FindField(Field->FieldName()));
    return Matched;
}

//! The source records LoadFromMemTableVo copies: the records list or the accountable view rows
//! (the tree's visible nodes in tree mode), all or Count from the current record on.
std::vector<TMemoryRecordVo*> RecordsToCopy(TCustomMemTableVo* Source, int Count, bool DisregardFilter)
{
    std::vector<TMemoryRecordVo*> Records;
    TMemoryRecordVo* Current = Count > 0 && Source->Active() ? Source->Rec() : nullptr;
    if (DisregardFilter) {
        TRecordsListVo* List = Source->MemTableData()->RecordsList();
        const int From = Current ? qMax(0, Current->Index()) : 0;
        const int To = Count > 0 ? qMin(List->Count(), From + Count) : List->Count();
        for (int i = From; i < To; ++i)
            Records.push_back(List->Rec(i));
        return Records;
    }
    TRecordsViewVo* View = Source->RecordsView();
    const int Rows = View->AccountableItemsCount();
    int From = 0;
    if (Current) {
        From = View->IndexOfRec(Current);
        if (From < 0 || From >= Rows || View->GetAccountableRecord(From) != Current)
            for (From = 0; From < Rows && View->GetAccountableRecord(From) != Current; ++From) {
            }
        if (From >= Rows)
            From = 0;
    }
    const int To = Count > 0 ? qMin(Rows, From + Count) : Rows;
    for (int i = From; i < To; ++i)
        Records.push_back(View->GetAccountableRecord(i));
    return Records;
}

//! For each column of Target, the column of Source it takes its value from (-1 for none):
//! by name, or by position.
std::vector<int> ColumnSources(const TMTDataStructVo* Target, const TMTDataStructVo* Source, bool ByName)
{
    std::vector<int> Columns(std::size_t(Target->Count()), -1);
    for (int i = 0; i < Target->Count(); ++i)
        if (ByName)
            Columns[std::size_t(i)] = Source->FieldIndex(Target->DataFields(i)->FieldName());
        else if (i < Source->Count())
            Columns[std::size_t(i)] = i;
    return Columns;
}

bool IsAutoIncColumn(const TMemTableDataVo* Data, int Column)
{
    for (int Index : Data->IncFieldIndexes())
        if (Index == Column)
            return true;
    return false;
}

void AppendCopyOf(TCustomMemTableVo* Table, const std::vector<TField*>& Matched, bool Appending)
{
    Table->Append();
    try {
        for (int i = 0; i < Table->Fields()->Count(); ++i) {
            TField* Field = Table->Fields()->Fields(i);
            TField* From = Matched[std::size_t(i)];
            if (From && Field->FieldKind() == fkData && !(Appending && IsAutoIncField(Field)))
                Field->SetValue(From->Value());
        }
        Table->Post();
    } catch (...) {
        if (Table->State() == dsInsert)
            Table->Cancel();
        throw;
    }
}

int CopyRecordsFrom(TCustomMemTableVo* Table, TDataSet* Source, int RecordCount, bool Appending, bool AsInserts)
{
    if (RecordCount <= 0)
        Source->First();
    if (Source->IsEmpty() || Source->Eof())
        return 0;
    const std::vector<TField*> Matched = MatchFieldsByName(Table->Fields(), Source);
    int Copied = 0;
    auto More = [&] { return !Source->Eof() && (RecordCount <= 0 || Copied < RecordCount); };
    if (AsInserts) {
        for (; More(); Source->Next(), ++Copied)
            AppendCopyOf(Table, Matched, Appending);
        return Copied;
    }
    TMemTableDataVo* Data = Table->MemTableData();
    TRecordsListVo* List = Data->RecordsList();
    TRecordsListUpdate Update(List);
    for (; More(); Source->Next(), ++Copied) {
        std::unique_ptr<TMemoryRecordVo> Rec(List->NewRecord());
        if (Appending)
            Data->SetAutoIncValues(Rec.get());
        for (int i = 0; i < Table->Fields()->Count(); ++i) {
            TField* Field = Table->Fields()->Fields(i);
            TField* From = Matched[std::size_t(i)];
            if (!From || Field->FieldKind() != fkData || Field->FieldNo() < 1)
                continue;
            const int Column = Field->FieldNo() - 1;
            if (Appending && IsAutoIncColumn(Data, Column))
                continue;
            Rec->SetDataValue(Column, dvvValueVo, From->Value());
        }
        List->FetchRecord(Rec.get());
        Rec.release();
    }
    Update.Finish();
    return Copied;
}

void TakeFieldLooksFrom(TCustomMemTableVo* Table, const TCustomMemTableVo* Source)
{
    const TMTDataStructVo* Struct = Table->MemTableData()->DataStruct();
    for (TField* Field : *Source->Fields()) {
        TMTDataFieldVo* DataField = Struct->FindField(Field->FieldName());
        if (!DataField)
            continue;
        // A field without a label of its own shows its name: the data field keeps no label then.
        DataField->SetDisplayLabel(Field->DisplayLabel() == Field->FieldName() ? QString() : Field->DisplayLabel());
        DataField->SetAlignment(Field->Alignment());
        DataField->SetVisible(Field->Visible());
    }
}

void AddRecordCopies(TCustomMemTableVo* Table, const TCustomMemTableVo* Source,
                     const std::vector<TMemoryRecordVo*>& Records, bool ByName, bool AsInserts)
{
    if (Records.empty())
        return;
    const std::vector<int> Columns = ColumnSources(Table->MemTableData()->DataStruct(),
                                                   Source->MemTableData()->DataStruct(), ByName);
    TRecordsListVo* List = Table->MemTableData()->RecordsList();
    TRecordsListUpdate Update(List);
    for (TMemoryRecordVo* From : Records) {
        std::unique_ptr<TMemoryRecordVo> Rec(AsInserts ? Table->RecordsView()->NewRecord() : List->NewRecord());
        for (std::size_t i = 0; i < Columns.size(); ++i)
            if (Columns[i] >= 0)
                Rec->SetDataValue(int(i), dvvValueVo, From->GetDataValue(Columns[i], dvvValueVo));
        if (AsInserts)
            Table->RecordsView()->AddRecord(Rec.get());
        else
            List->FetchRecord(Rec.get());
        Rec.release();
    }
    Update.Finish();
}

void OrderFieldsLike(TCustomMemTableVo* Table, const TCustomMemTableVo* Source)
{
    int Position = 0;
    for (TField* SourceField : *Source->Fields())
        if (TField* Field = Table->FindField(SourceField->FieldName()))
            Field->SetIndex(Position++);
}

} // namespace

// ---- Structure ----------------------------------------------------------------------------------

void TCustomMemTableVo::CopyStructure(TDataSet* Source)
{
    CheckInactive();
    DestroyFields();
    if (!Source)
        return;
    Source->FieldDefs()->Update();
    FieldDefs()->Assign(Source->FieldDefs());
    DropUnstorableDefs(FieldDefs());
}

// ---- From any dataset ---------------------------------------------------------------------------

int TCustomMemTableVo::LoadFromDataSet(TDataSet* Source, int RecordCount, TLoadMode Mode, bool UseCachedUpdates)
{
    if (!Source || Source == this)
        return 0;
    const bool SourceWasActive = Source->Active();
    int Copied = 0;
    try {
        TControlsDisabled OwnControls(this);
        TControlsDisabled SourceControls(Source);
        Source->Open();
        Source->CheckBrowseMode();
        Source->UpdateCursorPos();
        if (Mode != lmAppend) {
            CheckStorableFields(Source, this);
            DestroyTable();
            MemTableData()->DataStruct()->BuildStructFromFields(Source->Fields());
            InternalInitFieldDefs();
        }
        if (Mode != lmCopyStructureOnly) {
            if (!Active())
                Open();
            CheckBrowseMode();
            Copied = CopyRecordsFrom(this, Source, RecordCount, Mode == lmAppend, UseCachedUpdates && CachedUpdates());
            First();
        }
        SourceControls.Finish();
        OwnControls.Finish();
    } catch (...) {
        if (!SourceWasActive) {
            try {
                Source->Close();
            } catch (...) {
                HandleException();
            }
        }
        throw;
    }
    if (!SourceWasActive)
        Source->Close();
    return Copied;
}

// ---- From another memory table ------------------------------------------------------------------

int TCustomMemTableVo::LoadFromMemTableVo(TCustomMemTableVo* Source, int RecordCount, TLoadMode Mode,
                                          TMemTableLoadOptionsVo LoadOptions)
{
    if (!Source || Source == this)
        return 0;
    // Copying a structure destroys the own data first: from a table sharing it, nothing would
    // be left to copy.
    if (Mode != lmAppend && Source->MemTableData() == MemTableData())
        return 0;
    const bool WasActive = Active();
    TControlsDisabled Controls(this);
    if (Mode != lmAppend) {
        DestroyTable();
        MemTableData()->DataStruct()->Assign(Source->MemTableData()->DataStruct());
        TakeFieldLooksFrom(this, Source);
    }
    const std::vector<TMemoryRecordVo*> Records = Mode == lmCopyStructureOnly
                                                      ? std::vector<TMemoryRecordVo*>()
                                                      : RecordsToCopy(Source, RecordCount,
                                                                      LoadOptions.Contains(tloDisregardFilterVo));
    AddRecordCopies(this, Source, Records, Mode == lmAppend, LoadOptions.Contains(tloUseCachedUpdatesVo));
    if (LoadOptions.Contains(tloOpenOnLoad))
        Open();
    else
        SetActive(WasActive);
    if (Active())
        OrderFieldsLike(this, Source);
    Controls.Finish();
    return int(Records.size());
}

// ---- To another dataset -------------------------------------------------------------------------

int TCustomMemTableVo::SaveToDataSet(TDataSet* Dest, int RecordCount)
{
    if (!Dest || Dest == this)
        return 0;
    CheckBrowseMode();
    TControlsDisabled OwnControls(this);
    TControlsDisabled DestControls(Dest);
    if (Dest->Active())
        Dest->CheckBrowseMode();
    else
        Dest->Open();
    if (RecordCount <= 0)
        First();
    const std::vector<TField*> Matched = MatchFieldsByName(Dest->Fields(), this);
    int Written = 0;
    for (; !Eof() && (RecordCount <= 0 || Written < RecordCount); Next(), ++Written) {
        Dest->Append();
        try {
            for (int i = 0; i < Dest->Fields()->Count(); ++i) {
                TField* Field = Dest->Fields()->Fields(i);
                if (TField* From = Matched[std::size_t(i)]; From && Field->FieldKind() == fkData)
                    Field->SetValue(From->Value());
            }
            Dest->Post();
        } catch (...) {
            if (Dest->State() == dsInsert)
                Dest->Cancel();
            throw;
        }
    }
    Dest->First();
    DestControls.Finish();
    OwnControls.Finish();
    return Written;
}

} // namespace vorlane
