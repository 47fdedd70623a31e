/*
 * The width arithmetic of the data grid; see DBGridVoAutoFit.h.
 */
#include "dbgrid/DBGridVoAutoFit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vorlane {

int ClampColumnWidthVo(int Width, int MinWidth, int MaxWidth)
{
    if (MaxWidth > 0)
        Width = std::min(Width, MaxWidth);
    // MinWidth is applied last and therefore wins over a smaller MaxWidth: width 50 with a minimum
    // of 80 and a maximum of 60 gives 80.
    return std::max(Width, MinWidth);
}

int MulDivVo(int a, int b, int c)
{
    if (c == 0)
        return 0;
    // The product is formed in 64 bits, since two large ints would overflow before the division.
    const std::int64_t p = std::int64_t(a) * b;
    // Adding half the divisor rounds to nearest, done on absolute values so that both signs round
    // alike: 7 × 3 / 2 gives (42 + 2) / 4 = 11, and −7 × 3 / 2 gives −11.
    const std::int64_t q = (std::llabs(p) * 2 + std::llabs(c)) / (std::int64_t(std::llabs(c)) * 2);
    return int((p < 0) != (c < 0) ? -q : q);
}

namespace {

bool Fits(const TAutoFitColumnVo& c)
{
    return c.AutoFit && !c.NotInWidthRange;
}

bool CanStep(const TAutoFitColumnVo& c, int step)
{
    const int w = c.Width + step;
    if (w <= 0)
        return false;
    // A step is allowed when clamping would leave the new width unchanged, so the walk cannot undo
    // the range limits.
    return ClampColumnWidthVo(w, c.MinWidth, c.MaxWidth) == w;
}

} // namespace

void AutoFitColumnWidthsVo(std::vector<TAutoFitColumnVo>& Columns, int Available)
{
    // The marks belong to one run; left over from an earlier call, they would keep columns fixed
    // at old widths.
    for (TAutoFitColumnVo& c : Columns)
        c.NotInWidthRange = false;
    int avail = 0;
    // Each pass either cuts nothing and ends the loop or turns at least one column into a fixed
    // one, so as many passes as columns suffice. With 300 available, three weights of 100 and one
    // maximum of 50, the first pass cuts that column to 50 and the second gives the others 125
    // each.
    for (std::size_t pass = 0; pass < std::max<std::size_t>(1, Columns.size()); ++pass) {
        int fixed = 0;
        int weights = 0;
        int inRange = 0;
        for (const TAutoFitColumnVo& c : Columns) {
            if (Fits(c)) {
                weights += std::max(0, c.InitWidth);
                ++inRange;
            } else {
                fixed += c.Width;
            }
        }
        if (inRange == 0)
            return;
        // Fixed columns may already exceed the space; the shares are then 0, and MinWidth alone
        // decides the widths.
        avail = std::max(0, Available - fixed);
        // All weights 0: every column takes an equal share instead of dividing by zero.
        const bool equal = weights <= 0;
        bool rangeCut = false;
        for (TAutoFitColumnVo& c : Columns) {
            if (!Fits(c))
                continue;
            const int w = equal ? MulDivVo(1, avail, inRange) : MulDivVo(std::max(0, c.InitWidth), avail, weights);
            const int clamped = ClampColumnWidthVo(w, c.MinWidth, c.MaxWidth);
            c.Width = clamped;
            if (clamped != w) {
                c.NotInWidthRange = true;
                rangeCut = true;
            }
        }
        if (!rangeCut)
            break;
    }
    int sum = 0;
    for (const TAutoFitColumnVo& c : Columns)
        if (Fits(c))
            sum += c.Width;
    int diff = avail - sum;
    // The walk: a sweep that moves no column means the target cannot be reached within the
    // ranges, and the walk stops there.
    while (diff != 0) {
        const int step = diff > 0 ? 1 : -1;
        bool moved = false;
        for (auto it = Columns.rbegin(); it != Columns.rend() && diff != 0; ++it) {
            // A column of width 0 is passed over, so a weight of 0 does not pick up a stray pixel.
            // Three equal columns in 100 get 33 each, and the last one takes the missing pixel.
            if (!Fits(*it) || it->Width <= 0 || !CanStep(*it, step))
                continue;
            it->Width += step;
            diff -= step;
            moved = true;
        }
        if (!moved)
            break;
    }
}

void RedistributeWeightsAfterResizeVo(std::vector<TAutoFitColumnVo>& Columns, int Index, int OldWidth, int NewWidth,
                                      bool WholeRightPart)
{
    if (Index < 0 || Index >= int(Columns.size()))
        return;
    TAutoFitColumnVo& col = Columns[std::size_t(Index)];
    if (!col.AutoFit) {
        col.Width = NewWidth;
        return;
    }
    // Kept because the next auto-fit column later gives up exactly the weight gained here.
    const int oldInit = col.InitWidth;
    // A column resized from nothing takes the new width as its weight.
    col.InitWidth = OldWidth > 0 ? MulDivVo(col.InitWidth, NewWidth, OldWidth) : NewWidth;
    if (WholeRightPart) {
        int s = 0;
        for (std::size_t i = std::size_t(Index) + 1; i < Columns.size(); ++i)
            if (Columns[i].AutoFit)
                s += Columns[i].Width;
        // With no width to the right there is nothing to scale, and just the resized column's
        // weight has changed.
        if (s <= 0)
            return;
        for (std::size_t i = std::size_t(Index) + 1; i < Columns.size(); ++i)
            if (Columns[i].AutoFit)
                Columns[i].InitWidth = std::max(1, MulDivVo(Columns[i].InitWidth, s + OldWidth - NewWidth, s));
        return;
    }
    for (std::size_t i = std::size_t(Index) + 1; i < Columns.size(); ++i) {
        if (!Columns[i].AutoFit)
            continue;
        Columns[i].InitWidth = std::max(0, Columns[i].InitWidth - (col.InitWidth - oldInit));
        return;
    }
}

TFittedRowHeightVo FitRowHeightToTextVo(int Height, int H, int E)
{
    if (H <= 0)
        return {std::max(Height, E), 0};
    const int body = std::max(0, Height - E);
    const int g = body / H;
    const int r = body % H;
    // With H 16 and E 3, a height of 43 has a body of 40, remainder 8, and fits to 2 lines and 35;
    // 44 leaves 9 and goes up to 3 lines and 51. A body below one line still gets one.
    const int fitted = (r <= H / 2 && g > 0) ? g * H + E : (g + 1) * H + E;
    return {fitted, (fitted - E) / H};
}

} // namespace vorlane
