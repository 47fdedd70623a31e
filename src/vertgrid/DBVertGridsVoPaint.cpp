/*
 * TCustomDBVertGridVo: drawing the card. Data cells are the axis grid's (with the selection,
 * the data column's colours and the grid's cell event); label cells show the row's caption
 * after the tree indent and the label image; a category row is one band over both columns,
 * each cell drawing its part of it.
 */
#include "vertgrid/DBVertGridsVo.h"

#include "common/VorlaneVCL.h"
#include "editors/ImageListVo.h"
#include "platform/db/Fields.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace vorlane {

namespace {

// An odd size gives the box a middle pixel: 9 / 2 = 4 leaves four pixels on each side of the
// glyph's stroke.
constexpr int GlyphSize = 9;

} // namespace

// Membership in the selection wins. Otherwise the current cell loses its selected look while the
// grid is without focus, unless the selection is to stay visible.
TGridDrawState TCustomDBVertGridVo::EffectiveDrawState(int ACol, int ARow, TGridDrawState AState) const
{
    if (FSelection->IsCellSelected(ACol, ARow))
        AState.Include(gdSelected);
    else if (AState.Contains(gdCurrent) && !Focused() && !FVHOptions.Contains(dgvhAlwaysShowSelection))
        AState.Exclude(gdSelected);
    return AState;
}

void TCustomDBVertGridVo::DrawCellArea(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    const int i = ARow - FixedRowCount();
    const TGridNodeVo* node = i >= 0 && i < int(FGridNodes.size()) ? &FGridNodes[std::size_t(i)] : nullptr;
    // Covers fixed rows, rows beyond the layout and nodes whose category has been cleared by
    // CategoryNodeDestroying.
    if (!node || (!node->Row && !node->Category)) {
        p.fillRect(ARect, ColorToQColor(Color(), palette()));
        return;
    }
    if (node->Category) {
        DrawCategoryCell(p, ACol, ARow, node->Category, ARect, AState);
        return;
    }
    const TGridDrawState state = EffectiveDrawState(ACol, ARow, AState);
    if (ACol == LabelCol()) {
        DrawLabelCell(p, ARow, node->Row, ARect, state);
        return;
    }
    // The row's handler is asked first, then the grid's, and the base class draws only if neither
    // has processed the cell.
    bool processed = false;
    if (node->Row->OnAdvDrawDataCell)
        node->Row->OnAdvDrawDataCell(this, node->Row, p, ARect, state, processed);
    if (!processed && OnAdvDrawDataCell)
        OnAdvDrawDataCell(this, node->Row, p, ARect, state, processed);
    if (!processed)
        TCustomDBAxisGridVo::DrawCellArea(p, ACol, ARow, ARect, state);
    // The hot frame comes last, so it also lies over cells that a handler has drawn.
    if (FOptionsVo.Contains(dgvhHotTrackVo) && state.Contains(gdHotTrack) && !state.Contains(gdSelected)) {
        QColor frame = palette().color(QPalette::Highlight);
        frame.setAlpha(90);
        p.setPen(frame);
        // drawRect with a thin pen covers one pixel more than the rectangle's size, so the size is
        // cut by one to stay inside the cell.
        p.drawRect(ARect.adjusted(0, 0, -1, -1));
    }
}

// Colours are settled in layers: the column's values where the row has none assigned, then the
// tint for a missing required value, then the grid's handler, which sees the result and has the
// last word.
void TCustomDBVertGridVo::HighlightDataCellColor(int, int, TAxisBarVo* Bar, TGridDrawState State, TColor& Background,
                                                 QFont& Font)
{
    auto* row = static_cast<TFieldRowVo*>(Bar);
    if (!row->IsAssigned(cvColor) && FDataColParams->Color() != clDefault)
        Background = FDataColParams->Color();
    if (!row->IsAssigned(cvFont) && !FDataColParams->ParentFont())
        Font = FDataColParams->Font();
    TField* field = row->Field();
    bool drawRequired = row->HighlightRequired() && field && field->Required() && field->IsNull() && DataSetActive();
    // The row's handler may switch the mark on or off, whatever the test above has found.
    if (row->OnCheckDrawRequiredState)
        row->OnCheckDrawRequiredState(this, row, drawRequired);
    // The tint is mixed into the background chosen so far, so system colours must first be turned
    // into plain RGB.
    if (drawRequired)
        Background = MixColors(ColorToRGB(Background, palette()), clRed, 48);
    if (OnGetCellParams)
        OnGetCellParams(this, row, Font, Background, State);
}

void TCustomDBVertGridVo::FillLabelBackground(QPainter& p, const QRect& ARect, TColor Color) const
{
    const QColor base = ColorToQColor(Color, palette());
    if (FLabelColParams->FillStyle() != vgfsGradientVo) {
        p.fillRect(ARect, base);
        return;
    }
    // Without a second colour the gradient runs to a lighter shade of the first.
    const TColor second = FLabelColParams->SecondColor() != clDefault ? FLabelColParams->SecondColor()
                                                                      : ColorLighter(ColorToRGB(Color, palette()), 96);
    QLinearGradient gradient(ARect.topLeft(), ARect.topRight());
    gradient.setColorAt(0, base);
    gradient.setColorAt(1, ColorToQColor(second, palette()));
    p.fillRect(ARect, gradient);
}

void TCustomDBVertGridVo::DrawLabelCell(QPainter& p, int ARow, TFieldRowVo* Row, const QRect& ARect,
                                        TGridDrawState AState)
{
    TRowLabelVo* label = Row->RowLabel();
    const bool selected = AState.Contains(gdSelected);
    TColor background = selected ? clHighlight : label->Color();
    // A selected label keeps the full highlight; the softer tint marks only the focused grid's
    // current row. The call goes through this because the parameter Row hides the method of that
    // name.
    if (!selected && ARow == this->Row() && Focused() && FOptionsVo.Contains(dgvhHighlightFocusVo))
        background = MixColors(ColorToRGB(background, palette()), ColorToRGB(clHighlight, palette()), 64);
    FillLabelBackground(p, ARect, background);
    QRect text = ARect.adjusted(LabelTreeIndent(ARow), 0, 0, 0);
    TImageListVo* images = FLabelColParams->Images();
    if (images && label->ImageIndex() >= 0) {
        const QSize size = images->ImageSize();
        // The image is centred by height: in a cell of 20 an image of 16 starts 2 pixels down. The
        // caption then begins after the image and its gap of 2.
        images->Draw(p, text.left() + 2, text.top() + (text.height() - size.height()) / 2, label->ImageIndex());
        text.setLeft(text.left() + 2 + size.width());
    }
    p.save();
    // The clip keeps a long caption or a large image inside the label cell; the painter's old
    // state returns with the restore.
    p.setClipRect(ARect);
    p.setFont(label->Font());
    p.setPen(ColorToQColor(selected ? clHighlightText : clWindowText, palette()));
    WriteDataCellText(p, text, label->Caption(), label->Alignment(), tlTop, RowsDefValues()->RowLabel()->WordWrap(),
                      label->EndEllipsis());
    p.restore();
}

// Takes the horizontal extent from the columns and the vertical one from ARect. Without a label
// column the band is the data column alone.
QRect TCustomDBVertGridVo::CategoryBandRect(int ARow, const QRect& ARect)
{
    const int first = LabelCol() >= 0 ? LabelCol() : DataCol();
    const QRect band = BoxRect(first, ARow, DataCol(), ARow, false);
    return QRect(band.left(), ARect.top(), band.width(), ARect.height());
}

// Used for painting and for the hit test in MouseDown alike, so the place that reacts is the place
// that shows the glyph.
QRect TCustomDBVertGridVo::CategoryGlyphRect(int ARow)
{
    const QRect band = CategoryBandRect(ARow, BoxRect(DataCol(), ARow, DataCol(), ARow, false));
    // Centred in one step of the tree: (16 - 9) / 2 = 3 pixels after the row's indent.
    const int left = band.left() + LabelTreeIndent(ARow) + (GetCellTreeElmentsAreaWidth() - GlyphSize) / 2;
    return QRect(left, band.top() + (band.height() - GlyphSize) / 2, GlyphSize, GlyphSize);
}

void TCustomDBVertGridVo::DrawCategoryCell(QPainter& p, int, int ARow, TDBVertGridCategoryTreeNodeVo* Node,
                                           const QRect& ARect, TGridDrawState)
{
    const bool current = ARow == Row() && (Focused() || FVHOptions.Contains(dgvhAlwaysShowSelection));
    TColor background = FRowCategories->ActualColor();
    if (current)
        background = MixColors(ColorToRGB(background, palette()), ColorToRGB(clHighlight, palette()), 96);
    p.fillRect(ARect, ColorToQColor(background, palette()));
    const QRect band = CategoryBandRect(ARow, ARect);
    p.save();
    // Each cell draws the glyph and caption at their place in the whole band and lets the clip cut
    // out its part, so a long caption runs on unbroken from the label into the data column.
    p.setClipRect(ARect);
    DrawExpandGlyph(p, CategoryGlyphRect(ARow), Node->Expanded());
    const int textLeft = band.left() + LabelTreeIndent(ARow) + GetCellTreeElmentsAreaWidth();
    p.setFont(FRowCategories->Font());
    p.setPen(ColorToQColor(clWindowText, palette()));
    // QRect::right() is the last pixel inside the band, hence the + 1 in the width.
    WriteDataCellText(p, QRect(textLeft, band.top(), band.right() - textLeft + 1, band.height()), Node->DisplayText(),
                      taLeftJustify, tlCenter, false, true);
    p.restore();
}

void TCustomDBVertGridVo::DrawExpandGlyph(QPainter& p, const QRect& GlyphRect, bool Expanded) const
{
    const TDBVertGridGlyphStyleVo glyph = FRowCategories->ExpandingGlyphStyle();
    if (glyph == vgtgsThemedVo || glyph == vgtgsExplorerThemedVo) {
        QStyleOption option;
        option.initFrom(this);
        // The style gets 3 pixels more on each side, a square of 15, as its branch indicator may
        // need more room than the classic box.
        option.rect = GlyphRect.adjusted(-3, -3, 3, 3);
        // State_Children makes the style draw an indicator at all, and State_Open chooses the
        // expanded form.
        option.state = QStyle::State_Children | QStyle::State_Item
                       | (Expanded ? QStyle::State_Open : QStyle::State_None);
        style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &p, this);
        return;
    }
    // The classic box with a minus (expanded) or a plus.
    p.save();
    p.setPen(ColorToQColor(clGrayText, palette()));
    p.setBrush(ColorToQColor(clWindow, palette()));
    p.drawRect(GlyphRect.adjusted(0, 0, -1, -1));
    p.setPen(ColorToQColor(clWindowText, palette()));
    const int midY = GlyphRect.top() + GlyphRect.height() / 2;
    const int midX = GlyphRect.left() + GlyphRect.width() / 2;
    // The stroke keeps 2 pixels clear of the box on both ends, which leaves 5 of the 9.
    p.drawLine(GlyphRect.left() + 2, midY, GlyphRect.right() - 2, midY);
    if (!Expanded)
        p.drawLine(midX, GlyphRect.top() + 2, midX, GlyphRect.bottom() - 2);
    p.restore();
}

// --- Lines ----------------------------------------------------------------------------------------

bool TCustomDBVertGridVo::CellHasVertLine(int ACol, int ARow) const
{
    // On a category row the label cell has no vertical line, so the band is not cut in two; its
    // closing line is drawn by the data cell, under the label column's setting.
    if (ACol == LabelCol())
        return !CategoryNodeAt(ARow) && FLabelColParams->VertLines();
    return CategoryNodeAt(ARow) ? FLabelColParams->VertLines() : GridLineParams()->DataVertLines();
}

bool TCustomDBVertGridVo::CellHasHorzLine(int ACol, int ARow) const
{
    // A category's data cell follows the label column's setting here, so one line runs under the
    // whole band.
    if (ACol == LabelCol() || CategoryNodeAt(ARow))
        return FLabelColParams->HorzLines();
    return GridLineParams()->DataHorzLines();
}

void TCustomDBVertGridVo::DrawCellLines(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    // The label column and the category bands take the label column's line colours.
    if ((ACol != LabelCol() && !CategoryNodeAt(ARow)) || GridLineWidth() <= 0) {
        TCustomDBAxisGridVo::DrawCellLines(p, ACol, ARow, ARect, AState);
        return;
    }
    const TGridLineColorsVo& colors = *GridLineColors();
    const int w = GridLineWidth();
    if (CellHasVertLine(ACol, ARow)) {
        const TColor color = FLabelColParams->VertLineColor() != clDefault ? FLabelColParams->VertLineColor()
                                                                           : colors.FixedVertColor();
        // The line lies on the cell's trailing edge, which is the left one in right-to-left. As
        // right() is inclusive, a cell from 0 to 99 with a line of 2 starts it at 98.
        const int x = isRightToLeft() ? ARect.left() : ARect.right() - w + 1;
        p.fillRect(QRect(x, ARect.top(), w, ARect.height()), ColorToQColor(color, palette()));
    }
    if (CellHasHorzLine(ACol, ARow)) {
        const TColor color = FLabelColParams->HorzLineColor() != clDefault ? FLabelColParams->HorzLineColor()
                                                                           : colors.FixedHorzColor();
        p.fillRect(QRect(ARect.left(), ARect.bottom() - w + 1, ARect.width(), w), ColorToQColor(color, palette()));
    }
}

// --- Links ----------------------------------------------------------------------------------------

void TCustomDBVertGridVo::UpdateCellTextBoundsAtPos(int ACol, int ARow)
{
    TAxisBarVo* bar = AxisBarAt(ACol, ARow);
    // Where no field row lies under the position, empty bounds replace those of the cell before,
    // so no link stays active there.
    if (!bar) {
        SetMouseCellTextBounds({});
        return;
    }
    // The bounds are worked out on the mirrored rectangle, so that they follow the cell in
    // right-to-left too.
    SetMouseCellTextBounds(CalcCellDataLinkBounds(bar, MirrorRect(BoxRect(ACol, ARow, ACol, ARow, false)),
                                                  bar->DisplayText(), bar->GetCellDataIsLink(),
                                                  bar->GetCellImageIsLink()));
}

// The label column takes the place of titles here, so its font answers for them.
QFont TCustomDBVertGridVo::TitleFont() const
{
    return FLabelColParams->Font();
}

} // namespace vorlane
