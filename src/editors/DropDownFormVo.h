#pragma once
/*
 * TCustomDropDownFormVo: the base of every form the library opens next to a control or a grid
 * cell (calculator, calendar, the memo, rich-text and picture editors, the application's own
 * drop-down forms), with its sizing bar (TDDFSizingBarVo) and close button (TDDFCloseButtonVo).
 *
 * A form is a frameless, stay-on-top tool window that takes the focus. It is placed below the
 * control (or above it when it does not fit below and there is more room above), inside the
 * work area. It runs modally (Execute: a local event loop until it closes) or non-modally
 * (ExecuteNomodal: returns at once, a callback runs when it closes). In drop-down mode it closes
 * itself, not accepted, when it loses the activation or the user presses the mouse outside it;
 * it never moves the focus back then, because the user put it elsewhere. Values come in and go
 * out through dynamic variables: OnInitForm sees them when it opens, OnReturnParams writes the
 * results only when it closes with OK.
 *
 * Invariants: a form open for a call refuses a second call; a form cut to fit the work area
 * gets its size back when it closes, unless the user resized it meanwhile; closing runs once however it is
 * triggered (a button, deactivation, a close from inside a handler), and the callback is called
 * exactly once, after the form forgot the call, so it may open the form again; a form freed
 * while its modal loop runs ends the loop and the caller gets false, never a dangling access.
 */
#include "editors/DropDownFormCallVo.h"
#include "platform/core/TSet.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

class QEventLoop;
class QHBoxLayout;
class QPushButton;

namespace vorlane {

class TDynVarsVo;
class TField;
class TSizeGripVo;
class TCustomDropDownFormVo;

enum TDropDownFormElementVo : int { ddfeLeftGripVo, ddfeRightGripVo, ddfeCloseButtonVo, ddfeSizingBarVo };
using TDropDownFormElementsVo = TSet<TDropDownFormElementVo>;

//! Which side of its control a form opened on.
enum TDropDownFormLayoutVo : int { ddflBelowVo, ddflAboveVo };

//! How a form closed.
enum TModalResult : int { mrNone, mrOk, mrCancel };

//! Where a form of Size opens for a control at Control (global coordinates) inside WorkArea.
struct TDropDownPlacementVo
{
    QRect Rect;
    TDropDownFormLayoutVo Layout = ddflBelowVo;
};

//! The placement rule: below the control (left edges together, right edges together for
//! daRight, centred on it for daCenter), no wider than the work area and shifted into it; above
//! the control when it would pass the bottom of the work area and there is more room above;
//! finally cut at the top and bottom of the work area.
TDropDownPlacementVo CalcDropDownPlacementVo(const QRect& Control, const QSize& Size, TDropDownAlign Align,
                                             const QRect& WorkArea);

// ---- The sizing bar and the close button -----------------------------------------------------

//! A strip along the form's bottom (or top, when the form opened above its control) that resizes
//! the form's height when dragged; its bevel is on the edge towards the form's content.
class TDDFSizingBarVo : public QWidget
{
    Q_OBJECT

public:
    explicit TDDFSizingBarVo(TCustomDropDownFormVo* Form);

    //! The scroll-arrow height plus 3.
    static int BarHeight();
    bool AtTop() const { return FAtTop; }
    void SetAtTop(bool Value);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TCustomDropDownFormVo* FForm;
    bool FAtTop = false;
    bool FDragging = false;
    QPoint FStartMouse;
    QRect FStartGeometry;
};

//! The small cross button that closes the form without accepting it.
class TDDFCloseButtonVo : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TDDFCloseButtonVo(QWidget* Parent);
    //! The side of the square button (fits into the sizing bar).
    static int ButtonSize();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
};

// ---- The form --------------------------------------------------------------------------------

class TCustomDropDownFormVo : public QWidget, public IDropDownFormVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TDropDownFormElementsVo FormElements READ FormElements WRITE SetFormElements)
    Q_PROPERTY(bool DropDownMode READ DropDownMode WRITE SetDropDownMode)
    Q_CLASSINFO("DropDownMode", "default True")
    Q_PROPERTY(bool KeepFormVisible READ KeepFormVisible WRITE SetKeepFormVisible)
    Q_CLASSINFO("KeepFormVisible", "default False")
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_CLASSINFO("ReadOnly", "default False")

public:
    //! A form owned by Owner (its Qt parent; a shared form has none).
    explicit TCustomDropDownFormVo(QWidget* Owner = nullptr);
    ~TCustomDropDownFormVo() override;

    // --- Properties ------------------------------------------------------------------------------
    TDropDownFormElementsVo FormElements() const { return FFormElements; }
    void SetFormElements(TDropDownFormElementsVo Value);
    //! Closing when the form loses the activation (non-modal runs switch it on).
    bool DropDownMode() const { return FDropDownMode; }
    void SetDropDownMode(bool Value) { FDropDownMode = Value; }
    //! Suspends closing on deactivation (while the form shows a dialog of its own, say).
    bool KeepFormVisible() const { return FKeepFormVisible; }
    void SetKeepFormVisible(bool Value) { FKeepFormVisible = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);

    // --- State -----------------------------------------------------------------------------------
    TModalResult ModalResult() const { return FModalResult; }
    //! Setting a result other than mrNone closes an open form.
    void SetModalResult(TModalResult Value);
    bool ModalMode() const { return FModalMode; }
    TDropDownFormLayoutVo DropLayout() const { return FDropLayout; }
    //! The variables of the current call (null when the form is not open).
    TDynVarsVo* DynParams() const { return FDynParams; }
    TDropDownFormSysParamsVo* SysParams() const { return FSysParams; }
    //! The control pressed down while the form is open (not owned).
    QWidget* DownStateControl() const { return FDownStateControl; }
    //! The window and control that were active when the form opened.
    QWidget* MasterForm() const { return FMasterForm; }
    QWidget* MasterFocusControl() const { return FMasterFocusControl; }

    // --- Elements --------------------------------------------------------------------------------
    TDDFSizingBarVo* SizingBar() const { return FSizingBar; }
    TDDFCloseButtonVo* CloseButton() const { return FCloseButton; }
    //! The right grip (bottom-right below the control, top-right above it).
    TSizeGripVo* SizeGrip() const { return FSizeGrip; }
    //! The left grip.
    TSizeGripVo* SizeGrip2() const { return FSizeGrip2; }
    //! The OK and Cancel buttons of a form that made them (CreateOkCancelButtons), else null.
    QPushButton* OKButton() const { return FOKButton; }
    QPushButton* CancelButton() const { return FCancelButton; }
    //! 3 pixels; the content lies inside it.
    static int BorderWidth() { return 3; }
    //! Twice the scroll-bar width by twice the scroll-arrow height.
    static QSize MinimumFormSize();

    // --- Placement -------------------------------------------------------------------------------
    //! The work area placement keeps to; an empty one (the default) takes the available geometry
    //! of the screen under the control.
    QRect WorkArea() const { return FWorkArea; }
    void SetWorkArea(const QRect& Value) { FWorkArea = Value; }

    // --- Running ---------------------------------------------------------------------------------
    QWidget* FormWidget() override { return this; }
    bool Execute(QWidget* RelativePosControl, QWidget* DownStateControl, TDynVarsVo* DynParams,
                 TDropDownAlign Align) override;
    //! Execute next to a rectangle (global coordinates) instead of a control, e.g. a grid cell; an
    //! empty rectangle centres the form in the work area.
    bool ExecuteAt(const QRect& RelativePosRect, QWidget* DownStateControl, TDynVarsVo* DynParams,
                   TDropDownAlign Align);
    void ExecuteNomodal(const QRect& RelativePosRect, QWidget* DownStateControl,
                        TDropDownFormCallbackProcVo CallbackProc, TDropDownFormSysParamsVo* SysParams,
                        TDynVarsVo* DynParams, TDropDownAlign Align) override;
    bool IsExecuting() const override { return FExecuting; }
    //! Closes the form with its current modal result (mrNone counts as not accepted).
    void Close();
    //! Closes with OK or Cancel.
    void CloseUp(bool Accept) { SetModalResult(Accept ? mrOk : mrCancel); }

    //! Keeps the form open while a dialog of its own runs (file dialogs, message boxes).
    class TKeepVisibleScope
    {
    public:
        explicit TKeepVisibleScope(TCustomDropDownFormVo* Form);
        ~TKeepVisibleScope();
        TKeepVisibleScope(const TKeepVisibleScope&) = delete;
        TKeepVisibleScope& operator=(const TKeepVisibleScope&) = delete;

    private:
        QPointer<TCustomDropDownFormVo> FForm;
        bool FPrevious;
    };

    // --- Events ----------------------------------------------------------------------------------
    std::function<void(TCustomDropDownFormVo* Sender, TDynVarsVo* DynParams)> OnInitForm;
    std::function<void(TCustomDropDownFormVo* Sender, TDynVarsVo* DynParams)> OnReturnParams;

protected:
    //! Sizes the form before it is placed (the base keeps it at least MinimumFormSize).
    virtual void UpdateSize();
    //! Shows, hides and places the sizing bar, close button and grips for the side it opened on.
    virtual void InitElements();
    //! The form opens with DynParams: the base raises OnInitForm.
    virtual void InitForm(TDynVarsVo* DynParams);
    //! The form closed with OK: the base raises OnReturnParams.
    virtual void ReturnParams(TDynVarsVo* DynParams);
    //! ReadOnly changed.
    virtual void ReadOnlyChanged() { }
    //! The work area for a control at ControlRect.
    virtual QRect WorkAreaFor(const QRect& ControlRect) const;
    //! Makes the OK and Cancel buttons (captions from the library texts, renewed at each opening)
    //! that set the modal result, and answers a row holding them at its right.
    QHBoxLayout* CreateOkCancelButtons();

    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    class TOutsideClickWatcherVo;

    //! Hides, places and initialises the form for a call; false when it is open already.
    bool BeginCall(const QRect& RelativePosRect, QWidget* DownStateControl, TDynVarsVo* DynParams, TDropDownAlign Align,
                   bool Modal);
    void ShowForCall();
    //! Ends the call once: hides the form and, for a non-modal call, reports it.
    void CloseForm(bool ByDeactivation);
    void FinishNomodal(bool ByDeactivation);
    void ReturnFocus();
    void UpdateOkCancelTexts();
    void LayoutElements();
    void UpdateContentMargins();
    //! The press went to a window of this form (its own, a child pop-up, a dialog it opened).
    bool IsOwnWidget(const QWidget* Widget) const;
    bool MayCloseByDeactivation() const;

    TDropDownFormElementsVo FFormElements{ddfeLeftGripVo, ddfeRightGripVo, ddfeCloseButtonVo, ddfeSizingBarVo};
    bool FDropDownMode = true;
    bool FKeepFormVisible = false;
    bool FReadOnly = false;
    bool FModalMode = false;
    bool FExecuting = false;
    bool FClosing = false;
    bool FActivateClosing = false;
    bool FActivateShowing = false;
    TModalResult FModalResult = mrNone;
    TDropDownFormLayoutVo FDropLayout = ddflBelowVo;
    QRect FWorkArea;
    QSize FRequestedSize; // the size before placement cut it to the work area
    QSize FPlacedSize;
    TDynVarsVo* FDynParams = nullptr;
    TDropDownFormSysParamsVo* FSysParams = nullptr;
    TDropDownFormCallbackProcVo FCallbackProc;
    QPointer<QWidget> FDownStateControl;
    QPointer<QWidget> FMasterForm;
    QPointer<QWidget> FMasterFocusControl;
    QEventLoop* FModalLoop = nullptr;     // the running Execute's loop (on its stack)
    TDDFSizingBarVo* FSizingBar;          // Qt child
    TDDFCloseButtonVo* FCloseButton;      // Qt child
    TSizeGripVo* FSizeGrip;               // Qt child
    TSizeGripVo* FSizeGrip2;              // Qt child
    QPushButton* FOKButton = nullptr;     // Qt child, when made
    QPushButton* FCancelButton = nullptr; // Qt child, when made
    TOutsideClickWatcherVo* FWatcher;     // Qt child
};

// ---- Editing one value in a form --------------------------------------------------------------

//! Where a form called for Control opens: RelativePosRect when it is valid, else Control's
//! rectangle in global coordinates (empty without a control).
QRect DropDownAnchorVo(const QWidget* Control, const QRect& RelativePosRect = QRect());

//! The shared instance of a window class T (a drop-down form, a dialog): created on first use,
//! freed when the application ends (or made anew when someone freed it).
template <typename T>
T* SharedFormInstanceVo()
{
    static QPointer<T> Instance;
    if (!Instance) {
        Instance = new T();
        static const bool Cleanup = [] {
            qAddPostRoutine([] { delete Instance.data(); });
            return true;
        }();
        Q_UNUSED(Cleanup);
    }
    return Instance.data();
}

//! Opens Form modally at the anchor with Text in one variable. On OK (and not ReadOnly) Text
//! becomes the variable's text and the result is true; otherwise Text keeps the original. The
//! form's own ReadOnly is put back afterwards; a form that is open already refuses.
bool EditTextInDropDownFormVo(TCustomDropDownFormVo* Form, QWidget* Control, QString& Text, bool ReadOnly,
                              const QRect& RelativePosRect = QRect());

//! Opens Form modally at the anchor with the field's value in one variable and, on OK, writes the
//! first variable back into the field (putting the dataset into edit mode and posting when that
//! started the edit; a failed post is reported and leaves the record in edit mode). Returns true
//! when the form closed with OK and the value was written. A field that cannot be modified opens
//! the form read-only and is never written.
bool EditFieldInDropDownFormVo(TCustomDropDownFormVo* Form, TField* Field, QWidget* Control,
                               const QRect& RelativePosRect = QRect());

//! Writes Value into Field the way a drop-down form's OK does (edit mode, post when that started
//! the edit, a failed post reported); false when the write failed.
bool AssignFieldValueVo(TField* Field, QWidget* Control, const Variant& Value);

} // namespace vorlane
