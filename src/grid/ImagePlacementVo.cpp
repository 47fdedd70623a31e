/*
 * Picture placement; see ImagePlacementVo.h.
 */
#include "grid/ImagePlacementVo.h"

#include <QPainter>
#include <cstdint>

namespace vorlane {

namespace {

// Both sides of Pic must be positive, as each is used as a divisor; GetDestRectVo returns the area
// itself for an empty picture.
QRect Scaled(const QSize& Pic, const QRect& Area, bool Cover)
{
    // Scale to the area's width first for fit, to its height first for fill.
    if (!Cover) {
        int W = Area.width();
        // The product is formed in 64 bits, since two large sides could overflow an int. Fitting
        // 200 x 100 into 100 x 100 gives W = 100 and H = 50, centred with 25 pixels above.
        int H = int(std::int64_t(Pic.height()) * W / Pic.width());
        if (H > Area.height()) {
            H = Area.height();
            W = int(std::int64_t(Pic.width()) * H / Pic.height());
        }
        return {Area.left() + (Area.width() - W) / 2, Area.top() + (Area.height() - H) / 2, W, H};
    }
    int H = Area.height();
    int W = int(std::int64_t(Pic.width()) * H / Pic.height());
    // Covering the same 100 x 100 area starts from H = 100 and W = 200, which is wide enough; the
    // left edge moves to (100 - 200) / 2 = -50.
    if (W < Area.width()) {
        W = Area.width();
        H = int(std::int64_t(Pic.height()) * W / Pic.width());
    }
    return {Area.left() + (Area.width() - W) / 2, Area.top() + (Area.height() - H) / 2, W, H};
}

} // namespace

QRect GetDestRectVo(const QSize& Picture, const QRect& Area, TImagePlacementVo Placement)
{
    const bool Empty = Picture.width() <= 0 || Picture.height() <= 0;
    // Settled first, so that the tests below meet only fit or centre. A picture exactly as large
    // as the area counts as fitting and is centred.
    if (Placement == ipReduceFitVo)
        Placement = Picture.width() > Area.width() || Picture.height() > Area.height() ? ipFitVo : ipCenterCenterVo;
    if (Placement == ipStretchVo || ((Placement == ipFitVo || Placement == ipFillVo) && Empty))
        return Area;
    if (Placement == ipFitVo || Placement == ipFillVo)
        return Scaled(Picture, Area, Placement == ipFillVo);
    if (Placement == ipTileVo)
        return {Area.topLeft(), Picture};
    // The nine places are numbered row by row: 5 gives column 2 and row 1, right and vertically
    // centred.
    const int Col = int(Placement) % 3; // left, centre, right
    const int Row = int(Placement) / 3; // top, centre, bottom
    const int X = Col == 0   ? Area.left()
                  : Col == 1 ? Area.left() + (Area.width() - Picture.width()) / 2
                             : Area.left() + Area.width() - Picture.width();
    const int Y = Row == 0   ? Area.top()
                  : Row == 1 ? Area.top() + (Area.height() - Picture.height()) / 2
                             : Area.top() + Area.height() - Picture.height();
    return {QPoint(X, Y), Picture};
}

void DrawPictureVo(QPainter& Canvas, const QPixmap& Picture, const QRect& Area, TImagePlacementVo Placement)
{
    if (Picture.isNull() || Area.isEmpty())
        return;
    Canvas.save();
    // Intersecting keeps the caller's own clip in force, while fill and oversized pictures are cut
    // at the area's edge.
    Canvas.setClipRect(Area, Qt::IntersectClip);
    if (Placement == ipTileVo) {
        // Tiles step by the picture's size, which is never zero here.
        for (int Y = Area.top(); Y <= Area.bottom(); Y += Picture.height())
            for (int X = Area.left(); X <= Area.right(); X += Picture.width())
                Canvas.drawPixmap(X, Y, Picture);
    } else {
        Canvas.drawPixmap(GetDestRectVo(Picture.size(), Area, Placement), Picture);
    }
    Canvas.restore();
}

} // namespace vorlane
