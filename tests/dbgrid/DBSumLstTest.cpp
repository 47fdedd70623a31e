// The sum-list producer over a memory table, through both recalculation paths: the memory
// table's fast path and the cursor scan (forced by a sum over a calculated field). Every
// incremental change is checked against a full recalculation of the same data.
#include "dbgrid/DBSumLst.h"
#include "memtable/MemTableVo.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldTypes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vorlane;

namespace {

//! A memory table whose delete can be made to fail, and which can pretend to have no record
//! numbers (as many server datasets have none).
class TTestTable : public TMemTableVo
{
public:
    bool FailDelete = false;
    bool Unsequenced = false;
    // Has to agree with GetRecNo below: with Unsequenced set, the table denies having record
    // numbers and also reports -1 as the current one.
    bool IsSequenced() const override { return !Unsequenced && TMemTableVo::IsSequenced(); }

protected:
    void InternalDelete() override
    {
        // Raises before the inherited delete, so the record is still in the table when the error
        // reaches the caller.
        if (FailDelete)
            DatabaseError(QStringLiteral("refused"));
        TMemTableVo::InternalDelete();
    }
    int GetRecNo() const override { return Unsequenced ? -1 : TMemTableVo::GetRecNo(); }
};

// The path is not passed to the producer. ByScan makes the fixture add a calculated field and a
// sum over it, which rules out the memory table's fast path.
enum TPath { ByMemTable, ByScan };

template <typename F>
F* AddField(TDataSet* Table, const char* Name, TFieldKind Kind = fkData)
{
    // Name and kind are set before the field joins the table, so the table never sees it half set
    // up.
    auto* Field = new F(Table);
    Field->SetFieldName(QString::fromLatin1(Name));
    Field->SetFieldKind(Kind);
    Field->SetDataSet(Table);
    return Field;
}

//! Id, Amount (float) and Qty (integer) with a sum, an average and two counts.
class SumListTest : public ::testing::TestWithParam<TPath>
{
protected:
    // May be called repeatedly within one test. The second call destroys the old table while the
    // old producer is still attached to it, so it relies on a producer surviving its dataset,
    // which TheProducerOutlivesItsDataset checks by itself.
    void Build(const QList<Variant>& Amounts, bool Unsequenced = false)
    {
        Table = std::make_unique<TTestTable>();
        Table->Unsequenced = Unsequenced;
        AddField<TIntegerField>(Table.get(), "Id");
        AddField<TFloatField>(Table.get(), "Amount");
        AddField<TIntegerField>(Table.get(), "Qty");
        AddField<TWideStringField>(Table.get(), "Name")->SetSize(10);
        if (GetParam() == ByScan)
            AddField<TFloatField>(Table.get(), "Calc", fkCalculated);
        Table->CreateDataSet();
        int Id = 0;
        // A braced list is evaluated from left to right, so the increment for Id is done before
        // Qty reads the counter: both get 1 in the first record, 2 in the second. Calc, where
        // present, gets no value.
        for (const Variant& A : Amounts)
            Table->AppendRecord({Variant(++Id), A, Variant(Id), Variant(QStringLiteral("n"))});
        Table->First();
        Producer = std::make_unique<TDBSumListProducer>();
        Producer->SumListChanged = [this](TDBSumListProducer*) { ++Notices; };
        // The order of these items matters, as Results and the tests address them by index.
        Add(goSum, "Amount");
        Add(goAvg, "Amount");
        Add(goCount, "");
        Add(goCount, "Amount");
        // Goes in last, as index 4, so that indexes 0 to 3 mean the same on both paths. Results
        // leaves it out, which lets the two paths share their expected strings.
        if (GetParam() == ByScan)
            Add(goSum, "Calc");
        // Attached after the items are in place. The tests read their results right after Build,
        // so attaching must calculate them without a call to RecalcAll.
        Producer->SetDataSet(Table.get());
    }
    // While Build runs there is no dataset yet. When called later, on an attached producer, it can
    // raise, as it does for a field name the table does not have.
    void Add(TGroupOperation Op, const char* FieldName)
    {
        TDBSum* Sum = Producer->SumCollection()->Add();
        Sum->SetGroupOperation(Op);
        Sum->SetFieldName(QString::fromLatin1(FieldName));
    }
    TDBSum* Item(int Index) const { return Producer->SumCollection()->Items(Index); }
    //! Sum, average, count of records, count of amounts.
    QString Results() const
    {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(Item(0)->SumValue().ToString(), Item(1)->SumValue().ToString(), Item(2)->SumValue().ToString(),
                 Item(3)->SumValue().ToString());
    }
    //! The results the producer keeps must be those a full recalculation gives.
    void ExpectAgreesWithRecalc(const QString& Context)
    {
        // Must be taken before RecalcAll, which overwrites the results that the incremental
        // changes left behind.
        const QString Kept = Results();
        Producer->RecalcAll();
        EXPECT_EQ(Kept, Results()) << Context.toStdString();
    }
    bool LocateId(int Id) { return Table->Locate(QStringLiteral("Id"), Variant(Id), {}); }

    // The producer is declared after the table and is therefore destroyed before it.
    std::unique_ptr<TTestTable> Table;
    std::unique_ptr<TDBSumListProducer> Producer;
    int Notices = 0;
};

// Runs each test of the suite once per path and ends its name in MemTable or Scan, so a failure
// shows which path it came from.
INSTANTIATE_TEST_SUITE_P(Paths, SumListTest, ::testing::Values(ByMemTable, ByScan),
                         [](const auto& Info) { return Info.param == ByMemTable ? "MemTable" : "Scan"; });

TEST_P(SumListTest, FullRecalculationFollowsTheSumRule)
{
    const Variant N = Variant::Null();
    // Nulls count as records but not as amounts: 10, 20 and Null average 30 / 2 = 15, not 30 / 3.
    // Every amount is rounded to four decimals before it is added: 0.00006 becomes 0.0001, and two
    // times 0.00004 gives 0, where rounding the total of 0.00008 would give 0.0001. An average
    // over no amounts is 0 and no division error.
    struct TCase
    {
        QList<Variant> Amounts;
        const char* Expected; // sum, average, records, amounts
    } Cases[] = {
        {{Variant(10), Variant(20), N}, "30 15 3 2"},
        {{Variant(0.00006)}, "0.0001 0.0001 1 1"},
        {{Variant(0.00004), Variant(0.00004)}, "0 0 2 2"},
        {{Variant(1), Variant(2), Variant(2)}, "5 1.6667 3 3"},
        {{}, "0 0 0 0"},
        {{N, N}, "0 0 2 0"},
    };
    for (const TCase& Case : Cases) {
        Build(Case.Amounts);
        EXPECT_EQ(Results(), QString::fromLatin1(Case.Expected));
    }
}

TEST_P(SumListTest, IncrementalChangesAgreeWithARescan)
{
    const Variant N = Variant::Null();
    struct TCase
    {
        const char* Name;
        // Starts on the first record, the one with 10, because Build ends by moving there.
        std::function<void(TTestTable*)> Change;
        const char* Expected;
    } Cases[] = {
        {"edit 10 to null",
         [](TTestTable* T) {
             // The old 10 is subtracted and the amount count falls from 2 to 1, while the record
             // count stays at 3. The average becomes 20 / 1.
             T->Edit();
             T->FieldByName("Amount")->Clear();
             T->Post();
         },
         "20 20 3 1"},
        {"edit null to 4",
         [](TTestTable* T) {
             // The last record holds the Null, so this edit adds an amount without removing one:
             // 34 / 3 = 11.3333, with the record count unchanged.
             T->Last();
             T->Edit();
             T->FieldByName("Amount")->SetAsFloat(4);
             T->Post();
         },
         "34 11.3333 3 3"},
        {"edit 10 to 12.5",
         [](TTestTable* T) {
             // Both the old and the new value matter here: 30 - 10 + 12.5 = 32.5, over the same
             // two amounts.
             T->Edit();
             T->FieldByName("Amount")->SetAsFloat(12.5);
             T->Post();
         },
         "32.5 16.25 3 2"},
        {"insert and post 5",
         [](TTestTable* T) {
             // Counts rise on posting: 35 over three amounts is 11.6667, in four records.
             T->Insert();
             T->FieldByName("Id")->SetAsInteger(9);
             T->FieldByName("Amount")->SetAsFloat(5);
             T->Post();
         },
         "35 11.6667 4 3"},
        {"insert and cancel",
         [](TTestTable* T) {
             // The record never reaches the table, so neither the 5 nor the extra record may show
             // in the results.
             T->Insert();
             T->FieldByName("Amount")->SetAsFloat(5);
             T->Cancel();
         },
         "30 15 3 2"},
        {"edit and cancel",
         [](TTestTable* T) {
             // The 99 is dropped, and the 10 it stood in for must not have been subtracted.
             T->Edit();
             T->FieldByName("Amount")->SetAsFloat(99);
             T->Cancel();
         },
         "30 15 3 2"},
        {"append 0.00006",
         [](TTestTable* T) {
             // The amount is rounded on its own to 0.0001 before it is added. The average, 30.0001
             // / 3, rounds back to 10.
             T->AppendRecord({Variant(9), Variant(0.00006)});
         },
         "30.0001 10 4 3"},
        {"delete 10", [](TTestTable* T) { T->Delete(); }, "20 20 2 1"},
        {"delete null",
         [](TTestTable* T) {
             // Deleting a Null lowers the record count from 3 to 2 and leaves the sum, the average
             // and the amount count alone.
             T->Last();
             T->Delete();
         },
         "30 15 2 2"},
        {"scroll",
         [](TTestTable* T) {
             T->Next();
             T->Last();
             T->First();
         },
         "30 15 3 2"},
    };
    for (const TCase& Case : Cases) {
        Build({Variant(10), Variant(20), N});
        Notices = 0;
        Case.Change(Table.get());
        // Compared with the literal first, while the results are still the incremental ones. The
        // agreement check that follows recalculates them.
        EXPECT_EQ(Results(), QString::fromLatin1(Case.Expected)) << Case.Name;
        ExpectAgreesWithRecalc(QString::fromLatin1(Case.Name));
    }
}

TEST_P(SumListTest, AFailedDeleteSubtractsNothing)
{
    Build({Variant(10), Variant(20)});
    Table->FailDelete = true;
    // The delete is refused after it has begun, so a producer that subtracted the 10 beforehand
    // would be left with 20 here.
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([this] { Table->Delete(); }), QStringLiteral("refused"));
    EXPECT_EQ(Results(), QStringLiteral("30 15 2 2"));
    Table->FailDelete = false;
    // The refused delete left the cursor on the 10, so this moves on to the 20, and 10 is what
    // remains.
    Table->Next();
    Table->Delete();
    EXPECT_EQ(Results(), QStringLiteral("10 10 1 1"));
}

TEST_P(SumListTest, AChangedFilterRecomputesAtTheNextScroll)
{
    Build({Variant(10), Variant(20), Variant(30)});
    Table->SetFilter(QStringLiteral("Amount > 15"));
    Table->SetFiltered(true);
    // The move makes the producer notice the new filter: 20 and 30 pass, giving 50 and an average
    // of 25.
    Table->First();
    EXPECT_EQ(Results(), QStringLiteral("50 25 2 2"));
    Table->SetFilter(QStringLiteral("Amount > 25"));
    Table->First();
    EXPECT_EQ(Results(), QStringLiteral("30 30 1 1"));
    Table->SetFiltered(false);
    // Next does as well as First, since any scroll is enough. All three amounts are back: 60 / 3 =
    // 20.
    Table->Next();
    EXPECT_EQ(Results(), QStringLiteral("60 20 3 3"));
}

TEST_P(SumListTest, APostedRecordOutsideTheFilterAddsNothing)
{
    Build({Variant(10), Variant(20), Variant(30)});
    Table->SetFilter(QStringLiteral("Amount > 15"));
    Table->SetFiltered(true);
    Table->First();
    // The amount 1 fails the filter, so the record is stored but neither sum nor counts may
    // change.
    Table->AppendRecord({Variant(7), Variant(1)});
    EXPECT_EQ(Results(), QStringLiteral("50 25 2 2"));
    // The first record that passes the filter is the 20. Editing it to 2 makes it drop out, so the
    // old 20 is subtracted, nothing is added for the 2, and the record count falls to 1.
    Table->First();
    Table->Edit();
    Table->FieldByName("Amount")->SetAsFloat(2);
    Table->Post();
    EXPECT_EQ(Results(), QStringLiteral("30 30 1 1"));
}

TEST_P(SumListTest, ASumOnAMissingFieldRaisesOnRecalc)
{
    Build({Variant(10)});
    // Adding the item recalculates at once…
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([this] { Add(goSum, "Nope"); }), QStringLiteral("Field 'Nope' not found"));
    // …and so does every later recalculation.
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([this] { Producer->RecalcAll(); }),
              QStringLiteral("Field 'Nope' not found"));
    // The scan put the cursor and the controls back.
    EXPECT_FALSE(Table->ControlsDisabled());
    // The error must not leave the producer marked as busy.
    EXPECT_FALSE(Producer->Changing());
}

TEST_P(SumListTest, OverflowIsReportedNotWrapped)
{
    // Each amount fits the currency range, their sum does not.
    const Variant Big(9.0e14);
    Build({Variant(1)});
    // One large amount still fits, as 9.0e14 + 1 is within range. The second one takes the sum to
    // about 1.8e15, which is not.
    Table->AppendRecord({Variant(2), Big});
    // The error comes out of the append, but the record is in the table by then: the count of 3
    // below includes it.
    EXPECT_EQ(ErrorMessageOf<EOverflow>([this] {
                  Table->AppendRecord({Variant(3), Variant(9.0e14)});
              }),
              QStringLiteral("Floating point overflow"));
    EXPECT_TRUE(Item(0)->Overflowed());
    // An overflowed sum yields Null, so that no wrong number can be taken for a result.
    EXPECT_TRUE(Item(0)->ResultValue().IsNull());
    EXPECT_EQ(Item(2)->SumValue(), Currency(3)); // counts stay right
    // The full recalculation has to report the same error, not just the incremental addition.
    EXPECT_EQ(ErrorMessageOf<EOverflow>([this] { Producer->RecalcAll(); }), QStringLiteral("Floating point overflow"));
    EXPECT_TRUE(Item(0)->ResultValue().IsNull());
    EXPECT_FALSE(Table->ControlsDisabled());
}

TEST_P(SumListTest, OpeningClosingAndEmptyingFollowTheTable)
{
    Build({Variant(10), Variant(20)});
    Table->Close();
    EXPECT_EQ(Results(), QStringLiteral("0 0 0 0"));
    // The memory table keeps its records while closed, so reopening it brings back the same sums.
    Table->Open();
    EXPECT_EQ(Results(), QStringLiteral("30 15 2 2"));
    if (GetParam() == ByMemTable) {
        // Emptying sends no per-record event; the view change brings the sums up to date.
        Table->EmptyTable();
        EXPECT_EQ(Results(), QStringLiteral("0 0 0 0"));
    }
}

TEST_P(SumListTest, AnInactiveProducerIgnoresTheTable)
{
    Build({Variant(10)});
    // The results go to zero, and the append that follows is not counted because the producer no
    // longer follows the table.
    Producer->Deactivate(true);
    Table->AppendRecord({Variant(2), Variant(5)});
    EXPECT_EQ(Results(), QStringLiteral("0 0 0 0"));
    // Activating calculates from the table as it is now, including the record added meanwhile: 10
    // + 5 = 15, over 2 is 7.5.
    Producer->Activate(true);
    EXPECT_EQ(Results(), QStringLiteral("15 7.5 2 2"));
}

//! Virtual record numbers come from the scan: the fast path runs on tables that number their
//! rows themselves.
class SumListScanTest : public SumListTest
{
};

// A separate suite with the scan as its single path. The tests written for SumListTest are not run
// again by it, since they are registered under that suite's name.
INSTANTIATE_TEST_SUITE_P(Paths, SumListScanTest, ::testing::Values(ByScan), [](const auto&) { return "Scan"; });

TEST_P(SumListScanTest, VirtualRecordNumbersOnADatasetWithoutThem)
{
    // The last argument makes the table report -1 as its record number, so the numbers below must
    // come from the producer.
    Build({Variant(10), Variant(20), Variant(30), Variant(40)}, true);
    Producer->SetVirtualRecords(true);
    // An assertion that stops the test, because the positions checked next make no sense without
    // four records.
    ASSERT_EQ(Producer->RecordCount(), 4);
    EXPECT_TRUE(Producer->IsSequenced());
    Table->Last();
    EXPECT_EQ(Producer->RecNo(), 4);
    Table->Prior();
    EXPECT_EQ(Producer->RecNo(), 3);
    // Works in the other direction: setting the virtual number moves the table's own cursor, here
    // to Id 2.
    Producer->SetRecNo(2);
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 2);
    Table->AppendRecord({Variant(5), Variant(50)});
    EXPECT_EQ(Producer->RecordCount(), 5);
    EXPECT_EQ(Producer->RecNo(), 5);
    // Deleting the first record moves the cursor to Id 2 and shifts the numbers behind it down by
    // one, so Id 2 goes from number 2 to number 1.
    LocateId(1);
    Table->Delete();
    EXPECT_EQ(Producer->RecordCount(), 4);
    EXPECT_EQ(Producer->RecNo(), 1);
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 2);
}

// ---- Sharing the dataset's events ---------------------------------------------------------------

class SumListEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Table.FieldDefs()->Add(QStringLiteral("Amount"), ftFloat);
        Table.CreateDataSet();
        Table.AppendRecord({Variant(10)});
    }
    std::unique_ptr<TDBSumListProducer> NewProducer()
    {
        auto Producer = std::make_unique<TDBSumListProducer>();
        TDBSum* Sum = Producer->SumCollection()->Add();
        // No operation is set on the item; the tests below read it as a plain sum.
        Sum->SetFieldName(QStringLiteral("Amount"));
        Producer->SetDataSet(&Table);
        return Producer;
    }
    static QString Sum(const TDBSumListProducer& P) { return P.SumCollection()->Items(0)->SumValue().ToString(); }

    // A member of the fixture, so it outlives the producers that the tests hold as local
    // variables.
    TMemTableVo Table;
    QStringList Log;
};

TEST_F(SumListEventsTest, ApplicationHandlersKeepRunningInTheirPlace)
{
    // Declared ahead of the handler, which captures it by reference and may run while it is still
    // null. The handler then logs an empty sum.
    std::unique_ptr<TDBSumListProducer> First;
    Table.AfterPost = [&](TDataSet*) { Log << QStringLiteral("app post ") + (First ? Sum(*First) : QString()); };
    Table.AfterScroll = [&](TDataSet*) { Log << QStringLiteral("app scroll"); };
    First = NewProducer();
    auto Second = NewProducer();
    Second->SumListChanged = [&](TDBSumListProducer* P) { Log << QStringLiteral("second ") + Sum(*P); };
    Table.AppendRecord({Variant(5)});
    // The producers are current before the application's after-post handler runs.
    EXPECT_EQ(Log.join(QStringLiteral("; ")), QStringLiteral("app scroll; second 15; app post 15"));
    EXPECT_EQ(Sum(*First), QStringLiteral("15"));
    // Gone producers hand the slots back.
    First.reset();
    // The producers go in the order they were created, so the one that hooked in first leaves
    // while the other is still hooked. Both handlers must be intact after that.
    Second.reset();
    Log.clear();
    // Calls the slot directly to see what it holds now. With First gone the handler logs no sum,
    // and no entry from the second producer may appear.
    Table.AfterPost(&Table);
    Table.AfterScroll(&Table);
    EXPECT_EQ(Log.join(QStringLiteral("; ")), QStringLiteral("app post ; app scroll"));
}

TEST_F(SumListEventsTest, AHandlerAssignedLaterIsKeptAndTheHookRenewed)
{
    auto Producer = NewProducer();
    // A plain assignment replaces whatever was in the slot, the producer's hook included.
    Table.AfterPost = [&](TDataSet*) { Log << QStringLiteral("late"); };
    Table.Next(); // any hooked event renews the hooks
    Table.AppendRecord({Variant(5)});
    EXPECT_EQ(Sum(*Producer), QStringLiteral("15"));
    // One entry shows that renewing the hook neither lost the late handler nor made it run twice.
    EXPECT_EQ(Log, QStringList{QStringLiteral("late")});
    Producer.reset();
    Log.clear();
    Table.AfterPost(&Table);
    EXPECT_EQ(Log, QStringList{QStringLiteral("late")});
}

TEST_F(SumListEventsTest, AStaleHandlerIsNeverRestoredOverANewerOne)
{
    Table.AfterPost = [&](TDataSet*) { Log << QStringLiteral("old"); };
    auto Producer = NewProducer();
    Table.AfterPost = [&](TDataSet*) { Log << QStringLiteral("new"); };
    // No event has fired since the assignment, so the hook was not renewed. On leaving, the
    // producer has to see that the slot is no longer its own and keep its hands off it; putting
    // back what it found at first would bring "old" to life again.
    Producer.reset();
    Table.AfterPost(&Table);
    EXPECT_EQ(Log, QStringList{QStringLiteral("new")});
}

TEST_F(SumListEventsTest, AFailingListenerDoesNotSilenceTheOthers)
{
    auto Producer = NewProducer();
    Table.AfterPost = [&](TDataSet*) { Log << QStringLiteral("app"); };
    // Runs ahead of the application's handler and throws, which would cut off everything after it
    // if the listeners were simply called in a row.
    TDataSetEventHookVo Failing(
        &Table, &TDataSet::AfterPost, [](TDataSet*) { throw EAbort(QStringLiteral("listener")); },
        TDataSetEventHookVo::hoBeforeOwnHandler);
    // The exception still reaches the caller, but the producer has added the 5 and the
    // application's handler has run once.
    EXPECT_EQ(ErrorMessageOf<EAbort>([this] { Table.AppendRecord({Variant(5)}); }), QStringLiteral("listener"));
    EXPECT_EQ(Sum(*Producer), QStringLiteral("15"));
    EXPECT_EQ(Log, QStringList{QStringLiteral("app")});
}

TEST_F(SumListEventsTest, TheProducerOutlivesItsDataset)
{
    auto Producer = std::make_unique<TDBSumListProducer>();
    {
        TMemTableVo Short;
        Short.FieldDefs()->Add(QStringLiteral("Amount"), ftFloat);
        Short.CreateDataSet();
        Producer->SetDataSet(&Short);
        // Makes sure the hooks are really in place when the table is destroyed at the end of this
        // scope.
        EXPECT_TRUE(Producer->EventsOverloaded());
    }
    EXPECT_EQ(Producer->DataSet(), nullptr);
    // Without a dataset this must return without raising, and destroying the producer afterwards
    // must not touch the table that is gone.
    Producer->RecalcAll();
    Producer.reset();
}

TEST_F(SumListEventsTest, AMasterScrollRecalculatesTheDetail)
{
    TMemTableVo Master;
    Master.FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    Master.CreateDataSet();
    Master.AppendRecord({Variant(1)});
    Master.AppendRecord({Variant(2)});
    // Appending left the cursor on the last record, so the master is moved back to Id 1 before the
    // detail is linked.
    Master.First();
    TDataSource MasterSource;
    MasterSource.SetDataSet(&Master);
    TMemTableVo Detail;
    Detail.FieldDefs()->Add(QStringLiteral("MasterId"), ftInteger);
    Detail.FieldDefs()->Add(QStringLiteral("Amount"), ftFloat);
    Detail.CreateDataSet();
    Detail.AppendRecord({Variant(1), Variant(10)});
    Detail.AppendRecord({Variant(2), Variant(7)});
    Detail.AppendRecord({Variant(2), Variant(8)});
    Detail.SetMasterFields(QStringLiteral("Id"));
    Detail.SetDetailFields(QStringLiteral("MasterId"));
    Detail.SetMasterSource(&MasterSource);
    // Declared last and so destroyed first, before the detail, the source and the master.
    TDBSumListProducer Producer;
    Producer.SumCollection()->Add()->SetFieldName(QStringLiteral("Amount"));
    Producer.SetDataSet(&Detail);
    EXPECT_EQ(Producer.MasterDataSet(), &Master);
    // With the master on Id 1, the detail shows one record, the 10.
    EXPECT_EQ(Sum(Producer), QStringLiteral("10"));
    // The detail is not touched by the test itself. The master's move to Id 2 alone must bring the
    // sum to 7 + 8 = 15.
    Master.Next();
    EXPECT_EQ(Sum(Producer), QStringLiteral("15"));
}

} // namespace
