// The record filter's layers beyond Filter: extra filters added, changed and removed by grids,
// combined with the table's own filter.
#include <gtest/gtest.h>

#include "memtable/MemTableFiltersVo.h"
#include "memtable/MemTableVoTestSupport.h"
#include "memtable/RecordsListVo.h"

namespace vorlane::test {
namespace {

// A grid reaches them through IMemTableVo.
TEST(MemTableExtraFilters, AnAddedFilterNarrowsTheViewAndRemovingItRestoresIt)
{
    auto Table = MakePeople(6);
    IMemTableVo* Grid = Table.get();
    // The returned pointer is the handle for this layer, passed back later to UpdateExtraFilter
    // and RemoveExtraFilter. With a null handler the text alone decides.
    TMemTableFilterItemVo* ByAmount = Grid->AddExtraFilter(QStringLiteral("Amount > 20"), nullptr);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{3, 4, 5, 6}));
    // An empty text leaves the decision to the handler. Layers combine with AND: 3, 4, 5, 6 cut
    // down to even Ids gives 4 and 6.
    TMemTableFilterItemVo* Even = Grid->AddExtraFilter(QString(), [](TDataSet* DataSet, bool& Accept) {
        Accept = DataSet->FieldByName(QStringLiteral("Id"))->AsInteger() % 2 == 0;
    });
    EXPECT_EQ(Ids(Table.get()), (QList<int>{4, 6}));
    EXPECT_EQ(Table->ExtraFilters()->ActiveFilterItems().size(), 2);
    // The item is changed in place while Even stays in force. Row 4 has an Amount above 20 but not
    // above 40, so only 6 is left.
    Grid->UpdateExtraFilter(ByAmount, QStringLiteral("Amount > 40"), nullptr);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{6}));

    // Row 2 passes Even but was hidden by the Amount layer, so it appears only now.
    Grid->RemoveExtraFilter(ByAmount);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{2, 4, 6}));
    Grid->RemoveExtraFilter(Even);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(Table->ExtraFilters()->ActiveFilterItems().isEmpty());
}

TEST(MemTableExtraFilters, UpdatingAnItemReparsesAndTheSameHandlerAgainStillRefreshes)
{
    auto Table = MakePeople(6);
    // The handler captures this by reference, so its answer can change without the table being
    // told.
    int Limit = 4;
    TFilterRecordEvent Below = [&Limit](TDataSet* DataSet, bool& Accept) {
        Accept = DataSet->FieldByName(QStringLiteral("Id"))->AsInteger() < Limit;
    };
    TMemTableFilterItemVo* Item = Table->AddExtraFilter(QStringLiteral("Id > 1"), Below);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{2, 3}));
    Limit = 6;
    // Neither argument differs from the last call, yet the view must be evaluated again because
    // Limit is now 6. Skipping the work for equal arguments would leave 2 and 3 showing.
    Table->UpdateExtraFilter(Item, QStringLiteral("Id > 1"), Below);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{2, 3, 4, 5}));
    Table->UpdateExtraFilter(Item, QStringLiteral("Id > 3"), Below);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{4, 5}));
    // A text that does not parse is refused and the item keeps the old one.
    EXPECT_NE(ErrorMessageOf([&] { Table->UpdateExtraFilter(Item, QStringLiteral("Id >"), Below); }), NoError);
    EXPECT_EQ(Item->Filter(), QStringLiteral("Id > 3"));
    // An inactive item stops filtering without being removed, so all six rows count again.
    Item->SetActive(false);
    EXPECT_EQ(Table->RecordCount(), 6);
}

TEST(MemTableExtraFilters, CombineWithTheTablesOwnFilterAndSurviveReopening)
{
    auto Table = MakePeople(6);
    Table->SetFilter(QStringLiteral("Id < 6"));
    Table->SetFiltered(true);
    Table->AddExtraFilter(QStringLiteral("Id > 2"), nullptr);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{3, 4, 5}));
    Table->Close();
    Table->Open();
    EXPECT_EQ(Ids(Table.get()), (QList<int>{3, 4, 5}));
    // This drops only the table's own Id < 6, so row 6 returns while the extra filter still hides
    // 1 and 2.
    Table->SetFiltered(false);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{3, 4, 5, 6}));
}

TEST(MemTableExtraFilters, InBulkTheyNarrowWhatEarlierLayersLeftOpen)
{
    auto Table = MakePeople(6);
    Table->AddExtraFilter(QStringLiteral("Amount > 20"), nullptr);
    Table->AddExtraFilter(QStringLiteral("Name LIKE 'P%' AND Id < 6"), nullptr);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{3, 4, 5}));
    std::vector<const TMemoryRecordVo*> Recs;
    // Records are taken from storage, not from the filtered view, so all six are reachable
    // although three are visible.
    for (int i = 0; i < 6; ++i)
        Recs.push_back(Table->MemTableData()->RecordsList()->Rec(i));
    const auto Narrowed = [&](bool& Answered) {
        // The first two records were refused, and left undecided, by an earlier layer.
        std::vector<std::uint8_t> Verdicts{0, 2, 1, 1, 1, 1};
        Answered = Table->ExtraFilters()->PrefilterRecords(Recs.data(), Recs.size(), Verdicts.data());
        return Verdicts;
    };
    bool Answered = false;
    // Only records still marked 1 are judged: 6 fails Id < 6 and becomes 0, while 2 keeps its
    // undecided mark although it fails the Amount test.
    EXPECT_EQ(Narrowed(Answered), (std::vector<std::uint8_t>{0, 2, 1, 1, 1, 0}));
    EXPECT_TRUE(Answered);

    // What only the general evaluator can answer stays undecided.
    TMemTableFilterItemVo* Arithmetic = Table->AddExtraFilter(QStringLiteral("Id + 0 <> 4"), nullptr);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{3, 5}));
    // Record 4 becomes undecided rather than refused, and 6 is still refused by the filter that
    // can be answered in bulk.
    EXPECT_EQ(Narrowed(Answered), (std::vector<std::uint8_t>{0, 2, 2, 2, 2, 0}));
    Table->RemoveExtraFilter(Arithmetic);

    // A handler runs record by record: nothing is answered in bulk.
    Table->AddExtraFilter(QString(), [](TDataSet*, bool&) {});
    // One handler switches off the bulk pass for the text filters too, so record 6 keeps its 1.
    EXPECT_EQ(Narrowed(Answered), (std::vector<std::uint8_t>{0, 2, 1, 1, 1, 1}));
    EXPECT_FALSE(Answered);
}

} // namespace
} // namespace vorlane::test
