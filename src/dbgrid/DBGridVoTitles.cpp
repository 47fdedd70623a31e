/*
 * Titles of the data grid: the title click and the sort-marker cycle, applying the markers to
 * the dataset (with the previous markers back when that fails), the multi-title groups and the
 * painting of title and indicator cells.
 * A multi-title group is painted by each of its leaves' cells, clipped to that cell, from the
 * leaf's distance to the group's left edge (Left of the tree nodes); so scrolling and partial
 * repaints need no knowledge of the other columns.
 */
#include "dbgrid/DBGridVo.h"

#include "editors/ImageListVo.h"

#include "common/VorlaneVCL.h"
#include "platform/db/DataSet.h"
#include "settings/VorlaneLangConsts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace vorlane {

namespace {

//! The markers of every column, to put back when applying them fails.
struct TSortMarkersSnapshotVo
{
    // Marker and index are kept together, because restoring the marker alone would lose the order
    // of a sort over several columns. Column is a plain pointer, so an item holds only while that
    // column exists; the snapshot lives for one title click.
    struct TItem
    {
        TColumnVo* Column;
        TSortMarkerVo Marker;
        int Index;
    };
    QList<TItem> Items;
};

QColor Q(TColor Color, const QPalette& Palette)
{
    return ColorToQColor(Color, Palette);
}

} // namespace

// --- Title click and sorting ---------------------------------------------------------------------

void TCustomDBGridVo::TitleClick(TColumnVo* Column, Qt::KeyboardModifiers Modifiers)
{
    // Without a column, neither the click events nor the sorting take place.
    if (!Column)
        return;
    // Fires before any sort check, so it also reports clicks on columns that cannot be sorted by.
    // OnTitleClick at the end is reached only if nothing was thrown on the way.
    if (OnTitleBtnClick)
        OnTitleBtnClick(this, GridColOfColumn(Column), Column);
    if (FOptionsVo.Contains(dghAutoSortMarking)) {
        // Thrown before any marker has changed, so there is nothing to put back.
        if (!Center()->ColumnValueTypeIsComparable(Column))
            throw EInvalidGridOperationVo(LibraryTexts()->SortingByThisColumnIsNotPossibleVo());
        const bool ctrl = Modifiers.testFlag(Qt::ControlModifier);
        TSortMarkersSnapshotVo before;
        // Every column is recorded, not only the clicked one, so the restore also covers whatever
        // the marker step changes on other titles.
        for (int i = 0; i < Columns()->Count(); ++i) {
            TColumnTitleVo* t = Columns()->Items(i)->Title();
            before.Items.append({Columns()->Items(i), t->SortMarker(), t->SortIndex()});
        }
        // Ctrl keeps the other markers only if dghMultiSortMarking is set as well.
        Column->Title()->SetNextSortMarkerValue(ctrl && FOptionsVo.Contains(dghMultiSortMarking));
        if (ctrl) {
            // With Ctrl held, sorting waits for the release of the key, so marking three columns
            // leads to one sort instead of three. This holds even when multiple markers are not
            // enabled.
            FSortMarkingPending = true;
        } else {
            try {
                ApplySorting();
            } catch (...) {
                // A failing sort keeps the order it had, and so the markers that show it.
                for (const TSortMarkersSnapshotVo::TItem& item : before.Items) {
                    // The fields are written directly, so that the list and the layout are brought
                    // up to date once, after all columns have their old values.
                    item.Column->Title()->FSortMarker = item.Marker;
                    item.Column->Title()->FSortIndex = item.Index;
                }
                // Must follow the whole loop, as the list of sorted columns has to match the
                // restored markers and indexes.
                RebuildSortMarkedColumns();
                LayoutChanged();
                // The error goes on to the caller, and OnTitleClick is skipped for this click.
                throw;
            }
        }
    }
    // Also fires when automatic marking is off. After a Ctrl click the new markers are already
    // set, but the sort itself is still pending.
    if (OnTitleClick)
        OnTitleClick(this, Column);
}

void TCustomDBGridVo::ApplySorting()
{
    // Cleared before the work starts, so a sort that fails is not tried again at the next release
    // of Ctrl.
    FSortMarkingPending = false;
    // A handler replaces the default sorting completely, and it is called even if there is no
    // active dataset.
    if (OnSortMarkingChanged) {
        OnSortMarkingChanged(this);
        return;
    }
    if (TDataSet* ds = DataSet(); ds && DataSetActive())
        Center()->DefaultApplySorting(this, ds, false);
}

void TCustomDBGridVo::keyReleaseEvent(QKeyEvent* event)
{
    TCustomDBAxisGridVo::keyReleaseEvent(event);
    // Releasing Ctrl without a marked title in between does nothing, because only a Ctrl click
    // sets the flag.
    if (event->key() == Qt::Key_Control && FSortMarkingPending)
        Guarded([this] { ApplySorting(); });
}

TGridCoord TCustomDBGridVo::MouseCoord(QPoint Pos)
{
    return {HorzAxis()->CellAtClientPos(Pos.x(), false), VertAxis()->CellAtClientPos(Pos.y(), true)};
}

bool TCustomDBGridVo::InMultiTitleGroupArea(int ACol, QPoint Pos) const
{
    if (!UseMultiTitle())
        return false;
    const TDBGridMultiTitleNodeVo* leaf = FHeadTree.LeafOfColumn(ColumnOfGridCol(ACol));
    if (!leaf)
        return false;
    // The cast only gives access to the axis, which is read and not changed.
    const int top = const_cast<TCustomDBGridVo*>(this)->VertAxis()->CelStart(0, false);
    // Only the height decides, since ACol already fixes the column. With the title row at 0 and a
    // leaf top of 20, y = 19 lies in the group area and y = 20 in the leaf.
    return Pos.y() < top + leaf->Top();
}

// --- Title cells ---------------------------------------------------------------------------------

QRect TCustomDBGridVo::TitleTextRect(const QRect& ARect, TColumnVo* Column, int WIndent) const
{
    // Two pixels are left free on each side, and a sorted column gives up at least 16 more on the
    // right. A cell from 0 to 99 leaves text from 2 to 97, or to 81 with a marker and a WIndent of
    // up to 16.
    QRect r = ARect.adjusted(2, 0, -2, 0);
    if (Column && Column->Title()->SortMarker() != smNoneVo)
        r.setRight(r.right() - std::max(16, WIndent));
    return r;
}

void TCustomDBGridVo::DrawMultiTitleGroups(QPainter& p, TColumnVo* Column, const QRect& ARect)
{
    const TDBGridMultiTitleNodeVo* leaf = FHeadTree.LeafOfColumn(Column);
    if (!leaf)
        return;
    const bool vlines = FTitleParams->VertLines();
    const bool hlines = FTitleParams->HorzLines();
    const TDBGridLineParamsVo* lines = GridLineParams();
    // clDefault hands the choice to the fixed line colours of the grid, so titles match the other
    // fixed cells until they get a line colour of their own.
    const QColor vcolor = Q(FTitleParams->VertLineColor() != clDefault ? FTitleParams->VertLineColor()
                                                                       : lines->GetFixedVertColor(),
                            palette());
    const QColor hcolor = Q(FTitleParams->HorzLineColor() != clDefault ? FTitleParams->HorzLineColor()
                                                                       : lines->GetFixedHorzColor(),
                            palette());
    const int lw = GridLineWidth();
    p.save();
    // Each group is drawn at full width once per leaf, so without the clip it would paint over the
    // neighbouring cells.
    p.setClipRect(ARect, Qt::IntersectClip);
    // Climbs from the leaf's parent and stops before the node that has no parent: the root is not
    // a visible title.
    for (const TDBGridMultiTitleNodeVo* node = leaf->GetParent(); node && node->GetParent(); node = node->GetParent()) {
        // Shifts the group from tree positions to the screen. With the leaf at 180, the group at
        // 100 and the cell drawn at 240, the group starts at 160.
        const int left = ARect.left() - (leaf->Left() - node->Left());
        const QRect r(left, ARect.top() + node->Top(), node->Width() + node->VLineWidth(), node->Height());
        QRect inner = r;
        // The lines take their room from the inside of the group, so background and text must stop
        // lw pixels earlier.
        if (hlines)
            inner.setBottom(inner.bottom() - lw);
        if (vlines)
            inner.setRight(inner.right() - lw);
        ActualStyle()->DrawTitleCellBackground(p, this, inner, FTitleParams->Color(), false);
        p.setPen(Q(clBtnText, palette()));
        p.setFont(TitleFont());
        // The text is laid out over the full group, not over the clipped part; that way the pieces
        // painted by the separate cells join into one centred text.
        DrawTextVo(p, node->Text(), inner.adjusted(2, 0, -2, 0), {taCenter, tlCenter, twWordBreakVo, true, false});
        if (hlines)
            p.fillRect(QRect(r.left(), r.bottom() - lw + 1, r.width(), lw), hcolor);
        // Covers the last lw pixels inside the edge: with r.right() at 99 and lw 1, this is the
        // column at x = 99.
        if (vlines)
            p.fillRect(QRect(r.right() - lw + 1, r.top(), lw, r.height()), vcolor);
    }
    p.restore();
}

// Paints from back to front: the groups, the leaf's background, image and text, then the sort
// index and marker. Marker and index claim their space before the text is laid out, so a long
// caption is cut short or wrapped rather than running under them.
void TCustomDBGridVo::DrawTitleCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    Q_UNUSED(ARow);
    Q_UNUSED(AState);
    TColumnVo* col = ColumnOfGridCol(ACol);
    const QRect content = CellContentRect(ACol, ARow, ARect);
    // Title cells without a column get just a background.
    if (!col) {
        ActualStyle()->DrawTitleCellBackground(p, this, content, FTitleParams->Color(), false);
        return;
    }
    QRect leafRect = content;
    int windent = 0;
    QString text = col->Title()->Caption();
    if (UseMultiTitle()) {
        if (const TDBGridMultiTitleNodeVo* leaf = FHeadTree.LeafOfColumn(col)) {
            // The groups are given the full cell, not the content part, because the tops of the
            // tree nodes are measured from the cell's top edge. The leaf's rectangle below uses
            // the same origin.
            DrawMultiTitleGroups(p, col, ARect);
            leafRect.setTop(ARect.top() + leaf->Top());
            windent = leaf->WIndent();
            text = leaf->Text();
            // The leaf's own right line; the groups drew theirs.
            if (FTitleParams->VertLines()) {
                const int lw = GridLineWidth();
                const TColor c = FTitleParams->VertLineColor() != clDefault ? FTitleParams->VertLineColor()
                                                                            : GridLineParams()->GetFixedVertColor();
                p.fillRect(QRect(ARect.right() - lw + 1, leafRect.top(), lw, ARect.bottom() - leafRect.top() + 1),
                           Q(c, palette()));
            }
        }
    }
    ActualStyle()->DrawTitleCellBackground(p, this, leafRect, col->Title()->Color(), false);
    // A pressed title moves its content right and down.
    const bool pressed = FTitlePressed && FPressedCol == ACol && leafRect.contains(FPressedPos);
    // A press in the group area above the leaf moves nothing. Multi-titles and titles with a set
    // height or line count shift by 2 pixels, plain ones by 1.
    const int shift = !pressed ? 0 : (UseMultiTitle() || TitleHeight() > 0 || TitleLines() > 0) ? 2 : 1;
    const QRect shifted = leafRect.translated(shift, shift);
    const TSortMarkerVo marker = col->Title()->SortMarker();
    QFont indexFont = col->Title()->Font();
    // The index is 2 points smaller than the title; the lower limit is there because setPointSizeF
    // needs a size above zero.
    indexFont.setPointSizeF(std::max(1.0, indexFont.pointSizeF() - 2));
    // With a single sorted column the number would say nothing, so only its marker is shown.
    const bool showIndex = marker != smNoneVo && FSortMarkedColumns.Count() > 1 && col->Title()->SortIndex() > 0;
    const QString index = showIndex ? QString::number(col->Title()->SortIndex()) : QString();
    const int indexWidth = showIndex ? QFontMetrics(indexFont).horizontalAdvance(index) : 0;
    TImageListVo* images = TitleImages();
    const int image = images ? col->Title()->ImageIndex() : -1;
    // An index outside the image list is treated as no image, so no room is reserved and nothing
    // is drawn for it.
    const bool hasImage = image >= 0 && image < images->Count();
    // Decides whether marker and index fit. The extra pixel beside the image is the same gap that
    // is added when the text is moved past it below.
    const TTitleSortLayoutVo layout = LayoutTitleSortVo(shifted.adjusted(0, 0, -1, 0), marker != smNoneVo, indexWidth,
                                                        hasImage ? images->Width() + 1 : 0);
    QRect textRect = TitleTextRect(shifted, col, windent);
    // Both calculations limit the text on the right and the tighter one wins: 81 from
    // TitleTextRect and 78 from the layout give 78.
    textRect.setRight(std::min(textRect.right(), layout.TextRect.right()));
    if (hasImage) {
        const int y = textRect.top() + (textRect.height() - images->Height()) / 2;
        if (col->Title()->ShowImageAndText()) {
            images->Draw(p, textRect.left(), y, image);
            textRect.setLeft(textRect.left() + images->Width() + 1);
        } else {
            images->Draw(p, textRect.left() + (textRect.width() - images->Width()) / 2, y, image);
            // An empty rectangle is invalid, which makes the check below skip the text. A title
            // too narrow for any text is skipped by the same check.
            textRect = QRect();
        }
    }
    p.setFont(col->Title()->Font());
    p.setPen(Q(clBtnText, palette()));
    const bool multiLine = UseMultiTitle() || TitleLines() > 1;
    if (textRect.isValid())
        DrawTextVo(p, text, textRect,
                   {col->Title()->Alignment(), tlCenter, multiLine ? twWordBreakVo : twSingleLineVo, true, false});
    if (layout.ShowIndex) {
        // Must be the font that indexWidth was measured with, or the number would not fit its
        // rectangle.
        p.setFont(indexFont);
        p.setPen(Q(cl3DDkShadow, palette()));
        p.drawText(layout.IndexRect, int(Qt::AlignRight | Qt::AlignVCenter), index);
    }
    if (layout.ShowMarker)
        ActualStyle()->DrawSortMarker(p, this, FTitleParams->SortMarkerStyle(), layout.MarkerRect, marker, false);
}

// --- Indicator cells -----------------------------------------------------------------------------

TCustomDBGridVo::TIndicatorAreasVo TCustomDBGridVo::IndicatorAreas(const QRect& Content) const
{
    // From the right: the mark area, the row-select check boxes, the record numbers.
    TIndicatorAreasVo areas;
    // The mark gets 9 pixels beside record numbers and 11 without them. Without dgIndicator its
    // width is 0 and the space goes to the other areas.
    const int markWidth = FOptions.Contains(dgIndicator) ? (FOptionsVo.Contains(dghShowRecNo) ? 9 : 11) : 0;
    areas.Mark = QRect(Content.right() - markWidth + 1, Content.top(), markWidth, Content.height());
    // The last free pixel, moving left as areas are taken. For content from 0 to 59 with record
    // numbers and no check boxes, the mark covers 51 to 59 and the numbers get 0 to 50.
    int right = Content.right() - markWidth;
    if (FIndicatorOptions.Contains(gioShowRowselCheckboxesVo)) {
        const int width = QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')) + 13;
        // The box shrinks in low rows: a height of 12 gives 10. At a height of 2 it becomes empty,
        // and DrawIndicatorCell then draws none.
        const int box = std::min(13, Content.height() - 2);
        const QRect area(right - width + 1, Content.top(), width, Content.height());
        // The hot zone is this very box, wherever the record numbers leave it.
        areas.CheckBox = QRect(0, 0, box, box);
        areas.CheckBox.moveCenter(area.center());
        right -= width;
    }
    // The limit keeps the width from going negative when mark and check box use up a narrow
    // indicator.
    areas.Numbers = QRect(Content.left(), Content.top(), std::max(0, right - Content.left() + 1), Content.height());
    return areas;
}

void TCustomDBGridVo::DrawRowSelCheckBox(QPainter& p, const QRect& Box, bool Checked, bool Hot)
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = Box;
    // Replaces the state taken over from the grid, so focus or hover of the whole widget does not
    // show on every box; only Hot brings the hover look back.
    option.state = QStyle::State_Enabled | (Checked ? QStyle::State_On : QStyle::State_Off);
    if (Hot)
        option.state |= QStyle::State_MouseOver;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, this);
}

QRect TCustomDBGridVo::RowSelCheckBoxRect(int ARow)
{
    // Title rows, the contra rows at the bottom and a grid without an indicator column have no
    // box, and the empty result cannot be hit.
    if (!FIndicatorOptions.Contains(gioShowRowselCheckboxesVo) || ARow < FTopDataOffset
        || ARow >= RowCount() - ContraRowCount() || FIndicatorOffset == 0)
        return {};
    const QRect cell = CellRect(0, ARow);
    // Goes through the same calculation as the painting, so the area that reacts to the mouse
    // stays on the box as drawn.
    return cell.isEmpty() ? QRect() : IndicatorAreas(CellContentRect(0, ARow, cell)).CheckBox;
}

void TCustomDBGridVo::DrawIndicatorCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState)
{
    const QRect content = CellContentRect(ACol, ARow, ARect);
    // An unset indicator colour follows the titles, so both fixed areas look alike by default.
    const TColor color = FIndicatorParams->Color() != clDefault ? FIndicatorParams->Color() : FTitleParams->Color();
    if (ARow < FTopDataOffset) {
        DrawIndicatorTitleCell(p, content);
        return;
    }
    ActualStyle()->DrawFixedCellBackground(p, this, content, color, color, FIndicatorParams->FillStyle(), false);
    // With no active dataset there are no records to number, check or mark, so the background is
    // all that is painted.
    if (!DataSetActive())
        return;
    const TIndicatorAreasVo areas = IndicatorAreas(content);
    DrawRecNoArea(p, ARow, areas.Numbers);
    // False for contra rows and for empty rows below the last record. With FTopDataOffset 1, three
    // records and enough rows, only rows 1 to 3 are data rows.
    const bool dataRow = ARow < RowCount() - ContraRowCount() && ARow - FTopDataOffset < DataRecordCount();
    if (dataRow && !areas.CheckBox.isEmpty())
        DrawRowSelCheckBox(p, areas.CheckBox, DataRowSelected(ARow - FTopDataOffset), ARow == FHotCheckBoxRow);
    // Only the row of the current record carries a mark, unlike the check boxes, which appear in
    // every data row.
    if (!FOptions.Contains(dgIndicator) || ARow - FTopDataOffset != CurrentDataRow() || !dataRow)
        return;
    DrawIndicatorMark(p, areas.Mark, CurrentIndicatorMark(DataRowSelected(ARow - FTopDataOffset)));
}

// The order is the priority: inserting and editing hide the search mark, and that hides the arrow.
// Without a dataset the first two tests simply fail.
TCustomDBGridVo::TIndicatorMarkVo TCustomDBGridVo::CurrentIndicatorMark(bool RowSelected) const
{
    TDataSet* ds = DataSet();
    if (ds && ds->State() == dsInsert)
        return imInsertVo;
    if (ds && ds->State() == dsEdit)
        return imEditVo;
    if (SearchMarkShowing())
        return imSearchVo;
    return RowSelected ? imSelectedArrowVo : imArrowVo;
}

void TCustomDBGridVo::DrawIndicatorMark(QPainter& p, const QRect& Mark, TIndicatorMarkVo Kind)
{
    // The shapes are drawn around this point, which lies left of the middle to leave room for the
    // arrow's tip. A mark from 49 with width 11 gives 52: the arrow spans 52 to 56 and the
    // selection bar sits at 49.
    const int cx = Mark.left() + Mark.width() / 2 - 2;
    const int cy = Mark.center().y();
    const QColor ink = Q(cl3DDkShadow, palette());
    p.save();
    // Smoothing would blur strokes that are a single pixel wide.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    switch (Kind) {
    case imArrowVo:
    case imSelectedArrowVo: {
        const QPolygon arrow({QPoint(cx, cy - 4), QPoint(cx + 4, cy), QPoint(cx, cy + 4)});
        p.drawPolygon(arrow);
        // The bar left of the arrow tells that the current record is also selected.
        if (Kind == imSelectedArrowVo)
            p.drawRect(QRect(cx - 3, cy - 4, 1, 9));
        break;
    }
    case imEditVo:
        // An I-beam: the record is being changed.
        p.drawRect(QRect(cx, cy - 4, 1, 9));
        p.drawRect(QRect(cx - 2, cy - 4, 5, 1));
        p.drawRect(QRect(cx - 2, cy + 4, 5, 1));
        break;
    case imInsertVo:
        // A star of three strokes: a new record.
        p.drawRect(QRect(cx - 3, cy, 7, 1));
        p.drawRect(QRect(cx, cy - 3, 1, 7));
        // Four single pixels on the diagonals turn the cross into a star.
        p.drawRect(QRect(cx - 2, cy - 2, 1, 1));
        p.drawRect(QRect(cx + 2, cy - 2, 1, 1));
        p.drawRect(QRect(cx - 2, cy + 2, 1, 1));
        p.drawRect(QRect(cx + 2, cy + 2, 1, 1));
        break;
    case imSearchVo:
        // A small lens.
        p.setBrush(Qt::NoBrush);
        // The lens is an outline, so it needs a pen and no fill, the reverse of the setup above;
        // restore() undoes both.
        p.setPen(ink);
        p.drawEllipse(QRect(cx - 3, cy - 4, 6, 6));
        p.drawLine(QPoint(cx + 2, cy + 2), QPoint(cx + 4, cy + 4));
        break;
    }
    p.restore();
}

void TCustomDBGridVo::DrawIndicatorTitleCell(QPainter& p, const QRect& Content)
{
    // The pressed look requires that the indicator title works as a button, whatever the pressed
    // flag says.
    const bool down = FIndicatorTitleDown && FIndicatorTitle->TitleButton();
    ActualStyle()->DrawFixedCellBackground(p, this, Content, FTitleParams->Color(), FTitleParams->Color(),
                                           FIndicatorParams->FillStyle(), down);
    if (!FIndicatorTitle->ShowDropDownSign())
        return;
    // The drop-down sign in the rightmost 12 pixels, moving with the pressed button.
    const int shift = down ? 2 : 0;
    // With content ending at 59 the sign covers 48 to 59, or 50 to 61 when pressed. The triangle
    // sits in its middle and ends at 58 even then, so it stays inside the cell.
    const QRect sign(Content.right() - 11 + shift, Content.top() + shift, 12, Content.height());
    const int cx = sign.center().x();
    const int cy = sign.center().y();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Q(clBtnText, palette()));
    p.drawPolygon(QPolygon({QPoint(cx - 3, cy - 1), QPoint(cx + 3, cy - 1), QPoint(cx, cy + 2)}));
    p.restore();
}

} // namespace vorlane
