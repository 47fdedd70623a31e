#pragma once
/*
 * Value codecs of the dataset text exporter and importer: prepared once per column, then run for
 * every value without building a text of their own. Each one covers the common forms of one
 * general conversion of the platform (FloatToStrF, IntToStr, FormatDateTime, StrToInt,
 * StrToFloat, StrToDateTime) and must give exactly what that conversion gives; a form it does not
 * cover makes it answer false (or a plan not Ready), and the caller then runs the general
 * conversion. Writers put their characters at a raw pointer with room for the bound they name.
 * Not installed: users of the library never see it.
 */
#include <QString>
#include <QStringView>
#include <vector>

#include "platform/core/DateTimeType.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorlane {

struct TFormatSettings;

namespace impexp_detail {

// ---- Scanning ------------------------------------------------------------------------------------

//! The index of the first of A, B and C in Text[From, Size); Size when there is none. The line
//! reader and the splitter look for their few special characters with it, eight at a time.
inline qsizetype FindFirstOf(const char16_t* Text, qsizetype From, qsizetype Size, char16_t A, char16_t B, char16_t C)
{
    qsizetype i = From;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi16(short(A));
    const __m128i b = _mm_set1_epi16(short(B));
    const __m128i c = _mm_set1_epi16(short(C));
    for (; i + 8 <= Size; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(x, a), _mm_cmpeq_epi16(x, b)),
                                         _mm_cmpeq_epi16(x, c));
        if (const int mask = _mm_movemask_epi8(hit))
            return i + (__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    for (; i < Size; ++i)
        if (Text[i] == A || Text[i] == B || Text[i] == C)
            return i;
    return Size;
}

// ---- Numbers to text -----------------------------------------------------------------------------

//! Room a number writer needs at most.
inline constexpr int MaxNumberTextLength = 48;

//! IntToStr(Value).
char16_t* WriteInteger(char16_t* Out, qint64 Value);
//! FloatToStrF(Value, ffGeneral, Precision, 0) with Separator for the decimal separator.
char16_t* WriteGeneralFloat(char16_t* Out, double Value, int Precision, QChar Separator);

// ---- Dates and times to text ---------------------------------------------------------------------

//! A date-time format compiled once: FormatDateTime(Format, Value, Settings) for formats made of
//! numeric parts (years, months, days, hours, minutes, seconds, milliseconds), separators and
//! literals. Names, am/pm and the nested formats (c, t, ddddd, …) leave the plan not Ready.
class TDateTimeFormatPlanVo
{
public:
    //! Compiles Format; false (and not Ready) when the general writer must run.
    bool Compile(const QString& Format, const TFormatSettings& Settings);
    bool Ready() const { return FReady; }
    //! Room Write needs at most.
    int MaxLength() const { return FMaxLength; }
    char16_t* Write(char16_t* Out, TDateTime Value) const;

private:
    enum TPartKind : int { pkLiteral, pkYear2, pkYear4, pkMonth, pkDay, pkHour, pkMinute, pkSecond, pkMsec };
    struct TPart
    {
        TPartKind Kind;
        int Width;      //!< zero-padded width of a number
        qsizetype From; //!< a literal's place in FLiterals
        qsizetype Size;
    };

    void AddLiteral(QStringView Text);
    void AddNumber(TPartKind Kind, int Width);

    std::vector<TPart> FParts;
    QString FLiterals;
    int FMaxLength = 0;
    bool FReady = false;
};

// ---- Text to numbers -----------------------------------------------------------------------------

//! StrToInt64 (or StrToInt when Max fits 32 bits) for the plain form: an optional sign and decimal
//! digits, within [Min, Max]. False for every other text.
bool ReadPlainInteger(QStringView Text, qint64 Min, qint64 Max, qint64& Value);
//! StrToFloat for the plain form: sign, digits, Separator and digits, exponent; no blanks and no
//! INF or NAN. False for every other text.
bool ReadPlainFloat(QStringView Text, QChar Separator, double& Value);

// ---- Text to dates and times ---------------------------------------------------------------------

//! The importer's date-time reading (StrToDateTime, retried with the "T" between date and time
//! as a blank) for the plain forms: a date "y-m-d" with a year of three digits or more, a time
//! "h:n" or "h:n:s", or both with a blank or a "T" between them. The separators are the
//! settings' (or "-" for the date, as StrToDateTime allows).
class TDateTimeTextReaderVo
{
public:
    void Prepare(const TFormatSettings& Settings);
    //! False for a text the general reading must handle (a valid one in another form, or an invalid one).
    bool Read(QStringView Text, TDateTime& Value) const;

private:
    bool ReadDate(QStringView Text, qsizetype& Pos, TDateTime& Date) const;
    bool ReadTime(QStringView Text, qsizetype Pos, TDateTime& Time) const;

    QChar FDateSeparator;
    QChar FTimeSeparator;
    bool FTimes = false; //!< the time forms read as they look (no am/pm or separator overlaps)
};

} // namespace impexp_detail
} // namespace vorlane
