// Footers of the data grid driven through a small grid that serves them the way the data grid
// does (IDBGridFooterHostVo), over a memory table of Amount (float), Qty (integer), Name (text).
#include "dbgrid/DBGridVoFooters.h"
#include "dbgrid/DBGridVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/FormatSettings.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldTypes.h"
#include "support/TestSupport.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

using namespace vorlane;

namespace {

// A grid that is also its own footer host, so footers find their parameters and sum list through
// it. The public counters record each notification, letting tests see that a change was announced.
class TFooterGrid : public TDBGridVo, public IDBGridFooterHostVo
{
public:
    // Both objects get the grid twice, as parent and as host. The counters are declared ahead of
    // the two pointers, so they are already zero if either constructor calls back.
    TFooterGrid() : FParams(new TDBGridFooterParamsVo(this, this)), FSums(new TDBGridVoSumList(this, this)) { }
    // Qt deletes the children from a base class destructor, when this class's part of the grid is
    // gone. The sum list must let go of the host before that, or a late call would reach a
    // destroyed object.
    ~TFooterGrid() override { FSums->DetachHost(); }

    TDBGridFooterParamsVo* FooterParams() const override { return FParams; }
    TDBGridVoSumList* SumList() const override { return FSums; }
    // Read on every call, so a test can flip the flag after footers exist and see them follow.
    bool FooterToolTipsDefault() const override { return ToolTipsDefault; }
    QFont FooterGridFont() const override { return font(); }
    bool FooterGridRowLines() const override { return Options().Contains(dgRowLines); }
    bool FooterGridColLines() const override { return Options().Contains(dgColLines); }
    void FooterLayoutChanged() override { ++LayoutChanges; }
    void InvalidateFooter() override { ++Invalidations; }
    void FooterSumsChanged() override { ++SumNotices; }

    bool ToolTipsDefault = false;
    int LayoutChanges = 0;
    int Invalidations = 0;
    int SumNotices = 0;

private:
    TDBGridFooterParamsVo* FParams; // Qt child
    TDBGridVoSumList* FSums;        // Qt child
};

// Three records feed the tests: Amount is 10, 20 and null, Qty is 1, 2 and 3. Table and source are
// declared before the grid, which uses them.
class FootersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Table.FieldDefs()->Add(QStringLiteral("Amount"), ftFloat);
        Table.FieldDefs()->Add(QStringLiteral("Qty"), ftInteger);
        Table.FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 10);
        Table.CreateDataSet();
        Table.AppendRecord({Variant(10), Variant(1), Variant(QStringLiteral("a"))});
        Table.AppendRecord({Variant(20), Variant(2), Variant(QStringLiteral("b"))});
        // The null Amount separates the kinds of footer: it counts as a record but adds nothing to
        // the sum and is left out of the average.
        Table.AppendRecord({Variant::Null(), Variant(3), Variant(QStringLiteral("c"))});
        // Footers that show a field value read the current record, so the tests rely on starting
        // at the first one.
        Table.First();
        Source.SetDataSet(&Table);
        Grid = std::make_unique<TFooterGrid>();
        Grid->SetDataSource(&Source);
        // The sum list is given its dataset directly and is activated last, once the records and
        // the grid are in place.
        Grid->SumList()->SetDataSet(&Table);
        Grid->SumList()->SetActive(true);
    }
    // The grid goes while the table and the source it points to are still alive.
    void TearDown() override { Grid.reset(); }
    TColumnVo* Column(const char* Name) const
    {
        return static_cast<TColumnVo*>(Grid->FindFieldColumn(QString::fromLatin1(Name)));
    }
    // Creates a footer under the named column and sets its kind last, after the field name and
    // format that the kind works with. An empty field name leaves the footer on its column's own
    // field.
    TColumnFooterVo* Footer(const char* ColumnName, TFooterValueType Type, const char* FieldName = "",
                            const char* Format = "")
    {
        auto* F = new TColumnFooterVo(Column(ColumnName));
        F->SetFieldName(QString::fromLatin1(FieldName));
        F->SetDisplayFormat(QString::fromLatin1(Format));
        F->SetValueType(Type);
        return F;
    }

    TMemTableVo Table;
    TDataSource Source;
    std::unique_ptr<TFooterGrid> Grid;
};

// The average of Amount is 30 / 2 = 15 because the null is skipped, while the count is 3. Quoted
// parts of a format are literal text, so 3 with "0 'rows'" gives "3 rows".
TEST_F(FootersTest, FooterTexts)
{
    struct TCase
    {
        const char* Column;
        TFooterValueType Type;
        const char* FieldName;
        const char* Format;
        const char* Expected;
    } Cases[] = {
        {"Amount", fvtSum, "", "", "30"},
        {"Amount", fvtAvg, "", "", "15"},
        {"Amount", fvtCount, "", "", "3"},
        {"Amount", fvtSum, "", "#,##0.00", "30.00"},
        {"Amount", fvtCount, "", "0 'rows'", "3 rows"},
        {"Name", fvtSum, "Amount", "", "30"}, // the footer's own field
        {"Qty", fvtAvg, "", "", "2"},
        {"Name", fvtSum, "", "", "0"}, // not numeric: nothing adds up
        {"Amount", fvtFieldValue, "", "", "10"},
        {"Amount", fvtFieldValue, "", "0.0", "10.0"},
        {"Name", fvtFieldValue, "", "", "a"},
        {"Amount", fvtStaticText, "", "", "Total"},
        {"Amount", fvtNon, "", "", ""},
    };
    // Keeps the decimal separator of texts such as 30.00 independent of the machine's locale.
    const TPinnedFormatSettings Pinned(TFormatSettings::Invariant());
    for (const TCase& Case : Cases) {
        TColumnFooterVo* F = Footer(Case.Column, Case.Type, Case.FieldName, Case.Format);
        // Set for every kind on purpose: only the static text case may show it.
        F->SetValue(QStringLiteral("Total"));
        EXPECT_EQ(F->FooterText(), QString::fromLatin1(Case.Expected)) << Case.Column << " " << int(Case.Type);
        // Deleted in each round so that the check after the loop finds no sum item left.
        delete F;
    }
    EXPECT_EQ(Grid->SumList()->SumCollection()->Count(), 0) << "each footer takes its sum item along";
}

// Clearing Amount in the first record leaves 20 as the only number: the sum is 20, the average 20
// / 1, and the count is still 3 records.
TEST_F(FootersTest, FootersFollowEditsAndTheirKind)
{
    TColumnFooterVo* Sum = Footer("Amount", fvtSum);
    TColumnFooterVo* Avg = Footer("Amount", fvtAvg);
    TColumnFooterVo* Count = Footer("Amount", fvtCount);
    Table.Edit();
    Table.FieldByName(QStringLiteral("Amount"))->Clear();
    Table.Post();
    EXPECT_EQ(Sum->FooterText(), QStringLiteral("20"));
    EXPECT_EQ(Avg->FooterText(), QStringLiteral("20"));
    EXPECT_EQ(Count->FooterText(), QStringLiteral("3"));
    EXPECT_GT(Grid->SumNotices, 0);
    // A kind that needs no sum gives its item back; a new kind takes one again.
    EXPECT_EQ(Grid->SumList()->SumCollection()->Count(), 3);
    // The average footer gives up its item, taking the collection from three to two, and has no
    // sum to point to any more.
    Avg->SetValueType(fvtStaticText);
    EXPECT_EQ(Grid->SumList()->SumCollection()->Count(), 2);
    EXPECT_EQ(Avg->DBSum(), nullptr);
    // Changing from sum to count leaves the total at two, so no item of the old kind stays behind.
    Sum->SetValueType(fvtCount);
    EXPECT_EQ(Grid->SumList()->SumCollection()->Count(), 2);
    EXPECT_EQ(Sum->FooterText(), QStringLiteral("3"));
}

// Sums are held as Currency, a fixed-point type that ends near 9.22e14. The first added record
// still fits at 9.0e14 + 30; the second would bring the total to about 1.8e15 and raises EOverflow
// out of AppendRecord. The footer then shows nothing, not the last good total.
TEST_F(FootersTest, AnOverflowedSumShowsNoNumber)
{
    TColumnFooterVo* Sum = Footer("Amount", fvtSum);
    Table.AppendRecord({Variant(9.0e14)});
    EXPECT_THROW(Table.AppendRecord({Variant(9.0e14)}), EOverflow);
    EXPECT_EQ(Sum->FooterText(), QString());
}

// A row takes the footer at its index if the collection has one. Any other index, negative ones
// included, falls back to the single footer passed in.
TEST_F(FootersTest, RowsUseTheirOwnFooterElseTheSingleOne)
{
    TColumnVo* Col = Column("Amount");
    auto* Single = new TColumnFooterVo(Col);
    auto* Footers = new TColumnFootersVo(Col);
    EXPECT_EQ(Footers->ForRow(0, Single), Single);
    EXPECT_EQ(Footers->ForRow(1, Single), Single);
    TColumnFooterVo* First = Footers->Add();
    EXPECT_EQ(First->Column(), Col);
    EXPECT_EQ(Footers->ForRow(0, Single), First);
    EXPECT_EQ(Footers->ForRow(1, Single), Single);
    EXPECT_EQ(Footers->ForRow(-1, Single), Single);
}

// Colour, font and hints are looked up at the time of the call until the footer gets its own
// value, so changes to the grid made after the footer was created still reach it.
TEST_F(FootersTest, LookDefaultsComeFromTheGridUntilAssigned)
{
    TColumnFooterVo* F = Footer("Amount", fvtNon);
    Grid->FooterParams()->SetColor(clYellow);
    EXPECT_EQ(F->Color(), clYellow);
    EXPECT_EQ(F->Alignment(), taRightJustify); // the float field's
    EXPECT_EQ(F->Font(), Grid->font());
    QFont Big = Grid->font();
    Big.setPointSize(Big.pointSize() + 6);
    Grid->FooterParams()->SetFont(Big);
    EXPECT_EQ(F->Font(), Big);
    EXPECT_FALSE(F->ToolTips());
    Grid->ToolTipsDefault = true;
    EXPECT_TRUE(F->ToolTips());
    F->SetColor(clRed);
    F->SetAlignment(taCenter);
    // An assigned false has to count as a value of its own, distinct from not assigned; restoring
    // the defaults brings back the grid's true.
    F->SetToolTips(false);
    EXPECT_EQ(F->Color(), clRed);
    EXPECT_TRUE(F->IsColorStored());
    F->RestoreDefaults();
    EXPECT_EQ(F->Color(), clYellow);
    EXPECT_EQ(F->Alignment(), taRightJustify);
    EXPECT_TRUE(F->ToolTips());
    EXPECT_FALSE(F->IsColorStored());

    // A column of a grid that does not serve footers: the plain defaults.
    TDBGridVo Plain;
    Plain.SetDataSource(&Source);
    TColumnFooterVo Lone(static_cast<TColumnVo*>(Plain.FindFieldColumn(QStringLiteral("Name"))));
    // This footer lives on the stack, so it must not stay among the children of a parent that
    // could delete it.
    Lone.setParent(nullptr);
    EXPECT_EQ(Lone.Color(), clWindow);
    EXPECT_EQ(Lone.Alignment(), taLeftJustify);
    // Without a host there is no sum list to take an item from, so the kind is accepted but the
    // text stays at 0.
    Lone.SetValueType(fvtSum);
    EXPECT_EQ(Lone.DBSum(), nullptr);
    EXPECT_EQ(Lone.FooterText(), QStringLiteral("0"));
}

TEST_F(FootersTest, FooterRowHeights)
{
    TDBGridFooterParamsVo* P = Grid->FooterParams();
    const QFontMetrics GridMetrics(Grid->font());
    // Arguments are the number of footer rows, the data row height and the extra height added to
    // text.
    P->UpdateRowHeights(2, 21, 4);
    EXPECT_EQ(P->CalculatedRowHeights(), (std::vector<int>{21, 21})) << "same font as the data: data row height";
    P->SetRowHeight(5);
    P->SetRowLines(2);
    // Explicit height and lines add up: 5 pixels plus two line spacings, with the data row height
    // of 21 playing no part.
    EXPECT_EQ(P->CalcRowHeight(21, 4), 5 + 2 * GridMetrics.lineSpacing());
    // Zero in both settings returns to automatic heights.
    P->SetRowHeight(0);
    P->SetRowLines(0);
    QFont Big = Grid->font();
    // Ten pixels above the current height guarantees a font that differs from the data font, so
    // the height is measured from the text and not copied from the data row.
    Big.setPixelSize(QFontMetrics(Grid->font()).height() + 10);
    P->SetFont(Big);
    EXPECT_EQ(P->CalcRowHeight(21, 4), QFontMetrics(Big).boundingRect(QStringLiteral("Wg")).height() + 4);
    // A negative row count is treated as no rows and clears the earlier heights.
    P->UpdateRowHeights(-3, 21, 4);
    EXPECT_TRUE(P->CalculatedRowHeights().empty());
    EXPECT_GT(Grid->LayoutChanges, 0);
}

// An assigned value wins over the grid option, and resetting it makes the option count again,
// which is off by then.
TEST_F(FootersTest, LineDefaultsFollowTheGridOptions)
{
    TDBGridFooterParamsVo* P = Grid->FooterParams();
    Grid->SetOptions(Grid->Options() - TDBGridOptions{dgRowLines});
    EXPECT_FALSE(P->HorzLines());
    P->SetHorzLines(true);
    EXPECT_TRUE(P->HorzLines());
    EXPECT_TRUE(P->HorzLinesStored());
    P->ResetHorzLines();
    EXPECT_FALSE(P->HorzLines());
}

// A list without parent or host can be used alone. On a dataset in design mode it becomes active
// without hooking the dataset's events, yet its sum is still 10 + 20 = 30.
TEST_F(FootersTest, TheGridsSumListStartsInactiveAndHooksNothingAtDesignTime)
{
    TDBGridVoSumList List(nullptr);
    EXPECT_FALSE(List.Active());
    EXPECT_TRUE(List.DesignTimeWork());
    Table.SetDesigning(true, false);
    List.SetDataSet(&Table);
    List.SumCollection()->Add()->SetFieldName(QStringLiteral("Amount"));
    List.SetActive(true);
    EXPECT_FALSE(List.EventsOverloaded());
    // The memory table's results are there at design time too.
    EXPECT_EQ(List.SumCollection()->Items(0)->SumValue(), Currency(30));
    // The table belongs to the fixture, so design mode is switched off again before teardown.
    Table.SetDesigning(false, false);
}

// The side margin is 2 pixels, or 1 when flat; a 3-D footer also gives up one pixel at top and
// bottom. For the 3-D cell that is not flat this leaves x 12, y 21, width 96 and height 16.
TEST(FooterCellTest, TextRectangles)
{
    const QRect Cell(10, 20, 100, 18);
    struct TCase
    {
        bool Footer3D, Flat;
        QRect Expected;
    } Cases[] = {
        {false, false, Cell.adjusted(2, 0, -2, 0)},
        {false, true, Cell.adjusted(1, 0, -1, 0)},
        {true, false, Cell.adjusted(2, 1, -2, -1)},
        {true, true, Cell.adjusted(1, 1, -1, -1)},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(FooterCellTextRectVo(Cell, Case.Footer3D, Case.Flat), Case.Expected) << Case.Footer3D << Case.Flat;
}

TEST(FooterCellTest, PaintsBackgroundAndText)
{
    QImage Image(120, 30, QImage::Format_ARGB32);
    Image.fill(Qt::white);
    TFooterCellDrawParamsVo Params;
    Params.Text = QStringLiteral("12345");
    Params.Background = clYellow;
    Params.FontColor = clBlack;
    Params.Alignment = taRightJustify;
    Params.Footer3D = true;
    {
        // The inner block ends the painter before the pixels are read.
        QPainter Painter(&Image);
        DrawFooterCellVo(Painter, QRect(0, 0, 120, 30), Params);
    }
    EXPECT_EQ(Image.pixelColor(0, 0), QColor(Qt::white)) << "3-D footers keep the frame pixel";
    EXPECT_EQ(Image.pixelColor(2, 15), QColor(Qt::yellow));
    // The start values lie outside the image on opposite sides, so the first dark pixel replaces
    // both and -1 on the right means none was found.
    int LeftDark = 120, RightDark = -1;
    // Yellow has a grey value of about 215 and white 255, so the limit of 100 picks out the black
    // text alone.
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 30; ++y)
            if (qGray(Image.pixel(x, y)) < 100) {
                LeftDark = std::min(LeftDark, x);
                RightDark = std::max(RightDark, x);
            }
    // Must stop the test here: with no text drawn, the start values 120 and -1 would satisfy both
    // checks below.
    ASSERT_GE(RightDark, 0) << "text drawn";
    EXPECT_GT(LeftDark, 60) << "right-aligned";
    // The last column is 119, and a margin of 2 leaves 117 as the last one text may touch.
    EXPECT_LE(RightDark, 117) << "inside the margin";
}

} // namespace
