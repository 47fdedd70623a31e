// The encodings of dataset text files and the buffered writer and reader over them: round trips
// across buffer boundaries, byte-order marks, known byte forms, and the refusals of characters
// and bytes an encoding cannot hold.
#include <gtest/gtest.h>

#include "ImpExpTestSupport.h"
#include "impexp/TextEncodingsVo.h"

namespace vorlane::test {
namespace {

// The result is the whole encoded file as bytes. Pieces of seven UTF-16 units also split surrogate
// pairs between two Write calls: in UnicodeSample, a pair lies at units 244 and 245, and a new
// piece starts at 245, so the writer has to carry the first half over.
QByteArray WriteText(const QString& Text, TExportImportEncodingVo Encoding, bool Preamble = true)
{
    TBytesStream stream;
    TTextStreamWriterVo writer(&stream, Encoding, Preamble);
    // Piece by piece, so the writer's buffer fills and flushes in the middle of the text.
    for (qsizetype i = 0; i < Text.size(); i += 7)
        writer.Write(QStringView(Text).mid(i, 7));
    // Close comes before the bytes are taken, since text may still wait in the writer's buffer or
    // as half of a surrogate pair.
    writer.Close();
    return stream.Bytes();
}

// Read hands out one UTF-16 unit at a time and a negative number at the end, so a character
// outside the BMP arrives as two units. Zero is an ordinary character, which is why the loop tests
// for c >= 0.
QString ReadText(const QByteArray& Bytes, TExportImportEncodingVo Encoding, TExportImportEncodingVo* Detected = nullptr)
{
    TBytesStream stream(Bytes);
    TTextStreamReaderVo reader(&stream, Encoding);
    QString text;
    for (int c = reader.Read(); c >= 0; c = reader.Read())
        text.append(QChar(char16_t(c)));
    // The encoding is asked for after reading, when a mark at the start of the bytes has been seen
    // and may have replaced the requested encoding.
    if (Detected)
        *Detected = reader.CurrentEncoding();
    return text;
}

//! Blanks, "+", accents, the euro sign, CJK and a character outside the BMP, repeated far past
//! one buffer so that multi-byte sequences straddle block boundaries.
QString UnicodeSample()
{
    // One piece is 36 UTF-16 units: 28 up to the blank after the CJK text, two for the surrogate
    // pair, and six for the quoted tail with its line break.
    const QString piece = QStringLiteral("Hi Mom +-! caf\u00E9 \u20AC 1+1=2 \u65E5\u672C\u8A9E ")
                          + QString::fromUcs4(U"\U0001F600") + QStringLiteral(";\"q\"\r\n");
    QString text;
    // The text grows by whole pieces, so it may run past three buffers but never ends inside a
    // surrogate pair.
    while (text.size() < 3 * TTextStreamWriterVo::BufferSize)
        text += piece;
    return text;
}

TEST(TextEncodings, UnicodeEncodingsRoundTripAcrossBuffers)
{
    const QString text = UnicodeSample();
    // eieAutoVo is written as UTF-8 without a mark, even when a preamble is asked for, so its two
    // passes check the same bytes.
    for (TExportImportEncodingVo encoding : {eieAutoVo, eieUTF7Vo, eieUTF8Vo, eieUnicodeVo, eieBigEndianUnicodeVo}) {
        SCOPED_TRACE(int(encoding));
        EXPECT_EQ(ReadText(WriteText(text, encoding), encoding), text);
        // Without the mark the reader still decodes with the encoding it was given.
        EXPECT_EQ(ReadText(WriteText(text, encoding, false), encoding), text);
    }
}

TEST(TextEncodings, SingleByteEncodingsRoundTrip)
{
    EXPECT_EQ(ReadText(WriteText(QStringLiteral("plain ASCII ~\r\n"), eieASCIIVo), eieASCIIVo),
              QStringLiteral("plain ASCII ~\r\n"));
    // Every byte of the code page decodes, and encodes back to itself.
    QByteArray all;
    // Windows-1252 leaves 81, 8D, 8F, 90 and 9D unassigned. They still have to decode to one
    // character each and come back as the same byte, or a file would change by being read and
    // written.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString decoded = ReadText(all, eieANSIVo);
    ASSERT_EQ(decoded.size(), 256);
    EXPECT_EQ(WriteText(decoded, eieANSIVo), all);
}

TEST(TextEncodings, KnownByteForms)
{
    struct Case
    {
        TExportImportEncodingVo Encoding;
        QString Text;
        QByteArray Bytes;
    };
    // Lengths are given where the bytes hold a zero, which would otherwise end the array early.
    // The UTF-7 run for U+2262 U+0391 packs the 32 bits of 22 62 03 91 into six letters: 001000
    // 100110 001000 000011 100100 010000 is "ImIDkQ", the last four zeros being padding.
    const Case cases[] = {
        {eieAutoVo, QStringLiteral("\u00E9"), QByteArray("\xC3\xA9")},
        {eieUTF8Vo, QStringLiteral("\u00E9"), QByteArray("\xEF\xBB\xBF\xC3\xA9")},
        {eieUnicodeVo, QStringLiteral("A\u20AC"),
         QByteArray("\xFF\xFE"
                    "A\x00\xAC\x20",
                    6)},
        {eieBigEndianUnicodeVo, QStringLiteral("A\u20AC"),
         QByteArray("\xFE\xFF\x00"
                    "A\x20\xAC",
                    6)},
        {eieANSIVo, QStringLiteral("\u20AC caf\u00E9"), QByteArray("\x80 caf\xE9")},
        {eieUTF7Vo, QStringLiteral("A\u2262\u0391."), QByteArray("A+ImIDkQ-.")},
        {eieUTF7Vo, QStringLiteral("1+1"), QByteArray("1+-1")},
        {eieUTF7Vo, QString::fromUcs4(U"\U0001F600"), QByteArray("+2D3eAA-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bytes.toStdString());
        EXPECT_EQ(WriteText(c.Text, c.Encoding), c.Bytes);
        EXPECT_EQ(ReadText(c.Bytes, c.Encoding), c.Text);
    }
    // The forms other writers use: optional characters written directly, runs without "-".
    EXPECT_EQ(ReadText("Hi Mom -+Jjo--!", eieUTF7Vo), QStringLiteral("Hi Mom -\u263A-!"));
    // The full stop is not a base64 letter, so it ends the run and stays in the text, while a "-"
    // that ends a run is swallowed.
    EXPECT_EQ(ReadText("A+ImIDkQ.", eieUTF7Vo), QStringLiteral("A\u2262\u0391."));
    // Three units are 48 bits and fill eight letters exactly, so this run has no padding bits.
    EXPECT_EQ(ReadText("+ZeVnLIqe-", eieUTF7Vo), QStringLiteral("\u65E5\u672C\u8A9E"));
}

TEST(TextEncodings, ReaderFollowsTheByteOrderMark)
{
    struct Case
    {
        QByteArray Bytes;
        TExportImportEncodingVo Detected;
    };
    // Each row is its own mark followed by the same single character, so one expected text serves
    // them all.
    const Case cases[] = {
        {QByteArray("\xEF\xBB\xBF\xC3\xA9"), eieUTF8Vo},
        {QByteArray("\xFF\xFE\xE9\x00", 4), eieUnicodeVo},
        {QByteArray("\xFE\xFF\x00\xE9", 4), eieBigEndianUnicodeVo},
    };
    for (const Case& c : cases) {
        // Asked for ASCII, which could not even read these bytes.
        TExportImportEncodingVo detected = eieASCIIVo;
        EXPECT_EQ(ReadText(c.Bytes, eieASCIIVo, &detected), QStringLiteral("\u00E9"));
        EXPECT_EQ(detected, c.Detected);
    }
    // A mark alone is an empty text, and so is an empty file: neither counts as a truncated
    // character.
    EXPECT_EQ(ReadText(QByteArray("\xEF\xBB\xBF", 3), eieAutoVo), QString());
    EXPECT_EQ(ReadText(QByteArray(), eieUnicodeVo), QString());
    // A single byte that only starts like a mark is text.
    EXPECT_EQ(ReadText(QByteArray("\xEF"), eieANSIVo), QStringLiteral("\u00EF"));
}

TEST(TextEncodings, CharactersAnEncodingLacksAreRefused)
{
    struct Case
    {
        TExportImportEncodingVo Encoding;
        QString Text;
        const char* Message;
    };
    // Half a surrogate pair is refused even in UTF-16, where the unit itself would fit into two
    // bytes.
    const Case cases[] = {
        {eieASCIIVo, QStringLiteral("caf\u00E9"), "Character U+00E9 cannot be written in the ASCII encoding."},
        {eieANSIVo, QStringLiteral("\u65E5"), "Character U+65E5 cannot be written in the Windows-1252 encoding."},
        {eieUTF8Vo, QString(QChar(0xD800)), "Character U+D800 cannot be written in the UTF-8 encoding."},
        {eieUnicodeVo, QStringLiteral("a") + QChar(0xDC00),
         "Character U+DC00 cannot be written in the UTF-16LE encoding."},
        {eieUTF7Vo, QString(QChar(0xDBFF)), "Character U+DBFF cannot be written in the UTF-7 encoding."},
    };
    for (const Case& c : cases) {
        try {
            // A high surrogate at the end can be judged only when no more text follows, so the
            // error may come as late as Close; WriteText covers both calls.
            WriteText(c.Text, c.Encoding);
            ADD_FAILURE() << c.Message;
        } catch (const EEncodingErrorVo& E) {
            EXPECT_EQ(E.Message(), QString::fromLatin1(c.Message));
        }
    }
}

TEST(TextEncodings, InvalidBytesRaiseOnceTheTextBeforeThemIsRead)
{
    struct Case
    {
        TExportImportEncodingVo Encoding;
        QByteArray Bytes;
        QString Before;
        const char* Message;
    };
    // Offsets count from the first byte of the file, mark included: in the UTF-16LE row the mark
    // takes 0 and 1, "a" takes 2 and 3, and the lone "b" is at 4. C0 AF is an overlong "/", and ED
    // A0 80 is an encoded surrogate. In "a+ZeV" the 18 bits give U+65E5 and leave 01, which is not
    // zero padding, so the error points at "V".
    const Case cases[] = {
        {eieAutoVo, QByteArray("ok\xC3"), QStringLiteral("ok"), "The text is not valid UTF-8 at byte offset 2."},
        {eieUTF8Vo, QByteArray("ab\xC0\xAF"), QStringLiteral("ab"), "The text is not valid UTF-8 at byte offset 2."},
        {eieAutoVo, QByteArray("x\xED\xA0\x80"), QStringLiteral("x"), "The text is not valid UTF-8 at byte offset 1."},
        {eieASCIIVo, QByteArray("abc\x80"), QStringLiteral("abc"), "The text is not valid ASCII at byte offset 3."},
        {eieUnicodeVo,
         QByteArray("\xFF\xFE"
                    "a\x00"
                    "b",
                    5),
         QStringLiteral("a"), "The text is not valid UTF-16LE at byte offset 4."},
        {eieBigEndianUnicodeVo,
         QByteArray("\x00"
                    "a\xDC\x00",
                    4),
         QStringLiteral("a"), "The text is not valid UTF-16BE at byte offset 2."},
        {eieUTF7Vo, QByteArray("a+ZeV"), QStringLiteral("a\u65E5"), "The text is not valid UTF-7 at byte offset 4."},
        {eieUTF7Vo, QByteArray("a\xE9"), QStringLiteral("a"), "The text is not valid UTF-7 at byte offset 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        TBytesStream stream(c.Bytes);
        TTextStreamReaderVo reader(&stream, c.Encoding);
        // Declared outside the try block, so that what was read before the error can be compared
        // afterwards. The good characters must come out first although the bad byte sits in the
        // same block.
        QString text;
        try {
            for (int ch = reader.Read(); ch >= 0; ch = reader.Read())
                text.append(QChar(char16_t(ch)));
            ADD_FAILURE() << "no error";
        } catch (const EEncodingErrorVo& E) {
            EXPECT_EQ(E.Message(), QString::fromLatin1(c.Message));
        }
        EXPECT_EQ(text, c.Before);
    }
}

TEST(TextEncodings, WriterAndReaderWorkInBoundedBlocks)
{
    // At least sixty buffers of text, so a writer or reader that handled it in one go would far
    // exceed the limits below.
    const QString text = UnicodeSample().repeated(20);
    TWatchedStream stream;
    {
        TTextStreamWriterVo writer(&stream, eieUnicodeVo, true);
        for (qsizetype i = 0; i < text.size(); i += 100)
            writer.Write(QStringView(text).mid(i, 100));
        writer.Close();
    }
    // A buffer of characters is at most four bytes each (a little more for the last piece).
    EXPECT_LE(stream.MaxWrite, 4 * (TTextStreamWriterVo::BufferSize + 100));
    // Writing left the position at the end; the reader starts from wherever the stream stands.
    stream.SetPosition(0);
    TTextStreamReaderVo reader(&stream, eieAutoVo);
    EXPECT_EQ(reader.Read(), int('H'));
    // One character may cost a block of reading ahead, but not the whole file.
    EXPECT_LT(stream.Position(), 2 * TTextStreamReaderVo::BufferSize);
    EXPECT_LE(stream.MaxRead, TTextStreamReaderVo::BufferSize);
}

} // namespace
} // namespace vorlane::test
