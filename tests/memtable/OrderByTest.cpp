// Order texts and the null-aware comparison: what each text parses into, the errors of bad
// texts (which leave the list as it was), and how values of one order item compare.
#include <gtest/gtest.h>

#include <vector>

#include "memtable/MemTableDataVo.h"
#include "memtable/OrderByListVo.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

// Checks a list that turns an order text into items, each with a column index and a direction, and
// the function that compares two values of such an item. The fixture builds four columns, Id at 0,
// Name at 1, Unit Price at 2 and A,B;C at 3, and gives that structure to the list, which looks up
// field names in it. The tests parse a text and read the outcome back through Items(), so a failed
// parse shows whether it touched what the parse before it had stored. The comparison test works
// without the fixture.
class OrderByTest : public ::testing::Test
{
protected:
    OrderByTest()
    {
        TMTDataStructVo* S = Data.DataStruct();
        S->BuildDataFieldForDef(QStringLiteral("Id"), ftInteger, 0, 0);
        S->BuildDataFieldForDef(QStringLiteral("Name"), ftWideString, 0, 20);
        S->BuildDataFieldForDef(QStringLiteral("Unit Price"), ftFloat, 0, 0);
        // The name contains both separators, so an order text has to put it in brackets to keep it
        // in one piece.
        S->BuildDataFieldForDef(QStringLiteral("A,B;C"), ftInteger, 0, 0);
        List.SetDataStruct(S);
    }

    //! The parsed items as "column:A" / "column:D".
    std::vector<QString> Items() const
    {
        std::vector<QString> Result;
        for (const TOrderByItemVo* Item : List)
            Result.push_back(QStringLiteral("%1:%2").arg(Item->MTFieldIndex).arg(Item->Desc ? "D" : "A"));
        return Result;
    }

    // Declared before List and so destroyed after it, because List works on the structure taken
    // from here.
    TMemTableDataVo Data;
    TRecordsViewOrderByList List;
};

TEST_F(OrderByTest, TextsParseIntoItems)
{
    // DESC wins wherever it stands among the direction words: "Name DESC ASC" and "Name ASC DESC
    // ASC" both give 1:D. One separator at the end is accepted, and a closing bracket ends the
    // name even without a space after it.
    const struct
    {
        const char* Text;
        std::vector<QString> Expected;
    } Cases[] = {
        {"Name", {"1:A"}},
        {"Name DESC", {"1:D"}},
        {"name desc", {"1:D"}},
        {"Name DESC ASC", {"1:D"}},
        {"Name ASC DESC ASC", {"1:D"}},
        {"Name DESC, Id", {"1:D", "0:A"}},
        {"Name;Id desc", {"1:A", "0:D"}},
        {"  Id  ,  Name  ", {"0:A", "1:A"}},
        {"[Unit Price] DESC; Id", {"2:D", "0:A"}},
        {"[Unit Price]DESC", {"2:D"}},
        {"[A,B;C], Name", {"3:A", "1:A"}},
        {"Id,", {"0:A"}},
        {"", {}},
        {"   ", {}},
    };
    // One list takes all the texts in turn, so each parse has to replace the items of the one
    // before; the blank texts must empty it.
    for (const auto& Case : Cases) {
        List.ParseOrderByStr(QString::fromUtf8(Case.Text));
        EXPECT_EQ(Items(), Case.Expected) << Case.Text;
    }
    List.ParseOrderByStr(QStringLiteral("[Unit Price]"));
    EXPECT_EQ(List.First()->FieldName, "Unit Price");
    EXPECT_EQ(List.First()->DataType, ftFloat);
    // FieldIndex stays -1 although the column was found; its position in the structure, 2, is in
    // MTFieldIndex.
    EXPECT_EQ(List.First()->FieldIndex, -1);
}

TEST_F(OrderByTest, BadTextsRaiseAndKeepTheList)
{
    // Names in brackets are taken literally, so the second space makes "Unit  Price" an unknown
    // field. A separator with no field before it is an error, unlike a single one at the end.
    const struct
    {
        const char* Text;
        const char* Message;
    } Cases[] = {
        {"Nope", " Field - \"Nope\" not found."},
        {"Id, Nope DESC", " Field - \"Nope\" not found."},
        {"[Unit  Price]", " Field - \"Unit  Price\" not found."},
        {"Name Id", " Invalid token - \"Id\""},
        {"Name DESCENDING", " Invalid token - \"DESCENDING\""},
        {",Name", " Invalid token - \",\""},
        {"Name,,Id", " Invalid token - \",\""},
        {"Name ; ;", " Invalid token - \";\""},
        {"Name [Id]", " Invalid token - \"[Id]\""},
        {"[Unit Price", " Invalid token - \"[Unit Price\""},
    };
    for (const auto& Case : Cases) {
        // Each round starts from the known item 0:D. "Id, Nope DESC" fails after a good first
        // item, so a list filled while parsing would show 0:A afterwards.
        List.ParseOrderByStr(QStringLiteral("Id DESC"));
        try {
            List.ParseOrderByStr(QString::fromUtf8(Case.Text));
            ADD_FAILURE() << "no error for " << Case.Text;
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), QString::fromUtf8(Case.Message)) << Case.Text;
        }
        EXPECT_EQ(Items(), std::vector<QString>{"0:D"}) << Case.Text;
    }
}

TEST_F(OrderByTest, CaseFlagGoesToEveryItem)
{
    // The flag is set after the parse, so it has to reach items that already exist.
    List.ParseOrderByStr(QStringLiteral("Name, Id"));
    List.SetCaseInsensitive(true);
    for (const TOrderByItemVo* Item : List)
        EXPECT_TRUE(Item->CaseIns);
    EXPECT_TRUE(List.AllItemsHaveColumns());
}

TEST(OrderValueCompareTest, NullsFirstTextsByLocaleCaseOnlyWhereTheTypeAllows)
{
    const Variant Null = Variant::Null();
    const Variant Empty;
    const struct
    {
        Variant A, B;
        bool CaseIns;
        TFieldType Type;
        // Tested for equality, so the function must return exactly -1, 0 or 1, not just a value of
        // the right sign.
        int Expected;
    } Cases[] = {
        {Null, Null, false, ftInteger, 0},
        {Null, Empty, false, ftInteger, 0},
        {Null, Variant(-5), false, ftInteger, -1},
        {Variant(-5), Empty, false, ftInteger, 1},
        {Variant(2), Variant(10), false, ftInteger, -1},
        {Variant(2.5), Variant(2), false, ftFloat, 1},
        {Variant("b"), Variant("a"), false, ftWideString, 1},
        {Variant("abc"), Variant("ABC"), true, ftWideString, 0},
        {Variant("abc"), Variant("ABC"), true, ftString, 0},
        {Variant("abc"), Variant("abd"), true, ftWideString, -1},
        // Fixed wide texts always compare with case.
        {Variant("abc"), Variant("ABC"), true, ftFixedWideChar, -1},
        {Variant("abc"), Variant("ABC"), false, ftWideString, -1},
        // Locale order, not code units: "a" before "B".
        {Variant("a"), Variant("B"), false, ftWideString, -1},
        // Values that do not compare count as equal.
        {Variant("x"), Variant(1), false, ftVariant, 0},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(CompareOrderValuesVo(Case.A, Case.B, Case.CaseIns, Case.Type), Case.Expected)
            << VarDebugText(Case.A).toStdString() << " vs " << VarDebugText(Case.B).toStdString();
}

} // namespace
