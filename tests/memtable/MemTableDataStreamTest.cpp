// The store in a component stream: structure, records and counter survive a round trip; the
// value encoding of time stamps, blobs and Null; malformed record data is refused.
#include <gtest/gtest.h>

#include "MemTableDataTestSupport.h"
#include "platform/core/SqlTimeStamp.h"
#include "platform/core/Streams.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

class MemTableDataStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TMTDataStructVo* S = Source.DataStruct();
        S->BuildDataFieldForDef("Id", ftAutoInc, 0, 0);
        S->BuildDataFieldForDef("Name", ftWideString, 0, 24)->SetDisplayLabel("Full name");
        S->BuildDataFieldForDef("Price", ftBCD, 8, 2);
        S->BuildDataFieldForDef("Stamp", ftTimeStamp, 0, 0);
        S->BuildDataFieldForDef("Picture", ftBlob, 0, 0);
        Source.SetStoreStructInStream(true);
        Source.SetStoreRecordsInStream(true);
    }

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
        Writer.FlushBuffer();
        Stream.SetPosition(0);
        return Stream.ReadBytes(Stream.Size());
    }

    void Load(const QByteArray& Bytes, TMemTableDataVo& Target)
    {
        TMemoryStream Stream;
        Stream.WriteBytes(Bytes);
        Stream.SetPosition(0);
        TReader Reader(&Stream);
        Reader.ReadRootComponent(&Target);
    }

    TMemTableDataVo Source;
};

TEST_F(MemTableDataStreamTest, StructureRecordsAndCounterRoundTrip)
{
    AddRow(Variant("Ann"), VarSQLTimeStampCreate(TSQLTimeStamp{2020, 1, 2, 3, 4, 5, 7}), Variant(QByteArray("\x01\x02", 2)));
    AddRow(Variant::Null(), Variant::Null(), Variant::Null());
    Source.RecordsList()->SetCachedUpdates(true);
    Source.RecordsList()->Rec(0)->Edit();
    Source.RecordsList()->Rec(0)->SetDataValue(1, dvvValueVo, Variant("Bea"));
    Source.RecordsList()->Rec(0)->Post();
    const QByteArray Bytes = Save();
    EXPECT_TRUE(Bytes.contains("2020-01-02T03:04:05.007"));

    TMemTableDataVo Target;
    Load(Bytes, Target);
    TMTDataStructVo* S = Target.DataStruct();
    ASSERT_EQ(S->Count(), 5);
    EXPECT_EQ(S->DataFields(0)->DataType(), ftAutoInc);
    EXPECT_EQ(S->DataFields(1)->DataType(), ftWideString);
    EXPECT_EQ(S->DataFields(1)->Size(), 24);
    EXPECT_EQ(S->DataFields(1)->DisplayLabel(), "Full name");
    EXPECT_EQ(S->DataFields(2)->DataType(), ftBCD);
    EXPECT_EQ(S->DataFields(2)->Size(), 2);
    EXPECT_EQ(qobject_cast<TMTNumericDataFieldVo*>(S->DataFields(2))->Precision(), 8);
    EXPECT_EQ(S->DataFields(2)->Alignment(), taRightJustify);
    EXPECT_EQ(S->DataFields(4)->DataType(), ftBlob);
    EXPECT_EQ(Target.IncFieldIndexes(), std::vector<int>{0});
    EXPECT_EQ(Target.AutoIncrement()->CurValue(), -3);

    TRecordsListVo* L = Target.RecordsList();
    ASSERT_EQ(L->Count(), 2);
    EXPECT_EQ(L->Rec(0)->UpdateStatus(), usUnmodified);  // loaded as fetched data
    EXPECT_TRUE(L->Rec(0)->OldData().empty());
    EXPECT_EQ(L->GetValue(0, 0).AsInteger(), -1);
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
    Source.SetStoreRecordsInStream(false);
    TMemTableDataVo Target;
    Load(Save(), Target);
    EXPECT_EQ(Target.DataStruct()->Count(), 5);
    EXPECT_EQ(Target.RecordsList()->Count(), 0);
}

TEST_F(MemTableDataStreamTest, TimeStampTextsWithAndWithoutFractionOrOffset)
{
    struct Case
    {
        Variant Value;
        const char* Text;
    } Cases[] = {
        {VarSQLTimeStampCreate(TSQLTimeStamp{2020, 1, 2, 3, 4, 5, 0}), "2020-01-02T03:04:05"},
        {VarSQLTimeStampCreate(TSQLTimeStamp{1999, 12, 31, 23, 59, 58, 120}), "1999-12-31T23:59:58.120"},
        {VarSQLTimeStampOffsetCreate(TSQLTimeStampOffset{2020, 1, 2, 3, 4, 5, 7, -5, -30}), "2020-01-02T03:04:05.007-05:30"},
        {VarSQLTimeStampOffsetCreate(TSQLTimeStampOffset{2020, 1, 2, 3, 4, 5, 0, 2, 0}), "2020-01-02T03:04:05+02:00"},
        {VarSQLTimeStampOffsetCreate(TSQLTimeStampOffset{2020, 1, 2, 3, 4, 5, 0, 0, 0}), "2020-01-02T03:04:05"},
    };
    TMemTableDataVo Data;
    TMTDataFieldVo* Field = Data.DataStruct()->BuildDataFieldForDef("S", ftTimeStampOffset, 0, 0);
    for (const Case& C : Cases) {
        TMemoryStream Stream;
        {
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
        EXPECT_EQ(Back.AsSQLTimeStampOffset(), C.Value.AsSQLTimeStampOffset()) << C.Text;
    }
}

TEST_F(MemTableDataStreamTest, UnassignedValuesAndWrongKindsAreRefused)
{
    TMemoryStream Stream;
    TWriter Writer(&Stream);
    try {
        Source.DataStruct()->DataFields(1)->WriteDataToWriter(Variant(), &Writer);
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "\"TMemoryRecordVo.WriteData\" - Invalid variant type - varEmpty");
    }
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
    Source.SetStoreStructInStream(false);
    const QByteArray Records = Save();
    // Read into stores with one column fewer (a value too many) and one more (a value short).
    for (int Columns : {4, 6}) {
        TMemTableDataVo Target;
        for (int i = 0; i < Columns; ++i)
            Target.DataStruct()->BuildDataFieldForDef(QStringLiteral("C%1").arg(i), ftVariant, 0, 0);
        EXPECT_THROW(Load(Records, Target), Exception) << Columns;
        EXPECT_EQ(Target.RecordsList()->Count(), 0) << Columns;
    }
}

} // namespace

TEST_F(MemTableDataStreamTest, RecordsMarkedForDeletionAreNotSaved)
{
    AddRow(Variant("Keep"), Variant::Null(), Variant::Null());
    AddRow(Variant("Gone"), Variant::Null(), Variant::Null());
    Source.RecordsList()->SetCachedUpdates(true);
    Source.RecordsList()->DeleteRecord(1);
    ASSERT_EQ(Source.RecordsList()->Rec(1)->UpdateStatus(), usDeleted);

    TMemTableDataVo Target;
    Load(Save(), Target);
    ASSERT_EQ(Target.RecordsList()->Count(), 1);
    EXPECT_EQ(Target.RecordsList()->GetValue(0, 1).AsString(), "Keep");
}
