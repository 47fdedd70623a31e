#pragma once
/*
 * TRichEditWinVo: the drop-down rich-text editor, a QTextEdit with a tool bar (undo, cut, copy,
 * paste, open, save, save as, print; font name and size, bold, italic, underline, alignment,
 * bullets), a ruler for the paragraph's first, left and right indents (TRichEditRulerVo), and
 * OK and Cancel. The first dynamic variable carries the document as RTF, read and written by
 * the library's RTF layer; plain text in it is shown as plain text.
 *
 * Invariants: a document the user did not change goes back exactly as it came; a text that is
 * not well-formed RTF is reported and shown as it is, read-only, so nothing can overwrite it;
 * a file that cannot be read leaves the document as it was, and saving writes the whole file or
 * nothing.
 */
#include "editors/DropDownFormVo.h"

#include <QTextEdit>
#include <array>

class QAction;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextDocument;
class QToolBar;

namespace vorlane {

// ---- The ruler ---------------------------------------------------------------------------------

enum TRulerMarkerVo : int { rmFirstIndentVo, rmLeftIndentVo, rmRightIndentVo };

//! A paragraph's indents in document pixels: where the first line and the other lines start,
//! and how far the lines end before the right edge of the text.
struct TParagraphIndentsVo
{
    qreal First = 0;
    qreal Left = 0;
    qreal Right = 0;
    bool operator==(const TParagraphIndentsVo&) const = default;
};

//! The indents after dragging Marker to X (document pixels from the text's left edge) in a text
//! TextWidth wide: moving the left marker keeps the first line where it is; nothing goes past
//! the edges, and the lines keep at least a small width.
TParagraphIndentsVo MoveRulerMarkerVo(const TParagraphIndentsVo& Indents, TRulerMarkerVo Marker, qreal X,
                                      qreal TextWidth);

//! A horizontal ruler in centimetres over a text editor, with the indent markers of the
//! paragraph at the cursor; dragging a marker sets that indent on every selected paragraph.
class TRichEditRulerVo : public QWidget
{
    Q_OBJECT

public:
    TRichEditRulerVo(QTextEdit* Editor, QWidget* Parent = nullptr);

    //! The current paragraph's indents.
    TParagraphIndentsVo Indents() const;
    //! Gives every paragraph of the selection these indents.
    void ApplyIndents(const TParagraphIndentsVo& Indents);
    //! Width of the text between the document margins.
    qreal TextWidth() const;
    //! The ruler x of a document x (from the text's left edge), and back.
    int ToRuler(qreal X) const;
    qreal FromRuler(int X) const;
    QRect MarkerRect(TRulerMarkerVo Marker) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    //! Width of a list's indentation in front of a paragraph of it.
    qreal ListIndent() const;

    QTextEdit* FEditor;
    int FDragMarker = -1;
};

// ---- The editor window -------------------------------------------------------------------------

enum TRichEditActionVo : int {
    reaUndoVo,
    reaCutVo,
    reaCopyVo,
    reaPasteVo,
    reaOpenVo,
    reaSaveVo,
    reaSaveAsVo,
    reaPrintVo,
    reaBoldVo,
    reaItalicVo,
    reaUnderlineVo,
    reaAlignLeftVo,
    reaAlignCenterVo,
    reaAlignRightVo,
    reaAlignJustifyVo,
    reaBulletsVo,
    reaCountVo
};

class TRichEditWinVo : public TCustomDropDownFormVo
{
    Q_OBJECT

public:
    explicit TRichEditWinVo(QWidget* Owner = nullptr);

    //! The shared instance, created on first use and freed when the application ends.
    static TRichEditWinVo* GetGlobalRef();

    // --- Parts -----------------------------------------------------------------------------------
    QTextEdit* RichEdit() const { return FRichEdit; }
    TRichEditRulerVo* Ruler() const { return FRuler; }
    QAction* Action(TRichEditActionVo Id) const { return FActions[Id]; }
    QFontComboBox* FontNameBox() const { return FFontName; }
    QComboBox* FontSizeBox() const { return FFontSize; }

    //! OK returns the document as plain text instead of RTF (for fields that are not blobs).
    bool ReturnPlainText() const { return FReturnPlainText; }
    void SetReturnPlainText(bool Value) { FReturnPlainText = Value; }

    // --- Files -----------------------------------------------------------------------------------
    //! The file last opened or saved.
    const QString& FileName() const { return FFileName; }
    //! Reads an RTF or plain-text file into the document; raises a clear error and leaves the
    //! document as it was when the file cannot be read or is not well-formed RTF.
    void LoadFromFile(const QString& FileName);
    //! Writes the document as RTF (plain text for ".txt"), the whole file or nothing.
    void SaveToFile(const QString& FileName);
    //! The tool bar's commands, asking for file names in dialogs.
    void Open();
    void Save();
    void SaveAs();
    void Print();
    //! Prints the document instead of the default (a PDF file chosen in a dialog).
    std::function<void(TRichEditWinVo* Sender, QTextDocument* Document)> OnPrint;

protected:
    void InitForm(TDynVarsVo* DynParams) override;
    void ReturnParams(TDynVarsVo* DynParams) override;
    void ReadOnlyChanged() override;

private:
    void CreateActions();
    QToolBar* CreateFileBar();
    QToolBar* CreateFormatBar();
    void UpdateEnabled();
    void MergeFormat(const QTextCharFormat& Format);
    void ToggleBullets();
    void ShowCharFormat(const QTextCharFormat& Format);
    void ShowParagraph();
    bool EffectiveReadOnly() const { return ReadOnly() || FLoadFailed; }
    //! Runs a command of the tool bar, keeping the form open and reporting its error.
    void RunCommand(const std::function<void()>& Command);

    QTextEdit* FRichEdit;                        // Qt child
    TRichEditRulerVo* FRuler;                    // Qt child
    QFontComboBox* FFontName;                    // Qt child
    QComboBox* FFontSize;                        // Qt child
    std::array<QAction*, reaCountVo> FActions{}; // Qt children
    QString FFileName;
    Variant FOriginalValue;
    bool FReturnPlainText = false;
    bool FLoadFailed = false;
    bool FShowingFormat = false;
};

//! Edits RtfText (RTF or plain text) in the shared rich-text window; on OK RtfText becomes the
//! document as RTF and the result is true; otherwise it keeps the original.
bool ShowRichEditWinVo(QWidget* RelativePosControl, QString& RtfText, bool ReadOnly = false,
                       const QRect& RelativePosRect = QRect());

//! Edits a field in the shared rich-text window: blob fields get RTF back, other fields plain
//! text (see EditFieldInDropDownFormVo).
bool ShowRichEditorForFieldVo(TField* Field, QWidget* RelativePosControl, const QRect& RelativePosRect = QRect());

} // namespace vorlane
