/*
 * The data-aware edit: label placement for every position, the label following its control,
 * showing and writing the field, keys discarded when the record cannot be edited, the mask
 * check on posting, the key rules, the placeholder, buttons with drop-down forms and menus, the
 * list of recent texts, and the unbound edit's value.
 */
#include "EditorsTestSupport.h"

#include "drivers/DynVarsVo.h"
#include "editors/DBCtrlsVo.h"
#include "grid/GridToolCtrlsVo.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

TEST(ControlLabelLocation, PlacesTheLabelForEveryPosition)
{
    // The control covers x 100 to 219 and y 20 to 40. With the default spacing of 3, a label 50
    // wide on the left starts at 100 - 3 - 50 = 47, and centred it starts at 20 + (21 - 13) / 2 =
    // 24.
    const QRect Control(100, 20, 120, 21);
    const int W = 50, H = 13, Baseline = 15;
    struct Case
    {
        TLabelPositionVo Pos;
        TSpacingBoundVo Bound;
        int Offset;
        QPoint Expected;
    };
    // Offset moves the label along the control's side: 5 turns x 100 into 105 below it, 2 turns y
    // 20 into 22 beside it. The far bound adds the label's own size to the near result, so x 47
    // becomes 97 and y 44 becomes 57.
    const Case Cases[] = {
        {lpLeftCenterVo, sbNearBoundVo, 0, {47, 24}},  {lpAboveLeftVo, sbNearBoundVo, 0, {100, 4}},
        {lpAboveCenterVo, sbNearBoundVo, 0, {135, 4}}, {lpAboveRightVo, sbNearBoundVo, 0, {170, 4}},
        {lpBelowLeftVo, sbNearBoundVo, 5, {105, 44}},  {lpBelowCenterVo, sbNearBoundVo, 0, {135, 44}},
        {lpBelowRightVo, sbFarBoundVo, 0, {170, 57}},  {lpAboveLeftVo, sbFarBoundVo, 0, {100, 17}},
        {lpLeftTopVo, sbNearBoundVo, 2, {47, 22}},     {lpLeftTextBaselineVo, sbNearBoundVo, 0, {47, 22}},
        {lpLeftBottomVo, sbNearBoundVo, 0, {47, 28}},  {lpLeftCenterVo, sbFarBoundVo, 0, {97, 24}},
        {lpRightTopVo, sbNearBoundVo, 0, {223, 20}},   {lpRightTextBaselineVo, sbNearBoundVo, 1, {223, 23}},
        {lpRightCenterVo, sbFarBoundVo, 0, {273, 24}}, {lpRightBottomVo, sbNearBoundVo, 0, {223, 28}},
    };
    for (const Case& C : Cases) {
        TControlLabelLocationVo L;
        L.SetPosition(C.Pos);
        L.SetLabelSpacingBound(C.Bound);
        L.SetOffset(C.Offset);
        EXPECT_EQ(L.CalcLabelPosForControl(W, H, Control, Baseline), C.Expected) << "position " << C.Pos;
    }
}

TEST(ControlLabel, FollowsItsControlAndFocusesItOnClick)
{
    QWidget Form;
    Form.resize(400, 200);
    auto* Edit = new TDBEditVo(&Form);
    Edit->setGeometry(100, 20, 120, 21);
    Edit->ControlLabel()->SetCaption("&Name");
    Edit->ControlLabelLocation()->SetPosition(lpLeftCenterVo);
    EXPECT_FALSE(Edit->ControlLabel()->isVisibleTo(&Form)) << "hidden until made visible";
    Edit->ControlLabel()->SetVisible(true);
    Form.show();
    TControlLabelVo* Label = Edit->ControlLabel();
    ASSERT_TRUE(Label->isVisible());
    // The label is a child of the form and not of the edit, as it lies outside the edit's
    // rectangle and would be clipped there.
    EXPECT_EQ(Label->parentWidget(), &Form);
    // QRect::right() is the last pixel inside, hence the + 1; the 3 is the default spacing between
    // label and control.
    EXPECT_EQ(Label->geometry().right() + 1 + 3, 100);
    Edit->move(150, 60);
    EXPECT_EQ(Label->geometry().right() + 1 + 3, 150);
    EXPECT_EQ(Label->y(), 60 + (21 - Label->height()) / 2);
    Edit->hide();
    EXPECT_FALSE(Label->isVisible());
    Edit->show();
    EXPECT_TRUE(Label->isVisible());
    // The form lives on and is the label's parent, so Qt would not delete the label here. The edit
    // has to take it along.
    delete Edit;
    EXPECT_TRUE(Form.findChildren<TControlLabelVo*>().isEmpty()) << "the label goes with its control";
}

// The edit is bound to the Name column of a small table whose first two rows are Ann and Bob. The
// members are destroyed in reverse order, so the edit goes before the source and the table it is
// bound to.
struct BoundFixture : ::testing::Test
{
    std::unique_ptr<TMemTableVo> Table = MakeTowns();
    TDataSource Source;
    TDBEditVo Edit;

    void SetUp() override
    {
        Source.SetDataSet(Table.get());
        Edit.SetDataSource(&Source);
        Edit.SetDataField("Name");
    }
    // Asked for on each use and not stored, because SetWordWrap exchanges the inner editor that
    // receives the keys.
    QWidget* Editor() { return Edit.Editor(); }
};

TEST_F(BoundFixture, ShowsTheFieldAndWritesTypedTextWhenPosted)
{
    EXPECT_EQ(Edit.Text(), "Ann");
    Table->Next();
    EXPECT_EQ(Edit.Text(), "Bob");
    // The caret must stand behind "Bob" for the typed "by" to give "Bobby".
    QTest::keyClick(Editor(), Qt::Key_End);
    QTest::keyClicks(Editor(), "by");
    EXPECT_EQ(Table->State(), dsEdit) << "typing put the record into edit mode";
    EXPECT_TRUE(Edit.Modified());
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Bob") << "not written before the record is";
    // Post makes the edit hand over its pending text first; nothing in the test writes the field
    // directly.
    Table->Post();
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Bobby");
    EXPECT_FALSE(Edit.Modified());
}

TEST_F(BoundFixture, KeysAreDiscardedWhenTheRecordCannotBeEdited)
{
    // Without AutoEdit a key may not start editing, so in browse state it has to be swallowed
    // before it alters the text.
    Source.SetAutoEdit(false);
    QTest::keyClick(Editor(), Qt::Key_End);
    for (int Key : {int(Qt::Key_X), int(Qt::Key_Backspace), int(Qt::Key_Delete)})
        QTest::keyClick(Editor(), Qt::Key(Key));
    // Shift+Insert pastes, so it changes the text without typing a character and needs the same
    // check.
    QTest::keyClick(Editor(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Edit.Text(), "Ann");
    EXPECT_EQ(Table->State(), dsBrowse);
    // Once the program itself starts the edit, the same keys work again.
    Table->Edit();
    QTest::keyClick(Editor(), Qt::Key_End);
    QTest::keyClick(Editor(), Qt::Key_Backspace);
    EXPECT_EQ(Edit.Text(), "An");
    Table->Cancel();
    EXPECT_EQ(Edit.Text(), "Ann");
}

TEST_F(BoundFixture, ReadOnlyAndAFailingEditKeepTheText)
{
    Edit.SetReadOnly(true);
    QTest::keyClicks(Editor(), "zz");
    EXPECT_EQ(Edit.Text(), "Ann");
    EXPECT_EQ(Table->State(), dsBrowse);
    Edit.SetReadOnly(false);
    Table->BeforeEdit = [](TDataSet*) { throw EDatabaseError(QStringLiteral("locked")); };
    // Collects the errors that are reported to the user. It has to exist before the key is
    // pressed, since the exception from BeforeEdit is reported and does not come out of keyClick.
    TReportedErrorsVo Errors;
    QTest::keyClick(Editor(), Qt::Key_Delete);
    EXPECT_EQ(Edit.Text(), "Ann");
    EXPECT_EQ(Errors.Messages, QStringList{"locked"});
    Table->BeforeEdit = nullptr;
}

TEST_F(BoundFixture, AMaskedValueThatDoesNotFitStopsThePostAndLeavesTheField)
{
    Edit.SetDataField("City");
    // The mask has six places, each needing a letter, the first in upper case and the rest in
    // lower case. "Arden" fills five, and the sixth shows the blank sign.
    Edit.SetEditMask(">L<LLLLL;1;_");
    EXPECT_EQ(Edit.EditText(), "Arden_");
    Table->Edit();
    Edit.SetText("Xy");
    EXPECT_EQ(Edit.EditText(), "Xy____");
    // Positions count from 0: "Xy" fills places 0 and 1, so 2 is the first that lacks a letter.
    // The exception below carries the same position.
    EXPECT_EQ(Edit.LineEditor()->Mask().Validate(Edit.EditText()), 2);
    try {
        Table->Post();
        ADD_FAILURE() << "posted";
    } catch (const EDBEditError& E) {
        EXPECT_EQ(E.Position(), 2);
        EXPECT_EQ(E.Message(), QString::fromLatin1(SMaskEditErr));
    }
    // The failed post leaves the record in edit state with its old field value, so the user can
    // correct the text and post again.
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_EQ(Table->FieldByName("City")->AsString(), "Arden");
    Edit.SetText("Xylofo");
    Table->Post();
    EXPECT_EQ(Table->FieldByName("City")->AsString(), "Xylofo");
    Table->Edit();
    Edit.SetText("");
    Table->Post();
    EXPECT_TRUE(Table->FieldByName("City")->IsNull()) << "an empty mask clears the field";
}

TEST_F(BoundFixture, KeyRulesShortcutsSelectAllAndEscape)
{
    TEditButtonVo* B = Edit.EditButtons()->Add();
    B->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    int Clicks = 0;
    B->OnClick = [&](TEditButtonVo*, bool&) { ++Clicks; };
    QTest::keyClick(Editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Clicks, 1);
    // With the whole text selected, the typed "Zed" replaces "Ann" instead of being added to it.
    QTest::keyClick(Editor(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Edit.LineEditor()->selectedText(), "Ann");
    QTest::keyClicks(Editor(), "Zed");
    EXPECT_EQ(Edit.Text(), "Zed");
    // Escape takes the text back from the field, which still holds "Ann" because nothing was
    // posted.
    QTest::keyClick(Editor(), Qt::Key_Escape);
    EXPECT_EQ(Edit.Text(), "Ann");
    EXPECT_FALSE(Edit.Modified());
    // Alt+Down clicks the default-action button.
    Edit.EditButton()->SetVisible(true);
    int MainClicks = 0;
    Edit.EditButton()->OnClick = [&](TEditButtonVo*, bool&) { ++MainClicks; };
    QTest::keyClick(Editor(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(MainClicks, 1);
    EXPECT_EQ(Edit.GetFirstDefaultActionEditButton(), Edit.EditButton());
}

TEST_F(BoundFixture, ButtonsSitAtTheRightOfTheEditor)
{
    Edit.resize(150, 24);
    Edit.EditButton()->SetVisible(true);
    // This button is added to the main one, so the box holds two; each is as wide as a scroll bar.
    Edit.EditButtons()->Add()->SetStyle(ebsEllipsisVo);
    const QRect Inner = Edit.InnerRect();
    TEditButtonsBoxVo* Box = Edit.ButtonsBox();
    EXPECT_EQ(Box->ButtonControlCount(), 2);
    EXPECT_EQ(Box->geometry().right(), Inner.right());
    EXPECT_EQ(Editor()->geometry().right() + 1, Box->geometry().left());
    EXPECT_EQ(Box->ButtonsWidth(), 2 * ScrollBarWidthVo());
    // Hiding a button must narrow the box and let the editor grow to meet it, without a gap or an
    // overlap.
    Edit.EditButton()->SetVisible(false);
    EXPECT_EQ(Box->ButtonsWidth(), ScrollBarWidthVo());
    EXPECT_EQ(Editor()->geometry().right() + 1, Box->geometry().left());
}

TEST(DBEditPlaceholder, PaintedWhileEmptyOnly)
{
    struct Case
    {
        QString Mask;
        QString Text;
        bool Painted;
    };
    // With the mask set, the editor shows brackets and blank signs even when nothing was typed.
    // The third case requires that this still counts as empty.
    const Case Cases[] = {
        {"", "", true},
        {"", "x", false},
        {"(999) 000-0000;0;_", "", true},
        {"(999) 000-0000;0;_", "5", false},
    };
    for (const Case& C : Cases) {
        TDBEditVo Edit;
        Edit.resize(160, 24);
        Edit.SetEditMask(C.Mask);
        Edit.SetText(C.Text);
        Edit.EmptyDataInfo()->SetColor(clYellow);
        Edit.EmptyDataInfo()->SetText("enter a value");
        const QImage Image = Render(&Edit);
        // The probe lies near the top right corner of the editor, away from text that starts at
        // the left, so it shows the background colour.
        const QPoint Probe = Edit.Editor()->geometry().topLeft() + QPoint(Edit.Editor()->width() - 3, 3);
        EXPECT_EQ(QColor(Image.pixel(Probe)) == QColor(Qt::yellow), C.Painted)
            << C.Mask.toStdString() << " / " << C.Text.toStdString();
    }
    TDBEditVo Plain;
    Plain.resize(160, 24);
    EXPECT_FALSE(Plain.EmptyDataInfo()->Showing(true)) << "nothing set: nothing shown";
}

TEST(DBEditUnbound, ValueIsTheTextAndUndoRestoresIt)
{
    TDBEditVo Edit;
    EXPECT_TRUE(Edit.Value().IsNull());
    Edit.SetText("first");
    EXPECT_EQ(Edit.Value().AsString(), "first");
    QTest::keyClicks(Edit.Editor(), "!");
    EXPECT_EQ(Edit.Text(), "first!");
    EXPECT_TRUE(Edit.Modified());
    // Undo goes back to the text last set by the program and not to an empty edit.
    Edit.Undo();
    EXPECT_EQ(Edit.Text(), "first");
    Edit.SetValue(Variant(42));
    EXPECT_EQ(Edit.Text(), "42");
    Edit.SetValue(Null());
    EXPECT_TRUE(Edit.IsEmpty());
    Edit.MRUList()->SetAutoAdd(true);
    Edit.SetText("kept");
    QTest::keyClicks(Edit.Editor(), "x");
    // Taking over the text is the moment it enters the recent list. "kept" was only set by the
    // program and does not get an entry of its own.
    Edit.UpdateData();
    EXPECT_EQ(Edit.MRUList()->Items()->ToStringList(), QStringList{"keptx"});
}

//! A non-modal form that closes when told to.
class TPickFormVo : public QWidget, public IDropDownFormVo
{
public:
    QWidget* FormWidget() override { return this; }
    // The modal way is not used in this test, so it just reports that nothing was accepted.
    bool Execute(QWidget*, QWidget*, TDynVarsVo*, TDropDownAlign) override { return false; }
    void ExecuteNomodal(const QRect&, QWidget*, TDropDownFormCallbackProcVo Callback, TDropDownFormSysParamsVo* Sys,
                        TDynVarsVo* Vars, TDropDownAlign) override
    {
        // Close stands in for the user's choice. The value is stored in Vars before Callback runs,
        // because the callback reads the results from there. Sys and Vars are kept as bare
        // pointers, so the caller must keep them alive until then.
        Close = [this, Callback, Sys, Vars](bool Ok, const QString& City) {
            if (Ok)
                Vars->GetDynVar("City")->SetValue(Variant(City));
            const auto Call = std::exchange(Close, nullptr); // keeps this closure alive
            Callback(this, Ok, Sys, Vars);
        };
    }
    // Close is set exactly while the form is open. It is emptied before the callback, which
    // therefore already finds the form closed.
    bool IsExecuting() const override { return bool(Close); }
    std::function<void(bool, const QString&)> Close;
};

TEST_F(BoundFixture, AButtonOpensItsDropDownFormAndTheResultIsPosted)
{
    TPickFormVo Form;
    TEditButtonVo* B = Edit.EditButton();
    B->SetVisible(true);
    B->DropDownFormParams()->SetDropDownForm(&Form);
    // The City field goes to the form as a variable of that name, and the line below lets the
    // variable's new value return to the field.
    B->DropDownFormParams()->SetPassFieldNames("City");
    B->DropDownFormParams()->SetAssignBackFieldNames("City");
    bool Closed = false;
    Edit.OnCloseDropDownForm = [&](TCustomDBEditVo*, TEditButtonVo* Button, bool Accepted) {
        Closed = Button == B && Accepted;
    };
    // Returns at once, as the form is not modal; the result arrives later through Close.
    Edit.ClickEditButton(B);
    ASSERT_TRUE(Form.IsExecuting());
    EXPECT_TRUE(Edit.GetEditButtonControlByEditButton(B)->AlwaysDown()) << "drawn down while open";
    Form.Close(true, "Elsby");
    EXPECT_TRUE(Closed);
    EXPECT_FALSE(Edit.GetEditButtonControlByEditButton(B)->AlwaysDown());
    EXPECT_EQ(Table->FieldByName("City")->AsString(), "Elsby");
    // The record was not being edited when the form opened, so accepting has to start the edit,
    // assign the value and post it.
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST(DBEditMRU, TypingOffersMatchingRecentTextsAndEnterTakesOne)
{
    QWidget Form;
    auto* Edit = new TDBEditVo(&Form);
    Edit->setGeometry(10, 10, 150, 24);
    Form.resize(200, 80);
    Form.show();
    Edit->MRUList()->SetActive(true);
    for (const char* S : {"apricot", "banana", "apple"})
        Edit->MRUList()->Add(QString::fromLatin1(S));
    QTest::keyClicks(Edit->Editor(), "ap");
    ASSERT_NE(Edit->MRUListbox(), nullptr);
    EXPECT_TRUE(Edit->MRUListbox()->isVisible());
    // Only texts beginning with "ap" are offered, and not in the order in which they were added.
    EXPECT_EQ(Edit->MRUListbox()->Items(), (QStringList{"apple", "apricot"}));
    EXPECT_TRUE(Edit->MRUList()->DroppedDown());
    // Down moves into the list while the focus stays in the editor, and Return then takes the
    // marked entry, "apple".
    QTest::keyClick(Edit->Editor(), Qt::Key_Down);
    QTest::keyClick(Edit->Editor(), Qt::Key_Return);
    EXPECT_FALSE(Edit->MRUListbox()->isVisible());
    EXPECT_EQ(Edit->Text(), "apple");
    EXPECT_FALSE(Edit->MRUList()->DroppedDown());
    QTest::keyClicks(Edit->Editor(), "zz");
    EXPECT_FALSE(Edit->MRUListbox()->isVisible()) << "nothing matches";
}

TEST(DBEditMRU, WithFieldValuesTheListOffersTheFieldsDistinctTexts)
{
    auto Table = MakeTowns();
    // Puts Belmar into the column and makes this row the current one. The list must name a town
    // once, however many rows hold it.
    Table->AppendRecord({Variant(4), Variant(QStringLiteral("Di")), Variant(QStringLiteral("Belmar"))});
    TDataSource Source;
    Source.SetDataSet(Table.get());
    QWidget Form;
    auto* Edit = new TDBEditVo(&Form);
    Edit->setGeometry(10, 10, 150, 24);
    Form.resize(200, 80);
    Form.show();
    Edit->SetDataSource(&Source);
    Edit->SetDataField("City");
    Edit->MRUList()->SetActive(true);
    Edit->MRUList()->SetListSourceKind(lskDataSetFieldValuesVo);
    QTest::keyClick(Edit->Editor(), Qt::Key_A, Qt::ControlModifier);
    // A lower-case "b" finds "Belmar", so matching ignores case.
    QTest::keyClicks(Edit->Editor(), "b");
    ASSERT_NE(Edit->MRUListbox(), nullptr);
    EXPECT_EQ(Edit->MRUListbox()->Items(), QStringList{"Belmar"});
    EXPECT_EQ(Table->State(), dsEdit);
    Table->Cancel();
}

TEST(DBEditFocus, LeavingWritesIntoTheRecordAndAMisfitIsReported)
{
    auto Table = MakeTowns();
    TDataSource Source;
    Source.SetDataSet(Table.get());
    QWidget Form;
    auto* City = new TDBEditVo(&Form);
    auto* Name = new TDBEditVo(&Form);
    City->setGeometry(10, 10, 150, 24);
    Name->setGeometry(10, 50, 150, 24);
    City->SetDataSource(&Source);
    City->SetDataField("City");
    City->SetEditMask(">L<LLlll;1;_"); // three letters at least
    Name->SetDataSource(&Source);
    Name->SetDataField("Name");
    Form.show();
    Form.activateWindow();
    // Qt delivers focus changes only within an active window, and both halves of this test depend
    // on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    City->setFocus();
    ASSERT_TRUE(City->Editor()->hasFocus());
    // Typing starts at the first place and overwrites "Arden" letter by letter; the sixth place
    // stays blank.
    QTest::keyClick(City->Editor(), Qt::Key_Home);
    QTest::keyClicks(City->Editor(), "Elsby");
    EXPECT_EQ(City->EditText(), "Elsby_");
    Name->setFocus();
    EXPECT_EQ(Table->FieldByName("City")->AsString(), "Elsby ") << "written on leaving, every place saved";
    EXPECT_EQ(Table->State(), dsEdit) << "but not posted";

    City->setFocus();
    QTest::keyClick(City->Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(City->Editor(), Qt::Key_Delete);
    // Two letters leave the third required place empty, so this text does not fit the mask.
    QTest::keyClicks(City->Editor(), "Ab");
    TReportedErrorsVo Errors;
    // Leaving the edit triggers the write. The misfit is reported instead of thrown, as there is
    // no caller in a focus change to catch it.
    Name->setFocus();
    EXPECT_EQ(Errors.Messages, QStringList{QString::fromLatin1(SMaskEditErr)});
    EXPECT_EQ(Table->FieldByName("City")->AsString(), "Elsby ") << "a misfit never reaches the field";
    EXPECT_EQ(City->EditText(), "Ab____") << "the text stays for the user to correct";
    // Cancelling discards both the "Elsby " written on leaving and the "Ab" still in the editor.
    Table->Cancel();
    EXPECT_EQ(City->EditText(), "Arden_");
}

TEST_F(BoundFixture, AnEmptyRequiredFieldIsMarkedWhenAskedTo)
{
    Edit.resize(150, 24);
    Table->FieldByName("Name")->SetRequired(true);
    // Samples the left border at half of the height of 24. Much red with little green tells the
    // mark from a grey or white border, where both are alike.
    auto Marked = [&] {
        const QColor Border = Render(&Edit).pixel(0, 12);
        return Border.red() > 200 && Border.green() < 100;
    };
    Table->Edit();
    Table->FieldByName("Name")->Clear();
    EXPECT_TRUE(Edit.IsEmpty());
    EXPECT_FALSE(Marked()) << "only with HighlightRequired";
    Edit.SetHighlightRequired(true);
    EXPECT_TRUE(Marked());
    Table->Cancel();
    EXPECT_FALSE(Marked());
}

TEST_F(BoundFixture, WordWrapTurnsTheEditorIntoSeveralLinesAndReturnsNeedWantReturns)
{
    Edit.SetWordWrap(true);
    ASSERT_NE(Edit.MemoEditor(), nullptr);
    // Just one of the two inner editors exists at a time; the text moves over when they are
    // exchanged.
    EXPECT_EQ(Edit.LineEditor(), nullptr);
    EXPECT_EQ(Edit.Text(), "Ann");
    QTest::keyClick(Editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(Edit.Text(), "Ann") << "Enter belongs to the window";
    Edit.SetWantReturns(true);
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClicks(Editor(), "Lee");
    EXPECT_EQ(Edit.Text(), "Ann\nLee");
    EXPECT_EQ(Table->State(), dsEdit);
    Table->Post();
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Ann\nLee");
    // Going back to a single line must not lose the line break that the value already holds.
    Edit.SetWordWrap(false);
    EXPECT_NE(Edit.LineEditor(), nullptr);
    EXPECT_EQ(Edit.Text(), "Ann\nLee");
}

} // namespace
