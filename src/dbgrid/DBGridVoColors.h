#pragma once
/*
 * The colour rules of the data grid, free of widgets: lightening toward a glass colour, the mix
 * weights the rules use, and the highlight state machine that decides the background and font
 * colour of one data cell from its selection, focus and hot-track state.
 * Every input and output is an RGB value (system colours resolved by the caller), so the rules
 * can be checked with plain numbers.
 */
#include "platform/core/Colors.h"

namespace vorlane {

//! Mix weights (of 255) the colour rules use beside whole numbers.
constexpr double MixOneThirdVo = 255.0 / 3.0;        //!< 85⅓
constexpr double MixTwoThirdsVo = 255.0 * 2.0 / 3.0; //!< 170⅔

//! Per channel m = (A + G) / 2, d = m + (225 − m) × 0.6; with Ungray d − (122 − d) × 0.25;
//! rounded and clamped to 0..255. A and G are RGB values.
TColor LightenColorVo(TColor A, TColor G, bool Ungray);

//! What the highlight rules of one data cell read.
struct TDataCellHighlightInputVo
{
    // Where the cell stands.
    bool InMultiSelection = false; //!< part of the grid's multi-selection (active link)
    bool MarkedSelected = false; //!< the current cell, or a cell of the current row under row selection / row highlight
    bool IsCurrent = false;      //!< the current cell, or any cell of the current row under row selection
    bool HotTracked = false;     //!< the cell (or its row, with row hot tracking) is under the pointer
    bool HotTrackedRowOther = false; //!< another cell of the hot row
    bool SearchFoundCell = false;    //!< the search panel's found cell in the current row
    // The grid's state.
    bool Focused = false; //!< the grid or its editor has the focus
    bool AlwaysShowSelection = false;
    bool UpdateLocked = false;
    bool RowSelect = false;
    bool RowHighlight = false;
    bool HotTrackOption = false;
    bool SearchPanelActive = false;
    bool ThemedListViewSelection = false;
    // The look.
    bool HighColor = true;
    bool LuminateSelection = true;
    TColor CellColor = clWhite;
    TColor FontColor = clBlack;
    TColor SelectionColor = RGBColor(0, 120, 215);
    TColor SelectionFontColor = clWhite;
    TColor SelectionInactiveColor = RGBColor(94, 94, 94);
    TColor ThemedTextColor = clBlack;
    TColor BtnShadowColor = RGBColor(160, 160, 160);
    TColor BtnFaceColor = RGBColor(240, 240, 240);
};

struct TDataCellHighlightVo
{
    bool Highlighted = false;
    TColor Background = clWhite;
    TColor FontColor = clBlack;
};

//! The highlight rules of a data cell, in their order: membership, highlight colours, focused
//! and unfocused painting, the search panel's found cell, hot tracking.
TDataCellHighlightVo HighlightDataCellColorVo(const TDataCellHighlightInputVo& In);

//! Colours of a selected fixed cell (indicator and titles of selected rows or columns).
struct TFixedCellHighlightInputVo
{
    bool Focused = false;
    bool HighColor = true;
    bool LuminateSelection = true;
    TColor CellColor = RGBColor(240, 240, 240);
    TColor FontColor = clBlack;
    TColor HighlightColor = RGBColor(0, 120, 215);
    TColor HighlightTextColor = clWhite;
    TColor BtnShadowColor = RGBColor(160, 160, 160);
    TColor BtnFaceColor = RGBColor(240, 240, 240);
};

//! Mix(dark grey, highlight, 63) with white text for a strongly highlighted fixed cell.
TDataCellHighlightVo StrongFixedCellHighlightVo(TColor HighlightColor);
//! The tint of a selected fixed cell: lightened toward the highlight when focused, toward the
//! button shadow otherwise (the highlight colour or button face in low colour).
TDataCellHighlightVo SelectedFixedCellColorVo(const TFixedCellHighlightInputVo& In);

} // namespace vorlane
