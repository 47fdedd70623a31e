#pragma once
// IMemTableVo: what a memory table offers grids and other controls beyond the dataset layer —
// instant reads of any row without moving the cursor, tree-node information of the current
// row, fetching on demand, moving records, range aggregates, and view events delivered to
// registered IMTEventReceiverVo objects.
// Invariants:
//  - instant reads nest: every InstantReadEnter is matched by one InstantReadLeave; while any is
//    pending, field reads answer the row entered last;
//  - rows are 0-based view rows; -1 means "none" (and "every row" in mtViewDataChangedVo).
// Controls find the interface with dynamic_cast<IMemTableVo*>(dataSet).
#include <QChar>
#include <QList>
#include <QString>

#include <QStringList>
#include <memory>

#include "platform/core/TSet.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"
#include "platform/db/DataSet.h"

namespace vorlane {

class TMemoryRecordVo;
class TMemTableFilterItemVo;

enum TMTViewEventTypeVo : int { mtRowInsertedVo, mtRowChangedVo, mtRowDeletedVo, mtRowMovedVo, mtViewDataChangedVo };

enum TAggrFunctionVo : int { agfSumVo, agfCountVo, agfAvg, agfMin, agfMax };
using TAggrFunctionsVo = TSet<TAggrFunctionVo>;

//! The five results of a range aggregate, indexed by TAggrFunctionVo: sum, count, average,
//! minimum, maximum.
using TAggrResultArrVo = QList<Variant>;

//! The distinct texts of one field, sorted, for a column filter's drop-down: over the store's
//! column, or, for a lookup field, over the lookup dataset's result field.
class IMemTableDataFieldValueListVo
{
public:
    virtual ~IMemTableDataFieldValueListVo() = default;
    //! Only records passing Value (a filter text of the listed dataset) count; empty: all.
    virtual void SetFilter(const QString& Value) = 0;
    //! The sorted, duplicate-free texts as they are now.
    virtual const QStringList& Values() = 0;
};

//! Receives the row-level changes of a memory table's view (grids keep their row maps current
//! with them). Called synchronously on the table's thread.
class IMTEventReceiverVo
{
public:
    virtual ~IMTEventReceiverVo() = default;
    //! RowNum is the row after the change; OldRowNum the row before it (moves), else -1.
    virtual void MTViewDataEvent(int RowNum, TMTViewEventTypeVo Event, int OldRowNum) = 0;
};

class IMemTableVo
{
public:
    virtual ~IMemTableVo() = default;

    // --- Fetching ----------------------------------------------------------------------------
    //! Fetches up to Count more records from the data driver; answers how many came.
    virtual int FetchRecords(int Count) = 0;

    // --- Instant reads -----------------------------------------------------------------------
    //! Makes view row RowNum readable through the fields without moving the cursor.
    virtual void InstantReadEnter(int RowNum) = 0;
    //! Raises "TCustomMemTableVo not in instant read mode." when nothing was entered.
    virtual void InstantReadLeave() = 0;
    //! The row of the instant read entered last, else the cursor's row.
    virtual int InstantReadCurRow() const = 0;
    //! The view row of Bookmark as instant reads count rows (a row being inserted included).
    virtual int InstantReadIndexOfBookmark(const TBookmark& Bookmark) = 0;
    //! View rows plus the row being inserted, if any.
    virtual int InstantReadRowCount() const = 0;
    //! The view row the current instant read shows, -1 for a row being inserted.
    virtual int InstantReadViewRow() const = 0;

    // --- Tree nodes of the current (or instant-read) row -------------------------------------
    virtual bool TreeNodeExpanded() const = 0;
    virtual bool TreeNodeHasVisibleChildren() const = 0;
    //! -1 without a node.
    virtual int TreeNodeLevel() const = 0;
    //! Levels of the rows just before and just after the current one (-1 when there is none).
    virtual int PrevRecordTreeLevel() = 0;
    virtual int NextRecordTreeLevel() = 0;
    //! Whether the ancestor of the current node at ParentLevel has a next (prior) visible sibling.
    virtual bool ParentHasNextSibling(int ParentLevel) = 0;
    virtual bool ParentHasPriorSibling(int ParentLevel) = 0;
    //! Expands or collapses the node of view row RowNum; answers the 1-based row the cursor
    //! belongs to afterwards, or -1.
    virtual int SetTreeNodeExpanded(int RowNum, bool Value) = 0;

    // --- Records and bookmarks ---------------------------------------------------------------
    //! Moves the cursor to MemRec's row; false when it is not among the view rows.
    virtual bool GotoRec(TMemoryRecordVo* MemRec) = 0;
    //! Valid and among the view rows.
    virtual bool BookmarkInVisibleView(const TBookmark& Bookmark) = 0;
    //! Moves the records of Bookmarks (last to first) to the 1-based row ToRecNo; the list then
    //! holds bookmarks of the moved records, sorted. CheckOnly answers whether the move is
    //! possible without doing it.
    virtual bool MoveRecords(QList<TBookmark>& Bookmarks, int ToRecNo, int TreeLevel, bool CheckOnly) = 0;
    //! The one-character wildcard of filter texts.
    virtual QChar FilterOneCharWildcard() const = 0;

    // --- Extra filters, field values and lookups (a grid's column filters) ------------------------
    //! A new active extra filter of Expression (a filter text, may be empty) and Handler (may be
    //! empty); the view is rebuilt. The table owns the item.
    virtual TMemTableFilterItemVo* AddExtraFilter(const QString& Expression, const TFilterRecordEvent& Handler) = 0;
    //! A new text is parsed again; the same handler given again still counts as a change.
    virtual void UpdateExtraFilter(TMemTableFilterItemVo* Item, const QString& Expression,
                                   const TFilterRecordEvent& Handler) = 0;
    virtual void RemoveExtraFilter(TMemTableFilterItemVo* Item) = 0;
    //! The value list of the field named FieldName (the caller owns it); nullptr for no field.
    virtual std::unique_ptr<IMemTableDataFieldValueListVo> CreateFieldValueList(const QString& FieldName) = 0;
    //! ResultFields of every row whose KeyFields equal KeyValues, in view order: unassigned for
    //! none, the plain value(s) for one, a variant array of them for several.
    virtual Variant MultiRowLookup(const QString& KeyFields, const Variant& KeyValues, const QString& ResultFields) = 0;

    // --- Range aggregates --------------------------------------------------------------------
    //! Sum, count, average, minimum and maximum of FieldName over the rows from FromBM (row 1
    //! when empty) to ToBM (the last row when empty), both inclusive.
    virtual void GetAggregatedValuesForRange(const TBookmark& FromBM, const TBookmark& ToBM, const QString& FieldName,
                                             TAggrResultArrVo& ResultArr, TAggrFunctionsVo AggrFuncs) = 0;

    // --- Controls and receivers --------------------------------------------------------------
    virtual void MTDisableControls() = 0;
    //! Tells the receivers that everything changed (when controls were disabled) and, with
    //! ForceUpdateState, the data links that the state changed; then enables controls.
    virtual void MTEnableControls(bool ForceUpdateState) = 0;
    //! Adds Receiver once; it is dropped automatically when it is a component that is freed.
    virtual void RegisterEventReceiver(IMTEventReceiverVo* Receiver) = 0;
    virtual void UnregisterEventReceiver(IMTEventReceiverVo* Receiver) = 0;
};

} // namespace vorlane
