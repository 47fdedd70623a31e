#pragma once
/*
 * The width arithmetic of the data grid, free of widgets: fitting the visible columns to the
 * available width by their weights (auto-fit), redistributing the weights when the user resizes
 * a column, clamping a width to its range, and fitting a row height to whole text lines.
 *
 * Invariants: every routine ends after a bounded number of steps whatever the input (weights
 * of 0, widths out of range, a target no column can reach) and never divides by zero; a width
 * it assigns stays within the column's MinWidth and MaxWidth (MaxWidth 0 = none).
 */
#include <vector>

namespace vorlane {

//! One visible column as the width arithmetic sees it.
struct TAutoFitColumnVo
{
    bool AutoFit = true;
    int Width = 0;
    //! The proportional weight of an auto-fit column.
    int InitWidth = 0;
    int MinWidth = 0;
    //! 0: no maximum.
    int MaxWidth = 0;
    //! Set by auto-fit when the range cut the column's share: it then counts as fixed.
    bool NotInWidthRange = false;
};

//! Clamps to MaxWidth (when > 0), then raises to MinWidth.
int ClampColumnWidthVo(int Width, int MinWidth, int MaxWidth);

//! a × b / c rounded half away from zero; 0 when c is 0.
int MulDivVo(int a, int b, int c);

//! Fits the auto-fit columns into Available pixels (the grid's client width less everything
//! that is no column: indicator, lines, extra first-column area). Non-auto-fit columns keep their
//! widths. With all weights 0 the columns share equally. The ±1 pixel walk that corrects the
//! rounding runs from the last column backwards and stops once the sum fits or no column can
//! move within its range.
void AutoFitColumnWidthsVo(std::vector<TAutoFitColumnVo>& Columns, int Available);

//! The user resized column Index from OldWidth to NewWidth while auto-fit is on: the weights of
//! the resized column and of the columns to its right (WholeRightPart) or of the next auto-fit
//! column absorb the change. A non-auto-fit column simply takes NewWidth.
void RedistributeWeightsAfterResizeVo(std::vector<TAutoFitColumnVo>& Columns, int Index, int OldWidth, int NewWidth,
                                      bool WholeRightPart);

//! A row height fitted to whole lines of text of height H plus the extra E: Height − E
//! rounds to lines (down when the remainder is at most half a line and there is a line, else
//! up). Answers the fitted height and the line count it makes.
struct TFittedRowHeightVo
{
    int Height = 0;
    int Lines = 0;
};
TFittedRowHeightVo FitRowHeightToTextVo(int Height, int H, int E);

} // namespace vorlane
