#pragma once
// TColor: a colour as a 32-bit 0x00BBGGRR value, the form the library streams and compares.
// A value with the high byte 0xFF names a system colour (the low byte is its index); it is
// resolved through a QPalette only at paint time, so a palette change recolours everything that
// stores a system colour. clNone and clDefault are markers, never colours of their own.
// Mixing helpers work on RGB values after resolving system colours through the application
// palette.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QColor;
class QPalette;

namespace vorlane {

using TColor = std::int32_t;

//! The flag that marks a system colour; the low byte is the system colour's index.
constexpr TColor clSystemColor = TColor(0xFF000000u);

constexpr TColor SystemColor(int index)
{
    return TColor(0xFF000000u | std::uint32_t(index & 0xFF));
}

constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr bool IsSystemColor(TColor c)
{
    return c < 0;
}

// ---- channels of an RGB value ----
constexpr int GetRValue(TColor c)
{
    return c & 0xFF;
}
constexpr int GetGValue(TColor c)
{
    return (c >> 8) & 0xFF;
}
constexpr int GetBValue(TColor c)
{
    return (c >> 16) & 0xFF;
}
constexpr TColor RGBColor(int r, int g, int b)
{
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// ---- conversion to and from Qt ----
//! The RGB value of a colour: system colours through the given palette, others unchanged
//! (clNone and clDefault included, as markers).
TColor ColorToRGB(TColor color, const QPalette& palette);
//! The same through the application's palette.
TColor ColorToRGB(TColor color);
//! The QColor to paint with. clNone is transparent; clDefault is the palette's window colour
//! (clWindow), the default background of a data control.
QColor ColorToQColor(TColor color, const QPalette& palette);
QColor ColorToQColor(TColor color);
//! An opaque QColor as RGB; an invalid or fully transparent one is clNone.
TColor QColorToColor(const QColor& color);

// ---- identifiers (streaming, the object inspector) ----
//! "clRed" for a colour with a name; false for any other value.
bool ColorToIdent(TColor color, QString& ident);
//! Case-insensitive; false for an unknown name.
bool IdentToColor(const QString& ident, TColor& color);
//! The identifier when there is one, else "$00BBGGRR" (eight upper-case hex digits).
QString ColorToString(TColor color);
//! An identifier or an integer text ("$FF8040", "0x..", decimal); raises EConvertError otherwise.
TColor StringToColor(const QString& text);
//! Calls proc with every colour identifier, in the order the inspector lists them.
void GetColorValues(const std::function<void(const QString&)>& proc);

// ---- mixing (RGB results) ----
//! Each channel a + round((b - a) * amount / 255), clamped: amount 0 gives a, 255 gives b.
TColor MixColors(TColor a, TColor b, double amount);
//! The same with the share of b as a percentage (0..100).
TColor MixColorsPercent(TColor a, TColor b, double percent);
//! Moved amount/255 of the way towards white.
TColor ColorLighter(TColor color, double amount);
//! Moved amount/255 of the way towards black.
TColor ColorDarker(TColor color, double amount);
//! Luminance (77 R + 150 G + 29 B) div 256, 0..255.
int ColorLuminance(TColor color);
//! The grey of the colour's luminance in all three channels.
TColor ApproximateGray(TColor color);

} // namespace vorlane
