/*
 * The grid print service over texts; see TextGridPrintServiceVo.h.
 */
#include "print/TextGridPrintServiceVo.h"

#include <QPainter>
#include <cmath>

namespace vorlane {

TTextGridPrintServiceVo::TTextGridPrintServiceVo(QObject* AOwner)
    : TBaseGridPrintServiceVo(AOwner), FFont(QStringLiteral("DejaVu Sans"), 9), FTextPen(Qt::black)
{
}

void TTextGridPrintServiceVo::SetColCount(int Value)
{
    FColCount = std::max(0, Value);
    FScreenColWidths.resize(std::size_t(FColCount), 64);
    FAlignments.resize(std::size_t(FColCount), Qt::AlignLeft);
}

void TTextGridPrintServiceVo::InitColWidthsAndRowHeights()
{
    ColWidths.resize(std::size_t(FColCount));
    for (int c = 0; c < FColCount; ++c)
        ColWidths[std::size_t(c)] = int(std::lround(FScreenColWidths[std::size_t(c)] * ScaleX()));
    RowHeights.assign(std::size_t(FRowCount), int(std::lround(FScreenRowHeight * ScaleY())));
    FPadding = int(std::lround(2 * ScaleX()));
    FBoldFont = FFont;
    FBoldFont.setBold(true);
}

void TTextGridPrintServiceVo::GetCellLineParams(int, int, TCellSideVo, bool& HasLine, int& LineWidth, TColor& LineColor)
{
    HasLine = true;
    LineWidth = PenW();
    LineColor = FLineColor;
}

void TTextGridPrintServiceVo::PrintGridCells()
{
    // The font is set once per page: every cell of the grid but the titles uses it.
    Canvas()->setFont(FFont);
    TBaseGridPrintServiceVo::PrintGridCells();
}

void TTextGridPrintServiceVo::PrintCellData(int ACol, int ARow, const QRect& ARect)
{
    QPainter& canvas = *Canvas();
    const bool title = ARow < FFixedRowCount;
    if (title) {
        FillLineRect(ARect, FFixedColor);
        canvas.setFont(FBoldFont);
    }
    const QString text = OnGetCellText ? OnGetCellText(ACol, ARow) : QString();
    if (!text.isEmpty()) {
        canvas.setPen(FTextPen);
        canvas.drawText(ARect.adjusted(FPadding, 0, -FPadding, 0),
                        int(FAlignments[std::size_t(ACol)] | Qt::AlignVCenter) | Qt::TextSingleLine, text);
    }
    if (title)
        canvas.setFont(FFont);
}

} // namespace vorlane
