/*
 * The data-aware edit: the key rules, the edit buttons' clicks and presses, the drop-down forms
 * and the list of recently used texts.
 */
#include "editors/DBCtrlsVo.h"

#include "grid/GridToolCtrlsVo.h"
#include "platform/core/ExceptionGuard.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <algorithm>

namespace vorlane {

namespace {

//! Keys that change the text of an editor.
bool ChangesText(const QKeyEvent* Event)
{
    // The keypad flag is dropped so that a key on the numeric pad is judged like its twin on the
    // main block: Shift+Insert there still compares equal to ShiftModifier.
    const Qt::KeyboardModifiers Mods = Event->modifiers() & ~Qt::KeypadModifier;
    // The standard sequences are tested first because Ctrl+V, Ctrl+X and the like carry Ctrl,
    // which the modifier test further down turns away.
    if (Event->matches(QKeySequence::Paste) || Event->matches(QKeySequence::Cut) || Event->matches(QKeySequence::Undo)
        || Event->matches(QKeySequence::Redo))
        return true;
    switch (Event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return true;
    case Qt::Key_Insert: return Mods == Qt::ShiftModifier;
    default: break;
    }
    // Shift is left out of this mask, so a capital letter still reaches the text test.
    if (Mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString Typed = Event->text();
    // Arrow keys have no text, and Enter and Tab carry control characters, so none of them pass;
    // EditorKeyPress gives Enter and Tab rules of their own.
    return Typed.size() == 1 && Typed[0].isPrint();
}

} // namespace

// Sees the inner editor's events before the editor does. Returning true swallows an event; leaving
// the switch lets it go on to the editor.
bool TCustomDBEditVo::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != Editor())
        return QFrame::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::KeyPress:
        if (EditorKeyPress(static_cast<QKeyEvent*>(Event)))
            return true;
        break;
    case QEvent::ShortcutOverride: {
        // A button's shortcut belongs to the control before any window shortcut.
        auto* Key = static_cast<QKeyEvent*>(Event);
        // Accepting the override makes Qt send the same key again as an ordinary KeyPress. The
        // button is clicked then, by EditorKeyPress, and not here.
        for (TEditButtonVo* B : FButtonsBox->VisibleButtons())
            if (B->Enabled() && B->MatchesShortCut(Key)) {
                Event->accept();
                return true;
            }
        break;
    }
    case QEvent::FocusIn:
        // With an unsaved change the refresh is skipped, so coming back to the control does not
        // replace what was typed.
        if (IsBound() && !FModified)
            DataChanged(); // edit text while focused
        // The border and the placeholder depend on the focus, so both focus events ask for a
        // repaint.
        update();
        break;
    case QEvent::FocusOut:
        EditorFocusOut();
        update();
        break;
    case QEvent::ToolTip:
        if (TooltipEvent(static_cast<QHelpEvent*>(Event)))
            return true;
        break;
    default: break;
    }
    return QFrame::eventFilter(Watched, Event);
}

// Returns true when the key is used up or discarded, false to let the editor handle it. The rules
// run from top to bottom and the first that returns wins, so their order matters.
bool TCustomDBEditVo::EditorKeyPress(QKeyEvent* Event)
{
    // 1. A button's shortcut presses it, the main button first.
    std::vector<TEditButtonVo*> Buttons = FButtonsBox->VisibleButtons();
    // Moves the main button to the front and keeps the order of the rest: A, Main, B becomes Main,
    // A, B. When two buttons share a shortcut, only the first in this order is clicked.
    std::stable_partition(Buttons.begin(), Buttons.end(), [this](TEditButtonVo* B) { return B == FEditButton.get(); });
    for (TEditButtonVo* B : Buttons)
        if (B->Enabled() && B->MatchesShortCut(Event)) {
            ClickEditButton(B);
            return true;
        }
    const Qt::KeyboardModifiers Mods = Event->modifiers() & ~Qt::KeypadModifier;
    // 2. Ctrl+A selects everything.
    if (Event->key() == Qt::Key_A && Mods == Qt::ControlModifier) {
        if (FLineEditor)
            FLineEditor->selectAll();
        else if (FMemoEditor)
            FMemoEditor->selectAll();
        return true;
    }
    // The default action: Alt+Down or F4.
    if ((Event->key() == Qt::Key_Down && Mods == Qt::AltModifier) || (Event->key() == Qt::Key_F4 && Mods == 0)) {
        // When no button offers a default action, the key is not used up and goes on to the rules
        // below.
        if (TEditButtonVo* B = GetFirstDefaultActionEditButton()) {
            ClickEditButton(B);
            return true;
        }
    }
    // Escape drops an unsaved change (and is the window's otherwise).
    if (Event->key() == Qt::Key_Escape && Mods == 0 && FModified) {
        // Without an unsaved change Escape is not caught here and takes its normal way through the
        // editor.
        Undo();
        return true;
    }
    // 3. A key that changes the text first puts the dataset into edit mode; when that fails the
    // key is discarded.
    if (ChangesText(Event))
        return !CanChangeText();
    // 4. Enter with WantReturns and Tab with WantTabs go into the text; without WantReturns a
    // multi-line editor leaves Enter to the window (its default button).
    const bool Return = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    if (Return && !FWantReturns && FMemoEditor && Mods == 0) {
        // The event is handed to the parent directly, because a multi-line editor would otherwise
        // take Enter as a new line. The true below then keeps the key from reaching the editor as
        // well.
        if (QWidget* Parent = parentWidget())
            QCoreApplication::sendEvent(Parent, Event);
        return true;
    }
    if ((Return && FWantReturns) || (Event->key() == Qt::Key_Tab && FWantTabs && Mods == 0)) {
        // ChangesText does not count Enter or Tab as text, so edit mode has to be requested here.
        // If it is refused the key is dropped; otherwise a multi-line editor gets it through the
        // final false and inserts it.
        if (!CanChangeText())
            return true;
        if (FLineEditor) {
            // A single line has no room for either: the key stays with the control.
            Event->accept();
            return true;
        }
    }
    return false;
}

// ---- Buttons -----------------------------------------------------------------------------------

void TCustomDBEditVo::ClickEditButton(TEditButtonVo* Button)
{
    // The actions are tried in turn and the first that applies ends the click: the button's own
    // Click, its menu, its drop-down form, then the default action.
    if (!Button || !Button->Enabled())
        return;
    // Click may run a handler that deletes this control. The guarded pointer is then null, and
    // neither the control nor Button may be touched again.
    QPointer<TCustomDBEditVo> Self = this;
    if (Button->Click() || !Self)
        return;
    if (QMenu* Menu = Button->DropdownMenu()) {
        const TEditButtonControlVo* C = GetEditButtonControlByEditButton(Button);
        // The menu opens below the button's own control, or below the whole edit when the button
        // has none.
        const QWidget* Anchor = C ? static_cast<const QWidget*>(C) : this;
        Menu->popup(Anchor->mapToGlobal(QPoint(0, Anchor->height())));
        return;
    }
    if (Button->DropDownFormParams()->HasDropDownForm()) {
        ShowDropDownForm(Button);
        return;
    }
    DefaultEditButtonClick(Button);
}

// The last resort for a button with no action of its own: it opens the recently used texts if that
// list is active.
void TCustomDBEditVo::DefaultEditButtonClick(TEditButtonVo*)
{
    if (FMRUList->Active())
        DropDownMRUList();
}

// A press has no effect here, and the reference argument keeps the value the caller gave it.
void TCustomDBEditVo::EditButtonDown(TEditButtonVo*, bool, bool&) { }

void TCustomDBEditVo::ShowDropDownForm(TEditButtonVo* Button)
{
    // The form stays open after this method returns and the buttons can be rebuilt meanwhile, so
    // the closing callback holds both objects weakly and checks each before use.
    QPointer<TEditButtonControlVo> Control = GetEditButtonControlByEditButton(Button);
    QPointer<TEditButtonVo> Guard = Button;
    const QRect Anchor(mapToGlobal(QPoint(0, 0)), size());
    bool Opened = false;
    try {
        Opened = ShowDropDownFormVo(Button->DropDownFormParams(), this, Anchor, Control,
                                    [this, Control, Guard](bool Accepted) {
                                        if (Control)
                                            Control->SetAlwaysDown(false);
                                        if (OnCloseDropDownForm && Guard)
                                            OnCloseDropDownForm(this, Guard, Accepted);
                                    });
    } catch (...) {
        // The error is reported here and goes no further; the button has not been held down yet,
        // so nothing needs undoing.
        HandleException();
        return;
    }
    // False means that there was no form or that it was already open. Otherwise the button looks
    // pressed until the closing callback releases it.
    if (Opened && Control)
        Control->SetAlwaysDown(true);
}

// ---- Recently used texts ---------------------------------------------------------------------

void TCustomDBEditVo::DropDownMRUList()
{
    if (!FLineEditor)
        return;
    FMRUList->PrepareActiveItems();
    QStringList Texts;
    if (!FMRUList->FilterItemsTo(Texts, Text()))
        return;
    // With "Rome" typed and "Rome" as the only match, the list would merely repeat the text.
    if (Texts.size() == 1 && Texts[0] == Text())
        Texts.clear(); // nothing to offer beyond what is typed
    // The box is made the first time there is something to show and reused afterwards. Once it
    // exists, an empty list is passed on to DropDown too.
    if (!FMRUListbox) {
        if (Texts.isEmpty())
            return;
        FMRUListbox = new TMRUListboxVo(this);
        FMRUListbox->SetMasterActionsControl(FLineEditor);
        FMRUListbox->OnAccept = [this](TMRUListboxVo*, const QString& Chosen) {
            // A chosen text follows the same path as typing: edit mode first, then the text, then
            // the change notice. If editing is refused, the old text stays.
            if (!CanChangeText())
                return;
            ShowText(Chosen);
            UserChangedText();
            FMRUList->SetDroppedDown(false);
        };
        // Keep holds the handler that was installed before, so it still runs ahead of the reset of
        // the dropped-down state.
        FMRUListbox->Controller()->OnCloseUp = [this, Keep = FMRUListbox->Controller()->OnCloseUp](bool Accept) {
            if (Keep)
                Keep(Accept);
            FMRUList->SetDroppedDown(false);
        };
        // The opposite direction: a close requested through the list closes the box.
        FMRUList->OnSetCloseUp = [this](TMRUListVo*, bool Accept) {
            if (FMRUListbox)
                FMRUListbox->CloseUp(Accept);
        };
    }
    const QRect Anchor(FLineEditor->mapToGlobal(QPoint(0, 0)), FLineEditor->size());
    // The box is anchored to the text area but is given the width of the whole control, buttons
    // included. The list's state follows what DropDown reports.
    FMRUList->SetDroppedDown(FMRUListbox->DropDown(Anchor, Texts, FMRUList->Rows(), width()));
}

// Adds the distinct texts of the bound field, or nothing without a field. The setters mark the
// cached list out of date only when a value differs, so repeated calls with the same binding avoid
// a new scan.
void TCustomDBEditVo::FillFieldValues(TStrings* Items)
{
    if (!Field())
        return;
    if (!FFieldValueList)
        FFieldValueList = std::make_unique<TDatasetFieldValueListVo>();
    FFieldValueList->SetDataSource(DataSource());
    FFieldValueList->SetFieldName(DataField());
    FFieldValueList->SetCaseSensitive(FMRUList->CaseSensitive());
    Items->AddStrings(FFieldValueList->Values());
}

// ---- Tooltips ----------------------------------------------------------------------------------

bool TCustomDBEditVo::TooltipEvent(QHelpEvent* Event)
{
    if (!FTooltips || !FLineEditor)
        return false;
    const QString Shown = FLineEditor->text();
    // A line edit 120 wide with text margins of 2 on each side leaves 120 - 2 - 2 - 4 = 112
    // pixels; a text 113 wide gets the tooltip.
    const int Room = FLineEditor->width() - FLineEditor->textMargins().left() - FLineEditor->textMargins().right() - 4;
    if (QFontMetrics(FLineEditor->font()).horizontalAdvance(Shown) <= Room)
        return false; // it fits: the control's own hint, if any
    QToolTip::showText(Event->globalPos(), Shown, FLineEditor);
    return true;
}

} // namespace vorlane
