/*
 * Cases 50–54: running sums and the grid selection over a memory table of the run's records (a
 * million in a full run), each beside its peer in the same run.
 *  - C50_SumListPost: editing and posting one record's price under four sums (sum, average and
 *    count of the price, sum of the ID), beside the same post with no sums ("no footers") and
 *    beside one full recalculation of the four sums ("full rescan"); per post.
 *  - C51_SumListAppend: appending a record under the four sums, beside appending with none.
 *  - C52_SelectAll: Ctrl+A (everything, one membership test), beside selecting every record by
 *    walking the table ("row walk").
 *  - C53_SelectionMembership: the membership tests of painting one page (40 rows × 8 columns)
 *    with 100,000 records selected, beside the same with 1,000 selected and beside a
 *    QItemSelectionModel holding the same 100,000 rows; per page.
 *  - C54_SelectRows: selecting 100,000 records one by one in dataset order, beside a
 *    QItemSelectionModel selecting the same rows as one selection.
 * The data grid does not own its sum list yet, so a data link with a window of 40 records (what
 * a grid of 40 rows keeps) stands for it on every side of C50 and C51: the dataset does the work
 * it does under a grid, without the painting.
 * The table and the selections are made once and freed with the application; the edits write
 * values back, so every side sees the same data.
 */
#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <memory>
#include <stdexcept>
#include <vector>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "dbgrid/DBGridVoFooters.h"
#include "dbgrid/DBGridVoSelection.h"
#include "memtable/MemTableVo.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"

namespace vorlane::bench {

namespace {

constexpr int PostsPerIteration = 2000;
constexpr int AppendsPerIteration = 2000;
constexpr int SelectedRows = 100'000;
constexpr int FewSelectedRows = 1'000;
constexpr int PageRows = 40;
constexpr int PageCols = 8;
constexpr int Pages = 100;

//! The table, its sums and the bookmarks the selection cases use.
struct TSumListSide
{
    TSumListSide()
    {
        Table = MakeMemTable();
        Table->CreateDataSet();
        LoadMemTable(*Table, Records());
        Sums = std::make_unique<TDBGridVoSumList>(nullptr);
        auto Add = [this](TGroupOperation Op, const char* Field) {
            TDBSum* Sum = Sums->SumCollection()->Add();
            Sum->SetGroupOperation(Op);
            Sum->SetFieldName(QString::fromLatin1(Field));
        };
        Add(goSum, "Price");
        Add(goAvg, "Price");
        Add(goCount, "Price");
        Add(goSum, "ID");
        Sums->SetDataSet(Table.get());
        Price = Table->FieldByName(QStringLiteral("Price"));
        Source.SetDataSet(Table.get());
        Link.SetBufferCount(GridRows);
        Link.SetDataSource(&Source);
    }
    ~TSumListSide()
    {
        Link.SetDataSource(nullptr);
        Sums.reset();
    }
    int Rows() const { return Table->RecordCount(); }
    //! Every Step-th record's bookmark, Count of them at most.
    std::vector<TBookmark> Bookmarks(int Step, int Count)
    {
        std::vector<TBookmark> Result;
        for (int RecNo = 1; RecNo <= Rows() && int(Result.size()) < Count; RecNo += Step) {
            Table->SetRecNo(RecNo);
            Result.push_back(Table->GetBookmark());
        }
        return Result;
    }

    //! The rows of the grid the link stands for.
    static constexpr int GridRows = 40;
    std::unique_ptr<TMemTableVo> Table;
    std::unique_ptr<TDBGridVoSumList> Sums;
    TField* Price = nullptr;
    TDataSource Source;
    TDataLink Link;
};

std::unique_ptr<TSumListSide> GSide;

TSumListSide& Side()
{
    if (!GSide) {
        qAddPostRoutine([] { GSide.reset(); });
        GSide = std::make_unique<TSumListSide>();
    }
    return *GSide;
}

//! Edits and posts PostsPerIteration prices spread over the table (positioning is not timed);
//! the second half writes the first half's values back.
double PostSeconds(bool WithSums)
{
    TSumListSide& S = Side();
    S.Sums->SetActive(WithSums);
    const int Step = std::max(1, S.Rows() / (PostsPerIteration / 2));
    const auto Target = [&](int i) { return 1 + (i % (PostsPerIteration / 2)) * Step % std::max(1, S.Rows()); };
    // Both sides start from records edited once already: the first edit of a record makes its
    // change-log copy, which would be charged to whichever side runs first.
    for (int i = 0; i < PostsPerIteration / 2; ++i) {
        S.Table->SetRecNo(Target(i));
        S.Table->Edit();
        if (!S.Price->IsNull())
            S.Price->SetAsFloat(S.Price->AsFloat());
        S.Table->Post();
    }
    double Total = 0;
    for (int i = 0; i < PostsPerIteration; ++i) {
        S.Table->SetRecNo(Target(i));
        const bool Back = i >= PostsPerIteration / 2;
        Total += Seconds([&] {
            S.Table->Edit();
            if (S.Price->IsNull())
                S.Price->SetAsFloat(0);
            else
                S.Price->SetAsFloat(S.Price->AsFloat() + (Back ? -1.25 : 1.25));
            S.Table->Post();
        });
    }
    S.Sums->SetActive(false);
    return Total / PostsPerIteration;
}

double RescanSeconds()
{
    TSumListSide& S = Side();
    S.Sums->SetActive(true);
    const double Result = Seconds([&] { S.Sums->RecalcAll(); });
    S.Sums->SetActive(false);
    return Result;
}

double AppendSeconds(bool WithSums)
{
    TSumListSide& S = Side();
    S.Sums->SetActive(WithSums);
    const QList<Variant> Values = RecordValues(Records().front());
    const double Result = Seconds([&] {
        for (int i = 0; i < AppendsPerIteration; ++i)
            S.Table->AppendRecord(Values);
    });
    // The table goes back to the run's records for the other sides.
    S.Sums->SetActive(false);
    S.Table->DisableControls();
    for (int i = 0; i < AppendsPerIteration; ++i) {
        S.Table->Last();
        S.Table->Delete();
    }
    S.Table->EnableControls();
    return Result / AppendsPerIteration;
}

double SelectAllSeconds(benchmark::State& State, bool Walk)
{
    TSumListSide& S = Side();
    TDBGridVoSelection Selection(nullptr);
    Selection.Rows()->SetDataSet(S.Table.get());
    const TBookmark Probe = S.Table->GetBookmark();
    bool Selected = false;
    const double Result = Seconds([&] {
        if (Walk)
            Selection.Rows()->SelectAll();
        else
            Selection.SelectAll();
        Selected = Selection.DataCellSelected(0, Probe);
    });
    if (!Selected)
        throw std::runtime_error("the probe is not selected");
    State.counters["selected"] = Walk ? Selection.Rows()->Count() : S.Rows();
    return Result;
}

//! The model the Qt peers select in: only its shape matters.
class TShapeModel : public QAbstractTableModel
{
public:
    explicit TShapeModel(int Rows) : FRows(Rows) { }
    int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : FRows; }
    int columnCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : PageCols; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int FRows;
};

//! Selections of every tenth record: ours by bookmark, Qt's by row.
struct TSelectionSide
{
    explicit TSelectionSide(int Count) : Selection(nullptr), Model(Side().Rows()), Peer(&Model)
    {
        TSumListSide& S = Side();
        Selection.Rows()->SetDataSet(S.Table.get());
        Step = std::max(1, S.Rows() / Count);
        Marks = S.Bookmarks(Step, Count);
        for (const TBookmark& Mark : Marks)
            Selection.Rows()->AppendBookmark(Mark);
        // The painted pages: PageRows consecutive records at spread positions.
        for (int Page = 0; Page < Pages; ++Page) {
            const int First = 1 + int((qint64(Page) * S.Rows()) / Pages);
            for (int Row = 0; Row < PageRows && First + Row <= S.Rows(); ++Row) {
                S.Table->SetRecNo(First + Row);
                PageMarks.push_back(S.Table->GetBookmark());
                PageRowNumbers.push_back(First + Row - 1);
            }
        }
    }
    //! The rows as one selection, as a program selects many rows at once (one by one, the
    //! model's change signal makes it quadratic).
    void FillPeer()
    {
        if (Peer.hasSelection())
            return;
        QItemSelection Rows;
        for (int Row = 0; Row < Model.rowCount({}); Row += Step)
            Rows.select(Model.index(Row, 0), Model.index(Row, PageCols - 1));
        Peer.select(Rows, QItemSelectionModel::Select);
    }

    TDBGridVoSelection Selection;
    TShapeModel Model;
    QItemSelectionModel Peer;
    int Step = 1;
    std::vector<TBookmark> Marks;
    std::vector<TBookmark> PageMarks;
    std::vector<int> PageRowNumbers;
};

std::unique_ptr<TSelectionSide> GMany;
std::unique_ptr<TSelectionSide> GFew;

TSelectionSide& Selections(bool Many)
{
    std::unique_ptr<TSelectionSide>& Slot = Many ? GMany : GFew;
    if (!Slot) {
        Side();
        static const bool Hooked = [] {
            // Before the table goes: the selections refer to it.
            qAddPostRoutine([] {
                GMany.reset();
                GFew.reset();
            });
            return true;
        }();
        (void)Hooked;
        Slot = std::make_unique<TSelectionSide>(Many ? SelectedRows : FewSelectedRows);
    }
    return *Slot;
}

double MembershipSeconds(benchmark::State& State, bool Many)
{
    TSelectionSide& S = Selections(Many);
    int Hits = 0;
    const double Result = Seconds([&] {
        for (const TBookmark& Mark : S.PageMarks)
            for (int Col = 0; Col < PageCols; ++Col)
                Hits += S.Selection.DataCellSelected(Col, Mark) ? 1 : 0;
    });
    State.counters["selected"] = S.Selection.Rows()->Count();
    State.counters["hits"] = Hits;
    return Result / Pages;
}

double PeerMembershipSeconds(benchmark::State& State)
{
    TSelectionSide& S = Selections(true);
    S.FillPeer();
    int Hits = 0;
    // A QItemSelectionModel answers in time linear in its ranges: a tenth of the pages.
    const int PeerPages = std::max(1, Pages / 10);
    const std::size_t Cells = std::min(S.PageRowNumbers.size(), std::size_t(PeerPages * PageRows));
    const double Result = Seconds([&] {
        for (std::size_t i = 0; i < Cells; ++i)
            for (int Col = 0; Col < PageCols; ++Col)
                Hits += S.Peer.isSelected(S.Model.index(S.PageRowNumbers[i], Col)) ? 1 : 0;
    });
    State.counters["hits"] = Hits;
    return Result / PeerPages;
}

double SelectRowsSeconds(benchmark::State& State, bool Peer)
{
    TSelectionSide& S = Selections(true);
    if (Peer) {
        S.Peer.clear();
        const double Result = Seconds([&] { S.FillPeer(); });
        State.counters["selected"] = double(S.Peer.selection().size());
        return Result;
    }
    S.Selection.Clear();
    const double Result = Seconds([&] {
        for (const TBookmark& Mark : S.Marks)
            S.Selection.Rows()->AppendBookmark(Mark);
    });
    State.counters["selected"] = S.Selection.Rows()->Count();
    return Result;
}

} // namespace

void RegisterSumListCases()
{
    AddTimed(
        "C50_SumListPost/ours", [](benchmark::State&) { return PostSeconds(true); }, 5);
    AddTimed(
        "C50_SumListPost/no footers", [](benchmark::State&) { return PostSeconds(false); }, 5);
    AddTimed(
        "C50_SumListPost/full rescan", [](benchmark::State&) { return RescanSeconds(); }, 1);
    AddTimed(
        "C51_SumListAppend/ours", [](benchmark::State&) { return AppendSeconds(true); }, 3);
    AddTimed(
        "C51_SumListAppend/no footers", [](benchmark::State&) { return AppendSeconds(false); }, 3);
    AddTimed(
        "C52_SelectAll/ours", [](benchmark::State& S) { return SelectAllSeconds(S, false); }, 5);
    AddTimed(
        "C52_SelectAll/row walk", [](benchmark::State& S) { return SelectAllSeconds(S, true); }, 1);
    AddTimed(
        "C53_SelectionMembership/ours", [](benchmark::State& S) { return MembershipSeconds(S, true); }, 5);
    AddTimed(
        "C53_SelectionMembership/1000 selected", [](benchmark::State& S) { return MembershipSeconds(S, false); }, 5);
    AddTimed(
        "C53_SelectionMembership/QItemSelectionModel", [](benchmark::State& S) { return PeerMembershipSeconds(S); }, 1);
    AddTimed(
        "C54_SelectRows/ours", [](benchmark::State& S) { return SelectRowsSeconds(S, false); }, 3);
    AddTimed(
        "C54_SelectRows/QItemSelectionModel", [](benchmark::State& S) { return SelectRowsSeconds(S, true); }, 1);
}

namespace {

} // namespace

} // namespace vorlane::bench
