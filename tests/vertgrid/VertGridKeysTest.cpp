// The keyboard of the vertical grid: Tab and Enter through the rows and on to the records,
// Ctrl+Delete with its confirmation, Insert, Ctrl+Left/Right, and the tab-controls mode.
#include "VertGridTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace vorlane::test {
namespace {

// Replaces the delete confirmation with a stub, so no dialog blocks a test: each question is
// stored in Questions and answered with Answer. Answer is read at the moment of asking, so a test
// can change its mind halfway.
class VertGridKeys : public VertGridFixture
{
protected:
    void SetUp() override
    {
        VertGridFixture::SetUp();
        // Without this option no inplace editor stands open on the current row, and the tests send
        // their keys to the grid itself.
        Grid->SetOptions(Grid->Options() - TDBVHGridOptions{dgvhAlwaysShowEditor});
        Grid->SetConfirmation([this](QWidget*, const QString& Question) {
            Questions.append(Question);
            return Answer;
        });
    }
    // The Id value tells which record is current; the tests rely on the values 1, 2 and 3 in
    // record order.
    int RecordId() const { return Data.Table.FieldByName("Id")->AsInteger(); }
    void Key(Qt::Key K, Qt::KeyboardModifiers Mods = Qt::NoModifier) { QTest::keyClick(Grid.get(), K, Mods); }

    QStringList Questions;
    // The default answer is a refusal, so a test has to set it before a confirmed delete can go
    // through.
    bool Answer = false;
};

TEST_F(VertGridKeys, TabToNextRowWalksTheRowsThenTheRecords)
{
    Grid->SetOptionsVo(Grid->OptionsVo() + TDBVHGridOptionsVo{dgvhTabToNextRowVo});
    // Key is the last row of the card. The index is taken once and reused for other records,
    // because the rows are the same for each of them.
    const int last = Grid->GridRowOfFieldRow(Row("Key"));
    // Starting one row above the last lets the first Tab stay within the record and the second one
    // cross into the next.
    Grid->SetCurrentFieldRow(Row("Joined"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Grid->Row(), last);
    Key(Qt::Key_Tab);
    EXPECT_EQ(RecordId(), 2) << "past the last row: the next record";
    EXPECT_EQ(Grid->Row(), Grid->GridRowOfFieldRow(Row("Id"))) << "on its first row";
    Key(Qt::Key_Backtab);
    EXPECT_EQ(RecordId(), 1) << "before the first row: the previous record";
    EXPECT_EQ(Grid->Row(), last) << "on its last row";
    // First row of the first record: there is nothing before it, so Shift+Tab must leave both the
    // row and the record as they are.
    Grid->SetCurrentFieldRow(Row("Id"));
    Key(Qt::Key_Backtab);
    EXPECT_EQ(RecordId(), 1) << "never before the first record";
    EXPECT_EQ(Grid->CurrentFieldRow(), Row("Id"));

    // The mirror case at the other end, the last row of the last record.
    Data.Table.Last();
    Grid->SelectGridRow(last);
    Key(Qt::Key_Tab);
    EXPECT_EQ(RecordId(), 3) << "the last record stays";
    EXPECT_EQ(Grid->Row(), last) << "and so does its row: no loop back to the first";
}

TEST_F(VertGridKeys, EnterToNextRowMovesWithinTheRecord)
{
    Grid->SetOptionsVo(Grid->OptionsVo() + TDBVHGridOptionsVo{dgvhEnterToNextRowVo});
    QStringList events;
    // Both handlers write down the row that is current when they run. As the move has already been
    // made, the exit handler sees Name, the row entered, and not Id, the row left; code in
    // OnRowExit cannot read the old row this way.
    Grid->OnRowExit = [&](TCustomDBVertGridVo* G) { events.append("exit " + G->CurrentFieldRow()->FieldName()); };
    Grid->OnRowEnter = [&](TCustomDBVertGridVo* G) { events.append("enter " + G->CurrentFieldRow()->FieldName()); };
    Key(Qt::Key_Return);
    EXPECT_EQ(Grid->CurrentFieldRow(), Row("Name"));
    EXPECT_EQ(events, QStringList({"exit Name", "enter Name"})) << "told after the move";
    // Shift turns Enter round: back from Name to Id, still on record 1.
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Grid->CurrentFieldRow(), Row("Id"));
    EXPECT_EQ(RecordId(), 1);
}

// The record count is followed from step to step: unchanged after a refusal, one less after a
// confirmed delete, two less after a delete without a question, then unchanged again once deleting
// is not allowed.
TEST_F(VertGridKeys, CtrlDeleteAsksAndCancelKeepsTheRecord)
{
    const int before = Data.Table.RecordCount();
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Questions, QStringList({"Delete record?"}));
    EXPECT_EQ(Data.Table.RecordCount(), before);
    Answer = true;
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Data.Table.RecordCount(), before - 1);
    // With record 1 gone, the cursor settles on the one that followed it.
    EXPECT_EQ(RecordId(), 2);

    // Two questions have been asked so far, the refused one and the confirmed one, so a size of 2
    // after this delete proves that no third was put.
    Grid->SetOptions(Grid->Options() - TDBVHGridOptions{dgvhConfirmDelete});
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Questions.size(), 2) << "not asked without dgvhConfirmDelete";
    EXPECT_EQ(Data.Table.RecordCount(), before - 2);
    // Confirmation is still off here, so only the missing alopDeleteVo can hold the record back.
    Grid->SetAllowedOperations(Grid->AllowedOperations() - TDBGridVoAllowedOperations{alopDeleteVo});
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Data.Table.RecordCount(), before - 2) << "delete not allowed";
}

TEST_F(VertGridKeys, InsertAndCtrlArrowsWorkOnTheRecords)
{
    // Ctrl+Right jumps straight to the last record, from 1 to 3 without stopping at 2, and
    // Ctrl+Left jumps back to the first.
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(RecordId(), 3);
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(RecordId(), 1);
    Key(Qt::Key_Insert);
    EXPECT_EQ(Data.Table.State(), dsInsert);
    // The dataset has to be back in browse state, or the last check could not tell that Insert did
    // nothing on the read-only grid.
    Data.Table.Cancel();
    Grid->SetReadOnly(true);
    Key(Qt::Key_Insert);
    EXPECT_EQ(Data.Table.State(), dsBrowse) << "a read-only grid inserts nothing";
}

TEST_F(VertGridKeys, TabControlsModeEntersAtTheEndsAndLeavesPastThem)
{
    QWidget form;
    auto* before = new QLineEdit(&form);
    auto* after = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(before);
    // The grid becomes a child of a form that lives on the stack, while Grid goes on holding it;
    // the end of the test undoes this.
    Grid->setParent(&form);
    layout->addWidget(Grid.get());
    layout->addWidget(after);
    // The two calls chain the order before, grid, after, so Tab reaches the grid from one side and
    // Shift+Tab from the other.
    QWidget::setTabOrder(before, Grid.get());
    QWidget::setTabOrder(Grid.get(), after);
    Grid->SetOptionsVo(Grid->OptionsVo() + TDBVHGridOptionsVo{dgvhTabToNextRowVo, dgvhRowsIsTabControlsVo});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Widgets get keyboard focus only in the active window, so the focus checks have to wait for
    // the activation.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Age lies in the middle. Landing on Id or Key therefore shows that the grid picked the row by
    // the side it was entered from and did not keep the old one.
    Grid->SelectGridRow(Grid->GridRowOfFieldRow(Row("Age")));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(Grid->hasFocus());
    EXPECT_EQ(Grid->CurrentFieldRow(), Row("Id")) << "entered from before: the first row";
    after->setFocus();
    QTest::keyClick(after, Qt::Key_Backtab);
    // Focus may sit on a child widget of the grid instead of the grid itself, and either counts as
    // being inside.
    EXPECT_TRUE(Grid->hasFocus() || Grid->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(Grid->CurrentFieldRow(), Row("Key")) << "entered from after: the last row";
    // The key goes to whichever widget has the focus now. With dgvhTabToNextRowVo alone, Tab on
    // the last row would go on to record 2; dgvhRowsIsTabControlsVo makes it leave the grid
    // instead.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after) << "past the last row: the next control";
    EXPECT_EQ(RecordId(), 1) << "the record stays";
    // A form deletes its children when it is destroyed. The grid is detached first, or it would be
    // deleted there and again by Grid.
    Grid->setParent(nullptr);
}

} // namespace
} // namespace vorlane::test

namespace vorlane::test {
namespace {

using VertGridRowMoving = VertGridFixture;

TEST_F(VertGridRowMoving, DraggingALabelMovesItsRowAndTheOrderStays)
{
    Grid->SetOptions(Grid->Options() + TDBVHGridOptions{dgvhRowMove});
    Grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    // Neither value is a valid row index, so the checks fail if OnRowMoved is not raised.
    int fromIndex = -1, toIndex = -1;
    Grid->OnRowMoved = [&](TCustomDBVertGridVo*, int From, int To) {
        fromIndex = From;
        toIndex = To;
    };
    // Presses on the middle of one label, moves to the middle of another and releases there. The
    // rectangles are worked out on every call, so the helper still hits the right labels after
    // rows have changed places.
    auto drag = [this](const char* From, const char* To) {
        const QPoint start = Grid->CellRect(0, Grid->GridRowOfFieldRow(Row(From))).center();
        const QPoint end = Grid->CellRect(0, Grid->GridRowOfFieldRow(Row(To))).center();
        QTest::mousePress(Grid.get(), Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(Grid.get(), end);
        QTest::mouseRelease(Grid.get(), Qt::LeftButton, Qt::NoModifier, end);
    };
    drag("Age", "Id");
    EXPECT_EQ(Card().mid(0, 3), QStringList({"Age", "Id", "Name"}));
    // Age was the third row and is now the first, so the event reports 2 and 0, both counted from
    // zero.
    EXPECT_EQ(fromIndex, 2);
    EXPECT_EQ(toIndex, 0);
    EXPECT_EQ(Data.Table.FieldByName("Age")->Index(), 2) << "the dataset keeps its field order";
    Data.Table.Next();
    EXPECT_EQ(Card().mid(0, 3), QStringList({"Age", "Id", "Name"})) << "a layout keeps the move";

    UseCategories(cgtFieldRowCategoryNameVo);
    // This option is what allows a drop to change the category of a row.
    Grid->RowCategories()->SetRowMoveOptions({crmoFieldRowMoveToOtherCategoryVo});
    Row("Id")->SetCategoryName(QStringLiteral("Keys"));
    // A collapsed category keeps its rows out of the card, and a row outside the card has no label
    // to drag or to drop on.
    Grid->RowCategories()->CategoriesTree()->ExpandAll();
    drag("Name", "Id");
    EXPECT_EQ(Row("Name")->CategoryName(), QStringLiteral("Keys")) << "dropped into another category";
}

} // namespace
} // namespace vorlane::test
