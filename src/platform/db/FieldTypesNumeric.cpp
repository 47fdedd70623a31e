// Numeric fields: integers of every width with their ranges, floats, currency, BCD and FMT BCD.
// Values are range-checked when assigned, never clipped.
#include "platform/core/SysUtils.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"

#include <cmath>
#include <limits>

namespace vorlane {

namespace {

QString Msg(const char* Text)
{
    return QString::fromLatin1(Text);
}

// Bounds and value travel as doubles so that integer and float fields can share one message. The
// caller has already compared exactly, so any rounding touches the reported numbers alone:
// 9223372036854775807 is passed on as 9223372036854775808.
[[noreturn]] void RangeError(const TField* Field, double Value, double Min, double Max)
{
    DatabaseErrorFmt(Msg(DBConsts::SFieldRangeError), nullptr, Value, Field->DisplayName(), Min, Max);
}

// Read on each call instead of being cached, so a change of the format settings reaches input
// filtering and BCD parsing at once.
QChar DecimalSeparator()
{
    return FormatSettings().DecimalSeparator;
}

} // namespace

// ---- TNumericField ---------------------------------------------------------------------------

TNumericField::TNumericField(QObject* AOwner) : TField(AOwner)
{
    SetAlignment(taRightJustify);
}

void TNumericField::SetDisplayFormat(const QString& Value)
{
    FDisplayFormat = Value;
    // False because a format alters the text of the cells but not the set or width of columns. The
    // call has no effect unless the field sits in an active dataset.
    PropertyChanged(false);
}

void TNumericField::SetEditFormat(const QString& Value)
{
    FEditFormat = Value;
    PropertyChanged(false);
}

// An empty edit format falls back to the display format, so one format can serve both uses. With
// "0.00" for display and none for editing, both calls return "0.00". When the result is empty, the
// GetText methods take it as a request for their default conversion.
QString TNumericField::FormatFor(bool DisplayText) const
{
    return DisplayText || FEditFormat.isEmpty() ? FDisplayFormat : FEditFormat;
}

bool TNumericField::IsValidChar(QChar Ch) const
{
    return Ch.isDigit() || Ch == QLatin1Char('+') || Ch == QLatin1Char('-') || Ch == DecimalSeparator()
           || Ch == QLatin1Char('e') || Ch == QLatin1Char('E');
}

// ---- Integers --------------------------------------------------------------------------------

TIntegerField::TIntegerField(QObject* AOwner)
    : TIntegerField(AOwner, ftInteger, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
{
}

// MinRange and MaxRange are the limits of the data type. They are kept apart from FMinValue and
// FMaxValue, which CheckRange consults first.
TIntegerField::TIntegerField(QObject* AOwner, TFieldType Type, qint64 MinRange, qint64 MaxRange)
    : TNumericField(AOwner), FMinRange(MinRange), FMaxRange(MaxRange)
{
    SetDataType(Type);
}

TSmallintField::TSmallintField(QObject* AOwner) : TIntegerField(AOwner, ftSmallint, -32768, 32767) { }
TShortintField::TShortintField(QObject* AOwner) : TIntegerField(AOwner, ftShortint, -128, 127) { }
TByteField::TByteField(QObject* AOwner) : TIntegerField(AOwner, ftByte, 0, 255) { }
TWordField::TWordField(QObject* AOwner) : TIntegerField(AOwner, ftWord, 0, 65535) { }
TLongWordField::TLongWordField(QObject* AOwner) : TIntegerField(AOwner, ftLongWord, 0, 4294967295LL) { }
TAutoIncField::TAutoIncField(QObject* AOwner)
    : TIntegerField(AOwner, ftAutoInc, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
{
    SetAutoGenerateValue(arAutoInc);
}
TLargeintField::TLargeintField(QObject* AOwner)
    : TIntegerField(AOwner, ftLargeint, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())
{
}

// Zero in both FMinValue and FMaxValue means that no limits are set, and the range of the type
// applies. As soon as one is nonzero, both count and the type range is not consulted: with
// FMaxValue 100 and FMinValue left at 0, 100 passes while -1 and 101 raise.
void TIntegerField::CheckRange(qint64 Value) const
{
    if (FMinValue != 0 || FMaxValue != 0) {
        if (Value < FMinValue || Value > FMaxValue)
            RangeError(this, double(Value), double(FMinValue), double(FMaxValue));
    } else if (Value < FMinRange || Value > FMaxRange) {
        RangeError(this, double(Value), double(FMinRange), double(FMaxRange));
    }
}

// Brings any accepted kind of input to one qint64, tests it and only then builds the stored
// variant. ConvertValue filters out null first, so null never meets the range check.
Variant TIntegerField::ToStoredValue(const Variant& Value) const
{
    qint64 number = 0;
    // Spaces around the digits are ignored, so " 42 " stores 42. There is no branch for blank text
    // here; SetAsStringValue turns that into null before a value gets this far.
    if (Value.IsStr()) {
        if (!TryStrToInt64(Value.AsString().trimmed(), number))
            ConversionError(Value);
    } else if (Value.IsNumeric() || Value.IsBoolean()) {
        // A qint64 ends at 9223372036854775807, so a larger unsigned value has to be refused
        // before AsInt64 is called. Testing afterwards would be too late, because the original
        // magnitude would no longer be available.
        if (Value.VarType() == varUInt64 && Value.AsUInt64() > quint64(std::numeric_limits<qint64>::max()))
            RangeError(this, double(Value.AsUInt64()), double(FMinRange), double(FMaxRange));
        number = Value.AsInt64();
    } else {
        ConversionError(Value);
    }
    // The test sees the full 64-bit number. Without limits of its own, a word field therefore
    // raises for 70000 rather than keeping the low 16 bits, 4464.
    CheckRange(number);
    return MakeValue(number);
}

QString TIntegerField::GetAsString() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? QString() : IntToStr(value.AsInt64());
}

// Null reads as 0, as in the other numeric getters. Callers that must tell null from zero have to
// ask IsNull.
qint32 TIntegerField::GetAsInteger() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? 0 : value.AsInteger();
}

qint64 TIntegerField::GetAsLargeInt() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? 0 : value.AsInt64();
}

// A double holds integers exactly up to 9007199254740992. Beyond that neighbours merge, so
// 9007199254740993 comes back as 9007199254740992; use GetAsLargeInt where every digit matters.
double TIntegerField::GetAsFloat() const
{
    return double(GetAsLargeInt());
}

bool TIntegerField::GetAsBoolean() const
{
    return GetAsLargeInt() != 0;
}

// Blank text means null, not zero. Other text is parsed here so that the error can quote it as
// typed, and the number then goes through SetAsVariant, where ToStoredValue applies the range
// check.
void TIntegerField::SetAsStringValue(const QString& Value)
{
    const QString text = Value.trimmed();
    if (text.isEmpty()) {
        Clear();
        return;
    }
    qint64 number = 0;
    if (!TryStrToInt64(text, number))
        DatabaseErrorFmt(Msg(DBConsts::SInvalidIntegerValue), nullptr, Value, DisplayName());
    SetAsVariant(Variant(static_cast<long long>(number)));
}

void TIntegerField::GetText(QString& Text, bool DisplayText) const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty()) {
        Text.clear();
        return;
    }
    const QString format = FormatFor(DisplayText);
    // Without a format all 64 bits are printed. With one the number passes through double, which
    // limits exact output to magnitudes up to 9007199254740992.
    Text = format.isEmpty() ? IntToStr(value.AsInt64()) : FormatFloat(format, double(value.AsInt64()));
}

// ---- Floats --------------------------------------------------------------------------------

TFloatField::TFloatField(QObject* AOwner) : TFloatField(AOwner, ftFloat, 15) { }

TFloatField::TFloatField(QObject* AOwner, TFieldType Type, int Precision) : TNumericField(AOwner), FPrecision(Precision)
{
    SetDataType(Type);
}

TSingleField::TSingleField(QObject* AOwner) : TFloatField(AOwner, ftSingle, 7) { }
TExtendedField::TExtendedField(QObject* AOwner) : TFloatField(AOwner, ftExtended, 18) { }
TCurrencyField::TCurrencyField(QObject* AOwner) : TFloatField(AOwner, ftCurrency, 15)
{
    SetCurrency(true);
}

void TFloatField::SetCurrency(bool Value)
{
    FCurrency = Value;
    PropertyChanged(false);
}

void TFloatField::SetPrecision(int Value)
{
    // Out-of-range requests are adjusted silently: 1 becomes 2 and 25 becomes 18.
    FPrecision = std::clamp(Value, 2, 18);
    PropertyChanged(false);
}

// Unlike integer fields there is no type range to fall back on, so with both limits at zero no
// test is made. One nonzero limit activates the other as well, including a minimum of 0.
void TFloatField::CheckRange(double Value) const
{
    if ((FMinValue != 0 || FMaxValue != 0) && (Value < FMinValue || Value > FMaxValue))
        RangeError(this, Value, FMinValue, FMaxValue);
}

Variant TFloatField::ToStoredValue(const Variant& Value) const
{
    double number = 0;
    if (Value.IsStr()) {
        if (!TryStrToFloat(Value.AsString().trimmed(), number))
            ConversionError(Value);
    } else if (Value.IsNumeric() || Value.IsDate()) {
        number = Value.AsDouble();
    } else {
        ConversionError(Value);
    }
    CheckRange(number);
    return MakeValue(number);
}

// Rounds to FPrecision significant digits and ignores the display formats. With 15 digits a stored
// 0.30000000000000004 reads "0.3", so the text need not reproduce the stored double bit for bit.
QString TFloatField::GetAsString() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? QString() : FloatToStrF(value.AsDouble(), ffGeneral, FPrecision, 0);
}

double TFloatField::GetAsFloat() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? 0.0 : value.AsDouble();
}

qint32 TFloatField::GetAsInteger() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? 0 : value.AsInteger();
}

qint64 TFloatField::GetAsLargeInt() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? 0 : value.AsInt64();
}

Currency TFloatField::GetAsCurrency() const
{
    return Currency::FromDouble(GetAsFloat());
}

// Blank text clears the field. The limits are not tested here but in ToStoredValue, which
// SetAsVariant reaches through ConvertValue.
void TFloatField::SetAsStringValue(const QString& Value)
{
    const QString text = Value.trimmed();
    if (text.isEmpty()) {
        Clear();
        return;
    }
    double number = 0;
    if (!TryStrToFloat(text, number))
        DatabaseErrorFmt(Msg(DBConsts::SInvalidFloatValue), nullptr, Value, DisplayName());
    SetAsVariant(Variant(number));
}

void TFloatField::GetText(QString& Text, bool DisplayText) const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty()) {
        Text.clear();
        return;
    }
    const double number = value.AsDouble();
    const QString format = FormatFor(DisplayText);
    // An explicit format wins over the currency flag, and plain general notation comes last. In
    // currency style the edit text uses ffFixed, which leaves out the currency symbol so that the
    // user edits just the number.
    if (!format.isEmpty())
        Text = FormatFloat(format, number);
    else if (FCurrency)
        Text = FloatToStrF(number, DisplayText ? ffCurrency : ffFixed, FPrecision, FormatSettings().CurrencyDecimals);
    else
        Text = FloatToStrF(number, ffGeneral, FPrecision, 0);
}

// ---- BCD -----------------------------------------------------------------------------------

TBCDField::TBCDField(QObject* AOwner) : TNumericField(AOwner)
{
    SetDataType(ftBCD);
    // SetSize validates through CheckTypeSize. During this constructor the call already reaches
    // the override of this class, which accepts 4; the base version would raise for anything but
    // 0.
    TField::SetSize(4);
}

void TBCDField::SetCurrency(bool Value)
{
    FCurrency = Value;
    PropertyChanged(false);
}

// Size is the number of decimals. Values are held as Currency, which has four, so a larger scale
// could not be stored.
void TBCDField::CheckTypeSize(int Value) const
{
    if (Value < 0 || Value > 4)
        DatabaseError(Msg(DBConsts::SInvalidFieldSize));
}

// Overflow is tested before the surplus decimals are cut. The order is sound because cutting
// toward zero cannot enlarge a number that has passed.
Variant TBCDField::ToStoredValue(const Variant& Value) const
{
    Currency number;
    if (Value.IsStr()) {
        if (!TryStrToCurr(Value.AsString().trimmed(), number))
            ConversionError(Value);
    } else if (Value.IsNumeric()) {
        number = Value.AsCurrency();
    } else {
        ConversionError(Value);
    }
    const int scale = Size();
    // Precision minus scale is the number of digits left of the decimal point. With Precision 6
    // and Size 2 the bound is 10000: 9999.99 passes and 10000 raises. A Precision of 0 switches
    // the test off.
    if (Precision() > 0 && std::fabs(number.ToDouble()) >= std::pow(10.0, Precision() - scale))
        throw EBcdOverflowException(Msg(DBConsts::SBcdOverflow));
    if (scale < 4) {
        // Truncate toward zero to the column's scale.
        qint64 step = 1;
        // Raw() counts ten-thousandths, so each decimal the column lacks multiplies the step by
        // ten. Size 2 gives a step of 100, Size 0 one of 10000.
        for (int i = scale; i < 4; ++i)
            step *= 10;
        // Integer division drops the remainder and the product restores the scale: 12.3456 is raw
        // 123456, becomes 1234 * 100 = 123400 and reads 12.34. C++ division truncates toward zero,
        // so -12.3456 gives -12.34.
        number = Currency::FromRaw(number.Raw() / step * step);
    }
    return Variant(number);
}

QString TBCDField::GetAsString() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? QString() : CurrToStr(value.AsCurrency());
}

// The float, integer and BCD getters all build on this one, so its zero for null is what they
// return too.
Currency TBCDField::GetAsCurrency() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? Currency() : value.AsCurrency();
}

double TBCDField::GetAsFloat() const
{
    return GetAsCurrency().ToDouble();
}

qint32 TBCDField::GetAsInteger() const
{
    return qint32(GetAsCurrency().Round());
}

qint64 TBCDField::GetAsLargeInt() const
{
    return GetAsCurrency().Round();
}

TBcd TBCDField::GetAsBCD() const
{
    return CurrToBcd(GetAsCurrency());
}

// Only parses. Overflow and scale are handled later in ToStoredValue, so "12.345" typed into a
// field of Size 2 is stored as 12.34.
void TBCDField::SetAsStringValue(const QString& Value)
{
    const QString text = Value.trimmed();
    if (text.isEmpty()) {
        Clear();
        return;
    }
    Currency number;
    if (!TryStrToCurr(text, number))
        DatabaseErrorFmt(Msg(DBConsts::SInvalidFloatValue), nullptr, Value, DisplayName());
    SetAsVariant(Variant(number));
}

void TBCDField::GetText(QString& Text, bool DisplayText) const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty()) {
        Text.clear();
        return;
    }
    const Currency number = value.AsCurrency();
    const QString format = FormatFor(DisplayText);
    // All three branches hand over the Currency itself, with no detour through double in this
    // method.
    if (!format.isEmpty())
        Text = FormatCurr(format, number);
    else if (FCurrency)
        Text = CurrToStrF(number, DisplayText ? ffCurrency : ffFixed, FormatSettings().CurrencyDecimals);
    else
        Text = CurrToStr(number);
}

// ---- FMT BCD -------------------------------------------------------------------------------

TFMTBCDField::TFMTBCDField(QObject* AOwner) : TNumericField(AOwner)
{
    SetDataType(ftFMTBcd);
    // Runs the CheckTypeSize of this class, so the default of eight decimals has to stay within
    // MaxFMTBcdFractionSize.
    TField::SetSize(8);
}

void TFMTBCDField::SetCurrency(bool Value)
{
    FCurrency = Value;
    PropertyChanged(false);
}

void TFMTBCDField::CheckTypeSize(int Value) const
{
    if (Value < 0 || Value > MaxFMTBcdFractionSize)
        DatabaseError(Msg(DBConsts::SInvalidFieldSize));
}

Variant TFMTBCDField::ToStoredValue(const Variant& Value) const
{
    TBcd number;
    if (Value.IsStr()) {
        // The separator is passed explicitly here and in GetAsString, so the field's own text can
        // be read back under the same format settings.
        if (!TryStrToBcd(Value.AsString().trimmed(), number, DecimalSeparator()))
            ConversionError(Value);
    } else if (Value.IsNumeric()) {
        number = Value.AsBcd();
    } else {
        ConversionError(Value);
    }
    // The number of decimals may not exceed the total digits: a Size left at 8 with Precision 5
    // asks for 5 decimals. Zero and fields without a Precision skip the step and keep the number
    // as it was given.
    if (Precision() > 0 && !IsBcdZero(number))
        number = NormalizeBcd(number, Precision(), std::min(Size(), Precision()));
    return Variant(number);
}

// The numeric getters below call this one, so null reaches them as NullBcd() and needs no test of
// their own.
TBcd TFMTBCDField::GetAsBCD() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? NullBcd() : value.AsBcd();
}

QString TFMTBCDField::GetAsString() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? QString() : BcdToStr(value.AsBcd(), DecimalSeparator());
}

double TFMTBCDField::GetAsFloat() const
{
    return BcdToDouble(GetAsBCD());
}

Currency TFMTBCDField::GetAsCurrency() const
{
    return BcdToCurr(GetAsBCD());
}

qint32 TFMTBCDField::GetAsInteger() const
{
    // Converting to 64 bits first leaves room to test the result. 3000000000 raises here, where a
    // direct narrowing would give -1294967296.
    const qint64 value = BcdToInt64(GetAsBCD());
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        RangeError(this, double(value), double(std::numeric_limits<qint32>::min()),
                   double(std::numeric_limits<qint32>::max()));
    return qint32(value);
}

qint64 TFMTBCDField::GetAsLargeInt() const
{
    return BcdToInt64(GetAsBCD());
}

void TFMTBCDField::SetAsStringValue(const QString& Value)
{
    const QString text = Value.trimmed();
    if (text.isEmpty()) {
        Clear();
        return;
    }
    TBcd number;
    if (!TryStrToBcd(text, number, DecimalSeparator()))
        DatabaseErrorFmt(Msg(DBConsts::SInvalidFloatValue), nullptr, Value, DisplayName());
    SetAsVariant(Variant(number));
}

void TFMTBCDField::GetText(QString& Text, bool DisplayText) const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty()) {
        Text.clear();
        return;
    }
    const QString format = FormatFor(DisplayText);
    // Both the format and the currency branch go through double, so digits beyond about 15 can
    // differ from the stored number. The last branch prints the BCD directly and keeps them.
    if (!format.isEmpty())
        Text = FormatFloat(format, BcdToDouble(value.AsBcd()));
    else if (FCurrency)
        Text = FloatToStrF(BcdToDouble(value.AsBcd()), DisplayText ? ffCurrency : ffFixed, 18,
                           FormatSettings().CurrencyDecimals);
    else
        Text = BcdToStr(value.AsBcd(), DecimalSeparator());
}

} // namespace vorlane
