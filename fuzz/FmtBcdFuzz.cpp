// Fuzz target for the FMT BCD text parser and the arithmetic behind it. The first byte picks the
// decimal separator (bit 0: ',' instead of '.'), the next two a precision and scale for
// NormalizeBcd; the rest is UTF-8 text, one or two numbers separated by a line break.
// Findings: a crash, a hang, any exception other than the library's, and these broken promises:
//  - StrToBcd and TryStrToBcd disagree (one accepts what the other refuses, or other values);
//  - a value breaks the layout (precision 1..64, scale <= precision, no digit past the
//    precision, no negative zero);
//  - a plain decimal text reads as another number than the C library reads it;
//  - BcdToStr does not read back to the same value, or is not stable;
//  - sums, products and quotients that need no rounding are not exact; comparison is not
//    antisymmetric; equal values at different scales hash differently.
// fuzz-libs: platform_core
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include <QString>

#include "platform/core/Exceptions.h"
#include "platform/core/FmtBcd.h"
#include "support/FuzzSupport.h"

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

void CheckLayout(const TBcd& Value)
{
    Check(Value.Precision >= 1 && Value.Precision <= MaxFMTBcdFractionSize, "precision out of 1..64");
    Check(Value.Places() <= Value.Precision, "scale above precision");
    Check((Value.SignSpecialPlaces & 0x40) == 0, "unused bit 6 set");
    bool Zero = true;
    for (int i = 0; i < 2 * int(sizeof(Value.Fraction)); ++i) {
        const int D = Value.Digit(i);
        Check(D <= 9, "nibble above 9");
        Check(i < Value.Precision || D == 0, "digit past the precision");
        Zero = Zero && D == 0;
    }
    Check(!(Zero && Value.IsNegative()), "negative zero");
}

//! The text as the C library would read it, when it is "[-+]digits[sep digits]" in ASCII with
//! at most 30 digits on either side (no rounding involved).
struct TPlain
{
    double Value;
    int Scale;
};

std::optional<TPlain> PlainValue(const QString& Text, QChar Sep)
{
    const QString T = Text.trimmed();
    QByteArray C;
    int Int = 0, Frac = 0;
    bool InFrac = false;
    for (int i = 0; i < T.size(); ++i) {
        const QChar Ch = T[i];
        if (i == 0 && (Ch == u'-' || Ch == u'+'))
            C += char(Ch.unicode());
        else if (Ch >= u'0' && Ch <= u'9')
            ++(InFrac ? Frac : Int), C += char(Ch.unicode());
        else if (Ch == Sep && !InFrac)
            InFrac = true, C += '.';
        else
            return std::nullopt;
    }
    if (Int == 0 || Int > 30 || Frac > 30 || (InFrac && Frac == 0))
        return std::nullopt;
    return TPlain{std::strtod(C.constData(), nullptr), Frac};
}

std::optional<TBcd> Parse(const QString& Text, QChar Sep)
{
    TBcd Tried;
    const bool Ok = TryStrToBcd(Text, Tried, Sep);
    std::optional<TBcd> Raised;
    try {
        Raised = StrToBcd(Text, Sep);
    } catch (const EBcdException&) {
    }
    Check(Ok == Raised.has_value(), "StrToBcd and TryStrToBcd disagree");
    if (!Ok)
        return std::nullopt;
    Check(BcdCompare(Tried, *Raised) == 0 && Tried.Places() == Raised->Places(),
          "StrToBcd and TryStrToBcd give other values");
    CheckLayout(Tried);
    if (const auto Plain = PlainValue(Text, Sep)) {
        const double Got = BcdToDouble(Tried);
        Check(std::fabs(Got - Plain->Value) <= 1e-12 * std::fmax(1.0, std::fabs(Plain->Value)),
              "a plain decimal reads as another number");
        Check(Tried.Places() == Plain->Scale, "the written scale is not kept");
    }
    const QString Out = BcdToStr(Tried, Sep);
    TBcd Back;
    Check(TryStrToBcd(Out, Back, Sep), "BcdToStr output does not read back");
    Check(BcdCompare(Back, Tried) == 0, "BcdToStr output reads back as another value");
    Check(BcdToStr(Back, Sep) == Out, "BcdToStr is not stable");
    return Tried;
}

template <typename F>
std::optional<TBcd> Try(F&& Op)
{
    try {
        TBcd R = Op();
        CheckLayout(R);
        return R;
    } catch (const EBcdException&) {
    } catch (const EMathError&) {
    }
    return std::nullopt;
}

void CheckConversions(const TBcd& A, int Precision, int Scale)
{
    (void)BcdToDouble(A);
    try {
        const qint64 I = BcdToInt64(A);
        CheckLayout(IntegerToBcd(I));
    } catch (const EBcdOverflowException&) {
    }
    try {
        CheckLayout(CurrToBcd(BcdToCurr(A)));
    } catch (const EBcdOverflowException&) {
    }
    if (const auto N = Try([&] { return NormalizeBcd(A, Precision, Scale); })) {
        Check(N->Precision == Precision && N->Places() == Scale, "NormalizeBcd gives another shape");
        if (BcdScale(A) <= Scale)
            Check(BcdCompare(*N, A) == 0, "NormalizeBcd without rounding changed the value");
    }
    if (BcdScale(A) + 3 <= 63 && BcdPrecision(A) + 3 <= 64) {
        if (const auto Wider = Try([&] { return NormalizeBcd(A, BcdPrecision(A) + 3, BcdScale(A) + 3); })) {
            Check(BcdCompare(*Wider, A) == 0, "a wider scale changed the value");
            Check(qHash(*Wider) == qHash(A), "equal values hash differently");
        }
    }
    const TBcd Neg = BcdNegate(A);
    CheckLayout(Neg);
    Check(BcdCompare(Neg, A) == (IsBcdZero(A) ? 0 : (IsBcdNegative(A) ? 1 : -1)), "negation compares wrongly");
}

void CheckArithmetic(const TBcd& A, const TBcd& B)
{
    Check(BcdCompare(A, B) == -BcdCompare(B, A), "comparison is not antisymmetric");
    const bool Small = BcdPrecision(A) <= 30 && BcdPrecision(B) <= 30;
    const auto Sum = Try([&] { return BcdAdd(A, B); });
    const auto Diff = Try([&] { return BcdSubtract(A, B); });
    const auto Product = Try([&] { return BcdMultiply(A, B); });
    const auto Quotient = Try([&] { return BcdDivide(A, B); });
    if (Diff && Small)
        Check(BcdCompare(*Diff, NullBcd()) == BcdCompare(A, B), "the sign of a difference disagrees with comparison");
    if (Sum && Small) {
        const auto Back = Try([&] { return BcdSubtract(*Sum, B); });
        Check(Back && BcdCompare(*Back, A) == 0, "(a + b) - b is not a");
    }
    if (Product && Small && !IsBcdZero(B)) {
        const auto Back = Try([&] { return BcdDivide(*Product, B); });
        Check(Back && BcdCompare(*Back, A) == 0, "(a * b) / b is not a");
    }
    if (IsBcdZero(B))
        Check(!Quotient, "division by zero is not refused");
    else if (Small)
        Check(Quotient.has_value(), "a quotient of small values failed");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    HandleSeedOption(argc, argv, [] {
        QList<QByteArray> Seeds;
        const struct
        {
            char Flags;
            TBcd Value;
            TBcd Other;
        } Cases[] = {
            {0, StrToBcd("123.45"), StrToBcd("-0.5")},
            {1, StrToBcd("-98765432109876543210,0123456789", u','), StrToBcd("7", u',')},
            {0, DoubleToBcd(0.1), IntegerToBcd(-9223372036854775807LL)},
            {0, CurrToBcd(Currency::MinValue()), NullBcd()},
            {1, NormalizeBcd(StrToBcd("1.5"), 64, 63), StrToBcd("0,000000000000000000000000000001", u',')},
        };
        for (const auto& C : Cases) {
            const QChar Sep = (C.Flags & 1) ? u',' : u'.';
            Seeds.append(QByteArray(1, C.Flags) + "\x12\x04" + BcdToStr(C.Value, Sep).toUtf8() + '\n'
                         + BcdToStr(C.Other, Sep).toUtf8());
        }
        Seeds.append(QByteArray("\x00\x40\x3f  +0007.250  ", 15));
        return Seeds;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > 1024)
        return 0;
    const QChar Sep = (data[0] & 1) ? u',' : u'.';
    const int Precision = data[1] % 66; // 0 and 65 are out of range on purpose
    const int Scale = data[2] % 66;
    const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));
    const qsizetype Break = Text.indexOf(u'\n');
    const QString First = Break < 0 ? Text : Text.left(Break);
    const auto A = Parse(First, Sep);
    if (A)
        CheckConversions(*A, Precision, Scale);
    if (Break < 0)
        return 0;
    const auto B = Parse(Text.mid(Break + 1), Sep);
    if (A && B)
        CheckArithmetic(*A, *B);
    return 0;
}
