// Layout, hit tests, keyboard order and title-area sizing of the grid's row panel mode.
// All functions are O(columns) or O(columns^2) for the navigation ones; columns are few.
#include "DBGridVoRowPanelVo.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace vorlane {

void TGridRowPanelVo::Changed()
{
    if (OnChange)
        OnChange();
}

void TGridRowPanelVo::SetActive(bool Value)
{
    if (FActive == Value)
        return;
    FActive = Value;
    // Runs only when the mode is switched on, and before OnChange, so whatever OnActivated sets up
    // is in place when the change is announced.
    if (FActive && OnActivated)
        OnActivated();
    Changed();
}

void TGridRowPanelVo::SetNavKeysNavigationType(TGridRowPanelNavKeysNavigationTypeVo Value)
{
    // Setting the same value again gives no notice, which spares listeners a needless update.
    if (FNavKeys == Value)
        return;
    FNavKeys = Value;
    Changed();
}

void TGridRowPanelVo::SetTabNavigationType(TGridRowPanelTabNavigationTypeVo Value)
{
    if (FTab == Value)
        return;
    FTab = Value;
    Changed();
}

int InRowPanelLineHeight(const QFontMetrics& TitleFont, bool Flat)
{
    // A text height of 16 gives 20 when Flat and 21 otherwise.
    return TitleFont.boundingRect(QStringLiteral("Wg")).height() + 4 + (Flat ? 0 : 1);
}

// Places the columns in collection order. Filled[L] is the x where line L is still free, and a
// column starts at the largest such value among the lines it covers, so reordering Columns changes
// the layout. Needs a line position of at least 0 and a line count of at least 1, or the range
// searched for the maximum is empty.
TRowPanelMasterCellVo RelayoutCellsInRowPanel(TRowPanelColumnsVo& Columns, const TRowPanelMetricsVo& M)
{
    std::vector<int> Filled;
    TRowPanelMasterCellVo Master;
    Master.Height = M.LineHeight;
    for (TRowPanelColumnVo& C : Columns) {
        const int P = C.LinePos();
        const int H = C.LineCount();
        if (static_cast<int>(Filled.size()) < P + H)
            Filled.resize(P + H, 0);
        TColumnVoInRowPanelPlacement& Pl = C.Placement;
        Pl.Left = *std::max_element(Filled.begin() + P, Filled.begin() + P + H);
        Pl.Top = P * M.Pitch();
        // An invisible column still gets a position but no width, and further down it adds neither
        // width nor a column line.
        Pl.Width = C.Visible ? C.Width : 0;
        // The lines between the covered rows belong to the cell, the one below it does not: two
        // lines with pitch 21 and a row line of 1 give 41.
        Pl.Height = H * M.Pitch() - M.RowLineWidth();
        Pl.DataCellLeft = Pl.Left;
        Pl.DataCellWidth = Pl.Width;
        // The extra width at the left edge widens the title cell and pushes the data cell to the
        // right. The data width was copied before, so it stays the column's own width.
        if (Pl.Left == 0 && C.Visible) {
            Pl.Width += M.ExtraFirstColumnWidth;
            Pl.DataCellLeft += M.ExtraFirstColumnWidth;
        }
        const int NewFilled = C.Visible ? Pl.Left + Pl.Width + M.ColLineWidth() : Pl.Left;
        for (int L = P; L < P + H; ++L)
            Filled[L] = std::max(Filled[L], NewFilled);
        if (C.Visible) {
            Master.Width = std::max(Master.Width, Pl.Left + Pl.Width);
            Master.Height = std::max(Master.Height, Pl.Bottom());
        }
    }
    return Master;
}

// Fits each line separately, counting a column on the line where it starts. Fixed columns take
// their width first, and the auto-fit ones share the rest in proportion to their present widths.
TRowPanelMasterCellVo FixupAutoFitColWidths(TRowPanelColumnsVo& Columns, const TRowPanelMetricsVo& M, int GridWidth)
{
    int LastLine = 0;
    for (const TRowPanelColumnVo& C : Columns)
        LastLine = std::max(LastLine, C.LinePos());
    const int LineW = M.ColLineWidth();
    for (int Line = 0; Line <= LastLine; ++Line) {
        long long S = 0;
        long long Available = GridWidth;
        for (const TRowPanelColumnVo& C : Columns) {
            if (C.LinePos() != Line || !C.Visible)
                continue;
            if (C.AutoFit)
                S += C.Width + LineW;
            else
                Available -= C.Width + LineW;
        }
        // Also prevents a division by zero below.
        if (S <= 0)
            continue; // nothing to share the width by
        long long A = 0;
        for (TRowPanelColumnVo& C : Columns) {
            if (C.LinePos() != Line || !C.Visible || !C.AutoFit)
                continue;
            const long long Old = C.Width;
            // Each width is the difference of two rounded running totals, so rounding errors do
            // not add up. Three equal columns of 50 sharing 100 without column lines get 33, 34
            // and 33, exactly 100 together.
            const long long W = std::llround(double(Available) * double(A + Old) / double(S))
                                - std::llround(double(Available) * double(A) / double(S));
            // Fixed columns can use up more than the grid width and make the share negative; a
            // column keeps at least one pixel.
            C.Width = static_cast<int>(std::max<long long>(1, W));
            // The running total must use the old width, since S was summed before any width was
            // replaced.
            A += Old;
        }
    }
    return RelayoutCellsInRowPanel(Columns, M);
}

TRowPanelMasterCellVo ScaleWidths(TRowPanelColumnsVo& Columns, const TRowPanelMetricsVo& M, int Divisor,
                                  int Denominator)
{
    // No ratio can be formed, so the widths stay as they are and only the placement is refreshed.
    if (Divisor == 0)
        return RelayoutCellsInRowPanel(Columns, M);
    // The scaling below reads Placement.Left, which has to match the present widths.
    RelayoutCellsInRowPanel(Columns, M);
    const auto Scale = [&](int V) { return static_cast<int>(std::llround(double(V) * Denominator / Divisor)); };
    for (TRowPanelColumnVo& C : Columns) {
        const int Left = C.Placement.Left;
        // Scales both edges and subtracts, instead of scaling the width alone. At half size, two
        // adjoining columns of 5 without a column line become 3 and 2, which keeps the total of 5;
        // scaled singly they would be 3 and 3.
        C.Width = std::max(0, Scale(Left + C.Width) - Scale(Left));
    }
    return RelayoutCellsInRowPanel(Columns, M);
}

// Title and data rectangles differ only for a visible column at the left edge, where the title
// cell also covers the extra width. IncludeLines grows the cell to the right and downwards, so a
// separator counts with the cell to its left or above it.
QRect GetCellRectInRowPanel(const TRowPanelColumnVo& Column, const TRowPanelMetricsVo& M, bool IsTitleTypeCell,
                            bool IncludeLines)
{
    const TColumnVoInRowPanelPlacement& P = Column.Placement;
    const int Left = IsTitleTypeCell ? P.Left : P.DataCellLeft;
    const int Width = IsTitleTypeCell ? P.Width : P.DataCellWidth;
    const int W = Width + (IncludeLines ? M.ColLineWidth() : 0);
    const int H = P.Height + (IncludeLines ? M.RowLineWidth() : 0);
    return QRect(Left, P.Top, W, H);
}

int GetColumnInRowPanelAtPos(const TRowPanelColumnsVo& Columns, const TRowPanelMetricsVo& M, QPoint InCellPos,
                             bool IsTitleTypeCell)
{
    for (int I = 0; I < static_cast<int>(Columns.size()); ++I) {
        // An invisible column's empty rectangle grown by the lines would otherwise steal the click.
        if (!Columns[I].Visible)
            continue;
        // Lines are included so that a click on a separator still finds a column. Extra width at
        // the left edge belongs to title cells only, so a data hit test there finds nothing.
        if (GetCellRectInRowPanel(Columns[I], M, IsTitleTypeCell, true).contains(InCellPos))
            return I;
    }
    return -1;
}

namespace {

// Focusable columns in Tab order: collection order, or line by line from left to right.
std::vector<int> TabOrder(const TRowPanelColumnsVo& Columns, TGridRowPanelTabNavigationTypeVo Type)
{
    std::vector<int> Order;
    for (int I = 0; I < static_cast<int>(Columns.size()); ++I)
        if (Columns[I].CanFocus())
            Order.push_back(I);
    // This order reads Placement, so the columns must have been laid out first; collection order
    // does not depend on that.
    if (Type == TGridRowPanelTabNavigationTypeVo::rpntLeftToRightPriorityVo)
        std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) {
            const auto& CA = Columns[A];
            const auto& CB = Columns[B];
            return std::pair(CA.LinePos(), CA.Placement.Left) < std::pair(CB.LinePos(), CB.Placement.Left);
        });
    return Order;
}

bool Overlaps(const TColumnVoInRowPanelPlacement& A, const TColumnVoInRowPanelPlacement& B)
{
    // The ranges are half open: cells covering 0 to 100 and 100 to 160 only touch and do not
    // overlap.
    return A.DataCellLeft < B.DataCellLeft + B.DataCellWidth && B.DataCellLeft < A.DataCellLeft + A.DataCellWidth;
}

bool Valid(const TRowPanelColumnsVo& Columns, int I)
{
    // Rejects -1 as well, so a "no column" result can be passed on without a separate check.
    return I >= 0 && I < static_cast<int>(Columns.size());
}

// Among visible columns overlapping Base whose line satisfies Accept, the one with the best line
// (by Better), then the leftmost.
template <typename TAccept, typename TBetter>
int PickInStack(const TRowPanelColumnsVo& Columns, int Base, TAccept Accept, TBetter Better)
{
    if (!Valid(Columns, Base))
        return -1;
    int Best = -1;
    for (int I = 0; I < static_cast<int>(Columns.size()); ++I) {
        const TRowPanelColumnVo& C = Columns[I];
        // Base itself is not excluded, so it can be the answer when Accept lets it through.
        if (!C.Visible || !Accept(C) || !Overlaps(C.Placement, Columns[Base].Placement))
            continue;
        if (Best < 0 || Better(C.LinePos(), Columns[Best].LinePos())
            || (C.LinePos() == Columns[Best].LinePos()
                && C.Placement.DataCellLeft < Columns[Best].Placement.DataCellLeft))
            Best = I;
    }
    return Best;
}

} // namespace

int GetFirstTabColumn(const TRowPanelColumnsVo& Columns, TGridRowPanelTabNavigationTypeVo Type)
{
    const std::vector<int> Order = TabOrder(Columns, Type);
    return Order.empty() ? -1 : Order.front();
}

int GetLastTabColumn(const TRowPanelColumnsVo& Columns, TGridRowPanelTabNavigationTypeVo Type)
{
    const std::vector<int> Order = TabOrder(Columns, Type);
    return Order.empty() ? -1 : Order.back();
}

int GetNextTabColumn(const TRowPanelColumnsVo& Columns, int ForColumn, bool GoForward,
                     TGridRowPanelTabNavigationTypeVo Type)
{
    const std::vector<int> Order = TabOrder(Columns, Type);
    const auto It = std::find(Order.begin(), Order.end(), ForColumn);
    // A current column that cannot take the focus has no place in the order. Navigation then
    // enters at the first column going forward and at the last going back.
    if (It == Order.end())
        return Order.empty() ? -1 : (GoForward ? Order.front() : Order.back());
    // The ends answer -1 rather than wrapping around, which lets the caller tell that the row is
    // finished.
    if (GoForward)
        return std::next(It) == Order.end() ? -1 : *std::next(It);
    return It == Order.begin() ? -1 : *std::prev(It);
}

// Looks only at visible columns starting on the same line. At the end of the line it returns
// ForColumn itself, unlike the Tab and vertical functions, which answer -1.
int GetNextHorzColumn(const TRowPanelColumnsVo& Columns, int ForColumn, bool GoForward)
{
    if (!Valid(Columns, ForColumn))
        return ForColumn;
    const TRowPanelColumnVo& From = Columns[ForColumn];
    int Best = ForColumn;
    int BestDist = 0;
    for (int I = 0; I < static_cast<int>(Columns.size()); ++I) {
        const TRowPanelColumnVo& C = Columns[I];
        if (I == ForColumn || !C.Visible || C.LinePos() != From.LinePos())
            continue;
        // The sign lets one test serve both directions. From 100, with neighbours at 0 and 160,
        // forward gives -100 and 60 and picks 160; backward gives 100 and -60 and picks 0.
        const int Dist = (C.Placement.DataCellLeft - From.Placement.DataCellLeft) * (GoForward ? 1 : -1);
        if (Dist > 0 && (Best == ForColumn || Dist < BestDist)) {
            Best = I;
            BestDist = Dist;
        }
    }
    return Best;
}

// Lines are measured from ForColumn but overlap from UpDownBase. A caller that keeps the base over
// several moves stays in the same stack, even after passing a wide cell that spans several stacks.
int GetNextVertColumn(const TRowPanelColumnsVo& Columns, int ForColumn, int UpDownBase, bool GoForward)
{
    if (!Valid(Columns, ForColumn))
        return -1;
    const TRowPanelColumnVo& From = Columns[ForColumn];
    // Going down, a candidate must start at or below BottomLine, and the smallest line is the
    // nearest.
    if (GoForward)
        return PickInStack(
            Columns, UpDownBase, [&](const TRowPanelColumnVo& C) { return C.LinePos() >= From.BottomLine(); },
            [](int A, int B) { return A < B; });
    // Going up, a candidate must end at or before the line where From starts, and the largest line
    // is the nearest.
    return PickInStack(
        Columns, UpDownBase, [&](const TRowPanelColumnVo& C) { return C.BottomLine() <= From.LinePos(); },
        [](int A, int B) { return A > B; });
}

int GetTopColumn(const TRowPanelColumnsVo& Columns, int UpDownBase)
{
    // Every line is accepted, so a visible base with nothing above it is its own top column.
    return PickInStack(
        Columns, UpDownBase, [](const TRowPanelColumnVo&) { return true; }, [](int A, int B) { return A < B; });
}

int GetBottomColumn(const TRowPanelColumnsVo& Columns, int UpDownBase)
{
    return PickInStack(
        Columns, UpDownBase, [](const TRowPanelColumnVo&) { return true; }, [](int A, int B) { return A > B; });
}

namespace {
// Pixels on either side of an edge, used both to grab it and to snap to another edge while sizing.
constexpr int SizingMargin = 3;
}

TRowPanelSizingHitVo RowPanelSizingHitTest(const TRowPanelColumnsVo& Columns, QPoint InCellPos, bool ColSizing,
                                           bool RowSizing)
{
    for (int I = 0; I < static_cast<int>(Columns.size()); ++I) {
        const TRowPanelColumnVo& C = Columns[I];
        if (!C.Visible)
            continue;
        const TColumnVoInRowPanelPlacement& P = C.Placement;
        const int X = InCellPos.x();
        const int Y = InCellPos.y();
        // Tested before the line height, so near a corner where both are allowed the width wins.
        // Among several columns the first in collection order is taken.
        if (ColSizing && std::abs(X - P.Right()) <= SizingMargin && Y >= P.Top && Y < P.Bottom())
            return {TRowPanelSizingKindVo::Width, I};
        if (RowSizing && std::abs(Y - P.Bottom()) <= SizingMargin && X >= P.Left && X < P.Right())
            return {TRowPanelSizingKindVo::LineHeight, I};
    }
    return {};
}

// Changes widths only and leaves Placement as it was, so the columns need a new layout after true
// is returned. False means nothing was changed.
bool ApplyRowPanelWidthSizing(TRowPanelColumnsVo& Columns, int Column, int DX, bool Shift)
{
    if (!Valid(Columns, Column))
        return false;
    const int OldRight = Columns[Column].Placement.Right();
    int Delta = DX;
    for (int I = 0; I < static_cast<int>(Columns.size()); ++I) {
        const int Right = Columns[I].Placement.Right();
        // Snaps to another column's right edge: with the old edge at 200, DX 47 and another edge
        // at 250, Delta becomes 50. Edges equal to OldRight are left out, or a drag of up to 3
        // pixels would snap back to where it began.
        if (I != Column && Columns[I].Visible && Right != OldRight && std::abs(OldRight + DX - Right) <= SizingMargin) {
            Delta = Right - OldRight;
            break;
        }
    }
    const int NewWidth = Columns[Column].Width + Delta;
    if (NewWidth <= 1 || Delta == 0)
        return false;
    if (!Shift)
        for (int I = 0; I < static_cast<int>(Columns.size()); ++I) {
            TRowPanelColumnVo& C = Columns[I];
            // Columns ending at the same edge follow, so the edge stays straight. One that would
            // shrink to 1 pixel or less keeps its width, and Shift sizes the dragged column alone.
            if (I != Column && C.Visible && C.Placement.Right() == OldRight && C.Width + Delta > 1)
                C.Width += Delta;
        }
    Columns[Column].Width = NewWidth;
    return true;
}

bool ApplyRowPanelLineSizing(TRowPanelColumnsVo& Columns, int Column, int DY, int LineHeight, bool Shift)
{
    if (!Valid(Columns, Column) || LineHeight <= 0)
        return false;
    TRowPanelColumnVo& Sized = Columns[Column];
    // Halves go to the even count.
    const int NewLines = static_cast<int>(std::nearbyint(double(LineHeight * Sized.LineCount() + DY) / LineHeight));
    // With a line height of 20, dragging a one-line cell by 10 gives 1.5 and rounds to 2. The same
    // drag on a two-line cell gives 2.5, rounds to 2 and changes nothing.
    const int Delta = NewLines - Sized.LineCount();
    if (NewLines <= 0 || Delta == 0)
        return false;
    const int OldBottom = Sized.BottomLine();
    if (!Shift)
        for (int I = 0; I < static_cast<int>(Columns.size()); ++I) {
            TRowPanelColumnVo& C = Columns[I];
            // Cells ending on the same line change by the same number of lines, which keeps their
            // bottoms level. One that would be left without a line is skipped.
            if (I != Column && C.BottomLine() == OldBottom && C.LineCount() + Delta > 0)
                C.InRowLineHeight = C.LineCount() + Delta;
        }
    Sized.InRowLineHeight = NewLines;
    return true;
}

TRowPanelMoveTargetVo RowPanelMoveTarget(const TRowPanelColumnsVo& Columns, const TRowPanelMetricsVo& M,
                                         QPoint InPanelPos, int PanelLines)
{
    TRowPanelMoveTargetVo T;
    // At least 1, because the position is divided by it.
    const int Pitch = std::max(1, M.Pitch());
    // Floor, so a point just above the panel does not count as line 0 by truncation.
    const int Line = static_cast<int>(std::floor(double(InPanelPos.y()) / Pitch));
    // Points above the panel count as the first line and points below it as the last; a panel
    // without lines gives 0.
    T.Line = std::clamp(Line, 0, std::max(0, PanelLines - 1));
    int BestRight = -1;
    for (int I = 0; I < static_cast<int>(Columns.size()); ++I) {
        const TRowPanelColumnVo& C = Columns[I];
        if (!C.Visible || C.LinePos() != T.Line)
            continue;
        const int Right = C.Placement.Right();
        // Picks the nearest column that ends at or left of the pointer, the one the moved column
        // would follow. If no cell on the line ends there, Column keeps its initial value.
        if (Right <= InPanelPos.x() && Right > BestRight) {
            BestRight = Right;
            T.Column = I;
        }
    }
    return T;
}

QLine RowPanelInsertionLine(const TRowPanelColumnsVo& Columns, const TRowPanelMetricsVo& M,
                            const TRowPanelMoveTargetVo& Target)
{
    // Without a target column the mark stands at the left edge of the panel.
    const int X = Valid(Columns, Target.Column) ? Columns[Target.Column].Placement.Right() : 0;
    const int Top = Target.Line * M.Pitch();
    // Covers one line even if the target cell is taller. QLine includes its end point, hence the -
    // 1.
    return QLine(X, Top, X, Top + M.LineHeight - 1);
}

void PaintRowPanelInsertionLine(QPainter& Painter, const QLine& Line, QPoint Origin)
{
    // Saving and restoring keeps the dotted pen from leaking into the caller's later drawing.
    Painter.save();
    QPen Pen(Qt::darkGray, 2, Qt::DotLine);
    Painter.setPen(Pen);
    Painter.drawLine(Line.translated(Origin));
    Painter.restore();
}

int RowPanelMoveDropIndex(const TRowPanelColumnsVo& Columns, int Moved, const TRowPanelMoveTargetVo& Target)
{
    // Dropping a column on itself is no move, which -1 reports.
    if (!Valid(Columns, Moved) || Target.Column == Moved)
        return -1;
    if (Target.Column < 0)
        return 0;
    const int TargetRight = Columns[Target.Column].Placement.Right();
    int Index = Target.Column;
    // Goes on to the last visible column in the collection, on whatever line, whose right edge
    // does not pass the target's. With right edges 100, 60 and 200 and target 0, Index becomes 1.
    for (int I = 0; I < static_cast<int>(Columns.size()); ++I)
        if (Columns[I].Visible && Columns[I].Placement.Right() <= TargetRight)
            Index = std::max(Index, I);
    const int Last = static_cast<int>(Columns.size()) - 1;
    // The result is the column's position once it has been taken out. Among four columns with
    // Index 1, moving column 0 gives 1, because the others slide down by one, while moving column
    // 3 gives 2.
    if (Moved < Index)
        return Index;
    return std::min(Index + 1, Last);
}

} // namespace vorlane
