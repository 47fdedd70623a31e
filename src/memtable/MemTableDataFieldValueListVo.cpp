// TMemTableDataFieldValueListVo: collecting the distinct texts of a column.
#include "memtable/MemTableDataFieldValueListVo.h"

#include <algorithm>

#include "common/VorlaneVCL.h"
#include "memtable/DataSetExprParserVo.h"
#include "memtable/MTIndexesVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableVo.h"
#include "memtable/RecordsViewVo.h"

namespace vorlane {

namespace {

bool IsTextType(TFieldType Type)
{
    // Memo types are not among these: they are listable and go through CollectByIndex.
    return Type == ftString || Type == ftWideString || Type == ftFixedChar || Type == ftFixedWideChar;
}

//! Blobs, cursors, arrays, references, nested datasets, variants and objects have no list.
bool IsListable(TFieldType Type)
{
    // Types not named here count as listable, so a new type whose values have no useful text needs
    // its own case.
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
    case ftObject:
        return false;
    default:
        return true;
    }
}

} // namespace

TMemTableDataFieldValueListVo::TMemTableDataFieldValueListVo(
    TCustomMemTableVo* MemTable, const QString& FieldName)
    : TRecordsListNotificatorVo(nullptr)
    , FMemTable(MemTable)
    , FFieldName(FieldName)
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
    if (Value.trimmed().isEmpty()) {
        FFilterExpr.reset();
    } else {
        // The text is parsed in a new parser that replaces the old one only on success. If parsing
        // raises, the old parser, the filter text and the collected list all stay in force.
        auto Expr = std::make_unique<TDataSetExprParserVo>(FMemTable, dsptFilterVo);
        Expr->ParseExpression(Value);
        FFilterExpr = std::move(Expr);
    }
    FFilter = Value;
    FObsolete = true;
}

void TMemTableDataFieldValueListVo::SetRecordsView(TRecordsViewVo* View)
{
    // The view is not owned. Pass nullptr before it is destroyed, because the next rebuild reads
    // through this pointer.
    FRecordsView = View;
    FObsolete = true;
}

const QStringList& TMemTableDataFieldValueListVo::Values()
{
    // Changes only set the flag, so a thousand of them between two calls cost one rebuild. The
    // returned reference is to the member, whose content changes with a later rebuild; copy it to
    // keep it.
    if (FObsolete)
        Rebuild();
    return FValues;
}

void TMemTableDataFieldValueListVo::DataEvent(
    TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Action)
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
    // Cleared together with the parser, so Filter() never names a filter that is no longer
    // applied. The field name stays and is looked up again at the next rebuild.
    FFilter.clear();
    FObsolete = true;
}

bool TMemTableDataFieldValueListVo::IgnoreCase() const
{
    return FMemTable->FilterOptions().Contains(foCaseInsensitive);
}

bool TMemTableDataFieldValueListVo::Passes(TMemoryRecordVo* Rec) const
{
    // With no parser, or one without data, every record passes.
    return !FFilterExpr || !FFilterExpr->HasData() || FFilterExpr->IsCurRecordInFilter(Rec);
}

void TMemTableDataFieldValueListVo::SortUnique(QStringList& Texts) const
{
    // Sorting and removing duplicates must share one comparison, since std::unique drops only
    // neighbours. The stable sort keeps the first spelling met: ignoring case, "Oslo", "Bergen",
    // "oslo" become "Bergen", "Oslo".
    const bool Ins = IgnoreCase();
    std::stable_sort(Texts.begin(), Texts.end(),
        [Ins](const QString& A, const QString& B) { return LocaleCompareStrVo(A, B, 0, Ins) < 0; });
    auto End = std::unique(Texts.begin(), Texts.end(),
        [Ins](const QString& A, const QString& B) { return LocaleCompareStrVo(A, B, 0, Ins) == 0; });
    Texts.erase(End, Texts.end());
}

void TMemTableDataFieldValueListVo::Rebuild()
{
    FValues.clear();
    FObsolete = false;
    TMemTableDataVo* Data = FMemTable->MemTableData();
    const int Column = Data ? Data->DataStruct()->FieldIndex(FFieldName) : -1;
    // With no store or an unknown column the list stays empty until something marks it obsolete
    // again.
    if (Column < 0)
        return;
    // A view takes precedence over the column's type and over the filter: neither is looked at on
    // this path.
    if (FRecordsView) {
        CollectViewTexts(Column);
        return;
    }
    const TFieldType Type = Data->DataStruct()->DataFields(Column)->DataType();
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
        // Null and empty values are skipped first, which also saves evaluating the filter for
        // them.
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
    // The fields are set while the index is still inactive; activating it then builds the items.
    // Ordering by value lists the numbers 2 and 10 as "2", "10", where plain text order would put
    // "10" first.
    Index->SetFields(FMemTable->MemTableData()->DataStruct()->DataFields(Column)->FieldName());
    Index->SetActive(true);
    Variant Last;
    bool HaveLast = false;
    for (int i = 0; i < Index->Count(); ++i) {
        const TIndexItemVo& Item = Index->Items(i);
        // Equal keys are neighbours in the index, so comparing with the last listed value is
        // enough to find duplicates.
        if (Item.Value.IsNullOrEmpty() || (HaveLast && CompareKeyValuesVo(Item.Value, Last) == vrEqual))
            continue;
        if (!Passes(List->Rec(Item.RecIndex)))
            continue;
        FValues.append(Item.Value.AsString());
        // Remembered only for a listed value. If two records hold 5 and the filter refuses the
        // first, the second still gets 5 into the list.
        Last = Item.Value;
        HaveLast = true;
    }
}

void TMemTableDataFieldValueListVo::CollectViewTexts(int Column)
{
    QStringList Texts;
    for (int Row = 0; Row < FRecordsView->Count(); ++Row) {
        const Variant& Value = FRecordsView->GetRec(Row)->Data()[std::size_t(Column)];
        if (!Value.IsNullOrEmpty())
            Texts.append(Value.AsString());
    }
    // The rows arrive in the view's order and are sorted here as texts, whatever the column's
    // type.
    SortUnique(Texts);
    FValues = Texts;
}

} // namespace vorlane
