// The data grid's record window: how many records the link buffers and how many rows the grid
// has over an ordinary dataset and over a memory table's view, the current row following the
// dataset, what a scroll of the dataset repaints, and the vertical scroll bar's parameters and
// commands for sequenced and unsequenced datasets.
#include "DBGridTestSupport.h"

#include "grid/GridPanelsVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "platform/db/SqlTestBackends.h"

#include <QTest>

namespace vorlane::test {
namespace {

//! Opens the grid's protected record-window hooks and counts what a dataset scroll repaints.
class TWindowGrid : public TDBGridVo
{
public:
    using TDBGridVo::GetDataForVertScrollBar;
    using TDBGridVo::VertScrollCommand;
    // FullFooterRowCount hands this value to the grid, so a test sets the number of footer rows
    // without building footers. Set it before the data source is attached, because the window is
    // sized when the link comes to life.
    int Footers = 0;
    int PixelScrolls = 0;
    int LastPixels = 0;
    int FullRepaints = 0;

protected:
    int FullFooterRowCount() const override { return Footers; }
    // The override counts the call and keeps its distance, then forwards to the base class, so the
    // grid still scrolls as usual while being watched.
    void ScrollDataArea(int Pixels) override
    {
        ++PixelScrolls;
        LastPixels = Pixels;
        TDBGridVo::ScrollDataArea(Pixels);
    }
    // Counted separately from ScrollDataArea, so that a test can tell a shift of the existing
    // picture from a repaint of the whole data area.
    void InvalidateDataArea() override
    {
        ++FullRepaints;
        TDBGridVo::InvalidateDataArea();
    }
};

//! A memory table without record numbers: the scroll bar has only its five positions.
class TUnsequencedTable : public TMemTableVo
{
public:
    bool IsSequenced() const override { return false; }
};

// Row i carries Id i + 1 and the name "N" followed by the same number, so a cell's text tells
// which record it came from: i = 4999 gives 5000 and "N5000". The five values stand in the field
// order of the people table.
QList<QList<Variant>> ManyRows(int Count)
{
    QList<QList<Variant>> rows;
    rows.reserve(Count);
    for (int i = 0; i < Count; ++i)
        rows.append({Variant(i + 1), Variant(QStringLiteral("N%1").arg(i + 1)), Variant("X"), Variant(1.0), Null()});
    return rows;
}

// Aggregate initialisation follows the declaration order Pos, Min, Page, Max, so {37, 1, 10, 109}
// means a page of 10 and a maximum of 109.
struct TScrollParams
{
    std::int64_t Pos = 0, Min = 0, Page = 0, Max = 0;
    bool operator==(const TScrollParams&) const = default;
};

// GoogleTest prints both sides of a failed EXPECT_EQ through this operator; it finds it because it
// sits in the namespace of the struct.
std::ostream& operator<<(std::ostream& os, const TScrollParams& p)
{
    return os << "Pos " << p.Pos << " Min " << p.Min << " Page " << p.Page << " Max " << p.Max;
}

class DBGridRecordWindow : public ::testing::Test
{
protected:
    //! A grid in standard mode whose client area is ClientHeight high, with row height 18 and
    //! title height 22 (each plus its one-pixel line).
    void MakeGrid(TDataSource* Source, int ClientHeight, bool ViewScroll = false)
    {
        // The new grid is built before the assignment destroys the previous one, so a test may
        // call MakeGrid repeatedly while its data source stays alive.
        Grid = std::make_unique<TWindowGrid>();
        Grid->SetTryUseMemTableInt(ViewScroll);
        Grid->SetRowHeight(18);
        Grid->SetTitleHeight(22);
        Grid->resize(900, 400);
        // The first resize gives the grid a size from which the height outside the client area can
        // be read; this one adds that height to the wanted client height. If 20 pixels lie
        // outside, a ClientHeight of 300 gives a widget 320 high.
        Grid->resize(900, ClientHeight + Grid->height() - Grid->ClientRect().height());
        // The source comes last, so the link first sizes its buffer with the final heights. A null
        // Source leaves the grid detached, for tests that must set Footers before attaching one.
        Grid->SetDataSource(Source);
    }
    TScrollParams Params() const
    {
        TScrollParams p;
        // The grid takes Max before Page, while the struct declares Page before Max; the arguments
        // are passed by name here to keep the two orders apart.
        Grid->GetDataForVertScrollBar(p.Pos, p.Min, p.Max, p.Page);
        return p;
    }
    //! Client height that holds exactly Rows data rows under the title.
    static int ClientFor(int Rows) { return 23 + Rows * 19; }

    // The fixture owns the grid, so it lives longer than the locals of a test body. Tests with
    // their own table and source on the stack reset it before those go away.
    std::unique_ptr<TWindowGrid> Grid;
};

TEST_F(DBGridRecordWindow, BufferCountIsTheRecordsThatFitBetweenTitleAndFooters)
{
    TPeopleTable data(ManyRows(100));
    struct Case
    {
        int Client;
        int Footers;
        int Expected;
    } cases[] = {
        {300, 1, 13}, // (300 − 23 − 19 − 1) div 19
        {300, 0, 14}, // (300 − 23) div 19
        {300, 2, 12}, // (300 − 23 − 38 − 1) div 19
        {40, 1, 1},   // never below one
    };
    for (const Case& c : cases) {
        // Attached without a source on purpose: Footers must hold its value before SetDataSource
        // makes the link work out the buffer count.
        MakeGrid(nullptr, c.Client);
        Grid->Footers = c.Footers;
        Grid->SetDataSource(data.Source.get());
        EXPECT_EQ(Grid->DataLink()->BufferCount(), c.Expected) << c.Client << " / " << c.Footers;
        // Footer rows come on top of the buffered records. The first case has 13 records and 1
        // footer, hence 14 rows below the title.
        EXPECT_EQ(Grid->RowCount(), Grid->TopDataOffset() + c.Expected + c.Footers);
        EXPECT_EQ(Grid->ContraRowCount(), c.Footers);
        Grid.reset();
    }
}

TEST_F(DBGridRecordWindow, ViewScrollHasOneRowPerViewRecordAndBuffersOne)
{
    TPeopleTable data(ManyRows(10000));
    for (int footers : {0, 2}) {
        MakeGrid(nullptr, 300, true);
        Grid->Footers = footers;
        Grid->SetDataSource(data.Source.get());
        ASSERT_TRUE(Grid->ViewScrollActive());
        // In this mode the rows come from the table's view, so the link needs just the current
        // record, however many rows the grid has.
        EXPECT_EQ(Grid->DataLink()->BufferCount(), 1);
        EXPECT_EQ(Grid->RowCount(), Grid->TopDataOffset() + 10000 + footers);
        // The current row follows the table's current view row and is scrolled into view.
        data.Table->SetRecNo(5000);
        // Record numbers start at 1 and view rows at 0, so record 5000 sits 4999 rows below the
        // first data row.
        EXPECT_EQ(Grid->Row(), Grid->TopDataOffset() + 4999);
        EXPECT_TRUE(Grid->CellRect(Grid->Col(), Grid->Row()).isValid());
        // DataCellText takes a view row here. Row 0 can be read while record 5000 is current,
        // although the link buffers a single record.
        EXPECT_EQ(Grid->DataCellText(4999, 1), QStringLiteral("N5000"));
        EXPECT_EQ(Grid->DataCellText(0, 1), QStringLiteral("N1"));
        data.Table->Last();
        EXPECT_EQ(Grid->Row(), Grid->TopDataOffset() + 9999);
        EXPECT_EQ(data.Table->InstantReadCurRow(), 9999);
        Grid.reset();
    }
    // Without the behaviour's view scroll the same table gets the standard window.
    MakeGrid(data.Source.get(), 300, true);
    // The switch sits on the object returned by Center, not on the grid, so LayoutChanged has to
    // be called to make the grid choose its mode again. The last line puts the value back for
    // whatever else uses that object.
    Grid->Center()->TryUseViewScroll = false;
    Grid->LayoutChanged();
    EXPECT_FALSE(Grid->ViewScrollActive());
    // No footers here, so 300 − 23 = 277 pixels remain, and 277 div 19 is 14.
    EXPECT_EQ(Grid->DataLink()->BufferCount(), 14);
    Grid->Center()->TryUseViewScroll = true;
}

TEST_F(DBGridRecordWindow, ClosedOrEmptyDatasetShowsOneEmptyRow)
{
    TPeopleTable data(ManyRows(5));
    TPeopleTable empty(QList<QList<Variant>>{});
    // In field order this is Pos 0, Min 0, Page 2, Max 1: the page covers the whole range from 0
    // to 1, so there is nothing to scroll.
    const TScrollParams inactive{0, 0, 2, 1};
    for (bool viewScroll : {false, true}) {
        MakeGrid(data.Source.get(), 300, viewScroll);
        data.Table->Close();
        EXPECT_EQ(Grid->RowCount(), Grid->TopDataOffset() + 1);
        EXPECT_EQ(Params(), inactive);
        // Reopened so that the second pass, with view scroll, again starts from an open table with
        // records.
        data.Table->Open();
        MakeGrid(empty.Source.get(), 300, viewScroll);
        EXPECT_EQ(Grid->RowCount(), Grid->TopDataOffset() + 1) << viewScroll;
        // The one row of an open but empty dataset has no record behind it; its text must come
        // back empty instead of raising an error.
        EXPECT_EQ(Grid->DataCellText(0, 1), QString());
        Grid.reset();
    }
}

TEST_F(DBGridRecordWindow, SequencedScrollBarCountsRecords)
{
    TPeopleTable data(ManyRows(100));
    // ClientFor(10) is 23 + 10 * 19 = 213 pixels, which makes the page 10 in the cases below.
    MakeGrid(data.Source.get(), ClientFor(10));
    struct Case
    {
        int RecNo;
        TScrollParams Expected;
    } cases[] = {
        {37, {37, 1, 10, 109}},
        {1, {1, 1, 10, 109}},
        {100, {100, 1, 10, 109}},
    };
    for (const Case& c : cases) {
        data.Table->SetRecNo(c.RecNo);
        EXPECT_EQ(Params(), c.Expected) << c.RecNo;
    }
    // While a record is inserted it has no number: the thumb stays where it was.
    data.Table->SetRecNo(37);
    // The result is dropped. The call makes 37 the last position handed out before the insert
    // takes the record number away.
    Params();
    data.Table->Insert();
    EXPECT_EQ(Params().Pos, 37);
    data.Table->Cancel();
    // Dropping the thumb goes to that record number; dragging follows only with tracking.
    Grid->VertScrollCommand(scPositionVo, 80);
    EXPECT_EQ(data.Table->RecNo(), 80);
    // The same track command is sent twice, first with tracking off, where record 80 must stay
    // current, then with tracking on, where record 20 becomes current.
    Grid->VertScrollBar()->SetTracking(false);
    Grid->VertScrollCommand(scTrackVo, 20);
    EXPECT_EQ(data.Table->RecNo(), 80);
    Grid->VertScrollBar()->SetTracking(true);
    Grid->VertScrollCommand(scTrackVo, 20);
    EXPECT_EQ(data.Table->RecNo(), 20);
}

TEST_F(DBGridRecordWindow, UnsequencedThumbHasFivePositions)
{
    TUnsequencedTable table;
    TPeopleTable shape;
    // The field definitions are borrowed from a people table and must be in place before
    // CreateDataSet builds the dataset from them.
    table.FieldDefs()->Assign(shape.Table->FieldDefs());
    table.CreateDataSet();
    for (const QList<Variant>& row : ManyRows(100))
        table.AppendRecord(row);
    TDataSource source;
    source.SetDataSet(&table);
    MakeGrid(&source, ClientFor(10));
    Grid->VertScrollBar()->SetTracking(true);
    // The record is recognised by its name, since the table reports itself as not sequenced and
    // the test does not lean on record numbers.
    auto name = [&] { return table.FieldByName(QStringLiteral("Name"))->AsString(); };

    table.First();
    EXPECT_EQ(Params(), (TScrollParams{0, 0, 0, 4}));
    table.MoveBy(40);
    // Record 41 is neither first nor last, so the thumb stands in the middle of 0 .. 4.
    EXPECT_EQ(Params().Pos, 2);
    table.Last();
    EXPECT_EQ(Params().Pos, 4);

    struct Case
    {
        int Code;
        int Pos;
        // Positions 0 and 4 go to the ends and 2 stays put, while 1 and 3 move by the ten rows of
        // the window: from record 50 to 40 or to 60.
        int StartRecord; // 1-based, reached by First + MoveBy
        const char* Expected;
    } cases[] = {
        {scPositionVo, 0, 50, "N1"},  {scPositionVo, 1, 50, "N40"},  {scPositionVo, 2, 50, "N50"},
        {scPositionVo, 3, 50, "N60"}, {scPositionVo, 4, 50, "N100"}, {scTrackVo, 2, 50, "N50"},
        {scTrackVo, 3, 50, "N60"},    {scTrackVo, 4, 50, "N100"},    {scTrackVo, 0, 50, "N1"},
        {scTrackVo, 37, 50, "N50"}, // no record number behind a thumb position
    };
    for (const Case& c : cases) {
        // Each case starts again from the first record, because the previous command has moved the
        // cursor. MoveBy(49) then reaches record 50.
        table.First();
        table.MoveBy(c.StartRecord - 1);
        Grid->VertScrollCommand(c.Code, c.Pos);
        EXPECT_EQ(name(), QString::fromLatin1(c.Expected)) << c.Code << " at " << c.Pos;
    }
    Grid.reset();
}

TEST_F(DBGridRecordWindow, LineAndPageCommandsMoveAroundTheWindow)
{
    TPeopleTable data(ManyRows(100));
    MakeGrid(data.Source.get(), ClientFor(10));
    ASSERT_EQ(Grid->VisibleDataRowCount(), 10);
    struct Case
    {
        int Code;
        int ExpectedRecNo;
    } cases[] = {
        {scLineDownVo, 11}, // the first record below the window
        {scLineUpVo, 31},   // the window shows 32 .. 41 after the set-up below: the one above it
        {scPageDownVo, 46}, {scPageUpVo, 26}, {scBottomVo, 100}, {scTopVo, 1},
    };
    for (const Case& c : cases) {
        data.Table->First();
        if (c.Code == scLineDownVo) {
            data.Table->MoveBy(5); // the middle of the first window
        } else {
            // Going nine records up from 41 in a ten-row window puts 32 on the top row, whichever
            // row 41 was on. MoveBy(4) then makes 36 current inside the window, so a page gives 46
            // or 26, while a line up leaves the window at 31.
            data.Table->SetRecNo(41);
            data.Table->MoveBy(-9); // window 32 .. 41, current 32
            data.Table->MoveBy(4);
        }
        Grid->VertScrollCommand(c.Code, 0);
        EXPECT_EQ(data.Table->RecNo(), c.ExpectedRecNo) << c.Code;
        // After every command the grid's row must still match the link's active record, the index
        // of the current record within the buffer.
        EXPECT_EQ(Grid->Row(), Grid->TopDataOffset() + Grid->DataLink()->ActiveRecord());
    }
}

TEST_F(DBGridRecordWindow, ScrollSmallerThanTheWindowMovesPixels)
{
    TPeopleTable data(ManyRows(100));
    MakeGrid(data.Source.get(), ClientFor(10));
    struct Case
    {
        int Distance;
        int PixelScrolls;
        // With ten visible rows, a move of 25 leaves nothing of the old picture to reuse and
        // repaints everything. A move of exactly 10 is still expected to go through the pixel
        // scroll.
        int FullRepaints;
    } cases[] = {{3, 1, 0}, {25, 0, 1}, {-3, 1, 0}, {10, 1, 0}};
    for (const Case& c : cases) {
        data.Table->SetRecNo(50);
        // This puts the current record on the edge row in the direction of travel, row 9 going
        // down and row 0 going up, so that the whole distance turns into scrolling. With
        // ActiveRecord at 4, MoveBy(5) reaches row 9.
        data.Table->MoveBy(c.Distance > 0 ? 9 - (Grid->DataLink()->ActiveRecord()) : -Grid->DataLink()->ActiveRecord());
        // Cleared only now, because the positioning above may scroll or repaint by itself.
        Grid->PixelScrolls = Grid->FullRepaints = 0;
        data.Table->MoveBy(c.Distance);
        EXPECT_EQ(Grid->PixelScrolls, c.PixelScrolls) << c.Distance;
        EXPECT_EQ(Grid->FullRepaints, c.FullRepaints) << c.Distance;
        // LastPixels keeps the value of an earlier case when no pixel scroll took place, so it is
        // compared only after one. Moving 3 records on shifts the picture by −57 pixels, moving 3
        // back by 57.
        if (c.PixelScrolls) {
            EXPECT_EQ(Grid->LastPixels, -c.Distance * 19);
        }
        EXPECT_EQ(Grid->Row(), Grid->TopDataOffset() + Grid->DataLink()->ActiveRecord());
    }
}

//! A table whose record reads fail while Broken is set, as a dropped server connection does.
class TBreakingTable : public TMemTableVo
{
public:
    bool Broken = false;

protected:
    // The throw comes before the base class touches the buffer or the cursor, and with Broken off
    // the table reads normally, so one instance can fail and then recover.
    TGetResult GetRecord(TRecordBuffer* Buffer, TGetMode GetMode, bool DoCheck) override
    {
        if (Broken)
            throw EDatabaseError(QStringLiteral("connection lost"));
        return TMemTableVo::GetRecord(Buffer, GetMode, DoCheck);
    }
};

TEST_F(DBGridRecordWindow, FailingFetchIsReportedOnceAndTheGridRecovers)
{
    QStringList messages;
    // While this scope lives, reported exceptions arrive in messages instead of going to the usual
    // handler.
    TExceptionHandlerScope handler([&](const QString&, const QString& msg) { messages << msg; });
    TBreakingTable table;
    TPeopleTable shape;
    table.FieldDefs()->Assign(shape.Table->FieldDefs());
    table.CreateDataSet();
    for (const QList<Variant>& row : ManyRows(100))
        table.AppendRecord(row);
    table.First();
    TDataSource source;
    source.SetDataSet(&table);
    MakeGrid(&source, ClientFor(10));
    Grid->show();
    const int rows = Grid->RowCount();
    // The command goes through the panel's OnScroll rather than VertScrollCommand, so it takes the
    // route of a real scroll bar, where the failure has to be caught and reported.
    auto* bar = Grid->findChild<TGridScrollBarPanelControlVo*>(QStringLiteral("VertScrollBarPanelControl"),
                                                               Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    table.Broken = true;
    // Scroll commands, a resize and painting meet the failure; none lets it escape.
    EXPECT_NO_THROW(bar->OnScroll(scPageDownVo, 0));
    EXPECT_EQ(messages, QStringList({"connection lost"}));
    // Forty more pixels make room for two more rows of 19, so the grid wants records that it
    // cannot read now.
    EXPECT_NO_THROW(Grid->resize(Grid->width(), Grid->height() + 40));
    QImage image(Grid->size(), QImage::Format_ARGB32);
    EXPECT_NO_THROW(Grid->render(&image));
    EXPECT_GE(Grid->RowCount(), Grid->TopDataOffset() + 1);
    EXPECT_EQ(rows, Grid->TopDataOffset() + 10);
    table.Broken = false;
    // Reopening after the failure is lifted starts from the first record; shrinking by the same 40
    // pixels then brings back the ten-row window.
    table.Close();
    table.Open();
    Grid->resize(Grid->width(), Grid->height() - 40);
    EXPECT_EQ(Grid->RowCount(), rows);
    EXPECT_EQ(Grid->DataCellText(0, 1), QStringLiteral("N1"));
    Grid.reset();
}

TEST_F(DBGridRecordWindow, SqlQueryOverSQLiteUsesTheStandardWindow)
{
    TSQLiteBackend backend;
    ASSERT_TRUE(backend.Available());
    TSQLConnection connection;
    connection.SetConnectionString(backend.ConnectionString());
    connection.Open();
    connection.Execute(QStringLiteral("CREATE TABLE people (Id INTEGER PRIMARY KEY, Name VARCHAR(20))"));
    // One transaction around the sixty inserts spares SQLite a commit for each. In the statement,
    // arg(i) fills both places of %1: i = 7 inserts 7 and 'N7'.
    connection.BeginTrans();
    for (int i = 1; i <= 60; ++i)
        connection.Execute(QStringLiteral("INSERT INTO people (Id, Name) VALUES (%1, 'N%1')").arg(i));
    connection.CommitTrans();
    TSQLQuery query;
    query.SetConnection(&connection);
    // The explicit order makes record number n the row named "Nn", which the checks below rely on.
    query.SetSQL(QStringLiteral("SELECT Id, Name FROM people ORDER BY Id"));
    query.Open();
    TDataSource source;
    source.SetDataSet(&query);
    // View scroll is asked for, yet a query is not a memory table, so the grid must fall back to
    // the standard window.
    MakeGrid(&source, ClientFor(10), true);
    EXPECT_FALSE(Grid->ViewScrollActive());
    EXPECT_EQ(Grid->DataLink()->BufferCount(), 10);
    EXPECT_EQ(Grid->RowCount(), Grid->TopDataOffset() + 10);
    EXPECT_EQ(Grid->DataCellText(9, 1), QStringLiteral("N10"));
    // The commands build on each other, with no reset between them: the page goes from record 1 to
    // 11, and the line down then takes the first record below the window 2 .. 11, which is 12.
    struct Case
    {
        int Code;
        int ExpectedRecNo;
    } cases[] = {
        {scPageDownVo, 11}, {scLineDownVo, 12}, {scBottomVo, 60}, {scTopVo, 1}}; // window 2 .. 11 after the page
    for (const Case& c : cases) {
        Grid->VertScrollCommand(c.Code, 0);
        EXPECT_EQ(query.RecNo(), c.ExpectedRecNo) << c.Code;
        EXPECT_EQ(Grid->Row(), Grid->TopDataOffset() + Grid->DataLink()->ActiveRecord());
    }
    // The last command went to the top, so Pos is 1; Max is 60 + 10 − 1 = 69.
    EXPECT_EQ(Params(), (TScrollParams{1, 1, 10, 69}));
    Grid.reset();
}

} // namespace
} // namespace vorlane::test
