// Conversion between the binary and text forms of component streams.
#include "platform/streaming/ObjectText.h"

#include <QStringDecoder>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Currency.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

namespace vorlane {

namespace {

constexpr int FixedDecimals = 18;

// ---- floats ----

// Digits and decimal exponent of a scientific text "-1.25e+02" → ("125", 2).
void SplitScientific(const char* Text, bool& Negative, QByteArray& Digits, int& Exponent)
{
    const char* p = Text;
    Negative = *p == '-';
    if (Negative)
        ++p;
    Digits.clear();
    while (*p && *p != 'e' && *p != 'E') {
        if (*p != '.')
            Digits.append(*p);
        ++p;
    }
    Exponent = *p ? std::atoi(p + 1) : 0;
    while (Digits.size() > 1 && Digits.endsWith('0'))
        Digits.chop(1);
}

QByteArray LayoutDigits(bool Negative, const QByteArray& Digits, int Exponent)
{
    QByteArray out;
    if (Negative)
        out.append('-');
    if (Digits == "0") {
        out.append("0.");
        out.append(QByteArray(FixedDecimals, '0'));
        return out;
    }
    auto padded = [](QByteArray frac) {
        if (frac.size() < FixedDecimals)
            frac.append(QByteArray(FixedDecimals - frac.size(), '0'));
        return frac;
    };
    if (Exponent >= -5 && Exponent < 15) {
        if (Exponent >= 0) {
            QByteArray intPart = Digits.left(Exponent + 1);
            if (intPart.size() < Exponent + 1)
                intPart.append(QByteArray(Exponent + 1 - intPart.size(), '0'));
            out.append(intPart);
            out.append('.');
            out.append(padded(Digits.mid(Exponent + 1)));
        } else {
            out.append("0.");
            out.append(padded(QByteArray(-Exponent - 1, '0') + Digits));
        }
        return out;
    }
    out.append(Digits.at(0));
    out.append('.');
    out.append(padded(Digits.mid(1)));
    out.append(Exponent < 0 ? "E-" : "E+");
    out.append(QByteArray::number(std::abs(Exponent)));
    return out;
}

template <typename T>
QByteArray ShortestScientific(T Value)
{
    char buf[128];
    const auto r = std::to_chars(buf, buf + sizeof(buf) - 1, Value, std::chars_format::scientific);
    *r.ptr = 0;
    return QByteArray(buf);
}

// Denormal results count as in range (from_chars reports them as out of range, as strtod does).
long double ParseDenormal(const QByteArray& Text, bool& Ok)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const long double v = strtold_l(Text.constData(), &end, cLocale);
    Ok = end == Text.constData() + Text.size() && v != 0 && std::isfinite(v);
    return v;
}

template <typename T>
bool ParseFloat(const QByteArray& Text, T& Value)
{
    const char* begin = Text.constData();
    const char* end = begin + Text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto r = std::from_chars(begin, end, Value);
    if (r.ec == std::errc::result_out_of_range && r.ptr == end) {
        bool ok = false;
        const long double v = ParseDenormal(QByteArray(begin, end - begin), ok);
        if (!ok || std::fabs(v) > static_cast<long double>(std::numeric_limits<T>::min()))
            return false;
        Value = static_cast<T>(v);
        return Value != 0;
    }
    return r.ec == std::errc() && r.ptr == end;
}

template <typename T>
QByteArray LayoutShortest(T Value)
{
    bool negative = false;
    QByteArray digits;
    int exponent = 0;
    SplitScientific(ShortestScientific(Value).constData(), negative, digits, exponent);
    return LayoutDigits(negative, digits, exponent);
}

QByteArray NonFinite(long double Value)
{
    if (std::isnan(Value))
        return "NAN";
    return Value < 0 ? "-INF" : "INF";
}

// The shortest text that reads back as Value, preferring the shorter double spelling so that
// a value that came from a double property shows as it was set.
QByteArray ExtendedText(long double Value)
{
    if (!std::isfinite(Value))
        return NonFinite(Value);
    const double d = double(Value);
    if (static_cast<long double>(d) == Value)
        return LayoutShortest(d);
    QByteArray text = ShortestScientific(d);
    long double back = 0;
    if (!(ParseFloat(text, back) && back == Value))
        text = ShortestScientific(Value);
    bool negative = false;
    QByteArray digits;
    int exponent = 0;
    SplitScientific(text.constData(), negative, digits, exponent);
    return LayoutDigits(negative, digits, exponent);
}

QString DecodeText(const QByteArray& Bytes)
{
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(Bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(Bytes);
    if (utf8.hasError())
        return QString::fromLatin1(Bytes);
    return text;
}

bool IsIdentStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool IsIdentChar(QChar c)
{
    return IsIdentStart(c) || (c.unicode() >= '0' && c.unicode() <= '9');
}

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// A name as the text form can carry it: dotted identifiers (or empty where allowed).
bool IsDottedIdent(const QString& S)
{
    if (S.isEmpty())
        return false;
    bool start = true;
    for (QChar c : S) {
        if (start) {
            if (!IsIdentStart(c))
                return false;
            start = false;
        } else if (c == QLatin1Char('.')) {
            start = true;
        } else if (!IsIdentChar(c)) {
            return false;
        }
    }
    return !start;
}

[[noreturn]] void BadFormat()
{
    throw EReadError(QStringLiteral("Invalid stream format"));
}

// ---- binary → text ----

class BinaryToText
{
public:
    explicit BinaryToText(TReader& Reader) : R(Reader) {}

    QByteArray Out;

    void Object(int Level)
    {
        Enter();
        TFilerFlags flags;
        int childPos = 0;
        R.ReadPrefix(flags, childPos);
        const QString className = R.ReadStr();
        const QString name = R.ReadStr();
        if (!IsDottedIdent(className) || className.contains(QLatin1Char('.'))
            || (!name.isEmpty() && (!IsDottedIdent(name) || name.contains(QLatin1Char('.')))))
            BadFormat();
        Indent(Level);
        Out.append(flags.Contains(ffInherited) ? "inherited " : flags.Contains(ffInline) ? "inline " : "object ");
        if (!name.isEmpty())
            Out.append(name.toLatin1() + ": ");
        Out.append(className.toLatin1());
        if (flags.Contains(ffChildPos))
            Out.append(" [" + QByteArray::number(childPos) + "]");
        Out.append('\n');
        Properties(Level + 1);
        while (!R.EndOfList())
            Object(Level + 1);
        R.ReadListEnd();
        Indent(Level);
        Out.append("end\n");
        Leave();
    }

private:
    void Enter()
    {
        if (++FDepth > MaxStreamNesting)
            BadFormat();
    }
    void Leave() { --FDepth; }
    void Indent(int Level) { Out.append(QByteArray(2 * Level, ' ')); }
    void NewLine(int Level)
    {
        Out.append('\n');
        Indent(Level);
    }

    // Properties up to the end marker, each on its own line at Level.
    void Properties(int Level)
    {
        while (!R.EndOfList()) {
            const QString name = R.ReadStr();
            if (!IsDottedIdent(name))
                BadFormat();
            Indent(Level);
            Out.append(name.toLatin1() + " = ");
            Value(Level);
            Out.append('\n');
        }
        R.ReadListEnd();
    }

    void Value(int Level)
    {
        const TValueType kind = R.NextValue();
        switch (kind) {
        case vaList:
            R.ReadValue();
            Enter();
            Out.append('(');
            while (!R.EndOfList()) {
                NewLine(Level + 1);
                Value(Level + 1);
            }
            R.ReadListEnd();
            Out.append(')');
            Leave();
            return;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64: Out.append(QByteArray::number(R.ReadInt64())); return;
        case vaExtended:
        case vaDouble: Out.append(ExtendedText(R.ReadExtended())); return;
        case vaSingle: {
            const float f = R.ReadSingle();
            Out.append(std::isfinite(f) ? LayoutShortest(f) + 's' : NonFinite(f));
            return;
        }
        case vaCurrency: Out.append(R.ReadCurrency().ToString().toLatin1() + 'c'); return;
        case vaDate: {
            const double d = R.ReadDate();
            Out.append(std::isfinite(d) ? LayoutShortest(d) + 'd' : NonFinite(d));
            return;
        }
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String: String(R.ReadString(), Level); return;
        case vaIdent:
        case vaFalse:
        case vaTrue:
        case vaNil:
        case vaNull: {
            const QString ident = R.ReadIdent();
            if (!IsDottedIdent(ident))
                BadFormat();
            Out.append(ident.toLatin1());
            return;
        }
        case vaBinary: Binary(R.ReadBinary(), Level); return;
        case vaSet: {
            const QStringList names = R.ReadSet();
            for (const QString& n : names)
                if (!IsDottedIdent(n))
                    BadFormat();
            Out.append('[' + names.join(QStringLiteral(", ")).toLatin1() + ']');
            return;
        }
        case vaCollection: Collection(Level); return;
        default: R.ReadValue(); // raises for an unknown kind
        }
        throw EReadError(QStringLiteral("Invalid property value"));
    }

    void Collection(int Level)
    {
        R.ReadValue();
        Enter();
        Out.append('<');
        while (!R.EndOfList()) {
            NewLine(Level + 1);
            Out.append("item");
            const TValueType k = R.NextValue();
            if (k == vaInt8 || k == vaInt16 || k == vaInt32)
                Out.append(" [" + QByteArray::number(R.ReadInteger()) + "]");
            R.ReadListBegin();
            Out.append('\n');
            Properties(Level + 2);
            Out.chop(1); // Properties ended the last line; "end" starts its own
            NewLine(Level + 1);
            Out.append("end");
        }
        R.ReadListEnd();
        Out.append('>');
        Leave();
    }

    static bool Printable(QChar c) { return c.unicode() >= 32 && c.unicode() <= 126; }

    void String(const QString& S, int Level)
    {
        const qsizetype n = S.size();
        if (n == 0) {
            Out.append("''");
            return;
        }
        if (n > TextLineLength)
            NewLine(Level + 1);
        qsizetype i = 0;
        qsizetype lineStart = 0;
        while (i < n) {
            if (Printable(S.at(i))) {
                Out.append('\'');
                do {
                    if (S.at(i) == QLatin1Char('\''))
                        Out.append("''");
                    else
                        Out.append(char(S.at(i).unicode()));
                    ++i;
                } while (i < n && Printable(S.at(i)) && i - lineStart < TextLineLength);
                Out.append('\'');
            } else {
                Out.append('#' + QByteArray::number(S.at(i).unicode()));
                ++i;
            }
            if (i - lineStart >= TextLineLength && i < n) {
                Out.append(" +");
                NewLine(Level + 1);
                lineStart = i;
            }
        }
    }

    void Binary(const QByteArray& Bytes, int Level)
    {
        Out.append('{');
        const bool multiLine = Bytes.size() >= TextBytesPerLine;
        for (qsizetype i = 0; i < Bytes.size(); i += TextBytesPerLine) {
            if (multiLine)
                NewLine(Level + 1);
            Out.append(Bytes.mid(i, TextBytesPerLine).toHex().toUpper());
        }
        Out.append('}');
    }

    TReader& R;
    int FDepth = 0;
};

// ---- text → binary ----

class TextToBinary
{
public:
    TextToBinary(const QString& Source, TWriter& Writer) : FSrc(Source), W(Writer) {}

    void Convert()
    {
        Next();
        Object(0);
    }

private:
    enum TokenKind { tkEOF, tkSymbol, tkString, tkInteger, tkFloat, tkChar };

    [[noreturn]] void Error(const QString& Message) const
    {
        throw EParserError::CreateFmt(QStringLiteral("%s on line %d"), Message, FTokenLine);
    }

    [[noreturn]] void Expected(const char* What) const
    {
        Error(Format(QStringLiteral("'%s' expected"), QString::fromLatin1(What)));
    }

    bool IsSymbol(const char* Word) const
    {
        return FToken == tkSymbol && FText.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
    }

    bool IsChar(char C) const { return FToken == tkChar && FChar == QLatin1Char(C); }

    QChar Peek(qsizetype Offset = 0) const
    {
        const qsizetype p = FPos + Offset;
        return p < FSrc.size() ? FSrc.at(p) : QChar();
    }

    void SkipBlanks()
    {
        while (FPos < FSrc.size() && FSrc.at(FPos).unicode() <= ' ') {
            if (FSrc.at(FPos) == QLatin1Char('\n'))
                ++FLine;
            ++FPos;
        }
    }

    static bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

    void Next()
    {
        SkipBlanks();
        FTokenLine = FLine;
        if (FPos >= FSrc.size()) {
            FToken = tkEOF;
            return;
        }
        const QChar c = FSrc.at(FPos);
        if (IsIdentStart(c))
            ScanSymbol();
        else if (c == QLatin1Char('\'') || c == QLatin1Char('#'))
            ScanString();
        else if (IsDigit(c) || c == QLatin1Char('$')
                 || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && IsDigit(Peek(1))))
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
            while (FPos < FSrc.size() && IsIdentChar(FSrc.at(FPos)))
                ++FPos;
            if (Peek() == QLatin1Char('.') && IsIdentStart(Peek(1)))
                ++FPos;
            else
                break;
        }
        FToken = tkSymbol;
        FText = FSrc.mid(start, FPos - start);
    }

    void ScanString()
    {
        FStr.clear();
        for (;;) {
            const QChar c = Peek();
            if (c == QLatin1Char('\'')) {
                ++FPos;
                for (;;) {
                    if (FPos >= FSrc.size() || FSrc.at(FPos) == QLatin1Char('\n') || FSrc.at(FPos) == QLatin1Char('\r'))
                        Error(QStringLiteral("Invalid string constant"));
                    const QChar ch = FSrc.at(FPos++);
                    if (ch == QLatin1Char('\'')) {
                        if (Peek() != QLatin1Char('\''))
                            break;
                        ++FPos;
                    }
                    FStr.append(ch);
                }
            } else if (c == QLatin1Char('#')) {
                ++FPos;
                const bool hex = Peek() == QLatin1Char('$');
                if (hex)
                    ++FPos;
                const qsizetype start = FPos;
                while (FPos < FSrc.size() && FPos - start < 8
                       && (IsDigit(FSrc.at(FPos)) || (hex && IsHexDigit(FSrc.at(FPos)))))
                    ++FPos;
                bool ok = false;
                const uint code = FSrc.mid(start, FPos - start).toUInt(&ok, hex ? 16 : 10);
                if (!ok || code > 0x10FFFF)
                    Error(QStringLiteral("Invalid string constant"));
                if (code > 0xFFFF)
                    FStr.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
                else
                    FStr.append(QChar(char16_t(code)));
            } else {
                break;
            }
        }
        FToken = tkString;
    }

    void ScanNumber()
    {
        const qsizetype start = FPos;
        if (Peek() == QLatin1Char('$')) {
            ++FPos;
            const qsizetype digits = FPos;
            while (FPos < FSrc.size() && IsHexDigit(FSrc.at(FPos)))
                ++FPos;
            bool ok = false;
            const qulonglong v = FSrc.mid(digits, FPos - digits).toULongLong(&ok, 16);
            if (!ok)
                Error(QStringLiteral("Number expected"));
            FToken = tkInteger;
            FInt = qint64(v);
            return;
        }
        if (Peek() == QLatin1Char('-') || Peek() == QLatin1Char('+'))
            ++FPos;
        bool isFloat = false;
        while (IsDigit(Peek()))
            ++FPos;
        if (Peek() == QLatin1Char('.') && IsDigit(Peek(1))) {
            isFloat = true;
            ++FPos;
            while (IsDigit(Peek()))
                ++FPos;
        }
        if ((Peek() == QLatin1Char('e') || Peek() == QLatin1Char('E'))
            && (IsDigit(Peek(1)) || ((Peek(1) == QLatin1Char('-') || Peek(1) == QLatin1Char('+')) && IsDigit(Peek(2))))) {
            isFloat = true;
            FPos += 2;
            while (IsDigit(Peek()))
                ++FPos;
        }
        FNumber = FSrc.mid(start, FPos - start).toLatin1();
        FSuffix = QChar();
        const QChar s = Peek().toLower();
        if ((s == QLatin1Char('s') || s == QLatin1Char('c') || s == QLatin1Char('d')) && !IsIdentChar(Peek(1))) {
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
        bool ok = false;
        FInt = FNumber.toLongLong(&ok);
        if (!ok)
            Error(QStringLiteral("Number expected"));
        FToken = tkInteger;
    }

    QByteArray BinaryBody()
    {
        QByteArray hex;
        for (;;) {
            if (FPos >= FSrc.size())
                Error(QStringLiteral("Invalid binary value"));
            const QChar c = FSrc.at(FPos++);
            if (c == QLatin1Char('}'))
                break;
            if (c == QLatin1Char('\n'))
                ++FLine;
            if (c.unicode() <= ' ')
                continue;
            if (!IsHexDigit(c))
                Error(QStringLiteral("Invalid binary value"));
            hex.append(char(c.unicode()));
        }
        if (hex.size() % 2 != 0)
            Error(QStringLiteral("Invalid binary value"));
        return QByteArray::fromHex(hex);
    }

    void Name(const QString& Text)
    {
        try {
            W.WriteStr(Text);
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
        if (FToken != tkSymbol || FText.contains(QLatin1Char('.')))
            Error(QStringLiteral("Identifier expected"));
        QString name;
        QString className = FText;
        Next();
        if (IsChar(':')) {
            Next();
            if (FToken != tkSymbol || FText.contains(QLatin1Char('.')))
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
            QString s = FStr;
            Next();
            while (IsChar('+')) {
                Next();
                if (FToken != tkString)
                    Error(QStringLiteral("String expected"));
                s += FStr;
                Next();
            }
            W.WriteString(s);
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
            if (FText == QLatin1String("NAN"))
                W.WriteFloat(std::numeric_limits<long double>::quiet_NaN());
            else if (FText == QLatin1String("INF"))
                W.WriteFloat(std::numeric_limits<long double>::infinity());
            else
                W.WriteIdent(FText);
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
        bool ok = false;
        if (FSuffix == QLatin1Char('s')) {
            float f = 0;
            ok = ParseFloat(FNumber, f);
            if (ok)
                W.WriteSingle(f);
        } else if (FSuffix == QLatin1Char('d')) {
            double d = 0;
            ok = ParseFloat(FNumber, d);
            if (ok)
                W.WriteDate(d);
        } else if (FSuffix == QLatin1Char('c')) {
            Currency c;
            ok = Currency::TryFromString(QString::fromLatin1(FNumber), c);
            if (ok)
                W.WriteCurrency(c);
        } else {
            long double e = 0;
            ok = ParseFloat(FNumber, e);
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
        W.WriteStr(QString());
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

    const QString FSrc;
    TWriter& W;
    qsizetype FPos = 0;
    int FLine = 1;
    int FTokenLine = 1;
    TokenKind FToken = tkEOF;
    QString FText;
    QString FStr;
    qint64 FInt = 0;
    QByteArray FNumber;
    QChar FSuffix;
    QChar FChar;
};

} // namespace

QString FloatToText(long double Value)
{
    return QString::fromLatin1(ExtendedText(Value));
}

TStreamOriginalFormat TestStreamFormat(const QByteArray& Bytes)
{
    if (Bytes.startsWith(FilerSignature))
        return sofBinary;
    qsizetype i = 0;
    bool utf8 = false;
    if (Bytes.startsWith("\xEF\xBB\xBF")) {
        i = 3;
        utf8 = true;
    }
    while (i < Bytes.size() && (Bytes.at(i) == ' ' || Bytes.at(i) == '\t' || Bytes.at(i) == '\r' || Bytes.at(i) == '\n'))
        ++i;
    for (const char* word : {"object", "inherited", "inline"}) {
        const qsizetype n = qsizetype(std::strlen(word));
        if (Bytes.mid(i, n).toLower() == word) {
            const char next = i + n < Bytes.size() ? Bytes.at(i + n) : ' ';
            if (!IsIdentChar(QLatin1Char(next)))
                return utf8 ? sofUTF8Text : sofText;
        }
    }
    return sofUnknown;
}

TStreamOriginalFormat TestStreamFormat(TStream* Stream)
{
    const qint64 pos = Stream->Position();
    QByteArray head(qMin<qint64>(256, Stream->Remaining()), Qt::Uninitialized);
    head.resize(Stream->Read(head.data(), head.size()));
    Stream->Seek(pos, soBeginning);
    return TestStreamFormat(head);
}

void ObjectBinaryToText(TStream* Input, TStream* Output)
{
    QByteArray text;
    {
        TReader reader(Input);
        reader.ReadSignature();
        BinaryToText converter(reader);
        converter.Object(0);
        text = std::move(converter.Out);
    }
    Output->WriteBytes(text);
}

void ObjectTextToBinary(TStream* Input, TStream* Output)
{
    const QString source = DecodeText(Input->ReadBytes(Input->Remaining()));
    TMemoryStream binary;
    TWriter writer(&binary);
    writer.WriteSignature();
    TextToBinary(source, writer).Convert();
    Output->WriteBuffer(binary.Memory(), binary.Size());
}

QByteArray ObjectBinaryToText(const QByteArray& Binary)
{
    TBytesStream input(Binary);
    TBytesStream output;
    ObjectBinaryToText(&input, &output);
    return output.Bytes();
}

QByteArray ObjectTextToBinary(const QByteArray& Text)
{
    TBytesStream input(Text);
    TBytesStream output;
    ObjectTextToBinary(&input, &output);
    return output.Bytes();
}

} // namespace vorlane
