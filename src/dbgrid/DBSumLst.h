#pragma once
/*
 * Running sums over a dataset: TDBSum (one sum, average or count), TDBSumCollection, and the
 * producer TDBSumListProducer that computes them completely when needed (opening, a changed
 * filter, a master scroll) and otherwise keeps them current from the dataset's edit, insert,
 * post and delete events without scanning again. It can also keep virtual record numbers for
 * datasets that have none of their own (TSLBookmarkListVo).
 *
 * Invariants:
 *  - one sum rule for every path: each value is rounded to the currency's four decimals as it
 *    is added (null adds nothing), so the full scan, the memory table's fast path and the
 *    incremental updates agree to the last digit; an amount outside the currency range marks
 *    its sum as overflowed (its result reads Null) and raises EOverflow instead of wrapping;
 *  - a deleted record is subtracted only once its delete has succeeded;
 *  - the dataset's events are shared through TDataSetEventHookVo: the application's handlers
 *    keep running, in the order the producer's hooks prescribe (after-scroll, before-delete and
 *    the master's after-scroll call the application's handler first, the others last);
 *  - every full scan restores the position and re-enables the controls on every path.
 */
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "dbgrid/DBSumLstEvents.h"
#include "platform/core/Collection.h"
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

class IMemTableVo;
class TDataSet;
class TField;
class TDBSumListProducer;

enum TGroupOperation : int { goSum, goAvg, goCount };

//! What one record adds to one sum: its amount (sums and averages), whether it counts (a value
//! that is not null; counts without field: always), and whether the value fell outside the
//! currency range.
struct TDBSumRecordAmountVo
{
    Currency Amount;
    bool Counted = false;
    bool Overflow = false;
};

// =================================================================================================
// One sum
// =================================================================================================

class TDBSum : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(vorlane::TGroupOperation GroupOperation READ GroupOperation WRITE SetGroupOperation)
    Q_CLASSINFO("GroupOperation", "default goSum")

public:
    Q_INVOKABLE explicit TDBSum(TCollection* Collection = nullptr);

    //! Empty for a count of every record.
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& AValue);
    TGroupOperation GroupOperation() const { return FGroupOperation; }
    void SetGroupOperation(TGroupOperation AValue);

    // --- Results -------------------------------------------------------------------------------
    //! The sum, the average or the count.
    Currency SumValue() const { return FSumValue; }
    //! For ExternalRecalc: the application sets the results it computed.
    void SetSumValue(Currency AValue);
    //! SumValue as a variant; Null while overflowed.
    Variant ResultValue() const;
    //! The last amount did not fit the currency range; cleared by the next full recalculation.
    bool Overflowed() const { return FOverflowed; }
    //! Averages: the non-null values and their running sum.
    int NotNullRecordCount() const { return FNotNullRecordCount; }
    Currency SumValueAsSum() const { return FSumValueAsSum; }
    //! The amount of the record when its edit or insert began (0 for null; counts: 1 or 0).
    Currency Value() const { return FValue; }
    //! The field's value when the edit began, as it was added (Null when it added nothing).
    const Variant& VarValue() const { return FVarValue; }

    //! The field types sums and averages add up (the numeric ones); others add nothing.
    static bool SummableField(const TField* Field);

    void Assign(const TPersistent* Source) override;
    QString DisplayName() const override;

private:
    friend class TDBSumListProducer;
    void ClearValues();
    //! The field read from DataSet (found by name on first use), or nullptr.
    TField* Field(TDataSet* DataSet);
    //! What the dataset's current record adds (the sum rule: rounded to four decimals).
    TDBSumRecordAmountVo AmountOfCurrentRecord(TDataSet* DataSet);
    //! Replaces what a record added before by what it adds now; an amount outside the range
    //! marks the sum overflowed.
    void ChangeRecord(const TDBSumRecordAmountVo& Before, const TDBSumRecordAmountVo& After);
    //! The average from the running sum and the non-null count.
    void FinishAverage();
    //! What the record added when its edit began (from Value and VarValue).
    TDBSumRecordAmountVo RememberedAmount() const;

    QString FFieldName;
    TGroupOperation FGroupOperation = goSum;
    Currency FSumValue;
    Currency FSumValueAsSum;
    int FNotNullRecordCount = 0;
    Currency FValue;
    Variant FVarValue;
    bool FOverflowed = false;
    //! The field the last full recalculation resolved.
    QPointer<TField> FField;
};

class TDBSumCollection : public TCollection
{
    Q_OBJECT

public:
    explicit TDBSumCollection(TDBSumListProducer* Owner);

    TDBSum* Add() { return static_cast<TDBSum*>(TCollection::Add()); }
    TDBSum* Items(int Index) const { return ItemsAs<TDBSum>(Index); }
    TDBSumListProducer* Producer() const { return FProducer; }
    //! The first item with that operation and a field name equal ignoring case (empty for a
    //! count of every record), or nullptr.
    TDBSum* GetSumByOpAndFName(TGroupOperation AGroupOperation, const QString& AFieldName) const;

protected:
    //! A change of the items recalculates (when the producer is active).
    void Update(TCollectionItem* Item) override;

private:
    TDBSumListProducer* FProducer;
};

// =================================================================================================
// Virtual record numbers
// =================================================================================================

//! Bookmarks of all records in dataset order. Lookups start where the previous one ended and walk
//! a few steps, then bisect, so scrolling costs O(1) and any lookup O(log n); a bookmark that is
//! not there answers -1 instead of walking off the list.
class TSLBookmarkListVo
{
public:
    int Count() const { return int(FList.size()); }
    const TBookmark& Items(int Index) const { return FList[std::size_t(Index)]; }
    void Clear() { FList.clear(); }
    void Append(const TBookmark& Bookmark) { FList.push_back(Bookmark); }
    //! The index of Bookmark (by DataSet's comparison) starting near Hint, or -1.
    int IndexOf(TDataSet* DataSet, const TBookmark& Bookmark, int Hint) const;
    //! Inserts Bookmark at its dataset position; answers the index.
    int InsertInOrder(TDataSet* DataSet, const TBookmark& Bookmark, int Hint);
    void Delete(int Index) { FList.erase(FList.begin() + Index); }

    //! How many neighbours a lookup compares before it bisects.
    static constexpr int WalkLimit = 16;

private:
    //! The first index whose item does not compare before Bookmark.
    int LowerBound(TDataSet* DataSet, const TBookmark& Bookmark) const;

    std::vector<TBookmark> FList;
};

// =================================================================================================
// The producer
// =================================================================================================

class TDBSumListProducer : public TPersistent
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TDBSumListProducer* Sender)>;

    //! Created active, without dataset; AOwner is the Qt parent (the grid for the grid's list).
    explicit TDBSumListProducer(QObject* AOwner = nullptr);
    ~TDBSumListProducer() override;

    // --- Activation ----------------------------------------------------------------------------
    //! Hooks the dataset's events and, with ARecalcAll, recalculates.
    void Activate(bool ARecalcAll);
    //! Unhooks, forgets the master and the virtual records; with AClearSumValues clears the
    //! results and tells the listeners.
    void Deactivate(bool AClearSumValues);
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    TDataSet* DataSet() const { return FDataSet.data(); }
    //! Deactivates, switches, and reactivates with a recalculation (or clears when inactive).
    void SetDataSet(TDataSet* Value);
    TDBSumCollection* SumCollection() const { return FSumCollection; }
    //! The application computes the values in OnRecalcAll; switching recalculates.
    bool ExternalRecalc() const { return FExternalRecalc; }
    void SetExternalRecalc(bool Value);
    //! Keep virtual record numbers; switching it on recalculates.
    bool VirtualRecords() const { return FVirtualRecords; }
    void SetVirtualRecords(bool Value);
    //! A full recalculation is moving the cursor.
    bool Changing() const { return FChanging; }
    //! The dataset's events are hooked.
    bool EventsOverloaded() const { return FEventsOverloaded; }
    //! Results are computed at design time as well.
    bool DesignTimeWork() const { return FDesignTimeWork; }
    void SetDesignTimeWork(bool Value) { FDesignTimeWork = Value; }
    //! The next full recalculation does not tell SumListChanged.
    bool RecalcAllSilently() const { return FRecalcAllSilently; }
    void SetRecalcAllSilently(bool Value) { FRecalcAllSilently = Value; }
    //! The master dataset found through the dataset's "MasterSource" property, or nullptr.
    TDataSet* MasterDataSet() const { return FMasterDataset.data(); }

    // --- Results -------------------------------------------------------------------------------
    //! Computes every item completely (see the file notes); raises the dataset's error for a
    //! sum on a field that does not exist, EOverflow for an amount outside the currency range.
    virtual void RecalcAll();
    //! Zero into every result (no notification).
    void ClearSumValues();
    //! The dataset's filter text and flag at the last full recalculation.
    const QString& Filter() const { return FFilter; }
    bool Filtered() const { return FFiltered; }

    // --- Record numbers ------------------------------------------------------------------------
    //! With virtual records: 1 + the current record's index in the list (-1 when it is not
    //! there); else the dataset's.
    int RecNo();
    //! With virtual records on a dataset without record numbers: goes to the Value-th record.
    void SetRecNo(int Value);
    //! With virtual records: the list's size; else the dataset's.
    int RecordCount() const;
    //! The dataset is sequenced, or the virtual list is not empty, or the dataset is empty.
    bool IsSequenced() const;
    //! Valid and among the visible rows (the memory table's test where it offers one).
    bool BookmarkInVisibleView(const TBookmark& Bookmark) const;
    const TSLBookmarkListVo& VirtualRecList() const { return FVirtualRecList; }

    // --- Events --------------------------------------------------------------------------------
    //! The results changed.
    TNotifyEvent SumListChanged;
    //! A full recalculation starts (ExternalRecalc: compute the values here).
    TNotifyEvent OnRecalcAll;
    TNotifyEvent OnAfterRecalcAll;

    //! Called by the collection when its items changed.
    void SumCollectionChanged();

protected:
    // --- Hooks, in slot order ------------------------------------------------------------------
    //! The virtual record index of Bookmark, or -1.
    virtual int FindVirtualRecordIndex(const TBookmark& Bookmark);
    virtual void DataSetAfterCancel(TDataSet* ADataSet);
    virtual void DataSetAfterClose(TDataSet* ADataSet);
    virtual void DataSetAfterEdit(TDataSet* ADataSet);
    virtual void DataSetAfterInsert(TDataSet* ADataSet);
    virtual void DataSetAfterOpen(TDataSet* ADataSet);
    virtual void DataSetAfterPost(TDataSet* ADataSet);
    virtual void DataSetAfterScroll(TDataSet* ADataSet);
    virtual void DataSetBeforeDelete(TDataSet* ADataSet);
    //! Restores the dataset's own handlers.
    virtual void ReturnEvents();
    //! Applies a delete remembered by DataSetBeforeDelete.
    virtual void DataSetAfterDelete(TDataSet* ADataSet);
    virtual void MasterDataSetAfterScroll(TDataSet* ADataSet);
    virtual void DataSetAfterRefresh(TDataSet* ADataSet);

    //! Hooks the dataset's (and the master's) events.
    virtual void SetDataSetEvents();
    //! Whether events may be hooked now (not while loading; at design time only with
    //! DesignTimeWork).
    virtual bool CanHookEvents() const;
    //! The fast path over a memory table (see RecalcAll).
    virtual void RecalcAllForIntMemTable(IMemTableVo* MemTable);
    //! Tells SumListChanged.
    virtual void DoSumListChanged();

private:
    class TViewReceiver;
    using TAmounts = std::vector<TDBSumRecordAmountVo>;

    bool CanRecalc() const;
    bool UseMemTablePath(IMemTableVo*& MemTable);
    void RecalcAllByScan();
    void ResolveFields();
    void FinishRecalc();
    void RememberFilter();
    //! The amounts of the current record, per item (in a buffer kept for the next call).
    const TAmounts& CurrentAmounts();
    void ApplyChange(const TAmounts& Before, const TAmounts& After);
    void RememberRecordStart(bool Inserting);
    void PlacePendingInsert();
    void VerifyHooks();
    void ViewDataChanged();
    void UnhookEvents();
    int CurrentKnownCount() const;
    [[noreturn]] void RaiseOverflow() const;

    QPointer<TDataSet> FDataSet;
    QPointer<TDataSet> FMasterDataset;
    TDBSumCollection* FSumCollection; // Qt child
    std::vector<TDataSetEventHookVo> FHooks;
    std::unique_ptr<TViewReceiver> FViewReceiver;
    IMemTableVo* FReceiverTable = nullptr;
    TSLBookmarkListVo FVirtualRecList;
    QString FFilter;
    bool FFiltered = false;
    bool FActive = true;
    bool FChanging = false;
    bool FDesignTimeWork = false;
    bool FEventsOverloaded = false;
    bool FExternalRecalc = false;
    bool FRecalcAllSilently = false;
    bool FVirtualRecords = false;
    bool FTryedInsert = false;
    //! A full recalculation waits for the edit to end (it would post it or read unposted values).
    bool FRecalcPending = false;
    int FOldRecNo = -1;

    // The record being edited or inserted, and the one being deleted.
    enum TPendingEdit { peNone, peEdit, peInsert };
    TPendingEdit FPendingEdit = peNone;
    //! The visible records when the edit or insert began (memory tables).
    int FEditKnownCount = -1;
    bool FDeletePending = false;
    TBookmark FDeleteBookmark;
    TAmounts FDeleteAmounts;
    //! Buffers of the incremental updates (no allocation per post).
    TAmounts FAmounts;
    TAmounts FRemembered;
    int FDeleteIndex = -1;
    //! The visible records when the results were last brought up to date (memory tables).
    int FKnownCount = -1;
};

//! Registers the member names of TGroupOperation for streams (idempotent).
bool DBSumLstEnumNamesRegistered();

} // namespace vorlane
