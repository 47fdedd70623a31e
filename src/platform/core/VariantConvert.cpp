// Variant conversions between kinds, as the platform's variant support converts them: text goes
// through SysUtils with the current format settings; floats become integers by rounding with ties
// to even; every failure is an EVariantError naming both type names.
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTime>
#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Variant.h"
#include "platform/core/Variant_p.h"

namespace vorlane {

namespace {

using VA = VariantAccess;

//! Text as a number: a float in the current settings, else a Boolean text (True is -1).
bool TextToDouble(const QString& text, double& value)
{
    // Tried first, so text that reads as a number never reaches the Boolean step.
    if (TryStrToFloat(text, value))
        return true;
    bool b = false;
    if (TryStrToBool(text, b)) {
        value = b ? -1.0 : 0.0;
        return true;
    }
    return false;
}

//! Rounds with ties to even; false when the result does not fit 64 bits (or is NaN).
bool RoundToInt64(double value, qint64& result)
{
    // Follows the current floating-point rounding mode, by default ties to even: 2.5 gives 2 and
    // 3.5 gives 4.
    const double r = std::nearbyint(value);
    // The upper bound is exclusive because 2^63 is a double while the qint64 maximum is not. NaN
    // fails both comparisons, and the negated form turns that into a refusal; casting such values
    // would be undefined.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        return false;
    result = qint64(r);
    return true;
}

//! The value as an integer of the target kind's range (Int64 for varUInt64 below 2^63).
qint64 ToOrdinal(const Variant& v, TVarType target)
{
    // Each case leaves its value in r, or clears fits when the value is too large, and the single
    // check at the end applies the target's range. The two errors stay distinct: 300 to varByte is
    // an overflow, 'abc' to varByte is a cast error. Empty gives 0.
    const TVarType t = v.VarType();
    qint64 r = 0;
    bool fits = true;
    switch (t) {
    case varEmpty: break;
    case varSingle: fits = RoundToInt64(VA::Sgl(v), r); break;
    case varDouble:
    case varDate: fits = RoundToInt64(VA::Dbl(v), r); break;
    case varCurrency: r = VA::Curr(v).Round(); break;
    // The value is brought to no decimals before it is converted. A BCD failure counts as not
    // fitting, so the caller sees the variant overflow error instead of EBcdException.
    case varFMTBcd: try { r = BcdToInt64(NormalizeBcd(VA::Bcd(v), MaxFMTBcdFractionSize, 0));
        } catch (const EBcdException&) {
            fits = false;
        }
        break;
    case varSQLTimeStamp:
    case varSQLTimeStampOffset: fits = RoundToInt64(v.AsDateTime(), r); break;
    case varOleStr:
    case varString:
    case varUString: {
        const QString text = VA::TextCopy(v);
        double d = 0;
        // Whole numbers are parsed directly so that 64-bit values keep every digit. Other text
        // goes through a double: '2.5' gives 2, and 'True' gives -1, which fits varInteger but
        // overflows varByte.
        if (!TryStrToInt64(text, r)) {
            if (!TextToDouble(text, d))
                RaiseVarCastError(t, target);
            fits = RoundToInt64(d, r);
        }
        break;
    }
    default:
        // A varUInt64 refused here is a number too large for qint64, not a wrong kind, so it ends
        // in the overflow error; other refused kinds raise a cast error.
        if (!OrdinalValue(v, r)) {
            if (t != varUInt64)
                RaiseVarCastError(t, target);
            fits = false;
        }
        break;
    }
    qint64 low = 0;
    qint64 high = 0;
    IntegerTypeRange(target, low, high);
    // fits has to be tested as well, since r holds no usable value once a conversion has failed.
    if (!fits || r < low || r > high)
        RaiseVarOverflowError(t, target);
    return r;
}

[[noreturn]] void RaiseFromNull(TVarType target)
{
    RaiseVarCastError(varNull, target);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Typed reads

qint32 Variant::ConvertedInteger() const
{
    // varLongWord is left out of the direct cases because 4294967295 does not fit 32 signed bits;
    // it takes the checked path and overflows there.
    switch (FType) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord: return qint32(FV.I); // always in range
    // ToOrdinal has already held the value to the varInteger range, so this cast loses nothing.
    default: return qint32(ToOrdinal(*this, varInteger));
    }
}

qint64 Variant::ConvertedInt64() const
{
    switch (FType) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return FV.I; // always in range
    default: return ToOrdinal(*this, varInt64);
    }
}

// ToOrdinal returns a qint64, so values from 2^63 up need their own paths for varUInt64, text and
// varDouble. Everything else takes the checked conversion at the end.
quint64 Variant::AsUInt64() const
{
    if (FType == varUInt64)
        return FV.U;
    if (IsStr()) {
        bool ok = false;
        // Reads '18446744073709551615' exactly. Text that is not a plain unsigned number, such as
        // '2.5', falls through to ToOrdinal and is rounded there.
        const quint64 u = VA::Text(*this).trimmed().toULongLong(&ok);
        if (ok)
            return u;
    }
    // Covers 2^63 up to but not including 2^64, which RoundToInt64 would refuse. Doubles of this
    // size are already whole, so the rounding changes nothing.
    if (FType == varDouble && FV.D >= 9223372036854775808.0 && FV.D < 18446744073709551616.0)
        return quint64(std::nearbyint(FV.D));
    return quint64(ToOrdinal(*this, varUInt64));
}

// Unsigned and 64-bit integers above 2^53 may round here; the other integer kinds are exact. Text
// may also be a Boolean word, with 'True' giving -1. Kinds that have no number raise a cast error.
double Variant::ConvertedDouble() const
{
    switch (FType) {
    case varEmpty: return 0.0;
    case varSingle: return FV.F;
    case varDouble:
    case varDate: return FV.D;
    case varCurrency: return VA::Curr(*this).ToDouble();
    case varUInt64: return double(FV.U);
    case varFMTBcd: return BcdToDouble(VA::Bcd(*this));
    case varSQLTimeStamp:
    // ConvertedDateTime sends numbers and Empty the opposite way, to AsDouble. A kind must not be
    // forwarded in both places, or the two could call each other without end.
    case varSQLTimeStampOffset: return AsDateTime();
    case varOleStr:
    case varString:
    case varUString: {
        double d = 0;
        if (!TextToDouble(VA::TextCopy(*this), d))
            RaiseVarCastError(FType, varDouble);
        return d;
    }
    default: {
        qint64 i = 0;
        if (!OrdinalValue(*this, i))
            RaiseVarCastError(FType, varDouble);
        return double(i);
    }
    }
}

// The helpers' range failures, EMathError and EBcdException, are turned into the variant overflow
// error, so callers need to handle just one kind of exception.
Currency Variant::AsCurrency() const
{
    try {
        switch (FType) {
        case varEmpty: return Currency();
        case varCurrency: return VA::Curr(*this);
        case varUInt64:
        case varSingle:
        case varDouble:
        case varDate:
        case varSQLTimeStamp:
        // Going through a double costs varUInt64 nothing: currency ends near 9.2e14, well below
        // 2^53, so every whole number that fits is exact.
        case varSQLTimeStampOffset: return Currency::FromDouble(AsDouble());
        case varFMTBcd: return BcdToCurr(VA::Bcd(*this));
        case varOleStr:
        case varString:
        case varUString: {
            const QString text = VA::TextCopy(*this);
            Currency c;
            // Tried before the double so that decimal digits are kept as written. Float notation
            // or a Boolean word that is not currency text gets its second chance below.
            if (TryStrToCurr(text, c))
                return c;
            double d = 0;
            if (!TextToDouble(text, d))
                RaiseVarCastError(FType, varCurrency);
            return Currency::FromDouble(d);
        }
        default: {
            qint64 i = 0;
            if (!OrdinalValue(*this, i))
                RaiseVarCastError(FType, varCurrency);
            return Currency::FromInt64(i);
        }
        }
    } catch (const EMathError&) {
        RaiseVarOverflowError(FType, varCurrency);
    } catch (const EBcdException&) {
        RaiseVarOverflowError(FType, varCurrency);
    }
}

// Everything but zero is true, including a float NaN, which compares unequal to 0. Text must be a
// Boolean text; anything else raises a cast error.
bool Variant::ConvertedBoolean() const
{
    switch (FType) {
    case varEmpty: return false;
    case varBoolean: return FV.B;
    case varUInt64: return FV.U != 0;
    case varSingle: return FV.F != 0;
    case varDouble:
    case varDate: return FV.D != 0;
    // Tests the raw ten-thousandths, so even 0.0001, stored as 1, is true.
    case varCurrency: return FV.I != 0;
    case varFMTBcd: return !IsBcdZero(VA::Bcd(*this));
    case varOleStr:
    case varString:
    case varUString: {
        bool b = false;
        if (!TryStrToBool(VA::TextCopy(*this), b))
            RaiseVarCastError(FType, varBoolean);
        return b;
    }
    default: {
        qint64 i = 0;
        if (!OrdinalValue(*this, i))
            RaiseVarCastError(FType, varBoolean);
        return i != 0;
    }
    }
}

// A TDateTime is a count of days, so a varDouble is taken as it is and other numbers through
// AsDouble. Empty gives day 0, while Null raises.
TDateTime Variant::ConvertedDateTime() const
{
    switch (FType) {
    case varDate:
    case varDouble: return FV.D;
    case varSQLTimeStamp: return SQLTimeStampToDateTime(VA::Stamp(*this));
    case varSQLTimeStampOffset: return SQLTimeStampOffsetToDateTime(VA::StampOffset(*this));
    case varOleStr:
    case varString:
    case varUString: {
        TDateTime d = 0;
        // Surrounding blanks are removed first, as TextAs in the comparison code does, so both
        // accept the same date texts.
        if (!TryStrToDateTime(VA::TextCopy(*this).trimmed(), d))
            RaiseVarCastError(FType, varDate);
        return d;
    }
    case varNull: RaiseFromNull(varDate);
    default:
        if (IsNumeric() || FType == varEmpty)
            return AsDouble();
        RaiseVarCastError(FType, varDate);
    }
}

// Kinds with an exact decimal value are converted without a double; floats and dates carry no more
// than a double's precision. BCD range failures leave as the variant overflow error.
TBcd Variant::AsBcd() const
{
    try {
        switch (FType) {
        case varEmpty: return NullBcd();
        case varFMTBcd: return VA::Bcd(*this);
        case varCurrency: return CurrToBcd(VA::Curr(*this));
        // Passes through the decimal digits, which keeps values above the qint64 maximum exact.
        case varUInt64: return StrToBcd(QString::number(FV.U));
        case varSingle:
        case varDouble:
        case varDate:
        case varSQLTimeStamp:
        case varSQLTimeStampOffset: return DoubleToBcd(AsDouble());
        case varOleStr:
        case varString:
        case varUString: {
            const QString text = VA::TextCopy(*this);
            TBcd bcd;
            // Tries the current decimal separator and then the parser's default one, so text in
            // either style keeps all its digits. Only text that fails both goes through a double.
            if (TryStrToBcd(text, bcd, FormatSettings().DecimalSeparator) || TryStrToBcd(text, bcd))
                return bcd;
            double d = 0;
            if (!TextToDouble(text, d))
                RaiseVarCastError(FType, varFMTBcd);
            return DoubleToBcd(d);
        }
        default: {
            qint64 i = 0;
            if (!OrdinalValue(*this, i))
                RaiseVarCastError(FType, varFMTBcd);
            return IntegerToBcd(i);
        }
        }
    } catch (const EBcdException&) {
        RaiseVarOverflowError(FType, varFMTBcd);
    }
}

// Empty gives a default-constructed stamp, while Null raises. Numbers are read as day counts, like
// dates.
TSQLTimeStamp Variant::AsSQLTimeStamp() const
{
    switch (FType) {
    case varEmpty: return TSQLTimeStamp{};
    case varSQLTimeStamp: return VA::Stamp(*this);
    case varSQLTimeStampOffset: return SQLTimeStampOffsetToSQLTimeStamp(VA::StampOffset(*this));
    case varOleStr:
    case varString:
    // Both ways out of this case leave the function, by return or by the cast error, so it never
    // runs on into the varNull case.
    case varUString: try { return StrToSQLTimeStamp(VA::TextCopy(*this));
        } catch (const EConvertError&) {
            RaiseVarCastError(FType, varSQLTimeStamp);
        }
    case varNull: RaiseFromNull(varSQLTimeStamp);
    default:
        // Refuses the kinds that have no day count, such as Boolean-free arrays and interfaces,
        // before AsDateTime is asked.
        if (!IsNumeric() && FType != varDate)
            RaiseVarCastError(FType, varSQLTimeStamp);
        return DateTimeToSQLTimeStamp(AsDateTime());
    }
}

// Mirrors AsSQLTimeStamp, but also accepts a plain stamp, which reaches the offset form through
// its TDateTime.
TSQLTimeStampOffset Variant::AsSQLTimeStampOffset() const
{
    switch (FType) {
    case varEmpty: return TSQLTimeStampOffset{};
    case varSQLTimeStampOffset: return VA::StampOffset(*this);
    case varOleStr:
    case varString:
    case varUString: try { return StrToSQLTimeStampOffset(VA::TextCopy(*this));
        } catch (const EConvertError&) {
            RaiseVarCastError(FType, varSQLTimeStampOffset);
        }
    case varNull: RaiseFromNull(varSQLTimeStampOffset);
    default:
        // A zone-less time is read as local time.
        if (!IsNumeric() && FType != varDate && FType != varSQLTimeStamp)
            RaiseVarCastError(FType, varSQLTimeStampOffset);
        return DateTimeToSQLTimeStampOffset(AsDateTime());
    }
}

// Floats, currency, dates and BCD use the current format settings, so the text can differ between
// machines and is no stable storage form. Null raises; VarToStr is the variant that tolerates it.
QString Variant::AsString() const
{
    switch (FType) {
    case varEmpty: return QString();
    case varNull: RaiseFromNull(varUString);
    case varBoolean: return FV.B ? QStringLiteral("True") : QStringLiteral("False");
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return QString::number(FV.I);
    case varUInt64: return QString::number(FV.U);
    // Seven significant digits hide the noise of widening a float: 0.1 would otherwise show as
    // 0.100000001490116.
    case varSingle: return FloatToStrF(FV.F, ffGeneral, 7, 0);
    case varDouble: return FloatToStr(FV.D);
    case varCurrency: return CurrToStr(VA::Curr(*this));
    case varDate: return DateTimeToStr(FV.D);
    case varOleStr:
    case varString:
    case varUString: return VA::TextCopy(*this);
    case varFMTBcd: return BcdToStr(VA::Bcd(*this), FormatSettings().DecimalSeparator);
    case varSQLTimeStamp: return SQLTimeStampToStr(VA::Stamp(*this));
    case varSQLTimeStampOffset: return SQLTimeStampOffsetToStr(VA::StampOffset(*this));
    default: RaiseVarCastError(FType, varUString);
    }
}

// Empty gives no bytes, and an array gives one byte per element in order, without its low bound.
// Other kinds raise a cast error.
QByteArray Variant::AsBytes() const
{
    if (FType == varBytes)
        return VA::BytesCopy(*this);
    if (FType == varEmpty)
        return QByteArray();
    if (!IsArray())
        RaiseVarCastError(FType, varBytes);
    const ArrayBox& box = VA::Array(*this);
    QByteArray bytes;
    bytes.reserve(qsizetype(box.Items.size()));
    // Goes through the varByte range check: an element 65 becomes one byte, while 256 raises the
    // overflow error instead of being cut to 0.
    for (const Variant& item : box.Items)
        bytes.append(char(quint8(ToOrdinal(item, varByte))));
    return bytes;
}

// ---------------------------------------------------------------------------------------------
// VarAsType

Variant Variant::ConvertTo(TVarType type) const
{
    if (type == FType || type == varVariant)
        return *this;
    // The Empty and Null targets accept every source, Null included, so they must come before the
    // refusal of Null below.
    if (type == varEmpty)
        return Variant();
    if (type == varNull)
        return Null();
    // Refusing Null once here means that no later case has to consider it.
    if (FType == varNull)
        RaiseFromNull(type);
    switch (type) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return VA::MakeOrdinal(type, ToOrdinal(*this, type));
    case varUInt64: return VA::MakeUInt64(AsUInt64());
    case varBoolean: return Variant(AsBoolean());
    case varSingle: {
        const double d = AsDouble();
        // A finite value beyond the float range, such as 1e39, raises, since casting it would be
        // undefined. Infinity and NaN exist as floats and pass through.
        if (std::isfinite(d) && std::fabs(d) > FLT_MAX)
            RaiseVarOverflowError(FType, varSingle);
        return VA::MakeSingle(float(d));
    }
    case varDouble: return Variant(AsDouble());
    case varCurrency: return Variant(AsCurrency());
    case varDate: return FromDateTime(AsDateTime());
    case varOleStr:
    case varString:
    case varUString: return FromString(AsString(), type);
    case varFMTBcd: return Variant(AsBcd());
    case varSQLTimeStamp: return Variant(AsSQLTimeStamp());
    case varSQLTimeStampOffset: return Variant(AsSQLTimeStampOffset());
    case varUnknown:
    case varDispatch:
        // Converts between the two interface kinds with the same pointer; Empty becomes a nil
        // interface.
        if (IsInterface() || FType == varEmpty)
            return VA::MakeIntf(type, FType == varEmpty ? nullptr : FV.Intf);
        RaiseVarCastError(FType, type);
    case varError:
        if (IsOrdinal() || FType == varEmpty)
            return FromError(AsInteger());
        RaiseVarCastError(FType, type);
    case varBytes: return Variant(AsBytes());
    default: break;
    }
    // Accepts an array target only from an array source and only if the type has no bits besides
    // varArray and the element type. The copy keeps the source's bounds, and its elements are
    // stored one by one into an array of the new element type.
    if ((type & varArray) && IsArray() && (type & ~(varArray | varTypeMask)) == 0) {
        Variant r = VarArrayCreate(ArrayLowBound(), ArrayHighBound(), type & varTypeMask);
        for (int i = ArrayLowBound(); i <= ArrayHighBound(); ++i)
            r.SetArrayElement(i, ArrayElement(i));
        return r;
    }
    RaiseVarCastError(FType, type);
}

// ---------------------------------------------------------------------------------------------
// Qt values

Variant Variant::FromQVariant(const QVariant& v)
{
    // Must come before the isNull test, because an invalid QVariant also reports itself as null
    // and would turn into Null instead of Empty.
    if (!v.isValid())
        return Variant();
    if (v.isNull())
        return Null();
    switch (v.typeId()) {
    case QMetaType::Bool: return Variant(v.toBool());
    case QMetaType::Int: return Variant(v.toInt());
    case QMetaType::UInt: return Variant(v.toUInt());
    case QMetaType::Long:
    case QMetaType::LongLong: return Variant(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: return Variant(v.toULongLong());
    case QMetaType::Short: return Variant(v.value<short>());
    case QMetaType::UShort: return Variant(v.value<unsigned short>());
    case QMetaType::SChar: return Variant(v.value<signed char>());
    case QMetaType::UChar: return Variant(v.value<unsigned char>());
    case QMetaType::Float: return Variant(v.toFloat());
    case QMetaType::Double: return Variant(v.toDouble());
    case QMetaType::QChar: return Variant(v.toChar());
    case QMetaType::QString: return Variant(v.toString());
    case QMetaType::QByteArray: return Variant(v.toByteArray());
    case QMetaType::QDate: return FromDateTime(QDateToDateTime(v.toDate()));
    case QMetaType::QTime: return FromDateTime(QTimeToDateTime(v.toTime()));
    case QMetaType::QDateTime: return FromDateTime(QDateTimeToDateTime(v.toDateTime()));
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QList<Variant> items;
        // Recurses for each item, so a list inside a list becomes an array inside an array.
        for (const QVariant& item : v.toList())
            items.append(FromQVariant(item));
        return VarArrayOf(items);
    }
    case QMetaType::Nullptr: return Null();
    case QMetaType::QObjectStar: return FromObject(v.value<QObject*>());
    default: break;
    }
    // Compared outside the switch because the type id of a class is assigned at run time and
    // cannot be a case label. This unwraps what the last line of ToQVariant wraps.
    if (v.metaType() == QMetaType::fromType<Variant>())
        return v.value<Variant>();
    // Last resort for types with a text form, such as QUrl. It stands after the Variant test so
    // that a wrapped variant keeps its kind.
    if (v.canConvert<QString>())
        return Variant(v.toString());
    throw EVariantError::CreateFmt(QStringLiteral("Invalid variant type: %s"), QString::fromLatin1(v.typeName()));
}

QVariant Variant::ToQVariant() const
{
    switch (FType) {
    case varEmpty: return QVariant();
    // A null pointer value is valid but null, so FromQVariant reads it back as Null, whereas the
    // invalid QVariant used for Empty comes back as Empty.
    case varNull: return QVariant::fromValue(nullptr);
    case varBoolean: return QVariant(FV.B);
    // The integer cases hand over the C++ type of matching width, so that FromQVariant can tell
    // the kinds apart on the way back.
    case varSmallint: return QVariant::fromValue(short(FV.I));
    case varInteger: return QVariant(int(FV.I));
    case varShortInt: return QVariant::fromValue(static_cast<signed char>(FV.I));
    case varByte: return QVariant::fromValue(static_cast<unsigned char>(FV.I));
    case varWord: return QVariant::fromValue(static_cast<unsigned short>(FV.I));
    case varLongWord: return QVariant(uint(FV.I));
    case varInt64: return QVariant(qlonglong(FV.I));
    case varUInt64: return QVariant(qulonglong(FV.U));
    case varSingle: return QVariant(FV.F);
    case varDouble: return QVariant(FV.D);
    // Currency leaves as a double, and FMT BCD below as text, so neither comes back from
    // FromQVariant as its own kind.
    case varCurrency: return QVariant(VA::Curr(*this).ToDouble());
    case varDate: return QVariant(DateTimeToQDateTime(FV.D));
    case varOleStr:
    case varString:
    case varUString: return QVariant(VA::TextCopy(*this));
    case varBytes: return QVariant(VA::BytesCopy(*this));
    // Uses the default separator of BcdToStr, not the one from the current settings that AsString
    // passes.
    case varFMTBcd: return QVariant(BcdToStr(VA::Bcd(*this)));
    case varSQLTimeStamp: return QVariant(SQLTimeStampToQDateTime(VA::Stamp(*this)));
    case varSQLTimeStampOffset: return QVariant(SQLTimeStampOffsetToQDateTime(VA::StampOffset(*this)));
    case varError: return QVariant(int(FV.I));
    default: break;
    }
    if (IsObject())
        return QVariant::fromValue(AsObject());
    if (IsArray()) {
        QVariantList items;
        // A QVariantList counts from 0, so the array's low bound is not carried over.
        for (int i = ArrayLowBound(); i <= ArrayHighBound(); ++i)
            items.append(ArrayElement(i).ToQVariant());
        return items;
    }
    // Kinds without a Qt counterpart travel as the whole Variant, which FromQVariant recognises by
    // its meta type.
    return QVariant::fromValue(*this);
}

// ---------------------------------------------------------------------------------------------
// Free functions

QString VarToStr(const Variant& v)
{
    // Null is caught here because AsString would raise for it.
    return v.IsNull() ? QString() : v.AsString();
}

QString VarToStrDef(const Variant& v, const QString& def)
{
    // Empty gives the default as well, whereas VarToStr gives an empty string for it.
    return v.IsNullOrEmpty() ? def : v.AsString();
}

TDateTime VarToDateTime(const Variant& v)
{
    return v.AsDateTime();
}

Variant VarFMTBcdCreate(const QString& text, int precision, int scale)
{
    // Reads the text first and then fits it to the precision and scale. Errors of the BCD
    // functions are passed on as they are, not turned into variant errors as in AsBcd.
    return Variant(NormalizeBcd(StrToBcd(text), precision, scale));
}

Variant VarFMTBcdCreate(double value, int precision, int scale)
{
    return Variant(NormalizeBcd(DoubleToBcd(value), precision, scale));
}

Variant VarSQLTimeStampCreate(TDateTime v)
{
    return Variant(DateTimeToSQLTimeStamp(v));
}

Variant VarSQLTimeStampCreate(const QString& text)
{
    // An EConvertError from bad text reaches the caller unchanged, while AsSQLTimeStamp reports
    // the same text as a variant cast error.
    return Variant(StrToSQLTimeStamp(text));
}

} // namespace vorlane
