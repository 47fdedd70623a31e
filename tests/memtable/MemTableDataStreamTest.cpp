// The store in a component stream: structure, records and counter survive a round trip; the
// value encoding of time stamps, blobs and Null; malformed record data is refused.
#include <gtest/gtest.h>

#include "MemTableDataTestSupport.h"
#include "memtable/RecordsStreamCodecVo.h"
#include "platform/core/Currency.h"
#include "platform/core/FmtBcd.h"
#include "platform/core/SqlTimeStamp.h"
#include "platform/core/Streams.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

// Saves one store as a component into memory bytes and loads them into a second store, so a test
// can compare both sides and also look into the bytes.
class MemTableDataStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order of these calls gives the columns the indexes 0 to 4 that AddRow and the checks
        // use.
        TMTDataStructVo* S = Source.DataStruct();
        S->BuildDataFieldForDef("Id", ftAutoInc, 0, 0);
        S->BuildDataFieldForDef("Name", ftWideString, 0, 24)->SetDisplayLabel("Full name");
        // The last two arguments are precision 8 and size 2, where size is the number of decimals.
        S->BuildDataFieldForDef("Price", ftBCD, 8, 2);
        S->BuildDataFieldForDef("Stamp", ftTimeStamp, 0, 0);
        S->BuildDataFieldForDef("Picture", ftBlob, 0, 0);
        // The two switches are independent: one test turns off the records, another the structure.
        Source.SetStoreStructInStream(true);
        Source.SetStoreRecordsInStream(true);
    }

    // Column 0 is not set here, because it is the auto-increment column and the store's counter
    // fills it. Price is the same 12.5 in all rows.
    TMemoryRecordVo* AddRow(const Variant& Name, const Variant& Stamp, const Variant& Picture)
    {
        TMemoryRecordVo* Rec = Source.RecordsList()->NewRecord();
        Rec->SetDataValue(1, dvvValueVo, Name);
        Rec->SetDataValue(2, dvvValueVo, Variant(Currency::FromDouble(12.5)));
        Rec->SetDataValue(3, dvvValueVo, Stamp);
        Rec->SetDataValue(4, dvvValueVo, Picture);
        Source.RecordsList()->AddRecord(Rec);
        return Rec;
    }

    QByteArray Save()
    {
        TMemoryStream Stream;
        TWriter Writer(&Stream);
        Writer.WriteDescendent(&Source);
        // The writer buffers, so its bytes must be flushed before the stream is rewound and read.
        // Otherwise the result would be cut short or empty.
        Writer.FlushBuffer();
        Stream.SetPosition(0);
        return Stream.ReadBytes(Stream.Size());
    }

    // Reads the bytes into an existing store as the root component. Errors pass through to the
    // caller, which the test on wrong value counts depends on.
    void Load(const QByteArray& Bytes, TMemTableDataVo& Target)
    {
        TMemoryStream Stream;
        Stream.WriteBytes(Bytes);
        // Writing left the position at the end, so the reader would find nothing without this
        // step.
        Stream.SetPosition(0);
        TReader Reader(&Stream);
        Reader.ReadRootComponent(&Target);
    }

    TMemTableDataVo Source;
};

TEST_F(MemTableDataStreamTest, StructureRecordsAndCounterRoundTrip)
{
    // The last member is 7 milliseconds, which must appear in the text as .007 and not as .7.
    AddRow(Variant("Ann"), VarSQLTimeStampCreate(TSQLTimeStamp{2020, 1, 2, 3, 4, 5, 7}),
           Variant(QByteArray("\x01\x02", 2)));
    AddRow(Variant::Null(), Variant::Null(), Variant::Null());
    // Cached updates go on only after the rows were added. The edit below then makes the first
    // record a changed one with an old value, so the load can show that neither the status nor the
    // old value is carried over.
    Source.RecordsList()->SetCachedUpdates(true);
    Source.RecordsList()->Rec(0)->Edit();
    Source.RecordsList()->Rec(0)->SetDataValue(1, dvvValueVo, Variant("Bea"));
    Source.RecordsList()->Rec(0)->Post();
    const QByteArray Bytes = Save();
    // Time stamps are stored as readable text, so the bytes can be searched for it directly.
    EXPECT_TRUE(Bytes.contains("2020-01-02T03:04:05.007"));

    TMemTableDataVo Target;
    Load(Bytes, Target);
    TMTDataStructVo* S = Target.DataStruct();
    // Target had no columns of its own, so all five come from the stream. The assertion guards the
    // indexed checks that follow.
    ASSERT_EQ(S->Count(), 5);
    EXPECT_EQ(S->DataFields(0)->DataType(), ftAutoInc);
    EXPECT_EQ(S->DataFields(1)->DataType(), ftWideString);
    EXPECT_EQ(S->DataFields(1)->Size(), 24);
    EXPECT_EQ(S->DataFields(1)->DisplayLabel(), "Full name");
    EXPECT_EQ(S->DataFields(2)->DataType(), ftBCD);
    EXPECT_EQ(S->DataFields(2)->Size(), 2);
    // Precision is read through the numeric field class, hence the cast. It has to survive next to
    // the size of 2 as a separate value.
    EXPECT_EQ(qobject_cast<TMTNumericDataFieldVo*>(S->DataFields(2))->Precision(), 8);
    EXPECT_EQ(S->DataFields(2)->Alignment(), taRightJustify);
    EXPECT_EQ(S->DataFields(4)->DataType(), ftBlob);
    EXPECT_EQ(Target.IncFieldIndexes(), std::vector<int>{0});
    // The counter runs downwards: the two rows took -1 and -2, so it stands at -3. Restoring it
    // keeps later rows from reusing a loaded key.
    EXPECT_EQ(Target.AutoIncrement()->CurValue(), -3);

    TRecordsListVo* L = Target.RecordsList();
    ASSERT_EQ(L->Count(), 2);
    EXPECT_EQ(L->Rec(0)->UpdateStatus(), usUnmodified); // loaded as fetched data
    EXPECT_TRUE(L->Rec(0)->OldData().empty());
    EXPECT_EQ(L->GetValue(0, 0).AsInteger(), -1);
    // The stream holds the current value from the cached edit, not the fetched "Ann".
    EXPECT_EQ(L->GetValue(0, 1).AsString(), "Bea");
    EXPECT_EQ(L->GetValue(0, 2).AsCurrency(), Currency::FromDouble(12.5));
    EXPECT_EQ(L->GetValue(0, 3).AsSQLTimeStamp(), (TSQLTimeStamp{2020, 1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(L->GetValue(0, 4).AsBytes(), QByteArray("\x01\x02", 2));
    EXPECT_TRUE(L->GetValue(1, 1).IsNull());
    EXPECT_TRUE(L->GetValue(1, 3).IsNull());
    // A Null blob is written as no bytes and comes back as an empty byte array.
    EXPECT_TRUE(L->GetValue(1, 4).IsBytes());
    EXPECT_TRUE(L->GetValue(1, 4).AsBytes().isEmpty());
}

TEST_F(MemTableDataStreamTest, StructureOnlyWhenRecordsAreNotStored)
{
    AddRow(Variant("Ann"), Variant::Null(), Variant::Null());
    // With this switch off the target still gets its five columns, but no rows.
    Source.SetStoreRecordsInStream(false);
    TMemTableDataVo Target;
    Load(Save(), Target);
    EXPECT_EQ(Target.DataStruct()->Count(), 5);
    EXPECT_EQ(Target.RecordsList()->Count(), 0);
}

TEST_F(MemTableDataStreamTest, TimeStampTextsWithAndWithoutFractionOrOffset)
{
    // The cases cover the optional parts of the text. A fraction of 0 is left out, 120 is written
    // as .120, and an offset of 0 gives no suffix. For -05:30 both the hour and the minute member
    // are negative.
    struct Case
    {
        Variant Value;
        const char* Text;
    } Cases[] = {
        {VarSQLTimeStampCreate(TSQLTimeStamp{2020, 1, 2, 3, 4, 5, 0}), "2020-01-02T03:04:05"},
        {VarSQLTimeStampCreate(TSQLTimeStamp{1999, 12, 31, 23, 59, 58, 120}), "1999-12-31T23:59:58.120"},
        {VarSQLTimeStampOffsetCreate(TSQLTimeStampOffset{2020, 1, 2, 3, 4, 5, 7, -5, -30}),
         "2020-01-02T03:04:05.007-05:30"},
        {VarSQLTimeStampOffsetCreate(TSQLTimeStampOffset{2020, 1, 2, 3, 4, 5, 0, 2, 0}), "2020-01-02T03:04:05+02:00"},
        {VarSQLTimeStampOffsetCreate(TSQLTimeStampOffset{2020, 1, 2, 3, 4, 5, 0, 0, 0}), "2020-01-02T03:04:05"},
    };
    TMemTableDataVo Data;
    // One offset column serves all cases, so plain time stamps without an offset pass through it
    // as well.
    TMTDataFieldVo* Field = Data.DataStruct()->BuildDataFieldForDef("S", ftTimeStampOffset, 0, 0);
    for (const Case& C : Cases) {
        TMemoryStream Stream;
        {
            // The inner block ends the writer before the stream is read back.
            TWriter Writer(&Stream);
            Field->WriteDataToWriter(C.Value, &Writer);
            Writer.FlushBuffer();
        }
        Stream.SetPosition(0);
        EXPECT_TRUE(Stream.ReadBytes(Stream.Size()).contains(C.Text)) << C.Text;
        Stream.SetPosition(0);
        TReader Reader(&Stream);
        Variant Back;
        Field->ReadDataFromReader(Back, &Reader);
        // Both sides are converted to the offset form, so a plain time stamp and the value read
        // back are compared on the same terms.
        EXPECT_EQ(Back.AsSQLTimeStampOffset(), C.Value.AsSQLTimeStampOffset()) << C.Text;
    }
}

TEST_F(MemTableDataStreamTest, UnassignedValuesAndWrongKindsAreRefused)
{
    TMemoryStream Stream;
    TWriter Writer(&Stream);
    try {
        // A default Variant is unassigned, which is not the same as Null: Null is written without
        // complaint elsewhere in these tests, while this value must raise.
        Source.DataStruct()->DataFields(1)->WriteDataToWriter(Variant(), &Writer);
        // FAIL leaves the test function when nothing was thrown. It throws no Exception itself, so
        // the handler below cannot swallow it.
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "\"TMemoryRecordVo.WriteData\" - Invalid variant type - varEmpty");
    }
    // A text is put where the Picture column expects binary data, so reading it must fail on the
    // kind of the value.
    Writer.WriteString("not binary");
    Writer.FlushBuffer();
    Stream.SetPosition(0);
    TReader Reader(&Stream);
    Variant Value;
    try {
        Source.DataStruct()->DataFields(4)->ReadDataFromReader(Value, &Reader);
        FAIL();
    } catch (const EReadError& E) {
        EXPECT_EQ(E.Message(), "Invalid property value");
    }
}

TEST_F(MemTableDataStreamTest, ARecordWithTheWrongNumberOfValuesIsRefused)
{
    AddRow(Variant("Ann"), Variant::Null(), Variant::Null());
    // Without the structure in the stream the target keeps the columns built below, so the
    // stream's five values per record can meet a different number of columns.
    Source.SetStoreStructInStream(false);
    const QByteArray Records = Save();
    // Read into stores with one column fewer (a value too many) and one more (a value short).
    for (int Columns : {4, 6}) {
        TMemTableDataVo Target;
        // Variant columns keep the column types out of the matter, so the mismatch in number is
        // what is tested.
        for (int i = 0; i < Columns; ++i)
            Target.DataStruct()->BuildDataFieldForDef(QStringLiteral("C%1").arg(i), ftVariant, 0, 0);
        EXPECT_THROW(Load(Records, Target), Exception) << Columns;
        // The record that failed halfway must not stay in the list.
        EXPECT_EQ(Target.RecordsList()->Count(), 0) << Columns;
    }
}

} // namespace

// The rows are told apart by name: only "Keep" may come back.
TEST_F(MemTableDataStreamTest, RecordsMarkedForDeletionAreNotSaved)
{
    AddRow(Variant("Keep"), Variant::Null(), Variant::Null());
    AddRow(Variant("Gone"), Variant::Null(), Variant::Null());
    // Cached updates must be on before the delete, which then only marks the record. The assertion
    // below confirms that it is still in the list at index 1, so its absence after loading is the
    // work of the save.
    Source.RecordsList()->SetCachedUpdates(true);
    Source.RecordsList()->DeleteRecord(1);
    ASSERT_EQ(Source.RecordsList()->Rec(1)->UpdateStatus(), usDeleted);

    TMemTableDataVo Target;
    Load(Save(), Target);
    ASSERT_EQ(Target.RecordsList()->Count(), 1);
    EXPECT_EQ(Target.RecordsList()->GetValue(0, 1).AsString(), "Keep");
}

// ---- The block codec against the writer and reader, value by value ----------------------------------

namespace {

//! A value of a column of type Type, as it may be stored there.
struct TValueCase
{
    // Names the case in failure messages, since raw bytes would say little.
    const char* What;
    TFieldType Type;
    Variant Value;
};

// Values sit at the edges where the stored form changes. For integers -128 fits in one byte, 128
// needs two and -32769 needs four; for texts the lengths 255 and 256 lie on either side of what a
// one-byte length can hold. Null and unassigned values are included because both codecs must treat
// them alike too.
std::vector<TValueCase> ValueCases()
{
    const QString Ascii255(255, QLatin1Char('a'));
    const QString Ascii256(256, QLatin1Char('b'));
    return {
        {"int8", ftInteger, Variant(-128)},
        {"int16", ftInteger, Variant(128)},
        {"int32", ftInteger, Variant(-32769)},
        {"int32 max", ftInteger, Variant(INT32_MAX)},
        {"int64", ftLargeint, Variant(static_cast<long long>(INT64_MIN))},
        {"smallint", ftSmallint, Variant(short(-3))},
        {"word", ftWord, Variant(65535)},
        {"longword", ftLongWord, Variant(4000000000u)},
        {"float", ftFloat, Variant(0.1)},
        {"float huge", ftFloat, Variant(1.5e300)},
        {"single", ftSingle, Variant(1.25f)},
        {"currency", ftCurrency, Variant(Currency::FromDouble(-12.3456))},
        {"bcd", ftBCD, Variant(Currency::FromDouble(7.5))},
        {"fmt bcd", ftFMTBcd, VarFMTBcdCreate(QStringLiteral("-123456789012345678.25"), 30, 2)},
        {"date", ftDate, VarFromDateTime(36526.0)},
        {"date time", ftDateTime, VarFromDateTime(-700.25)},
        {"true", ftBoolean, Variant(true)},
        {"false", ftBoolean, Variant(false)},
        {"ascii", ftWideString, Variant(QStringLiteral("it's"))},
        {"empty text", ftWideString, Variant(QString())},
        {"wide text", ftWideString, Variant(QStringLiteral("Zoë \u20ac"))},
        {"short string at 255", ftWideString, Variant(Ascii255)},
        {"long string at 256", ftWideString, Variant(Ascii256)},
        {"ansi", ftString, Variant::FromString(QStringLiteral("AB-1"), varString)},
        {"wide memo", ftWideMemo, Variant::FromString(QStringLiteral("a\nb"), varOleStr)},
        {"blob", ftBlob, Variant(QByteArray("\x00\x01\xff", 3))},
        {"blob null", ftBlob, Variant::Null()},
        {"blob from ansi text", ftBlob, Variant::FromString(QStringLiteral("xy"), varString)},
        {"time stamp", ftTimeStamp, VarSQLTimeStampCreate(TSQLTimeStamp{2021, 3, 4, 5, 6, 7, 89})},
        {"time stamp offset", ftTimeStampOffset,
         VarSQLTimeStampOffsetCreate(TSQLTimeStampOffset{2021, 3, 4, 5, 6, 7, 0, 2, 0})},
        {"variant int", ftVariant, Variant(3)},
        {"variant uint64", ftVariant, Variant(quint64(42))},
        {"variant text", ftVariant, Variant(QStringLiteral("x"))},
        {"variant array", ftVariant, VarArrayOf({Variant(1), Variant(QStringLiteral("a"))})},
        {"variant uint64 too big", ftVariant, Variant(quint64(UINT64_MAX))},
        {"null int", ftInteger, Variant::Null()},
        {"null text", ftWideString, Variant::Null()},
        {"unassigned", ftInteger, Variant()},
    };
}

// Adds a new column on each call, named C0, C1 and so on by the current count, so the names in one
// store do not clash. The structure keeps growing during a test, and fields returned earlier stay
// in use.
TMTDataFieldVo* FieldOf(TMemTableDataVo& Data, TFieldType Type)
{
    TMTDataStructVo* Struct = Data.DataStruct();
    // Text columns get 300 so that the 256-character case fits. For the two BCD types the size is
    // the number of decimals, 2 or 4, and types without a size get 0.
    const int Size = Type == ftBCD ? 2 : Type == ftFMTBcd ? 4 : Type == ftWideString || Type == ftString ? 300 : 0;
    return Struct->BuildDataFieldForDef(QStringLiteral("C%1").arg(Struct->Count()), Type, Type == ftFMTBcd ? 30 : 0,
                                        Size);
}

TRecordsColumnVo ColumnOf(const TMTDataFieldVo* Field)
{
    // The column list is built anew on each call, because FieldOf may have added columns since the
    // last one. The field's index picks its entry.
    return RecordsColumns(*Field->DataStruct())[std::size_t(Field->Index())];
}

//! The bytes Write puts on a stream, or the error it raises.
template <typename F>
QByteArray BytesOrError(F&& Write, QString& Error)
{
    TMemoryStream Stream;
    try {
        // The writer is destroyed at the end of the try block, which brings buffered bytes to the
        // stream before ToBytes reads them. That is why callers need not flush it.
        TWriter Writer(&Stream);
        Write(Writer);
    } catch (const Exception& E) {
        // Bytes written before the error are dropped. Two failing writes are thus compared by
        // their messages alone, both with empty bytes.
        Error = E.Message();
        return QByteArray();
    }
    return Stream.ToBytes();
}

// Keeps two kinds of refusal apart: Declined is a quiet no from the block reader, Error the
// message of an exception. Value counts only when neither is set.
struct TReadOutcome
{
    bool Declined = false;
    QString Error;
    Variant Value;
};

// The reference path through TReader. It never sets Declined, because the reader can refuse only
// by raising.
TReadOutcome ReadGeneral(const TMTDataFieldVo& Field, const QByteArray& Bytes)
{
    TReadOutcome Out;
    try {
        TBytesStream Stream(Bytes);
        TReader Reader(&Stream);
        Field.ReadDataFromReader(Out.Value, &Reader);
    } catch (const Exception& E) {
        Out.Error = E.Message();
    }
    return Out;
}

TReadOutcome ReadBlock(const TMTDataFieldVo& Field, const QByteArray& Bytes)
{
    TReadOutcome Out;
    try {
        TRecordsBlockReaderVo Reader(Bytes);
        // Bytes left over after the value count as declined too, so a value decoded from only part
        // of its bytes cannot pass. AtEnd is asked only when ReadValue succeeded.
        Out.Declined = !Reader.ReadValue(ColumnOf(&Field), Out.Value) || !Reader.AtEnd();
    } catch (const Exception& E) {
        Out.Error = E.Message();
    }
    return Out;
}

} // namespace

TEST(RecordsBlockCodec, WritesTheBytesOrTheErrorOfTheWriter)
{
    TMemTableDataVo Data;
    for (const TValueCase& C : ValueCases()) {
        const TMTDataFieldVo* Field = FieldOf(Data, C.Type);
        // Both start empty, so two writes without an error compare equal below.
        QString GeneralError, BlockError;
        const QByteArray General = BytesOrError([&](TWriter& W) { Field->WriteDataToWriter(C.Value, &W); },
                                                GeneralError);
        const QByteArray Block = BytesOrError(
            [&](TWriter& W) {
                TRecordsBlockWriterVo Out(W);
                Out.WriteValue(ColumnOf(Field), C.Value);
                // The block writer has its own buffer, which must be handed to W while W still
                // exists.
                Out.Flush();
            },
            BlockError);
        // Hex text makes differing bytes readable in the failure message, including zero bytes.
        EXPECT_EQ(Block.toHex().toStdString(), General.toHex().toStdString()) << C.What;
        EXPECT_EQ(BlockError, GeneralError) << C.What;
    }
}

TEST(RecordsBlockCodec, ReadsWhatTheReaderReadsOrDeclines)
{
    // Each value written for its column, read into its own column and into columns of other
    // types: the block reader gives the reader's value, or declines or raises where it raises.
    const TFieldType ReadAs[] = {ftInteger, ftLargeint, ftSmallint, ftFloat, ftCurrency,  ftWideString,
                                 ftString,  ftDate,     ftBoolean,  ftBlob,  ftTimeStamp, ftVariant};
    TMemTableDataVo Data;
    // Counts the values that were really compared, since a block reader that declined everything
    // would have nothing to compare.
    int Decoded = 0;
    for (const TValueCase& C : ValueCases()) {
        const TMTDataFieldVo* Written = FieldOf(Data, C.Type);
        QString Error;
        const QByteArray Bytes = BytesOrError([&](TWriter& W) { Written->WriteDataToWriter(C.Value, &W); }, Error);
        // Values the writer itself refuses, such as the unassigned one, leave no bytes to read.
        // Their errors are compared in the test above.
        if (!Error.isEmpty())
            continue;
        // The column the value was written for comes first, followed by one for each of the twelve
        // types in ReadAs, so each value is read 13 times.
        std::vector<const TMTDataFieldVo*> Readers{Written};
        for (TFieldType Type : ReadAs)
            Readers.push_back(FieldOf(Data, Type));
        for (const TMTDataFieldVo* Field : Readers) {
            const QString What =
                QStringLiteral("%1 read as type %2").arg(QLatin1String(C.What)).arg(int(Field->DataType()));
            const TReadOutcome General = ReadGeneral(*Field, Bytes);
            const TReadOutcome Block = ReadBlock(*Field, Bytes);
            // Where the reader raises, the block reader may either decline or raise, and the
            // messages need not match. There is no value to compare, so the loop moves on.
            if (!General.Error.isEmpty()) {
                EXPECT_TRUE(Block.Declined || !Block.Error.isEmpty()) << What.toStdString();
                continue;
            }
            // Only variant arrays are left to the reader.
            EXPECT_EQ(Block.Declined, C.Value.IsArray() && !C.Value.IsBytes()) << What.toStdString();
            // A declined array is the expected outcome here, and it has no block value to check.
            if (Block.Declined)
                continue;
            // A block reader that raises where the reader succeeds would be a difference, so an
            // error fails the test at this point.
            EXPECT_TRUE(Block.Error.isEmpty()) << What.toStdString() << ": " << Block.Error.toStdString();
            EXPECT_TRUE(SameStored(Block.Value, General.Value))
                << What.toStdString() << ": " << Block.Value.AsString().toStdString();
            ++Decoded;
        }
    }
    // Keeps the test from passing with few or no values compared.
    EXPECT_GT(Decoded, 200);
}

TEST(RecordsBlockCodec, DeclinesMalformedBytesWithoutReadingPastThem)
{
    TMemTableDataVo Data;
    // Both columns are made once and shared by the cases, since only the bytes vary.
    const TMTDataFieldVo* Text = FieldOf(Data, ftWideString);
    const TMTDataFieldVo* Number = FieldOf(Data, ftInteger);
    // The lengths are given explicitly because the data may contain zero bytes. Literals are split
    // before letters such as "abc" because these are hex digits and would otherwise be taken into
    // the escape in front of them.
    struct Case
    {
        const char* What;
        const TMTDataFieldVo* Field;
        QByteArray Bytes;
    } Cases[] = {
        {"nothing", Number, QByteArray()},
        {"an unknown kind", Number, QByteArray("\x7f", 1)},
        {"an int16 cut short", Number, QByteArray("\x03\x01", 2)},
        {"a string longer than the bytes", Text,
         QByteArray("\x06\x05"
                    "abc",
                    5)},
        {"a negative long string", Text, QByteArray("\x0c\xff\xff\xff\xff", 5)},
        {"a wide string longer than the bytes", Text,
         QByteArray("\x12\x03\x00\x00\x00"
                    "a\x00",
                    7)},
        {"an identifier", Text,
         QByteArray("\x07\x01"
                    "x",
                    3)},
    };
    for (const Case& C : Cases) {
        const TReadOutcome Block = ReadBlock(*C.Field, C.Bytes);
        // Declining is required here, not raising, which sets Error and leaves Declined false.
        EXPECT_TRUE(Block.Declined) << C.What;
        // The reader must raise on the same bytes, so a caller that falls back to it after a
        // decline still gets an error and not a made-up value.
        EXPECT_FALSE(ReadGeneral(*C.Field, C.Bytes).Error.isEmpty()) << C.What;
    }
}
