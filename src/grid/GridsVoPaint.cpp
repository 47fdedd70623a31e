/*
 * TCustomGridVo painting: out-boundary strips, the cell zones in their fixed order (each clipped
 * to its rectangle, visiting only the cells that meet the paint region), contra boundary lines,
 * the empty space past the last rolling cells and the drag overlay (sizing and move lines).
 * Cells are laid out in logical coordinates and mirrored rectangle by rectangle, so text is
 * never drawn mirrored.
 */
#include "grid/GridsVo.h"
#include "grid/ImagePlacementVo.h"

#include "common/TextRunCacheVo.h"
#include "common/VorlaneVCL.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <array>
#include <qdrawutil.h>
#include <vector>

namespace vorlane {
namespace {

QColor Q(TColor c, const QPalette& palette)
{
    return ColorToQColor(c, palette);
}

//! Upper bounds of one character's advance in a font: of the characters numbers and dates are
//! made of, and of any other Latin-1 character. Kept for the last font asked about, per thread.
struct TAdvanceBoundsVo
{
    QFont Font;
    // Zero stands for an unfilled entry or a painter without a device. AdvanceBounds takes neither
    // for a match, so the bounds are then measured afresh.
    int Dpi = 0;
    qreal Narrow = 0;
    qreal Wide = 0;
};

// Decides which of the two bounds a character counts against. AdvanceBounds and
// FitsByCharacterBound both ask it, so a character is measured and summed in the same class; two
// separate lists could let a wide character be summed as a narrow one.
bool IsNumberChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'-' || c == u'+' || c == u':' || c == u'/'
           || c == u' ';
}

// Leaves out the control ranges 0x00-0x1F and 0x7F-0x9F. AdvanceBounds measures just the
// characters that pass here, so FitsByCharacterBound has to give up on any other: no bound covers
// it.
bool IsPrintableLatin1(char16_t c)
{
    return c >= 0x20 && c < 0x100 && !(c >= 0x7F && c < 0xA0);
}

// The reference points at the thread's single entry, which a later call with another font or
// resolution overwrites. Use the values before asking again.
const TAdvanceBoundsVo& AdvanceBounds(const QFont& font, QPaintDevice* device)
{
    thread_local TAdvanceBoundsVo bounds;
    const int dpi = device ? device->logicalDpiX() : 0;
    if (bounds.Dpi == dpi && bounds.Dpi != 0 && bounds.Font == font)
        return bounds;
    // Measured for the device, so that the advances belong to the same resolution as the one kept
    // in Dpi.
    const QFontMetricsF fm(font, device);
    bounds = TAdvanceBoundsVo{font, dpi, 0, 0};
    for (char16_t c = 0x20; c < 0x100; ++c) {
        if (!IsPrintableLatin1(c))
            continue;
        qreal& bound = IsNumberChar(c) ? bounds.Narrow : bounds.Wide;
        bound = std::max(bound, fm.horizontalAdvance(QChar(c)));
    }
    // Number characters are printable Latin-1 too. Raising Wide to at least Narrow makes it a
    // bound for the whole set.
    bounds.Wide = std::max(bounds.Wide, bounds.Narrow);
    return bounds;
}

} // namespace

// A one-sided test: true means the text fits, false means only that the bound did not settle it,
// and FitCellText goes on to measure. With Narrow 7 and Wide 12, "12:3" has the bound 1 + 4 * 7 =
// 29: it passes for a width of 29 and stays undecided for 28.
bool TCustomGridVo::FitsByCharacterBound(QPainter& p, const QString& Text, int Width)
{
    // The sum of the widest advances a text's characters could have, plus a pixel for kerning,
    // settles most cells without laying the text out.
    const TAdvanceBoundsVo& bounds = AdvanceBounds(p.font(), p.device());
    qreal bound = 1;
    for (const QChar ch : Text) {
        if (!IsPrintableLatin1(ch.unicode()))
            return false;
        bound += IsNumberChar(ch.unicode()) ? bounds.Narrow : bounds.Wide;
        if (bound > Width)
            return false;
    }
    return true;
}

// The order of the passes is the stacking order: base colour, border, picture, strips, cells,
// contra lines, empty space, drag overlay. A pass moved forward would be covered by those that
// then follow it.
void TCustomGridVo::paintEvent(QPaintEvent* event)
{
    if (IsPaintLocked())
        return;
    Guarded([&] {
        QPainter p(this);
        const QRegion& region = event->region();
        // Comes before the first use of the axes, because every zone, strip and line below is
        // placed from their positions.
        CheckUpdateAxises();
        BeforePaint();
        // Lays the base colour under everything else. DrawCellArea and DrawEmptySpace leave out
        // their own fill while a background picture shows, so around the picture and through its
        // transparent parts this colour is what remains visible.
        p.fillRect(region.boundingRect(), Q(FColor, palette()));
        if (BorderWidth() > 0)
            PaintBorder(p);
        if (FBackgroundData->Showing())
            PaintBackground(p);
        // The strips come in logical coordinates and are mirrored here, so PaintOutBoundary can
        // fill what it is given. A side for which GetOutBoundaryRect returns false is passed over.
        for (TGridCellBorderTypeVo side : {cbtTopVo, cbtLeftVo, cbtBottomVo, cbtRightVo}) {
            QRect r;
            if (FOutBoundaryData->GetOutBoundaryRect(r, side))
                PaintOutBoundary(p, side, MirrorRect(r));
        }
        PaintCells(p, region);
        // These lines lie on the first pixels of the contra zones, so they have to follow the
        // cells, whose fill would otherwise cover them.
        PaintBoundaryLines(p);
        PaintEmptySpaces(p, region);
        PaintDragOverlay(p);
    });
}

void TCustomGridVo::PaintBackground(QPainter& p)
{
    // The stop positions are exclusive, while a QRect built from two points includes both corners;
    // hence the -1. A start of 100 and a stop of 300 give the right edge 299 and the width 200.
    const QRect area(QPoint(FHorzAxis->GridClientStart(), FVertAxis->GridClientStart()),
                     QPoint(FHorzAxis->GridClientStop() - 1, FVertAxis->GridClientStop() - 1));
    // The margins are taken off here for tiling alone. The other placements pass the full area to
    // PictureRect, whose result is drawn as it is.
    const QRect inner = area.adjusted(FBackgroundData->HorzMargin(), FBackgroundData->VertMargin(),
                                      -FBackgroundData->HorzMargin(), -FBackgroundData->VertMargin());
    if (FBackgroundData->Placement() == ipTileVo)
        DrawPictureVo(p, FBackgroundData->Picture(), MirrorRect(inner), ipTileVo);
    else
        p.drawPixmap(MirrorRect(FBackgroundData->PictureRect(area)), FBackgroundData->Picture());
}

void TCustomGridVo::PaintBorder(QPainter& p)
{
    const QRect r = rect();
    if (BorderWidth() == 1) {
        p.setPen(Q(FGridLineColors->DarkColor(), palette()));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom lines at left + width and top + height, one
        // pixel outside the rectangle. For a widget 100 pixels wide the shrunken rectangle puts
        // the lines at x = 0 and x = 99, both inside.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    qDrawWinPanel(&p, r, palette(), true);
}

// The side is not used: all strips get the fixed colour. ARect is already mirrored.
void TCustomGridVo::PaintOutBoundary(QPainter& p, TGridCellBorderTypeVo, const QRect& ARect)
{
    p.fillRect(ARect, Q(FFixedColor, palette()));
}

// --- Zones -----------------------------------------------------------------------------------

void TCustomGridVo::VisibleRange(TGridAxisDataVo& axis, int zoneStart, int zoneStop, int regionStart, int regionStop,
                                 int& first, int& last)
{
    // Narrows a rolling range to the cells under [regionStart, regionStop] by bisection.
    if (first > last || !axis.IsRolCel(first))
        return;
    // The zone's stop is exclusive but the region's is inclusive, so only the former loses a pixel
    // below.
    const int from = std::max(zoneStart, regionStart);
    const int to = std::min(zoneStop - 1, regionStop);
    // No pixel of the zone is asked for. last = first - 1 is the empty range that the callers'
    // loops run through without a step.
    if (from > to) {
        last = first - 1;
        return;
    }
    int cel = 0;
    int offset = 0;
    // Turns a pixel on screen into a position within the rolling cells. With a FixedBoundary of 50
    // and a RolStartVisPos of 300, pixel 60 becomes 300 + (60 - 50) = 310.
    axis.RolCellAtPos(axis.RolStartVisPos() + (from - axis.FixedBoundary()), cel, offset);
    // RolCellAtPos counts from the first rolling cell, so the fixed cells are added: with 2 fixed
    // cells, rolling cell 4 is cell 6 of the axis. The max here and the min below can only narrow
    // the range the caller gave.
    first = std::max(first, axis.FixedCelCount() + cel);
    axis.RolCellAtPos(axis.RolStartVisPos() + (to - axis.FixedBoundary()), cel, offset);
    last = std::min(last, axis.FixedCelCount() + cel);
}

// The cell ranges include both ends and zone is in logical coordinates, while region and the
// rectangles handed to DrawCell are in widget coordinates.
void TCustomGridVo::PaintZone(QPainter& p, const QRegion& region, int colFirst, int colLast, int rowFirst, int rowLast,
                              const QRect& zone)
{
    if (zone.isEmpty() || colFirst > colLast || rowFirst > rowLast)
        return;
    // The update region is in widget coordinates, so the zone has to be mirrored before the two
    // can be intersected.
    const QRegion clip = region.intersected(MirrorRect(zone));
    if (clip.isEmpty())
        return;
    const QRect bounds = MirrorRect(clip.boundingRect()); // logical again
    // Only ranges that start at a rolling cell are narrowed; fixed and contra ranges come back
    // unchanged, and their cells are sorted out by the intersection test in the loop. The + 1
    // makes the zone's inclusive edge the exclusive stop that VisibleRange expects.
    VisibleRange(*FHorzAxis, zone.left(), zone.right() + 1, bounds.left(), bounds.right(), colFirst, colLast);
    VisibleRange(*FVertAxis, zone.top(), zone.bottom() + 1, bounds.top(), bounds.bottom(), rowFirst, rowLast);
    // The cells' rectangles as BoxRect gives them, each column's span looked up once per zone.
    std::vector<std::pair<int, int>> colSpans;
    colSpans.reserve(std::size_t(colLast - colFirst + 1));
    for (int col = colFirst; col <= colLast; ++col)
        colSpans.emplace_back(FHorzAxis->CelStart(col, false), FHorzAxis->CelStop(col, false));
    p.save();
    // A cell at the zone's edge can reach beyond it, for instance a rolling cell scrolled partly
    // under the fixed ones. The clip keeps such a cell from painting over its neighbour zone.
    p.setClipRegion(clip);
    for (int row = rowFirst; row <= rowLast; ++row) {
        const int y1 = FVertAxis->CelStart(row, false);
        const int y2 = FVertAxis->CelStop(row, false);
        // Cells without a length are not drawn, so DrawCell never gets an empty rectangle from
        // here.
        if (y2 <= y1)
            continue;
        for (int col = colFirst; col <= colLast; ++col) {
            const auto [x1, x2] = colSpans[std::size_t(col - colFirst)];
            if (x2 <= x1)
                continue;
            const QRect r = MirrorRect(QRect(x1, y1, x2 - x1, y2 - y1));
            // The ranges come from the clip's bounding rectangle, but the clip itself may have
            // gaps. When two opposite corners are updated, the cells between them are in range and
            // are skipped here.
            if (clip.intersects(r))
                DrawCell(p, col, row, r, CellDrawState(col, row));
        }
    }
    p.restore();
}

// Cuts each axis into a fixed, a rolling and a contra band and paints each pair of bands as a zone
// of its own.
void TCustomGridVo::PaintCells(QPainter& p, const QRegion& region)
{
    TGridAxisDataVo& h = *FHorzAxis;
    TGridAxisDataVo& v = *FVertAxis;
    struct Band
    {
        // First and Last are cell indices, both included. Start is the band's first pixel and Stop
        // the pixel after its last.
        int First, Last, Start, Stop;
    };
    auto bands = [](TGridAxisDataVo& a) {
        // In a small grid the fixed cells can be longer than the room before the contra area. With
        // a FixedBoundary of 120 and a ContraStart of 80 the band ends at 80, so fixed cells stay
        // out of the contra zones.
        const int fixedStop = std::min(a.FixedBoundary(), a.ContraStart());
        // An axis without fixed cells gets the range 0 to -1, which PaintZone turns away. Contra
        // cells are numbered after the others: a CelCount of 10 and a FullCelCount of 12 make them
        // 10 and 11. RolLastVisCel counts from the first rolling cell, hence the added
        // FixedCelCount.
        return std::array<Band, 3>{
            Band{0, a.FixedCelCount() - 1, a.GridClientStart(), fixedStop},
            Band{a.StartVisCel(), a.FixedCelCount() + a.RolLastVisCel(), a.FixedBoundary(), a.RolInClientBoundary()},
            Band{a.CelCount(), a.FullCelCount() - 1, a.ContraStart(), a.GridClientStop()}};
    };
    const auto cols = bands(h);
    const auto rows = bands(v);
    auto zone = [&](const Band& c, const Band& r) {
        // A band whose Stop equals its Start gives a rectangle of width or height 0, which
        // PaintZone skips as empty.
        const QRect rect(QPoint(c.Start, r.Start), QPoint(c.Stop - 1, r.Stop - 1));
        PaintZone(p, region, c.First, c.Last, r.First, r.Last, rect);
    };
    // Fixed × fixed, rolling × fixed, fixed × rolling, rolling × rolling, then the contra zones.
    zone(cols[0], rows[0]);
    zone(cols[1], rows[0]);
    zone(cols[0], rows[1]);
    zone(cols[1], rows[1]);
    if (h.ContraCelCount() > 0) {
        zone(cols[2], rows[0]);
        zone(cols[2], rows[1]);
    }
    if (v.ContraCelCount() > 0) {
        zone(cols[0], rows[2]);
        zone(cols[1], rows[2]);
    }
    if (h.ContraCelCount() > 0 && v.ContraCelCount() > 0)
        zone(cols[2], rows[2]);
}

// Each line covers the first FGridLineWidth pixels of its contra area and runs the full client
// length, across the fixed cells as well.
void TCustomGridVo::PaintBoundaryLines(QPainter& p)
{
    if (FGridLineWidth <= 0)
        return;
    TGridAxisDataVo& h = *FHorzAxis;
    TGridAxisDataVo& v = *FVertAxis;
    if (h.ContraCelCount() > 0 && FOptions.Contains(goContraVertBoundaryLineVo)) {
        const QRect line(h.ContraStart(), v.GridClientStart(), FGridLineWidth, v.GridClientLen());
        p.fillRect(MirrorRect(line), Q(FGridLineColors->VertAreaContraBorderColor(), palette()));
    }
    if (v.ContraCelCount() > 0 && FOptions.Contains(goContraHorzBoundaryLineVo)) {
        const QRect line(h.GridClientStart(), v.ContraStart(), h.GridClientLen(), FGridLineWidth);
        p.fillRect(MirrorRect(line), Q(FGridLineColors->HorzAreaContraBorderColor(), palette()));
    }
}

void TCustomGridVo::PaintEmptySpaces(QPainter& p, const QRegion& region)
{
    TGridAxisDataVo& h = *FHorzAxis;
    TGridAxisDataVo& v = *FVertAxis;
    // The empty space starts after the rolling cells but never inside the fixed ones, even if the
    // rolling boundary lies before theirs.
    const int hEnd = std::max(h.FixedBoundary(), h.RolInClientBoundary());
    const int vEnd = std::max(v.FixedBoundary(), v.RolInClientBoundary());
    // Room is left only if the cells end before the contra area. With hEnd at 250 and ContraStart
    // at 400, the columns 250 to 399 of pixels are empty.
    const bool colsShort = hEnd < h.ContraStart();
    const bool rowsShort = vEnd < v.ContraStart();
    // An index of -1 tells DrawEmptySpace along which axis the space lies past the cells; the
    // other index names the row or column it continues. The corner beyond both gets -1 twice.
    auto paint = [&](int col, int row, const QRect& logical) {
        const QRect r = MirrorRect(logical);
        if (!r.isEmpty() && region.intersects(r)) {
            p.save();
            // Keeps whatever DrawEmptySpace draws inside its own band; the save and restore around
            // it drop the clip again.
            p.setClipRect(r);
            DrawEmptySpace(p, col, row, r);
            p.restore();
        }
    };
    // Every band of the other axis that is on screen: fixed, visible rolling, contra.
    auto forBands = [](TGridAxisDataVo& a, int rollingStop, auto&& f) {
        for (int i = 0; i < a.FixedCelCount(); ++i)
            f(i, a.CelStart(i, true), a.CelStop(i, true));
        // The last visible rolling cell may run on beneath the contra area, so its stop is cut: a
        // cell from 380 to 430 with a rollingStop of 400 gives a band ending at 400.
        for (int i = a.StartVisCel(); i <= a.FixedCelCount() + a.RolLastVisCel(); ++i)
            f(i, a.CelStart(i, true), std::min(a.CelStop(i, true), rollingStop));
        for (int i = a.CelCount(); i < a.FullCelCount(); ++i)
            f(i, a.CelStart(i, true), a.CelStop(i, true));
    };
    if (colsShort)
        forBands(v, v.ContraStart(), [&](int row, int start, int stop) {
            paint(-1, row, QRect(QPoint(hEnd, start), QPoint(h.ContraStart() - 1, stop - 1)));
        });
    if (rowsShort)
        forBands(h, h.ContraStart(), [&](int col, int start, int stop) {
            paint(col, -1, QRect(QPoint(start, vEnd), QPoint(stop - 1, v.ContraStart() - 1)));
        });
    if (colsShort && rowsShort)
        paint(-1, -1, QRect(QPoint(hEnd, vEnd), QPoint(h.ContraStart() - 1, v.ContraStart() - 1)));
}

// With a background picture showing nothing is filled, since a fill would hide the picture painted
// earlier.
void TCustomGridVo::DrawEmptySpace(QPainter& p, int, int, const QRect& ARect)
{
    if (!FBackgroundData->Showing())
        p.fillRect(ARect, Q(FColor, palette()));
}

void TCustomGridVo::PaintDragOverlay(QPainter& p)
{
    const QColor lineColor = palette().color(QPalette::WindowText);
    TGridAxisDataVo& h = *FHorzAxis;
    TGridAxisDataVo& v = *FVertAxis;
    switch (FGridState) {
    case gsColSizingVo:
        // Two pixels wide, at FSizingPos - 1 and FSizingPos. The position is logical, like the
        // axis positions, and is mirrored together with the line.
        p.fillRect(MirrorRect(QRect(FSizingPos - 1, v.GridClientStart(), 2, v.GridClientLen())), lineColor);
        break;
    case gsRowSizingVo:
        p.fillRect(MirrorRect(QRect(h.GridClientStart(), FSizingPos - 1, h.GridClientLen(), 2)), lineColor);
        break;
    case gsColMovingVo:
    case gsRowMovingVo: {
        // A negative index means there is no target to mark.
        if (FMoveToIndex < 0)
            break;
        const bool cols = FGridState == gsColMovingVo;
        TGridAxisDataVo& a = cols ? h : v;
        // The line marks the side on which the moved cell would land. Moving 5 to 2 marks the
        // start of cell 2, moving 2 to 5 the end of cell 5; an unchanged index marks the cell's
        // own start.
        const int edge = FMoveToIndex <= FMoveFromIndex ? a.CelStart(FMoveToIndex, true)
                                                        : a.CelStop(FMoveToIndex, true);
        const QColor red(Qt::red);
        if (cols)
            p.fillRect(MirrorRect(QRect(edge - 1, v.GridClientStart(), 3, v.GridClientLen())), red);
        else
            p.fillRect(MirrorRect(QRect(h.GridClientStart(), edge - 1, h.GridClientLen(), 3)), red);
        break;
    }
    default: break;
    }
}

// --- One cell --------------------------------------------------------------------------------

QString TCustomGridVo::CellLabel(int ACol, int ARow)
{
    // Column 3, row 7 gives "3:7". Digits, sign and colon all count as number characters, so such
    // a label is tested against the narrow bound.
    return QStringLiteral("%1:%2").arg(ACol).arg(ARow);
}

// A logical alignment: DrawCellArea passes it through visualAlignment, which turns left into right
// in a right-to-left layout.
Qt::Alignment TCustomGridVo::CellLabelAlignment(int, int)
{
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Tries the cheapest answer first: the character bound, then the cached layout, then Qt's metrics.
// Only Qt's measurement leads to shortening, so a failed or too wide cached layout just falls
// through to it.
QString TCustomGridVo::FitCellText(QPainter& p, const QString& Text, int Width)
{
    if (Text.isEmpty() || FitsByCharacterBound(p, Text, Width))
        return Text;
    // Measured from the glyph cache when it can lay the text out, else by Qt.
    if (TTextRunCacheVo* cache = TTextRunCacheVo::ForPainter(p)) {
        TTextRunVo& run = cache->Scratch();
        // The run's width is compared in 64ths of a pixel: a Width of 50 admits up to 3200. The
        // multiplication is done in 64 bits so that it cannot overflow.
        if (cache->Layout(Text, run) && run.Width <= qint64(Width) * 64)
            return Text;
    }
    const QFontMetrics fm(p.font(), p.device());
    if (fm.horizontalAdvance(Text) <= Width)
        return Text;
    // Width is negative for a very narrow cell, as DrawCellArea takes 4 pixels off for padding: a
    // content width of 3 arrives as -1. It is raised to 0 for elidedText.
    return fm.elidedText(Text, Qt::ElideRight, std::max(0, Width));
}

TGridDrawState TCustomGridVo::CellDrawState(int ACol, int ARow) const
{
    TGridDrawState s;
    // Tested against FirstDataCol and FirstDataRow, whereas CellHasVertLine and CellHasHorzLine
    // use FixedColCount and FixedRowCount. The flag and the choice of line option are thus decided
    // separately.
    const bool fixed = ACol < FirstDataCol() || ARow < FirstDataRow();
    if (fixed)
        s.Include(gdFixed);
    const bool current = ACol == FCurCell.X && ARow == FCurCell.Y;
    // The current cell is marked selected even when Selection() does not contain it; gdCurrent
    // lets DrawCellArea tell the two cases apart.
    if (current) {
        s.Include(gdSelected).Include(gdCurrent);
        if (Focused())
            s.Include(gdFocused);
    }
    if (FOptions.Contains(goRowSelectVo) && ARow == FCurCell.Y && !fixed)
        s.Include(gdRowSelected);
    if (!fixed && Selection().Contains(ACol, ARow))
        s.Include(gdSelected);
    if (ACol == FOldHotTrackSpot->Col() && ARow == FOldHotTrackSpot->Row())
        s.Include(gdHotTrack);
    return s;
}

// DrawCellLines and CellContentRect both rely on this answer, so the strip left free by one is the
// strip painted by the other.
bool TCustomGridVo::CellHasVertLine(int ACol, int ARow) const
{
    const bool fixed = ACol < FixedColCount() || ARow < FixedRowCount();
    return FOptions.Contains(fixed ? goFixedVertLineVo : goVertLineVo);
}

bool TCustomGridVo::CellHasHorzLine(int ACol, int ARow) const
{
    const bool fixed = ACol < FixedColCount() || ARow < FixedRowCount();
    return FOptions.Contains(fixed ? goFixedHorzLineVo : goHorzLineVo);
}

QRect TCustomGridVo::CellContentRect(int ACol, int ARow, const QRect& ARect) const
{
    QRect r = ARect;
    // The vertical line sits on the trailing edge: right normally, left in a right-to-left layout.
    // The side must match x in DrawCellLines. A cell from 100 to 149 with a one-pixel line keeps
    // 100 to 148 for its content and has the line at 149.
    if (CellHasVertLine(ACol, ARow)) {
        if (isRightToLeft())
            r.setLeft(r.left() + FGridLineWidth);
        else
            r.setRight(r.right() - FGridLineWidth);
    }
    if (CellHasHorzLine(ACol, ARow))
        r.setBottom(r.bottom() - FGridLineWidth);
    return r;
}

void TCustomGridVo::DrawCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    DrawCellLines(p, ACol, ARow, ARect, AState);
    DrawCellArea(p, ACol, ARow, CellContentRect(ACol, ARow, ARect), AState);
}

// Works on the whole cell rectangle, which is already mirrored, so the layout direction is asked
// for again to find the trailing edge.
void TCustomGridVo::DrawCellLines(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    if (FGridLineWidth <= 0)
        return;
    const TGridLineColorsVo& c = *FGridLineColors;
    const bool fixed = AState.Contains(gdFixed);
    const bool contraCol = FHorzAxis->IsContraCel(ACol);
    const bool contraRow = FVertAxis->IsContraCel(ARow);
    const bool lastFrozenCol = FrozenColCount() > 0 && ACol == FixedColCount() - 1;
    const bool lastFrozenRow = FrozenRowCount() > 0 && ARow == FixedRowCount() - 1;
    if (CellHasVertLine(ACol, ARow)) {
        // The first match wins, so the border of the last frozen column goes before the fixed
        // colour. Where both contra areas cross, the vertical line takes the contra column's
        // colour and the horizontal one below the contra row's.
        const TColor color = lastFrozenCol ? c.VertAreaFrozenBorderColor()
                             : fixed       ? c.FixedVertColor()
                             : contraCol   ? c.VertAreaContraVertColor()
                             : contraRow   ? c.HorzAreaContraVertColor()
                                           : c.DataVertColor();
        const int x = isRightToLeft() ? ARect.left() : ARect.right() - FGridLineWidth + 1;
        p.fillRect(QRect(x, ARect.top(), FGridLineWidth, ARect.height()), Q(color, palette()));
    }
    if (CellHasHorzLine(ACol, ARow)) {
        const TColor color = lastFrozenRow ? c.HorzAreaFrozenBorderColor()
                             : fixed       ? c.FixedHorzColor()
                             : contraRow   ? c.HorzAreaContraHorzColor()
                             : contraCol   ? c.VertAreaContraHorzColor()
                                           : c.DataHorzColor();
        // Runs over the full cell width and is painted second, so it owns the corner it shares
        // with the vertical line.
        p.fillRect(QRect(ARect.left(), ARect.bottom() - FGridLineWidth + 1, ARect.width(), FGridLineWidth),
                   Q(color, palette()));
    }
}

void TCustomGridVo::DrawCellArea(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    const bool fixed = AState.Contains(gdFixed);
    const bool current = AState.Contains(gdCurrent);
    // A selected data cell is highlighted, but the current one only with goDrawFocusSelectedVo or
    // goRowSelectVo. Without either option the current cell keeps its plain look in the middle of
    // a highlighted selection.
    const bool highlighted = !fixed && AState.Contains(gdSelected)
                             && (!current || FOptions.Contains(goDrawFocusSelectedVo)
                                 || FOptions.Contains(goRowSelectVo));
    const TGridSelectionDrawStyleVo selStyle = FSelectionDrawParams->GetActualSelectionStyle();
    QColor text = palette().color(QPalette::Text);
    if (fixed) {
        p.fillRect(ARect, Q(FFixedColor, palette()));
        text = palette().color(QPalette::ButtonText);
    } else if (highlighted && selStyle == gsdsClassicVo) {
        p.fillRect(ARect, Q(clHighlight, palette()));
        text = Q(clHighlightText, palette());
    } else {
        if (!FBackgroundData->Showing())
            p.fillRect(ARect, Q(FColor, palette()));
        // In the other selection styles the widget style paints its own selection panel over the
        // plain background or picture, and the text keeps the normal colour.
        if (highlighted) {
            QStyleOptionViewItem opt;
            opt.initFrom(this);
            opt.rect = ARect;
            opt.state |= QStyle::State_Selected;
            style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, &p, this);
        }
    }
    // A pen made once per colour: building a QPen for every cell costs an allocation each time.
    if (FCellTextPen.color() != text)
        FCellTextPen = QPen(text.isValid() ? text : QColor(Qt::black));
    p.setPen(FCellTextPen);
    // Two pixels of padding on each side. FitCellText gets the width of this same rectangle, so a
    // shortened text fits the place where it is drawn.
    const QRect textRect = ARect.adjusted(2, 0, -2, 0);
    DrawTextRectVo(p, textRect, QStyle::visualAlignment(layoutDirection(), CellLabelAlignment(ACol, ARow)),
                   FitCellText(p, CellLabel(ACol, ARow), textRect.width()));
    // Drawn last, over background and text. gdFocused is set only together with gdCurrent, so at
    // most one cell carries the frame.
    if (current && AState.Contains(gdFocused) && FSelectionDrawParams->DrawFocusFrame()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = ARect;
        // Tells the style what colour lies beneath the frame, so that it can choose a visible one.
        focus.backgroundColor = highlighted ? Q(clHighlight, palette()) : Q(FColor, palette());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

} // namespace vorlane
