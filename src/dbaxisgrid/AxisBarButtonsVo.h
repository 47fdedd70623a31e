#pragma once
/*
 * The buttons of a bar, on the edit-control library's edit buttons:
 *  - TAxisBarEditButtonVo: a button of a bar; its draw-back time defaults to the grid's bar
 *    defaults;
 *  - TAxisBarMainEditButtonVo: the bar's own button at the editor's right edge, whose
 *    visibility follows the bar's kind until it is set (TAxisBarVo::ButtonStyle is a view of it);
 *  - TAxisBarVisibleEditButtonVo / TAxisBarEditButtonsVo: the bar's extra editor buttons;
 *  - TCellButtonVo / TCellButtonsVo: buttons drawn inside every data cell of the bar, at its
 *    left or right side, with their own draw and mouse events.
 * A button refers to its bar through its Qt parent chain; the bar owns all of them.
 */
#include "dbaxisgrid/DBAxisGridTypesVo.h"
#include "editors/EditButtonsVo.h"
#include "grid/GridTypesVo.h"

#include <QRect>
#include <functional>

class QKeyEvent;
class QPainter;

namespace vorlane {

class TAxisBarVo;
class TCustomDBAxisGridVo;

// --- Editor buttons -------------------------------------------------------------------------------

class TAxisBarEditButtonVo : public TEditButtonVo
{
    Q_OBJECT

public:
    //! A button of a collection (the bar's extra or cell buttons).
    Q_INVOKABLE explicit TAxisBarEditButtonVo(TCollection* Collection = nullptr);
    //! A stand-alone button of ABar (its main button).
    TAxisBarEditButtonVo(TAxisBarVo* ABar, bool Visible);

    //! The bar the button belongs to, or nullptr.
    TAxisBarVo* Bar() const;
    TCustomDBAxisGridVo* Grid() const;

protected:
    TEditButtonDrawBackTimeVo DefaultDrawBackTime() const override;

private:
    TAxisBarVo* FBar = nullptr;
};

//! The bar's main button. Its Visible mirrors the bar's default until the visibility is set
//! through ButtonStyle or the button itself; read the effective state with
//! TAxisBarVo::EditButtonVisible().
class TAxisBarMainEditButtonVo : public TAxisBarEditButtonVo
{
    Q_OBJECT

public:
    explicit TAxisBarMainEditButtonVo(TAxisBarVo* ABar);
};

class TAxisBarVisibleEditButtonVo : public TAxisBarEditButtonVo
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TAxisBarVisibleEditButtonVo(TCollection* Collection = nullptr)
        : TAxisBarEditButtonVo(Collection)
    {
    }
};

//! The extra editor buttons of a bar.
class TAxisBarEditButtonsVo : public TEditButtonsVo
{
    Q_OBJECT

public:
    explicit TAxisBarEditButtonsVo(
        TAxisBarVo* ABar, TCollectionItemClass ItemClass = TCollectionItemClass::Of<TAxisBarVisibleEditButtonVo>());
    TAxisBarVo* Bar() const { return FBar; }
    TAxisBarVisibleEditButtonVo* Items(int Index) const { return ItemsAs<TAxisBarVisibleEditButtonVo>(Index); }
    TAxisBarVisibleEditButtonVo* Add() { return static_cast<TAxisBarVisibleEditButtonVo*>(TCollection::Add()); }

private:
    TAxisBarVo* FBar;
};

// --- Cell buttons ---------------------------------------------------------------------------------

enum TEditButtonHorzPlacementVo : int { ebhpLeftVo, ebhpRightVo };

class TCellButtonVo;

//! How a cell button is drawn in one cell; OnDraw may change it (or draw itself).
struct TCellButtonDrawParamsVo : TEditButtonDrawParamsVo
{
    bool Enabled = true;
};

//! What a mouse event on a cell button knows.
struct TCellButtonMouseParamsVo
{
    TGridCoord Cell;
    QRect ButtonRect;
    //! The press happened on this button in this cell (a click needs it).
    bool Pressed = false;
};

class TCellButtonVo : public TAxisBarVisibleEditButtonVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TEditButtonHorzPlacementVo HorzPlacement READ HorzPlacement WRITE SetHorzPlacement)
    Q_CLASSINFO("HorzPlacement", "default ebhpRightVo")
    Q_PROPERTY(bool Pressable READ Pressable WRITE SetPressable)
    Q_CLASSINFO("Pressable", "default True")

public:
    using TGetEnabledStateEvent = std::function<void(TCustomDBAxisGridVo* Grid, TAxisBarVo* AxisBar,
                                                     TCellButtonVo* CellButton, bool& ButtonEnabled)>;
    using TDrawEvent = std::function<void(TCustomDBAxisGridVo* Grid, TAxisBarVo* AxisBar, TCellButtonVo* CellButton,
                                          QPainter& Canvas, TGridCoord Cell, TGridCoord AreaCell, const QRect& ARect,
                                          TCellButtonDrawParamsVo& ButtonDrawParams, bool& Handled)>;
    using TMouseEvent = std::function<void(TCustomDBAxisGridVo* Grid, TAxisBarVo* AxisBar, TCellButtonVo* CellButton,
                                           Qt::MouseButton MouseButton, Qt::KeyboardModifiers Shift, QPoint InButtonPos,
                                           TCellButtonMouseParamsVo& ButtonMouseParams, bool& Handled)>;

    Q_INVOKABLE explicit TCellButtonVo(TCollection* Collection = nullptr);

    TEditButtonHorzPlacementVo HorzPlacement() const { return FHorzPlacement; }
    void SetHorzPlacement(TEditButtonHorzPlacementVo Value);
    //! Drawn pressed while the mouse holds it.
    bool Pressable() const { return FPressable; }
    void SetPressable(bool Value) { FPressable = Value; }
    //! Enabled, as OnGetEnabledState decides for the current cell.
    bool GetEnabledState(TCustomDBAxisGridVo* Grid);
    //! The parameters of the last draw and the last mouse event (owned by the button).
    TCellButtonDrawParamsVo& DrawParams() { return FDrawParams; }
    TCellButtonMouseParamsVo& MouseParams() { return FMouseParams; }

    void Assign(const TPersistent* Source) override;

    TGetEnabledStateEvent OnGetEnabledState;
    TDrawEvent OnDraw;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseClick;

private:
    TEditButtonHorzPlacementVo FHorzPlacement = ebhpRightVo;
    bool FPressable = true;
    TCellButtonDrawParamsVo FDrawParams;
    TCellButtonMouseParamsVo FMouseParams;
};

class TCellButtonsVo : public TAxisBarEditButtonsVo
{
    Q_OBJECT

public:
    explicit TCellButtonsVo(TAxisBarVo* ABar) : TAxisBarEditButtonsVo(ABar, TCollectionItemClass::Of<TCellButtonVo>())
    {
    }
    TCellButtonVo* Items(int Index) const { return ItemsAs<TCellButtonVo>(Index); }
    TCellButtonVo* Add() { return static_cast<TCellButtonVo*>(TCollection::Add()); }
    //! The visible button whose shortcut Event is, or nullptr.
    TCellButtonVo* GetButtonByShortCut(const QKeyEvent* Event) const;
    //! Width the visible buttons on one side take (each as wide as its Width, else the flat or
    //! scroll-bar width).
    int SideWidth(TEditButtonHorzPlacementVo Side, bool Flat) const;
};

} // namespace vorlane
