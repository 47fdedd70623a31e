/*
 * Place boxes inside cells and the cache of the visible cells' boxes. Boxes are built lazily per
 * cell, so a grid that never asks for them pays nothing.
 */
#include "dbaxisgrid/InCellPlaceBoxVo.h"

namespace vorlane {

TInCellPlaceBoxVo* TInCellPlaceBoxVo::AddChild(const QRect& AAreaRect, QObject* AControl)
{
    FChildren.push_back(std::make_unique<TInCellPlaceBoxVo>(AAreaRect, AControl));
    // The back pointer is plain because the parent owns the child and so outlives it.
    FChildren.back()->FParent = this;
    return FChildren.back().get();
}

// Children are tried in the order they were added, so where two overlap the earlier one wins. The
// box's own rectangle is not tested.
TInCellPlaceBoxVo* TInCellPlaceBoxVo::GetChildAtPos(const QPoint& Pos) const
{
    for (const auto& child : FChildren)
        if (child->FAreaRect.contains(Pos)) {
            TInCellPlaceBoxVo* inner = child->GetChildAtPos(Pos);
            return inner ? inner : child.get();
        }
    return nullptr;
}

TInCellPlaceBoxVo* TInCellPlaceBoxVo::FindChildBoxByControl(const QObject* AControl)
{
    if (!AControl)
        return nullptr;
    if (FControl.data() == AControl)
        return this;
    for (const auto& child : FChildren)
        if (TInCellPlaceBoxVo* found = child->FindChildBoxByControl(AControl))
            return found;
    return nullptr;
}

void TCellPlaceBoxVisibleListVo::SetSize(int Cols, int Rows)
{
    Cols = std::max(0, Cols);
    Rows = std::max(0, Rows);
    // An unchanged size keeps the cached boxes, so repeated calls cost no rebuild.
    if (Cols == FCols && Rows == FRows)
        return;
    FCols = Cols;
    FRows = Rows;
    FValid = false;
}

void TCellPlaceBoxVisibleListVo::Rebuild()
{
    // Destroys the old boxes, so pointers handed out by Box end here, not at Invalidate, which
    // only clears the flag. The new slots start null.
    FBoxes.clear();
    FBoxes.resize(size_t(FCols) * size_t(FRows));
    FValid = true;
}

TInCellPlaceBoxVo* TCellPlaceBoxVisibleListVo::Box(int VisCol, int VisRow)
{
    if (VisCol < 0 || VisRow < 0 || VisCol >= FCols || VisRow >= FRows)
        return nullptr;
    if (!FValid)
        Rebuild();
    // With 4 rows, column 2 and row 1 give slot 2 * 4 + 1 = 9.
    std::unique_ptr<TInCellPlaceBoxVo>& slot = FBoxes[size_t(VisCol) * size_t(FRows) + size_t(VisRow)];
    if (!slot) {
        slot = std::make_unique<TInCellPlaceBoxVo>();
        if (FBuild)
            FBuild(VisCol, VisRow, *slot);
    }
    return slot.get();
}

} // namespace vorlane
