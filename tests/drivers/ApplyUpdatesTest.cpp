// ApplyUpdates of the SQL drivers: the update-error actions over a run of three modified
// records whose second one fails, and the failures that must never pass as written.
#include <gtest/gtest.h>

#include "drivers/DataDriverVo.h"
#include "drivers/DriverTestSupport.h"
#include "support/TestSupport.h"

namespace vorlane {
namespace {

using test::TRecordingServer;
using test::TSentStatement;
using test::TStoreFixture;

// Each test starts with the records ID 1 to 3 fetched and then modified, so three updates are
// waiting when ApplyUpdates runs. A test picks the reaction to a failure with Answer, or replaces
// the server's or driver's hook, and then compares the returned count with the status left on each
// record.
class ApplyUpdates : public ::testing::Test
{
protected:
    ApplyUpdates() : Store({{"ID", ftInteger}, {"NAME", ftWideString, 20}})
    {
        Driver.DynaSQLParams()->SetUpdateTable("T");
        Driver.DynaSQLParams()->SetKeyFields("ID");
        Driver.DynaSQLParams()->SetUpdateFields("NAME");
        // These options make the driver generate its statements from the table, key and field
        // names above. Tests that clear them leave the driver with hand-written SQL only.
        Driver.DynaSQLParams()->SetOptions({dsoDynamicSQLInsertVo, dsoDynamicSQLUpdateVo, dsoDynamicSQLDeleteVo});
        Server.Attach(&Driver);
        for (int Id = 1; Id <= 3; ++Id) {
            // The index is one below the ID, so the failing record with ID 2 is Recs[1]. Its NAME
            // goes from "n2" to "m2", which gives the UPDATE a field that really changed.
            Recs[Id - 1] = Store.Fetch({Id, QStringLiteral("n%1").arg(Id)});
            Store.Modify(Recs[Id - 1], {{"NAME", QStringLiteral("m%1").arg(Id)}});
        }
        // The record with ID 2 fails FailuresLeft times.
        Server.OnStatement = [this](const TSentStatement& Statement) {
            // Counted before the throw, so failed statements are included.
            ++Attempts;
            // OLD_ID is the parameter that the generated WHERE clause uses for the key. The null
            // check covers statements without it.
            const TParam* Old = Statement.Params->FindParam("OLD_ID");
            if (Old && Old->AsInteger() == 2 && FailuresLeft > 0) {
                --FailuresLeft;
                throw EDatabaseError("constraint failed");
            }
        };
    }

    void Answer(TUpdateErrorActionVo Action)
    {
        // The checks in this handler fit only the failure raised by the fixture's own hook. A test
        // that provokes another error has to install its own handler.
        Driver.OnUpdateError = [this, Action](TDataDriverVo*, TMemTableDataVo*, TMemoryRecordVo* Rec,
                                              const EDatabaseError& E, TUpdateErrorActionVo& Result) {
            EXPECT_EQ(Rec, Recs[1]);
            EXPECT_EQ(E.Message(), "constraint failed");
            ++ErrorCalls;
            Result = Action;
        };
    }

    TStoreFixture Store;
    TBaseSQLDataDriverVo Driver;
    TRecordingServer Server;
    TMemoryRecordVo* Recs[3] = {};
    // One failure is enough for a first attempt to fail and a retry to succeed. A test that wants
    // a lasting error raises this number.
    int FailuresLeft = 1;
    int Attempts = 0;
    int ErrorCalls = 0;
};

TEST_F(ApplyUpdates, ContinueCountsWithoutTheFailedRecordButMergesIt)
{
    Answer(ueaCountinueVo);
    // Records 1 and 3 are counted, record 2 is not, yet all three end up unmodified.
    EXPECT_EQ(Driver.ApplyUpdates(Store.Data.get()), 2);
    for (TMemoryRecordVo* Rec : Recs)
        EXPECT_EQ(Rec->UpdateStatus(), usUnmodified);
    // The error stays on the merged record, the only trace there that its statement failed. ASSERT
    // stops the test here, because the next line dereferences the pointer.
    ASSERT_NE(Recs[1]->UpdateError(), nullptr);
    EXPECT_EQ(Recs[1]->UpdateError()->Message(), "constraint failed");
    EXPECT_FALSE(Store.List()->HasCachedChanges());
}

TEST_F(ApplyUpdates, SkipLeavesTheFailedRecordChanged)
{
    Answer(ueaCountinueSkip);
    EXPECT_EQ(Driver.ApplyUpdates(Store.Data.get()), 2);
    EXPECT_EQ(Recs[0]->UpdateStatus(), usUnmodified);
    EXPECT_EQ(Recs[1]->UpdateStatus(), usModified);
    EXPECT_NE(Recs[1]->UpdateError(), nullptr);
    EXPECT_EQ(Recs[2]->UpdateStatus(), usUnmodified);
    // The one remaining delta entry is record 2, which a later ApplyUpdates could send again.
    EXPECT_EQ(Store.List()->DeltaList().size(), 1u);
}

TEST_F(ApplyUpdates, AbortLeavesTheRestChanged)
{
    Answer(ueaBreakAbortVo);
    // Only record 1 is counted: it was written before record 2 failed and ended the run.
    EXPECT_EQ(Driver.ApplyUpdates(Store.Data.get()), 1);
    EXPECT_EQ(Recs[0]->UpdateStatus(), usUnmodified);
    EXPECT_EQ(Recs[1]->UpdateStatus(), usModified);
    EXPECT_EQ(Recs[2]->UpdateStatus(), usModified);
    // One statement for record 1 and the failed one for record 2; record 3 was not sent.
    EXPECT_EQ(Attempts, 2);
}

TEST_F(ApplyUpdates, RaiseStopsWithTheError)
{
    // No handler: the default action raises.
    EXPECT_THROW(Driver.ApplyUpdates(Store.Data.get()), EDatabaseError);
    // Record 1 was merged before the exception, and the exception does not turn it back into a
    // changed record.
    EXPECT_EQ(Recs[0]->UpdateStatus(), usUnmodified);
    EXPECT_EQ(Recs[1]->UpdateStatus(), usModified);
    // Unlike the continue and skip actions, raising leaves no error on the record; the caller gets
    // it as the exception.
    EXPECT_EQ(Recs[1]->UpdateError(), nullptr);
    EXPECT_EQ(Recs[2]->UpdateStatus(), usModified);
}

TEST_F(ApplyUpdates, RetryWritesOnceTheErrorIsGone)
{
    Answer(ueaRetryVo);
    // The first attempt for record 2 uses up FailuresLeft (1 to 0), so the retry goes through and
    // the record counts like the others. The error of the first attempt is cleared again.
    EXPECT_EQ(Driver.ApplyUpdates(Store.Data.get()), 3);
    EXPECT_EQ(ErrorCalls, 1);
    EXPECT_EQ(Recs[1]->UpdateStatus(), usUnmodified);
    EXPECT_EQ(Recs[1]->UpdateError(), nullptr);
}

TEST_F(ApplyUpdates, RetryOfAPersistentErrorGivesUp)
{
    Answer(ueaRetryVo);
    FailuresLeft = 1000;
    Driver.SetMaxUpdateRetries(4);
    EXPECT_THROW(Driver.ApplyUpdates(Store.Data.get()), EDatabaseError);
    // The first attempt and four retries each fail and call the handler, 1 + 4 = 5. After that the
    // error is raised although the handler still asks for a retry, so an unchanging answer cannot
    // loop forever.
    EXPECT_EQ(ErrorCalls, 5);
    EXPECT_EQ(Recs[1]->UpdateStatus(), usModified);
    EXPECT_EQ(Recs[2]->UpdateStatus(), usModified);
}

TEST_F(ApplyUpdates, OtherExceptionsPassTheErrorActions)
{
    Answer(ueaCountinueVo);
    // This hook throws for every statement, so the run already ends at record 1. EConvertError is
    // not handled as an update error: the handler is not asked, and the continue action cannot
    // merge the record.
    Server.OnStatement = [](const TSentStatement&) { throw EConvertError("not a database error"); };
    EXPECT_THROW(Driver.ApplyUpdates(Store.Data.get()), EConvertError);
    EXPECT_EQ(ErrorCalls, 0);
    EXPECT_EQ(Recs[0]->UpdateStatus(), usModified);
}

TEST_F(ApplyUpdates, NoRowAffectedIsAnUpdateError)
{
    Answer(ueaCountinueSkip);
    // Without the hook every statement runs without an exception, and the row count of 0 alone has
    // to reveal that nothing was written.
    Server.OnStatement = nullptr;
    Server.RowsAffected = 0;
    // Replaces the handler set by Answer, which expects record 2 and another message.
    Driver.OnUpdateError = [this](TDataDriverVo*, TMemTableDataVo*, TMemoryRecordVo*, const EDatabaseError& E,
                                  TUpdateErrorActionVo& Action) {
        EXPECT_TRUE(E.Message().contains("not found on the server")) << E.Message().toStdString();
        ++ErrorCalls;
        Action = ueaCountinueSkip;
    };
    EXPECT_EQ(Driver.ApplyUpdates(Store.Data.get()), 0);
    // Each of the three records fails on its own, and skipping lets the run go on to the next.
    EXPECT_EQ(ErrorCalls, 3);
    for (TMemoryRecordVo* Rec : Recs)
        EXPECT_EQ(Rec->UpdateStatus(), usModified);
}

TEST_F(ApplyUpdates, MissingHandWrittenStatementIsAnError)
{
    Driver.DynaSQLParams()->SetOptions({});
    EXPECT_THROW(Driver.ApplyUpdates(Store.Data.get()), EDatabaseError);
    // The error comes before anything is sent, so the server has recorded no text.
    EXPECT_TRUE(Server.Texts.isEmpty());
}

TEST_F(ApplyUpdates, HandWrittenStatementsBindRecordValues)
{
    Driver.DynaSQLParams()->SetOptions({});
    Driver.SetUpdateSQL("update T set NAME = :NAME where ID = :OLD_ID");
    QList<QPair<QString, int>> Bound;
    Server.OnStatement = [&Bound](const TSentStatement& Statement) {
        // The parameters are valid only during the hook, so their values are copied out here. NAME
        // binds the new value and OLD_ID the key as it was before the edit.
        Bound.append(
            {Statement.Params->ParamByName("NAME")->AsString(), Statement.Params->ParamByName("OLD_ID")->AsInteger()});
    };
    EXPECT_EQ(Driver.ApplyUpdates(Store.Data.get()), 3);
    EXPECT_EQ(Bound, (QList<QPair<QString, int>>{{"m1", 1}, {"m2", 2}, {"m3", 3}}));
    EXPECT_EQ(Server.Texts.first(), "update T set NAME = :NAME where ID = :OLD_ID");
}

TEST(ApplyUpdatesWithoutAConnection, ChangesThatRanNowhereAreAnErrorAndStayLogged)
{
    // No provider and no resolver hook: nothing runs the statements, so nothing may merge.
    TStoreFixture Store({{"ID", ftInteger}, {"NAME", ftWideString, 20}});
    // No recording server is attached here, unlike in the fixture.
    TBaseSQLDataDriverVo Driver;
    Driver.SetInsertSQL("insert into T (NAME) values (:NAME)");
    Driver.SetUpdateSQL("update T set NAME = :NAME where ID = :OLD_ID");
    TMemoryRecordVo* Added = Store.Insert({{"NAME", Variant("new")}});
    TMemoryRecordVo* Edited = Store.Fetch({1, QStringLiteral("old")});
    Store.Modify(Edited, {{"NAME", Variant("changed")}});
    // The message is checked too, since other failures also raise EDatabaseError.
    EXPECT_TRUE(ErrorMessageOf<EDatabaseError>([&] { Driver.ApplyUpdates(Store.Data.get()); }).contains("Nothing ran"));
    EXPECT_TRUE(Store.List()->HasCachedChanges());
    EXPECT_EQ(Added->UpdateStatus(), usInserted);
    EXPECT_EQ(Edited->UpdateStatus(), usModified);
}

TEST(QuotingWithoutAConnection, OnlyTextsThatReadTheSameEverywhereAreQuoted)
{
    TBaseSQLDataDriverVo Driver;
    // The quote inside the text is doubled, so the whole input stays one literal; the comment
    // signs and the semicolon are plain characters in it.
    EXPECT_EQ(Driver.QuoteStringLiteral("x' OR 1=1 -- ;"), "'x'' OR 1=1 -- ;'");
    // A backslash means something else in each MariaDB mode: without the session it is refused.
    EXPECT_THROW(Driver.QuoteStringLiteral("x\\' OR 1=1 -- "), EDatabaseError);
    EXPECT_EQ(Driver.QuoteIdentifier("Name"), "Name");
    // Transaction has only plain letters but is an SQL keyword, so it needs quotes where Name does
    // not.
    EXPECT_EQ(Driver.QuoteIdentifier("Transaction"), "\"Transaction\"");
    // The name is handled part by part, and a part that is already quoted is not quoted again.
    EXPECT_EQ(Driver.QuoteTableName("sales.\"Order Items\""), "sales.\"Order Items\"");
    // The quote in the middle opens no complete quoted part, so the text is refused rather than
    // repaired.
    EXPECT_THROW(Driver.QuoteTableName("t\" where 1=1 --"), EDatabaseError);
}

} // namespace
} // namespace vorlane
