// The records list and memory records: value versions and coercion, positions and hash codes,
// range deletes, moves and sorting, and the cached-updates life cycles with their change log.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <set>

#include "MemTableDataTestSupport.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

// GoogleTest builds a new fixture object for each test, so the tests can address records by fixed
// positions and ids without clearing up after one another.
class RecordsListTest : public ::testing::Test, public StoreFixture
{
protected:
    // Runs a complete edit cycle: the write falls between Edit and Post, so the value from before
    // the edit is kept as a version of its own. Under cached updates a fetched record comes out of
    // this as modified.
    void Edit(TMemoryRecordVo* Rec, const QString& Name)
    {
        Rec->Edit();
        Rec->SetDataValue(cName, dvvValueVo, Variant(Name));
        Rec->Post();
    }
    // Takes a list position, not an Id; the two differ by one in the cached-updates tests, where
    // position 0 holds Id 1.
    QString NameOf(int Index) const { return List()->GetValue(Index, cName).AsString(); }
};

// --- Values ------------------------------------------------------------------------------------

TEST_F(RecordsListTest, ValueVersionsFallBackAndRefuseAsDocumented)
{
    List()->SetCachedUpdates(true);
    TMemoryRecordVo* Rec = Add(1, "a", 0, /*Fetch*/ true);
    // The inner handler checks the message and rethrows, because EXPECT_THROW passes only if the
    // exception leaves the block. A call that throws nothing therefore fails as well.
    EXPECT_THROW(
        {
            try {
                Rec->GetDataValue(cName, dvvOldValueVo);
            } catch (const Exception& E) {
                EXPECT_EQ(E.Message(), "TMemoryRecordVo.GetDataValues: Old values is not accessible.");
                throw;
            }
        },
        Exception);
    EXPECT_THROW(Rec->GetDataValue(cName, dvvEditValueVo), Exception);

    // During an edit the write to dvvValueVo changes the working value, while dvvCurValueVo keeps
    // reading the copy taken by Edit. After "a" is overwritten with "b", the two versions differ
    // until Post.
    Rec->Edit();
    Rec->SetDataValue(cName, dvvValueVo, Variant("b"));
    EXPECT_EQ(Rec->GetDataValue(cName, dvvCurValueVo).AsString(), "a"); // saved at Edit
    EXPECT_EQ(Rec->GetDataValue(cName, dvvEditValueVo).AsString(), "b");
    EXPECT_EQ(Rec->GetDataValue(cName, dvvOldestValue).AsString(), "a"); // falls back to the edit copy
    EXPECT_EQ(Rec->GetDataValue(cName, dvvRefreshValue).AsString(), "b");
    // With cached updates on, Post turns the value from before the edit into the old value:
    // dvvOldValueVo, which threw at the start of the test, now gives "a".
    Rec->Post();
    EXPECT_EQ(Rec->GetDataValue(cName, dvvOldValueVo).AsString(), "a");
    EXPECT_EQ(Rec->GetDataValue(cName, dvvOldestValue).AsString(), "a");
    EXPECT_EQ(Rec->GetDataValue(cName, dvvValueVo).AsString(), "b");

    try {
        // The columns are numbered 0 to 2 here, so 3 is the first index past the end.
        Rec->GetDataValue(3, dvvValueVo);
        FAIL();
    } catch (const EListError& E) {
        EXPECT_EQ(E.Message(), "List index out of bounds (3)");
    }
}

TEST_F(RecordsListTest, SeveralFieldsReadAsArraysOneAsAPlainValue)
{
    TMemoryRecordVo* Rec = Add(7, "x", 2.5);
    EXPECT_FALSE(Rec->GetDataIndexValues({cName}, dvvValueVo).IsArray());
    // Elements follow the order of the request, not that of the columns: asking for {cAmount, cId}
    // gives 2.5 at index 0 and 7 at index 1.
    const Variant Pair = Rec->GetDataIndexValues({cAmount, cId}, dvvValueVo);
    ASSERT_TRUE(Pair.IsArray());
    EXPECT_EQ(Pair.ArrayLowBound(), 0);
    EXPECT_EQ(Pair.ArrayElement(0).AsDouble(), 2.5);
    EXPECT_EQ(Pair.ArrayElement(1).AsInteger(), 7);
    // Field names are matched without regard to case, so "name;ID" finds Name and Id. A name that
    // matches no field throws instead of being skipped.
    EXPECT_EQ(Rec->GetDataValues("name;ID", dvvValueVo).ArrayElement(1).AsInteger(), 7);
    EXPECT_THROW(Rec->GetDataValues("Nope", dvvValueVo), EDatabaseError);

    Rec->SetDataValues("Id;Name", dvvValueVo, VarArrayOf({Variant(8), Variant("y")}));
    EXPECT_EQ(Rec->GetDataValue(cId, dvvValueVo).AsInteger(), 8);
    EXPECT_EQ(Rec->GetDataValue(cName, dvvValueVo).AsString(), "y");
}

TEST_F(RecordsListTest, ValuesAreCoercedToTheColumnType)
{
    TMemoryRecordVo* Rec = List()->NewRecord();
    // NewRecord returns a record that is not in the list yet. This one is never added, so the test
    // has to own it.
    std::unique_ptr<TMemoryRecordVo> Owner(Rec);
    // Null and empty are kept apart and neither is converted: a double column stores varNull for
    // the one and varEmpty for the other, not 0.
    struct Case
    {
        int Column;
        Variant Input;
        TVarType Stored;
    } Cases[] = {
        {cId, Variant("12"), varInteger}, {cId, Variant(qint16(3)), varInteger},
        {cName, Variant(42), varString},  {cName, Variant(QByteArray("ab")), varString},
        {cAmount, Variant(3), varDouble}, {cAmount, Variant::Null(), varNull},
        {cAmount, Variant(), varEmpty},
    };
    for (const Case& C : Cases) {
        Rec->SetDataValue(C.Column, dvvValueVo, C.Input);
        EXPECT_EQ(Rec->GetDataValue(C.Column, dvvValueVo).VarType(), C.Stored) << VarDebugText(C.Input).toStdString();
    }
    // Writes to Name replace one another on the shared record, so the byte array, being the last
    // of them, is what remains, read back as text.
    EXPECT_EQ(Rec->GetDataValue(cName, dvvValueVo).AsString(), "ab");
}

TEST_F(RecordsListTest, AWrongValueTypeNamesTheFieldAndChangesNothing)
{
    TMemoryRecordVo* Rec = Add(1, "a");
    try {
        Rec->SetDataValue(cId, dvvValueVo, Variant("not a number"));
        FAIL();
    } catch (const EVariantError& E) {
        // Only the start and end of the message are compared, which leaves the text between them
        // free to change.
        EXPECT_TRUE(E.Message().startsWith("Could not convert variant of type (UnicodeString) into type (Integer)"))
            << E.Message().toStdString();
        EXPECT_TRUE(E.Message().endsWith("for field 'Id'")) << E.Message().toStdString();
    }
    EXPECT_EQ(Rec->GetDataValue(cId, dvvValueVo).AsInteger(), 1);

    // A list of values is converted as a whole before anything is stored.
    EXPECT_THROW(Rec->SetDataValues("Name;Id", dvvValueVo, VarArrayOf({Variant("b"), Variant("x")})), EVariantError);
    // Name comes first in the list and "b" is valid for it, yet it still reads "a". Storing field
    // by field would have changed Name before the bad Id was reached.
    EXPECT_EQ(Rec->GetDataValue(cName, dvvValueVo).AsString(), "a");

    // Add has already written to the log, so it is emptied first; whatever appears afterwards
    // could only come from the refused write, which must not notify.
    Log.Clear();
    EXPECT_THROW(List()->SetValue(0, cId, Variant("x")), EVariantError);
    EXPECT_TRUE(Log.Entries.empty());
}

// A current value is written by a path of its own; it must store what every other version's
// write stores and refuse what they refuse, with the same message.
TEST_F(RecordsListTest, CurrentValueWritesAgreeWithTheGeneralPath)
{
    // Both records start with equal values. The first stays out of edit mode and is written
    // through dvvValueVo, the second is put into edit mode and written through dvvEditValueVo.
    TMemoryRecordVo* Current = Add(1, "a", 1);
    TMemoryRecordVo* Edited = Add(1, "a", 1);
    Edited->Edit();
    // Mixes values that convert, values that cannot, Null and empty, and column indexes just
    // outside both ends of the valid range, 3 and -1.
    struct Case
    {
        int Column;
        Variant Input;
    } Cases[] = {
        {cId, Variant(5)},          {cId, Variant("12")},
        {cId, Variant(2.7)},        {cId, Variant("not a number")},
        {cName, Variant(42)},       {cName, Variant(QByteArray("ab"))},
        {cAmount, Variant::Null()}, {cAmount, Variant()},
        {cAmount, Variant("x")},    {3, Variant(1)},
        {-1, Variant(1)},
    };
    for (const Case& C : Cases) {
        const std::string Label = VarDebugText(C.Input).toStdString() + " into " + std::to_string(C.Column);
        // Reduces the outcome to one string: empty on success, otherwise class name and message.
        // Comparing two of these strings checks success, exception type and wording at once.
        auto Write = [&](TMemoryRecordVo* Rec, TDataValueVersionVo Version) -> QString {
            try {
                Rec->SetDataValue(C.Column, Version, C.Input);
                return QString();
            } catch (const Exception& E) {
                return QString::fromLatin1(E.ClassName()) + QStringLiteral(": ") + E.Message();
            }
        };
        const QString Error = Write(Current, dvvValueVo);
        EXPECT_EQ(Error, Write(Edited, dvvEditValueVo)) << Label;
        // Every column is compared after every case, not just the one written, so a refused write
        // that altered something or a value stored in the wrong column shows up. The records are
        // not reset, so earlier results stay under comparison.
        for (int Column = cId; Column <= cAmount; ++Column) {
            const Variant A = Current->GetDataValue(Column, dvvValueVo);
            const Variant B = Edited->GetDataValue(Column, dvvValueVo);
            EXPECT_EQ(A.VarType(), B.VarType()) << Label;
            EXPECT_EQ(VarDebugText(A), VarDebugText(B)) << Label;
        }
    }
}

// The column types a current value is coerced to follow the structure as it changes.
TEST_F(RecordsListTest, CurrentValueWritesFollowStructureChanges)
{
    TMemoryRecordVo* Rec = Add(1, "a", 1.5);
    // The record already exists when Amount changes from a floating-point to a string column. The
    // next write must use the new type, so the integer 3 is stored as the text "3".
    Data.DataStruct()->ChangeFieldType("Amount", &MTDataFieldClass<TMTStringDataFieldVo>);
    Rec->SetDataValue(cAmount, dvvValueVo, Variant(3));
    EXPECT_EQ(Rec->GetDataValue(cAmount, dvvValueVo).VarType(), varString);
    EXPECT_EQ(Rec->GetDataValue(cAmount, dvvValueVo).AsString(), "3");

    // The new field becomes column 3, an index that is out of range in the three-column tests. The
    // existing record must gain a slot for it before the write below can succeed.
    Data.DataStruct()->BuildDataFieldForDef("Added", ftInteger, 0, 0);
    Rec->SetDataValue(3, dvvValueVo, Variant("12"));
    EXPECT_EQ(Rec->GetDataValue(3, dvvValueVo).VarType(), varInteger);
    EXPECT_EQ(Rec->GetDataValue(3, dvvValueVo).AsInteger(), 12);

    // A conversion error names the changed field and leaves the record as it was.
    try {
        Rec->SetDataValue(3, dvvValueVo, Variant("twelve"));
        FAIL();
    } catch (const EVariantError& E) {
        EXPECT_TRUE(E.Message().endsWith("for field 'Added'")) << E.Message().toStdString();
    }
    EXPECT_EQ(Rec->GetDataValue(3, dvvValueVo).AsInteger(), 12);
    EXPECT_EQ(Rec->GetDataValue(cAmount, dvvValueVo).AsString(), "3");
}

// --- Positions and identity --------------------------------------------------------------------

TEST_F(RecordsListTest, HashCodesAreUniqueAcrossListsAndNeverReused)
{
    TMemTableDataVo Other;
    Other.DataStruct()->BuildDataFieldForDef("Id", ftInteger, 0, 0);
    // Eleven codes are collected: five from records of this list, five from records of the other
    // list and one added after a deletion. A set drops duplicates, so a size of 11 proves that no
    // two were equal.
    std::set<quint64> Seen;
    for (int i = 0; i < 5; ++i) {
        Seen.insert(Add(i, "n")->HashCode());
        // The record is destroyed at the end of each pass, so a code handed out again after its
        // record is gone would collide in the set.
        std::unique_ptr<TMemoryRecordVo> Rec(Other.RecordsList()->NewRecord());
        Seen.insert(Rec->HashCode());
    }
    List()->DeleteRecord(0);
    Seen.insert(Add(9, "m")->HashCode());
    EXPECT_EQ(Seen.size(), 11u);
    EXPECT_EQ(Seen.count(0), 0u);
}

TEST_F(RecordsListTest, RangeDeletesRenumberOnceWithOneListChange)
{
    for (int i = 0; i < 10; ++i)
        Add(i, "n");
    Log.Clear();
    // Both ends of a range are included, ranges may overlap, and positions refer to the list as it
    // was before the call. {1, 3} and {2, 4} together remove 1 to 4, {8, 8} removes 8, and 0, 5,
    // 6, 7 and 9 remain.
    List()->DeleteRecords({{1, 3}, {2, 4}, {8, 8}});
    EXPECT_EQ(Ids(), (std::vector<int>{0, 5, 6, 7, 9}));
    EXPECT_TRUE(PositionsConsistent());
    EXPECT_EQ(Log.Entries, (std::vector<NotificationLog::Entry>{{rlnListChangedVo, -1}}));

    // Five records remain at positions 0 to 4, so a range ending at 5 is one too far. The call
    // must throw before it removes anything, including the valid positions 3 and 4.
    EXPECT_THROW(List()->DeleteRecords({{3, 5}}), EListError);
    EXPECT_EQ(List()->Count(), 5);
}

TEST_F(RecordsListTest, InsertMoveAndSortKeepPositions)
{
    for (int Id : {3, 1, 4, 1, 5})
        Add(Id, "n");
    TMemoryRecordVo* Inserted = List()->NewRecord();
    Inserted->SetDataValue(cId, dvvValueVo, Variant(9));
    List()->InsertRecord(2, Inserted);
    EXPECT_EQ(Ids(), (std::vector<int>{3, 1, 9, 4, 1, 5}));
    EXPECT_EQ(List()->IndexOf(Inserted), 2);

    // The target is the position the record has after the move. Taking 3 out of 3,1,9,4,1,5 leaves
    // 1,9,4,1,5, and putting it in at index 4 gives 1,9,4,1,3,5.
    List()->Move(0, 4);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 9, 4, 1, 3, 5}));
    List()->Move(5, 1);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 5, 9, 4, 1, 3}));
    EXPECT_TRUE(PositionsConsistent());

    Log.Clear();
    // The comparer reports order by the sign of its result: negative when A goes first, zero for
    // equal ids. Subtraction suits these small ids; values far apart could overflow an int.
    List()->SortData(
        [](TMemoryRecordVo* A, TMemoryRecordVo* B, void*) {
            return A->GetDataValue(cId, dvvValueVo).AsInteger() - B->GetDataValue(cId, dvvValueVo).AsInteger();
        },
        nullptr);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 1, 3, 4, 5, 9}));
    EXPECT_TRUE(PositionsConsistent());
    EXPECT_EQ(Log.Entries, (std::vector<NotificationLog::Entry>{{rlnListChangedVo, -1}}));
}

TEST_F(RecordsListTest, SortingManyRecordsStaysOrdered)
{
    List()->BeginUpdate();
    // 7919 has no common factor with 5000, so the ids are the numbers 0 to 4999, each once, in
    // scattered order: 0, 2919, 838 and so on. The largest product is about 39.6 million and fits
    // an int.
    for (int i = 0; i < 5000; ++i)
        Add((i * 7919) % 5000, "n");
    List()->EndUpdate();
    // Reads Id straight from slot 0 of the value array instead of going through GetDataValue.
    List()->SortData([](TMemoryRecordVo* A, TMemoryRecordVo* B,
                        void*) { return A->Data()[0].AsInteger() - B->Data()[0].AsInteger(); },
                     nullptr);
    const std::vector<int> Sorted = Ids();
    EXPECT_TRUE(std::is_sorted(Sorted.begin(), Sorted.end()));
    EXPECT_TRUE(PositionsConsistent());
}

TEST_F(RecordsListTest, RefusesRecordsThatAreNotItsOwnOrAlreadyAttached)
{
    TMemTableDataVo Other;
    Other.DataStruct()->BuildDataFieldForDef("Id", ftInteger, 0, 0);
    // Declared after Other, so it is destroyed before the list that created it.
    std::unique_ptr<TMemoryRecordVo> Foreign(Other.RecordsList()->NewRecord());
    // The cases depend on their order. The first must fail without adding anything; the second
    // adds a record properly before trying it again, and that record is the Rec(0) of the later
    // cases.
    struct Case
    {
        std::function<void()> Call;
        const char* Message;
    } Cases[] = {
        {[&] { List()->AddRecord(Foreign.get()); }, "Record.RecordsList is not the same."},
        {[&] { List()->AddRecord(Add(1, "a")); }, "The record is already attached to RecordsList."},
        {[&] { List()->Rec(0)->Post(); }, "Dataset not in edit or insert mode"},
        {[&] { List()->Rec(0)->Cancel(); }, "Dataset not in edit or insert mode"},
        {[&] {
             List()->Rec(0)->Edit();
             List()->Rec(0)->EditForRefresh();
         },
         "procedure TMemoryRecordVo.EditForRefresh: The MemoryRecord is in resEditVo state."},
    };
    for (const Case& C : Cases) {
        try {
            C.Call();
            // ADD_FAILURE records the failure and carries on with the remaining cases, where FAIL
            // would leave the test.
            ADD_FAILURE() << C.Message;
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), C.Message);
        }
    }
}

// --- Cached updates ----------------------------------------------------------------------------

class CachedUpdatesTest : public RecordsListTest
{
protected:
    // The three records are added as fetched before cached updates are turned on, so they count as
    // unmodified. Positions 0, 1 and 2 hold ids 1, 2 and 3, and the log is emptied so that tests
    // see only their own notifications.
    void SetUp() override
    {
        Add(1, "a", 0, true);
        Add(2, "b", 0, true);
        Add(3, "c", 0, true);
        List()->SetCachedUpdates(true);
        Log.Clear();
    }
};

TEST_F(CachedUpdatesTest, InsertEditDeleteOfANewRecordLeavesNoTrace)
{
    TMemoryRecordVo* Rec = Add(4, "d");
    EXPECT_EQ(Rec->UpdateStatus(), usInserted);
    EXPECT_TRUE(List()->HasCachedChanges());
    // Editing a record that is still a pending insert leaves it an insert and saves no old values.
    Edit(Rec, "e");
    EXPECT_EQ(Rec->UpdateStatus(), usInserted);
    EXPECT_TRUE(Rec->OldData().empty());
    // A pending insert leaves the list at once instead of being marked deleted, and its entry in
    // the change log goes with it.
    List()->DeleteRecord(Rec->Index());
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(List()->HasCachedChanges());
}

TEST_F(CachedUpdatesTest, EditingTwiceKeepsTheFirstOldValues)
{
    TMemoryRecordVo* Rec = List()->Rec(1);
    Edit(Rec, "x");
    Edit(Rec, "y");
    EXPECT_EQ(Rec->UpdateStatus(), usModified);
    // The second Post must not replace the old value with "x": it stays "b", the value from before
    // the first change. The change log likewise lists the record once, not once per edit.
    EXPECT_EQ(Rec->GetDataValue(cName, dvvOldValueVo).AsString(), "b");
    EXPECT_EQ(List()->DeltaList(), (std::vector<TMemoryRecordVo*>{Rec}));
}

TEST_F(CachedUpdatesTest, ModifiedThenDeletedIsLoggedAsDeletedWithItsCurrentValues)
{
    TMemoryRecordVo* Rec = List()->Rec(0);
    Edit(Rec, "x");
    // A second change is logged after Rec, so Rec is no longer last. The deletion then has to move
    // it to the end of the change log, which the UpdateIndex check below confirms.
    Edit(List()->Rec(2), "z");
    List()->DeleteRecord(0);
    EXPECT_EQ(Rec->UpdateStatus(), usDeleted);
    EXPECT_TRUE(Rec->OldData().empty());
    // The deletion drops the old values, so the oldest version falls back to the current one and
    // gives "x" rather than the original "a".
    EXPECT_EQ(Rec->GetDataValue(cName, dvvOldestValue).AsString(), "x");
    EXPECT_EQ(List()->Count(), 3); // stays until merged
    ASSERT_EQ(Rec->UpdateIndex(), int(List()->DeltaList().size()) - 1);
    EXPECT_EQ(List()->DeltaList().back(), Rec);
    try {
        List()->DeleteRecord(0);
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Can't MarkDel the Deleted record");
    }
}

TEST_F(CachedUpdatesTest, CancelUpdatesRestoresRecordsAndValues)
{
    // Leaves all three kinds of change pending: ids 4 and 5 inserted, id 2 modified and id 3
    // deleted. Cancelling must remove, restore and unmark them in a single pass.
    Add(4, "d");
    Edit(List()->Rec(1), "x");
    List()->DeleteRecord(2);
    Add(5, "e");
    Log.Clear();
    List()->CancelUpdates();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(NameOf(1), "b");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(List()->Rec(i)->UpdateStatus(), usUnmodified);
        // An UpdateIndex of -1 means that the record has no place in the change log.
        EXPECT_EQ(List()->Rec(i)->UpdateIndex(), -1);
    }
    EXPECT_TRUE(PositionsConsistent());
    EXPECT_FALSE(List()->HasCachedChanges());
    EXPECT_EQ(Log.Entries, (std::vector<NotificationLog::Entry>{{rlnListChangedVo, -1}}));
}

TEST_F(CachedUpdatesTest, MergingAcceptsEverythingWithOneListChange)
{
    Add(4, "d");
    Edit(List()->Rec(0), "x");
    List()->DeleteRecord(1);
    Log.Clear();
    List()->MergeChangeLog();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(PositionsConsistent());
    for (int i = 0; i < List()->Count(); ++i) {
        EXPECT_EQ(List()->Rec(i)->UpdateStatus(), usUnmodified);
        EXPECT_TRUE(List()->Rec(i)->OldData().empty());
    }
    EXPECT_FALSE(List()->HasCachedChanges());
    EXPECT_EQ(Log.Entries, (std::vector<NotificationLog::Entry>{{rlnListChangedVo, -1}}));
}

TEST_F(CachedUpdatesTest, MergingOneDeletionRemovesItWithItsOwnNotifications)
{
    List()->DeleteRecord(1);
    Log.Clear();
    List()->MergeChangeLog();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
    // When a single deletion is all there is to merge, listeners get the deleting and deleted pair
    // with position 1, not the general list change sent for a mixed merge.
    EXPECT_EQ(Log.Entries, (std::vector<NotificationLog::Entry>{{rlnRecDeletingVo, 1}, {rlnRecDeletedVo, 1}}));
}

TEST_F(CachedUpdatesTest, RevertUndoesOneRecord)
{
    Edit(List()->Rec(0), "x");
    List()->DeleteRecord(1);
    TMemoryRecordVo* New = Add(4, "d");
    // Each kind of change is undone differently: the modified record gets its old value back, the
    // deleted one becomes unmodified, and the inserted one leaves the list. The first two keep
    // their places, so position 1 is still right for the second call.
    List()->RevertRecord(0);
    List()->RevertRecord(1);
    List()->RevertRecord(New->Index());
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(NameOf(0), "a");
    EXPECT_EQ(List()->Rec(1)->UpdateStatus(), usUnmodified);
    EXPECT_FALSE(List()->HasCachedChanges());
}

TEST_F(CachedUpdatesTest, RefreshKeepsLocalChangesOnTopOfRefreshedValues)
{
    TMemoryRecordVo* Rec = List()->Rec(0);
    Edit(Rec, "local");
    // Serves only to carry values into RefreshRecord. It is never added to the list, so the test
    // keeps ownership.
    std::unique_ptr<TMemoryRecordVo> Server(List()->NewRecord());
    Server->SetDataValue(cId, dvvValueVo, Variant(1));
    Server->SetDataValue(cName, dvvValueVo, Variant("server"));
    // On a modified record the refreshed name replaces the old value, not the current one, so the
    // pending change is now measured against "server".
    List()->RefreshRecord(0, Server.get());
    EXPECT_EQ(Rec->GetDataValue(cName, dvvValueVo).AsString(), "local");
    EXPECT_EQ(Rec->GetDataValue(cName, dvvOldValueVo).AsString(), "server");
    // The position alone picks the target: Server carries Id 1, but the record refreshed here is
    // the one at position 1. It has no local change, so the new name becomes its current value.
    List()->RefreshRecord(1, Server.get());
    EXPECT_EQ(NameOf(1), "server");
}

TEST_F(CachedUpdatesTest, RangeDeleteIsRefused)
{
    try {
        List()->DeleteRecords({{0, 1}});
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Delete a range of record in CachedUpdates mode is not supported");
    }
    EXPECT_EQ(List()->Count(), 3);
}

TEST_F(CachedUpdatesTest, CancelOfAnEditRestoresTheValuesAndOfAnInsertFreesTheRecord)
{
    TMemoryRecordVo* Fresh = List()->NewRecord();
    Fresh->Cancel(); // gone: the sanitizer build would report a leak or a double free
    EXPECT_EQ(List()->Count(), 3);

    TMemoryRecordVo* Rec = List()->Rec(2);
    Rec->Edit();
    Rec->SetDataValue(cName, dvvValueVo, Variant("zz"));
    Rec->Cancel();
    EXPECT_EQ(NameOf(2), "c");
    EXPECT_EQ(Rec->EditState(), resBrowseVo);
    EXPECT_EQ(Rec->UpdateStatus(), usUnmodified);
}

// A record keeps its edit copy, old values and update error apart from its current values and
// only while it has them: every step of a life cycle reads the versions it should.
TEST_F(CachedUpdatesTest, ChangeStateComesWithTheFirstEditAndGoesWithTheLastChange)
{
    TMemoryRecordVo* Rec = List()->Rec(1);
    auto Name = [Rec](TDataValueVersionVo Version) { return Rec->GetDataValue(cName, Version).AsString(); };

    Rec->Edit();
    Rec->SetDataValue(cName, dvvValueVo, Variant("b1"));
    EXPECT_EQ(Name(dvvCurValueVo), "b");
    EXPECT_EQ(Name(dvvEditValueVo), "b1");
    Rec->Cancel();
    EXPECT_EQ(Name(dvvCurValueVo), "b");
    EXPECT_TRUE(Rec->OldData().empty());

    Edit(Rec, "b2");
    // Editing an already modified record gives it three versions at once: old "b", current "b2"
    // and edited "b3". The oldest version prefers the old value over the edit copy; Post then
    // drops "b2" and keeps "b".
    Rec->Edit();
    Rec->SetDataValue(cName, dvvValueVo, Variant("b3"));
    EXPECT_EQ(Name(dvvOldValueVo), "b");
    EXPECT_EQ(Name(dvvCurValueVo), "b2");
    EXPECT_EQ(Name(dvvOldestValue), "b");
    Rec->Post();
    EXPECT_EQ(Name(dvvOldValueVo), "b");
    EXPECT_EQ(Name(dvvCurValueVo), "b3");

    Rec->SetUpdateError(std::make_unique<TUpdateErrorVo>(std::make_exception_ptr(Exception("refused"))));
    EXPECT_EQ(Rec->UpdateError()->Message(), "refused");
    // Merging accepts "b3" as the current value and clears both the old values and the update
    // error.
    Rec->MergeChanges();
    EXPECT_EQ(Rec->UpdateError(), nullptr);
    EXPECT_TRUE(Rec->OldData().empty());
    EXPECT_EQ(Name(dvvValueVo), "b3");

    // An error alone, on a record with no other change, comes and goes too.
    Rec->SetUpdateError(std::make_unique<TUpdateErrorVo>(std::make_exception_ptr(Exception("again"))));
    Rec->SetUpdateError(nullptr);
    EXPECT_EQ(Rec->UpdateError(), nullptr);
    EXPECT_THROW(Rec->GetDataValue(cName, dvvOldValueVo), Exception);
}

// --- The compact value array ----------------------------------------------------------------------

class RecDataValuesTest : public ::testing::Test
{
protected:
    //! Raw room for three values, as a record lends it.
    alignas(Variant) unsigned char Room[3 * sizeof(Variant)];
    // The room is raw memory, aligned for Variant but holding none until LendRoom fills it, so the
    // slots must not be read before that call.
    Variant* Slots() { return reinterpret_cast<Variant*>(Room); }

    // Null is shown as -1, so a test that uses this helper should not store -1 as a real value.
    static std::vector<int> Ints(const TRecDataValues& Values)
    {
        std::vector<int> Result;
        for (const Variant& V : Values)
            Result.push_back(V.IsNull() ? -1 : V.AsInteger());
        return Result;
    }
};

TEST_F(RecDataValuesTest, LentRoomServesUntilTheValuesOutgrowIt)
{
    TRecDataValues Values;
    Values.LendRoom(Slots(), 3, Variant::Null());
    EXPECT_EQ(Ints(Values), (std::vector<int>{-1, -1, -1}));
    // This text is overwritten by the next assignment, which has to release the slot's old value
    // and not merely write over it.
    Values[0] = Variant(QStringLiteral("a text long enough to live on the heap"));
    // Two values fit into the three lent slots, so the assignment reuses them: data() still points
    // at the room.
    Values = TRecDataValues{Variant(1), Variant(2)};
    EXPECT_TRUE(Values.InLentRoom());
    EXPECT_EQ(Values.data(), Slots());
    Values.erase(Values.begin());
    EXPECT_EQ(Ints(Values), (std::vector<int>{2}));
    EXPECT_TRUE(Values.InLentRoom());

    // Inserting moves the values to storage of the array's own, although the room was lent for
    // three and only one value is in use.
    Values.insert(Values.begin(), Variant(1));
    EXPECT_FALSE(Values.InLentRoom());
    EXPECT_EQ(Ints(Values), (std::vector<int>{1, 2}));
    // The argument refers to an element of the array being changed. It must be copied before
    // elements shift or storage is replaced, or the inserted value could be wrong.
    Values.insert(Values.begin() + 1, Values[1]); // a value of the array itself
    EXPECT_EQ(Ints(Values), (std::vector<int>{1, 2, 2}));
    Values.resize(4, Variant(7));
    Values.assign(2, Variant(5));
    EXPECT_EQ(Ints(Values), (std::vector<int>{5, 5}));
    const std::vector<Variant> Copy = Values;
    EXPECT_EQ(Copy.size(), 2u);
    Values.clear();
    EXPECT_TRUE(Values.empty());
}

TEST_F(RecDataValuesTest, ValuesMovedOutOfLentRoomAreCopiesTheRoomKeepsNothing)
{
    TRecDataValues Lent;
    Lent.LendRoom(Slots(), 2, Variant::Null());
    Lent[0] = Variant(QStringLiteral("first value, on the heap"));
    Lent[1] = Variant(2);
    // A move normally hands over the block, but lent memory belongs to someone else. The values
    // therefore go into storage owned by Moved, and Lent is left empty.
    TRecDataValues Moved = std::move(Lent);
    EXPECT_FALSE(Moved.InLentRoom());
    EXPECT_EQ(Moved[0].AsString(), "first value, on the heap");
    EXPECT_EQ(Moved[1].AsInteger(), 2);
    EXPECT_TRUE(Lent.empty());

    // Back into the lent array: there is no known room for them now, so the block moves over.
    Lent = std::move(Moved);
    EXPECT_EQ(Lent.size(), 2u);
    EXPECT_EQ(Lent[0].AsString(), "first value, on the heap");
    // Copy assignment, unlike the move above, must leave its source intact, hence the check of
    // both arrays.
    TRecDataValues Other(2, Variant(3));
    Lent = Other;
    EXPECT_EQ(Ints(Lent), (std::vector<int>{3, 3}));
    EXPECT_EQ(Ints(Other), (std::vector<int>{3, 3}));
}

} // namespace
