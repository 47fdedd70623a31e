/*
 * The memo editor window and its modal routines; see MemoEditFormsVo.h.
 */
#include "editors/MemoEditFormsVo.h"

#include "drivers/DynVarsVo.h"
#include "settings/VorlaneLangConsts.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorlane {

namespace {

// Runs during static initialisation, so the class is registered without anyone calling a function.
// The bool exists only to give the lambda a place to run.
const bool FormClassRegistered = [] {
    RegisterDropDownFormClassVo<TMemoEditWinVo>();
    return true;
}();

} // namespace

// The focus proxy sends the focus to the memo, so key presses arrive there and not at the form.
// That is why the form watches the memo with an event filter.
TMemoEditWinVo::TMemoEditWinVo(QWidget* Owner) : TCustomDropDownFormVo(Owner)
{
    Q_UNUSED(FormClassRegistered);
    FMemo = new QPlainTextEdit(this);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(2, 2, 2, 2);
    Layout->setSpacing(4);
    Layout->addWidget(FMemo, 1);
    Layout->addLayout(CreateOkCancelButtons());
    FMemo->installEventFilter(this);
    setFocusProxy(FMemo);
    setWindowTitle(LibraryTexts()->MemoEditWin_Caption());
    resize(340, 220);
}

TMemoEditWinVo* TMemoEditWinVo::GetGlobalRef()
{
    return SharedFormInstanceVo<TMemoEditWinVo>();
}

// The memo holds bare "\n" breaks, so each one becomes "\r\n" when FCrLf is set: "a\nb" returns as
// "a\r\nb". A changed text with mixed breaks therefore comes out with "\r\n" throughout.
QString TMemoEditWinVo::MemoText() const
{
    QString Text = FMemo->toPlainText();
    if (FCrLf)
        Text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return Text;
}

// Prepares the shared window for another text, so everything left from the previous use is
// replaced. Without a first variable the memo starts empty.
void TMemoEditWinVo::InitForm(TDynVarsVo* DynParams)
{
    setWindowTitle(LibraryTexts()->MemoEditWin_Caption());
    // The value is kept as a Variant beside its string form, so that a value such as Null can go
    // back unchanged instead of as an empty string.
    FOriginalValue = DynParams && DynParams->Count() > 0 ? DynParams->Items(0)->Value() : Variant();
    QString Text = DynParams && DynParams->Count() > 0 ? DynParams->Items(0)->AsString() : QString();
    // Must be determined before the next line removes the evidence.
    FCrLf = Text.contains(QLatin1String("\r\n"));
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    FMemo->setPlainText(Text);
    // Makes the loaded text the baseline that ReturnParams tests with isModified. Undoing all
    // changes returns the document to this state, and the original value is then used.
    FMemo->document()->setModified(false);
    FMemo->moveCursor(QTextCursor::Start);
    ReadOnlyChanged();
    TCustomDropDownFormVo::InitForm(DynParams);
}

void TMemoEditWinVo::ReturnParams(TDynVarsVo* DynParams)
{
    if (DynParams) {
        // An untouched text goes back as it came, so OK alone never changes a record.
        const Variant Value = FMemo->document()->isModified() ? Variant(MemoText()) : FOriginalValue;
        // An empty list receives a new unnamed variable, so the caller finds the result at index 0
        // in either case.
        if (DynParams->Count() == 0)
            DynParams->CreateDynVar(QString(), Value);
        else
            DynParams->Items(0)->SetValue(Value);
    }
    TCustomDropDownFormVo::ReturnParams(DynParams);
}

// Disabling OK also switches off Ctrl+Enter, because eventFilter checks that the button is
// enabled.
void TMemoEditWinVo::ReadOnlyChanged()
{
    FMemo->setReadOnly(ReadOnly());
    OKButton()->setEnabled(!ReadOnly());
}

bool TMemoEditWinVo::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FMemo && Event->type() == QEvent::KeyPress) {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        const bool Enter = Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter;
        if (Enter && Key->modifiers() == Qt::ControlModifier && OKButton()->isEnabled()) {
            SetModalResult(mrOk);
            // The key is consumed here, so the memo does not also act on it. Enter without Ctrl
            // falls through to the base class.
            return true;
        }
    }
    return TCustomDropDownFormVo::eventFilter(Watched, Event);
}

bool ShowMemoEditWinVo(QWidget* RelativePosControl, QString& Text, bool ReadOnly, const QRect& RelativePosRect)
{
    return EditTextInDropDownFormVo(TMemoEditWinVo::GetGlobalRef(), RelativePosControl, Text, ReadOnly,
                                    RelativePosRect);
}

bool ShowMemoEditorForFieldVo(TField* Field, QWidget* RelativePosControl, const QRect& RelativePosRect)
{
    return EditFieldInDropDownFormVo(TMemoEditWinVo::GetGlobalRef(), Field, RelativePosControl, RelativePosRect);
}

} // namespace vorlane
