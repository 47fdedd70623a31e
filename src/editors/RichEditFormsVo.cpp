/*
 * The rich-text editor window and its modal routines; see RichEditFormsVo.h. The ruler is in
 * RichEditFormsVoRuler.cpp.
 */
#include "editors/RichEditFormsVo.h"

#include "common/RtfDocumentVo.h"
#include "drivers/DynVarsVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/db/Fields.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

namespace vorlane {

namespace {

// Runs a rich-text editor window whose document enters and leaves as a value in a list of dynamic
// variables. InitForm loads the first variable and resets the window's state, the actions and
// format boxes then edit the QTextEdit's document, and ReturnParams writes the result back.
// Signals from the editor keep the buttons and boxes in step with the cursor. A failed load sets
// FLoadFailed, which makes the window read-only and stops ReturnParams from touching the
// variables. The two routines at the end share one window and set its plain-text flag for the
// length of a call.
const bool FormClassRegistered = [] {
    RegisterDropDownFormClassVo<TRichEditWinVo>();
    return true;
}();

//! The clipboard format of rich text.
const QString RtfMimeType = QStringLiteral("text/rtf");
//! Files larger than this are refused rather than read into memory.
constexpr qint64 MaxLoadFileSize = 64 * 1024 * 1024;
const QString FileFilter = QStringLiteral("Rich Text Format (*.rtf);;Text files (*.txt);;All files (*)");

//! The editor: copies and pastes RTF besides Qt's own formats.
class TRichEditCoreVo : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

protected:
    // The base class supplies Qt's own formats. The selection is then copied into a scratch
    // document, because the RTF writer takes a whole document, and added as one more format. The
    // caller owns the returned object.
    QMimeData* createMimeDataFromSelection() const override
    {
        QMimeData* Data = QTextEdit::createMimeDataFromSelection();
        QTextDocument Selection;
        QTextCursor(&Selection).insertFragment(textCursor().selection());
        Data->setData(RtfMimeType, WriteRtfVo(Selection));
        return Data;
    }
    // Without this, a clipboard that offers only RTF would be refused before insertFromMimeData is
    // reached.
    bool canInsertFromMimeData(const QMimeData* Source) const override
    {
        return Source->hasFormat(RtfMimeType) || QTextEdit::canInsertFromMimeData(Source);
    }
    // RTF is preferred when several formats are offered. The cursor is a copy, so it has to be set
    // back for the visible cursor to follow the inserted text. Data without RTF, or with RTF that
    // fails to parse, goes to the base class.
    void insertFromMimeData(const QMimeData* Source) override
    {
        if (Source->hasFormat(RtfMimeType)) {
            QTextCursor Cursor = textCursor();
            try {
                InsertRtfVo(Cursor, Source->data(RtfMimeType));
                setTextCursor(Cursor);
                return;
            } catch (const ERtfErrorVo&) {
                // Not well-formed: take the other formats of the clipboard.
            }
        }
        QTextEdit::insertFromMimeData(Source);
    }
};

//! A small icon of text lines aligned as Alignment says (or bulleted).
QIcon ParagraphIcon(Qt::Alignment Alignment, bool Bullets = false)
{
    QPixmap Pixmap(16, 16);
    Pixmap.fill(Qt::transparent);
    QPainter Canvas(&Pixmap);
    Canvas.setPen(QColor(40, 40, 40));
    for (int Line = 0; Line < 5; ++Line) {
        const int Y = 2 + Line * 3;
        // Even lines are 14 pixels wide and odd ones 9. A short line runs from x 3 to 11 when
        // centred, from 6 to 14 when right-aligned and from 1 to 9 when left-aligned; justified
        // lines all end at 14.
        const int Width = Line % 2 ? 9 : 14;
        int X = 1;
        if (Bullets) {
            Canvas.fillRect(1, Y - 1, 2, 2, QColor(40, 40, 40));
            Canvas.drawLine(5, Y, 14, Y);
            continue;
        }
        if (Alignment & Qt::AlignHCenter)
            X = (16 - Width) / 2;
        else if (Alignment & Qt::AlignRight)
            X = 15 - Width;
        Canvas.drawLine(X, Y, (Alignment & Qt::AlignJustify) ? 14 : X + Width - 1, Y);
    }
    return QIcon(Pixmap);
}

} // namespace

// ---- Construction ------------------------------------------------------------------------------

TRichEditWinVo::TRichEditWinVo(QWidget* Owner) : TCustomDropDownFormVo(Owner)
{
    Q_UNUSED(FormClassRegistered);
    FRichEdit = new TRichEditCoreVo(this);
    FRichEdit->setAcceptRichText(true);
    FRuler = new TRichEditRulerVo(FRichEdit, this);
    FFontName = new QFontComboBox(this);
    FFontSize = new QComboBox(this);
    // Must come before the tool bars are made: they fetch their actions from FActions, whose
    // entries are null until this call. The two font boxes must likewise exist before
    // CreateFormatBar fills and connects them.
    CreateActions();
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(2, 2, 2, 2);
    Layout->setSpacing(2);
    Layout->addWidget(CreateFileBar());
    Layout->addWidget(CreateFormatBar());
    Layout->addWidget(FRuler);
    Layout->addWidget(FRichEdit, 1);
    Layout->addLayout(CreateOkCancelButtons());
    connect(FRichEdit, &QTextEdit::currentCharFormatChanged, this, &TRichEditWinVo::ShowCharFormat);
    connect(FRichEdit, &QTextEdit::cursorPositionChanged, this, &TRichEditWinVo::ShowParagraph);
    // The signal's own argument is ignored here and below, since UpdateEnabled reads the current
    // state from the document and cursor.
    connect(FRichEdit, &QTextEdit::undoAvailable, this, [this] { UpdateEnabled(); });
    connect(FRichEdit, &QTextEdit::copyAvailable, this, [this] { UpdateEnabled(); });
    setFocusProxy(FRichEdit);
    UpdateEnabled();
    resize(560, 360);
}

TRichEditWinVo* TRichEditWinVo::GetGlobalRef()
{
    return SharedFormInstanceVo<TRichEditWinVo>();
}

void TRichEditWinVo::CreateActions()
{
    struct Def
    {
        TRichEditActionVo Id;
        const char* Text;
        std::function<void()> Run;
    };
    // Commands that touch files or print go through RunCommand, so their exceptions are caught
    // before they reach Qt's signal delivery. Left and right carry AlignAbsolute so that they keep
    // their physical side in right-to-left paragraphs.
    const Def Defs[] = {
        {reaUndoVo, "Undo", [this] { FRichEdit->undo(); }},
        {reaCutVo, "Cut", [this] { FRichEdit->cut(); }},
        {reaCopyVo, "Copy", [this] { FRichEdit->copy(); }},
        {reaPasteVo, "Paste", [this] { FRichEdit->paste(); }},
        {reaOpenVo, "Open...", [this] { RunCommand([this] { Open(); }); }},
        {reaSaveVo, "Save", [this] { RunCommand([this] { Save(); }); }},
        {reaSaveAsVo, "Save as...", [this] { RunCommand([this] { SaveAs(); }); }},
        {reaPrintVo, "Print...", [this] { RunCommand([this] { Print(); }); }},
        {reaBoldVo, "B",
         [this] {
             QTextCharFormat F;
             // A checkable action has already flipped when triggered arrives, so isChecked gives
             // the state the user wants. The same holds for italic and underline.
             F.setFontWeight(Action(reaBoldVo)->isChecked() ? QFont::Bold : QFont::Normal);
             MergeFormat(F);
         }},
        {reaItalicVo, "I",
         [this] {
             QTextCharFormat F;
             F.setFontItalic(Action(reaItalicVo)->isChecked());
             MergeFormat(F);
         }},
        {reaUnderlineVo, "U",
         [this] {
             QTextCharFormat F;
             F.setFontUnderline(Action(reaUnderlineVo)->isChecked());
             MergeFormat(F);
         }},
        {reaAlignLeftVo, "Align left", [this] { FRichEdit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); }},
        {reaAlignCenterVo, "Center", [this] { FRichEdit->setAlignment(Qt::AlignHCenter); }},
        {reaAlignRightVo, "Align right", [this] { FRichEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); }},
        {reaAlignJustifyVo, "Justify", [this] { FRichEdit->setAlignment(Qt::AlignJustify); }},
        {reaBulletsVo, "Bullets", [this] { ToggleBullets(); }},
    };
    for (const Def& D : Defs) {
        auto* A = new QAction(QString::fromLatin1(D.Text), this);
        // triggered comes from user activation, not from setChecked, so ShowCharFormat and
        // ShowParagraph can update the buttons without running their commands. The connection
        // keeps its own copy of Run, which therefore outlives the local table.
        connect(A, &QAction::triggered, this, D.Run);
        FActions[D.Id] = A;
    }
    for (const TRichEditActionVo Id : {reaBoldVo, reaItalicVo, reaUnderlineVo, reaBulletsVo, reaAlignLeftVo,
                                       reaAlignCenterVo, reaAlignRightVo, reaAlignJustifyVo})
        Action(Id)->setCheckable(true);
    // The group is exclusive: checking one alignment unchecks the others, and ShowParagraph relies
    // on this.
    auto* Alignments = new QActionGroup(this);
    for (const TRichEditActionVo Id : {reaAlignLeftVo, reaAlignCenterVo, reaAlignRightVo, reaAlignJustifyVo})
        Alignments->addAction(Action(Id));

    QFont Bold = font(), Italic = font(), Underline = font();
    Bold.setBold(true);
    Italic.setItalic(true);
    Underline.setUnderline(true);
    Action(reaBoldVo)->setFont(Bold);
    Action(reaItalicVo)->setFont(Italic);
    Action(reaUnderlineVo)->setFont(Underline);
    Action(reaBoldVo)->setShortcut(QKeySequence::Bold);
    Action(reaItalicVo)->setShortcut(QKeySequence::Italic);
    Action(reaUnderlineVo)->setShortcut(QKeySequence::Underline);
    for (const auto& [Id, Align] : {std::pair{reaAlignLeftVo, Qt::Alignment(Qt::AlignLeft)},
                                    {reaAlignCenterVo, Qt::AlignHCenter},
                                    {reaAlignRightVo, Qt::AlignRight},
                                    {reaAlignJustifyVo, Qt::AlignJustify}})
        Action(Id)->setIcon(ParagraphIcon(Align));
    Action(reaBulletsVo)->setIcon(ParagraphIcon(Qt::AlignLeft, true));
    Action(reaOpenVo)->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    Action(reaSaveVo)->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    for (const TRichEditActionVo Id : {reaBoldVo, reaItalicVo, reaUnderlineVo})
        Action(Id)->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut works relative to the widgets its action is added to. Adding these to the window,
    // with the context set above, makes them work while the editor or another child has the focus.
    addActions({Action(reaBoldVo), Action(reaItalicVo), Action(reaUnderlineVo)});
}

QToolBar* TRichEditWinVo::CreateFileBar()
{
    auto* Bar = new QToolBar(this);
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Bar->setIconSize(QSize(16, 16));
    for (const TRichEditActionVo Id : {reaOpenVo, reaSaveVo, reaSaveAsVo, reaPrintVo})
        Bar->addAction(Action(Id));
    Bar->addSeparator();
    for (const TRichEditActionVo Id : {reaUndoVo, reaCutVo, reaCopyVo, reaPasteVo})
        Bar->addAction(Action(Id));
    return Bar;
}

QToolBar* TRichEditWinVo::CreateFormatBar()
{
    auto* Bar = new QToolBar(this);
    Bar->setIconSize(QSize(16, 16));
    FFontName->setMaximumWidth(170);
    Bar->addWidget(FFontName);
    FFontSize->setEditable(true);
    for (const int Size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        FFontSize->addItem(QString::number(Size));
    FFontSize->setMinimumContentsLength(3);
    Bar->addWidget(FFontSize);
    Bar->addSeparator();
    for (const TRichEditActionVo Id : {reaBoldVo, reaItalicVo, reaUnderlineVo})
        Bar->addAction(Action(Id));
    Bar->addSeparator();
    for (const TRichEditActionVo Id :
         {reaAlignLeftVo, reaAlignCenterVo, reaAlignRightVo, reaAlignJustifyVo, reaBulletsVo})
        Bar->addAction(Action(Id));
    // textActivated reports only a choice made by the user, not text set by the program.
    connect(FFontName, &QFontComboBox::textActivated, this, [this](const QString& Family) {
        QTextCharFormat F;
        F.setFontFamilies({Family});
        MergeFormat(F);
    });
    connect(FFontSize, &QComboBox::textActivated, this, [this](const QString& Text) {
        bool Ok = false;
        const qreal Size = Text.toDouble(&Ok);
        // The box is editable, so any text can arrive. Fractions such as 10.5 are accepted; text
        // that is not a number, zero, negative sizes and sizes above 1638 are ignored and leave
        // the document alone.
        if (!Ok || Size <= 0 || Size > 1638)
            return;
        QTextCharFormat F;
        F.setFontPointSize(Size);
        MergeFormat(F);
    });
    return Bar;
}

// ---- Formatting --------------------------------------------------------------------------------

void TRichEditWinVo::MergeFormat(const QTextCharFormat& Format)
{
    // While ShowCharFormat fills the boxes, a change signalled by them must not be written back
    // into the document as an edit.
    if (FShowingFormat || EffectiveReadOnly())
        return;
    QTextCursor Cursor = FRichEdit->textCursor();
    if (Cursor.hasSelection())
        Cursor.mergeCharFormat(Format);
    // Merging changes only the properties set in Format, so making text bold keeps its font and
    // size. With no selection, the format applies to what is typed next.
    FRichEdit->mergeCurrentCharFormat(Format);
    // The font boxes take the focus when used; this hands it back so that typing continues in the
    // text.
    FRichEdit->setFocus();
}

void TRichEditWinVo::ToggleBullets()
{
    if (EffectiveReadOnly())
        return;
    QTextCursor Cursor = FRichEdit->textCursor();
    // Groups all paragraph changes into a single undo step.
    Cursor.beginEditBlock();
    // The paragraph at the cursor decides for the whole selection: if it is in a list, bullets are
    // removed throughout, otherwise a list is created.
    if (QTextList* List = Cursor.currentList()) {
        // Every selected paragraph leaves its list and keeps the list's indentation.
        const QTextBlock End = FRichEdit->document()->findBlock(Cursor.selectionEnd());
        for (QTextBlock B = FRichEdit->document()->findBlock(Cursor.selectionStart()); B.isValid(); B = B.next()) {
            if (QTextList* L = B.textList()) {
                QTextBlockFormat F = B.blockFormat();
                L->remove(B);
                // F was read while the paragraph was still in the list and so carries the list's
                // object index. Without clearing it, setBlockFormat would put the paragraph back
                // into the list just left.
                F.setObjectIndex(-1);
                F.setIndent(0);
                QTextCursor(B).setBlockFormat(F);
            }
            // Tested after the work, so the last paragraph is included; with no selection, start
            // and end are the same block and the loop runs once.
            if (B == End)
                break;
        }
        Q_UNUSED(List);
    } else {
        QTextListFormat F;
        F.setStyle(QTextListFormat::ListDisc);
        F.setIndent(1);
        Cursor.createList(F);
    }
    Cursor.endEditBlock();
    // The cursor may not have moved, in which case no signal would refresh the bullets button.
    ShowParagraph();
}

void TRichEditWinVo::ShowCharFormat(const QTextCharFormat& Format)
{
    FShowingFormat = true;
    // Weights heavier than bold also show the button as pressed.
    Action(reaBoldVo)->setChecked(Format.fontWeight() >= QFont::Bold);
    Action(reaItalicVo)->setChecked(Format.fontItalic());
    Action(reaUnderlineVo)->setChecked(Format.fontUnderline());
    const QFont Font = Format.font();
    FFontName->setCurrentFont(Font);
    // A font set in pixels reports no positive point size, so its pixel size is converted at 96
    // pixels per inch: 16 pixels show as 12 points. If neither size is known, the box is left
    // empty.
    const qreal Points = Font.pointSizeF() > 0 ? Font.pointSizeF() : Font.pixelSize() * 72.0 / 96.0;
    FFontSize->setEditText(Points > 0 ? QString::number(Points) : QString());
    FShowingFormat = false;
}

void TRichEditWinVo::ShowParagraph()
{
    const Qt::Alignment A = FRichEdit->alignment();
    if (A & Qt::AlignHCenter)
        Action(reaAlignCenterVo)->setChecked(true);
    else if (A & Qt::AlignJustify)
        Action(reaAlignJustifyVo)->setChecked(true);
    else if (A & Qt::AlignRight)
        Action(reaAlignRightVo)->setChecked(true);
    else
        Action(reaAlignLeftVo)->setChecked(true);
    Action(reaBulletsVo)->setChecked(FRichEdit->textCursor().currentList() != nullptr);
}

// ---- Read-only and enabled commands ------------------------------------------------------------

void TRichEditWinVo::ReadOnlyChanged()
{
    // EffectiveReadOnly also covers a failed load, so this has to run again whenever FLoadFailed
    // changes, as InitForm does.
    FRichEdit->setReadOnly(EffectiveReadOnly());
    UpdateEnabled();
}

void TRichEditWinVo::UpdateEnabled()
{
    const bool Editable = !EffectiveReadOnly();
    const bool Selected = FRichEdit->textCursor().hasSelection();
    Action(reaUndoVo)->setEnabled(Editable && FRichEdit->document()->isUndoAvailable());
    Action(reaCutVo)->setEnabled(Editable && Selected);
    // Copying needs only a selection and stays available in a read-only document. Save, Save as
    // and Print are not switched here at all.
    Action(reaCopyVo)->setEnabled(Selected);
    Action(reaPasteVo)->setEnabled(Editable);
    Action(reaOpenVo)->setEnabled(Editable);
    for (const TRichEditActionVo Id : {reaBoldVo, reaItalicVo, reaUnderlineVo, reaAlignLeftVo, reaAlignCenterVo,
                                       reaAlignRightVo, reaAlignJustifyVo, reaBulletsVo})
        Action(Id)->setEnabled(Editable);
    FFontName->setEnabled(Editable);
    FFontSize->setEnabled(Editable);
    if (OKButton())
        OKButton()->setEnabled(Editable);
}

// ---- Values in and out -------------------------------------------------------------------------

void TRichEditWinVo::InitForm(TDynVarsVo* DynParams)
{
    const bool HasValue = DynParams && DynParams->Count() > 0;
    // Kept in its original type, so that an unmodified document can be returned without a round
    // trip through text. A null or empty list gives an empty document.
    FOriginalValue = HasValue ? DynParams->Items(0)->Value() : Variant();
    const QString Text = HasValue ? DynParams->Items(0)->AsString() : QString();
    // The window is reused, so a failure from an earlier run must not carry over to this one.
    FLoadFailed = false;
    try {
        SetDocumentTextVo(*FRichEdit->document(), Text);
    } catch (const ERtfErrorVo&) {
        // Shown as it is and kept from being written over.
        FLoadFailed = true;
        FRichEdit->setPlainText(Text);
        HandleException();
    }
    // Loading counts as a change in the document. Clearing the flag afterwards is what lets
    // ReturnParams tell the user's edits from the load itself.
    FRichEdit->document()->setModified(false);
    // Otherwise Undo could step back past the load, into text from before this run.
    FRichEdit->document()->clearUndoRedoStacks();
    FRichEdit->moveCursor(QTextCursor::Start);
    ReadOnlyChanged();
    // Called directly because the editor signals only changes: a new document whose format equals
    // the previous one would leave the controls unrefreshed.
    ShowCharFormat(FRichEdit->currentCharFormat());
    ShowParagraph();
    TCustomDropDownFormVo::InitForm(DynParams);
}

void TRichEditWinVo::ReturnParams(TDynVarsVo* DynParams)
{
    if (DynParams && !FLoadFailed) {
        const QTextDocument& Doc = *FRichEdit->document();
        // An unmodified document returns the stored value itself, since writing it out again could
        // yield different RTF for the same content. A modified one is written as plain text or
        // RTF, depending on FReturnPlainText.
        const Variant Value = !Doc.isModified()  ? FOriginalValue
                              : FReturnPlainText ? Variant(Doc.toPlainText())
                                                 : Variant(WriteRtfTextVo(Doc));
        if (DynParams->Count() == 0)
            DynParams->CreateDynVar(QString(), Value);
        else
            DynParams->Items(0)->SetValue(Value);
    }
    TCustomDropDownFormVo::ReturnParams(DynParams);
}

// ---- Files -------------------------------------------------------------------------------------

void TRichEditWinVo::LoadFromFile(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(FileName), File.errorString()));
    // Checked before reading, while the document is still untouched. The limit is 67,108,864
    // bytes, and a file of exactly that size is accepted.
    if (File.size() > MaxLoadFileSize)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". The file is too large (%2 bytes).")
                              .arg(QDir::toNativeSeparators(FileName))
                              .arg(File.size()));
    const QByteArray Data = File.readAll();
    QTextDocument* Doc = FRichEdit->document();
    // The reader changes nothing when the text is not well-formed.
    if (IsRtfTextVo(QByteArrayView(Data)))
        ReadRtfVo(*Doc, Data);
    else
        FRichEdit->setPlainText(QString::fromUtf8(Data));
    // Marks the file's content as a change, so that OK returns it; without this, ReturnParams
    // could hand back FOriginalValue.
    Doc->setModified(true);
    // Reached only when loading succeeded, so after an error Save still targets the earlier file.
    FFileName = FileName;
    FRichEdit->moveCursor(QTextCursor::Start);
}

void TRichEditWinVo::SaveToFile(const QString& FileName)
{
    // Only the last suffix counts, in any letter case: "notes.TXT" is written as UTF-8 plain text,
    // "notes.txt.rtf" as RTF.
    const bool PlainText = QFileInfo(FileName).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
    const QTextDocument& Doc = *FRichEdit->document();
    const QByteArray Data = PlainText ? Doc.toPlainText().toUtf8() : WriteRtfVo(Doc);
    QSaveFile File(FileName);
    // QSaveFile writes to a temporary file and replaces the target only in commit. If opening, a
    // short write or the commit fails, the previous file stays in place. The document's modified
    // flag is not changed, so saving does not affect what OK returns.
    if (!File.open(QIODevice::WriteOnly) || File.write(Data) != Data.size() || !File.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(FileName), File.errorString()));
    FFileName = FileName;
}

void TRichEditWinVo::RunCommand(const std::function<void()>& Command)
{
    TKeepVisibleScope Keep(this);
    try {
        Command();
    } catch (...) {
        HandleException();
    }
}

void TRichEditWinVo::Open()
{
    TKeepVisibleScope Keep(this);
    // FFileName preselects the last file used. A cancelled dialog gives an empty name, and nothing
    // happens.
    const QString Name = QFileDialog::getOpenFileName(this, QString(), FFileName, FileFilter);
    if (!Name.isEmpty())
        LoadFromFile(Name);
}

void TRichEditWinVo::Save()
{
    // Without a file name yet, the user is asked for one; SaveToFile then remembers it, so the
    // next Save writes straight to that file.
    if (FFileName.isEmpty())
        SaveAs();
    else
        SaveToFile(FFileName);
}

void TRichEditWinVo::SaveAs()
{
    TKeepVisibleScope Keep(this);
    const QString Name = QFileDialog::getSaveFileName(this, QString(), FFileName, FileFilter);
    if (!Name.isEmpty())
        SaveToFile(Name);
}

void TRichEditWinVo::Print()
{
    TKeepVisibleScope Keep(this);
    // A handler replaces the PDF output entirely, and no file dialog is shown.
    if (OnPrint) {
        OnPrint(this, FRichEdit->document());
        return;
    }
    const QString Name = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("PDF files (*.pdf)"));
    if (Name.isEmpty())
        return;
    QSaveFile File(Name);
    if (!File.open(QIODevice::WriteOnly))
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(Name), File.errorString()));
    {
        // The writer has its own scope because its destruction completes the PDF; the file must
        // not be committed before that.
        QPdfWriter Writer(&File);
        Writer.setResolution(300);
        FRichEdit->document()->print(&Writer);
    }
    if (!File.commit())
        throw EFCreateError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(Name), File.errorString()));
}

// ---- Modal routines ----------------------------------------------------------------------------

namespace {

//! Runs Edit on the shared window with ReturnPlainText set for this call only.
template <typename F>
bool WithReturnPlainText(bool PlainText, F&& Edit)
{
    TRichEditWinVo* Win = TRichEditWinVo::GetGlobalRef();
    // The shared window can serve one call at a time. A nested call returns false, as if
    // cancelled, and leaves the running call's flag alone.
    if (Win->IsExecuting())
        return false;
    const bool WasPlain = Win->ReturnPlainText();
    Win->SetReturnPlainText(PlainText);
    bool Ok = false;
    try {
        Ok = Edit(Win);
    } catch (...) {
        // The previous setting is restored on this path as well as on the normal one, so an
        // exception cannot leave the shared window returning the wrong format to later callers.
        Win->SetReturnPlainText(WasPlain);
        throw;
    }
    Win->SetReturnPlainText(WasPlain);
    return Ok;
}

} // namespace

bool ShowRichEditWinVo(QWidget* RelativePosControl, QString& RtfText, bool ReadOnly, const QRect& RelativePosRect)
{
    return WithReturnPlainText(false, [&](TRichEditWinVo* Win) {
        return EditTextInDropDownFormVo(Win, RelativePosControl, RtfText, ReadOnly, RelativePosRect);
    });
}

bool ShowRichEditorForFieldVo(TField* Field, QWidget* RelativePosControl, const QRect& RelativePosRect)
{
    if (!Field)
        return false;
    // A blob field passes false and gets RTF; any other field passes true, so that its value holds
    // readable text without RTF markup.
    return WithReturnPlainText(!Field->IsBlob(), [&](TRichEditWinVo* Win) {
        return EditFieldInDropDownFormVo(Win, Field, RelativePosControl, RelativePosRect);
    });
}

} // namespace vorlane
