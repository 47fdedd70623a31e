/*
 * The drop-down form base: placement against a given work area, where the sizing bar, grips
 * and close button go for each side, closing by an outside press, by deactivation, by OK,
 * Cancel and Esc (callback once, focus given back only when the user did not put it
 * elsewhere), refused and re-entrant calls, a form or owner freed while open, and editing one
 * field in a form.
 */
#include "EditorsTestSupport.h"

#include "drivers/DynVarsVo.h"
#include "editors/DropDownFormVo.h"
#include "editors/SizeGripVo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

const QRect WorkArea(0, 0, 800, 600);

TEST(DropDownPlacement, FollowsAlignmentStaysInsideAndGoesAboveOnlyWhenThereIsMoreRoom)
{
    struct Case
    {
        QRect Control;
        QSize Size;
        TDropDownAlign Align;
        QRect Area;
        QRect Expected;
        TDropDownFormLayoutVo Layout;
    };
    const Case Cases[] = {
        {{100, 100, 120, 20}, {200, 150}, daLeft, WorkArea, {100, 120, 200, 150}, ddflBelowVo},
        {{100, 100, 120, 20}, {200, 150}, daRight, WorkArea, {20, 120, 200, 150}, ddflBelowVo},
        {{100, 100, 120, 20}, {200, 150}, daCenter, WorkArea, {60, 120, 200, 150}, ddflBelowVo},
        // shifted left at the right edge, and never wider than the work area
        {{700, 100, 80, 20}, {200, 150}, daLeft, WorkArea, {600, 120, 200, 150}, ddflBelowVo},
        {{100, 100, 120, 20}, {1000, 100}, daLeft, WorkArea, {0, 120, 800, 100}, ddflBelowVo},
        // too tall for below: above when there is more room there, else cut at the bottom
        {{100, 500, 120, 20}, {200, 150}, daLeft, WorkArea, {100, 350, 200, 150}, ddflAboveVo},
        {{100, 40, 120, 20}, {200, 580}, daLeft, WorkArea, {100, 60, 200, 540}, ddflBelowVo},
        {{100, 500, 120, 20}, {200, 550}, daLeft, WorkArea, {100, 0, 200, 500}, ddflAboveVo},
        // a work area that does not start at the origin
        {{900, 100, 50, 20}, {200, 100}, daLeft, {1000, 50, 800, 600}, {1000, 120, 200, 100}, ddflBelowVo},
    };
    for (const Case& C : Cases) {
        const TDropDownPlacementVo P = CalcDropDownPlacementVo(C.Control, C.Size, C.Align, C.Area);
        EXPECT_EQ(P.Rect, C.Expected) << C.Control.x() << "," << C.Control.y() << " align " << C.Align;
        EXPECT_EQ(P.Layout, C.Layout) << C.Control.x() << "," << C.Control.y();
    }
}

//! A window with two edits and a button; the first edit has the focus.
struct FormFixture : ::testing::Test
{
    QWidget Owner;
    QLineEdit* A = new QLineEdit(&Owner);
    QLineEdit* B = new QLineEdit(&Owner);
    QPushButton* Button = new QPushButton(QStringLiteral("v"), &Owner);
    TCustomDropDownFormVo* Form = new TCustomDropDownFormVo(&Owner);
    TDynVarsVo Vars;
    TDropDownFormSysParamsVo Sys;
    QList<bool> Calls;
    QStringList Events;

    void SetUp() override
    {
        auto* Layout = new QVBoxLayout(&Owner);
        Layout->addWidget(A);
        Layout->addWidget(B);
        Layout->addWidget(Button);
        Owner.setGeometry(100, 100, 200, 120);
        Owner.show();
        QApplication::setActiveWindow(&Owner);
        A->setFocus();
        QApplication::processEvents();
        Form->SetWorkArea(WorkArea);
        Form->resize(200, 150);
        Vars.CreateDynVar(QStringLiteral("Name"), Variant(QStringLiteral("Ann")));
        Form->OnInitForm = [this](TCustomDropDownFormVo*, TDynVarsVo* V) {
            Events << "init " + V->Items(0)->AsString();
        };
        Form->OnReturnParams = [this](TCustomDropDownFormVo*, TDynVarsVo* V) {
            Events << "return";
            V->Items(0)->SetValue(Variant(QStringLiteral("Zed")));
        };
    }

    void TearDown() override
    {
        if (Form)
            Form->Close();
    }

    QRect GlobalRect(QWidget* W) const { return QRect(W->mapToGlobal(QPoint(0, 0)), W->size()); }

    void Open(const QRect& Anchor, QWidget* Down = nullptr)
    {
        Form->ExecuteNomodal(
            Anchor, Down,
            [this](IDropDownFormVo*, bool Accept, TDropDownFormSysParamsVo*, TDynVarsVo*) {
                Calls << Accept;
                Events << (Accept ? "callback ok" : "callback cancel");
            },
            &Sys, &Vars, daLeft);
        QApplication::processEvents();
    }
    void Open() { Open(GlobalRect(A)); }
};

TEST_F(FormFixture, TallFormOpensAboveWithItsBarAndGripsOnTop)
{
    Form->resize(200, 300);
    Open(QRect(100, 450, 120, 20));
    EXPECT_EQ(Form->DropLayout(), ddflAboveVo);
    EXPECT_EQ(Form->geometry(), QRect(100, 150, 200, 300));
    EXPECT_EQ(Form->SizingBar()->geometry().top(), TCustomDropDownFormVo::BorderWidth());
    EXPECT_EQ(Form->contentsMargins().top(), 3 + TDDFSizingBarVo::BarHeight());
    EXPECT_EQ(Form->contentsMargins().bottom(), 3);
    EXPECT_EQ(Form->SizeGrip()->Position(), sgpTopRight);
    EXPECT_EQ(Form->SizeGrip2()->Position(), sgpTopLeft);
    EXPECT_EQ(Form->SizeGrip()->geometry().top(), 0);
    EXPECT_EQ(Form->SizeGrip2()->geometry().topLeft(), QPoint(0, 0));
    const int Side = TDDFCloseButtonVo::ButtonSize();
    EXPECT_EQ(Form->CloseButton()->geometry().topLeft(), QPoint(200 - 17 - Side, 2));
    Form->Close();

    // Cut to the room above, it gets its own height back when it closes.
    Form->resize(200, 500);
    Open(QRect(100, 450, 120, 20));
    EXPECT_EQ(Form->geometry(), QRect(100, 0, 200, 450));
    Form->Close();
    EXPECT_EQ(Form->size(), QSize(200, 500));
}

TEST_F(FormFixture, ElementsBelowTheControlFollowFormElements)
{
    const int Side = TDDFCloseButtonVo::ButtonSize();
    const int BarH = TDDFSizingBarVo::BarHeight();
    const int BarTop = 150 - 3 - BarH;
    const int InBar = BarTop + (BarH - Side) / 2;
    struct Case
    {
        TDropDownFormElementsVo Elements;
        QPoint Close;
        bool Bar;
    };
    const Case Cases[] = {
        {{ddfeLeftGripVo, ddfeRightGripVo, ddfeCloseButtonVo, ddfeSizingBarVo}, {17, InBar}, true},
        {{ddfeRightGripVo, ddfeCloseButtonVo, ddfeSizingBarVo}, {2, InBar}, true},
        {{ddfeLeftGripVo, ddfeRightGripVo, ddfeCloseButtonVo}, {200 - 3 - Side, 2}, false},
    };
    for (const Case& C : Cases) {
        Form->SetFormElements(C.Elements);
        Open(QRect(100, 100, 120, 20));
        EXPECT_EQ(Form->DropLayout(), ddflBelowVo);
        EXPECT_EQ(Form->SizingBar()->isVisibleTo(Form), C.Bar);
        if (C.Bar) {
            EXPECT_EQ(Form->SizingBar()->geometry().top(), BarTop);
        }
        EXPECT_EQ(Form->contentsMargins().bottom(), 3 + (C.Bar ? BarH : 0));
        EXPECT_EQ(Form->CloseButton()->geometry().topLeft(), C.Close);
        EXPECT_EQ(Form->SizeGrip()->Position(), sgpBottomRight);
        EXPECT_EQ(Form->SizeGrip2()->isVisibleTo(Form), C.Elements.Contains(ddfeLeftGripVo));
        Form->Close();
    }
}

TEST_F(FormFixture, OutsidePressClosesNotAcceptedAndLeavesTheFocusWhereTheUserPutIt)
{
    Open();
    ASSERT_TRUE(Form->IsExecuting());
    EXPECT_EQ(Events, QStringList({"init Ann"}));
    QTest::mouseClick(B, Qt::LeftButton);
    EXPECT_FALSE(Form->IsExecuting());
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Calls, QList<bool>({false}));
    EXPECT_EQ(Vars.Items(0)->AsString(), "Ann") << "OnReturnParams runs only with OK";
    EXPECT_EQ(Owner.focusWidget(), B);
}

TEST_F(FormFixture, DeactivationClosesUnlessTheFormIsKeptVisible)
{
    QWidget Other;
    Other.show();
    Form->SetKeepFormVisible(true);
    Open();
    QApplication::setActiveWindow(Form);
    QApplication::setActiveWindow(&Other);
    EXPECT_TRUE(Form->IsExecuting());
    Form->SetKeepFormVisible(false);
    QApplication::setActiveWindow(Form);
    QApplication::setActiveWindow(&Other);
    EXPECT_FALSE(Form->IsExecuting());
    EXPECT_EQ(Calls, QList<bool>({false}));
}

TEST_F(FormFixture, OkReturnsParamsBeforeTheCallbackAndGivesTheFocusBack)
{
    struct Case
    {
        std::function<void(TCustomDropDownFormVo*)> Close;
        bool Accepted;
    };
    const Case Cases[] = {
        {[](TCustomDropDownFormVo* F) { F->CloseUp(true); }, true},
        {[](TCustomDropDownFormVo* F) { F->CloseUp(false); }, false},
        {[](TCustomDropDownFormVo* F) { QTest::keyClick(F, Qt::Key_Escape); }, false},
        {[](TCustomDropDownFormVo* F) { QTest::mouseClick(F->CloseButton(), Qt::LeftButton); }, false},
    };
    for (const Case& C : Cases) {
        Calls.clear();
        Events.clear();
        Vars.Items(0)->SetValue(Variant(QStringLiteral("Ann")));
        QApplication::setActiveWindow(&Owner);
        A->setFocus();
        Open();
        B->setFocus();
        C.Close(Form);
        EXPECT_EQ(Calls, QList<bool>({C.Accepted}));
        EXPECT_EQ(Events, C.Accepted ? QStringList({"init Ann", "return", "callback ok"})
                                     : QStringList({"init Ann", "callback cancel"}));
        EXPECT_EQ(Vars.Items(0)->AsString(), C.Accepted ? "Zed" : "Ann");
        EXPECT_EQ(Owner.focusWidget(), A) << "a close the user asked for gives the focus back";
    }
}

TEST_F(FormFixture, CallsWhileOpenAreRefusedAndClosingRunsOnce)
{
    Open();
    bool SecondCalled = false;
    TDynVarsVo Other;
    Form->ExecuteNomodal(
        GlobalRect(B), nullptr, [&](IDropDownFormVo*, bool, auto*, auto*) { SecondCalled = true; }, &Sys, &Other,
        daLeft);
    EXPECT_FALSE(Form->ExecuteAt(GlobalRect(B), nullptr, &Other, daLeft));
    EXPECT_TRUE(Form->IsExecuting());
    // Closing again from inside the close changes nothing.
    Form->OnReturnParams = [this](TCustomDropDownFormVo* F, TDynVarsVo*) {
        Events << "return";
        F->Close();
        F->CloseUp(false);
    };
    Form->CloseUp(true);
    EXPECT_EQ(Calls, QList<bool>({true}));
    EXPECT_FALSE(SecondCalled);
}

TEST_F(FormFixture, TheCallbackMayOpenTheFormAgain)
{
    bool Reopened = false;
    Form->ExecuteNomodal(
        GlobalRect(A), nullptr,
        [&](IDropDownFormVo* F, bool, TDropDownFormSysParamsVo* S, TDynVarsVo* V) {
            static_cast<TCustomDropDownFormVo*>(F)->ExecuteNomodal(
                GlobalRect(B), nullptr, [&](auto*, bool, auto*, auto*) {}, S, V, daLeft);
            Reopened = F->IsExecuting();
        },
        &Sys, &Vars, daLeft);
    Form->CloseUp(false);
    EXPECT_TRUE(Reopened);
    EXPECT_TRUE(Form->IsExecuting());
    EXPECT_TRUE(Form->isVisible());
    Form->Close();
}

TEST_F(FormFixture, PressOnTheOpeningControlClosesWithoutReachingIt)
{
    int Clicks = 0;
    QObject::connect(Button, &QPushButton::clicked, [&] { ++Clicks; });
    Open(GlobalRect(Button), Button);
    QTest::mouseClick(Button, Qt::LeftButton);
    EXPECT_FALSE(Form->IsExecuting());
    EXPECT_EQ(Calls, QList<bool>({false}));
    EXPECT_EQ(Clicks, 0);
    QTest::mouseClick(Button, Qt::LeftButton);
    EXPECT_EQ(Clicks, 1) << "later presses reach the control again";
}

TEST_F(FormFixture, AFormFreedWhileOpenTellsItsCallerOnce)
{
    Open();
    delete Form;
    Form = nullptr;
    EXPECT_EQ(Calls, QList<bool>({false}));
}

TEST_F(FormFixture, ModalRunReturnsTrueOnlyWithOk)
{
    struct Case
    {
        std::function<void()> Close;
        bool Result;
    };
    QWidget Other;
    Other.show();
    const Case Cases[] = {
        {[this] { Form->CloseUp(true); }, true},
        {[this] { Form->CloseUp(false); }, false},
        {[&] {
             QApplication::setActiveWindow(Form);
             QApplication::setActiveWindow(&Other);
         },
         false},
    };
    for (const Case& C : Cases) {
        Events.clear();
        Vars.Items(0)->SetValue(Variant(QStringLiteral("Ann")));
        QTimer::singleShot(0, Form, C.Close);
        EXPECT_EQ(Form->Execute(A, nullptr, &Vars, daLeft), C.Result);
        EXPECT_FALSE(Form->IsExecuting());
        EXPECT_EQ(Events.contains("return"), C.Result);
        EXPECT_EQ(Vars.Items(0)->AsString(), C.Result ? "Zed" : "Ann");
    }
}

TEST(DropDownFormModal, OwnerFreedDuringTheModalLoopEndsItWithoutAccess)
{
    auto* Owner = new QWidget;
    Owner->show();
    auto* Form = new TCustomDropDownFormVo(Owner);
    Form->SetWorkArea(WorkArea);
    TDynVarsVo Vars;
    QTimer::singleShot(0, [Owner] { delete Owner; });
    EXPECT_FALSE(Form->ExecuteAt(QRect(10, 10, 50, 20), nullptr, &Vars, daLeft));
}

TEST_F(FormFixture, SizingBarDragResizesTheHeight)
{
    Open(QRect(100, 100, 120, 20));
    QWidget* Bar = Form->SizingBar();
    const QPoint P = Bar->rect().center();
    PressAt(Bar, P);
    SendMouseTo(Bar, QEvent::MouseMove, P + QPoint(0, 40), Qt::LeftButton);
    ReleaseAt(Bar, P + QPoint(0, 40));
    EXPECT_EQ(Form->geometry(), QRect(100, 120, 200, 190));
    Form->Close();
}

TEST(DropDownFormField, EditsTheFieldAndPostsOrWritesNothingWhenReadOnly)
{
    auto Table = MakeTowns();
    TField* Name = Table->FieldByName(QStringLiteral("Name"));
    TCustomDropDownFormVo Form;
    Form.SetWorkArea(WorkArea);
    QString Seen;
    Form.OnInitForm = [&](TCustomDropDownFormVo*, TDynVarsVo* V) { Seen = V->Items(0)->AsString(); };
    Form.OnReturnParams = [](TCustomDropDownFormVo*, TDynVarsVo* V) {
        V->Items(0)->SetValue(Variant(QStringLiteral("Zed")));
    };

    QTimer::singleShot(0, &Form, [&] { Form.CloseUp(true); });
    EXPECT_TRUE(EditFieldInDropDownFormVo(&Form, Name, nullptr, QRect(10, 10, 50, 20)));
    EXPECT_EQ(Seen, "Ann");
    EXPECT_EQ(Name->AsString(), "Zed");
    EXPECT_EQ(Table->State(), dsBrowse);

    Name->SetReadOnly(true);
    QTimer::singleShot(0, &Form, [&] { Form.CloseUp(true); });
    EXPECT_FALSE(EditFieldInDropDownFormVo(&Form, Name, nullptr, QRect(10, 10, 50, 20)));
    EXPECT_EQ(Name->AsString(), "Zed");
    EXPECT_FALSE(Form.ReadOnly()) << "the form's own setting is put back";
}

} // namespace
