/*
 * Painting of the data grid: the dispatch of a cell by its area (title, indicator, data), the
 * line of each cell edge, and the data-cell pipeline in its order:
 *   1. cell parameters from the column, the highlight rules, the column's and the grid's
 *      OnGetCellParams;
 *   2. the first visible column's extras (Seam: tree area, detail sign);
 *   3. OnAdvDrawDataCell of the grid, then of the column; otherwise DefaultDrawColumnDataCell
 *      (blank cells, duplicates, background, content by bar kind, required-field marker,
 *      OnDrawDataCell and OnDrawColumnCell);
 *   4. the focus rectangle of the current cell.
 * Rows are read from the data link's window (a record of the window is made active for the
 * cell and the link's active record is put back when the paint ends), so a cell costs the same
 * however many records the dataset has. An exception in a drawing event is reported once per
 * message and the grid goes on painting.
 */
#include "dbgrid/DBGridVo.h"

#include "platform/core/ScopeExit.h"

#include "common/VorlaneVCL.h"
#include "editors/ImageListVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace vorlane {

namespace {

QColor Q(TColor Color, const QPalette& Palette)
{
    return ColorToQColor(Color, Palette);
}

int QtAlignment(TAlignment Alignment)
{
    // Gives the horizontal part only; the caller adds the vertical flag. Any value other than
    // right or centre counts as left.
    switch (Alignment) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

} // namespace

// --- The paint pass ------------------------------------------------------------------------------

void TCustomDBGridVo::paintEvent(QPaintEvent* event)
{
    {
        // The block ends this painter before the inherited paintEvent runs, since a widget can
        // have only one active painter at a time.
        QPainter p(this);
        if (PaintLoadingStatus(p))
            return;
    }
    FPaintActiveRecord = -1;
    const int active = CurrentDataRow();
    FPaintFirstRecNo = 0;
    // The zero-based number of the record in data row 0, used for the row stripes. With RecNo 12
    // in data row 3 it is 12 - 1 - 3 = 8. Stripes thus stay with their records while the window
    // scrolls. A dataset that is not sequenced leaves it at 0 and stripes follow the screen rows.
    // The lower bound covers a record number smaller than the row suggests.
    if (TDataSet* ds = DataSet(); ds && DataSetActive() && ds->IsSequenced() && !ViewScrollActive())
        FPaintFirstRecNo = std::max(0, ds->RecNo() - 1 - active);
    {
        // Cells point field reads at their own record; the scope puts the current one back.
        TRowReadScopeVo scope(this, ViewScrollActive() ? -1 : DataLink()->ActiveRecord());
        // Holds the current data row for the length of the inherited paint and -1 outside it. The
        // scope exit also resets it when painting throws, and being declared after the row scope
        // it runs before the record is put back.
        FPaintActiveRecord = active;
        const auto done = MakeScopeExit([this] { FPaintActiveRecord = -1; });
        TCustomDBAxisGridVo::paintEvent(event);
    }
    if (FEmptyDataInfo->Showing()) {
        QPainter p(this);
        // The area under the titles and right of the fixed part, computed left to right and
        // mirrored below for right-to-left grids. It is painted after the cells and so lies over
        // them.
        const QRect data(HorzAxis()->GridClientStart(), VertAxis()->FixedBoundary(), HorzAxis()->GridClientLen(),
                         VertAxis()->GridClientStop() - VertAxis()->FixedBoundary());
        FEmptyDataInfo->Paint(p, MirrorRect(data));
    }
}

// May be called only from within a catch block: the bare throw raises the exception in flight
// again to learn its type, and without one the program would terminate.
void TCustomDBGridVo::ReportDrawingError()
{
    QString message;
    try {
        throw;
    } catch (const Exception& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("?");
    }
    // The message text is the key, so an error that every cell of a column raises is reported once
    // and not for each cell and repaint.
    if (FReportedDrawingErrors.contains(message))
        return;
    // Entered before reporting, so that a repaint caused by the report already finds the message
    // and stays quiet.
    FReportedDrawingErrors.insert(message);
    HandleException();
}

void TCustomDBGridVo::DrawCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    // Lines come first because cell content may paint over them: a run of hidden duplicates covers
    // its inner row lines this way.
    DrawCellLines(p, ACol, ARow, ARect, AState);
    // The title row is tested before the indicator columns, and within it the corner goes to
    // DrawIndicatorCell. Only data cells get the content rectangle; titles and indicator cells get
    // the whole cell.
    if (ARow < FTopDataOffset) {
        if (ACol < FIndicatorOffset)
            DrawIndicatorCell(p, ACol, ARow, ARect, AState);
        else
            DrawTitleCell(p, ACol, ARow, ARect, AState);
    } else if (ACol < FIndicatorOffset) {
        DrawIndicatorCell(p, ACol, ARow, ARect, AState);
    } else {
        DrawDataCell(p, ACol, ARow, CellContentRect(ACol, ARow, ARect), AState);
    }
}

void TCustomDBGridVo::DrawEmptySpace(QPainter& p, int ACol, int ARow, const QRect& ARect)
{
    // Beside the titles the title row goes on; everywhere else the grid's colour.
    if (ACol < 0 && ARow >= 0 && ARow < FTopDataOffset)
        ActualStyle()->DrawTitleCellBackground(p, this, ARect, FTitleParams->Color(), false);
    else
        p.fillRect(ARect, Q(Color(), palette()));
}

// --- Lines ---------------------------------------------------------------------------------------

bool TCustomDBGridVo::CellHasVertLine(int ACol, int ARow) const
{
    // A multi-title group spans several columns, so lines drawn here for each column would cut
    // through it. The title test precedes the indicator test, which puts the corner cell under the
    // title's settings.
    if (ARow >= 0 && ARow < FTopDataOffset)
        return !UseMultiTitle() && FTitleParams->VertLines();
    if (ACol < FIndicatorOffset)
        return FIndicatorParams->VertLines() && FOptions.Contains(dgColLines);
    return GridLineParams()->DataVertLines();
}

bool TCustomDBGridVo::CellHasHorzLine(int ACol, int ARow) const
{
    // As with vertical lines, the corner cell follows the title's setting and not the indicator's.
    if (ARow >= 0 && ARow < FTopDataOffset)
        return FTitleParams->HorzLines();
    if (ACol < FIndicatorOffset)
        return FIndicatorParams->HorzLines() && FOptions.Contains(dgRowLines);
    return GridLineParams()->DataHorzLines();
}

void TCustomDBGridVo::DrawCellLines(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState)
{
    const int lw = GridLineWidth();
    if (lw <= 0)
        return;
    const TDBGridLineParamsVo* lines = GridLineParams();
    const bool title = ARow >= 0 && ARow < FTopDataOffset;
    const bool indicator = ACol < FIndicatorOffset;
    TColor vert = 0;
    TColor horz = 0;
    if (title) {
        // clDefault means that no colour was chosen here and the grid's line colours apply.
        vert = FTitleParams->VertLineColor() != clDefault ? FTitleParams->VertLineColor() : lines->GetFixedVertColor();
        horz = FTitleParams->HorzLineColor() != clDefault ? FTitleParams->HorzLineColor() : lines->GetFixedHorzColor();
    } else if (indicator) {
        vert = FIndicatorParams->VertLineColor() != clDefault ? FIndicatorParams->VertLineColor()
                                                              : lines->GetFixedVertColor();
        horz = FIndicatorParams->HorzLineColor() != clDefault ? FIndicatorParams->HorzLineColor()
                                                              : lines->GetFixedHorzColor();
    } else {
        vert = lines->GetDataVertColor();
        horz = lines->GetDataHorzColor();
        // The right edge of the frozen columns gets the dark colour to set them off, unless the
        // application stored a vertical line colour of its own.
        const bool lastFrozen = FrozenColCount() > 0 && ACol == FixedColCount() - 1;
        if (lastFrozen && !lines->Colors()->IsDataVertColorStored())
            vert = lines->GetDarkColor();
        // Tested after the frozen edge, so the boundary colour wins when the last frozen column is
        // also the last column.
        if (ACol == FullColCount() - 1)
            vert = lines->GetDataBoundaryColor();
        if (ARow == RowCount() - 1)
            horz = lines->GetDataBoundaryColor();
    }
    if (CellHasVertLine(ACol, ARow)) {
        // The line lies inside the cell at its trailing edge, which is the left one in
        // right-to-left grids. QRect::right() is the last pixel: a cell from 0 with width 100 and
        // a line of 2 gives 99 - 2 + 1 = 98.
        const int x = isRightToLeft() ? ARect.left() : ARect.right() - lw + 1;
        p.fillRect(QRect(x, ARect.top(), lw, ARect.height()), Q(vert, palette()));
    }
    if (CellHasHorzLine(ACol, ARow))
        p.fillRect(QRect(ARect.left(), ARect.bottom() - lw + 1, ARect.width(), lw), Q(horz, palette()));
}

// --- Cell parameters -----------------------------------------------------------------------------

QString TCustomDBGridVo::CellDisplayText(TColumnVo* Column, int DataRow)
{
    // Makes DataRow the row that field reads refer to and leaves it so. A caller that asks for
    // another row's text has to read its own row again before it goes on.
    ReadDataRow(DataRow);
    return Column->DisplayText();
}

// Fills Params in layers in which the later overrides the earlier: column settings, row stripe,
// highlight, the centre, the column's event, the grid's event. Answers whether the style
// highlighted the cell, which events cannot change.
bool TCustomDBGridVo::GetCellParams(TColumnVo* Column, int DataRow, TGridDrawState State, TColCellParamsVo& Params,
                                    TColor& FontColor, TGridDrawAreaParamsVo* Area)
{
    const QPalette& pal = palette();
    Params.Col = GridColOfColumn(Column);
    Params.Row = FTopDataOffset + DataRow;
    Params.Alignment = Column->Alignment();
    Params.Font = Column->Font();
    Params.State = State;
    Params.ReadOnly = Column->ReadOnly();
    Params.TextEditing = Column->TextEditing();
    // Besides the text, this call puts the field reads on DataRow, so the events below see the
    // values of the record being drawn.
    Params.Text = CellDisplayText(Column, DataRow);
    TColor background = Column->Color();
    // A column in the grid's own colour takes part in the stripes; one with a different colour
    // keeps it. With a first record number of 8, data row 0 is even and data row 1 odd.
    if (background == Color()) {
        const bool odd = (FPaintFirstRecNo + DataRow) % 2 == 1;
        background = odd ? FOddRowColor : FEvenRowColor;
    }
    background = ColorToRGB(background, pal);
    FontColor = ColorToRGB(clWindowText, pal);
    // Kept before the highlight changes the colours, so that drawing can return to them when
    // SuppressActiveCellColor is set.
    if (Area) {
        Area->PlainBackground = background;
        Area->PlainFontColor = FontColor;
    }
    const bool highlighted = ActualStyle()->HighlightDataCellColor(this, Params.Col, Params.Row, State, background,
                                                                   FontColor);
    // Set before the events run, so that they see the highlighted cell as selected.
    if (highlighted)
        Params.State.Include(gdSelected);
    Params.Background = background;
    Center()->GetColCellParams(this, Column, Params);
    // The column's event comes first and the grid's has the last word. Only the grid's event is
    // handed the font colour.
    if (Column->OnGetCellParams)
        Column->OnGetCellParams(Column, false, Params);
    if (OnGetCellParams)
        OnGetCellParams(this, Column, Params.Font, FontColor, Params.Background, Params.State);
    // Events may set a system colour. It is resolved here because the drawing compares the
    // background with the grid's colour in resolved form.
    Params.Background = ColorToRGB(Params.Background, pal);
    return highlighted;
}

// --- Data cells ----------------------------------------------------------------------------------

int TCustomDBGridVo::DrawFirstColumnExtras(QPainter&, const QRect&, TColumnVo*)
{
    // The answer is the number of pixels taken at the left of the cell; DrawDataCell moves the
    // content right by it. 0 leaves the cell whole.
    return 0;
}

void TCustomDBGridVo::DrawDataCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    // Null when the grid column belongs to no data column; such a cell stays as the pass filled
    // it.
    TColumnVo* col = ColumnOfGridCol(ACol);
    const int dataRow = ARow - FTopDataOffset;
    if (!col || !DataSetActive() || dataRow < 0 || dataRow >= DataRecordCount()
        || (DataSet()->Bof() && DataSet()->Eof())) {
        // The paint pass filled the cell with the grid's colour already.
        return;
    }
    TGridDrawAreaParamsVo area;
    area.Cell = {ACol, ARow};
    // Counted from the first data cell: grid column 2 with one indicator column is area column 1.
    area.AreaCell = {ACol - FIndicatorOffset, dataRow};
    area.CellRect = ARect;
    area.State = AState;
    TColCellParamsVo params;
    try {
        area.Highlighted = GetCellParams(col, dataRow, AState, params, area.FontColor, &area);
    } catch (...) {
        ReportDrawingError();
        // Without parameters there is nothing reliable to draw, so the cell is cleared to the
        // grid's colour and skipped; the other cells go on.
        p.fillRect(ARect, Q(Color(), palette()));
        return;
    }
    // The events may have changed the state, and the drawing events below are to see the changed
    // one.
    area.State = params.State;
    if (VisibleColumns().Count() > 0 && VisibleColumns().Items(0) == col)
        area.CellRect.setLeft(area.CellRect.left() + DrawFirstColumnExtras(p, ARect, col));
    try {
        if (OnAdvDrawDataCell)
            OnAdvDrawDataCell(this, area, col, params);
        // The column's event runs only if the grid's event has not marked the cell as processed.
        if (!area.Processed && col->OnAdvDrawDataCell)
            col->OnAdvDrawDataCell(this, area, col, params);
    } catch (...) {
        ReportDrawingError();
        // A handler that failed may have set Processed before throwing. Resetting it lets the
        // default drawing fill the cell.
        area.Processed = false;
    }
    if (!area.Processed) {
        try {
            // Guarded as well, since the default drawing calls application events too.
            DefaultDrawColumnDataCell(p, area, params, col);
        } catch (...) {
            ReportDrawingError();
        }
    }
    // Uses the state the grid passed in, not the one events may have changed. With row select,
    // each data cell of the current row counts as current.
    const bool currentCell = AState.Contains(gdCurrent) || (FOptions.Contains(dgRowSelect) && ARow == Row());
    // Comes after the default drawing, which may clear area.Highlighted; the rectangle then
    // follows the colours really used.
    if (currentCell && DefaultDrawing() && Focused() && UpdateLock() == 0 && ActualStyle()->IsDrawFocusRect())
        DrawFocusRectFor(p, ARect, area.Highlighted);
}

void TCustomDBGridVo::DefaultDrawColumnDataCell(QPainter& Canvas, TGridDrawAreaParamsVo& Area, TColCellParamsVo& Params,
                                                TColumnVo* Column)
{
    QRect rect = Area.CellRect;
    const int dataRow = Area.AreaCell.Y;
    // 1. Blank cells show no data.
    if (Area.BlankCell) {
        ActualStyle()->DrawFixedCellBackground(Canvas, this, rect, FixedColor(), FixedColor(), cfstSolidVo, false);
        return;
    }
    // 2. A drawing event may keep the current cell in its own colours.
    if (Area.SuppressActiveCellColor && Area.Highlighted) {
        // Area and Params are the caller's objects, so the cleared highlight also reaches the
        // focus rectangle drawn later.
        Params.Background = Area.PlainBackground;
        Area.FontColor = Area.PlainFontColor;
        Area.Highlighted = false;
    }
    // 3. Duplicates: the text is hidden under an equal value above; the line under an equal
    //    value below is painted over so the run reads as one cell.
    bool hideText = false;
    bool eraseBottomLine = false;
    if (Column->HideDuplicates()) {
        // For the values A, A, B the first row shows its text and loses its bottom line, the
        // second hides its text and keeps its line, and the third is drawn as usual.
        hideText = HideDuplicateAbove(Column, dataRow, Params.Text);
        eraseBottomLine = FOptions.Contains(dgRowLines) && HideDuplicateBelow(Column, dataRow, Params.Text);
        // The comparisons left the field reads on a neighbouring row. Check boxes and images below
        // read from the current one, so it has to be set again.
        ReadDataRow(dataRow);
    }
    // 4. Background: the paint pass filled the area with the grid's colour already.
    if (Params.Background != ColorToRGB(Color(), palette()) || BackgroundData()->Showing())
        Canvas.fillRect(rect, Q(Params.Background, palette()));
    if (eraseBottomLine) {
        const int lw = GridLineWidth();
        // The line lies just below the content rectangle and was drawn before the content, so
        // filling it with the cell's background removes it.
        Canvas.fillRect(QRect(rect.left(), rect.bottom() + 1, rect.width(), lw), Q(Params.Background, palette()));
    }
    // 5. Content through the cell's buttons and data part.
    if (Column->CellButtons()->Count() > 0)
        rect = DrawCellButtons(Canvas, Column, Area.Cell, Area.AreaCell, rect);
    // A hidden duplicate loses only its content. Background, buttons, the required marker and the
    // drawing events are handled as for other cells.
    if (!hideText) {
        switch (Column->GetBarType()) {
        case ctCheckboxes: {
            QStyleOptionButton opt;
            opt.initFrom(this);
            const int size = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
            // Centres a square box: a width of 100 with a box of 16 starts 42 pixels in.
            opt.rect = QRect(rect.left() + (rect.width() - size) / 2, rect.top() + (rect.height() - size) / 2, size,
                             size);
            // A state that is neither checked nor unchecked is drawn as the undecided box.
            const Qt::CheckState state = Column->GetCheckboxState();
            opt.state = QStyle::State_Enabled
                        | (state == Qt::Checked     ? QStyle::State_On
                           : state == Qt::Unchecked ? QStyle::State_Off
                                                    : QStyle::State_NoChange);
            Canvas.save();
            // Keeps the box within a column narrower than itself; restore() lifts the clip for the
            // drawing that follows.
            Canvas.setClipRect(rect, Qt::IntersectClip);
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &Canvas, this);
            Canvas.restore();
            break;
        }
        case ctKeyImageList:
            if (TImageListVo* images = Column->ImageList()) {
                const int index = Column->GetImageIndex();
                // A negative index stands for no image, and the cell stays empty.
                if (index >= 0)
                    images->Draw(Canvas, rect.left() + (rect.width() - images->Width()) / 2,
                                 rect.top() + (rect.height() - images->Height()) / 2, index);
            }
            break;
        case ctGraphicData:
            // Seam: the picture of a graphic field when DrawGraphicData is on.
            break;
        default: {
            QRect textRect = rect;
            if (Column->ShowImageAndText())
                if (TImageListVo* images = Column->ImageList()) {
                    const int index = Column->GetImageIndex();
                    if (index >= 0)
                        images->Draw(Canvas, rect.left() + 2, rect.top() + (rect.height() - images->Height()) / 2,
                                     index);
                    // The room is kept even when this row has no image, so the texts of the column
                    // line up: an image width of 16 moves the text by 21 pixels.
                    textRect.setLeft(textRect.left() + images->Width() + 4 + 1);
                }
            DrawColumnText(Canvas, textRect, Column, Params, Area.FontColor);
            break;
        }
        }
    }
    // 6. Required fields.
    DrawRequiredMarker(Canvas, rect, Column, dataRow, Params.Text);
    // 7. The older drawing events.
    if (OnDrawDataCell && Columns()->State() == csDefault)
        OnDrawDataCell(this, Area.CellRect, Column->Field(), Area.State);
    // These events get the cell rectangle before the buttons took their part of it, and they draw
    // on top of the finished content.
    if (OnDrawColumnCell)
        OnDrawColumnCell(this, Area.CellRect, Area.AreaCell.X, Column, Area.State);
}

void TCustomDBGridVo::DrawColumnText(QPainter& p, const QRect& ARect, TColumnVo* Column, const TColCellParamsVo& Params,
                                     TColor FontColor)
{
    if (Params.Text.isEmpty())
        return;
    const int offset = ActualStyle()->GetDataCellHorzOffset(this, Column);
    // The offset is taken off both sides, so it works for left- and right-aligned text alike. A
    // column too narrow for it shows no text.
    const QRect r = ARect.adjusted(offset, 0, -offset, 0);
    if (r.width() <= 0)
        return;
    // Must precede FitCellText, which fits the text using this painter.
    p.setFont(Params.Font);
    const QColor color = Q(FontColor, palette());
    if (p.pen().color() != color)
        p.setPen(color);
    // Only wrapped text follows the column's vertical layout; a single line is centred vertically.
    if (Column->CurLineWordWrap()) {
        DrawTextVo(p, Params.Text, r,
                   {Params.Alignment, Column->Layout(), twWordBreakVo, Column->EndEllipsis(), false});
        return;
    }
    const int flags = QtAlignment(Params.Alignment) | Qt::AlignVCenter | Qt::TextSingleLine;
    // visualAlignment swaps left and right in a right-to-left grid.
    DrawTextRectVo(p, r, int(QStyle::visualAlignment(layoutDirection(), Qt::Alignment(flags))),
                   FitCellText(p, Params.Text, r.width()));
}

// Compares the cell with the row above and leaves the field reads on that row; the caller has to
// return to its own. Without a handler the display texts are compared.
bool TCustomDBGridVo::HideDuplicateAbove(TColumnVo* Column, int DataRow, const QString& Text)
{
    // The first visible row always shows its value.
    if (DataRow <= 0 || DataRow <= TopRow() - FTopDataOffset)
        return false;
    QString above = CellDisplayText(Column, DataRow - 1);
    if (Column->OnGetHideDuplicatesValue) {
        Variant a(above), b(Text);
        // The handler turns both values into what is to be compared, so cells with different texts
        // can count as duplicates. Both calls are made while the row above is being read, so a
        // handler should work from the value it is given.
        Column->OnGetHideDuplicatesValue(Column, Column, a);
        Column->OnGetHideDuplicatesValue(Column, Column, b);
        return VarCompareValue(a, b) == vrEqual;
    }
    return above == Text;
}

bool TCustomDBGridVo::HideDuplicateBelow(TColumnVo* Column, int DataRow, const QString& Text)
{
    // The last row has nothing below it and keeps its bottom line. Otherwise this is the mirror of
    // HideDuplicateAbove, and it leaves the field reads on the row below.
    if (DataRow + 1 >= DataRecordCount())
        return false;
    QString below = CellDisplayText(Column, DataRow + 1);
    if (Column->OnGetHideDuplicatesValue) {
        Variant a(below), b(Text);
        Column->OnGetHideDuplicatesValue(Column, Column, a);
        Column->OnGetHideDuplicatesValue(Column, Column, b);
        return VarCompareValue(a, b) == vrEqual;
    }
    return below == Text;
}

void TCustomDBGridVo::DrawRequiredMarker(QPainter& p, const QRect& ARect, TColumnVo* Column, int DataRow,
                                         const QString& Text)
{
    if (!Column->HighlightRequired())
        return;
    TDataSet* ds = DataSet();
    TField* field = Column->Field();
    // The marker is a hint for data entry, so it appears only while a record is being edited or
    // inserted.
    if (!ds || !field || (ds->State() != dsEdit && ds->State() != dsInsert))
        return;
    // Only the current record can be in edit, so other rows show no marker.
    if (DataRow != CurrentDataRow())
        return;
    bool draw = field->Required() && field->IsNull();
    // The handler gets the default decision and may turn it either way.
    if (Column->OnCheckDrawRequiredState)
        Column->OnCheckDrawRequiredState(Column, Text, draw);
    if (!draw)
        return;
    // The dotted red pen must not reach the drawing events that run after this on the same
    // painter.
    p.save();
    p.setPen(QPen(QColor(Qt::red), 1, Qt::DotLine));
    const int y = ARect.bottom() - 1;
    p.drawLine(ARect.left() + 2, y, ARect.right() - 3, y);
    p.restore();
}

void TCustomDBGridVo::DrawFocusRectFor(QPainter& p, const QRect& ARect, bool Highlighted)
{
    // On a highlighted cell the rectangle moves in by one pixel and uses the selection's font
    // colour, to stand out against the filled background.
    const QRect r = Highlighted ? ARect.adjusted(1, 1, -1, -1) : ARect;
    p.save();
    p.setPen(QPen(Q(Highlighted ? ActualStyle()->GetSelectionFontColor(palette()) : clWindowText, palette()), 1,
                  Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // With a pen of width 1, drawRect covers one pixel more than the rectangle's size to the right
    // and below; the reduction keeps the frame inside the cell.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

bool TCustomDBGridVo::IsDrawEditButton(TColumnVo* Column, int ARow) const
{
    if (!Column || !Column->AlwaysShowEditButton())
        return false;
    // Each option that is set adds a condition and all of them must hold. With none set,
    // AlwaysShowEditButton alone is enough.
    const TEditButtonsShowOptionsVo o = FEditButtonsShowOptions;
    if (o.Contains(sebShowOnlyForCurCellVo) && (ARow != Row() || GridColOfColumn(Column) != Col()))
        return false;
    if (o.Contains(sebShowOnlyForCurRowVo) && ARow != Row())
        return false;
    if (o.Contains(sebShowOnlyWhenGridActiveVo) && !Focused())
        return false;
    if (o.Contains(sebShowOnlyWhenDataEditingVo)) {
        TDataSet* ds = DataSet();
        if (!ds || (ds->State() != dsEdit && ds->State() != dsInsert))
            return false;
    }
    return true;
}

QString TCustomDBGridVo::DataCellText(int DataRow, int VisibleCol)
{
    const TColumnsVoList& visible = VisibleColumns();
    // Any position without data answers an empty string: a column or row outside the range, an
    // inactive dataset or an empty one.
    if (!DataSetActive() || VisibleCol < 0 || VisibleCol >= visible.Count() || DataRow < 0
        || DataRow >= DataRecordCount() || (DataSet()->Bof() && DataSet()->Eof()))
        return QString();
    // The text is taken before the scope ends, and the scope then puts the active record back, so
    // the call does not move the grid's current record.
    TRowReadScopeVo scope(this, DataRow);
    return visible.Items(VisibleCol)->DisplayText();
}

// --- Bars under cells ----------------------------------------------------------------------------

TAxisBarVo* TCustomDBGridVo::AxisBarAt(int ACol, int ARow) const
{
    // Title cells belong to no bar, even though a column stands below them.
    if (ARow < FTopDataOffset)
        return nullptr;
    return ColumnOfGridCol(ACol);
}

void TCustomDBGridVo::UpdateCellTextBoundsAtPos(int ACol, int ARow)
{
    // The cast holds because AxisBarAt answers only columns or null.
    TColumnVo* col = static_cast<TColumnVo*>(AxisBarAt(ACol, ARow));
    const int dataRow = ARow - FTopDataOffset;
    if (!col || !DataSetActive() || dataRow < 0 || dataRow >= DataRecordCount()) {
        // Clears the bounds of the cell the mouse was on before, which would otherwise remain in
        // force over an empty place.
        SetMouseCellTextBounds({});
        return;
    }
    QString text;
    {
        // The block limits the time the record is switched: only the text is read on the other
        // row, and the bounds are computed after the active record is back.
        TRowReadScopeVo scope(this, dataRow);
        text = col->DisplayText();
    }
    SetMouseCellTextBounds(CalcCellDataLinkBounds(col, MirrorRect(CellRect(ACol, ARow)), text, col->GetCellDataIsLink(),
                                                  col->GetCellImageIsLink()));
}

} // namespace vorlane
