// Selection (rows picked in the label column, a rectangle of values, everything), its text
// for the clipboard, and printing the card through the preview's page recorder.
#include "VertGridTestSupport.h"

#include "print/PrintTestSupport.h"
#include "vertgrid/PrintDBVertGridsVo.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace vorlane::test {
namespace {

using VertGridSelection = VertGridFixture;

TEST_F(VertGridSelection, RowsRectangleAndAllGiveTheirText)
{
    TDBVertGridSelectionVo* selection = Grid->Selection();
    // Age is picked before Id on purpose, to show that the text follows the order of the card and
    // not the order of picking.
    selection->SelectRow(Row("Age"));
    selection->SelectRow(Row("Id"));
    EXPECT_EQ(selection->SelectionType(), vgstRowsVo);
    EXPECT_TRUE(selection->IsCellSelected(Grid->LabelCol(), Grid->GridRowOfFieldRow(Row("Age"))));
    EXPECT_EQ(Grid->SelectionText(), QStringLiteral("Id\t1\nAge\t30")) << "in card order";
    // Toggling a picked row releases it. When the last one goes, the selection type falls back to
    // none and does not stay at rows with an empty set.
    selection->ToggleRow(Row("Id"));
    selection->ToggleRow(Row("Age"));
    EXPECT_EQ(selection->SelectionType(), vgstNonVo);

    // The corners are given bottom row first, yet the text still runs from top to bottom. It
    // carries no labels and no tabs, unlike the text of picked rows.
    selection->SetRectangle(2, 0);
    EXPECT_EQ(selection->SelectionType(), vgstRectangleVo);
    EXPECT_FALSE(selection->IsCellSelected(Grid->LabelCol(), 1)) << "a rectangle holds values only";
    EXPECT_EQ(Grid->SelectionText(), QStringLiteral("1\nAnn\n30"));
    selection->Clear();
    // -1 stands for no row, so a later selection does not start from an old anchor.
    EXPECT_EQ(selection->AnchorRowIndex(), -1);
    EXPECT_EQ(selection->ShipRowIndex(), -1);

    QTest::keyClick(Grid.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection->SelectionType(), vgstAllVo);
    QTest::keyClick(Grid.get(), Qt::Key_C, Qt::ControlModifier);
    // Only the first two lines are compared; with everything selected each line is label, tab,
    // value, as for picked rows.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Id\t1\nName\tAnn\n")));
}

TEST_F(VertGridSelection, ShiftExtendsFromTheAnchorAndPlainMovesClear)
{
    Grid->SetOptions(Grid->Options() - TDBVHGridOptions{dgvhAlwaysShowEditor});
    // Row 0 is current at the start and becomes the anchor. Two steps down with Shift stretch the
    // rectangle from row 0 to row 2.
    QTest::keyClick(Grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(Grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    TDBVertGridSelectionVo* selection = Grid->Selection();
    EXPECT_EQ(selection->SelectionType(), vgstRectangleVo);
    EXPECT_EQ(selection->RectTop(), 0);
    EXPECT_EQ(selection->RectBottom(), 2);
    QTest::keyClick(Grid.get(), Qt::Key_Down);
    EXPECT_EQ(selection->SelectionType(), vgstNonVo) << "dgvhClearSelectionVo";
}

TEST(VertGridPrint, APrintedCardHasTheLabelsAndValuesOnThePage)
{
    // The data is declared before the grid, so the grid is destroyed first, while its data source
    // still exists.
    TPeopleCard data;
    TDBVertGridVo grid;
    grid.resize(320, 400);
    grid.SetDataSource(&data.Source);
    TPrinterPreview printer;
    grid.PrintService()->PrintTo(&printer);
    const std::vector<TSpyPage> pages = PlayedPages(printer);
    // The checks below index the first page, so the test has to stop here if there is none.
    ASSERT_EQ(pages.size(), 1u);
    for (const char* text : {"Name", "Ann", "Age", "30", "Notes", "note"})
        EXPECT_NE(pages[0].Find(QString::fromLatin1(text)), nullptr) << text;
    // Find gives a pointer to a text on the recorded page, or null when the page does not hold it.
    // The pointers stay good as long as pages does.
    const TSpyText* label = pages[0].Find(QStringLiteral("Name"));
    const TSpyText* value = pages[0].Find(QStringLiteral("Ann"));
    ASSERT_TRUE(label && value);
    EXPECT_LT(label->Pos.x(), value->Pos.x()) << "the label column before the data column";
    // One unit of difference is allowed, since label and value are placed separately.
    EXPECT_NEAR(label->Pos.y(), value->Pos.y(), 1) << "on one row";

    // A print service made on its own has no grid; printing must then raise the message below
    // instead of using a null grid.
    TDBVertGridPrintServiceVo orphan;
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { orphan.PrintTo(&printer); }),
              QStringLiteral("TPrintDBVertGridVo.Grid property is not assigned"));
}

} // namespace
} // namespace vorlane::test
