// Master–detail of memory tables on each side: the detail table filtering its own records
// (with an index on the detail fields or one it builds), the driver fetching the master's
// records (reopening on each move), and fetching each master's records once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "memtable/MTIndexesVo.h"
#include "memtable/MemTableVoTestSupport.h"
#include "memtable/RecordsViewVo.h"
#include "platform/db/FieldTypes.h"

namespace vorlane::test {
namespace {

//! Lines 1..5 of masters 1, 2, 1, 3, 1.
std::unique_ptr<TMemTableVo> MakeLines()
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("Line"), ftInteger);
    Table->FieldDefs()->Add(QStringLiteral("MasterId"), ftInteger);
    Table->CreateDataSet();
    const int Masters[] = {1, 2, 1, 3, 1};
    for (int i = 0; i < 5; ++i)
        Table->AppendRecord({Variant(i + 1), Variant(Masters[i])});
    return Table;
}

// The values come in the order the table shows its rows, so comparing the result checks the order
// as well as which lines are there.
QList<int> Lines(TCustomMemTableVo* Table)
{
    QList<int> Result;
    for (const Variant& V : Column(Table, QStringLiteral("Line")))
        Result.append(V.AsInteger());
    return Result;
}

// The members are destroyed in reverse order: the detail goes before the data source it points to,
// and the source before the master table. Keep that order when adding members.
struct TMasterDetailFixture
{
    std::unique_ptr<TMemTableVo> Master = MakePeople(3);
    TDataSource Source;
    std::unique_ptr<TMemTableVo> Detail = MakeLines();

    explicit TMasterDetailFixture(bool WithIndex)
    {
        Source.SetDataSet(Master.get());
        // The index is made active before the link is set up, so the detail finds it ready when it
        // first has to select records. With false no index is made here and the detail has to
        // provide its own.
        if (WithIndex) {
            TMTIndexVo* Index = TMTIndexesVo::ForRecordsList(Detail->MemTableData()->RecordsList())->Add();
            Index->SetFields(QStringLiteral("MasterId"));
            Index->SetActive(true);
        }
        // The link needs the source and both field lists: Id of the master's current record is
        // matched with MasterId of the detail. Clearing the detail fields is enough to end it, as
        // a later test shows.
        Detail->SetMasterSource(&Source);
        Detail->SetMasterFields(QStringLiteral("Id"));
        Detail->SetDetailFields(QStringLiteral("MasterId"));
    }
};

TEST(MemTableMasterDetail, OnSelfTheDetailShowsTheMastersRecordsWithOrWithoutAnIndex)
{
    // Both ways of getting the index must show the same rows. WithIndex is printed on failure to
    // tell which of the two runs broke.
    for (bool WithIndex : {true, false}) {
        TMasterDetailFixture F(WithIndex);
        EXPECT_TRUE(F.Detail->DetailMode());
        EXPECT_EQ(Lines(F.Detail.get()), (QList<int>{1, 3, 5})) << WithIndex;
        F.Master->Next();
        EXPECT_EQ(Lines(F.Detail.get()), (QList<int>{2})) << WithIndex;
        F.Master->Last();
        EXPECT_EQ(Lines(F.Detail.get()), (QList<int>{4})) << WithIndex;
        // Without an index the table builds one on the detail fields.
        EXPECT_NE(TMTIndexesVo::ForRecordsList(F.Detail->MemTableData()->RecordsList())
                      ->GetIndexForFields(QStringLiteral("MasterId")),
                  nullptr);
    }
}

// Without an order the detail rows keep the store order, also after a record was moved and the
// master went away and came back.
TEST(MemTableMasterDetail, AnUnsortedDetailKeepsTheStoreOrderAcrossMasterMoves)
{
    for (bool WithIndex : {true, false}) {
        TMasterDetailFixture F(WithIndex);
        F.Detail->Last();
        ASSERT_TRUE(F.Detail->MoveRecord(2, 0, 0, false));
        EXPECT_EQ(Lines(F.Detail.get()), (QList<int>{5, 1, 3})) << WithIndex;
        // Going to master 2 and back makes the detail select master 1's rows anew. Rows collected
        // by line number, and not by their place in the store, would come back as 1, 3, 5.
        F.Master->Next();
        EXPECT_EQ(Lines(F.Detail.get()), (QList<int>{2})) << WithIndex;
        F.Master->First();
        EXPECT_EQ(Lines(F.Detail.get()), (QList<int>{5, 1, 3})) << WithIndex;
        // A refresh selects the rows again without a master move, and the moved line must keep its
        // place there too.
        F.Detail->Refresh();
        EXPECT_EQ(Lines(F.Detail.get()), (QList<int>{5, 1, 3})) << WithIndex;
    }
}

TEST(MemTableMasterDetail, EditsNewRecordsAndOrderFollowTheMaster)
{
    TMasterDetailFixture F(false);
    // With a descending order, a new line with the highest number belongs at the top, which shows
    // that posting sorts the record in and does not just add it at the end.
    F.Detail->SetSortOrder(QStringLiteral("Line DESC"));
    EXPECT_EQ(Lines(F.Detail.get()), (QList<int>{5, 3, 1}));
    F.Detail->Append();
    F.Detail->FieldByName(QStringLiteral("Line"))->SetAsInteger(6);
    // The test never sets MasterId: the new record takes it from the master's current record, and
    // has it already before Post. Without that the posted line would not match the master and
    // would vanish from the view.
    EXPECT_EQ(F.Detail->FieldByName(QStringLiteral("MasterId"))->AsInteger(), 1);
    F.Detail->Post();
    EXPECT_EQ(Lines(F.Detail.get()), (QList<int>{6, 5, 3, 1}));
    // A record moved to another master leaves the view.
    ASSERT_TRUE(F.Detail->Locate(QStringLiteral("Line"), Variant(3), {}));
    F.Detail->Edit();
    F.Detail->FieldByName(QStringLiteral("MasterId"))->SetAsInteger(2);
    F.Detail->Post();
    EXPECT_EQ(Lines(F.Detail.get()), (QList<int>{6, 5, 1}));
}

TEST(MemTableMasterDetail, AnInactiveMasterOrClearedFieldsShowEveryRecord)
{
    TMasterDetailFixture F(false);
    // With its master closed the detail has nothing to match against, so it leaves detail mode and
    // shows all 5 lines instead of none.
    F.Master->Close();
    EXPECT_FALSE(F.Detail->DetailMode());
    EXPECT_EQ(F.Detail->RecordCount(), 5);
    // The reopened master stands on its first record, Id 1, and the link works again without being
    // set up anew.
    F.Master->Open();
    EXPECT_EQ(Lines(F.Detail.get()), (QList<int>{1, 3, 5}));
    F.Detail->SetDetailFields(QString());
    EXPECT_EQ(F.Detail->RecordCount(), 5);
}

//! A detail of 24 lines (Line 1..24, MasterId 1..3 in turn, Qty (Line * 7) % 5) under the people
//! 1..3, with or without an index on MasterId.
struct TQtyLinesFixture
{
    std::unique_ptr<TMemTableVo> Master = MakePeople(3);
    TDataSource Source;
    TMemTableVo Detail;
    // These positions follow the order in which the constructor adds the field definitions.
    // Expected() reads stored values by them, so the two have to change together.
    static constexpr int LineCol = 0;
    static constexpr int MasterCol = 1;
    static constexpr int QtyCol = 2;

    explicit TQtyLinesFixture(bool WithIndex)
    {
        Detail.FieldDefs()->Add(QStringLiteral("Line"), ftInteger);
        Detail.FieldDefs()->Add(QStringLiteral("MasterId"), ftInteger);
        Detail.FieldDefs()->Add(QStringLiteral("Qty"), ftInteger);
        Detail.CreateDataSet();
        for (int Line = 1; Line <= 24; ++Line)
            Detail.AppendRecord({Variant(Line), Variant(1 + (Line - 1) % 3), Variant(Line * 7 % 5)});
        Source.SetDataSet(Master.get());
        if (WithIndex) {
            TMTIndexVo* Index = TMTIndexesVo::ForRecordsList(Detail.MemTableData()->RecordsList())->Add();
            Index->SetFields(QStringLiteral("MasterId"));
            Index->SetActive(true);
        }
        Detail.SetMasterSource(&Source);
        Detail.SetMasterFields(QStringLiteral("Id"));
        Detail.SetDetailFields(QStringLiteral("MasterId"));
    }

    //! The lines the detail should show, worked out from the store: the current master's, with
    //! Qty >= MinQty, by Qty descending then store order (when Ordered), else in store order.
    QList<int> Expected(int MinQty, bool Ordered) const
    {
        // The master's current Id is read on each call, so the result holds for the place where
        // the master stands now. Ask again after moving it.
        const int MasterId = Master->FieldByName(QStringLiteral("Id"))->AsInteger();
        std::vector<const TMemoryRecordVo*> Recs;
        // Going through the store avoids the view, the filter and the sorting under test, so a
        // fault in them can't slip into the expected list.
        const TRecordsListVo* Store = Detail.MemTableData()->RecordsList();
        for (int i = 0; i < Store->Count(); ++i) {
            const TMemoryRecordVo* Rec = Store->Rec(i);
            if (Rec->Value(MasterCol).AsInteger() == MasterId && Rec->Value(QtyCol).AsInteger() >= MinQty)
                Recs.push_back(Rec);
        }
        // A stable sort keeps store order among equal Qty. For master 1 with MinQty 2, before any
        // edits, this gives 7, 22, 4, 19, 1, 16: Qty 4 twice, then 3 twice, then 2 twice.
        if (Ordered)
            std::stable_sort(Recs.begin(), Recs.end(), [](const TMemoryRecordVo* A, const TMemoryRecordVo* B) {
                return A->Value(QtyCol).AsInteger() > B->Value(QtyCol).AsInteger();
            });
        QList<int> Result;
        for (const TMemoryRecordVo* Rec : Recs)
            Result.append(Rec->Value(LineCol).AsInteger());
        return Result;
    }

    //! The shown lines; also checks that the view finds each shown record at its row.
    QList<int> Shown()
    {
        TRecordsViewVo* View = Detail.RecordsView();
        // Going from row to record and back must end at the same row. The checks here are EXPECT
        // and not ASSERT, since a Google Test ASSERT needs a function returning void.
        for (int Row = 0; Row < View->Count(); ++Row)
            EXPECT_EQ(View->IndexOfRec(View->GetRec(Row)), Row);
        // The sorted list is expected to hold an item for each record in the store, not just for
        // the rows shown, so its count is compared with the whole store.
        EXPECT_EQ(View->GetSortedListItemCount(), Detail.MemTableData()->RecordsList()->Count());
        return Lines(&Detail);
    }

    // Works on the record the detail stands on, so callers locate the line first.
    void EditCurrent(const char* FieldName, int Value)
    {
        Detail.Edit();
        Detail.FieldByName(QString::fromLatin1(FieldName))->SetAsInteger(Value);
        Detail.Post();
    }
};

TEST(MemTableMasterDetail, MovingTheMasterBackAndForthShowsWhatTheStoreSays)
{
    struct TCase
    {
        bool WithIndex;
        bool Ordered;
        int MinQty;
    };
    // The cases mix index, order and filter. A MinQty of 0 means no filter is set at all, which
    // differs from a filter that lets everything through.
    const TCase Cases[] = {{true, false, 0}, {true, true, 0},   {true, true, 2},
                           {false, true, 1}, {false, false, 3}, {true, false, 2}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "index " << C.WithIndex << " ordered " << C.Ordered << " min " << C.MinQty);
        TQtyLinesFixture F(C.WithIndex);
        if (C.Ordered)
            F.Detail.SetSortOrder(QStringLiteral("Qty DESC"));
        if (C.MinQty > 0) {
            F.Detail.SetFilter(QStringLiteral("Qty >= %1").arg(C.MinQty));
            F.Detail.SetFiltered(true);
        }
        // Used after each step, so that a failure names the step as well as the case. Store and
        // view are compared anew each time, with nothing remembered between steps.
        auto Check = [&](const char* Step) {
            SCOPED_TRACE(Step);
            // Without an order the rows come in the pre-selected order: compare as sets.
            QList<int> Shown = F.Shown();
            QList<int> Wanted = F.Expected(C.MinQty, C.Ordered);
            if (!C.Ordered) {
                std::sort(Shown.begin(), Shown.end());
                std::sort(Wanted.begin(), Wanted.end());
            }
            EXPECT_EQ(Shown, Wanted);
        };
        Check("first");
        F.Master->Next();
        Check("second");
        F.Master->Next();
        Check("third");
        // Master 2 was shown before, so this is the first step that could bring up rows kept from
        // an earlier visit.
        F.Master->Prior();
        Check("back to the second");

        // Edits between moves: a Qty change (the order), a new line, a line moved to master 1.
        ASSERT_TRUE(F.Detail.Locate(QStringLiteral("Line"), Variant(14), {}));
        F.EditCurrent("Qty", 4);
        F.Detail.Append();
        F.Detail.FieldByName(QStringLiteral("Line"))->SetAsInteger(25);
        F.Detail.FieldByName(QStringLiteral("Qty"))->SetAsInteger(3);
        F.Detail.Post();
        Check("after edits");
        ASSERT_TRUE(F.Detail.Locate(QStringLiteral("Line"), Variant(17), {}));
        F.EditCurrent("MasterId", 1);
        Check("after moving a line away");
        F.Master->First();
        Check("master 1 with the moved line");
        ASSERT_TRUE(F.Detail.Locate(QStringLiteral("Line"), Variant(17), {}));
        F.EditCurrent("Qty", 0);
        F.Master->Next();
        Check("second again");

        // Deleting: the current line, then the master's last ones.
        if (F.Detail.RecordCount() > 0) {
            F.Detail.First();
            F.Detail.Delete();
        }
        Check("after a delete");
        F.Master->Last();
        Check("third again");
        // This deletes the rows shown. With a filter, lines of master 3 below MinQty stay in the
        // store, and Expected() leaves them out as well, so both sides end up empty.
        while (F.Detail.RecordCount() > 0)
            F.Detail.Delete();
        F.Master->First();
        Check("first after emptying the third");
        F.Master->Last();
        Check("the emptied third");
    }
}

TEST(MemTableMasterDetail, CalculatedValuesAreWorkedOutAgainAfterAMasterMove)
{
    auto Master = MakePeople(2);
    TDataSource Source;
    Source.SetDataSet(Master.get());
    TMemTableVo Detail;
    auto* Line = new TIntegerField(&Detail);
    Line->SetFieldName(QStringLiteral("Line"));
    Line->SetDataSet(&Detail);
    auto* MasterId = new TIntegerField(&Detail);
    MasterId->SetFieldName(QStringLiteral("MasterId"));
    MasterId->SetDataSet(&Detail);
    auto* Stamp = new TIntegerField(&Detail);
    Stamp->SetFieldName(QStringLiteral("Stamp"));
    // A calculated field takes no stored value, which is why the records below are appended with
    // two values for three fields.
    Stamp->SetFieldKind(fkCalculated);
    Stamp->SetDataSet(&Detail);
    int Generation = 0;
    Detail.OnCalcFields = [&Generation](TDataSet* DataSet) {
        DataSet->FieldByName(QStringLiteral("Stamp"))
            ->SetAsInteger(DataSet->FieldByName(QStringLiteral("Line"))->AsInteger() * 100 + Generation);
    };
    Detail.CreateDataSet();
    for (int i = 1; i <= 4; ++i)
        Detail.AppendRecord({Variant(i), Variant(1 + i % 2)});
    Detail.SetMasterSource(&Source);
    Detail.SetMasterFields(QStringLiteral("Id"));
    Detail.SetDetailFields(QStringLiteral("MasterId"));
    const auto Stamps = [&] {
        QList<int> Result;
        for (const Variant& V : Column(&Detail, QStringLiteral("Stamp")))
            Result.append(V.AsInteger());
        return Result;
    };
    EXPECT_EQ(Stamps(), (QList<int>{200, 400}));
    // The generation changes before the master moves, so a value calculated earlier and kept would
    // show up with its old last digit.
    Generation = 1;
    Master->Next();
    EXPECT_EQ(Stamps(), (QList<int>{101, 301}));
    Generation = 2;
    Master->First();
    EXPECT_EQ(Stamps(), (QList<int>{202, 402}));
}

//! Serves two records (Id = the master's Id, Name "M<id>a" / "M<id>b") for the master record
//! its reader parameters were taken from.
class TProviderDriver : public TTestDriver
{
public:
    TProviderDriver() : TTestDriver(0) { }
    int MasterId = 0;
    void SetReaderParamsFromCursor(TDataSet* Master) override
    {
        MasterId = Master->FieldByName(QStringLiteral("Id"))->AsInteger();
        // The rows are replaced, not added to, so a fetch yields one master's records: for Id 2
        // these are M2a and M2b. The log line lets the tests count how often parameters were
        // taken.
        Rows = {{MasterId, QStringLiteral("M%1a").arg(MasterId)}, {MasterId, QStringLiteral("M%1b").arg(MasterId)}};
        Log << QStringLiteral("params %1").arg(MasterId);
    }
    // Returns true when the master has changed and new parameters were taken, false when the ones
    // in use still fit. MasterId starts at 0, which none of the people here has as Id, so a first
    // call would count as a change.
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

//! Opens Detail over Driver, following Source's current record by Id on the given side.
void OpenProviderDetail(TMemTableVo& Detail, TDataSource& Source, TProviderDriver& Driver, TMasterDetailSideVo Side)
{
    Detail.SetFetchAllOnOpen(true);
    Detail.SetDataDriver(&Driver);
    Detail.SetMasterDetailSide(Side);
    Detail.SetMasterSource(&Source);
    Detail.SetMasterFields(QStringLiteral("Id"));
    // On the provider side the driver picks the records, so the table needs no detail fields. On
    // the other side the store collects records of several masters and the table has to select
    // among them, by the Id the driver gives each row.
    if (Side != mdsOnProviderVo)
        Detail.SetDetailFields(QStringLiteral("Id"));
    // Opened last, as the first fetch already needs the driver, the side and the master's current
    // record.
    Detail.Open();
}

//! A master of three people and a detail over a provider driver, open on the given side.
struct TProviderDetailFixture
{
    explicit TProviderDetailFixture(TMasterDetailSideVo Side)
    {
        // The members are declared below but are built before this body runs, so the master is
        // filled and the driver exists by now.
        Source.SetDataSet(Master.get());
        OpenProviderDetail(Detail, Source, Driver, Side);
    }
    // Holds references, so structured bindings in a test name the fixture's own objects and not
    // copies. The fixture has to outlive them.
    struct TPartsVo
    {
        std::unique_ptr<TMemTableVo>& Master;
        TProviderDriver& Driver;
        TMemTableVo& Detail;
    };
    TPartsVo Parts() { return {Master, Driver, Detail}; }

    // Detail stands last so that it is destroyed first, while the driver and the source it uses
    // still exist.
    std::unique_ptr<TMemTableVo> Master = MakePeople(3);
    TDataSource Source;
    TProviderDriver Driver;
    TMemTableVo Detail;
};

TEST(MemTableMasterDetail, OnProviderTheDriverFetchesTheMastersRecords)
{
    TProviderDetailFixture F(mdsOnProviderVo);
    auto [Master, Driver, Detail] = F.Parts();
    EXPECT_EQ(Names(&Detail), (QStringList{"M1a", "M1b"}));
    Master->Next();
    EXPECT_EQ(Names(&Detail), (QStringList{"M2a", "M2b"}));
    EXPECT_EQ(Driver.Log.filter(QStringLiteral("params")).last(), QStringLiteral("params 2"));
    // Only the master's records are in the store.
    EXPECT_EQ(Detail.MemTableData()->RecordsList()->Count(), 2);
}

TEST(MemTableMasterDetail, OnSelfAfterProviderEachMasterIsFetchedOnce)
{
    TProviderDetailFixture F(mdsOnSelfAfterProviderVo);
    auto [Master, Driver, Detail] = F.Parts();
    EXPECT_EQ(Names(&Detail), (QStringList{"M1a", "M1b"}));
    Master->Next();
    EXPECT_EQ(Names(&Detail), (QStringList{"M2a", "M2b"}));
    Master->First();
    EXPECT_EQ(Names(&Detail), (QStringList{"M1a", "M1b"}));
    // Three masters were shown but parameters were taken twice: returning to master 1 is served
    // from the store, which therefore holds 2 + 2 records.
    EXPECT_EQ(Driver.Log.filter(QStringLiteral("params")), (QStringList{"params 1", "params 2"}));
    EXPECT_EQ(Detail.MemTableData()->RecordsList()->Count(), 4);
}

// A refresh fetches the current master's records again and forgets which masters were fetched.
TEST(MemTableMasterDetail, OnSelfAfterProviderARefreshStartsFromTheCurrentMaster)
{
    TProviderDetailFixture F(mdsOnSelfAfterProviderVo);
    auto [Master, Driver, Detail] = F.Parts();
    Master->Next();
    Master->Next();
    Driver.SetReaderParamsFromCursor(Master.get()); // the driver's own idea of the master
    // Master 2 was fetched on the way, so stepping back needs no new parameters and the driver
    // still holds those of master 3. A refresh that trusted the driver would bring M3a and M3b.
    Master->Prior();
    // Emptied so that the last check counts just the fetches from the refresh on.
    Driver.Log.clear();
    Detail.Refresh();
    EXPECT_EQ(Names(&Detail), (QStringList{"M2a", "M2b"}));
    EXPECT_EQ(Detail.MemTableData()->RecordsList()->Count(), 2);
    Master->First();
    EXPECT_EQ(Names(&Detail), (QStringList{"M1a", "M1b"}));
    Master->Last();
    EXPECT_EQ(Names(&Detail), (QStringList{"M3a", "M3b"}));
    // Masters 1 and 3 were both fetched before the refresh and are fetched again after it, since
    // the refresh left just master 2's records in the store.
    EXPECT_EQ(Driver.Log.filter(QStringLiteral("params")), (QStringList{"params 2", "params 1", "params 3"}));
}

} // namespace
} // namespace vorlane::test
