/*
 * What the user sees after scrolling: the window's pixels after every scroll path (keys, wheel,
 * scroll bar, by cell and by pixel, left to right and right to left, with contra columns and footer rows) must equal a full
 * repaint of the grid. The window's pixels are read from the offscreen backing store; the full
 * repaint is a render into a QImage.
 */
#include "GridTestSupport.h"

#include "grid/GridPanelsVo.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

//! A grid of widths that differ from column to column, so that a cell left in the wrong place
//! shows: 1 fixed + 12 rolling columns, 1 contra column, 1 title row, 60 rows and 1 footer row.
class RepaintFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The column count covers fixed and rolling columns only. The contra column comes on top
        // of it and has index 13, which is why it gets its width separately below.
        grid.SetColCount(13);
        grid.SetRowCount(61);
        grid.SetContraColCount(1);
        grid.SetContraRowCount(1);
        // Neighbours differ by 13 px or more, and the widths add up to 779 px in a window of 420,
        // so there is always something to scroll sideways.
        for (int c = 1; c < 13; ++c)
            grid.SetColWidths(c, 40 + 13 * (c % 5));
        grid.SetColWidths(13, 70);
        TGridOptionsVo o = grid.Options();
        // Tab and Shift+Tab are among the scroll paths tested, so the option for them has to be
        // on.
        grid.SetOptions(o << goTabsVo);
        grid.resize(420, 260);
        grid.show();
        // Pixels can be read back only once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        QApplication::processEvents();
    }

    // Pending paint events are handled first, since a repaint still in the queue would look like
    // stale pixels. Both images get the same format so that their pixel values can be compared
    // directly.
    QImage OnScreen()
    {
        QApplication::processEvents();
        return QGuiApplication::primaryScreen()
            ->grabWindow(grid.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage FullRepaint() { return grid.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    void ExpectScreenEqualsFullRepaint(const char* what)
    {
        const QImage screen = OnScreen();
        const QImage full = FullRepaint();
        ASSERT_EQ(screen.size(), full.size()) << what;
        // Stays -1 while all pixels agree. The outer loop ends after the first row with a
        // difference, so the x reported is the leftmost in that row, not in the whole image.
        int firstX = -1;
        for (int y = 0; y < full.height() && firstX < 0; ++y)
            for (int x = 0; x < full.width(); ++x)
                if (screen.pixel(x, y) != full.pixel(x, y)) {
                    firstX = x;
                    break;
                }
        EXPECT_EQ(firstX, -1) << what << (grid.isRightToLeft() ? " right to left" : "")
                              << ": stale pixels from x = " << firstX << " (LeftPos " << grid.LeftPos() << ", TopPos "
                              << grid.TopPos() << ")";
    }

    void Key(int key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(&grid, Qt::Key(key), mods); }
    // Angles are in eighths of a degree, so 120 is one notch of a common wheel; a negative y turns
    // towards the user and scrolls down. sendEvent returns after the grid has handled the event.
    void Wheel(QPoint angle)
    {
        const QPointF pos(100, 100);
        QWheelEvent e(pos, grid.mapToGlobal(pos), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(&grid, &e);
    }
    // Drives the slider inside the panel instead of setting the grid's position, so the way from
    // the bar to the grid is tested too.
    void Bar(Qt::Orientation o, QAbstractSlider::SliderAction action)
    {
        auto* panel = o == Qt::Horizontal ? grid.HorzScrollBarPanel() : grid.VertScrollBarPanel();
        panel->ScrollBar()->triggerAction(action);
    }

    TTestGrid grid;
};

TEST_F(RepaintFixture, EveryScrollPathLeavesWhatAFullRepaintShows)
{
    // The steps run in order and each starts where the last one ended, so moving or removing one
    // changes what the later ones scroll. The fixture is passed in because the lambdas capture
    // nothing.
    struct Step
    {
        const char* Name;
        std::function<void(RepaintFixture&)> Do;
    };
    const Step steps[] = {
        {"End", [](RepaintFixture& f) { f.Key(Qt::Key_End); }},
        {"Home", [](RepaintFixture& f) { f.Key(Qt::Key_Home); }},
        {"Ctrl+End", [](RepaintFixture& f) { f.Key(Qt::Key_End, Qt::ControlModifier); }},
        {"Ctrl+Home", [](RepaintFixture& f) { f.Key(Qt::Key_Home, Qt::ControlModifier); }},
        {"Shift+Tab wraps to the last column", [](RepaintFixture& f) { f.Key(Qt::Key_Backtab); }},
        {"Tab wraps to the first column", [](RepaintFixture& f) { f.Key(Qt::Key_Tab); }},
        {"Right x4",
         [](RepaintFixture& f) {
             for (int i = 0; i < 4; ++i)
                 f.Key(Qt::Key_Right);
         }},
        {"Left", [](RepaintFixture& f) { f.Key(Qt::Key_Left); }},
        {"Page Down", [](RepaintFixture& f) { f.Key(Qt::Key_PageDown); }},
        {"Down x3",
         [](RepaintFixture& f) {
             for (int i = 0; i < 3; ++i)
                 f.Key(Qt::Key_Down);
         }},
        {"Page Up", [](RepaintFixture& f) { f.Key(Qt::Key_PageUp); }},
        {"wheel down",
         [](RepaintFixture& f) {
             f.Wheel({0, -120});
         }},
        {"wheel up",
         [](RepaintFixture& f) {
             f.Wheel({0, 120});
         }},
        {"bar to the right end", [](RepaintFixture& f) { f.Bar(Qt::Horizontal, QAbstractSlider::SliderToMaximum); }},
        {"bar page left", [](RepaintFixture& f) { f.Bar(Qt::Horizontal, QAbstractSlider::SliderPageStepSub); }},
        {"bar line right", [](RepaintFixture& f) { f.Bar(Qt::Horizontal, QAbstractSlider::SliderSingleStepAdd); }},
        {"bar to the bottom", [](RepaintFixture& f) { f.Bar(Qt::Vertical, QAbstractSlider::SliderToMaximum); }},
        {"bar line up", [](RepaintFixture& f) { f.Bar(Qt::Vertical, QAbstractSlider::SliderSingleStepSub); }},
        {"bar to the left end", [](RepaintFixture& f) { f.Bar(Qt::Horizontal, QAbstractSlider::SliderToMinimum); }},
    };
    // Pass 0 scrolls by cell and pass 1 smoothly, both left to right; pass 2 goes by cell from
    // right to left.
    for (const int pass : {0, 1, 2}) {
        const bool smooth = pass == 1;
        grid.setLayoutDirection(pass == 2 ? Qt::RightToLeft : Qt::LeftToRight);
        grid.HorzScrollBar()->SetSmoothStep(smooth);
        grid.VertScrollBar()->SetSmoothStep(smooth);
        // Brings each pass back to the same beginning. The positions are set after the current
        // cell, so the pass starts at the top left whatever that move scrolled.
        grid.MoveCurrentCell(1, 1, true, true);
        grid.SetLeftPos(0);
        grid.SetTopPos(0);
        // Checked before any step, so a failure here points to the change of direction or the
        // reset and not to a scroll path.
        ExpectScreenEqualsFullRepaint("start");
        for (const Step& step : steps) {
            step.Do(*this);
            // Checking after each step keeps a later repaint from covering stale pixels, and names
            // the step that left them.
            ExpectScreenEqualsFullRepaint(step.Name);
        }
    }
}

} // namespace
