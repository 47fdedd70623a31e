/*
 * The HTML export: an HTML 3.2 document holding one table with the title rows (multi-title
 * spans included), the data rows and the footer rows, each cell with its width, alignment,
 * background and font.
 *
 * Invariants: every text that reaches the document is escaped (cell texts, titles, footers,
 * the grid's name, font names), so data cannot add markup; the output is UTF-8, streamed.
 */
#include "dbgridimpexp/DBGridVoImpExp.h"

#include <QRegularExpression>
#include <algorithm>

#include "dbgrid/DBGridVoMultiTitle.h"
#include "dbgridimpexp/DBGridVoExportTitleLevels.h"
#include "impexp/TextEncodingsVo.h"

namespace vorlane {
namespace {

QStringView AlignWord(TAlignment Alignment)
{
    switch (Alignment) {
    case taRightJustify: return u"RIGHT";
    case taCenter: return u"CENTER";
    default: return u"LEFT";
    }
}

//! A value inside a double-quoted attribute: full entities, as attributes need them.
QString EscapeAttribute(const QString& Text)
{
    return Text.toHtmlEscaped();
}

} // namespace

TDBGridVoExportAsHTML::TDBGridVoExportAsHTML() = default;
TDBGridVoExportAsHTML::~TDBGridVoExportAsHTML() = default;

// Works character by character on element content; EscapeAttribute serves attribute values
// instead. An empty text yields a non-breaking space entity, so a cell without a value still has
// content, and a grid without an object name still gets a document title.
QString TDBGridVoExportAsHTML::EscapeText(const QString& Text)
{
    if (Text.isEmpty())
        return QStringLiteral("&nbsp");
    QString out;
    out.reserve(Text.size() + 8);
    for (QChar ch : Text) {
        switch (ch.unicode()) {
        case '&': out += QLatin1String("&amp"); break;
        case '<': out += QLatin1String("&lt"); break;
        case '>': out += QLatin1String("&gt"); break;
        case '"': out += QLatin1String("&quot"); break;
        default: out += ch;
        }
    }
    return out;
}

// The writer must exist before the base class runs, because Put and Line send everything through
// FWriter. It is closed only after the base class has written the whole document, and then
// dropped, so each export starts with a writer on its own stream.
void TDBGridVoExportAsHTML::ExportToStream(TStream* AStream, bool IsExportAll)
{
    FWriter = std::make_unique<TTextStreamWriterVo>(AStream, eieUTF8Vo, false);
    TDBGridVoExport::ExportToStream(AStream, IsExportAll);
    FWriter->Close();
    FWriter.reset();
}

void TDBGridVoExportAsHTML::Put(QStringView Text)
{
    FWriter->Write(Text);
}

void TDBGridVoExportAsHTML::Line(QStringView Text)
{
    FWriter->Write(Text);
    FWriter->Write(u"\r\n");
}

// Leaves the body and table elements open; EndDocument closes them after the rows.
void TDBGridVoExportAsHTML::BeginDocument()
{
    Line(u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">");
    Line(u"<html>");
    Line(u"<head>");
    Line(u"<title>");
    Line(EscapeText(DBGridVo()->objectName()));
    Line(u"</title>");
    Line(u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
    Line(u"</head>");
    Line(u"<body>");
    const TDBGridOptions options = DBGridVo()->Options();
    QString tag = QStringLiteral("<table ");
    // The grid's line options pick the border style. With neither column nor row lines the cells
    // touch without a border. A grid that is not flat gets a real border. A flat one gets a one
    // pixel gap between cells instead, through which the table's BGCOLOR, the fixed colour, shows
    // as a thin line.
    if (!options.Contains(dgColLines) && !options.Contains(dgRowLines))
        tag += QLatin1String("BORDER=0 CELLSPACING=0 CELLPADDING=");
    else if (!DBGridVo()->Flat())
        tag += QLatin1String("BORDER=1 CELLSPACING=0 CELLPADDING=");
    else
        tag += QLatin1String("BORDER=0 CELLSPACING=1 CELLPADDING=");
    tag += DBGridVo()->Flat() ? QLatin1String("1") : QLatin1String("2");
    tag += QLatin1String(" BGCOLOR=#") + ColorCode(DBGridVo()->FixedColor()) + QLatin1String(">\r\n");
    Line(tag);
}

void TDBGridVoExportAsHTML::EndDocument()
{
    Line(u"</table>");
    Line(u"</body>");
    Line(u"</html>");
}

// Neighbouring cells usually share font and colour, so the opening and closing tags are kept in
// FRunOpen and FRunClose and built again only when either differs from the last run. FRunValid
// covers the first call, when there is no last run to compare with.
void TDBGridVoExportAsHTML::TextRun(const QString& Text, const QFont& Font, TColor FontColor)
{
    if (!FRunValid || FontColor != FRunColor || Font != FRunFont) {
        FRunOpen = QLatin1String("<FONT STYLE=\"font-family: ") + EscapeAttribute(Font.family())
                   + QLatin1String("; font-size: ") + QString::number(FontPoints(Font)) + QLatin1String("pt; color: #")
                   + ColorCode(FontColor) + QLatin1String("\">");
        FRunClose.clear();
        // The two arrays are parallel: styles[i] decides whether the tag names[i] is used, so a
        // new style needs an entry at the same position in both and a higher loop limit.
        const bool styles[] = {Font.bold(), Font.italic(), Font.underline(), Font.strikeOut()};
        static const char* const names[] = {"B", "I", "U", "STRIKE"};
        for (int i = 0; i < 4; ++i)
            if (styles[i]) {
                FRunOpen += QLatin1Char('<') + QLatin1String(names[i]) + QLatin1Char('>');
                FRunClose += QLatin1String("</") + QLatin1String(names[i]) + QLatin1Char('>');
            }
        FRunClose += QLatin1String("</FONT>");
        FRunFont = Font;
        FRunColor = FontColor;
        FRunValid = true;
    }
    Put(FRunOpen);
    static const QRegularExpression special(QStringLiteral("[&<>\"]"));
    // Text with nothing to escape is written directly, without building a copy. Empty text must
    // still take the EscapeText path, since that is where it becomes a non-breaking space.
    if (!Text.isEmpty() && !Text.contains(special))
        Put(Text);
    else
        Put(EscapeText(Text));
    Put(FRunClose);
}

// Multi-title leaves, when there are any, replace the single title row with one row per title
// level.
void TDBGridVoExportAsHTML::WriteTitleRow(const QList<TColumnVo*>& Columns)
{
    if (!MultiTitleLeaves(Columns).empty()) {
        WriteMultiTitle(Columns);
        return;
    }
    Line(u"<TR>");
    for (TColumnVo* column : Columns) {
        Put(QLatin1String("  <TD WIDTH=") + QString::number(column->Width()) + QLatin1String(" ALIGN=\"")
            + AlignWord(column->Title()->Alignment()).toString() + QLatin1String("\">"));
        TextRun(column->Title()->Caption(), column->Title()->Font(), clWindowText);
        Line(u"</TD>");
    }
    Line(u"</TR>");
}

void TDBGridVoExportAsHTML::WriteMultiTitle(const QList<TColumnVo*>& Columns)
{
    // Level 0 is the row next to the data and the highest level is the top row, so counting down
    // writes the rows from top to bottom. With two levels, level 1 is written first and then level
    // 0.
    const TDBGridVoTitleLevelsVo levels(MultiTitleLeaves(Columns));
    for (int level = levels.LevelCount() - 1; level >= 0; --level) {
        Line(u"<TR>");
        for (int col = 0; col < levels.ColCount(); ++col) {
            const TDBGridVoTitleLevelCellVo& cell = levels.Cell(level, col);
            // A title that spans several columns or levels is written once, by its owner cell with
            // COLSPAN and ROWSPAN. Writing the other positions too would push later cells of the
            // row to the right.
            if (!cell.IsOwner())
                continue;
            QString open = QStringLiteral("  <TD");
            // Only level 0 positions stand for exactly one column, so only they take that column's
            // width and, below, its title font. Higher levels use the grid's title font.
            if (level == 0)
                open += QLatin1String(" WIDTH=") + QString::number(Columns[col]->Width());
            open += QLatin1String(" ALIGN=\"CENTER\"");
            if (cell.ColSpan() > 1)
                open += QLatin1String(" COLSPAN = \"") + QString::number(cell.ColSpan()) + QLatin1Char('"');
            if (cell.RowSpan() > 1)
                open += QLatin1String(" ROWSPAN = \"") + QString::number(cell.RowSpan()) + QLatin1Char('"');
            Put(open + QLatin1Char('>'));
            const QFont font = level == 0 ? Columns[col]->Title()->Font() : DBGridVo()->TitleFont();
            TextRun(cell.Node ? cell.Node->Text() : QString(), font, clWindowText);
            Line(u"</TD>");
        }
        Line(u"</TR>");
    }
}

void TDBGridVoExportAsHTML::WriteDataRow(const QList<TColumnVo*>& Columns)
{
    Line(u"<TR>");
    TDBGridVoExport::WriteDataRow(Columns);
    Line(u"</TR>");
}

// The cell is drawn from the parameters handed in, not from the column's own colour and font; the
// column only supplies the width.
void TDBGridVoExportAsHTML::WriteValueCell(TColumnVo* Column, const TDBGridVoExportCellVo& Cell)
{
    WriteCell(Column, Cell.Params.Alignment, Cell.Params.Background, Cell.Params.Text, Cell.Params.Font,
              Cell.FontColor);
}

// Shared by data and footer cells. It writes the pieces straight to the stream rather than joining
// them into a string first, as it runs for each cell.
void TDBGridVoExportAsHTML::WriteCell(TColumnVo* Column, TAlignment Alignment, TColor Background, const QString& Text,
                                      const QFont& Font, TColor FontColor)
{
    Put(u"  <TD WIDTH=");
    char16_t digits[12];
    char16_t* end = digits + 12;
    char16_t* at = end;
    // Digits are stored backwards from the end of the buffer: 120 stores 0, then 2, then 1. The
    // test at == end forces one pass for a width of 0, which gives "0", and a negative width is
    // raised to 0 first. Twelve places are enough for the ten digits of a 32-bit value.
    for (unsigned width = unsigned(std::max(0, Column->Width())); at == end || width; width /= 10)
        *--at = char16_t(u'0' + width % 10);
    Put(QStringView(at, end));
    Put(u" ALIGN=\"");
    Put(AlignWord(Alignment));
    Put(u"\" BGCOLOR=#");
    Put(ColorCode(Background));
    Put(u">");
    TextRun(Text, Font, FontColor);
    Line(u"</TD>");
}

void TDBGridVoExportAsHTML::WriteFooterRow(const QList<TColumnVo*>& Columns, int Row)
{
    Line(u"<TR>");
    TDBGridVoExport::WriteFooterRow(Columns, Row);
    Line(u"</TR>");
}

// The two positions are not needed here; a footer cell looks like a data cell and takes its width
// from Column.
void TDBGridVoExportAsHTML::WriteFooterValueCell(int, int, const QString& Text, TAlignment Alignment, TColor Background,
                                                 const QFont& Font, TColor FontColor, TColumnVo* Column)
{
    WriteCell(Column, Alignment, Background, Text, Font, FontColor);
}

} // namespace vorlane
