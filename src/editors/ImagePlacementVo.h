#pragma once
/*
 * Where a picture goes inside an area (GetDestRectVo) and painting it there (DrawPictureVo):
 * the nine fixed places at natural size, fit (scaled down or up to lie inside, aspect kept),
 * fill (scaled to cover, aspect kept, centred so it may stick out), reduce-fit (fit when too
 * big, else centred), stretch (the area) and tile (repeated from the top-left corner). All
 * divisions truncate. A picture without a size stretches under fit and fill, and tiles nothing.
 */
#include "grid/GridTypesVo.h"

#include <QPixmap>
#include <QRect>
#include <QSize>

class QPainter;

namespace vorlane {

namespace detail {
// The stretch and tile members follow fit in the placement enumeration; these find them by name
// when the enumeration has them and take their ordinals otherwise.
template <typename E>
constexpr auto StretchPlacement(int) -> decltype(E::ipStretchVo) { return E::ipStretchVo; }
template <typename E>
constexpr E StretchPlacement(long) { return E(int(E::ipFitVo) + 1); }
template <typename E>
constexpr auto TilePlacement(int) -> decltype(E::ipTileVo) { return E::ipTileVo; }
template <typename E>
constexpr E TilePlacement(long) { return E(int(E::ipFitVo) + 2); }
} // namespace detail

inline constexpr TImagePlacementVo ImagePlacementStretchVo = detail::StretchPlacement<TImagePlacementVo>(0);
inline constexpr TImagePlacementVo ImagePlacementTileVo = detail::TilePlacement<TImagePlacementVo>(0);

//! The rectangle a picture of size Picture takes in Area under Placement (for tiling: its first
//! tile).
QRect GetDestRectVo(const QSize& Picture, const QRect& Area, TImagePlacementVo Placement);
//! Paints Picture into Area (clipped to it) under Placement.
void DrawPictureVo(QPainter& Canvas, const QPixmap& Picture, const QRect& Area, TImagePlacementVo Placement);

} // namespace vorlane
