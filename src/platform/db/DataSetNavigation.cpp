// TDataSet: the record window and cursor movement. The window is a ring of buffer pointers:
// fetching past either end rotates the spare buffer in and the farthest record out, so moving
// by one record costs one GetRecord call whatever the window size.
#include "platform/core/ScopeExit.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/RecordBuffer.h"

#include <algorithm>

namespace vorlane {

namespace {
constexpr int MaxBufferCount = 1024;
}

// Keeps one buffer more than the window holds, as the target of the next fetch: a window of 5 owns
// 6 buffers. A Value of 0 frees them all.
void TDataSet::SetBufListSize(int Value)
{
    const int newSize = Value > 0 ? Value + 1 : 0;
    const int oldSize = int(FBuffers.size());
    if (newSize > oldSize) {
        FBuffers.reserve(size_t(newSize));
        for (int i = oldSize; i < newSize; ++i) {
            TRecordBuffer* buffer = AllocRecordBuffer();
            buffer->CalcValues.assign(size_t(FCalcFieldsCount), Variant::Null());
            FBuffers.push_back(buffer);
        }
    } else {
        for (int i = oldSize - 1; i >= newSize; --i) {
            TRecordBuffer* buffer = FBuffers[size_t(i)];
            FBuffers.pop_back();
            FreeRecordBuffer(buffer);
        }
    }
}

// Moves one pointer and shifts those between by one slot: with A B C D, moving 3 to 0 gives D A B
// C and moving 0 to 3 gives B C D A. The counters and the active index are left to the caller.
void TDataSet::MoveBuffer(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    // Neighbours (a post or an append in a small window) just trade places.
    if (CurIndex - NewIndex == 1 || NewIndex - CurIndex == 1) {
        std::swap(FBuffers[size_t(CurIndex)], FBuffers[size_t(NewIndex)]);
        return;
    }
    auto first = FBuffers.begin();
    if (CurIndex < NewIndex)
        std::rotate(first + CurIndex, first + CurIndex + 1, first + NewIndex + 1);
    else
        std::rotate(first + NewIndex, first + CurIndex, first + CurIndex + 1);
}

// Forgets the records but keeps the buffers allocated. FCurrentRecord of -1 means no slot matches
// the cursor, and both end flags set together describe an empty window.
void TDataSet::ClearBuffers()
{
    FRecordCount = 0;
    FActiveRecord = 0;
    FCurrentRecord = -1;
    FBOF = true;
    FEOF = true;
}

// Declares slot 0 the only record, active and under the cursor, so the fetched buffer must already
// be there.
void TDataSet::ActivateBuffers()
{
    FRecordCount = 1;
    FActiveRecord = 0;
    FCurrentRecord = 0;
    FBOF = false;
    FEOF = false;
}

// Keeps active links on the same records when those records change slots in the window.
void TDataSet::AdjustLinksFirstRecord(int Delta)
{
    if (Delta == 0)
        return;
    for (TDataSource* source : FDataSources)
        for (TDataLink* link : source->DataLinks())
            if (link->Active())
                link->FFirstRecord += Delta;
}

// Resizes the window without losing the active record. Shrinking from 10 full slots to 5 with slot
// 7 active drops 7 - 4 = 3 records at the top, so the active record lands in slot 4 and the count
// becomes 5.
void TDataSet::SetBufferCount(int Value)
{
    Value = std::clamp(Value, 1, MaxBufferCount);
    if (FBufferCount == Value)
        return;
    if (FBufferCount > Value && FRecordCount > 0) {
        // Drop records above the active one first only as far as needed to keep it inside.
        const int dropTop = std::max(0, FActiveRecord - (Value - 1));
        for (int i = 0; i < dropTop; ++i)
            MoveBuffer(0, FRecordCount);
        FActiveRecord -= dropTop;
        FRecordCount = std::min(FRecordCount - dropTop, Value);
        // The cursor's slot moves with the records; if its record fell out of the window, -1
        // forces a new positioning before the next fetch.
        if (FCurrentRecord >= 0)
            FCurrentRecord = FCurrentRecord - dropTop < 0 || FCurrentRecord - dropTop >= FRecordCount
                                 ? -1
                                 : FCurrentRecord - dropTop;
        AdjustLinksFirstRecord(-dropTop);
    }
    // The spare buffer must stay at FRecordCount after a resize.
    SetBufListSize(Value);
    FBufferCount = Value;
    // Free slots are filled forward first, then backward. Each record added in front pushes the
    // others down one slot, so the links are shifted by that number.
    GetNextRecords();
    AdjustLinksFirstRecord(GetPriorRecords());
}

// The window must serve the most demanding link, so the largest request wins, with 1 as the
// minimum when no links exist.
void TDataSet::UpdateBufferCount()
{
    if (!IsCursorOpen())
        return;
    int count = 1;
    for (TDataSource* source : FDataSources)
        for (TDataLink* link : source->DataLinks())
            count = std::max(count, link->BufferCount());
    SetBufferCount(count);
}

// Moves the cursor to the record in slot Index unless it is already there. FCurrentRecord is set
// last, so an exception while positioning does not record a slot that was never reached.
void TDataSet::SetCurrentRecord(int Index)
{
    if (FCurrentRecord == Index)
        return;
    TRecordBuffer* buffer = FBuffers[size_t(Index)];
    switch (GetBookmarkFlag(buffer)) {
    case bfCurrent:
    case bfInserted: InternalSetToRecord(buffer); break;
    case bfBOF: InternalFirst(); break;
    case bfEOF: InternalLast(); break;
    }
    FCurrentRecord = Index;
}

void TDataSet::UpdateCursorPos()
{
    if (FRecordCount > 0)
        SetCurrentRecord(FActiveRecord);
}

// Reads the successor of the last slot into the spare buffer. In a full window of 5, the new
// record moves from buffer 5 to slot 4 and the old first record becomes the spare. FActiveRecord
// is not corrected for that shift; MoveBy sets it itself.
bool TDataSet::GetNextRecord()
{
    TGetMode mode = gmNext;
    if (FRecordCount > 0) {
        SetCurrentRecord(FRecordCount - 1);
        // A record being inserted at the end is not in the cursor yet: its successor is the
        // record the cursor already stands on.
        if (FState == dsInsert && FCurrentRecord == FActiveRecord && GetBookmarkFlag(ActiveBuffer()) == bfCurrent)
            mode = gmCurrent;
    }
    if (GetRecord(FBuffers[size_t(FRecordCount)], mode, true) != grOK) {
        // After a failed read the cursor's place is unknown, so the remembered slot is dropped.
        CursorPosChanged();
        return false;
    }
    if (FRecordCount == 0)
        ActivateBuffers();
    else if (FRecordCount < FBufferCount)
        ++FRecordCount;
    else
        MoveBuffer(0, FRecordCount);
    FCurrentRecord = FRecordCount - 1;
    return true;
}

// Reads the predecessor of slot 0 and puts it in front. While the window grows, FActiveRecord
// rises with it and the same record stays active; in a full window the last record becomes the
// spare and the index stays.
bool TDataSet::GetPriorRecord()
{
    if (FRecordCount > 0)
        SetCurrentRecord(0);
    if (GetRecord(FBuffers[size_t(FRecordCount)], gmPrior, true) != grOK) {
        CursorPosChanged();
        return false;
    }
    if (FRecordCount == 0) {
        ActivateBuffers();
    } else {
        MoveBuffer(FRecordCount, 0);
        if (FRecordCount < FBufferCount) {
            ++FRecordCount;
            ++FActiveRecord;
        }
    }
    FCurrentRecord = 0;
    return true;
}

// Only fills free slots, so nothing is rotated out. The result is the number of records added.
int TDataSet::GetNextRecords()
{
    int result = 0;
    while (FRecordCount < FBufferCount && GetNextRecord())
        ++result;
    return result;
}

int TDataSet::GetPriorRecords()
{
    int result = 0;
    while (FRecordCount < FBufferCount && GetPriorRecord())
        ++result;
    return result;
}

// The first fetched record stays active while the rest of the window fills behind it.
// ActivateBuffers has cleared both end flags by then, so FBOF is set again at the end. FEOF stays
// false even for a single record and becomes true when a later Next finds nothing, which lets a
// loop over Eof() visit that record.
void TDataSet::First()
{
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    try {
        InternalFirst();
        GetNextRecord();
        GetNextRecords();
    } catch (...) {
        FBOF = true;
        // The old window is already gone at this point, so controls are told even though the move
        // failed.
        DataEvent(deDataSetChange);
        throw;
    }
    FBOF = true;
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

// Mirror of First: each record fetched in front pushes the active index down, so the last record
// ends in the last filled slot.
void TDataSet::Last()
{
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    try {
        InternalLast();
        GetPriorRecord();
        GetPriorRecords();
    } catch (...) {
        FEOF = true;
        DataEvent(deDataSetChange);
        throw;
    }
    FEOF = true;
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

// Returns the signed number of steps made, which may fall short of Distance. In a full window of 5
// with slot 3 active and one record beyond it, MoveBy(3) goes to slot 4, scrolls once, then hits
// the end: the result is 2, scrollCount is -1 and FEOF is set.
int TDataSet::MoveBy(int Distance)
{
    CheckBrowseMode();
    int result = 0;
    DoBeforeScroll();
    if ((Distance > 0 && !FEOF) || (Distance < 0 && !FBOF)) {
        FBOF = false;
        FEOF = false;
        // Negative when the window scrolled toward the end: the records moved up in it.
        int scrollCount = 0;
        auto notify = [&] { DataEvent(deDataSetScroll, scrollCount); };
        try {
            while (Distance > 0) {
                if (FActiveRecord < FRecordCount - 1) {
                    ++FActiveRecord;
                } else {
                    // Worked out before the fetch, which changes FRecordCount. Appending to a
                    // window with free slots moves no record, so it adds nothing to the scroll.
                    const int shift = FRecordCount < FBufferCount ? 0 : 1;
                    if (!GetNextRecord()) {
                        FEOF = true;
                        break;
                    }
                    scrollCount -= shift;
                    FActiveRecord = FRecordCount - 1;
                }
                --Distance;
                ++result;
            }
            while (Distance < 0) {
                if (FActiveRecord > 0) {
                    --FActiveRecord;
                } else {
                    const int shift = FRecordCount < FBufferCount ? 0 : 1;
                    if (!GetPriorRecord()) {
                        FBOF = true;
                        break;
                    }
                    scrollCount += shift;
                    FActiveRecord = 0;
                }
                ++Distance;
                --result;
            }
        } catch (...) {
            // Steps made before the exception have already changed the window, so the links must
            // still hear about them.
            notify();
            throw;
        }
        notify();
        DoAfterScroll();
    }
    return result;
}

// Rebuilds the window around the cursor's current place, so callers position the cursor first.
// Without rmExact the next record, then the prior one, stands in for a vanished record, which is
// how a delete finds its new active record; if none can be read, the window becomes empty.
void TDataSet::Resync(TResyncMode Mode)
{
    TRecordBuffer* spare = FBuffers[size_t(FRecordCount)];
    if (Mode.Contains(rmExact)) {
        // The cursor may have been moved directly, as GotoBookmark does, so the remembered slot no
        // longer describes it.
        CursorPosChanged();
        if (GetRecord(spare, gmCurrent, true) != grOK)
            DatabaseError(QString::fromLatin1(DBConsts::SRecordNotFound), this);
    } else if (GetRecord(spare, gmCurrent, false) != grOK && GetRecord(spare, gmNext, false) != grOK
               && GetRecord(spare, gmPrior, false) != grOK) {
        ClearBuffers();
        DataEvent(deDataSetChange);
        return;
    }
    // The number of records wanted above the active one, read before ActivateBuffers resets
    // FActiveRecord. With 5 slots, rmCenter asks for 2.
    int count = Mode.Contains(rmCenter) ? (FBufferCount - 1) / 2 : FActiveRecord;
    MoveBuffer(FRecordCount, 0);
    ActivateBuffers();
    // Sent on every way out from here, including an exception from a fetch, because the old window
    // has been discarded.
    const auto Finish = MakeScopeExit([&] { DataEvent(deDataSetChange); });
    while (count > 0 && GetPriorRecord())
        --count;
    GetNextRecords();
    // Near the end of the data the forward fill can fall short; the gap is then filled from above,
    // which moves the active record further down.
    GetPriorRecords();
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    DoBeforeRefresh();
    // The resync starts from the cursor, so it must stand on the active record before the data is
    // refreshed.
    UpdateCursorPos();
    InternalRefresh();
    Resync({});
    DoAfterRefresh();
}

void TDataSet::SetRecNo(int Value)
{
    Q_UNUSED(Value);
}

int TDataSet::RecordCount() const
{
    CheckActive();
    return GetRecordCount();
}

bool TDataSet::GetCurrentRecord(TRecordBuffer* Buffer)
{
    Q_UNUSED(Buffer);
    return false;
}

// ---- Bookmarks ------------------------------------------------------------------------------

TBookmark TDataSet::GetBookmarkData(TRecordBuffer* Buffer) const
{
    return Buffer->Bookmark;
}

void TDataSet::SetBookmarkData(TRecordBuffer* Buffer, const TBookmark& Data)
{
    Buffer->Bookmark = Data;
}

TBookmarkFlag TDataSet::GetBookmarkFlag(TRecordBuffer* Buffer) const
{
    return Buffer->BookmarkFlag;
}

void TDataSet::SetBookmarkFlag(TRecordBuffer* Buffer, TBookmarkFlag Value)
{
    Buffer->BookmarkFlag = Value;
}

void TDataSet::InternalSetToRecord(TRecordBuffer* Buffer)
{
    InternalGotoBookmark(GetBookmarkData(Buffer));
}

// A record still being inserted does not carry bfCurrent, so it has no bookmark of its own and
// GetBookmark returns an empty one.
bool TDataSet::BookmarkAvailable() const
{
    return (FState == dsBrowse || FState == dsEdit || FState == dsInsert) && !IsEmpty()
           && GetBookmarkFlag(ActiveBuffer()) == bfCurrent;
}

TBookmark TDataSet::GetBookmark() const
{
    if (!BookmarkAvailable())
        return TBookmark();
    return GetBookmarkData(ActiveBuffer());
}

// An empty bookmark is ignored without events. With rmExact a record that can no longer be read
// raises instead of landing on a neighbour.
void TDataSet::GotoBookmark(const TBookmark& Bookmark)
{
    if (Bookmark.isEmpty())
        return;
    CheckBrowseMode();
    DoBeforeScroll();
    InternalGotoBookmark(Bookmark);
    Resync({rmExact, rmCenter});
    DoAfterScroll();
}

bool TDataSet::BookmarkValid(const TBookmark& Bookmark)
{
    Q_UNUSED(Bookmark);
    return false;
}

// Orders only by emptiness: an empty bookmark comes before a non-empty one, and every other pair
// gives 0.
int TDataSet::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2)
{
    if (Bookmark1.isEmpty() || Bookmark2.isEmpty())
        return Bookmark1.isEmpty() ? (Bookmark2.isEmpty() ? 0 : -1) : 1;
    return 0;
}

} // namespace vorlane
