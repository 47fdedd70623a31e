/*
 * Parameter objects of the grid; see GridParamsVo.h.
 */
#include "grid/GridParamsVo.h"
#include "grid/ImagePlacementVo.h"

#include "grid/GridPanelsVo.h"
#include "grid/GridsVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyInfo.h"
#include "platform/core/Streams.h"
#include "platform/streaming/Filer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QScrollBar>
#include <algorithm>

namespace vorlane {

void RegisterGridTypesVo()
{
    // The initializer of a local static runs once, on the first call. The constructors below can
    // therefore all call this function, and the names are registered before the first parameter
    // object exists.
    static const bool registered = [] {
        RegisterEnumType<TGridOptionVo>(
            QStringLiteral("TGridOptionVo"),
            {"goFixedVertLineVo", "goFixedHorzLineVo", "goVertLineVo", "goHorzLineVo", "goDrawFocusSelectedVo",
             "goRowSizingVo", "goColSizingVo", "goRowMovingVo", "goColMovingVo", "goEditingVo", "goTabsVo",
             "goRowSelectVo", "goAlwaysShowEditorVo", "goThumbTrackingVo", "goExtendVertLinesVo",
             "goContraVertBoundaryLineVo", "goContraHorzBoundaryLineVo", "goRangeSelectVo"});
        RegisterEnumType<TScrollBarVisibleModeVo>(QStringLiteral("TScrollBarVisibleModeVo"),
                                                  {"sbAlwaysShowVo", "sbNeverShowVo", "sbAutoShowVo"});
        RegisterEnumType<TScrollBarKind>(QStringLiteral("TScrollBarKind"), {"sbHorizontal", "sbVertical"});
        RegisterEnumType<TSizeGripPosition>(QStringLiteral("TSizeGripPosition"),
                                            {"sgpTopLeft", "sgpTopRight", "sgpBottomRight", "sgpBottomLeft"});
        RegisterEnumType<TCornerDrawPriorityVo>(QStringLiteral("TCornerDrawPriorityVo"),
                                                {"crpHorizontalDataPriorityVo", "crpVerticalDataPriorityVo"});
        RegisterEnumType<TGridSelectionDrawStyleVo>(
            QStringLiteral("TGridSelectionDrawStyleVo"),
            {"gsdsDefaultVo", "gsdsClassicVo", "gsdsGridThemedVo", "gsdsListViewThemedVo"});
        RegisterEnumType<TImagePlacementVo>(QStringLiteral("TImagePlacementVo"),
                                            {"ipTopLeftVo", "ipTopCenterVo", "ipTopRightVo", "ipCenterLeftVo",
                                             "ipCenterCenterVo", "ipCenterRightVo", "ipBottomLeftVo",
                                             "ipBottomCenterVo", "ipBottomRightVo", "ipFillVo", "ipReduceFitVo",
                                             "ipFitVo", "ipStretchVo", "ipTileVo"});
        RegisterEnumType<TGridBorderStyleVo>(QStringLiteral("TGridBorderStyleVo"), {"bsNoneVo", "bsSingleVo"});
        return true;
    }();
    (void)registered;
}

namespace {

//! The grid a parameter object reports to, as the owner in name paths.
QObject* GridOwner(TCustomGridVo* grid)
{
    return grid;
}

} // namespace

// --- TGridScrollBarVo --------------------------------------------------------------------------

TGridScrollBarVo::TGridScrollBarVo(TCustomGridVo* AGrid, Qt::Orientation AKind) : FGrid(AGrid), FKind(AKind)
{
    RegisterGridTypesVo();
}

// Accepts another scroll-bar object and hands it to the overload that takes a reference. A null
// source or one of another class fails the cast and goes to the base class.
void TGridScrollBarVo::Assign(const TPersistent* Source)
{
    if (const auto* bar = qobject_cast<const TGridScrollBarVo*>(Source)) {
        Assign(*bar);
        return;
    }
    TPersistent::Assign(Source);
}

QObject* TGridScrollBarVo::GetOwner() const
{
    return GridOwner(FGrid);
}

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

void TGridScrollBarVo::Changed()
{
    // A size or mode change can alter the room left for cells, so the grid is asked to work out
    // its boundaries instead of merely repainting.
    if (FGrid)
        FGrid->UpdateBoundaries();
}

// Decides from the mode alone unless it is sbAutoShowVo. Then the content must exceed one page:
// positions 0 to 99 with a page of 100 need no bar, with a page of 99 they do. The 64-bit
// arguments allow ranges that would not fit the int parameters of the panel.
bool TGridScrollBarVo::ShowsFor(std::int64_t min, std::int64_t max, std::int64_t pageSize) const
{
    switch (FVisibleMode) {
    case sbAlwaysShowVo: return true;
    case sbNeverShowVo: return false;
    case sbAutoShowVo: break;
    }
    return min < max && max - min >= pageSize;
}

int TGridScrollBarVo::ActualSize() const
{
    // A size of zero or less means "not set" and takes the grid's default; 16 is the fallback for
    // an object without a grid.
    return FSize > 0 ? FSize : (FGrid ? FGrid->ScrollBarSize() : 16);
}

// Limits the box to the grid's default size when IsKeepMaxSizeInDefault is set. With a default of
// 16, an own size of 24 yields 16, while 10 stays 10.
int TGridScrollBarVo::ActualScrollBarBoxSize() const
{
    const int size = ActualSize();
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
    // The outputs are cleared first, so a missing grid or panel yields four zeros and not the
    // caller's old values.
    APosition = AMin = AMax = APageSize = 0;
    if (!FGrid)
        return;
    TGridScrollBarPanelControlVo* panel = FKind == Qt::Horizontal ? FGrid->HorzScrollBarPanel()
                                                                  : FGrid->VertScrollBarPanel();
    if (panel)
        panel->GetParams(APosition, AMin, AMax, APageSize);
}

// --- TGridOutBoundaryDataVo --------------------------------------------------------------------

TGridOutBoundaryDataVo::TGridOutBoundaryDataVo(TCustomGridVo* AGrid) : FGrid(AGrid)
{
    RegisterGridTypesVo();
}

void TGridOutBoundaryDataVo::Assign(const TPersistent* Source)
{
    const auto* o = qobject_cast<const TGridOutBoundaryDataVo*>(Source);
    if (!o) {
        TPersistent::Assign(Source);
        return;
    }
    SetTopIndent(o->FTopIndent);
    SetLeftIndent(o->FLeftIndent);
    SetBottomIndent(o->FBottomIndent);
    SetRightIndent(o->FRightIndent);
    SetLeftTopDrawPriority(o->FLeftTopDrawPriority);
    SetRightTopDrawPriority(o->FRightTopDrawPriority);
    SetLeftBottomDrawPriority(o->FLeftBottomDrawPriority);
    SetRightBottomDrawPriority(o->FRightBottomDrawPriority);
}

QObject* TGridOutBoundaryDataVo::GetOwner() const
{
    return GridOwner(FGrid);
}

void TGridOutBoundaryDataVo::SetIndent(int& field, int value)
{
    // Clamping comes before the comparison, so assigning -5 to an indent of 0 counts as no change
    // and causes no layout work.
    value = std::max(0, value);
    if (field == value)
        return;
    field = value;
    if (FGrid)
        FGrid->UpdateBoundaries();
}

void TGridOutBoundaryDataVo::SetPriority(TCornerDrawPriorityVo& field, TCornerDrawPriorityVo value)
{
    if (field == value)
        return;
    field = value;
    if (FGrid)
        FGrid->update();
}

// Computes the strip on one side of the client area and returns false, leaving ARect untouched,
// when there is no grid or that side has no indent. Two strips that meet test the same priority
// field with opposite outcomes, so the corner goes to exactly one of them.
bool TGridOutBoundaryDataVo::GetOutBoundaryRect(QRect& ARect, TGridCellBorderTypeVo OutBoundaryType) const
{
    if (!FGrid)
        return false;
    // Strips lie inside the grid's border, along the edges of its client area.
    const QRect client = FGrid->ClientRect();
    const int x0 = client.left();
    const int y0 = client.top();
    // Despite their names, w and h are edges, one past the last client pixel: a client that starts
    // at 2 and is 200 wide gives w = 202.
    const int w = x0 + client.width();
    const int h = y0 + client.height();
    auto vertical = [](TCornerDrawPriorityVo p) { return p == crpVerticalDataPriorityVo; };
    int l = 0, t = 0, r = 0, b = 0;
    switch (OutBoundaryType) {
    case cbtTopVo:
        if (FTopIndent < 1)
            return false;
        // Take a client of 200 x 100 at the origin, a top indent of 20 and a left indent of 30.
        // With vertical priority the top strip starts at x = 30 and the left strip at y = 0;
        // otherwise the top strip starts at x = 0 and the left one at y = 20.
        l = vertical(FLeftTopDrawPriority) ? x0 + FLeftIndent : x0;
        r = vertical(FRightTopDrawPriority) ? w - FRightIndent : w;
        t = y0;
        b = y0 + FTopIndent;
        break;
    case cbtBottomVo:
        if (FBottomIndent <= 0)
            return false;
        l = vertical(FLeftBottomDrawPriority) ? x0 + FLeftIndent : x0;
        r = vertical(FRightBottomDrawPriority) ? w - FRightIndent : w;
        t = h - FBottomIndent;
        b = h;
        break;
    case cbtLeftVo:
        if (FLeftIndent <= 0)
            return false;
        l = x0;
        r = x0 + FLeftIndent;
        t = vertical(FLeftTopDrawPriority) ? y0 : y0 + FTopIndent;
        b = vertical(FLeftBottomDrawPriority) ? h : h - FBottomIndent;
        break;
    case cbtRightVo:
        if (FRightIndent < 1)
            return false;
        l = w - FRightIndent;
        r = w;
        t = vertical(FRightTopDrawPriority) ? y0 : y0 + FTopIndent;
        b = vertical(FRightBottomDrawPriority) ? h : h - FBottomIndent;
        break;
    }
    // Here r and b are exclusive, but a QRect built from two points includes both, hence the
    // subtraction.
    ARect = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    return true;
}

void TGridOutBoundaryDataVo::InvalidateOutBoundary(TGridCellBorderTypeVo OutBoundaryType)
{
    QRect r;
    // A true result also proves that FGrid is set, so no separate null check is needed. The strip
    // is computed unmirrored and goes through MirrorRect before it is invalidated.
    if (GetOutBoundaryRect(r, OutBoundaryType))
        FGrid->update(FGrid->MirrorRect(r));
}

// --- TGridLineColorsVo -------------------------------------------------------------------------

TGridLineColorsVo::TGridLineColorsVo(TCustomGridVo* AGrid) : FGrid(AGrid)
{
    RegisterGridTypesVo();
    // clDefault marks a colour as not set, which sends Resolved to its fallback.
    FColors.fill(clDefault);
}

// Returns the colour set for the id or walks up a chain of fallbacks. lcHorzAreaFrozenHorz asks
// lcDataHorz, which asks lcBright, which ends in a fixed colour. Setting lcBright thus recolours
// every line below it that has no colour of its own. The chain must stay free of cycles, or the
// recursion would not end.
TColor TGridLineColorsVo::Resolved(TLineColorId id) const
{
    if (FColors[id] != clDefault)
        return FColors[id];
    switch (id) {
    case lcBright: {
        // Silver lines would vanish on a silver grid, so gray is used there. The grid colour goes
        // through ColorToRGB first, so a symbolic colour that resolves to silver is recognized
        // too.
        const bool silverGrid = FGrid && ColorToRGB(FGrid->Color()) == clSilver;
        return silverGrid ? clGray : clSilver;
    }
    case lcDark: return clGray;
    case lcDataHorz:
    case lcDataVert: return Resolved(lcBright);
    case lcFixedHorz:
    case lcFixedVert:
    case lcHorzAreaContraBorder:
    case lcHorzAreaFrozenBorder:
    case lcVertAreaContraBorder:
    case lcVertAreaFrozenBorder: return Resolved(lcDark);
    case lcHorzAreaContraHorz:
    case lcHorzAreaFrozenHorz:
    case lcVertAreaContraHorz:
    case lcVertAreaFrozenHorz: return Resolved(lcDataHorz);
    case lcHorzAreaContraVert:
    case lcHorzAreaFrozenVert:
    case lcVertAreaContraVert:
    case lcVertAreaFrozenVert: return Resolved(lcDataVert);
    case lcCount: break;
    }
    return clDefault;
}

void TGridLineColorsVo::SetColor(TLineColorId id, TColor value)
{
    if (FColors[id] == value)
        return;
    FColors[id] = value;
    if (FGrid)
        FGrid->update();
}

void TGridLineColorsVo::Assign(const TPersistent* Source)
{
    const auto* o = qobject_cast<const TGridLineColorsVo*>(Source);
    if (!o) {
        TPersistent::Assign(Source);
        return;
    }
    // Copying the whole array, unset entries included, keeps the fallbacks of the source working
    // and costs one repaint.
    FColors = o->FColors;
    if (FGrid)
        FGrid->update();
}

QObject* TGridLineColorsVo::GetOwner() const
{
    return GridOwner(FGrid);
}

// --- TGridDrawStyleVo --------------------------------------------------------------------------

namespace {
TGridDrawStyleVo* GDefaultDrawStyle = nullptr;
}

TGridDrawStyleVo::TGridDrawStyleVo(QObject* AOwner) : TComponent(AOwner)
{
    RegisterGridTypesVo();
}

TGridDrawStyleVo::~TGridDrawStyleVo()
{
    // The global pointer is cleared before the grids are detached, so Default cannot hand out the
    // object being destroyed; a later call creates a new one.
    if (GDefaultDrawStyle == this)
        GDefaultDrawStyle = nullptr;
    // Walks a copy of the list, because a grid that drops its style may call UnregisterGrid, which
    // would erase from FGrids under a running loop.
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

// An explicitly stored value wins. Without one the frame follows the selection style: the default
// style resolves to classic and shows it, gsdsGridThemedVo does not.
bool TGridDrawStyleVo::DrawFocusFrame() const
{
    if (FDrawFocusFrameStored)
        return FDrawFocusFrame;
    return GetActualSelectionStyle() == gsdsClassicVo;
}

void TGridDrawStyleVo::SetDrawFocusFrame(bool value)
{
    // There is no early return for an equal value: assigning what is already in effect still pins
    // it, so a later style change no longer alters it.
    FDrawFocusFrame = value;
    FDrawFocusFrameStored = true;
    Changed();
}

void TGridDrawStyleVo::SetDrawFocusFrameStored(bool value)
{
    if (FDrawFocusFrameStored == value)
        return;
    // Clearing the flag returns to the derived value but keeps FDrawFocusFrame, so setting the
    // flag again brings back the last explicit choice.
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

void TGridDrawStyleVo::RegisterGrid(TCustomGridVo* grid)
{
    // A grid is held once however often it registers, so a change repaints it once and a single
    // UnregisterGrid removes it.
    if (std::find(FGrids.begin(), FGrids.end(), grid) == FGrids.end())
        FGrids.push_back(grid);
}

void TGridDrawStyleVo::UnregisterGrid(TCustomGridVo* grid)
{
    // A grid that is not in the list is silently ignored. The list holds plain pointers, so a grid
    // must be taken out before it is destroyed.
    FGrids.erase(std::remove(FGrids.begin(), FGrids.end(), grid), FGrids.end());
}

void TGridDrawStyleVo::Changed()
{
    for (TCustomGridVo* grid : FGrids)
        grid->update();
}

// --- TGridSelectionDrawParamsVo ----------------------------------------------------------------

TGridSelectionDrawParamsVo::TGridSelectionDrawParamsVo(TCustomGridVo* AGrid) : FGrid(AGrid)
{
    RegisterGridTypesVo();
}

void TGridSelectionDrawParamsVo::Assign(const TPersistent* Source)
{
    const auto* o = qobject_cast<const TGridSelectionDrawParamsVo*>(Source);
    if (!o) {
        TPersistent::Assign(Source);
        return;
    }
    // The fields are copied directly because SetDrawFocusFrame would turn on the stored flag even
    // when the source only derives its value.
    FSelectionStyle = o->FSelectionStyle;
    FDrawFocusFrame = o->FDrawFocusFrame;
    FDrawFocusFrameStored = o->FDrawFocusFrameStored;
    Changed();
}

QObject* TGridSelectionDrawParamsVo::GetOwner() const
{
    return GridOwner(FGrid);
}

void TGridSelectionDrawParamsVo::SetSelectionStyle(TGridSelectionDrawStyleVo value)
{
    if (FSelectionStyle == value)
        return;
    FSelectionStyle = value;
    Changed();
}

// Resolves the grid's own style, falling back to its draw style object or the shared default. A
// list-view style defers as well: over a draw style set to gsdsGridThemedVo it yields
// gsdsGridThemedVo, not classic.
TGridSelectionDrawStyleVo TGridSelectionDrawParamsVo::GetActualSelectionStyle() const
{
    const TGridDrawStyleVo* style = FGrid && FGrid->DrawStyle() ? FGrid->DrawStyle() : TGridDrawStyleVo::Default();
    if (FSelectionStyle == gsdsDefaultVo || FSelectionStyle == gsdsListViewThemedVo)
        return style->GetActualSelectionStyle();
    return FSelectionStyle;
}

// Looks in three places: the value stored here, then the selection style chosen here, then the
// draw style object with its own stored value. If that object stores false, a grid left at
// gsdsDefaultVo shows no frame, while one set to gsdsClassicVo does.
bool TGridSelectionDrawParamsVo::DrawFocusFrame() const
{
    if (FDrawFocusFrameStored)
        return FDrawFocusFrame;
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

namespace {

//! A picture larger than this is refused rather than decoded.
constexpr int PictureAllocationLimitMb = 64;

} // namespace

TGridBackgroundDataVo::TGridBackgroundDataVo(TCustomGridVo* AGrid) : FGrid(AGrid)
{
    RegisterGridTypesVo();
}

void TGridBackgroundDataVo::SetHorzMargin(int v)
{
    // The setters of this class do not compare with the old value, so every assignment asks for a
    // repaint.
    FHorzMargin = v;
    Changed();
}
void TGridBackgroundDataVo::SetVertMargin(int v)
{
    FVertMargin = v;
    Changed();
}
void TGridBackgroundDataVo::SetPicture(const QPixmap& v)
{
    FPicture = v;
    Changed();
}
void TGridBackgroundDataVo::SetPlacement(TImagePlacementVo v)
{
    FPlacement = v;
    Changed();
}
void TGridBackgroundDataVo::SetVisible(bool v)
{
    FVisible = v;
    Changed();
}

void TGridBackgroundDataVo::Changed()
{
    if (FGrid)
        FGrid->update();
}

void TGridBackgroundDataVo::Assign(const TPersistent* Source)
{
    const auto* o = qobject_cast<const TGridBackgroundDataVo*>(Source);
    if (!o) {
        TPersistent::Assign(Source);
        return;
    }
    // Writing the fields directly leaves a single repaint at the end. QPixmap shares its data
    // implicitly, so the pixels are not duplicated here.
    FHorzMargin = o->FHorzMargin;
    FPicture = o->FPicture;
    FPlacement = o->FPlacement;
    FVertMargin = o->FVertMargin;
    FVisible = o->FVisible;
    Changed();
}

QObject* TGridBackgroundDataVo::GetOwner() const
{
    return GridOwner(FGrid);
}

void TGridBackgroundDataVo::DefineProperties(TFiler* Filer)
{
    // The picture is streamed as one binary entry through two callbacks. The last argument tells
    // whether a picture is set, as a null one would give the writer no bytes. Both callbacks
    // capture this object and must not outlive it.
    Filer->DefineBinaryProperty(
        QStringLiteral("PictureData"), [this](TStream& s) { ReadPictureData(s); },
        [this](TStream& s) { WritePictureData(s); }, !FPicture.isNull());
}

// Encodes the picture as PNG, which is lossless, in memory and then writes the bytes without a
// length in front. ReadPictureData therefore relies on the stream ending where the picture ends.
void TGridBackgroundDataVo::WritePictureData(TStream& Stream) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FPicture.toImage().save(&buffer, "PNG");
    Stream.WriteBuffer(bytes.constData(), bytes.size());
}

void TGridBackgroundDataVo::ReadPictureData(TStream& Stream)
{
    // The array is left uninitialized because the read that follows fills it. All the remaining
    // bytes are taken as picture data.
    QByteArray bytes(Stream.Remaining(), Qt::Uninitialized);
    Stream.ReadBuffer(bytes.data(), bytes.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The limit applies to the decoded image, not to the encoded bytes, so a small stream can
    // still exceed it. At 4 bytes per pixel a 4096 x 4096 picture needs exactly 64 MB. It must be
    // set before read(), which does the allocation.
    reader.setAllocationLimit(PictureAllocationLimitMb);
    const QImage image = reader.read();
    // Undecodable data and a picture over the limit both end here. The exception leaves before
    // SetPicture, so the previous picture stays in place.
    if (image.isNull())
        throw EReadError(QStringLiteral("Invalid picture data: ") + reader.errorString());
    SetPicture(QPixmap::fromImage(image));
}

// Takes the margins off both sides before placing the picture: an outer rectangle of 200 x 100
// with margins 10 and 5 leaves 180 x 90, starting 10 to the right and 5 down. FPlacement then
// decides the position and size within that area.
QRect TGridBackgroundDataVo::PictureRect(const QRect& outer) const
{
    return GetDestRectVo(FPicture.size(), outer.adjusted(FHorzMargin, FVertMargin, -FHorzMargin, -FVertMargin),
                         FPlacement);
}

// --- TGridHotTrackSpotVo -----------------------------------------------------------------------

void TGridHotTrackSpotVo::Assign(const TGridHotTrackSpotVo& source)
{
    // The cell and the position inside it are copied together, as the inner offsets mean nothing
    // without their cell. No grid is notified.
    FCol = source.FCol;
    FRow = source.FRow;
    FInCellX = source.FInCellX;
    FInCellY = source.FInCellY;
}

// Forwards another spot to the overload above; null or any other class goes to the base class.
void TGridHotTrackSpotVo::Assign(const TPersistent* Source)
{
    if (const auto* spot = qobject_cast<const TGridHotTrackSpotVo*>(Source)) {
        Assign(*spot);
        return;
    }
    TPersistent::Assign(Source);
}

} // namespace vorlane
