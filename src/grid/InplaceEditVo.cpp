/*
 * The in-place editor and its two cores; see InplaceEditVo.h. Key routing follows one order:
 * the grid's own keys first, then the edit's commands (select all, F2), then the character step
 * where the grid sees the key before the edit, and only then the edit's normal handling.
 */
#include "grid/InplaceEditVo.h"

#include "grid/GridsVo.h"
#include "platform/core/Clock.h"
#include "platform/core/ExceptionGuard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextCursor>

namespace vorlane {
namespace {

// Qt reports the main and the keypad key under different codes; both count as Enter here.
bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// --- Single-line core ------------------------------------------------------------------------

TInplaceEditCoreControl::TInplaceEditCoreControl(TInplaceEdit* AParentEdit)
    : QLineEdit(AParentEdit), FParentEdit(AParentEdit)
{
    setFrame(false);
    // SetText raises this signal too, not just typing, which is why TInplaceEdit::Reset sets
    // FLoading around it.
    connect(this, &QLineEdit::textChanged, AParentEdit, [AParentEdit] { AParentEdit->CoreTextChanged(); });
}

void TInplaceEditCoreControl::SetText(const QString& value)
{
    setText(value);
}

// QLineEdit reports -1 as the selection start when nothing is selected, so the caret position
// stands in.
int TInplaceEditCoreControl::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TInplaceEditCoreControl::SetSelStart(int value)
{
    setCursorPosition(value);
}

void TInplaceEditCoreControl::SetSelLength(int value)
{
    const int start = SelStart();
    setSelection(start, value);
}

// An exception from a grid handler must not travel through Qt's event dispatch. It is handled here
// and the key counts as consumed, so the edit does not act on a key whose handling failed.
void TInplaceEditCoreControl::keyPressEvent(QKeyEvent* event)
{
    bool consumed = false;
    try {
        consumed = FParentEdit->CoreKeyPress(event);
    } catch (...) {
        HandleException();
        consumed = true;
    }
    if (!consumed)
        QLineEdit::keyPressEvent(event);
}

void TInplaceEditCoreControl::mousePressEvent(QMouseEvent* event)
{
    // The normal press runs first and places the caret; the double-click handling then works from
    // there.
    QLineEdit::mousePressEvent(event);
    if (FParentEdit->PressIsDoubleClick(event))
        mouseDoubleClickEvent(event);
}

void TInplaceEditCoreControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    FParentEdit->CoreDblClick();
}

void TInplaceEditCoreControl::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    FParentEdit->CoreFocusOut();
}

// --- Multi-line core -------------------------------------------------------------------------

TInplaceMemoEditCoreControl::TInplaceMemoEditCoreControl(TInplaceEdit* AParentEdit)
    : QPlainTextEdit(AParentEdit), FParentEdit(AParentEdit)
{
    setFrameShape(QFrame::NoFrame);
    // Keeps the Tab key from being typed into the text as a tab character.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, AParentEdit, [this, AParentEdit] {
        // Runs before the report, so the grid gets the trimmed text. Trimming raises textChanged
        // again; that inner call finds the length within the limit and reports, after which the
        // outer call reports the same text once more.
        LimitLength();
        AParentEdit->CoreTextChanged();
    });
}

void TInplaceMemoEditCoreControl::SetText(const QString& value)
{
    setPlainText(value);
}

int TInplaceMemoEditCoreControl::SelStart() const
{
    return textCursor().selectionStart();
}

void TInplaceMemoEditCoreControl::SetSelStart(int value)
{
    // textCursor() returns a copy, so a moved cursor has no effect on the editor until it is set
    // back.
    QTextCursor c = textCursor();
    c.setPosition(value);
    setTextCursor(c);
}

int TInplaceMemoEditCoreControl::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TInplaceMemoEditCoreControl::SetSelLength(int value)
{
    QTextCursor c = textCursor();
    c.setPosition(c.selectionStart());
    // The anchor stays at the old selection start and the caret moves to the end of the new
    // selection. Starting at 2, a value of 3 selects positions 2 to 5.
    c.setPosition(c.position() + value, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TInplaceMemoEditCoreControl::SelText() const
{
    // QTextCursor separates paragraphs with U+2029 in selected text; callers get ordinary line
    // feeds.
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void TInplaceMemoEditCoreControl::SetSelText(const QString& value)
{
    // Replaces the selection, or inserts at the caret when there is none. The copy suffices here,
    // because it edits the document itself.
    textCursor().insertText(value);
}

int TInplaceMemoEditCoreControl::CaretPos() const
{
    return textCursor().position();
}

void TInplaceMemoEditCoreControl::Deselect()
{
    QTextCursor c = textCursor();
    c.clearSelection();
    setTextCursor(c);
}

// Looks at lines as laid out, not at paragraphs: in a first paragraph wrapped over three lines,
// only the top one counts.
bool TInplaceMemoEditCoreControl::CaretOnFirstLine() const
{
    return textCursor().block() == document()->firstBlock() && textCursor().block().layout()
           && textCursor().block().layout()->lineForTextPosition(textCursor().positionInBlock()).lineNumber() == 0;
}

bool TInplaceMemoEditCoreControl::CaretOnLastLine() const
{
    const QTextBlock block = textCursor().block();
    if (block != document()->lastBlock() || !block.layout())
        return false;
    const int line = block.layout()->lineForTextPosition(textCursor().positionInBlock()).lineNumber();
    return line == block.layout()->lineCount() - 1;
}

// Cuts the excess off the end of the text, wherever the new characters went in. With a limit of 5,
// typing x at the front of "abcde" leaves "xabcd".
void TInplaceMemoEditCoreControl::LimitLength()
{
    if (FMaxLength <= 0 || toPlainText().size() <= FMaxLength)
        return;
    QTextCursor c(document());
    c.setPosition(FMaxLength);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

void TInplaceMemoEditCoreControl::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Enter or Shift+Enter breaks the line; a plain Enter belongs to the grid.
    const bool lineBreak = IsEnterKey(event->key()) && (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
    if (lineBreak) {
        // In a read-only editor the key is swallowed without a change; it does not reach the grid
        // either.
        if (!isReadOnly())
            textCursor().insertText(QStringLiteral("\n"));
        return;
    }
    bool consumed = false;
    try {
        consumed = FParentEdit->CoreKeyPress(event);
    } catch (...) {
        HandleException();
        consumed = true;
    }
    if (!consumed)
        QPlainTextEdit::keyPressEvent(event);
}

void TInplaceMemoEditCoreControl::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    if (FParentEdit->PressIsDoubleClick(event))
        mouseDoubleClickEvent(event);
}

void TInplaceMemoEditCoreControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    FParentEdit->CoreDblClick();
}

void TInplaceMemoEditCoreControl::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    FParentEdit->CoreFocusOut();
}

// --- Container -------------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TCustomGridVo* AGrid, bool AMultiLine) : QWidget(AGrid), FGrid(AGrid), FMultiLine(AMultiLine)
{
    // The container takes no focus of its own; the core becomes its focus proxy once it exists.
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    hide();
}

TInplaceEdit::~TInplaceEdit()
{
    // The core goes first, while this editor is still whole: a focused core left to the base
    // destructor would report its focus loss to an editor that is half gone.
    if (FEditCoreControl)
        delete FEditCoreControl->Widget();
    FEditCoreControl = nullptr;
}

// Creates the core on first use. Callers go through here instead of reading FEditCoreControl,
// which is null until then.
IInplaceEditCoreVo* TInplaceEdit::EditCoreControl()
{
    if (!FEditCoreControl) {
        FEditCoreControl = CreateEditCoreControl();
        // The container may have been sized before the core existed, so its rectangle is applied
        // at once.
        FEditCoreControl->Widget()->setGeometry(rect());
        setFocusProxy(FEditCoreControl->Widget());
    }
    return FEditCoreControl;
}

IInplaceEditCoreVo* TInplaceEdit::CreateEditCoreControl()
{
    if (FMultiLine)
        return new TInplaceMemoEditCoreControl(this);
    return new TInplaceEditCoreControl(this);
}

void TInplaceEdit::resizeEvent(QResizeEvent*)
{
    EditCoreControl()->Widget()->setGeometry(rect());
}

// An empty rectangle hides the editor. Otherwise the geometry is set before show(), so the editor
// does not appear at its old place first.
void TInplaceEdit::Move(const QRect& rect)
{
    if (rect.isEmpty()) {
        Hide();
        return;
    }
    const bool wasHidden = !isVisible();
    setGeometry(rect);
    EditCoreControl()->Widget()->setGeometry(this->rect());
    show();
    if (wasHidden)
        update();
    // The focus passes to the core only if the grid has it, so moving the editor does not take it
    // from another window. The flag covers just the setFocus call, which delivers the grid's focus
    // loss immediately, and marks that loss as internal.
    if (FGrid && FGrid->hasFocus()) {
        FGrid->FInternalFocusResetting = true;
        EditCoreControl()->Widget()->setFocus(Qt::OtherFocusReason);
        FGrid->FInternalFocusResetting = false;
    }
}

void TInplaceEdit::Hide()
{
    hide();
}

// The focus normally sits in the core, a child widget, so descendants are counted as well.
bool TInplaceEdit::Focused() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void TInplaceEdit::Deselect()
{
    EditCoreControl()->Deselect();
}

void TInplaceEdit::SelectAll()
{
    EditCoreControl()->SelectAll();
}

void TInplaceEdit::SetFocus()
{
    EditCoreControl()->Widget()->setFocus(Qt::OtherFocusReason);
}

void TInplaceEdit::Reset()
{
    if (!FGrid || FGrid->FInplaceCol < 0 || FGrid->FInplaceRow < 0)
        return;
    // Stops CoreTextChanged from writing the text just read from the grid straight back into it.
    FLoading = true;
    SetText(FGrid->GetEditText(FGrid->FInplaceCol, FGrid->FInplaceRow));
    FLoading = false;
    SelectAll();
}

void TInplaceEdit::CoreTextChanged()
{
    // Changes reach the grid at once while the editor is shown.
    if (FLoading || !FGrid || !isVisible() || FGrid->FInplaceCol < 0 || FGrid->FInplaceRow < 0)
        return;
    FGrid->SetEditText(FGrid->FInplaceCol, FGrid->FInplaceRow, Text());
}

bool TInplaceEdit::PressIsDoubleClick(const QMouseEvent* event)
{
    // The press that opened the editor went to the grid; a second one soon after lands here and
    // is the other half of a double click. Only once: the stamp is used up.
    const bool stamped = FClickStamped;
    // Cleared before the button is looked at, so a press of another button uses the stamp up as
    // well.
    FClickStamped = false;
    if (event->button() != Qt::LeftButton || !stamped)
        return false;
    return Clock().TickCount() - FClickTime < QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void TInplaceEdit::CoreDblClick()
{
    if (FGrid && FGrid->OnDblClick)
        FGrid->Guarded([this] { FGrid->OnDblClick(FGrid); });
}

void TInplaceEdit::CoreFocusOut()
{
    if (!FGrid)
        return;
    FGrid->Guarded([this] {
        // Focus that moves to the grid or one of its children has not left it. If no widget has
        // the focus, FocusExited is called.
        QWidget* now = QApplication::focusWidget();
        if (now && (now == FGrid || FGrid->isAncestorOf(now)))
            return;
        FGrid->FocusExited();
    });
}

// True means the key is used up and the core skips its normal handling. The key-down step can end
// the matter before the character step runs.
bool TInplaceEdit::CoreKeyPress(QKeyEvent* event)
{
    if (CoreKeyDown(event))
        return true;
    return CoreChar(event);
}

bool TInplaceEdit::CoreKeyDown(QKeyEvent* event)
{
    IInplaceEditCoreVo& core = *EditCoreControl();
    // Keys the grid claims go to OnKeyDown and then KeyDown, and never reach the character step or
    // the edit.
    if (FGrid->IsEditorKeyForGrid(*event, core)) {
        event->ignore();
        if (FGrid->OnKeyDown)
            FGrid->OnKeyDown(FGrid, event);
        FGrid->KeyDown(event);
        return true;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    const bool modifies = (key == Qt::Key_Insert && mods.testFlag(Qt::ShiftModifier)) || key == Qt::Key_Delete;
    // Delete and Shift+Insert are swallowed when the grid allows no change. This comes before
    // OnKeyDown, so the handler does not see them then.
    if (modifies && !FGrid->CanEditModify())
        return true;
    // Needs Ctrl alone: with a further modifier the key goes on to OnKeyDown.
    if (key == Qt::Key_A && mods == Qt::ControlModifier) {
        core.SelectAll();
        return true;
    }
    if (FGrid->OnKeyDown)
        FGrid->OnKeyDown(FGrid, event);
    // Drops the selection and puts the caret after the last character, so typing adds to the text
    // instead of replacing it.
    if (key == Qt::Key_F2) {
        core.Deselect();
        core.SetSelStart(int(core.Text().size()));
        return true;
    }
    return false;
}

bool TInplaceEdit::CoreChar(QKeyEvent* event)
{
    const int key = event->key();
    const QString text = event->text();
    const bool control = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || IsEnterKey(key);
    // Ctrl combinations are not characters, even if the event carries text.
    const bool printable = !text.isEmpty() && text.at(0).unicode() >= 32
                           && !event->modifiers().testFlag(Qt::ControlModifier);
    // Keys that are neither, such as the arrows, go straight to the core without a KeyPress for
    // the grid.
    if (!control && !printable)
        return false;
    FGrid->KeyPress(event);
    IInplaceEditCoreVo& core = *EditCoreControl();
    // Tested on the first character of the event's text. A refused one beeps and is used up,
    // though the grid's KeyPress has already seen it.
    if (printable && !FGrid->CanEditAcceptKey(text.at(0))) {
        QApplication::beep();
        return true;
    }
    // Enter switches between all selected and none. With "abc" fully selected and the caret at 3,
    // the selection is dropped; with the caret at 2 and nothing selected, everything is selected.
    if (IsEnterKey(key)) {
        if (core.SelStart() != 0) {
            core.SelectAll();
        } else if (core.CaretPos() == int(core.Text().size())) {
            core.Deselect();
        } else {
            core.SelectAll();
        }
    }
    if (control)
        return true;
    // An accepted character is left to the core only if the grid allows the change; otherwise it
    // ends here.
    return !FGrid->CanEditModify();
}

} // namespace vorlane
