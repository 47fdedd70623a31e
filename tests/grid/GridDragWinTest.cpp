/*
 * Drag feedback windows: placement relative to a control, the temporary hide that keeps the
 * feedback started, never taking the focus or the mouse, and the colour key that leaves only
 * the move line's arrows and the drag box's frame visible.
 */
#include "GridTestSupport.h"

#include "grid/GridDragWinVo.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

TEST(GridDragWin, FollowsTheControlAndSurvivesATemporaryHide)
{
    QWidget owner;
    owner.setGeometry(100, 80, 300, 200);
    auto* edit = new QLineEdit(&owner);
    ASSERT_TRUE(ShowFocused(&owner));
    edit->setFocus();

    TGridDragWinVo win(&owner);
    EXPECT_FALSE(win.isVisible()); // hidden until shown
    EXPECT_TRUE(win.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_DOUBLE_EQ(win.windowOpacity(), 200 / 255.0);
    win.Show();
    EXPECT_FALSE(win.isVisible()); // nothing to show before StartShow

    win.StartShow(&owner, QRect(10, 20, 40, 16));
    EXPECT_TRUE(win.isVisible());
    EXPECT_TRUE(win.isWindow());
    EXPECT_EQ(win.geometry(), QRect(owner.mapToGlobal(QPoint(10, 20)), QSize(40, 16)));
    EXPECT_TRUE(edit->hasFocus());

    win.TemporaryHide();
    EXPECT_FALSE(win.isVisible());
    EXPECT_TRUE(win.Started());
    win.MoveToFor(&owner, QPoint(50, 60)); // moves, but stays hidden
    EXPECT_FALSE(win.isVisible());
    win.Show();
    EXPECT_TRUE(win.isVisible());
    EXPECT_EQ(win.pos(), owner.mapToGlobal(QPoint(50, 60)));
    EXPECT_EQ(win.size(), QSize(40, 16));

    win.Hide();
    EXPECT_FALSE(win.Started());
    win.MoveToFor(nullptr, QPoint(5, 5));
    EXPECT_FALSE(win.isVisible());
    EXPECT_EQ(win.pos(), QPoint(5, 5));
}

TEST(GridDragWin, MoveLineShowsOnlyItsLineAndArrows)
{
    TGridMoveLineVo* line = TGridMoveLineVo::Shared();
    ASSERT_EQ(line, TGridMoveLineVo::Shared());
    EXPECT_TRUE(line->Vertical());
    EXPECT_DOUBLE_EQ(line->windowOpacity(), 1.0);
    EXPECT_FALSE(line->DropShadow());

    struct
    {
        bool vertical;
        int pos, start, length;
        QRect expected;
    } cases[] = {
        {true, 100, 20, 60, {97, 20, 7, 60}},
        {true, 100, 20, 3, {97, 20, 7, 7}}, // never shorter than its breadth
        {false, 40, 10, 80, {10, 37, 80, 7}},
    };
    for (const auto& c : cases) {
        line->SetVertical(c.vertical);
        EXPECT_EQ(line->LineRect(c.pos, c.start, c.length), c.expected);
    }

    line->SetVertical(true);
    line->ShowAtEdge(nullptr, 100, 20, 60);
    EXPECT_EQ(line->geometry(), QRect(97, 20, 7, 60));
    const QRegion mask = line->mask();
    EXPECT_TRUE(mask.contains(QPoint(3, 30))); // the line
    EXPECT_TRUE(mask.contains(QPoint(0, 0)));  // the wide end of an arrow
    EXPECT_TRUE(mask.contains(QPoint(6, 59)));
    EXPECT_FALSE(mask.contains(QPoint(0, 30))); // beside the line: see-through
    EXPECT_FALSE(mask.contains(QPoint(6, 30)));
    const QImage image = line->grab().toImage();
    EXPECT_EQ(image.pixelColor(3, 30), QColor(Qt::red));
    line->Hide();
    EXPECT_FALSE(line->isVisible());
}

TEST(GridDragWin, DragBoxIsAFrameAroundAHole)
{
    TGridDragBoxVo* box = TGridDragBoxVo::Shared();
    box->StartShow(nullptr, QRect(200, 200, 50, 30));
    const QRegion mask = box->mask();
    EXPECT_TRUE(mask.contains(QPoint(0, 0)));
    EXPECT_TRUE(mask.contains(QPoint(49, 29)));
    EXPECT_TRUE(mask.contains(QPoint(25, 1)));
    EXPECT_FALSE(mask.contains(QPoint(25, 15)));
    box->SetFrameWidth(20); // thicker than half the height: no hole left
    EXPECT_TRUE(box->mask().contains(QPoint(25, 15)));
    box->SetFrameWidth(2); // the instance is shared
    box->Hide();
}

} // namespace
