/*
 * The drop-down form base: placement, running a call, closing; see DropDownFormVo.h. The
 * sizing bar, the close button, painting and the element layout are in DropDownFormVoElements.cpp.
 */
#include "editors/DropDownFormVo.h"

#include "drivers/DynVarsVo.h"
#include "editors/SizeGripVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/core/PropertyInfo.h"
#include "platform/db/Fields.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

namespace vorlane {

namespace {

// The names stand in the order of the enumerators, so each position matches the enumerator's
// value, counting from 0; a new element needs its name at the same place.
const bool EnumsRegistered = [] {
    RegisterEnumType<TDropDownFormElementVo>(
        QStringLiteral("TDropDownFormElementVo"),
        {"ddfeLeftGripVo", "ddfeRightGripVo", "ddfeCloseButtonVo", "ddfeSizingBarVo"});
    return true;
}();

//! A press this soon after a close by deactivation on the control that opened the form is the
//! click that closed it, arriving after the activation change: it must not open the form again.
constexpr qint64 ReopenGuardMs = 300;

// Qt reports the second press of a double-click as MouseButtonDblClick instead of
// MouseButtonPress, so a test for the plain press alone would let it through.
bool IsPress(const QEvent* Event)
{
    return Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick;
}

// The walk starts at Widget itself, so a widget lies within itself, and a null Widget gives false.
// parentWidget() also crosses window borders, so a dialog whose Qt parent is in the form counts as
// inside it.
bool IsWithin(const QWidget* Widget, const QWidget* Ancestor)
{
    for (const QWidget* W = Widget; W; W = W->parentWidget())
        if (W == Ancestor)
            return true;
    return false;
}

} // namespace

// ---- Placement ---------------------------------------------------------------------------------

TDropDownPlacementVo CalcDropDownPlacementVo(const QRect& Control, const QSize& Size, TDropDownAlign Align,
                                             const QRect& WorkArea)
{
    // Right and bottom edges as the first pixel past the rectangle.
    const int WaRight = WorkArea.left() + WorkArea.width();
    const int WaBottom = WorkArea.top() + WorkArea.height();
    const int CtlBottom = Control.top() + Control.height();
    // The width is cut before Left is worked out, so that right alignment and centring use the
    // width the form really gets.
    const int W = std::min(Size.width(), WorkArea.width());
    int H = Size.height();

    int Left = Control.left();
    if (Align == daRight)
        Left = Control.left() + Control.width() - W;
    else if (Align == daCenter)
        Left = Control.left() + (Control.width() - W) / 2;
    // Shifts the form sideways into the work area. With a work area from 0 to 1000, a width of 300
    // and Left at 900, the result is 700. W is never wider than the area, so both edges fit.
    Left = std::max(WorkArea.left(), std::min(Left, WaRight - W));

    TDropDownPlacementVo P;
    int Top = CtlBottom;
    // Both conditions must hold, so a form that fits nowhere stays on the roomier side. In a work
    // area from 0 to 1000, a control at 700 to 720 and a height of 400 would end at 1120; 700
    // above beats 280 below, so the form opens above, with Top at 300.
    if (Top + H > WaBottom && Control.top() - WorkArea.top() > WaBottom - CtlBottom) {
        Top = Control.top() - H;
        P.Layout = ddflAboveVo;
    }
    // With a height of 800 in that same case Top would be -100; the height shrinks to 700 and Top
    // becomes 0, so the form still ends at the control's top edge. The height must be cut before
    // Top is moved, because the cut is measured from the old Top.
    if (Top < WorkArea.top()) {
        H -= WorkArea.top() - Top;
        Top = WorkArea.top();
    }
    // Cuts a form that stayed below. A control at 300 to 320 with a height of 800 has 680 left
    // below and only 300 above, so the height becomes 680.
    if (Top + H > WaBottom)
        H = WaBottom - Top;
    // A control outside the work area can leave a negative height: with the control's top at 1500
    // and a height of 400, Top is 1100 and the cut gives -100, which becomes 0.
    P.Rect = QRect(Left, Top, W, std::max(H, 0));
    return P;
}

// ---- Watching presses outside the form ---------------------------------------------------------

//! While the form is open: a press outside it closes it (a press on the control that opened it
//! closes it and goes no further, so that control does not open it again). After a close by
//! deactivation: swallows that same press when it comes late.
class TCustomDropDownFormVo::TOutsideClickWatcherVo : public QObject
{
public:
    explicit TOutsideClickWatcherVo(TCustomDropDownFormVo* Form) : QObject(Form), FForm(Form) { }

    void Start()
    {
        // A guard left from an earlier close must not judge presses made during or after the new
        // call.
        FGuardControl = nullptr;
        Install();
    }
    void Stop()
    {
        // When a press has been swallowed its release is still to come, so the filter stays
        // installed and eventFilter removes it at that release.
        if (!FSwallowRelease)
            Uninstall();
    }
    // Called after CloseForm, whose Stop has normally removed the filter, so it is installed again
    // here. It then stays until the next press on a widget, however late, and SwallowLatePress
    // decides about that one.
    void ArmReopenGuard(QWidget* Control)
    {
        if (!Control)
            return;
        FGuardControl = Control;
        FGuardClock.start();
        Install();
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // Every event of the application passes here while the form is open: look at presses
        // and releases only.
        const bool Release = Event->type() == QEvent::MouseButtonRelease;
        if (!IsPress(Event) && !Release)
            return false;
        // Qt sends a mouse event to the window object before the widget. Skipping objects that are
        // not widgets means one press is judged once, and with the widget that was really hit.
        const auto* Widget = qobject_cast<QWidget*>(Watched);
        if (!Widget)
            return false;
        // The release belonging to a swallowed press is swallowed too, so the control does not see
        // a release without its press. If the form was opened again meanwhile, the filter is still
        // needed and stays.
        if (Release && FSwallowRelease) {
            FSwallowRelease = false;
            if (!FForm->IsExecuting())
                Uninstall();
            return true;
        }
        if (Release)
            return false;
        if (!FForm->IsExecuting())
            return SwallowLatePress(Widget);
        if (FForm->IsOwnWidget(Widget) || !FForm->MayCloseByDeactivation())
            return false;
        const bool OnDownControl = FForm->FDownStateControl && IsWithin(Widget, FForm->FDownStateControl);
        // Must be set before CloseForm, because the Stop called there reads it to decide whether
        // the filter stays for the release.
        FSwallowRelease = OnDownControl;
        FForm->CloseForm(true);
        // Answers from a local, since closing runs the caller's callback, which may free the form
        // and this watcher with it.
        return OnDownControl;
    }

private:
    bool SwallowLatePress(const QWidget* Widget)
    {
        // FGuardControl is tested first because the clock was started only if a guard was armed. A
        // press on that control after 120 ms is swallowed, one after 300 ms goes through.
        const bool Swallow = FGuardControl && FGuardClock.elapsed() < ReopenGuardMs && IsWithin(Widget, FGuardControl);
        // The guard is good for one press, whether it matched or not; a second quick click on the
        // control therefore works normally.
        FGuardControl = nullptr;
        FSwallowRelease = Swallow;
        if (!Swallow)
            Uninstall();
        return Swallow;
    }
    void Install()
    {
        if (!FInstalled && qApp) {
            qApp->installEventFilter(this);
            FInstalled = true;
        }
    }
    void Uninstall()
    {
        if (FInstalled && qApp)
            qApp->removeEventFilter(this);
        FInstalled = false;
    }

    TCustomDropDownFormVo* FForm;
    QPointer<QWidget> FGuardControl;
    QElapsedTimer FGuardClock;
    bool FInstalled = false;
    bool FSwallowRelease = false;
};

// ---- TCustomDropDownFormVo ---------------------------------------------------------------------

TCustomDropDownFormVo::TCustomDropDownFormVo(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    Q_UNUSED(EnumsRegistered);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(MinimumFormSize());
    FSizingBar = new TDDFSizingBarVo(this);
    FCloseButton = new TDDFCloseButtonVo(this);
    FSizeGrip = new TSizeGripVo(this);
    FSizeGrip2 = new TSizeGripVo(this);
    FSizeGrip2->SetPosition(sgpBottomLeft);
    FWatcher = new TOutsideClickWatcherVo(this);
    connect(FCloseButton, &QAbstractButton::clicked, this, [this] { CloseUp(false); });
    // The bar, button and grips must exist by now. During construction this call reaches this
    // class's InitElements and not an override; a descendant's version runs from BeginCall on.
    InitElements();
}

TCustomDropDownFormVo::~TCustomDropDownFormVo()
{
    // The loop lives on the stack of ExecuteAt. Ending it lets that method return, where its guard
    // pointer shows that the form is gone.
    if (FModalLoop)
        FModalLoop->exit();
    // A non-modal caller still learns that its form went away, once and not accepted.
    if (FExecuting && !FModalMode && FCallbackProc) {
        // By now the descendant's part of the form is destroyed, so virtual calls the callback
        // makes on it reach the versions of this class.
        auto Callback = std::move(FCallbackProc);
        FExecuting = false;
        try {
            Callback(this, false, FSysParams, FDynParams);
        } catch (...) {
            // An exception leaving a destructor would end the program, so it is handled here.
            HandleException();
        }
    }
}

QSize TCustomDropDownFormVo::MinimumFormSize()
{
    // One extent serves for both sides: a scroll bar 16 pixels wide gives a minimum of 32 by 32.
    const int Extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return QSize(2 * Extent, 2 * Extent);
}

void TCustomDropDownFormVo::SetFormElements(TDropDownFormElementsVo Value)
{
    FFormElements = Value;
    InitElements();
}

void TCustomDropDownFormVo::SetReadOnly(bool Value)
{
    if (FReadOnly == Value)
        return;
    FReadOnly = Value;
    ReadOnlyChanged();
}

void TCustomDropDownFormVo::SetModalResult(TModalResult Value)
{
    // Stored before closing, because ExecuteAt and FinishNomodal read it to tell whether the form
    // was accepted.
    FModalResult = Value;
    if (Value != mrNone && FExecuting)
        CloseForm(false);
}

QRect TCustomDropDownFormVo::WorkAreaFor(const QRect& ControlRect) const
{
    if (FWorkArea.isValid())
        return FWorkArea;
    // screenAt gives null when the centre lies on no screen, for instance for a control partly
    // dragged off the desktop; the primary screen then serves.
    QScreen* Screen = QGuiApplication::screenAt(ControlRect.center());
    if (!Screen)
        Screen = QGuiApplication::primaryScreen();
    return Screen ? Screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void TCustomDropDownFormVo::UpdateSize()
{
    resize(size().expandedTo(MinimumFormSize()));
}

void TCustomDropDownFormVo::InitForm(TDynVarsVo* DynParams)
{
    // Done before the handler runs, so captions the handler sets itself are not overwritten.
    UpdateOkCancelTexts();
    if (OnInitForm)
        OnInitForm(this, DynParams);
}

void TCustomDropDownFormVo::ReturnParams(TDynVarsVo* DynParams)
{
    if (OnReturnParams)
        OnReturnParams(this, DynParams);
}

// ---- Running -----------------------------------------------------------------------------------

bool TCustomDropDownFormVo::BeginCall(const QRect& RelativePosRect, QWidget* DownStateControl, TDynVarsVo* DynParams,
                                      TDropDownAlign Align, bool Modal)
{
    // Refuses before changing anything, so the running call keeps its variables, controls and
    // mode.
    if (FExecuting)
        return false;
    if (isVisible())
        hide();
    FModalMode = Modal;
    if (!Modal)
        FDropDownMode = true;
    FDynParams = DynParams;
    FDownStateControl = DownStateControl;
    // Taken before the form is shown, since showing it moves both activation and focus. When no
    // window of the application is active, the window of the pressed control is used instead.
    FMasterForm = QApplication::activeWindow();
    if (!FMasterForm && DownStateControl)
        FMasterForm = DownStateControl->window();
    FMasterFocusControl = QApplication::focusWidget();
    if (!FMasterFocusControl && FMasterForm)
        FMasterFocusControl = FMasterForm->focusWidget();
    UpdateSize();
    // The size before placement may cut it; CloseForm gives it back.
    FRequestedSize = size();
    const QRect WorkArea = WorkAreaFor(RelativePosRect);
    if (RelativePosRect.isEmpty()) {
        QRect R(QPoint(), size().boundedTo(WorkArea.size()));
        R.moveCenter(WorkArea.center());
        setGeometry(R);
        FDropLayout = ddflBelowVo;
    } else {
        const TDropDownPlacementVo P = CalcDropDownPlacementVo(RelativePosRect, size(), Align, WorkArea);
        setGeometry(P.Rect);
        FDropLayout = P.Layout;
    }
    // Read back from the widget instead of taken from the placement, because setGeometry does not
    // go below the minimum size.
    FPlacedSize = size();
    InitElements();
    // Set before InitForm, so a handler that tries to open the same form again is refused. If
    // InitForm throws, the flag and the variables are taken back and the form can be called again.
    FExecuting = true;
    try {
        InitForm(DynParams);
    } catch (...) {
        FExecuting = false;
        FDynParams = nullptr;
        throw;
    }
    // Closing by deactivation sets no result, so an mrOk left from the previous call would
    // otherwise count as accepting this one.
    FModalResult = mrNone;
    return true;
}

void TCustomDropDownFormVo::ShowForCall()
{
    // Showing and activating can pass the activation back and forth; while this flag is set,
    // MayCloseByDeactivation keeps the form from closing itself.
    FActivateShowing = true;
    show();
    raise();
    activateWindow();
    QWidget* Focus = focusWidget();
    if (!Focus || !Focus->isVisible())
        focusNextPrevChild(true);
    else
        Focus->setFocus(Qt::PopupFocusReason);
    FActivateShowing = false;
    FWatcher->Start();
}

bool TCustomDropDownFormVo::Execute(QWidget* RelativePosControl, QWidget* DownStateControl, TDynVarsVo* DynParams,
                                    TDropDownAlign Align)
{
    return ExecuteAt(DropDownAnchorVo(RelativePosControl), DownStateControl, DynParams, Align);
}

bool TCustomDropDownFormVo::ExecuteAt(const QRect& RelativePosRect, QWidget* DownStateControl, TDynVarsVo* DynParams,
                                      TDropDownAlign Align)
{
    if (!BeginCall(RelativePosRect, DownStateControl, DynParams, Align, true))
        return false;
    QPointer<TCustomDropDownFormVo> Self(this);
    QEventLoop Loop;
    FModalLoop = &Loop;
    ShowForCall();
    // Something run while showing may already have closed the form; the loop would then wait for
    // an exit that had already been given.
    if (FExecuting)
        Loop.exec();
    if (!Self)
        return false; // freed while it was open: nothing of it may be touched
    FModalLoop = nullptr;
    FDynParams = nullptr;
    FDownStateControl = nullptr;
    if (FModalResult != mrOk)
        return false;
    // FDynParams is already cleared, so the handler must use the variables it is passed. An
    // exception from it goes on to the caller here, whereas a non-modal call handles it in
    // FinishNomodal.
    ReturnParams(DynParams);
    return true;
}

void TCustomDropDownFormVo::ExecuteNomodal(const QRect& RelativePosRect, QWidget* DownStateControl,
                                           TDropDownFormCallbackProcVo CallbackProc,
                                           TDropDownFormSysParamsVo* SysParams, TDynVarsVo* DynParams,
                                           TDropDownAlign Align)
{
    if (!BeginCall(RelativePosRect, DownStateControl, DynParams, Align, false))
        return;
    // Stored only after BeginCall agreed, so a refused call leaves the callback of the running one
    // in place; the refused callback is dropped without being run.
    FSysParams = SysParams;
    FCallbackProc = std::move(CallbackProc);
    ShowForCall();
}

void TCustomDropDownFormVo::Close()
{
    if (FExecuting)
        CloseForm(false);
    else
        hide();
}

bool TCustomDropDownFormVo::MayCloseByDeactivation() const
{
    // A modal call closes this way whatever DropDownMode says. For a non-modal one BeginCall
    // switches the mode on, so it matters only if it is switched off during the call.
    return FExecuting && (FModalMode || FDropDownMode) && !FKeepFormVisible && !FActivateShowing && !FClosing;
}

bool TCustomDropDownFormVo::IsOwnWidget(const QWidget* Widget) const
{
    return Widget && IsWithin(Widget, this);
}

void TCustomDropDownFormVo::CloseForm(bool ByDeactivation)
{
    if (!FExecuting || FClosing)
        return;
    // hide() itself can bring a deactivation back into event(); this flag turns such nested calls
    // away.
    FClosing = true;
    FActivateClosing = ByDeactivation;
    QPointer<TCustomDropDownFormVo> Self(this);
    FWatcher->Stop();
    hide();
    // A form that asked for 400 and was cut to 280 goes back to 400 if it is still 280 now; one
    // the user dragged to 250 stays at 250.
    if (size() == FPlacedSize && FPlacedSize != FRequestedSize)
        resize(FRequestedSize);
    FExecuting = false;
    if (FModalMode) {
        if (!ByDeactivation)
            ReturnFocus();
        if (FModalLoop)
            FModalLoop->exit();
    } else {
        FinishNomodal(ByDeactivation);
    }
    // The callback may have freed the form, so its fields are touched only when it is still there.
    if (Self) {
        FClosing = false;
        FActivateClosing = false;
    }
}

void TCustomDropDownFormVo::FinishNomodal(bool ByDeactivation)
{
    // The call is forgotten before anyone hears of its end, so the callback may open the form
    // again.
    TDropDownFormCallbackProcVo Callback = std::move(FCallbackProc);
    // A moved-from std::function has an unspecified content, so it is emptied explicitly.
    FCallbackProc = nullptr;
    TDynVarsVo* Vars = FDynParams;
    TDropDownFormSysParamsVo* Sys = FSysParams;
    FDynParams = nullptr;
    FSysParams = nullptr;
    FDownStateControl = nullptr;
    // This and Accept are read before the callback, which may free the parameters or open the form
    // again and so reset the modal result.
    const bool FreeForm = Sys && Sys->FreeFormOnClose;
    bool Accept = FModalResult == mrOk;
    if (!ByDeactivation)
        ReturnFocus();
    QPointer<TCustomDropDownFormVo> Self(this);
    if (Accept) {
        try {
            ReturnParams(Vars);
        } catch (...) {
            // Results that could not be returned turn OK into not accepted, and the callback still
            // runs with false.
            HandleException();
            Accept = false;
        }
    }
    if (Callback && Self) {
        try {
            Callback(this, Accept, Sys, Vars);
        } catch (...) {
            HandleException();
        }
    }
    // Freed later and not at once, because the click, key or window event that closed the form may
    // still be running in its code.
    if (FreeForm && Self)
        deleteLater();
}

void TCustomDropDownFormVo::ReturnFocus()
{
    QWidget* Control = FMasterFocusControl;
    // Nothing happens when the control is gone, hidden, disabled or part of this form; the focus
    // then goes where the window system puts it.
    if (!Control || IsOwnWidget(Control) || !Control->isVisible() || !Control->isEnabled())
        return;
    if (FMasterForm && FMasterForm->isVisible())
        FMasterForm->activateWindow();
    Control->setFocus(Qt::OtherFocusReason);
}

// ---- Events ------------------------------------------------------------------------------------

bool TCustomDropDownFormVo::event(QEvent* Event)
{
    if (Event->type() == QEvent::WindowDeactivate && MayCloseByDeactivation()
        && !IsOwnWidget(QApplication::activeWindow())) {
        // Copied first, because closing a non-modal call clears FDownStateControl.
        QPointer<QWidget> Down = FDownStateControl;
        QPointer<TCustomDropDownFormVo> Self(this);
        CloseForm(true);
        if (!Self)
            return true;
        // Has to follow CloseForm, whose Stop would remove the filter again.
        FWatcher->ArmReopenGuard(Down);
    }
    return QWidget::event(Event);
}

void TCustomDropDownFormVo::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier && FExecuting) {
        CloseUp(false);
        Event->accept();
        return;
    }
    QWidget::keyPressEvent(Event);
}

void TCustomDropDownFormVo::closeEvent(QCloseEvent* Event)
{
    // A close by the window system must end the call as well, otherwise a modal loop would go on
    // waiting for a hidden form.
    if (FExecuting && !FClosing)
        CloseForm(false);
    Event->accept();
}

// ---- Editing one field -------------------------------------------------------------------------

namespace {

//! A field seen as the caller of a form: its value goes in and comes back.
class TFieldCallerVo : public IDropDownFormCallerVo
{
public:
    TFieldCallerVo(TField* Field, QWidget* Control) : FField(Field), FControl(Control) { }
    QWidget* DropDownFormCallerControl() override { return FControl; }
    TField* DropDownFormField() override { return FField; }
    TDataSet* DropDownFormDataSet() override { return FField->DataSet(); }
    Variant DropDownFormValue() override { return FField->Value(); }
    void SetDropDownFormValue(const Variant& Value) override { FField->SetValue(Value); }

private:
    TField* FField;
    QWidget* FControl;
};

//! Runs Form modally with Vars, ReadOnly for this call only; true when it closed with OK.
bool RunFormWithReadOnly(TCustomDropDownFormVo* Form, bool ReadOnly, const QRect& Anchor, TDynVarsVo* Vars)
{
    // The form may be freed while it runs, so ReadOnly is put back only if it still exists.
    QPointer<TCustomDropDownFormVo> Guard(Form);
    const bool WasReadOnly = Form->ReadOnly();
    Form->SetReadOnly(ReadOnly);
    auto Restore = [&] {
        if (Guard)
            Guard->SetReadOnly(WasReadOnly);
    };
    bool Accepted = false;
    try {
        Accepted = Form->ExecuteAt(Anchor, nullptr, Vars, daLeft);
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
    // A read-only run answers false even for OK, which is how both callers are kept from writing
    // anything back.
    return Accepted && !ReadOnly;
}

} // namespace

QRect DropDownAnchorVo(const QWidget* Control, const QRect& RelativePosRect)
{
    // Without a control the invalid rectangle is passed on, and ExecuteAt then centres the form in
    // the work area.
    if (RelativePosRect.isValid() || !Control)
        return RelativePosRect;
    return QRect(Control->mapToGlobal(QPoint(0, 0)), Control->size());
}

bool EditTextInDropDownFormVo(TCustomDropDownFormVo* Form, QWidget* Control, QString& Text, bool ReadOnly,
                              const QRect& RelativePosRect)
{
    // Tested before ReadOnly is touched; otherwise a refused call would briefly switch the form
    // that is already open.
    if (!Form || Form->IsExecuting())
        return false;
    TDynVarsVo Vars;
    Vars.CreateDynVar(QString(), Variant(Text));
    if (!RunFormWithReadOnly(Form, ReadOnly, DropDownAnchorVo(Control, RelativePosRect), &Vars))
        return false;
    // The result is read by position, so a handler must leave it in the first variable.
    Text = Vars.Items(0)->AsString();
    return true;
}

bool EditFieldInDropDownFormVo(TCustomDropDownFormVo* Form, TField* Field, QWidget* Control,
                               const QRect& RelativePosRect)
{
    if (!Form || !Field || Form->IsExecuting())
        return false;
    // The dataset may free its fields while the form is open. The guard is tested after the run
    // and before Caller, which holds a plain pointer, is used again.
    QPointer<TField> FieldGuard(Field);
    TFieldCallerVo Caller(Field, Control);
    TDropDownFormCallParamsVo Params;
    TDynVarsVo Vars;
    Params.FillPassParams(&Vars, &Caller);
    const bool ReadOnly = Form->ReadOnly() || !Field->CanModify();
    if (!RunFormWithReadOnly(Form, ReadOnly, DropDownAnchorVo(Control, RelativePosRect), &Vars) || !FieldGuard)
        return false;
    return Params.AssignBackParams(&Vars, &Caller);
}

bool AssignFieldValueVo(TField* Field, QWidget* Control, const Variant& Value)
{
    if (!Field)
        return false;
    TFieldCallerVo Caller(Field, Control);
    TDropDownFormCallParamsVo Params;
    TDynVarsVo Vars;
    // No form is opened: this variable stands for what a form would have returned, so the value
    // takes the same write path as an accepted edit.
    Vars.CreateDynVar(Field->FieldName(), Value);
    return Params.AssignBackParams(&Vars, &Caller);
}

} // namespace vorlane
