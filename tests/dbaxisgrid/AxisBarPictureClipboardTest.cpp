// Pictures from blob fields (with and without the desktop-database header, and bytes that are
// no picture) and the clipboard actions of a bar, on the real clipboard.
#include "AxisGridTestSupport.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QtEndian>

namespace vorlane::test {
namespace {

using AxisBarPictures = AxisGridFixture;

// One colour all over, so any pixel tells whether decoding worked, and an unusual size that is
// easy to recognise after a paste.
QImage TestImage()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    return image;
}

QByteArray Encoded(const QImage& Image, const char* Format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, Format);
    return bytes;
}

//! The 8-byte header some desktop databases put before a stored picture.
QByteArray WithHeader(const QByteArray& Picture)
{
    // Little-endian throughout: 1 in bytes 0 and 1, 0x0100 in bytes 2 and 3, and in bytes 4 to 7
    // the length of the picture without the header.
    QByteArray header(8, '\0');
    qToLittleEndian<quint16>(1, header.data());
    qToLittleEndian<quint16>(0x0100, header.data() + 2);
    qToLittleEndian<quint32>(quint32(Picture.size()), header.data() + 4);
    return header + Picture;
}

TEST_P(AxisBarPictures, PicturesDecodeWithAndWithoutTheHeaderAndBadBytesShowNone)
{
    Grid->SetDrawGraphicData(true);
    TAxisBarVo* pic = Bar("Pic");
    ASSERT_EQ(pic->GetBarType(), ctGraphicData);
    const QByteArray png = Encoded(TestImage(), "PNG");
    const QByteArray bmp = Encoded(TestImage(), "BMP");
    struct Case
    {
        const char* Name;
        QByteArray Bytes;
        bool Decodes;
    };
    // The short case is just the first four header bytes, 01 00 00 01. In the wrong-length case
    // the last 8 bytes are cut off, so the header promises 8 more than follow it.
    const Case cases[] = {
        {"png", png, true},
        {"png after the header", WithHeader(png), true},
        {"bitmap after the header", WithHeader(bmp), true},
        {"shorter than the header", QByteArray("\x01\x00\x00\x01", 4), false},
        {"header with a wrong length", WithHeader(png).left(png.size()), false},
        {"no picture", QByteArray("plain text, no picture"), false},
    };
    // Each case overwrites the same record and posts it, so the picture is read from stored data.
    for (const Case& c : cases) {
        Data->Goto(1);
        Data->People->Edit();
        Data->Field("Pic")->SetAsBytes(c.Bytes);
        Data->People->Post();
        const TGraphicVo picture = pic->GetPictureFromBlobField();
        EXPECT_EQ(!picture.IsEmpty(), c.Decodes) << c.Name;
        if (c.Decodes) {
            EXPECT_EQ(picture.Image.pixelColor(2, 2), QColor(10, 200, 30)) << c.Name;
        }
        // Skipping the header happens while decoding and must not write back to the field.
        EXPECT_EQ(Data->Field("Pic")->AsBytes(), c.Bytes) << c.Name << ": the blob stays as it was";
    }
}

TEST_P(AxisBarPictures, CutCopyAndPasteGoThroughTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    TAxisBarVo* name = Bar("Name");
    Data->Goto(1);
    name->CopyValueToClipboard();
    EXPECT_EQ(clipboard->text(), QStringLiteral("Ann"));
    Data->Goto(2);
    // Pasting changes the field of the current record but leaves it unposted, as cutting does;
    // each is posted separately before moving on.
    name->PasteValueFromClipboard();
    EXPECT_EQ(Data->Field("Name")->AsString(), QStringLiteral("Ann"));
    Data->People->Post();
    Data->Goto(3);
    name->CutValueToClipboard();
    EXPECT_EQ(clipboard->text(), QStringLiteral("Cid"));
    // Cutting leaves Null behind, not an empty text.
    EXPECT_TRUE(Data->Field("Name")->IsNull());
    Data->People->Post();

    Grid->SetDrawGraphicData(true);
    TAxisBarVo* pic = Bar("Pic");
    Data->Goto(1);
    Data->People->Edit();
    Data->Field("Pic")->SetAsBytes(Encoded(TestImage(), "PNG"));
    Data->People->Post();
    pic->CopyValueToClipboard();
    EXPECT_EQ(clipboard->image().size(), QSize(6, 4));
    Data->Goto(2);
    // Stores the clipboard image in another record's blob, and the check below decodes it again
    // from there.
    pic->PasteValueFromClipboard();
    Data->People->Post();
    const TGraphicVo pasted = pic->GetPictureFromBlobField();
    ASSERT_FALSE(pasted.IsEmpty());
    EXPECT_EQ(pasted.Image.pixelColor(1, 1), QColor(10, 200, 30));

    Grid->SetReadOnly(true);
    // Gives the clipboard a text that could be pasted, so an unchanged browse state comes from the
    // read-only grid and not from an empty clipboard.
    clipboard->setText(QStringLiteral("nope"));
    name->PasteValueFromClipboard();
    EXPECT_EQ(Data->People->State(), dsBrowse) << "a read-only grid takes nothing";
}

// GoogleTest runs the TEST_P bodies above only for the parameters an instantiation supplies.
VORLANE_AXIS_GRID_BACKENDS(AxisBarPictures);

} // namespace
} // namespace vorlane::test
