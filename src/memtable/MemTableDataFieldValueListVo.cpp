// TMemTableDataFieldValueListVo: collecting the distinct texts of a column.
#include "memtable/MemTableDataFieldValueListVo.h"

#include <QPointer>
#include <algorithm>

#include "common/LocaleSortKeysVo.h"
#include "common/VorlaneVCLCore.h"
#include "memtable/DataSetExprParserVo.h"
#include "memtable/MTIndexesVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableVo.h"
#include "memtable/RecordsViewVo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

// Memo types are not in this set, so Rebuild sends them on to IsListable, whose default accepts
// them, and they are listed through the index.
bool IsTextType(TFieldType Type)
{
    return Type == ftString || Type == ftWideString || Type == ftFixedChar || Type == ftFixedWideChar;
}

//! Blobs, cursors, arrays, references, nested datasets, variants and objects have no list.
bool IsListable(TFieldType Type)
{
    switch (Type) {
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftCursor:
    case ftArray:
    case ftReference:
    case ftDataSet:
    case ftVariant:
    case ftConnection:
    case ftParams:
    case ftStream:
    case ftObject: return false;
    default: return true;
    }
}

} // namespace

// MemTable is dereferenced here and kept as a plain pointer, so it must not be null and must
// outlive this list.
TMemTableDataFieldValueListVo::TMemTableDataFieldValueListVo(TCustomMemTableVo* MemTable, const QString& FieldName)
    : TRecordsListNotificatorVo(nullptr), FMemTable(MemTable), FFieldName(FieldName)
{
    SetDataObject(MemTable->MemTableData());
}

TMemTableDataFieldValueListVo::~TMemTableDataFieldValueListVo()
{
    SetDataObject(nullptr);
}

void TMemTableDataFieldValueListVo::SetFieldName(const QString& Value)
{
    FFieldName = Value;
    FObsolete = true;
}

void TMemTableDataFieldValueListVo::SetFilter(const QString& Value)
{
    // A blank text drops the expression, after which Passes accepts each record; Filter() still
    // answers the blanks as given.
    if (Value.trimmed().isEmpty()) {
        FFilterExpr.reset();
    } else {
        // Parsing goes into a local object. If it throws, neither FFilterExpr, FFilter nor
        // FObsolete has been touched yet, so the old filter and list stay in step.
        auto Expr = std::make_unique<TDataSetExprParserVo>(FMemTable, dsptFilterVo);
        Expr->ParseExpression(Value);
        FFilterExpr = std::move(Expr);
    }
    FFilter = Value;
    FObsolete = true;
}

void TMemTableDataFieldValueListVo::SetRecordsView(TRecordsViewVo* View)
{
    // The view is not owned. Rebuild reads it later, on demand, so it must stay alive until it is
    // replaced or set back to nullptr.
    FRecordsView = View;
    FObsolete = true;
}

const QStringList& TMemTableDataFieldValueListVo::Values()
{
    // The work waits for this call, so a thousand store changes in a row cost one rebuild. The
    // answer refers to FValues itself, which the next rebuild overwrites; copy it to keep it.
    if (FObsolete)
        Rebuild();
    return FValues;
}

void TMemTableDataFieldValueListVo::DataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Action)
{
    TRecordsListNotificatorVo::DataEvent(MemRec, Index, Action);
    FObsolete = true;
}

void TMemTableDataFieldValueListVo::RecordMoved(TMemoryRecordVo* MemRec, int OldIndex, int NewIndex)
{
    TRecordsListNotificatorVo::RecordMoved(MemRec, OldIndex, NewIndex);
    FObsolete = true;
}

void TMemTableDataFieldValueListVo::StructChanged()
{
    TRecordsListNotificatorVo::StructChanged();
    // The columns the filter was parsed against may be gone.
    FFilterExpr.reset();
    // The text goes with the expression, so Filter() does not name a filter that has stopped
    // applying. FFieldName stays, as Rebuild looks the column up by name.
    FFilter.clear();
    FObsolete = true;
}

bool TMemTableDataFieldValueListVo::IgnoreCase() const
{
    return FMemTable->FilterOptions().Contains(foCaseInsensitive);
}

bool TMemTableDataFieldValueListVo::Passes(TMemoryRecordVo* Rec) const
{
    // The expression is evaluated on the record passed in, so the table's cursor need not be moved
    // to it.
    return !FFilterExpr || !FFilterExpr->HasData() || FFilterExpr->IsCurRecordInFilter(Rec);
}

void TMemTableDataFieldValueListVo::SortUnique(QStringList& Texts) const
{
    Texts = SortedDistinctTextsVo(Texts, IgnoreCase());
}

void TMemTableDataFieldValueListVo::Rebuild()
{
    FValues.clear();
    FObsolete = false;
    TMemTableDataVo* Data = FMemTable->MemTableData();
    // The position is looked up anew at each rebuild, since a restructure can shift it. An unknown
    // name gives -1 and leaves the list empty.
    const int Column = Data ? Data->DataStruct()->FieldIndex(FFieldName) : -1;
    if (Column < 0)
        return;
    // The view path comes before the type checks and does not consult FFilterExpr: the rows of the
    // view alone decide what is listed.
    if (FRecordsView) {
        CollectViewTexts(Column);
        return;
    }
    const TFieldType Type = Data->DataStruct()->DataFields(Column)->DataType();
    // Texts are gathered and then sorted as texts. Other types need the order of their values: the
    // numbers 2 and 10 sorted as texts would come out as 10, 2, while the index gives 2, 10.
    if (IsTextType(Type))
        CollectTexts(Column);
    else if (IsListable(Type))
        CollectByIndex(Column);
}

void TMemTableDataFieldValueListVo::CollectTexts(int Column)
{
    TRecordsListVo* List = FMemTable->MemTableData()->RecordsList();
    QStringList Texts;
    Texts.reserve(List->Count());
    for (int i = 0; i < List->Count(); ++i) {
        TMemoryRecordVo* Rec = List->Rec(i);
        const Variant& Value = Rec->Data()[std::size_t(Column)];
        // The value is tested first, so the filter expression runs only for records that have
        // something to list.
        if (!Value.IsNullOrEmpty() && Passes(Rec))
            Texts.append(Value.AsString());
    }
    SortUnique(Texts);
    FValues = Texts;
}

void TMemTableDataFieldValueListVo::CollectByIndex(int Column)
{
    TRecordsListVo* List = FMemTable->MemTableData()->RecordsList();
    // A temporary index orders the values; each distinct one is listed once, in key order.
    std::unique_ptr<TMTIndexVo> Index = TMTIndexVo::CreateApart(List);
    Index->SetFields(FMemTable->MemTableData()->DataStruct()->DataFields(Column)->FieldName());
    Index->SetActive(true);
    Variant Last;
    bool HaveLast = false;
    for (int i = 0; i < Index->Count(); ++i) {
        const TIndexItemVo& Item = Index->Items(i);
        // Dropping duplicates by looking at one predecessor works because the index puts equal
        // keys next to each other. HaveLast marks that Last holds a listed value, which it does
        // not before the first append.
        if (Item.Value.IsNullOrEmpty() || (HaveLast && CompareKeyValuesVo(Item.Value, Last) == vrEqual))
            continue;
        if (!Passes(List->Rec(Item.RecIndex)))
            continue;
        FValues.append(Item.Value.AsString());
        // Last moves only when a value is listed. With keys 5, 5, 7 and a filter that rejects the
        // first record, the second 5 is still tried and listed; setting Last before the filter
        // test would lose it.
        Last = Item.Value;
        HaveLast = true;
    }
}

void TMemTableDataFieldValueListVo::CollectViewTexts(int Column)
{
    QStringList Texts;
    for (int Row = 0; Row < FRecordsView->Count(); ++Row) {
        // Column counts in the store's structure, which fits here because the view hands out the
        // store's records.
        const Variant& Value = FRecordsView->GetRec(Row)->Data()[std::size_t(Column)];
        if (!Value.IsNullOrEmpty())
            Texts.append(Value.AsString());
    }
    SortUnique(Texts);
    FValues = Texts;
}

// ---- Value lists of any field -----------------------------------------------------------------------

namespace {

//! The texts of a field of a dataset that is no memory table, read by walking its records each
//! time they are asked for (its cursor is put back; a closed dataset lists nothing).
class TDataSetFieldWalkListVo : public IMemTableDataFieldValueListVo
{
public:
    TDataSetFieldWalkListVo(TDataSet* DataSet, const QString& FieldName) : FDataSet(DataSet), FFieldName(FieldName) { }

    void SetFilter(const QString& Value) override { FFilter = Value; }
    const QStringList& Values() override
    {
        FValues.clear();
        // FDataSet turns null when the dataset is destroyed, so a list that outlives its dataset
        // answers no texts.
        TDataSet* DataSet = FDataSet.data();
        TField* Field = DataSet && DataSet->Active() ? DataSet->FindField(FFieldName) : nullptr;
        if (!Field)
            return FValues;
        // A filter text of the dataset's own kind applies while the values are read.
        const QString OldFilter = DataSet->Filter();
        const bool OldFiltered = DataSet->Filtered();
        // Without a filter text the dataset's own filter is left as it is, so if it is on, only
        // the records it lets through are listed.
        const bool Filtering = !FFilter.trimmed().isEmpty();
        const TBookmark Mark = DataSet->GetBookmark();
        // Keeps attached controls from following the walk. Restore holds the matching
        // EnableControls, so both ways out below must pass through it.
        DataSet->DisableControls();
        try {
            if (Filtering) {
                DataSet->SetFilter(FFilter);
                DataSet->SetFiltered(true);
            }
            for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
                if (!Field->IsNull())
                    FValues.append(Field->AsString());
        } catch (...) {
            // An error in the filter text or while reading must still put filter, cursor and
            // controls back before it reaches the caller.
            Restore(DataSet, Filtering, OldFilter, OldFiltered, Mark);
            throw;
        }
        Restore(DataSet, Filtering, OldFilter, OldFiltered, Mark);
        // The second argument is the ignore-case switch; it is off here, whereas the store lists
        // take it from the table's filter options.
        FValues = SortedDistinctTextsVo(FValues, false);
        return FValues;
    }

private:
    static void Restore(TDataSet* DataSet, bool Filtering, const QString& Filter, bool Filtered, const TBookmark& Mark)
    {
        // The filter goes back before the cursor: the marked record may be hidden by the temporary
        // filter, and changing the filter can itself move the cursor. Controls are enabled last,
        // so they meet only the final state.
        if (Filtering) {
            DataSet->SetFilter(Filter);
            DataSet->SetFiltered(Filtered);
        }
        if (!Mark.isEmpty() && DataSet->BookmarkValid(Mark))
            DataSet->GotoBookmark(Mark);
        DataSet->EnableControls();
    }

    QPointer<TDataSet> FDataSet;
    QString FFieldName;
    QString FFilter;
    QStringList FValues;
};

} // namespace

std::unique_ptr<IMemTableDataFieldValueListVo> CreateFieldValueListVo(TCustomMemTableVo* MemTable, TField* Field)
{
    if (!MemTable || !Field)
        return nullptr;
    // A lookup field has no column of its own to list. Its choices are the result field's values
    // in the lookup dataset, including those that no record of MemTable refers to.
    if (Field->FieldKind() == fkLookup) {
        TDataSet* Lookup = Field->LookupDataSet();
        if (!Lookup || Field->LookupResultField().isEmpty())
            return nullptr;
        if (auto* LookupTable = qobject_cast<TCustomMemTableVo*>(Lookup))
            return std::make_unique<TMemTableDataFieldValueListVo>(LookupTable, Field->LookupResultField());
        return std::make_unique<TDataSetFieldWalkListVo>(Lookup, Field->LookupResultField());
    }
    // Calculated fields and data fields without a positive field number end here, as no store
    // column stands behind them.
    if (Field->FieldKind() != fkData || Field->FieldNo() < 1)
        return nullptr;
    return std::make_unique<TMemTableDataFieldValueListVo>(MemTable, Field->FieldName());
}

} // namespace vorlane
