/*
 * List boxes and pop-up lists: filtering with the selection kept or restored, the empty list,
 * virtual counts, height snapping, hot selection under the pointer, choosing with the mouse or
 * the editor's keys, closing on an outside click, and placement inside the work area.
 */
#include "GridTestSupport.h"

#include "grid/GridToolCtrlsVo.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

const QStringList Fruits{"apple", "banana", "cherry", "apricot", "grape"};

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
    list.ApplyFilter("AP", lsftContainsVo, true); // "apple", "apricot", "grape"
    EXPECT_EQ(list.VisibleCount(), 3);
    list.ClearFilter();
    EXPECT_EQ(list.ItemIndex(), 2);
    list.SetItemIndex(4);
    list.ApplyFilter("AP", lsftContainsVo, false); // case-sensitive: nothing matches
    EXPECT_EQ(list.VisibleCount(), 0);
    EXPECT_EQ(list.RowCount(), 1);
}

TEST(Listbox, EmptyListAndVirtualCount)
{
    TCustomListboxVo list;
    EXPECT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.ItemIndex(), -1);
    try {
        list.SetCount(3);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Can't assign Count when list is not virtual");
    }
    list.SetVirtualItems(true);
    list.SetCount(1'000'000);
    EXPECT_EQ(list.RowCount(), 1'000'000);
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
    EXPECT_EQ(list->height(), 3 * list->ItemHeight());
    EXPECT_TRUE(edit->hasFocus()); // the pop-up never takes the focus
    SendMouse(list, QEvent::MouseMove, ItemCentre(1), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(list->ItemIndex(), 1);
    Press(list, ItemCentre(2));
    Release(list, ItemCentre(2));
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_FALSE(list->isVisible());

    ShowList();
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
    list->SetRowCount(4);
    EXPECT_EQ(list->height(), 4 * ih);
    list->resize(100, ih * 5 / 2);
    EXPECT_EQ(list->height(), 2 * ih);
    list->resize(100, ih / 3);
    EXPECT_EQ(list->height(), ih);
}

TEST(PopupPlacement, StaysInsideTheWorkArea)
{
    const QRect work(0, 0, 800, 600);
    struct { QRect anchor; QSize size; QRect expected; } cases[] = {
        {{100, 100, 80, 20}, {120, 100}, {100, 120, 120, 100}}, // below the anchor
        {{100, 550, 80, 20}, {120, 100}, {100, 450, 120, 100}}, // no room below: above
        {{750, 100, 40, 20}, {120, 100}, {680, 120, 120, 100}}, // pushed in from the right
        {{-50, 100, 40, 20}, {120, 100}, {0, 120, 120, 100}},   // and from the left
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPopupWindowControllerVo::PlaceInWorkArea(c.anchor, c.size, work), c.expected);
}

} // namespace
