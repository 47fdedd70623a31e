#pragma once
/*
 * The pop-up infrastructure every drop-down of the library reuses.
 *
 * TPopupWindowControllerVo turns any top-level widget into a non-activating pop-up: a frameless,
 * stay-on-top tool window that never takes the focus (the editor that opened it keeps it), is
 * placed inside the screen's work area next to an anchor rectangle, closes when the user clicks
 * anywhere outside it (an application-wide event filter, active only while it is shown) or when
 * the application loses activation, and receives the keys typed into its master control (the
 * focused editor) before that control does. TPopupInactiveFormVo is a plain pop-up form built on
 * it, with an optional size grip.
 */
#include "grid/GridTypesVo.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace vorlane {

class TSizeGripPanelVo;

class TPopupWindowControllerVo : public QObject
{
    Q_OBJECT

public:
    //! popup becomes a pop-up window; the controller is its child.
    explicit TPopupWindowControllerVo(QWidget* popup);
    ~TPopupWindowControllerVo() override;

    QWidget* Popup() const { return FPopup; }
    //! The control whose key presses go to the pop-up first (not owned).
    QWidget* MasterActionsControl() const { return FMaster; }
    void SetMasterActionsControl(QWidget* control);

    //! Shows the pop-up below anchor (global coordinates), or above it when there is no room
    //! below, kept inside the work area of the anchor's screen; never activates it.
    void ShowAt(const QRect& anchor, const QSize& size);
    //! Where ShowAt puts a pop-up of that size.
    static QRect PlaceInWorkArea(const QRect& anchor, const QSize& size, const QRect& workArea);
    //! Hides the pop-up and reports whether the choice was accepted.
    void CloseUp(bool accept);
    //! The window system draws a shadow under the pop-up (on by default; a window manager
    //! without compositing may not).
    bool DropShadow() const { return FDropShadow; }
    void SetDropShadow(bool value);
    bool IsShowing() const;

    //! A key typed into the master control; return true to consume it.
    std::function<bool(QKeyEvent*)> OnMasterKey;
    //! The pop-up closed; accept is false after an outside click, Esc or deactivation.
    std::function<void(bool accept)> OnCloseUp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetFiltering(bool on);
    void ApplyWindowFlags();

    QWidget* FPopup;
    bool FDropShadow = true;
    QPointer<QWidget> FMaster;
    bool FFiltering = false;
    bool FClosing = false;
};

//! A non-activating pop-up form: contents go into it as children; a size grip may resize it.
class TPopupInactiveFormVo : public QWidget
{
    Q_OBJECT

public:
    explicit TPopupInactiveFormVo(QWidget* owner = nullptr);

    TPopupWindowControllerVo* Controller() const { return FController; }
    QWidget* MasterActionsControl() const { return FController->MasterActionsControl(); }
    void SetMasterActionsControl(QWidget* control) { FController->SetMasterActionsControl(control); }
    bool DropShadow() const { return FController->DropShadow(); }
    void SetDropShadow(bool value) { FController->SetDropShadow(value); }
    //! Border width inside the form: 2 with a border, else 0.
    int BorderWidth() const { return FBordered ? 2 : 0; }
    void SetBordered(bool value);
    TSizeGripPanelVo* SizeGrip() const { return FSizeGrip; }
    void SetSizeGripPosition(TSizeGripPosition value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceGrip();

    TPopupWindowControllerVo* FController; // Qt child
    TSizeGripPanelVo* FSizeGrip;           // Qt child
    bool FBordered = true;
};

} // namespace vorlane
