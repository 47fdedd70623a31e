// The fast form of filter expressions against the general evaluator: every expression of a
// table, on records with Nulls, mixed value kinds, cases and LIKE patterns, under each case rule,
// must give the general evaluator's answer or raise its error; and the shapes the fast form
// takes for the conditions it is written for.
#include <gtest/gtest.h>

#include <cmath>

#include "memtable/DataSetExprParserVo.h"
#include "memtable/FilterProgramVo.h"
#include "memtable/FilterProgramVoLike.h"
#include "memtable/MemTableVoTestSupport.h"
#include "memtable/MemoryRecordVo.h"
#include "memtable/RecordsListVo.h"
#include "platform/core/DateTimeUtils.h"

namespace vorlane::test {
namespace {

// Id integer, Name text, Price float, Born date, Stamp date-time, Active Boolean, Code large
// integer, Amount currency, Any variant (values of every kind).
std::unique_ptr<TMemTableVo> MakeMixedTable()
{
    // Fields are defined in the order every row below lists its values, and field indexes and the
    // "#n" numbers in program texts follow the same order. A field inserted in the middle shifts
    // the rows and every expected program text.
    auto Table = std::make_unique<TMemTableVo>();
    TFieldDefs* Defs = Table->FieldDefs();
    Defs->Add(QStringLiteral("Id"), ftInteger);
    Defs->Add(QStringLiteral("Name"), ftWideString, 20);
    Defs->Add(QStringLiteral("Price"), ftFloat);
    Defs->Add(QStringLiteral("Born"), ftDate);
    Defs->Add(QStringLiteral("Stamp"), ftDateTime);
    Defs->Add(QStringLiteral("Active"), ftBoolean);
    Defs->Add(QStringLiteral("Code"), ftLargeint);
    Defs->Add(QStringLiteral("Amount"), ftCurrency);
    Defs->Add(QStringLiteral("Any"), ftVariant);
    Table->CreateDataSet();
    const Variant N = Variant::Null();
    // Day gives midnight of a day in January 2020, and At gives 10:30 on the 15th with chosen
    // seconds and milliseconds. The 15th is day number 43845, which is why expressions and rows
    // use that plain number as the same date.
    const auto Day = [](int D) { return Variant::FromDateTime(EncodeDate(2020, 1, D)); };
    const auto At = [](int S, int Ms) { return Variant::FromDateTime(EncodeDateTime(2020, 1, 15, 10, 30, S, Ms)); };
    const auto Text = [](const char* S) { return Variant(QString::fromUtf8(S)); };
    // 2 to the power 53 is 9007199254740992, from where doubles no longer hold every integer. Big
    // + 1 is exact as qint64 but has no double of its own: the Price literal 9007199254740993.0 in
    // row 9 is stored as 9007199254740992. Big - 1, Big and Big + 1 in Code therefore show whether
    // a comparison went through a double.
    const qint64 Big = qint64(1) << 53;
    // Id equals the row's position counted from 1, so "record 3" in a failure message is the row
    // with Id 3. Row 4 is Null in every field but Id. The tests below depend on these values and
    // on there being ten rows.
    const QList<QList<Variant>> Rows = {
        {1, Text("abc"), 2.5, Day(15), At(0, 250), true, Variant(Big + 1), Variant(12.5), Variant(7)},
        {2, Text("ABC"), 500.0, Day(14), At(0, 0), false, Variant(Big), N, Text("7")},
        {3, Text("Abd"), 500.01, Day(16), At(1, 0), N, Variant(qint64(-1)), Variant(0.0), Variant(2.5)},
        {4, N, N, N, N, N, N, N, N},
        {5, Text(""), 0.0, Day(15), At(59, 999), true, Variant(qint64(0)), Variant(500.0), Variant(true)},
        {6, Text("a_c"), -3.0, Day(1), At(0, 1), false, Variant(Big - 1), N, Text("x")},
        {7, Text("A%b"), 1e300, Day(31), At(30, 500), true, Variant(qint64(5)), N, Variant(std::nan(""))},
        {8, Text("äbc"), 2.5, Day(15), At(0, 250), true, Variant(qint64(5)), N, Variant::FromDateTime(43845)},
        {9, Text("ÄBC"), 9007199254740993.0, Day(15), At(0, 0), false, Variant(qint64(5)), N, Text("")},
        {10, Text("ab*"), 3.0, Day(2), At(0, 0), true, Variant(qint64(5)), N, Variant(qint64(Big + 1))},
    };
    for (const QList<Variant>& Row : Rows)
        Table->AppendRecord(Row);
    return Table;
}

// A memory record as a record source, for the general evaluator.
class TRecordSource : public IExprRecordSourceVo
{
public:
    // The record is borrowed, so it must outlive the source.
    explicit TRecordSource(const TMemoryRecordVo* Rec) : FRec(Rec) { }
    int ExprRecordCount() const override { return 1; }
    // The record number is ignored because there is just one record. The field index counts from
    // 0, and the result refers into the record's own data, so it is valid only while that record
    // is.
    const Variant& ExprFieldValue(int, int FieldIndex) const override { return FRec->Data()[size_t(FieldIndex)]; }

private:
    const TMemoryRecordVo* FRec;
};

// "T", "F" or "raised: <message>".
template <typename F>
std::string Outcome(F&& Answer)
{
    // The message is part of the result, so two evaluators agree on an error only if they raise
    // the same text. The "raised: " prefix keeps an error from equalling "T" or "F". Just
    // Exception is caught; anything else escapes and fails the test.
    try {
        return Answer() ? "T" : "F";
    } catch (const Exception& E) {
        return "raised: " + E.Message().toStdString();
    }
}

// The texts are UTF-8 and must be read with QString::fromUtf8, as some hold letters such as "ä".
// An expression added here is run under every option pair, and the count check at the end of the
// first test takes its size from this array.
const char* const Expressions[] = {
    // numbers, across kinds and beyond the doubles' exact integers
    "Price > 500",
    "Price >= 2.5",
    "Price = 2.5",
    "Price <> 2.5",
    "Price < 3",
    "3 > Price",
    "Price <= 0",
    "Id = 1",
    "Id > 1.5",
    "Id <> 2",
    "Code > 9007199254740992",
    "Code = 9007199254740993",
    "Code < 9007199254740993.0",
    "Price > 9007199254740992",
    "Amount > 12",
    "Amount = 500",
    // dates and times: "=" ignores the milliseconds, the other relations do not
    "Born = '2020-01-15'",
    "Born > '2020-01-14'",
    "Born <> '2020-01-15'",
    "Born < 43845",
    "Born = 43845",
    "Stamp = '2020-01-15 10:30:00'",
    "Stamp <> '2020-01-15 10:30:00'",
    "Stamp >= '2020-01-15 10:30:00'",
    // Booleans, as conditions and compared
    "Active",
    "NOT Active",
    "Active = TRUE",
    "Active <> FALSE",
    "Active > FALSE",
    "Active AND Id = 1",
    "Active OR Id = 1",
    "NOT (Active AND Price > 2)",
    // texts through the collation, partial compare
    "Name = 'abc'",
    "Name <> 'ABC'",
    "Name > 'abb'",
    "Name <= 'ABC'",
    "Name = 'ab*'",
    "Name = 'äBC'",
    "Name = ''",
    "Id = '1'",
    "Born = Born",
    // LIKE: prefix, suffix, infix, exact, wildcards, non-ASCII case, values that are not texts
    "Name LIKE 'a%'",
    "Name LIKE 'A%'",
    "Name LIKE '%b%'",
    "Name LIKE '%C'",
    "Name LIKE 'a_c'",
    "Name LIKE 'a%c%'",
    "Name LIKE '%'",
    "Name LIKE ''",
    "Name LIKE 'abc'",
    "Name LIKE 'Ä%'",
    "Name LIKE 'A%b'",
    "Name LIKE '%\\_%'",
    "Name LIKE '_%_'",
    "NOT Name LIKE 'a%'",
    "Name NOT LIKE '%b%'",
    "Id LIKE '1%'",
    "Price LIKE '2%'",
    "Name LIKE 'ab*'",
    // Null rules
    "Name IS NULL",
    "Name IS NOT NULL",
    "Price IS NULL",
    "Active IS NULL",
    "Price <> 2.5 OR Name IS NULL",
    // a variant column: every kind against every condition
    "Any > 5",
    "Any = 7",
    "Any <> 7",
    "Any = 'x'",
    "Any LIKE '7%'",
    "Any IS NULL",
    "Any = TRUE",
    "Any > '2020-01-01'",
    "Any",
    // what the fast form hands to the general evaluator, inside and around its own conditions
    "Price > 2 AND Name LIKE 'a%' OR Id = 3",
    "(Price + 1 > 3) OR Active",
    "NOT (Price + 1 > 0) AND Id > 1",
    "Id IN (1, 3) AND Name LIKE 'A%'",
    "UPPER(Name) = 'ABC' OR Id = 4",
    // errors: raised by the same records, or by none when AND / OR stop first
    "Price / 0 > 1",
    "Id = 1 AND Price / 0 > 1",
    "Id > 0 OR YEAR(Name) = 1",
    "Name * 2 = 4 OR Active",
    "Active AND YEAR(Name) = 1",
};

// Each expression is answered four ways for each record: by the general evaluator, by the fast
// form, through a record source, and by the batch. The general evaluator's answer is the yardstick
// for the other three.
TEST(FilterProgram, AgreesWithTheGeneralEvaluatorOnEveryRecord)
{
    auto Table = MakeMixedTable();
    TRecordsListVo* List = Table->MemTableData()->RecordsList();
    // Options are set once before parsing and again before evaluating, because part of the
    // behaviour is fixed at parse time and part may follow the table's current options. Crossing
    // three parse sets with two evaluation sets also covers expressions whose table changed its
    // case rule after they were parsed.
    const TFilterOptions ParseOptions[] = {{}, {foCaseInsensitive}, {foNoPartialCompare}};
    const TFilterOptions EvalOptions[] = {{}, {foCaseInsensitive}};
    // These are plain pointers to the list's records, in list order, so index i means the same
    // record in Recs, in Verdicts and in List->Rec(i).
    std::vector<const TMemoryRecordVo*> Recs;
    for (int i = 0; i < List->Count(); ++i)
        Recs.push_back(List->Rec(i));
    int Compared = 0;
    for (const char* Text : Expressions) {
        for (const TFilterOptions& Parsed : ParseOptions) {
            // This must come before ParseExpression, which reads the options in force at that
            // moment.
            Table->SetFilterOptions(Parsed);
            TDataSetExprParserVo Expr(Table.get(), dsptFilterVo);
            Expr.ParseExpression(QString::fromUtf8(Text));
            for (const TFilterOptions& Evaluated : EvalOptions) {
                Table->SetFilterOptions(Evaluated);
                // A verdict of 1 means the record passes and 2 leaves it undecided. The starting
                // value 9 is neither, so an entry the batch skipped for a passing record shows up
                // as a disagreement.
                std::vector<std::uint8_t> Verdicts(Recs.size(), 9);
                Expr.PrefilterRecords(Recs.data(), Recs.size(), Verdicts.data());
                for (int i = 0; i < List->Count(); ++i) {
                    const TMemoryRecordVo* Rec = List->Rec(i);
                    const TRecordSource Source(Rec);
                    // Evaluation can give more than true and false, for example with Null
                    // operands. Only True lets a record through, so every other outcome counts as
                    // "F" here.
                    const std::string General = Outcome(
                        [&] { return ExprTruthOf(Expr.Evaluate(&Source, 0)) == TExprTruthVo::True; });
                    const std::string Fast = Outcome([&] { return Expr.IsCurRecordInFilter(Rec); });
                    const std::string FromSource = Outcome([&] { return Expr.IsRecordInFilter(Source, 0); });
                    EXPECT_EQ(Fast, General)
                        << Text << " on record " << i + 1 << ", program " << Expr.FilterProgramText().toStdString();
                    EXPECT_EQ(FromSource, General) << Text << " on record " << i + 1;
                    // what the batch decides, it decides as the general evaluator does
                    const std::uint8_t V = Verdicts[size_t(i)];
                    // When the general evaluator raises, its outcome equals neither "T" nor "F",
                    // so the batch must answer 2 for that record. An error may thus never be
                    // turned into a verdict.
                    EXPECT_TRUE(V == 2 || General == (V == 1 ? "T" : "F"))
                        << Text << " on record " << i + 1 << ": batch " << int(V);
                    ++Compared;
                }
            }
        }
    }
    // Three parse option sets, two evaluation sets and ten records for each expression. The total
    // proves that the loops really ran, since an empty list would otherwise pass without one
    // comparison.
    EXPECT_EQ(Compared, int(std::size(Expressions)) * 3 * 2 * 10);
}

// A records list of Count records: Id i, Name one of a few texts, Price i % 1000 (every 7th
// Null), Active i % 3 == 0.
class TStoreFixture
{
public:
    // FTable and Recs are initialised before this body runs, so both can be filled here. Recs only
    // borrows the records and is usable as long as the fixture lives.
    explicit TStoreFixture(int Count)
    {
        // Only the text field needs a size; the other types are given 0.
        const auto Add = [this](TFieldType Type, const char* Name) {
            FTable->FieldDefs()->Add(QString::fromUtf8(Name), Type, Type == ftWideString ? 20 : 0);
        };
        Add(ftInteger, "Id");
        Add(ftWideString, "Name");
        Add(ftFloat, "Price");
        Add(ftBoolean, "Active");
        FTable->CreateDataSet();
        const char* const Names[] = {"Anna", "bert", "ALF", "", "Ärger", "carl"};
        TRecordsListVo* List = FTable->MemTableData()->RecordsList();
        for (int i = 0; i < Count; ++i) {
            TMemoryRecordVo* Rec = List->NewRecord();
            Rec->SetDataValue(0, dvvValueVo, Variant(i));
            // Every 11th record keeps its Name unset, which is distinct from the empty text among
            // the names. Record 9 has the name "" (9 % 6 = 3), record 11 has none, and record 77
            // lacks both Name and Price.
            if (i % 11 != 0)
                Rec->SetDataValue(1, dvvValueVo, Variant(QString::fromUtf8(Names[i % 6])));
            if (i % 7 != 0)
                Rec->SetDataValue(2, dvvValueVo, Variant(double(i % 1000)));
            Rec->SetDataValue(3, dvvValueVo, Variant(i % 3 == 0));
            List->AddRecord(Rec);
            Recs.push_back(Rec);
        }
    }

    TMemTableVo* Table() const { return FTable.get(); }
    std::vector<const TMemoryRecordVo*> Recs;

private:
    std::unique_ptr<TMemTableVo> FTable = std::make_unique<TMemTableVo>();
};

TEST(FilterProgram, ABatchDecidesAsRecordByRecordHoweverItIsSplit)
{
    TStoreFixture Store(100'000); // large enough to run in parallel chunks
    // Set before any expression is parsed, so LIKE 'A%' also accepts "anna" in the last part of
    // this test.
    Store.Table()->SetFilterOptions({foCaseInsensitive});
    const struct
    {
        const char* Text;
        bool Decided; //!< the batch decides every record
    } Cases[] = {
        {"Price > 500 AND Name LIKE 'A%'", true},
        {"Price <= 10 OR NOT Active", true},
        {"Name IS NULL OR Price IS NULL", true},
        {"Price + 1 > 500 AND Name LIKE 'a%'", false}, // arithmetic stays with the general evaluator
        {"Name > 'b'", false},                         // so does the collation
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        TDataSetExprParserVo Expr(Store.Table(), dsptFilterVo);
        Expr.ParseExpression(QString::fromUtf8(C.Text));
        const std::size_t Count = Store.Recs.size();
        std::vector<std::uint8_t> Whole(Count, 9);
        Expr.PrefilterRecords(Store.Recs.data(), Count, Whole.data());
        std::vector<std::uint8_t> Sliced(Count, 9);
        // 777 does not divide 100000, so the last of the 129 slices is shorter, with 544 records;
        // std::min keeps it within the array. Each slice writes its verdicts at its own offset,
        // which makes Sliced comparable with Whole entry by entry.
        for (std::size_t From = 0; From < Count; From += 777)
            Expr.PrefilterRecords(Store.Recs.data() + From, std::min<std::size_t>(777, Count - From),
                                  Sliced.data() + From);
        EXPECT_EQ(Whole, Sliced);
        int Undecided = 0;
        int Mismatches = 0;
        for (std::size_t i = 0; i < Count; ++i) {
            // Undecided records are only counted. For the decided ones the single-record answer
            // must be the same.
            const bool One = Expr.IsCurRecordInFilter(Store.Recs[i]);
            if (Whole[i] == 2)
                ++Undecided;
            else if ((Whole[i] == 1) != One)
                ++Mismatches;
        }
        EXPECT_EQ(Mismatches, 0);
        // It is all or nothing: one condition left to the general evaluator leaves every record
        // undecided, even a record such as "bert" whose name already fails the LIKE beside it.
        if (C.Decided)
            EXPECT_EQ(Undecided, 0);
        else
            EXPECT_EQ(Undecided, int(Count));
    }
    // A record not in its list yet is filtered as well (nothing is read ahead of it).
    TRecordsListVo* List = Store.Table()->MemTableData()->RecordsList();
    // The record is never added to the list, so the test keeps it in a unique_ptr and frees it
    // itself.
    std::unique_ptr<TMemoryRecordVo> Loose(List->NewRecord());
    Loose->SetDataValue(1, dvvValueVo, Variant(QStringLiteral("anna")));
    Loose->SetDataValue(2, dvvValueVo, Variant(501.0));
    TDataSetExprParserVo First(Store.Table(), dsptFilterVo);
    // The first case reads only Name and Price, the two fields set above: 501 > 500, and "anna"
    // fits 'A%' when case is ignored.
    First.ParseExpression(QString::fromUtf8(Cases[0].Text));
    EXPECT_TRUE(First.IsCurRecordInFilter(Loose.get()));

    // With no expression parsed there is nothing to decide by, so each verdict must be 2.
    TDataSetExprParserVo Nothing(Store.Table(), dsptFilterVo);
    std::vector<std::uint8_t> Verdicts(3, 9);
    Nothing.PrefilterRecords(Store.Recs.data(), 3, Verdicts.data());
    EXPECT_EQ(Verdicts, (std::vector<std::uint8_t>{2, 2, 2}));
}

// The program text is compared literally, including spacing and node numbers, so a change to its
// format or to the parser's node numbering must be carried over to these cases. "#3" is Price, the
// third field defined, counted from 1.
TEST(FilterProgram, ConditionsOnAFieldAndAConstantTakeTheFastForm)
{
    auto Table = MakeMixedTable();
    const struct
    {
        const char* Text;
        TFilterOptions Options;
        const char* Program;
    } Cases[] = {
        {"Price > 500 AND Name LIKE 'A%'", {foCaseInsensitive}, "AND(NUM_GT(#3, 500), LIKE[ci,prefix](#2, 'A%'))"},
        {"Name LIKE '%b%' OR Name LIKE '%c'", {}, "OR(LIKE[ds,infix](#2, '%b%'), LIKE[ds,suffix](#2, '%c'))"},
        {"Name LIKE 'a_c'", {}, "LIKE[ds,pattern](#2, 'a_c')"},
        {"Name LIKE 'abc'", {foCaseInsensitive}, "LIKE[ci,exact](#2, 'abc')"},
        {"3 > Price", {}, "NUM_LT(#3, 3)"},
        {"Price <= 2.5", {}, "NUM_LE(#3, 2.5)"},
        {"Born = '2020-01-15'", {}, "TIME_EQ[s](#4, 43845)"},
        {"Born < 43845", {}, "TIME_LT(#4, 43845)"},
        {"NOT Active OR Active = FALSE", {}, "OR(NOT(FIELD(#6)), BOOL_EQ(#6, FALSE))"},
        {"Name = 'ab*'", {}, "TEXT_EQ[cs,2](#2, 'ab')"},
        {"Name = 'abc'", {foCaseInsensitive}, "TEXT_EQ[ci,0](#2, 'abc')"},
        {"Name > 'abc'", {}, "TEXT_GT[ds,0](#2, 'abc')"},
        {"Name IS NULL AND Price IS NOT NULL", {}, "AND(ISBLANK(#2), NOTBLANK(#3))"},
        // the rest of an expression stays with the general evaluator, node by node
        {"Price + 1 > 3 AND Id = 1", {}, "AND(GENERAL(node 4), NUM_EQ(#1, 1))"},
        {"Id IN (1, 3)", {}, "GENERAL(node 5)"},
    };
    for (const auto& C : Cases) {
        // The options come first because the expected text depends on them: the same LIKE reads
        // "ci" with foCaseInsensitive and "ds" without options. The field is always written on the
        // left, so "3 > Price" turns into NUM_LT(#3, 3). For 'ab*' the star is dropped and the 2
        // is the length of what remains, while a text without a star shows 0.
        Table->SetFilterOptions(C.Options);
        TDataSetExprParserVo Expr(Table.get(), dsptFilterVo);
        Expr.ParseExpression(QString::fromUtf8(C.Text));
        EXPECT_EQ(Expr.FilterProgramText(), QString::fromUtf8(C.Program)) << C.Text;
    }
    // An aggregate expression has no filter program, and its text must be empty rather than an
    // error.
    TDataSetExprParserVo Aggregate(Table.get(), dsptAggregateVo);
    Aggregate.ParseExpression(QStringLiteral("SUM(Price)"));
    EXPECT_TRUE(Aggregate.FilterProgramText().isEmpty());
}

TEST(FilterProgram, UpperCaseOfEveryUnitIsQtsOwn)
{
    // The counter is an int because a char16_t would wrap from 0xFFFF to 0 and the loop would not
    // end. Surrogates are checked as single units too, and ASSERT stops at the first difference
    // instead of reporting thousands.
    for (int Unit = 0; Unit <= 0xFFFF; ++Unit)
        ASSERT_EQ(ExprUpperUnit(char16_t(Unit)), QChar(char16_t(Unit)).toUpper().unicode()) << Unit;
}

TEST(FilterProgram, LikePatternsMatchTheirPieces)
{
    // Some cases guard less obvious rules. "ab%ab" must not match "ab", as prefix and suffix may
    // not share characters. "a%b%c" needs its pieces in order, so "acb" fails. "STRASSE" does not
    // match "straße", because case is compared unit by unit and "ß" does not become "SS". With
    // wildcard underscores "_%_" accepts the single character "a".
    const struct
    {
        const char* Pattern;
        bool UnderscoreWild;
        const char* Value;
        bool IgnoreCase;
        bool Expected;
    } Cases[] = {
        {"A%", true, "abc", true, true},
        {"A%", true, "abc", false, false},
        {"%B%", true, "abc", true, true},
        {"%bc", true, "xbc", false, true},
        {"a%b%c", true, "aXbYc", false, true},
        {"a%b%c", true, "acb", false, false},
        {"ab%ab", true, "ab", false, false},
        {"a_c", true, "abc", false, true},
        {"a_c", false, "abc", false, false},
        {"a_c", false, "a_c", false, true},
        {"a_%", false, "a_x", false, true},
        {"%%a", true, "ba", false, true},
        {"%", true, "", false, true},
        {"", true, "", false, true},
        {"", true, "a", false, false},
        {"ä%", true, "ÄBC", true, true},
        {"a%c", true, "a%c", false, true},
        {"STRASSE", true, "straße", true, false},
        // a wildcard "_" beside a "%" merges into it
        {"_%_", true, "a", false, true},
        {"_%_", false, "a", false, false},
    };
    for (const auto& C : Cases) {
        // Whether "_" is a wildcard is fixed when the pattern is built, while the case rule is
        // given with each match.
        const TLikePatternVo Pattern(QString::fromUtf8(C.Pattern), C.UnderscoreWild);
        EXPECT_EQ(Pattern.Matches(QString::fromUtf8(C.Value), C.IgnoreCase), C.Expected)
            << C.Value << " LIKE " << C.Pattern << (C.IgnoreCase ? " (ci)" : "");
    }
}

TEST(FilterProgram, TheTablesFilterUsesTheFastFormWithTheTablesCaseRule)
{
    auto Table = MakeMixedTable();
    Table->SetOptions(TMemTableOptionsVo{mtoTextFieldsCaseInsensitive});
    // The table's option must be set before the filter text is. Ignoring case, 'A%' takes records
    // 1, 2, 3, 6, 7 and 10, and the price of -3 then removes record 6. "äbc" and "ÄBC" stay out
    // because "Ä" is not "A".
    Table->SetFilter(QStringLiteral("Price > 2 AND Name LIKE 'A%'"));
    Table->SetFiltered(true);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2, 3, 7, 10}));
    // A compare node keeps the case rule it was parsed with: a new text takes the new rule.
    Table->SetOptions(TMemTableOptionsVo{});
    // The two conditions are swapped so that the text differs from the previous filter. With case
    // respected, "abc" and "ab*" drop out and records 2, 3 and 7 remain.
    Table->SetFilter(QStringLiteral("Name LIKE 'A%' AND Price > 2"));
    EXPECT_EQ(Ids(Table.get()), (QList<int>{2, 3, 7}));
    // Active is Null in records 3 and 4. Record 3 already matched by name, so only record 4 is
    // new, although its Name is Null: a LIKE on Null must not spoil the other side of the OR.
    Table->SetFilter(QStringLiteral("Name LIKE 'A%' OR Active IS NULL"));
    EXPECT_EQ(Ids(Table.get()), (QList<int>{2, 3, 4, 7}));
}

} // namespace
} // namespace vorlane::test
