/*
 * Holds a grid's settings and turns each change into the cheapest sufficient reaction: sizes,
 * visibility modes and indents make the grid recompute its boundaries, while colours, styles and
 * the picture only repaint it. Unset values are looked up when read, through a chain that runs
 * from the object's own field to a more general one, then to the grid or the shared draw style.
 * The draw style works in the opposite direction too, keeping a list of the grids that use it so
 * one change repaints them all. A null grid is tolerated throughout: values are still stored, but
 * nobody is told.
 */
#pragma once
/*
 * The small parameter objects a grid owns or shares: scroll-bar settings, out-boundary strips,
 * line colours, selection drawing, the shared draw style, the background picture and the
 * hot-track spot. Each keeps a non-owning link to its grid and tells it about changes; colours
 * left at clDefault are resolved only when read.
 */
#include "grid/GridTypesVo.h"
#include "platform/core/Colors.h"

#include <QObject>
#include <QPixmap>
#include <QRect>
#include <vector>

namespace vorlane {

class TCustomGridVo;

// --- Scroll bar settings ----------------------------------------------------------------------

class TGridScrollBarVo
{
public:
    TGridScrollBarVo(TCustomGridVo* AGrid, Qt::Orientation AKind);
    virtual ~TGridScrollBarVo() = default;

    TCustomGridVo* Grid() const { return FGrid; }
    Qt::Orientation Kind() const { return FKind; }
    int Size() const { return FSize; }
    // Zero, the initial value, means the bar takes the grid's common size; see ActualSize.
    void SetSize(int value);
    bool SmoothStep() const { return FSmoothStep; }
    // Stored without notifying the grid, as is Tracking, because neither affects layout or
    // painting by itself.
    void SetSmoothStep(bool value) { FSmoothStep = value; }
    bool Tracking() const { return FTracking; }
    void SetTracking(bool value) { FTracking = value; }
    TScrollBarVisibleModeVo VisibleMode() const { return FVisibleMode; }
    void SetVisibleMode(TScrollBarVisibleModeVo value);
    // Reports the mode, not the present state: an automatic bar with nothing to scroll is still
    // Visible. IsScrollBarShowing tells whether it is on screen.
    bool Visible() const { return FVisibleMode != sbNeverShowVo; }
    // Passing true selects the automatic mode, so it also turns an always-shown bar back into an
    // automatic one.
    void SetVisible(bool value) { SetVisibleMode(value ? sbAutoShowVo : sbNeverShowVo); }

    //! Whether the bar shows for the given parameters under the visible mode.
    bool ShowsFor(std::int64_t min, std::int64_t max, std::int64_t pageSize) const;
    // The size for the bar's box, which can be smaller than ActualSize when IsKeepMaxSizeInDefault
    // is overridden to return true.
    virtual int ActualScrollBarBoxSize() const;
    virtual int ActualSize() const;
    // Extension point: returning true caps the box size at the grid's common bar size.
    virtual bool IsKeepMaxSizeInDefault() const { return false; }
    virtual bool IsScrollBarShowing() const;
    bool CheckHideScrollBar() const { return !IsScrollBarShowing(); }
    //! Copies Tracking only.
    void Assign(const TGridScrollBarVo& source) { FTracking = source.FTracking; }
    //! The platform bar's values (already scaled to its int range).
    void GetScrollBarParams(int& APosition, int& AMin, int& AMax, int& APageSize) const;

protected:
    // Runs after the new value is stored, so an override already reads the new settings.
    virtual void Changed();

private:
    // Not owned and possibly null; every use tests it first.
    TCustomGridVo* FGrid;
    Qt::Orientation FKind;
    int FSize = 0;
    bool FSmoothStep = false;
    bool FTracking = true;
    TScrollBarVisibleModeVo FVisibleMode = sbAutoShowVo;
};

// --- Out-boundary strips ----------------------------------------------------------------------

class TGridOutBoundaryDataVo
{
public:
    explicit TGridOutBoundaryDataVo(TCustomGridVo* AGrid) : FGrid(AGrid) {}

    int TopIndent() const { return FTopIndent; }
    // The four indent setters share SetIndent, which turns negative values into 0. An indent of 0
    // means that side has no strip.
    void SetTopIndent(int value) { SetIndent(FTopIndent, value); }
    int LeftIndent() const { return FLeftIndent; }
    void SetLeftIndent(int value) { SetIndent(FLeftIndent, value); }
    int BottomIndent() const { return FBottomIndent; }
    void SetBottomIndent(int value) { SetIndent(FBottomIndent, value); }
    int RightIndent() const { return FRightIndent; }
    void SetRightIndent(int value) { SetIndent(FRightIndent, value); }
    TCornerDrawPriorityVo LeftTopDrawPriority() const { return FLeftTopDrawPriority; }
    // A corner priority matters only where both adjoining indents are positive; otherwise there is
    // no shared corner to assign.
    void SetLeftTopDrawPriority(TCornerDrawPriorityVo v) { SetPriority(FLeftTopDrawPriority, v); }
    TCornerDrawPriorityVo RightTopDrawPriority() const { return FRightTopDrawPriority; }
    void SetRightTopDrawPriority(TCornerDrawPriorityVo v) { SetPriority(FRightTopDrawPriority, v); }
    TCornerDrawPriorityVo LeftBottomDrawPriority() const { return FLeftBottomDrawPriority; }
    void SetLeftBottomDrawPriority(TCornerDrawPriorityVo v) { SetPriority(FLeftBottomDrawPriority, v); }
    TCornerDrawPriorityVo RightBottomDrawPriority() const { return FRightBottomDrawPriority; }
    void SetRightBottomDrawPriority(TCornerDrawPriorityVo v) { SetPriority(FRightBottomDrawPriority, v); }

    //! The strip of one side in (unmirrored) client coordinates; false when it has no size.
    bool GetOutBoundaryRect(QRect& ARect, TGridCellBorderTypeVo OutBoundaryType) const;
    // Repaints one strip only, and does nothing when that side has no size.
    void InvalidateOutBoundary(TGridCellBorderTypeVo OutBoundaryType);

private:
    // The field is passed by reference and must be one of this object's own indents, since the
    // grid reads them back while recomputing its boundaries.
    void SetIndent(int& field, int value);
    void SetPriority(TCornerDrawPriorityVo& field, TCornerDrawPriorityVo value);

    int FBottomIndent = 0;
    TCustomGridVo* FGrid;
    // By default the top and bottom strips take all four corners and the side strips are shortened
    // to fit between them.
    TCornerDrawPriorityVo FLeftBottomDrawPriority = crpHorizontalDataPriorityVo;
    int FLeftIndent = 0;
    TCornerDrawPriorityVo FLeftTopDrawPriority = crpHorizontalDataPriorityVo;
    TCornerDrawPriorityVo FRightBottomDrawPriority = crpHorizontalDataPriorityVo;
    int FRightIndent = 0;
    TCornerDrawPriorityVo FRightTopDrawPriority = crpHorizontalDataPriorityVo;
    int FTopIndent = 0;
};

// --- Line colours -----------------------------------------------------------------------------

class TGridLineColorsVo
{
public:
    explicit TGridLineColorsVo(TCustomGridVo* AGrid) : FGrid(AGrid) {}

    // Root of the fallback chain for data lines. It depends on the grid's colour at the time of
    // the call, so the result should not be cached across colour changes.
    TColor BrightColor() const;
    void SetBrightColor(TColor v) { Set(FBrightColor, v); }
    // Root of the fallback chain for fixed-cell lines and for the borders of the contra and frozen
    // areas.
    TColor DarkColor() const;
    void SetDarkColor(TColor v) { Set(FDarkColor, v); }
    TColor DataHorzColor() const { return Or(FDataHorzColor, BrightColor()); }
    void SetDataHorzColor(TColor v) { Set(FDataHorzColor, v); }
    TColor DataVertColor() const { return Or(FDataVertColor, BrightColor()); }
    void SetDataVertColor(TColor v) { Set(FDataVertColor, v); }
    TColor FixedHorzColor() const { return Or(FFixedHorzColor, DarkColor()); }
    void SetFixedHorzColor(TColor v) { Set(FFixedHorzColor, v); }
    TColor FixedVertColor() const { return Or(FFixedVertColor, DarkColor()); }
    void SetFixedVertColor(TColor v) { Set(FFixedVertColor, v); }
    TColor HorzAreaContraBorderColor() const { return Or(FHorzAreaContraBorderColor, DarkColor()); }
    void SetHorzAreaContraBorderColor(TColor v) { Set(FHorzAreaContraBorderColor, v); }
    // The chain can have several steps: with no own colour this takes DataHorzColor, which in turn
    // falls back to BrightColor. Setting only the data colour therefore recolours the contra and
    // frozen lines that have none of their own.
    TColor HorzAreaContraHorzColor() const { return Or(FHorzAreaContraHorzColor, DataHorzColor()); }
    void SetHorzAreaContraHorzColor(TColor v) { Set(FHorzAreaContraHorzColor, v); }
    TColor HorzAreaContraVertColor() const { return Or(FHorzAreaContraVertColor, DataVertColor()); }
    void SetHorzAreaContraVertColor(TColor v) { Set(FHorzAreaContraVertColor, v); }
    TColor HorzAreaFrozenBorderColor() const { return Or(FHorzAreaFrozenBorderColor, DarkColor()); }
    void SetHorzAreaFrozenBorderColor(TColor v) { Set(FHorzAreaFrozenBorderColor, v); }
    TColor HorzAreaFrozenHorzColor() const { return Or(FHorzAreaFrozenHorzColor, DataHorzColor()); }
    void SetHorzAreaFrozenHorzColor(TColor v) { Set(FHorzAreaFrozenHorzColor, v); }
    TColor HorzAreaFrozenVertColor() const { return Or(FHorzAreaFrozenVertColor, DataVertColor()); }
    void SetHorzAreaFrozenVertColor(TColor v) { Set(FHorzAreaFrozenVertColor, v); }
    TColor VertAreaContraBorderColor() const { return Or(FVertAreaContraBorderColor, DarkColor()); }
    void SetVertAreaContraBorderColor(TColor v) { Set(FVertAreaContraBorderColor, v); }
    TColor VertAreaContraHorzColor() const { return Or(FVertAreaContraHorzColor, DataHorzColor()); }
    void SetVertAreaContraHorzColor(TColor v) { Set(FVertAreaContraHorzColor, v); }
    TColor VertAreaContraVertColor() const { return Or(FVertAreaContraVertColor, DataVertColor()); }
    void SetVertAreaContraVertColor(TColor v) { Set(FVertAreaContraVertColor, v); }
    TColor VertAreaFrozenBorderColor() const { return Or(FVertAreaFrozenBorderColor, DarkColor()); }
    void SetVertAreaFrozenBorderColor(TColor v) { Set(FVertAreaFrozenBorderColor, v); }
    TColor VertAreaFrozenHorzColor() const { return Or(FVertAreaFrozenHorzColor, DataHorzColor()); }
    void SetVertAreaFrozenHorzColor(TColor v) { Set(FVertAreaFrozenHorzColor, v); }
    TColor VertAreaFrozenVertColor() const { return Or(FVertAreaFrozenVertColor, DataVertColor()); }
    void SetVertAreaFrozenVertColor(TColor v) { Set(FVertAreaFrozenVertColor, v); }

private:
    // clDefault marks a colour as unset, so assigning it to any of the fields restores the
    // inherited colour.
    static TColor Or(TColor own, TColor fallback) { return own == clDefault ? fallback : own; }
    // Repaints only on a real change. The comparison uses the raw field, so storing a colour equal
    // to the inherited one still counts as a change and ends the inheritance.
    void Set(TColor& field, TColor value);

    TCustomGridVo* FGrid;
    TColor FBrightColor = clDefault;
    TColor FDarkColor = clDefault;
    TColor FDataHorzColor = clDefault;
    TColor FDataVertColor = clDefault;
    TColor FFixedHorzColor = clDefault;
    TColor FFixedVertColor = clDefault;
    TColor FHorzAreaContraBorderColor = clDefault;
    TColor FHorzAreaContraHorzColor = clDefault;
    TColor FHorzAreaContraVertColor = clDefault;
    TColor FHorzAreaFrozenBorderColor = clDefault;
    TColor FHorzAreaFrozenHorzColor = clDefault;
    TColor FHorzAreaFrozenVertColor = clDefault;
    TColor FVertAreaContraBorderColor = clDefault;
    TColor FVertAreaContraHorzColor = clDefault;
    TColor FVertAreaContraVertColor = clDefault;
    TColor FVertAreaFrozenBorderColor = clDefault;
    TColor FVertAreaFrozenHorzColor = clDefault;
    TColor FVertAreaFrozenVertColor = clDefault;
};

// --- Shared draw style ------------------------------------------------------------------------

//! The selection style shared by grids. There is no platform theme engine of the kind the
//! themed styles stand for, so the default resolves to the classic style.
class TGridDrawStyleVo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool DrawFocusFrame READ DrawFocusFrame WRITE SetDrawFocusFrame)
    Q_PROPERTY(bool DrawFocusFrameStored READ DrawFocusFrameStored WRITE SetDrawFocusFrameStored)
    Q_PROPERTY(int SelectionStyle READ SelectionStyleOrd WRITE SetSelectionStyleOrd)

public:
    // An owner deletes the style the usual QObject way; without one the creator must delete it.
    explicit TGridDrawStyleVo(QObject* AOwner = nullptr);
    ~TGridDrawStyleVo() override;

    //! The process-wide default style, created on first use.
    static TGridDrawStyleVo* Default();

    bool DrawFocusFrame() const;
    void SetDrawFocusFrame(bool value);
    bool DrawFocusFrameStored() const { return FDrawFocusFrameStored; }
    void SetDrawFocusFrameStored(bool value);
    TGridSelectionDrawStyleVo SelectionStyle() const { return FSelectionStyle; }
    void SetSelectionStyle(TGridSelectionDrawStyleVo value);
    // The style to draw with. Code that paints should use this and not SelectionStyle, which may
    // still hold the default marker.
    TGridSelectionDrawStyleVo GetActualSelectionStyle() const;

    // Registered grids are held by plain pointer and are called on every change and on
    // destruction, so a grid must unregister before it goes away.
    void RegisterGrid(TCustomGridVo* grid);
    void UnregisterGrid(TCustomGridVo* grid);

private:
    // The property system sees the enumeration as an int; writing goes through SetSelectionStyle,
    // so grids are repainted as for a direct call.
    int SelectionStyleOrd() const { return FSelectionStyle; }
    void SetSelectionStyleOrd(int v) { SetSelectionStyle(TGridSelectionDrawStyleVo(v)); }
    void Changed();

    std::vector<TCustomGridVo*> FGrids;
    bool FDrawFocusFrame = false;
    // While false, FDrawFocusFrame is ignored and the focus frame is derived from the selection
    // style.
    bool FDrawFocusFrameStored = false;
    TGridSelectionDrawStyleVo FSelectionStyle = gsdsDefaultVo;
};

// One grid's override of the shared draw style. Each setting left unset is taken from the grid's
// DrawStyle, or from TGridDrawStyleVo::Default() when the grid has none, so changing the shared
// style still reaches grids without their own choice.
class TGridSelectionDrawParamsVo
{
public:
    explicit TGridSelectionDrawParamsVo(TCustomGridVo* AGrid) : FGrid(AGrid) {}

    TGridSelectionDrawStyleVo SelectionStyle() const { return FSelectionStyle; }
    void SetSelectionStyle(TGridSelectionDrawStyleVo value);
    bool DrawFocusFrame() const;
    void SetDrawFocusFrame(bool value);
    bool DrawFocusFrameStored() const { return FDrawFocusFrameStored; }
    void SetDrawFocusFrameStored(bool value);
    // Never returns the default or list-view marker, because the shared style resolves both to
    // classic.
    TGridSelectionDrawStyleVo GetActualSelectionStyle() const;

private:
    void Changed();

    TCustomGridVo* FGrid;
    TGridSelectionDrawStyleVo FSelectionStyle = gsdsDefaultVo;
    bool FDrawFocusFrame = false;
    bool FDrawFocusFrameStored = false;
};

// --- Background -------------------------------------------------------------------------------

class TGridBackgroundDataVo
{
public:
    explicit TGridBackgroundDataVo(TCustomGridVo* AGrid) : FGrid(AGrid) {}

    int HorzMargin() const { return FHorzMargin; }
    void SetHorzMargin(int v);
    int VertMargin() const { return FVertMargin; }
    void SetVertMargin(int v);
    const QPixmap& Picture() const { return FPicture; }
    void SetPicture(const QPixmap& v);
    TImagePlacementVo Placement() const { return FPlacement; }
    void SetPlacement(TImagePlacementVo v);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    // Both conditions are needed: switching the background on without a picture shows nothing, and
    // a picture alone stays hidden because FVisible starts as false.
    bool Showing() const { return FVisible && !FPicture.isNull(); }
    //! Where the picture goes inside area under the placement.
    QRect PictureRect(const QRect& area) const;

private:
    // Only repaints, since the picture lies behind the cells and takes no room from them.
    void Changed();

    TCustomGridVo* FGrid;
    int FHorzMargin = 0;
    QPixmap FPicture;
    TImagePlacementVo FPlacement = ipCenterCenterVo;
    int FVertMargin = 0;
    bool FVisible = false;
};

// --- Hot-track spot ---------------------------------------------------------------------------

class TGridHotTrackSpotVo
{
public:
    int Col() const { return FCol; }
    void SetCol(int v) { FCol = v; }
    int Row() const { return FRow; }
    void SetRow(int v) { FRow = v; }
    int InCellX() const { return FInCellX; }
    void SetInCellX(int v) { FInCellX = v; }
    int InCellY() const { return FInCellY; }
    void SetInCellY(int v) { FInCellY = v; }
    void Assign(const TGridHotTrackSpotVo& source) { *this = source; }
    // The position inside the cell counts too, so moving the mouse within one cell already makes
    // two spots differ.
    bool operator==(const TGridHotTrackSpotVo& o) const
    {
        return FCol == o.FCol && FRow == o.FRow && FInCellX == o.FInCellX && FInCellY == o.FInCellY;
    }

private:
    // All four fields start at -1, which no real cell has, so two untouched spots compare equal.
    int FCol = -1;
    int FRow = -1;
    int FInCellX = -1;
    int FInCellY = -1;
};

} // namespace vorlane
