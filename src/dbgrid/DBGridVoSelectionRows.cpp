/*
 * TBMListVo and TBookmarkListVo: the selected records.
 *
 * Two views of one set: FList in dataset order (for indexes, rectangles of rows, and the order in
 * which exports and deletes walk the records) and FKeys, the records' identities (for
 * membership). A memory table's bookmark also carries the record's current view position, which a
 * new order or filter changes, so its identity is the record's hash code; other datasets' bookmarks
 * are their own identity.
 */
#include "dbgrid/DBGridVoSelection.h"

#include "memtable/MemTableVo.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"

#include <algorithm>

namespace vorlane {

TBMListVo::TBMListVo() = default;
TBMListVo::~TBMListVo() = default;

// --- Dataset -------------------------------------------------------------------------------------

void TBMListVo::SetDataSet(TDataSet* Value)
{
    // An unchanged dataset keeps the list. Any other value empties it and sends a notice, even if
    // the list was already empty.
    if (FDataSet == Value)
        return;
    FDataSet = Value;
    ClearSilently();
    Changed();
}

bool TBMListVo::LinkActive() const
{
    const TDataSet* Data = DataSet();
    return FLinkActive && Data && Data->Active();
}

void TBMListVo::SetLinkActive(bool Value)
{
    if (FLinkActive == Value)
        return;
    // The flag is set before Clear, so whoever receives the notice already sees the new link
    // state. An empty list sends none.
    FLinkActive = Value;
    Clear();
}

void TBMListVo::DataSetChanged()
{
    // Sorting is only marked as due here, so several notices in a row cost one sort at the next
    // indexed access. A list of zero or one item cannot be out of order.
    if (FList.size() > 1)
        FOrderStale = true;
    ClearCache();
}

TDataSet* TBMListVo::CheckedDataSet() const
{
    // DatabaseError raises, so callers get a dataset that is present and open and need no null
    // check of their own.
    if (!LinkActive())
        DatabaseError(QString::fromLatin1(DBConsts::SDataSetClosed));
    return DataSet();
}

QByteArray TBMListVo::KeyOf(const TBookmark& Item) const
{
    const TDataSet* Data = DataSet();
    // The cast runs once per dataset pointer, because painting asks for keys very often.
    if (Data != FKeyDataSet) {
        FKeyDataSet = Data;
        FKeyByRecord = dynamic_cast<const TCustomMemTableVo*>(Data) != nullptr;
    }
    if (FKeyByRecord) {
        // A hash of 0 counts as no identity and falls through to the bookmark itself. Otherwise
        // the eight raw bytes of the hash are the key, copied into the array.
        const quint64 Hash = TBookmarkDataVo::FromBookmark(Item).HashCode;
        if (Hash != 0)
            return QByteArray(reinterpret_cast<const char*>(&Hash), sizeof Hash);
    }
    return Item;
}

void TBMListVo::EnsureOrder()
{
    if (!FOrderStale)
        return;
    TDataSet* Data = DataSet();
    // Without an open dataset nothing can be compared, so the stale flag stays set and the sort
    // happens at the first access after opening.
    if (!Data || !Data->Active())
        return;
    FOrderStale = false;
    ClearCache();
    const auto Less = [Data](const TBookmark& A, const TBookmark& B) { return Data->CompareBookmarks(A, B) < 0; };
    // The check costs one pass when the order still holds. The stable sort keeps items that
    // compare equal in their previous relative order.
    if (!std::is_sorted(FList.begin(), FList.end(), Less))
        std::stable_sort(FList.begin(), FList.end(), Less);
}

// --- Items ---------------------------------------------------------------------------------------

const TBookmark& TBMListVo::Items(int Index)
{
    // Sorting comes first, since the index refers to dataset order. The returned reference lasts
    // only until the list next changes or sorts.
    EnsureOrder();
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FList[std::size_t(Index)];
}

bool TBMListVo::Contains(const TBookmark& Item) const
{
    // Only identities are consulted, never the order, so the answer holds while a sort is pending
    // and does not trigger one.
    return !FKeys.isEmpty() && !Item.isEmpty() && FKeys.contains(KeyOf(Item));
}

bool TBMListVo::Find(const TBookmark& Item, int& Index)
{
    const QByteArray Key = KeyOf(Item);
    // The cached index counts only while no sort is pending. Each insertion, removal and notice
    // drops it, since any of them can shift positions.
    if (FCacheIndex >= 0 && !FOrderStale && FCache == Key) {
        Index = FCacheIndex;
        return FCacheFind;
    }
    EnsureOrder();
    bool Found = false;
    if (FList.empty()) {
        Index = 0;
    } else {
        // Only a list with items needs comparisons, so a closed dataset raises here but not for an
        // empty list.
        TDataSet* Data = CheckedDataSet();
        if (Data->CompareBookmarks(FList.back(), Item) < 0) {
            // The append fast path: walking the dataset forwards costs one comparison per record.
            Index = Count();
        } else if (Data->CompareBookmarks(FList.front(), Item) > 0) {
            Index = 0;
        } else {
            Index = Count();
            int Low = 0;
            int High = Count() - 1;
            // Finds the first item that does not compare before Item. With records at positions
            // 10, 20, 30, 40 and Item at 30: Mid 1 (20) is before it, so Low becomes 2; Mid 2 sets
            // Index to 2 and ends the loop. Item at 25 also ends with Index 2, its insertion
            // place.
            while (Low <= High) {
                const int Mid = Low + (High - Low) / 2;
                if (Data->CompareBookmarks(FList[std::size_t(Mid)], Item) < 0) {
                    Low = Mid + 1;
                } else {
                    Index = Mid;
                    High = Mid - 1;
                }
            }
        }
        // An equal comparison alone does not prove membership; the key decides. LocateInRun may
        // move Index from the start of the run to the exact item.
        Found = FKeys.contains(Key) && LocateInRun(Item, Key, Index);
    }
    FCache = Key;
    FCacheIndex = Index;
    FCacheFind = Found;
    return Found;
}

bool TBMListVo::LocateInRun(const TBookmark& Item, const QByteArray& Key, int& Index)
{
    // Records the dataset cannot place (filtered out, say) compare equal to each other: the
    // listed one is somewhere in the run of equal items.
    TDataSet* Data = DataSet();
    for (int i = Index; i < Count() && Data->CompareBookmarks(FList[std::size_t(i)], Item) == 0; ++i)
        if (KeyOf(FList[std::size_t(i)]) == Key) {
            Index = i;
            return true;
        }
    // Listed, yet not where the order says: the order went stale unnoticed. Sort and look again.
    FOrderStale = true;
    EnsureOrder();
    for (int i = 0; i < Count(); ++i)
        if (KeyOf(FList[std::size_t(i)]) == Key) {
            Index = i;
            return true;
        }
    return false;
}

int TBMListVo::IndexOf(const TBookmark& Item)
{
    int Index = -1;
    return Find(Item, Index) ? Index : -1;
}

// --- Changes -------------------------------------------------------------------------------------

void TBMListVo::InsertAt(int Index, const TBookmark& Item)
{
    // FList and FKeys must change together, or membership and indexes would disagree. Neither this
    // nor RemoveAt sends a notice; the caller does that with Changed.
    FList.insert(FList.begin() + Index, Item);
    FKeys.insert(KeyOf(Item));
    ClearCache();
}

void TBMListVo::RemoveAt(int Index)
{
    // The key is read from the item, so it has to be removed before the item is erased.
    FKeys.remove(KeyOf(FList[std::size_t(Index)]));
    FList.erase(FList.begin() + Index);
    ClearCache();
}

void TBMListVo::SetSelected(const TBookmark& Item, bool Value)
{
    // An empty bookmark, or a record already in the wanted state, ends here without a notice or a
    // search.
    if (Item.isEmpty() || FKeys.contains(KeyOf(Item)) == Value)
        return;
    int Index = 0;
    const bool Found = Find(Item, Index);
    if (Value && !Found)
        InsertAt(Index, Item);
    else if (!Value && Found)
        RemoveAt(Index);
    Changed();
}

bool TBMListVo::CurrentRowSelected() const
{
    TDataSet* Data = CheckedDataSet();
    return Contains(Data->GetBookmark());
}

void TBMListVo::SetCurrentRowSelected(bool Value)
{
    TDataSet* Data = CheckedDataSet();
    SetSelected(Data->GetBookmark(), Value);
}

void TBMListVo::AppendBookmark(const TBookmark& Item)
{
    CheckedDataSet();
    SetSelected(Item, true);
}

void TBMListVo::DeleteBookmark(const TBookmark& Item)
{
    SetSelected(Item, false);
}

void TBMListVo::SelectRange(const TBookmark& From, const TBookmark& To, bool Value)
{
    TDataSet* Data = CheckedDataSet();
    if (From.isEmpty() || To.isEmpty())
        return;
    // The ends may come in either order. From at position 7 and To at 3 compare above 0, so the
    // walk starts at 3 and stops after handling 7.
    const bool Backwards = Data->CompareBookmarks(From, To) > 0;
    const TBookmark& First = Backwards ? To : From;
    const TBookmark& Last = Backwards ? From : To;
    const TBookmark Saved = Data->GetBookmark();
    Data->DisableControls();
    BeginUpdate();
    const auto Restore = MakeScopeExit([&] {
        // The cursor returns before EndUpdate sends the notice, so its receiver sees the original
        // record, and the controls are enabled last. This also runs when the walk raises.
        if (!Saved.isEmpty() && Data->BookmarkValid(Saved))
            Data->GotoBookmark(Saved);
        EndUpdate();
        Data->EnableControls();
    });
    Data->GotoBookmark(First);
    for (; !Data->Eof(); Data->Next()) {
        const TBookmark Mark = Data->GetBookmark();
        SetSelected(Mark, Value);
        // Testing for "at or past" instead of equality ends the walk even if Last itself is never
        // met.
        if (Data->CompareBookmarks(Mark, Last) >= 0)
            break;
    }
}

void TBMListVo::SelectAll()
{
    if (!LinkActive())
        return;
    TDataSet* Data = DataSet();
    const TBookmark Saved = Data->GetBookmark();
    Data->DisableControls();
    BeginUpdate();
    const auto Restore = MakeScopeExit([&] {
        if (!Saved.isEmpty())
            Data->GotoBookmark(Saved);
        EndUpdate();
        Data->EnableControls();
    });
    // Walking in dataset order, every record sorts after the last one: appended in constant time.
    ClearSilently();
    for (Data->First(); !Data->Eof(); Data->Next()) {
        const TBookmark Mark = Data->GetBookmark();
        // Appending directly skips the comparison Find would make for each record. The key check
        // keeps a record from being listed twice.
        if (!Mark.isEmpty() && !FKeys.contains(KeyOf(Mark))) {
            FList.push_back(Mark);
            FKeys.insert(KeyOf(Mark));
        }
    }
    // The update block is still open, so this only marks the change; the single notice goes out
    // from EndUpdate in the scope exit.
    Changed();
}

bool TBMListVo::Refresh(bool DeleteInvalid)
{
    TDataSet* Data = DataSet();
    if (!LinkActive())
        return false;
    Data->CheckBrowseMode();
    bool Removed = false;
    if (DeleteInvalid) {
        // Going backwards keeps the indexes still to be visited valid when RemoveAt shifts the
        // later items down.
        for (int i = Count() - 1; i >= 0; --i)
            if (!Data->BookmarkValid(FList[std::size_t(i)])) {
                RemoveAt(i);
                Removed = true;
            }
    }
    // The order is checked even if no notice marked it stale.
    FOrderStale = true;
    EnsureOrder();
    ClearCache();
    Data->UpdateCursorPos();
    if (Removed)
        Changed();
    return Removed;
}

void TBMListVo::Delete()
{
    TDataSet* Data = CheckedDataSet();
    // Another user of the dataset may have deleted some of the records already.
    Refresh(true);
    const TBookmark Saved = Data->GetBookmark();
    Data->DisableControls();
    BeginUpdate();
    const auto Restore = MakeScopeExit([&] {
        if (!Saved.isEmpty() && Data->BookmarkValid(Saved))
            Data->GotoBookmark(Saved);
        EndUpdate();
        Data->EnableControls();
    });
    // FList is read directly instead of through Items, so the loop itself never triggers a re-sort
    // that would move items under i.
    for (int i = Count() - 1; i >= 0; --i) {
        const TBookmark Mark = FList[std::size_t(i)];
        Data->GotoBookmark(Mark);
        if (KeyOf(Data->GetBookmark()) != KeyOf(Mark)) {
            // The cursor cannot reach it (a filter hides it): deleting where the cursor stands
            // would delete another record.
            RemoveAt(i);
            Changed();
            continue;
        }
        Data->Delete();
        // The item leaves the list only after its record is deleted. With three listed and the
        // delete at index 1 failing, index 2 is already gone while 0 and 1 stay listed.
        RemoveAt(i);
        Changed();
    }
}

void TBMListVo::ClearSilently()
{
    FList.clear();
    FKeys.clear();
    // An empty list is in order by definition. Telling the grid is left to the caller.
    FOrderStale = false;
    ClearCache();
}

void TBMListVo::Clear()
{
    if (FList.empty())
        return;
    ClearSilently();
    Changed();
}

void TBMListVo::CopyFrom(const TBMListVo& Source)
{
    FList = Source.FList;
    FKeys.clear();
    // Keys are rebuilt instead of copied, because this list's dataset may derive identities
    // differently from the source's. For the same reason the order is marked stale.
    for (const TBookmark& Mark : FList)
        FKeys.insert(KeyOf(Mark));
    FOrderStale = FList.size() > 1;
    ClearCache();
    Changed();
}

void TBMListVo::BeginUpdate()
{
    ++FUpdateCount;
}

void TBMListVo::EndUpdate()
{
    // An unmatched call is ignored, and an inner one only lowers the count.
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    ClearCache();
    if (FChangedPending) {
        // Reset before the call, so an update block opened by the receiver does not send the same
        // change again.
        FChangedPending = false;
        DoChanged();
    }
}

void TBMListVo::Changed()
{
    ClearCache();
    // Five records selected inside one block call this five times but reach DoChanged once.
    if (FUpdateCount > 0) {
        FChangedPending = true;
        return;
    }
    DoChanged();
}

// --- TBookmarkListVo -----------------------------------------------------------------------------

TDataSet* TBookmarkListVo::DataSet() const
{
    IDBGridSelectionHostVo* Host = FSelection->Host();
    // With a host, its answer counts even when it is nullptr; the dataset given to SetDataSet is
    // used only without one.
    return Host ? Host->SelectionDataSet() : TBMListVo::DataSet();
}

void TBookmarkListVo::DoChanged()
{
    FSelection->RowsChanged();
}

} // namespace vorlane
