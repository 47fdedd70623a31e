// Generated INSERT / UPDATE / DELETE statements: their exact lines for a table of cases, and the
// statements that must never be generated.
#include <QStringList>
#include <gtest/gtest.h>

#include "drivers/DataDriverVo.h"
#include "drivers/DriverTestSupport.h"
#include "support/TestSupport.h"

namespace vorlane {
namespace {

using test::TStoreFixture;

// One row of the table: how the driver is set up, the status of the record, and the lines the
// statement must have. An empty Expected means that no statement is generated.
struct TGenerationCase
{
    const char* Name;
    TUpdateStatus Status;
    const char* KeyFields;
    const char* UpdateFields;
    bool SkipUnchanged;
    // An empty string means no such field. It must not be null, because Generate reads its first
    // character.
    const char* AutoIncrementField;
    QStringList Expected;
};

// GoogleTest finds this function by argument lookup and uses it to print a case by name instead of
// dumping its bytes.
void PrintTo(const TGenerationCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

// Generate sets up the driver from a case, makes a record of the wanted status and returns the
// statement lines. The refusal tests below derive from this class to use the same store and
// driver.
class DynaSQLGeneration : public ::testing::TestWithParam<TGenerationCase>
{
protected:
    DynaSQLGeneration()
        : Store({{"ID", ftInteger},
                 {"A", ftWideString, 20},
                 {"B", ftWideString, 20},
                 {"C", ftInteger},
                 {"Order Date", ftDate},
                 {"group", ftInteger},
                 {"COLUMN_NAME_NUMBER_01", ftInteger},
                 {"COLUMN_NAME_NUMBER_02", ftInteger},
                 {"COLUMN_NAME_NUMBER_03", ftInteger},
                 {"COLUMN_NAME_NUMBER_04", ftInteger}})
    {
    }

    //! A record of the given status where only B changed (for modified records).
    TMemoryRecordVo* RecordOf(TUpdateStatus Status)
    {
        if (Status == usInserted)
            return Store.Insert({{"ID", 7}, {"A", "a"}, {"B", "b"}, {"C", 3}});
        // The values go by position into the first four columns, ID, A, B and C. The other columns
        // stay unset, and cases can still name them because the statement holds parameters, not
        // values.
        TMemoryRecordVo* Rec = Store.Fetch({1, "a", "b", 3});
        if (Status == usModified)
            Store.Modify(Rec, {{"B", "new"}});
        else if (Status == usDeleted)
            Store.Delete(Rec);
        return Rec;
    }

    // Sets the table name "T" each time, so a test for a missing table cannot go through this
    // method.
    QStringList Generate(const TGenerationCase& Case)
    {
        Driver.DynaSQLParams()->SetUpdateTable("T");
        Driver.DynaSQLParams()->SetKeyFields(Case.KeyFields);
        Driver.DynaSQLParams()->SetUpdateFields(Case.UpdateFields);
        Driver.DynaSQLParams()->SetSkipUnchangedFields(Case.SkipUnchanged);
        if (*Case.AutoIncrementField)
            Driver.SpecParams()->SetValues("AUTO_INCREMENT_FIELD", Case.AutoIncrementField);
        TMemoryRecordVo* Rec = RecordOf(Case.Status);
        DefaultServerSpecOperations()->GenerateDynaSQLCommand(&Driver, Rec, Driver.ServiceCommand());
        // Inserts and deletes also count as update queries here, as does the empty command when
        // nothing has changed.
        EXPECT_EQ(Driver.ServiceCommand()->CommandType(), cthUpdateQuery);
        return Driver.ServiceCommand()->CommandText()->ToStringList();
    }

    TStoreFixture Store;
    TBaseSQLDataDriverVo Driver;
};

TEST_P(DynaSQLGeneration, GivesTheExactLines)
{
    EXPECT_EQ(Generate(GetParam()), GetParam().Expected);
}

const TGenerationCase GenerationCases[] = {
    {"UpdateOnlyChangedField",
     usModified,
     "ID",
     "A, B, C",
     true,
     "",
     {"update T", "set", " B = :B", "where", " ID = :OLD_ID"}},
    {"UpdateAllFields",
     usModified,
     "ID",
     "A,B,C",
     false,
     "",
     {"update T", "set", " A = :A,", " B = :B,", " C = :C", "where", " ID = :OLD_ID"}},
    {"UpdateWithTwoKeys",
     usModified,
     "ID,C",
     "B",
     false,
     "",
     {"update T", "set", " B = :B", "where", " ID = :OLD_ID and", " C = :OLD_C"}},
    {"UpdateWithNothingChanged", usModified, "ID", "A,C", true, "", {}},
    {"DeleteByKey",
     usDeleted,
     "ID,C",
     "A,B",
     false,
     "",
     {"delete from T", "where", " ID = :OLD_ID and", " C = :OLD_C"}},
    {"InsertKeysFirst",
     usInserted,
     "ID",
     "A,B,C",
     false,
     "",
     {"insert into T", "  (ID, A, B, C)", "values", "  (:ID, :A, :B, :C)"}},
    {"InsertKeyAmongUpdateFieldsOnce",
     usInserted,
     "B",
     "A,B",
     false,
     "",
     {"insert into T", "  (A, B)", "values", "  (:A, :B)"}},
    {"InsertLeavesAutoIncrementOut",
     usInserted,
     "ID",
     "ID,A,B,C",
     false,
     "ID",
     {"insert into T", "  (A, B, C)", "values", "  (:A, :B, :C)"}},
    {"InsertQuotesNamesThatAreNotPlain",
     usInserted,
     "ID",
     "Order Date,group",
     false,
     "",
     {"insert into T", "  (ID, \"Order Date\", \"group\")", "values", "  (:ID, :\"Order Date\", :group)"}},
    {"UpdateQuotesNamesThatAreNotPlain",
     usModified,
     "group",
     "Order Date",
     false,
     "",
     {"update T", "set", " \"Order Date\" = :\"Order Date\"", "where", " \"group\" = :OLD_group"}},
    // The fourth name would follow a line already past 70 characters: it starts a new line
    // with three blanks and the separator.
    {"InsertWrapsLongColumnLists",
     usInserted,
     "ID",
     "COLUMN_NAME_NUMBER_01,COLUMN_NAME_NUMBER_02,COLUMN_NAME_NUMBER_03,COLUMN_NAME_NUMBER_04",
     false,
     "",
     {"insert into T", "  (ID, COLUMN_NAME_NUMBER_01, COLUMN_NAME_NUMBER_02, COLUMN_NAME_NUMBER_03",
      "   , COLUMN_NAME_NUMBER_04)", "values",
      "  (:ID, :COLUMN_NAME_NUMBER_01, :COLUMN_NAME_NUMBER_02, :COLUMN_NAME_NUMBER_03",
      "   , :COLUMN_NAME_NUMBER_04)"}},
    // The check looks ahead within a group only: after the last key the line goes on.
    {"InsertDoesNotWrapBetweenGroups",
     usInserted,
     "COLUMN_NAME_NUMBER_01,COLUMN_NAME_NUMBER_02,COLUMN_NAME_NUMBER_03,COLUMN_NAME_NUMBER_04",
     "A",
     false,
     "",
     {"insert into T",
      "  (COLUMN_NAME_NUMBER_01, COLUMN_NAME_NUMBER_02, COLUMN_NAME_NUMBER_03, COLUMN_NAME_NUMBER_04, A)", "values",
      "  (:COLUMN_NAME_NUMBER_01, :COLUMN_NAME_NUMBER_02, :COLUMN_NAME_NUMBER_03", "   , :COLUMN_NAME_NUMBER_04, :A)"}},
};

// GoogleTest needs these names to be unique and made of plain letters and digits, so a new case
// must follow that too.
INSTANTIATE_TEST_SUITE_P(Cases, DynaSQLGeneration, ::testing::ValuesIn(GenerationCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// --- Statements that are refused ---------------------------------------------------------------

class DynaSQLRefusal : public DynaSQLGeneration
{
};

// Without key fields there is no WHERE clause to pick the record, and the statement would touch
// every row of the table. TEST_F supplies no parameter, so the tests of this class build their own
// case and must not call GetParam.
TEST_F(DynaSQLRefusal, UpdateOrDeleteWithoutKeyFields)
{
    // Both rounds share one store and driver; each makes a new record, so the status of the first
    // does not reach the second.
    for (TUpdateStatus Status : {usModified, usDeleted}) {
        const TGenerationCase Case{"", Status, "", "A,B", false, "", {}};
        EXPECT_THROW(Generate(Case), EDatabaseError) << int(Status);
    }
}

TEST_F(DynaSQLRefusal, UnknownUpdateFieldNamesTheList)
{
    // Unchanged fields are skipped here and A did not change, yet the unknown name is still
    // reported rather than passed over.
    const TGenerationCase Case{"", usModified, "ID", "A, Missing", true, "", {}};
    try {
        Generate(Case);
        FAIL() << "no error";
    } catch (const EDatabaseError& E) {
        // The message shows the list as the driver keeps it, without the blank after the comma
        // that the case has.
        EXPECT_EQ(E.Message(), "Invalid field name \"Missing\" in field list \"A,Missing\"");
    }
}

TEST_F(DynaSQLRefusal, NoUpdateTable)
{
    // Everything but the table is set, and the record is an insert, which needs no key to find a
    // row. That leaves the missing table as the reason for the error.
    Driver.DynaSQLParams()->SetKeyFields("ID");
    Driver.DynaSQLParams()->SetUpdateFields("A");
    TMemoryRecordVo* Rec = RecordOf(usInserted);
    EXPECT_THROW(DefaultServerSpecOperations()->GenerateDynaSQLCommand(&Driver, Rec, Driver.ServiceCommand()),
                 EDatabaseError);
}

} // namespace
} // namespace vorlane
