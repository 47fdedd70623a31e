// Row panel mode: placement of columns on lines, auto-fit and scaling, hit tests, keyboard
// order and sizing / moving in the title area.
#include "dbgrid/DBGridVoRowPanelVo.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TRowPanelColumnVo Col(int Width, int Line, int Lines = 1, bool Visible = true)
{
    TRowPanelColumnVo C;
    C.Width = Width;
    C.InRowLinePos = Line;
    C.InRowLineHeight = Lines;
    C.Visible = Visible;
    return C;
}

// A w50 line 0, B w60 line 0, C w40 lines 0-1, D w30 line 1.
TRowPanelColumnsVo Example()
{
    return {Col(50, 0), Col(60, 0), Col(40, 0, 2), Col(30, 1)};
}

const TRowPanelMetricsVo Metrics{20, 1, true, true, 0};

TEST(DBGridRowPanel, PlacementPutsEachColumnRightOfEverythingOnItsLines)
{
    struct Case
    {
        const char* Name;
        TRowPanelColumnsVo Columns;
        int Indent;
        std::vector<int> Left, Width, DataLeft;
        int MasterWidth;
    };
    TRowPanelColumnsVo WithHidden = Example();
    WithHidden.insert(WithHidden.begin() + 1, Col(70, 0, 1, false));
    const Case Cases[] = {
        {"example", Example(), 0, {0, 51, 112, 153}, {50, 60, 40, 30}, {0, 51, 112, 153}, 183},
        {"invisible between A and B",
         WithHidden,
         0,
         {0, 51, 51, 112, 153},
         {50, 0, 60, 40, 30},
         {0, 51, 51, 112, 153},
         183},
        // Only the column at the panel's left edge carries the grouping indent.
        {"grouping indent", {Col(50, 0), Col(60, 1), Col(40, 1)}, 20, {0, 0, 81}, {70, 80, 40}, {20, 20, 81}, 121},
        {"negative line and zero lines read as 0 and 1",
         {Col(50, -3, 0), Col(60, 0)},
         0,
         {0, 51},
         {50, 60},
         {0, 51},
         111},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TRowPanelColumnsVo Cols = C.Columns;
        TRowPanelMetricsVo M = Metrics;
        M.ExtraFirstColumnWidth = C.Indent;
        const TRowPanelMasterCellVo Master = RelayoutCellsInRowPanel(Cols, M);
        for (size_t I = 0; I < Cols.size(); ++I) {
            EXPECT_EQ(Cols[I].Placement.Left, C.Left[I]) << I;
            EXPECT_EQ(Cols[I].Placement.Width, C.Width[I]) << I;
            EXPECT_EQ(Cols[I].Placement.DataCellLeft, C.DataLeft[I]) << I;
        }
        EXPECT_EQ(Master.Width, C.MasterWidth);
    }
}

TEST(DBGridRowPanel, VerticalPlacementAndMasterHeight)
{
    TRowPanelColumnsVo Cols = Example();
    const TRowPanelMasterCellVo Master = RelayoutCellsInRowPanel(Cols, Metrics);
    EXPECT_EQ(Cols[3].Placement.Top, 21);
    EXPECT_EQ(Cols[2].Placement.Height, 41);
    EXPECT_EQ(Master.Height, 41);
    TRowPanelColumnsVo None = {Col(50, 0, 1, false)};
    const TRowPanelMasterCellVo Empty = RelayoutCellsInRowPanel(None, Metrics);
    EXPECT_EQ(Empty.Width, 0);
    EXPECT_EQ(Empty.Height, 20); // at least one line
}

TEST(DBGridRowPanel, AutoFitSharesEachLineAndNeverDividesByZero)
{
    TRowPanelColumnsVo Cols = {Col(100, 0), Col(50, 0), Col(80, 1)};
    Cols[0].AutoFit = Cols[1].AutoFit = true;
    FixupAutoFitColWidths(Cols, Metrics, 300);
    EXPECT_EQ(Cols[0].Width, 197);
    EXPECT_EQ(Cols[1].Width, 99);
    EXPECT_EQ(Cols[2].Width, 80); // not auto-fit, its own line untouched

    TRowPanelColumnsVo Zero = {Col(0, 0), Col(0, 0)};
    Zero[0].AutoFit = Zero[1].AutoFit = true;
    TRowPanelMetricsVo NoLines = Metrics;
    NoLines.ColLines = false;
    FixupAutoFitColWidths(Zero, NoLines, 300);
    EXPECT_EQ(Zero[0].Width, 0);
}

TEST(DBGridRowPanel, ScaleWidthsScalesBothEdges)
{
    TRowPanelColumnsVo Cols = Example();
    ScaleWidths(Cols, Metrics, 2, 3); // x1.5
    EXPECT_EQ(Cols[0].Width, 75);
    EXPECT_EQ(Cols[1].Width, 90); // 51..111 -> 77 (76.5) .. 167 (166.5)
    EXPECT_EQ(Cols[1].Placement.Left, 76);
}

TEST(DBGridRowPanel, HitTestSkipsInvisibleColumns)
{
    TRowPanelColumnsVo Cols = Example();
    Cols.insert(Cols.begin() + 1, Col(70, 0, 1, false));
    RelayoutCellsInRowPanel(Cols, Metrics);
    struct Case
    {
        QPoint Pos;
        bool Title;
        int Expected;
    };
    const Case Cases[] = {
        {{51, 5}, false, 2},                         // the hidden column's empty rectangle sits here too
        {{50, 5}, true, 0},                          // the line on A's right belongs to A
        {{120, 30}, false, 3},                       // C spans both lines
        {{160, 30}, true, 4},  {{160, 5}, true, -1}, // nothing right of C on line 0
    };
    for (const Case& C : Cases)
        EXPECT_EQ(GetColumnInRowPanelAtPos(Cols, Metrics, C.Pos, C.Title), C.Expected) << C.Pos.x() << "," << C.Pos.y();
}

TEST(DBGridRowPanel, TabOrderInBothPriorities)
{
    // A line 0, B line 1, C line 0, D line 1 (hidden), E line 1.
    TRowPanelColumnsVo Cols = {Col(50, 0), Col(60, 1), Col(40, 0), Col(30, 1, 1, false), Col(30, 1)};
    RelayoutCellsInRowPanel(Cols, Metrics);
    const auto Walk = [&](TGridRowPanelTabNavigationTypeVo Type, bool Forward) {
        std::vector<int> Order;
        int C = Forward ? GetFirstTabColumn(Cols, Type) : GetLastTabColumn(Cols, Type);
        while (C >= 0) {
            Order.push_back(C);
            C = GetNextTabColumn(Cols, C, Forward, Type);
        }
        return Order;
    };
    using T = TGridRowPanelTabNavigationTypeVo;
    EXPECT_EQ(Walk(T::rpntUpToDownPriorityVo, true), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(Walk(T::rpntLeftToRightPriorityVo, true), (std::vector<int>{0, 2, 1, 4}));
    EXPECT_EQ(Walk(T::rpntLeftToRightPriorityVo, false), (std::vector<int>{4, 1, 2, 0}));
}

TEST(DBGridRowPanel, CellToCellArrowsFollowLinesAndTheBaseColumn)
{
    // Line 0: A(0..50) B(51..111); line 1: C(0..30) D(31..101); line 2: E(0..20)
    TRowPanelColumnsVo Cols = {Col(50, 0), Col(60, 0), Col(30, 1), Col(70, 1), Col(20, 2)};
    RelayoutCellsInRowPanel(Cols, Metrics);
    EXPECT_EQ(GetNextHorzColumn(Cols, 0, true), 1);
    EXPECT_EQ(GetNextHorzColumn(Cols, 1, true), 1); // stays at the line end
    EXPECT_EQ(GetNextHorzColumn(Cols, 3, false), 2);
    EXPECT_EQ(GetNextVertColumn(Cols, 1, 1, true), 3); // D overlaps B
    EXPECT_EQ(GetNextVertColumn(Cols, 0, 0, true), 2); // C and D overlap A: leftmost
    EXPECT_EQ(GetNextVertColumn(Cols, 2, 0, true), 4);
    EXPECT_EQ(GetNextVertColumn(Cols, 4, 0, true), -1); // bottom of A's stack: next record
    EXPECT_EQ(GetNextVertColumn(Cols, 3, 3, false), 0);
    EXPECT_EQ(GetTopColumn(Cols, 3), 0);
    EXPECT_EQ(GetBottomColumn(Cols, 3), 3);
}

TEST(DBGridRowPanel, LineCountDragRoundsHalvesToEvenAndMovesSharedBottoms)
{
    struct Case
    {
        int DY;
        bool Changed;
        int Lines;
    };
    for (const Case& C : {Case{30, true, 2}, Case{50, true, 4}, Case{-15, false, 1}, Case{5, false, 1}}) {
        TRowPanelColumnsVo Cols = {Col(50, 0), Col(60, 0), Col(40, 1)};
        EXPECT_EQ(ApplyRowPanelLineSizing(Cols, 0, C.DY, 20, false), C.Changed) << C.DY;
        EXPECT_EQ(Cols[0].InRowLineHeight, C.Lines) << C.DY;
        EXPECT_EQ(Cols[1].InRowLineHeight, C.Lines) << C.DY; // same bottom line
        EXPECT_EQ(Cols[2].InRowLineHeight, 1);
    }
    TRowPanelColumnsVo Cols = {Col(50, 0), Col(60, 0)};
    ApplyRowPanelLineSizing(Cols, 0, 30, 20, true);
    EXPECT_EQ(Cols[1].InRowLineHeight, 1); // Shift sizes the column alone
}

TEST(DBGridRowPanel, WidthDragSnapsToAnotherRightEdge)
{
    // A and C end at 50, B at 102.
    TRowPanelColumnsVo Cols = {Col(50, 0), Col(102, 1), Col(50, 2)};
    RelayoutCellsInRowPanel(Cols, Metrics);
    ASSERT_TRUE(ApplyRowPanelWidthSizing(Cols, 0, 50, false)); // 100 is within 3 of 102
    EXPECT_EQ(Cols[0].Width, 102);
    EXPECT_EQ(Cols[2].Width, 102); // shared the old right edge 50
    RelayoutCellsInRowPanel(Cols, Metrics);
    EXPECT_FALSE(ApplyRowPanelWidthSizing(Cols, 1, -200, true)); // would be below 2 pixels

    const QPoint OnEdge(Cols[1].Placement.Right() + 1, 25);
    const TRowPanelSizingHitVo Hit = RowPanelSizingHitTest(Cols, OnEdge, true, true);
    EXPECT_EQ(Hit.Kind, TRowPanelSizingKindVo::Width);
    EXPECT_EQ(Hit.Column, 1);
    EXPECT_EQ(RowPanelSizingHitTest(Cols, OnEdge, false, true).Kind, TRowPanelSizingKindVo::None);
}

TEST(DBGridRowPanel, MovingAColumnTargetsTheLineAndTheCellLeftOfTheMouse)
{
    TRowPanelColumnsVo Cols = Example();
    RelayoutCellsInRowPanel(Cols, Metrics);
    TRowPanelMoveTargetVo T = RowPanelMoveTarget(Cols, Metrics, {120, 5}, 2);
    EXPECT_EQ(T.Line, 0);
    EXPECT_EQ(T.Column, 1); // B's right edge 111 is the rightmost left of x 120
    EXPECT_EQ(RowPanelMoveTarget(Cols, Metrics, {120, -3}, 2).Line, 0);
    EXPECT_EQ(RowPanelMoveTarget(Cols, Metrics, {120, 500}, 2).Line, 1);
    EXPECT_EQ(RowPanelInsertionLine(Cols, Metrics, T), QLine(111, 0, 111, 19));
    EXPECT_EQ(RowPanelInsertionLine(Cols, Metrics, {1, -1}), QLine(0, 21, 0, 40));
    EXPECT_EQ(RowPanelMoveDropIndex(Cols, 3, T), 2); // D comes from after B: goes after it
    EXPECT_EQ(RowPanelMoveDropIndex(Cols, 1, T), -1);
}

TEST(DBGridRowPanel, SettingsNotifyAndActivationMovesToTheFirstColumn)
{
    TGridRowPanelVo Panel;
    int Changes = 0, Activations = 0;
    Panel.OnChange = [&] { ++Changes; };
    Panel.OnActivated = [&] { ++Activations; };
    Panel.SetActive(true);
    Panel.SetActive(true);
    Panel.SetTabNavigationType(TGridRowPanelTabNavigationTypeVo::rpntLeftToRightPriorityVo);
    Panel.SetActive(false);
    EXPECT_EQ(Changes, 3);
    EXPECT_EQ(Activations, 1);
}

} // namespace
} // namespace vorlane
