// Master–detail of memory tables on each side: the detail table filtering its own records
// (with an index on the detail fields or one it builds), the driver fetching the master's
// records (reopening on each move), and fetching each master's records once.
#include <gtest/gtest.h>

#include "memtable/MTIndexesVo.h"
#include "memtable/MemTableVoTestSupport.h"
#include "memtable/RecordsViewVo.h"

namespace vorlane::test {
namespace {

//! Lines 1..5 of masters 1, 2, 1, 3, 1.
std::unique_ptr<TMemTableVo> MakeLines()
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("Line"), ftInteger);
    Table->FieldDefs()->Add(QStringLiteral("MasterId"), ftInteger);
    Table->CreateDataSet();
    const int Masters[] = { 1, 2, 1, 3, 1 };
    for (int i = 0; i < 5; ++i)
        Table->AppendRecord({ Variant(i + 1), Variant(Masters[i]) });
    return Table;
}

QList<int> Lines(TCustomMemTableVo* Table)
{
    QList<int> Result;
    for (const Variant& V : Column(Table, QStringLiteral("Line")))
        Result.append(V.AsInteger());
    return Result;
}

struct TMasterDetailFixture
{
    std::unique_ptr<TMemTableVo> Master = MakePeople(3);
    TDataSource Source;
    std::unique_ptr<TMemTableVo> Detail = MakeLines();

    explicit TMasterDetailFixture(bool WithIndex)
    {
        Source.SetDataSet(Master.get());
        if (WithIndex) {
            TMTIndexVo* Index = TMTIndexesVo::ForRecordsList(Detail->MemTableData()->RecordsList())->Add();
            Index->SetFields(QStringLiteral("MasterId"));
            Index->SetActive(true);
        }
        Detail->SetMasterSource(&Source);
        Detail->SetMasterFields(QStringLiteral("Id"));
        Detail->SetDetailFields(QStringLiteral("MasterId"));
    }
};

TEST(MemTableMasterDetail, OnSelfTheDetailShowsTheMastersRecordsWithOrWithoutAnIndex)
{
    for (bool WithIndex : { true, false }) {
        TMasterDetailFixture F(WithIndex);
        EXPECT_TRUE(F.Detail->DetailMode());
        EXPECT_EQ(Lines(F.Detail.get()), (QList<int> { 1, 3, 5 })) << WithIndex;
        F.Master->Next();
        EXPECT_EQ(Lines(F.Detail.get()), (QList<int> { 2 })) << WithIndex;
        F.Master->Last();
        EXPECT_EQ(Lines(F.Detail.get()), (QList<int> { 4 })) << WithIndex;
        // Without an index the table builds one on the detail fields.
        EXPECT_NE(TMTIndexesVo::ForRecordsList(F.Detail->MemTableData()->RecordsList())
                      ->GetIndexForFields(QStringLiteral("MasterId")),
            nullptr);
    }
}

TEST(MemTableMasterDetail, EditsNewRecordsAndOrderFollowTheMaster)
{
    TMasterDetailFixture F(false);
    F.Detail->SetSortOrder(QStringLiteral("Line DESC"));
    EXPECT_EQ(Lines(F.Detail.get()), (QList<int> { 5, 3, 1 }));
    F.Detail->Append();
    F.Detail->FieldByName(QStringLiteral("Line"))->SetAsInteger(6);
    EXPECT_EQ(F.Detail->FieldByName(QStringLiteral("MasterId"))->AsInteger(), 1);
    F.Detail->Post();
    EXPECT_EQ(Lines(F.Detail.get()), (QList<int> { 6, 5, 3, 1 }));
    // A record moved to another master leaves the view.
    ASSERT_TRUE(F.Detail->Locate(QStringLiteral("Line"), Variant(3), {}));
    F.Detail->Edit();
    F.Detail->FieldByName(QStringLiteral("MasterId"))->SetAsInteger(2);
    F.Detail->Post();
    EXPECT_EQ(Lines(F.Detail.get()), (QList<int> { 6, 5, 1 }));
}

TEST(MemTableMasterDetail, AnInactiveMasterOrClearedFieldsShowEveryRecord)
{
    TMasterDetailFixture F(false);
    F.Master->Close();
    EXPECT_FALSE(F.Detail->DetailMode());
    EXPECT_EQ(F.Detail->RecordCount(), 5);
    F.Master->Open();
    EXPECT_EQ(Lines(F.Detail.get()), (QList<int> { 1, 3, 5 }));
    F.Detail->SetDetailFields(QString());
    EXPECT_EQ(F.Detail->RecordCount(), 5);
}

//! Serves two records (Id = the master's Id, Name "M<id>a" / "M<id>b") for the master record
//! its reader parameters were taken from.
class TProviderDriver : public TTestDriver
{
public:
    TProviderDriver()
        : TTestDriver(0)
    {
    }
    int MasterId = 0;
    void SetReaderParamsFromCursor(TDataSet* Master) override
    {
        MasterId = Master->FieldByName(QStringLiteral("Id"))->AsInteger();
        Rows = { { MasterId, QStringLiteral("M%1a").arg(MasterId) },
            { MasterId, QStringLiteral("M%1b").arg(MasterId) } };
        Log << QStringLiteral("params %1").arg(MasterId);
    }
    bool RefreshReaderParamsFromCursor(TDataSet* Master) override
    {
        if (Master->FieldByName(QStringLiteral("Id"))->AsInteger() == MasterId)
            return false;
        SetReaderParamsFromCursor(Master);
        return true;
    }
};

QStringList Names(TCustomMemTableVo* Table)
{
    QStringList Result;
    for (const Variant& V : Column(Table, QStringLiteral("Name")))
        Result << V.AsString();
    return Result;
}

TEST(MemTableMasterDetail, OnProviderTheDriverFetchesTheMastersRecords)
{
    auto Master = MakePeople(3);
    TDataSource Source;
    Source.SetDataSet(Master.get());
    TProviderDriver Driver;
    TMemTableVo Detail;
    Detail.SetFetchAllOnOpen(true);
    Detail.SetDataDriver(&Driver);
    Detail.SetMasterDetailSide(mdsOnProviderVo);
    Detail.SetMasterSource(&Source);
    Detail.SetMasterFields(QStringLiteral("Id"));
    Detail.Open();
    EXPECT_EQ(Names(&Detail), (QStringList { "M1a", "M1b" }));
    Master->Next();
    EXPECT_EQ(Names(&Detail), (QStringList { "M2a", "M2b" }));
    EXPECT_EQ(Driver.Log.filter(QStringLiteral("params")).last(), QStringLiteral("params 2"));
    // Only the master's records are in the store.
    EXPECT_EQ(Detail.MemTableData()->RecordsList()->Count(), 2);
}

TEST(MemTableMasterDetail, OnSelfAfterProviderEachMasterIsFetchedOnce)
{
    auto Master = MakePeople(3);
    TDataSource Source;
    Source.SetDataSet(Master.get());
    TProviderDriver Driver;
    TMemTableVo Detail;
    Detail.SetFetchAllOnOpen(true);
    Detail.SetDataDriver(&Driver);
    Detail.SetMasterDetailSide(mdsOnSelfAfterProviderVo);
    Detail.SetMasterSource(&Source);
    Detail.SetMasterFields(QStringLiteral("Id"));
    Detail.SetDetailFields(QStringLiteral("Id"));
    Detail.Open();
    EXPECT_EQ(Names(&Detail), (QStringList { "M1a", "M1b" }));
    Master->Next();
    EXPECT_EQ(Names(&Detail), (QStringList { "M2a", "M2b" }));
    Master->First();
    EXPECT_EQ(Names(&Detail), (QStringList { "M1a", "M1b" }));
    EXPECT_EQ(Driver.Log.filter(QStringLiteral("params")), (QStringList { "params 1", "params 2" }));
    EXPECT_EQ(Detail.MemTableData()->RecordsList()->Count(), 4);
}

} // namespace
} // namespace vorlane::test
