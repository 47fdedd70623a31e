// The grid as a widget: editing through the core's plain editor, cell texts as links, and the
// system pop-up menu of a bar.
#include "AxisGridTestSupport.h"

#include "dbaxisgrid/DBAxisGridVoCenter.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

namespace vorlane::test {
namespace {

// Data is declared before Grid, so the grid is destroyed first, while the source it is linked to
// still exists.
class AxisGridWidget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Grid.SetDataSource(Data.Source.get());
        Grid.show();
        // A fatal failure in SetUp keeps the test body from running, so no test sends mouse or key
        // events to a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    }
    // Delivers the move straight to the grid without touching the real pointer. The event carries
    // no buttons, even when a test calls this between a press and a release.
    void Hover(QPoint Pos)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(Pos), Grid.mapToGlobal(QPointF(Pos)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&Grid, &move);
    }
    // Looks the bar up again on each call and gives its place among the visible bars, the number
    // that SetCol and CellRect take.
    int ColOf(const char* Field) { return Grid.VisibleAxisBars().IndexOf(Grid.Bar(QString::fromLatin1(Field))); }

    TPeopleData Data{TBackendVo::MemTable};
    TTestAxisGrid Grid;
};

TEST_F(AxisGridWidget, TypingInThePlainEditorWritesTheFieldOnPost)
{
    Grid.SetCol(ColOf("Name"));
    Grid.SetRow(1);
    Grid.activateWindow();
    Grid.setFocus();
    Grid.ShowInplaceEditor();
    ASSERT_TRUE(Grid.InplaceEditorVisible());
    EXPECT_EQ(Grid.InplaceEditor()->Text(), QStringLiteral("Ann"));
    EXPECT_EQ(Data.People->State(), dsBrowse) << "showing the editor edits nothing";
    QWidget* core = Grid.InplaceEditor()->EditCoreControl()->Widget();
    // End puts the caret behind "Ann", so the typed letter is appended and gives "Anna" rather
    // than landing elsewhere in the text.
    QTest::keyClick(core, Qt::Key_End);
    QTest::keyClicks(core, QStringLiteral("a"));
    EXPECT_EQ(Data.People->State(), dsEdit);
    Data.People->Post();
    EXPECT_EQ(Data.Field("Name")->AsString(), QStringLiteral("Anna"));

    // The editor is still showing, so this checks that the grid's flag reaches an editor already
    // in use. The "b" must neither open an edit nor change the field.
    Grid.SetReadOnly(true);
    EXPECT_TRUE(Grid.InplaceEditor()->ReadOnly());
    QTest::keyClicks(core, QStringLiteral("b"));
    EXPECT_EQ(Data.People->State(), dsBrowse);
    EXPECT_EQ(Data.Field("Name")->AsString(), QStringLiteral("Anna"));
}

TEST_F(AxisGridWidget, ALinkCellShowsTheHandAndClicksItsBar)
{
    TAxisBarVo* name = Grid.Bar(QStringLiteral("Name"));
    name->SetCellDataIsLink(true);
    int clicks = 0;
    name->OnCellDataLinkClick = [&](TCustomDBAxisGridVo* G, TAxisBarVo* B) {
        EXPECT_EQ(G, &Grid);
        EXPECT_EQ(B, name);
        ++clicks;
    };
    const QRect cell = Grid.CellRect(ColOf("Name"), 1);
    // Both points lie in the same cell at the same height: one 4 pixels in from the left, on the
    // text, the other 2 pixels from the right edge, beyond the short "Ann". Only the text counts
    // as the link, not the whole cell.
    const QPoint onText = cell.topLeft() + QPoint(4, 5);
    const QPoint pastText = QPoint(cell.right() - 2, cell.top() + 5);
    Hover(pastText);
    EXPECT_FALSE(Grid.CellLinkIsHot(ColOf("Name"), 1));
    EXPECT_NE(Grid.cursor().shape(), Qt::PointingHandCursor);
    Hover(onText);
    EXPECT_TRUE(Grid.CellLinkIsHot(ColOf("Name"), 1));
    EXPECT_EQ(Grid.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&Grid, Qt::LeftButton, {}, onText);
    EXPECT_EQ(clicks, 1);
    // The press starts on the link, but the pointer leaves before the release, so the count stays
    // at the 1 from the full click above.
    QTest::mousePress(&Grid, Qt::LeftButton, {}, onText);
    Hover(pastText);
    QTest::mouseRelease(&Grid, Qt::LeftButton, {}, pastText);
    EXPECT_EQ(clicks, 1) << "a release off the link is no click";
    Hover(Grid.CellRect(ColOf("Qty"), 1).center());
    EXPECT_NE(Grid.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(AxisGridWidget, TheSystemMenuOffersTheEditActions)
{
    // Separators have no text of their own to compare, so they are written as "-" to keep their
    // place in the list.
    const auto captions = [](QMenu* Menu) {
        QStringList texts;
        for (QAction* a : Menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    };
    TAxisBarVo* name = Grid.Bar(QStringLiteral("Name"));
    std::unique_ptr<QMenu> menu(DBAxisGridVoCenter()->FormSystemPopupMenuForColumn(&Grid, name));
    EXPECT_EQ(captions(menu.get()), (QStringList{"Cut", "Copy", "Paste", "Delete", "-"}));
    // For the picture bar with graphic drawing on, the menu gains a second separator and the two
    // file actions after the usual five entries.
    Grid.SetDrawGraphicData(true);
    std::unique_ptr<QMenu> pictureMenu(
        DBAxisGridVoCenter()->FormSystemPopupMenuForColumn(&Grid, Grid.Bar(QStringLiteral("Pic"))));
    EXPECT_EQ(captions(pictureMenu.get()), (QStringList{"Cut", "Copy", "Paste", "Delete", "-", "Load...", "Save..."}));

    // The positions follow the caption list checked above, where the separator also takes a place.
    menu->actions().at(1)->trigger(); // Copy
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Ann"));
    menu->actions().at(3)->trigger(); // Delete
    EXPECT_TRUE(Data.Field("Name")->IsNull());
    // Delete left its change in an unposted edit. Cancel drops it before the read-only menu is
    // built.
    Data.People->Cancel();
    Grid.SetReadOnly(true);
    std::unique_ptr<QMenu> readOnly(DBAxisGridVoCenter()->FormSystemPopupMenuForColumn(&Grid, name));
    QList<bool> enabled;
    for (QAction* a : readOnly->actions())
        enabled << a->isEnabled();
    // Only Copy stays enabled among the actions; the last true belongs to the separator.
    EXPECT_EQ(enabled, (QList<bool>{false, true, false, false, true}));
}

TEST_F(AxisGridWidget, DataCellsDrawCheckBoxesPicturesAndText)
{
    // The picture is stored as PNG bytes, so the grid has to decode it. PNG is lossless, which
    // lets the check below compare the colour exactly.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 180, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    Data.People->Edit();
    Data.Field("Pic")->SetAsBytes(png);
    Data.People->Post();
    Grid.SetDrawGraphicData(true);
    Grid.SetColor(clWhite);
    for (int col = 0; col < Grid.ColCount(); ++col)
        Grid.SetColWidths(col, 60);
    Grid.SetRowHeights(1, 40);
    // Moves the current cell to a column that no check below reads, so its highlight is not
    // counted as ink.
    Grid.SetCol(ColOf("Id"));
    const QImage image = Grid.grab().toImage();
    // Counts the pixels that are not white, leaving out two on each side so that grid lines do not
    // count. A cell 60 wide starting at 0 is read from 2 to 57.
    const auto inkIn = [&](const QRect& r) {
        int ink = 0;
        for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
            for (int x = r.left() + 2; x < r.right() - 1; ++x)
                ink += image.pixelColor(x, y) != QColor(Qt::white);
        return ink;
    };
    const QRect pic = Grid.CellRect(ColOf("Pic"), 1);
    EXPECT_EQ(image.pixelColor(pic.center()), QColor(0, 180, 0)) << "the decoded picture";
    EXPECT_GT(inkIn(Grid.CellRect(ColOf("Flag"), 1)), 0) << "a check box";
    EXPECT_GT(inkIn(Grid.CellRect(ColOf("Name"), 1)), 0) << "the text";
    EXPECT_EQ(inkIn(Grid.CellRect(ColOf("Notes"), 1).adjusted(30, 0, 0, 0)), 0) << "nothing past a short text";
}

TEST_F(AxisGridWidget, AReplacedBehaviourObjectAnswersTheDialogs)
{
    struct TCenter : TDBAxisGridVoCenter
    {
        QString File;
        QString GetOpenFileName(QWidget*, TAxisBarVo*) override { return File; }
    };
    auto own = std::make_unique<TCenter>();
    // The raw pointer is taken before the move, because own is empty afterwards and the test still
    // sets File through it.
    TCenter* center = own.get();
    std::unique_ptr<TDBAxisGridVoCenter> previous = SetDBAxisGridVoCenter(std::move(own));
    EXPECT_EQ(Grid.Center(), center);
    QTemporaryDir dir;
    center->File = dir.filePath("none.png");
    Grid.SetDrawGraphicData(true);
    TAxisBarVo* pic = Grid.Bar(QStringLiteral("Pic"));
    // The new directory holds no such file, so loading must raise; the next attempt finds a file
    // whose content cannot be decoded.
    EXPECT_NE(ErrorMessageOf<Exception>([&] { pic->LoadFromFileDialog(); }), QStringLiteral("<no error>"));
    QFile text(dir.filePath("text.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture here");
    text.close();
    center->File = text.fileName();
    EXPECT_NE(ErrorMessageOf<Exception>([&] { pic->LoadFromFileDialog(); }), QStringLiteral("<no error>"));
    EXPECT_EQ(Data.People->State(), dsBrowse) << "a file that is no picture leaves the record alone";
    const QString png = dir.filePath("ok.png");
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(png));
    center->File = png;
    pic->LoadFromFileDialog();
    EXPECT_EQ(pic->GetPictureFromBlobField().Image.size(), QSize(3, 3));
    Data.People->Cancel();
    // The replacement was installed through a free function and not on this grid, so it is taken
    // back here before other tests run.
    ResetDBAxisGridVoCenter();
    EXPECT_NE(Grid.Center(), nullptr);
}

} // namespace
} // namespace vorlane::test
