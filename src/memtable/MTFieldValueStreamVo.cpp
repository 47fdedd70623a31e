// How one value of a column travels in a component stream: binary kinds as a counted run of
// bytes, time stamps as ISO-like text read back by position, FMT BCD as decimal text, Null as
// nil, anything else as the stream's own typed value. What is read is coerced to the column's
// type before the caller sees it.
// The same encoding twice: through the component writer and reader one value at a time
// (WriteDataToWriter / ReadDataFromReader), and straight into or out of a memory block for
// whole records lists (TRecordsBlockWriterVo / TRecordsBlockReaderVo). Both share the texts,
// the kind of every value and what a read value becomes, so they cannot drift apart.
#include <QtEndian>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>

#include "memtable/MTDataFieldVo.h"
#include "memtable/RecordsStreamCodecVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FmtBcd.h"
#include "platform/core/Format.h"
#include "platform/core/SqlTimeStamp.h"
#include "platform/streaming/Extended.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/ValueEncoding_p.h"
#include "platform/streaming/Writer.h"

namespace vorlane {

namespace {

// Shared by the time stamp parser and the binary column check, so malformed text and a wrong value
// kind raise the same message.
const char* const SInvalidPropertyValue = "Invalid property value";

// The string branch reverses CoerceToVarType, which turns bytes into a varString one character per
// byte. Null becomes an empty run because a binary column has no nil form: its readers accept only
// vaBinary.
QByteArray BinaryOf(const Variant& Value)
{
    if (Value.IsNull())
        return QByteArray();
    if (Value.VarType() == varString)
        return Value.StringView().toLatin1();
    return Value.AsBytes();
}

// The zero padding is what makes the text readable by position: year at 1, month at 6, day at 9,
// hour at 12, minute at 15, second at 18. Fractions, when not 0, follow a dot at 20 with at least
// three digits, so 7 gives "2024-03-05T14:07:09.007".
QString SQLTimeStampText(quint16 Year, quint16 Month, quint16 Day, quint16 Hour, quint16 Minute, quint16 Second,
                         quint32 Fractions)
{
    if (Fractions == 0)
        return Format("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d", int(Year), int(Month), int(Day), int(Hour), int(Minute),
                      int(Second));
    return Format("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d", int(Year), int(Month), int(Day), int(Hour), int(Minute),
                  int(Second), int(Fractions));
}

QString SQLTimeStampText(const TSQLTimeStamp& TS)
{
    return SQLTimeStampText(quint16(TS.Year), TS.Month, TS.Day, TS.Hour, TS.Minute, TS.Second, TS.Fractions);
}

QString SQLTimeStampOffsetText(const TSQLTimeStampOffset& TS)
{
    QString Text = SQLTimeStampText(quint16(TS.Year), TS.Month, TS.Day, TS.Hour, TS.Minute, TS.Second, TS.Fractions);
    // A zero offset is left out, and the parser reads a missing offset as zero.
    if (TS.TimeZoneHour != 0 || TS.TimeZoneMinute != 0) {
        // The sign comes from the whole offset in minutes because the hour alone can be 0: hour 0
        // and minute -30 give -30 and "-00:30", while hour -5 and minute -30 give -330 and
        // "-05:30".
        const int Total = TS.TimeZoneHour * 60 + TS.TimeZoneMinute;
        Text += Format("%s%.2d:%.2d", Total >= 0 ? "+" : "-", std::abs(int(TS.TimeZoneHour)),
                       std::abs(int(TS.TimeZoneMinute)));
    }
    return Text;
}

//! The number in characters From..From+Count-1 (1-based); an empty part is 0.
int TextPart(const QString& Text, int From, int Count)
{
    // QString::mid answers an empty string past the end, so a text that stops early yields 0 for
    // its later parts: "2024-03-05" reads as midnight. Characters that are present but do not form
    // a number raise EReadError.
    const QString Part = Text.mid(From - 1, Count);
    if (Part.isEmpty())
        return 0;
    bool Ok = false;
    const int Value = Part.toInt(&Ok);
    if (!Ok)
        throw EReadError(QString::fromLatin1(SInvalidPropertyValue));
    return Value;
}

// A position outside the text gives a null character, which matches neither a dot nor a sign, so
// the parser can probe for optional parts without checking the length first.
QChar CharAt(const QString& Text, int Position)
{
    return Position >= 1 && Position <= Text.size() ? Text.at(Position - 1) : QChar();
}

//! Reads the text form written above, by position.
TSQLTimeStampOffset ParseSQLTimeStampText(const QString& Text)
{
    TSQLTimeStampOffset TS;
    TS.Year = qint16(TextPart(Text, 1, 4));
    TS.Month = quint16(TextPart(Text, 6, 2));
    TS.Day = quint16(TextPart(Text, 9, 2));
    TS.Hour = quint16(TextPart(Text, 12, 2));
    TS.Minute = quint16(TextPart(Text, 15, 2));
    TS.Second = quint16(TextPart(Text, 18, 2));
    // The offset sign stands at position 20 when there are no fractions and at 24 after a dot and
    // three digits.
    int OffsetAt = 20;
    if (CharAt(Text, 20) == QLatin1Char('.')) {
        TS.Fractions = quint32(TextPart(Text, 21, 3));
        OffsetAt = 24;
    }
    const QChar Sign = CharAt(Text, OffsetAt);
    if (Sign == QLatin1Char('+') || Sign == QLatin1Char('-')) {
        // The text has one sign for the whole offset, so the factor goes to both parts: "-05:30"
        // becomes hour -5 and minute -30, the pair SQLTimeStampOffsetText started from.
        const int Factor = Sign == QLatin1Char('-') ? -1 : 1;
        TS.TimeZoneHour = qint16(Factor * TextPart(Text, OffsetAt + 1, 2));
        TS.TimeZoneMinute = qint16(Factor * TextPart(Text, OffsetAt + 4, 2));
    }
    CheckSqlTimeStamp(TS);
    return TS;
}

bool IsTimeStampType(TFieldType Type)
{
    return Type == ftTimeStamp || Type == ftOraTimeStamp || Type == ftTimeStampOffset;
}

//! What a value read from the stream (not nil, not of a binary column) becomes in a column of
//! Type stored as VarType.
Variant ColumnValueOfRead(TFieldType Type, TVarType VarType, Variant&& Read)
{
    if (Type == ftFMTBcd && Read.IsStr())
        return Variant(StrToBcd(Read.StringView().toString()));
    if (IsTimeStampType(Type) && Read.IsStr()) {
        // Text is parsed into the form with an offset for all three time stamp types; a column
        // without offsets then gets it through the library conversion.
        const TSQLTimeStampOffset TS = ParseSQLTimeStampText(Read.StringView().toString());
        return Type == ftTimeStampOffset ? Variant(TS) : Variant(SQLTimeStampOffsetToSQLTimeStamp(TS));
    }
    // Values already of the column's type are moved, not copied. Others are coerced, such as a
    // vaInt8 that was read as a signed char but belongs in a varInteger column.
    if (Read.VarType() == VarType)
        return std::move(Read);
    return CoerceToVarType(Read, VarType);
}

bool IsTextVarType(TVarType Type)
{
    return Type == varString || Type == varUString || Type == varOleStr;
}

} // namespace

void TMTDataFieldVo::WriteDataToWriter(const Variant& Value, TWriter* Writer) const
{
    // This test must precede the switch: it depends on the column, not the value, and it sends a
    // Null of a binary column out as an empty run where the switch would write nil.
    if (IsBinaryStreamFieldType(DataType())) {
        Writer->WriteBinary(BinaryOf(Value));
        return;
    }
    switch (Value.VarType()) {
    case varNull: Writer->WriteValue(vaNil); return;
    // Unassigned has no form in the stream, unlike Null, so a record must have its values set or
    // Null before it is written.
    case varEmpty: throw Exception(QStringLiteral("\"TMemoryRecordVo.WriteData\" - Invalid variant type - varEmpty"));
    case varSQLTimeStamp: Writer->WriteString(SQLTimeStampText(Value.AsSQLTimeStamp())); return;
    case varSQLTimeStampOffset: Writer->WriteString(SQLTimeStampOffsetText(Value.AsSQLTimeStampOffset())); return;
    case varFMTBcd: Writer->WriteString(BcdToStr(Value.AsBcd())); return;
    default: Writer->WriteVariant(Value); return;
    }
}

void TMTDataFieldVo::ReadDataFromReader(Variant& Value, TReader* Reader) const
{
    const TFieldType Type = DataType();
    if (IsBinaryStreamFieldType(Type)) {
        if (Reader->NextValue() != vaBinary) {
            // The unexpected value is skipped before the exception is raised, so the reader does
            // not stay in front of it.
            Reader->SkipValue();
            throw EReadError(QString::fromLatin1(SInvalidPropertyValue));
        }
        Value = CoerceToVarType(Variant(Reader->ReadBinary()), VarDataType());
        return;
    }
    if (Reader->NextValue() == vaNil) {
        // NextValue only looks ahead, so the nil marker must be consumed here or the next column
        // would read it again.
        Reader->ReadValue();
        Value = Variant::Null();
        return;
    }
    Value = ColumnValueOfRead(Type, VarDataType(), Reader->ReadVariant());
}

// ---- The block writer: the bytes TWriter writes for each kind ---------------------------------------

// The bytes come from the binary form's own value writers, so a block reads back with TReader.

void TRecordsBlockWriterVo::AppendKind(int Kind)
{
    valueform::PutKind(Grow(1), TValueType(Kind));
}

void TRecordsBlockWriterVo::AppendInteger(qint64 Value)
{
    // The size asked of Grow and the bytes put into it are computed from the same Value, and the
    // two must agree. The other Append functions follow the same pattern.
    valueform::PutInteger(Grow(valueform::IntegerBytes(Value)), Value);
}

void TRecordsBlockWriterVo::AppendBits64(int Kind, double Value)
{
    valueform::PutBits64(Grow(valueform::Bits64Bytes), TValueType(Kind), valueform::DoubleBits(Value));
}

void TRecordsBlockWriterVo::AppendString(QStringView Text)
{
    // The ASCII test is made once and handed to both the size and the writing call, so both settle
    // on the same string form.
    const bool Ascii = valueform::IsAscii(Text);
    valueform::PutString(Grow(valueform::StringBytes(Text, Ascii)), Text, Ascii);
}

void TRecordsBlockWriterVo::AppendBinary(const QByteArray& Bytes)
{
    // Head and contents are reserved in a single Grow, so the position PutBinaryHead returns still
    // has room for all the bytes copied behind it.
    char* P = valueform::PutBinaryHead(Grow(valueform::BinaryHeadBytes + Bytes.size()), Bytes.size());
    if (!Bytes.isEmpty())
        std::memcpy(P, Bytes.constData(), size_t(Bytes.size()));
}

// False means the value has no form here and nothing was appended: each refusal comes before any
// Append call. The caller can therefore write the same value another way at the same place.
bool TRecordsBlockWriterVo::AppendValue(const TRecordsColumnVo& Column, const Variant& Value)
{
    const TVarType Type = Value.VarType();
    if (Column.Binary) {
        // BinaryOf: Null is no bytes, an ANSI string its Latin-1 bytes, the rest its bytes.
        if (Type == varNull)
            AppendBinary(QByteArray());
        else if (Type == varBytes)
            AppendBinary(Value.AsBytes());
        else if (Type == varString)
            AppendBinary(Value.StringView().toLatin1());
        else
            return false;
        return true;
    }
    switch (Type) {
    case varNull: AppendKind(vaNil); return true;
    case varSQLTimeStamp: AppendString(SQLTimeStampText(Value.AsSQLTimeStamp())); return true;
    case varSQLTimeStampOffset: AppendString(SQLTimeStampOffsetText(Value.AsSQLTimeStampOffset())); return true;
    case varFMTBcd: AppendString(BcdToStr(Value.AsBcd())); return true;
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64: AppendInteger(Value.AsInt64()); return true;
    case varUInt64: {
        const quint64 U = Value.AsUInt64();
        // The integer form is signed, so 9223372036854775807 is the last value that can go out
        // this way; one more would turn negative in the cast.
        if (U > quint64(INT64_MAX))
            return false;
        AppendInteger(qint64(U));
        return true;
    }
    case varSingle: valueform::PutSingle(Grow(valueform::SingleBytes), float(Value.AsDouble())); return true;
    case varDouble:
        // The extended format represents each finite double exactly, so widening here and
        // narrowing in ReadRaw gives the same number back.
        valueform::PutExtended(Grow(valueform::ExtendedBytes), static_cast<long double>(Value.AsDouble()));
        return true;
    case varCurrency:
        // The raw scaled integer is written rather than a floating-point value, so no decimals are
        // rounded.
        valueform::PutBits64(Grow(valueform::Bits64Bytes), vaCurrency, quint64(Value.AsCurrency().Raw()));
        return true;
    case varDate: AppendBits64(vaDate, Value.AsDateTime()); return true;
    case varBoolean: AppendKind(Value.AsBoolean() ? vaTrue : vaFalse); return true;
    case varString:
    case varUString:
    case varOleStr: AppendString(Value.StringView()); return true;
    case varBytes: AppendBinary(Value.AsBytes()); return true;
    default: return false; // Empty (an error), arrays and the rest: the general path
    }
}

// ---- The block reader: the values TReader::ReadVariant makes for each kind --------------------------

template <typename T>
bool TRecordsBlockReaderVo::ReadLE(T& Value)
{
    if (!Need(qsizetype(sizeof(T))))
        return false;
    Value = qFromLittleEndian<T>(FBytes.data() + FPos);
    FPos += qsizetype(sizeof(T));
    return true;
}

bool TRecordsBlockReaderVo::ReadCount(qint32& Count, int UnitSize)
{
    // The order of the tests matters: a negative count is refused before it reaches Need. The
    // product is formed in qsizetype, so with 64 bits 2147483647 two-byte units give 4294967294
    // instead of overflowing an int.
    return ReadLE(Count) && Count >= 0 && Need(qsizetype(Count) * UnitSize);
}

// The caller must have checked that a byte is available, since the kind is taken without a Need
// test. FPos is not put back on failure: a false result can leave it behind the kind byte, or
// behind a count already read.
bool TRecordsBlockReaderVo::ReadRaw(Variant& Value, TVarType TextType)
{
    // A text for a text column is made as the column's type at once, as converting it would.
    auto Text = [TextType](QString&& S, TVarType KindType) {
        // For a column that is not text, the string keeps the type of its stream kind, and
        // ColumnValueOfRead parses or converts it afterwards.
        return Variant::FromString(S, IsTextVarType(TextType) ? TextType : KindType);
    };
    const quint8 Kind = quint8(FBytes[FPos++]);
    const char* At = FBytes.data();
    switch (Kind) {
    case vaInt8: {
        qint8 V = 0;
        if (!ReadLE(V))
            return false;
        Value = Variant(static_cast<signed char>(V));
        return true;
    }
    case vaInt16: {
        qint16 V = 0;
        if (!ReadLE(V))
            return false;
        Value = Variant(static_cast<short>(V));
        return true;
    }
    case vaInt32: {
        qint32 V = 0;
        if (!ReadLE(V))
            return false;
        Value = Variant(static_cast<int>(V));
        return true;
    }
    case vaInt64: {
        qint64 V = 0;
        if (!ReadLE(V))
            return false;
        Value = Variant(static_cast<long long>(V));
        return true;
    }
    case vaExtended: {
        if (!Need(10))
            return false;
        quint8 Ext[10];
        std::memcpy(Ext, At + FPos, 10);
        FPos += 10;
        Value = Variant(double(ExtendedToLongDouble(Ext)));
        return true;
    }
    case vaDouble:
    // Both kinds are eight little-endian bytes of a double; only the variant type made from them
    // differs. The bits go through memcpy because the bytes are read as an integer first.
    case vaDate: {
        quint64 Bits = 0;
        if (!ReadLE(Bits))
            return false;
        double D = 0;
        std::memcpy(&D, &Bits, 8);
        Value = Kind == vaDate ? Variant::FromDateTime(D) : Variant(D);
        return true;
    }
    case vaSingle: {
        quint32 Bits = 0;
        if (!ReadLE(Bits))
            return false;
        float F = 0;
        std::memcpy(&F, &Bits, 4);
        Value = Variant(F);
        return true;
    }
    case vaCurrency: {
        qint64 Raw = 0;
        if (!ReadLE(Raw))
            return false;
        Value = Variant(Currency::FromRaw(Raw));
        return true;
    }
    case vaString: {
        // The length is a single byte, so this form holds at most 255 characters; the longer forms
        // below carry a 32-bit count.
        quint8 Size = 0;
        if (!ReadLE(Size) || !Need(Size))
            return false;
        Value = Text(QString::fromLatin1(At + FPos, Size), varString);
        FPos += Size;
        return true;
    }
    case vaLString:
    case vaUTF8String: {
        qint32 Size = 0;
        if (!ReadCount(Size, 1))
            return false;
        Value = Kind == vaLString ? Text(QString::fromLatin1(At + FPos, Size), varString)
                                  : Text(QString::fromUtf8(At + FPos, Size), varUString);
        FPos += Size;
        return true;
    }
    case vaWString: {
        qint32 Size = 0;
        // The count is in UTF-16 units of two bytes, so the check and the advance of FPos both
        // double it: 3 units take 6 bytes.
        if (!ReadCount(Size, 2))
            return false;
        QString Wide(Size, Qt::Uninitialized);
        qFromLittleEndian<quint16>(At + FPos, Size, Wide.data());
        FPos += qsizetype(Size) * 2;
        Value = Text(std::move(Wide), varOleStr);
        return true;
    }
    case vaFalse:
    case vaTrue: Value = Variant(Kind == vaTrue); return true;
    case vaBinary: {
        qint32 Size = 0;
        if (!ReadCount(Size, 1))
            return false;
        Value = Variant(QByteArray(At + FPos, Size));
        FPos += Size;
        return true;
    }
    default: return false; // lists (variant arrays) and the kinds no value has: the general path
    }
}

bool TRecordsBlockReaderVo::ReadValue(const TRecordsColumnVo& Column, Variant& Value)
{
    if (!Need(1))
        return false;
    // The kind is only looked at here, so a non-binary value in a binary column is refused with
    // FPos still in front of it. ReadRaw then reads the same byte again and moves past it.
    const quint8 Kind = quint8(FBytes[FPos]);
    if (Column.Binary) {
        if (Kind != vaBinary)
            return false;
        Variant Read;
        // No text type is given for a binary column: the kind is already known to be vaBinary, so
        // ReadRaw makes a byte array and the coercion below fits it to the column.
        if (!ReadRaw(Read, varEmpty))
            return false;
        Value = Read.VarType() == Column.VarDataType ? std::move(Read) : CoerceToVarType(Read, Column.VarDataType);
        return true;
    }
    if (Kind == vaNil) {
        ++FPos;
        Value = Variant::Null();
        return true;
    }
    Variant Read;
    if (!ReadRaw(Read, Column.VarDataType))
        return false;
    Value = ColumnValueOfRead(Column.DataType, Column.VarDataType, std::move(Read));
    return true;
}

} // namespace vorlane
