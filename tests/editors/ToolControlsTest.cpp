/*
 * The small shared pieces: picture placement (every kind, truncation, empty pictures, tiling),
 * the special row's cells and change notices, the distinct values of a field and when they are
 * rebuilt, and the size grip.
 */
#include "EditorsTestSupport.h"

#include "editors/DatasetFieldValueListVo.h"
#include "editors/SizeGripVo.h"
#include "editors/SpecRowVo.h"
#include "grid/ImagePlacementVo.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

TEST(PicturePlacement, DestinationRectangleForEveryKind)
{
    const QRect Area(0, 0, 100, 100);
    struct Case
    {
        QSize Pic;
        TImagePlacementVo Placement;
        QRect Expected;
    };
    // Fit takes the scale of the tighter side and centres the rest: 200x100 becomes 100x50, so the
    // top is (100 - 50) / 2 = 25. Fill takes the larger scale and overhangs: 30x20 becomes
    // 150x100, so the left is -25. Halves are cut, not rounded: a 31 px wide picture centred in
    // 100 starts at 34. For tiling, the expected rectangle is only the first tile.
    const Case Cases[] = {
        {{200, 100}, ipFitVo, {0, 25, 100, 50}},
        {{200, 100}, ipFillVo, {-50, 0, 200, 100}},
        {{100, 300}, ipFitVo, {33, 0, 33, 100}}, // 100 * 100 / 300 truncates to 33
        {{30, 20}, ipFitVo, {0, 17, 100, 66}},   // fit also scales up
        {{30, 20}, ipFillVo, {-25, 0, 150, 100}},
        {{200, 100}, ipReduceFitVo, {0, 25, 100, 50}},
        {{30, 20}, ipReduceFitVo, {35, 40, 30, 20}}, // small enough: centred
        {{30, 20}, ipStretchVo, Area},
        {{30, 20}, ipTopLeftVo, {0, 0, 30, 20}},
        {{30, 20}, ipTopCenterVo, {35, 0, 30, 20}},
        {{30, 20}, ipTopRightVo, {70, 0, 30, 20}},
        {{30, 20}, ipCenterLeftVo, {0, 40, 30, 20}},
        {{30, 20}, ipCenterCenterVo, {35, 40, 30, 20}},
        {{30, 20}, ipCenterRightVo, {70, 40, 30, 20}},
        {{31, 21}, ipBottomLeftVo, {0, 79, 31, 21}},
        {{31, 21}, ipBottomCenterVo, {34, 79, 31, 21}},
        {{30, 20}, ipBottomRightVo, {70, 80, 30, 20}},
        {{30, 20}, ipTileVo, {0, 0, 30, 20}},
        {{0, 0}, ipFitVo, Area}, // no size: stretched
        {{0, 20}, ipFillVo, Area},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(GetDestRectVo(C.Pic, Area, C.Placement), C.Expected)
            << C.Pic.width() << "x" << C.Pic.height() << " placement " << C.Placement;
    // An area away from the origin: the centring offset of 25 is added to the area's own top of
    // 20, giving 45.
    EXPECT_EQ(GetDestRectVo({200, 100}, QRect(10, 20, 100, 100), ipFitVo), QRect(10, 45, 100, 50));
}

TEST(PicturePlacement, TilesCoverTheAreaAndAnEmptyPictureDrawsNothing)
{
    // Seven does not divide the area's width of 30, so the fifth tile column starts at x = 33 and
    // has to be cut at x = 35.
    QPixmap Tile(7, 5);
    Tile.fill(Qt::red);
    QImage Image(40, 30, QImage::Format_ARGB32);
    Image.fill(Qt::white);
    QPainter Canvas(&Image);
    DrawPictureVo(Canvas, Tile, QRect(5, 5, 30, 20), ipTileVo);
    // Both empty pictures are drawn over the finished tiles, so the pixel checks below also show
    // that they leave the canvas as it was.
    DrawPictureVo(Canvas, QPixmap(), QRect(0, 0, 40, 30), ipTileVo);
    DrawPictureVo(Canvas, QPixmap(0, 0), QRect(0, 0, 40, 30), ipTileVo);
    Canvas.end();
    EXPECT_EQ(QColor(Image.pixel(34, 24)), QColor(Qt::red));
    EXPECT_EQ(QColor(Image.pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(Image.pixel(35, 25)), QColor(Qt::white)) << "clipped to the area";
    EXPECT_EQ(QColor(Image.pixel(4, 4)), QColor(Qt::white));
}

TEST(SpecRow, CellsTextSplitsAtSemicolonsOutsideQuotes)
{
    struct Case
    {
        QString Text;
        QStringList Cells;
    };
    // Blanks around a cell are trimmed but inner ones stay, and a doubled quote inside quotes
    // stands for one. Every semicolon outside quotes starts another cell, so "a;;b;" has four, the
    // last one empty, while an empty text has no cells at all.
    const Case Cases[] = {
        {"\"a;b\";c", {"a;b", "c"}},
        {"(none);-", {"(none)", "-"}},
        {"  one; \ttwo", {"one", "two"}},
        {"\"say \"\"hi\"\"\";x", {"say \"hi\"", "x"}},
        {"a;;b;", {"a", "", "b", ""}},
        {"New York;Paris", {"New York", "Paris"}},
        {"\"open", {"open"}}, // an unclosed quote ends with the text
        {"", {}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(SplitSpecRowCellsVo(C.Text), C.Cells) << C.Text.toStdString();
    TSpecRowVo Row;
    Row.SetCellsText("\"a;b\";c");
    EXPECT_EQ(Row.CellCount(), 2);
    EXPECT_EQ(Row.GetCellText(0), "a;b");
    // An index one past the end or below zero reads as an empty text.
    EXPECT_EQ(Row.GetCellText(2), "");
    EXPECT_EQ(Row.GetCellText(-1), "");
}

TEST(SpecRow, ChangesNotifyOncePerUpdateAndKeysMatchOnlyWhenVisible)
{
    QWidget Owner;
    TSpecRowVo Row(&Owner);
    int Changes = 0;
    Row.OnChanged = [&](TSpecRowVo*) { ++Changes; };
    Row.SetValue(Variant(7));
    EXPECT_EQ(Changes, 1);
    // Updates nest: the inner EndUpdate still holds the notice back, and the outer one sends a
    // single notice for both the text and the visibility, taking the count from 1 to 2.
    Row.BeginUpdate();
    Row.BeginUpdate();
    Row.SetCellsText("x");
    Row.SetVisible(true);
    Row.EndUpdate();
    EXPECT_EQ(Changes, 1);
    Row.EndUpdate();
    EXPECT_EQ(Changes, 2);
    EXPECT_TRUE(Row.LocateKey(Variant(7)));
    EXPECT_FALSE(Row.LocateKey(Variant(8)));
    Row.SetVisible(false);
    EXPECT_FALSE(Row.LocateKey(Variant(7)));
    EXPECT_EQ(Row.ShortCut(), QKeySequence(Qt::ALT | Qt::Key_Delete));

    // The owner gets this font after the row was built, so the row must follow the owner and not
    // keep what it saw at construction.
    Owner.setFont(QFont("Serif", 17));
    EXPECT_FALSE(Row.IsFontStored());
    EXPECT_EQ(Row.Font().pointSize(), 17) << "the owner's font until set";
    EXPECT_FALSE(Row.IsColorStored());
    EXPECT_FALSE(Row.IsValueStored() && Row.Value().IsNull());

    TSpecRowVo Copy;
    Copy.Assign(&Row);
    EXPECT_EQ(Copy.CellsText(), "x");
    EXPECT_TRUE(VarSameValue(Copy.Value(), Variant(7)));
    EXPECT_FALSE(Copy.IsFontStored()) << "an unset font is not copied";
    Row.SetFont(QFont("Serif", 9));
    Copy.Assign(&Row);
    EXPECT_TRUE(Copy.IsFontStored());
    EXPECT_EQ(Copy.Font().pointSize(), 9);
}

struct ValueListFixture : ::testing::Test
{
    // The list is given a plain pointer to this table. Members are destroyed in reverse order, so
    // the table must stay declared before the list to outlive it.
    std::unique_ptr<TMemTableVo> Table = MakeTowns();
    TDatasetFieldValueListVo List;

    void SetUp() override
    {
        // "arden" differs only in case from a town already in the table, so it adds a value only
        // when case counts.
        Table->AppendRecord({Variant(4), Variant(QStringLiteral("Di")), Variant(QStringLiteral("arden"))});
        Table->AppendRecord({Variant(5), Variant(QStringLiteral("Ed")), Variant(QStringLiteral("Belmar"))});
        Table->AppendRecord({Variant(6), Variant(QStringLiteral("Fay")), Variant(QStringLiteral("Dunmore"))});
        // The cursor is left on the second record, so a scan that forgot to restore it would show
        // up as another Id.
        Table->First();
        Table->Next();
        List.SetDataSet(Table.get());
        List.SetFieldName("City");
    }
};

TEST_F(ValueListFixture, HoldsSortedDistinctTextsAndKeepsTheCursor)
{
    EXPECT_EQ(List.Values(), (QStringList{"Arden", "Belmar", "Corvel", "Dunmore"}));
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 2) << "the cursor is back where it was";
    List.SetCaseSensitive(true);
    EXPECT_TRUE(List.IsObsolete());
    const QStringList Sensitive = List.Values();
    // The four values from before plus "arden" as one of its own.
    EXPECT_EQ(Sensitive.size(), 5);
    EXPECT_TRUE(Sensitive.contains("arden") && Sensitive.contains("Arden"));
}

TEST_F(ValueListFixture, RebuildsOnlyAfterItWentOutOfDate)
{
    (void)List.Values();
    // Reading the values is what brings the list up to date; the checks that follow need this
    // starting point.
    EXPECT_FALSE(List.IsObsolete());
    Table->Next(); // moving does not change the values
    EXPECT_FALSE(List.IsObsolete());
    // Nothing is called on the list here: it learns of the new record from the dataset. "Aaron"
    // sorts before "Arden", so the rebuilt list must begin with it.
    Table->AppendRecord({Variant(7), Variant(QStringLiteral("Gus")), Variant(QStringLiteral("Aaron"))});
    EXPECT_TRUE(List.IsObsolete());
    EXPECT_EQ(List.Values().first(), "Aaron");
    List.SetFieldName("Name");
    // Six records from the set-up and the one added above, each with a different name.
    EXPECT_EQ(List.Values().size(), 7);
    Table->Close();
    EXPECT_TRUE(List.Values().isEmpty());
}

TEST(SizeGrip, ResizesItsHostFromItsCorner)
{
    struct Case
    {
        TSizeGripPosition Pos;
        QPoint Delta;
        QRect Expected;
    };
    const QRect Start(100, 100, 200, 150);
    // The corner opposite the grip stays fixed. With the grip at the bottom left, a move of (30,
    // 20) shifts the left edge from 100 to 130 and cuts the width to 170, while the height grows
    // to 170.
    const Case Cases[] = {
        {sgpBottomRight, {30, 20}, {100, 100, 230, 170}},   {sgpBottomLeft, {30, 20}, {130, 100, 170, 170}},
        {sgpTopRight, {-10, -40}, {100, 60, 190, 190}},     {sgpTopLeft, {-10, -40}, {90, 60, 210, 190}},
        {sgpBottomRight, {-500, -500}, {100, 100, 20, 20}}, // never below the minimum
    };
    for (const Case& C : Cases)
        EXPECT_EQ(TSizeGripVo::ResizedHostRect(Start, C.Delta, C.Pos, QSize(20, 20)), C.Expected) << C.Pos;

    QWidget Host;
    Host.resize(200, 150);
    // The host is the grip's parent and deletes it, so the test must not.
    auto* Grip = new TSizeGripVo(&Host);
    // QRect's bottomRight is the last pixel inside, hence 199 and 149 for a 200x150 host.
    EXPECT_EQ(Grip->geometry().bottomRight(), QPoint(199, 149));
    Host.show();
    // From the press at (5, 5) to (35, 25) the pointer moves by (30, 20), which takes the host
    // from 200x150 to 230x170.
    PressAt(Grip, {5, 5});
    SendMouseTo(Grip, QEvent::MouseMove, {35, 25}, Qt::LeftButton);
    ReleaseAt(Grip, {35, 25});
    EXPECT_EQ(Host.size(), QSize(230, 170));
    EXPECT_EQ(Grip->geometry().bottomRight(), QPoint(229, 169)) << "the grip stays in its corner";
    // Choosing another corner moves the grip at once, without waiting for the host to be resized.
    Grip->SetPosition(sgpTopLeft);
    EXPECT_EQ(Grip->pos(), QPoint(0, 0));
    EXPECT_FALSE(Grip->mask().isEmpty());
}

} // namespace
