/*
 * The RTF writer: one pass collects the fonts and colours of the document into the header's
 * tables, a second writes the frames in order — paragraphs with their properties, each text
 * fragment in a group of its own character properties, lists in the "\pn" form every reader
 * knows, tables row by row and images as PNG pictures.
 * Characters outside ASCII are written as "\'hh" when Windows-1252 has them, else as "\uN"
 * with "?" as the fallback, so the output is 7-bit text.
 */
#include "common/RtfDocumentVo.h"
#include "common/RtfDocumentVo_p.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <cmath>

namespace vorlane {
namespace {

// Turns a QTextDocument into RTF bytes held in one growing buffer. The document is walked twice:
// the first walk numbers every font and colour, the header is written from those numbers, and the
// second walk looks the same numbers up again. The order matters because a lookup that finds
// nothing appends a new entry, which a header already written would lack. Frames lead to blocks,
// blocks to fragments, and each level adds its control words straight to the buffer.
constexpr int DefaultTableTwips = 9360; // 6.5 inches

// An instance serves one call of Write(), since the buffer and tables are never cleared. It keeps
// a reference to the document, which must outlive it.
class TRtfWriter
{
public:
    explicit TRtfWriter(const QTextDocument& Document) : FDoc(Document)
    {
        FDefaultFamily = Document.defaultFont().family();
        const QFont f = Document.defaultFont();
        // pointSizeF() is not positive for a font sized in pixels, so the pixel size is converted
        // at 96 dpi: 16 px gives 12 pt.
        FDefaultPoints = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
        // The default family must be entered first: "\deff0" and the "\f0" of numbered lists refer
        // to it by position.
        FFonts.append(FDefaultFamily);
    }

    QByteArray Write()
    {
        CollectTables();
        FOut.reserve(4096);
        FOut += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
        WriteFontTable();
        WriteColorTable();
        FOut += "\\viewkind4\n";
        WriteFrame(FDoc.rootFrame());
        FOut += "}\n";
        return FOut;
    }

private:
    // ---- tables of the header ----

    void CollectTables()
    {
        // Block iteration runs through the whole document, table cells included, so no frame walk
        // is needed here.
        for (QTextBlock b = FDoc.begin(); b.isValid(); b = b.next()) {
            // The block's own character format counts too, because WriteBlock uses it for an empty
            // paragraph.
            Note(b.charFormat());
            for (auto it = b.begin(); !it.atEnd(); ++it)
                Note(it.fragment().charFormat());
            // Reserves the bullet font while the table is still open. WriteListParagraph asks for
            // it under the same IsBullet test, after the font table is written.
            if (const QTextList* list = b.textList(); list && IsBullet(list->format().style()))
                SymbolFont();
        }
    }

    void Note(const QTextCharFormat& F)
    {
        FontIndex(Family(F));
        if (F.hasProperty(QTextFormat::ForegroundBrush))
            ColorIndex(F.foreground().color());
        if (F.hasProperty(QTextFormat::BackgroundBrush))
            ColorIndex(F.background().color());
    }

    int FontIndex(const QString& Family)
    {
        const qsizetype i = FFonts.indexOf(Family);
        if (i >= 0)
            return int(i);
        FFonts.append(Family);
        return int(FFonts.size() - 1);
    }

    // Appends its entry without looking the name up, because the number also marks which entry
    // WriteFontTable gives the symbol character set. Later calls return the same number.
    int SymbolFont()
    {
        if (FSymbolFont < 0) {
            FFonts.append(QStringLiteral("Symbol"));
            FSymbolFont = int(FFonts.size() - 1);
        }
        return FSymbolFont;
    }

    // Returns the number used by "\cf" and "\highlight", which is the list position plus one, as
    // entry 0 is the empty one WriteColorTable puts first. The third new colour sits at position 2
    // and gets number 3. Alpha is masked off, so colours that differ only in transparency share an
    // entry.
    int ColorIndex(const QColor& C)
    {
        const QRgb rgb = C.rgb() & 0xFFFFFF;
        const qsizetype i = FColors.indexOf(rgb);
        if (i >= 0)
            return int(i) + 1;
        FColors.append(rgb);
        return int(FColors.size());
    }

    void WriteFontTable()
    {
        FOut += "{\\fonttbl";
        for (qsizetype i = 0; i < FFonts.size(); ++i) {
            // The loop index is the font number the body refers to, so the order of FFonts must
            // not change. Without bullets FSymbolFont is -1 and matches no entry.
            FOut += "{\\f" + QByteArray::number(i) + (i == FSymbolFont ? "\\ftech\\fcharset2 " : "\\fnil\\fcharset0 ");
            Escaped(FFonts[i]);
            FOut += ";}";
        }
        FOut += '}';
    }

    void WriteColorTable()
    {
        if (FColors.isEmpty())
            return;
        // The lone semicolon is entry 0, the reader's automatic colour.
        FOut += "{\\colortbl ;";
        for (const QRgb c : FColors)
            FOut += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue"
                    + QByteArray::number(qBlue(c)) + ';';
        FOut += '}';
    }

    // ---- body ----

    void WriteFrame(const QTextFrame* Frame)
    {
        for (auto it = Frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (const auto* table = qobject_cast<const QTextTable*>(child))
                    WriteTable(*table);
                else
                    WriteFrame(child);
            } else {
                // Every paragraph ends with its mark, the last one too, as rich-text writers do.
                WriteBlock(it.currentBlock(), false);
                FOut += "\\par\n";
            }
        }
    }

    // Writes the paragraph without its closing mark, which the caller adds: "\par" in running
    // text, "\cell" at the end of a table cell.
    void WriteBlock(const QTextBlock& Block, bool InTable)
    {
        // "\pard" resets all paragraph properties. The code below relies on this when it leaves
        // out left alignment and zero lengths; without it they would carry over from the previous
        // paragraph.
        FOut += "\\pard";
        if (InTable)
            FOut += "\\intbl";
        const QTextBlockFormat bf = Block.blockFormat();
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            FOut += "\\qc";
        else if (a & (Qt::AlignRight | Qt::AlignTrailing) && !(a & Qt::AlignLeft))
            FOut += "\\qr";
        else if (a & Qt::AlignJustify)
            FOut += "\\qj";
        const QTextList* list = Block.textList();
        // List paragraphs take both indents from WriteListParagraph instead.
        if (!list) {
            Twips("\\li", bf.leftMargin());
            Twips("\\fi", bf.textIndent());
        }
        Twips("\\ri", bf.rightMargin());
        Twips("\\sb", bf.topMargin());
        Twips("\\sa", bf.bottomMargin());
        if (list)
            WriteListParagraph(Block, *list);
        // The length counts the block's separator, so 1 means no text. The properties stand
        // outside a group here so that they still apply to the paragraph mark the caller writes
        // next.
        if (Block.length() <= 1) {
            CharProps(Block.charFormat());
            FOut += ' ';
            return;
        }
        // Every fragment is a group: its brace ends the last control word.
        for (auto it = Block.begin(); !it.atEnd(); ++it)
            WriteFragment(it.fragment());
    }

    void WriteListParagraph(const QTextBlock& Block, const QTextList& List)
    {
        const QTextListFormat lf = List.format();
        const int level = std::max(1, lf.indent());
        // Each level indents by 720 twips and the marker hangs 360 to the left: at level 2 the
        // text starts at 1440 and the marker at 1080.
        FOut += "\\fi-360\\li" + QByteArray::number(level * 720);
        if (IsBullet(lf.style())) {
            const QByteArray f = QByteArray::number(SymbolFont());
            // The marker is given twice: "\pntext" holds it as plain text for readers that don't
            // know "\pn", and "\*" lets those readers skip the second group. Disc, circle and
            // square all become this one bullet.
            FOut += "{\\pntext\\f" + f + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + f + "\\pnindent0{\\pntxtb\\'B7}}";
            return;
        }
        QByteArray style;
        switch (lf.style()) {
        case QTextListFormat::ListLowerAlpha: style = "\\pnlcltr"; break;
        case QTextListFormat::ListUpperAlpha: style = "\\pnucltr"; break;
        case QTextListFormat::ListLowerRoman: style = "\\pnlcrm"; break;
        case QTextListFormat::ListUpperRoman: style = "\\pnucrm"; break;
        default: style = "\\pndec"; break;
        }
        FOut += "{\\pntext\\f0 ";
        Escaped(List.itemText(Block));
        FOut += "\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1" + style + "{\\pntxta.}}";
    }

    void WriteFragment(const QTextFragment& Fragment)
    {
        const QTextCharFormat f = Fragment.charFormat();
        // Images must be caught first: their fragment text is only an object mark, which Escaped
        // drops.
        if (f.isImageFormat()) {
            WriteImage(f.toImageFormat());
            return;
        }
        FOut += '{';
        CharProps(f);
        FOut += ' ';
        Escaped(Fragment.text());
        FOut += '}';
    }

    void CharProps(const QTextCharFormat& F)
    {
        FOut += "\\f" + QByteArray::number(FontIndex(Family(F)));
        const double points = F.fontPointSize() > 0 ? F.fontPointSize() : FDefaultPoints;
        // "\fs" counts half points, so 10.5 pt becomes 21.
        FOut += "\\fs" + QByteArray::number(std::max(1, int(std::lround(points * 2))));
        // Weight and italics fall back to the document's default font when the format doesn't set
        // them, so a bold default font still shows.
        const int weight = F.hasProperty(QTextFormat::FontWeight) ? F.fontWeight() : FDoc.defaultFont().weight();
        if (weight >= QFont::DemiBold)
            FOut += "\\b";
        if (F.hasProperty(QTextFormat::FontItalic) ? F.fontItalic() : FDoc.defaultFont().italic())
            FOut += "\\i";
        if (F.fontUnderline())
            FOut += "\\ul";
        if (F.fontStrikeOut())
            FOut += "\\strike";
        if (F.hasProperty(QTextFormat::ForegroundBrush) && F.foreground().style() != Qt::NoBrush)
            FOut += "\\cf" + QByteArray::number(ColorIndex(F.foreground().color()));
        if (F.hasProperty(QTextFormat::BackgroundBrush) && F.background().style() != Qt::NoBrush)
            FOut += "\\highlight" + QByteArray::number(ColorIndex(F.background().color()));
        if (F.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            FOut += "\\super";
        else if (F.verticalAlignment() == QTextCharFormat::AlignSubScript)
            FOut += "\\sub";
    }

    void WriteTable(const QTextTable& Table)
    {
        const QTextTableFormat tf = Table.format();
        const QList<int> edges = CellEdges(Table);
        const bool borders = tf.border() > 0;
        const QByteArray gap = QByteArray::number(std::lround(tf.cellPadding() * rtf::TwipsPerPixel));
        // RTF has no table object, so each row repeats the full definition. Its "\cellx" count
        // must equal the number of "\cell" marks that follow.
        for (int r = 0; r < Table.rows(); ++r) {
            FOut += "\\trowd\\trgaph" + gap + "\\trleft0";
            for (int c = 0; c < Table.columns(); ++c) {
                if (borders)
                    FOut += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                            "\\clbrdrr\\brdrs\\brdrw10";
                FOut += "\\cellx" + QByteArray::number(edges[c]);
            }
            FOut += '\n';
            for (int c = 0; c < Table.columns(); ++c) {
                const QTextTableCell cell = Table.cellAt(r, c);
                // For a slot covered by a merged cell, cellAt returns the spanning cell with its
                // own top-left position. With a cell at (0,0) spanning two columns, slot (0,1)
                // reports column 0 and is written empty, which keeps the cell count right.
                if (cell.row() == r && cell.column() == c)
                    WriteCell(cell);
                else
                    FOut += "\\pard\\intbl ";
                FOut += "\\cell\n";
            }
            FOut += "\\row\n";
        }
    }

    void WriteCell(const QTextTableCell& Cell)
    {
        bool first = true;
        for (auto it = Cell.begin(); !it.atEnd(); ++it) {
            if (it.currentFrame())
                continue; // a table inside a cell is beyond simple tables
            // "\par" only separates paragraphs; the caller's "\cell" ends the last one.
            if (!first)
                FOut += "\\par\n";
            WriteBlock(it.currentBlock(), true);
            first = false;
        }
        if (first)
            FOut += "\\pard\\intbl ";
    }

    //! The right edge of every column in twips.
    static QList<int> CellEdges(const QTextTable& Table)
    {
        const QList<QTextLength> widths = Table.format().columnWidthConstraints();
        const int cols = Table.columns();
        QList<int> edges;
        double x = 0;
        for (int c = 0; c < cols; ++c) {
            const QTextLength w = widths.value(c);
            // Columns without a constraint get an equal share of the default width, and
            // percentages refer to that width too. Three columns of 100 px, 25% and no constraint
            // are 1500, 2340 and 3120 twips wide, giving edges 1500, 3840 and 6960.
            double twips = double(DefaultTableTwips) / cols;
            if (w.type() == QTextLength::FixedLength)
                twips = w.rawValue() * rtf::TwipsPerPixel;
            else if (w.type() == QTextLength::PercentageLength)
                twips = w.rawValue() * DefaultTableTwips / 100.0;
            // At least one twip per column keeps the edges ascending. Rounding the running sum,
            // not each width, stops rounding errors from adding up.
            x += std::max(1.0, twips);
            edges.append(int(std::lround(x)));
        }
        return edges;
    }

    void WriteImage(const QTextImageFormat& F)
    {
        const QVariant res = FDoc.resource(QTextDocument::ImageResource, QUrl(F.name()));
        QImage image;
        // The resource may be held as an image, a pixmap or encoded bytes; each form is tried only
        // while the image is still null. If none yields an image, nothing is written.
        if (res.canConvert<QImage>())
            image = res.value<QImage>();
        if (image.isNull() && res.canConvert<QPixmap>())
            image = res.value<QPixmap>().toImage();
        if (image.isNull() && res.typeId() == QMetaType::QByteArray)
            image.loadFromData(res.toByteArray());
        if (image.isNull())
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const double w = F.width() > 0 ? F.width() : image.width();
        const double h = F.height() > 0 ? F.height() : image.height();
        // "\picw" and "\pich" give the stored pixels, the goal words the displayed size in twips:
        // a 200 px wide image shown at 100 px gets "\picw200" and "\picwgoal1500".
        FOut += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
                + QByteArray::number(image.height()) + "\\picwgoal"
                + QByteArray::number(std::lround(w * rtf::TwipsPerPixel)) + "\\pichgoal"
                + QByteArray::number(std::lround(h * rtf::TwipsPerPixel)) + '\n';
        const QByteArray hex = png.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128) {
            FOut += hex.mid(i, 128);
            FOut += '\n';
        }
        FOut += '}';
    }

    // ---- pieces ----

    QString Family(const QTextCharFormat& F) const
    {
        const QStringList families = F.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.front().isEmpty())
            return families.front();
        return FDefaultFamily;
    }

    static bool IsBullet(QTextListFormat::Style S)
    {
        return S == QTextListFormat::ListDisc || S == QTextListFormat::ListCircle || S == QTextListFormat::ListSquare;
    }

    void Twips(const char* Word, double Pixels)
    {
        const long twips = std::lround(Pixels * rtf::TwipsPerPixel);
        // Zero is left out because "\pard" has already set it. Negative values pass, as a hanging
        // first line needs them.
        if (twips != 0)
            FOut += Word + QByteArray::number(qint64(twips));
    }

    // Works on UTF-16 units. Each "continue" in the switch moves on to the next character, and the
    // space after "\tab" and "\line" only ends the control word.
    void Escaped(const QString& Text)
    {
        for (const QChar qc : Text) {
            const char16_t c = qc.unicode();
            switch (c) {
            case u'\\': FOut += "\\\\"; continue;
            case u'{': FOut += "\\{"; continue;
            case u'}': FOut += "\\}"; continue;
            case u'\t': FOut += "\\tab "; continue;
            case 0x2028: FOut += "\\line "; continue;
            case 0x00A0: FOut += "\\~"; continue;
            default: break;
            }
            if (c >= 0x20 && c < 0x7F) {
                FOut += char(c);
            } else if (c < 0x20 || c == 0xFFFC) {
                continue; // controls, and object marks outside image fragments
            } else if (const int b = rtf::Windows1252Byte(c); b >= 0x80) {
                FOut += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
            } else {
                FOut += "\\u" + QByteArray::number(int(qint16(c))) + '?';
            }
        }
    }

    const QTextDocument& FDoc;
    QByteArray FOut;
    QStringList FFonts;
    QList<QRgb> FColors;
    QString FDefaultFamily;
    double FDefaultPoints = 12;
    int FSymbolFont = -1;
};

} // namespace

QByteArray WriteRtfVo(const QTextDocument& Document)
{
    return TRtfWriter(Document).Write();
}

QString WriteRtfTextVo(const QTextDocument& Document)
{
    // The bytes are all ASCII, so Latin-1 maps each to one character without loss.
    return QString::fromLatin1(WriteRtfVo(Document));
}

} // namespace vorlane
