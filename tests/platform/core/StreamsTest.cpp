// The stream family: memory growth, positions, errors, files written through a temporary
// file, and the QIODevice adapters.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

TEST(MemoryStreamTest, CapacityGrowsInBlocks)
{
    // Capacity is rounded up to a multiple of 8192: one byte more than a full block takes a second
    // block, and an empty write allocates nothing.
    const struct
    {
        qint64 Written;
        qint64 Capacity;
    } cases[] = {{1, 8192}, {8192, 8192}, {8193, 16384}, {0, 0}};
    for (const auto& c : cases) {
        TMemoryStream s;
        const QByteArray data(c.Written, 'x');
        s.WriteBuffer(data.constData(), data.size());
        EXPECT_EQ(s.Capacity(), c.Capacity) << c.Written;
        EXPECT_EQ(s.Size(), c.Written);
    }
}

TEST(MemoryStreamTest, ReadWriteSeekAndGaps)
{
    TMemoryStream s;
    s.WriteBytes("hello");
    EXPECT_EQ(s.Position(), 5);
    // Seek returns the new absolute position: 5 - 2 = 3.
    EXPECT_EQ(s.Seek(-2, soCurrent), 3);
    EXPECT_EQ(s.Seek(0, soFromEnd), 5);
    s.SetPosition(8); // writing past the end zero-fills the gap
    s.WriteBytes("!");
    // The explicit length 9 is needed because the expected bytes contain zeros, at which a plain C
    // string would end.
    EXPECT_EQ(s.ToBytes(), QByteArray("hello\0\0\0!", 9));
    // Two of the nine bytes remain, so Read returns a short count of 2 and then 0 at the end;
    // neither is an error.
    s.SetPosition(7);
    char buf[4] = {};
    EXPECT_EQ(s.Read(buf, 4), 2);
    EXPECT_EQ(s.Read(buf, 4), 0);
    // A negative position is accepted without an exception, but nothing can be read there.
    s.SetPosition(-3);
    EXPECT_EQ(s.Read(buf, 1), 0);
    s.SetPosition(9);
    s.SetSize(2); // a position beyond the new end moves to it
    EXPECT_EQ(s.Position(), 2);
    EXPECT_EQ(s.ToBytes(), QByteArray("he"));
    // Growing through SetSize fills the new bytes with zeros, just as writing beyond the end does.
    s.SetSize(4);
    EXPECT_EQ(s.ToBytes(), QByteArray("he\0\0", 4));
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Capacity(), 0);
}

TEST(MemoryStreamTest, BufferCallsRaiseOnShortTransfers)
{
    // ReadBuffer and WriteBuffer turn a short transfer into an exception, where Read would just
    // return a smaller count.
    TBytesStream s(QByteArray("abc"));
    char buf[8];
    try {
        s.ReadBuffer(buf, 4);
        ADD_FAILURE();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream read error"));
    }
    // Back to the start for the final ReadBytes(3). The two refused calls in between must not move
    // the position, or that read would come up short.
    s.SetPosition(0);
    EXPECT_THROW(s.ReadBytes(-1), EReadError);
    EXPECT_THROW(s.ReadBytes(Q_INT64_C(1) << 40), EReadError); // checked before allocating
    EXPECT_EQ(s.ReadBytes(3), QByteArray("abc"));

    // Opening the device for reading only makes the write fail without a file having to be
    // prepared; the path exists on Unix-like systems.
    TFileStream readOnly(QStringLiteral("/dev/null"), fmOpenRead);
    try {
        readOnly.WriteBuffer("x", 1);
        ADD_FAILURE();
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream write error"));
    }
}

TEST(MemoryStreamTest, CopyFromAndBytesAndStrings)
{
    TStringStream text(QStringLiteral("gr\u00fc\u00df"));
    EXPECT_EQ(text.DataString(), QStringLiteral("gr\u00fc\u00df"));
    // Size counts UTF-8 bytes: two letters of one byte and two of two bytes make 6.
    EXPECT_EQ(text.Size(), 6);
    text.SetPosition(6);
    text.WriteString(QStringLiteral("!"));
    text.SetPosition(0);
    EXPECT_EQ(text.ReadString(2), QStringLiteral("gr"));

    TBytesStream target;
    target.WriteBytes("<");
    // The source stands at 2 after ReadString, yet all 7 bytes are copied, so a count of 0 rewinds
    // it first.
    EXPECT_EQ(target.CopyFrom(&text, 0), 7); // 0: all of it from the start
    EXPECT_EQ(target.Bytes(), QByteArray("<") + QStringLiteral("gr\u00fc\u00df!").toUtf8());
    text.SetPosition(1);
    EXPECT_EQ(target.CopyFrom(&text, 2), 2);
    // With a nonzero count, copying starts at the current position. The source is now at 3 and has
    // 4 bytes left, so asking for 100 raises an error.
    EXPECT_THROW(target.CopyFrom(&text, 100), EReadError);
}

// Gives each test its own temporary directory, which is deleted with its contents when the fixture
// is destroyed.
class FileStreamTest : public ::testing::Test
{
protected:
    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir Dir;
};

TEST_F(FileStreamTest, ModesAndErrors)
{
    const QString file = Path("data.bin");
    {
        // Each stream has its own block, so the file is closed before the next mode opens it.
        TFileStream s(file, fmCreate);
        s.WriteBytes("abcdef");
    }
    {
        TFileStream s(file, fmOpenWrite | fmShareDenyNone); // writes in place, keeps the rest
        s.WriteBytes("XY");
    }
    {
        TFileStream s(file, fmOpenReadWrite);
        EXPECT_EQ(s.Size(), 6);
        s.Seek(-1, soEnd);
        s.WriteBytes("Z");
        s.SetSize(7);
    }
    // "abcdef" became "XYcdef" by writing in place, then "XYcdeZ" by writing one byte before the
    // end, and SetSize(7) added the zero.
    EXPECT_EQ(ReadFileBytes(file), QByteArray("XYcdeZ\0", 7));
    {
        TMemoryStream m;
        m.LoadFromFile(file);
        EXPECT_EQ(m.Size(), 7);
    }

    const QString missing = Path("missing.bin");
    try {
        TFileStream s(missing, fmOpenRead);
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open file \"") + missing + QStringLiteral("\". ")))
            << e.Message().toStdString();
    }
    EXPECT_THROW(TFileStream(missing, fmOpenWrite), EFOpenError); // write does not create
    try {
        // fmCreate creates the file but not the directories leading to it.
        TFileStream s(Path("no/such/dir/x.bin"), fmCreate);
        ADD_FAILURE();
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \""))) << e.Message().toStdString();
    }
}

TEST_F(FileStreamTest, SaveToFileReplacesAtomically)
{
    const QString file = Path("saved.bin");
    TBytesStream first(QByteArray("old contents"));
    first.SaveToFile(file);
    EXPECT_EQ(ReadFileBytes(file), QByteArray("old contents"));

    // A writer that fails half-way leaves the previous file as it was and no temporary behind.
    EXPECT_THROW(SaveToFileSafely(file,
                                  [](TStream& s) {
                                      s.WriteBytes("partial");
                                      throw EAbort(QStringLiteral("stop"));
                                  }),
                 EAbort);
    EXPECT_EQ(ReadFileBytes(file), QByteArray("old contents"));
    // The directory listing shows whether the failed save cleaned up after itself.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList({"saved.bin"}));
    EXPECT_THROW(first.SaveToFile(Path("no/dir/x.bin")), EFCreateError);
}

TEST(StreamAdapterTest, StreamOverDevice)
{
    QBuffer buffer;
    // The buffer is opened before the stream uses it, and it is declared first so that it outlives
    // the adapter.
    buffer.open(QIODevice::ReadWrite);
    TIODeviceStream s(&buffer);
    s.WriteBytes("0123456789");
    EXPECT_EQ(s.Size(), 10);
    // Four bytes before the end of ten is 6; reading "67" from there leaves the position at 8.
    EXPECT_EQ(s.Seek(-4, soEnd), 6);
    EXPECT_EQ(s.ReadBytes(2), QByteArray("67"));
    EXPECT_EQ(s.Position(), 8);
}

TEST(StreamAdapterTest, DeviceOverStreamFeedsQtReaders)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    TMemoryStream s;
    // Six bytes ahead of the image show that the device works from the stream's current position
    // and not from its start.
    s.WriteBytes("prefix");
    {
        TStreamIODevice device(&s);
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        ASSERT_TRUE(image.save(&device, "PNG"));
    }
    // Saving left the stream behind the image, so it has to be moved back to the first byte after
    // the prefix before reading.
    s.SetPosition(6); // the device starts where the stream is
    TStreamIODevice device(&s);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    QImageReader reader(&device, "PNG");
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    // The last pixel of the 3 by 2 image shows that the data was read to its end; PNG is lossless,
    // so the color must match exactly.
    EXPECT_EQ(back.pixelColor(2, 1), QColor(Qt::red));
}

} // namespace
