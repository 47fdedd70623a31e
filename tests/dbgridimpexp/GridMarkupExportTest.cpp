// The HTML and RTF writers and the title levels they share: escaping of every text, colours,
// the RTF header and tables, and the spans of a multi-title header.
#include "GridExportTestSupport.h"

#include "dbgrid/DBGridVoMultiTitle.h"
#include "dbgridimpexp/DBGridVoExportTitleLevels.h"

namespace vorlane::test {
namespace {

using GridMarkupExport = GridExportFixture;

// The comparisons are exact down to line ends and spaces, so a change in the writer's layout fails
// here even if a browser would show the same page.
TEST_F(GridMarkupExport, HtmlEscapesEveryTextAndWritesColours)
{
    // In cell text the entities are written without a closing semicolon: "<x&>" becomes &lt, x,
    // &amp and &gt in a row. Empty text becomes &nbsp, so the cell is not left without content.
    struct Case
    {
        const char* Text;
        const char* Expected;
    } cases[] = {{"<x&>", "&ltx&amp&gt"}, {"", "&nbsp"}, {"say \"hi\"", "say &quothi&quot"}, {"plain", "plain"}};
    for (const Case& c : cases)
        EXPECT_EQ(TDBGridVoExportAsHTML::EscapeText(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Expected));

    Build({{"<b>", "", 1}});
    // The grid's object name becomes the page title and has to be escaped like a cell.
    Grid->setObjectName(QStringLiteral("G<1>"));
    // A bare quote in the family name would end the STYLE attribute early. There it is expected as
    // &quot; with the semicolon, unlike in cell text.
    QFont font(QStringLiteral("Sans\"X"), 9);
    font.setBold(true);
    Column(0)->SetFont(font);
    // A column without a colour of its own is expected as BGCOLOR=#000000 below.
    Column(0)->SetColor(clNone);
    Column(1)->SetColor(TColor(0x336699)); // blue 0x33, green 0x66, red 0x99
    const QString html = QString::fromUtf8(Export<TDBGridVoExportAsHTML>());
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<html>\r\n"
                                               "<head>\r\n<title>\r\nG&lt1&gt\r\n</title>\r\n")));
    // HTML puts red first, so the value 0x336699 with red in its low byte is written as #996633.
    // The widths are read from the columns, which keeps the test free of the grid's default width.
    EXPECT_TRUE(html.contains(QStringLiteral("<TR>\r\n  <TD WIDTH=%1 ALIGN=\"LEFT\" BGCOLOR=#000000><FONT STYLE=\""
                                             "font-family: Sans&quot;X; font-size: 9pt; color: #000000\"><B>&ltb&gt"
                                             "</B></FONT></TD>\r\n  <TD WIDTH=%2 ALIGN=\"LEFT\" BGCOLOR=#996633>")
                                  .arg(Column(0)->Width())
                                  .arg(Column(1)->Width())));
    // The empty text of B closes the record's row, because N is hidden and writes no cell.
    EXPECT_TRUE(html.contains(QStringLiteral("&nbsp</FONT></TD>\r\n</TR>\r\n")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</TR>\r\n</table>\r\n</body>\r\n</html>\r\n")));
}

TEST_F(GridMarkupExport, RtfHeaderTablesAndEscaping)
{
    struct Case
    {
        QString Text, Expected;
    } cases[] = {{QStringLiteral("a\\b"), QStringLiteral("a\\\\b")},
                 {QStringLiteral("{x}"), QStringLiteral("\\{x\\}")},
                 {QStringLiteral("é"), QStringLiteral("\\u233?")},
                 {QString(QChar(0xFFFD)), QStringLiteral("\\u-3?")}};
    for (const Case& c : cases)
        EXPECT_EQ(TDBGridVoExportAsRTF::EscapeText(c.Text), c.Expected);

    Build({{"a\\b", QStringLiteral("é"), 1}});
    Column(0)->Title()->SetCaption(QStringLiteral("T{1}"));
    Column(0)->SetFont(QFont(QStringLiteral("Serif"), 10));
    Column(0)->SetWidth(96);
    // Latin-1 maps each byte to one character, so the searches below see exactly what was written.
    const QString rtf = QString::fromLatin1(Export<TDBGridVoExportAsRTF>());
    // Black is entry 0 of the colour table and white entry 1; the \brdrcf0 borders checked further
    // down refer to that black.
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf0\\ansi\r\n{\\colortbl\\red0\\green0\\blue0;"
                                              "\\red255\\green255\\blue255;")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fnil Serif;")));
    EXPECT_TRUE(rtf.contains(QStringLiteral(" T\\{1\\}\\cell}\r\n")));
    // RTF gives font sizes in half points, so the 10 point font is written as 20.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fs20\\f")));
    EXPECT_TRUE(rtf.contains(QStringLiteral(" a\\\\b\\cell}\r\n")));
    EXPECT_TRUE(rtf.contains(QStringLiteral(" \\u233?\\cell}\r\n")));
    // \cellx is in twips, 1440 to the inch. At 96 dots per inch the 96 pixel column ends at 96 *
    // 1440 / 96 = 1440, at 120 dots at 1152, so the screen's resolution has to enter the expected
    // value.
    const int ppi = Grid->logicalDpiX();
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\cellx%1\r\n").arg(96 * 1440 / ppi)));
    // The four borders are checked as one run, in the order left, top, bottom, right, with the
    // shading after them.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\trowd\\trgaph40\r\n\\clbrdrl\\brdrs\\brdrcf0\r\n\\clbrdrt\\brdrs"
                                            "\\brdrcf0\r\n\\clbrdrb\\brdrs\\brdrcf0\r\n\\clbrdrr\\brdrs\\brdrcf0\r\n"
                                            "\\clshdng10000\\clcfpat")));
    // The last brace closes the group that "{\rtf0" opened.
    EXPECT_TRUE(rtf.endsWith(QStringLiteral("\\pard\\intbl\\row}\r\n}")));
    // Two rows: the titles and the single record.
    EXPECT_EQ(rtf.count(QStringLiteral("\\pard\\intbl\\row}")), 2);
}

// Checks the level table first on trees built by hand and then through both writers on a grid with
// the same titles.
TEST_F(GridMarkupExport, MultiTitleLevelsAndSpans)
{
    // Name|First, Name|Last and C: C stands beside the group over two levels.
    TDBGridMultiTitleTreeListVo tree;
    // The bar separates the levels of a title. Neighbouring leaves that share the part before it,
    // here "Name", come under one group node.
    tree.AddLeaf(QStringLiteral("Name|First"), nullptr, 64, 0, 1, 0);
    tree.AddLeaf(QStringLiteral("Name|Last"), nullptr, 64, 0, 1, 0);
    tree.AddLeaf(QStringLiteral("C"), nullptr, 64, 0, 1, 0);
    tree.BuildGroups();
    // A fixed height of 10 for each title keeps the layout independent of fonts.
    tree.CalcHeights([](const TDBGridMultiTitleNodeVo&, int) { return 10; }, 2, 0, false);
    std::vector<const TDBGridMultiTitleNodeVo*> leaves(tree.Leaves().begin(), tree.Leaves().end());
    const TDBGridVoTitleLevelsVo levels(leaves);
    // Fatal, since the checks below read cells of level 1.
    ASSERT_EQ(levels.LevelCount(), 2);
    // Level 0 holds the leaves and level 1 the titles above them; the second index is the column.
    // A title that covers several cells has one owner and the others only refer to it: Name owns
    // (1, 0) and covers (1, 1), C owns (1, 2) and covers (0, 2) beneath it.
    EXPECT_EQ(levels.Cell(1, 0).Node->Text(), QStringLiteral("Name"));
    EXPECT_TRUE(levels.Cell(1, 0).IsOwner());
    EXPECT_EQ(levels.Cell(1, 0).ColSpan(), 2);
    EXPECT_FALSE(levels.Cell(1, 1).IsOwner());
    EXPECT_TRUE(levels.Cell(1, 2).IsOwner());
    EXPECT_EQ(levels.Cell(1, 2).RowSpan(), 2);
    EXPECT_FALSE(levels.Cell(0, 2).IsOwner());
    EXPECT_EQ(levels.Cell(0, 0).Node->Text(), QStringLiteral("First"));

    // A grid without groups has one level, the leaves.
    TDBGridMultiTitleTreeListVo flat;
    flat.AddLeaf(QStringLiteral("A"), nullptr, 64, 10, 1, 0);
    flat.AddLeaf(QStringLiteral("B"), nullptr, 64, 10, 1, 0);
    std::vector<const TDBGridMultiTitleNodeVo*> flatLeaves(flat.Leaves().begin(), flat.Leaves().end());
    EXPECT_EQ(TDBGridVoTitleLevelsVo(flatLeaves).LevelCount(), 1);

    // The same three titles on the real grid; N has to be shown to stand in for C.
    Column(0)->Title()->SetCaption(QStringLiteral("Name|First"));
    Column(1)->Title()->SetCaption(QStringLiteral("Name|Last"));
    Column(2)->SetVisible(true);
    Column(2)->Title()->SetCaption(QStringLiteral("C"));
    Grid->SetUseMultiTitle(true);
    const QString html = QString::fromUtf8(Export<TDBGridVoExportAsHTML>());
    // The top level is written first, and cells there carry a span but no WIDTH. The covered cells
    // are left out: after Name and C the row ends, and the next one starts with the leaf First and
    // its WIDTH.
    EXPECT_TRUE(html.contains(QStringLiteral("<TR>\r\n  <TD ALIGN=\"CENTER\" COLSPAN = \"2\"><FONT")));
    EXPECT_TRUE(html.contains(QStringLiteral("Name</FONT></TD>\r\n  <TD ALIGN=\"CENTER\" ROWSPAN = \"2\"><FONT")));
    EXPECT_TRUE(html.contains(QStringLiteral("C</FONT></TD>\r\n</TR>\r\n<TR>\r\n  <TD WIDTH=")));
    const QString rtf = QString::fromLatin1(Export<TDBGridVoExportAsRTF>());
    // In RTF a covered position is still written, as an empty centred cell, where HTML leaves it
    // out.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\pard\\intbl{\\qc \\cell}")));
}

} // namespace
} // namespace vorlane::test
