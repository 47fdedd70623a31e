/*
 * Checks how stored image bytes become graphics, first from plain byte arrays and then through the
 * blob fields of a dataset. Encode makes small one-colour images with Qt's writers and WithHeader
 * puts a graphic header before them, and both halves draw on the two. The recognised class is
 * checked apart from the loaded image, because bytes can name a format and still fail to decode.
 * The provider list is shared by the tests of the process, so the test that adds a provider has to
 * put the list back.
 */
#include "common/GraphicProvidersVo.h"
#include "platform/core/Streams.h"
#include "platform/db/FieldTypes.h"
#include "support/ArrayDataSet.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace vorlane;

namespace {

QByteArray Encode(const char* format, QColor color)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT is used because a fatal ASSERT needs a function returning void. If the format cannot
    // be written, the failure is recorded here and the caller goes on with whatever bytes there
    // are.
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// Puts 8 bytes before the image, little-endian: the 16-bit values 1 and 0x0100, then the 32-bit
// length. A length of 20 gives 01 00 00 01 14 00 00 00. The length is a parameter, not taken from
// the image, so that tests can make it disagree with the data.
QByteArray WithHeader(const QByteArray& image, quint32 length)
{
    QByteArray header(8, '\0');
    auto* p = reinterpret_cast<uchar*>(header.data());
    qToLittleEndian<quint16>(1, p);
    qToLittleEndian<quint16>(0x0100, p + 2);
    qToLittleEndian<quint32>(length, p + 4);
    return header + image;
}

} // namespace

TEST(GraphicProviders, FormatFromStoredBytes)
{
    const QByteArray bmp = Encode("BMP", Qt::red);
    const QByteArray jpeg = Encode("JPEG", Qt::blue);
    ASSERT_TRUE(bmp.startsWith("BM"));
    ASSERT_TRUE(jpeg.startsWith("\xff\xd8"));

    struct Case
    {
        const char* name;
        QByteArray data;
        bool header;
        // The class is expected even where nothing loads: bytes without a known signature come out
        // as the bitmap class, while a known signature keeps its own class when decoding fails.
        const TGraphicClassVo* cls;
        bool loads;
    } cases[] = {
        {"jpeg", jpeg, true, JPEGGraphicClassVo(), true},
        {"bitmap", bmp, true, BitmapGraphicClassVo(), true},
        {"header + bitmap", WithHeader(bmp, quint32(bmp.size())), true, BitmapGraphicClassVo(), true},
        {"header + jpeg", WithHeader(jpeg, quint32(jpeg.size())), true, JPEGGraphicClassVo(), true},
        // Without the field's header flag the header is image data, which nobody recognises.
        {"header not expected", WithHeader(bmp, quint32(bmp.size())), false, BitmapGraphicClassVo(), false},
        {"header with a wrong length", WithHeader(bmp, quint32(bmp.size() + 1)), true, BitmapGraphicClassVo(), false},
        {"unknown", QByteArray("hello world"), true, BitmapGraphicClassVo(), false},
        {"empty", QByteArray(), true, BitmapGraphicClassVo(), false},
        {"corrupt bitmap", QByteArray("BM") + QByteArray(60, '\x7f'), true, BitmapGraphicClassVo(), false},
        {"corrupt jpeg", QByteArray("\xff\xd8", 2) + QByteArray(60, '\x01'), true, JPEGGraphicClassVo(), false},
        // A bitmap that says it is a JPEG is decoded as a JPEG only, not sniffed.
        {"jpeg signature, bitmap body", QByteArray("\xff\xd8", 2) + bmp.mid(2), true, JPEGGraphicClassVo(), false},
    };
    for (const auto& c : cases) {
        const TGraphicVo g = GraphicFromBytesVo(c.data, c.header);
        EXPECT_EQ(g.GraphicClass, c.cls) << c.name;
        EXPECT_EQ(!g.IsEmpty(), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(g.Image.size(), QSize(6, 4)) << c.name;
        }
    }
    EXPECT_EQ(GraphicFromBytesVo(bmp, true).Image.pixelColor(0, 0), QColor(Qt::red));

    // A cut-off image must not bring anything down, whatever the decoder makes of it.
    GraphicFromBytesVo(jpeg.left(jpeg.size() / 2), true);
    // 40 bytes end inside the bitmap's own headers, which take at least 14 + 40 bytes, so no pixel
    // is left. The result is ignored on purpose; the call only has to return.
    GraphicFromBytesVo(bmp.left(40), true);
}

// A header counts only if it is expected, fits, and states exactly the number of bytes after it.
// With 28 bytes in all and a stated length of 20, 28 - 8 = 20 matches and the image starts at 8; a
// stated 19 does not match, so the offset is 0.
TEST(GraphicProviders, HeaderOffset)
{
    const QByteArray image(20, 'x');
    EXPECT_EQ(GraphicHeaderOffsetVo(WithHeader(image, 20), true), 8);
    EXPECT_EQ(GraphicHeaderOffsetVo(WithHeader(image, 20), false), 0);
    EXPECT_EQ(GraphicHeaderOffsetVo(WithHeader(image, 19), true), 0);
    // A header with nothing behind it is still a header, as 8 - 8 equals the stated 0. Seven
    // bytes, below, are too few to hold one.
    EXPECT_EQ(GraphicHeaderOffsetVo(WithHeader(QByteArray(), 0), true), 8);
    EXPECT_EQ(GraphicHeaderOffsetVo(QByteArray(7, '\0'), true), 0);
}

namespace {

// Graphic classes are compared by address in these tests, so this needs to be a single object that
// outlives the provider returning it.
const TGraphicClassVo kGifClass{"TGIFImage", "GIF"};

class GifProvider : public TGraphicProviderVo
{
public:
    // Returns null for a beginning it does not know, which leaves the bytes to the providers
    // further down the list.
    const TGraphicClassVo* GetImageClassForStream(QByteArrayView Start) const override
    {
        return Start.startsWith("GIF8") ? &kGifClass : nullptr;
    }
};

} // namespace

TEST(GraphicProviders, LastRegisteredIsAskedFirst)
{
    const auto before = GraphicProvidersVo();
    // Fatal, because the next lines index the list. It also means that a provider left registered
    // by another test would fail this one.
    ASSERT_EQ(before.size(), 2u);
    EXPECT_NE(dynamic_cast<const TJPEGGraphicProviderVo*>(before[0]), nullptr);
    EXPECT_NE(dynamic_cast<const TBMPGraphicProviderVo*>(before[1]), nullptr);

    RegisterGraphicProviderVo<GifProvider>();
    RegisterGraphicProviderVo<GifProvider>(); // listed already: no second entry
    // The bitmap provider is listed already too: the count stays at 3, and it keeps its last place
    // instead of moving to the front.
    RegisterGraphicProviderVo<TBMPGraphicProviderVo>();
    const auto after = GraphicProvidersVo();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_NE(dynamic_cast<const GifProvider*>(after[0]), nullptr);
    EXPECT_EQ(after[2], before[1]);

    // Overwriting the "BM" signature leaves bytes that only the new provider recognises. Just the
    // class is checked, since the body is no real GIF.
    const TGraphicVo gif = GraphicFromBytesVo(Encode("BMP", Qt::red).replace(0, 2, "GIF8"), false);
    EXPECT_EQ(gif.GraphicClass, &kGifClass);
    EXPECT_EQ(GraphicClassForStartVo("BM"), BitmapGraphicClassVo());

    // Takes the provider out again and checks that the same two entries are back in their old
    // order, as the start of this test requires.
    UnregisterGraphicProviderVo<GifProvider>();
    EXPECT_EQ(GraphicProvidersVo(), before);
}

// ---- graphics from blob fields ----

namespace {

//! Rows of Id, Image (a graphic field), Name: a blue JPEG, a red bitmap, a green bitmap behind
//! a graphic header, bytes no provider knows, and Null.
class BlobGraphics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fill(Data);
        // Rows are added before opening. A fatal failure in SetUp keeps the test body from
        // running, so the tests can use Image without a null check.
        Data.Open();
        Image = qobject_cast<TBlobField*>(Data.FieldByName(QStringLiteral("Image")));
        ASSERT_NE(Image, nullptr);
    }
    // Static, so that it can serve the initializer of Data as well as the second dataset that
    // AnyBlobStreamOfTheDataSet builds with the same layout.
    static std::vector<test::TArrayColumn> Columns()
    {
        return {{"Id", ftInteger}, {"Image", ftGraphic}, {"Name", ftString, 10}};
    }
    // Ids run from 1 to 5 in the order added, which matches the record numbers the tests pass to
    // SetRecNo: 3 is the bitmap with the header and 5 is Null.
    static void Fill(test::TArrayDataSet& Target)
    {
        const QByteArray green = Encode("BMP", Qt::green);
        const QByteArray rows[] = {Encode("JPEG", Qt::blue), Encode("BMP", Qt::red),
                                   WithHeader(green, quint32(green.size())), QByteArray("not an image")};
        int id = 0;
        for (const QByteArray& bytes : rows)
            Target.AddRow({Variant(++id), Variant(bytes), Variant(QStringLiteral("n"))});
        Target.AddRow({Variant(++id), Variant::Null(), Variant(QStringLiteral("n"))});
    }

    test::TArrayDataSet Data{Columns()};
    TBlobField* Image = nullptr;
};

} // namespace

TEST_F(BlobGraphics, ReadsTheActiveRecordsBlob)
{
    struct Case
    {
        int recNo;
        bool headerMarked;
        const TGraphicClassVo* cls;
        QColor pixel; //!< invalid: the graphic stays empty
    } cases[] = {
        {1, true, JPEGGraphicClassVo(), Qt::blue},    {2, true, BitmapGraphicClassVo(), Qt::red},
        {2, false, BitmapGraphicClassVo(), Qt::red},  {3, true, BitmapGraphicClassVo(), Qt::green},
        {3, false, BitmapGraphicClassVo(), QColor()}, // the unexpected header hides the bitmap
        {4, true, BitmapGraphicClassVo(), QColor()},  {5, true, BitmapGraphicClassVo(), QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.recNo << ", header " << c.headerMarked);
        Data.SetRecNo(c.recNo);
        // The flag stays on the field from one case to the next, so each case sets it anew.
        Image->SetGraphicHeader(c.headerMarked);
        const std::optional<TGraphicVo> g = GraphicFromBlobFieldVo(Image);
        // A blob field gives a value even when no picture could be loaded, as with the unknown
        // bytes of record 4 and the Null of record 5. No value at all is the answer for something
        // that is not a blob field.
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(g->GraphicClass, c.cls);
        ASSERT_EQ(!g->IsEmpty(), c.pixel.isValid());
        if (c.pixel.isValid()) {
            // JPEG is lossy; the colour only has to be close.
            const QColor got = g->Image.pixelColor(2, 2);
            // The differences of the three channels are added up. Against pure blue (0, 0, 255), a
            // pixel of (2, 1, 250) gives 2 + 1 + 5 = 8 and passes.
            EXPECT_LE(std::abs(got.red() - c.pixel.red()) + std::abs(got.green() - c.pixel.green())
                          + std::abs(got.blue() - c.pixel.blue()),
                      12)
                << got.name().toStdString();
        }
    }
    EXPECT_EQ(Data.RecNo(), 5); // reading moves nothing
}

TEST_F(BlobGraphics, OnlyBlobFields)
{
    Data.SetRecNo(2);
    EXPECT_FALSE(GraphicFromBlobFieldVo(Data.FieldByName(QStringLiteral("Name"))).has_value());
    EXPECT_FALSE(GraphicFromBlobFieldVo(Data.FieldByName(QStringLiteral("Id"))).has_value());
    EXPECT_FALSE(GraphicFromBlobFieldVo(nullptr).has_value());

    TGraphicVo picture;
    EXPECT_TRUE(AssignPictureFromBlobFieldVo(Image, picture));
    EXPECT_EQ(picture.Image.pixelColor(0, 0), QColor(Qt::red));
    // The picture still holds the red bitmap from the call above. A field that is not a blob
    // returns false and also clears both image and class.
    EXPECT_FALSE(AssignPictureFromBlobFieldVo(Data.FieldByName(QStringLiteral("Name")), picture));
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.GraphicClass, nullptr);
}

TEST(BlobGraphicErrors, ReadErrorsPropagateAndLeaveThePicture)
{
    TGraphicVo picture;
    picture.GraphicClass = BitmapGraphicClassVo();
    picture.Image = QImage(3, 3, QImage::Format_RGB32);
    picture.Image.fill(Qt::red);

    // A field without a dataset cannot be read: an error of the field, not an invalid graphic.
    TGraphicField loose;
    loose.SetFieldName(QStringLiteral("Loose"));
    try {
        AssignPictureFromBlobFieldVo(&loose, picture);
        // Reached only if nothing was thrown. The exception is caught by hand because its message
        // is checked as well as its type.
        ADD_FAILURE() << "a field without a dataset was read";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'Loose' has no dataset");
    }
    EXPECT_EQ(picture.Image.pixelColor(0, 0), QColor(Qt::red)); // left as it was
    EXPECT_THROW(GraphicFromBlobFieldVo(&loose), EDatabaseError);
}

namespace {

//! Hands out its blobs through a device stream, which is no memory stream.
class DeviceBlobDataSet : public test::TArrayDataSet
{
public:
    using TArrayDataSet::TArrayDataSet;
    // The stream only points to FBuffer, which therefore has to be a member. QBuffer does not
    // accept new data while open, hence the close first. One buffer serves every call, so a stream
    // handed out earlier must no longer be in use.
    std::unique_ptr<TStream> CreateBlobStream(TField* Field, TBlobStreamMode Mode) override
    {
        EXPECT_EQ(Mode, bmRead);
        FBuffer.close();
        FBuffer.setData(Field->AsBytes());
        FBuffer.open(QIODevice::ReadOnly);
        return std::make_unique<TIODeviceStream>(&FBuffer);
    }

private:
    QBuffer FBuffer;
};

} // namespace

TEST_F(BlobGraphics, AnyBlobStreamOfTheDataSet)
{
    DeviceBlobDataSet data(Columns());
    Fill(data);
    data.Open();
    auto* image = qobject_cast<TBlobField*>(data.FieldByName(QStringLiteral("Image")));
    // The flag belongs to this dataset's own field, not to the fixture's Image. Record 3 has a
    // header, so finding green shows that the header is skipped when reading through a device
    // stream too.
    image->SetGraphicHeader(true);
    data.SetRecNo(3);
    const std::optional<TGraphicVo> g = GraphicFromBlobFieldVo(image);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->Image.pixelColor(0, 0), QColor(Qt::green));
}
