/*
 * The memo editor window: what it shows and returns, read-only, the modal routine (edited text
 * on OK, the original otherwise, line breaks kept) and the window opened from an edit control's
 * button through the drop-down form protocol.
 */
#include "EditorsTestSupport.h"

#include "drivers/DynVarsVo.h"
#include "editors/DBCtrlsVo.h"
#include "editors/MemoEditFormsVo.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

// Checks the memo window opened directly without blocking, run modally by ShowMemoEditWinVo, and
// opened from an edit button or for a field. Apart from the first test they share one window, from
// GetGlobalRef, so each use has to leave it closed and writable. Modal calls block, so their keys
// and clicks are queued with a zero timer before the call.
const QRect WorkArea(0, 0, 800, 600);

//! Puts the caret at the end of the memo and types Keys.
void TypeAtEnd(TMemoEditWinVo* Win, const QString& Keys)
{
    Win->Memo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Win->Memo(), Keys);
}

TEST(MemoEditWin, ReadOnlyShowsTheTextWithOkDisabledAndCancelReturnsNothing)
{
    TMemoEditWinVo Win;
    Win.SetWorkArea(WorkArea);
    Win.SetReadOnly(true);
    bool Returned = false;
    Win.OnReturnParams = [&](TCustomDropDownFormVo*, TDynVarsVo*) { Returned = true; };
    TDynVarsVo Vars;
    // The memo shows this with plain line feeds, but after Cancel the variable must still hold its
    // own \r\n.
    Vars.CreateDynVar(QStringLiteral("Notes"), Variant(QStringLiteral("first\r\nsecond")));
    TDropDownFormSysParamsVo Sys;
    QList<bool> Calls;
    Win.ExecuteNomodal(
        QRect(10, 10, 100, 20), nullptr, [&](IDropDownFormVo*, bool Accept, auto*, auto*) { Calls << Accept; }, &Sys,
        &Vars, daLeft);

    EXPECT_EQ(Win.windowTitle(), "Memo");
    EXPECT_EQ(Win.OKButton()->text(), "OK");
    EXPECT_EQ(Win.CancelButton()->text(), "Cancel");
    EXPECT_EQ(Win.Memo()->toPlainText(), "first\nsecond");
    EXPECT_TRUE(Win.Memo()->isReadOnly());
    EXPECT_FALSE(Win.OKButton()->isEnabled());
    QTest::mouseClick(Win.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(Calls, QList<bool>({false}));
    EXPECT_FALSE(Returned);
    EXPECT_EQ(Vars.Items(0)->AsString(), "first\r\nsecond");
}

TEST(MemoEditWin, ModalRoutineReturnsTheEditedTextOnOkAndTheOriginalOtherwise)
{
    TMemoEditWinVo::GetGlobalRef()->SetWorkArea(WorkArea);
    struct Case
    {
        QString Original;
        QString Typed;
        bool PressOk;
        bool ReadOnly;
        bool Result;
        QString Text;
    };
    // Typing keeps the text's own line breaks: the first row comes back with \r\n although the
    // memo holds \n. Untouched text comes back as it was, even with a lone \r at its end, and
    // Cancel leaves the original whatever was typed.
    const Case Cases[] = {
        {"one\r\ntwo", "!", true, false, true, "one\r\ntwo!"},
        {"one\r\ntwo", "!", false, false, false, "one\r\ntwo"},
        {"one\ntwo", "", true, false, true, "one\ntwo"},
        {"one\ntwo\r", "", true, false, true, "one\ntwo\r"}, // untouched: exactly as it came
        {"", "new", true, false, true, "new"},
        {"fixed", "", false, true, false, "fixed"},
    };
    for (const Case& C : Cases) {
        TMemoEditWinVo* Win = TMemoEditWinVo::GetGlobalRef();
        // Runs once the modal loop starts, so the captured references are still alive.
        QTimer::singleShot(0, Win, [&] {
            TypeAtEnd(Win, C.Typed);
            QTest::mouseClick(C.PressOk ? Win->OKButton() : Win->CancelButton(), Qt::LeftButton);
        });
        QString Text = C.Original;
        EXPECT_EQ(ShowMemoEditWinVo(nullptr, Text, C.ReadOnly, QRect(10, 10, 100, 20)), C.Result)
            << C.Original.toStdString();
        EXPECT_EQ(Text, C.Text);
        EXPECT_FALSE(Win->ReadOnly()) << "the shared window is not left read-only";
    }
}

TEST(MemoEditWin, ModalRoutineRefusesWhileTheWindowIsOpen)
{
    TMemoEditWinVo* Win = TMemoEditWinVo::GetGlobalRef();
    Win->SetWorkArea(WorkArea);
    // Starts as true so that false proves the nested call ran and was refused. CloseUp then ends
    // the outer call, which would otherwise go on waiting.
    bool Nested = true;
    QString Inner = QStringLiteral("inner");
    QTimer::singleShot(0, Win, [&] {
        Nested = ShowMemoEditWinVo(nullptr, Inner);
        Win->CloseUp(false);
    });
    QString Outer = QStringLiteral("outer");
    EXPECT_FALSE(ShowMemoEditWinVo(nullptr, Outer, false, QRect(10, 10, 100, 20)));
    EXPECT_FALSE(Nested);
    EXPECT_EQ(Inner, "inner");
}

TEST(MemoEditWin, EditButtonOpensTheSharedWindowAndOkWritesTheField)
{
    auto Table = MakeTowns();
    TDataSource Source;
    Source.SetDataSet(Table.get());
    // Owner comes before Edit so that the child is destroyed first; a Qt parent deletes the
    // children it still has.
    QWidget Owner;
    TDBEditVo Edit(&Owner);
    Edit.SetDataSource(&Source);
    Edit.SetDataField(QStringLiteral("Name"));
    Edit.EditButton()->SetStyle(ebsEllipsisVo);
    Edit.EditButton()->SetVisible(true);
    Edit.EditButton()->DropDownFormParams()->SetDropDownFormClassName(QStringLiteral("TMemoEditWinVo"));
    Owner.show();
    TMemoEditWinVo* Win = TMemoEditWinVo::GetGlobalRef();
    Win->SetWorkArea(WorkArea);

    Edit.ClickEditButton(Edit.EditButton());
    ASSERT_TRUE(Win->IsExecuting());
    EXPECT_EQ(Win->Memo()->toPlainText(), "Ann");
    TypeAtEnd(Win, QStringLiteral("ette"));
    // Ctrl+Enter in the memo stands for OK: it ends the editing and the text is accepted.
    QTest::keyClick(Win->Memo(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(Win->IsExecuting());
    Win->Close();
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), "Annette");
    // The write is complete; the table isn't left in an edit state.
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST(MemoEditWin, FieldRoutineWritesOnlyAModifiableField)
{
    auto Table = MakeTowns();
    TField* City = Table->FieldByName(QStringLiteral("City"));
    TMemoEditWinVo* Win = TMemoEditWinVo::GetGlobalRef();
    Win->SetWorkArea(WorkArea);
    // The order matters: the writable pass turns Arden into Ardenia, and the read-only pass
    // expects that same value. There CloseUp(true) accepts, yet nothing is written and the routine
    // returns false.
    for (const bool ReadOnlyField : {false, true}) {
        City->SetReadOnly(ReadOnlyField);
        QTimer::singleShot(0, Win, [&] {
            EXPECT_EQ(Win->OKButton()->isEnabled(), !ReadOnlyField);
            TypeAtEnd(Win, QStringLiteral("ia"));
            Win->CloseUp(true);
        });
        EXPECT_EQ(ShowMemoEditorForFieldVo(City, nullptr, QRect(10, 10, 100, 20)), !ReadOnlyField);
        EXPECT_EQ(City->AsString(), "Ardenia");
    }
}

} // namespace
