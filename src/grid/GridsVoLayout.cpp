/*
 * TCustomGridVo layout: zone boundaries, scroll bars (with 64-bit positions scaled into the
 * bar's int range), the panels and size grips, scrolling the window's pixels, and the mapping
 * of cells to pixels and back. Right-to-left mirroring happens only in MirrorRect / MirrorX.
 */
#include "grid/GridPanelsVo.h"
#include "grid/GridsVo.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace vorlane {
namespace {

// Scroll bars hold ints; longer axes are divided down so their range stays below this.
constexpr std::int64_t ScrollBarRange = std::int64_t(1) << 30;

// Rounds up, so a length divided by its scale never exceeds ScrollBarRange: 2^30 gives 1, 2^30 + 1
// gives 2, and 3 * 2^30 gives 3.
std::int64_t ScaleOf(std::int64_t rolLen)
{
    return rolLen <= ScrollBarRange ? 1 : (rolLen + ScrollBarRange - 1) / ScrollBarRange;
}

// Holds the update count up for a scope and lowers it again on every exit, exceptions included. It
// keeps a reference, so the counter must outlive it.
struct BoundariesLock
{
    explicit BoundariesLock(int& count) : FCount(count) { ++FCount; }
    ~BoundariesLock() { --FCount; }
    int& FCount;
};

} // namespace

// Creates the panels empty and hidden; UpdateScrollBarPanelsLayout gives them their place and
// shows them. The methods that use them test FHorzScrollBarPanelControl first, as they can run
// before this one.
void TCustomGridVo::InitPanels()
{
    FHorzScrollBarPanelControl = new TGridScrollBarPanelControlVo(Qt::Horizontal, this);
    FHorzScrollBarPanelControl->setObjectName(QStringLiteral("HorzScrollBarPanelControl"));
    FVertScrollBarPanelControl = new TGridScrollBarPanelControlVo(Qt::Vertical, this);
    FVertScrollBarPanelControl->setObjectName(QStringLiteral("VertScrollBarPanelControl"));
    FCornerScrollBarPanelControl = new TSizeGripPanelVo(this);
    FCornerScrollBarPanelControl->setObjectName(QStringLiteral("CornerScrollBarPanelControl"));
    FExtraSizeGripControl = new TSizeGripPanelVo(this);
    FExtraSizeGripControl->SetGripActiveStatus(gasNeverVo);
    for (QWidget* w :
         {static_cast<QWidget*>(FHorzScrollBarPanelControl), static_cast<QWidget*>(FVertScrollBarPanelControl),
          static_cast<QWidget*>(FCornerScrollBarPanelControl), static_cast<QWidget*>(FExtraSizeGripControl)}) {
        w->setGeometry(0, 0, 0, 0);
        w->hide();
    }
    // The bar reports its own scaled value, so it is turned back into an axis position before the
    // axis sees it.
    FHorzScrollBarPanelControl->OnScroll = [this](int code, int pos) {
        Guarded([&] { ScrollAxisBy(FHorzAxis.get(), code, ScrollBarToPos(*FHorzAxis, pos)); });
    };
    FVertScrollBarPanelControl->OnScroll = [this](int code, int pos) {
        Guarded([&] { ScrollAxisBy(FVertAxis.get(), code, ScrollBarToPos(*FVertAxis, pos)); });
    };
}

// --- Boundaries ------------------------------------------------------------------------------

void TCustomGridVo::ApplyAxisBounds(bool horzBar, bool vertBar)
{
    const int contraVert = FOptions.Contains(goContraVertBoundaryLineVo) ? FGridLineWidth : 0;
    const int contraHorz = FOptions.Contains(goContraHorzBoundaryLineVo) ? FGridLineWidth : 0;
    const QRect client = ClientRect();
    // Each bar takes its thickness from the other axis: the vertical bar narrows the columns'
    // space, the horizontal one shortens the rows'. The end is left plus width because
    // QRect::right() is one pixel less.
    FHorzAxis->SetClientBounds({client.left(), client.left() + client.width(), FOutBoundaryData->LeftIndent(),
                                FOutBoundaryData->RightIndent(), contraVert,
                                vertBar ? FVertScrollBar->ActualSize() : 0});
    FVertAxis->SetClientBounds({client.top(), client.top() + client.height(), FOutBoundaryData->TopIndent(),
                                FOutBoundaryData->BottomIndent(), contraHorz,
                                horzBar ? FHorzScrollBar->ActualSize() : 0});
}

// Depends on the bounds last applied to the axis, since the page is its client length;
// UpdateBoundaries therefore calls ApplyAxisBounds before each question.
bool TCustomGridVo::CalcScrollBarShowing(TGridAxisDataVo& axis, const TGridScrollBarVo& bar)
{
    std::int64_t pos = 0, min = 0, max = 0, page = 0;
    if (&axis == FHorzAxis.get())
        GetDataForHorzScrollBar(pos, min, max, page);
    else
        GetDataForVertScrollBar(pos, min, max, page);
    return bar.ShowsFor(min, max, page);
}

// Settles the whole layout in a fixed order: rolling lengths, which bars show, final bounds, start
// positions, visible cells, then panels and editor. Each step reads what the previous ones left,
// so the order matters.
void TCustomGridVo::UpdateBoundaries()
{
    // A nested call returns at once and is not queued, which stops the steps below from starting
    // the layout again.
    if (FBoundariesUpdateCount > 0 || FInDestructor || !FHorzAxis || !FVertAxis)
        return;
    BoundariesLock lock(FBoundariesUpdateCount);
    FLayoutSize = size();
    FHorzAxis->CheckUpdateRolCelPosArr();
    FVertAxis->CheckUpdateRolCelPosArr();

    // Showing a bar only ever shrinks the other axis, so starting from "hidden" and letting
    // bars appear reaches the fixed point in at most three passes.
    bool horz = FHorzScrollBar->VisibleMode() == sbAlwaysShowVo;
    bool vert = FVertScrollBar->VisibleMode() == sbAlwaysShowVo;
    for (int pass = 0; pass < 3; ++pass) {
        ApplyAxisBounds(horz, vert);
        // A bar once shown stays shown, so the passes cannot flip back and forth. If bars show on
        // overflow and are 16 thick, content of 100 by 110 in a client of 100 by 100 first needs
        // the vertical bar; only 84 pixels of width remain, so the second pass adds the horizontal
        // one.
        const bool h = horz || CalcScrollBarShowing(*FHorzAxis, *FHorzScrollBar);
        const bool v = vert || CalcScrollBarShowing(*FVertAxis, *FVertScrollBar);
        if (h == horz && v == vert)
            break;
        horz = h;
        vert = v;
    }
    // The last pass may have changed the flags after applying its bounds, so the final state is
    // applied once more.
    ApplyAxisBounds(horz, vert);
    const bool showingChanged = horz != FHorzScrollBarIsShowing || vert != FVertScrollBarIsShowing;
    FHorzScrollBarIsShowing = horz;
    FVertScrollBarIsShowing = vert;

    // Can only follow the final bounds: a larger client area lowers the greatest start position,
    // and the visible cells are then taken from the clamped one.
    FHorzAxis->ClampStartPos(AxisScrollsByCell(*FHorzAxis));
    FVertAxis->ClampStartPos(AxisScrollsByCell(*FVertAxis));
    FHorzAxis->UpdateVisCells();
    FVertAxis->UpdateVisCells();
    UpdateScrollBars();
    UpdateScrollBarPanelsLayout();
    if (showingChanged)
        ScrollBarShowingChanged();
    // The current cell may have moved or changed size, and the editor has to follow it.
    if (FInplaceEdit && FEditorMode)
        UpdateInplaceEditor();
    update();
}

void TCustomGridVo::resizeEvent(QResizeEvent*)
{
    Guarded([this] { UpdateBoundaries(); });
}

void TCustomGridVo::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::StyleChange)
        Guarded([this] {
            // The thickness comes from the style, so it is read again before the layout uses it.
            FScrollBarSize = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
            UpdateBoundaries();
        });
}

// --- Scroll bars -----------------------------------------------------------------------------

bool TCustomGridVo::HorzScrollBarIsShowing() const
{
    // Rolling lengths reach the boundaries lazily; a question about the layout settles them.
    const_cast<TCustomGridVo*>(this)->CheckUpdateAxises();
    return FHorzScrollBarIsShowing;
}

bool TCustomGridVo::VertScrollBarIsShowing() const
{
    const_cast<TCustomGridVo*>(this)->CheckUpdateAxises();
    return FVertScrollBarIsShowing;
}

// AMax is the last position, not the length: 500 pixels of columns give 0 to 499, with the client
// length as page. An empty axis gives 0 to 0.
void TCustomGridVo::GetDataForHorzScrollBar(std::int64_t& APosition, std::int64_t& AMin, std::int64_t& AMax,
                                            std::int64_t& APageSize)
{
    // Qt mirrors a right-to-left bar itself, so the position is the plain start position.
    const std::int64_t len = FHorzAxis->RolLen();
    APosition = FHorzAxis->RolStartVisPos();
    AMin = 0;
    AMax = len > 0 ? len - 1 : 0;
    APageSize = FHorzAxis->RolClientLen();
}

void TCustomGridVo::GetDataForVertScrollBar(std::int64_t& APosition, std::int64_t& AMin, std::int64_t& AMax,
                                            std::int64_t& APageSize)
{
    const std::int64_t len = FVertAxis->RolLen();
    APosition = FVertAxis->RolStartVisPos();
    AMin = 0;
    AMax = len > 0 ? len - 1 : 0;
    APageSize = FVertAxis->RolClientLen();
}

int TCustomGridVo::PosToScrollBar(const TGridAxisDataVo& axis, std::int64_t pos) const
{
    TGridAxisDataVo& a = const_cast<TGridAxisDataVo&>(axis);
    return int(pos / ScaleOf(a.RolLen()));
}

// Inverse of PosToScrollBar up to rounding: at scale 4, positions 1000 to 1003 all become bar
// value 250, which comes back as 1000.
std::int64_t TCustomGridVo::ScrollBarToPos(const TGridAxisDataVo& axis, int value) const
{
    TGridAxisDataVo& a = const_cast<TGridAxisDataVo&>(axis);
    const std::int64_t scale = ScaleOf(a.RolLen());
    if (scale == 1)
        return value;
    // The last thumb position of a scaled bar stands for the exact end.
    const std::int64_t max = a.MaxRolStartVisPos();
    const std::int64_t page = std::max<std::int64_t>(1, a.RolClientLen() / scale);
    // For a length of 4,000,000,000 and a client length of 800, the scale is 4, the page 200 and
    // the last thumb value 999,999,999 - 200 + 1 = 999,999,800.
    const std::int64_t lastThumb = (a.RolLen() - 1) / scale - page + 1;
    return value >= lastThumb ? max : std::min<std::int64_t>(max, std::int64_t(value) * scale);
}

void TCustomGridVo::UpdateScrollBars()
{
    if (!FHorzScrollBarPanelControl || FInDestructor)
        return;
    auto apply = [this](TGridAxisDataVo& axis, TGridScrollBarPanelControlVo* panel, bool horizontal) {
        std::int64_t pos = 0, min = 0, max = 0, page = 0;
        if (horizontal)
            GetDataForHorzScrollBar(pos, min, max, page);
        else
            GetDataForVertScrollBar(pos, min, max, page);
        const std::int64_t scale = ScaleOf(axis.RolLen());
        // A real page never shrinks to 0 through the division, so 0 is passed only when there is
        // no page at all.
        const int scaledPage = page <= 0 ? 0 : int(std::max<std::int64_t>(1, page / scale));
        panel->SetParams(int(pos / scale), int(min / scale), int(max / scale), scaledPage);
    };
    apply(*FHorzAxis, FHorzScrollBarPanelControl, true);
    apply(*FVertAxis, FVertScrollBarPanelControl, false);
}

void TCustomGridVo::ScrollAxisBy(TGridAxisDataVo* axis, int ScrollCode, std::int64_t Pos)
{
    const TGridScrollBarVo* bar = axis == FHorzAxis.get() ? FHorzScrollBar.get() : FVertScrollBar.get();
    axis->ScrollByCode(ScrollCode, Pos, bar->SmoothStep(), bar->Tracking());
    // Runs whether or not the axis moved, so the panels are given the position it really ended at.
    UpdateScrollBars();
}

// Works in logical coordinates throughout; only place() mirrors. Both showing flags must be up to
// date before the call.
void TCustomGridVo::UpdateScrollBarPanelsLayout()
{
    if (!FHorzScrollBarPanelControl || FInDestructor)
        return;
    // Panels and grips sit inside the border, in the corners of the client area.
    const QRect client = ClientRect();
    const int x0 = client.left();
    const int y0 = client.top();
    // w and h are the right and bottom edges of the client area, one past its last pixel, not its
    // size.
    const int w = x0 + client.width();
    const int h = y0 + client.height();
    const int v = FVertScrollBarIsShowing ? FVertScrollBar->ActualSize() : 0;
    const int hh = FHorzScrollBarIsShowing ? FHorzScrollBar->ActualScrollBarBoxSize() : 0;
    // The grip sizes do not depend on the bars showing, because a grip can stand alone; v and hh
    // are 0 for a hidden bar.
    const int gripW = FVertScrollBar->ActualSize();
    const int gripH = FHorzScrollBar->ActualScrollBarBoxSize();

    QRect corner;
    QRect extra;
    int vertTop = y0;
    int horzLeft = x0;
    if (FSizeGripPostion == sgpBottomRight) {
        FCornerScrollBarPanelControl->SetGripActiveStatus(FSizeGripAlwaysShow ? gasAlwaysVo : gasAutoVo);
        // With the grip at the bottom right the corner panel is the grip itself. Otherwise it only
        // fills the square between two shown bars, and the extra control becomes the grip.
        if ((v > 0 && hh > 0) || FSizeGripAlwaysShow)
            corner = QRect(w - gripW, h - gripH, gripW, gripH);
    } else {
        FCornerScrollBarPanelControl->SetGripActiveStatus(gasNeverVo);
        if (v > 0 && hh > 0)
            corner = QRect(w - v, h - hh, v, hh);
        const int x = (FSizeGripPostion == sgpTopLeft || FSizeGripPostion == sgpBottomLeft) ? x0 : w - gripW;
        const int y = (FSizeGripPostion == sgpTopLeft || FSizeGripPostion == sgpTopRight) ? y0 : h - gripH;
        extra = QRect(x, y, gripW, gripH);
        // The bar that shares the grip's corner starts after it. A grip at the top left touches
        // neither bar, so nothing shifts.
        if (FSizeGripPostion == sgpTopRight)
            vertTop = y0 + gripH;
        if (FSizeGripPostion == sgpBottomLeft)
            horzLeft = x0 + gripW;
    }
    // The bars end where the corner begins. With edges at 300 and 200 and thickness 16, a corner
    // at (284, 184) stops the vertical bar at 184 and the horizontal one at 284, even if only one
    // of them shows.
    const int vertBottom = !corner.isEmpty() ? corner.top() : h - hh;
    const int horzRight = !corner.isEmpty() ? corner.left() : w - v;
    const QRect vertRect = v > 0 ? QRect(w - v, vertTop, v, std::max(0, vertBottom - vertTop)) : QRect();
    const QRect horzRect = hh > 0 ? QRect(horzLeft, h - hh, std::max(0, horzRight - horzLeft), hh) : QRect();

    auto place = [this](QWidget* panel, const QRect& r) {
        // An empty rectangle means hidden, so a bar with no length left disappears as well.
        panel->setGeometry(r.isEmpty() ? QRect() : MirrorRect(r));
        panel->setVisible(!r.isEmpty());
    };
    place(FVertScrollBarPanelControl, vertRect);
    place(FHorzScrollBarPanelControl, horzRect);
    place(FCornerScrollBarPanelControl, corner);
    place(FExtraSizeGripControl, extra);
    FExtraSizeGripControl->SetGripActiveStatus(extra.isEmpty() ? gasNeverVo : gasAlwaysVo);

    // The grip's corner is mirrored with the layout.
    auto mirrored = [this](TSizeGripPosition p) {
        if (!isRightToLeft())
            return p;
        switch (p) {
        case sgpTopLeft: return sgpTopRight;
        case sgpTopRight: return sgpTopLeft;
        case sgpBottomLeft: return sgpBottomRight;
        case sgpBottomRight: break;
        }
        return sgpBottomLeft;
    };
    FCornerScrollBarPanelControl->SetPosition(mirrored(sgpBottomRight));
    FExtraSizeGripControl->SetPosition(mirrored(FSizeGripPostion));
}

// --- Scrolling -------------------------------------------------------------------------------

void TCustomGridVo::StartPosChanged(std::int64_t OldLeftPos, std::int64_t OldTopPos)
{
    // Comes first and runs even during a layout update, as the thumbs have to match the new start
    // position in either case.
    UpdateScrollBars();
    if (FEditorMode && CanShowInplaceEditor())
        UpdateInplaceEditor();
    if (!IsPaintLocked() && FBoundariesUpdateCount == 0 && !FMouseCaptured)
        UpdateHotTrack();
    // During UpdateBoundaries no pixels are moved, because it ends with a full update() anyway.
    if (FBoundariesUpdateCount == 0) {
        if (FullRedrawOnScroll() || FGridState != gsNormalVo)
            update();
        else
            ScrollWindowBy(OldLeftPos - LeftPos(), OldTopPos - TopPos());
    }
    TopLeftChanged();
}

void TCustomGridVo::ScrollWindowBy(std::int64_t dx, std::int64_t dy)
{
    // One scroll call cannot serve both directions, as the horizontal and vertical bands differ:
    // fixed columns move only vertically and fixed rows only horizontally.
    if (dx != 0 && dy != 0) {
        update();
        return;
    }
    if (dx != 0) {
        // The whole band up to the contra zone moves, the empty space after the last column with
        // it: when a scroll ends with the columns short of the contra zone, the strip before it
        // must not keep the pixels of columns that were there.
        const int top = FVertAxis->GridClientStart();
        // This QRect constructor takes inclusive corners, hence the - 1 on both ends.
        const QRect area(QPoint(FHorzAxis->FixedBoundary(), top),
                         QPoint(FHorzAxis->ContraStart() - 1, FVertAxis->GridClientStop() - 1));
        if (area.isEmpty())
            return;
        // Once the shift reaches the band's width no old pixel remains in it. The test also keeps
        // the 64-bit distance small enough for the int casts below.
        if (std::abs(dx) >= area.width())
            update(MirrorRect(area));
        else
            scroll(isRightToLeft() ? -int(dx) : int(dx), 0, MirrorRect(area));
    } else if (dy != 0) {
        const QRect area(QPoint(FHorzAxis->GridClientStart(), FVertAxis->FixedBoundary()),
                         QPoint(FHorzAxis->GridClientStop() - 1, FVertAxis->ContraStart() - 1));
        if (area.isEmpty())
            return;
        if (std::abs(dy) >= area.height())
            update(MirrorRect(area));
        else
            scroll(0, int(dy), MirrorRect(area));
    }
}

// --- Geometry --------------------------------------------------------------------------------

int TCustomGridVo::BorderWidth() const
{
    if (FBorderStyle == bsNoneVo)
        return 0;
    return FFlat ? 1 : 2;
}

QRect TCustomGridVo::ClientRect() const
{
    // Limited to half the size so that a tiny widget gives no negative rectangle: a width of 3
    // with a border of 2 uses 1 and keeps 1 pixel.
    const int b = std::min({BorderWidth(), width() / 2, height() / 2});
    return rect().adjusted(b, b, -b, -b);
}

// Its own inverse, so it converts logical to widget coordinates and back. In a width of 200, left
// 10 with width 30 becomes 160, and 160 becomes 10 again. A null rectangle passes unchanged, so
// "nothing" stays recognizable.
QRect TCustomGridVo::MirrorRect(const QRect& r) const
{
    if (!isRightToLeft() || r.isNull())
        return r;
    return QRect(width() - r.left() - r.width(), r.top(), r.width(), r.height());
}

int TCustomGridVo::MirrorX(int x) const
{
    // A pixel index mirrors with - 1, unlike a rectangle's edge: in a width of 200, pixel 0
    // becomes 199.
    return isRightToLeft() ? width() - 1 - x : x;
}

QPoint TCustomGridVo::LogicalPoint(QPoint widgetPos) const
{
    return QPoint(MirrorX(widgetPos.x()), widgetPos.y());
}

// Takes inclusive cell indexes and returns widget coordinates, already mirrored. A reversed range,
// or cells that leave no area, give a null rectangle.
QRect TCustomGridVo::BoxRect(int ALeft, int ATop, int ARight, int ABottom, bool AClip)
{
    if (ARight < ALeft || ABottom < ATop)
        return QRect();
    // Brings the axes up to date first, so the starts and stops below do not come from old cell
    // sizes.
    CheckUpdateAxises();
    const int x1 = FHorzAxis->CelStart(ALeft, AClip);
    const int x2 = FHorzAxis->CelStop(ARight, AClip);
    const int y1 = FVertAxis->CelStart(ATop, AClip);
    const int y2 = FVertAxis->CelStop(ABottom, AClip);
    if (x2 <= x1 || y2 <= y1)
        return QRect();
    return MirrorRect(QRect(x1, y1, x2 - x1, y2 - y1));
}

// Expects widget coordinates. Column and row are checked separately, so a point beside the columns
// can still report a valid row with X = -1; callers have to test both.
TGridCoord TCustomGridVo::MouseCoord(int X, int Y)
{
    const QPoint p = LogicalPoint(QPoint(X, Y));
    TGridCoord c{FHorzAxis->CellAtClientPos(p.x(), false), FVertAxis->CellAtClientPos(p.y(), true)};
    if (c.X < 0 || c.X >= FullColCount())
        c.X = -1;
    if (c.Y < 0 || c.Y >= FullRowCount())
        c.Y = -1;
    return c;
}

} // namespace vorlane
