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

//! The rectangle a picture of size Picture takes in Area under Placement (for tiling: its first
//! tile).
QRect GetDestRectVo(const QSize& Picture, const QRect& Area, TImagePlacementVo Placement);
//! Paints Picture into Area (clipped to it) under Placement.
void DrawPictureVo(QPainter& Canvas, const QPixmap& Picture, const QRect& Area, TImagePlacementVo Placement);

} // namespace vorlane
