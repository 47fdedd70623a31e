// Painting of the data grid, checked on a rendered image: titles, lines, sort markers and the
// current cell where the layout puts them, duplicates hidden, a column without a field, and a
// drawing event that raises.
#include "DBGridTestSupport.h"

#include "platform/core/ExceptionGuard.h"

#include <QApplication>

namespace vorlane::test {
namespace {

// A fixed selection colour, so the expected pixels don't depend on the system's palette.
const TColor Blue = RGBColor(0, 120, 215);

//! Whether any pixel of R differs from Background.
bool HasInk(const QImage& Image, const QRect& R, QColor Background)
{
    // right() and bottom() are the last pixels inside a QRect, hence the <= in both loops. The
    // search ends at the first pixel that differs, and an empty R gives false.
    for (int y = R.top(); y <= R.bottom(); ++y)
        for (int x = R.left(); x <= R.right(); ++x)
            if (Image.pixelColor(x, y) != Background)
                return true;
    return false;
}

class DBGridPaint : public DBGridFixture
{
protected:
    // The base creates the grid, so it runs first. The grid gets a plain pointer to the style,
    // which stays owned by FStyle.
    void SetUp() override
    {
        DBGridFixture::SetUp();
        FStyle = std::make_unique<TDBGridVoStyle>();
        FStyle->SetSelectionColor(Blue);
        FStyle->SetSelectionFontColor(clWhite);
        FStyle->SetHighColorOverride(1);
        Grid->SetStyle(FStyle.get());
        Grid->SetColor(clWhite);
    }
    // DataRow counts from 0 at the first record shown; titles and filter rows are skipped by
    // TopDataOffset.
    QRect Cell(const char* FieldName, int DataRow) const
    {
        return Grid->CellRect(Grid->GridColOfColumn(Column(FieldName)), Grid->TopDataOffset() + DataRow);
    }
    // Four pixels from the right edge at half height: clear of the grid line and of the short
    // texts at the left, so this is the cell's background.
    QColor RightPart(const QImage& Image, const QRect& Cell) const
    {
        return Image.pixelColor(Cell.right() - 4, Cell.center().y());
    }
    std::unique_ptr<TDBGridVoStyle> FStyle;
};

TEST_F(DBGridPaint, TitlesLinesMarkerAndCurrentCellWhereTheLayoutSaysTheyAre)
{
    // The grid isn't focused here, and this option keeps the selection visible all the same. Index
    // 1 is Name. The unfocused colour is the brightness of (0, 120, 215), which comes to 94 in
    // each channel.
    Grid->SetOptions(Grid->Options() + TDBGridOptions{dgAlwaysShowSelection});
    Grid->SetSelectedIndex(1);
    Column("Name")->Title()->SetSortMarker(smUpVo);
    const QImage image = Render();
    const QColor white(Qt::white);
    // The current cell of an unfocused grid: the grey of the selection colour.
    EXPECT_EQ(RightPart(image, Cell("Name", 0)), ColorToQColor(RGBColor(94, 94, 94)));
    EXPECT_EQ(RightPart(image, Cell("Name", 1)), white);
    // Data lines at the right and bottom edge of a cell.
    const QRect c = Cell("Name", 1);
    // The cell's rectangle includes its lines: the vertical one is its last pixel column and the
    // horizontal one its last pixel row.
    EXPECT_EQ(image.pixelColor(c.right(), c.center().y()), ColorToQColor(Grid->GridLineParams()->GetDataVertColor()));
    EXPECT_EQ(image.pixelColor(c.center().x(), c.bottom()), ColorToQColor(Grid->GridLineParams()->GetDataHorzColor()));
    // Titles carry their text; the marker stands at the right of the marked title only.
    const QRect nameTitle = Grid->CellRect(Grid->GridColOfColumn(Column("Name")), 0);
    const QRect cityTitle = Grid->CellRect(Grid->GridColOfColumn(Column("City")), 0);
    // The title's background, taken 20 pixels from the right edge, clear of the marker area, which
    // starts at 14.
    const QColor face = image.pixelColor(nameTitle.right() - 20, nameTitle.center().y());
    EXPECT_TRUE(HasInk(image, QRect(nameTitle.left() + 3, nameTitle.top() + 3, 20, nameTitle.height() - 6), face));
    const auto markerArea = [](const QRect& t) { return QRect(t.right() - 14, t.top() + 3, 10, t.height() - 6); };
    EXPECT_TRUE(HasInk(image, markerArea(nameTitle), face));
    EXPECT_FALSE(HasInk(image, markerArea(cityTitle), face));
    // Record texts in their cells.
    EXPECT_TRUE(HasInk(image, Cell("Name", 2).adjusted(1, 1, -2, -2), white));
}

TEST_F(DBGridPaint, FocusedGridPaintsTheCurrentCellInTheSelectionColour)
{
    Grid->SetSelectedIndex(1);
    Grid->show();
    Grid->activateWindow();
    Grid->setFocus();
    // Activation and focus arrive as events, so they must be handled before Focused() is asked.
    QApplication::processEvents();
    // Not every platform lets a test window take the focus; skipping avoids a failure that says
    // nothing about painting.
    if (!Grid->Focused())
        GTEST_SKIP() << "the platform gives no focus";
    const QImage image = Render();
    EXPECT_EQ(RightPart(image, Cell("Name", 0)), ColorToQColor(Blue));
    // The neighbour in the same row stays white, so just the current cell is coloured and not the
    // row.
    EXPECT_EQ(RightPart(image, Cell("City", 0)), QColor(Qt::white));
}

TEST_F(DBGridPaint, HideDuplicatesShowsARunAsOneCell)
{
    // City is Oslo, Oslo, Rome.
    Column("City")->SetHideDuplicates(true);
    const QImage image = Render();
    const QColor white(Qt::white);
    // The insets used below leave out the lines at the right and bottom, so only text counts as
    // ink.
    const QRect first = Cell("City", 0), second = Cell("City", 1), third = Cell("City", 2);
    EXPECT_TRUE(HasInk(image, first.adjusted(1, 1, -2, -2), white));
    EXPECT_FALSE(HasInk(image, second.adjusted(1, 1, -2, -2), white));
    EXPECT_TRUE(HasInk(image, third.adjusted(1, 1, -2, -2), white));
    // The line under the first Oslo is painted over; the line under the second stays.
    EXPECT_EQ(image.pixelColor(first.center().x(), first.bottom()), white);
    // Rome differs from the Oslo above it, so the run ends here and its closing line must be kept.
    EXPECT_NE(image.pixelColor(second.center().x(), second.bottom()), white);
}

TEST_F(DBGridPaint, ColumnWithoutFieldPaintsEmptyAndRaisesNothing)
{
    QStringList messages;
    // Collects what would be reported while painting, up to the end of the test. An exception
    // caught and reported inside the grid would otherwise go unnoticed.
    TExceptionHandlerScope scope([&](const QString&, const QString& msg) { messages << msg; });
    Grid->Columns()->SetState(csCustomized);
    TColumnVo* missing = Grid->Columns()->Add();
    missing->SetFieldName(QStringLiteral("Nope"));
    // Moved to the front so that it lies in the visible part of the grid and is really painted.
    missing->SetIndex(0);
    const QImage image = Render();
    EXPECT_TRUE(messages.isEmpty());
    // No field is called Nope, so the painting has to cope with a null field.
    EXPECT_EQ(missing->Field(), nullptr);
    const QRect cell = Grid->CellRect(Grid->GridColOfColumn(missing), Grid->TopDataOffset());
    EXPECT_FALSE(HasInk(image, cell.adjusted(1, 1, -2, -2), QColor(Qt::white)));
}

TEST_F(DBGridPaint, RaisingDrawingEventIsReportedOnceAndPaintingGoesOn)
{
    QStringList messages;
    TExceptionHandlerScope scope([&](const QString&, const QString& msg) { messages << msg; });
    // Raises for each cell it is called for, in both renderings, yet one message is expected in
    // total. Reporting every call would flood the user with the same text on each repaint.
    Grid->OnDrawColumnCell = [](TCustomDBGridVo*, const QRect&, int, TColumnVo*, TGridDrawState) {
        throw Exception(QStringLiteral("bad handler"));
    };
    const QImage image = Render();
    Render();
    EXPECT_EQ(messages, QStringList{QStringLiteral("bad handler")});
    // The default painting still draws the text of a cell whose handler has raised.
    EXPECT_TRUE(HasInk(image, Cell("Name", 1).adjusted(1, 1, -2, -2), QColor(Qt::white)));
}

TEST_F(DBGridPaint, CellParamsEventsChangeTheLook)
{
    // Background is passed by reference, so assigning to it changes the colour of that cell. The
    // other columns are left as they were.
    Grid->OnGetCellParams = [](TCustomDBGridVo*, TColumnVo* c, QFont&, TColor&, TColor& Background, TGridDrawState) {
        if (c->FieldName() == QLatin1String("City"))
            Background = clYellow;
    };
    int advanced = 0;
    Column("Id")->OnAdvDrawDataCell = [&](TCustomDBGridVo*, TGridDrawAreaParamsVo& Area, TColumnVo*,
                                          TColCellParamsVo&) {
        ++advanced;
        // Tells the grid that the handler has dealt with the cell, so default drawing is skipped.
        Area.Processed = true;
    };
    const QImage image = Render();
    EXPECT_EQ(RightPart(image, Cell("City", 1)), QColor(Qt::yellow));
    // There are three records and one rendering, so the event comes once for each Id cell.
    EXPECT_EQ(advanced, 3);
    // A processed cell is the handler's: the default painting adds no text to it.
    EXPECT_FALSE(HasInk(image, Cell("Id", 1).adjusted(1, 1, -2, -2), QColor(Qt::white)));
}

TEST_F(DBGridPaint, IndicatorMarksTheCurrentRecordAndRequiredFieldsShowWhenEmpty)
{
    // Makes the second record current, so the indicator mark and the empty field are in a row with
    // a neighbour above and below to compare with.
    Data->Table->Next();
    TField* name = Data->Table->FieldByName(QStringLiteral("Name"));
    name->SetRequired(true);
    Column("Name")->SetHighlightRequired(true);
    Data->Table->Edit();
    // Needs the edit state set just before. The field is now empty but required, which is what the
    // highlight reacts to.
    name->Clear();
    const QImage image = Render();
    const auto indicator = [&](int DataRow) {
        return Grid->CellRect(0, Grid->TopDataOffset() + DataRow).adjusted(2, 2, -3, -3);
    };
    // Taken from the corner of a row without a mark; the three indicators are compared with this
    // colour.
    const QColor face = image.pixelColor(indicator(0).topLeft());
    EXPECT_FALSE(HasInk(image, indicator(0), face));
    EXPECT_TRUE(HasInk(image, indicator(1), face));
    EXPECT_FALSE(HasInk(image, indicator(2), face));
    // The red dotted line one pixel above the bottom of the empty required cell only.
    const auto redIn = [&](const QRect& R) {
        // bottom() is the grid line, so two above it is where the dots run. The line has gaps, so
        // a single red pixel is enough.
        for (int x = R.left(); x <= R.right(); ++x)
            if (image.pixelColor(x, R.bottom() - 2) == QColor(Qt::red))
                return true;
        return false;
    };
    EXPECT_TRUE(redIn(Cell("Name", 1)));
    EXPECT_FALSE(redIn(Cell("Name", 0)));
    // Drops the pending edit, so the table is not left with an empty required field when the
    // fixture is taken down.
    Data->Table->Cancel();
}

TEST_F(DBGridPaint, DrawingEventCanKeepTheCurrentCellInItsOwnColours)
{
    // The same setup paints this cell grey in the first painting test; white here is the effect of
    // the event's flag alone.
    Grid->SetOptions(Grid->Options() + TDBGridOptions{dgAlwaysShowSelection});
    Grid->SetSelectedIndex(1);
    Grid->OnAdvDrawDataCell = [](TCustomDBGridVo*, TGridDrawAreaParamsVo& Area, TColumnVo*, TColCellParamsVo&) {
        Area.SuppressActiveCellColor = true;
    };
    EXPECT_EQ(RightPart(Render(), Cell("Name", 0)), QColor(Qt::white));
}

TEST_F(DBGridPaint, EvenAndOddRowColours)
{
    // Rows are counted from zero for the colours: data row 1, the second record, is odd and
    // silver, while data row 2 is even and white.
    Grid->SetEvenRowColor(clWhite);
    Grid->SetOddRowColor(clSilver);
    const QImage image = Render();
    EXPECT_EQ(RightPart(image, Cell("City", 1)), ColorToQColor(clSilver));
    EXPECT_EQ(RightPart(image, Cell("City", 2)), QColor(Qt::white));
}

} // namespace
} // namespace vorlane::test
