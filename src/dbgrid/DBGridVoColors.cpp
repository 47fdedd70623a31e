/*
 * The colour rules of the data grid; see DBGridVoColors.h.
 */
#include "dbgrid/DBGridVoColors.h"

#include <algorithm>
#include <cmath>

namespace vorlane {

namespace {

int LightenChannel(int a, int g, bool ungray)
{
    const double m = (a + g) / 2.0;
    // Moves the mean 60 % of the way towards 225: 255 and 0 have the mean 127.5 and give 186. A
    // mean above 225 is pulled down, so 255 becomes 237.
    double d = m + (225.0 - m) * 0.6;
    if (ungray)
        d = d - (122.0 - d) * 0.25;
    return std::clamp(int(std::lround(d)), 0, 255);
}

} // namespace

TColor LightenColorVo(TColor A, TColor G, bool Ungray)
{
    return RGBColor(LightenChannel(GetRValue(A), GetRValue(G), Ungray),
                    LightenChannel(GetGValue(A), GetGValue(G), Ungray),
                    LightenChannel(GetBValue(A), GetBValue(G), Ungray));
}

TDataCellHighlightVo HighlightDataCellColorVo(const TDataCellHighlightInputVo& In)
{
    // Starts from the cell's own colours, so a branch that leaves a colour alone keeps the cell's.
    TDataCellHighlightVo out{false, In.CellColor, In.FontColor};

    // 1. Membership: selected, and the selection is on show; a locked grid shows rows only.
    bool highlighted = (In.InMultiSelection || In.MarkedSelected) && (In.Focused || In.AlwaysShowSelection);
    if (In.UpdateLocked && !In.RowSelect)
        highlighted = false;

    // 2. The colours a highlight paints with.
    TColor hlColor = In.SelectionColor;
    TColor hlFont = In.SelectionFontColor;
    if (In.ThemedListViewSelection) {
        // In the themed style the highlight colour stays close to the cell's: a mix with the
        // selection colour under RowHighlight, else the cell colour itself. The later steps use
        // hlColor, so this choice reaches hot tracking and the found cell too.
        hlColor = In.RowHighlight ? MixColors(In.CellColor, In.SelectionColor, MixOneThirdVo) : In.CellColor;
        hlFont = In.ThemedTextColor;
    }

    if (highlighted) {
        out.Highlighted = true;
        if (In.Focused) {
            // 3. Focused painting.
            if (In.IsCurrent) {
                out.Background = hlColor;
                out.FontColor = hlFont;
            } else if (In.LuminateSelection && In.HighColor) {
                // The pale form changes the background alone; the text keeps the cell's font
                // colour. The current cell was handled before and stays in the full highlight
                // colour, so it stands out from the rest of the selection.
                out.Background = LightenColorVo(In.CellColor, hlColor, true);
                if (In.HotTracked)
                    out.Background = MixColors(out.Background, hlColor, MixOneThirdVo);
            } else {
                out.Background = hlColor;
                out.FontColor = hlFont;
            }
            // Applied after the focused branches, so it tints whichever background they chose.
            if (In.SearchPanelActive)
                out.Background = MixColors(out.Background, In.SelectionInactiveColor, MixOneThirdVo);
        } else if (In.IsCurrent) {
            // 4. Unfocused painting.
            out.Background = In.SelectionInactiveColor;
            if (In.HotTracked)
                out.Background = MixColors(out.Background, LightenColorVo(In.CellColor, hlColor, true), MixTwoThirdsVo);
            out.FontColor = In.SelectionFontColor;
        } else {
            // Reached without focus, which requires AlwaysShowSelection. Without HighColor the
            // plain button face replaces the computed shade.
            out.Background = In.HighColor ? LightenColorVo(In.CellColor, In.BtnShadowColor, false) : In.BtnFaceColor;
        }
    }

    // 5. The search panel's found cell in the current row.
    if (In.SearchFoundCell) {
        out.Background = MixColors(hlColor, In.SelectionInactiveColor, MixTwoThirdsVo);
        out.FontColor = In.SelectionFontColor;
        // The found cell overrides the selection colours and skips hot tracking, but Highlighted
        // keeps the value from the membership step, so it may still be false.
        return out;
    }

    // 6. Hot tracking of cells that are not highlighted.
    if (!out.Highlighted && In.HighColor && In.HotTrackOption && (In.HotTracked || In.HotTrackedRowOther)) {
        const TColor lit = LightenColorVo(In.CellColor, hlColor, true);
        // The cell under the pointer gets the full tint, and the other cells of its row a mix of
        // that tint with their own colour. The font colour stays.
        out.Background = In.HotTracked ? lit : MixColors(lit, In.CellColor, MixTwoThirdsVo);
    }
    return out;
}

TDataCellHighlightVo StrongFixedCellHighlightVo(TColor HighlightColor)
{
    // Depends on the highlight colour alone: it is mixed with a dark grey and paired with white
    // text, whatever the cell's own colours or focus.
    return {true, MixColors(RGBColor(64, 64, 64), HighlightColor, 63), clWhite};
}

TDataCellHighlightVo SelectedFixedCellColorVo(const TFixedCellHighlightInputVo& In)
{
    // The caller decides that the cell is selected, so Highlighted is true on every path.
    TDataCellHighlightVo out{true, In.CellColor, In.FontColor};
    if (In.Focused) {
        // As with data cells, the pale form keeps the cell's font colour, while the solid one has
        // to bring its own text colour along.
        if (In.HighColor && In.LuminateSelection) {
            out.Background = LightenColorVo(In.CellColor, In.HighlightColor, true);
        } else {
            out.Background = In.HighlightColor;
            out.FontColor = In.HighlightTextColor;
        }
    } else {
        out.Background = In.HighColor ? LightenColorVo(In.CellColor, In.BtnShadowColor, false) : In.BtnFaceColor;
    }
    return out;
}

} // namespace vorlane
