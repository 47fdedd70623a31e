#pragma once
// TRecordsListVo: the memory records of a table data in physical order, the change log of
// cached updates, and the notifications every change sends to the table data's listeners.
// Invariants:
//  - The list owns its records; for every record in it, Index() equals its position.
//  - The change log (DeltaList) holds records with a pending cached change in the order they
//    were first changed; a record's UpdateIndex is its slot there; slots can be empty holes.
//  - Range deletes, sorting, merging and cancelling renumber once and send a single
//    rlnListChangedVo; nothing is quadratic in the record count.
//  - A failed immediate apply (cached updates off) leaves the list as it was.
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "memtable/MemoryRecordVo.h"
#include "platform/core/Component.h"

namespace vorlane {

class TMemTableDataVo;
class TMTDataStructVo;
class TFiler;
class TReader;
class TWriter;

//! The notification codes, in the order listeners rely on.
enum TRecordsListNotification : int {
    rlnRecAddingVo,
    rlnRecAddedVo,
    rlnRecChangingVo,
    rlnRecChangedVo,
    rlnRecDeletingVo,
    rlnRecDeletedVo,
    rlnListChangingVo,
    rlnListChangedVo,
    rlnRecMarkingForDelVo,
    rlnRecMarkedForDelVo
};

//! Makes room for one more element with geometric growth, so that the push or insert after it
//! cannot fail halfway (moving unique_ptrs never throws).
template <typename Vector>
void ReserveOneMore(Vector& List)
{
    if (List.size() == List.capacity())
        List.reserve(List.size() < 8 ? 8 : List.size() * 2);
}

//! One from–to pair of record positions (both inclusive).
struct TRecordsRangeVo
{
    int FromIndex;
    int ToIndex;
};
using TRecordsRangesVo = std::vector<TRecordsRangeVo>;

//! Record comparison for SortData: negative, 0 or positive; ParamSort is passed through.
using TCompareRecordsFuncVo = std::function<int(TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2, void* ParamSort)>;

//! What the records list asks of its index collection (TMTIndexesVo); it sees every
//! notification before the listeners do, so it can refuse a change by raising.
class IRecordsListIndexesVo
{
public:
    virtual ~IRecordsListIndexesVo() = default;
    virtual void RecordsListNotify(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code) = 0;
    virtual void RecordsListRecordMoved(TMemoryRecordVo* Rec, int OldIndex, int NewIndex) = 0;
    //! The columns changed (added, removed, moved, converted): every index binds its field
    //! names to the columns again and rebuilds, before any listener hears of the change.
    virtual void RecordsListStructChanged() = 0;
    virtual void ClearIndexes() = 0;
};

class TRecordsListVo : public TComponent
{
    Q_OBJECT

public:
    //! AOwner must be a TMemTableDataVo; anything else raises with the owner's class name.
    explicit TRecordsListVo(QObject* AOwner);
    ~TRecordsListVo() override;

    // --- Contents ----------------------------------------------------------------------------
    //! The most records a list holds: views keep positions in 31-bit fields of their nodes
    //! (adding one more raises "List capacity out of bounds (%d)").
    static constexpr int MaxCount = (1 << 30) - 1;
    int Count() const { return int(FRecList.size()); }
    TMemoryRecordVo* Rec(int Index) const;
    //! The current value of column ValNo of record RecNo.
    Variant GetValue(int RecNo, int ValNo) const;
    //! Sets a current value between rlnRecChangingVo and rlnRecChangedVo.
    void SetValue(int RecNo, int ValNo, const Variant& Value);
    Variant Value(int RecNo, int ValNo) const { return GetValue(RecNo, ValNo); }
    //! Position of Item, or -1 when it is not in this list; no search.
    int IndexOf(const TMemoryRecordVo* Item) const;
    TMTDataStructVo* DataStruct() const;
    int RecValCount() const;
    TMemTableDataVo* MemTableData() const { return FMemTableData; }
    IRecordsListIndexesVo* Indexes() const { return FIndexes.get(); }
    //! Installs the index collection (replacing any earlier one).
    void SetIndexes(std::unique_ptr<IRecordsListIndexesVo> Value) { FIndexes = std::move(Value); }

    // --- Adding ------------------------------------------------------------------------------
    //! A detached record in insert state with Null values. The caller owns it until it is added
    //! (AddRecord, InsertRecord, FetchRecord or Post) or cancelled.
    TMemoryRecordVo* NewRecord();
    //! Appends Rec (the list then owns it) and returns its position. On an exception Rec stays
    //! detached and owned by the caller.
    int AddRecord(TMemoryRecordVo* Rec);
    void InsertRecord(int Index, TMemoryRecordVo* Rec);
    //! Appends Rec as fetched data: unmodified, no auto-increment values, no immediate apply.
    int FetchRecord(TMemoryRecordVo* Rec);

    // --- Deleting and moving -----------------------------------------------------------------
    //! With cached updates: marks the record deleted (an inserted one leaves at once).
    //! Without: deletes it physically.
    void DeleteRecord(int Index);
    //! Not under cached updates ("Delete a range of record in CachedUpdates mode is not
    //! supported"). Ranges may overlap.
    void DeleteRecords(const TRecordsRangesVo& Ranges);
    void PersistDeleteRecord(int Index);
    void PersistDeleteRecords(const TRecordsRangesVo& Ranges);
    //! Like PersistDeleteRecord, but the record waits in the deleted list until cleanup.
    void PersistRemoveRecord(int Index);
    //! Frees every record; the change log and the deleted list are emptied.
    void Clear();
    void Move(int CurIndex, int NewIndex);

    // --- Sorting -----------------------------------------------------------------------------
    void SortData(const TCompareRecordsFuncVo& Compare, void* ParamSort);
    //! The Hoare scheme on the middle element; equal records keep no particular order.
    virtual void QuickSort(int L, int R, const TCompareRecordsFuncVo& Compare, void* ParamSort);

    // --- Cached updates ----------------------------------------------------------------------
    bool CachedUpdates() const { return FCachedUpdates; }
    void SetCachedUpdates(bool Value) { FCachedUpdates = Value; }
    //! The change log; empty slots are nullptr.
    const std::vector<TMemoryRecordVo*>& DeltaList() const { return FDeltaList; }
    bool HasCachedChanges() const { return !FDeltaList.empty(); }
    void RevertRecord(int Index);
    void RefreshRecord(int Index, const TMemoryRecordVo* FromRec);
    void CancelUpdates();
    void MergeChangeLog();
    void CleanupChangedRecs();
    //! Asks the table data to fill Rec's auto-increment columns.
    void SetAutoIncValue(TMemoryRecordVo* Rec);

    // --- Notification ------------------------------------------------------------------------
    //! Nesting counter; while above zero Notify sends nothing; the outermost EndUpdate sends
    //! one rlnListChangedVo.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    virtual void Notify(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code);
    virtual void RecordMoved(TMemoryRecordVo* Rec, int OldIndex, int NewIndex);

    //! The first broken rule of the invariants above (and of the records' own), empty when
    //! they hold. O(n).
    QString CheckInvariants() const;

protected:
    //! Declares "Data", the records as a list of value lists.
    void DefineProperties(TFiler* Filer) override;
    //! Makes one record object; a descendant list may make a descendant record class.
    virtual TMemoryRecordVo* CreateRecord(quint64 HashCode, int ColumnCount);

private:
    friend class TMemoryRecordVo;

    enum class TAddModeVo { Append, Insert, Fetch };
    int DoAddRecord(int Index, TMemoryRecordVo* Rec, TAddModeVo Mode);
    void CheckCanAdd(const TMemoryRecordVo* Rec) const;
    void CheckIndex(int Index) const;
    void Renumber(int From, int To);
    void RenumberAll();
    void PackRecList();
    void PackDeltaList();
    void AddToChangeLog(TMemoryRecordVo* Rec);
    void RemoveFromChangeLog(TMemoryRecordVo* Rec);
    //! Takes the record at Index out of the list and returns it; the caller owns it.
    std::unique_ptr<TMemoryRecordVo> TakeRecord(int Index);
    //! Apply false: the deletion is already accepted (a merge), nothing is applied at once.
    void DoPersistDelete(int Index, bool KeepInDeletedList, bool Apply = true);
    void MergeChangeLogEntries();
    void RemoveMergedDeletedRecord(TMemoryRecordVo* Rec);
    void FreeDeletedList();
    void PostEditedRecord(TMemoryRecordVo* Rec);
    void ReadData(TReader& Reader);
    void WriteData(TWriter& Writer) const;

    // Immediate apply (cached updates off): hands the change to the apply-updates handlers
    // through a shadow table data; values set there are copied back into Rec.
    bool NeedsImmediateApply() const;
    void ApplyInsertImmediately(TMemoryRecordVo* Rec);
    void ApplyModifyImmediately(TMemoryRecordVo* Rec);
    void ApplyDeleteImmediately(TMemoryRecordVo* Rec);

    //! The process-wide source of record hash codes (first value 1).
    static std::atomic<quint64> FNewHashCode;

    std::vector<std::unique_ptr<TMemoryRecordVo>> FRecList;
    std::vector<TMemoryRecordVo*> FDeltaList;
    std::vector<std::unique_ptr<TMemoryRecordVo>> FDeletedList;
    std::unique_ptr<IRecordsListIndexesVo> FIndexes;
    TMemTableDataVo* FMemTableData;
    int FUpdateCount = 0;
    bool FCachedUpdates = false;
    //! A merge of several log entries is running: deleted records leave holes, packed later.
    bool FMergingLog = false;
};

} // namespace vorlane
