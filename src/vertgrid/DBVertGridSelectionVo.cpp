/*
 * The vertical grid's selection; see DBVertGridSelectionVo.h.
 */
#include "vertgrid/DBVertGridSelectionVo.h"

#include "vertgrid/DBVertGridsVo.h"

namespace vorlane {

// Holds one kind of selection at a time: a list of field rows, a span of data cells, everything,
// or nothing. Switching kinds goes through SetType, which drops the data of the kinds being left;
// Changed then asks the grid to repaint. Rows are kept as pointers while the span is kept as grid
// row numbers, so the grid must report a row that goes away through RowRemoved.
TDBVertGridSelectionVo::TDBVertGridSelectionVo(TCustomDBVertGridVo* AGrid) : FGrid(AGrid) { }

void TDBVertGridSelectionVo::Changed()
{
    if (FGrid)
        FGrid->update();
}

void TDBVertGridSelectionVo::SetType(TDBVertGridSelectionTypeVo Value)
{
    // Staying within one kind keeps its data, which is what lets SelectRow add a second row to the
    // first.
    if (FSelectionType == Value)
        return;
    if (Value != vgstRowsVo)
        FRows.Clear();
    if (Value != vgstRectangleVo)
        FAnchorRowIndex = FShipRowIndex = -1;
    FSelectionType = Value;
}

bool TDBVertGridSelectionVo::RowSelected(const TFieldRowVo* Row) const
{
    return FSelectionType == vgstAllVo
           || (FSelectionType == vgstRowsVo && FRows.IndexOf(const_cast<TFieldRowVo*>(Row)) >= 0);
}

void TDBVertGridSelectionVo::SelectRow(TFieldRowVo* Row)
{
    if (!Row)
        return;
    SetType(vgstRowsVo);
    if (FRows.IndexOf(Row) < 0)
        FRows.Add(Row);
    Changed();
}

void TDBVertGridSelectionVo::UnselectRow(TFieldRowVo* Row)
{
    if (FSelectionType != vgstRowsVo)
        return;
    FRows.Remove(Row);
    if (FRows.Count() == 0)
        SetType(vgstNonVo);
    Changed();
}

void TDBVertGridSelectionVo::ToggleRow(TFieldRowVo* Row)
{
    if (FSelectionType == vgstRowsVo && FRows.IndexOf(Row) >= 0)
        UnselectRow(Row);
    else
        SelectRow(Row);
}

void TDBVertGridSelectionVo::SelectGridRowRange(int FromGridRow, int ToGridRow)
{
    if (FromGridRow > ToGridRow)
        std::swap(FromGridRow, ToGridRow);
    SetType(vgstRowsVo);
    // FieldRowAt gives null for a category's row, so a range that crosses one picks just the field
    // rows around it.
    for (int r = FromGridRow; r <= ToGridRow; ++r)
        if (TFieldRowVo* row = FGrid->FieldRowAt(r); row && FRows.IndexOf(row) < 0)
            FRows.Add(row);
    // A range over nothing but category rows can leave the list empty, and an empty list must not
    // stay under vgstRowsVo.
    if (FRows.Count() == 0)
        SetType(vgstNonVo);
    Changed();
}

void TDBVertGridSelectionVo::SetRectangle(int AnchorGridRow, int ShipGridRow)
{
    SetType(vgstRectangleVo);
    FAnchorRowIndex = AnchorGridRow;
    FShipRowIndex = ShipGridRow;
    Changed();
}

void TDBVertGridSelectionVo::ExtendRectangle(int AnchorGridRow, int ShipGridRow)
{
    // An existing anchor wins over the argument: with anchor 2 and ship 5, ExtendRectangle(4, 1)
    // keeps anchor 2 and covers rows 1 to 2.
    SetRectangle(FSelectionType == vgstRectangleVo ? FAnchorRowIndex : AnchorGridRow, ShipGridRow);
}

void TDBVertGridSelectionVo::SelectAll()
{
    SetType(vgstAllVo);
    Changed();
}

void TDBVertGridSelectionVo::Clear()
{
    if (FSelectionType == vgstNonVo)
        return;
    SetType(vgstNonVo);
    Changed();
    if (FGrid && FGrid->Options().Contains(dgvhAlwaysShowSelection))
        FGrid->UpdateInplaceEditor();
}

bool TDBVertGridSelectionVo::IsCellSelected(int ACol, int ARow) const
{
    switch (FSelectionType) {
    case vgstAllVo: return FGrid->FieldRowAt(ARow) != nullptr;
    case vgstRowsVo: return FRows.IndexOf(FGrid->FieldRowAt(ARow)) >= 0 && FGrid->FieldRowAt(ARow);
    case vgstRectangleVo: return ACol == FGrid->DataCol() && ARow >= RectTop() && ARow <= RectBottom();
    default: return false;
    }
}

void TDBVertGridSelectionVo::RowRemoved(const TFieldRowVo* Row)
{
    // The list is empty under the rectangle and everything types too, so the result of Remove has
    // to be tested: without it, removing a row would end those selections.
    if (FRows.Remove(const_cast<TFieldRowVo*>(Row)) >= 0 && FRows.Count() == 0)
        SetType(vgstNonVo);
}

} // namespace vorlane
