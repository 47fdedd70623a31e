#pragma once
/*
 * The colour arithmetic of the showcase's panels, kept apart from painting so it can be checked
 * channel by channel: the frames' title gradient (button face moved toward the window colour,
 * truncating) and the tool bar gradient (percent moves, rounding half to even). Both clamp every
 * channel to 0..255.
 */
#include <QColor>

class QPainter;
class QPalette;
class QRect;

namespace vorlane::demo {

//! A + trunc((B − A) / 255 × Amount), per channel: truncation toward zero, so a move to a darker
//! colour stops short by the same fraction as one to a lighter colour.
int MoveChannelTruncated(int A, int B, int Amount);
QColor MoveColorTruncated(const QColor& A, const QColor& B, int Amount);

//! round(A + Percent × (B − A) / 100), per channel, half to even.
int MoveChannelPercent(int A, int B, int Percent);
QColor MoveColorPercent(const QColor& A, const QColor& B, int Percent);

//! The top and bottom colours of the frames' title panels: button face moved 170 toward the
//! window colour, then button face.
QColor FrameTopPanelTopColor(const QPalette& Palette);
//! The tool bar's gradient ends: the window colour moved 30 % toward #D6D6D6, and #D6D6D6 moved
//! 30 % toward the window colour.
QColor ToolBarTopColor(const QPalette& Palette);
QColor ToolBarBottomColor(const QPalette& Palette);

//! The vertical gradient of a title panel over Rect (the style panel and every frame's title).
void FillFrameTopPanel(QPainter& Painter, const QRect& Rect, const QPalette& Palette);
void FillToolBarBackground(QPainter& Painter, const QRect& Rect, const QPalette& Palette);

} // namespace vorlane::demo
