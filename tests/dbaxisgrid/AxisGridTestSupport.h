/*
 * Gives the axis grid tests a small grid to drive and the same data from two kinds of dataset. The
 * data object builds either memory tables or a temporary SQLite database and exposes plain dataset
 * pointers, so a test need not know which one it runs on. The fixture creates the data first and
 * then links the grid to it through the data source, and it tears them down the other way round,
 * so the grid never outlives what it points at. The macro at the end runs a suite once for each
 * backend.
 */
#pragma once
// A small axis grid for the tests (bars run along the columns, row 1 shows the current record)
// and the people data it shows, served by a memory table or by an SQL query on SQLite.
#include "dbaxisgrid/DBAxisGridsVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace vorlane::test {

// Supplies what the base class leaves to its descendants: how the selected index and the cells map
// to bars, and how many columns and rows a layout gives.
class TTestAxisGrid : public TCustomDBAxisGridVo
{
public:
    explicit TTestAxisGrid(QWidget* parent = nullptr) : TCustomDBAxisGridVo(parent)
    {
        // Without fixed columns, column n is visible bar n. AxisBarAt and the selected index both
        // count on that.
        SetFixedColCount(0);
        SetOptions(Options() + TGridOptionsVo{goEditingVo});
        resize(400, 120);
    }

    int SelectedIndex() const override { return Col(); }
    void SetSelectedIndex(int Value) override { SetCol(Value); }
    // Only row 1 has bars. With nine visible bars the columns 0 to 8 give one, while (9, 1) and
    // (0, 0) give null.
    TAxisBarVo* AxisBarAt(int ACol, int ARow) const override
    {
        const TAxisBarsVoList& bars = VisibleAxisBars();
        return ARow == 1 && ACol >= 0 && ACol < bars.Count() ? bars.Items(ACol) : nullptr;
    }
    TAxisBarVo* Bar(const QString& FieldName) const { return FindFieldColumn(FieldName); }

    using TCustomDBAxisGridVo::CanEditModify;
    using TCustomDBAxisGridVo::CanShowInplaceEditor;
    using TCustomDBAxisGridVo::GetEditText;
    using TCustomDBAxisGridVo::SetEditText;

protected:
    void InternalLayout() override
    {
        // The inherited layout has to run first, since the column count below is taken from the
        // bars it leaves visible.
        TCustomDBAxisGridVo::InternalLayout();
        // At least one column stays even when every bar is hidden.
        SetColCount(std::max(1, VisibleAxisBars().Count()));
        SetRowCount(2);
    }
    void UpdateCellTextBoundsAtPos(int ACol, int ARow) override
    {
        TAxisBarVo* bar = AxisBarAt(ACol, ARow);
        SetMouseCellTextBounds(CalcCellDataLinkBounds(bar, MirrorRect(CellRect(ACol, ARow)), bar->DisplayText(),
                                                      bar->GetCellDataIsLink(), bar->GetCellImageIsLink()));
    }
};

enum class TBackendVo { MemTable, SQLite };

inline const char* BackendName(TBackendVo Backend)
{
    return Backend == TBackendVo::MemTable ? "MemTable" : "SQLite";
}

//! People (Id, Name, Flag, Qty, Amount, Code, Pic, Notes, CountryId) and Countries (Id, Name):
//!   1 Ann  True  5    1.5  "Y"  -  "note 1"  1
//!   2 Bob  False Null Null "y"  -  Null      2
//!   3 Cid  Null  0    2.0  "x"  -  Null      9
//! Countries: 1 France, 2 Spain.
class TPeopleData
{
public:
    // The Make method sets People, so the data source can be linked only after it has run.
    explicit TPeopleData(TBackendVo Backend)
    {
        if (Backend == TBackendVo::MemTable)
            MakeMemTables();
        else
            MakeSqlTables();
        Source = std::make_unique<TDataSource>();
        Source->SetDataSet(People);
    }
    // The source goes first because it refers to People. The queries go here too, ahead of the
    // connection they use, which is a member and lives until after this body.
    ~TPeopleData()
    {
        Source.reset();
        FMemPeople.reset();
        FMemCountries.reset();
        FSqlPeople.reset();
        FSqlCountries.reset();
    }

    // These two own nothing. They point into whichever pair of datasets below was created and are
    // valid as long as this object.
    TDataSet* People = nullptr;
    TDataSet* Countries = nullptr;
    std::unique_ptr<TDataSource> Source;

    TField* Field(const char* Name) const { return People->FieldByName(QString::fromLatin1(Name)); }
    //! Moves to the record with that Id.
    void Goto(int Id) const { ASSERT_TRUE(People->Locate(QStringLiteral("Id"), Variant(Id), {})); }

private:
    void MakeMemTables()
    {
        // The field definitions must be complete before CreateDataSet, and their order must match
        // the values in Rows, which are appended by position.
        FMemPeople = std::make_unique<TMemTableVo>();
        TFieldDefs* defs = FMemPeople->FieldDefs();
        defs->Add(QStringLiteral("Id"), ftInteger);
        defs->Add(QStringLiteral("Name"), ftWideString, 20);
        defs->Add(QStringLiteral("Flag"), ftBoolean);
        defs->Add(QStringLiteral("Qty"), ftInteger);
        defs->Add(QStringLiteral("Amount"), ftFloat);
        defs->Add(QStringLiteral("Code"), ftWideString, 5);
        defs->Add(QStringLiteral("Pic"), ftGraphic);
        defs->Add(QStringLiteral("Notes"), ftWideMemo);
        defs->Add(QStringLiteral("CountryId"), ftInteger);
        FMemPeople->CreateDataSet();
        for (const QList<Variant>& row : Rows())
            FMemPeople->AppendRecord(row);
        // Appending leaves the table on its last record. This puts it on the first, where a
        // freshly opened query stands.
        FMemPeople->First();
        FMemCountries = std::make_unique<TMemTableVo>();
        FMemCountries->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
        FMemCountries->FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 20);
        FMemCountries->CreateDataSet();
        FMemCountries->AppendRecord({Variant(1), Variant(QStringLiteral("France"))});
        FMemCountries->AppendRecord({Variant(2), Variant(QStringLiteral("Spain"))});
        FMemCountries->First();
        People = FMemPeople.get();
        Countries = FMemCountries.get();
    }

    void MakeSqlTables()
    {
        EXPECT_TRUE(FDir.isValid());
        // The file lives in this object's own temporary directory, so each test starts with an
        // empty database.
        FConnection.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + FDir.filePath("people.db"));
        FConnection.Open();
        // The tests expect the same bar kinds from both backends, so these column types must lead
        // to fields that match the definitions of the memory table.
        FConnection.Execute(QStringLiteral(
            "CREATE TABLE people (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Flag BOOLEAN, Qty INTEGER, Amount REAL, "
            "Code VARCHAR(5), Pic IMAGE, Notes TEXT, CountryId INTEGER)"));
        FConnection.Execute(QStringLiteral("CREATE TABLE countries (Id INTEGER PRIMARY KEY, Name VARCHAR(20))"));
        for (const QList<Variant>& row : Rows()) {
            TParams params;
            // The three arrays run in parallel and must change together. Pic is left out because
            // it is Null in every row, and a column missing from the INSERT becomes NULL.
            const char* names[] = {"Id", "Name", "Flag", "Qty", "Amount", "Code", "Notes", "CountryId"};
            const TFieldType types[] = {ftInteger, ftWideString, ftBoolean,  ftInteger,
                                        ftFloat,   ftWideString, ftWideMemo, ftInteger};
            // Positions in a row of Rows, skipping 6 for Pic: the seventh name, Notes, takes its
            // value from position 7.
            const int columns[] = {0, 1, 2, 3, 4, 5, 7, 8};
            for (int i = 0; i < 8; ++i)
                params.CreateParam(types[i], QString::fromLatin1(names[i]), ptInput)->SetValue(row[columns[i]]);
            FConnection.Execute(QStringLiteral("INSERT INTO people (Id, Name, Flag, Qty, Amount, Code, Notes, "
                                               "CountryId) VALUES (:Id, :Name, :Flag, :Qty, :Amount, :Code, :Notes, "
                                               ":CountryId)"),
                                &params);
        }
        FConnection.Execute(QStringLiteral("INSERT INTO countries VALUES (1, 'France')"));
        FConnection.Execute(QStringLiteral("INSERT INTO countries VALUES (2, 'Spain')"));
        FSqlPeople = std::make_unique<TSQLQuery>();
        FSqlPeople->SetConnection(&FConnection);
        // SQL promises no order without ORDER BY. The tests that step through the countries need
        // France before Spain.
        FSqlPeople->SetSQL(QStringLiteral("SELECT * FROM people ORDER BY Id"));
        FSqlPeople->Open();
        FSqlCountries = std::make_unique<TSQLQuery>();
        FSqlCountries->SetConnection(&FConnection);
        FSqlCountries->SetSQL(QStringLiteral("SELECT * FROM countries ORDER BY Id"));
        FSqlCountries->Open();
        People = FSqlPeople.get();
        Countries = FSqlCountries.get();
    }

    // The one source of the people for both backends, with the values in field order. The gaps are
    // deliberate: record 2 has no Qty or Amount, record 3 has no Flag, and its country 9 does not
    // exist.
    static QList<QList<Variant>> Rows()
    {
        const Variant n = Null();
        return {
            {Variant(1), Variant("Ann"), Variant(true), Variant(5), Variant(1.5), Variant("Y"), n, Variant("note 1"),
             Variant(1)},
            {Variant(2), Variant("Bob"), Variant(false), n, n, Variant("y"), n, n, Variant(2)},
            {Variant(3), Variant("Cid"), n, Variant(0), Variant(2.0), Variant("x"), n, n, Variant(9)},
        };
    }

    // Members are destroyed in reverse order, so the directory comes first and goes last, after
    // the connection to the file inside it.
    QTemporaryDir FDir;
    TSQLConnection FConnection;
    std::unique_ptr<TMemTableVo> FMemPeople;
    std::unique_ptr<TMemTableVo> FMemCountries;
    std::unique_ptr<TSQLQuery> FSqlPeople;
    std::unique_ptr<TSQLQuery> FSqlCountries;
};

//! A grid over the people data of one backend.
class AxisGridFixture : public ::testing::TestWithParam<TBackendVo>
{
protected:
    void SetUp() override
    {
        Data = std::make_unique<TPeopleData>(GetParam());
        Grid = std::make_unique<TTestAxisGrid>();
        // Linking the source builds the default bars, so a test can ask for bars by field name
        // from its first line.
        Grid->SetDataSource(Data->Source.get());
    }
    void TearDown() override
    {
        Grid.reset();
        Data.reset();
    }
    TAxisBarVo* Bar(const char* FieldName) const { return Grid->Bar(QString::fromLatin1(FieldName)); }

    std::unique_ptr<TPeopleData> Data;
    std::unique_ptr<TTestAxisGrid> Grid;
};

// GoogleTest accepts only letters, digits and underscores in these names, so a new backend needs a
// BackendName that keeps to them.
inline std::string BackendParamName(const ::testing::TestParamInfo<TBackendVo>& Info)
{
    return BackendName(Info.param);
}

// Uses TBackendVo and BackendParamName without a namespace, so it has to be placed where both are
// visible. A new backend must be added to the values here to be run.
#define VORLANE_AXIS_GRID_BACKENDS(Suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values(TBackendVo::MemTable, TBackendVo::SQLite),             \
                             BackendParamName)

} // namespace vorlane::test
