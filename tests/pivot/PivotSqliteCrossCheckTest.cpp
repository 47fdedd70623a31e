// Every cell of a pivot over 10,000 generated records against SQLite computing the same cells
// (one GROUP BY per pair of key prefixes), for every aggregate SQL has and the variance family
// from sums of squares, with and without key filters.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <random>

#include "PivotTestSupport.h"

namespace vorlane::test {
namespace {

// Computes the same cells twice, independently, and compares them. Generated writes one set of
// random records to both the SQLite table and the memory table; the pivot is built from the
// latter, and SqlCells queries the former. Both sides end up as a TCellsVo under the same CellKey
// texts, which ExpectSameCells walks key by key and value by value. The order of ValueFields ties
// the two sides together, so it and the list built in SqlCells must be changed together.
constexpr int RecordCount = 10000;

// Fills the open database as a side effect and returns the memory table; both are fed from Rows,
// so they cannot differ in content.
std::unique_ptr<TMemTableVo> Generated(QSqlDatabase& Db)
{
    const QStringList Regions{"East", "North", "South", "West", "Central"};
    const QStringList Products{"A", "B", "C", "D"};
    // The fixed seed repeats the same records on every run of a given build, so a failing cell can
    // be reproduced.
    std::mt19937 Rng(20240613);
    std::uniform_int_distribution<int> Pick(0, 99);
    // Turns about 5 in 100 values into Null, so Null keys and Null amounts both occur. Product is
    // never Null.
    auto OrNull = [&](Variant V) { return Pick(Rng) < 5 ? Variant::Null() : V; };
    std::vector<QList<Variant>> Rows;
    for (int i = 0; i < RecordCount; ++i) {
        const Variant Region = OrNull(Variant(Regions[Pick(Rng) % Regions.size()]));
        const Variant Year = OrNull(Variant(2018 + Pick(Rng) % 5));
        const Variant Product(Products[Pick(Rng) % Products.size()]);
        // Gives 0.00 to 999.99 with two decimals: draws of 12, 34 and 56 make 12000 + 340 + 6 =
        // 12346, that is 123.46. C++ leaves the order of the three draws open, which does no harm
        // because both stores get the finished value.
        const Variant Amount = OrNull(Variant(double(Pick(Rng) * 1000 + Pick(Rng) * 10 + Pick(Rng) % 10) / 100.0));
        const Variant Qty = OrNull(Variant(1 + Pick(Rng) % 50));
        Rows.push_back({Region, Year, Product, Amount, Qty});
    }
    QSqlQuery Q(Db);
    EXPECT_TRUE(
        Q.exec(QStringLiteral("CREATE TABLE t (Region TEXT, Year INTEGER, Product TEXT, Amount REAL, Qty INTEGER)")));
    // One transaction around all inserts; otherwise SQLite would commit each record by itself,
    // which is far slower.
    Db.transaction();
    Q.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?)"));
    for (const QList<Variant>& Row : Rows) {
        for (int c = 0; c < Row.size(); ++c)
            Q.bindValue(c, Row[c].IsNull() ? QVariant() : Row[c].ToQVariant());
        EXPECT_TRUE(Q.exec()) << Q.lastError().text().toStdString();
    }
    Db.commit();
    return MakeTable({{"Region", ftWideString, 10},
                      {"Year", ftInteger},
                      {"Product", ftWideString, 2},
                      {"Amount", ftFloat},
                      {"Qty", ftInteger}},
                     Rows);
}

// The position in this list is the position of the value in a cell. A new entry needs its
// counterpart at the same place in the list that SqlCells inserts.
const std::vector<std::pair<QString, TPivotValueTypeVo>> ValueFields = {
    {"Amount", svtSumVo}, {"Amount", svtCountVo},         {"Amount", svtAvgVo},   {"Amount", svtMaxVo},
    {"Amount", svtMinVo}, {"Amount", svtCountDistinctVo}, {"Amount", svtStDevVo}, {"Amount", svtStDevpVo},
    {"Amount", svtVarVo}, {"Amount", svtVarpVo},          {"Qty", svtSumVo},      {"Qty", svtMinVo},
};

// Null must give the same "-" as CellText, or the keys of the two sides would not match. A total
// is not marked by "-" but by a shorter key list.
QString KeyText(const QVariant& V)
{
    return V.isNull() ? QStringLiteral("-") : V.toString();
}

//! The cells SQLite computes, in the value fields' order (Null where the pivot has Null).
TCellsVo SqlCells(QSqlDatabase& Db, const QString& Where)
{
    const QStringList RowKeys{"Region", "Year"};
    const QStringList ColKeys{"Product"};
    TCellsVo Cells;
    // Three row prefixes times two column prefixes make six queries. With a = 0 and b = 0 there is
    // no GROUP BY, and the single row is the grand total.
    for (int a = 0; a <= 2; ++a)
        for (int b = 0; b <= 1; ++b) {
            const QStringList Group = RowKeys.mid(0, a) + ColKeys.mid(0, b);
            QString Sql = QStringLiteral("SELECT ") + (Group.isEmpty() ? QString() : Group.join(',') + ',')
                          + QStringLiteral("SUM(Amount), COUNT(Amount), AVG(Amount), MAX(Amount), MIN(Amount), "
                                           "COUNT(DISTINCT Amount), SUM(Amount * Amount), SUM(Qty), MIN(Qty) FROM t ")
                          + Where + (Group.isEmpty() ? QString() : QStringLiteral(" GROUP BY ") + Group.join(','));
            QSqlQuery Q(Db);
            EXPECT_TRUE(Q.exec(Sql)) << Q.lastError().text().toStdString();
            // The group keys come first in the result, so the aggregates start at column G: the
            // sum at G, the count at G + 1, the sum of squares at G + 6.
            const int G = int(Group.size());
            while (Q.next()) {
                QStringList R, C;
                for (int i = 0; i < a; ++i)
                    R.append(KeyText(Q.value(i)));
                for (int i = 0; i < b; ++i)
                    C.append(KeyText(Q.value(a + i)));
                const double N = Q.value(G + 1).toDouble();
                const double S1 = Q.value(G).toDouble();
                // The sum of squared deviations is the sum of squares less S1 * S1 / N. Amounts 1
                // and 3 give 10 - 16 / 2 = 2, hence a sample variance of 2 / 1 = 2 and a
                // population variance of 2 / 2 = 1.
                const double M2 = Q.value(G + 6).toDouble() - (N > 0 ? S1 * S1 / N : 0);
                auto Spread = [&](int Deduction, bool Sqrt) {
                    // Deduction is 1 for a sample and 0 for a population, so a single amount has
                    // no sample variance but a population variance of 0.
                    if (N <= Deduction)
                        return Variant::Null();
                    // Rounding can leave M2 slightly below zero, and its square root would then be
                    // NaN.
                    const double Var = std::max(0.0, M2) / (N - Deduction);
                    return Variant(Sqrt ? std::sqrt(Var) : Var);
                };
                auto Sql = [&](int Column) { return Variant::FromQVariant(Q.value(G + Column)); };
                // SQL counts 0 where all amounts of a group are Null, while the pivot side is
                // expected to hold Null there.
                Cells.insert(CellKey(R, C),
                             {Sql(0), N > 0 ? Sql(1) : Variant::Null(), Sql(2), Sql(3), Sql(4), Sql(5), Spread(1, true),
                              Spread(0, true), Spread(1, false), Spread(0, false), Sql(7), Sql(8)});
            }
        }
    return Cells;
}

void ExpectSameCells(const TCellsVo& Ours, const TCellsVo& Theirs)
{
    // Comparing all keys first catches missing and surplus cells. A failing ASSERT leaves only
    // this function; the calling test goes on.
    ASSERT_EQ(Ours.keys(), Theirs.keys());
    for (auto It = Theirs.begin(); It != Theirs.end(); ++It) {
        const QList<Variant>& Mine = Ours.value(It.key());
        ASSERT_EQ(Mine.size(), It.value().size());
        for (int v = 0; v < Mine.size(); ++v) {
            const Variant& A = Mine[v];
            const Variant& B = It.value()[v];
            SCOPED_TRACE(It.key().toStdString() + " value " + std::to_string(v));
            ASSERT_EQ(A.IsNullOrEmpty(), B.IsNullOrEmpty())
                << VarDebugText(A).toStdString() << " / " << VarDebugText(B).toStdString();
            if (!A.IsNullOrEmpty()) {
                // The tolerance is relative above 1 and absolute below: a sum of 5,000,000 may
                // differ by 0.005. Sums of doubles depend on the order of adding, so exact
                // equality cannot be expected.
                EXPECT_NEAR(A.AsDouble(), B.AsDouble(), 1e-9 * std::max(1.0, std::fabs(B.AsDouble())));
            }
        }
    }
}

TEST(PivotSqliteCrossCheck, EveryCellOfEveryFunction)
{
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pivot-cross-check"));
    // Such a database lives only as long as its connection, so it must stay open for both
    // comparisons.
    Db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(Db.open());
    {
        auto Table = Generated(Db);
        // The row and column fields have to be in the same order as RowKeys and ColKeys in
        // SqlCells.
        auto Pivot = MakePivot(Table.get(), {"Region", "Year"}, {"Product"}, ValueFields);
        Pivot->LoadAndBuildPivotData();
        ExpectSameCells(Cells(Pivot.get()), SqlCells(Db, QString()));

        TPivotKeyValueStatesVo* Regions = Pivot->PivotFields()->FindFieldByName("Region")->KeyValueStates();
        TPivotKeyValueStatesVo* Years = Pivot->PivotFields()->FindFieldByName("Year")->KeyValueStates();
        // The lookup gives a null pointer for an unknown key, so keys can be hidden only after the
        // first build has collected them.
        Regions->GetItemByKeyValue(Variant("North"))->SetVisible(false);
        Years->GetItemByKeyValue(Variant(2019))->SetVisible(false);
        Pivot->SetDataFilter();
        // In SQL a comparison with NULL is not true, so "Region <> 'North'" alone would also drop
        // the records without a region, which the pivot keeps.
        ExpectSameCells(Cells(Pivot.get()),
                        SqlCells(Db, "WHERE (Region IS NULL OR Region <> 'North') AND (Year IS NULL OR Year <> 2019)"));
    }
    Db.close();
    // Qt wants no QSqlDatabase object to refer to a connection when it is removed, so the handle
    // is emptied first.
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("pivot-cross-check"));
}

} // namespace
} // namespace vorlane::test
