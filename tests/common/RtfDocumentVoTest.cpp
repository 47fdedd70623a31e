// The RTF layer: documents written and read back keep text and formats, RTF of other writers
// reads into the expected text, faults raise before the document changes, and replacements
// stay text.
#include "common/RtfDocumentVo.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vorlane;

namespace {

//! One line per block: alignment, margins, list, then each fragment with its formats.
QStringList Describe(const QTextDocument& Doc)
{
    // The lines serve as a comparison key: two documents count as equal when their lists of lines
    // are equal, block count included. The centred first block of BuildFormattedText starts with
    // "[a4 l0 r0 i0 t4 b8]", and its bold word reads "{bold|12pt|b|DejaVu Sans||v0}".
    QStringList lines;
    for (QTextBlock b = Doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        QString line = QStringLiteral("[a%1 l%2 r%3 i%4 t%5 b%6")
                           .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                           .arg(bf.leftMargin())
                           .arg(bf.rightMargin())
                           .arg(bf.textIndent())
                           .arg(bf.topMargin())
                           .arg(bf.bottomMargin());
        if (const QTextList* list = b.textList())
            line += QStringLiteral(" list%1/%2").arg(int(list->format().style())).arg(list->format().indent());
        if (QTextCursor(b).currentTable())
            line += QStringLiteral(" cell");
        line += u']';
        // Neighbouring text of one format forms a single fragment, so a reader that splits or
        // merges formats differently shows up here.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // An image is known by its display size alone. Its resource name stays out of the
            // line, so the reader may pick another name.
            if (f.isImageFormat()) {
                line += QStringLiteral("{img %1x%2}").arg(f.toImageFormat().width()).arg(f.toImageFormat().height());
                continue;
            }
            // Chained arg calls fill the lowest marker left, and the text goes in first, so sample
            // texts must not contain markers such as %2. The colour stays empty when no foreground
            // is set, which keeps "unset" apart from an explicit black.
            line += QStringLiteral("{%1|%2pt|%3%4%5%6|%7|%8|v%9}")
                        .arg(it.fragment().text())
                        .arg(f.fontPointSize())
                        .arg(f.fontWeight() >= QFont::DemiBold ? "b" : "")
                        .arg(f.fontItalic() ? "i" : "")
                        .arg(f.fontUnderline() ? "u" : "")
                        .arg(f.fontStrikeOut() ? "s" : "")
                        .arg(f.fontFamilies().toStringList().value(0))
                        .arg(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QString())
                        .arg(int(f.verticalAlignment()));
            if (f.hasProperty(QTextFormat::BackgroundBrush))
                line += QStringLiteral("bg") + f.background().color().name();
        }
        lines.append(line);
    }
    return lines;
}

// Size, family, weight and italic are all set, even at their usual values, so that a sample does
// not depend on the default font of the machine.
QTextCharFormat Fmt(double Points, const QString& Family = QStringLiteral("DejaVu Sans"))
{
    QTextCharFormat f;
    f.setFontPointSize(Points);
    f.setFontFamilies({Family});
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    return f;
}

//! A document with every character and paragraph property the layer carries.
void BuildFormattedText(QTextDocument& Doc)
{
    QTextCursor c(&Doc);
    QTextCharFormat plain = Fmt(12);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italicRed = Fmt(9, QStringLiteral("DejaVu Serif"));
    italicRed.setFontItalic(true);
    italicRed.setForeground(QColor(200, 10, 20));
    QTextCharFormat underStrike = Fmt(14);
    underStrike.setFontUnderline(true);
    underStrike.setFontStrikeOut(true);
    underStrike.setBackground(QColor(255, 255, 0));
    QTextCharFormat super = Fmt(12);
    super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(4);
    centred.setBottomMargin(8);
    // A new document already has one empty block. Formatting that block, instead of inserting
    // another, avoids an empty paragraph at the top.
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("Plain "), plain);
    c.insertText(QStringLiteral("bold"), bold);
    c.insertText(QStringLiteral(" italic red"), italicRed);
    c.insertText(QStringLiteral(" struck"), underStrike);
    c.insertText(QStringLiteral("2"), super);

    QTextBlockFormat indented;
    indented.setAlignment(Qt::AlignRight);
    indented.setLeftMargin(48);
    indented.setRightMargin(24);
    // Negative, for a hanging first line: it starts 12 to the left of the 48 margin.
    indented.setTextIndent(-12);
    c.insertBlock(indented);
    // One text for the characters that RTF cannot carry as they are: its own braces and backslash,
    // tab, line separator, no-break space, letters inside and outside the Western code page, and a
    // character that needs a surrogate pair.
    c.insertText(QStringLiteral("Braces {x} \\ back\ttab\u2028line \u00A0 \u00E9\u20AC \u0416 \U0001F600"), plain);

    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    c.insertBlock(justified);
    c.insertText(QStringLiteral("Justified"), plain);

    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    // The fresh block format drops the justification, which an insertBlock without arguments would
    // copy from the block before. createList then makes the current block the first item, so the
    // block has to exist first.
    c.insertBlock(QTextBlockFormat());
    c.createList(bullets);
    c.insertText(QStringLiteral("first bullet"), plain);
    // Here the copying is wanted: the new block inherits the list and becomes its second item.
    c.insertBlock();
    c.insertText(QStringLiteral("second bullet"), plain);
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setIndent(2);
    c.insertBlock(QTextBlockFormat());
    c.createList(numbers);
    c.insertText(QStringLiteral("numbered"), plain);
    // A default format belongs to no list, so this block ends the numbering.
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("after the list"), bold);
}

// Passes Doc through the writer and the reader. A fault that both sides share would cancel out,
// which is why ReadsWhatOtherWritersWrite checks the reader against fixed texts as well.
QTextDocument* RoundTrip(const QTextDocument& Doc, QTextDocument& Into)
{
    ReadRtfVo(Into, WriteRtfVo(Doc));
    return &Into;
}

} // namespace

TEST(RtfDocumentVo, FormattedTextRoundTrips)
{
    QTextDocument doc;
    BuildFormattedText(doc);
    const QByteArray rtf = WriteRtfVo(doc);
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there and pass
    // the comparison.
    for (const char ch : rtf)
        ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << "the writer's output is ASCII";
    QTextDocument back;
    RoundTrip(doc, back);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    // Besides the formats this compares the raw fragment texts. toPlainText turns a no-break space
    // into a space and a line separator into a line break, so the check above cannot tell those
    // apart.
    EXPECT_EQ(Describe(back), Describe(doc));
}

TEST(RtfDocumentVo, TablesRoundTrip)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Before"), Fmt(12));
    c.insertBlock();
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setCellPadding(6);
    // Three different widths, so that swapped columns are noticed. RTF stores the right edge of
    // each cell, not its width, and a reader has to subtract the edge before it.
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 96), QTextLength(QTextLength::FixedLength, 144),
                                  QTextLength(QTextLength::FixedLength, 48)});
    QTextTable* table = c.insertTable(2, 3, tf);
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 3; ++col) {
            QTextCursor cell = table->cellAt(r, col).firstCursorPosition();
            cell.insertText(QStringLiteral("r%1c%2").arg(r).arg(col), Fmt(10));
        }
    // A second paragraph inside one cell: the reader must keep a paragraph end apart from a cell
    // end, or the columns shift.
    QTextCursor cell = table->cellAt(1, 1).lastCursorPosition();
    QTextCharFormat bold = Fmt(10);
    bold.setFontWeight(QFont::Bold);
    cell.insertBlock();
    cell.insertText(QStringLiteral("second paragraph"), bold);
    // The last position of the table is still inside its last cell. One block further is the
    // paragraph that follows the table.
    QTextCursor after(table->lastCursorPosition());
    after.movePosition(QTextCursor::NextBlock);
    after.insertText(QStringLiteral("After"), Fmt(12));

    QTextDocument back;
    RoundTrip(doc, back);
    EXPECT_EQ(Describe(back), Describe(doc));
    // Block 0 is "Before" and block 1 the empty paragraph that the table was inserted at, so block
    // 2 is the first cell. The checks below cover what Describe leaves out: row and column counts,
    // border, padding and widths.
    QTextTable* read = QTextCursor(back.begin().next().next()).currentTable();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->rows(), 2);
    EXPECT_EQ(read->columns(), 3);
    EXPECT_GT(read->format().border(), 0);
    EXPECT_DOUBLE_EQ(read->format().cellPadding(), 6.0);
    const QList<QTextLength> widths = read->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    EXPECT_DOUBLE_EQ(widths[1].rawValue(), 144.0);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
}

TEST(RtfDocumentVo, ImagesRoundTrip)
{
    QTextDocument doc;
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 230));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")), image);
    QTextImageFormat f;
    f.setName(QStringLiteral("pic"));
    // The display size is twice the 8 x 6 pixels of the image, so a reader that confuses the two
    // sizes fails either here, through Describe, or in the pixel size below.
    f.setWidth(16);
    f.setHeight(12);
    QTextCursor(&doc).insertImage(f);
    QTextDocument back;
    RoundTrip(doc, back);
    EXPECT_EQ(Describe(back), Describe(doc));
    // The picture is looked up under the name the reader gave it, in the document that was read;
    // "pic" is a resource of the source document only.
    const QTextFragment frag = back.begin().begin().fragment();
    const QImage read =
        back.resource(QTextDocument::ImageResource, QUrl(frag.charFormat().toImageFormat().name())).value<QImage>();
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), image.size());
    // Exact equality holds only if the encoding brings the colour back unchanged.
    EXPECT_EQ(read.pixel(3, 3), image.pixel(3, 3));
}

TEST(RtfDocumentVo, ReadsWhatOtherWritersWrite)
{
    struct Case
    {
        const char* Rtf;
        const char16_t* Text;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi Hello {\\b bold}\\par}", u"Hello bold"},
        {"{\\rtf1 a\\par b\\par\\par c}", u"a\nb\n\nc"},
        {"{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", u"caf\u00E9 \u20AC"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", u"\u0410\u0431"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Cyr;}}\\f1 \\'c0\\f0 \\'c0}", u"\u0410\u00C0"},
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'82\\'a0}", u"\u3042"},
        {"{\\rtf1\\uc1 \\u1046?\\u-10179?\\u-8704? x}", u"\u0416\U0001F600 x"},
        {"{\\rtf1\\uc2 \\u1046\\'81\\'82z}", u"\u0416z"},
        {"{\\rtf1 a{\\*\\unknown hidden}b{\\info{\\title T}}c}", u"abc"},
        {"{\\rtf1 x\\line y\\tab z\\~w \\{\\}\\\\}", u"x\u2028y\tz\u00A0w {}\\"},
        {"{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}", u"link"},
        {"{\\rtf1{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}\\fi-360\\li720 item\\par}", u"item"},
        {"{\\rtf1 a{\\pict\\wmetafile8\\bin4 \\{\\}x}b}", u"ab"},
        {"{\\rtf1 {\\b a}{\\v hidden}b}", u"ab"},
        {"{\\rtf1 before}trailing text", u"before"},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        ReadRtfVo(doc, QByteArray(c.Rtf));
        // The raw text keeps U+2028 and U+00A0, so \line and \~ can be told from \par and a space.
        // Only the paragraph separators are turned into line breaks.
        EXPECT_EQ(doc.toRawText().replace(QChar::ParagraphSeparator, u'\n'), QString::fromUtf16(c.Text)) << c.Rtf;
    }
}

TEST(RtfDocumentVo, ReadsListsTablesAndScopedFormats)
{
    QTextDocument doc;
    // \ls1 is no index into the list table: it names the override, which leads to list id 7, whose
    // level has number format 0, decimal. The group around "bold" ends both formats by itself,
    // before \b0 is met. Each row repeats its \trowd with the same cell edges, and the two rows
    // must join into one table.
    ReadRtfVo(doc, QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext ;}}\\listid7}}"
                              "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
                              "\\pard\\ls1 one\\par two\\par\\pard plain {\\b\\i bold}\\b0 not\\par"
                              "\\trowd\\cellx1440\\cellx2880\\pard\\intbl A\\cell B\\cell\\row"
                              "\\trowd\\cellx1440\\cellx2880\\intbl C\\cell D\\cell\\row\\pard end}"));
    const QStringList d = Describe(doc);
    ASSERT_GE(d.size(), 6) << d.join('\n').toStdString();
    EXPECT_TRUE(d[0].contains(QStringLiteral("list%1/1").arg(int(QTextListFormat::ListDecimal)))) << d[0].toStdString();
    // The same list object, so the items are numbered 1 and 2 instead of starting two lists.
    EXPECT_EQ(doc.begin().textList(), doc.begin().next().textList());
    // No \fs is given, so the RTF default of 24 half-points applies: 12 points.
    EXPECT_TRUE(d[2].contains(QStringLiteral("{bold|12pt|bi|"))) << d[2].toStdString();
    EXPECT_TRUE(d[2].contains(QStringLiteral("{not|12pt||"))) << d[2].toStdString();
    // Blocks 0 to 2 are the paragraphs, so block 3 is the cell "A"; no empty paragraph comes
    // before the table here.
    QTextTable* table = QTextCursor(doc.begin().next().next().next()).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(QTextCursor(table->cellAt(1, 1).firstCursorPosition()).block().text(), QStringLiteral("D"));
    EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("end"));
}

TEST(RtfDocumentVo, FaultsRaiseAndLeaveTheDocumentAlone)
{
    struct Case
    {
        QByteArray Rtf;
        QString Message;
    };
    // The offsets count bytes from 0. In the \bin100 case the data starts at 15, behind the space
    // that ends the control word, and only three bytes are left. In the last case 7 characters
    // precede the braces, and 7 + 1000 = 1007; the depth limit is met long before the end of the
    // text, so its message wins over the unclosed groups.
    const Case cases[] = {
        {"plain text", QStringLiteral("Invalid RTF: the text does not start with \"{\\rtf\"")},
        {"{\\rtf1 abc", QStringLiteral("Invalid RTF: the text ends inside a group")},
        {"{\\rtf1 {\\b x}", QStringLiteral("Invalid RTF: the text ends inside a group")},
        {"{\\rtf1 \\bin100 ab}", QStringLiteral("Invalid RTF: binary data runs past the end at offset 15")},
        {"{\\rtf1 " + QByteArray(1200, '{'),
         QStringLiteral("Invalid RTF: groups nested deeper than 1000 at offset 1007")},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        // Text from before the call shows whether a failed read has already cleared or changed the
        // document.
        doc.setPlainText(QStringLiteral("kept"));
        EXPECT_EQ(ErrorMessageOf<ERtfErrorVo>([&] { ReadRtfVo(doc, c.Rtf); }), c.Message) << c.Rtf.left(40).data();
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("kept"));
    }
}

TEST(RtfDocumentVo, ReplacementsKeepFormatAndStayText)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold = Fmt(12);
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Page "), Fmt(12));
    c.insertText(QStringLiteral("&[page]"), bold);
    c.insertText(QStringLiteral(" of &[Pages] &[PAGE]"), Fmt(12));
    // The search ignores case by default and finds "&[page]" and "&[PAGE]", while "&[Pages]"
    // differs at the bracket. The replacement contains the search text, so the search has to go on
    // behind what it inserted or it would never end. Its "{\b}" must come out as characters, also
    // after the round trip below.
    EXPECT_EQ(ReplaceDocumentTextVo(doc, QStringLiteral("&[Page]"), QStringLiteral("&[Page]{\\b}")), 2);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Page &[Page]{\\b} of &[Pages] &[Page]{\\b}"));
    EXPECT_EQ(ReplaceDocumentTextVo(doc, QStringLiteral("&[Pages]"), QStringLiteral("6"), Qt::CaseSensitive), 1);
    QTextDocument back;
    RoundTrip(doc, back);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Page &[Page]{\\b} of 6 &[Page]{\\b}"));
    EXPECT_EQ(back.begin().begin().fragment().text(), QStringLiteral("Page "));
    // The second fragment is the replaced text, which takes over the bold of the text it replaced.
    auto second = back.begin().begin();
    ++second;
    EXPECT_EQ(second.fragment().text(), QStringLiteral("&[Page]{\\b}"));
    EXPECT_GE(second.fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(RtfDocumentVo, PlainOrRichTextAndAlignment)
{
    QTextDocument doc;
    SetDocumentTextVo(doc, QStringLiteral("just text\nsecond"));
    EXPECT_EQ(doc.blockCount(), 2);
    // Applies to the whole document: the last block is checked here and the first one after the
    // text has been written and read again.
    SetDocumentAlignmentVo(doc, Qt::AlignRight);
    EXPECT_EQ(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The same call took plain text above and takes RTF here, so it has to tell them apart by
    // content. The argument is complete before the document is replaced.
    SetDocumentTextVo(doc, WriteRtfTextVo(doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("just text\nsecond"));
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    SetDocumentTextVo(doc, QString());
    EXPECT_TRUE(doc.isEmpty());
    // A Unicode text: characters above 0x7F are text, not code-page bytes.
    ReadRtfVo(doc, QStringLiteral("{\\rtf1 \u0416\u00E9}"));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("\u0416\u00E9"));
}

TEST(RtfDocumentVo, LibreOfficeReadsTheSameText)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    QTextDocument doc;
    BuildFormattedText(doc);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("doc.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WriteRtfVo(doc));
    // Closing writes out the buffered bytes before the other process opens the file.
    file.close();
    QProcess p;
    // The filter option asks for UTF-8, without which the Cyrillic letter could be lost. The
    // output takes the name of the input with the new extension, hence doc.txt below.
    p.start(soffice,
            {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
             QStringLiteral("--outdir"), dir.path(), file.fileName()});
    // False after two minutes or when the process did not start. The exit code is not looked at: a
    // failed conversion shows as a missing doc.txt.
    ASSERT_TRUE(p.waitForFinished(120000));
    QFile txt(dir.filePath(QStringLiteral("doc.txt")));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    QString got = QString::fromUtf8(txt.readAll());
    got.remove(QChar(0xFEFF));
    // Samples only, since list labels and line breaks in the exported text are LibreOffice's
    // choice.
    for (const QString& word :
         {QStringLiteral("bold"), QStringLiteral("italic red"), QStringLiteral("Braces {x} \\ back"),
          QStringLiteral("\u0416"), QStringLiteral("first bullet"), QStringLiteral("after the list")})
        EXPECT_TRUE(got.contains(word)) << word.toStdString() << " in " << got.toStdString();
}
