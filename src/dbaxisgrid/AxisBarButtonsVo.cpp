/*
 * The buttons of a bar. A button finds its bar through its collection or, for the main
 * button, the bar it was made for; the grid's bar defaults give the draw-back time of buttons
 * that do not set one.
 */
#include "dbaxisgrid/AxisBarButtonsVo.h"

#include "dbaxisgrid/AxisBarsVo.h"
#include "dbaxisgrid/DBAxisGridsVo.h"

#include <QKeyEvent>

namespace vorlane {

// --- TAxisBarEditButtonVo -------------------------------------------------------------------------

TAxisBarEditButtonVo::TAxisBarEditButtonVo(TCollection* Collection) : TEditButtonVo(Collection) { }

// The collection is left out here, so FBar is the link Bar() uses; a button made through the other
// constructor leaves FBar null.
TAxisBarEditButtonVo::TAxisBarEditButtonVo(TAxisBarVo* ABar, bool Visible)
    : TEditButtonVo(static_cast<QWidget*>(nullptr), Visible), FBar(ABar)
{
    // The base got a null parent, so this call is what hands the button's lifetime to the bar.
    setParent(ABar);
}

TAxisBarVo* TAxisBarEditButtonVo::Bar() const
{
    // A stand-alone button knows its bar directly. Any other asks its collection, and one in no
    // collection, or in one that is not a bar's, yields nullptr; Grid() passes that on.
    if (FBar)
        return FBar;
    const auto* buttons = qobject_cast<const TAxisBarEditButtonsVo*>(Collection());
    return buttons ? buttons->Bar() : nullptr;
}

TCustomDBAxisGridVo* TAxisBarEditButtonVo::Grid() const
{
    TAxisBarVo* bar = Bar();
    return bar ? bar->Grid() : nullptr;
}

TEditButtonDrawBackTimeVo TAxisBarEditButtonVo::DefaultDrawBackTime() const
{
    // Read from the grid on each call, so a changed grid default reaches buttons without their own
    // setting. A button that has no grid yet falls back to edbtAlwaysVo.
    TCustomDBAxisGridVo* grid = Grid();
    return grid ? grid->AxisBarDefValues()->EditButtonDrawBackTime() : edbtAlwaysVo;
}

TAxisBarMainEditButtonVo::TAxisBarMainEditButtonVo(TAxisBarVo* ABar) : TAxisBarEditButtonVo(ABar, false) { }

// --- TAxisBarEditButtonsVo ------------------------------------------------------------------------

TAxisBarEditButtonsVo::TAxisBarEditButtonsVo(TAxisBarVo* ABar, TCollectionItemClass ItemClass)
    : TEditButtonsVo(nullptr, ItemClass), FBar(ABar)
{
    setParent(ABar);
}

// --- TCellButtonVo --------------------------------------------------------------------------------

TCellButtonVo::TCellButtonVo(TCollection* Collection) : TAxisBarVisibleEditButtonVo(Collection) { }

void TCellButtonVo::SetHorzPlacement(TEditButtonHorzPlacementVo Value)
{
    if (FHorzPlacement == Value)
        return;
    FHorzPlacement = Value;
    Changed();
}

bool TCellButtonVo::GetEnabledState(TCustomDBAxisGridVo* AGrid)
{
    // The handler receives the button's own state by reference and can override it both ways: a
    // disabled button whose handler sets true counts as enabled here.
    bool enabled = Enabled();
    if (OnGetEnabledState)
        OnGetEnabledState(AGrid, Bar(), this, enabled);
    return enabled;
}

void TCellButtonVo::Assign(const TPersistent* Source)
{
    TAxisBarVisibleEditButtonVo::Assign(Source);
    // Another kind of button as Source gives only the inherited part. FDrawParams and FMouseParams
    // stay behind because they describe the last draw and mouse event of one particular button.
    if (auto* src = qobject_cast<const TCellButtonVo*>(Source)) {
        FHorzPlacement = src->FHorzPlacement;
        FPressable = src->FPressable;
        OnGetEnabledState = src->OnGetEnabledState;
        OnDraw = src->OnDraw;
        OnMouseDown = src->OnMouseDown;
        OnMouseClick = src->OnMouseClick;
    }
}

TCellButtonVo* TCellButtonsVo::GetButtonByShortCut(const QKeyEvent* Event) const
{
    // The lowest index wins when two visible buttons share a shortcut; a hidden button never
    // answers to its own.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Visible() && Items(i)->MatchesShortCut(Event))
            return Items(i);
    return nullptr;
}

int TCellButtonsVo::SideWidth(TEditButtonHorzPlacementVo Side, bool Flat) const
{
    int width = 0;
    // Hidden buttons take no room: with right-side widths of 16 and 20 and a hidden third button,
    // the right side needs 36.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Visible() && Items(i)->HorzPlacement() == Side)
            width += EditButtonWidthVo(Items(i)->Width(), Flat);
    return width;
}

} // namespace vorlane
