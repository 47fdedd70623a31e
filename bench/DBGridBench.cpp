/*
 * Cases 23–25: the data grid over a memory table beside a QTableView over a model of the same
 * cells, in one run.
 *  - C23: painting a full viewport, and moving one page down and painting again, at 1 000,
 *    100 000 and the run's record count (and ten times that with VORLANE_BENCH_DBGRID_HUGE=1):
 *    the cost must not grow with the records.
 *  - C24: a title click that sorts the records by the text column and repaints, beside
 *    QTableView::sortByColumn through a QSortFilterProxyModel (case-insensitive, locale-aware,
 *    as the memory table compares).
 *  - C25: best fit of the text column's width, bounded by the behaviour object's waiting time,
 *    beside QTableView::resizeColumnToContents.
 *  - C26: Ctrl+End, Ctrl+Home and a thumb drag to the middle, each with the repaint after it,
 *    at 1 000 records and at the run's record count: over a memory table the grid has a row per
 *    record and reads only the visible ones, so the cost must not grow with the records.
 *  - C27: opening an SQL query over an SQLite table in a grid and painting the first page, at
 *    1 000 rows and at the run's record count: only the rows shown may be fetched.
 * Each side's widget is made on its first iteration and freed after its last, so nothing
 * outlives the shared fixtures or the application.
 */
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <map>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "dbgrid/DBGridVo.h"
#include "grid/GridPanelsVo.h"
#include "memtable/MemTableVo.h"
#include "platform/db/DataSource.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"

namespace vorlane::bench {

void RegisterDBGridCases();

namespace {

const QSize Viewport(1280, 800);
constexpr int PaintIterations = 40;

double PaintSeconds(QWidget& Widget)
{
    QImage Image(Viewport, QImage::Format_ARGB32_Premultiplied);
    return Seconds([&] { Widget.render(&Image); });
}

void ShowAt(QWidget& Widget)
{
    Widget.resize(Viewport);
    Widget.show();
    QApplication::processEvents();
}

//! A memory table of Rows generated records: the shared one at the run's size.
struct TTableSide
{
    explicit TTableSide(int Rows)
    {
        if (Rows == RecordCount()) {
            Table = &SharedMemTable();
        } else {
            FOwned = MakeMemTable();
            FOwned->CreateDataSet();
            LoadMemTable(*FOwned, GenerateRecords(Rows));
            Table = FOwned.get();
        }
        Table->SetSortOrder(QString());
        Table->First();
        Source.SetDataSet(Table);
    }
    ~TTableSide() { Table->SetSortOrder(QString()); }
    TMemTableVo* Table = nullptr;
    TDataSource Source;

private:
    std::unique_ptr<TMemTableVo> FOwned;
};

struct TOurGridSide
{
    explicit TOurGridSide(int Rows) : Data(Rows)
    {
        Grid.SetDataSource(&Data.Source);
        Grid.SetOptionsVo(Grid.OptionsVo() + TDBGridVoOptions{dghAutoSortMarking});
        for (int i = 0; i < Grid.Columns()->Count(); ++i)
            Grid.Columns()->Items(i)->SetWidth(180);
        ShowAt(Grid);
    }
    void PageDown()
    {
        if (Data.Table->MoveBy(Grid.VisibleDataRowCount()) == 0)
            Data.Table->First();
    }
    TTableSide Data;
    TDBGridVo Grid;
};

void SendKey(QWidget& Widget, int Key, Qt::KeyboardModifiers Modifiers)
{
    QKeyEvent Press(QEvent::KeyPress, Key, Modifiers);
    QApplication::sendEvent(&Widget, &Press);
}

//! Drops the vertical thumb in the middle of its range, as a drag there ends.
void ThumbToMiddle(TDBGridVo& Grid)
{
    auto* Bar = Grid.findChild<TGridScrollBarPanelControlVo*>(QStringLiteral("VertScrollBarPanelControl"),
                                                              Qt::FindDirectChildrenOnly);
    int Pos = 0, Min = 0, Max = 0, Page = 0;
    Bar->GetParams(Pos, Min, Max, Page);
    const int Middle = Min + (Max - Min - std::max(0, Page - 1)) / 2;
    Bar->OnScroll(scTrackVo, Middle);
    Bar->OnScroll(scPositionVo, Middle);
}

struct TPeerViewSide
{
    explicit TPeerViewSide(int Rows)
    {
        if (Rows == RecordCount()) {
            Model = &SharedItemModel();
        } else {
            FOwned = MakeItemModel(GenerateRecords(Rows));
            Model = FOwned.get();
        }
        Proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
        Proxy.setSortLocaleAware(true);
        Proxy.setSourceModel(Model);
        View.horizontalHeader()->setDefaultSectionSize(180);
        View.setModel(&Proxy);
        View.setCurrentIndex(Proxy.index(0, 0));
        ShowAt(View);
    }
    void PageDown()
    {
        QScrollBar* Bar = View.verticalScrollBar();
        Bar->setValue(Bar->value() >= Bar->maximum() ? 0 : Bar->value() + Bar->pageStep());
    }
    QStandardItemModel* Model = nullptr;
    QSortFilterProxyModel Proxy;
    QTableView View;

private:
    std::unique_ptr<QStandardItemModel> FOwned;
};

//! A side made on its first iteration and freed after the last (or when one fails).
template <typename TSide>
void AddSide(const std::string& Name, int Rows, int Iterations, std::function<double(TSide&)> Step)
{
    auto Holder = std::make_shared<std::unique_ptr<TSide>>();
    auto Done = std::make_shared<int>(0);
    AddTimed(
        Name,
        [=](benchmark::State&) {
            try {
                if (!*Holder)
                    *Holder = std::make_unique<TSide>(Rows);
                const double S = Step(**Holder);
                if (++*Done >= Iterations)
                    Holder->reset();
                return S;
            } catch (...) {
                Holder->reset();
                throw;
            }
        },
        Iterations);
}

void RegisterPaintCases(int Rows)
{
    const std::string Suffix = "/" + std::to_string(Rows);
    AddSide<TOurGridSide>("C23_DBGridPaint" + Suffix + "/ours", Rows, PaintIterations,
                          [](TOurGridSide& S) { return PaintSeconds(S.Grid); });
    AddSide<TOurGridSide>("C23_DBGridPageDown" + Suffix + "/ours", Rows, PaintIterations,
                          [](TOurGridSide& S) { return Seconds([&] { S.PageDown(); }) + PaintSeconds(S.Grid); });
    // The peer's model holds every cell; ten million of them would not fit beside ours.
    if (Rows > RecordCount())
        return;
    AddSide<TPeerViewSide>("C23_DBGridPaint" + Suffix + "/QTableView", Rows, PaintIterations,
                           [](TPeerViewSide& S) { return PaintSeconds(S.View); });
    AddSide<TPeerViewSide>("C23_DBGridPageDown" + Suffix + "/QTableView", Rows, PaintIterations,
                           [](TPeerViewSide& S) { return Seconds([&] { S.PageDown(); }) + PaintSeconds(S.View); });
}

//! One move of C26: Reset puts the widget where the move starts (untimed), Move is timed with
//! the repaint after it.
struct TMoveCase
{
    const char* Name;
    std::function<void(TOurGridSide&)> ResetOurs, MoveOurs;
    std::function<void(TPeerViewSide&)> ResetPeer, MovePeer;
};

void RegisterMoveCases(int Rows)
{
    const std::string Suffix = "/" + std::to_string(Rows);
    auto ours = [](int Key, Qt::KeyboardModifiers M) { return [=](TOurGridSide& S) { SendKey(S.Grid, Key, M); }; };
    auto peer = [](int Key, Qt::KeyboardModifiers M) { return [=](TPeerViewSide& S) { SendKey(S.View, Key, M); }; };
    const TMoveCase Cases[] = {
        {"C26_DBGridCtrlEnd", ours(Qt::Key_Home, Qt::ControlModifier), ours(Qt::Key_End, Qt::ControlModifier),
         peer(Qt::Key_Home, Qt::ControlModifier), peer(Qt::Key_End, Qt::ControlModifier)},
        {"C26_DBGridCtrlHome", ours(Qt::Key_End, Qt::ControlModifier), ours(Qt::Key_Home, Qt::ControlModifier),
         peer(Qt::Key_End, Qt::ControlModifier), peer(Qt::Key_Home, Qt::ControlModifier)},
        {"C26_DBGridThumbMiddle", ours(Qt::Key_Home, Qt::ControlModifier),
         [](TOurGridSide& S) { ThumbToMiddle(S.Grid); }, peer(Qt::Key_Home, Qt::ControlModifier),
         [](TPeerViewSide& S) {
             QScrollBar* Bar = S.View.verticalScrollBar();
             Bar->setSliderPosition(Bar->maximum() / 2);
         }},
    };
    for (const TMoveCase& C : Cases) {
        AddSide<TOurGridSide>(C.Name + Suffix + "/ours", Rows, PaintIterations, [C](TOurGridSide& S) {
            C.ResetOurs(S);
            S.Grid.repaint();
            return Seconds([&] {
                C.MoveOurs(S);
                S.Grid.repaint();
            });
        });
        if (Rows > RecordCount())
            continue;
        AddSide<TPeerViewSide>(C.Name + Suffix + "/QTableView", Rows, PaintIterations, [C](TPeerViewSide& S) {
            C.ResetPeer(S);
            S.View.repaint();
            return Seconds([&] {
                C.MovePeer(S);
                S.View.repaint();
            });
        });
    }
}

//! An SQLite file of Rows bench records, made once per size, and a grid opening a query on it.
struct TSqlGridSide
{
    explicit TSqlGridSide(int Rows)
    {
        {
            TSqliteDb Db(Dir.filePath(QStringLiteral("grid.db")));
            Db.CreateAndFill(GenerateRecords(Rows));
        }
        Connection.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + Dir.filePath("grid.db"));
        Connection.Open();
        Query.SetConnection(&Connection);
        Query.SetSQL(QStringLiteral("SELECT * FROM t"));
        Source.SetDataSet(&Query);
        Grid.SetDataSource(&Source);
        ShowAt(Grid);
    }
    double OpenAndPaint()
    {
        Query.Close();
        Grid.repaint();
        return Seconds([&] {
            Query.Open();
            Grid.repaint();
        });
    }
    QTemporaryDir Dir;
    TSQLConnection Connection;
    TSQLQuery Query;
    TDataSource Source;
    TDBGridVo Grid;
};

void RegisterSqlOpenCases(int Rows)
{
    AddSide<TSqlGridSide>("C27_DBGridSqlOpen/" + std::to_string(Rows) + "/ours", Rows, PaintIterations,
                          [](TSqlGridSide& S) { return S.OpenAndPaint(); });
}

void RegisterSortCases()
{
    const int Rows = RecordCount();
    AddSide<TOurGridSide>("C24_DBGridTitleSort/ours", Rows, HeavyIterations(), [](TOurGridSide& S) {
        S.Grid.ClearSortMarkers();
        S.Data.Table->SetSortOrder(QString());
        TColumnVo* Name = static_cast<TColumnVo*>(S.Grid.FindFieldColumn(QString::fromLatin1(ColumnNames[bcName])));
        return Seconds([&] {
            S.Grid.TitleClick(Name, {});
            S.Grid.repaint();
        });
    });
    AddSide<TPeerViewSide>("C24_DBGridTitleSort/QSortFilterProxyModel", Rows, HeavyIterations(), [](TPeerViewSide& S) {
        S.Proxy.sort(-1);
        return Seconds([&] {
            S.View.sortByColumn(bcName, Qt::AscendingOrder);
            S.View.repaint();
        });
    });
}

void RegisterBestFitCases()
{
    const int Rows = RecordCount();
    AddSide<TOurGridSide>("C25_DBGridBestFit/ours", Rows, HeavyIterations(), [](TOurGridSide& S) {
        TColumnVo* Name = static_cast<TColumnVo*>(S.Grid.FindFieldColumn(QString::fromLatin1(ColumnNames[bcName])));
        return Seconds([&] { Name->OptimizeWidth(); });
    });
    AddSide<TPeerViewSide>("C25_DBGridBestFit/QTableView", Rows, HeavyIterations(),
                           [](TPeerViewSide& S) { return Seconds([&] { S.View.resizeColumnToContents(bcName); }); });
}

} // namespace

void RegisterDBGridCases()
{
    std::vector<int> Sizes{1'000, 100'000};
    if (RecordCount() > 100'000)
        Sizes.push_back(RecordCount());
    if (const char* Huge = std::getenv("VORLANE_BENCH_DBGRID_HUGE"); Huge && *Huge == '1')
        Sizes.push_back(RecordCount() * 10);
    for (int Rows : Sizes)
        RegisterPaintCases(Rows);
    std::vector<int> MoveSizes{1'000};
    if (RecordCount() > 1'000)
        MoveSizes.push_back(RecordCount());
    for (int Rows : MoveSizes) {
        RegisterMoveCases(Rows);
        RegisterSqlOpenCases(Rows);
    }
    RegisterSortCases();
    RegisterBestFitCases();
}

} // namespace vorlane::bench
