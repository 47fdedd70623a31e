/*
 * Code pages of RTF texts: the character sets fonts name and the decoding of "\'hh" bytes.
 * Windows-1252 has its own table; every other code page goes through one cached converter per
 * code page (Qt's converters by name), and an unknown name falls back to Windows-1252.
 */
#include "common/RtfDocumentVo_p.h"

#include <QHash>
#include <QStringDecoder>
#include <array>
#include <memory>

namespace vorlane::rtf {
namespace {

// 0x80..0x9F of Windows-1252; the five unassigned bytes stay the C1 controls of their value.
constexpr std::array<char16_t, 32> High1252 = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString Decode1252(const QByteArray& Bytes)
{
    QString s;
    s.reserve(Bytes.size());
    for (const char c : Bytes) {
        const auto b = static_cast<unsigned char>(c);
        s.append(QChar(b >= 0x80 && b < 0xA0 ? High1252[b - 0x80] : char16_t(b)));
    }
    return s;
}

const char* ConverterName(int CodePage)
{
    switch (CodePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 1361: return "Johab";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

//! One converter per code page and thread; a converter Qt cannot make is remembered as null.
QStringDecoder* Converter(int CodePage)
{
    thread_local QHash<int, std::shared_ptr<QStringDecoder>> Cache;
    auto it = Cache.find(CodePage);
    if (it == Cache.end()) {
        std::shared_ptr<QStringDecoder> decoder;
        if (const char* name = ConverterName(CodePage)) {
            decoder = std::make_shared<QStringDecoder>(name);
            if (!decoder->isValid())
                decoder.reset();
        }
        it = Cache.insert(CodePage, decoder);
    }
    return it->get();
}

} // namespace

int CodePageOfCharset(int Charset)
{
    switch (Charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0; // default, symbol and OEM sets follow the document
    }
}

QString DecodeBytes(const QByteArray& Bytes, int CodePage)
{
    if (CodePage == 1252 || CodePage <= 0)
        return Decode1252(Bytes);
    QStringDecoder* decoder = Converter(CodePage);
    if (!decoder)
        return Decode1252(Bytes);
    decoder->resetState();
    return decoder->decode(Bytes);
}

int Windows1252Byte(char16_t Ch)
{
    if (Ch < 0x80 || (Ch >= 0xA0 && Ch <= 0xFF))
        return Ch;
    for (std::size_t i = 0; i < High1252.size(); ++i)
        if (High1252[i] == Ch)
            return int(0x80 + i);
    return -1;
}

} // namespace vorlane::rtf
