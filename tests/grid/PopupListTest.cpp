/*
 * List boxes and pop-up lists: filtering with the selection kept or restored, the empty list,
 * virtual counts, height snapping, hot selection under the pointer, choosing with the mouse or
 * the editor's keys, closing on an outside click, placement inside the work area, pop-up items
 * that keep the list open, size-grip resizes remembered, and the list of recent texts.
 */
#include "GridTestSupport.h"

#include "grid/GridPanelsVo.h"
#include "grid/GridToolCtrlsVo.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

// The tests count on this order. "apricot" stands after "cherry", so a filter on "ap" puts it at
// visible index 1 while its data index stays 3; reordering the fruits would break the index checks
// below.
const QStringList Fruits{"apple", "banana", "cherry", "apricot", "grape"};

// The selection is a data index that the list must remember while the item is filtered out. Cherry
// (2) matches neither "ap" filter, so ItemIndex reads -1 until ClearFilter brings 2 back, even
// though one filter replaced another in between.
TEST(Listbox, FilterHidesAndRestoresTheSelectedItem)
{
    TCustomListboxVo list;
    list.SetItems(Fruits);
    list.SetItemIndex(2); // cherry
    list.ApplyFilter("ap", lsftBeginsWithVo, true);
    EXPECT_EQ(list.VisibleCount(), 2);
    EXPECT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.VisibleIndexToDataIndex(1), 3);
    EXPECT_EQ(list.ItemIndex(), -1);
    // With the last argument true, letter case is ignored, so "AP" finds lower-case texts. Line by
    // line that is "ap" at the start of "apple" and "apricot" and inside "grape".
    list.ApplyFilter("AP", lsftContainsVo, true); // "apple", "apricot", "grape"
    EXPECT_EQ(list.VisibleCount(), 3);
    list.ClearFilter();
    EXPECT_EQ(list.ItemIndex(), 2);
    list.SetItemIndex(4);
    list.ApplyFilter("AP", lsftContainsVo, false); // case-sensitive: nothing matches
    EXPECT_EQ(list.VisibleCount(), 0);
    // RowCount stays at 1 even with no visible item, so only VisibleCount tells an empty result
    // from a single match.
    EXPECT_EQ(list.RowCount(), 1);
}

TEST(Listbox, EmptyListAndVirtualCount)
{
    TCustomListboxVo list;
    EXPECT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.ItemIndex(), -1);
    // FAIL returns from the test at once, and the handler takes only Exception, so a SetCount that
    // wrongly succeeds on a non-virtual list cannot pass unnoticed.
    try {
        list.SetCount(3);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Can't assign Count when list is not virtual");
    }
    list.SetVirtualItems(true);
    list.SetCount(1'000'000);
    EXPECT_EQ(list.RowCount(), 1'000'000);
    // The axis length is in pixels: a million items of, say, 20 pixels give 20,000,000. The count
    // is widened before multiplying so that a tall item cannot overflow an int.
    EXPECT_EQ(list.VertAxis()->RolLen(), std::int64_t(1'000'000) * list.ItemHeight());
}

TEST(Listbox, DownSelectsTheFirstItemWhenNothingIsSelected)
{
    TCustomListboxVo list;
    list.SetItems(Fruits);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 0);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 1);
}

TEST(Listbox, StrictHitTestsNameOnlyThePointsOnAnItem)
{
    TCustomListboxVo list;
    list.resize(120, 200);
    list.SetItems(Fruits);
    // Cherry is the one fruit without an "a", so visible indexes 0 to 3 stand for data indexes 0,
    // 1, 3 and 4. That is why the case for visible item 3 expects data index 4.
    list.ApplyFilter("a", lsftContainsVo, true); // apple, banana, apricot, grape
    const QRect second = list.VisibleItemRect(1);
    struct
    {
        QPoint at;
        int visible;
        int data;
    } cases[] = {
        {second.center(), 1, 1},
        {list.VisibleItemRect(3).center(), 3, 4},
        {{second.center().x(), list.VisibleItemRect(3).bottom() + 5}, -1, -1}, // past the last item
        {{0, second.center().y()}, -1, -1},                                    // on the border
        {{-5, second.center().y()}, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.StrictVisibleIndexToClient(c.at.x(), c.at.y()), c.visible) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(list.StrictIndexToClient(c.at.x(), c.at.y()), c.data) << c.at.x() << "," << c.at.y();
    }
    // Unlike the lenient hit test, which takes the nearest item.
    EXPECT_EQ(list.VisibleItemAtPos({10, list.VisibleItemRect(3).bottom() + 5}, false), 3);
}

TEST(Listbox, SortedListStaysSortedThroughAddItem)
{
    // Declared before the list so that it is destroyed after it; the list hands back this very
    // pointer from ItemObject.
    TPopupListboxItemVo object;
    TCustomListboxVo list;
    list.SetSorted(true);
    // Sorting ignores case and gives Apple, fig, pear, so index 1 is fig. Banana, the second apple
    // and Cherry then go in before it, moving the selection from 1 to 4, while zucchini lands
    // behind it and leaves it alone.
    list.SetItems({"pear", "Apple", "fig"});
    list.SetItemIndex(1); // fig
    list.AddItem("banana");
    list.AddItem("zucchini", &object);
    list.AddItem("apple"); // after the equal one already there
    list.AddItem("Cherry");
    EXPECT_EQ(list.Items(), (QStringList{"Apple", "apple", "banana", "Cherry", "fig", "pear", "zucchini"}));
    EXPECT_EQ(list.ItemIndex(), 4); // still fig
    // Objects must travel with their texts: zucchini was inserted at index 4 and ends at 6 after
    // two more insertions, while banana at 2 was added without an object.
    EXPECT_EQ(list.ItemObject(6), &object);
    EXPECT_EQ(list.ItemObject(2), nullptr);
    EXPECT_EQ(list.RowCount(), 7);

    // Only "pear" passes this filter, so the selected fig is held as a hidden index. Adding "date"
    // between Cherry and fig must shift that index from 4 to 5, or ClearFilter would select
    // "date".
    list.ApplyFilter("p", lsftBeginsWithVo, true); // fig hidden, then a new item before it
    list.AddItem("date");
    list.ClearFilter();
    EXPECT_EQ(list.ItemText(list.ItemIndex()), "fig");
}

TEST(Listbox, ItemHeightFollowsTheFontUntilSet)
{
    TCustomListboxVo list;
    list.SetItems(Fruits);
    const int small = list.ItemHeight();
    QFont big = list.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    list.setFont(big);
    EXPECT_GT(list.ItemHeight(), small);
    EXPECT_EQ(list.ItemHeight(), list.TextHeight());
    EXPECT_EQ(list.RowHeights(4), list.ItemHeight()); // every row, so no text is clipped
    // An explicit height ends the link to the font: the 30-point font set next must leave it at
    // 15.
    list.SetItemHeight(15);
    list.setFont(QFont(big.family(), 30));
    EXPECT_EQ(list.ItemHeight(), 15);
}

TEST(Listbox, FilterMatchOnTheSelectedRowStaysReadable)
{
    TCustomListboxVo list;
    list.resize(150, 100);
    list.SetItems({"Wwwwide match"});
    list.ApplyFilter("Wwwwide", lsftBeginsWithVo, true);
    list.SetItemIndex(0);
    QImage image(list.size(), QImage::Format_RGB32);
    list.render(&image);
    // Two pixels are cut from the top and bottom of the row so that its edges do not count as text
    // or mark.
    const QRect row = list.VisibleItemRect(0).adjusted(0, 2, 0, -2);
    const QColor mark = TCustomListboxVo::FilterMatchBackColor();
    int markPixels = 0, darkPixels = 0, lightPixels = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            markPixels += c == mark;
            // The blue limit is needed because qGray weighs blue lightly: a dark blue highlight of
            // (0, 0, 128) has a grey value of 20 and would otherwise pass as dark text.
            darkPixels += qGray(c.rgb()) < 90 && c.blue() < 90;
            // Here blue rules out a pale mark: (255, 255, 150) has a grey value of 238, above the
            // limit, yet it is not highlight text.
            lightPixels += qGray(c.rgb()) > 235 && c.blue() > 235;
        }
    EXPECT_GT(markPixels, 0);
    EXPECT_GT(darkPixels, 20) << "the matching text must be dark on the light mark";
    EXPECT_GT(lightPixels, 5) << "the rest of the selected row keeps its highlight text";
}

// A focused window with an editor and a pop-up list beside it. Both are children of owner, which
// deletes them, so the raw pointers need no clean-up. Each close is recorded as true for a choice
// and false for a dismissal, which lets the tests check the order as well as the outcome.
class PopupFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.resize(300, 200);
        auto* layout = new QVBoxLayout(&owner);
        edit = new QLineEdit(&owner);
        layout->addWidget(edit);
        layout->addStretch();
        ASSERT_TRUE(ShowFocused(&owner));
        edit->setFocus();
        list = new TPopupListboxVo(&owner);
        list->SetItems(Fruits);
        list->Controller()->OnCloseUp = [this](bool accept) { closes.push_back(accept); };
    }
    void ShowList()
    {
        // The anchor is in screen coordinates because the pop-up is placed on the screen, not
        // inside owner. The list is asked for a width of 120 and three rows.
        const QRect anchor(edit->mapToGlobal(QPoint(0, 0)), edit->size());
        list->Show(anchor, 120, 3);
    }
    QPoint ItemCentre(int visibleIndex) { return list->VisibleItemRect(visibleIndex).center(); }

    QWidget owner;
    QLineEdit* edit = nullptr;
    TPopupListboxVo* list = nullptr;
    std::vector<bool> closes;
};

TEST_F(PopupFixture, ChoosingWithTheMouseAndClosingOutside)
{
    ShowList();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->BorderWidth(), 2);
    // The 4 is the border of 2 pixels at the top and at the bottom.
    EXPECT_EQ(list->height(), 3 * list->ItemHeight() + 4);
    EXPECT_TRUE(edit->hasFocus()); // the pop-up never takes the focus
    // No button is held here: plain movement already changes the selection, and only the press and
    // release that follow make the choice.
    SendMouse(list, QEvent::MouseMove, ItemCentre(1), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(list->ItemIndex(), 1);
    Press(list, ItemCentre(2));
    Release(list, ItemCentre(2));
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_FALSE(list->isVisible());

    ShowList();
    // The press is sent to owner and not to the list, which must still close, report false and
    // keep the item chosen before.
    Press(&owner, QPoint(150, 150)); // anywhere outside the list
    EXPECT_EQ(closes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->ItemIndex(), 2);
}

TEST_F(PopupFixture, PointerBelowTheItemsSelectsTheLastVisible)
{
    ShowList();
    SendMouse(list, QEvent::MouseMove, QPoint(10, list->height() + 30), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(list->ItemVisibleIndex(), list->VertAxis()->RolLastVisCel());
    SendMouse(list, QEvent::MouseMove, QPoint(10, -30), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(list->ItemVisibleIndex(), 0);
}

TEST_F(PopupFixture, KeysOfTheEditorDriveTheList)
{
    // The list never has the focus, so its keys arrive through this control: Down, Return and
    // Escape sent to the editor act on the list, while letters pass on as text.
    list->Controller()->SetMasterActionsControl(edit);
    ShowList();
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(list->ItemIndex(), 1);
    QTest::keyClicks(edit, "ab"); // other keys still reach the editor
    EXPECT_EQ(edit->text(), "ab");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(closes, std::vector<bool>{true});
    ShowList();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(closes, (std::vector<bool>{true, false}));
}

TEST_F(PopupFixture, HeightSnapsToWholeItems)
{
    ShowList();
    const int ih = list->ItemHeight();
    const int b = 2 * list->BorderWidth();
    list->SetRowCount(4);
    EXPECT_EQ(list->height(), 4 * ih + b);
    // Heights round down to whole items, but never below one. With items of 20 pixels and 4 for
    // the borders, 54 becomes 44, and a height of 6 becomes 24.
    list->resize(100, ih * 5 / 2 + b);
    EXPECT_EQ(list->height(), 2 * ih + b);
    list->resize(100, ih / 3);
    EXPECT_EQ(list->height(), ih + b);
}

TEST_F(PopupFixture, BorderOfThreeDAndFlatListsAndTheirShadow)
{
    ShowList();
    QImage image(list->size(), QImage::Format_RGB32);
    list->render(&image);
    const QRgb back = ColorToQColor(list->Color(), list->palette()).rgb();
    // The raised edges: dark on the far sides.
    EXPECT_NE(image.pixel(list->width() - 1, list->height() / 2), back);
    EXPECT_NE(image.pixel(list->width() - 2, list->height() / 2), back);
    EXPECT_NE(image.pixel(list->width() / 2, list->height() - 1), back);
    EXPECT_EQ(list->VisibleItemRect(0).topLeft(), QPoint(2, 2));
    EXPECT_FALSE(list->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    list->Controller()->SetDropShadow(false);
    // Changing the window flags of a visible QWidget hides it, so the list has to show itself
    // again for the next check to hold.
    EXPECT_TRUE(list->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_TRUE(list->isVisible()); // the flags changed without closing it

    list->SetFlat(true);
    EXPECT_EQ(list->BorderWidth(), 1);
    list->SetRowCount(2);
    EXPECT_EQ(list->height(), 2 * list->ItemHeight() + 2);
    list->SetBorderStyle(bsNoneVo);
    list->SetRowCount(2);
    EXPECT_EQ(list->height(), 2 * list->ItemHeight());
}

TEST(PopupPlacement, StaysInsideTheWorkArea)
{
    // The work area is passed in, so the expected rectangles do not depend on the screen the test
    // runs on.
    const QRect work(0, 0, 800, 600);
    struct
    {
        QRect anchor;
        QSize size;
        QRect expected;
    } cases[] = {
        {{100, 100, 80, 20}, {120, 100}, {100, 120, 120, 100}}, // below the anchor
        {{100, 550, 80, 20}, {120, 100}, {100, 450, 120, 100}}, // no room below: above
        {{750, 100, 40, 20}, {120, 100}, {680, 120, 120, 100}}, // pushed in from the right
        {{-50, 100, 40, 20}, {120, 100}, {0, 120, 120, 100}},   // and from the left
    };
    // Traced through the cases: 100 + 20 puts the first at 120. In the second, 570 + 100 passes
    // 600, so the top becomes 550 - 100 = 450. In the third, 750 + 120 passes 800, so the left
    // edge becomes 800 - 120 = 680. In the last, -50 is raised to 0.
    for (const auto& c : cases)
        EXPECT_EQ(TPopupWindowControllerVo::PlaceInWorkArea(c.anchor, c.size, work), c.expected);
}

//! The size grip a list box shows (the corner one when its scroll bar shows, else the extra one).
TSizeGripPanelVo* VisibleGrip(TCustomGridVo* grid)
{
    // A grip counts only when it is both visible and active; if neither qualifies the result is
    // null, which callers must check before dragging.
    for (TSizeGripPanelVo* grip : {grid->CornerScrollBarPanel(), grid->ExtraSizeGrip()})
        if (grip->isVisible() && grip->IsActive())
            return grip;
    return nullptr;
}

//! Drags a grip by delta, as the user would.
void DragGrip(TSizeGripPanelVo* grip, QPoint delta)
{
    // Positions are relative to the grip, and SendMouse maps each one to the screen when it is
    // sent. If the grip moves along with the resized list, the release lands further out than the
    // move did, yet the sizes expected by the tests count delta once.
    const QPoint start = grip->rect().center();
    Press(grip, start);
    MoveHeld(grip, start + delta);
    Release(grip, start + delta);
}

//! A pop-up item that stays open when executed, as a check item of a filter list does.
class TStayOpenItem : public TPopupListboxItemVo
{
public:
    int Executed = 0;
    void Execute(TCustomListboxVo*, int, QPoint, Qt::KeyboardModifiers) override { ++Executed; }
    // Returning false is what keeps the list open after a click; Executed then shows that the
    // click did reach the item.
    bool CloseOnExecute(TCustomListboxVo*, int) override { return false; }
};

// The same window and editor as in PopupFixture, but with the list wrapped in a form. Accepted
// texts are collected instead of close results, so a close without a choice shows up as no new
// entry.
class MRUFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.resize(300, 200);
        auto* layout = new QVBoxLayout(&owner);
        edit = new QLineEdit(&owner);
        layout->addWidget(edit);
        layout->addStretch();
        ASSERT_TRUE(ShowFocused(&owner));
        edit->setFocus();
        mru = new TMRUListboxVo(&owner);
        mru->SetMasterActionsControl(edit);
        mru->OnAccept = [this](TMRUListboxVo*, const QString& text) { accepted << text; };
    }
    // The width is fixed at 80 whatever the layout gives the editor, so that the minimum width of
    // the list can be checked exactly.
    QRect Anchor() const { return QRect(edit->mapToGlobal(QPoint(0, 0)), QSize(80, edit->height())); }
    // Item rectangles are in the coordinates of the inner grid, so mouse events built from them
    // must go to Grid() and not to the form.
    QPoint ItemCentre(int visibleIndex) { return mru->Grid()->VisibleItemRect(visibleIndex).center(); }

    QWidget owner;
    QLineEdit* edit = nullptr;
    TMRUListboxVo* mru = nullptr;
    QStringList accepted;
};

TEST_F(MRUFixture, DropsDownSortedAndAcceptsFromTheEditor)
{
    EXPECT_FALSE(mru->isVisible());
    ASSERT_TRUE(mru->DropDown(Anchor(), {"delta", "alpha", "charlie"}, 2, 150));
    EXPECT_TRUE(mru->isVisible());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(mru->Items(), (QStringList{"alpha", "charlie", "delta"}));
    EXPECT_EQ(mru->ItemIndex(), -1);
    EXPECT_EQ(mru->height(), 2 * mru->ItemHeight() + 2 * mru->BorderWidth()); // min(3 texts, 2 rows)
    EXPECT_EQ(mru->width(), 150);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    // The first Down selects alpha and the second charlie, in sorted order rather than in the
    // order the texts were passed.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(accepted, QStringList{"charlie"});
    EXPECT_FALSE(mru->isVisible());

    // The row limit of 7 is cut to the single text, and the requested width of 10 is raised to the
    // anchor's 80.
    ASSERT_TRUE(mru->DropDown(Anchor(), {"x"}, 7, 10)); // one text; as wide as the editor text
    EXPECT_EQ(mru->height(), mru->ItemHeight() + 2 * mru->BorderWidth());
    EXPECT_EQ(mru->width(), 80);
    QTest::keyClick(edit, Qt::Key_Return); // nothing selected: closes without a choice
    EXPECT_FALSE(mru->isVisible());
    EXPECT_EQ(accepted, QStringList{"charlie"});

    mru->DropDown(Anchor(), {"a", "b"}, 7, 10);
    // An empty set of texts returns false and also closes the list that the call before left open.
    EXPECT_FALSE(mru->DropDown(Anchor(), {}, 7, 10)); // nothing matches any more
    EXPECT_FALSE(mru->isVisible());
}

TEST_F(MRUFixture, ReleaseChoosesAndGripResizeIsReported)
{
    std::vector<std::pair<int, int>> resized;
    mru->OnSizeGripResized = [&](TPopupListboxFormVo*, int rows, int width) { resized.push_back({rows, width}); };
    ASSERT_TRUE(mru->DropDown(Anchor(), {"one", "two", "three", "four", "five", "six"}, 3, 120));
    EXPECT_TRUE(resized.empty()); // showing is not a user resize
    TSizeGripPanelVo* grip = VisibleGrip(mru->Grid());
    ASSERT_NE(grip, nullptr);
    const int ih = mru->ItemHeight();
    // Three rows plus one and a half give 4.5, which snaps down to 4, and the width grows from 120
    // to 150. Only the last report is compared, since a drag may send several.
    DragGrip(grip, QPoint(30, ih * 3 / 2)); // one and a half items more
    EXPECT_EQ(mru->height(), 4 * ih + 2 * mru->BorderWidth());
    ASSERT_FALSE(resized.empty());
    EXPECT_EQ(resized.back(), std::make_pair(4, 150));
    EXPECT_TRUE(mru->SizeGripResized());

    SendMouse(mru->Grid(), QEvent::MouseMove, ItemCentre(2), Qt::NoButton, Qt::NoButton);
    Press(mru->Grid(), ItemCentre(2));
    Release(mru->Grid(), ItemCentre(2));
    EXPECT_EQ(accepted, QStringList{"one"}); // sorted: five, four, one, ...
    EXPECT_FALSE(mru->isVisible());
}

TEST_F(PopupFixture, PopupItemThatStaysOpenAndGripSizeRemembered)
{
    TStayOpenItem item;
    list->SetUseItemObjects(true);
    list->AddItem("(check)", &item);
    ShowList();
    // The item is appended after the five fruits, at index 5, but only three rows show. It has to
    // be scrolled into view before its centre is taken, or the click would fall outside the list.
    const int last = list->VisibleCount() - 1;
    list->MakeCellVisible(0, last);
    Press(list, ItemCentre(last));
    Release(list, ItemCentre(last));
    EXPECT_EQ(item.Executed, 1);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(closes.empty());

    TSizeGripPanelVo* grip = VisibleGrip(list);
    ASSERT_NE(grip, nullptr);
    const int ih = list->ItemHeight();
    DragGrip(grip, QPoint(20, ih * 5 / 2)); // two and a half items more
    EXPECT_EQ(list->height(), 5 * ih + 2 * list->BorderWidth());
    EXPECT_TRUE(list->SizeGripResized());
    // 3 + 2.5 rows snap down to 5, and 120 + 20 gives 140. These remembered values win over the
    // 120 and 3 that ShowList passes again after Hide.
    EXPECT_EQ(list->ResizedRowCount(), 5);
    EXPECT_EQ(list->ResizedWidth(), 140);
    list->Hide();
    ShowList(); // asked for 3 rows, shown as the user left it
    EXPECT_EQ(list->height(), 5 * ih + 2 * list->BorderWidth());
    EXPECT_EQ(list->width(), 140);
}

} // namespace
