#pragma once
// VorlaneVCLWidgets: the library's one point of contact with the windowing system: text
// measuring and drawing, window shadows and client rectangles, the cursor registry and the
// base of the library's own drawn controls.
// Invariants: text is measured and drawn by the same line-breaking routine, so a measured
// height is the height that gets painted.
#include <QCursor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "common/VorlaneVCLCore.h"

class QPainter;
class QPaintDevice;

namespace vorlane {

// ======================================================================================
// Text measuring
// ======================================================================================

//! Measures on device when given, else on the screen (the state of a control without a window).
//! The height is ascent + descent, plus the external leading when asked.
int GetFontHeightVo(const QFont& Font, bool WithExternalLeading, QPaintDevice* Device = nullptr);

//! The size of a one-line text and where each character ends.
struct TTextExtentVo
{
    QSize Size;
    //! End position (pixels from the start) of each character, for the characters that end within
    //! TextExtentLimitVo; so CharEnds.size() is the number of characters that fit.
    std::vector<int> CharEnds;
};
constexpr int TextExtentLimitVo = 10000;

TTextExtentVo GetTextExtentVo(const QFont& Font, const QString& Text, QPaintDevice* Device = nullptr);

// ======================================================================================
// Text drawing in a rectangle
// ======================================================================================

enum TTextLayout : int { tlTop, tlCenter, tlBottom };

//! How a text breaks into lines: at explicit line breaks only, also between words, or never.
enum TTextWrapVo : int { twNoneVo, twWordBreakVo, twSingleLineVo };

struct TDrawTextParamsVo
{
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    TTextWrapVo Wrap = twNoneVo;
    //! A line wider than the rectangle ends in "..." instead of being cut.
    bool EndEllipsis = false;
    //! Paints each line's box with the painter's brush first; otherwise the text is transparent.
    bool PaintBackground = false;
};

//! The lines a text is drawn in at the given width (the same lines DrawTextVo paints): broken
//! at CR LF, CR and LF unless single-line (they read as spaces then), and between words when
//! word-breaking. An empty text is one empty line.
QStringList BreakTextLinesVo(const QFont& Font, const QString& Text, int Width, TTextWrapVo Wrap, bool EndEllipsis,
                             QPaintDevice* Device = nullptr);

//! Height of the text drawn into a rectangle of the given width: lines × font height.
int CalcTextHeightVo(const QFont& Font, const QString& Text, int Width, TTextWrapVo Wrap,
                     QPaintDevice* Device = nullptr);

//! The top of the text block: Rect's top for tlTop, (top + bottom - height) / 2 for tlCenter,
//! bottom - height for tlBottom.
int TextLayoutTopVo(const QRect& Rect, int TextHeight, TTextLayout Layout);

//! Draws Text into Rect with the painter's font and pen, clipped to Rect; returns the height of
//! the text.
int DrawTextVo(QPainter& Canvas, const QString& Text, const QRect& Rect, const TDrawTextParamsVo& Params);

// ---- The same as QPainter's text drawing, cheap for one line of plain text ----
// A text of one simple script without line breaks, tabs or marks is laid out from the glyph cache
// of common/TextRunCacheVo.h and drawn as a glyph run: the glyphs and positions QPainter draws,
// without laying the text out again. Any other text, flag or painter state goes to QPainter.

//! Draws like QPainter::drawText(Rect, Flags, Text).
void DrawTextRectVo(QPainter& Canvas, const QRect& Rect, int Flags, const QString& Text);
//! Draws like QPainter::drawText(Baseline, Text): the text starts at Baseline.x on the baseline.
void DrawTextAtVo(QPainter& Canvas, const QPoint& Baseline, const QString& Text);
//! The glyph-cache halves of the two: false, with nothing drawn, when QPainter must draw.
bool TryDrawTextRectVo(QPainter& Canvas, const QRect& Rect, int Flags, QStringView Text);
bool TryDrawTextAtVo(QPainter& Canvas, const QPoint& Baseline, QStringView Text);

// ======================================================================================
// Windows and cursors
// ======================================================================================

//! Gives or removes a top-level window's drop shadow (drop-down forms).
void SetWindowDropShadowVo(QWidget* Window, bool DropShadow);

//! The client rectangle of a control, (0, 0, width, height) less its contents margins; valid
//! before the control is shown.
QRect GetClientRectVo(const QWidget* Control);

// ---- Cursor registry: indexes 1..32767 that controls use as their Cursor value ----
constexpr int MaxRegisteredCursorIndexVo = 32767;

//! Loads the cursor image named ResourceName (":/cursors/<name>[.png|.cur]" from the program's
//! resources, or the given resource or file path) and registers it under the first free index
//! from 1 up. Raises "Cannot load cursor resource" or, with every index taken,
//! "LoadRegisterCursorVo could not register cursor - \"<name>\"".
int LoadRegisterCursorVo(const QString& ResourceName);
//! Registers a cursor under the first free index; Name is used in the error message.
int RegisterCursorVo(const QCursor& Cursor, const QString& Name);
//! Frees an index again.
void UnregisterCursorVo(int Index);
bool IsCursorRegisteredVo(int Index);
//! The cursor of an index; the default arrow cursor when none is registered.
QCursor GetRegisteredCursorVo(int Index);

// ======================================================================================
// Controls
// ======================================================================================

//! The base of the library's own drawn controls (grids, calculator, image control, calendar
//! pickers, size grip).
class TCustomControlVo : public QWidget
{
    Q_OBJECT

public:
    explicit TCustomControlVo(QWidget* Parent = nullptr) : QWidget(Parent) { }
};

} // namespace vorlane
