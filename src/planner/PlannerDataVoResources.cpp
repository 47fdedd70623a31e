/*
 * Planner resources and their derived colours; see PlannerDataVo.h.
 */
#include "planner/PlannerDataVo.h"
#include "planner/PlannerDataVo_p.h"

#include <QColor>
#include <algorithm>

namespace vorlane {

TColor WithHslLightnessVo(TColor Color, double Saturation, double Lightness)
{
    // Color must already be plain RGB, since its components are taken directly; callers pass
    // system colours through ColorToRGB first.
    const QColor C(GetRValue(Color), GetGValue(Color), GetBValue(Color));
    // A grey has no hue (-1): it stays grey-based on hue 0.
    const float Hue = std::max(0.0f, C.hslHueF());
    // Keeping the saturation leaves a grey grey, because its own saturation is 0.
    const float S = Saturation == KeepSaturationVo ? C.hslSaturationF() : float(Saturation);
    return QColorToColor(QColor::fromHslF(Hue, S, float(Lightness)));
}

TPlannerResourceVo::TPlannerResourceVo(TCollection* Collection) : TCollectionItem(Collection) { }

void TPlannerResourceVo::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    if (Value == clDefault) {
        // The default passes on to the derived colours, so none of them keeps a shade of the
        // previous colour.
        FFaceColor = FDarkLineColor = FBrightLineColor = clDefault;
    } else {
        const TColor Rgb = ColorToRGB(Value);
        // The three shades share the hue and a low saturation and differ only in lightness. Pure
        // red (255, 0, 0) gives a face colour of about (228, 205, 205).
        FFaceColor = WithHslLightnessVo(Rgb, 0.3, 0.85);
        FDarkLineColor = WithHslLightnessVo(Rgb, 0.3, 0.75);
        FBrightLineColor = WithHslLightnessVo(Rgb, 0.3, 0.9);
    }
    Changed(false);
}

void TPlannerResourceVo::SetName(const QString& Value)
{
    if (FName == Value)
        return;
    FName = Value;
    Changed(false);
}

void TPlannerResourceVo::SetImageIndex(int Value)
{
    if (FImageIndex == Value)
        return;
    FImageIndex = Value;
    Changed(false);
}

void TPlannerResourceVo::SetResourceID(const Variant& Value)
{
    if (FResourceID == Value)
        return;
    FResourceID = Value;
    // This ends in ResourcesChanged, which resolves all items again: those with the new ID find
    // this resource and those with the old ID lose it.
    Changed(false);
}

QString TPlannerResourceVo::DisplayName() const
{
    return FName.isEmpty() ? TCollectionItem::DisplayName() : FName;
}

TPlannerResourcesVo::TPlannerResourcesVo(TPlannerDataSourceVo* AOwner)
    : TCollection(TCollectionItemClass::Of<TPlannerResourceVo>(), AOwner), FSource(AOwner)
{
}

TPlannerResourceVo* TPlannerResourcesVo::ResourceByResourceID(const Variant& ResourceID) const
{
    // An unassigned ID matches nothing, not even a resource whose own ID is unassigned. Among
    // resources with equal IDs the first one wins.
    if (ResourceID.IsNullOrEmpty())
        return nullptr;
    for (int I = 0; I < Count(); ++I)
        if (VarSameValue(Items(I)->ResourceID(), ResourceID))
            return Items(I);
    return nullptr;
}

void TPlannerResourcesVo::Update(TCollectionItem*)
{
    // The changed resource is ignored: whatever changed, all items are resolved again and the
    // consumers told.
    if (FSource)
        FSource->ResourcesChanged();
}

void TPlannerResourcesVo::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    // Items must not keep a resource that is leaving, even inside an update bracket.
    if (Action == cnExtracting && FSource) {
        auto Forget = [Item](TPlannerDataItemVo* PlanItem) {
            // Only the pointer is dropped. The item keeps its resource ID, so a later resolve can
            // find another resource with that ID.
            if (PlanItem->FResource == Item)
                PlanItem->FResource = nullptr;
        };
        std::for_each(FSource->FItems.begin(), FSource->FItems.end(), Forget);
        std::for_each(FSource->FLooseItems.begin(), FSource->FLooseItems.end(), Forget);
    }
    TCollection::Notify(Item, Action);
}

} // namespace vorlane
