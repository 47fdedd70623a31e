/*
 * Parameter objects of the grid; see GridParamsVo.h.
 */
#include "grid/GridParamsVo.h"

#include "grid/GridPanelsVo.h"
#include "grid/GridsVo.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <algorithm>

namespace vorlane {

// --- TGridScrollBarVo --------------------------------------------------------------------------

TGridScrollBarVo::TGridScrollBarVo(TCustomGridVo* AGrid, Qt::Orientation AKind) : FGrid(AGrid), FKind(AKind) {}

// A size of zero or less is stored as given and read back by ActualSize as "use the grid's bar
// size".
void TGridScrollBarVo::SetSize(int value)
{
    if (FSize == value)
        return;
    FSize = value;
    Changed();
}

void TGridScrollBarVo::SetVisibleMode(TScrollBarVisibleModeVo value)
{
    if (FVisibleMode == value)
        return;
    FVisibleMode = value;
    Changed();
}

// SetSize and SetVisibleMode both end here. Either can change the room left for cells, so the grid
// lays out its boundaries again instead of only repainting.
void TGridScrollBarVo::Changed()
{
    if (FGrid)
        FGrid->UpdateBoundaries();
}

bool TGridScrollBarVo::ShowsFor(std::int64_t min, std::int64_t max, std::int64_t pageSize) const
{
    switch (FVisibleMode) {
    case sbAlwaysShowVo: return true;
    case sbNeverShowVo: return false;
    case sbAutoShowVo: break;
    }
    // Max is the last content position, so a range holds max - min + 1 units. With 0..99 and a
    // page of 100, 99 >= 100 fails and the bar stays hidden; with a page of 99 one unit is out of
    // view and the bar shows.
    return min < max && max - min >= pageSize;
}

// The bar's own size wins when positive, then the grid's common size; the constant serves only
// when there is no grid.
int TGridScrollBarVo::ActualSize() const
{
    return FSize > 0 ? FSize : (FGrid ? FGrid->ScrollBarSize() : 16);
}

int TGridScrollBarVo::ActualScrollBarBoxSize() const
{
    const int size = ActualSize();
    // Only a class that overrides IsKeepMaxSizeInDefault to return true gets the cap: an own size
    // of 30 on a grid whose bars are 16 then gives a box of 16, while an own size of 10 stays 10.
    if (!IsKeepMaxSizeInDefault() || !FGrid)
        return size;
    return std::min(size, FGrid->ScrollBarSize());
}

bool TGridScrollBarVo::IsScrollBarShowing() const
{
    if (!FGrid)
        return false;
    return FKind == Qt::Horizontal ? FGrid->HorzScrollBarIsShowing() : FGrid->VertScrollBarIsShowing();
}

void TGridScrollBarVo::GetScrollBarParams(int& APosition, int& AMin, int& AMax, int& APageSize) const
{
    // Zeroed first, so the caller gets defined values even without a grid or a panel.
    APosition = AMin = AMax = APageSize = 0;
    if (!FGrid)
        return;
    TGridScrollBarPanelControlVo* panel =
        FKind == Qt::Horizontal ? FGrid->HorzScrollBarPanel() : FGrid->VertScrollBarPanel();
    if (panel)
        panel->GetParams(APosition, AMin, AMax, APageSize);
}

// --- TGridOutBoundaryDataVo --------------------------------------------------------------------

void TGridOutBoundaryDataVo::SetIndent(int& field, int value)
{
    // Clamping comes before the comparison, so setting -5 on an indent that is already 0 counts as
    // no change and causes no layout.
    value = std::max(0, value);
    if (field == value)
        return;
    field = value;
    if (FGrid)
        FGrid->UpdateBoundaries();
}

// A priority only decides which of two strips owns a shared corner. No indent changes size, so a
// repaint is enough and the boundaries are left alone.
void TGridOutBoundaryDataVo::SetPriority(TCornerDrawPriorityVo& field, TCornerDrawPriorityVo value)
{
    if (field == value)
        return;
    field = value;
    if (FGrid)
        FGrid->update();
}

// Strips that meet in a corner must neither overlap nor leave a gap, so both neighbours consult
// the same corner priority: where it is vertical, the left or right strip runs to the edge and the
// top or bottom one starts beside it. ARect is untouched when the result is false.
bool TGridOutBoundaryDataVo::GetOutBoundaryRect(QRect& ARect, TGridCellBorderTypeVo OutBoundaryType) const
{
    if (!FGrid)
        return false;
    const int w = FGrid->width();
    const int h = FGrid->height();
    auto vertical = [](TCornerDrawPriorityVo p) { return p == crpVerticalDataPriorityVo; };
    int l = 0, t = 0, r = 0, b = 0;
    switch (OutBoundaryType) {
    case cbtTopVo:
        if (FTopIndent < 1)
            return false;
        // For a width of 200, a left indent of 10, a right indent of 20 and vertical priority in
        // both top corners, the strip covers x from 10 up to but not including 180.
        l = vertical(FLeftTopDrawPriority) ? FLeftIndent : 0;
        r = vertical(FRightTopDrawPriority) ? w - FRightIndent : w;
        t = 0;
        b = FTopIndent;
        break;
    case cbtBottomVo:
        if (FBottomIndent <= 0)
            return false;
        l = vertical(FLeftBottomDrawPriority) ? FLeftIndent : 0;
        r = vertical(FRightBottomDrawPriority) ? w - FRightIndent : w;
        t = h - FBottomIndent;
        b = h;
        break;
    case cbtLeftVo:
        if (FLeftIndent <= 0)
            return false;
        l = 0;
        r = FLeftIndent;
        t = vertical(FLeftTopDrawPriority) ? 0 : FTopIndent;
        b = vertical(FLeftBottomDrawPriority) ? h : h - FBottomIndent;
        break;
    case cbtRightVo:
        if (FRightIndent < 1)
            return false;
        l = w - FRightIndent;
        r = w;
        t = vertical(FRightTopDrawPriority) ? 0 : FTopIndent;
        b = vertical(FRightBottomDrawPriority) ? h : h - FBottomIndent;
        break;
    }
    // QRect's second point is inclusive, while r and b were computed as exclusive edges.
    ARect = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    return true;
}

// The rectangle is computed unmirrored and must pass through MirrorRect before it is handed to the
// widget. A null grid never reaches the update, because GetOutBoundaryRect then returns false.
void TGridOutBoundaryDataVo::InvalidateOutBoundary(TGridCellBorderTypeVo OutBoundaryType)
{
    QRect r;
    if (GetOutBoundaryRect(r, OutBoundaryType))
        FGrid->update(FGrid->MirrorRect(r));
}

// --- TGridLineColorsVo -------------------------------------------------------------------------

TColor TGridLineColorsVo::BrightColor() const
{
    if (FBrightColor != clDefault)
        return FBrightColor;
    // Silver lines would vanish on a silver grid, so gray is used there. The grid colour is
    // resolved to RGB first, so a symbolic colour that resolves to silver also matches.
    const bool silverGrid = FGrid && ColorToRGB(FGrid->Color()) == clSilver;
    return silverGrid ? clGray : clSilver;
}

TColor TGridLineColorsVo::DarkColor() const
{
    return FDarkColor != clDefault ? FDarkColor : clGray;
}

void TGridLineColorsVo::Set(TColor& field, TColor value)
{
    if (field == value)
        return;
    field = value;
    if (FGrid)
        FGrid->update();
}

// --- TGridDrawStyleVo --------------------------------------------------------------------------

namespace {
TGridDrawStyleVo* GDefaultDrawStyle = nullptr;
}

TGridDrawStyleVo::TGridDrawStyleVo(QObject* AOwner) : QObject(AOwner) {}

// Clears the global pointer, so that a later Default() builds a new style instead of returning a
// dead one, and then detaches every registered grid.
TGridDrawStyleVo::~TGridDrawStyleVo()
{
    if (GDefaultDrawStyle == this)
        GDefaultDrawStyle = nullptr;
    // The loop runs over a copy, so it stays valid if detaching a grid removes it from FGrids
    // through UnregisterGrid.
    for (TCustomGridVo* grid : std::vector<TCustomGridVo*>(FGrids))
        grid->SetDrawStyle(nullptr);
}

TGridDrawStyleVo* TGridDrawStyleVo::Default()
{
    if (!GDefaultDrawStyle) {
        // Owned by the application object, so it goes when the program ends.
        GDefaultDrawStyle = new TGridDrawStyleVo(QCoreApplication::instance());
    }
    return GDefaultDrawStyle;
}

// Until a value has been set explicitly, the focus frame follows the selection style: drawn for
// classic, not for the others.
bool TGridDrawStyleVo::DrawFocusFrame() const
{
    if (FDrawFocusFrameStored)
        return FDrawFocusFrame;
    return GetActualSelectionStyle() == gsdsClassicVo;
}

// Even assigning the value already in effect marks it as stored, which pins it against later style
// changes. SetDrawFocusFrameStored(false) returns to the derived value.
void TGridDrawStyleVo::SetDrawFocusFrame(bool value)
{
    FDrawFocusFrame = value;
    FDrawFocusFrameStored = true;
    Changed();
}

void TGridDrawStyleVo::SetDrawFocusFrameStored(bool value)
{
    if (FDrawFocusFrameStored == value)
        return;
    FDrawFocusFrameStored = value;
    Changed();
}

void TGridDrawStyleVo::SetSelectionStyle(TGridSelectionDrawStyleVo value)
{
    if (FSelectionStyle == value)
        return;
    FSelectionStyle = value;
    Changed();
}

TGridSelectionDrawStyleVo TGridDrawStyleVo::GetActualSelectionStyle() const
{
    // No themed list views on this platform: the default and the list-view style are classic.
    if (FSelectionStyle == gsdsDefaultVo || FSelectionStyle == gsdsListViewThemedVo)
        return gsdsClassicVo;
    return FSelectionStyle;
}

// Registering the same grid twice keeps one entry, so a change repaints it once and one
// UnregisterGrid removes it fully.
void TGridDrawStyleVo::RegisterGrid(TCustomGridVo* grid)
{
    if (std::find(FGrids.begin(), FGrids.end(), grid) == FGrids.end())
        FGrids.push_back(grid);
}

void TGridDrawStyleVo::UnregisterGrid(TCustomGridVo* grid)
{
    FGrids.erase(std::remove(FGrids.begin(), FGrids.end(), grid), FGrids.end());
}

void TGridDrawStyleVo::Changed()
{
    for (TCustomGridVo* grid : FGrids)
        grid->update();
}

// --- TGridSelectionDrawParamsVo ----------------------------------------------------------------

void TGridSelectionDrawParamsVo::SetSelectionStyle(TGridSelectionDrawStyleVo value)
{
    if (FSelectionStyle == value)
        return;
    FSelectionStyle = value;
    Changed();
}

// The grid's own draw style is asked first and the process-wide one otherwise. Default and
// list-view styles are passed on to it; any other style set here is returned as it is.
TGridSelectionDrawStyleVo TGridSelectionDrawParamsVo::GetActualSelectionStyle() const
{
    const TGridDrawStyleVo* style = FGrid && FGrid->DrawStyle() ? FGrid->DrawStyle() : TGridDrawStyleVo::Default();
    if (FSelectionStyle == gsdsDefaultVo || FSelectionStyle == gsdsListViewThemedVo)
        return style->GetActualSelectionStyle();
    return FSelectionStyle;
}

bool TGridSelectionDrawParamsVo::DrawFocusFrame() const
{
    if (FDrawFocusFrameStored)
        return FDrawFocusFrame;
    // A style chosen for this grid decides the frame by itself; only when it is left at default
    // does the shared style's DrawFocusFrame, including a value stored there, apply.
    if (FSelectionStyle != gsdsDefaultVo)
        return GetActualSelectionStyle() == gsdsClassicVo;
    const TGridDrawStyleVo* style = FGrid && FGrid->DrawStyle() ? FGrid->DrawStyle() : TGridDrawStyleVo::Default();
    return style->DrawFocusFrame();
}

void TGridSelectionDrawParamsVo::SetDrawFocusFrame(bool value)
{
    FDrawFocusFrame = value;
    FDrawFocusFrameStored = true;
    Changed();
}

void TGridSelectionDrawParamsVo::SetDrawFocusFrameStored(bool value)
{
    if (FDrawFocusFrameStored == value)
        return;
    FDrawFocusFrameStored = value;
    Changed();
}

void TGridSelectionDrawParamsVo::Changed()
{
    if (FGrid)
        FGrid->update();
}

// --- TGridBackgroundDataVo ---------------------------------------------------------------------

void TGridBackgroundDataVo::SetHorzMargin(int v) { FHorzMargin = v; Changed(); }
void TGridBackgroundDataVo::SetVertMargin(int v) { FVertMargin = v; Changed(); }
void TGridBackgroundDataVo::SetPicture(const QPixmap& v) { FPicture = v; Changed(); }
void TGridBackgroundDataVo::SetPlacement(TImagePlacementVo v) { FPlacement = v; Changed(); }
void TGridBackgroundDataVo::SetVisible(bool v) { FVisible = v; Changed(); }

// The setters call this without comparing old and new values, so each assignment asks for a
// repaint.
void TGridBackgroundDataVo::Changed()
{
    if (FGrid)
        FGrid->update();
}

QRect TGridBackgroundDataVo::PictureRect(const QRect& outer) const
{
    const QRect area = outer.adjusted(FHorzMargin, FVertMargin, -FHorzMargin, -FVertMargin);
    const QSize pic = FPicture.size();
    TImagePlacementVo placement = FPlacement;
    // Reduce-fit only ever shrinks: a picture larger than the area in either direction is fitted,
    // a smaller one is centred at its natural size.
    if (placement == ipReduceFitVo)
        placement = (pic.width() > area.width() || pic.height() > area.height()) ? ipFitVo : ipCenterCenterVo;
    // An empty picture has no proportions, and scaling below would divide by zero.
    if ((placement == ipFitVo || placement == ipFillVo) && (pic.width() <= 0 || pic.height() <= 0))
        return area;
    if (placement == ipFitVo || placement == ipFillVo) {
        int w = area.width();
        // Scale to the full width first; the product is formed in 64 bits so that large pictures
        // do not overflow int.
        int h = int(std::int64_t(pic.height()) * w / pic.width());
        // Fit switches to the full height when the result is too tall, fill when it is too short.
        // A 100x100 picture in a 200x100 area first becomes 200x200: fit reduces it to 100x100
        // with 50 pixels free on each side, fill keeps 200x200 and starts 50 pixels above the
        // area.
        const bool rescale = placement == ipFitVo ? h > area.height() : h < area.height();
        if (rescale) {
            h = area.height();
            w = int(std::int64_t(pic.width()) * h / pic.height());
        }
        return QRect(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, w, h);
    }
    // Relies on the nine aligned placements being numbered row by row from 0; reordering that
    // enumeration would move pictures.
    const int col = int(placement) % 3; // 0 left, 1 centre, 2 right
    const int row = int(placement) / 3; // 0 top, 1 centre, 2 bottom
    // QRect::right() is the last pixel inside, hence the + 1: in an area from 0 to 99, a picture
    // 30 wide starts at 70. One wider than the area gets a negative offset when centred and sticks
    // out on both sides.
    const int x = col == 0 ? area.left() : col == 1 ? area.left() + (area.width() - pic.width()) / 2
                                                    : area.right() + 1 - pic.width();
    const int y = row == 0 ? area.top() : row == 1 ? area.top() + (area.height() - pic.height()) / 2
                                                   : area.bottom() + 1 - pic.height();
    return QRect(QPoint(x, y), pic);
}

} // namespace vorlane
