#include "common/GraphicProvidersVo.h"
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
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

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
    GraphicFromBytesVo(bmp.left(40), true);
}

TEST(GraphicProviders, HeaderOffset)
{
    const QByteArray image(20, 'x');
    EXPECT_EQ(GraphicHeaderOffsetVo(WithHeader(image, 20), true), 8);
    EXPECT_EQ(GraphicHeaderOffsetVo(WithHeader(image, 20), false), 0);
    EXPECT_EQ(GraphicHeaderOffsetVo(WithHeader(image, 19), true), 0);
    EXPECT_EQ(GraphicHeaderOffsetVo(WithHeader(QByteArray(), 0), true), 8);
    EXPECT_EQ(GraphicHeaderOffsetVo(QByteArray(7, '\0'), true), 0);
}

namespace {

const TGraphicClassVo kGifClass{"TGIFImage", "GIF"};

class GifProvider : public TGraphicProviderVo
{
public:
    const TGraphicClassVo* GetImageClassForStream(QByteArrayView Start) const override
    {
        return Start.startsWith("GIF8") ? &kGifClass : nullptr;
    }
};

} // namespace

TEST(GraphicProviders, LastRegisteredIsAskedFirst)
{
    const auto before = GraphicProvidersVo();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_NE(dynamic_cast<const TJPEGGraphicProviderVo*>(before[0]), nullptr);
    EXPECT_NE(dynamic_cast<const TBMPGraphicProviderVo*>(before[1]), nullptr);

    RegisterGraphicProviderVo<GifProvider>();
    RegisterGraphicProviderVo<GifProvider>();  // listed already: no second entry
    RegisterGraphicProviderVo<TBMPGraphicProviderVo>();
    const auto after = GraphicProvidersVo();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_NE(dynamic_cast<const GifProvider*>(after[0]), nullptr);
    EXPECT_EQ(after[2], before[1]);

    const TGraphicVo gif = GraphicFromBytesVo(Encode("BMP", Qt::red).replace(0, 2, "GIF8"), false);
    EXPECT_EQ(gif.GraphicClass, &kGifClass);
    EXPECT_EQ(GraphicClassForStartVo("BM"), BitmapGraphicClassVo());

    UnregisterGraphicProviderVo<GifProvider>();
    EXPECT_EQ(GraphicProvidersVo(), before);
}
