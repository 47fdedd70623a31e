#pragma once
/*
 * TMemoEditWinVo: the drop-down memo editor ("Memo"), a multi-line text with OK and Cancel, and
 * the modal routines that edit a text or a field in its shared instance.
 *
 * The memo shows the text of the first dynamic variable and, on OK, puts its text back there.
 * A text the user did not change goes back exactly as it came (line breaks included); a changed
 * one keeps the line-break style of the original ("\r\n" when it had any). Read-only: the memo
 * cannot be edited and OK is disabled. Either button (or Ctrl+Enter for OK) sets the modal
 * result, which closes the form.
 */
#include "editors/DropDownFormVo.h"

class QPlainTextEdit;

namespace vorlane {

class TMemoEditWinVo : public TCustomDropDownFormVo
{
    Q_OBJECT

public:
    explicit TMemoEditWinVo(QWidget* Owner = nullptr);

    //! The shared instance, created on first use and freed when the application ends.
    static TMemoEditWinVo* GetGlobalRef();

    QPlainTextEdit* Memo() const { return FMemo; }
    //! The memo's text in the line-break style of the text it was given.
    QString MemoText() const;

protected:
    void InitForm(TDynVarsVo* DynParams) override;
    void ReturnParams(TDynVarsVo* DynParams) override;
    void ReadOnlyChanged() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPlainTextEdit* FMemo;  // Qt child
    Variant FOriginalValue; // the value it opened with
    bool FCrLf = false;
};

//! The modal memo routine: edits Text in the shared memo window next to RelativePosRect (global;
//! empty: next to RelativePosControl). On OK Text becomes the edited text and the result is true;
//! otherwise (Cancel, a click elsewhere, read-only, the window busy) Text keeps the original.
bool ShowMemoEditWinVo(QWidget* RelativePosControl, QString& Text, bool ReadOnly = false,
                       const QRect& RelativePosRect = QRect());

//! Edits a text field in the shared memo window and writes the result back on OK (see
//! EditFieldInDropDownFormVo); a field that cannot be modified opens read-only.
bool ShowMemoEditorForFieldVo(TField* Field, QWidget* RelativePosControl, const QRect& RelativePosRect = QRect());

} // namespace vorlane
