/*
 * TCustomDBVertGridVo: row heights. A row's height is its preset (its own rule, else the data
 * column's, else one line of "Wg" with the extras), or, when it fits to data, what the record's
 * picture or wrapped text and the wrapped label need, capped by the data column's maximum.
 * Heights are measured per row and record, never per painted cell.
 */
#include "vertgrid/DBVertGridsVo.h"

#include "common/VorlaneVCL.h"
#include "platform/db/Fields.h"

#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <climits>

namespace vorlane {

namespace {

//! Pixels of indent per level of the category tree.
constexpr int TreeIndentStep = 16;

} // namespace

// The sample pairs a capital with a letter that reaches below the baseline, so the height does not
// depend on the row's own text.
int TCustomDBVertGridVo::TextHeightOf(const QFont& Font) const
{
    return GetTextExtentVo(Font, QStringLiteral("Wg")).Size.height();
}

int TCustomDBVertGridVo::RowLineWidth() const
{
    return GridLineParams()->DataHorzLines() ? GridLineWidth() : 0;
}

// With a grid line of 1 pixel this is 2 + 2 + 1 = 5, or 3 when the grid is flat; without
// horizontal data lines the 1 drops out.
int TCustomDBVertGridVo::RowExtras() const
{
    return 2 + (Flat() ? 0 : 2) + RowLineWidth();
}

// The row's own font wins if it was assigned; otherwise the data column's font applies, unless
// that column takes its parent's.
QFont TCustomDBVertGridVo::DataFont(TFieldRowVo* Row) const
{
    if (Row->IsAssigned(cvFont) || FDataColParams->ParentFont())
        return Row->Font();
    return FDataColParams->Font();
}

// Pixels and lines of a rule add up: RowHeight 4 and RowLines 2 with a line of 16 give 4 + 32 =
// 36. The first rule with a positive part is used whole, and only the fallback of one text line
// adds the extras.
int TCustomDBVertGridVo::PresetRowHeight(TFieldRowVo* Row) const
{
    const QFont font = DataFont(Row);
    const int line = GetFontHeightVo(font, false);
    int height = 0;
    if (Row->RowHeight() > 0 || Row->RowLines() > 0)
        height = Row->RowHeight() + Row->RowLines() * line;
    else if (FDataColParams->RowHeight() > 0 || FDataColParams->RowLines() > 0)
        height = FDataColParams->RowHeight() + FDataColParams->RowLines() * line;
    else
        height = TextHeightOf(font) + RowExtras();
    // A label that fits to data raises even an explicit height, so that one line of a larger label
    // font has room.
    if (Row->RowLabel()->FitHeightToData())
        height = std::max(height, TextHeightOf(Row->RowLabel()->Font()) + RowExtras());
    return height;
}

// A column of 100 with an indent of 16, a grid line of 1 and vertical lines on leaves 100 - 3 - 17
// - 1 = 79. The floor of 1 keeps the width usable for wrapping in a very narrow column.
int TCustomDBVertGridVo::LabelTextWidth(int ARow) const
{
    int width = FLabelColWidth - 3;
    if (FRowCategories->Active())
        width -= LabelTreeIndent(ARow) + GridLineWidth();
    if (FLabelColParams->VertLines())
        width -= 1;
    return std::max(1, width);
}

int TCustomDBVertGridVo::FittedTextHeight(TFieldRowVo* Row, const QFont& Font, int Width) const
{
    const QString text = Row->DisplayText();
    if (Row->FitRowHeightToTextLines())
        return CalcTextHeightVo(Font, text, Width, twWordBreakVo);
    const QFontMetrics metrics(Font);
    // The height handed to Qt is practically unlimited, so only the width makes the text wrap; a
    // quarter of INT_MAX leaves room for arithmetic on the rectangle.
    return metrics.boundingRect(QRect(0, 0, Width, INT_MAX / 4), Qt::TextWordWrap, text).height();
}

int TCustomDBVertGridVo::CalcRowHeight(TFieldRowVo* Row) const
{
    if (!Row)
        return 0;
    int height = PresetRowHeight(Row);
    // A row that does not fit to data leaves here, so the maximum below does not cap its preset.
    if (!Row->FitRowHeightToData())
        return height;
    const QFont font = DataFont(Row);
    const int line = GetFontHeightVo(font, false);
    const int rowWidth = ColWidths(DataCol());
    TField* field = Row->Field();
    if (field && DrawGraphicData() && field->DataType() == ftGraphic) {
        const TGraphicVo picture = DataSetActive() ? Row->GetPictureFromBlobField() : TGraphicVo();
        if (picture.IsEmpty())
            return height; // no picture: the preset
        qint64 picHeight = picture.Image.height();
        const int picWidth = picture.Image.width();
        // A picture wider than the cell is scaled down in proportion: 400 x 300 in a width of 200
        // needs 300 * 200 / 400 = 150. The product is taken in 64 bits, as large pictures could
        // overflow an int.
        if (picWidth > rowWidth && rowWidth > 0)
            picHeight = picHeight * rowWidth / picWidth;
        // For a picture the preset is replaced, not raised, so the row may become lower than it;
        // one text line is the least.
        height = std::max<int>(int(picHeight), line);
    } else {
        if (Row->RowLabel()->FitHeightToData()) {
            const TTextWrapVo wrap = RowsDefValues()->RowLabel()->WordWrap() ? twWordBreakVo : twNoneVo;
            // The label's width depends on the tree indent, which is known by grid row and not by
            // field row.
            const int r = GridRowOfFieldRow(Row);
            height = std::max(
                height, CalcTextHeightVo(Row->RowLabel()->Font(), Row->RowLabel()->Caption(), LabelTextWidth(r), wrap)
                            + RowExtras());
        }
        if (Row->WordWrap() && DataSetActive()) {
            const int margin = Row->Alignment() == taRightJustify ? 5 : 3;
            // The edit buttons and the margin take their share first, so the text wraps where the
            // cell's free space ends.
            const int width = std::max(1, rowWidth - Row->EditButtonsWidth() - margin);
            height = std::max(height, FittedTextHeight(Row, font, width) + RowExtras());
        }
    }
    // Both maxima add up as in the preset: 0 pixels and 3 lines of 16 cap the row at 48. If both
    // are 0 there is no cap.
    if (FDataColParams->MaxRowHeight() > 0 || FDataColParams->MaxRowLines() > 0)
        height = std::min(height, FDataColParams->MaxRowHeight() + FDataColParams->MaxRowLines() * line);
    return height;
}

// The grid line's width counts twice when the data rows have no horizontal lines: a line of 16 and
// a width of 1 give 18, or 16 with the lines on.
int TCustomDBVertGridVo::CategoryRowHeight() const
{
    const int line = GetFontHeightVo(FRowCategories->Font(), false);
    return line + (RowLineWidth() > 0 ? 0 : 2 * GridLineWidth());
}

int TCustomDBVertGridVo::InplaceEditorButtonHeight(TFieldRowVo* Row) const
{
    const int rowHeight = RowHeights(GridRowOfFieldRow(Row));
    const int buttonWidth = Row->EditButton()->Width() > 0 ? Row->EditButton()->Width()
                                                           : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A button of width 16 keeps a height of 16 in rows above 24 pixels; in a row of 24 or less it
    // fills the height.
    return rowHeight > buttonWidth * 3 / 2 ? buttonWidth : rowHeight;
}

int TCustomDBVertGridVo::LabelTreeIndent(int ARow) const
{
    // A category's glyph and a field row's caption start here; a category's caption one step on.
    const int i = ARow - FixedRowCount();
    // Fixed rows give a negative index, and a row beyond the laid out nodes has no level; neither
    // is indented.
    if (!FRowCategories->Active() || i < 0 || i >= int(FGridNodes.size()))
        return 0;
    // Level 1 gives 0, level 2 gives 16 and level 3 gives 32 pixels; the maximum keeps level 0
    // from giving a negative indent.
    return std::max(0, FGridNodes[std::size_t(i)].Level - 1) * TreeIndentStep;
}

int TCustomDBVertGridVo::GetCellTreeElmentsAreaWidth() const
{
    return FRowCategories->Active() ? TreeIndentStep : 0;
}

} // namespace vorlane
