// The data grid's indicator and cell areas: record-number labels and what the indicator column
// paints, where a cell lies, and the nesting loading status with its fade on the library clock.
#include "DBGridTestSupport.h"

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"

#include <QTest>

namespace vorlane::test {
namespace {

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
        EXPECT_EQ(got.join(QLatin1Char(' ')), QString::fromUtf8(c.Labels)) << "step " << c.Step;
    }
}

//! Footer and filter rows on demand, for the area types.
class TAreaGrid : public TDBGridVo
{
public:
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
    ASSERT_EQ(grid.TopDataOffset(), 2);
    const int footerStart = grid.RowCount() - 2;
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
        int areaRow = -1, areaCol = -1;
        EXPECT_EQ(grid.GetCellAreaType(c.Col, c.Row, areaRow, areaCol), c.Type) << c.Col << "," << c.Row;
        EXPECT_EQ(areaCol, c.AreaCol);
        EXPECT_EQ(areaRow, c.AreaRow);
    }
    // A row the layout put before the data that is neither title nor filter row.
    grid.SubTitles = 0;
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
    EXPECT_EQ(indicatorInk(false), 0);
    EXPECT_GT(indicatorInk(true), 3);
}

class DBGridLoading : public DBGridFixture
{
protected:
    TTestClockVo FClock{TDateTime(45000.0)};
};

TEST_F(DBGridLoading, StartsAndFinishesNest)
{
    const QString tooMany = QStringLiteral("FinishLoadingStatus occurred before StartLoadingStatus");
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { Grid->FinishLoadingStatus(); }), tooMany);
    EXPECT_EQ(Grid->LoadingStatusDepth(), 0);
    Grid->StartLoadingStatus();
    EXPECT_EQ(Grid->LoadingStatusCaption(), QStringLiteral("Loading..."));
    Grid->StartLoadingStatus(QStringLiteral("Other"), 0);
    EXPECT_EQ(Grid->LoadingStatusCaption(), QStringLiteral("Loading...")); // only the outermost acts
    struct Step
    {
        int Depth;
        bool Fading;
    } afterFinish[] = {{1, true}, {0, true}};
    FClock.Advance(400);
    EXPECT_FALSE(Grid->LoadingFadeRunning());
    for (const Step& s : afterFinish) {
        Grid->FinishLoadingStatus();
        EXPECT_EQ(Grid->LoadingStatusDepth(), s.Depth);
        EXPECT_EQ(Grid->LoadingFadeRunning(), s.Depth == 0 && s.Fading);
    }
    FClock.Advance(600);
    EXPECT_FALSE(Grid->LoadingFadeRunning());
    EXPECT_EQ(Grid->LoadingStatusCaption(), QString());
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { Grid->FinishLoadingStatus(); }), tooMany);
    EXPECT_EQ(Grid->LoadingStatusDepth(), 0);
}

TEST_F(DBGridLoading, FadeFollowsTheClockAndNeverBlocksInput)
{
    const QPoint probe(Grid->width() / 2, 5);
    const QRgb plain = Render().pixel(probe);
    Grid->StartLoadingStatus(QString(), 300);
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
    const int expected = (qGray(plain) * 102 + qGray(QColor(Qt::gray).rgb()) * 153) / 255;
    EXPECT_NEAR(qGray(dimmed), expected, 3);
    // Keys reach the grid during the fade at once.
    Grid->FinishLoadingStatus(300);
    ASSERT_TRUE(Grid->LoadingFadeRunning());
    QTest::keyClick(Grid.get(), Qt::Key_Down);
    EXPECT_EQ(Data->Table->RecNo(), 2);
    FClock.Advance(320);
    EXPECT_FALSE(Grid->LoadingFadeRunning());
}

} // namespace
} // namespace vorlane::test
