#pragma once
/*
 * Recorded pages of the print preview: TPreviewPageVo is the paint device a page is drawn on
 * (it reports the printer's resolution and page size, so fonts measure as on paper) and keeps
 * what is drawn as a compact list of painter commands; PlayRecordedPageVo draws such a list on
 * any painter.
 *
 * Why not QPicture: a QPicture replays text at the wrong size on every device whose resolution
 * is not the screen's (text recorded at 600 dpi comes out 6.25 times too large on a 600 dpi
 * printer or PDF). Here a text command keeps the font of the recording and the player converts
 * its point size to the target's resolution, so a page plays back at its recorded size on the
 * screen, on a printer and in a PDF alike.
 *
 * Invariants: the commands of a page are in device pixels of the recording printer, the origin
 * at the printable area; fonts, pens and brushes are kept once per document in a
 * TRecordedStylesVo that every page of the document refers to by index; playing never changes
 * the painter's state.
 */
#include "print/PrntsVo.h"

#include <QBrush>
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPaintDevice>
#include <QPen>
#include <memory>

class QPainter;

namespace vorlane {

//! The fonts, pens and brushes of one recorded document: pages refer to them by index, so a
//! style used on every page is kept once.
class TRecordedStylesVo
{
public:
    //! The index of the font (added when new); underline, overline and strike-out are left out,
    //! since the painter records them as lines.
    int AddFont(const QFont& Font);
    int AddPen(const QPen& Pen);
    int AddBrush(const QBrush& Brush);
    const QFont& Font(int Index) const { return FFonts.at(Index); }
    const QPen& Pen(int Index) const { return FPens.at(Index); }
    const QBrush& Brush(int Index) const { return FBrushes.at(Index); }
    int FontCount() const { return int(FFonts.size()); }
    int PenCount() const { return int(FPens.size()); }
    int BrushCount() const { return int(FBrushes.size()); }
    void Clear();

private:
    template <typename T>
    static int Intern(const T& Value, QList<T>& List, QHash<QByteArray, int>& Index, T& Last, int& LastIndex);

    QList<QFont> FFonts;
    QHash<QString, int> FFontIndex;
    QFont FLastFont;
    int FLastFontIndex = -1;
    QList<QPen> FPens;
    QHash<QByteArray, int> FPenIndex;
    QPen FLastPen;
    int FLastPenIndex = -1;
    QList<QBrush> FBrushes;
    QHash<QByteArray, int> FBrushIndex;
    QBrush FLastBrush;
    int FLastBrushIndex = -1;
};

class TPreviewPageVo : public QPaintDevice
{
public:
    TPreviewPageVo(const TPrinterPageMetricsVo& Metrics, TRecordedStylesVo& Styles);
    ~TPreviewPageVo() override;
    TPreviewPageVo(const TPreviewPageVo&) = delete;
    TPreviewPageVo& operator=(const TPreviewPageVo&) = delete;

    QPaintEngine* paintEngine() const override;
    const TPrinterPageMetricsVo& PageMetrics() const { return FMetrics; }
    //! The commands recorded so far (complete once the painter on the page has ended).
    QByteArray TakeCommands();

protected:
    int metric(PaintDeviceMetric Metric) const override;

private:
    TPrinterPageMetricsVo FMetrics;
    std::unique_ptr<QPaintEngine> FEngine;
};

//! Draws the commands of a recorded page on Painter, in the painter's current coordinates
//! (one unit per recorded device pixel). RecordedDpiY is the recording printer's resolution.
//! A list that is cut short or damaged ends the page where it breaks.
void PlayRecordedPageVo(QPainter& Painter, const QByteArray& Commands, const TRecordedStylesVo& Styles,
                        int RecordedDpiY);

} // namespace vorlane
