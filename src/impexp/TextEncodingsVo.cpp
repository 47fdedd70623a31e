// The encodings of dataset text files: byte-order marks, UTF-8, UTF-16 in both byte orders and
// the single-byte Windows-1252 and ASCII. Decoders are strict (overlong forms, surrogates encoded
// in UTF-8 and lone surrogates are invalid) and keep an incomplete sequence for the next block.
#include "impexp/TextEncodingsVo.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/SysUtils.h"

namespace vorlane {

// Converts UTF-16 text to bytes and back, block by block, behind the interface of TTextEncodingVo,
// whose Create picks the encoding. Encode and Decode append to Out through the sink classes, so
// what Out already holds stays. When Decode answers false, Out keeps the characters before the bad
// sequence and ErrorAt is its offset in the current block, negative if it began in an earlier one.
// The UTF-8 and UTF-16 objects remember an unfinished sequence between Decode calls, so one object
// must get the blocks of one stream in order, with Last set on the final one.
std::unique_ptr<TTextEncodingVo> CreateUtf7Encoding(); // TextEncodingsVoUtf7.cpp

namespace {

bool IsHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

//! Writes c as one or two UTF-16 units at d; answers the position after them.
char16_t* PutCodePoint(char16_t* d, char32_t c)
{
    // A code point up to U+FFFF is its own unit. Above that, the 20 bits left after subtracting
    // 0x10000 are halved: U+1F600 gives 0xF600, whose upper ten bits 0x3D make 0xD83D and lower
    // ten bits 0x200 make 0xDE00. The caller must pass no surrogate and nothing above U+10FFFF.
    if (c < 0x10000) {
        *d++ = char16_t(c);
    } else {
        c -= 0x10000;
        *d++ = char16_t(0xD800 + (c >> 10));
        *d++ = char16_t(0xDC00 + (c & 0x3FF));
    }
    return d;
}

//! Room for at most Max more bytes at the end of Out, written through a raw pointer; Commit
//! trims Out to what was written. Whole blocks go through here instead of one append per byte.
class TByteSinkVo
{
public:
    // FStart has to take the old size before the resize. The bytes added by resize are
    // uninitialised, so every way out of an encoder, a throw included, must call Commit first or
    // Out ends in garbage.
    TByteSinkVo(QByteArray& Out, qsizetype Max) : FOut(Out), FStart(Out.size()) { FOut.resize(FStart + Max); }
    // The pointer holds only while Out is not resized, so nothing else may append to Out between
    // Begin and Commit.
    char* Begin() { return FOut.data() + FStart; }
    // End is measured from the start of the whole buffer, not from FStart, so the new size
    // includes what Out held before.
    void Commit(const char* End) { FOut.resize(End - FOut.constData()); }

private:
    QByteArray& FOut;
    qsizetype FStart;
};

//! The same for the characters a decoder appends to a QString.
class TCharSinkVo
{
public:
    TCharSinkVo(QString& Out, qsizetype Max) : FOut(Out), FStart(Out.size()) { FOut.resize(FStart + Max); }
    char16_t* Begin() { return reinterpret_cast<char16_t*>(FOut.data()) + FStart; }
    void Commit(const char16_t* End) { FOut.resize(End - reinterpret_cast<const char16_t*>(FOut.constData())); }

private:
    QString& FOut;
    qsizetype FStart;
};

// ---- UTF-8 ---------------------------------------------------------------------------------

class TUtf8EncodingVo : public TTextEncodingVo
{
public:
    // The flag changes only Preamble; encoding and decoding are the same with and without the
    // mark.
    explicit TUtf8EncodingVo(bool WithBom) : FWithBom(WithBom) { }
    QString Name() const override { return QStringLiteral("UTF-8"); }
    QByteArray Preamble() const override { return FWithBom ? QByteArray("\xEF\xBB\xBF", 3) : QByteArray(); }

    // No state is kept between calls, so a surrogate pair must arrive whole within one Text; a
    // half at the end of Text raises the error.
    void Encode(QStringView Text, QByteArray& Out) override
    {
        // One UTF-16 unit never takes more than three bytes (a pair takes four for two).
        TByteSinkVo sink(Out, Text.size() * 3);
        char* p = sink.Begin();
        const char16_t* u = Text.utf16();
        const qsizetype n = Text.size();
        for (qsizetype i = 0; i < n; ++i) {
            // Runs of ASCII, the bulk of most files, go four units at a time.
            for (quint64 four; i + 4 <= n; i += 4, p += 4) {
                std::memcpy(&four, u + i, sizeof four);
                // The mask tests all four units for a value of 0x80 or more. It is the same in
                // each 16-bit lane, so the byte order of the machine does not matter. On a hit, i
                // and p have not moved and the code below takes one unit.
                if (four & 0xFF80FF80FF80FF80ull)
                    break;
                p[0] = char(u[i]);
                p[1] = char(u[i + 1]);
                p[2] = char(u[i + 2]);
                p[3] = char(u[i + 3]);
            }
            if (i >= n)
                break;
            char32_t c = u[i];
            if (c < 0x80) {
                *p++ = char(c);
                continue;
            }
            // Eleven bits fit in two bytes: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
            if (c < 0x800) {
                *p++ = char(0xC0 | (c >> 6));
                *p++ = char(0x80 | (c & 0x3F));
                continue;
            }
            if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(u[i + 1])) {
                // Joins the pair and steps i onto its second half, which the loop then passes.
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
                c = 0x10000 + ((c - 0xD800) << 10) + (u[++i] - 0xDC00);
                *p++ = char(0xF0 | (c >> 18));
                *p++ = char(0x80 | ((c >> 12) & 0x3F));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
                *p++ = char(0x80 | (c & 0x3F));
                continue;
            }
            if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
                // Committing before the throw leaves Out with the valid encoding of everything
                // ahead of the lone surrogate.
                sink.Commit(p);
                RaiseUnencodable(c);
            }
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
        sink.Commit(p);
    }

    bool Decode(QByteArrayView Bytes, QString& Out, bool Last, qsizetype& ErrorAt) override
    {
        // An incomplete sequence from the last block is completed from the front of this one.
        const qsizetype carried = FTail.size();
        QByteArray joined;
        QByteArrayView in = Bytes;
        if (carried > 0) {
            // The tail is copied in front of the block, so offsets in the joined bytes run ahead
            // of the block's own by carried. FTail can be cleared at once because joined, which
            // the view points into, lives until the method returns.
            joined = FTail + Bytes.toByteArray();
            in = joined;
            FTail.clear();
        }
        const auto* p = reinterpret_cast<const unsigned char*>(in.data());
        const qsizetype n = in.size();
        // No byte yields more than one UTF-16 unit (four bytes yield two).
        TCharSinkVo sink(Out, n);
        char16_t* d = sink.Begin();
        qsizetype i = 0;
        while (i < n) {
            // Runs of ASCII, the bulk of most files, go sixteen bytes at a time.
#if defined(__SSE2__)
            for (; i + 16 <= n; i += 16, d += 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
                // The mask collects the top bit of each byte, so anything but zero means a byte of
                // 0x80 or more among the sixteen.
                if (_mm_movemask_epi8(bytes) != 0)
                    break;
                const __m128i zero = _mm_setzero_si128();
                // Interleaving with zero bytes widens each byte to a little-endian unit: 0x41
                // becomes 41 00, which is 0x0041. The low eight bytes go to d, the high eight to d
                // + 8.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(bytes, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(bytes, zero));
            }
#endif
            // Also serves after the SSE2 loop, for a remainder of eight to fifteen bytes or for
            // the ASCII in front of a non-ASCII byte that stopped it.
            for (quint64 eight; i + 8 <= n; i += 8, d += 8) {
                std::memcpy(&eight, p + i, sizeof eight);
                if (eight & 0x8080808080808080ull)
                    break;
                for (int k = 0; k < 8; ++k)
                    d[k] = char16_t(p[i + k]);
            }
            if (i >= n)
                break;
            const unsigned char b = p[i];
            if (b < 0x80) {
                *d++ = char16_t(b);
                ++i;
                continue;
            }
            int need = 0;
            // These bounds apply to the first continuation byte only. Narrowing them refuses
            // overlong forms after E0 and F0, surrogates after ED (ED A0 80 would be U+D800) and
            // values above U+10FFFF after F4 (F4 90 80 80 would be 0x110000). C0, C1 and F5
            // upwards match no branch below and fail as lead bytes.
            unsigned char lo = 0x80, hi = 0xBF;
            char32_t c = 0;
            if (b >= 0xC2 && b <= 0xDF) {
                need = 1;
                c = b & 0x1F;
            } else if (b >= 0xE0 && b <= 0xEF) {
                need = 2;
                c = b & 0x0F;
                if (b == 0xE0)
                    lo = 0xA0;
                else if (b == 0xED)
                    hi = 0x9F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                need = 3;
                c = b & 0x07;
                if (b == 0xF0)
                    lo = 0x90;
                else if (b == 0xF4)
                    hi = 0x8F;
            } else {
                sink.Commit(d);
                // Counted in the caller's block. With two bytes carried over, a bad sequence
                // starting at the first of them is reported as -2.
                ErrorAt = i - carried;
                return false;
            }
            qsizetype j = i + 1;
            for (int k = 0; k < need; ++k, ++j) {
                // Running out of bytes is an error only in the last block. The bytes present have
                // passed the range check by now, so only a sequence that can still become valid is
                // kept, at most three bytes.
                if (j >= n) {
                    sink.Commit(d);
                    if (Last) {
                        ErrorAt = i - carried;
                        return false;
                    }
                    FTail = QByteArray(reinterpret_cast<const char*>(p + i), n - i);
                    return true;
                }
                const unsigned char cb = p[j];
                if (cb < (k == 0 ? lo : 0x80) || cb > (k == 0 ? hi : 0xBF)) {
                    sink.Commit(d);
                    ErrorAt = i - carried;
                    return false;
                }
                // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
                c = (c << 6) | (cb & 0x3F);
            }
            d = PutCodePoint(d, c);
            i = j;
        }
        sink.Commit(d);
        return true;
    }

private:
    bool FWithBom;
    QByteArray FTail;
};

// ---- UTF-16 --------------------------------------------------------------------------------

class TUtf16EncodingVo : public TTextEncodingVo
{
public:
    explicit TUtf16EncodingVo(bool BigEndian) : FBigEndian(BigEndian) { }
    QString Name() const override { return FBigEndian ? QStringLiteral("UTF-16BE") : QStringLiteral("UTF-16LE"); }
    QByteArray Preamble() const override { return FBigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2); }

    void Encode(QStringView Text, QByteArray& Out) override
    {
        // The units go out as they are, once no surrogate stands alone.
        TByteSinkVo sink(Out, Text.size() * 2);
        char* p = sink.Begin();
        const char16_t* u = Text.utf16();
        const qsizetype n = Text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = u[i];
            if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(u[i + 1])) {
                p = PutUnit(p, c);
                p = PutUnit(p, u[++i]);
                continue;
            }
            if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
                sink.Commit(p);
                RaiseUnencodable(c);
            }
            p = PutUnit(p, c);
        }
        sink.Commit(p);
    }

    bool Decode(QByteArrayView Bytes, QString& Out, bool Last, qsizetype& ErrorAt) override
    {
        const auto* p = reinterpret_cast<const unsigned char*>(Bytes.data());
        const qsizetype n = Bytes.size();
        // A waiting high surrogate and an odd byte from the last block add at most two units.
        TCharSinkVo sink(Out, n / 2 + 2);
        char16_t* d = sink.Begin();
        qsizetype i = 0;
        for (;;) {
            char16_t unit;
            qsizetype start;
            // The byte left over from the last block is the first half of this unit, so the pairs
            // in this block start at offset 1. An empty block leaves the byte waiting.
            if (FHasOddByte) {
                if (n == 0)
                    break;
                unit = Unit(FOddByte, p[0]);
                FHasOddByte = false;
                // The unit began at the last byte of the previous block, one before this block's
                // start.
                start = -1;
                i = 1;
            } else if (i + 1 < n) {
                unit = Unit(p[i], p[i + 1]);
                start = i;
                i += 2;
            } else {
                if (i < n) {
                    FOddByte = p[i];
                    FHasOddByte = true;
                }
                break;
            }
            // Zero can mean that no high surrogate waits, since a real one is at least 0xD800. The
            // high half is written only together with its low half, so Out never ends in half a
            // pair.
            if (FHigh != 0) {
                if (!IsLowSurrogate(unit)) {
                    sink.Commit(d);
                    // The fault is placed at the unpaired high surrogate, not at the unit that
                    // exposed it.
                    ErrorAt = FHighStart;
                    return false;
                }
                *d++ = FHigh;
                *d++ = unit;
                FHigh = 0;
            } else if (IsHighSurrogate(unit)) {
                FHigh = unit;
                FHighStart = start;
            } else if (IsLowSurrogate(unit)) {
                sink.Commit(d);
                ErrorAt = start;
                return false;
            } else {
                *d++ = unit;
            }
        }
        sink.Commit(d);
        if (Last && (FHigh != 0 || FHasOddByte)) {
            // The waiting surrogate comes first, as it lies before the odd byte. Without one, the
            // odd byte is the last byte received: offset 4 in a block of five, or -1 when the last
            // block is empty.
            ErrorAt = FHigh != 0 ? FHighStart : n - 1;
            return false;
        }
        // A waiting high surrogate is counted from the start of the next block.
        FHighStart -= n;
        return true;
    }

private:
    char16_t Unit(unsigned char a, unsigned char b) const
    {
        return FBigEndian ? char16_t((a << 8) | b) : char16_t((b << 8) | a);
    }
    char* PutUnit(char* p, char16_t u) const
    {
        if (FBigEndian) {
            *p++ = char(u >> 8);
            *p++ = char(u & 0xFF);
        } else {
            *p++ = char(u & 0xFF);
            *p++ = char(u >> 8);
        }
        return p;
    }

    bool FBigEndian;
    bool FHasOddByte = false;
    unsigned char FOddByte = 0;
    char16_t FHigh = 0;
    qsizetype FHighStart = 0;
};

// ---- Single-byte code pages ----------------------------------------------------------------

//! Windows-1252 bytes 0x80..0x9F; the unassigned ones keep the C1 control of the same value.
constexpr std::array<char16_t, 32> Cp1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One byte stands for one character both ways, so nothing is carried between blocks and Decode
// ignores its Last argument.
class TSingleByteEncodingVo : public TTextEncodingVo
{
public:
    //! Ascii: only bytes 0..0x7F; else Windows-1252.
    explicit TSingleByteEncodingVo(bool Ascii) : FAscii(Ascii) { }
    QString Name() const override { return FAscii ? QStringLiteral("ASCII") : QStringLiteral("Windows-1252"); }

    void Encode(QStringView Text, QByteArray& Out) override
    {
        TByteSinkVo sink(Out, Text.size());
        char* p = sink.Begin();
        for (const QChar ch : Text) {
            const char16_t c = ch.unicode();
            if (c < 0x80 || (!FAscii && c >= 0xA0 && c <= 0xFF)) {
                *p++ = char(c);
                continue;
            }
            // Windows-1252 differs from Latin-1 only in 0x80..0x9F, so only characters outside the
            // direct ranges need the search: U+20AC is entry 0 and gives byte 0x80. U+0080 is not
            // in the table and is refused, while U+0081 is and passes.
            const int b = FAscii ? -1 : HighByteOf(c);
            if (b < 0) {
                sink.Commit(p);
                RaiseUnencodable(c);
            }
            *p++ = char(b);
        }
        sink.Commit(p);
    }

    bool Decode(QByteArrayView Bytes, QString& Out, bool, qsizetype& ErrorAt) override
    {
        const auto* p = reinterpret_cast<const unsigned char*>(Bytes.data());
        TCharSinkVo sink(Out, Bytes.size());
        char16_t* d = sink.Begin();
        for (qsizetype i = 0; i < Bytes.size(); ++i) {
            const unsigned char b = p[i];
            if (b < 0x80) {
                *d++ = char16_t(b);
            } else if (FAscii) {
                sink.Commit(d);
                ErrorAt = i;
                return false;
            } else {
                *d++ = b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b);
            }
        }
        sink.Commit(d);
        return true;
    }

private:
    static int HighByteOf(char16_t c)
    {
        for (int i = 0; i < int(Cp1252High.size()); ++i)
            if (Cp1252High[size_t(i)] == c)
                return 0x80 + i;
        return -1;
    }

    bool FAscii;
};

} // namespace

// ---- TTextEncodingVo -----------------------------------------------------------------------

TTextEncodingVo::~TTextEncodingVo() = default;

// Does nothing by default: the encoders here write all their output within Encode and hold nothing
// back.
void TTextEncodingVo::FinishEncode(QByteArray&) { }

// Must not return: the encoders go straight on to write the character after this call.
void TTextEncodingVo::RaiseUnencodable(char32_t Code) const
{
    throw EEncodingErrorVo::CreateFmt(QStringLiteral("Character U+%s cannot be written in the %s encoding."),
                                      IntToHex(quint32(Code), 4), Name());
}

std::unique_ptr<TTextEncodingVo> TTextEncodingVo::Create(TExportImportEncodingVo Encoding)
{
    switch (Encoding) {
    case eieUTF7Vo: return CreateUtf7Encoding();
    case eieUTF8Vo: return std::make_unique<TUtf8EncodingVo>(true);
    case eieUnicodeVo: return std::make_unique<TUtf16EncodingVo>(false);
    case eieBigEndianUnicodeVo: return std::make_unique<TUtf16EncodingVo>(true);
    case eieANSIVo: return std::make_unique<TSingleByteEncodingVo>(false);
    case eieASCIIVo: return std::make_unique<TSingleByteEncodingVo>(true);
    // The automatic choice, and any value not listed, is UTF-8 without a mark, unlike eieUTF8Vo,
    // whose Preamble gives one.
    case eieAutoVo:
    default: return std::make_unique<TUtf8EncodingVo>(false);
    }
}

// Encoding and BomLength are set only when a mark is found. The decoders do not drop a mark, so
// the caller has to skip BomLength bytes; otherwise the text starts with U+FEFF.
bool TTextEncodingVo::DetectBom(QByteArrayView Bytes, TExportImportEncodingVo& Encoding, int& BomLength)
{
    if (Bytes.startsWith(QByteArrayView("\xEF\xBB\xBF", 3))) {
        Encoding = eieUTF8Vo;
        BomLength = 3;
        return true;
    }
    if (Bytes.startsWith(QByteArrayView("\xFF\xFE", 2))) {
        Encoding = eieUnicodeVo;
        BomLength = 2;
        return true;
    }
    if (Bytes.startsWith(QByteArrayView("\xFE\xFF", 2))) {
        Encoding = eieBigEndianUnicodeVo;
        BomLength = 2;
        return true;
    }
    return false;
}

bool TTextEncodingVo::NeedMoreForBom(QByteArrayView Bytes)
{
    if (Bytes.size() >= 3)
        return false;
    static const QByteArrayView Boms[] = {QByteArrayView("\xEF\xBB\xBF", 3), QByteArrayView("\xFF\xFE", 2),
                                          QByteArrayView("\xFE\xFF", 2)};
    // True while the bytes are a proper beginning of some mark: none at all, EF, EF BB, FF or FE.
    // FF FE is already complete, and a first byte such as 0x41 rules all of them out. It knows
    // nothing of the end of the input, where a caller has to stop waiting by itself.
    for (const QByteArrayView bom : Boms)
        if (Bytes.size() < bom.size() && bom.startsWith(Bytes))
            return true;
    return false;
}

} // namespace vorlane
