/*
 * The picture editor: buttons enabled by the allowed operations and by what there is to work
 * on, the caller's picture changed only on OK, loading good, broken and oversized files,
 * saving in the picture's own format, the field routine, and the view's zoom and shift.
 */
#include "EditorsTestSupport.h"

#include "editors/PictureEditFormsVo.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

QImage Sample(int W = 40, int H = 30)
{
    QImage Image(W, H, QImage::Format_RGB32);
    Image.fill(Qt::red);
    return Image;
}

// The graphic class and the image are independent members of the pair: the class decides the
// saving format, the image holds the pixels.
TGraphicVo SamplePicture()
{
    return {BitmapGraphicClassVo(), Sample()};
}

//! Runs an edit in the shared dialog; Inside sees the open dialog, then it closes with OK or not.
bool RunEdit(TGraphicVo& Picture, TDialogAllowedEditOperationsVo Ops,
             const std::function<void(TPictureEditorDialog*)>& Inside, bool Accept)
{
    // This is the one shared dialog that ShowPictureEditorVo is expected to open, so a pointer
    // taken before the call is the window Inside gets to see.
    TPictureEditorDialog* Dialog = TPictureEditorDialog::GetGlobalRef();
    // The timer must be set before the blocking call below, because that call returns only after
    // the dialog closes; the zero timeout fires from the dialog's own event loop. The [=] capture
    // copies Inside and Accept, while whatever Inside captured by reference stays alive as long as
    // RunEdit has not returned.
    QTimer::singleShot(0, Dialog, [=] {
        Inside(Dialog);
        // One of the two has to run, or the dialog would stay open and the test would hang.
        Accept ? Dialog->accept() : Dialog->reject();
    });
    return ShowPictureEditorVo(nullptr, Picture, Ops);
}

// Collects the captions in the order of the button ids, so an expected list must follow that order
// and keep the "&" mnemonics, which text() returns unchanged.
QStringList EnabledButtons(TPictureEditorDialog* D)
{
    QStringList Names;
    for (int Id = 0; Id < pebCountVo; ++Id)
        if (D->Button(TPictureEditorButtonVo(Id))->isEnabled())
            Names << D->Button(TPictureEditorButtonVo(Id))->text();
    return Names;
}

// Each case opens the shared dialog, notes what is enabled and cancels, so a case cannot alter its
// picture.
TEST(PictureEditor, ButtonsFollowTheAllowedOperationsAndWhatThereIs)
{
    using Ops = TDialogAllowedEditOperationsVo;
    struct Case
    {
        Ops Allowed;
        bool Picture;
        bool ClipboardPicture;
        QStringList Enabled;
    };
    // Both an allowed operation and something to work on are needed. With everything allowed but
    // no picture and an empty clipboard only Load is left, and allowing Shift alone still brings
    // Reset, since a shift can be undone.
    const Case Cases[] = {
        {Ops{dealopCopyVo}, true, true, {"Copy"}},
        {AllDialogEditOperationsVo(),
         true,
         true,
         {"&Load...", "&Save...", "&Clear", "Cut", "Copy", "Paste", "Zoom in", "Zoom out", "Reset"}},
        {AllDialogEditOperationsVo(), false, false, {"&Load..."}},
        {Ops{dealopShiftVo}, true, false, {"Reset"}},
        {ReadOnlyDialogEditOperationsVo(), true, true, {"&Save...", "Copy", "Zoom in", "Zoom out", "Reset"}},
    };
    for (const Case& C : Cases) {
        // The clipboard belongs to the whole application and outlives a case. Without the explicit
        // clear, the third case would still find the image set for the second.
        if (C.ClipboardPicture)
            QGuiApplication::clipboard()->setImage(Sample());
        else
            QGuiApplication::clipboard()->clear();
        TGraphicVo Picture = C.Picture ? SamplePicture() : TGraphicVo();
        // Filled while the dialog is open and compared after it has closed, so the checks see the
        // buttons as the user would have.
        QStringList Seen;
        bool OkEnabled = false;
        RunEdit(
            Picture, C.Allowed,
            [&](TPictureEditorDialog* D) {
                Seen = EnabledButtons(D);
                // True only when OK and Cancel are both enabled, which must hold even when no edit
                // operation can be used.
                OkEnabled = D->OKButton()->isEnabled() && D->CancelButton()->isEnabled();
            },
            false);
        EXPECT_EQ(Seen, C.Enabled);
        EXPECT_TRUE(OkEnabled);
    }
    EXPECT_EQ(TPictureEditorDialog::GetGlobalRef()->windowTitle(), "Picture Editor");
}

TEST(PictureEditor, ThePictureChangesOnlyOnOk)
{
    for (const bool Accept : {false, true}) {
        TGraphicVo Picture = SamplePicture();
        const bool Result = RunEdit(
            Picture, AllDialogEditOperationsVo(),
            [](TPictureEditorDialog* D) {
                // Clears the dialog's own picture only; the caller's variable is compared after
                // closing.
                D->Button(pebClearVo)->click();
                EXPECT_TRUE(D->Picture().IsEmpty());
            },
            Accept);
        EXPECT_EQ(Result, Accept);
        // On Cancel the result is false and the picture still has its image; on OK the result is
        // true and the picture is empty. Both values therefore equal Accept.
        EXPECT_EQ(Picture.IsEmpty(), Accept);
    }
}

TEST(PictureEditor, LoadingReportsBadFilesAndKeepsThePicture)
{
    QTemporaryDir Dir;
    // Returns the full path so that the call can stand inside the case table. F is closed when the
    // lambda returns, so the bytes are on disk before a load opens the file.
    auto Write = [&](const QString& Name, const QByteArray& Bytes) {
        QFile F(Dir.filePath(Name));
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
        return F.fileName();
    };
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    Sample(8, 6).save(&Buffer, "PNG");
    // A bitmap header that claims 16000 x 16000 pixels (1 GB) in 54 bytes.
    QByteArray Huge(54, '\0');
    Huge[0] = 'B';
    Huge[1] = 'M';
    // BMP fields are little-endian whatever the host: the pixel data starts at byte 54, the info
    // header takes 40 bytes, then come width, height, one plane and 24 bits per pixel. No pixel
    // data follows, so only the header can tell the size.
    qToLittleEndian<quint32>(54, Huge.data() + 10);
    qToLittleEndian<quint32>(40, Huge.data() + 14);
    qToLittleEndian<qint32>(16000, Huge.data() + 18);
    qToLittleEndian<qint32>(16000, Huge.data() + 22);
    qToLittleEndian<quint16>(1, Huge.data() + 26);
    qToLittleEndian<quint16>(24, Huge.data() + 28);

    struct Case
    {
        QString File;
        QString Fragment;
    };
    // The first two files are written while the table is being built; missing.png is only named,
    // so opening it fails.
    const Case Cases[] = {
        {Write("garbage.png", "not a picture at all"), "Cannot load the picture from"},
        {Write("huge.bmp", Huge), "the picture is too large (16000 x 16000 pixels)"},
        {Dir.filePath("missing.png"), "Cannot load the picture from"},
    };
    // A dialog of its own rather than the shared one, so it starts without a picture from another
    // test.
    TPictureEditorDialog Dialog;
    const QString Good = Write("good.png", Png);
    for (const Case& C : Cases) {
        const QString Message = ErrorMessageOf<EInvalidGraphic>([&] { Dialog.LoadPictureFromFile(C.File); });
        EXPECT_NE(Message.indexOf(C.Fragment), -1) << Message.toStdString();
        EXPECT_TRUE(Dialog.Picture().IsEmpty()) << "nothing loaded";
    }
    Dialog.LoadPictureFromFile(Good);
    EXPECT_EQ(Dialog.Picture().Image.size(), QSize(8, 6));
    // The same failures again, now with an 8 x 6 picture in place: the first pass could only show
    // that nothing appeared, this one shows that nothing is lost.
    for (const Case& C : Cases) {
        EXPECT_THROW(Dialog.LoadPictureFromFile(C.File), EInvalidGraphic);
        EXPECT_EQ(Dialog.Picture().Image.size(), QSize(8, 6)) << "the loaded picture stays";
    }
}

TEST(PictureEditor, LoadEnablesSaveAndClearAndSavingUsesTheGraphicClass)
{
    QTemporaryDir Dir;
    // "copy" has no extension on purpose, so the format written there can only come from the
    // picture's graphic class.
    const QString Jpeg = Dir.filePath("p.jpg"), Copy = Dir.filePath("copy");
    ASSERT_TRUE(Sample().save(Jpeg, "JPEG"));
    TGraphicVo Picture;
    bool Enabled = false;
    RunEdit(
        Picture, AllDialogEditOperationsVo(),
        [&](TPictureEditorDialog* D) {
            D->LoadPictureFromFile(Jpeg);
            // Read after the load, in a dialog opened with an empty picture, so it is the load
            // that must have enabled both buttons.
            Enabled = D->Button(pebSaveVo)->isEnabled() && D->Button(pebClearVo)->isEnabled();
            D->SavePictureToFile(Copy);
        },
        true);
    EXPECT_TRUE(Enabled);
    EXPECT_EQ(Picture.GraphicClass, JPEGGraphicClassVo());
    // With no suffix to go by, the reader has to recognise the format from the file's content.
    EXPECT_EQ(QImageReader(Copy).format(), "jpeg") << "written in the picture's own format";
    EXPECT_EQ(TPictureEditorDialog::GraphicExtensionVo(JPEGGraphicClassVo()), "jpg");
    EXPECT_EQ(TPictureEditorDialog::GraphicExtensionVo(BitmapGraphicClassVo()), "bmp");
    EXPECT_EQ(TPictureEditorDialog::GraphicFilterVo(JPEGGraphicClassVo()), "JPEG pictures (*.jpg *.jpeg)");
    EXPECT_NE(ErrorMessageOf<EInvalidGraphic>([&] {
                  TPictureEditorDialog().SavePictureToFile(Dir.filePath("none.bmp"));
              }).indexOf("there is no picture"),
              -1);
}

TEST(PictureEditor, FieldRoutineWritesTheResultOnlyIntoAModifiableField)
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("Photo"), ftGraphic);
    Table->CreateDataSet();
    QByteArray Bmp;
    QBuffer Buffer(&Bmp);
    Buffer.open(QIODevice::WriteOnly);
    Sample().save(&Buffer, "BMP");
    Table->AppendRecord({Variant(Bmp)});
    TField* Photo = Table->FieldByName(QStringLiteral("Photo"));

    QStringList ReadOnlyButtons;
    Photo->SetReadOnly(true);
    TPictureEditorDialog* D = TPictureEditorDialog::GetGlobalRef();
    QTimer::singleShot(0, D, [&] {
        ReadOnlyButtons = EnabledButtons(D);
        // Clear is called directly because its button is disabled here. The dialog is then
        // accepted with a changed picture, and the field must still keep its value.
        D->Clear();
        D->accept();
    });
    // False although the dialog was accepted: the result tells whether the field was written.
    EXPECT_FALSE(ShowPictureEditorForFieldVo(Photo, nullptr));
    EXPECT_FALSE(ReadOnlyButtons.contains("&Clear"));
    EXPECT_FALSE(Photo->IsNull());

    Photo->SetReadOnly(false);
    QTimer::singleShot(0, D, [&] {
        EXPECT_EQ(D->Picture().Image.size(), QSize(40, 30));
        D->Clear();
        D->accept();
    });
    EXPECT_TRUE(ShowPictureEditorForFieldVo(Photo, nullptr));
    EXPECT_TRUE(Photo->IsNull());
    // The routine must finish the edit it began, leaving the table in browse state with no record
    // half edited.
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST(PictureEditView, ZoomsAboutTheCentreShiftsByDraggingAndShowsNoneWhenEmpty)
{
    TPictureEditViewVo View;
    View.resize(200, 100);
    const QImage Empty = Render(&View);
    EXPECT_GT(InkIn(Empty, QRect(60, 40, 80, 20)), 0) << "the text shows without a picture";

    View.SetPicture(Sample(40, 20));
    // Centred at 100 %: (200 - 40) / 2 = 80 and (100 - 20) / 2 = 40.
    EXPECT_EQ(View.PictureRect(), QRect(80, 40, 40, 20));
    View.SetZoom(200);
    // Doubling gives 80 x 40 about the same centre, so the corner moves to (200 - 80) / 2 = 60 and
    // (100 - 40) / 2 = 30.
    EXPECT_EQ(View.PictureRect(), QRect(60, 30, 80, 40));
    // Many more steps than needed, to show that the zoom stops at its lower limit.
    for (int I = 0; I < 40; ++I)
        View.ZoomOut();
    EXPECT_EQ(View.Zoom(), TPictureEditViewVo::MinZoom);
    View.Reset();
    PressAt(&View, QPoint(100, 50));
    SendMouseTo(&View, QEvent::MouseMove, QPoint(110, 45), Qt::LeftButton);
    ReleaseAt(&View, QPoint(110, 45));
    // The drag went 10 right and 5 up, so (80, 40) becomes (90, 35); the 40 x 20 size shows that
    // Reset restored the zoom.
    EXPECT_EQ(View.PictureRect(), QRect(90, 35, 40, 20));
    View.SetAllowShift(false);
    PressAt(&View, QPoint(100, 50));
    SendMouseTo(&View, QEvent::MouseMove, QPoint(150, 50), Qt::LeftButton);
    ReleaseAt(&View, QPoint(150, 50));
    // The second drag of 50 pixels is ignored, and the shift made earlier is kept rather than
    // dropped.
    EXPECT_EQ(View.Shift(), QPoint(10, -5));
}

} // namespace
