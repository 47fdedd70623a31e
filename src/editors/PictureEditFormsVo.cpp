/*
 * The picture editor dialog and its routines; see PictureEditFormsVo.h. The view is in
 * PictureEditFormsVoView.cpp.
 */
#include "editors/PictureEditFormsVo.h"

#include "editors/DropDownFormVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyInfo.h"
#include "platform/db/Fields.h"
#include "settings/VorlaneLangConsts.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace vorlane {

namespace {

// The names stand in the order of the enumerators, from dealopCutVo as 0 to dealopShiftVo as 7. A
// new operation has to be added here and in AllDialogEditOperationsVo as well.
const bool EnumsRegistered = [] {
    RegisterEnumType<TDialogAllowedEditOperationVo>(QStringLiteral("TDialogAllowedEditOperationVo"),
                                                    {"dealopCutVo", "dealopCopyVo", "dealopPasteVo", "dealopLoadVo",
                                                     "dealopSaveVo", "dealopClearVo", "dealopZoomingVo",
                                                     "dealopShiftVo"});
    return true;
}();

//! The format a picture of Class is written in: its own when Qt can write it, else bitmap.
QByteArray WriteFormatOf(const TGraphicClassVo* Class)
{
    // A null class counts as bitmap. The name is lowered because Qt lists its formats in lower
    // case and the comparison is exact.
    const QByteArray Format = QByteArray(Class ? Class->Format : BitmapGraphicClassVo()->Format).toLower();
    // Qt reads some formats it cannot write. A GIF picture, for example, is stored as "bmp" unless
    // a plugin can write GIF.
    return QImageWriter::supportedImageFormats().contains(Format) ? Format : QByteArrayLiteral("bmp");
}

QString LoadFilter()
{
    // Builds the filter from the formats Qt can read at run time, for example "Pictures (*.bmp
    // *.png);;All files (*)", so an added image plugin shows up by itself.
    QStringList Patterns;
    for (const QByteArray& Format : QImageReader::supportedImageFormats())
        Patterns << QStringLiteral("*.") + QString::fromLatin1(Format);
    return QStringLiteral("Pictures (%1);;All files (*)").arg(Patterns.join(QLatin1Char(' ')));
}

QString FileText(const QString& FileName)
{
    return QDir::toNativeSeparators(FileName);
}

// Encodes the picture in memory. An empty picture gives empty bytes, which
// ShowPictureEditorForFieldVo turns into Null; a failed encoding throws, so empty bytes never
// stand for an error.
QByteArray PictureBytes(const TGraphicVo& Picture)
{
    QByteArray Bytes;
    if (Picture.IsEmpty())
        return Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter Writer(&Buffer, WriteFormatOf(Picture.GraphicClass));
    if (!Writer.write(Picture.Image))
        throw EInvalidGraphic(QStringLiteral("Cannot store the picture: %1").arg(Writer.errorString()));
    return Bytes;
}

} // namespace

TDialogAllowedEditOperationsVo AllDialogEditOperationsVo()
{
    return {dealopCutVo,  dealopCopyVo,  dealopPasteVo,   dealopLoadVo,
            dealopSaveVo, dealopClearVo, dealopZoomingVo, dealopShiftVo};
}

TDialogAllowedEditOperationsVo ReadOnlyDialogEditOperationsVo()
{
    // The editing operations are left out. ShowPictureEditorForFieldVo uses this set as the upper
    // limit for a field that cannot be modified.
    return {dealopCopyVo, dealopSaveVo, dealopZoomingVo, dealopShiftVo};
}

// ---- Construction ------------------------------------------------------------------------------

TPictureEditorDialog::TPictureEditorDialog(QWidget* Parent) : QDialog(Parent)
{
    Q_UNUSED(EnumsRegistered);
    // The view must exist before CreateButtons, which connects the zoom buttons to it, and the
    // buttons must exist before the layout below asks for them.
    FView = new TPictureEditViewVo(this);
    FOKButton = new QPushButton(this);
    FCancelButton = new QPushButton(this);
    FOKButton->setDefault(true);
    CreateButtons();

    auto* Side = new QVBoxLayout;
    for (const TPictureEditorButtonVo Id : {pebLoadVo, pebSaveVo, pebClearVo})
        Side->addWidget(Button(Id));
    Side->addSpacing(8);
    for (const TPictureEditorButtonVo Id : {pebCutVo, pebCopyVo, pebPasteVo})
        Side->addWidget(Button(Id));
    Side->addSpacing(8);
    for (const TPictureEditorButtonVo Id : {pebZoomInVo, pebZoomOutVo, pebResetVo})
        Side->addWidget(Button(Id));
    Side->addStretch();
    Side->addWidget(FOKButton);
    Side->addWidget(FCancelButton);
    auto* Layout = new QHBoxLayout(this);
    Layout->addWidget(FView, 1);
    Layout->addLayout(Side);

    connect(FOKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Zooming by wheel or button can reach a limit, so the zoom buttons are checked again whenever
    // the view changes.
    connect(FView, &TPictureEditViewVo::ViewChanged, this, &TPictureEditorDialog::UpdateButtons);
    // Another program may fill or empty the clipboard while the dialog is open; Paste follows that
    // at once.
    if (QClipboard* Clipboard = QGuiApplication::clipboard())
        connect(Clipboard, &QClipboard::dataChanged, this, &TPictureEditorDialog::UpdateButtons);
    UpdateTexts();
    // No operation is allowed until Edit sets FAllowsOperations, so at this point all command
    // buttons become disabled.
    UpdateButtons();
    resize(480, 340);
}

TPictureEditorDialog* TPictureEditorDialog::GetGlobalRef()
{
    return SharedFormInstanceVo<TPictureEditorDialog>();
}

// Creates a button for each id and connects it. Commands that can fail go through RunCommand,
// while the three view buttons call the view directly.
void TPictureEditorDialog::CreateButtons()
{
    using Command = void (TPictureEditorDialog::*)();
    const std::pair<TPictureEditorButtonVo, Command> Commands[] = {
        {pebLoadVo, &TPictureEditorDialog::Load},   {pebSaveVo, &TPictureEditorDialog::Save},
        {pebClearVo, &TPictureEditorDialog::Clear}, {pebCutVo, &TPictureEditorDialog::Cut},
        {pebCopyVo, &TPictureEditorDialog::Copy},   {pebPasteVo, &TPictureEditorDialog::Paste},
    };
    for (int Id = 0; Id < pebCountVo; ++Id) {
        FButtons[Id] = new QPushButton(this);
        // An auto-default button would take over the Enter key when it gets the focus; this leaves
        // Enter to OK as the default button.
        FButtons[Id]->setAutoDefault(false);
    }
    for (const auto& [Id, Run] : Commands)
        connect(Button(Id), &QPushButton::clicked, this, [this, Run = Run] { RunCommand(Run); });
    connect(Button(pebZoomInVo), &QPushButton::clicked, FView, &TPictureEditViewVo::ZoomIn);
    connect(Button(pebZoomOutVo), &QPushButton::clicked, FView, &TPictureEditViewVo::ZoomOut);
    connect(Button(pebResetVo), &QPushButton::clicked, FView, &TPictureEditViewVo::Reset);
}

// Called by the constructor and again by each Edit, so the long-lived shared dialog picks up a
// language changed in between.
void TPictureEditorDialog::UpdateTexts()
{
    const TVorlaneLanguageConsts* T = LibraryTexts();
    setWindowTitle(T->PictureEditorDialog_Caption());
    Button(pebLoadVo)->setText(T->PictureEditorDialog_Load());
    Button(pebSaveVo)->setText(T->PictureEditorDialog_Save());
    Button(pebClearVo)->setText(T->PictureEditorDialog_Clear());
    Button(pebCutVo)->setText(T->PictureEditorDialog_Cut());
    Button(pebCopyVo)->setText(T->PictureEditorDialog_Copy());
    Button(pebPasteVo)->setText(T->PictureEditorDialog_Paste());
    Button(pebZoomInVo)->setText(T->PictureEditorDialog_ZoomIn());
    Button(pebZoomOutVo)->setText(T->PictureEditorDialog_ZoomOut());
    Button(pebResetVo)->setText(T->PictureEditorDialog_Reset());
    FOKButton->setText(T->OKButtonVo());
    FCancelButton->setText(T->CancelButtonVo());
}

// Derives each button's state from the allowed operations, the picture, the clipboard and the
// zoom. It must run after a change to any of them; SetPicture and the signals connected in the
// constructor see to that.
void TPictureEditorDialog::UpdateButtons()
{
    const bool HasPicture = !FPicture.IsEmpty();
    const QClipboard* Clipboard = QGuiApplication::clipboard();
    // The clipboard may have no data object at all, hence the null test before hasImage.
    const QMimeData* Data = Clipboard ? Clipboard->mimeData() : nullptr;
    const bool ClipboardPicture = Data && Data->hasImage();
    const bool Zooming = Allows(dealopZoomingVo) && HasPicture;
    Button(pebLoadVo)->setEnabled(Allows(dealopLoadVo));
    Button(pebSaveVo)->setEnabled(Allows(dealopSaveVo) && HasPicture);
    Button(pebClearVo)->setEnabled(Allows(dealopClearVo) && HasPicture);
    Button(pebCutVo)->setEnabled(Allows(dealopCutVo) && HasPicture);
    Button(pebCopyVo)->setEnabled(Allows(dealopCopyVo) && HasPicture);
    Button(pebPasteVo)->setEnabled(Allows(dealopPasteVo) && ClipboardPicture);
    // The comparison is strict: at 3200 percent Zoom In is off, and at 10 percent Zoom Out is off.
    Button(pebZoomInVo)->setEnabled(Zooming && FView->Zoom() < TPictureEditViewVo::MaxZoom);
    Button(pebZoomOutVo)->setEnabled(Zooming && FView->Zoom() > TPictureEditViewVo::MinZoom);
    // Reset undoes both zoom and shift, so permission for either one is enough.
    Button(pebResetVo)->setEnabled((Allows(dealopZoomingVo) || Allows(dealopShiftVo)) && HasPicture);
}

// The one place that replaces the edited picture, which keeps FPicture, the view and the buttons
// in step. Assigning FPicture elsewhere would leave the other two showing the old state.
void TPictureEditorDialog::SetPicture(const TGraphicVo& Value)
{
    FPicture = Value;
    FView->SetPicture(Value.Image);
    UpdateButtons();
}

// ---- Editing -----------------------------------------------------------------------------------

bool TPictureEditorDialog::Edit(TGraphicVo& Picture, TDialogAllowedEditOperationsVo AllowsOperations)
{
    // exec runs an event loop, so a second request can arrive while the first is open. It is
    // refused, since both would share the same FPicture.
    if (FExecuting)
        return false;
    FExecuting = true;
    // Has to be set before SetPicture, whose UpdateButtons call reads it; otherwise the buttons
    // would follow the previous caller's permissions.
    FAllowsOperations = AllowsOperations;
    FView->SetAllowZooming(Allows(dealopZoomingVo));
    FView->SetAllowShift(Allows(dealopShiftVo));
    FView->Reset();
    SetPicture(Picture);
    UpdateTexts();
    // The dialog can be destroyed while exec runs its event loop. The guard then becomes null, and
    // no member may be touched any more.
    QPointer<TPictureEditorDialog> Self(this);
    const int Result = exec();
    if (!Self)
        return false;
    FExecuting = false;
    // The result is copied out before the dialog's own picture is emptied. The caller's picture is
    // assigned further down, after the result code has been checked.
    const TGraphicVo Edited = FPicture;
    SetPicture(TGraphicVo()); // the shared dialog keeps no copy of the caller's picture
    if (Result != QDialog::Accepted)
        return false;
    Picture = Edited;
    return true;
}

// Exceptions must not travel from a slot through Qt's event loop, so they end here. Code calling
// the operations directly, without a button, receives them itself.
void TPictureEditorDialog::RunCommand(void (TPictureEditorDialog::*Command)())
{
    try {
        (this->*Command)();
    } catch (...) {
        HandleException();
    }
}

// Goes through all checks and the decoding before it touches FPicture or FFileName, so a throw at
// any step leaves both unchanged.
void TPictureEditorDialog::LoadPictureFromFile(const QString& FileName)
{
    QImageReader Reader(FileName);
    // The content decides and not the extension, so a PNG file named "photo.jpg" still loads.
    Reader.setDecideFormatFromContent(true);
    // Fail always throws, so the code after a failed check is not reached and needs no else.
    auto Fail = [&](const QString& Reason) {
        throw EInvalidGraphic(
            QStringLiteral("Cannot load the picture from \"%1\": %2").arg(FileText(FileName), Reason));
    };
    if (!Reader.canRead())
        Fail(Reader.errorString());
    // Refused before decoding: a small file may claim a picture too large for memory.
    const QSize Size = Reader.size();
    // allocationLimit is in megabytes, and 0 means no limit. At 4 bytes per pixel and a limit of
    // 256, which is 268435456 bytes, 8000 x 8000 needs 256000000 and passes, while 10000 x 10000
    // needs 400000000 and is refused. The 64-bit casts matter because such products can exceed an
    // int. A format that does not reveal its size in advance skips this test.
    const qint64 LimitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (Size.isValid() && LimitBytes > 0 && qint64(Size.width()) * Size.height() * 4 > LimitBytes)
        Fail(QStringLiteral("the picture is too large (%1 x %2 pixels)").arg(Size.width()).arg(Size.height()));
    const QImage Image = Reader.read();
    if (Image.isNull())
        Fail(Reader.errorString());
    // The image carries no graphic class, so the first 16 bytes are read again and the class is
    // chosen from them. It later decides the format for saving.
    QFile File(FileName);
    QByteArray Start;
    if (File.open(QIODevice::ReadOnly))
        Start = File.read(16);
    FFileName = FileName;
    SetPicture({GraphicClassForStartVo(Start), Image});
}

// QSaveFile writes to a temporary file and replaces the target only in commit. A throw before that
// point discards the temporary file, and an existing target keeps its old content.
void TPictureEditorDialog::SavePictureToFile(const QString& FileName)
{
    QSaveFile File(FileName);
    auto Fail = [&](const QString& Reason) {
        throw EInvalidGraphic(QStringLiteral("Cannot save the picture to \"%1\": %2").arg(FileText(FileName), Reason));
    };
    if (FPicture.IsEmpty())
        Fail(QStringLiteral("there is no picture"));
    if (!File.open(QIODevice::WriteOnly))
        Fail(File.errorString());
    QImageWriter Writer(&File, WriteFormatOf(FPicture.GraphicClass));
    if (!Writer.write(FPicture.Image))
        Fail(Writer.errorString());
    if (!File.commit())
        Fail(File.errorString());
    // Remembered only after success; Load starts in this folder, and Save builds its suggested
    // name from it.
    FFileName = FileName;
}

// Copy has to come first, because Clear removes the image it puts on the clipboard.
void TPictureEditorDialog::Cut()
{
    Copy();
    Clear();
}

void TPictureEditorDialog::Copy()
{
    if (!FPicture.IsEmpty())
        QGuiApplication::clipboard()->setImage(FPicture.Image);
}

// A clipboard image brings no file format, so the picture becomes a bitmap whatever class it had
// before. Without an image the current picture stays.
void TPictureEditorDialog::Paste()
{
    const QImage Image = QGuiApplication::clipboard()->image();
    if (!Image.isNull())
        SetPicture({BitmapGraphicClassVo(), Image});
}

// Only the image goes; the graphic class stays. The view returns to zoom 100 without shift, so the
// next picture starts fitted and centred.
void TPictureEditorDialog::Clear()
{
    SetPicture({FPicture.GraphicClass, QImage()});
    FView->Reset();
}

void TPictureEditorDialog::Load()
{
    const QString Name = QFileDialog::getOpenFileName(this, QString(), QFileInfo(FFileName).path(), LoadFilter());
    // The name is empty when the user cancels, and then nothing changes.
    if (!Name.isEmpty())
        LoadPictureFromFile(Name);
}

void TPictureEditorDialog::Save()
{
    const TGraphicClassVo* Class = FPicture.GraphicClass;
    // The suggestion keeps folder and name but takes the extension of the format to be written.
    // After loading "/pics/photo.old.png" and pasting a bitmap it is "/pics/photo.old.bmp", since
    // completeBaseName drops only the last suffix.
    const QString Suggested = FFileName.isEmpty() ? QString()
                                                  : QFileInfo(FFileName).path() + QLatin1Char('/')
                                                        + QFileInfo(FFileName).completeBaseName() + QLatin1Char('.')
                                                        + GraphicExtensionVo(Class);
    QFileDialog Dialog(this, QString(), Suggested, GraphicFilterVo(Class));
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Completes a name typed without an extension, so that it matches the written format.
    Dialog.setDefaultSuffix(GraphicExtensionVo(Class));
    if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty())
        SavePictureToFile(Dialog.selectedFiles().constFirst());
}

// Starts from the format really written and not the class's own, so a class that falls back to
// bitmap also gets "bmp" as its extension.
QString TPictureEditorDialog::GraphicExtensionVo(const TGraphicClassVo* Class)
{
    const QByteArray Format = WriteFormatOf(Class);
    return Format == "jpeg" ? QStringLiteral("jpg") : QString::fromLatin1(Format);
}

QString TPictureEditorDialog::GraphicFilterVo(const TGraphicClassVo* Class)
{
    const QString Ext = GraphicExtensionVo(Class);
    const QString Name = QString::fromLatin1(WriteFormatOf(Class)).toUpper();
    // Both common JPEG extensions are offered: "JPEG pictures (*.jpg *.jpeg)". Other formats have
    // one, as in "PNG pictures (*.png)".
    const QString Patterns = Ext == QLatin1String("jpg") ? QStringLiteral("*.jpg *.jpeg") : QStringLiteral("*.") + Ext;
    return QStringLiteral("%1 pictures (%2)").arg(Name, Patterns);
}

// ---- Routines ----------------------------------------------------------------------------------

bool ShowPictureEditorVo(QWidget* Parent, TGraphicVo& Picture, TDialogAllowedEditOperationsVo AllowsOperations)
{
    TPictureEditorDialog* Dialog = TPictureEditorDialog::GetGlobalRef();
    // Edit would refuse as well, but only after the dialog had been moved away from where its
    // current user sees it.
    if (Dialog->IsExecuting())
        return false;
    if (Parent) {
        QRect R = Dialog->frameGeometry();
        R.moveCenter(Parent->window()->frameGeometry().center());
        Dialog->move(R.topLeft());
    }
    return Dialog->Edit(Picture, AllowsOperations);
}

bool ShowPictureEditorForFieldVo(TField* Field, QWidget* Parent, TDialogAllowedEditOperationsVo AllowsOperations)
{
    TGraphicVo Picture;
    if (!Field || !AssignPictureFromBlobFieldVo(Field, Picture))
        return false;
    const bool Modifiable = Field->CanModify();
    // Intersects the two sets: a caller allowing load and copy is left with copy alone. An
    // operation the caller did not allow is not added.
    if (!Modifiable)
        AllowsOperations *= ReadOnlyDialogEditOperationsVo();
    // The field may be destroyed while the modal dialog is open; the guard shows that before
    // anything is written to it.
    QPointer<TField> Guard(Field);
    if (!ShowPictureEditorVo(Parent, Picture, AllowsOperations) || !Modifiable || !Guard)
        return false;
    // Encoding comes before the assignment, so a picture that cannot be stored raises its error
    // while the field still has its old value.
    const QByteArray Bytes = PictureBytes(Picture);
    return AssignFieldValueVo(Field, Parent, Bytes.isEmpty() ? Null() : Variant(Bytes));
}

} // namespace vorlane
