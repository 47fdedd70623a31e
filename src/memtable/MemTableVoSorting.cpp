// TCustomMemTableVo: the physical sorts (SortByFields, SortWithExternalProc) and the record
// comparison the view, the sorts and the tree use. A physical sort reorders the store's records
// list (or, in tree mode, the memory tree's node lists), so every view on the store follows;
// SortOrder, by contrast, only orders this table's view (MemTableVo.cpp).
// Invariants: the comparison ends with the store positions, so equal keys keep their store
// order in both directions; sort values that need the dataset (calculated, lookup or external
// values) are computed once per record per sort and dropped afterwards.
#include "memtable/MTOrderByListVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableFiltersVo.h"
#include "memtable/MemTableTreeListVo.h"
#include "memtable/MemTableVo.h"
#include "memtable/RecordsViewSortKeysVo.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

// Reduces a position difference to -1, 0 or 1, so positions 7 and 3 give 4 and then 1.
int Sign(int Value)
{
    return Value < 0 ? -1 : (Value > 0 ? 1 : 0);
}

// A single item with an index of 0 or more is enough, because the comparison then takes the values
// of every item from SortValuesOf instead of the record's columns.
bool UsesExternalValues(const TOrderByList* Order)
{
    for (const TOrderByItemVo* Item : *Order)
        if (Item->ExternalValueIndex >= 0)
            return true;
    return false;
}

// Undoes the packing done by SortValuesOf and SortWithExternalProc, where one value is stored bare
// and several are stored as an array in item order. LevelCount must therefore be the item count
// the values were built with.
Variant LevelValue(const Variant& Values, int Level, int LevelCount)
{
    if (LevelCount == 1)
        return Values;
    // A value that is no array, such as the Null SortValuesOf returns for an order of another
    // class, reads as Null at each level instead of failing.
    if (!Values.IsArray() || Level >= Values.ArrayCount())
        return Variant::Null();
    // Level counts from 0 while the array has its own low bound: with a low bound of 0, level 1
    // reads element 1.
    return Values.ArrayElement(Values.ArrayLowBound() + Level);
}

//! Sort keys extracted once per record when every item compares stored column values (each
//! comparison is then a number or a precomputed locale key, not a collator call); nullptr when
//! some item needs the dataset.
std::unique_ptr<TRecordsViewSortKeysVo> PlainColumnKeys(const TOrderByList& Order, TMemTableDataVo& Data)
{
    if (UsesExternalValues(&Order) || !Order.AllItemsHaveColumns())
        return nullptr;
    if (const auto* MTOrder = dynamic_cast<const TMTOrderByList*>(&Order); MTOrder && MTOrder->HasNonDataFields())
        return nullptr;
    // Create may also answer null; SortByOrderList then falls back to CompareRecords, just as for
    // the early returns above.
    auto Keys = TRecordsViewSortKeysVo::Create(Order, *Data.DataStruct());
    if (Keys)
        Keys->Rebuild(*Data.RecordsList());
    return Keys;
}

} // namespace

// ---- Hooks --------------------------------------------------------------------------------------

void TCustomMemTableVo::HookSortingAndTree()
{
    // The lambdas below capture this table, so the view, its tree and the master link must not
    // call them once the table is gone.
    TRecordsViewVo* View = FRecordsView.get();
    View->OnParseOrderByStr = [this](const QString& Text) -> std::unique_ptr<TOrderByList> {
        auto Order = std::make_unique<TMTOrderByList>(this);
        Order->ParseOrderByStr(Text);
        Order->SetCaseInsensitive(FRecordsView->SortOrderCaseInsensitive());
        return Order;
    };
    View->OnCompareRecords = [this](TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2, TOrderByList* Order) {
        return CompareRecords(Rec1, Rec2, Order);
    };
    View->OnCompareTreeNode = [this](TMemRecViewVo* Node1, TMemRecViewVo* Node2, TOrderByList* Order) {
        return CompareRecords(Node1->Rec(), Node2->Rec(), Order);
    };
    View->OnGetPrefilteredList = [this]() { return PrefilteredDetailList(); };
    // The tree callbacks are set only when the view already has its tree list at this moment.
    if (TMemoryTreeListVo* Tree = View->MemoryTreeList()) {
        Tree->OnExpandedChanging = [this](TTreeListVo*, TBaseTreeNodeVo* Node) {
            return TreeExpandedChanging(TMemoryTreeListVo::RecordNode(Node));
        };
        Tree->OnExpandedChanged = [this](TTreeListVo*, TBaseTreeNodeVo* Node) {
            TreeExpandedChanged(TMemoryTreeListVo::RecordNode(Node));
        };
    }
    // This callback also serves as the mark that the hooks are in place: SetMasterSource and
    // SetMasterFields call this method only while it is empty.
    FMasterDataLink->OnMasterChange = [this](TMasterDataLinkVo*) { MasterChanged(); };
    FMasterDataLink->OnMasterDisable = [this](TMasterDataLinkVo*) { MasterDisabled(); };
}

// ---- Comparing ----------------------------------------------------------------------------------

int TCustomMemTableVo::CompareRecords(TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2, TOrderByList* OrderList)
{
    // The tie-break is never negated for a descending item, which is what keeps equal keys in
    // store order in both directions.
    const int ByPosition = Sign(Rec1->Index() - Rec2->Index());
    if (!OrderList || OrderList->Count() == 0 || Fields()->Count() == 0)
        return ByPosition;
    auto* MTOrder = dynamic_cast<TMTOrderByList*>(OrderList);
    const int Levels = OrderList->Count();
    // One item that needs the dataset sends the whole order down this path, plain columns
    // included, so that level i of the values always belongs to item i.
    if (UsesExternalValues(OrderList) || (MTOrder && MTOrder->HasNonDataFields())) {
        const Variant Values1 = SortValuesOf(Rec1, OrderList);
        const Variant Values2 = SortValuesOf(Rec2, OrderList);
        for (int i = 0; i < Levels; ++i) {
            const TOrderByItemVo* Item = OrderList->Items(i);
            const int Result = CompareOrderValuesVo(LevelValue(Values1, i, Levels), LevelValue(Values2, i, Levels),
                                                    Item->CaseIns, Item->DataType);
            // The first item that differs decides. With A ascending and B descending, records (1,
            // 5) and (1, 9) tie on A; if B compares as -1 it is flipped to 1, and the second
            // record goes first.
            if (Result != 0)
                return Item->Desc ? -Result : Result;
        }
        return ByPosition;
    }
    for (const TOrderByItemVo* Item : *OrderList) {
        // Without a stored column index the field's number is used, which counts from 1: FieldNo 3
        // means column 2, and FieldNo 0 gives -1, which the next test skips.
        int Column = Item->MTFieldIndex;
        if (Column < 0 && MTOrder)
            if (const TField* Field = MTOrder->ItemField(Item))
                Column = Field->FieldNo() - 1;
        // An item whose column is missing from either record counts as a tie and leaves the
        // decision to the following items. The sign is tested first because the cast would turn -1
        // into a huge index.
        if (Column < 0 || std::size_t(Column) >= Rec1->Data().size() || std::size_t(Column) >= Rec2->Data().size())
            continue;
        const int Result = CompareOrderValuesVo(Rec1->Data()[std::size_t(Column)], Rec2->Data()[std::size_t(Column)],
                                                Item->CaseIns, Item->DataType);
        if (Result != 0)
            return Item->Desc ? -Result : Result;
    }
    return ByPosition;
}

// Answers from the cache when the record is there, whatever Order is passed, and otherwise
// computes the values without storing them. Filling the cache is left to the sort methods, which
// must do so before comparing starts.
Variant TCustomMemTableVo::SortValuesOf(TMemoryRecordVo* Rec, TOrderByList* Order)
{
    if (auto It = FSortingValues.find(Rec); It != FSortingValues.end())
        return It->second;
    auto* MTOrder = dynamic_cast<TMTOrderByList*>(Order);
    if (!MTOrder)
        return Variant::Null();
    // Calculated and lookup values exist only through the dataset: read the record's row.
    InstantReadEnter(Rec, FRecordsView->IndexOfRec(Rec));
    Variant Result;
    // Pairs with the enter call above, so instant reading is left even when reading a field
    // throws.
    const auto Finish = MakeScopeExit([&] { InstantReadLeave(); });
    QList<Variant> Values;
    for (const TOrderByItemVo* Item : *MTOrder) {
        const TField* Field = MTOrder->ItemField(Item);
        Values.append(Field ? Field->AsVariant() : Variant::Null());
    }
    Result = Values.size() == 1 ? Values.front() : VarArrayOf(Values);
    return Result;
}

// ---- Sorting --------------------------------------------------------------------------------------

void TCustomMemTableVo::CheckCanSort()
{
    CheckBrowseMode();
    // Gathering the sort values enters and leaves instant reading for each record, so a sort is
    // refused while that mode is already on. The check has to come before the gathering.
    if (InstantReadMode())
        DatabaseError(QStringLiteral("Sort data in InstantReadMode is not allowed."), this);
}

void TCustomMemTableVo::SortByFields(const QString& SortByStr)
{
    if (SortByStr.trimmed().isEmpty() || !FActive)
        return;
    TMTOrderByList Order(this);
    Order.ParseOrderByStr(SortByStr);
    Order.SetCaseInsensitive(FilterOptions().Contains(foCaseInsensitive));
    // Tested after the parse, so any error the parse raises appears for an empty view too.
    if (FRecordsView->Count() == 0)
        return;
    CheckCanSort();
    // The sort-value cache and the external procedure serve this sort only.
    const auto ClearSortingValues = MakeScopeExit([&] {
        // Runs on every exit, exceptions included. The cache is keyed by record alone, so entries
        // left behind would be used by a later sort with a different order.
        FSortingValues.clear();
        FGetOrderVarValueProc = nullptr;
    });
    if (Order.HasNonDataFields()) {
        TRecordsListVo* List = MemTableData()->RecordsList();
        // Covers the whole store rather than the view's records, since the sort reorders the full
        // list. The right side is evaluated before the slot is created (C++17 order); otherwise
        // SortValuesOf would find the new empty entry and return it.
        for (int i = 0; i < List->Count(); ++i)
            FSortingValues[List->Rec(i)] = SortValuesOf(List->Rec(i), &Order);
    }
    SortByOrderList(Order);
}

void TCustomMemTableVo::SortWithExternalProc(const TGetOrderVarValueProcVo& OrderValueProc,
                                             const std::vector<TExternalSortDataItemVo>& Levels)
{
    if (!FActive || FRecordsView->Count() == 0 || !OrderValueProc || Levels.empty())
        return;
    CheckCanSort();
    // The sort-value cache and the external procedure serve this sort only.
    const auto ClearSortingValues = MakeScopeExit([&] {
        FSortingValues.clear();
        FGetOrderVarValueProc = nullptr;
    });
    FGetOrderVarValueProc = OrderValueProc;
    const bool CaseIns = FOptions.Contains(mtoTextFieldsCaseInsensitive);
    TMTOrderByList Order(this);
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        auto* Item = new TOrderByItemVo();
        // Any index from 0 up marks the item as external, which rules out the precomputed column
        // keys and makes CompareRecords use the cached values.
        Item->ExternalValueIndex = int(i);
        Item->Desc = Levels[i].Desc;
        Item->DataType = Levels[i].DataType;
        Item->CaseIns = CaseIns;
        Order.Add(Item);
    }
    TRecordsListVo* List = MemTableData()->RecordsList();
    for (int r = 0; r < List->Count(); ++r) {
        TMemoryRecordVo* Rec = List->Rec(r);
        // The procedure gets only a value to fill and a level number, so the dataset must stand on
        // the record before it is called. With 100 records and 2 levels it is called 200 times,
        // however many comparisons follow.
        InstantReadEnter(Rec, FRecordsView->IndexOfRec(Rec));
        const auto Finish = MakeScopeExit([&] { InstantReadLeave(); });
        QList<Variant> Values;
        for (int Level = 0; Level < int(Levels.size()); ++Level) {
            Variant Value;
            FGetOrderVarValueProc(Value, Level);
            Values.append(Value);
        }
        FSortingValues[Rec] = Values.size() == 1 ? Values.front() : VarArrayOf(Values);
    }
    SortByOrderList(Order);
}

// Callers must have filled the value cache if the order needs it. Tree mode is tested first
// because there the node lists are sorted, not the records list.
void TCustomMemTableVo::SortByOrderList(TOrderByList& Order)
{
    TRecordsViewUpdateGuard Guard(this);
    if (InTreeMode()) {
        FRecordsView->MemoryTreeList()->SortData(
            &Order, true, [this](TBaseTreeNodeVo* A, TBaseTreeNodeVo* B, void* Param) {
                return CompareRecords(TMemoryTreeListVo::RecordNode(A)->Rec(), TMemoryTreeListVo::RecordNode(B)->Rec(),
                                      static_cast<TOrderByList*>(Param));
            });
    } else if (auto Keys = PlainColumnKeys(Order, *MemTableData())) {
        // Store positions do not change until the sort ends, so they index the key slots.
        MemTableData()->RecordsList()->SortData([&Keys](TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2,
                                                        void*) { return Keys->Compare(Rec1->Index(), Rec2->Index()); },
                                                nullptr);
    } else {
        // Reached when no precomputed keys could be made; the order travels through the untyped
        // parameter and is cast back in the lambda.
        MemTableData()->RecordsList()->SortData(
            [this](TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2, void* Param) {
                return CompareRecords(Rec1, Rec2, static_cast<TOrderByList*>(Param));
            },
            &Order);
    }
    // The buffer links are dropped once records have moved and before the update ends; the
    // position is restored last, against the finished view.
    InvalidateBufferLinks();
    Guard.Finish(false);
    ResyncKeepingPosition();
}

} // namespace vorlane
