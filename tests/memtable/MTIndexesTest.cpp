// Indexes of a records list: lookups, unique and primary checks (refused records never reach
// the store), several-column keys, and the incremental maintenance checked against a fresh
// rebuild after every change of a random run.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "memtable/MTIndexesVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/RecordsViewVo.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

// The fixture gives a store three columns and the index collection of its records list. Tests
// change the list and then read the indexes, which have to follow by themselves;
// ExpectMatchesRebuild is the yardstick, comparing a maintained index with one built from nothing
// over the same records.
class MTIndexesTest : public ::testing::Test
{
protected:
    enum Col { cId, cCode, cGrp };

    MTIndexesTest()
    {
        TMTDataStructVo* S = Data.DataStruct();
        S->BuildDataFieldForDef(QStringLiteral("Id"), ftInteger, 0, 0);
        S->BuildDataFieldForDef(QStringLiteral("Code"), ftWideString, 0, 10);
        S->BuildDataFieldForDef(QStringLiteral("Grp"), ftInteger, 0, 0);
        Indexes = TMTIndexesVo::ForRecordsList(List());
    }

    TRecordsListVo* List() const { return Data.RecordsList(); }

    // The record is filled but not yet in the list, so it is still the caller's. Tests that expect
    // a refusal use this one and keep the pointer, because a refused record is not taken over and
    // has to be freed by them.
    TMemoryRecordVo* Make(int Id, const Variant& Code, int Grp = 0)
    {
        TMemoryRecordVo* Rec = List()->NewRecord();
        Rec->SetDataValue(cId, dvvValueVo, Variant(Id));
        Rec->SetDataValue(cCode, dvvValueVo, Code);
        Rec->SetDataValue(cGrp, dvvValueVo, Variant(Grp));
        return Rec;
    }
    TMemoryRecordVo* Add(int Id, const Variant& Code, int Grp = 0)
    {
        TMemoryRecordVo* Rec = Make(Id, Code, Grp);
        List()->AddRecord(Rec);
        return Rec;
    }
    // Fields and uniqueness are set before activation, so the index is built once, with its final
    // rules, over the records already present.
    TMTIndexVo* AddIndex(const QString& Fields, bool Unique = false)
    {
        TMTIndexVo* Index = Indexes->Add();
        Index->SetFields(Fields);
        Index->SetUnical(Unique);
        Index->SetActive(true);
        return Index;
    }
    //! The items of Index as (key text, record Id) pairs.
    static std::vector<std::pair<QString, int>> Snapshot(const TMTIndexVo& Index)
    {
        std::vector<std::pair<QString, int>> Result;
        for (int i = 0; i < Index.Count(); ++i)
            Result.emplace_back(
                KeyValueTextVo(Index.Items(i).Value),
                Index.RecordsList()->Rec(Index.Items(i).RecIndex)->GetDataValue(cId, dvvValueVo).AsInteger());
        return Result;
    }
    // First checks that each item points at an existing record and that its stored key equals the
    // key read from that record now, which catches stale positions and stale keys. Then it
    // compares the contents with a fresh index. The ASSERT lines return from this helper only; the
    // calling test runs on.
    void ExpectMatchesRebuild(const TMTIndexVo& Index)
    {
        for (int i = 0; i < Index.Count(); ++i) {
            const TIndexItemVo& Item = Index.Items(i);
            ASSERT_GE(Item.RecIndex, 0);
            ASSERT_LT(Item.RecIndex, List()->Count());
            EXPECT_EQ(CompareKeyValuesVo(Item.Value, Index.RecordKey(List()->Rec(Item.RecIndex))), vrEqual);
        }
        // Activating the fresh index builds it from the records as they stand, so nothing of the
        // incremental upkeep can leak into the expected result.
        auto Fresh = TMTIndexVo::CreateApart(List());
        Fresh->SetFields(Index.Fields());
        Fresh->SetActive(true);
        // Equal keys may differ in order (arrival against store order): compare as sets per key.
        auto A = Snapshot(Index);
        auto B = Snapshot(*Fresh);
        // The pairs sort by key text and then by Id, which removes the order among equal keys from
        // the comparison.
        std::sort(A.begin(), A.end());
        std::sort(B.begin(), B.end());
        EXPECT_EQ(A, B);
    }

    TMemTableDataVo Data;
    TMTIndexesVo* Indexes = nullptr;
};

TEST_F(MTIndexesTest, KeyComparisonIsNullAwareAndArraysNeedEqualBounds)
{
    const Variant Null = Variant::Null();
    // Null equals Null and sorts before other values, even 0.
    EXPECT_EQ(CompareKeyValuesVo(Null, Null), vrEqual);
    EXPECT_EQ(CompareKeyValuesVo(Null, Variant(0)), vrLessThan);
    EXPECT_EQ(CompareKeyValuesVo(Variant("a"), Null), vrGreaterThan);
    EXPECT_EQ(CompareKeyValuesVo(Variant(1), Variant(2.5)), vrLessThan);
    EXPECT_EQ(CompareKeyValuesVo(Variant("B"), Variant("a")), vrLessThan); // ordinal, as the variant relation
    EXPECT_EQ(CompareKeyValuesVo(VarArrayOf({Variant(1), Variant("b")}), VarArrayOf({Variant(1), Variant("a")})),
              vrGreaterThan);
    // Arrays are compared element by element and the first difference decides: Null against 0
    // already gives less, although 1 against 0 would say the opposite. Arrays of different length,
    // or an array against a plain value, have no order at all and give vrNotEqual.
    EXPECT_EQ(CompareKeyValuesVo(VarArrayOf({Null, Variant(1)}), VarArrayOf({Variant(0), Variant(0)})), vrLessThan);
    EXPECT_EQ(CompareKeyValuesVo(VarArrayOf({Variant(1)}), VarArrayOf({Variant(1), Variant(2)})), vrNotEqual);
    EXPECT_EQ(CompareKeyValuesVo(VarArrayOf({Variant(1)}), Variant(1)), vrNotEqual);
    EXPECT_EQ(KeyValueTextVo(VarArrayOf({Variant(7), Variant("x"), Null})), "[7, x, ]");
}

TEST_F(MTIndexesTest, LookupsFindRecordsByKey)
{
    // Ids equal list positions here, which later checks rely on. Codes repeat every seven records,
    // so c3 belongs to Ids 3, 10 and 17; groups repeat every three.
    for (int i = 0; i < 20; ++i)
        Add(i, Variant(QStringLiteral("c%1").arg(i % 7)), i % 3);
    TMTIndexVo* ByCode = AddIndex(QStringLiteral("Code"));
    TMTIndexVo* ByGrpId = AddIndex(QStringLiteral("Grp;Id"));

    int RecIndex = -1;
    ASSERT_TRUE(ByCode->FindRecordIndexByKey(Variant("c3"), RecIndex));
    EXPECT_EQ(List()->Rec(RecIndex)->GetDataValue(cId, dvvValueVo).AsInteger() % 7, 3);
    std::vector<TMemoryRecordVo*> Matched;
    ByCode->FillMatchedRecsList(Variant("c3"), Matched);
    ASSERT_EQ(Matched.size(), 3u); // 3, 10, 17 in arrival order
    EXPECT_EQ(Matched[0]->GetDataValue(cId, dvvValueVo).AsInteger(), 3);
    EXPECT_EQ(Matched[2]->GetDataValue(cId, dvvValueVo).AsInteger(), 17);

    int Index = -1;
    // On a miss Index is still set, to the place where the key would go. "c35" sorts after "c3"
    // and before "c4", so it lands on the first c4 item.
    EXPECT_FALSE(ByCode->FindKeyValueIndex(Variant("c35"), Index));
    EXPECT_EQ(KeyValueTextVo(ByCode->GetKeyValue(Index)), "c4"); // first key not less

    // Id 5 is in group 5 % 3 = 2, so the pair exists. Id 6 is in group 0, so the pair of 2 and 6
    // must not be found although both values occur.
    ASSERT_TRUE(ByGrpId->FindRecordIndexByKey(VarArrayOf({Variant(2), Variant(5)}), RecIndex));
    EXPECT_EQ(RecIndex, 5);
    EXPECT_FALSE(ByGrpId->FindRecordIndexByKey(VarArrayOf({Variant(2), Variant(6)}), RecIndex));
    try {
        // A key for a two-field index has to be an array of two. A plain value cannot be ordered
        // against such keys, so the lookup raises instead of reporting a miss.
        ByGrpId->FindKeyValueIndex(Variant(2), Index);
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "TMTIndexVo.FindKeyValueIndex: values is not comparable.");
    }
}

TEST_F(MTIndexesTest, UniqueIndexRefusesDuplicatesButAcceptsNulls)
{
    Add(1, Variant("A"));
    Add(2, Variant::Null());
    TMTIndexVo* Unique = AddIndex(QStringLiteral("Code"), true);

    TMemoryRecordVo* Dup = Make(3, Variant("A"));
    try {
        List()->AddRecord(Dup);
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Unique key violation\r\n FieldNames: Code\r\n Value: \"A\"");
    }
    EXPECT_EQ(List()->Count(), 2);
    // The refused record was not attached, so it still belongs to the test and is deleted here.
    EXPECT_FALSE(Dup->Attached());
    delete Dup;

    // Null keys do not count as duplicates of each other, but they are still indexed: one "A" and
    // three Nulls make four items.
    Add(4, Variant::Null());
    Add(5, Variant::Null());
    EXPECT_EQ(Unique->Count(), 4);

    // A posted edit onto a taken key is refused before it reaches the store.
    TMemoryRecordVo* Rec = Add(6, Variant("B"));
    Rec->Edit();
    Rec->SetDataValue(cCode, dvvValueVo, Variant("A"));
    EXPECT_THROW(Rec->Post(), EDatabaseError);
    // The refused Post leaves the record in its edit, so Cancel is needed to get back to "B".
    Rec->Cancel();
    EXPECT_EQ(Rec->GetDataValue(cCode, dvvValueVo).AsString(), "B");
    ExpectMatchesRebuild(*Unique);

    // Changing to a free key, and keeping one's own key, are fine.
    Rec->Edit();
    Rec->SetDataValue(cCode, dvvValueVo, Variant("C"));
    Rec->Post();
    // This edit leaves the key at "C". The record must not be taken for a duplicate of its own
    // entry.
    Rec->Edit();
    Rec->SetDataValue(cGrp, dvvValueVo, Variant(9));
    Rec->Post();
    int RecIndex = -1;
    EXPECT_TRUE(Unique->FindRecordIndexByKey(Variant("C"), RecIndex));
    EXPECT_EQ(RecIndex, Rec->Index());

    // A several-column primary key quotes its array.
    Unique->SetActive(false);
    TMTIndexVo* Primary = Indexes->Add();
    Primary->SetFields(QStringLiteral("Code;Grp"));
    Primary->SetPrimary(true);
    Primary->SetActive(true);
    std::unique_ptr<TMemoryRecordVo> Refused(Make(7, Variant("C"), 9));
    try {
        List()->AddRecord(Refused.get());
        FAIL();
    } catch (const EDatabaseError& E) {
        EXPECT_EQ(E.Message(), "Unique key violation\r\n FieldNames: Code;Grp\r\n Value: \"[C, 9]\"");
    }
}

TEST_F(MTIndexesTest, TurningUniqueOnOverDuplicatesFailsAndLeavesItOff)
{
    Add(1, Variant("A"));
    Add(2, Variant("A"));
    TMTIndexVo* Index = AddIndex(QStringLiteral("Code"));
    // The check runs over the existing keys before the setting is kept, so a failure leaves an
    // ordinary index with both records in it. CheckUnical can be asked for the same check at any
    // time and raises even though the index is not unique.
    EXPECT_THROW(Index->SetUnical(true), EDatabaseError);
    EXPECT_FALSE(Index->Unical());
    EXPECT_EQ(Index->Count(), 2);
    EXPECT_THROW(Index->CheckUnical(), EDatabaseError);
    EXPECT_THROW(Index->SetFields(QStringLiteral("Nope")), EDatabaseError);
    EXPECT_EQ(Index->Fields(), "Code");
}

TEST_F(MTIndexesTest, FirstIndexWithTheFieldTextServesLookups)
{
    TMTIndexVo* First = AddIndex(QStringLiteral("Code;Grp"));
    AddIndex(QStringLiteral("code;grp"));
    // The whole field text is compared without letter case. "Code" alone finds nothing, although
    // it is the first part of both indexes.
    EXPECT_EQ(Indexes->GetIndexForFields(QStringLiteral("CODE;GRP")), First);
    EXPECT_EQ(Indexes->GetIndexForFields(QStringLiteral("Code")), nullptr);
}

TEST_F(MTIndexesTest, CachedDeletesLeaveTheIndexAndRevertsComeBack)
{
    List()->SetCachedUpdates(true);
    for (int i = 0; i < 5; ++i)
        Add(i, Variant(QStringLiteral("k%1").arg(i)));
    // Merging makes the five inserts the accepted state, so what follows is measured against them.
    List()->MergeChangeLog();
    TMTIndexVo* Index = AddIndex(QStringLiteral("Code"), true);
    List()->DeleteRecord(2); // marked deleted, still in the list
    EXPECT_EQ(Index->Count(), 4);
    Add(9, Variant("k2")); // the deleted record's key is free again
    EXPECT_EQ(Index->Count(), 5);
    // Position 2 still holds the deleted k2. Bringing it back would put its key beside the new
    // record's k2, so the revert is refused until that record has gone.
    EXPECT_THROW(List()->Rec(2)->RevertRecord(), EDatabaseError); // would duplicate k2
    // The new record sits at position 5, because the one marked deleted still takes up its place
    // in the list.
    List()->PersistDeleteRecord(5);
    List()->Rec(2)->RevertRecord();
    ExpectMatchesRebuild(*Index);
    List()->DeleteRecord(0);
    List()->CancelUpdates();
    EXPECT_EQ(Index->Count(), List()->Count());
    ExpectMatchesRebuild(*Index);
}

// Columns added in front of, moved past or removed from an indexed column: the index reads
// its own column again and follows the records that arrive afterwards.
TEST_F(MTIndexesTest, StructureChangesRebindTheIndexToItsColumns)
{
    Add(1, Variant("A"));
    Add(2, Variant("B"));
    TMTIndexVo* Index = AddIndex(QStringLiteral("Code"), true);
    TMTDataStructVo* S = Data.DataStruct();
    // Columns are looked up by name at each call because the test keeps moving them. Code is
    // skipped while its column is gone. If AddRecord raises, the pointer still owns the record and
    // frees it; after success the list owns it, hence the release.
    auto Append = [&](int Id, const char* Code) {
        std::unique_ptr<TMemoryRecordVo> Rec(List()->NewRecord()); // ours until the list takes it
        Rec->SetDataValue(S->FieldIndex("Id"), dvvValueVo, Variant(Id));
        if (S->FieldIndex("Code") >= 0)
            Rec->SetDataValue(S->FieldIndex("Code"), dvvValueVo, Variant(Code));
        List()->AddRecord(Rec.get());
        (void)Rec.release();
    };
    auto Finds = [&](const char* Code, int Id) {
        int RecIndex = -1;
        return Index->FindRecordIndexByKey(Variant(Code), RecIndex)
               && List()->Rec(RecIndex)->GetDataValue(S->FieldIndex("Id"), dvvValueVo).AsInteger() == Id;
    };

    // The new column is appended and then moved to the front, which pushes Code from position 1 to
    // 2. An index still reading position 1 would now take its keys from Id.
    S->BuildDataFieldForDef(QStringLiteral("Extra"), ftWideString, 0, 10);
    S->FieldByName("Extra")->SetIndex(0);
    Append(3, "C");
    EXPECT_TRUE(Finds("A", 1));
    EXPECT_TRUE(Finds("C", 3));
    // Uniqueness has to hold on the moved column as well, so a second "B" is refused and leaves no
    // trace in the count checked below.
    EXPECT_THROW(Append(4, "B"), EDatabaseError);

    S->FieldByName("Code")->SetIndex(3);
    Append(5, "D");
    EXPECT_TRUE(Finds("D", 5));
    EXPECT_TRUE(Finds("B", 2));
    EXPECT_EQ(Index->Count(), 4);

    // Without its column the index serves nothing; with it back it is built again.
    std::unique_ptr<TMTDataFieldVo> Code(S->FieldByName("Code"));
    S->RemoveField(Code.get());
    EXPECT_FALSE(Index->IsMaintained());
    EXPECT_EQ(Index->Count(), 0);
    Append(6, "x");
    // The returning column is a new one and starts out Null in the five records. Nulls pass the
    // unique check, so the index can be built again with one item per record.
    S->BuildDataFieldForDef(QStringLiteral("Code"), ftWideString, 0, 10);
    EXPECT_TRUE(Index->IsMaintained());
    EXPECT_EQ(Index->Count(), List()->Count());
}

// A raw value write is checked with the new value in place, like a posted edit.
TEST_F(MTIndexesTest, RawValueWritesAreCheckedBeforeTheyLand)
{
    Add(1, Variant("A"));
    Add(2, Variant("B"));
    TMTIndexVo* Index = AddIndex(QStringLiteral("Code"), true);
    // The refused write changes nothing: the old value stays, and no edit is left open on the
    // record.
    EXPECT_THROW(List()->SetValue(1, cCode, Variant("A")), EDatabaseError);
    EXPECT_EQ(List()->GetValue(1, cCode).AsString(), "B");
    EXPECT_EQ(List()->Rec(1)->EditState(), resBrowseVo);
    List()->SetValue(1, cCode, Variant("C"));
    List()->SetValue(1, cGrp, Variant(4));
    EXPECT_TRUE(List()->Rec(1)->OldData().empty());
    ExpectMatchesRebuild(*Index);
}

// Duplicates that only show at a list-level rebuild (notifications were suspended): the
// listeners still follow the new list, so no view keeps records the merge freed.
TEST_F(MTIndexesTest, AViolationFoundAtAListChangeStillReachesTheListeners)
{
    TRecordsViewVo View;
    View.SetDataObject(&Data);
    List()->SetCachedUpdates(true);
    for (int i = 0; i < 4; ++i)
        Add(i, Variant(QStringLiteral("k%1").arg(i)));
    List()->MergeChangeLog();
    TMTIndexVo* Index = AddIndex(QStringLiteral("Code"), true);
    List()->DeleteRecord(3);
    List()->DeleteRecord(2);
    List()->BeginUpdate();
    // Creates a second k0 while notifications are held back, so the unique index cannot object
    // yet.
    List()->SetValue(1, cCode, Variant("k0")); // unchecked while suspended
    List()->MergeChangeLog();                  // frees the two deleted records
    // The rebuild at EndUpdate finds the duplicate and raises, but the view must already have been
    // told by then. Otherwise it would go on holding pointers to the two records the merge freed,
    // and the loop below would read them.
    EXPECT_THROW(List()->EndUpdate(), EDatabaseError);
    ASSERT_EQ(List()->Count(), 2);
    ASSERT_EQ(View.Count(), 2);
    for (int i = 0; i < View.Count(); ++i)
        EXPECT_EQ(List()->IndexOf(View.GetRec(i)), i);
    EXPECT_EQ(Index->Count(), 2);
}

TEST_F(MTIndexesTest, RandomEditsKeepTheIndexEqualToARebuild)
{
    TMTIndexVo* ByCode = AddIndex(QStringLiteral("Code"));
    TMTIndexVo* ByGrpCode = AddIndex(QStringLiteral("Grp;Code"));
    // The fixed seed repeats the same run, so a reported step can be reached again. One code in
    // six is Null and the rest come from eight texts, which keeps equal keys frequent, the case
    // where finding the right item to remove or move is hardest.
    std::mt19937 Rng(7);
    auto Pick = [&](int N) { return int(Rng() % unsigned(N)); };
    auto RandomCode = [&]() { return Pick(6) == 0 ? Variant::Null() : Variant(QStringLiteral("c%1").arg(Pick(8))); };
    int NextId = 0;
    for (int Step = 0; Step < 400; ++Step) {
        const int Count = List()->Count();
        // Below five records a step is forced to add, so the picks for deleting, editing and
        // moving have a record to work on.
        switch (Count < 5 ? 0 : Pick(6)) {
        case 0: Add(NextId++, RandomCode(), Pick(3)); break;
        // The upper bound is one past the last record, so inserting at the very end is covered
        // too. Inserting further up shifts the positions of later records, and their index items
        // have to follow.
        case 1: List()->InsertRecord(Pick(Count + 1), Make(NextId++, RandomCode(), Pick(3))); break;
        case 2: List()->DeleteRecord(Pick(Count)); break;
        case 3: {
            TMemoryRecordVo* Rec = List()->Rec(Pick(Count));
            Rec->Edit();
            Rec->SetDataValue(cCode, dvvValueVo, RandomCode());
            Rec->SetDataValue(cGrp, dvvValueVo, Variant(Pick(3)));
            Rec->Post();
            break;
        }
        case 4: List()->SetValue(Pick(Count), cCode, RandomCode()); break;
        case 5: List()->Move(Pick(Count), Pick(Count)); break;
        }
        // The cheap checks run after each step and stop the test at the first broken one. The
        // costly comparison with a rebuild runs every twentieth step and once more at the end.
        ASSERT_EQ(ByCode->Count(), List()->Count()) << "step " << Step;
        ASSERT_EQ(Indexes->CheckInvariants(), QString()) << "step " << Step;
        ASSERT_EQ(List()->CheckInvariants(), QString()) << "step " << Step;
        if (Step % 20 == 0) {
            ExpectMatchesRebuild(*ByCode);
            ExpectMatchesRebuild(*ByGrpCode);
        }
    }
    ExpectMatchesRebuild(*ByCode);
    ExpectMatchesRebuild(*ByGrpCode);
    // Removes several records with one call, a path the single deletes in the loop do not take.
    List()->DeleteRecords({{0, 3}});
    ExpectMatchesRebuild(*ByCode);
}

} // namespace
