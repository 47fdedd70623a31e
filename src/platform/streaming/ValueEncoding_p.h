#pragma once
// Private to the library: the bytes of the binary form's values, written at a caller's buffer.
// TWriter writes every value through these, the text → binary conversion puts them straight into
// its output block and the memory table's record block writer into its block. So all of them
// write the same bytes by construction. Each Put… answers the end of what it wrote; the caller
// provides the room (Max… or …Bytes).
#include <QLatin1StringView>
#include <QStringView>
#include <QtEndian>
#include <cstring>
#include <type_traits>

#include "platform/streaming/Extended.h"
#include "platform/streaming/Filer.h"

namespace vorlane::valueform {

// Little-endian Value at At.
template <typename T>
char* PutLE(char* At, T Value)
{
    qToLittleEndian(Value, At);
    return At + sizeof(T);
}

inline char* PutKind(char* At, TValueType Kind)
{
    *At = char(quint8(Kind));
    return At + 1;
}

//! How the payload after a kind byte is laid out: what a reader needs to skip or size a value.
//! Fixed: Size bytes. Counted: a 32-bit count of Size-byte units. ShortCounted: an 8-bit count
//! of bytes. Nested kinds (list, set, collection) are walked by the reader itself.
enum class TPayloadFormVo : quint8 { None, Fixed, ShortCounted, Counted, Nested, Unknown };
struct TPayloadShapeVo
{
    TPayloadFormVo Form;
    int Size;
};
constexpr TPayloadShapeVo PayloadOf(quint8 Kind)
{
    switch (Kind) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: return {TPayloadFormVo::None, 0};
    case vaInt8: return {TPayloadFormVo::Fixed, 1};
    case vaInt16: return {TPayloadFormVo::Fixed, 2};
    case vaInt32:
    case vaSingle: return {TPayloadFormVo::Fixed, 4};
    case vaExtended: return {TPayloadFormVo::Fixed, 10};
    case vaInt64:
    case vaDouble:
    case vaCurrency:
    case vaDate: return {TPayloadFormVo::Fixed, 8};
    case vaString:
    case vaIdent: return {TPayloadFormVo::ShortCounted, 1};
    case vaBinary:
    case vaLString:
    case vaUTF8String: return {TPayloadFormVo::Counted, 1};
    case vaWString: return {TPayloadFormVo::Counted, 2};
    case vaList:
    case vaSet:
    case vaCollection: return {TPayloadFormVo::Nested, 0};
    default: return {TPayloadFormVo::Unknown, 0};
    }
}

//! An integer in the smallest of 8/16/32/64 bits.
constexpr int MaxIntegerBytes = 9;
inline int IntegerBytes(qint64 Value)
{
    if (Value >= -128 && Value <= 127)
        return 2;
    if (Value >= -32768 && Value <= 32767)
        return 3;
    if (Value >= qint64(INT32_MIN) && Value <= qint64(INT32_MAX))
        return 5;
    return 9;
}
inline char* PutInteger(char* At, qint64 Value)
{
    if (Value >= -128 && Value <= 127)
        return PutLE(PutKind(At, vaInt8), qint8(Value));
    if (Value >= -32768 && Value <= 32767)
        return PutLE(PutKind(At, vaInt16), qint16(Value));
    if (Value >= qint64(INT32_MIN) && Value <= qint64(INT32_MAX))
        return PutLE(PutKind(At, vaInt32), qint32(Value));
    return PutLE(PutKind(At, vaInt64), Value);
}

//! A kind with an 8-byte payload (double, date, currency).
constexpr int Bits64Bytes = 9;
inline char* PutBits64(char* At, TValueType Kind, quint64 Bits)
{
    return PutLE(PutKind(At, Kind), Bits);
}

inline quint64 DoubleBits(double Value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &Value, 8);
    return bits;
}

constexpr int SingleBytes = 5;
inline char* PutSingle(char* At, float Value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &Value, 4);
    return PutLE(PutKind(At, vaSingle), bits);
}

constexpr int ExtendedBytes = 11;
inline char* PutExtended(char* At, long double Value)
{
    quint8 ext[10];
    LongDoubleToExtended(Value, ext);
    std::memcpy(PutKind(At, vaExtended), ext, 10);
    return At + ExtendedBytes;
}

inline bool IsAscii(QStringView S)
{
    for (QChar c : S)
        if (c.unicode() > 127)
            return false;
    return true;
}

inline bool IsAscii(QLatin1StringView S)
{
    for (char c : S)
        if (uchar(c) > 127)
            return false;
    return true;
}

//! A string: short or long when Ascii (all characters below 128), else wide.
inline qsizetype StringBytes(QStringView Value, bool Ascii)
{
    if (!Ascii)
        return 5 + 2 * Value.size();
    return (Value.size() <= 255 ? 2 : 5) + Value.size();
}

inline char* PutWideString(char* At, QStringView Value)
{
    At = PutLE(PutKind(At, vaWString), qint32(Value.size()));
    qToLittleEndian<quint16>(Value.utf16(), Value.size(), At);
    return At + 2 * Value.size();
}

inline char* PutString(char* At, QStringView Value, bool Ascii)
{
    if (!Ascii)
        return PutWideString(At, Value);
    const qsizetype n = Value.size();
    if (n <= 255) {
        At = PutKind(At, vaString);
        *At++ = char(quint8(n));
    } else {
        At = PutLE(PutKind(At, vaLString), qint32(n));
    }
    for (QChar c : Value)
        *At++ = char(c.unicode());
    return At;
}

//! Bytes: the kind and the length; the caller copies the Size bytes after them.
constexpr int BinaryHeadBytes = 5;
inline char* PutBinaryHead(char* At, qsizetype Size)
{
    return PutLE(PutKind(At, vaBinary), qint32(Size));
}

//! A short string (a name); the caller checks it with CheckName.
constexpr int MaxNameBytes = 256;
inline char* PutName(char* At, QLatin1StringView Name)
{
    *At++ = char(quint8(Name.size()));
    if (!Name.isEmpty())
        std::memcpy(At, Name.data(), size_t(Name.size()));
    return At + Name.size();
}

//! Raises EWriteError "Cannot write the name '%s'" unless Name is ASCII of at most 255.
void CheckName(QLatin1StringView Name);

//! An object starts with its flags byte (0xF0 and up) or its class name, whose length byte
//! must therefore stay below 0xF0.
constexpr qsizetype MaxClassNameLength = 0xEF;

//! The kind an identifier is written as: True/False/Null/nil (in any case) have their own,
//! anything else is vaIdent followed by the name.
template <typename Text>
TValueType IdentKind(const Text& Ident)
{
    if (Ident.size() < 3 || Ident.size() > 5)
        return vaIdent;
    const auto is = [&Ident](QLatin1StringView Word) {
        if (Ident.size() != Word.size())
            return false;
        if constexpr (std::is_same_v<Text, QLatin1StringView>) { // ASCII words: no case tables
            for (qsizetype i = 0; i < Word.size(); ++i)
                if ((uchar(Ident.data()[i]) | 0x20) != (uchar(Word.data()[i]) | 0x20))
                    return false;
            return true;
        }
        return Ident.compare(Word, Qt::CaseInsensitive) == 0;
    };
    if (is(QLatin1StringView("False")))
        return vaFalse;
    if (is(QLatin1StringView("True")))
        return vaTrue;
    if (is(QLatin1StringView("Null")))
        return vaNull;
    if (is(QLatin1StringView("nil")))
        return vaNil;
    return vaIdent;
}

//! The prefix byte of an object with flags (none: nothing is written).
inline char* PutPrefix(char* At, TFilerFlags Flags, int ChildPos)
{
    if (Flags.IsEmpty())
        return At;
    *At++ = char(quint8(0xF0 | (Flags.ToMask() & 0x0F)));
    return Flags.Contains(ffChildPos) ? PutInteger(At, ChildPos) : At;
}

} // namespace vorlane::valueform
