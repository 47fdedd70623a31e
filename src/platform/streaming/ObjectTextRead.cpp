// Text form → binary form. The scanner works on code units in place: on the input's bytes
// when they are all ASCII (what the text form writes), else on the text decoded to UTF-16
// (UTF-8, or Latin-1 when it is not UTF-8). Symbols and numbers are spans of the input;
// string values collect into one reused buffer; every value is encoded straight into one
// growing block, with the encodings TWriter writes.
#include <QString>
#include <QStringDecoder>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/core/Currency.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/streaming/ObjectText_p.h"
#include "platform/streaming/TextFloats.h"
#include "platform/streaming/ValueEncoding_p.h"

namespace vorlane::textform {

namespace {

// Parses the text form by recursive descent in one forward pass. TextToBinary picks the code unit
// to scan, Convert puts the signature down, and TTextToBinary pulls tokens with Next while Object,
// Property and Value call one another down the nesting. A token's payload sits in shared fields
// that the following Next overwrites, so it must be used or copied first. Those three methods
// start on their first token and leave the scanner on the token after their last. A parse error
// leaves as an exception, so a partly filled block is not returned.
constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

bool IsDigit(uint C)
{
    return C >= '0' && C <= '9';
}

bool IsHexDigit(uint C)
{
    return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
}

// C must already be a hex digit. Setting bit 0x20 folds upper case to lower: 'B' (0x42) becomes
// 'b' (0x62), and 0x62 - 0x61 + 10 gives 11.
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
    // A byte outside ASCII has its top bit set, so or-ing four words and masking the top bits
    // tests 32 bytes with one branch.
    const char* p = Bytes.data();
    const char* end = p + Bytes.size();
    for (; end - p >= 32; p += 32) { // four words at a time
        quint64 w[4];
        // Copied rather than read through a cast pointer, since the bytes may not be aligned for
        // quint64.
        std::memcpy(w, p, 32);
        if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL)
            return false;
    }
    for (; p != end; ++p)
        if (uchar(*p) > 127)
            return false;
    return true;
}

QString DecodeText(QByteArrayView Bytes, bool& Utf8)
{
    Utf8 = true;
    if (Bytes.startsWith(Utf8Bom))
        return QString::fromUtf8(Bytes.sliced(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(Bytes);
    if (!utf8.hasError())
        return text;
    Utf8 = false;
    return QString::fromLatin1(Bytes);
}

// The binary form written value by value into one block, with the encodings TWriter uses.
class TBinaryOut
{
public:
    explicit TBinaryOut(qsizetype Reserve) : FBlock(Reserve) { }

    void Signature() { FBlock.Put(FilerSignature, 4); }
    void Value(TValueType Kind) { FBlock.Put(char(quint8(Kind))); }
    void ListBegin() { Value(vaList); }
    void ListEnd() { Value(vaNull); }
    void Prefix(TFilerFlags Flags, int ChildPos)
    {
        // Room hands out space for the largest encoding, the Put function returns the end of what
        // it wrote, and Commit keeps the bytes up to there. The other writers here follow the same
        // pattern.
        FBlock.Commit(valueform::PutPrefix(FBlock.Room(1 + valueform::MaxIntegerBytes), Flags, ChildPos));
    }
    void Integer(qint64 V) { FBlock.Commit(valueform::PutInteger(FBlock.Room(valueform::MaxIntegerBytes), V)); }
    void Float(long double V) { FBlock.Commit(valueform::PutExtended(FBlock.Room(valueform::ExtendedBytes), V)); }
    void Single(float V) { FBlock.Commit(valueform::PutSingle(FBlock.Room(valueform::SingleBytes), V)); }
    void Date(double V) { Bits64(vaDate, valueform::DoubleBits(V)); }
    void Money(Currency V) { Bits64(vaCurrency, quint64(V.Raw())); }
    //! Ascii: every character below 128 (a short or long string, else a wide one).
    void String(QStringView V, bool Ascii)
    {
        FBlock.Commit(valueform::PutString(FBlock.Room(valueform::StringBytes(V, Ascii)), V, Ascii));
    }
    //! A short string; EWriteError when the binary form cannot hold it.
    void Name(QLatin1StringView V)
    {
        valueform::CheckName(V);
        FBlock.Commit(valueform::PutName(FBlock.Room(valueform::MaxNameBytes), V));
    }
    void Ident(QLatin1StringView V)
    {
        // IdentKind tells the constants from ordinary identifiers. For a constant the kind byte is
        // the whole value; a name follows just for vaIdent.
        const TValueType kind = valueform::IdentKind(V);
        Value(kind);
        if (kind == vaIdent)
            Name(V);
    }
    void Binary(const QByteArray& Bytes)
    {
        // Five bytes of header: the kind and a 32-bit little-endian length, then the raw bytes.
        FBlock.Commit(valueform::PutLE(valueform::PutKind(FBlock.Room(5), vaBinary), qint32(Bytes.size())));
        FBlock.Put(Bytes.constData(), Bytes.size());
    }

    QByteArray Take() { return FBlock.Take(); }

private:
    void Bits64(TValueType Kind, quint64 Bits)
    {
        FBlock.Commit(valueform::PutBits64(FBlock.Room(valueform::Bits64Bytes), Kind, Bits));
    }

    TByteBlock FBlock;
};

// The unsigned integer of Count digits (already checked to be digits of Base); false when
// there are none or it does not fit in 64 bits.
template <uint Base, typename Unit>
bool ParseUnsigned(const Unit* Digits, qsizetype Count, quint64& Value)
{
    constexpr quint64 Max = std::numeric_limits<quint64>::max();
    // 19 decimal digits stay below 10^19 and 15 hex digits fill 60 bits, both under 2^64, so the
    // overflow test can wait until after them.
    constexpr qsizetype SafeDigits = Base == 10 ? 19 : 15; // cannot overflow
    if (Count == 0)
        return false;
    quint64 v = 0;
    for (qsizetype i = 0; i < Count; ++i) {
        const uint d = HexValue(uint(std::make_unsigned_t<Unit>(Digits[i])));
        // Tests before multiplying, as the product would wrap silently. In base 10, Max / Base is
        // 1844674407370955161 and Max % Base is 5, so 18446744073709551615 passes and
        // 18446744073709551616 is refused.
        if (i >= SafeDigits && (v > Max / Base || (v == Max / Base && d > Max % Base)))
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
    TTextToBinary(const Unit* Text, qsizetype Size, TBinaryOut& Out) : FSrc(Text), FSize(Size), W(Out) { }

    void Convert()
    {
        Next();
        Object(0);
    }
    //! Where the object's text ends: after its last "end" and the rest of that line.
    qsizetype ObjectEnd() const { return FObjectEnd; }

private:
    // A number with a type suffix is tkFloat even without decimals, as in 45000d. tkChar is a
    // single unit that starts none of the other kinds; it is kept in FChar.
    enum TokenKind { tkEOF, tkSymbol, tkString, tkInteger, tkFloat, tkChar };

    //! A part of the input (a symbol or a number).
    struct TSpan
    {
        qsizetype Start = 0;
        qsizetype Size = 0;
    };

    [[noreturn]] void Error(const QString& Message) const
    {
        // Reports the line the current token starts on, not the line the scanner has reached.
        throw EParserError::CreateFmt(QStringLiteral("%s on line %d"), Message, FTokenLine);
    }

    [[noreturn]] void Expected(const char* What) const
    {
        Error(Format(QStringLiteral("'%s' expected"), QString::fromLatin1(What)));
    }

    // Does not check P; callers compare it with FSize first or go through Peek or At.
    uint UnitAt(qsizetype P) const { return uint(std::make_unsigned_t<Unit>(FSrc[P])); }
    uint Peek(qsizetype Offset = 0) const
    {
        const qsizetype p = FPos + Offset;
        // Past the end the result is 0, so the callers can look ahead without a bounds test of
        // their own.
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
            if ((CaseInsensitive ? LowerAscii(c) : c)
                != (CaseInsensitive ? LowerAscii(uchar(Word[i])) : uchar(Word[i])))
                return false;
        }
        return true;
    }

    // ScanSymbol takes a dotted name as one symbol. Property names may be dotted, but Object uses
    // this to refuse a dot in a class or object name.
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
            // The input's own bytes serve as the view here; the decoded form has to be narrowed
            // into FScratch, which the next call overwrites.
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

    // The hot loops work on locals: the input's units may alias the scanner's fields.
    void SkipBlanks()
    {
        qsizetype p = FPos;
        int line = FLine;
        // Control characters count as blanks too. The line number rises on LF alone, so CR LF
        // counts once.
        for (uint c; p < FSize && (c = UnitAt(p)) <= ' ';) {
            ++p;
            if (c != '\n')
                continue;
            ++line;
            if constexpr (std::is_same_v<Unit, char>) { // indentation eight spaces at a time
                constexpr quint64 Spaces = 0x2020202020202020ULL;
                quint64 word;
                // Compares whole words and stops when fewer than eight units remain; the outer
                // loop takes the leftover spaces.
                while (FSize - p >= 8 && (std::memcpy(&word, FSrc + p, 8), word == Spaces))
                    p += 8;
            }
        }
        FPos = p;
        FLine = line;
    }

    //! The first position from P on whose unit does not satisfy Is.
    template <typename Predicate>
    qsizetype SkipWhile(qsizetype P, Predicate Is) const
    {
        while (P < FSize && Is(UnitAt(P)))
            ++P;
        return P;
    }

    void Next()
    {
        SkipBlanks();
        // Set after the blanks and before the token is scanned, so that an error raised while
        // scanning already has the right line.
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
            FPos = SkipWhile(FPos, [](uint c) { return IsIdentChar(c); });
            // A dot is taken when another identifier starts right after it: Font.Size is one
            // symbol, while in "Font." the dot is left for the next token.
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
        // Quoted parts and # codes that touch each other form one token, so 'a'#13'b' gives three
        // characters. A blank between them ends the token.
        FStr.clear();
        FStrAscii = true;
        for (;;) {
            const uint c = Peek();
            if (c == '\'') {
                QuotedPart();
            } else if (c == '#') {
                ++FPos;
                const bool hex = Peek() == '$';
                if (hex)
                    ++FPos;
                const qsizetype start = FPos;
                // Eight digits at most are taken, which cannot overflow 64 bits; the range test
                // below then decides.
                while (FPos < FSize && FPos - start < 8 && (IsDigit(UnitAt(FPos)) || (hex && IsHexDigit(UnitAt(FPos)))))
                    ++FPos;
                quint64 code = 0;
                const bool parsed = hex ? ParseUnsigned<16>(FSrc + start, FPos - start, code)
                                        : ParseUnsigned<10>(FSrc + start, FPos - start, code);
                // ParseUnsigned fails when no digit follows the # or #$; 0x10FFFF is the last
                // Unicode code point.
                if (!parsed || code > 0x10FFFF)
                    Error(QStringLiteral("Invalid string constant"));
                FStrAscii = FStrAscii && code < 128;
                // Codes above 0xFFFF become a surrogate pair. #128512 is 0x1F600; less 0x10000
                // that is 0xF600, whose upper bits 0x3D give 0xD83D and lower ten bits 0x200 give
                // 0xDE00. The two halves may also be written as #55357#56832, with the same
                // result.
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

    // A quoted part of a string ('' stands for a quote); it must end on its line.
    void QuotedPart()
    {
        // Starts on the opening quote and leaves FPos after the closing one. In 'don''t' the first
        // run is "don", the doubled quote adds one quote, and the second run is "t".
        qsizetype p = FPos + 1;
        for (;;) {
            const qsizetype run = SkipWhile(p, [](uint c) { return c != '\'' && c != '\n' && c != '\r'; });
            const size_t at = FStr.size();
            FStr.resize(at + size_t(run - p));
            uint units = 0; // or of all units: above 127 when one is not ASCII
            // Copies and tests in one loop. Or-ing is enough for the test, because a unit of 128
            // or more has a bit set that no ASCII unit has.
            for (qsizetype i = p; i < run; ++i)
                units |= FStr[at + size_t(i - p)] = char16_t(UnitAt(i));
            FStrAscii = FStrAscii && units < 128;
            // The run stopped at a line break or at the end of the input instead of a quote, so
            // the string is not closed.
            if (run >= FSize || UnitAt(run) != '\'') {
                FPos = run;
                Error(QStringLiteral("Invalid string constant"));
            }
            p = run + 1;
            // A quote right after the closing one means a literal quote, and the string goes on;
            // otherwise the part is done.
            if (p >= FSize || UnitAt(p) != '\'')
                break;
            FStr.push_back(u'\'');
            ++p;
        }
        FPos = p;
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
            if (!ParseUnsigned<16>(FSrc + digits, FPos - digits, v))
                Error(QStringLiteral("Number expected"));
            FToken = tkInteger;
            FInt = qint64(v);
            return;
        }
        // The digits are gathered once their extent is known; the text stays at hand for the
        // numbers the gathered form cannot give exactly.
        FExponent = 0;
        FExponentFits = true;
        bool negative = false;
        if (Peek() == '-' || Peek() == '+')
            negative = UnitAt(FPos++) == '-';
        bool isFloat = false;
        const auto digit = [](uint c) { return IsDigit(c); };
        const qsizetype whole = FPos;
        qsizetype p = SkipWhile(FPos, digit);
        const qsizetype wholeEnd = p;
        qsizetype decimals = p;
        if (At(p) == '.' && IsDigit(At(p + 1))) {
            isFloat = true;
            decimals = p + 1;
            p = SkipWhile(decimals, digit);
        }
        FDigits = Gather(whole, wholeEnd, decimals, p); // no decimals: p is where they would start
        FDigits.Negative = negative;
        if ((At(p) == 'e' || At(p) == 'E')
            && (IsDigit(At(p + 1)) || ((At(p + 1) == '-' || At(p + 1) == '+') && IsDigit(At(p + 2))))) {
            isFloat = true;
            p = ScanExponent(p + 1);
        }
        FPos = p;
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
        if (!GatheredInteger(FInt) && !ParseInteger(Latin1(FNumber), FInt))
            Error(QStringLiteral("Number expected"));
        FToken = tkInteger;
    }

    uint At(qsizetype P) const { return P < FSize ? UnitAt(P) : 0; }

    //! The digits of [Whole, WholeEnd) and the decimals [Decimals, DecimalsEnd) as a mantissa
    //! and a scale; leading zeros and the decimals' trailing zeros do not count as digits.
    TDecimalDigits Gather(qsizetype Whole, qsizetype WholeEnd, qsizetype Decimals, qsizetype DecimalsEnd) const
    {
        if constexpr (std::is_same_v<Unit, char>) { // the fixed decimals end in runs of zeros
            constexpr quint64 Zeros = 0x3030303030303030ULL;
            quint64 word;
            // For 1.500000000000000000 this drops 16 of the 17 trailing zeros in two steps and the
            // loop below drops the last, leaving mantissa 15 with scale -1.
            while (DecimalsEnd - Decimals >= 8 && (std::memcpy(&word, FSrc + DecimalsEnd - 8, 8), word == Zeros))
                DecimalsEnd -= 8;
        }
        while (DecimalsEnd > Decimals && UnitAt(DecimalsEnd - 1) == '0')
            --DecimalsEnd;
        TDecimalDigits d;
        // Fixed before the decimals' leading zeros are skipped, since those still count for the
        // scale: 0.05 has scale -2 and mantissa 5.
        d.Scale = -int(DecimalsEnd - Decimals);
        while (Whole < WholeEnd && UnitAt(Whole) == '0')
            ++Whole;
        // Zeros after the point lead the number just when the whole part is empty or zero. In
        // 10.05 they are significant, and the mantissa is 1005.
        if (Whole == WholeEnd)
            while (Decimals < DecimalsEnd && UnitAt(Decimals) == '0')
                ++Decimals;
        const qsizetype count = (WholeEnd - Whole) + (DecimalsEnd - Decimals);
        // 19 digits fit in a quint64 and 20 may not. With Fits false the callers convert from the
        // text instead.
        if (count > 19) {
            d.Fits = false;
            return d;
        }
        quint64 m = 0;
        for (; Whole < WholeEnd; ++Whole)
            m = m * 10 + (UnitAt(Whole) - '0');
        for (; Decimals < DecimalsEnd; ++Decimals)
            m = m * 10 + (UnitAt(Decimals) - '0');
        d.Mantissa = m;
        d.Digits = int(count);
        return d;
    }

    //! The exponent after the e at P - 1 (a digit or a sign and a digit follow).
    qsizetype ScanExponent(qsizetype P)
    {
        const bool negative = UnitAt(P) == '-';
        if (!IsDigit(UnitAt(P)))
            ++P;
        int e = 0;
        for (uint c; P < FSize && IsDigit(c = UnitAt(P)); ++P) {
            // Stops accumulating before int can overflow but still passes over the remaining
            // digits. Gathered then declines, and the text conversion judges the number.
            if (e > 100000)
                FExponentFits = false;
            else
                e = e * 10 + int(c - '0');
        }
        FExponent = negative ? -e : e;
        return P;
    }

    //! The integer FDigits hold when it is short enough to be exact.
    bool GatheredInteger(qint64& Value) const
    {
        const TDecimalDigits& d = FDigits;
        // With at most 18 digits the magnitude is below 10^18, so neither the multiplication nor
        // the negation can overflow.
        if (!d.Fits || d.Digits + d.PendingZeros > 18)
            return false;
        quint64 magnitude = d.Mantissa;
        for (int i = 0; i < d.PendingZeros; ++i)
            magnitude *= 10;
        Value = d.Negative ? -qint64(magnitude) : qint64(magnitude);
        return true;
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
        if (!ParseUnsigned<10>(p, n, magnitude))
            return false;
        // The negative side reaches one further: -9223372036854775808 is accepted, the same digits
        // without the sign are not.
        const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
        if (magnitude > limit)
            return false;
        // Negates in unsigned arithmetic, because -qint64 would overflow for the lowest value.
        Value = negative ? qint64(0 - magnitude) : qint64(magnitude);
        return true;
    }

    // Reads the units directly, as the scanner would take hex digits for numbers and symbols. The
    // current token must be the opening brace, with FPos right behind it; the closing brace is
    // consumed but no new token is loaded. Errors carry the line of the opening brace.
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
            // Line counting is done here as well, since SkipBlanks does not see these line ends
            // and later errors would name the wrong line.
            if (c == '\n')
                ++FLine;
            if (c <= ' ')
                continue;
            if (!IsHexDigit(c))
                Error(QStringLiteral("Invalid binary value"));
            // The first digit of a pair waits in high until the second arrives. Blanks may stand
            // between the two, but an odd count is refused after the loop.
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
        // A name the binary form cannot hold is the text's fault here, so the writer's exception
        // becomes a parse error with a line number.
        try {
            W.Name(Latin1(S));
        } catch (const EWriteError&) {
            Error(QStringLiteral("Identifier expected"));
        }
    }

    void Depth(int Level) const
    {
        // Bounds the recursion of Object and Value, so deeply nested input ends in an error rather
        // than in an exhausted stack.
        if (Level > MaxStreamNesting)
            Error(QStringLiteral("Invalid stream format"));
    }

    // These words, like end, close a property list, so a property cannot bear one of them as its
    // name.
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
        W.Prefix(flags, childPos);
        if (className.Size > valueform::MaxClassNameLength) // would read back as the flags byte
            Error(QStringLiteral("Identifier expected"));
        Name(className);
        Name(name);
        while (!IsSymbol("end") && !AtObjectKeyword())
            Property(Level + 1);
        W.ListEnd();
        while (!IsSymbol("end"))
            Object(Level + 1);
        W.ListEnd();
        if (Level == 0)
            FObjectEnd = EndOfLine(FPos);
        Next();
    }

    //! The position after the blanks and the one line end that follow From.
    qsizetype EndOfLine(qsizetype From) const
    {
        qsizetype P = From;
        while (P < FSize && (UnitAt(P) == ' ' || UnitAt(P) == '\t'))
            ++P;
        if (P < FSize && UnitAt(P) == '\r')
            ++P;
        if (P < FSize && UnitAt(P) == '\n')
            ++P;
        return P;
    }

    void Property(int Level)
    {
        if (FToken != tkSymbol)
            Error(QStringLiteral("Identifier expected"));
        // Written before Next, which replaces FText.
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
            bool ascii = FStrAscii;
            Next();
            // Long strings arrive as pieces such as 'abc' + 'def'. Next scans the following piece
            // into FStr, so the value has to grow in a buffer of its own.
            while (IsChar('+')) {
                Next();
                if (FToken != tkString)
                    Error(QStringLiteral("String expected"));
                FValue += FStr;
                // The encoding is chosen once for the joined string, so one piece outside ASCII is
                // enough to rule out the ASCII form.
                ascii = ascii && FStrAscii;
                Next();
            }
            W.String(QStringView(FValue.data(), qsizetype(FValue.size())), ascii);
            return;
        }
        case tkInteger:
            W.Integer(FInt);
            Next();
            return;
        case tkFloat:
            FloatValue();
            Next();
            return;
        case tkSymbol:
            // Matched with exact case; another spelling such as Nan is passed to Ident and written
            // as an identifier.
            if (SpanEquals(FText, "NAN", false))
                W.Float(std::numeric_limits<long double>::quiet_NaN());
            else if (SpanEquals(FText, "INF", false))
                W.Float(std::numeric_limits<long double>::infinity());
            else
                W.Ident(Latin1(FText));
            Next();
            return;
        case tkChar: break;
        case tkEOF: Error(QStringLiteral("Invalid property value"));
        }
        // A minus directly before a digit was scanned as part of a number, so here it can
        // introduce nothing but an infinity.
        if (IsChar('-')) {
            Next();
            if (!IsSymbol("INF"))
                Error(QStringLiteral("Invalid property value"));
            W.Float(-std::numeric_limits<long double>::infinity());
            Next();
        } else if (IsChar('[')) {
            SetValue();
        } else if (IsChar('(')) {
            W.ListBegin();
            Next();
            // Items follow one another without separators. A missing parenthesis ends in the error
            // for tkEOF, so the loop stops.
            while (!IsChar(')'))
                Value(Level + 1);
            Next();
            W.ListEnd();
        } else if (IsChar('{')) {
            // BinaryBody has to run before Next, while FPos still stands right behind the brace.
            W.Binary(BinaryBody());
            Next();
        } else if (IsChar('<')) {
            CollectionValue(Level);
        } else {
            Error(QStringLiteral("Invalid property value"));
        }
    }

    void FloatValue()
    {
        // May be a view of FScratch, so Latin1 must not be called again before the conversion is
        // done.
        const QLatin1StringView text = Latin1(FNumber);
        const char* begin = text.data();
        const char* end = begin + text.size();
        bool ok = false;
        if (FSuffix == 's') {
            float f = 0;
            // The gathered digits are tried first; the text is parsed when they cannot give the
            // value exactly.
            ok = Gathered(f) || ParseFloatText(begin, end, f);
            if (ok)
                W.Single(f);
        } else if (FSuffix == 'd') {
            double d = 0;
            ok = Gathered(d) || ParseFloatText(begin, end, d);
            if (ok)
                W.Date(d);
        } else if (FSuffix == 'c') {
            Currency c;
            // Converted from the decimal text directly, without a binary float in between.
            ok = Currency::TryFromString(QString(text), c);
            if (ok)
                W.Money(c);
        } else {
            long double e = 0;
            ok = Gathered(e) || ParseFloatText(begin, end, e);
            if (ok)
                W.Float(e);
        }
        if (!ok)
            Error(QStringLiteral("Number expected"));
    }

    template <typename T>
    bool Gathered(T& Value) const
    {
        return FExponentFits && DecimalToFloat(FDigits, FExponent, Value);
    }

    void SetValue()
    {
        W.Value(vaSet);
        Next();
        // An empty set goes straight to the terminator. Inside the loop a comma must be followed
        // by a name, so [a, ] is refused.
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
        // An empty name ends the set, which is why the elements need no count.
        W.Name(QLatin1StringView());
    }

    void CollectionValue(int Level)
    {
        W.Value(vaCollection);
        Next();
        while (!IsChar('>')) {
            if (!IsSymbol("item"))
                Expected("item");
            Next();
            // The index in brackets is optional; when present it precedes the item's property list
            // as a plain integer.
            if (IsChar('[')) {
                Next();
                if (FToken != tkInteger)
                    Error(QStringLiteral("Number expected"));
                W.Integer(FInt);
                Next();
                if (!IsChar(']'))
                    Expected("]");
                Next();
            }
            W.ListBegin();
            // Two levels deeper than the collection: one for the item and one for its properties,
            // as the text is indented.
            while (!IsSymbol("end"))
                Property(Level + 2);
            W.ListEnd();
            Next();
        }
        Next();
        // Closes the collection itself; the ListEnd inside the loop closed an item.
        W.ListEnd();
    }

    const Unit* const FSrc;
    const qsizetype FSize;
    TBinaryOut& W;
    qsizetype FPos = 0;
    qsizetype FObjectEnd = 0;
    // The line at FPos; FTokenLine below is where the current token began.
    int FLine = 1;
    int FTokenLine = 1;
    TokenKind FToken = tkEOF;
    TSpan FText;
    // The number with its sign and exponent but without a suffix.
    TSpan FNumber;
    // The suffix in lower case, or 0 when there is none.
    uint FSuffix = 0;
    uint FChar = 0;
    qint64 FInt = 0;
    TDecimalDigits FDigits; // the last number's digits
    int FExponent = 0;
    bool FExponentFits = true;
    std::u16string FStr;   // the string token
    bool FStrAscii = true; // every unit of FStr below 128
    std::u16string FValue; // the string value being joined
    std::string FScratch;  // Latin-1 copy of a span of decoded text
};

//! Also answers the units of Text the object took (ObjectEnd).
template <typename Unit>
QByteArray Convert(const Unit* Text, qsizetype Size, qsizetype& ObjectEnd)
{
    // The binary form takes about half the text's bytes.
    TBinaryOut binary(Size / 2 + 64);
    binary.Signature();
    TTextToBinary<Unit> Converter(Text, Size, binary);
    Converter.Convert();
    ObjectEnd = Converter.ObjectEnd();
    return binary.Take();
}

} // namespace

QByteArray TextToBinary(QByteArrayView Text, qsizetype* Consumed)
{
    const qsizetype Bom = Text.startsWith(Utf8Bom) ? 3 : 0;
    const QByteArrayView body = Text.sliced(Bom);
    qsizetype End = 0;
    QByteArray Binary;
    if (IsAscii(body)) {
        Binary = Convert(body.data(), body.size(), End);
    } else {
        bool Utf8 = true;
        const QString decoded = DecodeText(Text, Utf8);
        Binary = Convert(reinterpret_cast<const char16_t*>(decoded.utf16()), decoded.size(), End);
        // Back from characters to the bytes they were decoded from (Latin-1: one each).
        if (Utf8)
            End = QStringView(decoded).first(End).toUtf8().size();
    }
    if (Consumed)
        *Consumed = Bom + End;
    return Binary;
}

} // namespace vorlane::textform
