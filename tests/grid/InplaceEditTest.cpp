/*
 * The in-place editor inside a focused, shown grid: opening on a typed character, storing on
 * Enter, keys that go back to the grid, the always-shown editor, the multi-line core and a
 * failing store that is reported without leaving the editor half open.
 */
#include "GridTestSupport.h"

#include "platform/core/Clock.h"
#include "platform/core/ExceptionGuard.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

class MemoGrid : public TTestGrid
{
protected:
    TInplaceEdit* CreateInplaceEdit() override { return new TInplaceEdit(this, true); }
};

template <typename Grid>
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.SetColCount(4);
        grid.SetRowCount(6);
        grid.resize(250, 120);
        grid.Texts[{1, 1}] = "old";
        grid.Texts[{2, 1}] = "next";
        ASSERT_TRUE(ShowFocused(&grid));
    }
    QWidget* Core() { return grid.InplaceEditor()->EditCoreControl()->Widget(); }
    Grid grid;
};

using InplaceEdit = EditorFixture<TTestGrid>;
using InplaceMemoEdit = EditorFixture<MemoGrid>;

TEST_F(InplaceEdit, TypedCharacterOpensTheEditorAndEnterStores)
{
    QTest::keyClick(&grid, Qt::Key_X);
    ASSERT_TRUE(grid.EditorMode());
    ASSERT_TRUE(grid.InplaceEditor()->Visible());
    EXPECT_EQ(grid.InplaceEditor()->Text(), "x");
    EXPECT_TRUE(grid.InplaceEditor()->Focused());
    EXPECT_EQ(grid.InplaceEditor()->geometry(), QRect(50, 20, 49, 19)); // inside the cell's lines
    QTest::keyClicks(Core(), "yz");
    EXPECT_EQ((grid.Texts[{1, 1}]), "xyz"); // stored at once while shown
    QTest::keyClick(Core(), Qt::Key_Return);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_FALSE(grid.InplaceEditor()->isVisible());
    EXPECT_EQ((grid.Texts[{1, 1}]), "xyz");
    EXPECT_TRUE(grid.hasFocus());
}

TEST_F(InplaceEdit, F2AndEnterOpenWithTheCellText)
{
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_EQ(grid.InplaceEditor()->Text(), "old");
    EXPECT_EQ(grid.InplaceEditor()->SelLength(), 3);
    QTest::keyClick(Core(), Qt::Key_Return);
    EXPECT_FALSE(grid.EditorMode());
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_TRUE(grid.EditorMode());
    EXPECT_EQ(grid.InplaceEditor()->Text(), "old");
}

TEST_F(InplaceEdit, NavigationKeysLeaveTheEditorForTheGrid)
{
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClick(Core(), Qt::Key_Down); // Down always belongs to the grid
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.InplaceRow(), 2);
    // Without goAlwaysShowEditorVo, Left stays in the editor even at its start.
    QTest::keyClick(Core(), Qt::Key_Home);
    QTest::keyClick(Core(), Qt::Key_Left);
    EXPECT_EQ(grid.Col(), 1);
}

TEST_F(InplaceEdit, AlwaysShownEditorMovesOnAtTheTextEdges)
{
    TGridOptionsVo o = grid.Options();
    grid.SetOptions(o << goAlwaysShowEditorVo);
    ASSERT_TRUE(grid.InplaceEditor()->Visible());
    QTest::keyClick(Core(), Qt::Key_End);   // drops the selection, caret at the end
    QTest::keyClick(Core(), Qt::Key_Right); // at the end: next cell
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.InplaceEditor()->Text(), "next");
    QTest::keyClick(Core(), Qt::Key_Home);
    QTest::keyClick(Core(), Qt::Key_Left);
    EXPECT_EQ(grid.Col(), 1);
    QTest::keyClick(Core(), Qt::Key_Return); // Enter does not close an always-shown editor
    EXPECT_TRUE(grid.InplaceEditor()->Visible());
}

TEST_F(InplaceEdit, ClickOnTheCurrentCellOpensTheEditor)
{
    Press(&grid, {75, 30});
    Release(&grid, {75, 30});
    EXPECT_TRUE(grid.EditorMode());
    EXPECT_EQ(grid.InplaceEditor()->Text(), "old");
}

TEST_F(InplaceEdit, SecondPressSoonAfterTheOpeningClickIsADoubleClick)
{
    TTestClockVo clock{45000.0, 1000};
    int doubleClicks = 0;
    grid.OnDblClick = [&](TCustomGridVo*) { ++doubleClicks; };
    grid.Texts[{1, 1}] = "two words";
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    struct
    {
        qint64 after;
        bool isDouble;
    } cases[] = {{interval + 1, false}, {interval / 4, true}};
    for (const auto& c : cases) {
        grid.HideInplaceEditor();
        doubleClicks = 0;
        Press(&grid, {60, 30}); // opens the editor on the current cell, over "two"
        Release(&grid, {60, 30});
        ASSERT_TRUE(grid.InplaceEditor()->Visible());
        clock.Advance(c.after);
        const QPoint onEditor = Core()->mapFrom(&grid, QPoint(60, 30));
        QTest::mousePress(Core(), Qt::LeftButton, {}, onEditor);
        QTest::mouseRelease(Core(), Qt::LeftButton, {}, onEditor);
        EXPECT_EQ(doubleClicks, c.isDouble ? 1 : 0) << c.after << " ms";
        // A double click takes the word under the pointer; a single press only places the caret.
        EXPECT_EQ(grid.InplaceEditor()->SelText(), c.isDouble ? "two" : "") << c.after << " ms";
    }
    // The stamp is used once: a third press is a plain press again.
    doubleClicks = 0;
    QTest::mousePress(Core(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(Core(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(doubleClicks, 0);
}

TEST_F(InplaceEdit, FailedStoreIsReportedAndTheEditorClosed)
{
    QStringList reported;
    TExceptionHandlerScope scope([&](const QString&, const QString& msg) { reported << msg; });
    QTest::keyClick(&grid, Qt::Key_F2);
    grid.ThrowOnStore = true;
    QTest::keyClick(Core(), Qt::Key_Return);
    EXPECT_EQ(reported.value(0), "store failed");
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_FALSE(grid.InplaceEditor()->isVisible());
    EXPECT_EQ(grid.InplaceCol(), -1);
}

TEST_F(InplaceMemoEdit, MultiLineCoreBreaksLinesWithCtrlEnter)
{
    QTest::keyClick(&grid, Qt::Key_A);
    ASSERT_TRUE(grid.InplaceEditor()->IsMultiLine());
    QTest::keyClick(Core(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(Core(), "b");
    EXPECT_EQ(grid.InplaceEditor()->Text(), "a\nb");
    QTest::keyClick(Core(), Qt::Key_Up); // not on the first line: stays in the editor
    EXPECT_EQ(grid.Row(), 1);
    QTest::keyClick(Core(), Qt::Key_Return);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ((grid.Texts[{1, 1}]), "a\nb");
}

} // namespace
