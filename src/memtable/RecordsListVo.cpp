// TRecordsListVo: adding, deleting, moving and sorting records, keeping every record's
// position current, and the notification path to the indexes and the table data's listeners.
// The cached-updates half (change log, merge, cancel, immediate apply) is in
// RecordsListCachedVo.cpp, the "Data" stream property in RecordsListStreamVo.cpp.
#include "memtable/RecordsListVo.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <exception>
#include <utility>

#include "memtable/MTDataStructVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace vorlane {

// Shared by all lists in the process, so records made by NewRecord in a store and in its shadow do
// not get the same code.
std::atomic<quint64> TRecordsListVo::FNewHashCode{1};

namespace {

const char* const SRecordsListNotSame = "Record.RecordsList is not the same.";
const char* const SRecordAlreadyAttached = "The record is already attached to RecordsList.";
const char* const SCantMarkDelDeleted = "Can't MarkDel the Deleted record";
const char* const SDeleteRangeInCachedUpdates = "Delete a range of record in CachedUpdates mode is not supported";

[[noreturn]] void ListIndexError(int Index)
{
    throw EListError(Format("List index out of bounds (%d)", Index));
}

// Gives the class name without its namespace for the constructor's error: "vorlane::TItem" has its
// last scope mark at 7, so the name is taken from position 9, "TItem". A null owner gives "nil".
QString OwnerClassName(const QObject* Owner)
{
    if (!Owner)
        return QStringLiteral("nil");
    QString Name = QString::fromLatin1(Owner->metaObject()->className());
    const qsizetype Scope = Name.lastIndexOf(QLatin1String("::"));
    return Scope < 0 ? Name : Name.mid(Scope + 2);
}

} // namespace

TRecordsListVo::TRecordsListVo(QObject* AOwner)
    : TComponent(AOwner), FMemTableData(qobject_cast<TMemTableDataVo*>(AOwner))
{
    // The owner has to be a table data. Later methods use FMemTableData without testing it, so
    // construction fails here instead.
    if (!FMemTableData)
        throw Exception(OwnerClassName(AOwner));
}

TRecordsListVo::~TRecordsListVo()
{
    // The records die with the list; unlink them first so no record thinks it is still listed.
    FDeltaList.clear();
    // Slots can be null while holes are waiting to be packed, hence the test.
    for (auto& Rec : FRecList)
        if (Rec) {
            Rec->FIndex = -1;
            Rec->FUpdateIndex = -1;
        }
    for (auto& Rec : FDeletedList) {
        Rec->FInDeletedList = false;
        Rec->FUpdateIndex = -1;
    }
}

// --- Contents ----------------------------------------------------------------------------------

void TRecordsListVo::CheckIndex(int Index) const
{
    // Valid positions run from 0 to Count() - 1, so an empty list refuses every index.
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
}

TMemoryRecordVo* TRecordsListVo::Rec(int Index) const
{
    CheckIndex(Index);
    return FRecList[std::size_t(Index)].get();
}

Variant TRecordsListVo::GetValue(int RecNo, int ValNo) const
{
    return Rec(RecNo)->GetDataValue(ValNo, dvvValueVo);
}

void TRecordsListVo::SetValue(int RecNo, int ValNo, const Variant& Value)
{
    TMemoryRecordVo* Target = Rec(RecNo);
    Target->CheckFieldIndex(ValNo);
    Variant Stored = Target->CoerceForColumn(ValNo, Value);
    // The change is checked (unique keys, tree loops) as a posted edit is: the new value in
    // place, the one before it readable as dvvCurValueVo. A refusal puts everything back.
    const bool Browsing = Target->FEditState == resBrowseVo;
    if (Browsing)
        Target->Edit();
    Variant Previous = std::exchange(Target->FData[std::size_t(ValNo)], std::move(Stored));
    try {
        Notify(Target, RecNo, rlnRecChangingVo);
    } catch (...) {
        if (Browsing)
            Target->Cancel();
        else
            Target->FData[std::size_t(ValNo)] = std::move(Previous);
        throw;
    }
    if (Browsing) {
        Target->ClearTmpOldRecValue();
        Target->FEditState = resBrowseVo;
    }
    Notify(Target, RecNo, rlnRecChangedVo);
}

int TRecordsListVo::IndexOf(const TMemoryRecordVo* Item) const
{
    // Uses the position stored in the record instead of searching, then confirms it against the
    // slot. Null, a record of another list, an unlisted record and a stale position all give -1.
    if (!Item || Item->FRecordsList != this || Item->FIndex < 0 || Item->FIndex >= Count())
        return -1;
    return FRecList[std::size_t(Item->FIndex)].get() == Item ? Item->FIndex : -1;
}

TMTDataStructVo* TRecordsListVo::DataStruct() const
{
    return FMemTableData->DataStruct();
}

int TRecordsListVo::RecValCount() const
{
    return DataStruct()->Count();
}

// Both ends are inclusive, and a range with To below From does nothing, as happens after the last
// record is taken out. The range must be free of holes, since each slot is dereferenced.
void TRecordsListVo::Renumber(int From, int To)
{
    for (int i = From; i <= To; ++i)
        FRecList[std::size_t(i)]->FIndex = i;
}

void TRecordsListVo::RenumberAll()
{
    Renumber(0, Count() - 1);
}

void TRecordsListVo::PackRecList()
{
    // Keeps the order of the remaining records but leaves their FIndex stale, so callers renumber
    // afterwards.
    FRecList.erase(std::remove(FRecList.begin(), FRecList.end(), nullptr), FRecList.end());
}

// --- Adding ------------------------------------------------------------------------------------

TMemoryRecordVo* TRecordsListVo::CreateRecord(quint64 HashCode, int ColumnCount)
{
    return TMemoryRecordVo::Create(this, HashCode, ColumnCount);
}

TMemoryRecordVo* TRecordsListVo::NewRecord()
{
    // Relaxed ordering is enough because the counter only has to hand out distinct numbers. The
    // new record knows this list but is not in it; the caller owns it until it is added.
    return CreateRecord(FNewHashCode.fetch_add(1, std::memory_order_relaxed), RecValCount());
}

void TRecordsListVo::CheckCanAdd(const TMemoryRecordVo* Rec) const
{
    // Runs before any notice or change, so a refused record stays with the caller and the list is
    // as it was.
    if (Rec->FRecordsList != this)
        throw Exception(SRecordsListNotSame);
    if (Rec->Attached())
        throw Exception(SRecordAlreadyAttached);
    if (Count() >= MaxCount)
        throw EListError(Format("List capacity out of bounds (%d)", Count() + 1));
}

int TRecordsListVo::AddRecord(TMemoryRecordVo* Rec)
{
    return DoAddRecord(Count(), Rec, TAddModeVo::Append);
}

void TRecordsListVo::InsertRecord(int Index, TMemoryRecordVo* Rec)
{
    // Unlike CheckIndex, this allows Index equal to Count(), which inserts at the end.
    if (Index < 0 || Index > Count())
        ListIndexError(Index);
    DoAddRecord(Index, Rec, TAddModeVo::Insert);
}

int TRecordsListVo::FetchRecord(TMemoryRecordVo* Rec)
{
    const QScopedValueRollback NotCached(FCachedUpdates, false);
    return DoAddRecord(Count(), Rec, TAddModeVo::Fetch);
}

int TRecordsListVo::DoAddRecord(int Index, TMemoryRecordVo* Rec, TAddModeVo Mode)
{
    CheckCanAdd(Rec);
    Notify(Rec, Index, rlnRecAddingVo);
    // Fetched records skip this block: they keep the key values they came with and are not sent to
    // the apply handlers.
    if (Mode != TAddModeVo::Fetch) {
        if (!FCachedUpdates && NeedsImmediateApply()) {
            // A failed apply must leave the store as it was: the counter and the record's
            // values go back to what they were before the auto-increment step.
            TRecDataValues SavedValues = Rec->FData;
            const qint64 SavedCounter = FMemTableData->AutoIncrement()->CurValue();
            try {
                // The automatic values are set before the apply, so the handlers see the record as
                // it will be stored.
                SetAutoIncValue(Rec);
                ApplyInsertImmediately(Rec);
            } catch (...) {
                Rec->FData = std::move(SavedValues);
                FMemTableData->AutoIncrement()->SetCurValue(SavedCounter);
                throw;
            }
        } else {
            SetAutoIncValue(Rec);
        }
    }
    // Room is made before the record is wrapped in a unique_ptr. If the insertion had to grow the
    // vector and failed, that temporary would free a record the caller still owns.
    ReserveOneMore(FRecList);
    FRecList.insert(FRecList.begin() + Index, std::unique_ptr<TMemoryRecordVo>(Rec));
    // Positions before Index are unaffected. Inserting at 1 into three records renumbers 1 to 3.
    Renumber(Index, Count() - 1);
    if (FCachedUpdates) {
        Rec->FUpdateStatus = usInserted;
        AddToChangeLog(Rec);
    } else {
        Rec->FUpdateStatus = usUnmodified;
    }
    Rec->FEditState = resBrowseVo;
    Notify(Rec, Index, rlnRecAddedVo);
    return Index;
}

// --- Deleting ----------------------------------------------------------------------------------

void TRecordsListVo::DeleteRecord(int Index)
{
    // There are three outcomes: with cached updates off the record is removed at once, an inserted
    // one is removed together with its log entry, and any other stays in the list marked usDeleted
    // until the log is merged or cancelled.
    CheckIndex(Index);
    TMemoryRecordVo* Target = FRecList[std::size_t(Index)].get();
    if (!FCachedUpdates) {
        PersistDeleteRecord(Index);
        return;
    }
    if (Target->FUpdateStatus == usDeleted)
        throw Exception(SCantMarkDelDeleted);
    if (Target->FUpdateStatus == usInserted) {
        PersistDeleteRecord(Index);
        return;
    }
    Notify(Target, Index, rlnRecMarkingForDelVo);
    // Earlier changes are accepted first: the log then holds the record as deleted with the
    // values it has now.
    Target->ClearOldData();
    Target->ClearUpdateError();
    // Removing and adding again moves the entry to the end, so the log reflects when the deletion
    // happened. Deleting A from a log of A, B gives null, B, A, and A's slot becomes 2.
    RemoveFromChangeLog(Target);
    Target->FUpdateStatus = usDeleted;
    AddToChangeLog(Target);
    Notify(Target, Index, rlnRecMarkedForDelVo);
}

void TRecordsListVo::DeleteRecords(const TRecordsRangesVo& Ranges)
{
    if (FCachedUpdates)
        throw Exception(SDeleteRangeInCachedUpdates);
    PersistDeleteRecords(Ranges);
}

void TRecordsListVo::PersistDeleteRecord(int Index)
{
    CheckIndex(Index);
    // The record is freed when this call returns, so pointers to it are dead afterwards.
    DoPersistDelete(Index, false);
}

void TRecordsListVo::PersistRemoveRecord(int Index)
{
    CheckIndex(Index);
    // Differs from PersistDeleteRecord in that the record stays alive in FDeletedList until that
    // list is freed or cleared.
    DoPersistDelete(Index, true);
}

// Unlinks a record and hands it to the caller, closing the gap and renumbering what follows. It
// checks no range and sends no notice; both are up to the caller.
std::unique_ptr<TMemoryRecordVo> TRecordsListVo::TakeRecord(int Index)
{
    std::unique_ptr<TMemoryRecordVo> Taken = std::move(FRecList[std::size_t(Index)]);
    FRecList.erase(FRecList.begin() + Index);
    Renumber(Index, Count() - 1);
    Taken->FIndex = -1;
    return Taken;
}

void TRecordsListVo::DoPersistDelete(int Index, bool KeepInDeletedList, bool Apply)
{
    TMemoryRecordVo* Target = FRecList[std::size_t(Index)].get();
    // The record is still listed at its position here. The apply comes next, before anything is
    // unlinked, so a throwing handler leaves the record in the list and in the log.
    Notify(Target, Index, rlnRecDeletingVo);
    if (Apply && !FCachedUpdates && NeedsImmediateApply())
        ApplyDeleteImmediately(Target);
    ReserveOneMore(FDeletedList);
    RemoveFromChangeLog(Target);
    std::unique_ptr<TMemoryRecordVo> Taken = TakeRecord(Index);
    if (KeepInDeletedList) {
        Taken->FInDeletedList = true;
        FDeletedList.push_back(std::move(Taken));
    }
    // Index is the former position, which another record may now occupy. Target is still valid,
    // held by Taken or by FDeletedList.
    Notify(Target, Index, rlnRecDeletedVo);
}

void TRecordsListVo::PersistDeleteRecords(const TRecordsRangesVo& Ranges)
{
    std::size_t Total = 0;
    for (const TRecordsRangeVo& Range : Ranges) {
        // Ranges may be given in either direction: 5 to 3 means records 3, 4 and 5. All of them
        // are checked before the first deletion, so one bad range changes nothing.
        const int From = qMin(Range.FromIndex, Range.ToIndex);
        const int To = qMax(Range.FromIndex, Range.ToIndex);
        if (From < 0)
            ListIndexError(From);
        if (To >= Count())
            ListIndexError(To);
        // Overlapping ranges are counted twice, which makes this an upper bound that is good
        // enough for reserving.
        Total += std::size_t(To - From + 1);
    }
    const bool Apply = !FCachedUpdates && NeedsImmediateApply();
    std::vector<std::unique_ptr<TMemoryRecordVo>> Removed;
    Removed.reserve(Total);
    // Records already applied are gone at the receiving end too, so a failing apply stops the
    // run there: what was applied leaves the list, the rest stays.
    std::exception_ptr Failure;
    try {
        for (const TRecordsRangeVo& Range : Ranges)
            for (int i = qMin(Range.FromIndex, Range.ToIndex); i <= qMax(Range.FromIndex, Range.ToIndex); ++i) {
                std::unique_ptr<TMemoryRecordVo>& Slot = FRecList[std::size_t(i)];
                // Overlaps meet holes left by earlier ranges. For 2 to 4 and 3 to 5, the second
                // range finds 3 and 4 empty and takes only 5. Because holes keep every position
                // fixed, the given indexes stay valid throughout the loop.
                if (!Slot)
                    continue;
                if (Apply)
                    ApplyDeleteImmediately(Slot.get());
                RemoveFromChangeLog(Slot.get());
                Slot->FIndex = -1;
                Removed.push_back(std::move(Slot));
            }
    } catch (...) {
        Failure = std::current_exception();
    }
    // The holes are closed even after a failure. One list notice stands for the whole run, and the
    // removed records live until it has been delivered.
    if (!Removed.empty()) {
        PackRecList();
        RenumberAll();
        Notify(nullptr, -1, rlnListChangedVo);
    }
    Removed.clear();
    if (Failure)
        std::rethrow_exception(Failure);
}

void TRecordsListVo::Clear()
{
    Notify(nullptr, -1, rlnListChangingVo);
    // Both lists are moved into locals first, so listeners called by the last notice find an empty
    // list while the old records still exist.
    std::vector<std::unique_ptr<TMemoryRecordVo>> Records = std::move(FRecList);
    std::vector<std::unique_ptr<TMemoryRecordVo>> Deleted = std::move(FDeletedList);
    FRecList.clear();
    FDeletedList.clear();
    FDeltaList.clear();
    for (auto& Rec : Records) {
        Rec->FIndex = -1;
        Rec->FUpdateIndex = -1;
    }
    for (auto& Rec : Deleted) {
        Rec->FInDeletedList = false;
        Rec->FUpdateIndex = -1;
    }
    // Listeners drop their references to the old records here, before the records are freed.
    Notify(nullptr, -1, rlnListChangedVo);
}

// --- Moving and sorting ------------------------------------------------------------------------

void TRecordsListVo::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    if (CurIndex == NewIndex)
        return;
    TMemoryRecordVo* Moved = FRecList[std::size_t(CurIndex)].get();
    // A rotation shifts the records in between by one place and keeps their order. Moving 0 to 2
    // in A, B, C, D gives B, C, A, D; moving 3 to 1 gives A, D, B, C.
    auto First = FRecList.begin();
    if (CurIndex < NewIndex)
        std::rotate(First + CurIndex, First + CurIndex + 1, First + NewIndex + 1);
    else
        std::rotate(First + NewIndex, First + CurIndex, First + CurIndex + 1);
    // Only positions between the two ends have changed, so the rest need no renumbering.
    Renumber(qMin(CurIndex, NewIndex), qMax(CurIndex, NewIndex));
    RecordMoved(Moved, CurIndex, NewIndex);
}

void TRecordsListVo::SortData(const TCompareRecordsFuncVo& Compare, void* ParamSort)
{
    if (Count() > 1)
        QuickSort(0, Count() - 1, Compare, ParamSort);
    // FIndex is stale while the sort runs, so Compare must not rely on record positions. Equal
    // records may change their relative order.
    RenumberAll();
    Notify(nullptr, -1, rlnListChangedVo);
}

void TRecordsListVo::QuickSort(int L, int R, const TCompareRecordsFuncVo& Compare, void* ParamSort)
{
    // Hoare partitioning around the middle element. The smaller part is sorted recursively and
    // the larger one by the loop, which bounds the depth; the parts are disjoint, so the result
    // is the same as recursing left first. The bounds guards only matter for a comparison that
    // is not a consistent order.
    while (L < R) {
        int i = L;
        int j = R;
        // The pivot is held as a record, not as a position, so swaps that move it do not change
        // what the others are compared with.
        TMemoryRecordVo* Pivot = FRecList[std::size_t((L + R) / 2)].get();
        do {
            while (i < R && Compare(FRecList[std::size_t(i)].get(), Pivot, ParamSort) < 0)
                ++i;
            while (j > L && Compare(FRecList[std::size_t(j)].get(), Pivot, ParamSort) > 0)
                --j;
            // Both sides step on even when they meet on the same record, which guarantees
            // progress. Keys 3, 1, 2 with pivot 1 become 1, 3, 2 with i at 1 and j at 0; the next
            // pass over 1 to 2 swaps the last two.
            if (i <= j) {
                if (i != j)
                    std::swap(FRecList[std::size_t(i)], FRecList[std::size_t(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - L < R - i) {
            if (L < j)
                QuickSort(L, j, Compare, ParamSort);
            L = i;
        } else {
            if (i < R)
                QuickSort(i, R, Compare, ParamSort);
            R = j;
        }
    }
}

// --- Notification ------------------------------------------------------------------------------

void TRecordsListVo::BeginUpdate()
{
    // Calls nest, and notices are suppressed until the outermost EndUpdate. No list-changing
    // notice is sent here, so callers who need one send it first.
    ++FUpdateCount;
}

void TRecordsListVo::EndUpdate()
{
    // A surplus call is ignored, so the count cannot go negative. After two BeginUpdate calls, the
    // first EndUpdate is silent and the second sends the list change.
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0)
        Notify(nullptr, -1, rlnListChangedVo);
}

void TRecordsListVo::Notify(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code)
{
    if (FUpdateCount > 0)
        return;
    if (Code != rlnListChangedVo) {
        // An index may refuse the change before anyone else hears of it.
        if (FIndexes)
            FIndexes->RecordsListNotify(Rec, Index, Code);
        FMemTableData->RecordsListNotification(Rec, Index, Code);
        return;
    }
    // The list has changed already (records may be gone): every listener follows it even when
    // an index finds that the new data break its rule, and then the caller is told.
    std::exception_ptr Failure;
    if (FIndexes) {
        try {
            FIndexes->RecordsListNotify(Rec, Index, Code);
        } catch (...) {
            Failure = std::current_exception();
        }
    }
    FMemTableData->RecordsListNotification(Rec, Index, Code);
    if (Failure)
        std::rethrow_exception(Failure);
}

void TRecordsListVo::RecordMoved(TMemoryRecordVo* Rec, int OldIndex, int NewIndex)
{
    // Moves follow the same rules as Notify: dropped during an update, and indexes first.
    if (FUpdateCount > 0)
        return;
    if (FIndexes)
        FIndexes->RecordsListRecordMoved(Rec, OldIndex, NewIndex);
    FMemTableData->RecordMovedNotification(Rec, OldIndex, NewIndex);
}

void TRecordsListVo::SetAutoIncValue(TMemoryRecordVo* Rec)
{
    FMemTableData->SetAutoIncValues(Rec);
}

} // namespace vorlane
