// The merged-cell spread grid: cell objects made on demand and kept across count changes, merge
// rules and their errors, hit tests and rectangles of merges, structure changes that cut merges,
// and a merge painted as one cell.
#include "editors/SpreadGridsVo.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace vorlane;

namespace {

//! Borderless with 5 × 5 cells of 40 × 20 (one fixed column and row); counts the paint calls.
class TTestSpreadGridVo : public TCustomSpreadGridVo
{
public:
    TTestSpreadGridVo()
    {
        SetBorderStyle(bsNoneVo);
        SetDefaultColWidth(40);
        SetDefaultRowHeight(20);
        for (int I = 0; I < ColCount(); ++I)
            SetColWidths(I, 40);
        for (int I = 0; I < RowCount(); ++I)
            SetRowHeights(I, 20);
        SetColCount(5);
        SetRowCount(5);
        resize(200, 60);
    }
    std::vector<std::pair<TGridCoord, QRect>> Painted;

protected:
    void DrawSpreadCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override
    {
        Painted.push_back({{ACol, ARow}, ARect});
        TCustomSpreadGridVo::DrawSpreadCell(p, ACol, ARow, ARect, AState);
    }
};

QString MergeError(TCustomSpreadGridVo& Grid, TGridRect R)
{
    return ErrorMessageOf<Exception>([&] { Grid.MergeCells(R); });
}

} // namespace

TEST(SpreadGrid, CellsAreMadeOnDemandAndKeptWhileTheyFit)
{
    TTestSpreadGridVo Grid;
    EXPECT_EQ(Grid.FindCell(2, 2), nullptr);
    TSpreadGridCellVo* Cell = Grid.Cell(2, 2);
    Cell->SetText(QStringLiteral("kept"));
    Grid.Cell(4, 4)->SetValue(Variant(7));
    EXPECT_EQ(Grid.FindCell(2, 2), Cell);
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { Grid.Cell(5, 1); }),
              QStringLiteral("TCustomSpreadGridVo.Cell: cell (5, 1) is outside the grid"));
    Grid.SetColCount(4);
    EXPECT_EQ(Grid.FindCell(2, 2), Cell);
    EXPECT_EQ(Grid.FindCell(4, 4), nullptr);
    Grid.SetColCount(6);
    EXPECT_EQ(Grid.FindCell(4, 4), nullptr);
    EXPECT_EQ(Grid.Cell(2, 2)->Text(), QStringLiteral("kept"));
    Grid.ClearCells();
    EXPECT_EQ(Grid.FindCell(2, 2), nullptr);
}

TEST(SpreadGrid, MergesStayInsideOneZoneAndReplaceWhatTheyMeet)
{
    TTestSpreadGridVo Grid;
    const QString Refused = QStringLiteral(
        "TCustomSpreadGridVo.MergeCells: cells (%1, %2) - (%3, %4) are not one range "
        "of one zone of the grid");
    struct Case
    {
        TGridRect Range;
        bool Valid;
    } const Cases[] = {
        {{1, 1, 2, 2}, true},  {{3, 1, 2, 1}, false}, // inverted
        {{3, 3, 5, 3}, false},                        // past the last column
        {{0, 1, 1, 1}, false},                        // fixed and rolling columns
        {{0, 1, 0, 3}, true},                         // down the fixed column
    };
    for (const Case& C : Cases) {
        const TGridRect R = C.Range;
        EXPECT_EQ(MergeError(Grid, R),
                  C.Valid ? QStringLiteral("<no error>") : Refused.arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom));
    }
    EXPECT_EQ(Grid.MergeCount(), 2);
    EXPECT_EQ(Grid.MasterCoord(2, 2), (TGridCoord{1, 1}));
    EXPECT_EQ(Grid.MergedRange(0, 2), (TGridRect{0, 1, 0, 3}));
    EXPECT_TRUE(Grid.Cell(2, 1)->Merged());
    EXPECT_FALSE(Grid.Cell(2, 1)->IsMaster());
    // A new merge undoes the one it overlaps; a single cell only undoes.
    Grid.MergeCells({2, 2, 3, 3});
    EXPECT_EQ(Grid.MergeCount(), 2);
    EXPECT_EQ(Grid.MergedRange(1, 1), (TGridRect{1, 1, 1, 1}));
    EXPECT_EQ(Grid.MasterCoord(3, 3), (TGridCoord{2, 2}));
    Grid.MergeCells({3, 3, 3, 3});
    EXPECT_EQ(Grid.MergeCount(), 1);
    Grid.UnmergeAll();
    EXPECT_EQ(Grid.MergeCount(), 0);
    EXPECT_FALSE(Grid.Cell(0, 2)->Merged());
}

TEST(SpreadGrid, StructureChangesCutTheMergesTheyTouch)
{
    TTestSpreadGridVo Grid;
    Grid.MergeCells({1, 1, 2, 1});
    Grid.MergeCells({3, 3, 4, 4});
    Grid.Cell(4, 1)->SetText(QStringLiteral("moves"));
    // Moving column 4 before column 3 cuts the merge over columns 3..4 and takes the cell along.
    Grid.HorzAxis()->MoveCel(4, 3);
    EXPECT_EQ(Grid.MergeCount(), 1);
    EXPECT_EQ(Grid.FindCell(3, 1)->Text(), QStringLiteral("moves"));
    EXPECT_EQ(Grid.MasterCoord(2, 1), (TGridCoord{1, 1}));
    // Fewer rows than a merge needs: it goes; one fixed column more makes a merge cross zones.
    Grid.MergeCells({3, 2, 4, 4});
    Grid.SetRowCount(4);
    EXPECT_EQ(Grid.MergedRange(3, 3), (TGridRect{3, 3, 3, 3}));
    Grid.SetFixedColCount(2);
    EXPECT_EQ(Grid.MergeCount(), 0);
}

TEST(SpreadGrid, AMergeIsHitAndPaintedAsOneCell)
{
    TTestSpreadGridVo Grid;
    Grid.MergeCells({1, 1, 3, 1}); // x 40..159, y 20..39
    EXPECT_EQ(Grid.MergedMouseCoord(130, 30), (TGridCoord{1, 1}));
    EXPECT_EQ(Grid.MergedMouseCoord(170, 30), (TGridCoord{4, 1}));
    EXPECT_EQ(Grid.MergedCellRect(2, 1), QRect(40, 20, 120, 20));
    QImage Image(Grid.size(), QImage::Format_ARGB32);
    Image.fill(Qt::white);
    Grid.render(&Image);
    int Pieces = 0;
    for (const auto& [Cell, Rect] : Grid.Painted)
        if (Cell == TGridCoord{1, 1}) {
            ++Pieces;
            EXPECT_EQ(Rect, QRect(40, 20, 120, 20));
        }
    EXPECT_EQ(Pieces, 3); // each visible piece paints the whole merge, clipped to itself
    // No line between the pieces, while the row below keeps its cell lines.
    EXPECT_EQ(Image.pixelColor(79, 25), Image.pixelColor(60, 25));
    EXPECT_NE(Image.pixelColor(79, 45), Image.pixelColor(60, 45));
    // Scrolled by a row, the rectangle of a merge further down starts above the rolling area.
    Grid.MergeCells({1, 2, 1, 4});
    Grid.SetTopPos(20);
    EXPECT_EQ(Grid.MergedCellRect(1, 3), QRect(40, 20, 40, 60));
    Grid.SetTopPos(40);
    EXPECT_EQ(Grid.MergedCellRect(1, 4).top(), 0);
}
