/*
 * "ColWidths" and "RowHeights" through the component stream: the binary values alone, a bad
 * list that is refused without touching the grid, and a grid inside a streamed form, read back
 * in both stream forms, into a new form and into an existing one (restored when the read fails).
 */
#include "grid/GridsVo.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/streaming/ComponentStreaming.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vorlane;

namespace vorlane::test {

//! A form that holds grids, as a showcase frame does.
class TGridStreamFormVo : public QWidget
{
    Q_OBJECT

public:
    explicit TGridStreamFormVo(QWidget* parent = nullptr) : QWidget(parent) {}
};

//! A grid that remembers what it had when the reader said it was loaded.
class TLoadedGridVo : public TCustomGridVo
{
    Q_OBJECT

public:
    using TCustomGridVo::TCustomGridVo;
    // Counts every call, so a grid that is loaded twice or not at all is caught too.
    int LoadedCount = 0;
    // Stays at -1, which no column can have as its width, until StreamLoaded runs.
    int WidthAtLoaded = -1;

    void StreamLoaded() override
    {
        ++LoadedCount;
        // Takes the last column because its width is the last value in the list: a call made
        // before the whole list was read would record another number.
        WidthAtLoaded = ColWidths(ColCount() - 1);
    }
};

} // namespace vorlane::test

using namespace vorlane::test;

namespace {

// Calls DefineProperties directly, so the stream holds just the two names with their lists,
// without a component header around them.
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
        source.DefineProperties(&writer);
        // The writer buffers, so its values must reach the stream before the stream is rewound and
        // read.
        writer.FlushBuffer();
    }
    stream.SetPosition(0);
    TCustomGridVo target;
    // The count is not in this stream. The target needs its four columns first, as a list longer
    // than the column count is refused.
    target.SetColCount(4);
    TReader reader(&stream);
    // ReadColWidths expects the reader to stand at the list, so the name has to be consumed first.
    // The names come in the order in which DefineProperties wrote them.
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
        // Writes the list alone, without its name, which is why no ReadStr precedes the read
        // below.
        source.WriteColWidths(writer);
        writer.FlushBuffer();
    }
    stream.SetPosition(0);
    TCustomGridVo target; // six columns
    TReader reader(&stream);
    EXPECT_THROW(target.ReadColWidths(reader), EReadError);
    // The second value in the stream is 5. A reader that stored values until it ran out of columns
    // would have left 5 here instead of the default 50.
    EXPECT_EQ(target.ColWidths(1), 50);
}

class GridInForm : public ::testing::Test
{
protected:
    // Reading creates components from the class names in the stream, so both classes must be
    // registered before a test reads.
    static void SetUpTestSuite() { RegisterClasses<TGridStreamFormVo, TLoadedGridVo>(); }

    void SetUp() override
    {
        source.setObjectName("Form1");
        auto* grid = new TLoadedGridVo(&source);
        grid->setObjectName("Grid1");
        // The counts come before the extents, since row 39 exists only once there are 40 rows.
        grid->SetColCount(5);
        grid->SetRowCount(40);
        grid->SetColWidths(0, 11);
        grid->SetColWidths(4, 99);
        grid->SetRowHeights(0, 30);
        grid->SetRowHeights(39, 7);
    }
    // A failed ASSERT_NE leaves only this helper, not the test that called it. LoadedCount covers
    // the grid's whole life, so call this after exactly one read.
    static void ExpectExtents(const TLoadedGridVo* grid)
    {
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->ColCount(), 5);
        EXPECT_EQ(grid->RowCount(), 40);
        EXPECT_EQ(grid->HorzAxis()->CelLensVector(0, 5), (std::vector<int>{11, 50, 50, 50, 99}));
        EXPECT_EQ(grid->RowHeights(0), 30);
        EXPECT_EQ(grid->RowHeights(1), 20);
        EXPECT_EQ(grid->RowHeights(39), 7);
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
    // With nullptr as the target each call creates a new form, which the caller then owns. The
    // unique_ptr deletes it together with its grid.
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
    // The names match those in the stream, so the read finds this form's Grid1 and fills it. The
    // count of one grid below would fail if a second one had been added.
    target.setObjectName("Form1");
    auto* grid = new TLoadedGridVo(&target);
    grid->setObjectName("Grid1");
    grid->SetColCount(3);
    grid->SetColWidths(2, 33);
    BytesToComponent(binary, &target);
    ASSERT_EQ(target.findChildren<TLoadedGridVo*>().size(), 1);
    ExpectExtents(grid);

    // More widths than columns: the read fails and the grid gets its old extents back.
    grid->SetColCount(3);
    grid->SetColWidths(2, 33);
    // Taken after the changes above, so the comparison at the end is with the state right before
    // the failing read, not with the first read's values.
    const std::vector<int> before = grid->HorzAxis()->CelLensVector(0, 3);
    // ColCount = 2 comes before the list, so the grid has already been changed when the third
    // width is refused. Only a real restore brings back three columns.
    const QString bad = "object Form1: TGridStreamFormVo\n"
                        "  object Grid1: TLoadedGridVo\n"
                        "    ColCount = 2\n"
                        "    ColWidths = (\n"
                        "      10\n"
                        "      20\n"
                        "      30)\n"
                        "  end\n"
                        "end\n";
    try {
        StringToComponent(bad, &target);
        ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.Message().contains("ColWidths has 3 values for 2 cells")) << e.Message().toStdString();
    }
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->HorzAxis()->CelLensVector(0, 3), before);
    EXPECT_EQ(grid->RowHeights(39), 7);
    // Still the 1 from the good read: a failed read must not report the grid as loaded.
    EXPECT_EQ(grid->LoadedCount, 1);
}

} // namespace

#include "GridStreamingTest.moc"
