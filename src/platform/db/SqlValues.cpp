// Conversions between driver values and dataset variants (see SqlValues.h).
#include "platform/db/SqlValues.h"

#include <QDateTime>
#include <limits>
#include <optional>

#include "platform/core/Currency.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/FmtBcd.h"
#include "platform/core/SqlTimeStamp.h"

namespace vorlane {

namespace {

// Converts column values from Qt drivers into dataset variants, and variants into values to bind.
// Both directions first reduce the field type to a TValueFamily with FamilyOf, so the rules are
// written per family and not per field type. When reading, SqlValueToVariant asks Convert, whose
// helpers answer nullopt for a value that does not fit, and then falls back to the driver's own
// value. When binding, VariantToSqlValue chooses the driver type by family and formats dates and
// times through the three text functions. Nothing is kept between calls.
enum TValueFamily : int {
    vfText,
    vfInteger,
    vfLargeInt,
    vfUnsigned,
    vfBoolean,
    vfFloat,
    vfCurrency,
    vfBcd,
    vfDate,
    vfTime,
    vfDateTime,
    vfTimeStamp,
    vfBytes,
    vfOther
};

// ftLongWord has a family of its own because its range does not fit a signed 32-bit integer. ftBCD
// goes with Currency; only ftFMTBcd uses TBcd. A type that is not listed becomes vfOther: it is
// read as the driver gave it and bound by the kind of the value.
TValueFamily FamilyOf(TFieldType Type)
{
    switch (Type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftGuid:
    case ftOraClob: return vfText;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftShortint:
    case ftByte: return vfInteger;
    case ftLargeint: return vfLargeInt;
    case ftLongWord: return vfUnsigned;
    case ftBoolean: return vfBoolean;
    case ftFloat:
    case ftSingle:
    case ftExtended: return vfFloat;
    case ftCurrency:
    case ftBCD: return vfCurrency;
    case ftFMTBcd: return vfBcd;
    case ftDate: return vfDate;
    case ftTime: return vfTime;
    case ftDateTime: return vfDateTime;
    case ftTimeStamp:
    case ftOraTimeStamp: return vfTimeStamp;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
    case ftOraBlob:
    case ftParadoxOle:
    case ftDBaseOle: return vfBytes;
    default: return vfOther;
    }
}

// Byte arrays count as text, so numbers, booleans and dates that a driver delivers as raw bytes
// are parsed like strings.
bool IsTextValue(const QVariant& Value)
{
    return Value.typeId() == QMetaType::QString || Value.typeId() == QMetaType::QByteArray;
}

std::optional<qint64> ToInt64(const QVariant& Value)
{
    bool ok = false;
    if (Value.typeId() == QMetaType::Double) {
        const double d = Value.toDouble();
        // Lets 3.0 through as 3 but refuses 3.5, which toLongLong would round, losing the
        // fraction.
        if (d == double(qint64(d)))
            return qint64(d);
        return std::nullopt;
    }
    // Text has to be a whole number once trimmed: " 42 " gives 42, while "42.0" and empty text
    // leave ok false.
    const qint64 result = IsTextValue(Value) ? Value.toString().trimmed().toLongLong(&ok) : Value.toLongLong(&ok);
    return ok ? std::optional<qint64>(result) : std::nullopt;
}

std::optional<double> ToDouble(const QVariant& Value)
{
    bool ok = false;
    const double result = IsTextValue(Value) ? Value.toString().trimmed().toDouble(&ok) : Value.toDouble(&ok);
    return ok ? std::optional<double>(result) : std::nullopt;
}

std::optional<bool> ToBoolean(const QVariant& Value)
{
    if (Value.typeId() == QMetaType::Bool)
        return Value.toBool();
    if (!IsTextValue(Value)) {
        // Because ToInt64 decides, 0 is false, any other whole number is true, and 0.5 has no
        // boolean value.
        if (const auto number = ToInt64(Value))
            return *number != 0;
        return std::nullopt;
    }
    const QString text = Value.toString().trimmed().toLower();
    if (text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("t")
        || text == QLatin1String("yes") || text == QLatin1String("y"))
        return true;
    if (text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("f")
        || text == QLatin1String("no") || text == QLatin1String("n"))
        return false;
    // Other text, such as "2" or "on", is not guessed at; SqlValueToVariant then keeps it as it
    // came.
    return std::nullopt;
}

//! ISO text ("2024-05-01", "2024-05-01 10:20:30.5", "…T…", with or without a zone).
std::optional<QDateTime> ParseDateTimeText(QString Text)
{
    Text = Text.trimmed();
    // Index 10 is the place right after "yyyy-MM-dd", where the ISO form has a "T". The size test
    // comes first because a bare date has just 10 characters and no index 10.
    if (Text.size() > 10 && Text[10] == QLatin1Char(' '))
        Text[10] = QLatin1Char('T');
    QDateTime result = QDateTime::fromString(Text, Qt::ISODateWithMs);
    if (!result.isValid()) {
        const QDate date = QDate::fromString(Text, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        result = QDateTime(date, QTime(0, 0));
    }
    return result;
}

std::optional<TDateTime> ToDateTime(const QVariant& Value, TValueFamily Family)
{
    // Values the driver has already typed are converted by their own type; Family matters only for
    // text.
    switch (Value.typeId()) {
    case QMetaType::QDate: return QDateToDateTime(Value.toDate());
    case QMetaType::QTime: return QTimeToDateTime(Value.toTime());
    case QMetaType::QDateTime: return QDateTimeToDateTime(Value.toDateTime());
    default: break;
    }
    if (!IsTextValue(Value))
        return std::nullopt;
    const QString text = Value.toString().trimmed();
    // A time column may hold a bare time such as "10:20:30" or a full stamp. Text that is not a
    // bare time goes on to the stamp parser below.
    if (Family == vfTime) {
        const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
        if (time.isValid())
            return QTimeToDateTime(time);
    }
    const auto stamp = ParseDateTimeText(text);
    if (!stamp)
        return std::nullopt;
    const TDateTime value = QDateTimeToDateTime(*stamp);
    // From "2024-05-01 10:20:30" a time column takes 10:20:30 and a date column 2024-05-01; the
    // other families keep both parts.
    if (Family == vfTime)
        return QTimeToDateTime(stamp->time());
    if (Family == vfDate)
        return QDateToDateTime(stamp->date());
    return value;
}

// An answer of nullopt means that the value does not fit the family; nothing is raised here for
// that. Type is needed besides Family only to tell ftSingle from the wider float types.
std::optional<Variant> Convert(const QVariant& Value, TValueFamily Family, TFieldType Type)
{
    switch (Family) {
    case vfText:
        if (Value.typeId() == QMetaType::QByteArray)
            return Variant(QString::fromUtf8(Value.toByteArray()));
        return Variant(Value.toString());
    case vfInteger:
        // The range is checked before narrowing: 3000000000 in an ftInteger column is refused
        // instead of wrapping to a negative number.
        if (const auto number = ToInt64(Value);
            number && *number >= std::numeric_limits<qint32>::min() && *number <= std::numeric_limits<qint32>::max())
            return Variant(int(*number));
        return std::nullopt;
    case vfLargeInt:
        if (const auto number = ToInt64(Value))
            return Variant(static_cast<long long>(*number));
        return std::nullopt;
    case vfUnsigned:
        // The upper bound is 4294967295, the largest unsigned 32-bit value, so -1 and 4294967296
        // are both refused.
        if (const auto number = ToInt64(Value); number && *number >= 0 && *number <= 0xFFFFFFFFLL)
            return Variant(unsigned(*number));
        return std::nullopt;
    case vfBoolean:
        if (const auto flag = ToBoolean(Value))
            return Variant(*flag);
        return std::nullopt;
    case vfFloat:
        if (const auto number = ToDouble(Value))
            return Type == ftSingle ? Variant(float(*number)) : Variant(*number);
        return std::nullopt;
    case vfCurrency: {
        Currency number;
        if (IsTextValue(Value) && Currency::TryFromString(Value.toString().trimmed(), number))
            return Variant(number);
        // Only driver numbers may pass through a double. Text that TryFromString refused ends as
        // nullopt, so it is not accepted in a less exact way.
        if (const auto d = ToDouble(Value); d && !IsTextValue(Value))
            return Variant(Currency::FromDouble(*d));
        return std::nullopt;
    }
    case vfBcd: {
        TBcd number;
        if (IsTextValue(Value) && TryStrToBcd(Value.toString().trimmed(), number))
            return Variant(number);
        // Whole numbers avoid the double step below, because a double holds every integer only up
        // to 2^53: 9007199254740993 would become 9007199254740992. A driver double is excluded
        // here and goes to DoubleToBcd.
        if (const auto whole = ToInt64(Value); whole && Value.typeId() != QMetaType::Double)
            return Variant(Variant(static_cast<long long>(*whole)).AsBcd());
        if (const auto d = ToDouble(Value))
            return Variant(DoubleToBcd(*d));
        return std::nullopt;
    }
    case vfDate:
    case vfTime:
    case vfDateTime:
        if (const auto value = ToDateTime(Value, Family))
            return Variant::FromDateTime(*value);
        return std::nullopt;
    case vfTimeStamp:
        if (const auto value = ToDateTime(Value, vfDateTime))
            return Variant(DateTimeToSQLTimeStamp(*value));
        return std::nullopt;
    case vfBytes:
        // Text is stored as its UTF-8 bytes, the encoding vfText uses when it turns bytes into a
        // string.
        if (Value.typeId() == QMetaType::QString)
            return Variant(Value.toString().toUtf8());
        return Variant(Value.toByteArray());
    case vfOther: break;
    }
    return std::nullopt;
}

// Gives a null the driver type its family's values are bound with. Currency, BCD, dates and times
// travel as text, so they share the default with real strings.
QMetaType MetaTypeOf(TValueFamily Family)
{
    switch (Family) {
    case vfInteger:
    case vfLargeInt:
    case vfUnsigned: return QMetaType(QMetaType::LongLong);
    case vfBoolean: return QMetaType(QMetaType::Bool);
    case vfFloat: return QMetaType(QMetaType::Double);
    case vfBytes: return QMetaType(QMetaType::QByteArray);
    default: return QMetaType(QMetaType::QString);
    }
}

// The first test that matches decides, so the order matters. A date variant always becomes
// vfDateTime, so with an unknown field type a plain date is bound with its time, as in "2024-05-01
// 00:00:00".
TValueFamily FamilyOfValue(const Variant& Value)
{
    if (Value.IsBoolean())
        return vfBoolean;
    if (Value.IsOrdinal())
        return Value.VarType() == varUInt64 ? vfUnsigned : vfLargeInt;
    if (Value.VarType() == varCurrency)
        return vfCurrency;
    if (Value.IsFloat())
        return vfFloat;
    if (Value.IsBcd())
        return vfBcd;
    if (Value.IsDate())
        return vfDateTime;
    if (Value.IsSQLTimeStamp() || Value.IsSQLTimeStampOffset())
        return vfTimeStamp;
    if (Value.IsBytes())
        return vfBytes;
    if (Value.IsStr())
        return vfText;
    return vfOther;
}

} // namespace

QString SqlDateText(TDateTime Value)
{
    return DateTimeToQDate(Value).toString(QStringLiteral("yyyy-MM-dd"));
}

QString SqlTimeText(TDateTime Value)
{
    const QTime time = DateTimeToQTime(Value);
    // Milliseconds appear only when there are some: "10:20:30" stays short, and half a second more
    // gives "10:20:30.500".
    return time.toString(time.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

QString SqlDateTimeText(TDateTime Value)
{
    return SqlDateText(Value) + QLatin1Char(' ') + SqlTimeText(Value);
}

Variant SqlValueToVariant(const QVariant& Value, TFieldType Type)
{
    // Tested before converting, because a null QVariant would otherwise turn into an empty string
    // in a text column.
    if (!Value.isValid() || Value.isNull())
        return Variant::Null();
    if (const auto converted = Convert(Value, FamilyOf(Type), Type))
        return *converted;
    // A value that does not fit its column type (SQLite keeps anything anywhere) is kept as is.
    return Variant::FromQVariant(Value);
}

QVariant VariantToSqlValue(const Variant& Value, TFieldType Type)
{
    TValueFamily family = FamilyOf(Type);
    // Settled before the null test, since a null also needs a family to choose its driver type.
    if (family == vfOther)
        family = FamilyOfValue(Value);
    if (Value.IsNullOrEmpty())
        return QVariant(MetaTypeOf(family));
    switch (family) {
    case vfText: return QVariant(Value.AsString());
    case vfInteger:
    case vfLargeInt: return QVariant(qlonglong(Value.AsInt64()));
    case vfUnsigned: return QVariant(qlonglong(Value.AsUInt64()));
    case vfBoolean: return QVariant(Value.AsBoolean());
    case vfFloat: return QVariant(Value.AsDouble());
    // Exact decimal text: a double would lose the last digits of large amounts.
    case vfCurrency: return QVariant(Value.AsCurrency().ToString());
    case vfBcd: return QVariant(BcdToStr(Value.AsBcd()));
    case vfDate: return QVariant(SqlDateText(Value.AsDateTime()));
    case vfTime: return QVariant(SqlTimeText(Value.AsDateTime()));
    case vfDateTime: return QVariant(SqlDateTimeText(Value.AsDateTime()));
    case vfTimeStamp: return QVariant(SqlDateTimeText(SQLTimeStampToDateTime(Value.AsSQLTimeStamp())));
    case vfBytes: return QVariant(Value.IsStr() ? Value.AsString().toUtf8() : Value.AsBytes());
    case vfOther: break;
    }
    return Value.ToQVariant();
}

} // namespace vorlane
