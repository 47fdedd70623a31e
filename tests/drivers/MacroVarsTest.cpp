// Macro substitution of command texts: the "%" escape, the special filter and sort-order
// macros, and final texts that follow every change.
#include <gtest/gtest.h>

#include "drivers/DataDriverVo.h"
#include "drivers/DriverTestSupport.h"
#include "platform/db/Params.h"
#include "support/TestSupport.h"

namespace vorlane {
namespace {

// One call of ReplaceMacroText: Text is searched for Name, and Expected is the result with Value
// put in.
struct TReplaceCase
{
    const char* Text;
    const char* Name;
    const char* Value;
    const char* Expected;
};

TEST(MacroText, ReplacesEveryOccurrenceUnlessEscaped)
{
    // An occurrence followed by one more "%" is an escape. In "%T%%%T%" the first four characters
    // are such an escape and give "%T%"; the search goes on after them, finds "%T%" again and puts
    // in x. An empty name matches nothing, so the text comes back as it was.
    const TReplaceCase Cases[] = {
        {"select * from %T% where %T%.id = 1", "%T%", "emp", "select * from emp where emp.id = 1"},
        {"a %T%% b", "%T%", "emp", "a %T% b"},  // escaped: kept, the extra "%" dropped
        {"%T%%%T%", "%T%", "x", "%T%x"},        // escape, then a real occurrence
        {"%t% stays", "%T%", "x", "%t% stays"}, // case-sensitive
        {"%T%", "%T%", "%T%", "%T%"},           // the value is not scanned again
        {"no macro", "", "x", "no macro"},
        {"end %T%", "%T%", "", "end "},
    };
    for (const TReplaceCase& Case : Cases)
        EXPECT_EQ(ReplaceMacroText(Case.Text, Case.Name, Case.Value), QString(Case.Expected)) << Case.Text;
}

TEST(MacroVars, FilterMacroWithAndPreceding)
{
    TBaseSQLDataDriverVo Driver;
    Driver.SetSelectSQL("select * from %Table_name% where 1=1 %Filter%");
    Driver.MacroVars()->Macros()->CreateDynVar("%Table_name%", Variant("customer"));
    // Only filter usages are given, so the driver reports that it supports a filter text but no
    // sort order.
    Driver.MacroVars()->SetSpecMacrosUsages({smuUseFilterMacroVo, smuFilterWithANDPrecedingVo});
    EXPECT_TRUE(Driver.FilterTextSupported());
    EXPECT_FALSE(Driver.OrderByTextSupported());

    // The filter is put in parentheses after AND, so an "or" inside it could not undo the
    // conditions before it.
    Driver.ApplyFilterText("name like 'A%'");
    EXPECT_EQ(Driver.SelectCommand()->GetFinalCommandText(), "select * from customer where 1=1 AND (name like 'A%')\n");
    // An empty filter takes the AND and the parentheses away with it, which keeps the statement
    // valid. The blank before the macro remains, and the line break comes from the command text
    // being kept as lines.
    Driver.ApplyFilterText("");
    EXPECT_EQ(Driver.SelectCommand()->GetFinalCommandText(), "select * from customer where 1=1 \n");
}

TEST(MacroVars, ClausesOfTheDefaultUsages)
{
    TMacroVarsVo Vars;
    // With these usages the filter brings its own WHERE and the sort order its own ORDER BY, so
    // the text must not contain these words before the macros.
    Vars.SetSpecMacrosUsages(
        {smuUseFilterMacroVo, smuFilterAsWhereClauseVo, smuUseSortOrderMacroVo, smuSortOrderAsOrderByClauseVo});
    Vars.ApplyFilterText("a = 1");
    Vars.ApplyOrderByText("b DESC");
    EXPECT_EQ(Vars.ApplyMacros("select * from t %Filter% %SortOrder%"), "select * from t WHERE a = 1 ORDER BY b DESC");
    // The new set replaces the old one. The sort order now continues a list already in the text,
    // hence the comma, and %Filter% is left as written although a filter text was applied before.
    Vars.SetSpecMacrosUsages({smuUseSortOrderMacroVo, smuSortOrderWithCommaPrecedingVo});
    Vars.ApplyOrderByText("c");
    EXPECT_EQ(Vars.ApplyMacros("order by a %SortOrder% %Filter%"), "order by a , c %Filter%"); // filter macro unused
}

TEST(MacroVars, FinalTextsFollowMacroAndTextChanges)
{
    TBaseSQLDataDriverVo Driver;
    Driver.MacroVars()->Macros()->CreateDynVar("%T%", Variant("one"));
    Driver.SetSelectSQL("select * from %T%");
    Driver.SetGetrecSQL("select * from %T% where id = :id");
    EXPECT_EQ(Driver.SelectCommand()->GetFinalCommandText(), "select * from one\n");
    // One change of the macro must reach both commands, including the select whose final text was
    // already read once.
    Driver.MacroVars()->Macros()->SetVarValue("%T%", "two");
    EXPECT_EQ(Driver.SelectCommand()->GetFinalCommandText(), "select * from two\n");
    EXPECT_EQ(Driver.GetrecCommand()->GetFinalCommandText(), "select * from two where id = :id\n");
    // Renaming the filter macro and then replacing the text must not leave the earlier final text
    // behind.
    Driver.MacroVars()->SpecMacros()->SetFilterMacroName("%Where%");
    Driver.SetSelectSQL("select 1");
    EXPECT_EQ(Driver.SelectCommand()->GetFinalCommandText(), "select 1\n");
}

TEST(MacroVars, AChangedServerOrderOrFilterReadsAgain)
{
    // A memory table sorting or filtering on the server asks for a new reader: a changed text
    // ends the current one, so the next select carries it; the same text keeps the reader.
    TBaseSQLDataDriverVo Driver;
    test::TRecordingServer Server;
    Server.Attach(&Driver);
    Driver.SetSelectSQL("select * from T %Filter% %SortOrder%");
    Driver.MacroVars()->SetSpecMacrosUsages(
        {smuUseFilterMacroVo, smuFilterAsWhereClauseVo, smuUseSortOrderMacroVo, smuSortOrderAsOrderByClauseVo});
    // The server answers the select with an open query, which the driver keeps as its current
    // reader.
    TDataSet* First = Driver.GetDataReader();
    // The order was empty before, so this changes nothing and the next call returns the same
    // reader without a new statement.
    Driver.ApplyOrderByText("");
    EXPECT_EQ(Driver.GetDataReader(), First);
    Driver.ApplyOrderByText("NAME DESC");
    // The changed text ends the reader at once, before a new one is asked for.
    EXPECT_TRUE(Driver.ProviderEOF());
    Driver.GetDataReader();
    Driver.ApplyFilterText("ID > 1");
    EXPECT_TRUE(Driver.ProviderEOF());
    Driver.GetDataReader();
    // Three statements for four calls of GetDataReader. The first text loses its trailing blanks
    // because the server records it trimmed; in the second, the empty filter leaves two blanks
    // before ORDER BY.
    EXPECT_EQ(Server.Texts, (QStringList{"select * from T", "select * from T  ORDER BY NAME DESC",
                                         "select * from T WHERE ID > 1 ORDER BY NAME DESC"}));
    // Server is declared after Driver and so destroyed first, together with the connection that
    // the last query uses. The consumer is closed while both still exist.
    Driver.ConsumerClosed(nullptr);
}

TEST(SQLCommand, ParametersFollowTheTextAndKeepTheirValues)
{
    TBaseSQLDataDriverVo Driver;
    auto* Command = static_cast<TBaseSQLCommandVo*>(Driver.GetrecCommand());
    Driver.SetGetrecSQL("select * from t where id = :id and k = :OLD_k");
    ASSERT_EQ(Command->Params()->Count(), 2);
    Command->Params()->ParamByName("id")->SetAsInteger(5);
    // The new text no longer has OLD_k, so that parameter goes, while id is matched by name and
    // keeps its 5.
    Driver.SetGetrecSQL("select * from t where id = :id");
    ASSERT_EQ(Command->Params()->Count(), 1);
    EXPECT_EQ(Command->Params()->ParamByName("id")->AsInteger(), 5);
    EXPECT_EQ(Driver.SelectCommand()->CommandType(), cthSelectQuery);
    EXPECT_EQ(Driver.GetrecCommand()->CommandType(), cthSelectQuery);
    EXPECT_EQ(Driver.UpdateCommand()->CommandType(), cthUpdateQuery);
    // The type still follows from the command's role in the driver, so there is nothing to store.
    EXPECT_FALSE(Driver.UpdateCommand()->IsCommandTypeStored());
}

} // namespace
} // namespace vorlane
