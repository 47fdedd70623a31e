/*
 * The look of the data grid: TDBGridLineParamsVo (line colours by scheme) and TDBGridVoStyle
 * (selection, sort-marker and fixed-cell colours and painting, the highlight of data cells).
 * Every colour is resolved to RGB through the grid's palette before the rules of
 * DBGridVoColors.h see it.
 */
#include "dbgrid/DBGridVo.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionHeader>
#include <qdrawutil.h>

namespace vorlane {

namespace {

// Turns the grid's colour settings into concrete RGB values and paints with them. The line
// parameters settle on a colour scheme, then let the data lines fall back to the bright colour and
// the fixed lines to the dark one unless a colour is stored. The style replaces clDefault by
// system colours when a colour is read, so the stored property stays clDefault and follows the
// palette. One style can serve several grids: it keeps guarded pointers to them, and a changed
// property repaints those still alive.
TColor Rgb(TColor Color, const QPalette& Palette)
{
    return ColorToRGB(Color, Palette);
}

} // namespace

// =================================================================================================
// TDBGridLineParamsVo
// =================================================================================================

TDBGridLineParamsVo::TDBGridLineParamsVo(TCustomDBAxisGridVo* AGrid) : TDBAxisGridLineParamsVo(AGrid, AGrid) { }

TCustomDBGridVo* TDBGridLineParamsVo::DBGrid() const
{
    // The cast is unchecked: the constructor accepts the wider TCustomDBAxisGridVo, but this
    // object may only be created for a TCustomDBGridVo.
    return static_cast<TCustomDBGridVo*>(Grid());
}

void TDBGridLineParamsVo::SetHorzEmptySpaceStyle(TDrawEmptyHorzSpaceStyle Value)
{
    // Setting the value it already has causes no repaint, which also keeps Assign from an equal
    // source quiet for this property.
    if (FHorzEmptySpaceStyle == Value)
        return;
    FHorzEmptySpaceStyle = Value;
    Changed();
}

void TDBGridLineParamsVo::Changed()
{
    TDBAxisGridLineParamsVo::Changed();
    // A null owner passes through the cast as null, so a change made without a grid skips the
    // repaint.
    if (TCustomDBGridVo* grid = DBGrid())
        grid->update();
}

// An explicit scheme wins. Otherwise the themed list-view selection picks the themed scheme,
// whatever Flat says, and only then does Flat choose between flat and classic. The result is
// therefore not glcsDefaultVo.
TDBGridLinesColorSchemeVo TDBGridLineParamsVo::GetActualColorScheme() const
{
    if (ColorScheme() != glcsDefaultVo)
        return ColorScheme();
    const TCustomDBGridVo* grid = DBGrid();
    if (grid->SelectionDrawParams()->GetActualSelectionStyle() == gsdsListViewThemedVo)
        return glcsThemedVo;
    return grid->Flat() ? glcsFlatVo : glcsClassicVo;
}

// A stored dark colour beats the scheme. Without one, a flat grid gets 128, 128, 128 and the
// classic scheme takes the palette's dark shadow. Fixed lines, the data boundary and the sort
// markers build on this value.
TColor TDBGridLineParamsVo::GetDarkColor() const
{
    const TCustomDBGridVo* grid = DBGrid();
    const TGridLineColorsVo* colors = Colors();
    if (colors->IsDarkColorStored())
        return Rgb(colors->DarkColor(), grid->palette());
    switch (GetActualColorScheme()) {
    case glcsFlatVo: return RGBColor(128, 128, 128);
    case glcsThemedVo: return RGBColor(203, 199, 184);
    default: return Rgb(cl3DDkShadow, grid->palette());
    }
}

TColor TDBGridLineParamsVo::GetBrightColor() const
{
    const TCustomDBGridVo* grid = DBGrid();
    // Only the themed scheme replaces a bright colour that is not stored; the flat and classic
    // schemes take what BrightColor() reports, stored or not.
    if (!Colors()->IsBrightColorStored() && GetActualColorScheme() == glcsThemedVo)
        return Rgb(clBtnFace, grid->palette());
    return Rgb(Colors()->BrightColor(), grid->palette());
}

// The horizontal and vertical data colours fall back separately, so storing one of them leaves the
// other on the bright colour.
TColor TDBGridLineParamsVo::GetDataHorzColor() const
{
    const TGridLineColorsVo* colors = Colors();
    return colors->IsDataHorzColorStored() ? Rgb(colors->DataHorzColor(), DBGrid()->palette()) : GetBrightColor();
}

TColor TDBGridLineParamsVo::GetDataVertColor() const
{
    const TGridLineColorsVo* colors = Colors();
    return colors->IsDataVertColorStored() ? Rgb(colors->DataVertColor(), DBGrid()->palette()) : GetBrightColor();
}

// Fixed cells fall back to the dark colour, where data cells use the bright one; this keeps titles
// and indicator set off from the data.
TColor TDBGridLineParamsVo::GetFixedHorzColor() const
{
    const TGridLineColorsVo* colors = Colors();
    return colors->IsFixedHorzColorStored() ? Rgb(colors->FixedHorzColor(), DBGrid()->palette()) : GetDarkColor();
}

TColor TDBGridLineParamsVo::GetFixedVertColor() const
{
    const TGridLineColorsVo* colors = Colors();
    return colors->IsFixedVertColorStored() ? Rgb(colors->FixedVertColor(), DBGrid()->palette()) : GetDarkColor();
}

// An explicit boundary colour wins. When both data line colours are equal, a mix would give that
// same colour and the boundary would not stand out, so the dark colour is taken; only differing
// colours are mixed.
TColor TDBGridLineParamsVo::GetDataBoundaryColor() const
{
    if (DataBoundaryColor() != clDefault)
        return Rgb(DataBoundaryColor(), DBGrid()->palette());
    const TColor h = GetDataHorzColor();
    const TColor v = GetDataVertColor();
    return h == v ? GetDarkColor() : MixColors(h, v, 128);
}

void TDBGridLineParamsVo::Assign(const TPersistent* Source)
{
    // The base class copies its part from the source first. The empty-space style follows only
    // when the source is also a TDBGridLineParamsVo, as other sources have no such value.
    TDBAxisGridLineParamsVo::Assign(Source);
    if (const auto* src = qobject_cast<const TDBGridLineParamsVo*>(Source))
        SetHorzEmptySpaceStyle(src->FHorzEmptySpaceStyle);
}

// =================================================================================================
// TDBGridVoStyle
// =================================================================================================

TDBGridVoStyle::TDBGridVoStyle(QObject* AOwner) : TComponent(AOwner)
{
    DBGridEnumNamesRegistered();
}

// Only grids that are still alive and still point to this style are touched; a grid that has since
// moved to another style keeps it.
TDBGridVoStyle::~TDBGridVoStyle()
{
    // Freeing the style detaches it from its grids: they fall back to the default style.
    for (const QPointer<TCustomDBGridVo>& grid : FGrids)
        if (grid && grid->FStyle == this)
            grid->FStyle = nullptr;
}

TDBGridVoStyle* DBGridVoDefaultStyle()
{
    // Created on the first call and not deleted here, so it stays valid for grids destroyed late
    // in the program's shutdown.
    static TDBGridVoStyle* style = new TDBGridVoStyle();
    return style;
}

// Registering a grid twice has no effect, so one change asks each grid for one repaint and one
// removal is enough.
void TDBGridVoStyle::AddChangeNotification(TCustomDBGridVo* Grid)
{
    for (const QPointer<TCustomDBGridVo>& g : FGrids)
        if (g == Grid)
            return;
    FGrids.emplace_back(Grid);
}

void TDBGridVoStyle::RemoveChangeNotification(TCustomDBGridVo* Grid)
{
    // Entries whose grid has been destroyed go out together with the requested one, as their
    // guarded pointers have become null.
    std::erase_if(FGrids, [Grid](const QPointer<TCustomDBGridVo>& g) { return !g || g == Grid; });
}

void TDBGridVoStyle::Changed()
{
    // Destroyed grids leave null entries behind until the next removal, so each pointer is tested
    // before use.
    for (const QPointer<TCustomDBGridVo>& grid : FGrids)
        if (grid)
            grid->update();
}

// Generates setters that store and repaint only on a real change. Values are stored as given,
// without range checks; special values such as clDefault or a negative offset are interpreted by
// the getters.
#define VORLANE_STYLE_SETTER(Type, Name, Field)                                                                        \
    void TDBGridVoStyle::Set##Name(Type Value)                                                                         \
    {                                                                                                                  \
        if (Field == Value)                                                                                            \
            return;                                                                                                    \
        Field = Value;                                                                                                 \
        Changed();                                                                                                     \
    }
VORLANE_STYLE_SETTER(int, DataCellHorzOffset, FDataCellHorzOffset)
VORLANE_STYLE_SETTER(TSortMarkerStyleVo, DefaultSortMarkerStyle, FDefaultSortMarkerStyle)
VORLANE_STYLE_SETTER(TSortMarkerStyleVo, SortMarkerStyle, FSortMarkerStyle)
VORLANE_STYLE_SETTER(bool, GradientEnabledInClassicTheme, FGradientEnabledInClassicTheme)
VORLANE_STYLE_SETTER(bool, LuminateSelection, FLuminateSelection)
VORLANE_STYLE_SETTER(TColor, SelectionColor, FSelectionColor)
VORLANE_STYLE_SETTER(TColor, SelectionFontColor, FSelectionFontColor)
VORLANE_STYLE_SETTER(TColor, SelectionInactiveColor, FSelectionInactiveColor)
VORLANE_STYLE_SETTER(TGridThemeTitleFillElementVo, ThemeTitleFillElement, FThemeTitleFillElement)
#undef VORLANE_STYLE_SETTER

bool TDBGridVoStyle::IsDrawFocusRect() const
{
    // Until a value has been set explicitly, the answer follows the default draw style and changes
    // along with it.
    return FIsDrawFocusRectStored ? FIsDrawFocusRect : TGridDrawStyleVo::Default()->DrawFocusFrame();
}

void TDBGridVoStyle::SetIsDrawFocusRect(bool Value)
{
    // The flag is set even if the value equals the present default, so an explicit choice no
    // longer follows the default draw style.
    FIsDrawFocusRectStored = true;
    FIsDrawFocusRect = Value;
    Changed();
}

// --- Colours -------------------------------------------------------------------------------------

TColor TDBGridVoStyle::GetSelectionColor(const QPalette& Palette) const
{
    return Rgb(FSelectionColor == clDefault ? clHighlight : FSelectionColor, Palette);
}

TColor TDBGridVoStyle::GetSelectionFontColor(const QPalette& Palette) const
{
    return Rgb(FSelectionFontColor == clDefault ? clHighlightText : FSelectionFontColor, Palette);
}

// Without a colour of its own, the inactive selection is the gray of the active one, so a custom
// SelectionColor also changes how an unfocused selection looks.
TColor TDBGridVoStyle::GetSelectionInactiveColor(const QPalette& Palette) const
{
    if (FSelectionInactiveColor != clDefault)
        return Rgb(FSelectionInactiveColor, Palette);
    return ApproximateGray(GetSelectionColor(Palette));
}

// There is no grid here, so system colours are resolved by ColorToRGB without a grid's palette,
// unlike in the getters above.
TColor TDBGridVoStyle::LightenColor(TColor AColor, TColor GlassColor, bool Ungray)
{
    return LightenColorVo(ColorToRGB(AColor), ColorToRGB(GlassColor), Ungray);
}

TColor TDBGridVoStyle::DefaultGetSubtitleRowColor(TCustomDBGridVo* Grid) const
{
    return MixColors(Rgb(Grid->Color(), Grid->palette()), Rgb(Grid->FixedColor(), Grid->palette()), 8);
}

TColor TDBGridVoStyle::GetSubtitleRowColor(TCustomDBGridVo* Grid) const
{
    // The handler is given the default colour in the variable that is returned, so a handler that
    // leaves it alone keeps the default.
    TColor color = DefaultGetSubtitleRowColor(Grid);
    if (OnGetSubtitleRowColor)
        OnGetSubtitleRowColor(Grid, color);
    return color;
}

TColor TDBGridVoStyle::GetGroupPanelColor(TCustomDBGridVo* Grid) const
{
    return MixColors(Rgb(Grid->FixedColor(), Grid->palette()), Grid->GridLineParams()->GetBrightColor(), 128);
}

bool TDBGridVoStyle::IsHighColor() const
{
    // A negative override asks the screen; 0 and 1 force the answer. Without a screen, high colour
    // is assumed. A depth of 8 bits gives false, 24 bits gives true.
    if (FHighColorOverride >= 0)
        return FHighColorOverride == 1;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return !screen || screen->depth() > 8;
}

void TDBGridVoStyle::SetHighColorOverride(int Value)
{
    // Reduced to -1, 0 or 1, because IsHighColor compares with exactly 1: a 7 stored as it is
    // would read as low colour.
    FHighColorOverride = Value < 0 ? -1 : (Value > 0 ? 1 : 0);
    Changed();
}

int TDBGridVoStyle::GetDataCellHorzOffset(TCustomDBGridVo*, TColumnVo*) const
{
    // Any negative offset means the default of 3 pixels, while 0 is a real setting that puts the
    // text at the edge.
    return FDataCellHorzOffset < 0 ? 3 : FDataCellHorzOffset;
}

// --- Data cell highlight -------------------------------------------------------------------------

bool TDBGridVoStyle::HighlightDataCellColor(TCustomDBGridVo* Grid, int, int ARow, TGridDrawState State,
                                            TColor& Background, TColor& FontColor) const
{
    // This method only collects the state of the grid and the cell; HighlightDataCellColorVo
    // decides. Background and FontColor come in as the cell's own colours and leave as the ones to
    // paint with.
    const QPalette& pal = Grid->palette();
    const TDBGridOptions opts = Grid->Options();
    const TDBGridVoOptions optsVo = Grid->OptionsVo();
    const bool currentRow = ARow == Grid->Row();
    TDataCellHighlightInputVo in;
    // Seam: the selection model marks the cells of its multi-selection here.
    in.InMultiSelection = false;
    in.RowSelect = opts.Contains(dgRowSelect);
    in.RowHighlight = optsVo.Contains(dghRowHighlight);
    // With row select, every cell of the current row counts as current, not just the one carrying
    // gdCurrent.
    in.IsCurrent = State.Contains(gdCurrent) || (in.RowSelect && currentRow);
    // Row highlight marks the row without making its cells current. With Row() at 4, a cell of row
    // 4 without gdCurrent or gdSelected and with only dghRowHighlight set gets MarkedSelected true
    // and IsCurrent false.
    in.MarkedSelected = State.Contains(gdSelected) || in.IsCurrent || (in.RowHighlight && currentRow);
    in.Focused = Grid->Focused();
    in.AlwaysShowSelection = opts.Contains(dgAlwaysShowSelection);
    in.UpdateLocked = Grid->UpdateLock() > 0;
    in.HotTrackOption = optsVo.Contains(dghHotTrack);
    in.HotTracked = State.Contains(gdHotTrack);
    in.ThemedListViewSelection = Grid->SelectionDrawParams()->GetActualSelectionStyle() == gsdsListViewThemedVo;
    in.HighColor = IsHighColor();
    in.LuminateSelection = FLuminateSelection;
    // The incoming colours are read here, before the results overwrite the same two variables
    // below.
    in.CellColor = Rgb(Background, pal);
    in.FontColor = Rgb(FontColor, pal);
    in.SelectionColor = GetSelectionColor(pal);
    in.SelectionFontColor = GetSelectionFontColor(pal);
    in.SelectionInactiveColor = GetSelectionInactiveColor(pal);
    in.ThemedTextColor = Rgb(clWindowText, pal);
    in.BtnShadowColor = Rgb(clBtnShadow, pal);
    in.BtnFaceColor = Rgb(clBtnFace, pal);
    const TDataCellHighlightVo out = HighlightDataCellColorVo(in);
    // Both colours are written back even when the cell is not highlighted, so the caller can paint
    // with them without testing the return value.
    Background = out.Background;
    FontColor = out.FontColor;
    return out.Highlighted;
}

// --- Sort markers --------------------------------------------------------------------------------

TSortMarkerStyleVo TDBGridVoStyle::ActualSortMarkerStyle(TSortMarkerStyleVo Style) const
{
    // The default is resolved first because it may itself name the theme-defined style, which the
    // last step turns into the frame. With both left at smstDefaultVo the result is smstFrameVo,
    // so callers never get smstDefaultVo or smstThemeDefinedVo back.
    if (Style == smstDefaultVo)
        Style = FDefaultSortMarkerStyle == smstDefaultVo ? smstFrameVo : FDefaultSortMarkerStyle;
    // The theme's own sort arrow is not what every platform style draws; the frame stands in.
    return Style == smstThemeDefinedVo ? smstFrameVo : Style;
}

QSize TDBGridVoStyle::GetSortMarkerSize(TSortMarkerStyleVo Style) const
{
    // Width, then height. The last case serves the 3D frame and any other style.
    switch (ActualSortMarkerStyle(Style)) {
    case smstFrameVo: return {7, 8};
    case smstSolidVo: return {9, 5};
    default: return {8, 7};
    }
}

void TDBGridVoStyle::GetSortMarkerColors(TCustomDBGridVo* Grid, TSortMarkerStyleVo Style, TColor& FillColor,
                                         TColor& FrameDarkColor, TColor& FrameBrightColor, bool Selected) const
{
    const QPalette& pal = Grid->palette();
    const TDBGridLineParamsVo* lines = Grid->GridLineParams();
    // clNone means that this part of the marker is not drawn; DrawSortMarker tests each colour for
    // it, so the style is expressed by the colours that get set.
    FillColor = clNone;
    FrameDarkColor = clNone;
    FrameBrightColor = clNone;
    switch (ActualSortMarkerStyle(Style)) {
    case smst3DFrameVo:
        FrameBrightColor = Rgb(clWindow, pal);
        FrameDarkColor = MixColors(lines->GetDarkColor(), Rgb(cl3DDkShadow, pal), 85);
        break;
    case smstFrameVo:
        // On a selected background the marker takes the colour of the selected text, so it stays
        // as readable as the text.
        FrameDarkColor = Selected ? GetSelectionFontColor(pal)
                                  : MixColors(lines->GetDarkColor(), Rgb(cl3DDkShadow, pal), 50);
        break;
    case smstSolidVo:
        FillColor = Selected ? GetSelectionFontColor(pal)
                             : MixColors(lines->GetDarkColor(), lines->GetBrightColor(), 128);
        break;
    default: FillColor = Rgb(clBtnText, pal); break;
    }
}

void TDBGridVoStyle::DrawSortMarker(QPainter& Canvas, TCustomDBGridVo* Grid, TSortMarkerStyleVo Style,
                                    const QRect& Rect, TSortMarkerVo Direction, bool Selected) const
{
    if (Direction == smNoneVo)
        return;
    TColor fill = clNone, dark = clNone, bright = clNone;
    GetSortMarkerColors(Grid, Style, fill, dark, bright, Selected);
    const QSize size = GetSortMarkerSize(Style);
    // Centred with fractions kept: a marker 7 wide in a 16 pixel area starts 4.5 pixels in. An
    // area smaller than the marker gives a negative offset, and the marker then extends past it
    // evenly on both sides.
    const QRectF r(Rect.left() + (Rect.width() - size.width()) / 2.0,
                   Rect.top() + (Rect.height() - size.height()) / 2.0, size.width(), size.height());
    QPainterPath path;
    // Ascending points up, with the tip in the middle of the top edge; any other direction
    // reaching this point is drawn pointing down.
    if (Direction == smUpVo) {
        path.moveTo(r.center().x(), r.top());
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.left(), r.bottom());
    } else {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.center().x(), r.bottom());
    }
    path.closeSubpath();
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, true);
    if (fill != clNone)
        Canvas.fillPath(path, ColorToQColor(fill));
    // The bright outline goes first, one pixel right and down, so the dark one covers it where
    // they overlap and it reads as a lit edge.
    if (bright != clNone) {
        Canvas.setPen(QPen(ColorToQColor(bright), 1));
        Canvas.drawPath(path.translated(1, 1));
    }
    if (dark != clNone) {
        Canvas.setPen(QPen(ColorToQColor(dark), 1));
        Canvas.drawPath(path);
    }
    Canvas.restore();
}

// --- Fixed cells ---------------------------------------------------------------------------------

void TDBGridVoStyle::DrawTitleCellBackground(QPainter& Canvas, TCustomDBGridVo* Grid, const QRect& Rect, TColor Color,
                                             bool IsDown) const
{
    // The colour comes from the caller, so a column's title can have its own, while the second
    // gradient colour and the fill style are shared by all titles.
    const TDBGridTitleParamsVo* params = Grid->TitleParams();
    DrawFixedCellBackground(Canvas, Grid, Rect, Color, params->SecondColor(), params->FillStyle(), IsDown);
}

void TDBGridVoStyle::DrawFixedCellBackground(QPainter& Canvas, TCustomDBGridVo* Grid, const QRect& Rect, TColor Color,
                                             TColor SecondColor, TGridCellFillStyleVo FillStyle, bool IsDown) const
{
    const QPalette& pal = Grid->palette();
    switch (FillStyle) {
    // The widget style paints the whole section, edges included, so both colours are ignored and
    // the early return skips the 3D panel below.
    case cfstThemedVo: {
        QStyleOptionHeader opt;
        opt.initFrom(Grid);
        opt.rect = Rect;
        opt.state |= IsDown ? QStyle::State_Sunken : QStyle::State_Raised;
        Grid->style()->drawControl(QStyle::CE_HeaderSection, &opt, &Canvas, Grid);
        return;
    }
    case cfstGradientVo: {
        // Runs from Color at the top to SecondColor at the bottom. Callers that pass the same
        // colour twice, as the indicator cells do, get an even fill.
        QLinearGradient gradient(Rect.topLeft(), Rect.bottomLeft());
        gradient.setColorAt(0, ColorToQColor(Color, pal));
        gradient.setColorAt(1, ColorToQColor(SecondColor, pal));
        Canvas.fillRect(Rect, gradient);
        return;
    }
    default: Canvas.fillRect(Rect, ColorToQColor(Color, pal)); break;
    }
    // Only plain fills reach this point. The panel takes one pixel on each side, so a cell of 2
    // pixels or less would be nothing but border.
    if (!Grid->Flat() && Grid->OptionsVo().Contains(dghFixed3D) && Rect.width() > 2 && Rect.height() > 2)
        qDrawShadePanel(&Canvas, Rect, pal, IsDown, 1);
}

} // namespace vorlane
