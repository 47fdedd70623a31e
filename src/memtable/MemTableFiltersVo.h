#pragma once
// The extra record filters of a memory table (ExtraFilters): a collection of items, each with an
// expression text and/or a record-filter handler, that a record must all pass on top of the
// table's own Filter. Grids add, change and remove items for their column filters.
// Invariants: an item filters when it is active and has a text or a handler; the collection
// keeps the filtering items in collection order (ActiveFilterItems), recomputed on every change,
// and tells its table once per change; an item's expression is parsed only while the table is
// open.
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/Collection.h"
#include "platform/db/DataSet.h"

namespace vorlane {

class TCustomMemTableVo;
class TDataSetExprParserVo;
class TMemoryRecordVo;

class TMemTableFilterItemVo : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)

public:
    explicit TMemTableFilterItemVo(TCollection* Collection = nullptr);
    ~TMemTableFilterItemVo() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    const QString& Filter() const { return FFilter; }
    //! A new text is parsed at once while the table is open (parse errors propagate).
    void SetFilter(const QString& Value);
    const TFilterRecordEvent& OnFilterRecord() const { return FOnFilterRecord; }
    //! Giving a handler, even the same one again, counts as a change.
    void SetOnFilterRecord(const TFilterRecordEvent& Value);

    //! Active, with a text or a handler.
    bool Filters() const { return FActive && (!FFilter.isEmpty() || bool(FOnFilterRecord)); }
    //! Parses the text against the owning table's fields (an empty text, or an inactive item,
    //! clears the expression); the table calls it while it is open or opening.
    void ParseFilter();
    void ClearExpression();
    //! The expression's answer for MemRec (true without an expression).
    bool ExpressionAccepts(TMemoryRecordVo* MemRec) const;
    //! ExpressionAccepts for many records at once, as TDataSetExprParserVo::PrefilterRecords
    //! answers (1 in, 0 out, 2 ask record by record); all 1 without an expression.
    void PrefilterRecords(const TMemoryRecordVo* const* Recs, std::size_t Count, std::uint8_t* Verdicts) const;

private:
    TCustomMemTableVo* MemTable() const;
    bool TableOpen() const;

    bool FActive = false;
    QString FFilter;
    std::unique_ptr<TDataSetExprParserVo> FFilterExpr;
    TFilterRecordEvent FOnFilterRecord;
};

class TMemTableFiltersVo : public TCollection
{
    Q_OBJECT

public:
    explicit TMemTableFiltersVo(TCustomMemTableVo* MemTable);

    TCustomMemTableVo* MemTable() const { return FMemTable; }
    TMemTableFilterItemVo* Items(int Index) const
    {
        return static_cast<TMemTableFilterItemVo*>(TCollection::Items(Index));
    }
    TMemTableFilterItemVo* Add() { return static_cast<TMemTableFilterItemVo*>(TCollection::Add()); }
    //! The items that filter, in collection order.
    const QList<TMemTableFilterItemVo*>& ActiveFilterItems() const { return FActiveFilterItems; }
    //! The items' expressions for many records at once: a record still at 1 in Verdicts takes
    //! the items' answer (the first item that refuses it, or cannot tell, decides), 0 and 2 stay.
    //! False, with Verdicts untouched, when an item has a handler: handlers run record by record.
    bool PrefilterRecords(const TMemoryRecordVo* const* Recs, std::size_t Count, std::uint8_t* Verdicts) const;
    //! Re-parses the texts of the filtering items (the table calls it while open or opening).
    void ParseAll();
    void ClearExpressions();

protected:
    void Update(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    //! Recomputes the filtering items; answers whether the set changed.
    bool RecomputeActiveItems();

    TCustomMemTableVo* FMemTable;
    QList<TMemTableFilterItemVo*> FActiveFilterItems;
};

} // namespace vorlane
