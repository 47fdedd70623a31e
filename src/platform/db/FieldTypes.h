/*
 * Gives a column's raw variant typed access: a constructor fixes the data type, ToStoredValue
 * brings an incoming value to the kind the field keeps, and the GetAs… and GetText overrides
 * convert the kept value on its way out. Small virtual hooks vary this path: MakeValue sets the
 * width of a number, StringVarType the kind of a text, DefaultFormat the pattern of a date and
 * StoresText whether a blob holds text. A narrow subclass therefore often needs little more than a
 * constructor and one hook. The members declared here hold formats, limits and flags; the value
 * itself is not among them and is fetched through GetData. Constructors that take a TFieldType let
 * a subclass reuse its base under another type.
 */
#pragma once
// The field classes, one per storable type. Each fixes its DataType, the variant kind it stores
// (texts varString/varUString, integers by width, floats varDouble, money varCurrency, BCD
// varFMTBcd, dates varDate, time stamps their own kinds, binary data byte arrays), converts its
// As… accessors, and formats display and edit texts through the foundation's formatting
// (DisplayFormat/EditFormat). DefaultFieldClass maps a field type to the class a dataset creates.
#include <QStringList>

#include "platform/db/Fields.h"

namespace vorlane {

// A forward declaration is enough because the blob methods take the stream by pointer; code that
// calls into a stream includes Streams.h itself.
class TStream;

// ---- Text ----------------------------------------------------------------------------------

class TStringField : public TField
{
    Q_OBJECT
public:
    explicit TStringField(QObject* AOwner = nullptr);
    //! Pad to Size with blanks (fixed-length character columns).
    bool FixedChar() const { return FFixedChar; }
    // Sets the flag and nothing else, so a value already held is not padded by this call.
    void SetFixedChar(bool Value) { FFixedChar = Value; }

protected:
    QString GetAsString() const override;
    qint32 GetAsInteger() const override;
    qint64 GetAsLargeInt() const override;
    double GetAsFloat() const override;
    TDateTime GetAsDateTime() const override;
    bool GetAsBoolean() const override;
    void SetAsIntegerValue(qint32 Value) override;
    void SetAsFloatValue(double Value) override;
    void SetAsBooleanValue(bool Value) override;
    void CheckTypeSize(int Value) const override;
    // The declared size doubles as the default width: a column of 40 characters is 40 wide unless
    // a width is set.
    int DefaultWidth() const override { return Size(); }
    Variant ToStoredValue(const Variant& Value) const override;
    //! The variant string kind this field stores.
    virtual TVarType StringVarType() const { return varString; }

private:
    bool FFixedChar = false;
};

// Differs from TStringField in its constructor and its variant kind; the conversions, the size
// check and the blank padding are inherited, so a change to them there reaches this class too.
class TWideStringField : public TStringField
{
    Q_OBJECT
public:
    explicit TWideStringField(QObject* AOwner = nullptr);

protected:
    TVarType StringVarType() const override { return varUString; }
};

// Replaces both the size check and the stored conversion of TStringField, so changes to those two
// do not carry over to this class. Reading goes through the inherited text accessors, and the
// string kind stays varString.
class TGuidField : public TStringField
{
    Q_OBJECT
public:
    explicit TGuidField(QObject* AOwner = nullptr);

protected:
    void CheckTypeSize(int Value) const override;
    Variant ToStoredValue(const Variant& Value) const override;
};

// ---- Numbers -------------------------------------------------------------------------------

//! Base of the numeric fields: right-aligned, DisplayFormat/EditFormat in FormatFloat syntax.
class TNumericField : public TField
{
    Q_OBJECT
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(QString EditFormat READ EditFormat WRITE SetEditFormat)
public:
    explicit TNumericField(QObject* AOwner = nullptr);
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value);
    const QString& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& Value);
    bool IsValidChar(QChar Ch) const override;

protected:
    //! The format for display or editing: EditFormat falls back to DisplayFormat.
    QString FormatFor(bool DisplayText) const;

private:
    QString FDisplayFormat;
    QString FEditFormat;
};

//! The integer fields up to 32 bits; the type fixes the range, MinValue/MaxValue narrow it.
class TIntegerField : public TNumericField
{
    Q_OBJECT
public:
    explicit TIntegerField(QObject* AOwner = nullptr);
    qint64 MinValue() const { return FMinValue; }
    // Stored as given: it is not compared with MaxValue or with the range of the type here, and
    // the current value is not looked at again.
    void SetMinValue(qint64 Value) { FMinValue = Value; }
    qint64 MaxValue() const { return FMaxValue; }
    void SetMaxValue(qint64 Value) { FMaxValue = Value; }

protected:
    //! For the narrower subclasses.
    TIntegerField(QObject* AOwner, TFieldType Type, qint64 MinRange, qint64 MaxRange);
    QString GetAsString() const override;
    // The narrower subclasses do not override the accessors, so one set of conversions serves the
    // stored widths from 8 to 64 bits.
    qint32 GetAsInteger() const override;
    qint64 GetAsLargeInt() const override;
    double GetAsFloat() const override;
    bool GetAsBoolean() const override;
    void SetAsStringValue(const QString& Value) override;
    void GetText(QString& Text, bool DisplayText) const override;
    Variant ToStoredValue(const Variant& Value) const override;
    //! Raises the range error unless Value lies in the field's range.
    void CheckRange(qint64 Value) const;
    //! The variant that stores Value in this field's width.
    virtual Variant MakeValue(qint64 Value) const { return Variant(qint32(Value)); }

private:
    // The range of the type has no initialiser, so a constructor must set both ends. It is kept
    // apart from FMinValue and FMaxValue, which callers may change while the type's range stays
    // put.
    qint64 FMinRange;
    qint64 FMaxRange;
    qint64 FMinValue = 0;
    qint64 FMaxValue = 0;
};

class TSmallintField : public TIntegerField
{
    Q_OBJECT
public:
    explicit TSmallintField(QObject* AOwner = nullptr);

protected:
    // The cast keeps the low 16 bits, so the value must already lie in range: 40000 would turn
    // into -25536 without an error.
    Variant MakeValue(qint64 Value) const override { return Variant(short(Value)); }
};

class TShortintField : public TIntegerField
{
    Q_OBJECT
public:
    explicit TShortintField(QObject* AOwner = nullptr);

protected:
    // Named as signed char because the sign of plain char depends on the platform. A value out of
    // range wraps here: 200 would become -56.
    Variant MakeValue(qint64 Value) const override { return Variant(static_cast<signed char>(Value)); }
};

class TByteField : public TIntegerField
{
    Q_OBJECT
public:
    explicit TByteField(QObject* AOwner = nullptr);

protected:
    // Holds 0 to 255. The cast itself refuses nothing: 256 would become 0 and -1 would become 255,
    // so the range has to be settled before this call.
    Variant MakeValue(qint64 Value) const override { return Variant(static_cast<unsigned char>(Value)); }
};

class TWordField : public TIntegerField
{
    Q_OBJECT
public:
    explicit TWordField(QObject* AOwner = nullptr);

protected:
    // Holds 0 to 65535; 70000 would come out as 4464, which is why an unchecked value must not get
    // this far.
    Variant MakeValue(qint64 Value) const override { return Variant(static_cast<unsigned short>(Value)); }
};

class TLongWordField : public TIntegerField
{
    Q_OBJECT
public:
    explicit TLongWordField(QObject* AOwner = nullptr);

protected:
    // Needed because the signed cast in the base would turn 4294967295 into -1. With the unsigned
    // kind the upper half of the 32-bit range reads back as it was written.
    Variant MakeValue(qint64 Value) const override { return Variant(unsigned(Value)); }
};

// Has no MakeValue of its own, so a value is kept as a signed 32-bit integer just as in
// TIntegerField; what differs is set in the constructor.
class TAutoIncField : public TIntegerField
{
    Q_OBJECT
public:
    explicit TAutoIncField(QObject* AOwner = nullptr);
};

// Derives from the 32-bit class to share its accessors and range check, which work with qint64
// throughout.
class TLargeintField : public TIntegerField
{
    Q_OBJECT
public:
    explicit TLargeintField(QObject* AOwner = nullptr);

protected:
    // Without this override the 32-bit cast of the base would cut 5000000000 down to 705032704.
    Variant MakeValue(qint64 Value) const override { return Variant(static_cast<long long>(Value)); }
    int DefaultWidth() const override { return 15; }
};

//! Floating-point fields; with Currency set the display uses the money format.
class TFloatField : public TNumericField
{
    Q_OBJECT
public:
    explicit TFloatField(QObject* AOwner = nullptr);
    bool IsCurrency() const { return FCurrency; }
    void SetCurrency(bool Value);
    //! Significant digits of the default text (2..15).
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value);
    double MinValue() const { return FMinValue; }
    // As with the integer limits, the bound is just recorded; setting it does not test the value
    // the field holds now.
    void SetMinValue(double Value) { FMinValue = Value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value) { FMaxValue = Value; }

protected:
    // For subclasses that pass another type and their own number of significant digits.
    TFloatField(QObject* AOwner, TFieldType Type, int Precision);
    QString GetAsString() const override;
    qint32 GetAsInteger() const override;
    qint64 GetAsLargeInt() const override;
    double GetAsFloat() const override;
    Currency GetAsCurrency() const override;
    void SetAsStringValue(const QString& Value) override;
    void GetText(QString& Text, bool DisplayText) const override;
    Variant ToStoredValue(const Variant& Value) const override;
    void CheckRange(double Value) const;
    // The hook where a subclass chooses the stored width; double is the default, and TSingleField
    // narrows it to float.
    virtual Variant MakeValue(double Value) const { return Variant(Value); }

private:
    // Has no initialiser, unlike the other members, so each constructor must end up setting it.
    int FPrecision;
    // There is no second pair for the range of the type as in TIntegerField, so these two are the
    // limits an object keeps.
    double FMinValue = 0;
    double FMaxValue = 0;
    bool FCurrency = false;
};

class TSingleField : public TFloatField
{
    Q_OBJECT
public:
    explicit TSingleField(QObject* AOwner = nullptr);

protected:
    // Rounds to single precision before storing, so the value read back may differ from the one
    // assigned: 16777217 becomes 16777216, and 0.1 read as a double is about 0.10000000149.
    Variant MakeValue(double Value) const override { return Variant(float(Value)); }
};

// Inherits MakeValue unchanged, so the value is kept as a double and gains no digits over
// TFloatField.
class TExtendedField : public TFloatField
{
    Q_OBJECT
public:
    explicit TExtendedField(QObject* AOwner = nullptr);
};

// A floating-point field under another type: it inherits the MakeValue that yields a double.
// Fixed-point storage is the business of TBCDField, which does not derive from this class.
class TCurrencyField : public TFloatField
{
    Q_OBJECT
public:
    explicit TCurrencyField(QObject* AOwner = nullptr);
};

//! Fixed-point decimal kept as Currency (four decimals at most); Size is the scale.
class TBCDField : public TNumericField
{
    Q_OBJECT
public:
    explicit TBCDField(QObject* AOwner = nullptr);
    int Precision() const { return FPrecision; }
    // Recorded without a check against Size, although the digits after the point count towards the
    // total: 12.345 has a precision of 5 and a scale of 3.
    void SetPrecision(int Value) { FPrecision = Value; }
    bool IsCurrency() const { return FCurrency; }
    void SetCurrency(bool Value);

protected:
    QString GetAsString() const override;
    qint32 GetAsInteger() const override;
    qint64 GetAsLargeInt() const override;
    double GetAsFloat() const override;
    Currency GetAsCurrency() const override;
    // Reads the same stored amount as a TBcd, so callers can treat both decimal classes alike; the
    // detour adds no decimals beyond those the Currency value kept.
    TBcd GetAsBCD() const override;
    void SetAsStringValue(const QString& Value) override;
    void GetText(QString& Text, bool DisplayText) const override;
    void CheckTypeSize(int Value) const override;
    Variant ToStoredValue(const Variant& Value) const override;

private:
    int FPrecision = 0;
    bool FCurrency = false;
};

//! Decimal with up to 64 digits (TBcd); Size is the scale, Precision the digits.
class TFMTBCDField : public TNumericField
{
    Q_OBJECT
public:
    explicit TFMTBCDField(QObject* AOwner = nullptr);
    int Precision() const { return FPrecision; }
    // Taken as given: neither the limit of 64 digits nor the scale in Size is compared with it at
    // this point.
    void SetPrecision(int Value) { FPrecision = Value; }
    bool IsCurrency() const { return FCurrency; }
    void SetCurrency(bool Value);

protected:
    QString GetAsString() const override;
    qint32 GetAsInteger() const override;
    qint64 GetAsLargeInt() const override;
    double GetAsFloat() const override;
    // Currency has four decimals, so a value with a larger scale cannot come through this accessor
    // in full; GetAsBCD is the accessor for the whole number.
    Currency GetAsCurrency() const override;
    TBcd GetAsBCD() const override;
    void SetAsStringValue(const QString& Value) override;
    void GetText(QString& Text, bool DisplayText) const override;
    void CheckTypeSize(int Value) const override;
    Variant ToStoredValue(const Variant& Value) const override;

private:
    // Starts at 15 digits, whereas the precision of TBCDField starts at 0.
    int FPrecision = 15;
    bool FCurrency = false;
};

// ---- Booleans ------------------------------------------------------------------------------

class TBooleanField : public TField
{
    Q_OBJECT
    Q_PROPERTY(QString DisplayValues READ DisplayValues WRITE SetDisplayValues)
public:
    explicit TBooleanField(QObject* AOwner = nullptr);
    //! "True text;False text"; an empty half is left empty.
    const QString& DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const QString& Value);

protected:
    QString GetAsString() const override;
    bool GetAsBoolean() const override;
    qint32 GetAsInteger() const override;
    void SetAsStringValue(const QString& Value) override;
    Variant ToStoredValue(const Variant& Value) const override;
    // Five characters hold the longer of the words True and False; the length of custom
    // DisplayValues does not enter into it.
    int DefaultWidth() const override { return 5; }

private:
    QString FDisplayValues;
    // The two halves of FDisplayValues: with "Yes;No" the texts are Yes and No. They have no
    // setters of their own, so that they cannot be changed apart from the property.
    QString FTrueText;
    QString FFalseText;
};

// ---- Dates and times -----------------------------------------------------------------------

class TDateTimeField : public TField
{
    Q_OBJECT
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
public:
    explicit TDateTimeField(QObject* AOwner = nullptr);
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value);
    bool IsValidChar(QChar Ch) const override;

protected:
    // Shared by the date-only and time-only classes. The type passed here also steers parsing and
    // trimming, since both switch on DataType().
    TDateTimeField(QObject* AOwner, TFieldType Type);
    QString GetAsString() const override;
    double GetAsFloat() const override;
    TDateTime GetAsDateTime() const override;
    TSQLTimeStamp GetAsSQLTimeStamp() const override;
    void SetAsStringValue(const QString& Value) override;
    void GetText(QString& Text, bool DisplayText) const override;
    Variant ToStoredValue(const Variant& Value) const override;
    int DefaultWidth() const override { return 18; }
    //! The format used when DisplayFormat is empty (or for editing).
    virtual QString DefaultFormat() const;

private:
    QString FDisplayFormat;
};

// Supplies a format and a width. Dropping the time of day happens in the base's ToStoredValue and
// depends on the type being ftDate, not on this class.
class TDateField : public TDateTimeField
{
    Q_OBJECT
public:
    explicit TDateField(QObject* AOwner = nullptr);

protected:
    QString DefaultFormat() const override;
    int DefaultWidth() const override { return 10; }
};

// Like TDateField, but the type ftTime makes the base keep the fraction of the day and drop the
// date.
class TTimeField : public TDateTimeField
{
    Q_OBJECT
public:
    explicit TTimeField(QObject* AOwner = nullptr);

protected:
    QString DefaultFormat() const override;
    int DefaultWidth() const override { return 10; }
};

// Stands beside TDateTimeField rather than under it because its value stays a TSQLTimeStamp; a
// TDateTime is made from it on request, in GetAsDateTime and for a custom DisplayFormat.
class TSQLTimeStampField : public TField
{
    Q_OBJECT
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
public:
    explicit TSQLTimeStampField(QObject* AOwner = nullptr);
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value);

protected:
    TSQLTimeStampField(QObject* AOwner, TFieldType Type);
    QString GetAsString() const override;
    TDateTime GetAsDateTime() const override;
    TSQLTimeStamp GetAsSQLTimeStamp() const override;
    double GetAsFloat() const override;
    void SetAsStringValue(const QString& Value) override;
    void GetText(QString& Text, bool DisplayText) const override;
    Variant ToStoredValue(const Variant& Value) const override;
    int DefaultWidth() const override { return 22; }

private:
    QString FDisplayFormat;
};

// Overrides the text methods and the stored conversion, since the inherited ones would go through
// a plain time stamp and lose the offset. GetAsSQLTimeStamp and GetAsDateTime are inherited and
// convert the stored value when asked.
class TSQLTimeStampOffsetField : public TSQLTimeStampField
{
    Q_OBJECT
public:
    explicit TSQLTimeStampOffsetField(QObject* AOwner = nullptr);
    // This pair is not virtual and belongs to this class, so a caller that holds a TField pointer
    // has to cast before using it.
    TSQLTimeStampOffset AsSQLTimeStampOffset() const;
    void SetAsSQLTimeStampOffset(const TSQLTimeStampOffset& Value);

protected:
    QString GetAsString() const override;
    void SetAsStringValue(const QString& Value) override;
    void GetText(QString& Text, bool DisplayText) const override;
    Variant ToStoredValue(const Variant& Value) const override;
    int DefaultWidth() const override { return 29; }
};

// ---- Binary data ---------------------------------------------------------------------------

//! Fixed (ftBytes) and variable (ftVarBytes) byte columns of at most Size bytes.
class TBinaryField : public TField
{
    Q_OBJECT
public:
    // The type is a required argument because it decides in ToStoredValue whether short values are
    // filled up to Size.
    explicit TBinaryField(QObject* AOwner, TFieldType Type);

protected:
    QString GetAsString() const override;
    void SetAsStringValue(const QString& Value) override;
    void GetText(QString& Text, bool DisplayText) const override;
    Variant ToStoredValue(const Variant& Value) const override;
    void CheckTypeSize(int Value) const override;
};

// Values shorter than Size are filled with zero bytes, so a stored value has the full length of
// the column.
class TBytesField : public TBinaryField
{
    Q_OBJECT
public:
    explicit TBytesField(QObject* AOwner = nullptr);
};

// Keeps each value at its own length; Size is an upper limit here.
class TVarBytesField : public TBinaryField
{
    Q_OBJECT
public:
    explicit TVarBytesField(QObject* AOwner = nullptr);
};

//! Blob columns: binary blobs, graphics, memos. Values are byte arrays (memos: texts).
class TBlobField : public TField
{
    Q_OBJECT
public:
    explicit TBlobField(QObject* AOwner = nullptr);
    bool IsBlob() const override { return true; }
    // There is no separate member for the blob type, so SetBlobType changes the data type of the
    // field itself.
    TFieldType BlobType() const { return DataType(); }
    void SetBlobType(TFieldType Value);
    //! Bytes of the value (memos: the text's bytes).
    int BlobSize() const;
    bool Modified() const { return FModified; }
    // Both load methods set the flag to true and saving does not reset it, so code that tracks
    // changes has to pass false here.
    void SetModified(bool Value) { FModified = Value; }
    //! The content starts with the 8-byte graphic header some databases store.
    bool GraphicHeader() const { return FGraphicHeader; }
    void SetGraphicHeader(bool Value) { FGraphicHeader = Value; }

    void LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream) const;
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName) const;

protected:
    TBlobField(QObject* AOwner, TFieldType Type);
    QString GetAsString() const override;
    QByteArray GetAsBytes() const override;
    void SetAsStringValue(const QString& Value) override;
    void GetText(QString& Text, bool DisplayText) const override;
    Variant ToStoredValue(const Variant& Value) const override;
    void CheckTypeSize(int Value) const override;
    //! Texts are stored as texts (memos), other blobs as byte arrays.
    virtual bool StoresText() const { return false; }

private:
    bool FModified = false;
    bool FGraphicHeader = false;
};

// Turns the base class to texts through StoresText and shows the real text when editing; loading,
// saving and byte access stay in TBlobField.
class TMemoField : public TBlobField
{
    Q_OBJECT
public:
    explicit TMemoField(QObject* AOwner = nullptr);

protected:
    TMemoField(QObject* AOwner, TFieldType Type);
    // This one answer switches three paths in the base: incoming bytes are decoded to text, loaded
    // data is decoded as well, and an empty string is stored as an empty text instead of clearing
    // the field.
    bool StoresText() const override { return true; }
    void GetText(QString& Text, bool DisplayText) const override;
};

class TWideMemoField : public TMemoField
{
    Q_OBJECT
public:
    explicit TWideMemoField(QObject* AOwner = nullptr);
};

// Leaves StoresText at false, so pictures are kept as plain bytes and no decoding takes place.
class TGraphicField : public TBlobField
{
    Q_OBJECT
public:
    explicit TGraphicField(QObject* AOwner = nullptr);
};

// ---- Other values --------------------------------------------------------------------------

//! Any variant value.
class TVariantField : public TField
{
    Q_OBJECT
public:
    // The class declares no ToStoredValue, as there is no single kind to convert to; the work lies
    // in reading, where the kind is not known beforehand.
    explicit TVariantField(QObject* AOwner = nullptr);

protected:
    QString GetAsString() const override;
    TDateTime GetAsDateTime() const override;
    bool GetAsBoolean() const override;
};

//! Interface values (varUnknown; TIDispatchField varDispatch).
class TInterfaceField : public TField
{
    Q_OBJECT
public:
    explicit TInterfaceField(QObject* AOwner = nullptr);
    IntfPtr<IInterfaceVo> AsInterface() const;
    void SetAsInterface(const IntfPtr<IInterfaceVo>& Value);

protected:
    TInterfaceField(QObject* AOwner, TFieldType Type);
    Variant ToStoredValue(const Variant& Value) const override;
};

class TIDispatchField : public TInterfaceField
{
    Q_OBJECT
public:
    explicit TIDispatchField(QObject* AOwner = nullptr);
};

//! A value computed over many records by the dataset (kind fkAggregate).
class TAggregateField : public TField
{
    Q_OBJECT
public:
    explicit TAggregateField(QObject* AOwner = nullptr);
    const QString& Expression() const { return FExpression; }
    void SetExpression(const QString& Value) { FExpression = Value; }
    bool Active() const { return FActive; }
    void SetActive(bool Value) { FActive = Value; }
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value) { FDisplayFormat = Value; }
    bool IsCurrency() const { return FCurrency; }
    void SetCurrency(bool Value) { FCurrency = Value; }

protected:
    // Chooses the format by the kind of the value found, not by the declared data type, since an
    // aggregate may yield a number or a date.
    void GetText(QString& Text, bool DisplayText) const override;

private:
    QString FExpression;
    QString FDisplayFormat;
    // Off at first; an aggregate has to be switched on with SetActive.
    bool FActive = false;
    bool FCurrency = false;
};

//! The class a dataset creates for a field of Type by default; nullptr for types without one.
TFieldClass DefaultFieldClass(TFieldType Type);

} // namespace vorlane
