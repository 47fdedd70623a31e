// Fuzz target for the date and time texts of the platform layer: StrToDate, StrToTime and
// StrToDateTime with their Try forms, and FormatDateTime with fuzzed patterns.
// Layout: byte 0 picks the format settings (bits 0-1) and whether bytes 1-8 are a raw double
// (bit 2) or a millisecond count inside the date range; the rest is UTF-8, used as the text to
// parse and as the format pattern.
// Findings: a crash, a hang, any exception other than the library's, and these broken promises:
//  - a parser and its Try form disagree, or a parsed value is outside the date range;
//  - DateToStr / TimeToStr / DateTimeToStr output does not read back to a text-stable value;
//  - a formatted text is longer than MaxFormatOutputLength.
// fuzz-libs: platform_core
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include <QLocale>
#include <QString>

#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "support/FuzzSupport.h"

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

const TFormatSettings& Settings(int Index)
{
    static const TFormatSettings All[] = {
        TFormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates)),
        TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany)),
        TFormatSettings::FromLocale(QLocale(QLocale::Finnish, QLocale::Finland)),
        [] {
            TFormatSettings S = TFormatSettings::Invariant();
            S.DateSeparator = u'-';
            S.TimeSeparator = u'.';
            S.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
            S.LongTimeFormat = QStringLiteral("h:nn:ss ampm");
            S.TimeAMString = QStringLiteral("a.m.");
            S.TimePMString = QStringLiteral("p.m.");
            S.TwoDigitYearCenturyWindow = 0;
            return S;
        }(),
    };
    return All[Index & 3];
}

using TParse = bool (*)(const QString&, TDateTime&, const TFormatSettings&);
using TRaise = TDateTime (*)(const QString&, const TFormatSettings&);
using TShow = QString (*)(TDateTime, const TFormatSettings&);

struct TKind
{
    const char* Name;
    TParse Parse;
    TRaise Raise;
    TShow Show;
};

const TKind Kinds[] = {
    {"date", TryStrToDate, StrToDate, DateToStr},
    {"time", TryStrToTime, StrToTime, TimeToStr},
    {"date and time", TryStrToDateTime, StrToDateTime, DateTimeToStr},
};

void CheckParse(const TKind& K, const QString& Text, const TFormatSettings& S)
{
    TDateTime Tried = 0;
    const bool Ok = K.Parse(Text, Tried, S);
    std::optional<TDateTime> Raised;
    try {
        Raised = K.Raise(Text, S);
    } catch (const EConvertError&) {
    }
    Check(Ok == Raised.has_value(), "a date parser and its Try form disagree");
    if (!Ok)
        return;
    Check(Tried == *Raised, "a date parser and its Try form give other values");
    Check(std::isfinite(Tried) && Tried >= MinDateTime && Tried < MaxDateTime + 1, "a parsed date outside the range");
}

//! What Show writes reads back as the value it shows: the date part, the time of day or both,
//! the time to the second (the long time format has no milliseconds).
void CheckRoundTrip(int Kind, TDateTime Value, const TFormatSettings& S)
{
    const TKind& K = Kinds[Kind];
    const QString Text = K.Show(Value, S);
    TDateTime Back = 0;
    Check(K.Parse(Text, Back, S), "a formatted date does not read back");
    const double Stored = std::llround(Value * MSecsPerDay) / double(MSecsPerDay);
    // Around day 0 a value and its negative name the same moment, so date and time are compared.
    auto TimeOf = [](double V) { return std::fabs(V - std::trunc(V)); };
    const bool SameDate = Kind == 1 || std::trunc(Back) == std::trunc(Stored);
    const bool SameTime = Kind == 0 || std::fabs(TimeOf(Back) - TimeOf(Stored)) < 1.0 / SecsPerDay;
    Check(SameDate && SameTime && (Kind != 0 || TimeOf(Back) == 0), "a formatted date reads back as another");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    HandleSeedOption(argc, argv, [] {
        QList<QByteArray> Seeds;
        auto Seed = [&](char Flags, TDateTime Value, const QString& Text) {
            QByteArray B(1, Flags);
            const qint64 Ms = std::llround((Value - MinDateTime) * MSecsPerDay);
            if (Flags & 4)
                B += QByteArray(reinterpret_cast<const char*>(&Value), sizeof Value);
            else
                B += QByteArray(reinterpret_cast<const char*>(&Ms), sizeof Ms);
            Seeds.append(B + Text.toUtf8());
        };
        const TDateTime Stamp = EncodeDateTime(2021, 2, 28, 23, 59, 58, 999);
        Seed(0, Stamp, DateTimeToStr(Stamp, Settings(0)));
        Seed(1, EncodeDate(1, 1, 1), QStringLiteral("dddd, d. mmmm yyyy 'um' hh:nn:ss.zzz"));
        Seed(2, EncodeDate(9999, 12, 31) + EncodeTime(12, 0, 0, 0), DateToStr(EncodeDate(1899, 12, 30), Settings(2)));
        Seed(3, -1.25, QStringLiteral("c ddddd dddddd t tt am/pm a/p ampm \"q\" yy/m/d h:n:s z"));
        Seed(4, std::nan(""), QStringLiteral("12:30 PM"));
        Seed(5, 1e300, QStringLiteral(" 7-3-05 10.00.00 p.m. "));
        Seed(0, 0, QStringLiteral("2/29/2000 11:59:59 AM"));
        return Seeds;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9 || size > 2048)
        return 0;
    const TFormatSettings& S = Settings(data[0]);
    TDateTime Value;
    if (data[0] & 4) {
        std::memcpy(&Value, data + 1, sizeof Value);
    } else {
        quint64 Ms;
        std::memcpy(&Ms, data + 1, sizeof Ms);
        const quint64 Span = quint64((MaxDateTime - MinDateTime) * MSecsPerDay);
        Value = MinDateTime + double(Ms % Span) / MSecsPerDay;
    }
    const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(data + 9), qsizetype(size - 9));
    for (const TKind& K : Kinds)
        CheckParse(K, Text, S);
    try {
        Check(FormatDateTime(Text, Value, S).size() <= MaxFormatOutputLength, "formatted text too long");
    } catch (const Exception&) {
    }
    if (std::isfinite(Value) && Value >= MinDateTime && Value <= MaxDateTime)
        for (int Kind = 0; Kind < int(std::size(Kinds)); ++Kind)
            CheckRoundTrip(Kind, Value, S);
    return 0;
}
