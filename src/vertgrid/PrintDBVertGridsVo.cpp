/*
 * Printing the vertical grid's card; see PrintDBVertGridsVo.h.
 */
#include "vertgrid/PrintDBVertGridsVo.h"

#include "common/VorlaneVCL.h"
#include "grid/ImagePlacementVo.h"
#include "platform/core/Exceptions.h"
#include "vertgrid/DBVertGridsVo.h"

#include <QPainter>
#include <cmath>

namespace vorlane {

TCustomDBVertGridPrintServiceVo::TCustomDBVertGridPrintServiceVo(QObject* AOwner) : TBaseGridPrintServiceVo(AOwner) { }

QPaintDevice* TCustomDBVertGridPrintServiceVo::ControlCanvas() const
{
    return FGrid.data();
}

void TCustomDBVertGridPrintServiceVo::CheckGrid() const
{
    if (!FGrid)
        throw Exception(QStringLiteral("TPrintDBVertGridVo.Grid property is not assigned"));
}

// The check comes before the base class starts its work, so a missing grid raises the exception
// before any printing begins.
void TCustomDBVertGridPrintServiceVo::PrintTo(TVirtualPrinter* VPrinter)
{
    CheckGrid();
    TBaseGridPrintServiceVo::PrintTo(VPrinter);
}

// Sets up the mapping that PrintCellData() reverses: printed column 0 is FFirstGridCol and printed
// row 0 is the grid's first data row. With LabelCol() 0 and DataCol() 1 two widths are stored;
// with LabelCol() -1 just the data column is. Both lists are cleared first, so a repeated call
// does not add to old sizes.
void TCustomDBVertGridPrintServiceVo::InitColWidthsAndRowHeights()
{
    CheckGrid();
    TCustomDBVertGridVo& grid = *FGrid;
    FFirstGridCol = grid.LabelCol() >= 0 ? grid.LabelCol() : grid.DataCol();
    ColWidths.clear();
    for (int col = FFirstGridCol; col <= grid.DataCol(); ++col)
        ColWidths.push_back(int(std::lround(grid.ColWidths(col) * ScaleX())));
    RowHeights.clear();
    for (int row = grid.FirstDataRow(); row < grid.FirstDataRow() + grid.CardRowCount(); ++row)
        RowHeights.push_back(int(std::lround(grid.RowHeights(row) * ScaleY())));
    // Two screen pixels in printer units: a ScaleX() of 6 gives 12. The horizontal scale serves
    // the vertical padding as well.
    FPadding = int(std::lround(2 * ScaleX()));
}

// Cell and side are ignored, so every line gets the same pen width and colour.
void TCustomDBVertGridPrintServiceVo::GetCellLineParams(int, int, TCellSideVo, bool& HasLine, int& LineWidth,
                                                        TColor& LineColor)
{
    HasLine = true;
    LineWidth = PenW();
    LineColor = FGrid ? FGrid->GridLineColors()->DataHorzColor() : clGray;
}

// Only fonts sized in pixels need scaling: 16 pixels at a ScaleY() of 6 become 96. For a font set
// in points pixelSize() is -1, and it is returned unchanged because Qt sizes it by the device's
// resolution.
QFont TCustomDBVertGridPrintServiceVo::PrinterFont(const QFont& ScreenFont) const
{
    QFont font = ScreenFont;
    if (font.pixelSize() > 0)
        font.setPixelSize(int(std::lround(font.pixelSize() * ScaleY())));
    return font;
}

// Black-and-white printing leaves the paper bare. The grid is needed as well, since its palette is
// used to resolve the colour.
void TCustomDBVertGridPrintServiceVo::FillBackground(const QRect& ARect, TColor Color)
{
    if (ColorSchema() == pcsBlackAndWhiteVo || !FGrid)
        return;
    QColor color = ColorToQColor(Color, FGrid->palette());
    if (ColorSchema() == pcsAdaptedColorVo)
        color = AdaptedGreyVo(color);
    Canvas()->fillRect(ARect, color);
}

// Text prints in black whatever the colour schema. Wrapped text gets no ellipsis; single-line text
// does. With FPadding 12 the text starts 12 in from the left and 6 from the top, and stops 12
// short of the right.
void TCustomDBVertGridPrintServiceVo::PrintText(const QRect& ARect, const QString& Text, const QFont& Font,
                                                TAlignment Alignment, bool WordWrap)
{
    if (Text.isEmpty())
        return;
    QPainter& canvas = *Canvas();
    canvas.setFont(PrinterFont(Font));
    canvas.setPen(Qt::black);
    TDrawTextParamsVo params;
    params.Alignment = Alignment;
    params.Layout = tlTop;
    params.Wrap = WordWrap ? twWordBreakVo : twSingleLineVo;
    params.EndEllipsis = !WordWrap;
    DrawTextVo(canvas, Text, ARect.adjusted(FPadding, FPadding / 2, -FPadding, 0), params);
}

void TCustomDBVertGridPrintServiceVo::PrintCellData(int ACol, int ARow, const QRect& ARect)
{
    const int gridCol = FFirstGridCol + ACol;
    const int gridRow = FGrid->FirstDataRow() + ARow;
    // Tested before the columns, because a category row fills both the label and the data column.
    // PrintCategoryCell() takes the printed column but the grid's row.
    if (FGrid->CategoryNodeAt(gridRow))
        PrintCategoryCell(ACol, gridRow, ARect);
    else if (gridCol == FGrid->LabelCol())
        PrintLabelCell(gridRow, ARect);
    else
        PrintDataCell(gridRow, ARect);
}

void TCustomDBVertGridPrintServiceVo::PrintLabelCell(int ARow, const QRect& ARect)
{
    TFieldRowVo* row = FGrid->FieldRowAt(ARow);
    if (!row)
        return;
    TRowLabelVo* label = row->RowLabel();
    // The whole cell is filled before the text is indented, so the indent area has the label's
    // colour too.
    FillBackground(ARect, label->Color());
    const int indent = int(std::lround(FGrid->LabelTreeIndent(ARow) * ScaleX()));
    PrintText(ARect.adjusted(indent, 0, 0, 0), label->Caption(), label->Font(), label->Alignment(),
              FGrid->RowsDefValues()->RowLabel()->WordWrap());
}

// Reads the value through the row itself, so the grid's current data is what gets printed. A grid
// row without a field row leaves the cell blank.
void TCustomDBVertGridPrintServiceVo::PrintDataCell(int ARow, const QRect& ARect)
{
    TFieldRowVo* row = FGrid->FieldRowAt(ARow);
    if (!row)
        return;
    QPainter& canvas = *Canvas();
    switch (row->GetBarType()) {
    case ctGraphicData: {
        const TGraphicVo picture = row->GetPictureFromBlobField();
        if (!picture.IsEmpty())
            canvas.drawImage(GetDestRectVo(picture.Image.size(),
                                           ARect.adjusted(FPadding, FPadding, -FPadding, -FPadding), ipReduceFitVo),
                             picture.Image);
        return;
    }
    case ctCheckboxes: {
        // The box shrinks with a low row. At ScaleY() 6 and FPadding 12 a tall row gives 66 - 12 =
        // 54, a row 40 high gives 28.
        const int side = std::min(ARect.height(), int(std::lround(11 * ScaleY()))) - FPadding;
        const QRect box(ARect.left() + FPadding, ARect.top() + (ARect.height() - side) / 2, side, side);
        // At least 1, because a QPen of width 0 is a cosmetic pen that ignores scaling.
        canvas.setPen(QPen(Qt::black, std::max(1, PenW())));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(box);
        const Qt::CheckState state = row->GetCheckboxState();
        if (state == Qt::Checked) {
            // The tick is two strokes meeting at the bottom centre, inset by a fifth of the side.
            // An unchecked box stays empty.
            canvas.drawLine(box.left() + side / 5, box.center().y(), box.center().x(), box.bottom() - side / 5);
            canvas.drawLine(box.center().x(), box.bottom() - side / 5, box.right() - side / 5, box.top() + side / 5);
        } else if (state == Qt::PartiallyChecked) {
            canvas.fillRect(box.adjusted(side / 4, side / 4, -side / 4, -side / 4), Qt::gray);
        }
        return;
    }
    default: PrintText(ARect, row->DisplayText(), FGrid->DataFont(row), row->Alignment(), row->WordWrap()); return;
    }
}

void TCustomDBVertGridPrintServiceVo::PrintCategoryCell(int ACol, int ARow, const QRect& ARect)
{
    TDBVertGridCategoryTreeNodeVo* node = FGrid->CategoryNodeAt(ARow);
    FillBackground(ARect, FGrid->RowCategories()->ActualColor());
    // The caption runs over the whole row: every cell prints its part, measured from the row's
    // first printed cell.
    int left = ARect.left();
    if (ACol > FPageStartCol)
        left = PageCellRect(FPageStartCol, ARow - FGrid->FirstDataRow()).left();
    const int indent = int(
        std::lround((FGrid->LabelTreeIndent(ARow) + FGrid->GetCellTreeElmentsAreaWidth()) * ScaleX()));
    QPainter& canvas = *Canvas();
    // PrintText() changes font and pen, and the clip below must not outlast this cell; restore()
    // undoes all three. Intersecting keeps any clip already set on the page.
    canvas.save();
    canvas.setClipRect(ARect, Qt::IntersectClip);
    // QRect::right() is left + width - 1, hence the + 1. With left 100, indent 20 and ARect ending
    // at 699 the width is 580, so the text area covers 120 to 699.
    PrintText(QRect(left + indent, ARect.top(), ARect.right() - left - indent + 1, ARect.height()), node->DisplayText(),
              FGrid->RowCategories()->Font(), taLeftJustify, false);
    canvas.restore();
}

} // namespace vorlane
