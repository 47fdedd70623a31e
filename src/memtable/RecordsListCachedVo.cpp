// TRecordsListVo, cached-updates half: the change log, posting an edit, merging, cancelling,
// reverting and refreshing records, and the immediate apply through a shadow table data when
// cached updates are off. Log slots of records that leave the log become holes; holes at the
// end are dropped at once, so a log of nothing but holes never remains.
#include <algorithm>
#include <utility>

#include "memtable/MTDataStructVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "memtable/RecordsListVo.h"

namespace vorlane {

// --- The change log ----------------------------------------------------------------------------

void TRecordsListVo::AddToChangeLog(TMemoryRecordVo* Rec)
{
    // An index of -1 means the record is not in the log, so a record posted several times keeps
    // its first slot.
    if (Rec->FUpdateIndex != -1)
        return;
    FDeltaList.push_back(Rec);
    Rec->FUpdateIndex = int(FDeltaList.size()) - 1;
}

void TRecordsListVo::RemoveFromChangeLog(TMemoryRecordVo* Rec)
{
    const int Slot = Rec->FUpdateIndex;
    Rec->FUpdateIndex = -1;
    // The slot must still hold this very record, so a stale index cannot wipe another record's
    // entry.
    if (Slot < 0 || std::size_t(Slot) >= FDeltaList.size() || FDeltaList[std::size_t(Slot)] != Rec)
        return;
    // A hole is left instead of closing the gap, so the slot numbers stored in other records stay
    // right. From [A, B, C], removing B gives [A, hole, C]; removing C then drops both trailing
    // holes and leaves [A].
    FDeltaList[std::size_t(Slot)] = nullptr;
    while (!FDeltaList.empty() && !FDeltaList.back())
        FDeltaList.pop_back();
}

void TRecordsListVo::PackDeltaList()
{
    // Packs in place: Kept never runs ahead of the entry being read, so no unread entry is
    // overwritten. [A, hole, C] becomes [A, C], and the index stored in C goes from 2 to 1.
    std::size_t Kept = 0;
    for (TMemoryRecordVo* Rec : FDeltaList)
        if (Rec) {
            Rec->FUpdateIndex = int(Kept);
            FDeltaList[Kept++] = Rec;
        }
    FDeltaList.resize(Kept);
}

void TRecordsListVo::FreeDeletedList()
{
    for (auto& Rec : FDeletedList)
        Rec->FInDeletedList = false;
    FDeletedList.clear();
}

void TRecordsListVo::CleanupChangedRecs()
{
    FreeDeletedList();
    PackDeltaList();
}

// --- Posting an edit ---------------------------------------------------------------------------

void TRecordsListVo::PostEditedRecord(TMemoryRecordVo* Rec)
{
    Notify(Rec, Rec->FIndex, rlnRecChangingVo);
    if (FCachedUpdates) {
        if (Rec->FUpdateStatus == usUnmodified)
            Rec->FUpdateStatus = usModified;
        if (Rec->FUpdateStatus == usModified) {
            AddToChangeLog(Rec);
            // Old values always hold the state before the first change.
            Rec->KeepTmpAsOldData();
        }
    } else if (NeedsImmediateApply()) {
        // Runs before the changed notification, so listeners see the values the handlers left in
        // the record. An exception from it skips the steps below, and the edit state is not reset.
        ApplyModifyImmediately(Rec);
    }
    Rec->ClearTmpOldRecValue();
    Rec->FEditState = resBrowseVo;
    Notify(Rec, Rec->FIndex, rlnRecChangedVo);
}

// --- Merging -----------------------------------------------------------------------------------

void TRecordsListVo::RemoveMergedDeletedRecord(TMemoryRecordVo* Rec)
{
    const int Index = IndexOf(Rec);
    if (Index < 0)
        return;
    if (!FMergingLog) {
        DoPersistDelete(Index, true, false);
        return;
    }
    // Several entries are merged under BeginUpdate: leave a hole, packed once at the end.
    Notify(Rec, Index, rlnRecDeletingVo);
    std::unique_ptr<TMemoryRecordVo>& Slot = FRecList[std::size_t(Index)];
    // Room is made first, so the record's fields are not altered before an allocation that may
    // fail. The move then hands ownership over, which keeps the record alive for the notification
    // below and until FreeDeletedList.
    ReserveOneMore(FDeletedList);
    Slot->FIndex = -1;
    Slot->FInDeletedList = true;
    FDeletedList.push_back(std::move(Slot));
    Notify(Rec, Index, rlnRecDeletedVo);
}

void TRecordsListVo::MergeChangeLogEntries()
{
    // Walks a copy, so changes to FDeltaList during the loop do not disturb it. In a bulk merge,
    // records taken out by RemoveMergedDeletedRecord wait in FDeletedList, so their pointers in
    // the copy stay valid.
    const std::vector<TMemoryRecordVo*> Log = FDeltaList;
    for (TMemoryRecordVo* Rec : Log)
        if (Rec)
            Rec->MergeChanges();
}

void TRecordsListVo::MergeChangeLog()
{
    if (FDeltaList.empty())
        return;
    const bool Bulk = FDeltaList.size() > 1;
    if (Bulk) {
        BeginUpdate();
        FMergingLog = true;
    }
    // An exception is held back until the list is whole again: the flag is reset, holes are
    // closed, records are renumbered and BeginUpdate gets its EndUpdate. Only then is it thrown
    // on.
    std::exception_ptr Failure;
    try {
        MergeChangeLogEntries();
    } catch (...) {
        Failure = std::current_exception();
    }
    FMergingLog = false;
    FreeDeletedList();
    if (std::find(FRecList.begin(), FRecList.end(), nullptr) != FRecList.end()) {
        PackRecList();
        RenumberAll();
    }
    if (!Failure)
        FDeltaList.clear();
    else
        PackDeltaList();
    if (Bulk)
        EndUpdate();
    if (Failure)
        std::rethrow_exception(Failure);
}

// --- Cancelling, reverting, refreshing ---------------------------------------------------------

void TRecordsListVo::CancelUpdates()
{
    std::vector<std::unique_ptr<TMemoryRecordVo>> Removed;
    for (int i = Count() - 1; i >= 0; --i) {
        std::unique_ptr<TMemoryRecordVo>& Slot = FRecList[std::size_t(i)];
        TMemoryRecordVo* Rec = Slot.get();
        switch (Rec->FUpdateStatus) {
        case usModified:
            // A modified record without old values (status set by hand) keeps its values.
            if (!Rec->OldData().empty())
                Rec->FData = std::move(Rec->FChanges->OldData);
            Rec->ClearOldData();
            break;
        case usInserted:
            // An inserted record has no earlier state, so it leaves the list. Its empty slot is
            // closed after the loop, which keeps the indexes of the walk steady.
            Rec->FIndex = -1;
            Rec->FUpdateIndex = -1;
            Removed.push_back(std::move(Slot));
            continue;
        case usDeleted:
        case usUnmodified: break;
        }
        Rec->FUpdateStatus = usUnmodified;
        Rec->FUpdateIndex = -1;
        Rec->ClearUpdateError();
    }
    if (!Removed.empty())
        PackRecList();
    RenumberAll();
    FDeltaList.clear();
    // The listeners let go of the removed records before they are freed.
    Notify(nullptr, -1, rlnListChangedVo);
}

void TRecordsListVo::RevertRecord(int Index)
{
    TMemoryRecordVo* Target = Rec(Index);
    // Undoing an insert means removing the record, so Target must not be used after the delete
    // call.
    if (Target->FUpdateStatus == usInserted) {
        Target->ClearUpdateError();
        PersistDeleteRecord(Index);
        return;
    }
    Target->RevertRecord();
}

void TRecordsListVo::RefreshRecord(int Index, const TMemoryRecordVo* FromRec)
{
    TMemoryRecordVo* Target = Rec(Index);
    Notify(Target, Index, rlnRecChangingVo);
    Target->RefreshRecord(FromRec);
    Notify(Target, Index, rlnRecChangedVo);
}

// --- Immediate apply ---------------------------------------------------------------------------

bool TRecordsListVo::NeedsImmediateApply() const
{
    return FMemTableData->HasApplyUpdatesHandler();
}

namespace {

//! The one record of a shadow list, if the apply handlers left it there.
TMemoryRecordVo* ShadowRecord(TRecordsListVo* ShadowList, quint64 HashCode)
{
    // Looked up by hash code rather than by pointer, as the handlers could have removed the record
    // and a kept pointer would then dangle.
    for (int i = 0; i < ShadowList->Count(); ++i)
        if (ShadowList->Rec(i)->HashCode() == HashCode)
            return ShadowList->Rec(i);
    return nullptr;
}

} // namespace

void TRecordsListVo::ApplyInsertImmediately(TMemoryRecordVo* Rec)
{
    TMemTableDataShadowVo Shadow(FMemTableData);
    TRecordsListVo* ShadowList = Shadow.RecordsList();
    std::unique_ptr<TMemoryRecordVo> ShadowRec(ShadowList->NewRecord());
    ShadowRec->FData = Rec->FData;
    ShadowRec->Post();
    const quint64 HashCode = ShadowRec.release()->HashCode();
    FMemTableData->NotifyApplyUpdates(&Shadow);
    // Values the handlers wrote into the shadow record come back to the real one; if they removed
    // it, Rec keeps its own.
    if (TMemoryRecordVo* Applied = ShadowRecord(ShadowList, HashCode))
        Rec->FData = Applied->FData;
}

void TRecordsListVo::ApplyModifyImmediately(TMemoryRecordVo* Rec)
{
    TMemTableDataShadowVo Shadow(FMemTableData);
    TRecordsListVo* ShadowList = Shadow.RecordsList();
    std::unique_ptr<TMemoryRecordVo> ShadowRec(ShadowList->NewRecord());
    // The shadow record is first fetched with the oldest values and then edited to the new ones.
    // Filling in the new values at once would leave the shadow without the earlier state.
    ShadowRec->FData = Rec->ValuesForRead(dvvOldestValue);
    TMemoryRecordVo* Fetched = ShadowRec.get();
    ShadowList->FetchRecord(Fetched);
    ShadowRec.release();
    Fetched->Edit();
    Fetched->FData = Rec->FData;
    Fetched->Post();
    const quint64 HashCode = Fetched->HashCode();
    FMemTableData->NotifyApplyUpdates(&Shadow);
    if (TMemoryRecordVo* Applied = ShadowRecord(ShadowList, HashCode))
        Rec->FData = Applied->FData;
}

void TRecordsListVo::ApplyDeleteImmediately(TMemoryRecordVo* Rec)
{
    TMemTableDataShadowVo Shadow(FMemTableData);
    TRecordsListVo* ShadowList = Shadow.RecordsList();
    std::unique_ptr<TMemoryRecordVo> ShadowRec(ShadowList->NewRecord());
    ShadowRec->FData = Rec->ValuesForRead(dvvOldestValue);
    // The record has to be in the shadow list before it can be deleted there, and FetchRecord
    // answers the index that DeleteRecord needs. Nothing is copied back afterwards.
    const int Index = ShadowList->FetchRecord(ShadowRec.get());
    ShadowRec.release();
    ShadowList->DeleteRecord(Index);
    FMemTableData->NotifyApplyUpdates(&Shadow);
}

} // namespace vorlane
