// Byte, blob, memo and graphic fields; variant, interface and aggregate fields.
// Binary values are byte arrays; memos keep texts. A value too long for a fixed byte column is
// refused, never cut.
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"

namespace vorlane {

namespace {

// Latin-1 maps each byte to one character, so the message constants must stay within that set. The
// unnamed namespace keeps the helper from clashing with one of the same name in another source.
QString Msg(const char* Text)
{
    return QString::fromLatin1(Text);
}

} // namespace

// ---- TBinaryField --------------------------------------------------------------------------

TBinaryField::TBinaryField(QObject* AOwner, TFieldType Type) : TField(AOwner)
{
    SetDataType(Type);
    // Gives the field a usable length of 16 bytes until the real column size is set.
    TField::SetSize(16);
}

TBytesField::TBytesField(QObject* AOwner) : TBinaryField(AOwner, ftBytes) { }
TVarBytesField::TVarBytesField(QObject* AOwner) : TBinaryField(AOwner, ftVarBytes) { }

void TBinaryField::CheckTypeSize(int Value) const
{
    // A byte column needs at least one byte, so 0 is refused here, while a blob accepts it.
    if (Value < 1)
        DatabaseError(Msg(DBConsts::SInvalidFieldSize));
}

// Takes byte arrays, arrays and texts; numbers, dates and the like raise a conversion error. Texts
// become UTF-8, so the limit counts bytes, not characters: an "é" uses two.
Variant TBinaryField::ToStoredValue(const Variant& Value) const
{
    QByteArray bytes;
    if (Value.IsBytes() || Value.IsArray())
        bytes = Value.AsBytes();
    else if (Value.IsStr())
        bytes = Value.AsString().toUtf8();
    else
        ConversionError(Value);
    // With a Size of 16, 17 bytes raise the error and 16 pass. A Size of 0 switches the limit off.
    if (Size() > 0 && bytes.size() > Size())
        DatabaseErrorFmt(Msg(DBConsts::SFieldOutOfRange), nullptr, DisplayName());
    // Three bytes in an ftBytes column of 16 get 13 zero bytes appended. This must follow the
    // length check, which rules out a negative count.
    if (DataType() == ftBytes && bytes.size() < Size())
        bytes.append(QByteArray(Size() - bytes.size(), '\0'));
    return Variant(bytes);
}

QString TBinaryField::GetAsString() const
{
    const Variant value = GetData();
    return value.IsNullOrEmpty() ? QString() : QString::fromUtf8(value.AsBytes());
}

void TBinaryField::SetAsStringValue(const QString& Value)
{
    // Clearing matters for ftBytes: an empty array would otherwise be filled up to Size with zeros
    // and count as a value.
    if (Value.isEmpty())
        Clear();
    else
        SetAsVariant(Variant(Value.toUtf8()));
}

void TBinaryField::GetText(QString& Text, bool DisplayText) const
{
    Q_UNUSED(DisplayText);
    // Shows the type, not the content, for display and editing alike. mid(2) drops the prefix, so
    // ftBytes appears as (Bytes).
    Text = QStringLiteral("(%1)").arg(FieldTypeName(DataType()).mid(2));
}

// ---- TBlobField ----------------------------------------------------------------------------

TBlobField::TBlobField(QObject* AOwner) : TBlobField(AOwner, ftBlob) { }

TBlobField::TBlobField(QObject* AOwner, TFieldType Type) : TField(AOwner)
{
    SetDataType(Type);
}

TMemoField::TMemoField(QObject* AOwner) : TMemoField(AOwner, ftMemo) { }
TMemoField::TMemoField(QObject* AOwner, TFieldType Type) : TBlobField(AOwner, Type) { }
TWideMemoField::TWideMemoField(QObject* AOwner) : TMemoField(AOwner, ftWideMemo) { }
TGraphicField::TGraphicField(QObject* AOwner) : TBlobField(AOwner, ftGraphic) { }

void TBlobField::SetBlobType(TFieldType Value)
{
    // An open dataset has buffers laid out for the old type, so the change is allowed on an
    // inactive one; a field without a dataset skips the check.
    if (DataSet())
        DataSet()->CheckInactive();
    // A type that is not a blob type is ignored without an error, and the old type stays.
    if (IsBlobFieldType(Value))
        SetDataType(Value);
}

void TBlobField::CheckTypeSize(int Value) const
{
    if (Value < 0)
        DatabaseError(Msg(DBConsts::SInvalidFieldSize));
}

Variant TBlobField::ToStoredValue(const Variant& Value) const
{
    if (StoresText()) {
        if (Value.IsBytes())
            return Variant(QString::fromUtf8(Value.AsBytes()));
        // Arrays and interfaces have no sensible text, so a memo refuses them; numbers and dates
        // go through AsString below.
        if (Value.IsArray() || Value.IsInterface())
            ConversionError(Value);
        return Variant(Value.AsString());
    }
    if (Value.IsBytes() || Value.IsArray())
        return Variant(Value.AsBytes());
    if (Value.IsStr())
        return Variant(Value.AsString().toUtf8());
    // Nothing is returned after this call, so ConversionError has to leave by an exception.
    ConversionError(Value);
}

QByteArray TBlobField::GetAsBytes() const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty())
        return QByteArray();
    // Memo texts are encoded as UTF-8, the encoding ToStoredValue decodes, so bytes and text agree
    // in both directions. Null gives an empty array, which looks the same as an empty value.
    return value.IsStr() ? value.AsString().toUtf8() : value.AsBytes();
}

QString TBlobField::GetAsString() const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty())
        return QString();
    return value.IsStr() ? value.AsString() : QString::fromUtf8(value.AsBytes());
}

void TBlobField::SetAsStringValue(const QString& Value)
{
    if (Value.isEmpty() && !StoresText())
        Clear();
    else
        SetAsVariant(Variant(Value));
}

int TBlobField::BlobSize() const
{
    // Builds the whole byte array to count it, so calling this repeatedly on a large memo is
    // costly. Null counts as 0.
    return int(GetAsBytes().size());
}

void TBlobField::GetText(QString& Text, bool DisplayText) const
{
    Q_UNUSED(DisplayText);
    const QString name = FieldTypeName(DataType()).mid(2);
    // The case of the letters tells whether there is content: (Memo) for null, (MEMO) for a value.
    Text = IsNull() ? QStringLiteral("(%1)").arg(name) : QStringLiteral("(%1)").arg(name.toUpper());
}

void TMemoField::GetText(QString& Text, bool DisplayText) const
{
    if (DisplayText)
        TBlobField::GetText(Text, DisplayText);
    else
        Text = GetAsString();
}

void TBlobField::LoadFromStream(TStream* Stream)
{
    // Rewinds first, so the whole stream is loaded wherever the caller left it.
    Stream->SetPosition(0);
    const QByteArray bytes = Stream->ReadBytes(Stream->Size());
    SetAsVariant(StoresText() ? Variant(QString::fromUtf8(bytes)) : Variant(bytes));
    // Set after the assignment, so a load that fails with an exception leaves the flag as it was.
    FModified = true;
}

void TBlobField::SaveToStream(TStream* Stream) const
{
    // Writes at the current position without rewinding, so several blobs can go into one stream.
    Stream->WriteBytes(GetAsBytes());
}

void TBlobField::LoadFromFile(const QString& FileName)
{
    const QByteArray bytes = ReadFileBytes(FileName);
    SetAsVariant(StoresText() ? Variant(QString::fromUtf8(bytes)) : Variant(bytes));
    FModified = true;
}

void TBlobField::SaveToFile(const QString& FileName) const
{
    // The value is fetched before the file is touched, so an error in reading it cannot leave a
    // half-written file.
    const QByteArray bytes = GetAsBytes();
    SaveToFileSafely(FileName, [&](TStream& Stream) { Stream.WriteBytes(bytes); });
}

// ---- TVariantField -------------------------------------------------------------------------

TVariantField::TVariantField(QObject* AOwner) : TField(AOwner)
{
    SetDataType(ftVariant);
}

QString TVariantField::GetAsString() const
{
    const Variant value = GetData();
    // Rewords a failed conversion as an access error of the field, so the caller meets the same
    // kind of error as with other fields.
    try {
        return VarToStr(value);
    } catch (const Exception&) {
        AccessError(QStringLiteral("String"));
    }
}

TDateTime TVariantField::GetAsDateTime() const
{
    const Variant value = GetData();
    // Null reads as 0 instead of raising; use IsNull to tell it from a real zero date.
    if (value.IsNullOrEmpty())
        return 0;
    try {
        return value.AsDateTime();
    } catch (const Exception&) {
        AccessError(QStringLiteral("DateTime"));
    }
}

bool TVariantField::GetAsBoolean() const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty())
        return false;
    try {
        return value.AsBoolean();
    } catch (const Exception&) {
        AccessError(QStringLiteral("Boolean"));
    }
}

// ---- TInterfaceField -----------------------------------------------------------------------

TInterfaceField::TInterfaceField(QObject* AOwner) : TInterfaceField(AOwner, ftInterface) { }

TInterfaceField::TInterfaceField(QObject* AOwner, TFieldType Type) : TField(AOwner)
{
    SetDataType(Type);
}

TIDispatchField::TIDispatchField(QObject* AOwner) : TInterfaceField(AOwner, ftIDispatch) { }

Variant TInterfaceField::ToStoredValue(const Variant& Value) const
{
    if (!Value.IsInterface())
        ConversionError(Value);
    return Value;
}

IntfPtr<IInterfaceVo> TInterfaceField::AsInterface() const
{
    const Variant value = GetData();
    // Answers an empty pointer when the field holds no interface, so callers test the pointer and
    // need not catch an error.
    return value.IsInterface() ? value.AsInterface() : IntfPtr<IInterfaceVo>();
}

void TInterfaceField::SetAsInterface(const IntfPtr<IInterfaceVo>& Value)
{
    // The variant kind must follow the field type: varDispatch for ftIDispatch, varUnknown
    // otherwise. An empty pointer clears the field.
    if (!Value)
        Clear();
    else
        SetAsVariant(Variant::FromInterface(Value, DataType() == ftIDispatch ? varDispatch : varUnknown));
}

// ---- TAggregateField -----------------------------------------------------------------------

TAggregateField::TAggregateField(QObject* AOwner) : TField(AOwner)
{
    SetDataType(ftFMTBcd);
    SetFieldKind(fkAggregate);
    // Hidden by default, because the value belongs to a group of records and not to a single row.
    SetVisible(false);
}

void TAggregateField::GetText(QString& Text, bool DisplayText) const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty()) {
        Text.clear();
        return;
    }
    // The order decides: on display a DisplayFormat wins over FCurrency. For editing the format is
    // skipped, yet a number with FCurrency set still gets the money format.
    if (value.IsNumeric() && !FDisplayFormat.isEmpty() && DisplayText)
        Text = FormatFloat(FDisplayFormat, value.AsDouble());
    else if (value.IsDate() && !FDisplayFormat.isEmpty() && DisplayText)
        Text = FormatDateTime(FDisplayFormat, value.AsDateTime());
    else if (value.IsNumeric() && FCurrency)
        Text = FloatToStrF(value.AsDouble(), ffCurrency, 15, FormatSettings().CurrencyDecimals);
    else
        Text = VarToStr(value);
}

} // namespace vorlane
