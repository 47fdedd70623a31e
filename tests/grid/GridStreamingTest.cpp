/*
 * A grid through the component stream: "ColWidths" and "RowHeights" alone, a bad list that is
 * refused without touching the grid, a grid inside a streamed form read back in both stream
 * forms, into a new form and into an existing one (restored when the read fails), and the
 * published settings (options, counts, scroll bars, colours, selection drawing, background,
 * strips) written only where they differ from their defaults and read back equal.
 */
#include "grid/GridToolCtrlsVo.h"
#include "grid/GridsVo.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/streaming/ComponentStreaming.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"
#include "support/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

using namespace vorlane;

namespace vorlane::test {

//! A form that holds grids, as a showcase frame does.
class TGridStreamFormVo : public QWidget
{
    Q_OBJECT

public:
    explicit TGridStreamFormVo(QWidget* parent = nullptr) : QWidget(parent) { }
};

//! A grid that remembers what it had when the reader said it was loaded.
class TLoadedGridVo : public TCustomGridVo
{
    Q_OBJECT

public:
    using TCustomGridVo::TCustomGridVo;
    int LoadedCount = 0;
    // Remains -1 until the reader reports the grid as loaded.
    int WidthAtLoaded = -1;

    // Notes the last column's width at the moment of the call. If the call came before the widths
    // were read, the note would not show the streamed width.
    void StreamLoaded() override
    {
        ++LoadedCount;
        WidthAtLoaded = ColWidths(ColCount() - 1);
    }
};

} // namespace vorlane::test

using namespace vorlane::test;

namespace {

TEST(GridStreaming, CellExtentsRoundTrip)
{
    TCustomGridVo source;
    source.SetColCount(4);
    source.SetColWidths(0, 12);
    source.SetColWidths(3, 77);
    source.SetRowHeights(2, 31);
    TMemoryStream stream;
    {
        TWriter writer(&stream);
        // Writes just the two named lists, without an object around them, so the test can read
        // them back piece by piece.
        source.DefineProperties(&writer);
        // The writer buffers its output; the bytes have to be in the stream before it is rewound
        // and read.
        writer.FlushBuffer();
    }
    stream.SetPosition(0);
    TCustomGridVo target;
    // The column count is not part of these two properties, so the target must have room for the
    // four widths beforehand.
    target.SetColCount(4);
    TReader reader(&stream);
    // The name stands before its value in the stream and has to be taken off first. The reads must
    // follow the order of writing.
    EXPECT_EQ(reader.ReadStr(), "ColWidths");
    target.ReadColWidths(reader);
    EXPECT_EQ(reader.ReadStr(), "RowHeights");
    target.ReadRowHeights(reader);
    EXPECT_EQ(target.HorzAxis()->CelLensVector(0, 4), (std::vector<int>{12, 50, 50, 77}));
    EXPECT_EQ(target.RowHeights(2), 31);
}

TEST(GridStreaming, TooManyValuesAreRefused)
{
    TCustomGridVo source;
    source.SetColCount(8);
    source.SetColWidths(1, 5);
    TMemoryStream stream;
    {
        TWriter writer(&stream);
        // Writes the value alone, so the reader below goes straight to the list without a
        // ReadStr().
        source.WriteColWidths(writer);
        writer.FlushBuffer();
    }
    stream.SetPosition(0);
    TCustomGridVo target; // six columns
    TReader reader(&stream);
    EXPECT_THROW(target.ReadColWidths(reader), EReadError);
    // The stream holds 5 for this column. The old 50 shows that nothing of the refused list was
    // applied, not even the part that fits.
    EXPECT_EQ(target.ColWidths(1), 50);
}

class GridInForm : public ::testing::Test
{
protected:
    // The reader creates objects from the class names in the stream, so the classes must be
    // registered before the first read; once for the whole suite is enough.
    static void SetUpTestSuite() { RegisterClasses<TGridStreamFormVo, TLoadedGridVo, TCustomListboxVo>(); }

    // Changes the first and the last column and row and leaves those between at 50 and 20, so a
    // list that is shifted or cut short shows up in ExpectExtents.
    void SetUp() override
    {
        source.setObjectName("Form1");
        // The form is the parent and deletes the grid.
        auto* grid = new TLoadedGridVo(&source);
        grid->setObjectName("Grid1");
        grid->SetColCount(5);
        grid->SetRowCount(40);
        grid->SetColWidths(0, 11);
        grid->SetColWidths(4, 99);
        grid->SetRowHeights(0, 30);
        grid->SetRowHeights(39, 7);
    }
    static void ExpectExtents(const TLoadedGridVo* grid)
    {
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->ColCount(), 5);
        EXPECT_EQ(grid->RowCount(), 40);
        EXPECT_EQ(grid->HorzAxis()->CelLensVector(0, 5), (std::vector<int>{11, 50, 50, 50, 99}));
        EXPECT_EQ(grid->RowHeights(0), 30);
        EXPECT_EQ(grid->RowHeights(1), 20);
        EXPECT_EQ(grid->RowHeights(39), 7);
        // Exactly one call per read: neither skipped nor repeated.
        EXPECT_EQ(grid->LoadedCount, 1);
        EXPECT_EQ(grid->WidthAtLoaded, 99); // every property was read before
    }

    TGridStreamFormVo source;
};

TEST_F(GridInForm, ReadsBackInBothFormsIntoANewForm)
{
    const QByteArray binary = ComponentToBytes(&source);
    const QString text = ComponentToString(&source);
    EXPECT_TRUE(text.contains("ColWidths = (")) << text.toStdString();
    // With no target given, the reader builds a new form that the caller owns. Both forms exist
    // before the loop starts, and each is handed to the unique_ptr in its turn.
    for (QObject* read : {BytesToComponent(binary, nullptr), StringToComponent(text, nullptr)}) {
        std::unique_ptr<QObject> form(read);
        ASSERT_NE(qobject_cast<TGridStreamFormVo*>(form.get()), nullptr);
        ExpectExtents(form->findChild<TLoadedGridVo*>("Grid1"));
    }
}

TEST_F(GridInForm, ReadsIntoTheExistingGridAndRestoresItAfterABadRead)
{
    const QByteArray binary = ComponentToBytes(&source);
    TGridStreamFormVo target;
    target.setObjectName("Form1");
    auto* grid = new TLoadedGridVo(&target);
    grid->setObjectName("Grid1");
    // Begins with fewer columns than the stream has, so the read must enlarge the grid before it
    // can apply the five widths.
    grid->SetColCount(3);
    grid->SetColWidths(2, 33);
    BytesToComponent(binary, &target);
    // The stream's Grid1 has to be matched with the existing grid by name. A second grid would
    // mean that the reader had created one beside it.
    ASSERT_EQ(target.findChildren<TLoadedGridVo*>().size(), 1);
    ExpectExtents(grid);

    // More widths than columns: the read fails and the grid gets its old extents back.
    grid->SetColCount(3);
    grid->SetColWidths(2, 33);
    const std::vector<int> before = grid->HorzAxis()->CelLensVector(0, 3);
    // The count of 2 is valid and comes before the list of three widths that fails, so the restore
    // has to take back a change that was already made.
    const QString bad = "object Form1: TGridStreamFormVo\n"
                        "  object Grid1: TLoadedGridVo\n"
                        "    ColCount = 2\n"
                        "    ColWidths = (\n"
                        "      10\n"
                        "      20\n"
                        "      30)\n"
                        "  end\n"
                        "end\n";
    // Written out instead of using EXPECT_THROW because the message is checked as well.
    try {
        StringToComponent(bad, &target);
        ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.Message().contains("ColWidths has 3 values for 2 cells")) << e.Message().toStdString();
    }
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->HorzAxis()->CelLensVector(0, 3), before);
    EXPECT_EQ(grid->RowHeights(39), 7);
    // Still the one call from the good read: a read that fails must not report the grid as loaded.
    EXPECT_EQ(grid->LoadedCount, 1);
}

//! Changes every kind of published setting of a grid away from its default.
void ChangeSettings(TCustomGridVo* grid)
{
    grid->SetBorderStyle(bsNoneVo);
    grid->SetColor(clInfoBk);
    grid->SetDefaultColWidth(64);
    grid->SetFixedColCount(2);
    // Enlarges the grid after the default width became 64, so the new column 8 has that width; the
    // read-back test checks it.
    grid->SetColCount(9);
    grid->SetContraRowCount(1);
    grid->SetGridLineWidth(2);
    // Works on a copy of the options, which takes effect only through SetOptions. One option is
    // removed and two are added, so both directions of change are covered.
    TGridOptionsVo o = grid->Options();
    o.Exclude(goRowMovingVo);
    grid->SetOptions(o << goRangeSelectVo << goTabsVo);
    grid->HorzScrollBar()->SetSmoothStep(true);
    grid->VertScrollBar()->SetVisibleMode(sbAlwaysShowVo);
    grid->VertScrollBar()->SetSize(23);
    grid->VertScrollBar()->SetTracking(false);
    grid->GridLineColors()->SetBrightColor(clRed);
    grid->GridLineColors()->SetVertAreaContraBorderColor(clNavy);
    grid->SelectionDrawParams()->SetSelectionStyle(gsdsClassicVo);
    grid->SelectionDrawParams()->SetDrawFocusFrame(false);
    // An odd size, 7 by 5, gives the picture a middle pixel at (3, 2), which is compared after
    // reading back.
    QPixmap picture(7, 5);
    picture.fill(Qt::darkGreen);
    grid->BackgroundData()->SetPicture(picture);
    grid->BackgroundData()->SetPlacement(ipFitVo);
    grid->BackgroundData()->SetVisible(true);
    grid->OutBoundaryData()->SetTopIndent(12);
    grid->OutBoundaryData()->SetLeftTopDrawPriority(crpVerticalDataPriorityVo);
    grid->SetSizeGripPostion(sgpTopLeft);
}

TEST_F(GridInForm, DefaultSettingsAreNotWritten)
{
    // The fixture changed only counts and extents, so none of these groups may appear. Names that
    // end in a dot stand for all properties of that sub-object.
    const QString text = ComponentToString(&source);
    for (const char* name : {"Options", "BorderStyle", "HorzScrollBar.", "VertScrollBar.", "GridLineColors.",
                             "SelectionDrawParams.", "BackgroundData.", "OutBoundaryData.", "FixedColCount"})
        EXPECT_FALSE(text.contains(QLatin1String(name))) << name << " in\n" << text.toStdString();
}

TEST_F(GridInForm, ChangedSettingsReadBackEqual)
{
    auto* grid = source.findChild<TLoadedGridVo*>("Grid1");
    ChangeSettings(grid);
    const QString text = ComponentToString(&source);
    // The options are matched as one string, so their order counts. It is not the order of adding:
    // goTabsVo was added after goRangeSelectVo but is written before it.
    for (const char* line : {"Options = [goFixedVertLineVo, goFixedHorzLineVo, goVertLineVo, goHorzLineVo, "
                             "goDrawFocusSelectedVo, goRowSizingVo, goColSizingVo, goColMovingVo, goEditingVo, "
                             "goTabsVo, goContraVertBoundaryLineVo, goContraHorzBoundaryLineVo, goRangeSelectVo]",
                             "HorzScrollBar.SmoothStep = True", "VertScrollBar.VisibleMode = sbAlwaysShowVo",
                             "GridLineColors.BrightColor = clRed", "BorderStyle = bsNoneVo",
                             "SelectionDrawParams.DrawFocusFrame = False", "BackgroundData.PictureData = {"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << " missing in\n" << text.toStdString();
    EXPECT_FALSE(text.contains("GridLineColors.DarkColor")) << "an unassigned colour is not stored";
    EXPECT_FALSE(text.contains("VertScrollBar.Visible =")) << "the visible flag is a view of the mode";

    for (QObject* read : {BytesToComponent(ComponentToBytes(&source), nullptr), StringToComponent(text, nullptr)}) {
        std::unique_ptr<QObject> form(read);
        auto* back = form->findChild<TLoadedGridVo*>("Grid1");
        ASSERT_NE(back, nullptr);
        // Writing the form that was read must give the same text, which covers every stored
        // property at once. The checks below look at the values through the getters.
        EXPECT_EQ(ComponentToString(form.get()), text);
        EXPECT_EQ(back->Options(), grid->Options());
        EXPECT_EQ(back->FixedColCount(), 2);
        EXPECT_EQ(back->ColCount(), 9);
        EXPECT_EQ(back->ColWidths(8), 64);
        EXPECT_EQ(back->VertScrollBar()->ActualSize(), 23);
        EXPECT_FALSE(back->VertScrollBar()->Tracking());
        EXPECT_EQ(back->GridLineColors()->DataHorzColor(), clRed); // follows the assigned bright colour
        EXPECT_FALSE(back->GridLineColors()->IsDarkColorStored());
        EXPECT_FALSE(back->SelectionDrawParams()->DrawFocusFrame());
        EXPECT_EQ(back->BackgroundData()->Picture().toImage().pixelColor(3, 2), QColor(Qt::darkGreen));
        EXPECT_EQ(back->OutBoundaryData()->TopIndent(), 12);
        EXPECT_EQ(back->VertAxis()->GridClientStart(), 12); // no border, then the strip
    }
}

TEST_F(GridInForm, ListBoxStoresItsItemsNotItsCells)
{
    auto* list = new TCustomListboxVo(&source);
    list->setObjectName("List1");
    list->SetSorted(true);
    // Given out of order on purpose: the list read back must hold apple, fig, pear.
    list->SetItems({"pear", "apple", "fig"});
    list->SetItemHeight(19);
    const QString text = ComponentToString(&source);
    for (const char* stored : {"Sorted = True", "ItemHeight = 19", "'apple'"})
        EXPECT_TRUE(text.contains(QLatin1String(stored))) << stored << " missing in\n" << text.toStdString();
    // Grid1 comes earlier in the text and stores its own RowCount and RowHeights, so the search
    // for derived values starts at the list box.
    const qsizetype at = text.indexOf("object List1");
    for (const char* derived : {"RowCount", "RowHeights", "Options", "SizeGripAlwaysShow", "DefaultRowHeight"})
        EXPECT_FALSE(text.mid(at).contains(QLatin1String(derived))) << derived << " stored in\n" << text.toStdString();
    std::unique_ptr<QObject> form(StringToComponent(text, nullptr));
    auto* back = form->findChild<TCustomListboxVo*>("List1");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Items(), (QStringList{"apple", "fig", "pear"}));
    // The row count and heights are not in the stream; they have to be rebuilt from the three
    // items and the item height of 19.
    EXPECT_EQ(back->RowCount(), 3);
    EXPECT_EQ(back->RowHeights(2), 19);
    EXPECT_TRUE(back->Sorted());
}

TEST_F(GridInForm, BadPictureDataIsRefusedAndTheGridKept)
{
    auto* grid = source.findChild<TLoadedGridVo*>("Grid1");
    // The colour is valid and stands before the picture data that is refused, so the grid already
    // has a new colour when the read fails.
    const QString bad = "object Form1: TGridStreamFormVo\n"
                        "  object Grid1: TLoadedGridVo\n"
                        "    GridLineColors.BrightColor = clLime\n"
                        "    BackgroundData.PictureData = {\n"
                        "      0102030405060708}\n"
                        "  end\n"
                        "end\n";
    EXPECT_THROW(StringToComponent(bad, &source), EReadError);
    EXPECT_TRUE(grid->BackgroundData()->Picture().isNull());
    // The colour must be back to unassigned, not merely to some other value, or the next write
    // would store it.
    EXPECT_FALSE(grid->GridLineColors()->IsBrightColorStored());
}

} // namespace

#include "GridStreamingTest.moc"
