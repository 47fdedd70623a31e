#pragma once
/*
 * TDBVertGridSelectionVo: what is selected in a vertical grid besides the current cell — a
 * set of field rows (picked in the label column), a rectangle of data cells from an anchor row
 * to a moving end row (the "ship"), or everything.
 * Invariants: the type is vgstNonVo exactly when nothing is selected; the row list holds only
 * rows of the grid (a row leaving the grid leaves the list); the anchor and the ship are grid
 * rows, both -1 outside the rectangle type. Every change repaints the grid.
 */
#include "common/VorlaneVCL.h"
#include "vertgrid/DBVertGridTypesVo.h"

namespace vorlane {

class TCustomDBVertGridVo;
class TFieldRowVo;

//! Selected rows in the order they were picked (not owned).
class TFieldRowSelectionListVo : public TPointerListVo<TFieldRowVo>
{
};

class TDBVertGridSelectionVo
{
public:
    explicit TDBVertGridSelectionVo(TCustomDBVertGridVo* AGrid);
    TDBVertGridSelectionVo(const TDBVertGridSelectionVo&) = delete;
    TDBVertGridSelectionVo& operator=(const TDBVertGridSelectionVo&) = delete;

    TDBVertGridSelectionTypeVo SelectionType() const { return FSelectionType; }
    const TFieldRowSelectionListVo& Rows() const { return FRows; }
    int AnchorRowIndex() const { return FAnchorRowIndex; }
    int ShipRowIndex() const { return FShipRowIndex; }

    // --- Rows ----------------------------------------------------------------------------------
    bool RowSelected(const TFieldRowVo* Row) const;
    void SelectRow(TFieldRowVo* Row);
    void UnselectRow(TFieldRowVo* Row);
    void ToggleRow(TFieldRowVo* Row);
    //! Selects the field rows of the grid rows From..To (either order) besides the selected ones.
    void SelectGridRowRange(int FromGridRow, int ToGridRow);

    // --- Rectangle -----------------------------------------------------------------------------
    //! The data cells of grid rows Anchor..Ship (either order).
    void SetRectangle(int AnchorGridRow, int ShipGridRow);
    //! Moves the ship (starting the rectangle at Anchor when there is none).
    void ExtendRectangle(int AnchorGridRow, int ShipGridRow);
    int RectTop() const { return std::min(FAnchorRowIndex, FShipRowIndex); }
    int RectBottom() const { return std::max(FAnchorRowIndex, FShipRowIndex); }

    // --- Everything ----------------------------------------------------------------------------
    void SelectAll();

    //! Back to none: no rows, anchor and ship -1; repaints (and shows the editor again with
    //! always-show-selection).
    void Clear();
    //! Whether a cell is drawn selected: a selected row's label and data cells, a data cell in
    //! the rectangle, every cell with vgstAllVo.
    bool IsCellSelected(int ACol, int ARow) const;
    //! A row left the grid.
    void RowRemoved(const TFieldRowVo* Row);

private:
    void SetType(TDBVertGridSelectionTypeVo Value);
    void Changed();

    TCustomDBVertGridVo* FGrid;
    TDBVertGridSelectionTypeVo FSelectionType = vgstNonVo;
    TFieldRowSelectionListVo FRows;
    int FAnchorRowIndex = -1;
    int FShipRowIndex = -1;
};

} // namespace vorlane
