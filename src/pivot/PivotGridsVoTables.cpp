// PivotGridsVo: the internal memory table of the pivot and the value field definitions.
// TPivotMemTableVo is filled straight through its record store (no dataset editing per record)
// and filtered by a predicate on records, which the data source builds from the key states.
// Invariants: while a fill runs the table's controls are disabled and its store sends one list
// notification at the end; the key filter is one more layer after the table's own filters.
#include <algorithm>

#include "memtable/MemTableDataVo.h"
#include "pivot/PivotGridsVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"

namespace vorlane {

// ---- TPivotMemTableVo ------------------------------------------------------------------------------

TPivotMemTableVo::TPivotMemTableVo(QObject* AOwner) : TMemTableVo(AOwner) { }

void TPivotMemTableVo::SetKeyFilter(std::function<bool(const TMemoryRecordVo* Rec)> Predicate)
{
    // An empty function removes the filter. On an inactive table the predicate is just kept and
    // takes part once the table is active.
    FKeyFilter = std::move(Predicate);
    if (Active())
        RebuildView();
}

bool TPivotMemTableVo::HasRecordFilter() const
{
    return TMemTableVo::HasRecordFilter() || (Active() && FKeyFilter);
}

bool TPivotMemTableVo::RecordFilter(TMemoryRecordVo* MemRec, int Index)
{
    // A record must pass both layers, so the order does not affect the result; testing the key
    // filter first spares rejected records the table's own filters.
    if (FKeyFilter && !FKeyFilter(MemRec))
        return false;
    return TMemTableVo::RecordFilter(MemRec, Index);
}

bool TPivotMemTableVo::PrefilterRecords(const TMemoryRecordVo* const* Recs, std::size_t Count, std::uint8_t* Verdicts)
{
    // When the base gives no verdicts, they are left alone and its false is passed on.
    if (!TMemTableVo::PrefilterRecords(Recs, Count, Verdicts))
        return false;
    // Only records the base let through are tested, and verdicts only ever go down to 0: {1, 0, 1}
    // with the third record rejected becomes {1, 0, 0}, and the second is not tested.
    if (FKeyFilter)
        for (std::size_t i = 0; i < Count; ++i)
            if (Verdicts[i] != 0 && !FKeyFilter(Recs[i]))
                Verdicts[i] = 0;
    return true;
}

void TPivotMemTableVo::Recreate(const std::vector<TPivotColumnDefVo>& Columns)
{
    Close();
    DestroyTable();
    FieldDefs()->Clear();
    for (const TPivotColumnDefVo& Column : Columns) {
        // A copied auto-increment column must hold the source's numbers, so it is created as a
        // plain ftLargeint instead of one that numbers records itself.
        TFieldDef* Def = FieldDefs()->Add(Column.Name, Column.DataType == ftAutoInc ? ftLargeint : Column.DataType,
                                          Column.Size, false);
        Def->SetPrecision(Column.Precision);
    }
    // The fields exist only after this call, so the labels need a second pass over the columns.
    CreateDataSet();
    for (const TPivotColumnDefVo& Column : Columns)
        if (!Column.Label.isEmpty())
            FieldByName(Column.Name)->SetDisplayLabel(Column.Label);
}

TPivotColumnDefVo TPivotMemTableVo::ColumnDef(const QString& Name, const QString& Label) const
{
    // The result is used without a null test, so Name must be a column of this table. The type is
    // the table's own: a column made from ftAutoInc is reported as ftLargeint.
    const TFieldDef* Def = FieldDefs()->Find(Name);
    return {Name, Def->DataType(), Def->Size(), Def->Precision(), Label};
}

void TPivotMemTableVo::BeginFill()
{
    // Nested fills are counted and only the outermost one disables the controls and opens the
    // list's update.
    if (FFillCount++ > 0)
        return;
    DisableControls();
    MemTableData()->RecordsList()->BeginUpdate();
}

void TPivotMemTableVo::EndFill()
{
    if (FFillCount == 0 || --FFillCount > 0)
        return;
    // Runs when the method is left, after EndUpdate and even if that throws, so the list's
    // notification arrives while the controls are still disabled and they do not stay disabled.
    const auto Finish = MakeScopeExit([&] { EnableControls(); });
    MemTableData()->RecordsList()->EndUpdate();
}

TMemoryRecordVo* TPivotMemTableVo::AppendValues(const Variant* Values, int Count)
{
    TRecordsListVo* List = MemTableData()->RecordsList();
    // Held by the smart pointer until FetchRecord has succeeded, so a throw before that frees the
    // record. Afterwards the list owns it and the caller gets a borrowed pointer.
    std::unique_ptr<TMemoryRecordVo> Rec(List->NewRecord());
    // Surplus values are ignored and missing ones leave their columns unset: 5 values for a table
    // of 3 columns set 3.
    const int Columns = std::min(Count, List->RecValCount());
    for (int i = 0; i < Columns; ++i)
        if (!Values[i].IsNullOrEmpty())
            Rec->SetDataValue(i, dvvValueVo, Values[i]);
    List->FetchRecord(Rec.get());
    return Rec.release();
}

void TPivotMemTableVo::ClearRecords()
{
    // The columns stay, unlike in Recreate; an inactive table has nothing to empty.
    if (Active())
        EmptyTable();
}

// ---- TPivotFieldValueInfoVo ------------------------------------------------------------------------

TPivotFieldValueInfoVo::TPivotFieldValueInfoVo(TCollection* Collection) : TCollectionItem(Collection) { }

void TPivotFieldValueInfoVo::SetPivotFieldName(const QString& Value)
{
    if (FPivotFieldName != Value) {
        // FPivotField still points to the old field here. Changed reaches the collection's
        // OnChange, and for the data source's definitions that leads to binding by the new name.
        FPivotFieldName = Value;
        Changed(false);
    }
}

void TPivotFieldValueInfoVo::SetSumFunction(TPivotValueTypeVo Value)
{
    // Checked before the comparison and the store, so a value it rejects with an exception leaves
    // the item as it was.
    CheckPivotValueTypeVo(Value);
    if (FSumFunction != Value) {
        FSumFunction = Value;
        Changed(false);
    }
}

void TPivotFieldValueInfoVo::SetDisplayFormat(const QString& Value)
{
    if (FDisplayFormat != Value) {
        FDisplayFormat = Value;
        Changed(false);
    }
}

QString TPivotFieldValueInfoVo::DisplayDescription() const
{
    // An unbound item shows its name alone; a bound one named Amount whose function displays as
    // Sum gives "Amount (Sum)".
    if (!FPivotField)
        return FPivotFieldName;
    return FPivotFieldName + QStringLiteral(" (") + PivotValueTypeDisplayName(FSumFunction) + QLatin1Char(')');
}

void TPivotFieldValueInfoVo::Assign(const TPersistent* Source)
{
    const auto* Info = qobject_cast<const TPivotFieldValueInfoVo*>(Source);
    if (!Info) {
        TCollectionItem::Assign(Source);
        return;
    }
    // The members are written directly, so the copy reports one change instead of one per setter.
    // The pivot field pointer is shared, and the next binding by name replaces it.
    FDisplayFormat = Info->FDisplayFormat;
    FPivotField = Info->FPivotField;
    FPivotFieldName = Info->FPivotFieldName;
    FSumFunction = Info->FSumFunction;
    Changed(false);
}

// ---- TValueFieldsCollectionVo ----------------------------------------------------------------------

TValueFieldsCollectionVo::TValueFieldsCollectionVo(TPivotDataSourceVo* DataSource, QObject* Owner)
    : TCollection(TCollectionItemClass::Of<TPivotFieldValueInfoVo>(), Owner ? Owner : DataSource),
      FDataSource(DataSource)
{
}

TPivotFieldValueInfoVo* TValueFieldsCollectionVo::AddForPivotField(TPivotFieldVo* PivotField, int Position)
{
    // The bracket merges the changes of all the setters below, so OnChange does not see a
    // half-filled item.
    BeginUpdate();
    TPivotFieldValueInfoVo* Item = nullptr;
    try {
        Item = Add();
        Item->SetPivotFieldName(PivotField->FieldName());
        Item->SetPivotField(PivotField);
        Item->SetSumFunction(PivotField->ProposedSumFunction());
        Item->SetDisplayFormat(PivotField->DisplayFormat());
        // Count already includes the new item. With 3 earlier items it sits at index 3 of 4:
        // Position 1 moves it, while 3, anything larger or a negative value leaves it last.
        if (Position >= 0 && Position < Count() - 1)
            Item->SetIndex(Position);
    } catch (...) {
        // Deleting the item also takes it out of the collection, and does nothing if Add itself
        // failed. It happens before EndUpdate, so the notification no longer covers it.
        delete Item;
        EndUpdate();
        throw;
    }
    EndUpdate();
    return Item;
}

int TValueFieldsCollectionVo::IndexByPivotFieldName(const QString& Name) const
{
    // The match is exact and case-sensitive, and the first of several items for the same field
    // wins.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->PivotFieldName() == Name)
            return i;
    return -1;
}

void TValueFieldsCollectionVo::Move(int CurIndex, int NewIndex)
{
    Items(CurIndex)->SetIndex(NewIndex);
}

void TValueFieldsCollectionVo::UpdatePivotFieldsFromPivotFieldNames()
{
    // Without a data source every item is unbound. An unknown name also gives null here, whereas
    // the axis names keep their previous field.
    const TPivotFieldsVo* Fields = FDataSource ? FDataSource->PivotFields() : nullptr;
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetPivotField(Fields ? Fields->FindFieldByName(Items(i)->PivotFieldName()) : nullptr);
}

void TValueFieldsCollectionVo::Update(TCollectionItem* Item)
{
    Q_UNUSED(Item);
    // Changes of one item and of the whole list are reported alike; the handler receives just the
    // collection.
    if (OnChange)
        OnChange(this);
}

} // namespace vorlane
