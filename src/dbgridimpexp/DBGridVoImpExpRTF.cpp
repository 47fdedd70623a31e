/*
 * The RTF export: a table of one RTF row per grid row, with borders, shading, alignment and a
 * text run per cell. The body is collected first while the colours and fonts it uses are
 * numbered; the header with the colour and font tables is written before it.
 *
 * Invariants: the colour table always starts with black, white and the button face (indices
 * 0, 1, 2); every text (titles, cells, footers, font names) has "\", "{" and "}" escaped, so
 * data cannot add control words or groups; the output is plain ASCII.
 */
#include "dbgridimpexp/DBGridVoImpExp.h"

#include <algorithm>

#include "dbgrid/DBGridVoMultiTitle.h"
#include "dbgridimpexp/DBGridVoExportTitleLevels.h"
#include "platform/core/Streams.h"

namespace vorlane {
namespace {

QStringView AlignWord(TAlignment Alignment)
{
    switch (Alignment) {
    case taRightJustify: return u"\\qr";
    case taCenter: return u"\\qc";
    default: return u"\\ql";
    }
}

} // namespace

TDBGridVoExportAsRTF::TDBGridVoExportAsRTF() = default;
TDBGridVoExportAsRTF::~TDBGridVoExportAsRTF() = default;

// Text that is already plain ASCII without special characters is returned unchanged, which spares
// most cells a rebuild. Everything this returns is ASCII, which Put depends on.
QString TDBGridVoExportAsRTF::EscapeText(const QString& Text)
{
    const bool plain = std::all_of(Text.begin(), Text.end(), [](QChar ch) {
        return ch.unicode() < 128 && ch != QLatin1Char('\\') && ch != QLatin1Char('{') && ch != QLatin1Char('}');
    });
    if (plain)
        return Text;
    QString out;
    out.reserve(Text.size() + 8);
    for (QChar ch : Text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += ch;
        } else if (u >= 128) {
            out += QLatin1String("\\u") + QString::number(int(qint16(u))) + QLatin1Char('?');
        } else {
            out += ch;
        }
    }
    return out;
}

// Clears what an earlier export left, lets the base class fill FCacheStream, then writes header
// and body. AStream is not touched until the body is complete, so an export that throws while
// collecting writes nothing to it.
void TDBGridVoExportAsRTF::ExportToStream(TStream* AStream, bool IsExportAll)
{
    FCacheStream.clear();
    ColorTblList.clear();
    FontTblList.clear();
    FColorIndex.clear();
    FLastFontIndex = -1;
    FPixelsPerInch = DBGridVo() && DBGridVo()->logicalDpiX() > 0 ? DBGridVo()->logicalDpiX() : 96;
    // Registered first so that black gets index 0: the borders in BeginRow name colour 0 directly.
    ColorIndex(clBlack);
    ColorIndex(clWhite);
    ColorIndex(clBtnFace);
    // Frees the collected body on every way out, exceptions included.
    struct TClear
    {
        TDBGridVoExportAsRTF* Self;
        ~TClear() { Self->FCacheStream = QByteArray(); }
    } clear{this};
    // The base class gets no stream because Put, Line and PutNumber all write to FCacheStream.
    TDBGridVoExport::ExportToStream(nullptr, IsExportAll);
    if (FCacheStream.isEmpty())
        return;
    // The group opened by this brace is closed by EndDocument, whose brace is already the end of
    // the cached body.
    QString head = QStringLiteral("{\\rtf0\\ansi\r\n{\\colortbl");
    // Entries are written in list order, since a colour or font number in the body is simply the
    // position in its list.
    for (const QString& entry : ColorTblList)
        head += entry;
    head += QLatin1String("}\r\n{\\fonttbl");
    for (int i = 0; i < FontTblList.size(); ++i)
        head += QLatin1String("\\f") + QString::number(i) + QLatin1String("\\fnil ") + EscapeText(FontTblList[i])
                + QLatin1Char(';');
    head += QLatin1String("}\r\n");
    AStream->WriteBytes(head.toLatin1());
    AStream->WriteBytes(FCacheStream);
}

// Keeps only the low byte of each character, so text from outside has to pass through EscapeText
// first.
void TDBGridVoExportAsRTF::Put(QStringView Text)
{
    // Everything written is ASCII by now (EscapeText): one byte per character.
    const qsizetype at = FCacheStream.size();
    FCacheStream.resize(at + Text.size());
    char* out = FCacheStream.data() + at;
    for (QChar ch : Text)
        *out++ = char(ch.unicode());
}

void TDBGridVoExportAsRTF::Line(QStringView Text)
{
    Put(Text);
    FCacheStream += "\r\n";
}

void TDBGridVoExportAsRTF::EndDocument()
{
    Put(u"}");
}

// Returns the position of the colour in the table and adds it when new, so each resolved colour is
// listed once. clNone counts as white.
int TDBGridVoExportAsRTF::ColorIndex(TColor Color)
{
    const quint32 rgb = quint32(ResolveColor(Color == clNone ? clWhite : Color)) & 0xFFFFFF;
    auto it = FColorIndex.constFind(rgb);
    if (it != FColorIndex.constEnd())
        return *it;
    // Red is the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
    const int r = int(rgb & 0xFF), g = int((rgb >> 8) & 0xFF), b = int((rgb >> 16) & 0xFF);
    ColorTblList.append(QStringLiteral("\\red%1\\green%2\\blue%3;").arg(r).arg(g).arg(b));
    FColorIndex.insert(rgb, int(ColorTblList.size()) - 1);
    return int(ColorTblList.size()) - 1;
}

// Remembers the last name, because neighbouring cells mostly use the same font and then need no
// search. FLastFontIndex has to go back to -1 whenever FontTblList is cleared, or it would point
// into the old table.
int TDBGridVoExportAsRTF::FontIndex(const QString& Name)
{
    if (FLastFontIndex >= 0 && Name == FLastFontName)
        return FLastFontIndex;
    int index = int(FontTblList.indexOf(Name));
    if (index < 0) {
        FontTblList.append(Name);
        index = int(FontTblList.size()) - 1;
    }
    FLastFontName = Name;
    FLastFontIndex = index;
    return index;
}

// A twip is 1/1440 inch, so 100 pixels at 96 per inch give 1500. Fractions are cut off.
int TDBGridVoExportAsRTF::Twips(int Pixels) const
{
    return int(double(Pixels) / FPixelsPerInch * 1440);
}

// In twips, used as the space both above and below the text of a cell.
QString TDBGridVoExportAsRTF::Margin() const
{
    return DBGridVo()->Flat() ? QStringLiteral("12") : QStringLiteral("24");
}

// Writes digits backwards into a local buffer, which avoids a temporary string for each number.
// Ten digits and a sign fit in twelve places, and 0 gives one digit because the loop body runs
// before its test.
void TDBGridVoExportAsRTF::PutNumber(int Value)
{
    char digits[12];
    char* end = digits + 12;
    char* at = end;
    const bool negative = Value < 0;
    // Negated as unsigned, because the lowest int has no positive counterpart and negating it as
    // int would overflow.
    unsigned rest = negative ? 0u - unsigned(Value) : unsigned(Value);
    do {
        *--at = char('0' + rest % 10);
        rest /= 10;
    } while (rest);
    if (negative)
        *--at = '-';
    FCacheStream.append(at, end - at);
}

// RTF describes all cells of a row before their contents, so the caller must know each cell's
// shading and borders up front. Looks needs one entry per column. The group opened at the end
// stays open until the caller has written the cells and calls EndRow.
void TDBGridVoExportAsRTF::BeginRow(const QList<TColumnVo*>& Columns, const std::vector<TCellLookVo>& Looks)
{
    FCacheStream += "\\trowd\\trgaph40\r\n";
    int boundary = 0;
    for (int i = 0; i < Columns.size(); ++i) {
        const TCellLookVo& look = Looks[size_t(i)];
        const bool sides[] = {look.Left, look.Top, look.Bottom, look.Right};
        static const char* const borders[] = {"\\clbrdrl\\brdrs\\brdrcf0\r\n", "\\clbrdrt\\brdrs\\brdrcf0\r\n",
                                              "\\clbrdrb\\brdrs\\brdrcf0\r\n", "\\clbrdrr\\brdrs\\brdrcf0\r\n"};
        for (int side = 0; side < 4; ++side)
            if (sides[side])
                FCacheStream += borders[side];
        // Shading of 10000 hundredths of a percent is a solid pattern, so the pattern colour fills
        // the whole cell.
        FCacheStream += "\\clshdng10000\\clcfpat";
        PutNumber(ColorIndex(look.Shading));
        // \cellx takes the right edge measured from the row's start, not a width. Columns of 100
        // and 50 pixels at 96 per inch give 1500 and 2250.
        boundary += Twips(Columns[i]->Width());
        FCacheStream += "\\cellx";
        PutNumber(boundary);
        FCacheStream += "\r\n";
    }
    FCacheStream += "{\\trrh0\r\n";
}

// Writes one paragraph ending in \cell. The braces keep its font, colours and styles from reaching
// the next cell. Margin is already a number in twips, as text.
void TDBGridVoExportAsRTF::CellLine(TAlignment Alignment, const QString& Margin, const QString& Text, const QFont& Font,
                                    TColor FontColor, TColor Background)
{
    FCacheStream += "\\pard\\intbl{";
    Put(AlignWord(Alignment));
    FCacheStream += "\\sb";
    Put(Margin);
    FCacheStream += "\\sa";
    Put(Margin);
    FCacheStream += "\\fs";
    // \fs counts half points, so 10 points are written as 20.
    PutNumber(2 * FontPoints(Font));
    if (Font.bold())
        FCacheStream += "\\b";
    if (Font.italic())
        FCacheStream += "\\i";
    if (Font.strikeOut())
        FCacheStream += "\\strike";
    if (Font.underline())
        FCacheStream += "\\ul";
    FCacheStream += "\\f";
    PutNumber(FontIndex(Font.family()));
    FCacheStream += "\\cf";
    PutNumber(ColorIndex(FontColor));
    FCacheStream += "\\cb";
    PutNumber(ColorIndex(Background));
    // The space ends the last control word and is not shown. Without it a cell text such as "25"
    // would run into the colour number before it.
    FCacheStream += ' ';
    Put(EscapeText(Text));
    FCacheStream += "\\cell}\r\n";
}

void TDBGridVoExportAsRTF::WriteTitleRow(const QList<TColumnVo*>& Columns)
{
    if (!MultiTitleLeaves(Columns).empty()) {
        WriteMultiTitle(Columns);
        return;
    }
    std::vector<TCellLookVo> looks(size_t(Columns.size()));
    for (int i = 0; i < Columns.size(); ++i)
        looks[size_t(i)].Shading = Columns[i]->Title()->Color();
    BeginRow(Columns, looks);
    for (TColumnVo* column : Columns)
        CellLine(column->Title()->Alignment(), Margin(), column->Title()->Caption(), column->Title()->Font(),
                 clWindowText, column->Title()->Color());
    EndRow();
}

// Spans are imitated rather than declared: each level writes one cell per column, and leaving out
// the inner borders makes neighbouring cells look like one.
void TDBGridVoExportAsRTF::WriteMultiTitle(const QList<TColumnVo*>& Columns)
{
    const TDBGridVoTitleLevelsVo levels(MultiTitleLeaves(Columns));
    // Half the title margin in twips, less 20: a margin of 10 pixels at 96 per inch gives 75 - 20
    // = 55.
    const QString upperMargin = QString::number(int(DBGridVo()->VTitleMargin() / 2.0 / FPixelsPerInch * 1440 - 20));
    for (int level = levels.LevelCount() - 1; level >= 0; --level) {
        std::vector<TCellLookVo> looks(size_t(Columns.size()));
        for (int col = 0; col < levels.ColCount(); ++col) {
            const TDBGridVoTitleLevelCellVo& cell = levels.Cell(level, col);
            TCellLookVo& look = looks[size_t(col)];
            look.Shading = level == 0 ? Columns[col]->Title()->Color() : DBGridVo()->FixedColor();
            // For a title over columns 0 to 2, column 0 draws the left border, column 2 the right
            // one and column 1 neither. Top and bottom work the same way over levels.
            look.Left = col == cell.FirstCol;
            look.Right = col == cell.LastCol;
            look.Top = level == cell.TopLevel;
            look.Bottom = level == cell.BottomLevel;
        }
        BeginRow(Columns, looks);
        for (int col = 0; col < levels.ColCount(); ++col) {
            const TDBGridVoTitleLevelCellVo& cell = levels.Cell(level, col);
            if (!cell.IsOwner()) {
                // A covered position still needs its empty cell, since the row must hold as many
                // \cell marks as BeginRow declared edges.
                Line(u"\\pard\\intbl{\\qc \\cell}");
                continue;
            }
            const QString text = cell.Node ? cell.Node->Text() : QString();
            if (level == 0)
                CellLine(taCenter, Margin(), text, Columns[col]->Title()->Font(), clWindowText,
                         Columns[col]->Title()->Color());
            else
                CellLine(taCenter, upperMargin, text, DBGridVo()->TitleFont(), clWindowText, DBGridVo()->FixedColor());
        }
        EndRow();
    }
}

void TDBGridVoExportAsRTF::WriteDataRow(const QList<TColumnVo*>& Columns)
{
    std::vector<TCellLookVo> looks(size_t(Columns.size()));
    for (int i = 0; i < Columns.size(); ++i) {
        TColor background = Columns[i]->Color();
        // The row definition needs the background before any cell is written, so the handler is
        // asked here in advance. Only the background is kept; font and fontColor are there just to
        // satisfy the call.
        if (DBGridVo()->OnGetCellParams) {
            QFont font = Columns[i]->Font();
            TColor fontColor = clWindowText;
            DBGridVo()->OnGetCellParams(DBGridVo(), Columns[i], font, fontColor, background, TGridDrawState());
        }
        looks[size_t(i)].Shading = background;
    }
    BeginRow(Columns, looks);
    TDBGridVoExport::WriteDataRow(Columns);
    EndRow();
}

void TDBGridVoExportAsRTF::WriteValueCell(TColumnVo*, const TDBGridVoExportCellVo& Cell)
{
    CellLine(Cell.Params.Alignment, Margin(), Cell.Params.Text, Cell.Params.Font, Cell.FontColor,
             Cell.Params.Background);
}

void TDBGridVoExportAsRTF::WriteFooterRow(const QList<TColumnVo*>& Columns, int Row)
{
    std::vector<TCellLookVo> looks(size_t(Columns.size()));
    for (int i = 0; i < Columns.size(); ++i) {
        TDBGridVoExportFooterVo footer;
        // A column without a footer in this row is shaded in the window colour, so the row still
        // has a cell for each column.
        looks[size_t(i)].Shading = Source()->UsedFooter(Columns[i], Row, footer) ? footer.Color : clWindow;
    }
    BeginRow(Columns, looks);
    TDBGridVoExport::WriteFooterRow(Columns, Row);
    EndRow();
}

void TDBGridVoExportAsRTF::WriteFooterValueCell(int, int, const QString& Text, TAlignment Alignment, TColor Background,
                                                const QFont& Font, TColor FontColor, TColumnVo*)
{
    CellLine(Alignment, Margin(), Text, Font, FontColor, Background);
}

} // namespace vorlane
