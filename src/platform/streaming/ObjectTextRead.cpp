// Text form → binary form. The scanner works on code units in place: on the input's bytes
// when they are all ASCII (what the text form writes), else on the text decoded to UTF-16
// (UTF-8, or Latin-1 when it is not UTF-8). Symbols and numbers are spans of the input;
// string values collect into one reused buffer; every value goes to the writer without a
// temporary, and the writer appends to one growing block.
#include <QString>
#include <QStringDecoder>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/core/Currency.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Streams.h"
#include "platform/streaming/ObjectText_p.h"
#include "platform/streaming/TextFloats.h"
#include "platform/streaming/Writer.h"

namespace vorlane::textform {

namespace {

constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

bool IsDigit(uint C)
{
    return C >= '0' && C <= '9';
}

bool IsHexDigit(uint C)
{
    return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
}

uint HexValue(uint C)
{
    return IsDigit(C) ? C - '0' : (C | 0x20) - 'a' + 10;
}

uint LowerAscii(uint C)
{
    return C >= 'A' && C <= 'Z' ? C + ('a' - 'A') : C;
}

bool IsAscii(QByteArrayView Bytes)
{
    const char* p = Bytes.data();
    const char* end = p + Bytes.size();
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; p != end; ++p)
        if (uchar(*p) > 127)
            return false;
    return true;
}

QString DecodeText(QByteArrayView Bytes)
{
    if (Bytes.startsWith(Utf8Bom))
        return QString::fromUtf8(Bytes.sliced(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(Bytes);
    if (utf8.hasError())
        return QString::fromLatin1(Bytes);
    return text;
}

// A write-only stream appending to a block it hands over at the end.
class TAppendStream final : public TStream
{
public:
    explicit TAppendStream(qsizetype Reserve) { FBytes.reserve(Reserve); }

    qint64 Read(void* /*Buffer*/, qint64 /*Count*/) override { return 0; }
    qint64 Write(const void* Buffer, qint64 Count) override
    {
        if (Count <= 0)
            return 0;
        FBytes.append(static_cast<const char*>(Buffer), Count);
        return Count;
    }
    qint64 Seek(qint64 /*Offset*/, TSeekOrigin /*Origin*/) override { return FBytes.size(); }

    QByteArray Take()
    {
        if (FBytes.capacity() - FBytes.size() > FBytes.size() / 8)
            FBytes.squeeze();
        return std::move(FBytes);
    }

private:
    QByteArray FBytes;
};

// Unsigned integer of up to MaxDigits digits in Base; false when there are none or it does
// not fit in 64 bits.
template <typename Unit>
bool ParseUnsigned(const Unit* Digits, qsizetype Count, uint Base, quint64& Value)
{
    if (Count == 0)
        return false;
    quint64 v = 0;
    for (qsizetype i = 0; i < Count; ++i) {
        const uint d = HexValue(uint(std::make_unsigned_t<Unit>(Digits[i])));
        if (v > (std::numeric_limits<quint64>::max() - d) / Base)
            return false;
        v = v * Base + d;
    }
    Value = v;
    return true;
}

template <typename Unit>
class TTextToBinary
{
public:
    TTextToBinary(const Unit* Text, qsizetype Size, TWriter& Writer) : FSrc(Text), FSize(Size), W(Writer) {}

    void Convert()
    {
        Next();
        Object(0);
    }

private:
    enum TokenKind { tkEOF, tkSymbol, tkString, tkInteger, tkFloat, tkChar };

    //! A part of the input (a symbol or a number).
    struct TSpan
    {
        qsizetype Start = 0;
        qsizetype Size = 0;
    };

    [[noreturn]] void Error(const QString& Message) const
    {
        throw EParserError::CreateFmt(QStringLiteral("%s on line %d"), Message, FTokenLine);
    }

    [[noreturn]] void Expected(const char* What) const
    {
        Error(Format(QStringLiteral("'%s' expected"), QString::fromLatin1(What)));
    }

    uint UnitAt(qsizetype P) const { return uint(std::make_unsigned_t<Unit>(FSrc[P])); }
    uint Peek(qsizetype Offset = 0) const
    {
        const qsizetype p = FPos + Offset;
        return p < FSize ? UnitAt(p) : 0;
    }

    // ---- spans ----

    bool SpanEquals(TSpan S, const char* Word, bool CaseInsensitive) const
    {
        const qsizetype n = qsizetype(std::strlen(Word));
        if (S.Size != n)
            return false;
        for (qsizetype i = 0; i < n; ++i) {
            const uint c = UnitAt(S.Start + i);
            if ((CaseInsensitive ? LowerAscii(c) : c) != (CaseInsensitive ? LowerAscii(uchar(Word[i])) : uchar(Word[i])))
                return false;
        }
        return true;
    }

    bool SpanHasDot(TSpan S) const
    {
        for (qsizetype i = 0; i < S.Size; ++i)
            if (UnitAt(S.Start + i) == '.')
                return true;
        return false;
    }

    //! The span as Latin-1 (symbols and numbers are ASCII); valid until the next call.
    QLatin1StringView Latin1(TSpan S)
    {
        if constexpr (std::is_same_v<Unit, char>) {
            return QLatin1StringView(FSrc + S.Start, S.Size);
        } else {
            FScratch.resize(size_t(S.Size));
            for (qsizetype i = 0; i < S.Size; ++i)
                FScratch[size_t(i)] = char(UnitAt(S.Start + i));
            return QLatin1StringView(FScratch.data(), S.Size);
        }
    }

    // ---- tokens ----

    bool IsSymbol(const char* Word) const { return FToken == tkSymbol && SpanEquals(FText, Word, true); }
    bool IsChar(char C) const { return FToken == tkChar && FChar == uint(uchar(C)); }

    void SkipBlanks()
    {
        while (FPos < FSize && UnitAt(FPos) <= ' ') {
            if (UnitAt(FPos) == '\n')
                ++FLine;
            ++FPos;
        }
    }

    void Next()
    {
        SkipBlanks();
        FTokenLine = FLine;
        if (FPos >= FSize) {
            FToken = tkEOF;
            return;
        }
        const uint c = UnitAt(FPos);
        if (IsIdentStart(c))
            ScanSymbol();
        else if (c == '\'' || c == '#')
            ScanString();
        else if (IsDigit(c) || c == '$' || ((c == '-' || c == '+') && IsDigit(Peek(1))))
            ScanNumber();
        else {
            FToken = tkChar;
            FChar = c;
            ++FPos;
        }
    }

    void ScanSymbol()
    {
        const qsizetype start = FPos;
        for (;;) {
            while (FPos < FSize && IsIdentChar(UnitAt(FPos)))
                ++FPos;
            if (Peek() == '.' && IsIdentStart(Peek(1)))
                ++FPos;
            else
                break;
        }
        FToken = tkSymbol;
        FText = {start, FPos - start};
    }

    void ScanString()
    {
        FStr.clear();
        for (;;) {
            const uint c = Peek();
            if (c == '\'') {
                ++FPos;
                for (;;) {
                    if (FPos >= FSize || UnitAt(FPos) == '\n' || UnitAt(FPos) == '\r')
                        Error(QStringLiteral("Invalid string constant"));
                    const uint ch = UnitAt(FPos++);
                    if (ch == '\'') {
                        if (Peek() != '\'')
                            break;
                        ++FPos;
                    }
                    FStr.push_back(char16_t(ch));
                }
            } else if (c == '#') {
                ++FPos;
                const bool hex = Peek() == '$';
                if (hex)
                    ++FPos;
                const qsizetype start = FPos;
                while (FPos < FSize && FPos - start < 8 && (IsDigit(UnitAt(FPos)) || (hex && IsHexDigit(UnitAt(FPos)))))
                    ++FPos;
                quint64 code = 0;
                if (!ParseUnsigned(FSrc + start, FPos - start, hex ? 16 : 10, code) || code > 0x10FFFF)
                    Error(QStringLiteral("Invalid string constant"));
                if (code > 0xFFFF) {
                    FStr.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
                    FStr.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
                } else {
                    FStr.push_back(char16_t(code));
                }
            } else {
                break;
            }
        }
        FToken = tkString;
    }

    void ScanNumber()
    {
        const qsizetype start = FPos;
        if (Peek() == '$') {
            ++FPos;
            const qsizetype digits = FPos;
            while (FPos < FSize && IsHexDigit(UnitAt(FPos)))
                ++FPos;
            quint64 v = 0;
            if (!ParseUnsigned(FSrc + digits, FPos - digits, 16, v))
                Error(QStringLiteral("Number expected"));
            FToken = tkInteger;
            FInt = qint64(v);
            return;
        }
        if (Peek() == '-' || Peek() == '+')
            ++FPos;
        bool isFloat = false;
        while (IsDigit(Peek()))
            ++FPos;
        if (Peek() == '.' && IsDigit(Peek(1))) {
            isFloat = true;
            ++FPos;
            while (IsDigit(Peek()))
                ++FPos;
        }
        if ((Peek() == 'e' || Peek() == 'E')
            && (IsDigit(Peek(1)) || ((Peek(1) == '-' || Peek(1) == '+') && IsDigit(Peek(2))))) {
            isFloat = true;
            FPos += 2;
            while (IsDigit(Peek()))
                ++FPos;
        }
        FNumber = {start, FPos - start};
        FSuffix = 0;
        const uint s = LowerAscii(Peek());
        if ((s == 's' || s == 'c' || s == 'd') && !IsIdentChar(Peek(1))) {
            FSuffix = s;
            ++FPos;
            isFloat = true;
        }
        if (IsIdentChar(Peek()))
            Error(QStringLiteral("Number expected"));
        if (isFloat) {
            FToken = tkFloat;
            return;
        }
        if (!ParseInteger(Latin1(FNumber), FInt))
            Error(QStringLiteral("Number expected"));
        FToken = tkInteger;
    }

    // [+|-]digits in the range of qint64.
    static bool ParseInteger(QLatin1StringView Text, qint64& Value)
    {
        const char* p = Text.data();
        qsizetype n = Text.size();
        const bool negative = n > 0 && *p == '-';
        if (n > 0 && (*p == '-' || *p == '+')) {
            ++p;
            --n;
        }
        quint64 magnitude = 0;
        if (!ParseUnsigned(p, n, 10, magnitude))
            return false;
        const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
        if (magnitude > limit)
            return false;
        Value = negative ? qint64(0 - magnitude) : qint64(magnitude);
        return true;
    }

    QByteArray BinaryBody()
    {
        QByteArray bytes;
        bool half = false;
        uint high = 0;
        for (;;) {
            if (FPos >= FSize)
                Error(QStringLiteral("Invalid binary value"));
            const uint c = UnitAt(FPos++);
            if (c == '}')
                break;
            if (c == '\n')
                ++FLine;
            if (c <= ' ')
                continue;
            if (!IsHexDigit(c))
                Error(QStringLiteral("Invalid binary value"));
            if (half)
                bytes.append(char((high << 4) | HexValue(c)));
            else
                high = HexValue(c);
            half = !half;
        }
        if (half)
            Error(QStringLiteral("Invalid binary value"));
        return bytes;
    }

    // ---- structure ----

    void Name(TSpan S)
    {
        try {
            W.WriteStr(Latin1(S));
        } catch (const EWriteError&) {
            Error(QStringLiteral("Identifier expected"));
        }
    }

    void Depth(int Level) const
    {
        if (Level > MaxStreamNesting)
            Error(QStringLiteral("Invalid stream format"));
    }

    bool AtObjectKeyword() const { return IsSymbol("object") || IsSymbol("inherited") || IsSymbol("inline"); }

    void Object(int Level)
    {
        Depth(Level);
        if (!AtObjectKeyword())
            Expected("object");
        TFilerFlags flags;
        if (IsSymbol("inherited"))
            flags.Include(ffInherited);
        else if (IsSymbol("inline"))
            flags.Include(ffInline);
        Next();
        if (FToken != tkSymbol || SpanHasDot(FText))
            Error(QStringLiteral("Identifier expected"));
        TSpan name;
        TSpan className = FText;
        Next();
        if (IsChar(':')) {
            Next();
            if (FToken != tkSymbol || SpanHasDot(FText))
                Error(QStringLiteral("Identifier expected"));
            name = className;
            className = FText;
            Next();
        }
        int childPos = 0;
        if (IsChar('[')) {
            Next();
            if (FToken != tkInteger || FInt < INT32_MIN || FInt > INT32_MAX)
                Error(QStringLiteral("Number expected"));
            childPos = int(FInt);
            flags.Include(ffChildPos);
            Next();
            if (!IsChar(']'))
                Expected("]");
            Next();
        }
        W.WritePrefix(flags, childPos);
        Name(className);
        Name(name);
        while (!IsSymbol("end") && !AtObjectKeyword())
            Property(Level + 1);
        W.WriteListEnd();
        while (!IsSymbol("end"))
            Object(Level + 1);
        W.WriteListEnd();
        Next();
    }

    void Property(int Level)
    {
        if (FToken != tkSymbol)
            Error(QStringLiteral("Identifier expected"));
        Name(FText);
        Next();
        if (!IsChar('='))
            Expected("=");
        Next();
        Value(Level);
    }

    void Value(int Level)
    {
        Depth(Level);
        switch (FToken) {
        case tkString: {
            // the token's buffer becomes the value's; pieces joined by + are added to it
            FValue.swap(FStr);
            Next();
            while (IsChar('+')) {
                Next();
                if (FToken != tkString)
                    Error(QStringLiteral("String expected"));
                FValue += FStr;
                Next();
            }
            W.WriteString(QStringView(FValue.data(), qsizetype(FValue.size())));
            return;
        }
        case tkInteger:
            W.WriteInteger(FInt);
            Next();
            return;
        case tkFloat:
            FloatValue();
            Next();
            return;
        case tkSymbol:
            if (SpanEquals(FText, "NAN", false))
                W.WriteFloat(std::numeric_limits<long double>::quiet_NaN());
            else if (SpanEquals(FText, "INF", false))
                W.WriteFloat(std::numeric_limits<long double>::infinity());
            else
                W.WriteIdent(Latin1(FText));
            Next();
            return;
        case tkChar: break;
        case tkEOF: Error(QStringLiteral("Invalid property value"));
        }
        if (IsChar('-')) {
            Next();
            if (!IsSymbol("INF"))
                Error(QStringLiteral("Invalid property value"));
            W.WriteFloat(-std::numeric_limits<long double>::infinity());
            Next();
        } else if (IsChar('[')) {
            SetValue();
        } else if (IsChar('(')) {
            W.WriteListBegin();
            Next();
            while (!IsChar(')'))
                Value(Level + 1);
            Next();
            W.WriteListEnd();
        } else if (IsChar('{')) {
            W.WriteBinary(BinaryBody());
            Next();
        } else if (IsChar('<')) {
            CollectionValue(Level);
        } else {
            Error(QStringLiteral("Invalid property value"));
        }
    }

    void FloatValue()
    {
        const QLatin1StringView text = Latin1(FNumber);
        const char* begin = text.data();
        const char* end = begin + text.size();
        bool ok = false;
        if (FSuffix == 's') {
            float f = 0;
            ok = ParseFloatText(begin, end, f);
            if (ok)
                W.WriteSingle(f);
        } else if (FSuffix == 'd') {
            double d = 0;
            ok = ParseFloatText(begin, end, d);
            if (ok)
                W.WriteDate(d);
        } else if (FSuffix == 'c') {
            Currency c;
            ok = Currency::TryFromString(QString(text), c);
            if (ok)
                W.WriteCurrency(c);
        } else {
            long double e = 0;
            ok = ParseFloatText(begin, end, e);
            if (ok)
                W.WriteFloat(e);
        }
        if (!ok)
            Error(QStringLiteral("Number expected"));
    }

    void SetValue()
    {
        W.WriteValue(vaSet);
        Next();
        if (!IsChar(']')) {
            for (;;) {
                if (FToken != tkSymbol)
                    Error(QStringLiteral("Identifier expected"));
                Name(FText);
                Next();
                if (IsChar(']'))
                    break;
                if (!IsChar(','))
                    Expected(",");
                Next();
            }
        }
        Next();
        W.WriteStr(QLatin1StringView());
    }

    void CollectionValue(int Level)
    {
        W.WriteValue(vaCollection);
        Next();
        while (!IsChar('>')) {
            if (!IsSymbol("item"))
                Expected("item");
            Next();
            if (IsChar('[')) {
                Next();
                if (FToken != tkInteger)
                    Error(QStringLiteral("Number expected"));
                W.WriteInteger(FInt);
                Next();
                if (!IsChar(']'))
                    Expected("]");
                Next();
            }
            W.WriteListBegin();
            while (!IsSymbol("end"))
                Property(Level + 2);
            W.WriteListEnd();
            Next();
        }
        Next();
        W.WriteListEnd();
    }

    const Unit* const FSrc;
    const qsizetype FSize;
    TWriter& W;
    qsizetype FPos = 0;
    int FLine = 1;
    int FTokenLine = 1;
    TokenKind FToken = tkEOF;
    TSpan FText;
    TSpan FNumber;
    uint FSuffix = 0;
    uint FChar = 0;
    qint64 FInt = 0;
    std::u16string FStr;   // the string token
    std::u16string FValue; // the string value being joined
    std::string FScratch;  // Latin-1 copy of a span of decoded text
};

template <typename Unit>
QByteArray Convert(const Unit* Text, qsizetype Size)
{
    // The binary form takes about half the text's bytes.
    TAppendStream binary(Size / 2 + 64);
    {
        TWriter writer(&binary);
        writer.WriteSignature();
        TTextToBinary<Unit>(Text, Size, writer).Convert();
    }
    return binary.Take();
}

} // namespace

QByteArray TextToBinary(QByteArrayView Text)
{
    const QByteArrayView body = Text.startsWith(Utf8Bom) ? Text.sliced(3) : Text;
    if (IsAscii(body))
        return Convert(body.data(), body.size());
    const QString decoded = DecodeText(Text);
    return Convert(reinterpret_cast<const char16_t*>(decoded.utf16()), decoded.size());
}

} // namespace vorlane::textform
