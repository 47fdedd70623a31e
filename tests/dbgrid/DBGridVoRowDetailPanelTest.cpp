// Row detail panel: height clamping, the show/hide decision with its vetoes, the panel's
// bounds in the grid, and the container widget's focus keys and sizing bar.
#include "dbgrid/DBGridVoRowDetailPanelVo.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(DBGridRowDetailPanel, HeightStaysWithinMinAndMax)
{
    struct Case
    {
        const char* Name;
        int Min, Max, Height;
        int ExpectedHeight, ExpectedMax;
    };
    // A maximum of 0 means no limit, which is why 5000 passes unchanged. When the limits conflict
    // the minimum wins: with 50 and 20 the maximum itself is raised to 50, and the requested
    // height of 10 follows.
    const Case Cases[] = {
        {"zero height", 1, 0, 0, 1, 0},  {"above max", 1, 100, 150, 100, 100},
        {"below min", 30, 0, 10, 30, 0}, {"max below min is raised to min", 50, 20, 10, 50, 50},
        {"no max", 1, 0, 5000, 5000, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TRowDetailPanelVo P;
        P.SetMinHeight(C.Min);
        P.SetMaxHeight(C.Max);
        P.SetHeight(C.Height);
        EXPECT_EQ(P.Height(), C.ExpectedHeight);
        EXPECT_EQ(P.MaxHeight(), C.ExpectedMax);
    }
    // A fresh panel sets the height before the maximum, the reverse of the loop above, to show
    // that limits also act on a height already stored.
    TRowDetailPanelVo P;
    P.SetHeight(300);
    P.SetMaxHeight(200); // a later maximum shrinks the height too
    EXPECT_EQ(P.Height(), 200);
}

TEST(DBGridRowDetailPanel, ShowAndHideAskTheHooksAndAnEmptyDatasetRefuses)
{
    // The context flags are, in order, dataset open, dataset empty and grid being destroyed.
    const TRowDetailPanelContextVo Open{true, false, false};
    TRowDetailPanelVo P;
    P.SetActive(true);
    EXPECT_FALSE(P.SetVisible(true, TRowDetailPanelContextVo{true, true, false}));   // empty dataset
    EXPECT_FALSE(P.SetVisible(true, TRowDetailPanelContextVo{false, false, false})); // closed link

    std::vector<QString> Calls;
    bool AllowHide = false;
    // Both show handlers leave their flag alone and the panel still opens, so the flag arrives as
    // true and a handler has to clear it to refuse.
    P.BehaviorShow = [&](bool&) { Calls.push_back(QStringLiteral("hook show")); };
    P.OnRowDetailPanelShow = [&](bool&) { Calls.push_back(QStringLiteral("event show")); };
    // The handler reads AllowHide by reference, so the test can switch the veto off later without
    // installing another handler.
    P.OnRowDetailPanelHide = [&](bool& Can) { Can = AllowHide; };
    ASSERT_TRUE(P.SetVisible(true, Open));
    EXPECT_EQ(Calls, (std::vector<QString>{QStringLiteral("hook show"), QStringLiteral("event show")}));
    EXPECT_TRUE(P.Visible());

    // A vetoed hide keeps the panel open and blocks the row move.
    EXPECT_FALSE(P.CloseForRowMove(Open));
    EXPECT_TRUE(P.Visible());
    // The grid being destroyed does not ask.
    EXPECT_TRUE(P.SetVisible(false, TRowDetailPanelContextVo{true, false, true}));
    // The panel was just closed by force and has to be open again for the permitted close to mean
    // anything.
    P.SetVisible(true, Open);
    AllowHide = true;
    EXPECT_TRUE(P.CloseForRowMove(Open));
    EXPECT_FALSE(P.Visible());
    EXPECT_TRUE(P.CloseForRowMove(Open)); // nothing to close

    P.OnCheckRowHaveDetailPanel = [](bool& Has) { Has = false; };
    EXPECT_FALSE(P.RowHasDetailPanel());
    P.SetVisible(true, Open);
    // Deactivating leaves the panel hidden without an explicit call to hide it.
    P.SetActive(false);
    EXPECT_FALSE(P.Visible());
}

TEST(DBGridRowDetailPanel, BoundsFollowTheIndentsAndStopAboveTheFooters)
{
    TRowDetailPanelVo P;
    P.SetActive(true);
    P.SetVisible(true, TRowDetailPanelContextVo{true, false, false});
    TRowDetailPanelPlaceVo Place;
    Place.CurrentRowVisible = true;
    Place.RowTop = 40;
    Place.RowOrdinaryHeight = 20;
    Place.FirstColumnLeft = 12;
    Place.TreeAreaWidth = 36;
    Place.GroupIndent = 0;
    Place.ScrollAreaRight = 400;
    Place.FooterTop = 300;
    Place.ClientWidth = 420;
    // The left edge is 12 + 36 for the tree area + 18 for the sign = 66, and the top lies below
    // the ordinary row at 40 + 20. The right edge stops one pixel before the scroll area: 400 - 1
    // - 66 = 333. The default height of 120 fits above the footers at 300.
    EXPECT_EQ(RowDetailPanelBounds(P, Place), QRect(66, 60, 333, 120));
    Place.FooterTop = 150; // only 90 pixels above the footers
    EXPECT_EQ(RowDetailPanelBounds(P, Place).height(), 90);
    P.SetWidth(100);
    Place.RightToLeft = true;
    // Right-to-left mirrors the rectangle inside the client width, so 66 is now measured from the
    // right edge. The explicit width of 100 replaces the stretch to the scroll area.
    EXPECT_EQ(RowDetailPanelBounds(P, Place), QRect(420 - 66 - 100, 60, 100, 90));
    // The row height uses the panel's full 120 pixels, not the 90 left above the footers.
    EXPECT_EQ(RowDetailPanelRowHeight(P, 20), 140);
    Place.CurrentRowVisible = false;
    EXPECT_TRUE(RowDetailPanelBounds(P, Place).isEmpty());

    // The sign follows the tree area and the grouping indent.
    const QRect Cell(12, 40, 200, 20);
    EXPECT_EQ(RowDetailPanelSignRect(Cell, 36, 0), QRect(48, 40, 18, 20));
    EXPECT_EQ(RowDetailPanelSignRect(Cell, 0, 20), QRect(32, 40, 18, 20));
    // In right-to-left mode the sign sits at the cell's right end: 12 + 200 - 18 = 194.
    EXPECT_EQ(RowDetailPanelSignRect(Cell, 0, 0, true), QRect(194, 40, 18, 20));
}

TEST(DBGridRowDetailPanel, OpeningScrollsTheWholeRowIntoViewTopFirst)
{
    struct Case
    {
        int RowTop, RowHeight, ViewTop, ViewHeight, Expected;
    };
    // Showing the bottom of the second row needs 280 + 140 - 300 = 120. For the third the same sum
    // gives 250, which would push the row's top at 50 out of sight, so the smaller value wins.
    const Case Cases[] = {
        {100, 50, 0, 300, 0},    // already in view
        {280, 140, 0, 300, 120}, // panel below the view: scroll until its bottom shows
        {50, 500, 0, 300, 50},   // taller than the view: the row's top stays visible
        {20, 40, 100, 300, 20},  // above the view
    };
    for (const Case& C : Cases)
        EXPECT_EQ(RowDetailPanelScrollTop(C.RowTop, C.RowHeight, C.ViewTop, C.ViewHeight), C.Expected) << C.RowTop;
}

TEST(DBGridRowDetailPanel, KeysOpenCloseAndMoveFocusIntoThePanel)
{
    using A = TRowDetailPanelKeyActionVo;
    // The modifier is what separates the keypad keys from the same characters on the main
    // keyboard, which must still reach the cell as text.
    const Qt::KeyboardModifiers Pad = Qt::KeypadModifier;
    struct Case
    {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Mods;
        bool Open, TreeMode, RowHas;
        A Expected;
    };
    // Ctrl+Down works on a closed panel because it opens it first. Plain Down enters the panel
    // only when it is open, otherwise ordinary row navigation would be lost.
    const Case Cases[] = {
        {"keypad star toggles", Qt::Key_Asterisk, Pad, false, false, true, A::Toggle},
        {"keypad plus opens", Qt::Key_Plus, Pad, false, false, true, A::Open},
        {"keypad minus closes", Qt::Key_Minus, Pad, true, false, true, A::Close},
        {"main-keyboard plus is text", Qt::Key_Plus, {}, false, false, true, A::None},
        {"tree mode keeps keypad keys", Qt::Key_Plus, Pad, false, true, true, A::None},
        {"row without a panel", Qt::Key_Plus, Pad, false, false, false, A::None},
        {"ctrl+down opens and focuses", Qt::Key_Down, Qt::ControlModifier, false, false, true, A::OpenAndFocus},
        {"down into the open panel", Qt::Key_Down, {}, true, false, true, A::FocusIn},
        {"down moves the row when closed", Qt::Key_Down, {}, false, false, true, A::None},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TRowDetailPanelVo P;
        P.SetActive(true);
        if (C.Open)
            P.SetVisible(true, TRowDetailPanelContextVo{true, false, false});
        EXPECT_EQ(RowDetailPanelKeyAction(P, C.Key, C.Mods, C.TreeMode, C.RowHas), C.Expected);
    }
    TRowDetailPanelVo Inactive;
    // An inactive panel claims no key, even for a row that reports having a panel.
    EXPECT_EQ(RowDetailPanelKeyAction(Inactive, Qt::Key_Down, Qt::ControlModifier, false, true), A::None);
}

TEST(DBGridRowDetailPanel, ContainerTakesFocusAndGivesItBackOnCtrlUp)
{
    QWidget Grid;
    Grid.setFocusPolicy(Qt::StrongFocus);
    // The grid owns the panel and the panel owns its editors through Qt parenting, so nothing is
    // deleted by hand.
    auto* Panel = new TRowDetailPanelControlVo(&Grid);
    auto* First = new QLineEdit(Panel);
    auto* Second = new QLineEdit(Panel);
    // The extra level checks that Ctrl+Up is caught from a grandchild too, not just from direct
    // children.
    QWidget* Nested = new QWidget(Panel);
    auto* Deep = new QLineEdit(Nested);
    bool Returned = false;
    // The panel only reports that focus should leave; the callback does the actual move to the
    // grid.
    Panel->OnReturnFocus = [&] {
        Returned = true;
        Grid.setFocus();
    };
    Grid.show();
    Grid.activateWindow();
    Panel->FocusIn(nullptr);
    // With no control given, the first one in the panel is chosen. focusWidget() reads the focus
    // kept by the window, so the check does not depend on the platform really activating it.
    EXPECT_EQ(Grid.focusWidget(), First);
    Panel->FocusIn(Second);
    EXPECT_EQ(Grid.focusWidget(), Second);
    QTest::keyClicks(Second, QStringLiteral("ab"));
    EXPECT_EQ(Second->text(), QStringLiteral("ab")); // a child works as usual
    Deep->setFocus();
    QTest::keyClick(Deep, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_TRUE(Returned);
}

TEST(DBGridRowDetailPanel, SizingBarDragReportsTheNewHeight)
{
    TRowDetailPanelVo Settings;
    // The setting has to be applied through ApplySettings before the bar reacts.
    Settings.SetVertSizing(true);
    TRowDetailPanelControlVo Panel;
    Panel.ApplySettings(Settings);
    Panel.resize(200, 100);
    // A value no drag can report, so a callback that never runs makes the last check fail.
    int Reported = -1;
    Panel.OnHeightDragged = [&](int H) { Reported = H; };
    EXPECT_TRUE(Panel.InSizingBar({10, 95}));
    EXPECT_FALSE(Panel.InSizingBar({10, 80}));
    // The pointer travels from 95 to 125, and those 30 pixels are added to the height of 100. No
    // separate move event is sent; the release position alone must count.
    QTest::mousePress(&Panel, Qt::LeftButton, {}, {10, 95});
    QTest::mouseRelease(&Panel, Qt::LeftButton, {}, {10, 125});
    EXPECT_EQ(Reported, 130);
}

// Stands for the grid and counts the context menu events that reach it from the panel.
class TMenuHost : public QWidget
{
public:
    int Menus = 0;

protected:
    void contextMenuEvent(QContextMenuEvent*) override { ++Menus; }
};

TEST(DBGridRowDetailPanel, ContextMenuGoesToTheGridUnlessThePanelKeepsIt)
{
    for (bool Parent : {true, false}) {
        TMenuHost Grid;
        auto* Panel = new TRowDetailPanelControlVo(&Grid);
        TRowDetailPanelVo Settings;
        Settings.SetParentPopupMenu(Parent);
        Panel->ApplySettings(Settings);
        QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(5, 5), Panel->mapToGlobal(QPoint(5, 5)));
        // Sending through the application matters: Qt passes an ignored context menu event on to
        // the parent widget there, and that is how it can reach the grid.
        QApplication::sendEvent(Panel, &Event);
        EXPECT_EQ(Grid.Menus, Parent ? 1 : 0) << Parent;
    }
}

} // namespace
} // namespace vorlane
