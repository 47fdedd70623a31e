// The filtering dataset features: the registry, a grid's column filters on a memory table
// (through its own extra filter) and on SQL queries and driven memory tables on every server
// that runs, value lists restricted by the other columns, and hostile input.
#include "dbgrid/DBDatasetFeaturesVo.h"
#include "dbgrid/DBGridVoFilterColumnVo.h"
#include "dbgrid/DBGridVoFilterListVo.h"
#include "drivers/ADODataDriverVo.h"
#include "memtable/MemTableFiltersVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/StringList.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "platform/db/SqlTestBackends.h"
#include "support/TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vorlane::test {

//! A memory table class of an application.
class TOrdersTableVo : public TMemTableVo
{
    Q_OBJECT

public:
    using TMemTableVo::TMemTableVo;
};

namespace {

//! The features of this unit registered for the test's lifetime; the registry is as before
//! afterwards.
class TFilterFeaturesRegistration
{
public:
    TFilterFeaturesRegistration() { RegisterFilterDatasetFeaturesVo(); }
    ~TFilterFeaturesRegistration()
    {
        // Puts the plain features back for memory tables instead of just removing the entry, while
        // the query class is left with no entry of its own.
        RegisterDatasetFeaturesVo(&TCustomMemTableVo::staticMetaObject, std::make_unique<TMTEDatasetFeaturesVo>());
        UnregisterDatasetFeaturesVo(&TSQLQuery::staticMetaObject);
    }
};

//! A column of the filter row with its own key and pick lists.
class TFieldColumn : public TSTDataSetFieldHostVo
{
public:
    // The lists are members of this class and do not exist yet while the base constructor runs, so
    // their addresses are handed over in the body. The object must stay where it is afterwards,
    // since the base is given pointers into it.
    TFieldColumn(TDataSet* DataSet, const QString& FieldName) : TSTDataSetFieldHostVo(DataSet, FieldName)
    {
        SetKeyList(&KeyList);
        SetPickList(&PickList);
    }
    TStringList KeyList;
    TStringList PickList;
};

//! The filter row of a grid over DataSet: one column filter per field name.
class TFilterRow
{
public:
    // Each filter is built on a pointer to its column. Both are allocated singly, so those
    // addresses hold while the vectors grow.
    TFilterRow(TDataSet* DataSet, const QStringList& FieldNames)
    {
        for (const QString& name : FieldNames) {
            FColumns.push_back(std::make_unique<TFieldColumn>(DataSet, name));
            FFilters.push_back(std::make_unique<TSTColumnFilterVo>(FColumns.back().get()));
        }
    }
    TSTColumnFilterVo& Filter(int Index) { return *FFilters[size_t(Index)]; }
    TFieldColumn& Column(int Index) { return *FColumns[size_t(Index)]; }
    //! Every column's text at once (empty: no filter on it).
    void SetTexts(const QStringList& Texts)
    {
        // Columns beyond the end of Texts are cleared, not left alone: {"", "A%"} on five columns
        // filters the second and empties the other four. An empty list therefore removes every
        // condition.
        for (size_t i = 0; i < FFilters.size(); ++i)
            FFilters[i]->SetExpressionStr(int(i) < Texts.size() ? Texts.at(int(i)) : QString());
    }
    // Builds a new description on each call, but always with the same Link, through which a later
    // apply finds and replaces the filter of an earlier one. The result points into this row and
    // must not outlive it.
    TSTGridFilterVo Grid(bool Local)
    {
        TSTGridFilterVo grid;
        for (auto& filter : FFilters)
            grid.Columns.append(filter.get());
        grid.Local = Local;
        grid.Link = &Link;
        return grid;
    }
    TSTGridFilterLinkVo Link;

private:
    // Members are destroyed in reverse order: the filters first, then the columns they point to,
    // and Link last.
    std::vector<std::unique_ptr<TFieldColumn>> FColumns;
    std::vector<std::unique_ptr<TSTColumnFilterVo>> FFilters;
};

// Reads in the dataset's current order and leaves the cursor at the end. An empty dataset gives an
// empty list.
QList<int> Ids(TDataSet& DataSet)
{
    QList<int> ids;
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
        ids.append(DataSet.FieldByName(QStringLiteral("id"))->AsInteger());
    return ids;
}

} // namespace

// ---- The registry -------------------------------------------------------------------------------------

TEST(FilterDatasetFeatures, TheNearestRegisteredClassServesADataset)
{
    const TFilterFeaturesRegistration registration;
    // TOrdersTableVo has no entry of its own. With one for TDataSet present too, the lookup must
    // stop at the closer memory table class instead of going on to the common base.
    RegisterDatasetFeaturesVo(&TDataSet::staticMetaObject, std::make_unique<TDatasetFilterFeaturesVo>());
    TOrdersTableVo orders;
    TSQLQuery query;
    TDatasetFeaturesVo* forOrders = GetDatasetFeaturesForDataSet(&orders);
    EXPECT_NE(dynamic_cast<TMTEDatasetFilterFeaturesVo*>(forOrders), nullptr);
    // The same object comes back through a base pointer, so the dataset's real class decides and
    // not the type of the pointer.
    EXPECT_EQ(forOrders, GetDatasetFeaturesForDataSet(static_cast<TDataSet*>(&orders)));
    EXPECT_NE(dynamic_cast<TSQLDatasetFeaturesVo*>(GetFilterDatasetFeaturesForDataSet(&query)), nullptr);
    // The registration object does not know of this extra entry and would leave it behind for
    // later tests.
    UnregisterDatasetFeaturesVo(&TDataSet::staticMetaObject);
    EXPECT_EQ(GetDatasetFeaturesForDataSet(nullptr), nullptr);
}

// ---- Memory tables -------------------------------------------------------------------------------------

class MemTableFilters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TFieldDefs* defs = FTable.FieldDefs();
        defs->Add(QStringLiteral("id"), ftInteger);
        defs->Add(QStringLiteral("name"), ftWideString, 20);
        defs->Add(QStringLiteral("city"), ftWideString, 20);
        defs->Add(QStringLiteral("price"), ftFloat);
        defs->Add(QStringLiteral("kind"), ftInteger);
        FTable.CreateDataSet();
        const Variant n = Null();
        // Row 4 has no price, and row 5 has neither name nor kind, for the null conditions. Row 6
        // repeats the name, price and kind of row 1 in another city, for the value lists and the
        // table's own filter.
        const QList<QList<Variant>> rows = {
            {1, "Ann", "Oslo", 1.5, 1},  {2, "Bob", "Rome", 2.5, 2}, {3, "Cid", "Oslo", 3.5, 1},
            {4, "O'Neil", "Rome", n, 2}, {5, n, "Oslo", 4.5, n},     {6, "Ann", "Bern", 1.5, 1},
        };
        for (const QList<Variant>& row : rows)
            FTable.AppendRecord(row);
        // The order of the names fixes the numbers used by the tests: 0 id, 1 name, 2 city, 3
        // price, 4 kind.
        FRow = std::make_unique<TFilterRow>(&FTable, QStringList{"id", "name", "city", "price", "kind"});
    }
    QList<int> Filtered(const QStringList& Texts)
    {
        FRow->SetTexts(Texts);
        FFeatures->ApplyFilter(FRow->Grid(true), &FTable, false);
        return Ids(FTable);
    }

    // The order of these members matters. The registration must exist before FFeatures is looked
    // up and goes last, and FRow is destroyed before the table, while its filter can still be
    // taken off.
    TFilterFeaturesRegistration FRegistration;
    TMemTableVo FTable;
    std::unique_ptr<TFilterRow> FRow;
    TDatasetFilterFeaturesVo* FFeatures = GetFilterDatasetFeaturesForDataSet(&FTable);
};

TEST_F(MemTableFilters, ColumnFiltersGoThroughTheGridsOwnExtraFilter)
{
    ASSERT_NE(FFeatures, nullptr);
    // The application's own filter hides row 6 throughout, so each case also shows that both
    // filters apply together.
    FTable.SetFilter(QStringLiteral("[id] <> 6"));
    FTable.SetFiltered(true);
    // "A%" matches rows 1 and 6, and the table's filter leaves only 1. With null in the list, "in
    // (1.5, null)" also finds row 4, whose price is null, and the negated form gives exactly the
    // remaining rows 2, 3 and 5.
    const struct
    {
        QStringList Texts;
        QList<int> Ids;
    } cases[] = {
        {{"", "A%"}, {1}},
        {{"", "", "Oslo"}, {1, 3, 5}},
        {{"1 OR 3"}, {1, 3}},
        {{"", "", "", ">=2 AND <4"}, {2, 3}},
        {{"", "", "", "in (1.5, null)"}, {1, 4}},
        {{"", "", "", "!in (1.5, null)"}, {2, 3, 5}},
        {{"", "=null"}, {5}},
        {{"", "'O''Neil'"}, {4}},
        {{"", "in ('Ann', 'Cid')", "Oslo"}, {1, 3}},
        {{}, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Filtered(c.Texts), c.Ids) << c.Texts.join(" | ").toStdString();
    // The table's own filter stays the application's, and the grid's is gone with its link.
    EXPECT_EQ(FTable.Filter(), QStringLiteral("[id] <> 6"));
    Filtered({"", "A%"});
    // One entry remains after all the applications above, so each apply replaced the previous one
    // instead of adding to it.
    EXPECT_EQ(FTable.ExtraFilters()->Count(), 1);
    FRow.reset();
    EXPECT_EQ(FTable.ExtraFilters()->Count(), 0);
    EXPECT_EQ(Ids(FTable), (QList<int>{1, 2, 3, 4, 5}));
}

TEST_F(MemTableFilters, ATextThatDoesNotParseKeepsTheAppliedFilter)
{
    EXPECT_EQ(Filtered({"", "", "Rome"}), (QList<int>{2, 4}));
    // The unclosed quote is refused while the text is being set, before anything reaches the
    // table. The column keeps its condition on Rome, so applying the row again gives the same two
    // records.
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { FRow->Filter(2).SetExpressionStr(QStringLiteral("'Rome")); }),
              QStringLiteral("Quote is absent: 'Rome"));
    FFeatures->ApplyFilter(FRow->Grid(true), &FTable, false);
    EXPECT_EQ(Ids(FTable), (QList<int>{2, 4}));
}

TEST_F(MemTableFilters, ValueListsFollowTheOtherColumnsFilters)
{
    TSTFilterListItemsVo items;
    // The name condition leaves rows 1 and 6, whose cities are Oslo and Bern. If the city's own
    // condition counted too, Oslo would be missing and could not be chosen.
    FRow->SetTexts({"", "Ann", "Bern"});
    FFeatures->FillSTFilterListDataValues(FRow->Grid(true), FRow->Filter(2), &FTable, items);
    // The city column's own condition is left out; the one named by it is checked.
    EXPECT_EQ(items.Values(), (QStringList{"Bern", "Oslo"}));
    EXPECT_EQ(items.CheckedValues(), QStringList{"Bern"});
    // Only row 6 is in Bern, so the name list shrinks to its one name.
    FRow->SetTexts({"", "", "Bern"});
    FFeatures->FillSTFilterListDataValues(FRow->Grid(true), FRow->Filter(1), &FTable, items);
    EXPECT_EQ(items.Values(), QStringList{"Ann"});

    // Key-list columns list their pick texts, and a checked pick text filters by its key.
    TFieldColumn& kind = FRow->Column(4);
    // Keys and pick texts pair up by line: 1 is Retail, 2 is Wholesale. The table itself holds
    // only the numbers.
    kind.KeyList.SetText(QStringLiteral("1\n2"));
    kind.PickList.SetText(QStringLiteral("Retail\nWholesale"));
    // Without conditions all rows count, yet the null kind of row 5 adds no entry to the list.
    FRow->SetTexts({});
    FFeatures->FillSTFilterListDataValues(FRow->Grid(true), FRow->Filter(4), &FTable, items);
    EXPECT_EQ(items.Values(), (QStringList{"Retail", "Wholesale"}));
    items.Toggle(items.IndexOfValue(QStringLiteral("Wholesale")));
    // The expression is written with the pick text, while the rows are compared by its key 2,
    // which finds rows 2 and 4.
    FRow->Filter(4).SetExpressionStr(items.CheckedExpressionText(FRow->Filter(4).OperandType()));
    EXPECT_EQ(FRow->Filter(4).ExpressionStr(), QStringLiteral("= 'Wholesale'"));
    FFeatures->ApplyFilter(FRow->Grid(true), &FTable, false);
    EXPECT_EQ(Ids(FTable), (QList<int>{2, 4}));

    // The general features have no way of collecting values, so the call must raise an error
    // naming the dataset's class rather than return an empty list.
    TDatasetFilterFeaturesVo plain;
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { plain.FillFieldUniqueValues(FRow->Filter(1), &FTable, QString()); }),
              QStringLiteral("A List of Field Values feature is not supported for \r\n DataSet class: TMemTableVo"));
}

TEST_F(MemTableFilters, AListSourcesTextsStandForItsKeys)
{
    TMemTableVo kinds;
    kinds.FieldDefs()->Add(QStringLiteral("KindId"), ftInteger);
    kinds.FieldDefs()->Add(QStringLiteral("Title"), ftWideString, 20);
    kinds.CreateDataSet();
    kinds.AppendRecord({1, "Retail"});
    kinds.AppendRecord({2, "Wholesale"});
    TDataSource source;
    source.SetDataSet(&kinds);
    TSTColumnFilterVo& kind = FRow->Filter(4);
    kind.SetListSource(&source);
    kind.SetListField(QStringLiteral("Title"));
    kind.SetKeyField(QStringLiteral("KindId"));

    FRow->SetTexts({});
    // The typed title is kept as the visible condition, and its key is looked up in the list
    // table: Wholesale becomes 2, which is what the kind column is compared with.
    kind.SetExpressionStr(QStringLiteral("Wholesale"));
    EXPECT_EQ(kind.ExpressionStr(), QStringLiteral("= 'Wholesale'"));
    EXPECT_EQ(kind.KeyCommaText(), QStringLiteral("2"));
    FFeatures->ApplyFilter(FRow->Grid(true), &FTable, false);
    EXPECT_EQ(Ids(FTable), (QList<int>{2, 4}));

    TSTFilterListItemsVo items;
    FFeatures->FillSTFilterListDataValues(FRow->Grid(true), kind, &FTable, items);
    EXPECT_EQ(items.Values(), (QStringList{"Retail", "Wholesale"}));
    EXPECT_EQ(items.CheckedValues(), QStringList{"Wholesale"});
    // The other direction: given keys, the filter finds their titles and builds the expression
    // from them.
    kind.SetKeyListValues({Variant(1), Variant(2)});
    EXPECT_EQ(kind.ExpressionStr(), QStringLiteral("In ('Retail','Wholesale')"));
    // The filter belongs to the fixture and outlives the local source and table, so the link is
    // cut before they are destroyed.
    kind.SetListSource(nullptr);
}

TEST_F(MemTableFilters, SimpleTextFilterOverTheTextFields)
{
    // The star selects just the text fields, so id, price and kind do not appear in the filter.
    // Row 6, Ann in Bern, is the only one without an "o".
    FFeatures->ApplySimpleTextFilter(&FTable, QStringLiteral("*"), QStringLiteral("o"), lsftContainsVo);
    EXPECT_EQ(FTable.Filter(), QStringLiteral("[name] like '%o%' OR [city] like '%o%'"));
    EXPECT_EQ(Ids(FTable), (QList<int>{1, 2, 3, 4, 5}));
    // Names both fields outright, including the numeric price. The new filter replaces the one
    // before it, and the two rows named Ann remain.
    FFeatures->ApplySimpleTextFilter(&FTable, QStringLiteral("name;price"), QStringLiteral("A"), lsftBeginsWithVo);
    EXPECT_EQ(Ids(FTable), (QList<int>{1, 6}));
    // An empty text turns filtering off instead of searching for an empty string.
    FFeatures->ApplySimpleTextFilter(&FTable, QString(), QString(), lsftBeginsWithVo);
    EXPECT_FALSE(FTable.Filtered());
}

// ---- Servers ---------------------------------------------------------------------------------------------

namespace {

// Ids are listed in rising order, because both queries that run these cases sort by id.
struct TServerCase
{
    // Also the position in the filter row, so the rows built over the query and over the memory
    // table must name their fields in this order.
    int Column; //!< 0 id, 1 name, 2 price, 3 day
    const char* Typed;
    QList<int> Ids;
};

//! Typed texts on the server table, hostile ones among them: each returns exactly its rows.
const TServerCase ServerCases[] = {
    {1, "='O''Neil'", {3}},
    {1, "~ back\\%", {4}},
    {1, "back\\slash", {4}},
    {1, "semi;colon", {5}},
    {1, "= '/* star */'", {7}},
    {1, "~ dash -- dash", {6}},
    {1, "= 'x'' OR ''1''=''1'", {8}},
    {1, "~ %'; DROP TABLE t; --%", {}},
    {1, "~ %100%", {9}},
    {1, "=null", {10}},
    {2, ">= 2.5 AND < 10", {2, 3, 8, 9, 10}},
    {2, "1.5 OR 20", {1, 6}},
    {2, "in (0.5, null)", {5, 7}},
    {0, "in (1, 3, null)", {1, 3}},
    {0, "!in (1, 2, null)", {3, 4, 5, 6, 7, 8, 9, 10}},
    {3, "= 01/31/2024", {2, 4, 10}},
    {3, "> 01/31/2024", {3, 6}},
};

} // namespace

// The base depends on the template parameter, so its members are not found by plain name. That is
// why FConnection is brought in with using and the tests go through this->.
template <typename Backend>
class ServerFilters : public TServerTest<Backend>
{
protected:
    using TServerTest<Backend>::FConnection;

    void SetUp() override
    {
        TServerTest<Backend>::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the code
        // below would go on to use a server that is not there.
        if (this->IsSkipped())
            return;
        // The type name for a double differs between servers; those not named here take DOUBLE.
        const QString doubleType = QString::fromLatin1(Backend::Name) == QLatin1String("SQLite")
                                       ? QStringLiteral("REAL")
                                   : QString::fromLatin1(Backend::Name) == QLatin1String("PostgreSQL")
                                       ? QStringLiteral("DOUBLE PRECISION")
                                       : QStringLiteral("DOUBLE");
        FConnection.Execute(
            QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(40), price %1, day DATE)")
                .arg(doubleType));
        const char* const names[] = {"Ann",          "Bob",        "O'Neil",       "back\\slash",  "semi;colon",
                                     "dash -- dash", "/* star */", "x' OR '1'='1", "percent 100%", nullptr};
        // Prices are pasted into the statement as they are, so a missing one is the word NULL.
        // Names and days are quoted, and a null pointer marks a missing one there.
        const char* const prices[] = {"1.5", "2.5", "3.5", "10", "NULL", "20", "0.5", "7", "8", "9"};
        const char* const days[] = {"2024-01-10", "2024-01-31", "2024-02-15", "2024-01-31", nullptr,
                                    "2024-03-01", "2024-01-15", nullptr,      "2024-01-20", "2024-01-31"};
        // The names pass through the connection's own quoting, so quotes, backslashes and comment
        // signs arrive as plain data. The last arg call fills its three places in a single pass,
        // so a % inside a name is not mistaken for a place.
        for (int i = 0; i < 10; ++i)
            FConnection.Execute(
                QStringLiteral("INSERT INTO t VALUES (%1, %2, %3, %4)")
                    .arg(i + 1)
                    .arg(names[i] ? FConnection.QuoteString(QString::fromUtf8(names[i])) : QStringLiteral("NULL"),
                         QLatin1String(prices[i]),
                         days[i] ? QStringLiteral("'%1'").arg(QLatin1String(days[i])) : QStringLiteral("NULL")));
        FQuery.SetConnection(&FConnection);
        // The text after the marker on its line is what the features replace with a condition;
        // (1=1) keeps the statement valid when there is none.
        FQuery.SetSQL(QStringLiteral("SELECT id, name, price, day FROM t\nWHERE\n/*FILTER*/ (1=1)\nORDER BY id"));
        FQuery.Open();
        FRow = std::make_unique<TFilterRow>(&FQuery, QStringList{"id", "name", "price", "day"});
        FFeatures = GetFilterDatasetFeaturesForDataSet(&FQuery);
    }
    void TearDown() override
    {
        // The row goes while the query still exists, and the query is closed before the base class
        // tears down its side.
        FRow.reset();
        FQuery.Close();
        TServerTest<Backend>::TearDown();
    }
    // Clears the other columns first, so each call tests exactly one typed text and nothing is
    // carried over from the last.
    QList<int> Filtered(int Column, const char* Typed, bool Local)
    {
        FRow->SetTexts({});
        FRow->Filter(Column).SetExpressionStr(QString::fromUtf8(Typed));
        FFeatures->ApplyFilter(FRow->Grid(Local), &FQuery, true);
        return Ids(FQuery);
    }

    TFilterFeaturesRegistration FRegistration;
    // Fixes the date order to month, day, year, so "01/31/2024" is read the same way on any
    // machine.
    TPinnedFormatSettings FUsDates{QLocale(QLocale::English, QLocale::UnitedStates)};
    TSQLQuery FQuery;
    std::unique_ptr<TFilterRow> FRow;
    TDatasetFilterFeaturesVo* FFeatures = nullptr;
};

TYPED_TEST_SUITE(ServerFilters, TAllBackends, TBackendNames);

TYPED_TEST(ServerFilters, TypedFiltersReturnOnlyTheirRowsOnTheServerAndLocally)
{
    ASSERT_NE(this->FFeatures, nullptr);
    for (const TServerCase& c : ServerCases) {
        EXPECT_EQ(this->Filtered(c.Column, c.Typed, false), c.Ids) << "server: " << c.Typed;
        // An empty text takes the condition off the server before the local round. Otherwise the
        // local result could be right only because the server had already filtered.
        this->Filtered(c.Column, "", false);
        EXPECT_EQ(this->Filtered(c.Column, c.Typed, true), c.Ids) << "local: " << c.Typed;
        // Switches the local filter off again, so that it cannot hide a wrong answer in the next
        // server round.
        this->FQuery.SetFiltered(false);
    }
    // Rows 4 and 6 contain "sh", but row 6 costs 20, so only row 4, at 10, meets both conditions.
    this->FRow->SetTexts({"", "~ %sh%", "< 15"});
    this->FFeatures->ApplyFilter(this->FRow->Grid(false), &this->FQuery, true);
    EXPECT_EQ(Ids(this->FQuery), QList<int>{4});
    EXPECT_TRUE(this->FQuery.SQL().contains(QStringLiteral("\n/*FILTER*/ (")));
    // Switching to the client takes the filter off the server, and back.
    this->FFeatures->ApplyFilter(this->FRow->Grid(true), &this->FQuery, true);
    EXPECT_TRUE(this->FQuery.SQL().contains(QStringLiteral("\n/*FILTER*/ (1=1)\n")));
    EXPECT_EQ(Ids(this->FQuery), QList<int>{4});
    // With the price left out, its former condition is cleared and row 6 comes back.
    this->FRow->SetTexts({"", "~ %sh%"});
    this->FFeatures->ApplyFilter(this->FRow->Grid(false), &this->FQuery, true);
    EXPECT_EQ(Ids(this->FQuery), (QList<int>{4, 6}));
    // Texts that read back otherwise once the session's literal rules change still match only themselves.
    TypeParam::ChangeLiteralMode(this->FConnection);
    // In this text the backslash is an ordinary character and the % after it a wildcard. A server
    // that took the two together as an escaped % would not find row 4.
    EXPECT_EQ(this->Filtered(1, "~ back\\%", false), QList<int>{4});
    EXPECT_EQ(this->Filtered(1, "='O''Neil'", false), QList<int>{3});
    TypeParam::ChangeLiteralMode(this->FConnection);
}

TYPED_TEST(ServerFilters, AFilterTheServerRefusesLeavesTheQueryAsItWas)
{
    // A working filter goes in first, so there is an earlier state to return to that differs from
    // the unfiltered query.
    EXPECT_EQ(this->Filtered(1, "Ann", false), QList<int>{1});
    const QString sql = this->FQuery.SQL();
    // The text "= 5" parses without trouble; only the field name is unknown, so the failure comes
    // from the server when the new statement runs.
    this->FRow->Filter(2).SetDataField(QStringLiteral("x.nosuch"));
    this->FRow->Filter(2).SetExpressionStr(QStringLiteral("= 5"));
    EXPECT_THROW(this->FFeatures->ApplyFilter(this->FRow->Grid(false), &this->FQuery, true), Exception);
    EXPECT_EQ(this->FQuery.SQL(), sql);
    EXPECT_TRUE(this->FQuery.Active());
    // After the failed attempt the query must be open with its old statement and still give the
    // row of the earlier filter.
    EXPECT_EQ(Ids(this->FQuery), QList<int>{1});
}

TYPED_TEST(ServerFilters, SortingAppendsAnOrderByWhenTheQueryHasNone)
{
    auto* features = dynamic_cast<TSQLDatasetFeaturesVo*>(this->FFeatures);
    ASSERT_NE(features, nullptr);
    // This statement has no ORDER BY, so sorting has to add a clause rather than change one. Price
    // is its third column, the position passed below.
    this->FQuery.SetSQL(QStringLiteral("SELECT id, name, price FROM t\nWHERE\n/*FILTER*/ (1=1)"));
    this->FQuery.Open();
    // Leaves out row 5, the only one without a price, which gives nine rows and keeps the result
    // independent of where a server sorts nulls.
    this->FRow->SetTexts({"", "", "<> null"});
    features->ApplyFilter(this->FRow->Grid(false), &this->FQuery, true);
    // Sorting must keep the filter applied just before. Prices fall from 20 in row 6 through 10 in
    // row 4 to 0.5 in row 7.
    features->ApplyServerSorting({{{QStringLiteral("price")}, {3}, true}}, &this->FQuery, true);
    EXPECT_EQ(Ids(this->FQuery), (QList<int>{6, 4, 10, 9, 8, 3, 2, 1, 7}));
    EXPECT_TRUE(this->FQuery.SQL().endsWith(QStringLiteral("\nORDER BY 3 DESC")));
    // From here on the clause names the column, quoted in the server's own manner, instead of
    // giving its position.
    features->SortUsingFieldName = true;
    features->ApplyServerSorting({{{QStringLiteral("name")}, {2}, false}}, &this->FQuery, true);
    EXPECT_TRUE(this->FQuery.SQL().endsWith(QStringLiteral("\nORDER BY ")
                                            + this->FConnection.Dialect().QuoteIdentifier("name")));
    // Only the number of rows is checked, because the order of texts depends on the server's
    // collation.
    EXPECT_EQ(Ids(this->FQuery).size(), 9);
}

TYPED_TEST(ServerFilters, AMemoryTableFiltersOnItsDriversServer)
{
    TADOConnectionProviderVo provider;
    provider.SetConnection(&this->FConnection);
    provider.SetServerType(QStringLiteral("AnsiServer"));
    TADODataDriverVo driver;
    driver.SetConnectionProvider(&provider);
    // Here the marker stands alone after a complete condition, so the filter is joined on with
    // "and", unlike the fixture's query, where it takes the place of (1=1).
    driver.SetSelectSQL(QStringLiteral("SELECT id, name, price, day FROM t\nWHERE 1=1\n/*FILTER*/\nORDER BY id"));
    TMemTableVo table;
    table.SetDataDriver(&driver);
    table.Open();
    TFilterRow row(&table, {"id", "name", "price", "day"});
    TDatasetFilterFeaturesVo* features = GetFilterDatasetFeaturesForDataSet(&table);
    ASSERT_NE(features, nullptr);
    // The same table and driver serve all the cases, so each apply must also replace the condition
    // that the previous case left in the select statement.
    for (const TServerCase& c : ServerCases) {
        row.SetTexts({});
        row.Filter(c.Column).SetExpressionStr(QString::fromUtf8(c.Typed));
        features->ApplyFilter(row.Grid(false), &table, true);
        EXPECT_EQ(Ids(table), c.Ids) << c.Typed;
        // With no extra filter on the table, the rows can only have been chosen by the server.
        EXPECT_EQ(table.ExtraFilters()->Count(), 0);
    }
    EXPECT_TRUE(driver.SelectSQL().contains(QStringLiteral("\n/*FILTER*/ and (")));
    // The table is closed and its driver detached while driver, provider and connection all still
    // exist.
    table.Close();
    table.SetDataDriver(nullptr);
}

} // namespace vorlane::test

#include "DBDatasetFeaturesTest.moc"
