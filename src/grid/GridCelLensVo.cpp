/*
 * Blocked cell lengths with Fenwick trees over the blocks; see GridCelLensVo.h.
 */
#include "grid/GridCelLensVo.h"

#include "platform/core/Exceptions.h"

#include <algorithm>

namespace vorlane {

// --- Block -----------------------------------------------------------------------------------

std::int64_t TGridCelLensVo::Block::LocalStart(int i) const
{
    if (IsUniform())
        return std::int64_t(i) * UniformLen;
    // The starts are built on the first read after a change, so a run of edits pays for one pass
    // at most. This const method writes the mutable cache, so simultaneous readers of one object
    // need outside locking.
    if (!LocalValid) {
        Local.resize(Lens.size());
        std::int64_t pos = 0;
        for (std::size_t k = 0; k < Lens.size(); ++k) {
            Local[k] = pos;
            pos += Lens[k];
        }
        LocalValid = true;
    }
    return Local[i];
}

void TGridCelLensVo::Block::Materialize()
{
    // Expands to Count entries, so callers must run this before they raise Count. Sum stays right
    // because no length changes.
    if (IsUniform() && Count > 0) {
        Lens.assign(Count, UniformLen);
        LocalValid = false;
    }
}

void TGridCelLensVo::Block::RecalcSum()
{
    // A uniform block derives its sum from Count, so Count has to be final before this call; a
    // mixed block sums Lens instead.
    if (IsUniform()) {
        Sum = std::int64_t(Count) * UniformLen;
        return;
    }
    Sum = 0;
    for (int len : Lens)
        Sum += len;
    LocalValid = false;
}

// --- Lookup ----------------------------------------------------------------------------------

void TGridCelLensVo::CheckIndex(int index) const
{
    if (index < 0 || index >= FCount)
        throw EListError(Format("List index out of bounds (%d)", index));
}

TGridCelLensVo::Location TGridCelLensVo::Locate(int index) const
{
    // Largest k whose first k blocks hold at most index cells: the cell lies in block k.
    int k = 0;
    int acc = 0;
    const int n = int(FBlocks.size());
    // With blocks of 1024, 1024 and 500 cells and index 1500, step 2 is refused (2048 > 1500) and
    // step 1 taken (1024 <= 1500), giving block 1, local 476. An index at or past FCount would run
    // past the last block, so callers check it first.
    for (int step = FTreeStep; step > 0; step >>= 1) {
        if (k + step <= n && acc + FCountTree[k + step] <= index) {
            k += step;
            acc += FCountTree[k];
        }
    }
    return {k, index - acc};
}

std::int64_t TGridCelLensVo::BlockStart(int blockIndex) const
{
    std::int64_t sum = 0;
    // Clearing the lowest set bit visits disjoint ranges: for blockIndex 3 it adds node 3 (block
    // 2) and node 2 (blocks 0 and 1).
    for (int i = blockIndex; i > 0; i -= i & -i)
        sum += FSumTree[i];
    return sum;
}

int TGridCelLensVo::Length(int index) const
{
    CheckIndex(index);
    const Location loc = Locate(index);
    return FBlocks[loc.BlockIndex].LengthAt(loc.Local);
}

std::int64_t TGridCelLensVo::Position(int index) const
{
    // Tested before CheckIndex, which would reject the end position.
    if (index == FCount)
        return FTotal;
    CheckIndex(index);
    const Location loc = Locate(index);
    return BlockStart(loc.BlockIndex) + FBlocks[loc.BlockIndex].LocalStart(loc.Local);
}

int TGridCelLensVo::LastCellStartingAtOrBefore(std::int64_t pos) const
{
    if (FCount == 0 || pos < 0)
        return 0;
    // Besides answering the end case, this guarantees that the search below stops at an existing
    // block.
    if (pos >= FTotal)
        return FCount - 1;
    // Largest k whose first k blocks end at or before pos; block k then has a positive sum
    // and holds the answer.
    int k = 0;
    std::int64_t acc = 0;
    int cells = 0;
    const int n = int(FBlocks.size());
    for (int step = FTreeStep; step > 0; step >>= 1) {
        // Accepting equality steps over blocks of zero total length, so the division by UniformLen
        // below never meets zero.
        if (k + step <= n && acc + FSumTree[k + step] <= pos) {
            k += step;
            acc += FSumTree[k];
            cells += FCountTree[k];
        }
    }
    const Block& b = FBlocks[k];
    const std::int64_t rel = pos - acc;
    int local;
    if (b.IsUniform()) {
        local = int(std::min<std::int64_t>(b.Count - 1, rel / b.UniformLen));
    } else {
        b.LocalStart(0); // builds the local starts
        // Lengths 10, 0, 0, 20 start at 0, 10, 10, 10; for rel 10 upper_bound gives 4, minus one
        // is cell 3, the one with width.
        local = int(std::upper_bound(b.Local.begin(), b.Local.end(), rel) - b.Local.begin()) - 1;
    }
    return cells + local;
}

int TGridCelLensVo::FirstCellStartingAtOrAfter(std::int64_t pos) const
{
    if (pos <= 0 || FCount == 0)
        return 0;
    if (pos > FTotal)
        return FCount;
    // Positions are whole numbers, so the cell after the last one starting at or before pos - 1 is
    // the first at or after pos. With lengths 10, 0, 20, pos 10 gives cell 1 and pos 11 gives 3,
    // the count.
    return LastCellStartingAtOrBefore(pos - 1) + 1;
}

// --- Point update ----------------------------------------------------------------------------

void TGridCelLensVo::AddToSumTree(int blockIndex, std::int64_t delta)
{
    const int n = int(FBlocks.size());
    // Block indices are 0-based and the tree 1-based, hence the + 1. Each step goes to the next
    // larger node whose range includes this block; the count tree is untouched because no cell is
    // added.
    for (int i = blockIndex + 1; i <= n; i += i & -i)
        FSumTree[i] += delta;
    FTotal += delta;
}

void TGridCelLensVo::SetLength(int index, int len)
{
    CheckIndex(index);
    len = std::max(0, len);
    const Location loc = Locate(index);
    Block& b = FBlocks[loc.BlockIndex];
    const int old = b.LengthAt(loc.Local);
    // Returning here also keeps a uniform block compact when the same length is set again.
    if (old == len)
        return;
    // Lens is empty in a uniform block, so it must be filled before the write below. The block
    // then stays mixed even if its lengths become equal again.
    b.Materialize();
    b.Lens[loc.Local] = len;
    b.LocalValid = false;
    b.Sum += len - old;
    AddToSumTree(loc.BlockIndex, len - old);
}

// --- Structure -------------------------------------------------------------------------------

void TGridCelLensVo::RebuildTrees()
{
    const int n = int(FBlocks.size());
    FSumTree.assign(n + 1, 0);
    FCountTree.assign(n + 1, 0);
    FCount = 0;
    FTotal = 0;
    // Node i is complete when the loop reaches it, because smaller nodes have already pushed their
    // sums up; passing it on to its parent j makes the build linear. With four blocks, 1 feeds 2,
    // and 2 and 3 feed 4.
    for (int i = 1; i <= n; ++i) {
        const Block& b = FBlocks[i - 1];
        FSumTree[i] += b.Sum;
        FCountTree[i] += b.Count;
        FCount += b.Count;
        FTotal += b.Sum;
        const int j = i + (i & -i);
        if (j <= n) {
            FSumTree[j] += FSumTree[i];
            FCountTree[j] += FCountTree[i];
        }
    }
    FTreeStep = 1;
    while (FTreeStep * 2 <= n)
        FTreeStep *= 2;
    if (n == 0)
        FTreeStep = 0;
}

int TGridCelLensVo::SplitAt(int index)
{
    // Linear walk: structural changes rebuild the trees anyway, and the trees are stale
    // between two splits of one operation.
    int start = 0;
    for (int bi = 0; bi < int(FBlocks.size()); ++bi) {
        Block& b = FBlocks[bi];
        if (index == start)
            return bi;
        if (index < start + b.Count) {
            const int at = index - start;
            Block tail;
            tail.Count = b.Count - at;
            if (b.IsUniform()) {
                tail.UniformLen = b.UniformLen;
            } else {
                tail.Lens.assign(b.Lens.begin() + at, b.Lens.end());
                // Here at is at least 1, so Lens cannot become empty and make the block look
                // uniform.
                b.Lens.resize(at);
            }
            b.Count = at;
            b.RecalcSum();
            tail.RecalcSum();
            // The insertion may reallocate FBlocks and invalidate b, so both halves are finished
            // first.
            FBlocks.insert(FBlocks.begin() + bi + 1, std::move(tail));
            return bi + 1;
        }
        start += b.Count;
    }
    // An index equal to the cell count lands here, and callers then insert or erase at the end.
    return int(FBlocks.size());
}

void TGridCelLensVo::AppendUniform(std::vector<Block>& blocks, int count, int len)
{
    while (count > 0) {
        const int n = std::min(count, MaxBlockCount);
        Block b;
        b.Count = n;
        b.UniformLen = len;
        b.RecalcSum();
        blocks.push_back(std::move(b));
        count -= n;
    }
}

void TGridCelLensVo::Normalize()
{
    // Drop empty blocks and merge neighbours while they fit into one block, so the block count
    // stays near Count / MaxBlockCount whatever sequence of edits happened.
    std::vector<Block> out;
    out.reserve(FBlocks.size());
    for (Block& b : FBlocks) {
        if (b.Count == 0)
            continue;
        // Afterwards any two neighbours together hold more than MaxBlockCount cells, which bounds
        // the number of blocks.
        if (!out.empty() && out.back().Count + b.Count <= MaxBlockCount) {
            Block& last = out.back();
            if (last.IsUniform() && b.IsUniform() && last.UniformLen == b.UniformLen) {
                last.Count += b.Count;
            } else {
                // Both sides need explicit lengths before joining, and last must expand while
                // Count still excludes the cells of b.
                last.Materialize();
                b.Materialize();
                last.Lens.insert(last.Lens.end(), b.Lens.begin(), b.Lens.end());
                last.Count += b.Count;
            }
            last.RecalcSum();
            continue;
        }
        out.push_back(std::move(b));
    }
    FBlocks = std::move(out);
    RebuildTrees();
}

void TGridCelLensVo::Resize(int count, int len)
{
    count = std::max(0, count);
    len = std::max(0, len);
    if (count < FCount) {
        Delete(count, FCount - count);
        return;
    }
    int add = count - FCount;
    if (add == 0)
        return;
    if (!FBlocks.empty()) {
        Block& last = FBlocks.back();
        // Tops up a matching last block first: with 1000 cells in it and 100 to add, 24 go here
        // and 76 into a new block.
        if (last.IsUniform() && last.UniformLen == len && last.Count < MaxBlockCount) {
            const int take = std::min(add, MaxBlockCount - last.Count);
            last.Count += take;
            last.RecalcSum();
            add -= take;
        }
    }
    AppendUniform(FBlocks, add, len);
    RebuildTrees();
}

void TGridCelLensVo::Insert(int index, int count, int len)
{
    if (count < 0)
        throw Exception(QStringLiteral("ArrayInsertRange: (Amount < 0)"));
    if (index < 0 || index > FCount)
        throw Exception(QStringLiteral("ArrayInsertRange: StartIndex > Length(Extents)"));
    if (count == 0)
        return;
    const int at = SplitAt(index);
    std::vector<Block> added;
    AppendUniform(added, count, std::max(0, len));
    FBlocks.insert(FBlocks.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    Normalize();
}

void TGridCelLensVo::Delete(int index, int count)
{
    if (count < 0)
        throw Exception(QStringLiteral("ArrayDeleteRange: (Amount < 0)"));
    // The sum is widened to 64 bits so that a large count cannot overflow and pass the test.
    if (index < 0 || std::int64_t(index) + count > FCount)
        throw Exception(QStringLiteral("ArrayDeleteRange: StartIndex + Amount > Length(Extents)"));
    if (count == 0)
        return;
    const int first = SplitAt(index);
    // Splitting at the lower index first keeps first valid, since the second split only inserts a
    // block behind it.
    const int last = SplitAt(index + count);
    FBlocks.erase(FBlocks.begin() + first, FBlocks.begin() + last);
    Normalize();
}

void TGridCelLensVo::Move(int from, int to)
{
    CheckIndex(from);
    CheckIndex(to);
    if (from == to)
        return;
    const int len = Length(from);
    // The target index applies to the shortened axis, so the cell ends at to in either direction:
    // moving 0 to 2 in 10, 20, 30, 40 gives 20, 30, 10, 40.
    Delete(from, 1);
    Insert(to, 1, len);
}

void TGridCelLensVo::Fill(int index, int count, int len)
{
    // A negative count is ignored here, whereas Insert and Delete raise.
    if (count <= 0)
        return;
    CheckIndex(index);
    CheckIndex(index + count - 1);
    const int first = SplitAt(index);
    const int last = SplitAt(index + count);
    std::vector<Block> filled;
    AppendUniform(filled, count, std::max(0, len));
    FBlocks.erase(FBlocks.begin() + first, FBlocks.begin() + last);
    FBlocks.insert(FBlocks.begin() + first, std::make_move_iterator(filled.begin()),
                   std::make_move_iterator(filled.end()));
    Normalize();
}

void TGridCelLensVo::Assign(int index, const std::vector<int>& lens)
{
    if (lens.empty())
        return;
    const int count = int(lens.size());
    CheckIndex(index);
    CheckIndex(index + count - 1);
    const int first = SplitAt(index);
    const int last = SplitAt(index + count);
    std::vector<Block> assigned;
    for (int start = 0; start < count; start += MaxBlockCount) {
        const int n = std::min(MaxBlockCount, count - start);
        Block b;
        b.Count = n;
        const auto begin = lens.begin() + start;
        const bool uniform = std::all_of(begin, begin + n, [&](int v) { return v == *begin; });
        // Equal lengths stay compact. A run of equal negative lengths takes the other branch and
        // is stored as explicit zeros.
        if (uniform && *begin >= 0) {
            b.UniformLen = *begin;
        } else {
            b.Lens.reserve(n);
            for (auto it = begin; it != begin + n; ++it)
                b.Lens.push_back(std::max(0, *it));
        }
        b.RecalcSum();
        assigned.push_back(std::move(b));
    }
    // The new blocks hold exactly as many cells as the erased ones, so later cells keep their
    // indices.
    FBlocks.erase(FBlocks.begin() + first, FBlocks.begin() + last);
    FBlocks.insert(FBlocks.begin() + first, std::make_move_iterator(assigned.begin()),
                   std::make_move_iterator(assigned.end()));
    Normalize();
}

std::vector<int> TGridCelLensVo::ToVector() const
{
    std::vector<int> out;
    out.reserve(FCount);
    // Blocks lie in index order, so appending them yields the lengths by cell index, with uniform
    // blocks expanded to one entry per cell.
    for (const Block& b : FBlocks) {
        if (b.IsUniform())
            out.insert(out.end(), b.Count, b.UniformLen);
        else
            out.insert(out.end(), b.Lens.begin(), b.Lens.end());
    }
    return out;
}

} // namespace vorlane
