/*
 * The masked line edit; see MaskEditVo.h.
 */
#include "editors/MaskEditVo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace vorlane {

// textEdited comes from the user's own changes and not from setText, so text set by the program
// raises no EditChanged. With a mask the signal is emitted by EditedByUser instead.
TMaskEditVo::TMaskEditVo(QWidget* Parent) : QLineEdit(Parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!IsMasked())
            emit EditChanged();
    });
}

// Text must be read while the old mask is still in FState, because Text strips blanks and literals
// by that mask. The new state then formats the kept text afresh through SetText. With an empty old
// mask the plain text is what carries over.
void TMaskEditVo::SetEditMask(const QString& Value)
{
    if (FEditMask == Value)
        return;
    const QString Keep = Text();
    FEditMask = Value;
    FState = TMaskEditStateVo(TEditMaskVo(Value));
    // Dragging and dropping text would change the line edit directly, past the engine, so both are
    // on only without a mask.
    setDragEnabled(!IsMasked());
    setAcceptDrops(!IsMasked());
    SetText(Keep);
}

// Takes text already laid out with all its places, as opposed to SetText, which first runs its
// value through TextToEditText. Neither emits EditChanged.
void TMaskEditVo::SetEditText(const QString& Value)
{
    if (!IsMasked()) {
        setText(Value);
        return;
    }
    FState.SetEditText(Value);
    // The one-character caret is shown only while the edit has the focus.
    if (hasFocus())
        FState.SetCursor(FState.Mask().NextEditPos(0));
    else
        FState.SetSel(FState.Mask().NextEditPos(0), 0);
    Sync();
}

QString TMaskEditVo::Text() const
{
    return IsMasked() ? FState.Mask().EditTextToText(text()) : text();
}

void TMaskEditVo::SetText(const QString& Value)
{
    if (!IsMasked()) {
        setText(Value);
        return;
    }
    SetEditText(FState.Mask().TextToEditText(Value));
}

bool TMaskEditVo::IsEmpty() const
{
    return IsMasked() ? text() == FState.Mask().EmptyText() : text().isEmpty();
}

// Validate answers a negative number when the text fits, otherwise the position to correct. The
// caret is moved and shown before the throw, so the user already sees the place when the exception
// is handled. Callers must expect the exception.
void TMaskEditVo::ValidateEdit()
{
    if (!IsMasked())
        return;
    const int Pos = FState.Mask().Validate(text());
    if (Pos < 0)
        return;
    FState.SetCursor(Pos);
    Sync();
    throw EDBEditError(Pos);
}

// Copies engine state to the widget, never the other way. It has to follow a change to FState that
// should become visible.
void TMaskEditVo::Sync()
{
    const QString& Edit = FState.EditText();
    // setText drops the selection and clears the modified flag, so it is skipped when only the
    // caret moved.
    if (text() != Edit)
        setText(Edit);
    // setSelection leaves Qt's cursor behind the selected text: a one-character caret at 3 gives
    // cursorPosition 4. Code that wants the caret's place must therefore read selectionStart while
    // something is selected.
    if (FState.SelLength() > 0)
        setSelection(FState.SelStart(), FState.SelLength());
    else
        setCursorPosition(FState.SelStart());
}

// The common end of each user change made through the engine. setModified has to come after Sync,
// whose setText resets the flag, and the signal comes last so that listeners read the new text.
void TMaskEditVo::EditedByUser()
{
    Sync();
    setModified(true);
    emit EditChanged();
}

// Copies the widget's selection into the engine, then tries clipboard keys, modifiers, editing and
// caret keys, and finally printable text. True means the key is used up, even if nothing changed;
// false passes it to QLineEdit.
bool TMaskEditVo::MaskedKey(QKeyEvent* Event)
{
    // The engine's selection is the line edit's, which the user may have changed by mouse.
    if (hasSelectedText())
        FState.SetSel(selectionStart(), int(selectedText().size()));
    else
        FState.SetSel(cursorPosition(), 0);
    // Keys of the numeric pad carry an extra modifier, which is removed so that they act like
    // their counterparts on the main keyboard.
    const Qt::KeyboardModifiers Mods = Event->modifiers() & ~Qt::KeypadModifier;
    if (Event->matches(QKeySequence::Paste) || (Event->key() == Qt::Key_Insert && Mods == Qt::ShiftModifier)) {
        PasteClipboard();
        return true;
    }
    // Shift+Delete has to be caught before the switch below, where Key_Delete would remove the
    // text without putting it on the clipboard.
    if (Event->matches(QKeySequence::Cut) || (Event->key() == Qt::Key_Delete && Mods == Qt::ShiftModifier)) {
        CutToClipboard();
        return true;
    }
    if (Event->matches(QKeySequence::Undo) || Event->matches(QKeySequence::Redo))
        return true; // undo would restore a text the mask never saw
    if (Mods & ~Qt::ShiftModifier)
        return false; // Ctrl and Alt combinations are commands, not text
    switch (Event->key()) {
    case Qt::Key_Backspace:
        if (CanChange() && FState.Backspace())
            EditedByUser();
        return true;
    case Qt::Key_Delete: DeleteSelection(); return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (Mods & Qt::ShiftModifier)
            return false; // extending the selection is the line edit's business
        if (Event->key() == Qt::Key_Left)
            FState.MoveLeft();
        else if (Event->key() == Qt::Key_Right)
            FState.MoveRight();
        else if (Event->key() == Qt::Key_Home)
            FState.MoveHome();
        else
            FState.MoveEnd();
        Sync();
        return true;
    default: break;
    }
    const QString Typed = Event->text();
    // Keys such as Tab or Enter give no printable character and go back to the line edit, which
    // keeps its normal handling of them.
    if (Typed.size() != 1 || !Typed[0].isPrint())
        return false;
    // CanChange comes first, so a read-only edit or a refusal by OnCanChange leaves the engine
    // untouched. Either one beeps, just like a character the engine rejects.
    if (CanChange() && FState.TypeChar(Typed[0])) {
        EditedByUser();
    } else {
        QApplication::beep();
        Sync();
    }
    return true;
}

void TMaskEditVo::DeleteSelection()
{
    if (CanChange() && FState.Delete())
        EditedByUser();
}

void TMaskEditVo::PasteClipboard()
{
    if (CanChange() && FState.Paste(QApplication::clipboard()->text()))
        EditedByUser();
}

// The empty selection is tested first, so OnCanChange is not asked when there is nothing to cut.
// The one-character caret counts as a selection, so cutting with just the caret takes that
// character.
void TMaskEditVo::CutToClipboard()
{
    if (FState.SelLength() == 0 || !CanChange())
        return;
    QApplication::clipboard()->setText(FState.Cut());
    EditedByUser();
}

void TMaskEditVo::keyPressEvent(QKeyEvent* Event)
{
    if (IsMasked() && MaskedKey(Event)) {
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

// The base class places the cursor first; a plain click is then turned into the caret at the place
// NextEditPos gives. Text selected by dragging is left as it is.
void TMaskEditVo::mouseReleaseEvent(QMouseEvent* Event)
{
    QLineEdit::mouseReleaseEvent(Event);
    if (IsMasked() && !hasSelectedText()) {
        FState.SetCursor(FState.Mask().NextEditPos(cursorPosition()));
        Sync();
    }
}

// Focus by Tab makes QLineEdit select the whole text, and that selection is kept. Otherwise the
// caret appears here, since SetEditText sets only a bare position while the edit is unfocused.
void TMaskEditVo::focusInEvent(QFocusEvent* Event)
{
    QLineEdit::focusInEvent(Event);
    if (IsMasked() && !hasSelectedText()) {
        FState.SetCursor(FState.Mask().NextEditPos(cursorPosition()));
        Sync();
    }
}

void TMaskEditVo::paintEvent(QPaintEvent* Event)
{
    QLineEdit::paintEvent(Event);
    if (OnPaintOver) {
        // The base class has finished its own painter by now; a widget can have only one active
        // painter at a time.
        QPainter Canvas(this);
        OnPaintOver(Canvas);
    }
}

// Keeps Qt's standard menu but redirects its editing entries, recognised by their object names.
// Entries such as Copy and Select All keep Qt's behaviour. The handlers work on the engine's
// selection, so it is brought up to date before the menu opens.
void TMaskEditVo::contextMenuEvent(QContextMenuEvent* Event)
{
    std::unique_ptr<QMenu> Menu(createStandardContextMenu());
    if (IsMasked()) {
        // Text-changing commands go through the mask.
        if (hasSelectedText())
            FState.SetSel(selectionStart(), int(selectedText().size()));
        else
            FState.SetSel(cursorPosition(), 0);
        for (QAction* A : Menu->actions()) {
            const QString Name = A->objectName();
            if (Name == QLatin1String("edit-undo") || Name == QLatin1String("edit-redo")) {
                A->setEnabled(false);
                continue;
            }
            void (TMaskEditVo::*Handler)() = nullptr;
            if (Name == QLatin1String("edit-paste"))
                Handler = &TMaskEditVo::PasteClipboard;
            else if (Name == QLatin1String("edit-cut"))
                Handler = &TMaskEditVo::CutToClipboard;
            else if (Name == QLatin1String("edit-delete"))
                Handler = &TMaskEditVo::DeleteSelection;
            if (Handler) {
                // Removes Qt's own slot from the entry; otherwise one click would run both the
                // line edit's command and the masked one.
                A->disconnect();
                connect(A, &QAction::triggered, this, Handler);
            }
        }
    }
    Menu->exec(Event->globalPos());
}

} // namespace vorlane
