// The driver over any dataset: reading through the provider dataset and writing changed records
// back into it by their keys (here the provider is an editable SQL query on a SQLite file).
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "drivers/DataDriverVo.h"
#include "drivers/DriverTestSupport.h"
#include "platform/db/Fields.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "support/TestSupport.h"

namespace vorlane {
namespace {

// Reads rows from a SQLite query into memory records and writes changed records back through the
// same query. SetUp creates a three-row table and connects the provider to the driver. Fill has to
// run before Rec or Set is used, because it builds the columns and loads the records. Tests then
// edit records, or change the table behind the provider with direct SQL, and call ApplyUpdates or
// RefreshRecord. ServerCodes checks the outcome through a query of its own, so it does not depend
// on the provider's rows.
class DataSetDriver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a database.
        ASSERT_TRUE(FDir.isValid());
        FConnection.SetConnectionString("Provider=SQLite;Data Source=" + FDir.filePath("p.db"));
        FConnection.Open();
        FConnection.Execute("create table part (id integer primary key, code varchar(10), notes text)");
        // The ids are left to SQLite, which numbers the rows 1, 2 and 3. The tests rely on these
        // numbers.
        FConnection.Execute("insert into part (code, notes) values ('a', 'n1'), ('b', 'n2'), ('c', 'n3')");
        FProvider.SetConnection(&FConnection);
        FProvider.SetSQL("select id, code, notes from part order by id");
        FDriver.SetProviderDataSet(&FProvider);
        // Keeps changes pending in the records until ApplyUpdates sends them.
        FData.RecordsList()->SetCachedUpdates(true);
    }
    int Fill()
    {
        // The order matters: the structure is built from the opened reader, and the records need
        // that structure. The -1 sets no batch limit, so all three rows arrive in one call.
        FDriver.GetDataReader();
        FDriver.BuildDataStruct(FData.DataStruct());
        return FDriver.ReadData(&FData, -1);
    }
    TMemoryRecordVo* Rec(int Index) const { return FData.RecordsList()->Rec(Index); }
    int Column(const char* Name) const { return FData.DataStruct()->FieldIndex(Name); }
    void Set(TMemoryRecordVo* R, const char* Name, const Variant& V)
    {
        // A value is written between Edit and Post, which leaves the fetched record usModified.
        R->Edit();
        R->SetDataValue(Column(Name), dvvValueVo, V);
        R->Post();
    }
    QStringList ServerCodes()
    {
        TSQLQuery Query;
        Query.SetConnection(&FConnection);
        // The fixed order lets tests compare whole lists such as "2:B", "3:c".
        Query.SetSQL("select id, code from part order by id");
        Query.Open();
        QStringList Codes;
        for (; !Query.Eof(); Query.Next())
            Codes << Query.FieldByName("id")->AsString() + ":" + Query.FieldByName("code")->AsString();
        return Codes;
    }

    // Members are destroyed in reverse order, so the data and driver go before the provider, the
    // provider before its connection, and the connection before the directory that holds its file.
    QTemporaryDir FDir;
    TSQLConnection FConnection;
    TSQLQuery FProvider;
    TDataSetDriverVo FDriver;
    TMemTableDataVo FData;
};

TEST_F(DataSetDriver, ReadsInBatchesUntilTheProviderEnds)
{
    FDriver.GetDataReader();
    FDriver.BuildDataStruct(FData.DataStruct());
    EXPECT_EQ(FData.DataStruct()->Count(), 3);
    // Three rows in batches of two give 2, then 1, then 0. The end is not reported after the full
    // batch but after the short one.
    EXPECT_EQ(FDriver.ReadData(&FData, 2), 2);
    EXPECT_FALSE(FDriver.ProviderEOF());
    EXPECT_EQ(FDriver.ReadData(&FData, 2), 1);
    EXPECT_TRUE(FDriver.ProviderEOF());
    EXPECT_EQ(FDriver.ReadData(&FData, 2), 0);
    EXPECT_EQ(FData.RecordsList()->Count(), 3);
    EXPECT_EQ(Rec(2)->GetDataValue(Column("code"), dvvValueVo).AsString(), "c");
}

TEST_F(DataSetDriver, WritesChangesBackByKey)
{
    FDriver.SetKeyFields("id");
    ASSERT_EQ(Fill(), 3);
    Set(Rec(1), "code", Variant("B"));
    // The new record gets no id. SQLite assigns one more than the largest present, which is 4
    // whether or not row 1 has been deleted by then.
    TMemoryRecordVo* Added = FData.RecordsList()->NewRecord();
    Added->SetDataValue(Column("code"), dvvValueVo, Variant("d"));
    Added->Post();
    // Index 0 is the row with id 1. One edit, one insert and one delete are now pending, hence the
    // count of 3.
    FData.RecordsList()->DeleteRecord(0);
    EXPECT_EQ(FDriver.ApplyUpdates(&FData), 3);
    EXPECT_EQ(ServerCodes(), (QStringList{"2:B", "3:c", "4:d"}));
    // The provider's values (the server's key) come back into the record.
    EXPECT_EQ(Added->GetDataValue(Column("id"), dvvValueVo).AsInteger(), 4);
}

TEST_F(DataSetDriver, WithoutKeyFieldsLocatesByAllFieldsOfKeyTypesButNotMemos)
{
    ASSERT_EQ(Fill(), 3);
    // notes (a memo) differs from what was read: it takes no part in finding the record.
    FConnection.Execute("update part set notes = 'changed elsewhere' where id = 2");
    // Closing drops the rows read earlier, so the update has to work on rows that include the
    // changed notes. If notes were compared, the row would not be found and the count would not be
    // 1.
    FProvider.Close();
    Set(Rec(1), "code", Variant("B"));
    EXPECT_EQ(FDriver.ApplyUpdates(&FData), 1);
    EXPECT_EQ(ServerCodes()[1], "2:B");
}

TEST_F(DataSetDriver, ARecordThatIsNotFoundIsAnUpdateError)
{
    FDriver.SetKeyFields("id");
    ASSERT_EQ(Fill(), 3);
    FConnection.Execute("delete from part where id = 3");
    // Without this the provider could still hold the deleted row and find it by its key.
    FProvider.Close();
    Set(Rec(2), "code", Variant("C"));
    QString Message;
    FDriver.OnUpdateError = [&](TDataDriverVo*, TMemTableDataVo*, TMemoryRecordVo*, const EDatabaseError& E,
                                TUpdateErrorActionVo& Action) {
        Message = E.Message();
        Action = ueaCountinueSkip;
    };
    // The skipped record is not counted and keeps its change.
    EXPECT_EQ(FDriver.ApplyUpdates(&FData), 0);
    EXPECT_EQ(Message, "Key is not found in ProviderDataSet");
    EXPECT_EQ(Rec(2)->UpdateStatus(), usModified);
}

TEST_F(DataSetDriver, RefreshNeedsKeyFieldsAndTakesTheProviderValues)
{
    ASSERT_EQ(Fill(), 3);
    // A plain try block instead of EXPECT_THROW, so that the message can be compared. FAIL covers
    // the case where nothing is thrown.
    try {
        FDriver.RefreshRecord(Rec(0));
        FAIL() << "refreshed without KeyFields";
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "It is required to set DataDriver.KeyFields to refresh record values");
    }
    FDriver.SetKeyFields("id");
    FConnection.Execute("update part set code = 'fresh' where id = 1");
    // Reopening makes the provider hold "fresh". Its earlier rows still had "a" for this record.
    FProvider.Close();
    FProvider.Open();
    FDriver.RefreshRecord(Rec(0));
    EXPECT_EQ(Rec(0)->GetDataValue(Column("code"), dvvValueVo).AsString(), "fresh");
}

TEST_F(DataSetDriver, ReaderParamsFollowTheMasterRecord)
{
    FProvider.SetSQL("select id, code from part where id = :id");
    test::TStoreFixture Master({{"id", ftInteger}});
    TSQLQuery MasterQuery;
    MasterQuery.SetConnection(&FConnection);
    MasterQuery.SetSQL("select id from part order by id");
    MasterQuery.Open();
    FDriver.SetReaderParamsFromCursor(&MasterQuery);
    EXPECT_EQ(FProvider.ParamByName("id")->AsInteger(), 1);
    // The return value tells whether a parameter changed: the cursor is still on id 1, so nothing
    // did. After Next it is on id 2 and the result is true.
    EXPECT_FALSE(FDriver.RefreshReaderParamsFromCursor(&MasterQuery));
    MasterQuery.Next();
    EXPECT_TRUE(FDriver.RefreshReaderParamsFromCursor(&MasterQuery));
}

TEST(DataDriverLinks, ProviderAndSideParentAreDroppedWhenFreed)
{
    TComponent Owner;
    auto* Driver = new TDataSetDriverVo(&Owner);
    auto* Side = new TComponent(&Owner);
    Side->SetName("Side");
    auto* Provider = new TSQLQuery(&Owner);
    Driver->SetSideParent(Side);
    Driver->SetProviderDataSet(Provider);
    // Both linked objects are freed while the driver lives on. Its getters must then give null,
    // not a dangling pointer.
    delete Side;
    delete Provider;
    EXPECT_EQ(Driver->SideParent(), nullptr);
    EXPECT_EQ(Driver->ProviderDataSet(), nullptr);
}

} // namespace
} // namespace vorlane
