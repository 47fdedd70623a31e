// Finding records in a memory table: Locate and Lookup with and without an index covering the
// key fields, text options, multi-field keys, and aggregates over a range of rows.
#include "MemTableVoTestSupport.h"
#include "platform/db/FieldTypes.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

//! Name / City / Age rows; with an index on Name;City when Indexed.
std::unique_ptr<TMemTableVo> MakeTown(bool Indexed)
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add("Name", ftWideString, 20);
    Table->FieldDefs()->Add("City", ftString, 20);
    Table->FieldDefs()->Add("Age", ftInteger);
    // The indexes are defined before CreateDataSet and must not change any answer: the
    // parameterised tests expect the same results with and without them.
    if (Indexed) {
        Table->IndexDefs()->Add("ByName", "Name;City", {});
        Table->IndexDefs()->Add("ByAge", "Age", {});
    }
    Table->CreateDataSet();
    // The order fixes the record numbers the tests rely on: SMITH is in rows 2 and 4, Age 31 in
    // rows 2 and 5, and the Null Age in row 3. Smithers shares a prefix with SMITH only when case
    // is ignored.
    const struct
    {
        const char* Name;
        const char* City;
        Variant Age;
    } Rows[] = {
        {"JONES", "Leeds", Variant(40)}, {"SMITH", "York", Variant(31)}, {"Smithers", "Hull", Variant::Null()},
        {"SMITH", "Leeds", Variant(52)}, {"Brown", "York", Variant(31)},
    };
    for (const auto& Row : Rows)
        Table->AppendRecord({Variant(QString::fromLatin1(Row.Name)), Variant(QString::fromLatin1(Row.City)), Row.Age});
    Table->First();
    return Table;
}

// The parameter is passed to MakeTown as Indexed.
class MemTableLocate : public ::testing::TestWithParam<bool>
{
};

TEST_P(MemTableLocate, FindsTheFirstMatchingRow)
{
    auto Table = MakeTown(GetParam());
    struct Case
    {
        QString Fields;
        Variant Keys;
        TLocateOptions Options;
        int RecNo; // -1: not found
    };
    // The lowest matching row in view order wins, whatever the index order. Sorted by Name;City,
    // SMITH in Leeds (row 4) comes before SMITH in York (row 2), yet the answer for SMITH is 2.
    // "Smi" with case respected skips SMITH and reaches Smithers in row 3. The text "52" matches
    // the integer 52, and a Null key finds the row whose Age is Null.
    const Case Cases[] = {
        {"Name", Variant(QStringLiteral("SMITH")), {}, 2},
        {"Name", Variant(QStringLiteral("smith")), {}, -1},
        {"Name", Variant(QStringLiteral("smith")), {loCaseInsensitive}, 2},
        {"Name", Variant(QStringLiteral("smi")), {loPartialKey, loCaseInsensitive}, 2},
        {"Name", Variant(QStringLiteral("Smi")), {loPartialKey}, 3},
        {"Name;City", VarArrayOf({Variant(QStringLiteral("SMITH")), Variant(QStringLiteral("Leeds"))}), {}, 4},
        {"Name;City", VarArrayOf({Variant(QStringLiteral("SMITH")), Variant(QStringLiteral("Hull"))}), {}, -1},
        {"Age", Variant(31), {}, 2},
        {"Age", Variant(QStringLiteral("52")), {}, 4},
        {"Age", Variant::Null(), {}, 3},
        {"City", Variant(QStringLiteral("york")), {loCaseInsensitive}, 2},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE((C.Fields + " " + VarDebugText(C.Keys)).toStdString());
        // Starting on the last row shows that the search covers rows above the cursor, and gives a
        // failed Locate a position to keep.
        Table->SetRecNo(5);
        EXPECT_EQ(Table->Locate(C.Fields, C.Keys, C.Options), C.RecNo >= 0);
        EXPECT_EQ(Table->RecNo(), C.RecNo >= 0 ? C.RecNo : 5);
    }
}

TEST_P(MemTableLocate, LookupAnswersWithoutMovingTheCursor)
{
    auto Table = MakeTown(GetParam());
    Table->SetRecNo(5);
    EXPECT_EQ(Table->Lookup("Name;City",
                            VarArrayOf({Variant(QStringLiteral("SMITH")), Variant(QStringLiteral("Leeds"))}), "Age"),
              Variant(52));
    // Several result fields come back as an array in the order they were named; a single one, as
    // above, comes back as a plain value.
    const Variant Both = Table->Lookup("Age", Variant(40), "Name;City");
    ASSERT_TRUE(Both.IsArray());
    EXPECT_EQ(Both.ArrayElement(0).AsString(), "JONES");
    EXPECT_EQ(Both.ArrayElement(1).AsString(), "Leeds");
    // No match gives an Empty variant, which differs from the Null a matching row could hold.
    EXPECT_TRUE(Table->Lookup("Age", Variant(99), "Name").IsEmpty());
    EXPECT_EQ(Table->RecNo(), 5);
    EXPECT_FALSE(Table->InstantReadMode());
}

TEST_P(MemTableLocate, MultiRowLookupCollectsEveryMatchInViewOrder)
{
    auto Table = MakeTown(GetParam());
    // Sorting by City puts the Leeds SMITH ahead of the York one, the reverse of the order they
    // were appended in, so the result below must follow the view and not storage.
    Table->SetSortOrder(QStringLiteral("City"));
    Table->SetRecNo(2);
    IMemTableVo* Grid = Table.get();
    EXPECT_TRUE(Grid->MultiRowLookup("Name", Variant(QStringLiteral("nobody")), "City").IsEmpty());
    // A single match is returned as the bare value, not as an array of one.
    EXPECT_EQ(Grid->MultiRowLookup("Name", Variant(QStringLiteral("JONES")), "City").AsString(), "Leeds");
    const Variant Cities = Grid->MultiRowLookup("Name", Variant(QStringLiteral("SMITH")), "City");
    ASSERT_TRUE(Cities.IsArray());
    ASSERT_EQ(Cities.ArrayCount(), 2);
    // The index is counted from the array's own low bound instead of assuming zero.
    EXPECT_EQ(Cities.ArrayElement(Cities.ArrayLowBound()).AsString(), "Leeds");
    EXPECT_EQ(Cities.ArrayElement(Cities.ArrayLowBound() + 1).AsString(), "York");
    // With several result fields the outer array has one entry per matching row, and each entry is
    // an array of the fields, so element 1 is City. Both rows aged 31 are in York.
    const Variant Pairs = Grid->MultiRowLookup("Age", Variant(31), "Name;City");
    ASSERT_EQ(Pairs.ArrayCount(), 2);
    EXPECT_EQ(Pairs.ArrayElement(Pairs.ArrayLowBound()).ArrayElement(1).AsString(), "York");
    EXPECT_EQ(Table->RecNo(), 2);
    EXPECT_FALSE(Table->InstantReadMode());
}

TEST_P(MemTableLocate, OnlyVisibleRowsAreFound)
{
    auto Table = MakeTown(GetParam());
    // This hides rows 2 and 5, so SMITH now resolves to row 4 in Leeds, and Age 31, held only by
    // the hidden rows, is not found.
    Table->SetFilter("City <> 'York'");
    Table->SetFiltered(true);
    EXPECT_TRUE(Table->Locate("Name", Variant(QStringLiteral("SMITH")), {}));
    EXPECT_EQ(Table->FieldByName("City")->AsString(), "Leeds");
    EXPECT_FALSE(Table->Locate("Age", Variant(31), {}));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutIndex, MemTableLocate, ::testing::Bool());

TEST(MemTableLocateErrors, UnknownFieldsAndFindRecord)
{
    auto Table = MakeTown(false);
    EXPECT_EQ(ErrorMessageOf([&] { Table->Locate("Nope", Variant(1), {}); }), "Field 'Nope' not found");
    EXPECT_EQ(ErrorMessageOf([&] { Table->FindFirst(); }), "FindRecord is not supported");
    // An open table with no rows reports "not found" instead of raising, as an unknown field does
    // above.
    TMemTableVo Empty;
    Empty.FieldDefs()->Add("Id", ftInteger);
    Empty.CreateDataSet();
    EXPECT_FALSE(Empty.Locate("Id", Variant(1), {}));
    EXPECT_TRUE(Empty.Lookup("Id", Variant(1), "Id").IsEmpty());
}

// ---- Range aggregates -------------------------------------------------------------------------------

TEST(MemTableRangeAggregates, SkipNullsAndNormaliseTheRange)
{
    auto Table = MakeTown(false);
    const TAggrFunctionsVo All{agfSumVo, agfCountVo, agfAvg, agfMin, agfMax};
    TAggrResultArrVo Result;
    // Two default bookmarks stand for the whole table. The Null Age is left out of both sum and
    // count: 40 + 31 + 52 + 31 = 154 over 4 values, an average of 38.5 and not 154 / 5.
    Table->GetAggregatedValuesForRange(TBookmark(), TBookmark(), "Age", Result, All);
    ASSERT_EQ(Result.size(), 5);
    EXPECT_EQ(Result[agfSumVo], Variant(154));
    EXPECT_EQ(Result[agfCountVo], Variant(4));
    EXPECT_EQ(Result[agfAvg].AsDouble(), 38.5);
    EXPECT_EQ(Result[agfMin], Variant(31));
    EXPECT_EQ(Result[agfMax], Variant(52));

    Table->SetRecNo(4);
    const TBookmark Fourth = Table->GetBookmark();
    Table->SetRecNo(2);
    const TBookmark Second = Table->GetBookmark();
    // The ends are given in reverse and both are included: rows 2 to 4 hold 31, Null and 52, so
    // the sum is 83 and the count 2.
    Table->GetAggregatedValuesForRange(Fourth, Second, "Age", Result, {agfSumVo, agfCountVo});
    EXPECT_EQ(Result[agfSumVo], Variant(83));
    EXPECT_EQ(Result[agfCountVo], Variant(2));
    // The average was not requested this time, so the 38.5 left in Result by the previous call
    // must have been cleared.
    EXPECT_TRUE(Result[agfAvg].IsNull());

    // Without a field name rows are counted instead of values, so the row with the Null Age is
    // included: 5, not 4.
    Table->GetAggregatedValuesForRange(TBookmark(), TBookmark(), QString(), Result, {agfCountVo});
    EXPECT_EQ(Result[agfCountVo], Variant(5));
}

TEST(MemTableRangeAggregates, AllNullsOrABadBookmarkGiveTheDefaults)
{
    auto Table = MakeTown(false);
    Table->SetRecNo(3);
    const TBookmark NullAge = Table->GetBookmark();
    TAggrResultArrVo Result;
    // A range of one row whose value is Null yields the defaults: Null for the computed results
    // and 0 for the count, even though the count was not requested.
    Table->GetAggregatedValuesForRange(NullAge, NullAge, "Age", Result, {agfAvg, agfSumVo, agfMin});
    EXPECT_TRUE(Result[agfAvg].IsNull());
    EXPECT_TRUE(Result[agfSumVo].IsNull());
    EXPECT_TRUE(Result[agfMin].IsNull());
    EXPECT_EQ(Result[agfCountVo], Variant(0));
    Table->Delete();
    // The bookmark's row has been deleted. The call gives a count of 0 instead of raising or
    // falling back to the whole table.
    Table->GetAggregatedValuesForRange(NullAge, TBookmark(), "Age", Result, {agfCountVo});
    EXPECT_EQ(Result[agfCountVo], Variant(0));
    // An unknown field also gives the defaults here, whereas Locate raises for one.
    Table->GetAggregatedValuesForRange(TBookmark(), TBookmark(), "Missing", Result, {agfCountVo});
    EXPECT_EQ(Result[agfCountVo], Variant(0));
}

TEST(MemTableRangeAggregates, TextsCountButDoNotSum)
{
    auto Table = MakeTown(false);
    TAggrResultArrVo Result;
    // For a text field only the count is computed; the maximum stays Null as well as the sum,
    // although texts could be ordered.
    Table->GetAggregatedValuesForRange(TBookmark(), TBookmark(), "City", Result, {agfCountVo, agfSumVo, agfMax});
    EXPECT_EQ(Result[agfCountVo], Variant(5));
    EXPECT_TRUE(Result[agfSumVo].IsNull());
    EXPECT_TRUE(Result[agfMax].IsNull());
}

} // namespace
