#pragma once
/*
 * TGridCelLensVo: the lengths of the rolling cells of one grid axis together with their start
 * positions (prefix sums), built for axes of a hundred million cells.
 *
 * Cells are kept in blocks of at most MaxBlockCount cells. A block whose cells all share one
 * length stores only that length; a mixed block stores every length plus its own local prefix
 * sums, recomputed lazily after a change. Two Fenwick trees over the blocks hold the cell counts
 * and the length sums, so one length change costs O(log blocks + block size) and a position or
 * a position-to-cell search costs O(log blocks + log block size). Structural changes (insert,
 * delete, resize) rebuild the trees once, in O(blocks).
 *
 * Invariants: every block holds at least one cell and at most 2 * MaxBlockCount; lengths are
 * never negative, so start positions never decrease along the axis.
 */
#include <cstdint>
#include <vector>

namespace vorlane {

class TGridCelLensVo
{
public:
    static constexpr int MaxBlockCount = 1024;

    TGridCelLensVo() = default;

    int Count() const { return FCount; }
    //! Sum of all lengths: the position just past the last cell.
    std::int64_t Total() const { return FTotal; }

    int Length(int index) const;
    void SetLength(int index, int len);

    //! Start of cell index (0 .. Count; Count gives Total()).
    std::int64_t Position(int index) const;

    //! The last cell whose start is at or before pos (0 when pos lies before every cell), so a
    //! run of zero-length cells at one position resolves to the cell that is actually drawn.
    //! Requires Count() > 0.
    int LastCellStartingAtOrBefore(std::int64_t pos) const;
    //! The first cell whose start is at or after pos; Count() when there is none.
    int FirstCellStartingAtOrAfter(std::int64_t pos) const;

    //! Grows or shrinks at the end; new cells get len.
    void Resize(int count, int len);
    void Insert(int index, int count, int len);
    void Delete(int index, int count);
    //! Takes the cell at from out and puts it back at to; the cells between shift by one.
    void Move(int from, int to);

    //! Bulk paths: one tree rebuild however many cells change.
    void Fill(int index, int count, int len);
    void Assign(int index, const std::vector<int>& lens);
    std::vector<int> ToVector() const;

private:
    struct Block
    {
        int Count = 0;
        int UniformLen = 0;                      // valid while Lens is empty
        std::vector<int> Lens;                   // one entry per cell of a mixed block
        mutable std::vector<std::int64_t> Local; // local starts of a mixed block, lazily built
        mutable bool LocalValid = false;
        std::int64_t Sum = 0;

        bool IsUniform() const { return Lens.empty(); }
        int LengthAt(int i) const { return IsUniform() ? UniformLen : Lens[i]; }
        std::int64_t LocalStart(int i) const;
        void Materialize();
        void RecalcSum();
    };

    struct Location
    {
        int BlockIndex;
        int Local;
    };

    Location Locate(int index) const;
    std::int64_t BlockStart(int blockIndex) const;
    void CheckIndex(int index) const;
    void RebuildTrees();
    void AddToSumTree(int blockIndex, std::int64_t delta);
    //! Splits so that a block boundary falls before index; returns the block starting there.
    int SplitAt(int index);
    static void AppendUniform(std::vector<Block>& blocks, int count, int len);
    void Normalize();

    std::vector<Block> FBlocks;
    std::vector<std::int64_t> FSumTree; // Fenwick, 1-based
    std::vector<int> FCountTree;        // Fenwick, 1-based
    int FTreeStep = 0;                  // highest power of two not above the block count
    int FCount = 0;
    std::int64_t FTotal = 0;
};

} // namespace vorlane
