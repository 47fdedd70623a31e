// Text fields (single-byte, wide, GUID), Boolean fields and the field class registry.
#include "platform/core/SysUtils.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"

#include <QUuid>

namespace vorlane {

namespace {

QString Msg(const char* Text)
{
    return QString::fromLatin1(Text);
}

// A constructor has no address, so this template gives each class an ordinary function that
// DefaultFieldClass can return.
template <typename T>
TField* Create(QObject* Owner)
{
    return new T(Owner);
}

} // namespace

// ---- TStringField --------------------------------------------------------------------------

TStringField::TStringField(QObject* AOwner) : TField(AOwner)
{
    SetDataType(ftString);
    // The size has to pass CheckTypeSize, whose override in this class already applies during
    // construction. TWideStringField inherits the 20 and replaces only the data type.
    TField::SetSize(20);
}

TWideStringField::TWideStringField(QObject* AOwner) : TStringField(AOwner)
{
    SetDataType(ftWideString);
}

// Zero is allowed and means no length limit; storing and padding both test for Size() > 0.
void TStringField::CheckTypeSize(int Value) const
{
    if (Value < 0)
        DatabaseError(Msg(DBConsts::SInvalidFieldSize));
}

Variant TStringField::ToStoredValue(const Variant& Value) const
{
    // These kinds have no sensible text form and are refused. Anything else goes through AsString,
    // so the number 42 is stored as "42".
    if (Value.IsBytes() || Value.IsArray() || Value.IsInterface())
        ConversionError(Value);
    // Text of the stored kind that fits is stored as it is, sharing its characters.
    if (Value.VarType() == StringVarType() && (Size() <= 0 || Value.StringView().size() <= Size()))
        return Value;
    // Reached for values of another kind and for text that is too long. The excess is cut without
    // an error: "abcd" in a field of Size 3 becomes "abc". QString counts UTF-16 units, so a
    // character outside the basic plane uses two.
    QString text = Value.AsString();
    // The column holds at most Size characters, as the storage it mirrors does.
    if (Size() > 0 && text.size() > Size())
        text.truncate(Size());
    // Tagging the text with the field's own string kind lets the shortcut above accept it
    // unchanged when it is assigned again.
    return Variant::FromString(text, StringVarType());
}

QString TStringField::GetAsString() const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty())
        return QString();
    QString text = value.AsString();
    // Padding is added on reading, not stored: "AB" in a fixed field of Size 5 reads as "AB" plus
    // three spaces. Null returned earlier, so it is never padded.
    if (FFixedChar && Size() > 0 && text.size() < Size())
        text = text.leftJustified(Size(), QLatin1Char(' '));
    return text;
}

// Starts from GetAsString and has to trim, because fixed fields arrive padded. Null and blank text
// read as 0; the other conversions below follow the same pattern.
qint32 TStringField::GetAsInteger() const
{
    const QString text = GetAsString().trimmed();
    return text.isEmpty() ? 0 : StrToInt(text);
}

qint64 TStringField::GetAsLargeInt() const
{
    const QString text = GetAsString().trimmed();
    return text.isEmpty() ? 0 : StrToInt64(text);
}

double TStringField::GetAsFloat() const
{
    const QString text = GetAsString().trimmed();
    return text.isEmpty() ? 0.0 : StrToFloat(text);
}

TDateTime TStringField::GetAsDateTime() const
{
    const QString text = GetAsString().trimmed();
    return text.isEmpty() ? 0.0 : StrToDateTime(text);
}

// Null, blank and any other leading character read as false, including "1". SetAsBooleanValue
// writes "T" and "F" to match.
bool TStringField::GetAsBoolean() const
{
    const QString text = GetAsString().trimmed();
    if (text.isEmpty())
        return false;
    // The first letter decides, as a one-character flag column reads: T/Y true, F/N false.
    const QChar c = text.at(0).toUpper();
    return c == QLatin1Char('T') || c == QLatin1Char('Y');
}

void TStringField::SetAsIntegerValue(qint32 Value)
{
    SetAsStringValue(IntToStr(Value));
}

void TStringField::SetAsFloatValue(double Value)
{
    SetAsStringValue(FloatToStr(Value));
}

void TStringField::SetAsBooleanValue(bool Value)
{
    SetAsStringValue(Value ? QStringLiteral("T") : QStringLiteral("F"));
}

// ---- TGuidField ----------------------------------------------------------------------------

TGuidField::TGuidField(QObject* AOwner) : TStringField(AOwner)
{
    SetDataType(ftGuid);
    // 38 is 32 hexadecimal digits, four hyphens and two braces, the form ToStoredValue writes.
    TField::SetSize(38);
}

void TGuidField::CheckTypeSize(int Value) const
{
    if (Value != 38)
        DatabaseError(Msg(DBConsts::SInvalidFieldSize));
}

Variant TGuidField::ToStoredValue(const Variant& Value) const
{
    if (!Value.IsStr())
        ConversionError(Value);
    const QString text = Value.AsString().trimmed();
    const QUuid uuid(text);
    // QUuid does not throw on malformed text but yields a null id. That result is accepted just
    // for blank text and for the written-out null GUID; any other text that leads to it was
    // unreadable.
    if (uuid.isNull() && !text.isEmpty() && text != QUuid().toString(QUuid::WithBraces))
        ConversionError(Value);
    // Stores one spelling, upper case in braces, so that equal ids also compare equal as text
    // whichever accepted form was assigned.
    return Variant::FromString(uuid.toString(QUuid::WithBraces).toUpper(), varString);
}

// ---- TBooleanField -------------------------------------------------------------------------

TBooleanField::TBooleanField(QObject* AOwner) : TField(AOwner)
{
    SetDataType(ftBoolean);
    // An empty argument selects the built-in texts, so both are filled before the first read.
    SetDisplayValues(QString());
}

void TBooleanField::SetDisplayValues(const QString& Value)
{
    FDisplayValues = Value;
    if (Value.isEmpty()) {
        FTrueText = QStringLiteral("True");
        FFalseText = QStringLiteral("False");
    } else {
        // Only the first semicolon separates: "Yes;No" gives "Yes" and "No", and "A;B;C" gives "A"
        // and "B;C". Without one, as in "On", the false text is empty and false is shown as a
        // blank.
        const qsizetype sep = Value.indexOf(QLatin1Char(';'));
        FTrueText = sep < 0 ? Value : Value.left(sep);
        FFalseText = sep < 0 ? QString() : Value.mid(sep + 1);
    }
    PropertyChanged(false);
}

// Null returns an empty string and so stays distinct from false, provided the false text is not
// empty. GetAsBoolean merges the two.
QString TBooleanField::GetAsString() const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty())
        return QString();
    return value.AsBoolean() ? FTrueText : FFalseText;
}

bool TBooleanField::GetAsBoolean() const
{
    const Variant value = GetData();
    return !value.IsNullOrEmpty() && value.AsBoolean();
}

qint32 TBooleanField::GetAsInteger() const
{
    return GetAsBoolean() ? 1 : 0;
}

void TBooleanField::SetAsStringValue(const QString& Value)
{
    const QString text = Value.trimmed();
    if (text.isEmpty()) {
        Clear();
        return;
    }
    // A leading part of either text is enough, so "T" and "Fa" work.
    auto matches = [&](const QString& full) {
        // Text longer than the display text cannot match, since left() then returns the whole
        // shorter string. An empty display text is ruled out explicitly.
        return !full.isEmpty() && full.left(text.size()).compare(text, Qt::CaseInsensitive) == 0;
    };
    // True is tried first and wins when both texts share a start: with "On;Off", "O" stores true
    // and "Of" stores false.
    if (matches(FTrueText))
        SetAsBooleanValue(true);
    else if (matches(FFalseText))
        SetAsBooleanValue(false);
    else
        DatabaseErrorFmt(Msg(DBConsts::SInvalidBoolValue), nullptr, Value, DisplayName());
}

// Applies the same matching as SetAsStringValue, so assigning a string variant honours the display
// texts too.
Variant TBooleanField::ToStoredValue(const Variant& Value) const
{
    if (Value.IsStr()) {
        const QString text = Value.AsString().trimmed();
        auto matches = [&](const QString& full) {
            return !full.isEmpty() && full.left(text.size()).compare(text, Qt::CaseInsensitive) == 0;
        };
        if (!text.isEmpty() && matches(FTrueText))
            return Variant(true);
        if (!text.isEmpty() && matches(FFalseText))
            return Variant(false);
        // Text that matches neither is left to the variant's own conversion. A general Exception
        // thrown there is turned into the field's conversion error by ConvertValue.
        return Variant(Value.AsBoolean());
    }
    if (Value.IsBoolean() || Value.IsOrdinal())
        return Variant(Value.AsBoolean());
    ConversionError(Value);
}

// ---- Registry --------------------------------------------------------------------------------

TFieldClass DefaultFieldClass(TFieldType Type)
{
    switch (Type) {
    case ftString:
    case ftFixedChar:
    case ftOraInterval: return &Create<TStringField>;
    case ftWideString:
    case ftFixedWideChar: return &Create<TWideStringField>;
    case ftGuid: return &Create<TGuidField>;
    case ftSmallint: return &Create<TSmallintField>;
    case ftInteger: return &Create<TIntegerField>;
    case ftWord: return &Create<TWordField>;
    case ftLongWord: return &Create<TLongWordField>;
    case ftShortint: return &Create<TShortintField>;
    case ftByte: return &Create<TByteField>;
    case ftAutoInc: return &Create<TAutoIncField>;
    case ftLargeint: return &Create<TLargeintField>;
    case ftBoolean: return &Create<TBooleanField>;
    case ftFloat: return &Create<TFloatField>;
    case ftSingle: return &Create<TSingleField>;
    case ftExtended: return &Create<TExtendedField>;
    case ftCurrency: return &Create<TCurrencyField>;
    case ftBCD: return &Create<TBCDField>;
    case ftFMTBcd: return &Create<TFMTBCDField>;
    case ftDate: return &Create<TDateField>;
    case ftTime: return &Create<TTimeField>;
    case ftDateTime: return &Create<TDateTimeField>;
    case ftTimeStamp:
    case ftOraTimeStamp: return &Create<TSQLTimeStampField>;
    case ftTimeStampOffset: return &Create<TSQLTimeStampOffsetField>;
    case ftBytes: return &Create<TBytesField>;
    case ftVarBytes: return &Create<TVarBytesField>;
    case ftBlob:
    case ftTypedBinary:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftOraBlob: return &Create<TBlobField>;
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob: return &Create<TMemoField>;
    case ftWideMemo: return &Create<TWideMemoField>;
    case ftGraphic: return &Create<TGraphicField>;
    case ftVariant: return &Create<TVariantField>;
    case ftInterface: return &Create<TInterfaceField>;
    case ftIDispatch: return &Create<TIDispatchField>;
    default: return nullptr;
    }
}

} // namespace vorlane
