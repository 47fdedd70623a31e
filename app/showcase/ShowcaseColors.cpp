// Panel colours of the showcase.
#include "ShowcaseColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace vorlane::demo {

namespace {

int Clamped(int Value)
{
    return std::clamp(Value, 0, 255);
}

const QColor ToolBarGray(0xD6, 0xD6, 0xD6);

void FillVertical(QPainter& Painter, const QRect& Rect, const QColor& Top, const QColor& Bottom)
{
    QLinearGradient gradient(Rect.topLeft(), Rect.bottomLeft());
    gradient.setColorAt(0, Top);
    gradient.setColorAt(1, Bottom);
    Painter.fillRect(Rect, gradient);
}

} // namespace

int MoveChannelTruncated(int A, int B, int Amount)
{
    // Integer division truncates toward zero, as the rule asks.
    return Clamped(A + (B - A) * Amount / 255);
}

QColor MoveColorTruncated(const QColor& A, const QColor& B, int Amount)
{
    return QColor(MoveChannelTruncated(A.red(), B.red(), Amount), MoveChannelTruncated(A.green(), B.green(), Amount),
                  MoveChannelTruncated(A.blue(), B.blue(), Amount));
}

int MoveChannelPercent(int A, int B, int Percent)
{
    // In hundredths: exact, so the halves are really halves.
    const int scaled = A * 100 + Percent * (B - A);
    int whole = scaled / 100;
    int rest = scaled % 100;
    if (rest < 0) {
        rest += 100;
        --whole;
    }
    if (rest > 50 || (rest == 50 && whole % 2 != 0))
        ++whole;
    return Clamped(whole);
}

QColor MoveColorPercent(const QColor& A, const QColor& B, int Percent)
{
    return QColor(MoveChannelPercent(A.red(), B.red(), Percent), MoveChannelPercent(A.green(), B.green(), Percent),
                  MoveChannelPercent(A.blue(), B.blue(), Percent));
}

QColor FrameTopPanelTopColor(const QPalette& Palette)
{
    return MoveColorTruncated(Palette.color(QPalette::Button), Palette.color(QPalette::Base), 170);
}

QColor ToolBarTopColor(const QPalette& Palette)
{
    return MoveColorPercent(Palette.color(QPalette::Base), ToolBarGray, 30);
}

QColor ToolBarBottomColor(const QPalette& Palette)
{
    return MoveColorPercent(ToolBarGray, Palette.color(QPalette::Base), 30);
}

void FillFrameTopPanel(QPainter& Painter, const QRect& Rect, const QPalette& Palette)
{
    FillVertical(Painter, Rect, FrameTopPanelTopColor(Palette), Palette.color(QPalette::Button));
}

void FillToolBarBackground(QPainter& Painter, const QRect& Rect, const QPalette& Palette)
{
    FillVertical(Painter, Rect, ToolBarTopColor(Palette), ToolBarBottomColor(Palette));
}

} // namespace vorlane::demo
