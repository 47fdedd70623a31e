// The card's rows and their layout: one row per field in field order, the label and data
// columns, heights (the "Wg" default, explicit rules, pictures and wrapped texts fitted to the
// data, the cap), and the caption order of the rows.
#include "VertGridTestSupport.h"

#include "common/VorlaneVCL.h"

#include <QTest>

namespace vorlane::test {
namespace {

using VertGridLayout = VertGridFixture;

TEST_F(VertGridLayout, ShowsOneRowPerFieldBesideItsLabel)
{
    EXPECT_EQ(Card(), QStringList({"Id", "Name", "Age", "Notes", "Flag", "Pic", "Joined", "Key"}));
    EXPECT_EQ(Grid->LabelCol(), 0);
    EXPECT_EQ(Grid->DataCol(), 1);
    EXPECT_EQ(Grid->ColWidths(0), 64);
    EXPECT_EQ(Grid->CellText(Grid->DataCol(), 1), QStringLiteral("Ann"));
    EXPECT_EQ(Grid->CellText(Grid->LabelCol(), 1), QStringLiteral("Name"));
    Data.Table.Next();
    EXPECT_EQ(Grid->CellText(Grid->DataCol(), 1), QStringLiteral("Bob")) << "the card follows the record";
    EXPECT_EQ(Grid->Row(), 0) << "moving the record keeps the current row";

    // Without the label column LabelCol() becomes -1 and DataCol() shifts from 1 to 0. Code that
    // addresses cells should therefore ask for both instead of using fixed numbers.
    Grid->SetOptions(Grid->Options() - TDBVHGridOptions{dgvhLabelCol});
    EXPECT_EQ(Grid->LabelCol(), -1);
    EXPECT_EQ(Grid->DataCol(), 0);
    EXPECT_EQ(Grid->ColCount(), 1);
}

// Text still in the editor must be written to the row being left before the editor turns to the
// new row. Otherwise "Anna" would be lost or end up in Age.
TEST_F(VertGridLayout, MovingBetweenRowsLeavesTheRecordAndWritesTheLeftRowsText)
{
    Grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    Grid->SetCurrentFieldRow(Row("Name"));
    EXPECT_EQ(Grid->CurrentFieldRow(), Row("Name"));
    EXPECT_EQ(Grid->SelectedField(), Data.Table.FieldByName("Name"));
    Grid->ShowInplaceEditor();
    ASSERT_TRUE(Grid->InplaceEditorVisible());
    // Typing goes to the inner widget of the editor, since that is the one that holds the text and
    // the caret.
    QWidget* core = Grid->InplaceEditor()->EditCoreControl()->Widget();
    // End drops any selection and puts the caret after "Ann", so the typed "a" makes "Anna" and
    // does not replace the value.
    QTest::keyClick(core, Qt::Key_End);
    QTest::keyClicks(core, QStringLiteral("a"));
    Grid->SetCurrentFieldRow(Row("Age"));
    // The value has reached the field, but the record is not posted yet: leaving a row is not
    // leaving the record.
    EXPECT_EQ(Data.Table.State(), dsEdit);
    EXPECT_EQ(Data.Table.FieldByName("Name")->AsString(), QStringLiteral("Anna"));
    EXPECT_EQ(Data.Table.FieldByName("Age")->AsString(), QStringLiteral("30")) << "the text went to its own row";
    EXPECT_EQ(Data.Table.FieldByName("Id")->AsInteger(), 1);
}

TEST_F(VertGridLayout, DefaultRowHeightIsOneLineOfWgWithTheExtras)
{
    // The text is measured with the row's own font, so the expected heights hold whatever font the
    // machine offers.
    const int wg = GetTextExtentVo(Row("Id")->Font(), QStringLiteral("Wg")).Size.height();
    struct Case
    {
        bool Flat;
        bool RowLines;
        int Extra;
    };
    // From 5 extra pixels with row lines and not flat, the flat look takes off 2, leaving 3, and
    // dropping the row lines takes off 1, leaving 4.
    for (const Case& c : {Case{false, true, 2 + 2 + 1}, Case{true, true, 2 + 1}, Case{false, false, 2 + 2}}) {
        Grid->SetFlat(c.Flat);
        TDBVHGridOptions options = Grid->Options();
        // Only the local copy of the options changes here; the grid follows with SetOptions.
        c.RowLines ? options.Include(dgvhRowLines) : options.Exclude(dgvhRowLines);
        Grid->SetOptions(options);
        EXPECT_EQ(Grid->RowHeights(Grid->GridRowOfFieldRow(Row("Id"))), wg + c.Extra)
            << "flat " << c.Flat << " row lines " << c.RowLines;
    }
}

// A rule adds a fixed number of pixels to a number of text lines. As soon as a row has its own
// rule, that one replaces the data column's rule and is not added to it: the result is 7 plus one
// line, not 7 plus three.
TEST_F(VertGridLayout, ExplicitHeightRulesWinOverTheText)
{
    const int line = GetFontHeightVo(Row("Id")->Font(), false);
    Grid->DataColParams()->SetRowLines(2);
    EXPECT_EQ(Grid->CalcRowHeight(Row("Id")), 2 * line) << "the data column's rule";
    Row("Id")->SetRowHeight(7);
    Row("Id")->SetRowLines(1);
    EXPECT_EQ(Grid->CalcRowHeight(Row("Id")), 7 + line) << "the row's own rule";
    // The laid out height must agree with the calculated one, so setting a rule also has to
    // refresh the layout.
    EXPECT_EQ(Grid->RowHeights(Grid->GridRowOfFieldRow(Row("Id"))), 7 + line);
}

TEST_F(VertGridLayout, APictureFitsItsRowHeightScaledToTheDataColumn)
{
    Grid->DataColParams()->SetColWidth(200);
    Row("Pic")->SetFitRowHeightToData(true);
    struct Case
    {
        int Width, Height, Expected;
    };
    // 400x300 is too wide for the 200 pixel column and is halved, so the row becomes 300 * 200 /
    // 400 = 150 high. 100x60 already fits and is not enlarged, so it stays at 60.
    for (const Case& c : {Case{400, 300, 150}, Case{100, 60, 60}}) {
        Data.SetPicture(c.Width, c.Height);
        EXPECT_EQ(Grid->RowHeights(Grid->GridRowOfFieldRow(Row("Pic"))), c.Expected) << c.Width << "x" << c.Height;
    }
    // The 100x60 picture is still loaded and would need 60 pixels; the limit of 40 wins.
    Grid->DataColParams()->SetMaxRowHeight(40);
    EXPECT_EQ(Grid->CalcRowHeight(Row("Pic")), 40) << "capped";
    Data.Table.Next(); // no picture: the preset
    EXPECT_EQ(Grid->CalcRowHeight(Row("Pic")), Grid->PresetRowHeight(Row("Pic")));
}

TEST_F(VertGridLayout, AWrappedTextFitsItsRowAndFollowsTheRecord)
{
    Grid->DataColParams()->SetColWidth(60);
    Row("Notes")->SetFitRowHeightToData(true);
    const int r = Grid->GridRowOfFieldRow(Row("Notes"));
    // Taken while the field still holds its short text, as the measure for the wrapped height
    // below.
    const int oneLine = Grid->RowHeights(r);
    Data.Table.Edit();
    Data.Table.FieldByName("Notes")->SetAsString(QStringLiteral("one two three four five six seven eight"));
    Data.Table.Post();
    // Where the text breaks depends on the font, so this is only a lower bound: with a line row of
    // 20 pixels the new height must be above 30.
    EXPECT_GT(Grid->RowHeights(r), 2 * oneLine - 10) << "several lines";
    Data.Table.Next();
    EXPECT_EQ(Grid->RowHeights(r), Grid->PresetRowHeight(Row("Notes"))) << "an empty text keeps the preset";
}

TEST_F(VertGridLayout, SortingByCaptionAndBackRestoresTheNaturalOrder)
{
    const QStringList natural = Card();
    // The first pass sorts the rows the grid makes by itself, the second sorts rows stored by
    // AddAllRows. Both must find their way back to the order kept in natural.
    for (bool customized : {false, true}) {
        if (customized)
            Grid->Rows()->AddAllRows(true);
        Grid->SetRowsSortOrder(vgsoByFieldRowCaptionDescVo);
        EXPECT_EQ(Card(), QStringList({"Pic", "Notes", "Name", "Key", "Joined", "Id", "Flag", "Age"}));
        Grid->SetRowsSortOrder(vgsoByFieldRowCaptionAscVo);
        EXPECT_EQ(Card().first(), QStringLiteral("Age"));
        Grid->SetRowsSortOrder(vgsoByFieldRowIndexVo);
        EXPECT_EQ(Card(), natural) << "customized " << customized;
    }
}

// The argument says whether the present rows are removed first: true leaves 8 rows, one per field,
// while the following call with false adds 8 more and gives 16.
TEST_F(VertGridLayout, AddAllRowsMakesStoredRowsAndClearsWithoutADataset)
{
    Grid->Rows()->AddAllRows(true);
    EXPECT_EQ(Grid->Rows()->State(), csCustomized);
    EXPECT_EQ(Grid->Rows()->Count(), 8);
    Grid->Rows()->AddAllRows(false);
    EXPECT_EQ(Grid->Rows()->Count(), 16);
    // Without a dataset there are no fields to make rows from, but the removal asked for by true
    // still takes place.
    Grid->SetDataSource(nullptr);
    Grid->Rows()->AddAllRows(true);
    ASSERT_EQ(Grid->Rows()->Count(), 1) << "the stored rows went; the grid keeps one empty row";
    EXPECT_FALSE(Grid->Rows()->Items(0)->Stored());
    EXPECT_EQ(Grid->CardRowCount(), 1);
}

TEST_F(VertGridLayout, DrawsLabelsInTheLabelColourAndValuesInTheDataColour)
{
    Grid->LabelColParams()->SetColor(clYellow);
    Grid->DataColParams()->SetColor(clAqua);
    Grid->SetOptions(Grid->Options() - TDBVHGridOptions{dgvhAlwaysShowEditor});
    // The current row may be painted differently, so it is moved to the last row and the first one
    // shows its plain colours.
    Grid->SetCurrentFieldRow(Row("Key"));
    const QImage image = Grid->grab().toImage();
    const QRect label = Grid->CellRect(0, 0);
    const QRect value = Grid->CellRect(1, 0);
    // The pixels are taken a few steps inside the lower corners of the cells, clear of the cell
    // edges and of the text. clAqua and Qt::cyan are the same colour.
    EXPECT_EQ(image.pixelColor(label.left() + 2, label.bottom() - 2), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(value.right() - 3, value.bottom() - 2), QColor(Qt::cyan));
}

} // namespace
} // namespace vorlane::test
