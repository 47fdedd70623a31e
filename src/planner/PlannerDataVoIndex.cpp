/*
 * The period index of the planner data source; see PlannerDataVo_p.h.
 */
#include "planner/PlannerDataVo_p.h"

#include "planner/PlannerDataVo.h"

#include <algorithm>

namespace vorlane {

namespace {

// Only the start is compared, so a probe entry with just a start, a zero end and a null item is
// enough for the binary searches below.
template <typename E>
bool StartsBefore(const E& A, const E& B)
{
    return A.Start < B.Start;
}

} // namespace

void TPlannerItemIndexVo::Block::RecalcMaxEnd()
{
    // Seeding with a real end instead of 0 keeps the maximum right when every end is negative.
    MaxEnd = Entries.empty() ? 0 : Entries.front().End;
    for (const Entry& E : Entries)
        MaxEnd = std::max(MaxEnd, E.End);
}

// The times are copied, so a later change to the item does not reach the index until Update is
// called.
TPlannerItemIndexVo::Entry TPlannerItemIndexVo::EntryOf(TPlannerDataItemVo* Item)
{
    return {Item->StartTime(), Item->EndTime(), Item};
}

void TPlannerItemIndexVo::Clear()
{
    FBlocks.clear();
    FPending.clear();
    FCount = 0;
    FMaxDuration = 0;
}

// Pending entries are counted as they stand, without sorting them in.
int TPlannerItemIndexVo::Count() const
{
    return int(FCount + FPending.size());
}

// Only queues the entry; the methods that search the blocks call Flush first.
void TPlannerItemIndexVo::Add(TPlannerDataItemVo* Item)
{
    FPending.push_back(EntryOf(Item));
}

void TPlannerItemIndexVo::Flush() const
{
    if (FPending.empty())
        return;
    // Many additions at once (a load) are sorted in one go; a few go in one by one.
    if (FPending.size() > 64 && FPending.size() * 8 > FCount) {
        // With 65 pending, 519 indexed entries lead here (520 > 519), while 520 take the
        // one-by-one path. Rebuild empties the pending list itself.
        Rebuild();
        return;
    }
    for (const Entry& E : FPending)
        InsertEntry(E);
    FPending.clear();
}

// Besides Clear, this is the only place where FMaxDuration can shrink, as it is recomputed from
// all entries.
void TPlannerItemIndexVo::Rebuild() const
{
    std::vector<Entry> All;
    All.reserve(FCount + FPending.size());
    for (const Block& B : FBlocks)
        All.insert(All.end(), B.Entries.begin(), B.Entries.end());
    All.insert(All.end(), FPending.begin(), FPending.end());
    FPending.clear();
    // Stable: equal starts keep the order in which the items came.
    std::stable_sort(All.begin(), All.end(), StartsBefore<Entry>);
    FBlocks.clear();
    FMaxDuration = 0;
    // Blocks are cut at BlockSize, half of what InsertEntry tolerates, which leaves room for
    // insertions before a split.
    for (std::size_t First = 0; First < All.size(); First += BlockSize) {
        Block B;
        B.Entries.assign(All.begin() + std::ptrdiff_t(First),
                         All.begin() + std::ptrdiff_t(std::min(All.size(), First + BlockSize)));
        B.RecalcMaxEnd();
        for (const Entry& E : B.Entries)
            FMaxDuration = std::max(FMaxDuration, E.End - E.Start);
        FBlocks.push_back(std::move(B));
    }
    FCount = All.size();
}

void TPlannerItemIndexVo::InsertEntry(const Entry& E) const
{
    FMaxDuration = std::max(FMaxDuration, E.End - E.Start);
    ++FCount;
    if (FBlocks.empty()) {
        FBlocks.push_back(Block{{E}, E.End});
        return;
    }
    // The last block that starts at or before the entry (the first one for an earlier entry).
    auto It = std::upper_bound(FBlocks.begin(), FBlocks.end(), E.Start,
                               [](TDateTime T, const Block& B) { return T < B.Entries.front().Start; });
    // With blocks starting at 10, 20 and 30, an entry at 25 goes into the second; one at 5 goes
    // into the first and becomes its new front.
    Block& B = It == FBlocks.begin() ? FBlocks.front() : *(It - 1);
    // Inserting after equal starts keeps arrival order, as the stable sort in Rebuild does.
    B.Entries.insert(std::upper_bound(B.Entries.begin(), B.Entries.end(), E, StartsBefore<Entry>), E);
    B.MaxEnd = std::max(B.MaxEnd, E.End);
    if (B.Entries.size() <= 2 * BlockSize)
        return;
    // The position is taken before the insertion below, which may move the blocks and leave B
    // dangling.
    const std::size_t Index = std::size_t(&B - FBlocks.data());
    Block Tail;
    Tail.Entries.assign(B.Entries.begin() + std::ptrdiff_t(BlockSize), B.Entries.end());
    B.Entries.resize(BlockSize);
    B.RecalcMaxEnd();
    Tail.RecalcMaxEnd();
    FBlocks.insert(FBlocks.begin() + std::ptrdiff_t(Index + 1), std::move(Tail));
}

// Finds the first block whose last start is at or after ATime, or the block count if there is
// none. With last starts 19, 29 and 39, time 25 gives 1. It relies on no block being empty.
std::size_t TPlannerItemIndexVo::FirstBlockReaching(TDateTime ATime) const
{
    auto It = std::lower_bound(FBlocks.begin(), FBlocks.end(), ATime,
                               [](const Block& B, TDateTime T) { return B.Entries.back().Start < T; });
    return std::size_t(It - FBlocks.begin());
}

// Start must be exactly the start stored in the index, not one the item has been given since.
// Equal starts may span several blocks, so the search goes on until a block begins later. An item
// that isn't found changes nothing. FMaxDuration is not lowered, which only makes later overlap
// scans start earlier than needed.
void TPlannerItemIndexVo::Remove(TPlannerDataItemVo* Item, TDateTime Start)
{
    Flush();
    for (std::size_t I = FirstBlockReaching(Start); I < FBlocks.size(); ++I) {
        Block& B = FBlocks[I];
        if (B.Entries.front().Start > Start)
            return;
        auto It = std::lower_bound(B.Entries.begin(), B.Entries.end(), Entry{Start, 0, nullptr}, StartsBefore<Entry>);
        for (; It != B.Entries.end() && It->Start == Start; ++It) {
            if (It->Item != Item)
                continue;
            B.Entries.erase(It);
            --FCount;
            if (B.Entries.empty())
                FBlocks.erase(FBlocks.begin() + std::ptrdiff_t(I));
            else
                B.RecalcMaxEnd();
            return;
        }
    }
}

// The entry can go straight into the blocks because Remove has already flushed. An item that was
// not indexed is simply added.
void TPlannerItemIndexVo::Update(TPlannerDataItemVo* Item, TDateTime OldStart)
{
    Remove(Item, OldStart);
    InsertEntry(EntryOf(Item));
}

// Both bounds are exclusive: for 10 to 11, an item from 9 to 10 or from 11 to 12 is not reported.
// Proc must not change the index, since the loop holds references into its blocks.
void TPlannerItemIndexVo::ForEachOverlapping(TDateTime AStart, TDateTime AEnd,
                                             const std::function<void(TPlannerDataItemVo*)>& Proc) const
{
    Flush();
    // Nothing that starts before AStart - MaxDuration can still run at AStart.
    const TDateTime Earliest = AStart - FMaxDuration;
    for (std::size_t I = FirstBlockReaching(Earliest); I < FBlocks.size(); ++I) {
        const Block& B = FBlocks[I];
        if (B.Entries.front().Start >= AEnd)
            return;
        // A long item elsewhere can push Earliest far back; MaxEnd lets whole blocks that are over
        // by AStart be skipped.
        if (B.MaxEnd <= AStart)
            continue;
        auto It = std::lower_bound(B.Entries.begin(), B.Entries.end(), Entry{Earliest, 0, nullptr},
                                   StartsBefore<Entry>);
        for (; It != B.Entries.end() && It->Start < AEnd; ++It)
            if (It->End > AStart)
                Proc(It->Item);
    }
}

TPlannerDataItemVo* TPlannerItemIndexVo::FirstAtOrAfter(TDateTime ATime) const
{
    Flush();
    const std::size_t I = FirstBlockReaching(ATime);
    if (I == FBlocks.size())
        return nullptr;
    const Block& B = FBlocks[I];
    // The search cannot run off the end, because this block's last start is at or after ATime.
    return std::lower_bound(B.Entries.begin(), B.Entries.end(), Entry{ATime, 0, nullptr}, StartsBefore<Entry>)->Item;
}

TPlannerDataItemVo* TPlannerItemIndexVo::LastBefore(TDateTime ATime) const
{
    Flush();
    const std::size_t I = FirstBlockReaching(ATime);
    // Either the block that reaches ATime holds earlier entries, or the one before ends before it.
    if (I < FBlocks.size()) {
        const Block& B = FBlocks[I];
        auto It = std::lower_bound(B.Entries.begin(), B.Entries.end(), Entry{ATime, 0, nullptr}, StartsBefore<Entry>);
        if (It != B.Entries.begin())
            return (It - 1)->Item;
    }
    // Reached when the block found has no earlier entry or when all blocks start and end before
    // ATime; an empty index gives I == 0 and so null.
    return I == 0 ? nullptr : FBlocks[I - 1].Entries.back().Item;
}

} // namespace vorlane
