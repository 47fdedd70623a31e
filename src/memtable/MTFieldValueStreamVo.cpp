// How one value of a column travels in a component stream: binary kinds as a counted run of
// bytes, time stamps as ISO-like text read back by position, FMT BCD as decimal text, Null as
// nil, anything else as the stream's own typed value. What is read is coerced to the column's
// type before the caller sees it.
#include <QtGlobal>
#include <cstdlib>

#include "memtable/MTDataFieldVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FmtBcd.h"
#include "platform/core/Format.h"
#include "platform/core/SqlTimeStamp.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

namespace vorlane {

namespace {

const char* const SInvalidPropertyValue = "Invalid property value";

QByteArray BinaryOf(const Variant& Value)
{
    if (Value.IsNull())
        return QByteArray();
    if (Value.VarType() == varString)
        return Value.StringView().toLatin1();
    return Value.AsBytes();
}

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
    if (TS.TimeZoneHour != 0 || TS.TimeZoneMinute != 0) {
        const int Total = TS.TimeZoneHour * 60 + TS.TimeZoneMinute;
        Text += Format("%s%.2d:%.2d", Total >= 0 ? "+" : "-", std::abs(int(TS.TimeZoneHour)),
                       std::abs(int(TS.TimeZoneMinute)));
    }
    return Text;
}

//! The number in characters From..From+Count-1 (1-based); an empty part is 0.
int TextPart(const QString& Text, int From, int Count)
{
    const QString Part = Text.mid(From - 1, Count);
    if (Part.isEmpty())
        return 0;
    bool Ok = false;
    const int Value = Part.toInt(&Ok);
    if (!Ok)
        throw EReadError(QString::fromLatin1(SInvalidPropertyValue));
    return Value;
}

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
    int OffsetAt = 20;
    if (CharAt(Text, 20) == QLatin1Char('.')) {
        TS.Fractions = quint32(TextPart(Text, 21, 3));
        OffsetAt = 24;
    }
    const QChar Sign = CharAt(Text, OffsetAt);
    if (Sign == QLatin1Char('+') || Sign == QLatin1Char('-')) {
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

} // namespace

void TMTDataFieldVo::WriteDataToWriter(const Variant& Value, TWriter* Writer) const
{
    if (IsBinaryStreamFieldType(DataType())) {
        Writer->WriteBinary(BinaryOf(Value));
        return;
    }
    switch (Value.VarType()) {
    case varNull: Writer->WriteValue(vaNil); return;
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
            Reader->SkipValue();
            throw EReadError(QString::fromLatin1(SInvalidPropertyValue));
        }
        Value = CoerceToVarType(Variant(Reader->ReadBinary()), VarDataType());
        return;
    }
    if (Reader->NextValue() == vaNil) {
        Reader->ReadValue();
        Value = Variant::Null();
        return;
    }
    const Variant Read = Reader->ReadVariant();
    if (Type == ftFMTBcd && Read.IsStr()) {
        Value = Variant(StrToBcd(Read.StringView().toString()));
    } else if (IsTimeStampType(Type) && Read.IsStr()) {
        const TSQLTimeStampOffset TS = ParseSQLTimeStampText(Read.StringView().toString());
        Value = Type == ftTimeStampOffset ? Variant(TS) : Variant(SQLTimeStampOffsetToSQLTimeStamp(TS));
    } else {
        Value = CoerceToVarType(Read, VarDataType());
    }
}

} // namespace vorlane
