// The data grid's indicator and cell areas: record-number labels and what the indicator column
// paints, where a cell lies, and the nesting loading status with its fade on the library clock.
#include "DBGridTestSupport.h"

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace vorlane::test {
namespace {

// The first, the last and the current record show their number, as do the multiples of the step. A
// dash marks the middle between two multiples and a dot the others. With step 10, record 5 and
// record 15 get dashes; step 3 is odd and has no middle, so it shows no dash; step 1 numbers every
// record.
TEST(DBGridRecNoLabels, StepsShowNumbersDashesAndDots)
{
    struct Case
    {
        int Step;
        int Last;
        int Current;
        const char* Labels; // records 1 .. 16, separated by spaces
    } cases[] = {
        {10, 16, 12, "1 · · · - · · · · 10 · 12 · · - 16"},
        {3, 16, 8, "1 · 3 · · 6 · 8 9 · · 12 · · 15 16"},
        {1, 16, 1, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"},
        {2, 16, 1, "1 2 - 4 - 6 - 8 - 10 - 12 - 14 - 16"},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (int r = 1; r <= 16; ++r)
            got << RecNoLabelVo(r, c.Step, c.Last, c.Current);
        // The sixteen labels are compared as one text, so a failure shows the whole pattern at
        // once.
        EXPECT_EQ(got.join(QLatin1Char(' ')), QString::fromUtf8(c.Labels)) << "step " << c.Step;
    }
}

// The marker takes 16 pixels and the index its width plus 2. If the text would get less than
// MinText, the marker goes first, then the index. For width 30 with index 8 and minimum 16, both
// would leave the text ending at 29 - 16 - 10 = 3, which is too narrow; without the marker it ends
// at 19, which is enough. For width 20 the index alone would leave it ending at 9, so that goes
// too.
TEST(DBGridTitleSort, NarrowTitleDropsTheMarkerThenTheIndex)
{
    struct Case
    {
        int Width;
        bool HasMarker;
        int IndexWidth;
        int MinText;
        bool Marker, Index;
        int TextRight;
    } cases[] = {
        {100, true, 8, 0, true, true, 73},  // 99 − 16 − (8 + 2)
        {30, true, 8, 16, false, true, 19}, // marker gone, index at the edge
        {20, true, 8, 16, false, false, 19}, {30, true, 0, 10, true, false, 13}, {100, false, 8, 0, false, false, 99},
    };
    for (const Case& c : cases) {
        const TTitleSortLayoutVo l = LayoutTitleSortVo(QRect(0, 0, c.Width, 20), c.HasMarker, c.IndexWidth, c.MinText);
        EXPECT_EQ(l.ShowMarker, c.Marker) << c.Width << "/" << c.MinText;
        EXPECT_EQ(l.ShowIndex, c.Index) << c.Width << "/" << c.MinText;
        EXPECT_EQ(l.TextRect.right(), c.TextRight) << c.Width << "/" << c.MinText;
        if (l.ShowMarker) {
            // The last pixel of the title is Width - 1, so one pixel stays free to the right of
            // the marker.
            EXPECT_EQ(l.MarkerRect.right(), c.Width - 2);
        }
        if (l.ShowIndex) {
            // The index must end before the marker starts, or inside the title when the marker was
            // dropped.
            EXPECT_LT(l.IndexRect.right(), l.ShowMarker ? l.MarkerRect.left() : c.Width);
        }
    }
}

//! Footer and filter rows on demand, for the area types.
class TAreaGrid : public TDBGridVo
{
public:
    // Both counts are returned by the overrides below. Changing them doesn't lay out the grid
    // again: that takes a LayoutChanged call, and the test uses the difference.
    int Footers = 0;
    int SubTitles = 0;

protected:
    int FullFooterRowCount() const override { return Footers; }
    int SubTitleRowCount() const override { return SubTitles; }
};

TEST(DBGridCellArea, TypesFollowTheLayout)
{
    TPeopleTable data;
    TAreaGrid grid;
    grid.Footers = 2;
    grid.SubTitles = 1;
    grid.resize(400, 300);
    grid.SetDataSource(data.Source.get());
    grid.LayoutChanged();
    // One title row and one filter row stand before the data. The rows in the cases are built on
    // this offset, so the test stops if it is wrong.
    ASSERT_EQ(grid.TopDataOffset(), 2);
    const int footerStart = grid.RowCount() - 2;
    // Area positions count from zero within their own area. Grid cell (3, 4) becomes data column
    // 2, because the indicator takes grid column 0, and data row 2, because two rows stand above
    // the data.
    struct Case
    {
        int Col, Row;
        TCellAreaTypeVo Type;
        int AreaCol, AreaRow;
    } cases[] = {
        {0, 0, {hctIndicatorVo, vctTitleVo}, 0, 0},
        {1, 0, {hctDataVo, vctTitleVo}, 0, 0},
        {2, 1, {hctDataVo, vctSubTitleVo}, 1, 0},
        {0, 2, {hctIndicatorVo, vctDataVo}, 0, 0},
        {3, 4, {hctDataVo, vctDataVo}, 2, 2},
        {1, footerStart, {hctDataVo, vctFooterVo}, 0, 0},
        {0, footerStart + 1, {hctIndicatorVo, vctFooterVo}, 0, 1},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes an output that was not written differ from a valid 0.
        int areaRow = -1, areaCol = -1;
        EXPECT_EQ(grid.GetCellAreaType(c.Col, c.Row, areaRow, areaCol), c.Type) << c.Col << "," << c.Row;
        EXPECT_EQ(areaCol, c.AreaCol);
        EXPECT_EQ(areaRow, c.AreaRow);
    }
    // A row the layout put before the data that is neither title nor filter row.
    grid.SubTitles = 0;
    // LayoutChanged is left out on purpose: the data still starts at row 2 while the filter row
    // count is already 0, so row 1 belongs to no area and the call must raise.
    int areaRow = 0, areaCol = 0;
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { grid.GetCellAreaType(1, 1, areaRow, areaCol); }),
              QStringLiteral("Algorithm error in TCustomDBGridVo.GetCellType"));
}

TEST(DBGridIndicator, RecordNumbersPaintInTheIndicator)
{
    TPeopleTable data;
    TDBGridVo grid;
    grid.resize(400, 200);
    grid.SetOptionsVo(grid.OptionsVo() + TDBGridVoOptions{dghShowRecNo});
    grid.SetDataSource(data.Source.get());
    // Sets or clears the option on the same grid and counts the dark pixels of one indicator cell,
    // so the two results differ only by the numbers.
    auto indicatorInk = [&](bool Numbers) {
        grid.SetOptionsVo(Numbers ? grid.OptionsVo() + TDBGridVoOptions{dghShowRecNo}
                                  : grid.OptionsVo() - TDBGridVoOptions{dghShowRecNo});
        QImage image(grid.size(), QImage::Format_ARGB32);
        grid.render(&image);
        // The third record's indicator holds no mark: only its number can darken it.
        const QRect cell = grid.CellRect(0, grid.TopDataOffset() + 2);
        int dark = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    // The zero shows that the background and lines of the cell are lighter than the limit of 100;
    // without it the next count would prove nothing. The limit of 3 is low because the size of the
    // digit depends on the font.
    EXPECT_EQ(indicatorInk(false), 0);
    EXPECT_GT(indicatorInk(true), 3);
}

TEST(DBGridIndicator, CurrentRecordMarkFollowsTheState)
{
    TPeopleTable data;
    TDBGridVo grid;
    grid.resize(400, 200);
    grid.SetDataSource(data.Source.get());
    // Renders afresh on each call and asks for Row() each time, so the cut-out is the indicator of
    // whichever row is current in that state.
    auto indicator = [&] {
        QImage image(grid.size(), QImage::Format_ARGB32);
        grid.render(&image);
        return image.copy(grid.CellRect(0, grid.Row()));
    };
    struct Case
    {
        TDataSetState State;
        TCustomDBGridVo::TIndicatorMarkVo Mark;
    } cases[] = {{dsBrowse, TCustomDBGridVo::imArrowVo},
                 {dsEdit, TCustomDBGridVo::imEditVo},
                 {dsInsert, TCustomDBGridVo::imInsertVo}};
    QList<QImage> images;
    for (const Case& c : cases) {
        if (c.State == dsEdit)
            data.Table->Edit();
        if (c.State == dsInsert)
            data.Table->Insert();
        // Mark and picture are both taken before Cancel, which ends the edit or insert so that the
        // next case starts from browsing.
        EXPECT_EQ(grid.CurrentIndicatorMark(false), c.Mark);
        images << indicator();
        data.Table->Cancel();
    }
    // All three pairs are compared, because two unequal neighbours don't rule out that the first
    // and last picture are the same.
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
    EXPECT_NE(images[0], images[2]);
}

//! Counts the check-box toggles the selection model would get.
class TCheckGrid : public TDBGridVo
{
public:
    QList<int> Toggled;
    using TDBGridVo::RowSelCheckBoxRect;

protected:
    // The inherited method is not called, so a click is only noted and no selection changes
    // between clicks.
    void ToggleDataRowSelected(int DataRow) override { Toggled << DataRow; }
};

TEST(DBGridIndicator, CheckBoxHotZoneIsTheDrawnBox)
{
    TPeopleTable data;
    // Record numbers share the indicator cell with the box and change its layout, so the hot zone
    // is checked with and without them.
    for (bool numbers : {false, true}) {
        TCheckGrid grid;
        grid.resize(400, 200);
        grid.SetIndicatorOptions(grid.IndicatorOptions() + TGridIndicatorOptionsVo{gioShowRowselCheckboxesVo});
        if (numbers)
            grid.SetOptionsVo(grid.OptionsVo() + TDBGridVoOptions{dghShowRecNo});
        grid.SetDataSource(data.Source.get());
        grid.show();
        const int row = grid.TopDataOffset() + 1;
        const QRect box = grid.RowSelCheckBoxRect(row);
        ASSERT_FALSE(box.isEmpty()) << numbers;
        // The box lies inside the indicator cell, left of the mark area.
        const QRect cell = grid.CellRect(0, row);
        EXPECT_TRUE(cell.contains(box)) << numbers;
        EXPECT_LT(box.right(), cell.right() - 8) << numbers;
        // The corners of a QRect are pixels inside it, so clicks on topLeft and bottomRight must
        // toggle. Two pixels past the left or right edge is already outside, though still close to
        // the box.
        struct Click
        {
            QPoint At;
            bool Toggles;
        } clicks[] = {{box.center(), true},
                      {box.topLeft(), true},
                      {box.bottomRight(), true},
                      {box.topLeft() - QPoint(2, 0), false},
                      {box.topRight() + QPoint(2, 0), false}};
        for (const Click& c : clicks) {
            // Cleared before each click, so the count is that of one click and not a running
            // total.
            grid.Toggled.clear();
            QTest::mouseClick(&grid, Qt::LeftButton, {}, c.At);
            EXPECT_EQ(grid.Toggled.size(), c.Toggles ? 1 : 0) << numbers << " at " << c.At.x() << "," << c.At.y();
        }
    }
}

class DBGridLoading : public DBGridFixture
{
protected:
    // Time stands still until a test calls Advance, so a fade can be checked at an exact moment
    // without waiting.
    TTestClockVo FClock{TDateTime(45000.0)};
};

// Start and finish calls are counted. Only the outermost start sets the caption, and the finish
// that brings the count back to zero begins the fade out; the caption lasts until that fade has
// ended.
TEST_F(DBGridLoading, StartsAndFinishesNest)
{
    const QString tooMany = QStringLiteral("FinishLoadingStatus occurred before StartLoadingStatus");
    // A finish without a start raises and must leave the depth at 0. A depth of -1 would make the
    // next start look like a nested one.
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { Grid->FinishLoadingStatus(); }), tooMany);
    EXPECT_EQ(Grid->LoadingStatusDepth(), 0);
    Grid->StartLoadingStatus();
    EXPECT_EQ(Grid->LoadingStatusCaption(), QStringLiteral("Loading..."));
    // This call adds to the depth, but its own caption and fade time of 0 have no effect.
    Grid->StartLoadingStatus(QStringLiteral("Other"), 0);
    EXPECT_EQ(Grid->LoadingStatusCaption(), QStringLiteral("Loading...")); // only the outermost acts
    struct Step
    {
        int Depth;
        bool Fading;
    } afterFinish[] = {{1, true}, {0, true}};
    // Lets the fade in run out first, so that a fade seen after the finishes can only be the fade
    // out.
    FClock.Advance(400);
    EXPECT_FALSE(Grid->LoadingFadeRunning());
    for (const Step& s : afterFinish) {
        Grid->FinishLoadingStatus();
        EXPECT_EQ(Grid->LoadingStatusDepth(), s.Depth);
        // The first finish ends the inner level at depth 1 and must not fade; the second reaches
        // depth 0 and does.
        EXPECT_EQ(Grid->LoadingFadeRunning(), s.Depth == 0 && s.Fading);
    }
    // Longer than the fade out. After it the grid is back in its starting state, so another finish
    // raises again.
    FClock.Advance(600);
    EXPECT_FALSE(Grid->LoadingFadeRunning());
    EXPECT_EQ(Grid->LoadingStatusCaption(), QString());
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { Grid->FinishLoadingStatus(); }), tooMany);
    EXPECT_EQ(Grid->LoadingStatusDepth(), 0);
}

TEST_F(DBGridLoading, FadeFollowsTheClockAndNeverBlocksInput)
{
    const QPoint probe(Grid->width() / 2, 5);
    // Taken before loading starts, since the dimmed colour expected later is worked out from this
    // one.
    const QRgb plain = Render().pixel(probe);
    Grid->StartLoadingStatus(QString(), 300);
    // The steps add up: 0, 150 and 310 ms of a 300 ms fade. At half time the weight is about 255 *
    // 150 / 300 = 127, within 120 to 135; at 310 ms it is held at 255 and the fade has stopped.
    struct Case
    {
        int AdvanceMs;
        int MinWeight, MaxWeight;
        bool Running;
    } cases[] = {{0, 0, 0, true}, {150, 120, 135, true}, {160, 255, 255, false}};
    for (const Case& c : cases) {
        FClock.Advance(c.AdvanceMs);
        EXPECT_EQ(Grid->LoadingFadeRunning(), c.Running) << c.AdvanceMs;
        EXPECT_GE(Grid->LoadingFadeWeight(), c.MinWeight);
        EXPECT_LE(Grid->LoadingFadeWeight(), c.MaxWeight);
    }
    // The grid shows only its dimmed picture: gray with the grid at 102 of 255 over it.
    const QRgb dimmed = Render().pixel(probe);
    // The two weights, 102 and 153, add up to 255. For a white pixel and a gray of 160 this gives
    // (255 * 102 + 160 * 153) / 255 = 198. The tolerance of 3 allows for rounding in the blend.
    const int expected = (qGray(plain) * 102 + qGray(QColor(Qt::gray).rgb()) * 153) / 255;
    EXPECT_NEAR(qGray(dimmed), expected, 3);
    // Keys reach the grid during the fade at once.
    Grid->FinishLoadingStatus(300);
    // If the fade had already ended, the key test below would say nothing about input during a
    // fade.
    ASSERT_TRUE(Grid->LoadingFadeRunning());
    QTest::keyClick(Grid.get(), Qt::Key_Down);
    // One Down key moves from record 1 to record 2 while the clock has not advanced, so the key
    // did not wait for the fade.
    EXPECT_EQ(Data->Table->RecNo(), 2);
    FClock.Advance(320);
    EXPECT_FALSE(Grid->LoadingFadeRunning());
}

//! Records the menu a context request shows instead of popping it up.
class TMenuGrid : public TDBGridVo
{
public:
    QMenu* Shown = nullptr;
    QPoint ShownAt;

protected:
    // Keeps the pointer and the position and returns at once, where a real popup would wait for
    // the user. The menu isn't owned here.
    void ShowCellPopupMenu(QMenu* Menu, QPoint Pos) override
    {
        Shown = Menu;
        ShownAt = Pos;
    }
};

class DBGridMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Grid.resize(500, 250);
        Grid.SetDataSource(Data.Source.get());
        Grid.show();
    }
    // The cast isn't checked, so it relies on the grid's columns being TColumnVo.
    TColumnVo* Column(const char* Name)
    {
        return static_cast<TColumnVo*>(Grid.FindFieldColumn(QString::fromLatin1(Name)));
    }
    // Shown is cleared first, so a null result means this request brought up no menu and not that
    // an old one was kept. sendEvent delivers before it returns, which is why Shown can be read
    // straight after it.
    QMenu* RightClick(QPoint Pos)
    {
        Grid.Shown = nullptr;
        QContextMenuEvent event(QContextMenuEvent::Mouse, Pos, Grid.mapToGlobal(Pos));
        QApplication::sendEvent(&Grid, &event);
        return Grid.Shown;
    }
    // Declared before Grid and so destroyed after it: the data source outlives the grid that uses
    // it.
    TPeopleTable Data;
    TMenuGrid Grid;
};

TEST_F(DBGridMenus, IndicatorMenuListsColumnsAndKeepsTheLastVisible)
{
    // The bar separates the levels of a multi-line title; in the menu the same caption must read
    // "Group - Name".
    Column("Name")->Title()->SetCaption(QStringLiteral("Group|Name"));
    QMenu* menu = Grid.IndicatorTitleMenu();
    // Separators have no text, so they are noted as a dash to keep their place in the comparison.
    QStringList top;
    for (QAction* a : menu->actions())
        top << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(top, QStringList({"Visible columns", "-", "Cut", "Copy", "Paste", "Delete", "Select All"}));
    QMenu* columns = menu->actions().first()->menu();
    ASSERT_NE(columns, nullptr);
    QStringList captions;
    for (QAction* a : columns->actions())
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"Id", "Group - Name", "City", "Price", "Pic"}));
    // Hiding every column through the menu leaves the last one shown.
    for (int round = 0; round < 2; ++round)
        for (QAction* a : Grid.IndicatorTitleMenu()->actions().first()->menu()->actions())
            if (a->isChecked())
                a->trigger();
    // The menu is fetched anew for the second round, which tries once more to hide what is still
    // checked. Of the five columns one must survive both rounds, or the user would be left with an
    // empty grid.
    EXPECT_EQ(Grid.VisibleColumns().Count(), 1);
    // The edit items follow the grid's edit actions.
    EXPECT_FALSE(Grid.IndicatorTitleMenu()->actions().at(3)->isEnabled());
    // Position 3 is Copy: the list above runs Visible columns, separator, Cut, Copy. The menu is
    // asked for again after the change, because its items get their state when it is fetched.
    Grid.SetEditActions({geaCopyVo});
    EXPECT_TRUE(Grid.IndicatorTitleMenu()->actions().at(3)->isEnabled());
}

// The nearest menu wins. A title uses its own menu, then that of TitleParams, then the grid's; a
// data cell uses its column's menu, then the grid's.
TEST_F(DBGridMenus, ContextMenuPrecedence)
{
    QMenu titleMenu, titleParamsMenu, columnMenu, gridMenu;
    const int nameCol = Grid.GridColOfColumn(Column("Name"));
    const int cityCol = Grid.GridColOfColumn(Column("City"));
    const QPoint nameTitle = Grid.CellRect(nameCol, 0).center();
    const QPoint cityTitle = Grid.CellRect(cityCol, 0).center();
    const QPoint nameData = Grid.CellRect(nameCol, Grid.TopDataOffset() + 1).center();
    const QPoint cityData = Grid.CellRect(cityCol, Grid.TopDataOffset() + 1).center();
    // Nothing has a menu yet, so the request must show none.
    EXPECT_EQ(RightClick(nameData), nullptr);
    Grid.SetPopupMenu(&gridMenu);
    Column("Name")->Title()->SetPopupMenu(&titleMenu);
    Column("Name")->SetPopupMenu(&columnMenu);
    struct Case
    {
        QPoint At;
        QMenu* Expected;
    } cases[] = {{nameTitle, &titleMenu}, {nameData, &columnMenu}, {cityTitle, &gridMenu}, {cityData, &gridMenu}};
    for (const Case& c : cases)
        EXPECT_EQ(RightClick(c.At), c.Expected);
    // The shared title menu comes between a title's own menu and the grid's: City, which had
    // fallen back to the grid, now gets it, while Name keeps its own.
    Grid.TitleParams()->SetPopupMenu(&titleParamsMenu);
    EXPECT_EQ(RightClick(cityTitle), &titleParamsMenu);
    EXPECT_EQ(RightClick(nameTitle), &titleMenu);
    // Built on popup: a copy in the shared menu, whose items trigger the originals.
    int clicks = 0;
    // Added before the popup is requested, because the shared menu is filled at that moment. It is
    // the single item of columnMenu, hence the size of 1 below.
    QObject::connect(columnMenu.addAction(QStringLiteral("Mine")), &QAction::triggered, [&] { ++clicks; });
    Grid.PopupMenuParams()->SetBuildMenuOnPopup(true);
    QMenu* built = RightClick(nameData);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->objectName(), QStringLiteral("DBGridVoGlobalPopupMenu"));
    ASSERT_EQ(built->actions().size(), 1);
    // The item triggered is the copy, yet the counter hangs on the original, so a count of 1
    // proves that the click was passed on exactly once.
    built->actions().first()->trigger();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DBGridMenus, KeyboardRequestOpensAtTheCurrentCellCentre)
{
    QMenu gridMenu;
    Grid.SetPopupMenu(&gridMenu);
    // Moves off the first record, so the expected cell follows the current row.
    Data.Table->Next();
    // The event's point (1, 1) lies in the grid's corner. For a keyboard request it must be
    // ignored in favour of the current cell.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1), Grid.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&Grid, &event);
    EXPECT_EQ(Grid.Shown, &gridMenu);
    EXPECT_EQ(Grid.ShownAt, Grid.CellRect(Grid.Col(), Grid.Row()).center());
}

} // namespace
} // namespace vorlane::test
