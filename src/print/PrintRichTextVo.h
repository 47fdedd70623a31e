#pragma once
/*
 * TPrintRichTextVo: a rich text laid out for printing and cut into pages.
 *
 * The document is laid out on a device of the printer's resolution, so its fonts measure and
 * draw as on paper; the paragraph margins and indents, which the layout takes as they are, are
 * converted from the document's unit (screen pixels at 96 dpi) to the printer's first.
 * Positions and heights are in the printer's units (device pixels at 100 %).
 * A page may end only between lines, and never inside a table row: each line, and each table
 * row, is a piece that goes whole onto a page. A piece taller than a page goes alone on a page
 * and is cut there (the caller asks for it with NextBreak), so flowing a text always ends.
 */
#include <QString>
#include <QTextDocument>
#include <memory>
#include <vector>

class QPainter;
class QPoint;

namespace vorlane {

class TPrinterMetricsDeviceVo;

class TPrintRichTextVo
{
public:
    TPrintRichTextVo();
    ~TPrintRichTextVo();

    QTextDocument& Document() { return FDoc; }
    //! Loads rich (RTF) or plain text; an empty text leaves the document empty.
    void SetText(const QString& Text);
    bool IsEmpty() const;

    //! Lays the text out Width printer units wide for a printer of Dpi pixels per inch.
    void Layout(int Width, int Dpi);
    //! The height of the whole text in printer units.
    int Height() const { return FBreaks.empty() ? 0 : FBreaks.back(); }
    //! The end of the longest part starting at Y0 that is at most Available high; Y0 when not
    //! even the first piece fits.
    int FitEnd(int Y0, int Available) const;
    //! The end of the piece that starts at Y0 (the text's height past its last piece).
    int NextBreak(int Y0) const;
    //! Draws the part Y0 .. Y1 of the text with its top-left corner at TopLeft (printer units
    //! in the painter's coordinates), clipped to that part.
    void Draw(QPainter& Painter, const QPoint& TopLeft, int Y0, int Y1) const;

private:
    void CollectBreaks();
    //! Multiplies every paragraph's margins and indent.
    void ScaleBlockMargins(double Factor);

    QTextDocument FDoc;
    std::unique_ptr<TPrinterMetricsDeviceVo> FDevice;
    std::vector<int> FBreaks; // ascending ends of pieces, in printer units
    double FMarginScale = 1;  // printer units per document unit the margins hold now
    int FWidth = 0;
};

} // namespace vorlane
