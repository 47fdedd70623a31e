#pragma once
// The platform's text conversions of numbers, money, dates and booleans. Every function has an
// overload taking explicit TFormatSettings; the short forms use FormatSettings().
// Invariants: formatting rounds half away from zero on the value's shortest decimal form (so
// 1.005 shows as "1.01" with two decimals) with at most 18 significant digits; a pattern never
// makes formatting crash or run away (output is capped at MaxFormatOutputLength characters);
// parsing either returns a value that fully matches the text or raises EConvertError with the
// platform's message ("'%s' is not a valid …").
#include "platform/core/Currency.h"
#include "platform/core/DateTimeType.h"
#include "platform/core/FormatSettings.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <concepts>
#include <type_traits>

namespace vorlane {

enum TFloatFormat : int { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

//! Longest text FormatFloat/FormatDateTime produce; the rest of a longer result is dropped.
constexpr int MaxFormatOutputLength = 65536;

// ---- Floating point ---------------------------------------------------------------------------
//! Sections "positive;negative;zero"; "0" and "#" digit placeholders, "." decimal point, ","
//! grouping, "E+"/"E-"/"e+"/"e-" exponent, '…' and "…" literals. NaN and infinities give
//! "NAN", "INF" and "-INF".
QString FormatFloat(const QString& format, double value);
QString FormatFloat(const QString& format, double value, const TFormatSettings& settings);
//! 15 significant digits, fixed notation for 1E-4 <= |value| < 1E15, else "1.5E20".
QString FloatToStr(double value);
QString FloatToStr(double value, const TFormatSettings& settings);
//! precision = significant digits (1..18); digits = decimals (ffFixed, ffNumber, ffCurrency) or
//! minimum exponent digits (ffGeneral, ffExponent; 0..4).
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings);
//! "[blanks][sign]digits[sep digits][E[sign]digits][blanks]" with the settings' decimal separator;
//! also "INF", "-INF" and "NAN". Raises "'%s' is not a valid floating point value".
double StrToFloat(const QString& text);
double StrToFloat(const QString& text, const TFormatSettings& settings);
bool TryStrToFloat(const QString& text, double& value);
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings);
double StrToFloatDef(const QString& text, double defaultValue);
double StrToFloatDef(const QString& text, double defaultValue, const TFormatSettings& settings);

// ---- Integers ---------------------------------------------------------------------------------
template <std::integral T>
requires(!std::is_same_v<T, bool>) QString IntToStr(T value)
{
    return QString::number(value);
}
//! Upper-case hex of the bits, zero-padded to at least digits characters.
QString IntToHexBits(quint64 bits, int digits);
//! Negative values show their two's complement of T's width: IntToHex(-1, 2) is "FFFFFFFF" for int.
template <std::integral T>
QString IntToHex(T value, int digits)
{
    return IntToHexBits(quint64(std::make_unsigned_t<T>(value)), digits);
}
//! "[blanks][sign]digits" or hex "$FF", "0xFF"; no trailing text. Raises
//! "'%s' is not a valid integer value" also when the value does not fit.
int StrToInt(const QString& text);
bool TryStrToInt(const QString& text, int& value);
int StrToIntDef(const QString& text, int defaultValue);
qint64 StrToInt64(const QString& text);
bool TryStrToInt64(const QString& text, qint64& value);
qint64 StrToInt64Def(const QString& text, qint64 defaultValue);

// ---- Currency ---------------------------------------------------------------------------------
//! As FormatFloat, on the exact four-decimal value.
QString FormatCurr(const QString& format, Currency value);
QString FormatCurr(const QString& format, Currency value, const TFormatSettings& settings);
//! Up to four decimals, trailing zeros trimmed, the settings' decimal separator.
QString CurrToStr(Currency value);
QString CurrToStr(Currency value, const TFormatSettings& settings);
QString CurrToStrF(Currency value, TFloatFormat format, int digits);
QString CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings);
//! Raises "'%s' is not a valid floating point value".
Currency StrToCurr(const QString& text);
Currency StrToCurr(const QString& text, const TFormatSettings& settings);
bool TryStrToCurr(const QString& text, Currency& value);
bool TryStrToCurr(const QString& text, Currency& value, const TFormatSettings& settings);
Currency StrToCurrDef(const QString& text, Currency defaultValue);
Currency StrToCurrDef(const QString& text, Currency defaultValue, const TFormatSettings& settings);

// ---- Dates and times --------------------------------------------------------------------------
//! Tokens (case-insensitive): c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss
//! z zzz t tt am/pm a/p ampm, "/" and ":" for the separators, '…' and "…" literals; "m" right
//! after "h"/"hh" is minutes; h/hh use a 12-hour clock when an am/pm token follows. An empty
//! format means "c".
QString FormatDateTime(const QString& format, TDateTime value);
QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings);
QString DateToStr(TDateTime value);
QString DateToStr(TDateTime value, const TFormatSettings& settings);
QString TimeToStr(TDateTime value);
QString TimeToStr(TDateTime value, const TFormatSettings& settings);
//! Short date, then the long time unless the time is midnight.
QString DateTimeToStr(TDateTime value);
QString DateTimeToStr(TDateTime value, const TFormatSettings& settings);

//! Numbers in the order of the short date pattern (D M Y, M D Y or Y M D) separated by the date
//! separator; a leading number of three or more digits starts a year-month-day date; without a
//! year the current one is taken; two-digit years follow TwoDigitYearCenturyWindow.
//! Raises "'%s' is not a valid date".
TDateTime StrToDate(const QString& text);
TDateTime StrToDate(const QString& text, const TFormatSettings& settings);
bool TryStrToDate(const QString& text, TDateTime& value);
bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToDateDef(const QString& text, TDateTime defaultValue);
TDateTime StrToDateDef(const QString& text, TDateTime defaultValue, const TFormatSettings& settings);
//! "h[:n[:s[.z]]]" with the time separator, optionally with the AM/PM texts before or after.
//! Raises "'%s' is not a valid time".
TDateTime StrToTime(const QString& text);
TDateTime StrToTime(const QString& text, const TFormatSettings& settings);
bool TryStrToTime(const QString& text, TDateTime& value);
bool TryStrToTime(const QString& text, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToTimeDef(const QString& text, TDateTime defaultValue);
TDateTime StrToTimeDef(const QString& text, TDateTime defaultValue, const TFormatSettings& settings);
//! A date, a time, or a date followed by a time. Raises "'%s' is not a valid date and time".
TDateTime StrToDateTime(const QString& text);
TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings);
bool TryStrToDateTime(const QString& text, TDateTime& value);
bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToDateTimeDef(const QString& text, TDateTime defaultValue);
TDateTime StrToDateTimeDef(const QString& text, TDateTime defaultValue, const TFormatSettings& settings);

// ---- Strings (where the platform differs from Qt) ---------------------------------------------
//! Strip spaces and control characters (everything up to U+0020) but, unlike QString::trimmed,
//! keep other Unicode blanks such as U+00A0.
QString Trim(const QString& text);
QString TrimLeft(const QString& text);
QString TrimRight(const QString& text);
//! The text in quotes with inner quotes doubled: O'Neil → 'O''Neil'.
QString QuotedStr(const QString& text);
QString AnsiQuotedStr(const QString& text, QChar quote);
//! The reverse of AnsiQuotedStr: the first quoted part with doubled quotes undone (an unclosed
//! quote runs to the end); text that does not start with the quote is returned unchanged.
QString AnsiDequotedStr(const QString& text, QChar quote);

// ---- Booleans ---------------------------------------------------------------------------------
//! The texts BoolToStr(…, true) writes (first entry) and StrToBool accepts; {"True"} and {"False"}.
const QStringList& TrueBoolStrs();
const QStringList& FalseBoolStrs();
//! "-1"/"0", or the first true/false text when useBoolStrs.
QString BoolToStr(bool value, bool useBoolStrs = false);
//! The bool texts (case-insensitive) or a number (non-zero is true).
//! Raises "'%s' is not a valid boolean value".
bool StrToBool(const QString& text);
bool TryStrToBool(const QString& text, bool& value);
bool StrToBoolDef(const QString& text, bool defaultValue);

} // namespace vorlane
