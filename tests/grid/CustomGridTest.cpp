/*
 * TCustomGridVo as a widget, offscreen: boundaries and scroll bars, contra zones, scrolling to
 * the end, right-to-left hit tests, sizing and moving by dragging, Tab order, range selection
 * that scrolls on timer ticks, painting (only what scrolling uncovers), and errors inside event
 * handlers.
 */
#include "GridTestSupport.h"

#include "common/TextRunCacheVo.h"
#include "grid/GridPanelsVo.h"
#include "platform/core/Clock.h"
#include "platform/core/ExceptionGuard.h"
#include "support/TestSupport.h"

#include <QGesture>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

// 1 fixed + 3 rolling columns of 50 px, 1 fixed + 5 rolling rows of 20 px: 200 × 120 of cells.
class GridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.SetColCount(4);
        grid.SetRowCount(6);
        grid.resize(250, 120);
        grid.show();
    }
    TTestClockVo clock{45000.0};
    TTestGrid grid;
};

TEST_F(GridFixture, RowsThatFitAndOnePixelMore)
{
    TGridAxisDataVo& v = *grid.VertAxis();
    EXPECT_EQ(v.RolClientLen(), 100);
    EXPECT_EQ(v.RolLen(), 100);
    EXPECT_EQ(v.MaxRolStartVisPos(), 0);
    EXPECT_FALSE(grid.VertScrollBarIsShowing());
    EXPECT_TRUE(grid.VertScrollBarPanel()->isHidden());
    EXPECT_EQ(grid.HorzAxis()->ContraStart(), 250);

    grid.resize(250, 119);
    const int bar = grid.ScrollBarSize();
    EXPECT_TRUE(grid.VertScrollBarIsShowing());
    EXPECT_FALSE(grid.HorzScrollBarIsShowing());
    EXPECT_EQ(v.RolClientLen(), 99);
    EXPECT_EQ(v.MaxRolStartVisPos(), 1);
    EXPECT_EQ(grid.HorzAxis()->ContraStart(), 250 - bar);
    EXPECT_EQ(grid.VertScrollBarPanel()->geometry(), QRect(250 - bar, 0, bar, 119));
    int pos = 0, min = 0, max = 0, page = 0;
    grid.VertScrollBar()->GetScrollBarParams(pos, min, max, page);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 99);
    EXPECT_EQ(page, 99);
    EXPECT_EQ(grid.VertScrollBarPanel()->ScrollBar()->maximum(), 1);
    EXPECT_TRUE(grid.VertScrollBarPanel()->ScrollBar()->isEnabled());
}

TEST_F(GridFixture, ContraColumnSitsJustInsideTheScrollBar)
{
    grid.SetContraColCount(1);
    grid.resize(250, 119);
    const int bar = grid.ScrollBarSize();
    TGridAxisDataVo& h = *grid.HorzAxis();
    EXPECT_EQ(h.ContraLen(), 51);
    EXPECT_EQ(h.ContraStart(), 250 - bar - 51);
    EXPECT_EQ(h.RolClientLen(), 250 - bar - 51 - 50);
    EXPECT_EQ(grid.CellRect(4, 0), QRect(250 - bar - 50, 0, 50, 20));
    EXPECT_EQ(grid.MouseCoord(h.ContraStart(), 5).X, 3); // the line pixel still hits rolling
    EXPECT_EQ(grid.MouseCoord(h.ContraStart() + 1, 5).X, 4);
    EXPECT_EQ(grid.MouseCoord(250 - bar, 5).X, -1); // under the scroll bar
}

TEST_F(GridFixture, ScrollingToTheLastRowByCellAndByPixel)
{
    grid.SetRowCount(1001);
    grid.resize(250, 119);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 1000);
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.TopPos(), 996 * 20); // whole rows 996..999 fill 80 of 99 px
    EXPECT_LE(grid.CellRect(3, 1000).bottom(), 118);

    grid.VertScrollBar()->SetSmoothStep(true);
    grid.SetTopPos(0);
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.TopPos(), 20000 - 99);
    EXPECT_EQ(grid.CellRect(3, 1000).bottom(), 118);

    grid.SetTopPos(0);
    grid.ScrollAxisBy(grid.VertAxis(), scBottomVo, 0);
    EXPECT_EQ(grid.TopPos(), 20000 - 99);
    EXPECT_EQ(grid.VertScrollBarPanel()->ScrollBar()->value(), grid.VertScrollBarPanel()->ScrollBar()->maximum());
}

TEST_F(GridFixture, HundredMillionRowsScaleIntoTheScrollBar)
{
    grid.SetRowCount(100'000'001);
    grid.resize(250, 119);
    QScrollBar* bar = grid.VertScrollBarPanel()->ScrollBar();
    EXPECT_TRUE(grid.VertScrollBarIsShowing());
    EXPECT_LT(bar->maximum(), 1 << 30);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 100'000'000);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(grid.ScrollBarToPos(*grid.VertAxis(), bar->maximum()), grid.VertAxis()->MaxRolStartVisPos());
    grid.ScrollAxisBy(grid.VertAxis(), scPositionVo, grid.ScrollBarToPos(*grid.VertAxis(), bar->maximum() / 2));
    EXPECT_NEAR(double(grid.TopPos()), 1e9, 1e3);
}

TEST_F(GridFixture, RightToLeftMirrorsRectanglesAndHitTests)
{
    grid.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(grid.CellRect(0, 0), QRect(200, 0, 50, 20));
    EXPECT_EQ(grid.CellRect(1, 1), QRect(150, 20, 50, 20));
    EXPECT_EQ(grid.MouseCoord(249, 5).X, 0);
    EXPECT_EQ(grid.MouseCoord(200, 5).X, 0);
    EXPECT_EQ(grid.MouseCoord(199, 5).X, 1);
    EXPECT_EQ(grid.MouseCoord(49, 5).X, -1); // past the last column, which ends at x = 50
}

TEST_F(GridFixture, ColumnSizingByDraggingHonoursTheMinimum)
{
    // The edge of column 1 is at x = 100; the pointer grabs it one pixel to the right.
    struct
    {
        int releaseX;
        int width;
    } cases[] = {{131, 80}, {52, 80}, {53, 2}, {121, 70}};
    for (const auto& c : cases) {
        const int edge = grid.HorzAxis()->CelStop(1, false);
        Press(&grid, {edge + 1, 10});
        EXPECT_EQ(grid.GridState(), gsColSizingVo);
        MoveHeld(&grid, {c.releaseX, 10});
        Release(&grid, {c.releaseX, 10});
        EXPECT_EQ(grid.GridState(), gsNormalVo);
        EXPECT_EQ(grid.ColWidths(1), c.width) << "release at " << c.releaseX;
    }
}

TEST_F(GridFixture, ClickOnTheLeadingEdgeOfAContraCellKeepsItsLength)
{
    grid.SetContraColCount(1);
    grid.SetContraRowCount(1);
    grid.resize(300, 160);
    TGridAxisDataVo& h = *grid.HorzAxis();
    TGridAxisDataVo& v = *grid.VertAxis();
    // Every pixel of the leading sizing zone of the contra column and the footer row, clicked
    // without a drag, three times each.
    struct
    {
        QPoint at;
        TGridStateVo state;
    } cases[] = {
        {{h.ContraStart(), 10}, gsColSizingVo},     {{h.ContraStart() + 1, 10}, gsColSizingVo},
        {{h.ContraStart() + 3, 10}, gsColSizingVo}, {{10, v.ContraStart()}, gsRowSizingVo},
        {{10, v.ContraStart() + 2}, gsRowSizingVo},
    };
    for (const auto& c : cases) {
        for (int click = 0; click < 3; ++click) {
            Press(&grid, c.at);
            EXPECT_EQ(grid.GridState(), c.state) << c.at.x() << "," << c.at.y();
            Release(&grid, c.at);
        }
        EXPECT_EQ(grid.ColWidths(grid.ColCount()), 50) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(grid.RowHeights(grid.RowCount()), 20) << c.at.x() << "," << c.at.y();
    }
    // A real drag still sizes it, from the start of the cell.
    Press(&grid, {h.ContraStart() + 1, 10});
    MoveHeld(&grid, {h.ContraStart() - 9, 10});
    Release(&grid, {h.ContraStart() - 9, 10});
    EXPECT_EQ(grid.ColWidths(grid.ColCount()), 60);
}

TEST_F(GridFixture, RowSizingInTheIndicatorColumn)
{
    Press(&grid, {10, 40});
    EXPECT_EQ(grid.GridState(), gsRowSizingVo);
    Release(&grid, {10, 55});
    EXPECT_EQ(grid.RowHeights(1), 35);
}

TEST_F(GridFixture, MovingAColumnByItsTitle)
{
    grid.SetColWidths(1, 51);
    grid.SetColWidths(2, 52);
    grid.SetColWidths(3, 53);
    Press(&grid, {75, 10});
    EXPECT_EQ(grid.GridState(), gsColMovingVo);
    MoveHeld(&grid, {200, 10}); // right half of column 3
    Release(&grid, {200, 10});
    EXPECT_EQ(grid.GridState(), gsNormalVo);
    EXPECT_EQ(grid.HorzAxis()->CelLensVector(1, 3), (std::vector<int>{52, 53, 51}));
    EXPECT_EQ(grid.Col(), 3); // the current column followed its cell
    EXPECT_EQ(grid.GridTimerInterval(), 0);

    // A row dragged and dropped on itself changes nothing.
    Press(&grid, {10, 50});
    EXPECT_EQ(grid.GridState(), gsRowMovingVo);
    Release(&grid, {10, 50});
    EXPECT_EQ(grid.VertAxis()->CelLensVector(1, 5), std::vector<int>(5, 20));
}

//! A wheel event over the grid; pixels as a touchpad reports them.
void Wheel(QWidget* w, QPoint angle, QPoint pixels = {}, Qt::KeyboardModifiers mods = {})
{
    const QPointF pos(60, 60);
    QWheelEvent e(pos, w->mapToGlobal(pos), pixels, angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

TEST_F(GridFixture, WheelScrollsByWhatTheWheelTurnedNotByEvent)
{
    grid.SetColCount(21);
    grid.SetRowCount(101);
    grid.resize(250, 119);
    struct
    {
        bool smooth;
        int notches;
        std::vector<QPoint> angles;
        QPoint pixels;
        std::int64_t topPos;
        std::int64_t leftPos;
    } cases[] = {
        {false, 1, {{0, -120}}, {}, 20, 0},                            // one notch: one row
        {false, 1, std::vector<QPoint>(8, QPoint(0, -15)), {}, 20, 0}, // a fine wheel: the same
        {false, 1, std::vector<QPoint>(7, QPoint(0, -15)), {}, 0, 0},  // not a notch yet
        {false, 3, {{0, -360}}, {}, 60, 0},
        {false, 1, {{-120, 0}}, {}, 0, 50}, // a tilted wheel: one column
        {true, 1, {{0, -120}}, {}, 4, 0},   // by pixel: one scroll step (83 / 20)
        {true, 1, std::vector<QPoint>(8, QPoint(0, -15)), {}, 4, 0},
        {true, 1, {{0, -120}}, {0, -37}, 37, 0}, // a touchpad's own pixels
    };
    for (const auto& c : cases) {
        grid.VertScrollBar()->SetSmoothStep(c.smooth);
        grid.HorzScrollBar()->SetSmoothStep(c.smooth);
        grid.SetTopPos(0);
        grid.SetLeftPos(0);
        for (QPoint a : c.angles)
            Wheel(&grid, a, c.pixels);
        EXPECT_EQ(grid.TopPos(), c.topPos) << c.angles.size() << " events, smooth " << c.smooth;
        EXPECT_EQ(grid.LeftPos(), c.leftPos) << c.angles.size() << " events, smooth " << c.smooth;
        // Back up by the same turn, finishing any part notch left from the case.
        for (int i = 0; i < 8; ++i)
            Wheel(&grid, {0, 15});
    }
    // Ctrl turns a page per notch.
    grid.VertScrollBar()->SetSmoothStep(false);
    grid.SetTopPos(0);
    Wheel(&grid, {0, -120}, {}, Qt::ControlModifier);
    EXPECT_EQ(grid.TopPos(), 4 * 20);
}

TEST_F(GridFixture, ZeroWidthSourceColumnSkipsItselfWhileMoving)
{
    // A descendant may start a drag on a hidden (zero-width) column, as a title drag window
    // does; the gap the pointer points at decides the target as for any other column.
    class TDragHiddenGrid : public TTestGrid
    {
    protected:
        bool BeginColumnDrag(int& Origin, int& Destination, const QPoint&) override
        {
            Origin = Destination = 2;
            return true;
        }
    };
    struct
    {
        int x;
        int to;
        std::vector<int> lens;
    } cases[] = {
        {60, 1, {0, 51, 53}},  // left half of column 1
        {80, 2, {51, 0, 53}},  // right half of column 1: the gap before the source itself
        {110, 2, {51, 0, 53}}, // left half of column 3, which starts where the source does
        {140, 3, {51, 53, 0}}, // right half of column 3
    };
    for (const auto& c : cases) {
        TDragHiddenGrid g;
        g.SetColCount(4);
        g.resize(250, 120);
        g.SetColWidths(1, 51);
        g.SetColWidths(2, 0);
        g.SetColWidths(3, 53);
        Press(&g, {60, 10});
        ASSERT_EQ(g.GridState(), gsColMovingVo);
        MoveHeld(&g, {c.x, 10});
        Release(&g, {c.x, 10});
        EXPECT_EQ(g.HorzAxis()->CelLensVector(1, 3), c.lens) << "pointer at " << c.x;
    }
}

TEST_F(GridFixture, RowsMovedByTheIndicatorReachTheHookAndScrollAtTheEdge)
{
    class TRowMoveGrid : public TTestGrid
    {
    public:
        std::vector<std::pair<int, int>> Moves;

    protected:
        void RowMoved(int FromIndex, int ToIndex) override { Moves.push_back({FromIndex, ToIndex}); }
    };
    TRowMoveGrid g;
    g.SetColCount(4);
    g.SetRowCount(31);
    g.resize(250, 120);
    g.SetRowHeights(2, 22);
    Press(&g, {10, 50}); // row 2
    ASSERT_EQ(g.GridState(), gsRowMovingVo);
    MoveHeld(&g, {10, 75}); // row 3
    Release(&g, {10, 75});
    EXPECT_EQ(g.Moves, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(g.RowHeights(3), 22);
    EXPECT_EQ(g.RowHeights(2), 20);

    // Held below the rows, each tick scrolls one line and aims at the last whole row.
    Press(&g, {10, 30}); // row 1
    MoveHeld(&g, {10, 200});
    clock.Advance(60 * 3);
    EXPECT_GT(g.TopPos(), 0);
    const int last = g.FixedRowCount() + g.VertAxis()->RolLastFullVisCel();
    Release(&g, {10, 200});
    EXPECT_EQ(g.Moves.back(), std::make_pair(1, last));
}

TEST_F(GridFixture, FrozenColumnsAreDataCellsForTheKeyboard)
{
    grid.SetColCount(6);
    grid.SetFixedColCount(2);
    grid.SetFrozenColCount(1);
    TGridOptionsVo o = grid.Options();
    grid.SetOptions(o << goTabsVo);
    grid.MoveCurrentCell(2, 2, true, true);
    struct
    {
        int key;
        Qt::KeyboardModifiers mods;
        TGridCoord to;
    } cases[] = {
        {Qt::Key_Left, {}, {1, 2}},
        {Qt::Key_Left, {}, {1, 2}}, // the frozen column, and no further
        {Qt::Key_End, {}, {6, 2}},
        {Qt::Key_Home, {}, {1, 2}},
        {Qt::Key_Backtab, {}, {6, 1}},
        {Qt::Key_Tab, {}, {1, 2}},
        {Qt::Key_End, Qt::ControlModifier, {6, 5}},
        {Qt::Key_Home, Qt::ControlModifier, {1, 1}},
    };
    for (const auto& c : cases) {
        QTest::keyClick(&grid, Qt::Key(c.key), c.mods);
        EXPECT_EQ(grid.CurCell(), c.to) << "key " << c.key;
    }
    // The frozen cell stays put while the rolling columns scroll.
    grid.resize(200, 120);
    const QRect frozen = grid.CellRect(1, 1);
    grid.SetLeftPos(100);
    EXPECT_EQ(grid.CellRect(1, 1), frozen);
    EXPECT_EQ(grid.MouseCoord(frozen.center().x(), frozen.center().y()), (TGridCoord{1, 1}));
}

TEST_F(GridFixture, HotTrackSpotFollowsThePointerAndTheScroll)
{
    grid.SetRowCount(21);
    SendMouse(&grid, QEvent::MouseMove, {75, 33}, Qt::NoButton, Qt::NoButton);
    const TGridHotTrackSpotVo& spot = grid.HotTrackSpot();
    EXPECT_EQ((TGridCoord{spot.Col(), spot.Row()}), (TGridCoord{1, 1}));
    EXPECT_EQ(QPoint(spot.InCellX(), spot.InCellY()), QPoint(25, 13));
    grid.SetTopPos(40); // the pointer stays; another row comes under it
    EXPECT_EQ(grid.HotTrackSpot().Row(), 3);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&grid, &leave);
    EXPECT_EQ(grid.HotTrackSpot().Col(), -1);
    EXPECT_EQ(grid.HotTrackSpot().Row(), -1);
}

TEST_F(GridFixture, ScrollBarVisibleModes)
{
    // 4 columns of 50 in 250 px fit; 6 rows in 120 px fit, 31 rows do not.
    const int bar = grid.ScrollBarSize();
    struct
    {
        TScrollBarVisibleModeVo mode;
        int rows;
        bool showing;
        bool enabled;
        int contraStart;
    } cases[] = {
        {sbAutoShowVo, 6, false, false, 250},        {sbAutoShowVo, 31, true, true, 250 - bar},
        {sbAlwaysShowVo, 6, true, false, 250 - bar}, {sbAlwaysShowVo, 31, true, true, 250 - bar},
        {sbNeverShowVo, 31, false, false, 250},
    };
    for (const auto& c : cases) {
        grid.SetRowCount(c.rows);
        grid.VertScrollBar()->SetVisibleMode(c.mode);
        EXPECT_EQ(grid.VertScrollBarIsShowing(), c.showing) << c.mode << "/" << c.rows;
        EXPECT_EQ(grid.VertScrollBarPanel()->isVisible(), c.showing) << c.mode << "/" << c.rows;
        if (c.showing) {
            EXPECT_EQ(grid.VertScrollBarPanel()->ScrollBar()->isEnabled(), c.enabled) << c.mode << "/" << c.rows;
        }
        EXPECT_EQ(grid.HorzAxis()->ContraStart(), c.contraStart) << c.mode << "/" << c.rows;
    }
    // Never shown still scrolls by the keyboard.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(grid.TopPos(), 0);
}

TEST_F(GridFixture, SizeGripInEachCornerInsideTheBorder)
{
    grid.SetBorderStyle(bsSingleVo);
    grid.SetColCount(11);
    grid.SetRowCount(31);
    const int bw = grid.BorderWidth();
    const int bar = grid.ScrollBarSize();
    const int w = 250 - bw, h = 120 - bw; // the far edges of the client area
    struct
    {
        TSizeGripPosition at;
        QRect grip;
        QRect vert;
        QRect horz;
    } cases[] = {
        {sgpBottomRight,
         {w - bar, h - bar, bar, bar},
         {w - bar, bw, bar, h - bar - bw},
         {bw, h - bar, w - bar - bw, bar}},
        {sgpTopRight,
         {w - bar, bw, bar, bar},
         {w - bar, bw + bar, bar, h - 2 * bar - bw},
         {bw, h - bar, w - bar - bw, bar}},
        {sgpBottomLeft,
         {bw, h - bar, bar, bar},
         {w - bar, bw, bar, h - bar - bw},
         {bw + bar, h - bar, w - 2 * bar - bw, bar}},
        {sgpTopLeft, {bw, bw, bar, bar}, {w - bar, bw, bar, h - bar - bw}, {bw, h - bar, w - bar - bw, bar}},
    };
    for (const auto& c : cases) {
        grid.SetSizeGripPostion(c.at);
        ASSERT_TRUE(grid.VertScrollBarIsShowing() && grid.HorzScrollBarIsShowing());
        TSizeGripPanelVo* grip = c.at == sgpBottomRight ? grid.CornerScrollBarPanel() : grid.ExtraSizeGrip();
        EXPECT_EQ(grip->geometry(), c.grip) << c.at;
        EXPECT_EQ(grip->Position(), c.at) << c.at;
        EXPECT_EQ(grid.VertScrollBarPanel()->geometry(), c.vert) << c.at;
        EXPECT_EQ(grid.HorzScrollBarPanel()->geometry(), c.horz) << c.at;
        if (c.at != sgpBottomRight) {
            EXPECT_EQ(grid.ExtraSizeGrip()->GripActiveStatus(), gasAlwaysVo) << c.at;
            EXPECT_EQ(grid.CornerScrollBarPanel()->GripActiveStatus(), gasNeverVo) << c.at;
        }
    }
}

TEST_F(GridFixture, SingleBorderAroundTheCells)
{
    struct
    {
        TGridBorderStyleVo style;
        bool flat;
        int width;
    } cases[] = {{bsNoneVo, false, 0}, {bsSingleVo, false, 2}, {bsSingleVo, true, 1}};
    grid.resize(250, 130); // room for the rows inside any border
    for (const auto& c : cases) {
        grid.SetBorderStyle(c.style);
        grid.SetFlat(c.flat);
        EXPECT_EQ(grid.BorderWidth(), c.width);
        EXPECT_EQ(grid.CellRect(0, 0).topLeft(), QPoint(c.width, c.width));
        EXPECT_EQ(grid.MouseCoord(c.width, c.width), (TGridCoord{0, 0}));
        EXPECT_EQ(grid.HorzAxis()->ContraStart(), 250 - c.width);
        QImage image(grid.size(), QImage::Format_RGB32);
        grid.render(&image);
        const QRgb window = ColorToQColor(clWindow, grid.palette()).rgb();
        if (c.width > 0) {
            EXPECT_NE(image.pixel(0, 65), window) << "border on the left, width " << c.width;
            EXPECT_NE(image.pixel(120, 0), window) << "border at the top, width " << c.width;
        }
    }
}

TEST_F(GridFixture, PanGestureMovesTheContentsWithTheFinger)
{
    grid.SetColCount(21);
    grid.SetRowCount(101);
    auto pan = [&](QPointF offset) {
        QPanGesture gesture;
        gesture.setOffset(offset);
        QGestureEvent e({&gesture});
        QApplication::sendEvent(&grid, &e);
        return e.isAccepted(&gesture);
    };
    grid.VertScrollBar()->SetSmoothStep(true);
    EXPECT_TRUE(pan({0, -30}));
    EXPECT_EQ(grid.TopPos(), 30);
    pan({-20, -45}); // offsets count from where the gesture began
    EXPECT_EQ(grid.TopPos(), 45);
    EXPECT_EQ(grid.LeftPos(), 0); // by cell: 20 px is less than half a column
    pan({-30, -45});
    EXPECT_EQ(grid.LeftPos(), 50);
}

TEST_F(GridFixture, TabWrapsAndSkipsRefusingColumns)
{
    TGridOptionsVo o = grid.Options();
    grid.SetOptions(o << goTabsVo);
    grid.MoveCurrentCell(3, 5, true, true);
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(grid.CurCell(), (TGridCoord{1, 1}));
    QTest::keyClick(&grid, Qt::Key_Backtab);
    EXPECT_EQ(grid.CurCell(), (TGridCoord{3, 5}));
    QTest::keyClick(&grid, Qt::Key_Tab);
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(grid.CurCell(), (TGridCoord{2, 1}));
    grid.AllowTabStops = false;
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(grid.CurCell(), (TGridCoord{2, 1}));
}

TEST_F(GridFixture, ShiftArrowNeverExtendsIntoFixedCells)
{
    TGridOptionsVo o = grid.Options();
    grid.SetOptions(o << goRangeSelectVo);
    QTest::keyClick(&grid, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(grid.AnchorCell(), (TGridCoord{1, 1}));
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid.AnchorCell(), (TGridCoord{2, 2}));
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 2, 2}));
    grid.SetRowHeights(3, 30); // a length change keeps the anchor
    EXPECT_EQ(grid.AnchorCell(), (TGridCoord{2, 2}));
    grid.SetRowCount(2); // a count change that leaves it outside resets it
    EXPECT_EQ(grid.AnchorCell(), grid.CurCell());
}

TEST_F(GridFixture, PageDownMovesOnPastARowTallerThanTheView)
{
    grid.SetRowCount(11);
    grid.SetRowHeights(1, 300);
    // The view one page on starts at row 2 and shows rows 2 .. 6 whole.
    QTest::keyClick(&grid, Qt::Key_PageDown);
    EXPECT_EQ(grid.Row(), 6);
    EXPECT_EQ(grid.TopPos(), 300);
    // A page back lands inside the tall row, rounded up to the row after it.
    QTest::keyClick(&grid, Qt::Key_PageUp);
    EXPECT_EQ(grid.Row(), 2);
}

TEST_F(GridFixture, RangeSelectionScrollsOneRowPerTimerTick)
{
    grid.SetRowCount(11);
    grid.resize(250, 119);
    TGridOptionsVo o = grid.Options();
    grid.SetOptions(o << goRangeSelectVo);
    Press(&grid, {75, 50});
    EXPECT_EQ(grid.GridState(), gsSelectingVo);
    EXPECT_EQ(grid.GridTimerInterval(), 60);
    MoveHeld(&grid, {75, 70});
    EXPECT_EQ(grid.AnchorCell().Y, 3);
    MoveHeld(&grid, {75, 300}); // below the rows: the anchor keeps its row until a tick
    EXPECT_EQ(grid.AnchorCell().Y, 3);
    clock.Advance(60);
    EXPECT_EQ(grid.AnchorCell().Y, 4);
    clock.Advance(120);
    EXPECT_EQ(grid.AnchorCell().Y, 6);
    EXPECT_GT(grid.TopPos(), 0);
    clock.Advance(60 * 20);
    EXPECT_EQ(grid.AnchorCell().Y, 10);
    EXPECT_EQ(grid.CurCell(), (TGridCoord{1, 2}));
    Release(&grid, {75, 300});
    EXPECT_EQ(grid.GridState(), gsNormalVo);
    EXPECT_EQ(grid.GridTimerInterval(), 0);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 1, 10}));
}

TEST_F(GridFixture, ErrorInAHandlerIsReportedAndTheStateRestored)
{
    QStringList reported;
    TExceptionHandlerScope scope([&](const QString&, const QString& msg) { reported << msg; });
    TGridOptionsVo o = grid.Options();
    grid.SetOptions(o << goRangeSelectVo);
    grid.OnCellMouseClick = [](TCustomGridVo*, TGridCoord, Qt::MouseButton, Qt::KeyboardModifiers, int, int, bool&) {
        throw Exception(QStringLiteral("click failed"));
    };
    Press(&grid, {75, 50});
    EXPECT_EQ(grid.GridState(), gsSelectingVo);
    Release(&grid, {75, 50});
    EXPECT_EQ(reported, QStringList{"click failed"});
    EXPECT_EQ(grid.GridState(), gsNormalVo);
    EXPECT_EQ(grid.GridTimerInterval(), 0);
}

TEST(CustomGridPaint, PaintsOnlyVisibleCellsOfAMillionRows)
{
    TTestGrid grid;
    grid.SetColCount(31);
    grid.SetRowCount(1'000'001);
    grid.resize(400, 300);
    grid.SetTopPos(500'000LL * 20);
    QImage image(grid.size(), QImage::Format_ARGB32);
    grid.PaintedCells = 0;
    grid.render(&image);
    // 8 or 9 columns by 15 or 16 rows are on screen, nothing more.
    EXPECT_GT(grid.PaintedCells, 100);
    EXPECT_LE(grid.PaintedCells, 9 * 16);
}

TEST(CustomGridPaint, ScrollingByARowRepaintsOnlyTheUncoveredRow)
{
    TTestGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(100);
    grid.resize(250, 120);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QApplication::processEvents();
    grid.PaintedCells = 0;
    grid.update();
    QApplication::processEvents();
    const int fullPaint = grid.PaintedCells; // 4 columns by 6 rows
    ASSERT_GE(fullPaint, 24);

    grid.PaintedCells = 0;
    grid.SetTopPos(grid.TopPos() + 20);
    QApplication::processEvents();
    // The rest of the rolling rows moved as pixels: about one new row of 4 cells was drawn.
    EXPECT_GE(grid.PaintedCells, 4);
    EXPECT_LT(grid.PaintedCells, fullPaint / 2);
}

TEST(CustomGridPaint, ZonesAndSelectionColours)
{
    TTestGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(6);
    grid.resize(250, 120);
    TGridOptionsVo o = grid.Options();
    grid.SetOptions(o << goRangeSelectVo);
    grid.MoveAnchorCell(2, 2, false);
    auto render = [&] {
        QImage image(grid.size(), QImage::Format_RGB32);
        grid.render(&image);
        return image;
    };
    QImage image = render();
    const QRgb button = ColorToQColor(clBtnFace, grid.palette()).rgb();
    const QRgb highlight = ColorToQColor(clHighlight, grid.palette()).rgb();
    const QRgb window = ColorToQColor(clWindow, grid.palette()).rgb();
    EXPECT_EQ(image.pixel(45, 30), button);     // fixed column
    EXPECT_EQ(image.pixel(140, 55), highlight); // inside the selected range
    EXPECT_EQ(image.pixel(190, 95), window);    // an unselected data cell
    EXPECT_EQ(image.pixel(230, 95), window);    // empty space right of the last column
    grid.setLayoutDirection(Qt::RightToLeft);
    image = render();
    EXPECT_EQ(image.pixel(250 - 45, 30), button);
    EXPECT_EQ(image.pixel(250 - 140, 55), highlight);
}

TEST(CustomGridPaint, TextsTooLongForTheCellEndInAnEllipsis)
{
    struct TFitGrid : TTestGrid
    {
        using TTestGrid::FitCellText;
    };
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter p(&image);
    const QFontMetrics fm(p.font());
    const QString text = QStringLiteral("A text far too wide to fit the cell");
    const int full = fm.horizontalAdvance(text);
    struct
    {
        int width;
        bool cut;
    } cases[] = {{full + 10, false}, {full, false}, {full - 1, true}, {40, true}, {0, true}};
    for (const auto& c : cases) {
        const QString fitted = TFitGrid::FitCellText(p, text, c.width);
        EXPECT_EQ(fitted != text, c.cut) << c.width;
        EXPECT_LE(fm.horizontalAdvance(fitted), std::max(c.width, 0)) << c.width;
        if (c.cut && !fitted.isEmpty()) {
            EXPECT_TRUE(fitted.endsWith(QChar(0x2026))) << fitted.toStdString();
        }
    }
    EXPECT_EQ(TFitGrid::FitCellText(p, QStringLiteral("12"), 30), QStringLiteral("12"));
}

TEST(CustomGridPaint, CellTextsLookTheSameThroughTheGlyphCache)
{
    // Labels the glyph cache lays out and labels it leaves to QPainter, in fixed, selected and
    // plain cells, with a clipped long text, painted left to right and right to left.
    class TLabelGrid : public TTestGrid
    {
    protected:
        QString CellLabel(int ACol, int ARow) override
        {
            static const QStringList labels{"Name",     "12345.67",  "A text far too wide to fit the cell",
                                            "Wéèg jqy", "tab\there", "\u05E9\u05DC\u05D5\u05DD",
                                            "",         "Кириллица"};
            return labels[(ACol * 3 + ARow) % labels.size()];
        }
    };
    TLabelGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(8);
    grid.resize(300, 170);
    TGridOptionsVo o = grid.Options();
    grid.SetOptions(o << goRangeSelectVo);
    grid.MoveAnchorCell(3, 3, false);
    auto render = [&] {
        QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
        grid.render(&image);
        return image;
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        grid.setLayoutDirection(direction);
        const QImage cached = render();
        TTextRunCacheVo::SetEnabled(false);
        const QImage general = render();
        TTextRunCacheVo::SetEnabled(true);
        EXPECT_EQ(cached, general) << "direction " << direction;
    }
}

} // namespace
