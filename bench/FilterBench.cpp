/*
 * Cases 40 to 43, the column filters of a data grid on a memory table, each beside its peers on
 * the same records:
 *  - C40_ColumnFilterText: the typed filter "A%" on the text column (parsed, turned into the
 *    grid's extra filter, the view rebuilt and counted) beside a QSortFilterProxyModel with the
 *    same test in filterAcceptsRow and SQLite in memory with SELECT … WHERE;
 *  - C41_ColumnFilterNumber: the same for "> 500" on the number column;
 *  - C42_FilterValueList: the drop-down's distinct values of a column of RecordCount texts with a
 *    tenth as many distinct ones, beside the floor: std::sort and std::unique over the same
 *    texts' collation keys (the keys built in the timed part, as the list must compare texts);
 *  - C43_FilterValueListRestricted: the same list restricted by another column's filter (half
 *    the records), beside the floor over the texts of those records.
 * The row and value counts are reported as the "rows" counter so that they can be compared.
 * The list itself is a virtual one (TSTFilterListItemsVo holds texts and marks, no widget).
 */
#include <QCollator>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <algorithm>
#include <memory>
#include <vector>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "dbgrid/DBDatasetFeaturesVo.h"
#include "dbgrid/DBGridVoFilterColumnVo.h"
#include "dbgrid/DBGridVoFilterListVo.h"
#include "memtable/MemTableVo.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"

namespace vorlane::bench {

namespace {

//! A filter row of some columns over a table, with the grid's link to its extra filter.
struct TBenchFilterRow
{
    TBenchFilterRow(TDataSet* DataSet, const QStringList& FieldNames)
    {
        for (const QString& name : FieldNames) {
            Columns.push_back(std::make_unique<TSTDataSetFieldHostVo>(DataSet, name));
            Filters.push_back(std::make_unique<TSTColumnFilterVo>(Columns.back().get()));
        }
    }
    TSTGridFilterVo Grid()
    {
        TSTGridFilterVo grid;
        for (auto& filter : Filters)
            grid.Columns.append(filter.get());
        grid.Local = true;
        grid.Link = &Link;
        return grid;
    }

    std::vector<std::unique_ptr<TSTDataSetFieldHostVo>> Columns;
    std::vector<std::unique_ptr<TSTColumnFilterVo>> Filters;
    TSTGridFilterLinkVo Link;
};

// ---- Cases 40 and 41: applying a typed filter ---------------------------------------------------------

//! A filterAcceptsRow for one column; Active off accepts every row.
class TColumnTestProxy : public QSortFilterProxyModel
{
public:
    explicit TColumnTestProxy(std::function<bool(const QVariant&)> Accepts, int Column)
        : FAccepts(std::move(Accepts)), FColumn(Column)
    {
    }
    void SetActive(bool Value)
    {
        FActive = Value;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const override
    {
        return !FActive || FAccepts(sourceModel()->index(SourceRow, FColumn, SourceParent).data());
    }

private:
    std::function<bool(const QVariant&)> FAccepts;
    int FColumn;
    bool FActive = false;
};

void RegisterTypedFilter(const std::string& Case, int Column, const QString& Typed,
                         std::function<bool(const QVariant&)> ProxyAccepts, const char* Sql)
{
    AddTimed(
        Case + "/ours",
        [Column, Typed](benchmark::State& State) {
            TMemTableVo& Table = SharedMemTable();
            TBenchFilterRow Row(&Table, {QString::fromLatin1(ColumnNames[Column])});
            TMTEDatasetFilterFeaturesVo Features;
            int Rows = 0;
            const double S = Seconds([&] {
                Row.Filters.front()->SetExpressionStr(Typed);
                Features.ApplyFilter(Row.Grid(), &Table, false);
                Rows = Table.RecordCount();
            });
            State.counters["rows"] = Rows;
            Row.Link.Reset();
            return S;
        },
        HeavyIterations());

    AddTimed(
        Case + "/QSortFilterProxyModel",
        [Column, ProxyAccepts](benchmark::State& State) {
            TColumnTestProxy Proxy(ProxyAccepts, Column);
            Proxy.setSourceModel(&SharedItemModel());
            int Rows = 0;
            const double S = Seconds([&] {
                Proxy.SetActive(true);
                Rows = Proxy.rowCount();
            });
            State.counters["rows"] = Rows;
            return S;
        },
        HeavyIterations());

    AddTimed(
        Case + "/SQLite",
        [Sql](benchmark::State& State) {
            TSqliteDb& Db = SharedSqlite();
            double Rows = 0;
            const double S = Seconds([&] { Rows = Db.ScalarDouble(Sql); });
            State.counters["rows"] = Rows;
            return S;
        },
        HeavyIterations());
}

// ---- Cases 42 and 43: the distinct values of a column ----------------------------------------------

//! A table of Text (RecordCount texts, a tenth as many distinct ones) and Group (0..99).
struct TValueListTable
{
    TValueListTable()
    {
        const int Count = RecordCount();
        const int Distinct = std::max(1, Count / 10);
        Table.FieldDefs()->Add(QStringLiteral("Text"), ftWideString, 24);
        Table.FieldDefs()->Add(QStringLiteral("Group"), ftInteger);
        Table.CreateDataSet();
        Table.DisableControls();
        Texts.reserve(size_t(Count));
        for (int i = 0; i < Count; ++i) {
            const QString Text = QStringLiteral("Item %1").arg((qint64(i) * 7919) % Distinct);
            Texts.push_back(Text);
            Groups.push_back(i % 100);
            Table.AppendRecord({Variant(Text), Variant(i % 100)});
        }
        Table.EnableControls();
    }

    TMemTableVo Table;
    std::vector<QString> Texts;
    std::vector<int> Groups;
};

std::unique_ptr<TValueListTable> GValueListTable;

TValueListTable& ValueListTable()
{
    if (!GValueListTable)
        GValueListTable = std::make_unique<TValueListTable>();
    return *GValueListTable;
}

//! The floor: the collation keys of the texts, sorted and made unique.
double FloorDistinct(const std::vector<QString>& Texts, int& Distinct)
{
    QCollator Collator(QLocale(QLocale::English, QLocale::UnitedStates));
    std::vector<QCollatorSortKey> Keys;
    Keys.reserve(Texts.size());
    const double S = Seconds([&] {
        for (const QString& Text : Texts)
            Keys.push_back(Collator.sortKey(Text));
        const auto Less = [](const QCollatorSortKey& A, const QCollatorSortKey& B) { return A.compare(B) < 0; };
        std::sort(Keys.begin(), Keys.end(), Less);
        const auto Same = [](const QCollatorSortKey& A, const QCollatorSortKey& B) { return A.compare(B) == 0; };
        Distinct = int(std::unique(Keys.begin(), Keys.end(), Same) - Keys.begin());
    });
    return S;
}

void RegisterValueList(const std::string& Case, const QString& GroupFilter)
{
    AddTimed(
        Case + "/ours",
        [GroupFilter](benchmark::State& State) {
            TValueListTable& Data = ValueListTable();
            TBenchFilterRow Row(&Data.Table, {QStringLiteral("Text"), QStringLiteral("Group")});
            Row.Filters.back()->SetExpressionStr(GroupFilter);
            TMTEDatasetFilterFeaturesVo Features;
            TSTFilterListItemsVo Items;
            const double S = Seconds(
                [&] { Features.FillSTFilterListDataValues(Row.Grid(), *Row.Filters.front(), &Data.Table, Items); });
            State.counters["rows"] = Items.Count();
            return S;
        },
        HeavyIterations());

    AddTimed(
        Case + "/floor",
        [GroupFilter](benchmark::State& State) {
            TValueListTable& Data = ValueListTable();
            std::vector<QString> Texts;
            if (GroupFilter.isEmpty()) {
                Texts = Data.Texts;
            } else {
                for (size_t i = 0; i < Data.Texts.size(); ++i)
                    if (Data.Groups[i] < 50)
                        Texts.push_back(Data.Texts[i]);
            }
            int Distinct = 0;
            const double S = FloorDistinct(Texts, Distinct);
            State.counters["rows"] = Distinct;
            // The restricted case runs last: its table is not kept for the cases after it.
            if (!GroupFilter.isEmpty())
                GValueListTable.reset();
            return S;
        },
        HeavyIterations());
}

} // namespace

void RegisterFilterCases()
{
    RegisterTypedFilter(
        "C40_ColumnFilterText", bcName, QStringLiteral("A%"),
        [](const QVariant& V) { return V.isValid() && V.toString().startsWith(u'A', Qt::CaseInsensitive); },
        "SELECT count(*) FROM t WHERE Name LIKE 'A%'");
    RegisterTypedFilter(
        "C41_ColumnFilterNumber", bcPrice, QStringLiteral("> 500"),
        [](const QVariant& V) { return V.isValid() && V.toDouble() > 500; },
        "SELECT count(*) FROM t WHERE Price > 500");
    RegisterValueList("C42_FilterValueList", QString());
    RegisterValueList("C43_FilterValueListRestricted", QStringLiteral("< 50"));
}

} // namespace vorlane::bench
