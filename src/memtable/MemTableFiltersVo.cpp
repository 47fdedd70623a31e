// TMemTableFilterItemVo / TMemTableFiltersVo: the extra filters of a memory table.
#include "memtable/MemTableFiltersVo.h"

#include "memtable/DataSetExprParserVo.h"
#include "memtable/MemTableVo.h"

#include <algorithm>
#include <vector>

namespace vorlane {

// ---- TMemTableFilterItemVo ----------------------------------------------------------------------

TMemTableFilterItemVo::TMemTableFilterItemVo(TCollection* Collection) : TCollectionItem(Collection) { }

// Defined here rather than in the header because the unique_ptr member needs the complete
// TDataSetExprParserVo to destroy it, and the header only forward-declares that type.
TMemTableFilterItemVo::~TMemTableFilterItemVo() = default;

TCustomMemTableVo* TMemTableFilterItemVo::MemTable() const
{
    // The cast gives null for an item without a collection or in a collection of another kind.
    // TableOpen and ParseFilter both test for that null.
    auto* Filters = qobject_cast<TMemTableFiltersVo*>(Collection());
    return Filters ? Filters->MemTable() : nullptr;
}

void TMemTableFilterItemVo::SetActive(bool Value)
{
    if (FActive == Value)
        return;
    FActive = Value;
    try {
        if (Value && TableOpen())
            ParseFilter();
        else
            ClearExpression();
    } catch (...) {
        // A text that does not parse leaves the item inactive with no Changed call, and the caller
        // gets the exception. The text itself is kept, so it can be corrected and the item
        // activated again.
        FActive = false;
        throw;
    }
    Changed(false);
}

bool TMemTableFilterItemVo::TableOpen() const
{
    TCustomMemTableVo* Table = MemTable();
    return Table && Table->Active();
}

// While the table is closed or the item inactive, only the text is stored. It is parsed later by
// SetActive or by ParseAll.
void TMemTableFilterItemVo::SetFilter(const QString& Value)
{
    if (FFilter == Value)
        return;
    const QString Old = FFilter;
    FFilter = Value;
    try {
        if (FActive && TableOpen())
            ParseFilter();
    } catch (...) {
        // ParseFilter replaces the expression only after a successful parse, so restoring the old
        // text here keeps text and expression in step.
        FFilter = Old;
        throw;
    }
    Changed(false);
}

void TMemTableFilterItemVo::SetOnFilterRecord(const TFilterRecordEvent& Value)
{
    FOnFilterRecord = Value;
    Changed(false);
}

void TMemTableFilterItemVo::ParseFilter()
{
    TCustomMemTableVo* Table = MemTable();
    if (!Table || !FActive || FFilter.isEmpty()) {
        ClearExpression();
        return;
    }
    // The new parser is built in a local and moved into the member last. If ParseExpression
    // throws, the item still holds its previous expression.
    auto Expr = std::make_unique<TDataSetExprParserVo>(Table, dsptFilterVo);
    Expr->ParseExpression(FFilter);
    FFilterExpr = std::move(Expr);
}

void TMemTableFilterItemVo::ClearExpression()
{
    FFilterExpr.reset();
}

bool TMemTableFilterItemVo::ExpressionAccepts(TMemoryRecordVo* MemRec) const
{
    return !FFilterExpr || !FFilterExpr->HasData() || FFilterExpr->IsCurRecordInFilter(MemRec);
}

void TMemTableFilterItemVo::PrefilterRecords(const TMemoryRecordVo* const* Recs, std::size_t Count,
                                             std::uint8_t* Verdicts) const
{
    if (FFilterExpr && FFilterExpr->HasData())
        FFilterExpr->PrefilterRecords(Recs, Count, Verdicts);
    else
        std::fill(Verdicts, Verdicts + Count, std::uint8_t(1));
}

// ---- TMemTableFiltersVo -------------------------------------------------------------------------

bool TMemTableFiltersVo::PrefilterRecords(const TMemoryRecordVo* const* Recs, std::size_t Count,
                                          std::uint8_t* Verdicts) const
{
    // Handlers are looked for before anything is written, which is what keeps Verdicts untouched
    // when the answer is false.
    for (const TMemTableFilterItemVo* Item : FActiveFilterItems)
        if (Item->OnFilterRecord())
            return false;
    std::vector<std::uint8_t> ItemVerdicts(Count);
    for (const TMemTableFilterItemVo* Item : FActiveFilterItems) {
        // The item answers for all Count records, even those already decided, and the merge below
        // ignores the surplus. With Verdicts 1, 0, 2 and item answers 0, 1, 1 the result is 0, 0,
        // 2.
        Item->PrefilterRecords(Recs, Count, ItemVerdicts.data());
        // Layers are asked in order: a record refused, or left undecided, by one keeps that answer.
        for (std::size_t i = 0; i < Count; ++i)
            if (Verdicts[i] == 1)
                Verdicts[i] = ItemVerdicts[i];
    }
    return true;
}

TMemTableFiltersVo::TMemTableFiltersVo(TCustomMemTableVo* MemTable)
    : TCollection(TCollectionItemClass::Of<TMemTableFilterItemVo>(), MemTable), FMemTable(MemTable)
{
}

void TMemTableFiltersVo::ParseAll()
{
    // A parse error leaves the loop at once, so the items after the failing one keep whatever
    // expression they had.
    for (TMemTableFilterItemVo* Item : FActiveFilterItems)
        Item->ParseFilter();
}

void TMemTableFiltersVo::ClearExpressions()
{
    // This walks the whole collection and not just the filtering items, so no item keeps a parser
    // bound to the table's fields.
    for (int i = 0; i < Count(); ++i)
        Items(i)->ClearExpression();
}

bool TMemTableFiltersVo::RecomputeActiveItems()
{
    QList<TMemTableFilterItemVo*> Now;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Filters())
            Now.append(Items(i));
    // std::equal, not QList's ==: Qt 6.4 compares two empty lists with memcmp on null data.
    const bool Changed = !std::equal(Now.cbegin(), Now.cend(), FActiveFilterItems.cbegin(), FActiveFilterItems.cend());
    // The comparison above is by pointer and position, so moving a filtering item counts as a
    // change even when the same items remain.
    FActiveFilterItems = Now;
    return Changed;
}

void TMemTableFiltersVo::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    const bool SetChanged = RecomputeActiveItems();
    // A change of an item that filters (its text or handler) changes the answers as well.
    auto* Changed = static_cast<TMemTableFilterItemVo*>(Item);
    // A null Item names no single item, so the table is told in any case. Editing the text of an
    // inactive item changes neither the set nor an answer, and the table hears nothing.
    if (SetChanged || !Item || FActiveFilterItems.contains(Changed))
        FMemTable->ExtraFiltersChanged();
}

void TMemTableFiltersVo::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    TCollection::Notify(Item, Action);
    // A new item starts inactive and so cannot filter yet. Update picks it up once it is
    // activated.
    if (Action == cnAdded)
        return;
    // The item is going: it must not be asked again, even before the next Update. It may be
    // half destroyed already, so it is compared as a collection item, never cast down.
    const auto Removed = FActiveFilterItems.removeIf(
        [Item](TMemTableFilterItemVo* Active) { return static_cast<TCollectionItem*>(Active) == Item; });
    if (Removed > 0)
        FMemTable->ExtraFiltersChanged();
}

} // namespace vorlane
