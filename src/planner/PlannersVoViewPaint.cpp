/*
 * TCustomPlannerViewVo painting: cells by their planner type (through OnDrawCell or the default
 * drawing), then the spans, the current-time line and the event navigation boxes over them.
 * Every drawing function takes a painter and a rectangle and reads no widget state beyond the
 * geometry it is given, so a print service can draw with them on a page.
 */
#include "planner/PlannersVo.h"

#include "common/VorlaneVCL.h"
#include "planner/PlannerDataVo_p.h"
#include "platform/core/SysUtils.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

namespace vorlane {

namespace {

// System colours such as clWindow have no RGB value of their own, so every colour is resolved
// against the palette at the time of painting.
QColor Q(TColor C, const QPalette& Palette)
{
    return ColorToQColor(C, Palette);
}

//! The colour of every item without a colour of its own.
constexpr TColor DefaultItemColor = RGBColor(166, 202, 240);

} // namespace

// --- Cells ------------------------------------------------------------------------------------

bool TCustomPlannerViewVo::SelectCell(int ACol, int ARow)
{
    // Only cells that stand for a time can become current; captions, the hours column and
    // separators are refused.
    return IsTimeDataCell(ACol, ARow);
}

// The parameters are filled before the event, so a handler starts from the finished colours, text
// and font. Processed begins as false, so the default drawing runs unless a handler claims the
// cell.
void TCustomPlannerViewVo::DrawSpreadCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    TPlannerViewCellDrawArgsVo Args;
    Args.DrawState = AState;
    Args.Font = font();
    GetDrawCellParams(ACol, ARow, Args);
    bool Processed = false;
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, p, ARect, Args, Processed);
    if (!Processed)
        DefaultDrawPlannerViewCell(p, ARect, ACol, ARow, Args);
}

// Sets the values common to the planner views. TPlannerWeekViewVo calls this first and then
// refines the result, so CellType and Selected have to be settled here.
void TCustomPlannerViewVo::GetDrawCellParams(int ACol, int ARow, TPlannerViewCellDrawArgsVo& Args)
{
    Args.CellType = GetCellType(ACol, ARow);
    const bool Data = Args.CellType == pctDataCellVo || Args.CellType == pctAlldayDataCellVo;
    Args.BackColor = Data ? clWindow : clBtnFace;
    Args.FontColor = Data ? clWindowText : clBtnText;
    if (Data) {
        Args.CellTime = CellTime(ACol, ARow);
        Args.Resource = CellResource(ACol);
        const TDateTime Length = CellTimeLength(ACol, ARow);
        // A half-open overlap test: a cell that merely touches the range is not selected. With a
        // selection of 9:30 to 10:00, the 9:00 half-hour cell ends at 9:30, which is not after the
        // start, so it stays plain; the 9:30 cell passes both tests. An empty range selects
        // nothing, and the resource must match so that the same hours in another group are not
        // marked.
        Args.Selected = FSelectedRange.ToDateTime > FSelectedRange.FromDateTime
                        && Args.CellTime < FSelectedRange.ToDateTime
                        && Args.CellTime + Length > FSelectedRange.FromDateTime
                        && ResourceViewIndexOf(Args.Resource) == ResourceViewIndexOf(FSelectedRange.Resource);
        if (Args.Selected) {
            const TPlannerDrawStyleVo* Style = FPlannerControl ? FPlannerControl->GetActualDrawStyle()
                                                               : TPlannerDrawStyleVo::Default();
            // Replaces the plain data colours set above. Overrides that set their own background
            // have to test Selected first, or the selection would vanish.
            Args.BackColor = hasFocus() ? Style->SelectedFocusedCellColor() : Style->SelectedUnfocusedCellColor();
            Args.FontColor = hasFocus() ? clHighlightText : clBtnText;
        }
    }
}

void TCustomPlannerViewVo::DefaultDrawPlannerViewCell(QPainter& p, const QRect& ARect, int, int,
                                                      TPlannerViewCellDrawArgsVo& Args)
{
    // The type chooses the drawing function, and each one fills the whole rectangle. The lines
    // therefore have to come after the switch, or the fill would cover them.
    switch (Args.CellType) {
    case pctTopLeftCellVo: DrawTopLeftCell(p, ARect, Args); break;
    case pctDataCellVo: DrawDataCell(p, ARect, Args); break;
    case pctAlldayDataCellVo: DrawAlldayDataCell(p, ARect, Args); break;
    case pctResourceCaptionCellVo: DrawResourceCaptionCell(p, ARect, Args); break;
    case pctInterResourceSpaceVo: DrawInterResourceCell(p, ARect, Args); break;
    case pctDayNameCellVo: DrawDayNamesCell(p, ARect, Args); break;
    case pctDateBarVo: DrawDateBar(p, ARect, Args); break;
    case pctDateCellVo: DrawDateCell(p, ARect, Args); break;
    case pctTimeCellVo: DrawTimeCell(p, ARect, Args); break;
    case pctWeekNoCellVo: DrawWeekNoCell(p, ARect, Args); break;
    case pctTopGridLineCellVo: p.fillRect(ARect, Q(Args.BackColor, palette())); break;
    case pctMonthNameCellVo: DrawMonthNameCell(p, ARect, Args); break;
    }
    // Lines on the right (left in a right-to-left layout) and at the bottom.
    if (Args.RightLineColor != clNone) {
        // QRect::right() is left + width - 1, so the line takes the last pixel column inside the
        // cell: for a left of 10 and a width of 20 that is column 29. clNone leaves the line out.
        const int X = isRightToLeft() ? ARect.left() : ARect.right();
        p.fillRect(QRect(X, ARect.top(), 1, ARect.height()), Q(Args.RightLineColor, palette()));
    }
    // Drawn after the side line, so the corner pixel they share takes the bottom colour.
    if (Args.BottomLineColor != clNone)
        p.fillRect(QRect(ARect.left(), ARect.bottom(), ARect.width(), 1), Q(Args.BottomLineColor, palette()));
}

namespace {

// Shared by the cells that are a plain fill with one line of text. The fill is done even when the
// text is empty, as the cell would otherwise keep whatever was beneath it.
void FillAndText(QPainter& p, const QRect& R, const TPlannerViewCellDrawArgsVo& Args, const QPalette& Palette,
                 Qt::LayoutDirection Direction)
{
    p.fillRect(R, Q(Args.BackColor, Palette));
    if (Args.Text.isEmpty())
        return;
    p.setFont(Args.Font);
    p.setPen(Q(Args.FontColor, Palette));
    // Three pixels of air on each side. A cell narrower than six pixels gives a negative width
    // here (4 - 6 = -2), which is why the width is raised to zero before eliding.
    const QRect TextRect = R.adjusted(3, 0, -3, 0);
    const QString Text = QFontMetrics(Args.Font).elidedText(Args.Text, Qt::ElideRight, std::max(0, TextRect.width()));
    // visualAlignment swaps left and right in a right-to-left layout, so Args.Alignment is given
    // in logical terms.
    DrawTextRectVo(p, TextRect, int(QStyle::visualAlignment(Direction, Args.Alignment)), Text);
}

} // namespace

void TCustomPlannerViewVo::DrawTopLeftCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args)
{
    FillAndText(p, ARect, Args, palette(), layoutDirection());
}

void TCustomPlannerViewVo::DrawDataCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args)
{
    FillAndText(p, ARect, Args, palette(), layoutDirection());
}

void TCustomPlannerViewVo::DrawAlldayDataCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args)
{
    FillAndText(p, ARect, Args, palette(), layoutDirection());
}

void TCustomPlannerViewVo::DrawDateBar(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args)
{
    FillAndText(p, ARect, Args, palette(), layoutDirection());
}

void TCustomPlannerViewVo::DrawDateCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args)
{
    FillAndText(p, ARect, Args, palette(), layoutDirection());
}

void TCustomPlannerViewVo::DrawDayNamesCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args)
{
    // Back before fore: the back fills the whole cell and would wipe out the text.
    DrawDayNamesCellBack(p, ARect, Args);
    DrawDayNamesCellFore(p, ARect, Args);
}

void TCustomPlannerViewVo::DrawDayNamesCellBack(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args)
{
    p.fillRect(ARect, Q(Args.BackColor, palette()));
    if (!Args.Today)
        return;
    const TPlannerDrawStyleVo* Style = FPlannerControl ? FPlannerControl->GetActualDrawStyle()
                                                       : TPlannerDrawStyleVo::Default();
    // A strip of three pixel rows ending at the cell's last one: for a cell of height 20 at top 0
    // these are rows 17 to 19. When a bottom line is set, DefaultDrawPlannerViewCell paints it
    // over the last of them afterwards.
    p.fillRect(QRect(ARect.left(), ARect.bottom() - 2, ARect.width(), 3), Q(Style->TodayFrameColor(), palette()));
}

// Draws the text without filling, so the background and the strip for today stay visible behind
// it.
void TCustomPlannerViewVo::DrawDayNamesCellFore(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args)
{
    TPlannerViewCellDrawArgsVo Text = Args;
    Text.BackColor = clNone;
    if (Text.Text.isEmpty())
        return;
    p.setFont(Text.Font);
    p.setPen(Q(Text.FontColor, palette()));
    const QRect R = ARect.adjusted(3, 0, -3, 0);
    DrawTextRectVo(p, R, int(QStyle::visualAlignment(layoutDirection(), Text.Alignment)),
                   QFontMetrics(Text.Font).elidedText(Text.Text, Qt::ElideRight, std::max(0, R.width())));
}

void TCustomPlannerViewVo::DrawMonthNameCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args)
{
    FillAndText(p, ARect, Args, palette(), layoutDirection());
}

void TCustomPlannerViewVo::DrawInterResourceCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args)
{
    p.fillRect(ARect, Q(Args.BackColor, palette()));
}

void TCustomPlannerViewVo::DrawResourceCaptionCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args)
{
    FillAndText(p, ARect, Args, palette(), layoutDirection());
}

void TCustomPlannerViewVo::DrawTimeCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args)
{
    p.fillRect(ARect, Q(Args.BackColor, palette()));
    if (Args.Text.isEmpty())
        return;
    // The hour in the large font, its minutes raised beside it in the view's font.
    p.setPen(Q(Args.FontColor, palette()));
    // Two fonts meet in this cell: Args.Font for the hour and the view's own font for the minutes,
    // so each needs its own metrics.
    const QFontMetrics Big(Args.Font);
    const QFontMetrics Small(font());
    // Zero when there is no SubText; the hour then gets the width the minutes would have taken,
    // and the block below is skipped.
    const int MinutesWidth = Args.SubText.isEmpty() ? 0 : Small.horizontalAdvance(Args.SubText) + 2;
    // In a left-to-right cell 50 wide at left 0, with minutes 12 wide, MinutesWidth is 14 and the
    // hour gets 50 - 14 - 4 = 32 pixels, columns 0 to 31. The minutes then start at 33 and end at
    // 46, inside the cell.
    const QRect HourRect(ARect.left(), ARect.top() + 2, ARect.width() - MinutesWidth - 4, Big.height());
    p.setFont(Args.Font);
    DrawTextRectVo(p, HourRect, int(QStyle::visualAlignment(layoutDirection(), Qt::AlignRight | Qt::AlignTop)),
                   Args.Text);
    if (MinutesWidth > 0) {
        p.setFont(font());
        const QRect MinutesRect(HourRect.right() + 2, ARect.top() + 3, MinutesWidth, Small.height());
        DrawTextRectVo(
            p, isRightToLeft() ? QRect(ARect.left() + 2, MinutesRect.top(), MinutesWidth, Small.height()) : MinutesRect,
            Qt::AlignLeft | Qt::AlignTop, Args.SubText);
    }
}

void TCustomPlannerViewVo::DrawWeekNoCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args)
{
    FillAndText(p, ARect, Args, palette(), layoutDirection());
}

// --- Spans ------------------------------------------------------------------------------------

QRect TCustomPlannerViewVo::SpanClipRect(const TTimeSpanDisplayItemVo* Span) const
{
    // A span that scrolls with the cells is cut at the fixed boundary, so it disappears under the
    // fixed cells instead of being drawn over them. Any other span may start at the edge of the
    // window area.
    const TGridAxisDataVo* H = HorzAxis();
    const TGridAxisDataVo* V = VertAxis();
    const int Left = Span->HorzLocating() == brrlGridRolAreaVo ? H->FixedBoundary() : H->WinClientBoundSta();
    const int Right = std::min(H->ContraStart(), const_cast<TGridAxisDataVo*>(H)->GridClientStop());
    const int Top = Span->VertLocating() == brrlGridRolAreaVo ? V->FixedBoundary() : V->WinClientBoundSta();
    // A span that does not scroll vertically, such as an all-day bar, ends where the time rows
    // begin, so it cannot spill over them.
    const int Bottom = Span->VertLocating() == brrlGridRolAreaVo
                           ? std::min(V->ContraStart(), const_cast<TGridAxisDataVo*>(V)->GridClientStop())
                           : V->FixedBoundary();
    // Right and Bottom are exclusive, while the corner points of a QRect are inclusive, hence the
    // -1: a left of 50 and a right of 300 cover columns 50 to 299.
    return QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1));
}

// The first colour that is set wins, from the most particular to the most general: the item, its
// resource, the control's colour, the control's hue, the built-in default. clDefault means not set
// at each step.
TColor TCustomPlannerViewVo::SpanFillColor(const TTimeSpanDisplayItemVo* Span) const
{
    const TPlannerDataItemVo* Item = Span->PlanItem();
    if (Item && Item->FillColor() != clDefault)
        return Item->FillColor();
    // The resource's Color() only tells whether one was chosen; the fill itself is its
    // FaceColor().
    if (Item && Item->Resource() && Item->Resource()->Color() != clDefault)
        return Item->Resource()->FaceColor();
    const TPlannerControlTimeSpanParamsVo* Params = FPlannerControl ? FPlannerControl->TimeSpanParams() : nullptr;
    if (Params && Params->Color() != clDefault)
        return Params->Color();
    // A hue alone gives the pale fill of that hue, as a resource colour does.
    if (Params && Params->Hue() != clDefault)
        return WithHslLightnessVo(ColorToRGB(Params->Hue()), 0.5, 0.85);
    // Reached without a control too, so a view standing alone still draws its items.
    return DefaultItemColor;
}

void TCustomPlannerViewVo::DefaultDrawSpanItem(QPainter& p, TTimeSpanDisplayItemVo* Span, const QRect& ARect,
                                               TDrawSpanItemDrawStateVo State)
{
    // The order matters: the background fills the whole box, the text goes on it, and the frame
    // and arrows come last so that neither covers them.
    DrawSpanItemBackgroud(p, Span, ARect, State);
    DrawSpanItemContent(p, Span, ARect, State);
    DrawSpanItemSurround(p, Span, ARect, State);
}

void TCustomPlannerViewVo::DrawSpanItemBackgroud(QPainter& p, TTimeSpanDisplayItemVo* Span, const QRect& ARect,
                                                 TDrawSpanItemDrawStateVo)
{
    QColor Fill = Q(SpanFillColor(Span), palette());
    // A copy being dragged is painted at alpha 200 of 255, about 78 per cent opaque, so the cells
    // under a flat fill can still be seen.
    if (Span->IsDragCopy())
        Fill.setAlpha(200);
    // A view without a control uses the gradient, and the flat branch is entered only when there
    // is a control whose fill style is not the gradient.
    const bool Gradient = !FPlannerControl || FPlannerControl->TimeSpanParams()->FillStyle() == psfsGradientVo;
    if (!Gradient) {
        p.fillRect(ARect, Fill);
        return;
    }
    // From a lighter shade, or from the parameters' second colour when there is one.
    const TColor Alt = FPlannerControl ? FPlannerControl->TimeSpanParams()->AltColor() : clDefault;
    // The shade changes across the time axis, not along it: from left to right in a vertical span,
    // from top to bottom in a horizontal one. A long item thus looks the same at each moment of
    // its length.
    QLinearGradient G(ARect.topLeft(), Span->TimeOrientation() == toVerticalVo ? ARect.topRight() : ARect.bottomLeft());
    G.setColorAt(0, Alt == clDefault ? Fill.lighter(115) : Q(Alt, palette()));
    G.setColorAt(1, Fill);
    p.fillRect(ARect, G);
}

void TCustomPlannerViewVo::DrawSpanItemContent(QPainter& p, TTimeSpanDisplayItemVo* Span, const QRect& ARect,
                                               TDrawSpanItemDrawStateVo)
{
    const TPlannerDataItemVo* Item = Span->PlanItem();
    // Without an item there is no text to show; the background and the surround still cope with
    // such a span.
    if (!Item)
        return;
    const QFont Font = FPlannerControl ? FPlannerControl->TimeSpanParams()->Font() : font();
    p.setFont(Font);
    p.setPen(palette().color(QPalette::Text));
    const QRect R = ARect.adjusted(4, 2, -4, -2);
    QString Text = Item->Title();
    // A vertical box has room for several lines and gets the start time, title and body, wrapped
    // from the top. A horizontal bar gets only the title, on one elided line.
    if (Span->TimeOrientation() == toVerticalVo) {
        // The start leads: a narrow box still shows when the item begins.
        Text = FormatDateTime(QStringLiteral("h:nn"), Item->StartTime()) + QLatin1Char(' ') + Text;
        if (!Item->Body().isEmpty())
            Text += QLatin1Char('\n') + Item->Body();
        TDrawTextParamsVo Params;
        Params.Alignment = isRightToLeft() ? taRightJustify : taLeftJustify;
        Params.Wrap = twWordBreakVo;
        Params.Layout = tlTop;
        Params.EndEllipsis = true;
        DrawTextVo(p, Text, R, Params);
        return;
    }
    DrawTextRectVo(p, R, int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter)),
                   QFontMetrics(Font).elidedText(Text, Qt::ElideRight, std::max(0, R.width())));
}

void TCustomPlannerViewVo::DrawSpanItemSurround(QPainter& p, TTimeSpanDisplayItemVo* Span, const QRect& ARect,
                                                TDrawSpanItemDrawStateVo State)
{
    const TPlannerDataItemVo* Item = Span->PlanItem();
    // Unlike the fill, the control's setting comes first here, and the item's own frame colour
    // counts only when that is clDefault.
    TColor Border = FPlannerControl ? FPlannerControl->TimeSpanParams()->BorderColor() : clDefault;
    if (Border == clDefault)
        Border = Item ? Item->FrameColor() : RGBColor(29, 98, 170);
    const QColor Line = Q(Border, palette());
    const int Width = State.Contains(sidsSelectedVo) ? 2 : 1;
    p.setPen(QPen(Line, Width));
    p.setBrush(Qt::NoBrush);
    // Keeps the outline inside ARect, since drawRect reaches past the right and bottom edges. A
    // one-pixel pen gives offsets 0 and -1. A two-pixel pen, used for a selected item, gives 1 and
    // -1, so a stroke centred on the path covers the outermost two pixels.
    p.drawRect(ARect.adjusted(Width / 2, Width / 2, -(Width + 1) / 2, -(Width + 1) / 2));
    // A small arrow where the item goes on before or after what the view shows.
    auto Arrow = [&](bool AtStart) {
        // ARect is already mirrored, so in a right-to-left layout the start of the item lies on
        // the right: AtStart true and right-to-left true give Left false.
        const bool Left = AtStart != isRightToLeft();
        const int X = Left ? ARect.left() + 3 : ARect.right() - 3;
        const int Dx = Left ? 4 : -4;
        const int Y = ARect.center().y();
        // The tip lies three pixels from the edge and the base four pixels further in, so the
        // arrow points out of the box, towards the hidden part of the item.
        const QPointF Points[] = {QPointF(X, Y), QPointF(X + Dx, Y - 4), QPointF(X + Dx, Y + 4)};
        p.setBrush(Line);
        p.drawPolygon(Points, 3);
    };
    if (Span->DrawBackOutInfo())
        Arrow(true);
    if (Span->DrawForwardOutInfo())
        Arrow(false);
}

void TCustomPlannerViewVo::DrawCurTimeLineRect(QPainter& p, const QRect& ARect)
{
    const TPlannerDrawStyleVo* Style = FPlannerControl ? FPlannerControl->GetActualDrawStyle()
                                                       : TPlannerDrawStyleVo::Default();
    p.fillRect(ARect, Q(Style->CurrentTimeLineColor(), palette()));
}

void TCustomPlannerViewVo::DrawGridControls(QPainter& p)
{
    if (!FPlannerControl)
        return;
    const TEventNavBoxParamsVo* Params = FPlannerControl->EventNavBoxParams();
    // The boxes keep their rectangles in left-to-right coordinates; mirroring happens only here,
    // at drawing time.
    for (const auto& Control : FGridControls) {
        if (!Control->Visible())
            continue;
        const QRect R = MirrorRect(Control->ClientRect());
        p.fillRect(R, Q(Params->Color() == clDefault ? clBtnFace : Params->Color(), palette()));
        p.setPen(Q(Params->BorderColor() == clDefault ? clBtnShadow : Params->BorderColor(), palette()));
        p.setBrush(Qt::NoBrush);
        // drawRect paints one pixel beyond the width and height of its rectangle, so it is reduced
        // to keep the border inside the filled area.
        p.drawRect(R.adjusted(0, 0, -1, -1));
        p.setFont(Params->Font());
        p.setPen(Q(Control->Enabled() ? clBtnText : clGrayText, palette()));
        DrawTextRectVo(p, R, Qt::AlignCenter, Control->Caption());
    }
}

void TCustomPlannerViewVo::PaintSpanItems(QPainter& p)
{
    // The clip rectangles below are read from the axis boundaries, which have to be current before
    // the first span is measured.
    CheckUpdateAxises();
    for (const auto& Span : FSpanItems) {
        if (!Span->Visible() || !Span->PlanItem())
            continue;
        const QRect R = Span->ClientRect();
        // Both R and Clip are unmirrored, so they can be compared directly. A span scrolled wholly
        // out of its area is skipped before any painter state is saved.
        const QRect Clip = SpanClipRect(Span.get());
        if (!R.intersects(Clip))
            continue;
        TDrawSpanItemDrawStateVo State;
        // The copy shown during a drag is a different span from the one being changed, so it
        // counts as selected when the item it is a copy of is.
        if (Span->PlanItem() == SelectedPlanItem() || (Span->IsDragCopy() && ChangingItem() == SelectedPlanItem()))
            State.Include(sidsSelectedVo);
        if (hasFocus())
            State.Include(sidsFocusedVo);
        // Clip, pen, brush and font are put back after each span, so neither an event handler nor
        // the default drawing affects the next one.
        p.save();
        // Intersecting, not replacing, keeps the clip to the update region that paintEvent set.
        p.setClipRect(MirrorRect(Clip), Qt::IntersectClip);
        bool Processed = false;
        if (FPlannerControl && FPlannerControl->OnDrawSpanItem)
            FPlannerControl->OnDrawSpanItem(FPlannerControl, this, Span.get(), p, MirrorRect(R), State, Processed);
        if (!Processed)
            DefaultDrawSpanItem(p, Span.get(), MirrorRect(R), State);
        p.restore();
    }
    // After the spans, so the line for the current time crosses over the items; the navigation
    // boxes then go on top of both.
    for (const QRect& Line : CurTimeLineRects())
        DrawCurTimeLineRect(p, MirrorRect(Line));
    DrawGridControls(p);
}

void TCustomPlannerViewVo::paintEvent(QPaintEvent* event)
{
    // The base class paints the cells first; the painter below adds the overlay on the same
    // surface. Under a paint lock the overlay is left out.
    TCustomSpreadGridVo::paintEvent(event);
    if (IsPaintLocked())
        return;
    Guarded([&] {
        QPainter p(this);
        p.setClipRegion(event->region());
        PaintSpanItems(p);
    });
}

void TCustomPlannerViewVo::resizeEvent(QResizeEvent* event)
{
    TCustomSpreadGridVo::resizeEvent(event);
    // Column widths are shared out from the client width, so a new size needs the layout built
    // again and not just a repaint.
    Guarded([this] { RebuildPlannerView(); });
}

// Does nothing further during a rebuild, which lays the columns out itself, or while the view is
// inactive.
void TCustomPlannerViewVo::ScrollBarShowingChanged()
{
    TCustomSpreadGridVo::ScrollBarShowingChanged();
    // The columns share the width left by the bars.
    if (!FRebuilding && FActiveMode)
        Guarded([this] {
            // In this order: the columns get their new widths, the span rectangles are computed
            // from those columns, and the navigation boxes follow.
            SetGridSizes();
            CalcSpanItemsRect();
            UpdateGridControls();
        });
}

} // namespace vorlane
