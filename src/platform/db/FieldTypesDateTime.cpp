// Date, time and date-time fields (TDateTime values) and the SQL time stamp fields.
#include "platform/core/SysUtils.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"

#include <cmath>

namespace vorlane {

namespace {

QString Msg(const char* Text)
{
    return QString::fromLatin1(Text);
}

} // namespace

// ---- TDateTimeField ------------------------------------------------------------------------

TDateTimeField::TDateTimeField(QObject* AOwner) : TDateTimeField(AOwner, ftDateTime) { }

TDateTimeField::TDateTimeField(QObject* AOwner, TFieldType Type) : TField(AOwner)
{
    SetDataType(Type);
}

TDateField::TDateField(QObject* AOwner) : TDateTimeField(AOwner, ftDate) { }
TTimeField::TTimeField(QObject* AOwner) : TDateTimeField(AOwner, ftTime) { }

void TDateTimeField::SetDisplayFormat(const QString& Value)
{
    FDisplayFormat = Value;
    // Comes after the assignment, so that whoever reacts to the notice reads the new format.
    PropertyChanged(false);
}

bool TDateTimeField::IsValidChar(QChar Ch) const
{
    // Lets through any printable character, since date texts may hold separators or month names;
    // whether the text is a date is decided when it is parsed.
    return !Ch.isNull() && Ch.isPrint();
}

QString TDateTimeField::DefaultFormat() const
{
    // An empty pattern leaves the choice to FormatDateTime; the date and time subclasses name a
    // pattern instead.
    return QString();
}

QString TDateField::DefaultFormat() const
{
    // Read at each call and not kept, so a change in the format settings shows the next time a
    // text is built.
    return FormatSettings().ShortDateFormat;
}

QString TTimeField::DefaultFormat() const
{
    return FormatSettings().LongTimeFormat;
}

Variant TDateTimeField::ToStoredValue(const Variant& Value) const
{
    TDateTime value = 0;
    // Texts are parsed by the column's type, so the same string can be accepted by one class and
    // refused by another; other kinds go through AsDateTime whatever the type.
    if (Value.IsStr()) {
        const QString text = Value.AsString().trimmed();
        bool ok = false;
        switch (DataType()) {
        case ftDate: ok = TryStrToDate(text, value); break;
        case ftTime: ok = TryStrToTime(text, value); break;
        default: ok = TryStrToDateTime(text, value); break;
        }
        if (!ok)
            ConversionError(Value);
    } else if (Value.IsDate() || Value.IsNumeric() || Value.IsSQLTimeStamp() || Value.IsSQLTimeStampOffset()) {
        value = Value.AsDateTime();
    } else {
        ConversionError(Value);
    }
    // A date column keeps no time of day; a time column no date.
    if (DataType() == ftDate)
        value = std::trunc(value);
    else if (DataType() == ftTime)
        value = std::fabs(value - std::trunc(value));
    // For 45000.75 a date column now holds 45000, a time column 0.75 and a date-time column the
    // whole number. For -1.25 the time is 0.25, or 06:00, because the fraction of a TDateTime
    // counts forward from midnight even before day zero; hence the fabs.
    return Variant::FromDateTime(value);
}

TDateTime TDateTimeField::GetAsDateTime() const
{
    const Variant value = GetData();
    // Null reads as 0.0, which is also a valid moment, so callers that must tell them apart ask
    // IsNull.
    return value.IsNullOrEmpty() ? 0.0 : value.AsDateTime();
}

double TDateTimeField::GetAsFloat() const
{
    return GetAsDateTime();
}

TSQLTimeStamp TDateTimeField::GetAsSQLTimeStamp() const
{
    // Goes through the TDateTime, so a null field converts 0 here, whereas TSQLTimeStampField
    // returns NullSQLTimeStamp.
    return DateTimeToSQLTimeStamp(GetAsDateTime());
}

QString TDateTimeField::GetAsString() const
{
    QString text;
    // Asks for the edit text, so a custom DisplayFormat does not alter what the string accessor
    // returns.
    GetText(text, false);
    return text;
}

void TDateTimeField::SetAsStringValue(const QString& Value)
{
    const QString text = Value.trimmed();
    // A text of blanks counts as empty and clears the field.
    if (text.isEmpty()) {
        Clear();
        return;
    }
    TDateTime value = 0;
    bool ok = false;
    // Parsing here rather than leaving it to ToStoredValue lets the error name the field and quote
    // the text as entered.
    switch (DataType()) {
    case ftDate: ok = TryStrToDate(text, value); break;
    case ftTime: ok = TryStrToTime(text, value); break;
    default: ok = TryStrToDateTime(text, value); break;
    }
    if (!ok)
        DatabaseErrorFmt(Msg(DBConsts::SInvalidDateTimeValue), nullptr, Value, DisplayName());
    SetAsVariant(Variant::FromDateTime(value));
}

void TDateTimeField::GetText(QString& Text, bool DisplayText) const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty()) {
        Text.clear();
        return;
    }
    // The custom format applies to display alone; editing falls back to DefaultFormat.
    const QString format = DisplayText && !FDisplayFormat.isEmpty() ? FDisplayFormat : DefaultFormat();
    Text = FormatDateTime(format, value.AsDateTime());
}

// ---- TSQLTimeStampField -------------------------------------------------------------------

TSQLTimeStampField::TSQLTimeStampField(QObject* AOwner) : TSQLTimeStampField(AOwner, ftTimeStamp) { }

TSQLTimeStampField::TSQLTimeStampField(QObject* AOwner, TFieldType Type) : TField(AOwner)
{
    SetDataType(Type);
}

void TSQLTimeStampField::SetDisplayFormat(const QString& Value)
{
    FDisplayFormat = Value;
    PropertyChanged(false);
}

Variant TSQLTimeStampField::ToStoredValue(const Variant& Value) const
{
    if (Value.IsSQLTimeStamp()) {
        // The parts of a time stamp can be set one by one, so an incoming one is checked before it
        // is stored unchanged.
        CheckSqlTimeStamp(Value.AsSQLTimeStamp());
        return Value;
    }
    // Other kinds are converted to a plain time stamp; one with an offset does not keep its offset
    // in this field.
    if (Value.IsStr() || Value.IsDate() || Value.IsNumeric() || Value.IsSQLTimeStampOffset())
        return Variant(Value.AsSQLTimeStamp());
    ConversionError(Value);
}

TSQLTimeStamp TSQLTimeStampField::GetAsSQLTimeStamp() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? NullSQLTimeStamp : value.AsSQLTimeStamp();
}

TDateTime TSQLTimeStampField::GetAsDateTime() const
{
    // A null field takes the same route: NullSQLTimeStamp is what gets converted.
    return SQLTimeStampToDateTime(GetAsSQLTimeStamp());
}

double TSQLTimeStampField::GetAsFloat() const
{
    return GetAsDateTime();
}

QString TSQLTimeStampField::GetAsString() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? QString() : SQLTimeStampToStr(value.AsSQLTimeStamp());
}

void TSQLTimeStampField::SetAsStringValue(const QString& Value)
{
    const QString text = Value.trimmed();
    if (text.isEmpty()) {
        Clear();
        return;
    }
    try {
        SetAsVariant(Variant(StrToSQLTimeStamp(text)));
    } catch (const EConvertError&) {
        // Catches conversion errors alone and raises one that names the field; errors of other
        // kinds pass through.
        DatabaseErrorFmt(Msg(DBConsts::SInvalidDateTimeValue), nullptr, Value, DisplayName());
    }
}

void TSQLTimeStampField::GetText(QString& Text, bool DisplayText) const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty()) {
        Text.clear();
        return;
    }
    // A custom format needs a TDateTime, as FormatDateTime works on that; without one the text is
    // made from the time stamp directly.
    if (DisplayText && !FDisplayFormat.isEmpty())
        Text = FormatDateTime(FDisplayFormat, SQLTimeStampToDateTime(value.AsSQLTimeStamp()));
    else
        Text = SQLTimeStampToStr(value.AsSQLTimeStamp());
}

// ---- TSQLTimeStampOffsetField ---------------------------------------------------------------

TSQLTimeStampOffsetField::TSQLTimeStampOffsetField(QObject* AOwner) : TSQLTimeStampField(AOwner, ftTimeStampOffset) { }

Variant TSQLTimeStampOffsetField::ToStoredValue(const Variant& Value) const
{
    if (Value.IsSQLTimeStampOffset()) {
        // Same check as for plain time stamps, made before the value is stored with its offset
        // intact.
        CheckSqlTimeStamp(Value.AsSQLTimeStampOffset());
        return Value;
    }
    if (Value.IsStr() || Value.IsDate() || Value.IsNumeric() || Value.IsSQLTimeStamp())
        return Variant(Value.AsSQLTimeStampOffset());
    ConversionError(Value);
}

TSQLTimeStampOffset TSQLTimeStampOffsetField::AsSQLTimeStampOffset() const
{
    const Variant value = GetData();
    // Null gives a value-initialised structure instead of an error.
    return value.IsNullOrEmpty() ? TSQLTimeStampOffset{} : value.AsSQLTimeStampOffset();
}

void TSQLTimeStampOffsetField::SetAsSQLTimeStampOffset(const TSQLTimeStampOffset& Value)
{
    // Has no test for an empty value: a zeroed structure is passed on as a value, so call Clear to
    // get null.
    SetAsVariant(Variant(Value));
}

QString TSQLTimeStampOffsetField::GetAsString() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? QString() : SQLTimeStampOffsetToStr(value.AsSQLTimeStampOffset());
}

void TSQLTimeStampOffsetField::SetAsStringValue(const QString& Value)
{
    const QString text = Value.trimmed();
    if (text.isEmpty()) {
        Clear();
        return;
    }
    try {
        // Needs its own parser, because the one in the base class yields a time stamp without an
        // offset.
        SetAsVariant(Variant(StrToSQLTimeStampOffset(text)));
    } catch (const EConvertError&) {
        DatabaseErrorFmt(Msg(DBConsts::SInvalidDateTimeValue), nullptr, Value, DisplayName());
    }
}

void TSQLTimeStampOffsetField::GetText(QString& Text, bool DisplayText) const
{
    Q_UNUSED(DisplayText);
    // Display and edit texts are the same and include the offset; the inherited DisplayFormat
    // plays no part here.
    Text = GetAsString();
}

} // namespace vorlane
