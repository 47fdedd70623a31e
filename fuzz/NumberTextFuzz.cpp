// Fuzz target for the number texts of the platform layer: StrToFloat, StrToCurr, StrToInt and
// StrToInt64 with their Try forms, and FormatFloat / FormatCurr with fuzzed patterns.
// Layout: byte 0 picks the format settings (bits 0-1) and the float format of FloatToStrF
// (bits 2-4); byte 1 its precision and digits; bytes 2-9 a double (also the raw value of a
// currency); the rest is UTF-8, used as the text to parse and as the format pattern.
// Findings: a crash, a hang, any exception other than the library's, and these broken promises:
//  - a parser and its Try form disagree;
//  - a plain number text is refused or reads as another value than the C library reads it;
//  - FloatToStr / CurrToStr output does not read back (stably, for currency exactly);
//  - a formatted text is longer than MaxFormatOutputLength.
// fuzz-libs: platform_core
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include <QLocale>
#include <QString>

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "support/FuzzSupport.h"

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

const TFormatSettings& Settings(int Index)
{
    static const TFormatSettings All[] = {
        TFormatSettings::Invariant(),
        TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany)),
        TFormatSettings::FromLocale(QLocale(QLocale::French, QLocale::France)),
        [] {
            TFormatSettings S = TFormatSettings::Invariant();
            S.DecimalSeparator = u'\'';
            S.ThousandSeparator = QChar();
            S.CurrencyString = QStringLiteral("'E'\"");
            S.CurrencyFormat = 3;
            S.NegCurrFormat = 15;
            S.CurrencyDecimals = 4;
            return S;
        }(),
    };
    return All[Index & 3];
}

bool SameDouble(double A, double B)
{
    return (std::isnan(A) && std::isnan(B)) || std::memcmp(&A, &B, sizeof A) == 0 || (A == 0 && B == 0);
}

//! "[-+]digits[sep digits][E[-+]digits]" in ASCII with at most 20 digits in each part and an
//! exponent that keeps the value in the normal range: the C library's value of it.
std::optional<double> PlainFloat(const QString& Text, QChar Sep)
{
    QByteArray C;
    int Part = 0; // 0 integer, 1 fraction, 2 exponent
    int Digits[3] = {0, 0, 0};
    for (int i = 0; i < Text.size(); ++i) {
        const QChar Ch = Text[i];
        if ((Ch == u'-' || Ch == u'+') && (i == 0 || (Part == 2 && Digits[2] == 0 && (C.endsWith('e')))))
            C += char(Ch.unicode());
        else if (Ch >= u'0' && Ch <= u'9')
            ++Digits[Part], C += char(Ch.unicode());
        else if (Ch == Sep && Part == 0)
            Part = 1, C += '.';
        else if ((Ch == u'e' || Ch == u'E') && Part < 2)
            Part = 2, C += 'e';
        else
            return std::nullopt;
    }
    if (Digits[0] == 0 || Digits[0] > 20 || Digits[1] > 20 || (Part >= 1 && C.contains('.') && Digits[1] == 0)
        || (Part == 2 && (Digits[2] == 0 || Digits[2] > 3)))
        return std::nullopt;
    double V = 0;
    const auto R = std::from_chars(C.constData() + (C.startsWith('+') ? 1 : 0), C.constData() + C.size(), V);
    if (R.ec != std::errc() || !std::isnormal(V) || std::fabs(V) > 1e300 || std::fabs(V) < 1e-300)
        return std::nullopt;
    return V;
}

std::optional<qint64> PlainInt(const QString& Text)
{
    bool Ok = false;
    const qint64 V = Text.toLongLong(&Ok, 10);
    for (QChar Ch : Text)
        if (!(Ch.isDigit() && Ch.unicode() < 128) && Ch != u'-' && Ch != u'+')
            return std::nullopt;
    return Ok && Text.size() <= 18 ? std::optional<qint64>(V) : std::nullopt;
}

void CheckFloatParse(const QString& Text, const TFormatSettings& S)
{
    double Tried = 0;
    const bool Ok = TryStrToFloat(Text, Tried, S);
    std::optional<double> Raised;
    try {
        Raised = StrToFloat(Text, S);
    } catch (const EConvertError&) {
    }
    Check(Ok == Raised.has_value(), "StrToFloat and TryStrToFloat disagree");
    Check(!Ok || SameDouble(Tried, *Raised), "StrToFloat and TryStrToFloat give other values");
    if (const auto Plain = PlainFloat(Text, S.DecimalSeparator)) {
        Check(Ok, "a plain number is refused");
        Check(Tried == *Plain, "a plain number reads as another value");
    }
}

void CheckIntegerParse(const QString& Text)
{
    int I = 0;
    const bool Ok = TryStrToInt(Text, I);
    std::optional<int> Raised;
    try {
        Raised = StrToInt(Text);
    } catch (const EConvertError&) {
    }
    Check(Ok == Raised.has_value() && (!Ok || I == *Raised), "StrToInt and TryStrToInt disagree");
    qint64 L = 0;
    const bool Ok64 = TryStrToInt64(Text, L);
    std::optional<qint64> Raised64;
    try {
        Raised64 = StrToInt64(Text);
    } catch (const EConvertError&) {
    }
    Check(Ok64 == Raised64.has_value() && (!Ok64 || L == *Raised64), "StrToInt64 and TryStrToInt64 disagree");
    // Hex digits are a bit pattern of the type's width ("$FFFFFFFF" is -1 only as an int).
    const bool Hex = Text.contains(u'$') || Text.contains(u'x', Qt::CaseInsensitive);
    Check(!Ok || Hex || (Ok64 && L == I), "StrToInt and StrToInt64 read other values");
    if (const auto Plain = PlainInt(Text)) {
        Check(Ok64 && L == *Plain, "a plain integer is refused or misread");
        Check(Ok == (*Plain >= INT_MIN && *Plain <= INT_MAX), "StrToInt range is wrong");
    }
}

void CheckCurrencyParse(const QString& Text, const TFormatSettings& S)
{
    Currency C;
    const bool Ok = TryStrToCurr(Text, C, S);
    std::optional<Currency> Raised;
    try {
        Raised = StrToCurr(Text, S);
    } catch (const EConvertError&) {
    }
    Check(Ok == Raised.has_value() && (!Ok || C == *Raised), "StrToCurr and TryStrToCurr disagree");
}

void CheckFormatting(const QString& Pattern, double Value, Currency Money, int Format, int Precision, int Digits,
                     const TFormatSettings& S)
{
    auto Bounded = [](const QString& Text) { Check(Text.size() <= MaxFormatOutputLength, "formatted text too long"); };
    try {
        Bounded(FormatFloat(Pattern, Value, S));
    } catch (const Exception&) {
    }
    try {
        Bounded(FormatCurr(Pattern, Money, S));
    } catch (const Exception&) {
    }
    Bounded(FloatToStrF(Value, TFloatFormat(Format), Precision, Digits, S));
    Bounded(CurrToStrF(Money, TFloatFormat(Format), Digits, S));

    const QString Text = FloatToStr(Value, S);
    if (std::isfinite(Value) && std::fabs(Value) < 1e308) {
        double Back = 0;
        Check(TryStrToFloat(Text, Back, S), "FloatToStr output does not read back");
        Check(FloatToStr(Back, S) == Text, "FloatToStr is not stable");
    }
    const QString MoneyText = CurrToStr(Money, S);
    Currency MoneyBack;
    Check(TryStrToCurr(MoneyText, MoneyBack, S) && MoneyBack == Money, "CurrToStr output does not read back exactly");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    HandleSeedOption(argc, argv, [] {
        QList<QByteArray> Seeds;
        auto Seed = [&](char Flags, char Shape, double Value, const QString& Text) {
            QByteArray B(1, Flags);
            B += Shape;
            B += QByteArray(reinterpret_cast<const char*>(&Value), sizeof Value);
            Seeds.append(B + Text.toUtf8());
        };
        Seed(0, 0x25, 1234.5678, QStringLiteral("#,##0.00;(#,##0.00);'zero'"));
        Seed(1, 0x12, -0.000125, FloatToStr(-0.000125, Settings(1)));
        Seed(2, 0x7f, 1.5e300, QStringLiteral("0.###E+000"));
        Seed(3, 0x40, 2.5, CurrToStr(Currency::MinValue(), Settings(3)));
        Seed(0 | (4 << 2), 0x33, std::numeric_limits<double>::infinity(), QStringLiteral("  -$7FFFFFFF "));
        Seed(1 | (3 << 2), 0x02, 42, FormatFloat(QStringLiteral("\"x\"0.0e-0"), 42, Settings(1)));
        Seed(0, 0x00, 0, QStringLiteral("9223372036854775807"));
        return Seeds;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 10 || size > 2048)
        return 0;
    const TFormatSettings& S = Settings(data[0]);
    const int Format = ((data[0] >> 2) & 7) % 5;
    const int Precision = data[1] & 0x1F;
    const int Digits = data[1] >> 5;
    double Value;
    std::memcpy(&Value, data + 2, sizeof Value);
    qint64 Raw;
    std::memcpy(&Raw, data + 2, sizeof Raw);
    const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(data + 10), qsizetype(size - 10));
    CheckFloatParse(Text, S);
    CheckIntegerParse(Text);
    CheckCurrencyParse(Text, S);
    CheckFormatting(Text, Value, Currency::FromRaw(Raw), Format, Precision, Digits, S);
    return 0;
}
