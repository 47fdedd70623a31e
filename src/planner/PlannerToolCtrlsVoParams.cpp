/*
 * The planner's parameter objects and the names of its enumerations; see PlannerToolCtrlsVo.h.
 */
#include "planner/PlannerToolCtrlsVo.h"

#include "common/VorlaneVCL.h"
#include "planner/PlannersVo.h"
#include "platform/core/PropertyInfo.h"

#include <QApplication>
#include <cmath>

namespace vorlane {

// Supplies the settings that planner views draw and measure with, falling back to computed
// defaults where nothing was set. Constructing a parameter object first registers the enumeration
// names. Fonts and visibility carry a stored flag that tells an explicit value from an inherited
// one, and their setters report through Changed to the owner's OnChange. Area sizes and grid-line
// colours are resolved on each call, so they follow the current fonts and colours.
void RegisterPlannerTypesVo()
{
    // The static initialiser runs once per process, so constructing further parameter objects
    // costs only a check.
    static const bool Registered = [] {
        // The names stand in the order of the enumerators in PlannersVo.h; a new enumerator needs
        // its name at the same position.
        RegisterEnumType<TPlannerAllowedOperationVo>(
            QStringLiteral("TPlannerAllowedOperationVo"),
            {"paoAppendPlanItemVo", "paoChangePlanItemVo", "paoDeletePlanItemVo"});
        RegisterEnumType<TPlannerViewOptionVo>(QStringLiteral("TPlannerViewOptionVo"),
                                               {"pvoUseGlobalWorkingTimeCalendarVo", "pvoPlannerToolBoxVo",
                                                "pvoAutoloadPlanItemsVo", "pvoHighlightTodayVo", "pvoRangeSelectVo"});
        RegisterEnumType<TPlannerBarTimeIntervalVo>(
            QStringLiteral("TPlannerBarTimeIntervalVo"),
            {"pbti5MinVo", "pbti6MinVo", "pbti10MinVo", "pbti15MinVo", "pbti30MinVo", "pbti60MinVo"});
        RegisterEnumType<TPlannerSpanFillStyleVo>(QStringLiteral("TPlannerSpanFillStyleVo"),
                                                  {"psfsSolidVo", "psfsGradientVo"});
        return true;
    }();
    (void)Registered;
}

// --- Base -------------------------------------------------------------------------------------

TPlannerParamsVo::TPlannerParamsVo(std::function<QFont()> DefaultFont) : FDefaultFont(std::move(DefaultFont))
{
    RegisterPlannerTypesVo();
}

void TPlannerParamsVo::SetFont(const QFont& Value)
{
    FFont = Value;
    FFontStored = true;
    Changed();
}

void TPlannerParamsVo::SetFontStored(bool Value)
{
    if (FFontStored == Value)
        return;
    // Font() is read before the flag changes, so the font in effect is frozen as the stored one
    // and the look stays the same.
    if (Value)
        FFont = Font();
    FFontStored = Value;
    Changed();
}

void TPlannerParamsVo::Changed()
{
    // Calling an empty std::function throws, and an object without a listener is a normal case.
    if (OnChange)
        OnChange();
}

TPlannerControlTimeSpanParamsVo::TPlannerControlTimeSpanParamsVo(std::function<QFont()> DefaultFont)
    : TPlannerParamsVo(std::move(DefaultFont))
{
}

TEventNavBoxParamsVo::TEventNavBoxParamsVo(std::function<QFont()> DefaultFont)
    : TPlannerParamsVo(std::move(DefaultFont))
{
}

// --- Draw style -------------------------------------------------------------------------------

TPlannerDrawStyleVo::TPlannerDrawStyleVo(QObject* AOwner) : TComponent(AOwner) { }

TPlannerDrawStyleVo* TPlannerDrawStyleVo::Default()
{
    // Process-wide and owned by the application, so it goes before Qt does.
    static QPointer<TPlannerDrawStyleVo> Style;
    // The QPointer turns null when the application deletes the style, so a later call makes a new
    // one instead of returning a dangling pointer.
    if (!Style)
        Style = new TPlannerDrawStyleVo(QCoreApplication::instance());
    return Style;
}

// --- Areas ------------------------------------------------------------------------------------

TPlannerViewAreaVo::TPlannerViewAreaVo(TCustomPlannerViewVo* AView, std::function<QFont()> DefaultFont)
    : TPlannerParamsVo(std::move(DefaultFont)), FView(AView)
{
}

void TPlannerViewAreaVo::SetVisible(bool Value)
{
    // Marks the value as stored even when it equals the default, so later changes of the default
    // no longer affect it.
    FVisibleStored = true;
    FVisible = Value;
    Changed();
}

void TPlannerViewAreaVo::SetVisibleStored(bool Value)
{
    if (FVisibleStored == Value)
        return;
    if (Value)
        FVisible = Visible();
    FVisibleStored = Value;
    Changed();
}

int TPlannerViewAreaVo::ActualSize() const
{
    if (FSize > 0)
        return FSize;
    // Halves round to the even number in the default rounding mode: a text height of 15 gives 22.5
    // and so 22, while 17 gives 25.5 and so 26.
    return int(std::nearbyint(1.5 * GetTextExtentVo(Font(), QStringLiteral("Wg")).Size.height()));
}

int THoursVertBarAreaVo::ActualWidth() const
{
    if (Size() > 0)
        return Size();
    // The second pair of digits is measured in the view's own font, or the application's without a
    // view. Widths of 20 and 14 give 20 + 14 + 12 = 46.
    const QFont Small = View() ? View()->font() : QApplication::font();
    return GetTextExtentVo(Font(), QStringLiteral("00")).Size.width()
           + GetTextExtentVo(Small, QStringLiteral("00")).Size.width() + 12;
}

TColor TPlannerGridLineParamsVo::ActualBrightColor() const
{
    return FBrightColor == clDefault ? RGBColor(235, 235, 235) : ColorToRGB(FBrightColor);
}

TColor TPlannerGridLineParamsVo::ActualDarkColor() const
{
    return FDarkColor == clDefault ? RGBColor(200, 200, 200) : ColorToRGB(FDarkColor);
}

TColor TPlannerGridLineParamsVo::ActualPaleColor() const
{
    // Unlike the bright and dark lines with their fixed greys, the default here is a system colour
    // that has to be resolved to RGB.
    return FPaleColor == clDefault ? ColorToRGB(clBtnShadow) : ColorToRGB(FPaleColor);
}

} // namespace vorlane
