// The key table of a records view against the general comparison: on records with tricky texts
// (accents, case, empty, Null, shared beginnings longer than a key prefix), extreme numbers (NaN,
// signed zeros, the ends of the integer range) and ties, every pair compares and every order sorts
// as CompareRecordsByOrderVo does; a view kept current through inserts, edits, moves and deletes
// while sorted by these keys always equals a full sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "memtable/MemTableDataVo.h"
#include "memtable/OrderByListVo.h"
#include "memtable/RecordsViewSortKeysVo.h"
#include "memtable/RecordsViewVo.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

// Built once, on the first call, and handed out by reference. Callers pick names by position, so
// reordering the table changes which amounts and codes a name is paired with. Neighbouring entries
// differ in one small respect: "á" appears composed and as "a" plus a combining accent, and
// "abcdefghijklmnop" and "abcdefghijklmnoq" part only at the sixteenth letter.
const std::vector<Variant>& TrickyNames()
{
    static const std::vector<Variant> Names = {
        Variant::Null(),
        Variant(QString()),
        Variant("\u200B"),
        Variant("a"),
        Variant("A"),
        Variant("á"),
        Variant("Á"),
        Variant("a\u0301"),
        Variant("b"),
        Variant("B"),
        Variant("æ"),
        Variant("ae"),
        Variant("ß"),
        Variant("ss"),
        Variant(" a"),
        Variant("-a"),
        Variant("10"),
        Variant("9"),
        Variant("Åland"),
        Variant("Aland"),
        Variant("öl"),
        Variant("ol"),
        Variant("Straßenbahnhaltestelle"),
        Variant("Straßenbahnhaltestelle Nord"),
        Variant("Straßenbahnhaltestelle nord"),
        Variant("STRASSENBAHNHALTESTELLE NORD"),
        Variant("Straßenbahnhaltestelle Nordost"),
        Variant("abcdefghijklmnop"),
        Variant("abcdefghijklmnoq"),
        Variant("abcdefghijklmnoP"),
        Variant("abcdefghijklmnóp"),
        Variant("abcdefgh"),
        Variant("abcdefgH"),
    };
    return Names;
}

// NaN is left out on purpose: the general comparison has no place for it, so the pairwise check
// could not use it as a reference. It has its own test below.
const std::vector<Variant>& TrickyAmounts()
{
    static const std::vector<Variant> Amounts = {
        Variant::Null(),
        Variant(-0.0),
        Variant(0.0),
        Variant(-std::numeric_limits<double>::infinity()),
        Variant(std::numeric_limits<double>::infinity()),
        Variant(-1.5),
        Variant(1.5),
        Variant(1e-300),
    };
    return Amounts;
}

// Both ends of the 64-bit range stand beside -1 and 0, so a key that mishandles the sign or
// overflows on negation would put them in the wrong order.
const std::vector<Variant>& TrickyCodes()
{
    static const std::vector<Variant> Codes = {
        Variant::Null(),
        Variant(std::numeric_limits<qint64>::min()),
        Variant(std::numeric_limits<qint64>::max()),
        Variant(qint64(0)),
        Variant(qint64(-1)),
    };
    return Codes;
}

class RecordsViewSortKeysTest : public ::testing::Test
{
protected:
    // Used as column indexes in SetDataValue, so the order here has to match the order in which
    // the constructor builds the fields.
    enum Col { cId, cName, cAmount, cCode };

    RecordsViewSortKeysTest()
    {
        TMTDataStructVo* S = Data.DataStruct();
        S->BuildDataFieldForDef(QStringLiteral("Id"), ftInteger, 0, 0);
        S->BuildDataFieldForDef(QStringLiteral("Name"), ftWideString, 0, 80);
        S->BuildDataFieldForDef(QStringLiteral("Amount"), ftFloat, 0, 0);
        S->BuildDataFieldForDef(QStringLiteral("Code"), ftLargeint, 0, 0);
    }

    TRecordsListVo* List() const { return Data.RecordsList(); }

    // The record is created by the list but not yet part of it; the caller passes it to AddRecord
    // or InsertRecord, which gives it its store position.
    TMemoryRecordVo* Make(int Id, const Variant& Name, const Variant& Amount, const Variant& Code)
    {
        TMemoryRecordVo* Rec = List()->NewRecord();
        Rec->SetDataValue(cId, dvvValueVo, Variant(Id));
        Rec->SetDataValue(cName, dvvValueVo, Name);
        Rec->SetDataValue(cAmount, dvvValueVo, Amount);
        Rec->SetDataValue(cCode, dvvValueVo, Code);
        return Rec;
    }

    //! Every name with several amounts and codes, so that each order item has ties to pass on.
    void AddTrickyRecords()
    {
        int Id = 0;
        // The steps of 4 and 3 are chosen against table sizes 8 and 5. For the second name (i = 1)
        // the amounts are entries 1, 5, 1 and the codes entries 3, 4, 0: the first and third
        // record tie on name and amount and differ in the code. With 33 names this makes 99
        // records.
        for (std::size_t i = 0; i < TrickyNames().size(); ++i)
            for (std::size_t k = 0; k < 3; ++k)
                List()->AddRecord(Make(Id++, TrickyNames()[i], TrickyAmounts()[(i + k * 4) % TrickyAmounts().size()],
                                       TrickyCodes()[(i * 3 + k) % TrickyCodes().size()]));
    }

    //! Store positions sorted by the general comparison.
    std::vector<int> GeneralOrder(const TOrderByList& Order) const
    {
        std::vector<int> Positions(std::size_t(List()->Count()));
        std::iota(Positions.begin(), Positions.end(), 0);
        // std::sort does not keep equal elements in their old order, so the result is one definite
        // sequence only because the comparison settles ties itself, by store position.
        std::sort(Positions.begin(), Positions.end(),
                  [&](int A, int B) { return CompareRecordsByOrderVo(List()->Rec(A), List()->Rec(B), &Order) < 0; });
        return Positions;
    }

    TMemTableDataVo Data;
};

// Texts, floats and integers each lead at least one order, in both directions. "Amount" alone
// spreads 99 records over eight values, so most of its sequence rests on the tie rule.
const char* const Orders[] = {
    "Name",
    "Name DESC",
    "Amount, Name",
    "Amount DESC, Name DESC",
    "Name, Amount DESC",
    "Code DESC, Name",
    "Name DESC, Code",
    "Code, Amount, Name",
    "Amount",
};

// Runs 18 rounds, nine orders with and without case, over the same 99 records. Each round builds
// its own keys, checks them pair by pair, then sorts the whole table and a part of it.
TEST_F(RecordsViewSortKeysTest, KeysCompareAndSortLikeTheGeneralComparison)
{
    AddTrickyRecords();
    std::mt19937 Rng(5);
    for (const char* Text : Orders) {
        for (const bool IgnoreCase : {false, true}) {
            SCOPED_TRACE(std::string(Text) + (IgnoreCase ? " ignoring case" : ""));
            TRecordsViewOrderByList Order(Data.DataStruct());
            Order.ParseOrderByStr(QString::fromUtf8(Text));
            Order.SetCaseInsensitive(IgnoreCase);
            // Create may give back nothing, so the assertion after it ends the test before the
            // empty result is used.
            const auto Keys = TRecordsViewSortKeysVo::Create(Order, *Data.DataStruct());
            ASSERT_TRUE(Keys);
            // Compare and Sort work on store positions and read the keys taken here, so the table
            // must be filled from the list before either is called.
            Keys->Rebuild(*List());
            const int Count = List()->Count();
            // Goes through A against B, B against A and each record against itself. The results
            // must be equal as numbers, not just in sign, so both comparisons have to return the
            // same values for less, equal and greater.
            for (int A = 0; A < Count; ++A)
                for (int B = 0; B < Count; ++B)
                    ASSERT_EQ(Keys->Compare(A, B), CompareRecordsByOrderVo(List()->Rec(A), List()->Rec(B), &Order))
                        << A << " vs " << B;

            const std::vector<int> Expected = GeneralOrder(Order);
            std::vector<int> Positions(static_cast<std::size_t>(Count));
            std::iota(Positions.begin(), Positions.end(), 0);
            // Shuffled first, so that a Sort which left its input alone could not pass.
            std::shuffle(Positions.begin(), Positions.end(), Rng);
            Keys->Sort(Positions);
            EXPECT_EQ(Positions, Expected);
            // Takes no input: it must yield the whole store in order, the same sequence that Sort
            // makes from a full list of positions.
            EXPECT_EQ(Keys->SortedPositions(), Expected);
            // A part of the records, as a filtered list hands it over.
            Positions.assign(Expected.begin(), Expected.end());
            std::shuffle(Positions.begin(), Positions.end(), Rng);
            // Cutting after the shuffle keeps 33 random positions out of 99, so Sort has to cope
            // with gaps and must not bring in positions it was not given.
            Positions.resize(Positions.size() / 3);
            std::vector<int> Part = Positions;
            std::sort(Part.begin(), Part.end(), [&](int A, int B) {
                return CompareRecordsByOrderVo(List()->Rec(A), List()->Rec(B), &Order) < 0;
            });
            Keys->Sort(Positions);
            EXPECT_EQ(Positions, Part);
        }
    }
}

TEST_F(RecordsViewSortKeysTest, NaNSortsAfterEveryNumber)
{
    // The general comparison cannot order NaN (it is "not comparable", so equal to anything); the
    // keys give it one place, after the numbers, the same in Compare and in Sort.
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double Inf = std::numeric_limits<double>::infinity();
    // The index is the store position. NaN stands at 0 and 4, so the two also have to tie with
    // each other and fall back to store order.
    const std::vector<Variant> Amounts = {Variant(NaN),  Variant(1.0), Variant::Null(),
                                          Variant(-Inf), Variant(NaN), Variant(Inf)};
    for (std::size_t i = 0; i < Amounts.size(); ++i)
        List()->AddRecord(Make(int(i), Variant("x"), Amounts[i], Variant::Null()));
    // Traced for "Amount": Null (2), minus infinity (3), 1.0 (1), infinity (5), then the NaNs (0,
    // 4). Descending turns the values round but not the tie, so 0 still comes before 4. In the
    // last case all names are equal and the decision passes to the second item.
    const struct
    {
        const char* Order;
        std::vector<int> Positions;
    } Cases[] = {
        {"Amount", {2, 3, 1, 5, 0, 4}},
        {"Amount DESC", {0, 4, 5, 1, 3, 2}},
        {"Name, Amount DESC", {0, 4, 5, 1, 3, 2}},
    };
    for (const auto& Case : Cases) {
        TRecordsViewOrderByList Order(Data.DataStruct());
        Order.ParseOrderByStr(QString::fromUtf8(Case.Order));
        const auto Keys = TRecordsViewSortKeysVo::Create(Order, *Data.DataStruct());
        Keys->Rebuild(*List());
        // Starts in reverse, with 4 ahead of 0, so the NaN tie has to be put right by the sort.
        std::vector<int> Positions = {5, 4, 3, 2, 1, 0};
        Keys->Sort(Positions);
        EXPECT_EQ(Positions, Case.Positions) << Case.Order;
        // Strictly less even between the two NaN records: Compare has to break the tie by position
        // exactly as Sort does.
        for (std::size_t i = 1; i < Positions.size(); ++i)
            EXPECT_LT(Keys->Compare(Positions[i - 1], Positions[i]), 0) << Case.Order << " at " << i;
    }
}

TEST_F(RecordsViewSortKeysTest, ALargeTableSortsInOrder)
{
    // Enough records for the keys to be built on several threads.
    std::mt19937 Rng(9);
    const std::vector<Variant>& Names = TrickyNames();
    for (int i = 0; i < 40000; ++i) {
        const Variant& Name = Names[Rng() % Names.size()];
        // Null is kept as it is, since appending a number would turn it into ordinary text. The
        // suffix makes many long names that differ only near their end, past a shared beginning.
        const Variant Text = Name.IsNull() ? Name : Variant(Name.AsString() + QString::number(Rng() % 100));
        // Codes that differ in one byte only: the radix sort takes an odd number of passes.
        const Variant Code = Rng() % 5 == 0 ? Variant::Null() : Variant(qint64(Rng() % 200));
        List()->AddRecord(Make(i, Text, TrickyAmounts()[Rng() % TrickyAmounts().size()], Code));
    }
    TRecordsViewVo View;
    View.SetDataObject(&Data);
    for (const char* Order : {"Amount DESC, Name", "Name DESC", "Code, Amount, Name DESC"}) {
        View.SetSortOrder(QString::fromUtf8(Order));
        // The strict order of neighbours rules out a record shown twice; together with the equal
        // count it proves that every record appears exactly once.
        ASSERT_EQ(View.Count(), List()->Count());
        // Every pair of neighbours in order, under a total order: the one sorted sequence.
        for (int Row = 1; Row < View.Count(); ++Row)
            ASSERT_LT(CompareRecordsByOrderVo(View.GetRec(Row - 1), View.GetRec(Row), View.OrderByList()), 0)
                << Order << " row " << Row;
    }
}

TEST_F(RecordsViewSortKeysTest, ASortedViewKeptCurrentEqualsAFullSort)
{
    std::mt19937 Rng(13);
    // N must not be zero, because it is the divisor.
    auto Pick = [&Rng](std::size_t N) { return std::size_t(Rng() % N); };
    auto Name = [&] { return TrickyNames()[Pick(TrickyNames().size())]; };
    auto Amount = [&] { return TrickyAmounts()[Pick(TrickyAmounts().size())]; };
    for (const char* Text : {"Name DESC", "Amount DESC, Name", "Name, Code DESC"}) {
        SCOPED_TRACE(Text);
        // The store is shared by the three rounds, so records of the previous order are removed
        // before a new view is attached.
        List()->Clear();
        TRecordsViewVo View;
        View.SetDataObject(&Data);
        // Ignoring case makes names such as "a" and "A" tie, so their rows depend on store
        // positions, which inserts and moves keep shifting.
        View.SetSortOrderCaseInsensitive(true);
        View.SetSortOrder(QString::fromUtf8(Text));
        int NextId = 0;
        for (int Step = 0; Step < 400; ++Step) {
            const int Count = List()->Count();
            TMemoryRecordVo* Some = Count ? List()->Rec(int(Pick(std::size_t(Count)))) : nullptr;
            // With fewer than four records the step always adds one. The other branches therefore
            // have a record in Some and a Count above zero to pick from.
            switch (Count < 4 ? 0 : Pick(6)) {
            case 0: List()->AddRecord(Make(NextId++, Name(), Amount(), Variant(qint64(Pick(3))))); break;
            case 1:
                // Count + 1 choices, because the place after the last record is valid too. An
                // insert in the middle shifts the positions of all later records, which the keys
                // must follow.
                List()->InsertRecord(int(Pick(std::size_t(Count) + 1)),
                                     Make(NextId++, Name(), Amount(), Variant::Null()));
                break;
            case 2:
            case 3:
                Some->Edit();
                if (Pick(2))
                    Some->SetDataValue(cName, dvvValueVo, Name());
                else
                    Some->SetDataValue(cAmount, dvvValueVo, Amount());
                Some->Post();
                break;
            // Changes no value, yet can change the view: records that tie under the order swap
            // rows when their store positions swap.
            case 4: List()->Move(Some->Index(), int(Pick(std::size_t(Count)))); break;
            case 5: List()->DeleteRecord(Some->Index()); break;
            }
            std::vector<TMemoryRecordVo*> Rows;
            for (int Row = 0; Row < View.Count(); ++Row)
                Rows.push_back(View.GetRec(Row));
            // Uses the view's own parsed order, so the reference sort ignores case as the view
            // does.
            std::vector<int> Expected = GeneralOrder(*View.OrderByList());
            // Checked first, because the loop below uses the row number as an index into Expected.
            ASSERT_EQ(Rows.size(), Expected.size()) << "step " << Step;
            for (std::size_t Row = 0; Row < Rows.size(); ++Row)
                ASSERT_EQ(Rows[Row], List()->Rec(Expected[Row])) << "step " << Step << " row " << Row;
        }
    }
}

} // namespace
