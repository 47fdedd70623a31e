/*
 * Turns TColor values into paintable QColors and plain RGB, converts them to and from text, and
 * blends them. Text conversion and enumeration share one name table, and palette resolution goes
 * through one switch that maps a system colour index to a palette group and role. Overloads
 * without a palette argument take the application's palette, and only for values that need one.
 * The blending functions funnel into MixColors, which resolves both inputs first, so their results
 * are plain RGB and no longer follow palette changes. Nothing here keeps mutable state.
 */
#include "platform/core/Colors.h"

#include "platform/core/Exceptions.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cmath>

namespace vorlane {
namespace {

// The name points at a string literal, so a row owns nothing and the table can be constexpr.
struct ColorIdent
{
    TColor value;
    const char* name;
};

// The standard colours first, then the system colours and the markers alphabetically.
// clLtGray and clDkGray are aliases of clSilver and clGray and have no entry of their own.
constexpr std::array<ColorIdent, 52> kColorIdents{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
}};

// The group matters as well as the role: clWindowText and clGrayText both read Text, the first
// from the active group and the second from the disabled one.
struct SystemRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Which palette entry stands for each system colour index; known is false for an unused index.
SystemRole RoleOfSystemColor(int index, bool& known)
{
    known = true;
    using P = QPalette;
    // The case numbers are the indices passed to SystemColor in the header, so both lists must
    // change together. Index 25 and those above 30 reach the default, whose role is a filler that
    // SystemQColor ignores.
    switch (index) {
    case 0: return {P::Active, P::Button};           // clScrollBar
    case 1: return {P::Active, P::Dark};             // clBackground
    case 2: return {P::Active, P::Highlight};        // clActiveCaption
    case 3: return {P::Inactive, P::Mid};            // clInactiveCaption
    case 4: return {P::Active, P::Window};           // clMenu
    case 5: return {P::Active, P::Base};             // clWindow
    case 6: return {P::Active, P::Shadow};           // clWindowFrame
    case 7: return {P::Active, P::WindowText};       // clMenuText
    case 8: return {P::Active, P::Text};             // clWindowText
    case 9: return {P::Active, P::HighlightedText};  // clCaptionText
    case 10: return {P::Active, P::Window};          // clActiveBorder
    case 11: return {P::Inactive, P::Window};        // clInactiveBorder
    case 12: return {P::Active, P::Mid};             // clAppWorkSpace
    case 13: return {P::Active, P::Highlight};       // clHighlight
    case 14: return {P::Active, P::HighlightedText}; // clHighlightText
    case 15: return {P::Active, P::Button};          // clBtnFace
    case 16: return {P::Active, P::Dark};            // clBtnShadow
    case 17: return {P::Disabled, P::Text};          // clGrayText
    case 18: return {P::Active, P::ButtonText};      // clBtnText
    case 19: return {P::Inactive, P::WindowText};    // clInactiveCaptionText
    case 20: return {P::Active, P::Light};           // clBtnHighlight
    case 21: return {P::Active, P::Shadow};          // cl3DDkShadow
    case 22: return {P::Active, P::Midlight};        // cl3DLight
    case 23: return {P::Active, P::ToolTipText};     // clInfoText
    case 24: return {P::Active, P::ToolTipBase};     // clInfoBk
    case 26: return {P::Active, P::Link};            // clHotLight
    case 27: return {P::Active, P::Highlight};       // clGradientActiveCaption
    case 28: return {P::Inactive, P::Mid};           // clGradientInactiveCaption
    case 29: return {P::Active, P::Highlight};       // clMenuHighlight
    case 30: return {P::Active, P::Window};          // clMenuBar
    default: known = false; return {P::Active, P::Window};
    }
}

// qobject_cast gives null for a null instance as well as for one that isn't a QGuiApplication, so
// both cases take the fallback.
QPalette ApplicationPalette()
{
    // Without a GUI application (pure logic tests) the default palette stands in.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette() : QPalette();
}

QColor SystemQColor(TColor color, const QPalette& palette)
{
    bool known = false;
    // The mask drops the flag byte: clBtnFace, 0xFF00000F, becomes index 15 and reads the active
    // Button colour.
    const SystemRole r = RoleOfSystemColor(color & 0xFF, known);
    // An unused index reads as black, as the system reports it.
    return known ? palette.color(r.group, r.role) : QColor(Qt::black);
}

int ClampChannel(double v)
{
    // Halves round away from zero, so 127.5 becomes 128. An amount above 255 can overshoot;
    // without the clamp RGBColor would mask 260 to 4.
    return std::clamp(int(std::lround(v)), 0, 255);
}

[[noreturn]] void NotAnInteger(const QString& text)
{
    throw EConvertError(Format("'%s' is not a valid integer value", text));
}

} // namespace

TColor ColorToRGB(TColor color, const QPalette& palette)
{
    // The test is the sign bit. clNone and clDefault are positive, so both markers come back
    // unchanged.
    if (!IsSystemColor(color))
        return color;
    return QColorToColor(SystemQColor(color, palette));
}

TColor ColorToRGB(TColor color)
{
    // Plain RGB values skip the application palette lookup.
    return IsSystemColor(color) ? ColorToRGB(color, ApplicationPalette()) : color;
}

QColor ColorToQColor(TColor color, const QPalette& palette)
{
    // Both markers are tested before the channels are read; otherwise clNone would paint as white
    // and clDefault as black, the colours of their low 24 bits.
    if (color == clNone)
        return QColor(Qt::transparent);
    if (color == clDefault)
        return SystemQColor(clWindow, palette);
    if (IsSystemColor(color))
        return SystemQColor(color, palette);
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QColor ColorToQColor(TColor color)
{
    // clDefault is no system colour, but it resolves to clWindow and so needs a palette too.
    if (IsSystemColor(color) || color == clDefault)
        return ColorToQColor(color, ApplicationPalette());
    if (color == clNone)
        return QColor(Qt::transparent);
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

TColor QColorToColor(const QColor& color)
{
    if (!color.isValid() || color.alpha() == 0)
        return clNone;
    // Partial alpha is dropped here: a half-transparent red becomes clRed.
    const QColor rgb = color.toRgb();
    return RGBColor(rgb.red(), rgb.green(), rgb.blue());
}

bool ColorToIdent(TColor color, QString& ident)
{
    // Values are unique in the table, so at most one row matches; ident keeps its old content when
    // none does.
    for (const ColorIdent& c : kColorIdents) {
        if (c.value == color) {
            ident = QString::fromLatin1(c.name);
            return true;
        }
    }
    return false;
}

bool IdentToColor(const QString& ident, TColor& color)
{
    for (const ColorIdent& c : kColorIdents) {
        if (ident.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            color = c.value;
            return true;
        }
    }
    return false;
}

QString ColorToString(TColor color)
{
    QString ident;
    if (ColorToIdent(color, ident))
        return ident;
    // The unsigned cast prints the bit pattern rather than a minus sign: unused system index 25
    // gives $FF000019, which StringToColor reads back to the same value.
    return u'$' + QString::number(std::uint32_t(color), 16).toUpper().rightJustified(8, u'0');
}

TColor StringToColor(const QString& text)
{
    TColor color = 0;
    if (IdentToColor(text, color))
        return color;
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(u'$') || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Hexadecimal texts carry the bit pattern, so "$FF00000F" is a system colour.
        const QString digits = t.mid(t.startsWith(u'$') ? 1 : 2);
        // An empty or signed digit string leaves ok false, so "$" and "$-1" raise EConvertError.
        const uint v = digits.isEmpty() || digits.startsWith(u'-') || digits.startsWith(u'+') ? 0
                                                                                              : digits.toUInt(&ok, 16);
        if (!ok)
            NotAnInteger(text);
        return TColor(v);
    }
    // Decimal text is signed, so a system colour appears as a negative number: -16777201 is
    // clBtnFace.
    const int v = t.toInt(&ok, 10);
    if (!ok)
        NotAnInteger(text);
    return v;
}

void GetColorValues(const std::function<void(const QString&)>& proc)
{
    for (const ColorIdent& c : kColorIdents)
        proc(QString::fromLatin1(c.name));
}

TColor MixColors(TColor a, TColor b, double amount)
{
    const TColor x = ColorToRGB(a);
    const TColor y = ColorToRGB(b);
    // Worked in double so that rounding happens once: a channel going from 0 to 200 at amount 51
    // moves by 200 * 51 / 255 = 40.
    auto mix = [amount](int ca, int cb) { return ClampChannel(ca + (cb - ca) * amount / 255.0); };
    return RGBColor(mix(GetRValue(x), GetRValue(y)), mix(GetGValue(x), GetGValue(y)), mix(GetBValue(x), GetBValue(y)));
}

TColor MixColorsPercent(TColor a, TColor b, double percent)
{
    // The amount stays fractional: 50 percent is 127.5, which takes black and white to 128 in each
    // channel.
    return MixColors(a, b, percent * 255.0 / 100.0);
}

TColor ColorLighter(TColor color, double amount)
{
    return MixColors(color, clWhite, amount);
}

TColor ColorDarker(TColor color, double amount)
{
    return MixColors(color, clBlack, amount);
}

int ColorLuminance(TColor color)
{
    const TColor c = ColorToRGB(color);
    // The weights add up to 256, so white gives exactly 255 and the result needs no clamp. The
    // division truncates: clRed gives 19635 / 256 = 76.
    return (77 * GetRValue(c) + 150 * GetGValue(c) + 29 * GetBValue(c)) / 256;
}

TColor ApproximateGray(TColor color)
{
    // A colour that is already grey comes back unchanged, because its luminance equals its channel
    // value.
    const int g = ColorLuminance(color);
    return RGBColor(g, g, g);
}

} // namespace vorlane
