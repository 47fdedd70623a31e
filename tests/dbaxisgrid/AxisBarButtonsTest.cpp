// The buttons of bars: the main button and its ButtonStyle view, the editor buttons' events and
// default actions, cell buttons (layout, drawing, mouse, shortcut) and the place boxes.
#include "AxisGridTestSupport.h"

#include "dbaxisgrid/DBAxisGridVoCenter.h"
#include "editors/MRUListVo.h"
#include "platform/core/Streams.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTest>

namespace vorlane::test {
namespace {

// Gives each test its own in-memory table and a grid connected to it, so edits in one test do not
// reach the next.
class AxisBarButtons : public ::testing::Test
{
protected:
    void SetUp() override { Grid.SetDataSource(Data.Source.get()); }
    TAxisBarVo* Bar(const char* Name) { return Grid.Bar(QString::fromLatin1(Name)); }
    // The grid's column number is the bar's place among the visible bars, not its index in the
    // whole collection.
    int ColOf(TAxisBarVo* B) { return Grid.VisibleAxisBars().IndexOf(B); }

    // Declared before the grid because members are destroyed in reverse order: the grid goes
    // first, while the data source it is connected to still exists.
    TPeopleData Data{TBackendVo::MemTable};
    TTestAxisGrid Grid;
};

//! A behaviour object whose dialogs answer without showing anything.
struct TScriptedCenter : TDBAxisGridVoCenter
{
    QString MemoResult;
    QImage PictureResult;
    int MemoCalls = 0;
    bool ExecuteMemoEditor(QWidget*, TAxisBarVo*, QString& Text, bool ReadOnly) override
    {
        // Counted before the read-only check, so a call that merely shows the text is counted as
        // well.
        ++MemoCalls;
        // Returning false stands for a dialog closed without accepting; Text stays as it came in.
        if (ReadOnly)
            return false;
        Text = MemoResult;
        return true;
    }
    bool ExecutePictureEditor(QWidget*, TAxisBarVo*, QImage& Picture, bool) override
    {
        Picture = PictureResult;
        return true;
    }
};

// Installs the scripted object for the length of a scope. Ownership passes to the unique_ptr, and
// the plain pointer stays for setting answers and reading counts. It must not be used after the
// destructor, which also runs when an assertion leaves the test early.
class TCenterScope
{
public:
    TCenterScope() : Center(new TScriptedCenter)
    {
        SetDBAxisGridVoCenter(std::unique_ptr<TDBAxisGridVoCenter>(Center));
    }
    ~TCenterScope() { ResetDBAxisGridVoCenter(); }
    TScriptedCenter* Center;
};

TEST_F(AxisBarButtons, TheMainButtonShowsByBarKindUntilItsStyleIsSet)
{
    TAxisBarVo* code = Bar("Code");
    EXPECT_EQ(code->ButtonStyle(), cbsAuto);
    EXPECT_FALSE(code->EditButtonVisible()) << "a plain text bar";
    // With the automatic style the button depends on the bar: it shows when there is a list to
    // choose from and the bar can be written.
    code->PickList()->SetStringList({"Y", "N"});
    EXPECT_TRUE(code->EditButtonVisible()) << "a writable pick list";
    code->SetReadOnly(true);
    EXPECT_FALSE(code->EditButtonVisible()) << "a read-only pick list";
    code->ResetReadOnly();
    TAxisBarVo* name = Bar("Name");
    name->EditButton()->DropDownFormParams()->SetDropDownFormClassName(QStringLiteral("TSomeFormVo"));
    EXPECT_TRUE(name->EditButtonVisible()) << "a drop-down form";

    const struct
    {
        // Each bar style maps to a style of the button itself. With cbsNone there is no visible
        // button, so its ButtonStyle entry is not compared.
        TCellButtonStyleVo Style;
        bool Visible;
        TEditButtonStyleVo ButtonStyle;
    } cases[] = {
        {cbsNone, false, ebsDropDownVo},      {cbsEllipsis, true, ebsEllipsisVo},
        {cbsUpDown, true, ebsUpDownVo},       {cbsAltDropDown, true, ebsAltDropDownVo},
        {cbsAltUpDown, true, ebsAltUpDownVo}, {cbsDropDown, true, ebsDropDownVo},
    };
    for (const auto& c : cases) {
        code->SetButtonStyle(c.Style);
        EXPECT_EQ(code->ButtonStyle(), c.Style);
        EXPECT_EQ(code->EditButtonVisible(), c.Visible) << c.Style;
        if (c.Visible) {
            EXPECT_EQ(code->EditButton()->Style(), c.ButtonStyle) << c.Style;
        }
    }
    // Back to automatic, the button shows because the pick list set above is still there.
    code->SetButtonStyle(cbsAuto);
    EXPECT_EQ(code->ButtonStyle(), cbsAuto);
    EXPECT_TRUE(code->EditButtonVisible());
    code->EditButton()->SetVisible(false); // setting the button itself sets the visibility too
    EXPECT_EQ(code->ButtonStyle(), cbsNone);
    EXPECT_GT(name->EditButtonWidth(), 0);
    // A hidden button takes no room in the cell.
    EXPECT_EQ(code->EditButtonWidth(), 0);

    // The style is streamed with the bar.
    Grid.AxisBars()->SetState(csCustomized);
    Grid.AxisBars()->Items(5)->SetButtonStyle(cbsUpDown);
    TBytesStream stream;
    Grid.AxisBars()->SaveToStream(&stream, true);
    TTestAxisGrid other;
    other.SetDataSource(Data.Source.get());
    // Writing left the position at the end, so loading has to start from 0 again.
    stream.SetPosition(0);
    other.AxisBars()->LoadFromStream(&stream);
    EXPECT_EQ(other.AxisBars()->Items(5)->ButtonStyle(), cbsUpDown);
    // The bar at index 1 is still automatic: the loaded style went to the bar it was saved for and
    // not to this one.
    EXPECT_EQ(other.AxisBars()->Items(1)->ButtonStyle(), cbsAuto);
}

TEST_F(AxisBarButtons, UpDownButtonsStepAndListsStepBackwardsForUp)
{
    TAxisBarVo* qty = Bar("Qty");
    qty->SetButtonStyle(cbsUpDown);
    // Record 2 has no quantity. The first step up from Null gives 0, not 1, and the step down
    // after it gives -1.
    Data.Goto(2); // Null
    bool repeat = true;
    // The true argument means the upper half of the button; the calls with false step down.
    Grid.EditButtonDown(qty, qty->EditButton(), nullptr, true, repeat);
    EXPECT_EQ(Data.Field("Qty")->Value(), Variant(0));
    Grid.EditButtonDown(qty, qty->EditButton(), nullptr, false, repeat);
    EXPECT_EQ(Data.Field("Qty")->Value(), Variant(-1));
    TAxisBarVo* code = Bar("Code");
    code->PickList()->SetStringList({"a", "b", "c"});
    code->SetButtonStyle(cbsUpDown);
    Data.Field("Code")->SetAsString(QStringLiteral("b"));
    // Lists run the other way from numbers: up from "b" at index 1 goes to "a" at index 0.
    Grid.EditButtonDown(code, code->EditButton(), nullptr, true, repeat);
    EXPECT_EQ(Data.Field("Code")->AsString(), QStringLiteral("a")) << "up is the previous entry";
    int downs = 0;
    // The last reference tells the grid whether the press is dealt with. When it is set, the
    // built-in step is left out and the quantity stays at -1.
    qty->OnEditButtonDown = [&](TAxisBarVo*, bool, bool&, bool& Handled) {
        ++downs;
        Handled = true;
    };
    Grid.EditButtonDown(qty, qty->EditButton(), nullptr, true, repeat);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(Data.Field("Qty")->Value(), Variant(-1)) << "a handled press steps nothing";
    // Drops the changes that were made but not posted.
    Data.People->Cancel();
}

TEST_F(AxisBarButtons, ClicksRunHandlersThenTheDefaultAction)
{
    TCenterScope scope;
    scope.Center->MemoResult = QStringLiteral("long\ntext");
    TAxisBarVo* name = Bar("Name");
    name->SetButtonStyle(cbsEllipsis);
    int barClicks = 0;
    name->OnEditButtonClick = [&](TAxisBarVo*, bool& Handled) {
        ++barClicks;
        Handled = true;
    };
    // The bar's handler runs first, and by setting Handled it keeps the memo editor from being
    // called.
    Grid.EditButtonClick(name, name->EditButton(), nullptr);
    EXPECT_EQ(barClicks, 1);
    EXPECT_EQ(scope.Center->MemoCalls, 0) << "handled by the bar";
    name->OnEditButtonClick = nullptr;
    // With no handler the default action opens the memo editor and writes the accepted text to the
    // field. Storing the record is left to the caller, hence the Post below.
    Grid.EditButtonClick(name, name->EditButton(), nullptr);
    EXPECT_EQ(scope.Center->MemoCalls, 1);
    EXPECT_EQ(Data.Field("Name")->AsString(), QStringLiteral("long\ntext"));
    Data.People->Post();

    Grid.SetReadOnly(true);
    // The editor is still called, but as read-only, and returns false. The state check means
    // something because the earlier edit was posted; otherwise the dataset would still be editing.
    Grid.EditButtonClick(name, name->EditButton(), nullptr);
    EXPECT_EQ(Data.People->State(), dsBrowse) << "a read-only bar only shows the text";
    Grid.SetReadOnly(false);

    // Graphic drawing is turned on so that the blob bar is handled as a picture and its button
    // leads to the picture editor.
    Grid.SetDrawGraphicData(true);
    TAxisBarVo* pic = Bar("Pic");
    pic->SetButtonStyle(cbsEllipsis);
    scope.Center->PictureResult = QImage(5, 5, QImage::Format_RGB32);
    scope.Center->PictureResult.fill(Qt::red);
    Grid.EditButtonClick(pic, pic->EditButton(), nullptr);
    EXPECT_EQ(pic->GetPictureFromBlobField().Image.size(), QSize(5, 5));
    Data.People->Cancel();

    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    TAxisBarVisibleEditButtonVo* extra = name->EditButtons()->Add();
    extra->SetDropdownMenu(&menu);
    bool repeat = false;
    Grid.show();
    // A button with a menu opens it on the press, without waiting for the release.
    Grid.EditButtonDown(name, extra, nullptr, true, repeat);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    // The total is the main button plus the added one, which has no width of its own and so takes
    // the standard width.
    EXPECT_EQ(name->EditButtonsWidth(), name->EditButtonWidth() + EditButtonWidthVo(0, false));
}

TEST_F(AxisBarButtons, CellButtonsSitAtTheirSidesOfEveryCell)
{
    TAxisBarVo* name = Bar("Name");
    TCellButtonVo* left = name->CellButtons()->Add();
    left->SetHorzPlacement(ebhpLeftVo);
    left->SetWidth(10);
    // No side is set here: the default is the right, as the right margin of 12 shows.
    TCellButtonVo* right = name->CellButtons()->Add();
    right->SetWidth(12);
    EXPECT_EQ(name->GetCellEditorLeftMargin(), 10);
    EXPECT_EQ(name->GetCellEditorRightMargin(), 12);
    const QRect cell(100, 20, 80, 20);
    TInCellPlaceBoxVo box(cell);
    Grid.LayoutCellButtons(name, cell, box);
    ASSERT_EQ(box.ChildCount(), 2);
    // A cell more than 1.5 button widths high gets square buttons, centred.
    EXPECT_EQ(box.Child(0)->AreaRect(), QRect(100, 25, 10, 10));
    // The right button starts at 180 - 12 = 168, and its top is 20 + (20 - 12) / 2 = 24. The cell
    // height of 20 is above 1.5 * 12 = 18, so it is square.
    EXPECT_EQ(box.Child(1)->AreaRect(), QRect(168, 24, 12, 12));
    EXPECT_EQ(box.GetChildAtPos(QPoint(105, 30))->Control(), left);
    // Column 140 lies between the left button, which ends at 109, and the right one, which starts
    // at 168, so no child is hit.
    EXPECT_EQ(box.GetChildAtPos(QPoint(140, 30)), nullptr);
    EXPECT_EQ(box.FindChildBoxByControl(right), box.Child(1));

    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRect content = Grid.DrawCellButtons(painter, name, {1, 1}, {1, 1}, cell);
    painter.end();
    // What remains for the text: it starts at 100 + 10 and is 80 - 10 - 12 = 58 wide, with the
    // full height of the cell.
    EXPECT_EQ(content, QRect(110, 20, 58, 20));
    EXPECT_NE(image.pixelColor(104, 30), QColor(Qt::white)) << "the left button is drawn";
    EXPECT_EQ(image.pixelColor(140, 30), QColor(Qt::white)) << "the text area is left alone";
}

TEST_F(AxisBarButtons, CellButtonsClickOnPressAndReleaseOverThemAndByShortcut)
{
    Grid.show();
    // Mouse and key events below need a window that is really shown and laid out, so nothing goes
    // on before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    TAxisBarVo* name = Bar("Name");
    TCellButtonVo* button = name->CellButtons()->Add();
    button->SetWidth(14);
    button->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_B));
    int clicks = 0;
    int downs = 0;
    button->OnClick = [&](TEditButtonVo*, bool&) { ++clicks; };
    // Runs on the press, when Pressed is already set. The point is relative to the button and not
    // to the grid.
    button->OnMouseDown = [&](TCustomDBAxisGridVo*, TAxisBarVo* B, TCellButtonVo*, Qt::MouseButton,
                              Qt::KeyboardModifiers, QPoint InButton, TCellButtonMouseParamsVo& P, bool&) {
        EXPECT_EQ(B, name);
        EXPECT_TRUE(P.Pressed);
        EXPECT_GE(InButton.x(), 0);
        ++downs;
    };
    const QRect cell = Grid.CellRect(ColOf(name), 1);
    // Five pixels in from the cell's right edge, well inside a button 14 pixels wide.
    const QPoint onButton(cell.right() - 5, cell.center().y());
    QTest::mouseClick(&Grid, Qt::LeftButton, {}, onButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);
    QTest::mousePress(&Grid, Qt::LeftButton, {}, onButton);
    // A click needs press and release over the same button. Here the release lands at the cell's
    // left end, so the count stays at 1.
    QTest::mouseRelease(&Grid, Qt::LeftButton, {}, QPoint(cell.left() + 3, cell.center().y()));
    EXPECT_EQ(clicks, 1) << "released beside the button";
    // Asked for the state of the button in a given cell; the reference may be changed to false,
    // and the click is then ignored.
    button->OnGetEnabledState = [](TCustomDBAxisGridVo*, TAxisBarVo*, TCellButtonVo*, bool& Enabled) {
        Enabled = false;
    };
    QTest::mouseClick(&Grid, Qt::LeftButton, {}, onButton);
    EXPECT_EQ(clicks, 1) << "disabled";
    button->OnGetEnabledState = nullptr;
    // The shortcut is pressed with the button's own bar as the current column and the grid
    // focused. The count goes from the one mouse click to 2.
    Grid.SetCol(ColOf(name));
    Grid.setFocus();
    QTest::keyClick(&Grid, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(clicks, 2);
}

TEST(CellPlaceBoxVisibleList, BuildsBoxesOnDemandUntilInvalidated)
{
    int builds = 0;
    // The list calls this only when a box is asked for that it does not hold yet, so the counter
    // tells building from reuse.
    TCellPlaceBoxVisibleListVo list([&](int Col, int Row, TInCellPlaceBoxVo& Box) {
        ++builds;
        Box.SetAreaRect(QRect(Col * 10, Row * 10, 10, 10));
    });
    list.SetSize(3, 2);
    EXPECT_EQ(list.Box(2, 1)->AreaRect(), QRect(20, 10, 10, 10));
    EXPECT_EQ(list.Box(2, 1)->AreaRect(), QRect(20, 10, 10, 10));
    EXPECT_EQ(builds, 1);
    // Columns run from 0 to 2 after SetSize(3, 2). An index outside gives null and builds nothing.
    EXPECT_EQ(list.Box(3, 0), nullptr);
    EXPECT_EQ(list.Box(-1, 0), nullptr);
    list.Invalidate();
    // Invalidate builds nothing by itself; this request does, and brings the counter to 2.
    list.Box(2, 1);
    EXPECT_EQ(builds, 2);
}

TEST_F(AxisBarButtons, TheMostRecentTextsCollectWhatTheEditorWrites)
{
    TAxisBarVo* name = Bar("Name");
    name->MRUList()->SetActive(true);
    // Keeps the in-place editor shown in the current cell, which the first half of the test
    // depends on.
    Grid.SetOptions(Grid.Options() + TGridOptionsVo{goAlwaysShowEditorVo});
    Grid.SetCol(ColOf(name));
    Grid.show();
    Grid.ShowInplaceEditor();
    ASSERT_TRUE(Grid.InplaceEditorVisible());
    name->CanModify(true);
    // Written while the editor is visible, so the text counts as coming from it and enters the
    // list.
    name->SetValueAsText(QStringLiteral("Newer"));
    EXPECT_EQ(name->MRUList()->Items()->ToStringList(), QStringList{"Newer"});
    Grid.HideInplaceEditor();
    // The same call with the editor hidden leaves the list alone, so values set by code do not
    // fill it.
    name->SetValueAsText(QStringLiteral("Hidden"));
    EXPECT_EQ(name->MRUList()->Items()->Count(), 1) << "only texts the editor wrote";
    Data.People->Cancel();
}

} // namespace
} // namespace vorlane::test
