/*
 * TCustomSpreadGridVo: the cell store, merging and the routing of merged pieces to one paint
 * call; see SpreadGridsVo.h.
 */
#include "editors/SpreadGridsVo.h"

#include "platform/core/Exceptions.h"

#include <QPainter>
#include <algorithm>
#include <functional>

namespace vorlane {

// --- Cells ------------------------------------------------------------------------------------

TSpreadGridCellVo::TSpreadGridCellVo(TCustomSpreadGridVo* AGrid, int ACol, int ARow)
    : FGrid(AGrid), FCol(ACol), FRow(ARow), FMergeRange{ACol, ARow, ACol, ARow}
{
}

TSpreadGridCellVo::~TSpreadGridCellVo() = default;

void TSpreadGridCellVo::SetText(const QString& Value)
{
    // Equal text ends here, so setting the same text again asks for no repaint.
    if (FText == Value)
        return;
    FText = Value;
    // The repaint covers the whole merge holding this cell, because each visible piece of a merge
    // paints the master's content.
    if (FGrid)
        FGrid->InvalidateMergedCell(FCol, FRow);
}

TGridRect TSpreadGridCellVo::MergedRange() const
{
    // Only the master's FMergeRange is kept current. A cell outside a merge builds its rectangle
    // from FCol and FRow, which stays right after Restore has moved the cell without touching its
    // FMergeRange.
    return FMaster ? FMaster->FMergeRange : TGridRect{FCol, FRow, FCol, FRow};
}

// --- Grid -------------------------------------------------------------------------------------

TCustomSpreadGridVo::TCustomSpreadGridVo(QWidget* parent) : TCustomGridVo(parent)
{
    // While the base constructor runs, virtual calls do not reach this class, so the store takes
    // its first size here from the counts the base has set up.
    FStoreCols = FullColCount();
    FStoreRows = FullRowCount();
    FCells.resize(std::size_t(FStoreCols) * std::size_t(FStoreRows));
}

TCustomSpreadGridVo::~TCustomSpreadGridVo() = default;

TSpreadGridCellVo* TCustomSpreadGridVo::FindCell(int ACol, int ARow) const
{
    return InStore(ACol, ARow) ? FCells[std::size_t(SlotOf(ACol, ARow))].get() : nullptr;
}

TSpreadGridCellVo* TCustomSpreadGridVo::Cell(int ACol, int ARow)
{
    if (!InStore(ACol, ARow))
        throw EInvalidOperation(
            QStringLiteral("TCustomSpreadGridVo.Cell: cell (%1, %2) is outside the grid").arg(ACol).arg(ARow));
    std::unique_ptr<TSpreadGridCellVo>& slot = FCells[std::size_t(SlotOf(ACol, ARow))];
    if (!slot) {
        slot = CreateCell(ACol, ARow);
        // A descendant's cell class must still know where it is.
        slot->FGrid = this;
        slot->FCol = ACol;
        slot->FRow = ARow;
        slot->FMergeRange = {ACol, ARow, ACol, ARow};
    }
    return slot.get();
}

std::unique_ptr<TSpreadGridCellVo> TCustomSpreadGridVo::CreateCell(int ACol, int ARow)
{
    return std::make_unique<TSpreadGridCellVo>(this, ACol, ARow);
}

void TCustomSpreadGridVo::ClearCells()
{
    // FMasters holds bare pointers to cells that FCells owns, so both must be emptied together.
    // The slots themselves stay, which keeps the store's size matching FStoreCols and FStoreRows.
    FMasters.clear();
    for (auto& slot : FCells)
        slot.reset();
    update();
}

// --- Merging ----------------------------------------------------------------------------------

namespace {

//! 0 fixed, 1 rolling, 2 contra.
int ZoneOf(const TGridAxisDataVo& axis, int index)
{
    // CelCount includes the fixed cells: with 1 fixed and a CelCount of 10, index 0 is zone 0, 1
    // to 9 are zone 1, and 10 onwards is zone 2.
    if (index < axis.FixedCelCount())
        return 0;
    return index < axis.CelCount() ? 1 : 2;
}

bool Meets(const TGridRect& a, const TGridRect& b)
{
    // Both ends are inclusive: columns 1-2 and 2-3 meet in column 2, while 1-2 and 3-4 do not.
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

} // namespace

bool TCustomSpreadGridVo::ValidRange(const TGridRect& r) const
{
    // Against the grid's counts, which lead the store while it is being rebuilt.
    if (r.Left > r.Right || r.Top > r.Bottom || r.Left < 0 || r.Top < 0 || r.Right >= FullColCount()
        || r.Bottom >= FullRowCount())
        return false;
    // Zones follow one another in index order, so equal zones at both ends mean that everything
    // between lies in the same zone.
    return ZoneOf(*HorzAxis(), r.Left) == ZoneOf(*HorzAxis(), r.Right)
           && ZoneOf(*VertAxis(), r.Top) == ZoneOf(*VertAxis(), r.Bottom);
}

void TCustomSpreadGridVo::CheckRange(const TGridRect& r) const
{
    if (!ValidRange(r))
        throw EInvalidOperation(QStringLiteral("TCustomSpreadGridVo.MergeCells: cells (%1, %2) - (%3, %4) are not "
                                               "one range of one zone of the grid")
                                    .arg(r.Left)
                                    .arg(r.Top)
                                    .arg(r.Right)
                                    .arg(r.Bottom));
}

void TCustomSpreadGridVo::MergeCells(const TGridRect& ARange)
{
    CheckRange(ARange);
    // This runs after the check, so a refused range leaves existing merges alone, and before the
    // new links are set, so that no cell belongs to two merges.
    UnmergeCells(ARange);
    if (ARange.Left == ARange.Right && ARange.Top == ARange.Bottom)
        return;
    // A merge creates an object for every cell it covers, six for a 3 by 2 range. The master
    // points to itself too, which makes Merged() true for it.
    TSpreadGridCellVo* master = Cell(ARange.Left, ARange.Top);
    for (int row = ARange.Top; row <= ARange.Bottom; ++row)
        for (int col = ARange.Left; col <= ARange.Right; ++col)
            Cell(col, row)->FMaster = master;
    master->FMergeRange = ARange;
    FMasters.push_back(master);
    InvalidateMergedCell(ARange.Left, ARange.Top);
}

void TCustomSpreadGridVo::Unmerge(TSpreadGridCellVo* Master)
{
    // A copy is needed because the master's range is reset below.
    const TGridRect r = Master->FMergeRange;
    // The repaint must be requested while the links still exist; afterwards MergedRange would
    // yield the corner cell alone.
    InvalidateMergedCell(r.Left, r.Top);
    for (int row = r.Top; row <= r.Bottom; ++row)
        for (int col = r.Left; col <= r.Right; ++col)
            if (TSpreadGridCellVo* c = FindCell(col, row))
                c->FMaster = nullptr;
    Master->FMergeRange = {Master->FCol, Master->FRow, Master->FCol, Master->FRow};
    FMasters.erase(std::remove(FMasters.begin(), FMasters.end(), Master), FMasters.end());
}

void TCustomSpreadGridVo::UnmergeCells(const TGridRect& ARange)
{
    // Unmerge erases from FMasters, so the affected masters are gathered first rather than undone
    // while iterating over that list.
    std::vector<TSpreadGridCellVo*> met;
    for (TSpreadGridCellVo* m : FMasters)
        if (Meets(m->FMergeRange, ARange))
            met.push_back(m);
    for (TSpreadGridCellVo* m : met)
        Unmerge(m);
}

void TCustomSpreadGridVo::UnmergeAll()
{
    while (!FMasters.empty())
        Unmerge(FMasters.back());
}

TGridRect TCustomSpreadGridVo::MergedRange(int ACol, int ARow) const
{
    if (const TSpreadGridCellVo* c = FindCell(ACol, ARow))
        return c->MergedRange();
    return {ACol, ARow, ACol, ARow};
}

TGridCoord TCustomSpreadGridVo::MasterCoord(int ACol, int ARow) const
{
    const TGridRect r = MergedRange(ACol, ARow);
    return {r.Left, r.Top};
}

QRect TCustomSpreadGridVo::MergedCellRect(int ACol, int ARow)
{
    const TGridRect r = MergedRange(ACol, ARow);
    return BoxRect(r.Left, r.Top, r.Right, r.Bottom, false);
}

TGridCoord TCustomSpreadGridVo::MergedMouseCoord(int X, int Y)
{
    const TGridCoord c = MouseCoord(X, Y);
    if (c.X < 0 || c.Y < 0)
        return c;
    return MasterCoord(c.X, c.Y);
}

void TCustomSpreadGridVo::InvalidateMergedCell(int ACol, int ARow)
{
    TGridRect r = MergedRange(ACol, ARow);
    // During a count change a merge can still reach past the new counts: with columns 3-6 and only
    // 5 columns left, Right becomes 4.
    r.Right = std::min(r.Right, FullColCount() - 1);
    r.Bottom = std::min(r.Bottom, FullRowCount() - 1);
    const QRect box = BoxRect(r.Left, r.Top, r.Right, r.Bottom, true);
    if (!box.isEmpty())
        update(box);
}

// --- Structure changes ------------------------------------------------------------------------

void TCustomSpreadGridVo::Restore(const std::function<bool(const TGridRect&)>& Cut,
                                  const std::function<bool(int&, int&)>& Remap)
{
    // Cut merges are undone while the old store and its dimensions are in place, since Unmerge
    // finds the cells through them.
    std::vector<TSpreadGridCellVo*> cut;
    for (TSpreadGridCellVo* m : FMasters)
        if (Cut(m->FMergeRange))
            cut.push_back(m);
    for (TSpreadGridCellVo* m : cut)
        Unmerge(m);
    std::vector<std::unique_ptr<TSpreadGridCellVo>> old = std::move(FCells);
    // The dimensions must change before any cell is placed, because SlotOf depends on FStoreCols:
    // column 2, row 3 is slot 17 with 5 columns but slot 20 with 6.
    FStoreCols = FullColCount();
    FStoreRows = FullRowCount();
    FCells.clear();
    FCells.resize(std::size_t(FStoreCols) * std::size_t(FStoreRows));
    for (auto& cell : old) {
        if (!cell)
            continue;
        int col = cell->FCol;
        int row = cell->FRow;
        // A skipped cell stays in old and is freed on return. Cut must therefore have undone any
        // merge it belonged to, or FMasters and FMaster would keep dangling pointers.
        if (!Remap(col, row) || !InStore(col, row))
            continue;
        cell->FCol = col;
        cell->FRow = row;
        // Kept merges lie wholly outside what moved, so their cells keep their coordinates.
        FCells[std::size_t(SlotOf(col, row))] = std::move(cell);
    }
}

void TCustomSpreadGridVo::CellCountsChanged(TGridAxisDataVo& axis)
{
    // Existing merges force a rebuild even when the totals are unchanged, since a shifted zone
    // boundary alone can make a merge invalid.
    if (FullColCount() != FStoreCols || FullRowCount() != FStoreRows || !FMasters.empty())
        Restore([this](const TGridRect& r) { return !ValidRange(r); }, [](int&, int&) { return true; });
    TCustomGridVo::CellCountsChanged(axis);
}

void TCustomSpreadGridVo::CelMoved(TGridAxisDataVo& axis, int fromIndex, int toIndex)
{
    const bool cols = &axis == HorzAxis();
    const int lo = std::min(fromIndex, toIndex);
    const int hi = std::max(fromIndex, toIndex);
    // Gives the new index of a column or row. Moving 2 to 5 turns 2, 3, 4, 5 into 5, 2, 3, 4;
    // moving 5 to 2 turns them into 3, 4, 5, 2.
    auto moved = [=](int i) {
        if (i == fromIndex)
            return toIndex;
        if (fromIndex < i && i <= toIndex)
            return i - 1;
        if (toIndex <= i && i < fromIndex)
            return i + 1;
        return i;
    };
    Restore(
        [=](const TGridRect& r) {
            // Any merge touching the span from lo to hi is undone, even one that would shift as a
            // block, because Restore does not remap FMergeRange. For a move from 2 to 5, a merge
            // over 5-6 goes and one over 6-7 stays.
            const int a = cols ? r.Left : r.Top;
            const int b = cols ? r.Right : r.Bottom;
            return a <= hi && lo <= b;
        },
        [=](int& col, int& row) {
            (cols ? col : row) = moved(cols ? col : row);
            return true;
        });
    TCustomGridVo::CelMoved(axis, fromIndex, toIndex);
}

// --- Painting ---------------------------------------------------------------------------------

QString TCustomSpreadGridVo::CellLabel(int ACol, int ARow)
{
    // FindCell keeps painting from creating objects for cells nobody has asked for.
    const TSpreadGridCellVo* c = FindCell(ACol, ARow);
    return c ? c->Text() : QString();
}

void TCustomSpreadGridVo::DrawCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    const TSpreadGridCellVo* c = FindCell(ACol, ARow);
    if (!c || !c->Merged()) {
        DrawSpreadCell(p, ACol, ARow, ARect, AState);
        return;
    }
    const TGridRect r = c->MergedRange();
    const QRect whole = BoxRect(r.Left, r.Top, r.Right, r.Bottom, false);
    if (whole.isEmpty())
        return;
    p.save();
    // Intersecting keeps the clip already set on the painter, and save and restore confine the
    // change to this piece.
    p.setClipRect(ARect, Qt::IntersectClip);
    // The state is the master's, not the AState of this piece, so all pieces of a merge are drawn
    // alike.
    DrawSpreadCell(p, r.Left, r.Top, whole, CellDrawState(r.Left, r.Top));
    p.restore();
}

void TCustomSpreadGridVo::DrawSpreadCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    // The base must be named explicitly: a virtual DrawCell call would lead a merged cell straight
    // back here without end.
    TCustomGridVo::DrawCell(p, ACol, ARow, ARect, AState);
}

} // namespace vorlane
