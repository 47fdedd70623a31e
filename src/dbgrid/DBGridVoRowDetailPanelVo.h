// Row detail panel of the data grid: a container of application controls opened below the
// current record. This file holds its persistent settings, the show/hide decision with the
// veto hooks, the geometry of the panel control inside the grid, and the container widget.
// Invariants: MinHeight <= Height and, when MaxHeight > 0, MinHeight <= MaxHeight and
// Height <= MaxHeight; the panel is only visible after the hooks allowed it.
#pragma once

#include "grid/GridTypesVo.h"

#include <QColor>
#include <QFrame>
#include <QRect>
#include <functional>

class QWidget;

namespace vorlane {

//! What the show/hide decision needs to know of the grid and its dataset.
struct TRowDetailPanelContextVo
{
    bool DataLinkActive = false;
    bool DatasetEmpty = true;
    bool Destroying = false;
};

class TRowDetailPanelVo
{
public:
    static constexpr int SignWidth = 18;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int Value);
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int Value);
    bool VertSizing() const { return FVertSizing; }
    void SetVertSizing(bool Value);
    bool SizingBarBeveled() const { return FSizingBarBeveled; }
    void SetSizingBarBeveled(bool Value);
    int SizingBarHeight() const { return FSizingBarHeight; }
    void SetSizingBarHeight(int Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);
    bool ParentPopupMenu() const { return FParentPopupMenu; }
    void SetParentPopupMenu(bool Value);
    TGridBorderStyleVo BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TGridBorderStyleVo Value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    QWidget* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(QWidget* Value) { FActiveControl = Value; }

    //! Open on the current row.
    bool Visible() const { return FVisible; }
    //! Asks the hooks and, when permitted, opens or closes; answers whether the state is now Value.
    bool SetVisible(bool Value, const TRowDetailPanelContextVo& Context);
    //! Whether the current row has a panel (OnCheckRowHaveDetailPanel, default yes).
    bool RowHasDetailPanel() const;
    //! Closes an open panel before a row move; false when the hide was vetoed (the move must not happen).
    bool CloseForRowMove(const TRowDetailPanelContextVo& Context);

    // Behaviour-object hooks run first, then the grid events; each may clear the flag to veto.
    std::function<void(bool& CanShow)> BehaviorShow;
    std::function<void(bool& CanHide)> BehaviorHide;
    std::function<void(bool& CanShow)> OnRowDetailPanelShow;
    std::function<void(bool& CanHide)> OnRowDetailPanelHide;
    std::function<void(bool& RowHaveDetailPanel)> OnCheckRowHaveDetailPanel;
    //! The grid re-lays out the panel control (and itself) after any change.
    std::function<void()> OnChange;

private:
    void Changed();
    void ClampHeight();

    bool FActive = false;
    int FWidth = 0;
    int FHeight = 120;
    int FMinHeight = 1;
    int FMaxHeight = 0;
    bool FVertSizing = false;
    bool FSizingBarBeveled = true;
    int FSizingBarHeight = 8;
    bool FParentColor = false;
    QColor FColor;
    bool FParentPopupMenu = true;
    TGridBorderStyleVo FBorderStyle = bsSingleVo;
    int FBevelWidth = 1;
    QWidget* FActiveControl = nullptr;
    bool FVisible = false;
};

//! Grid values the panel control's position depends on (viewport coordinates).
struct TRowDetailPanelPlaceVo
{
    bool CurrentRowVisible = false;
    int RowTop = 0;
    int RowOrdinaryHeight = 0;
    int FirstColumnLeft = 0; // first visible data column, or the first frozen column
    int TreeAreaWidth = 0;
    int GroupIndent = 0;
    int ScrollAreaRight = 0; // right client edge of the scrollable area
    int GridLineWidth = 1;
    int FooterTop = 0; // top of the footer zone (the client bottom without footers)
    bool RightToLeft = false;
    int ClientWidth = 0;
};

//! Bounds of the panel control; an empty rectangle when it is hidden.
QRect RowDetailPanelBounds(const TRowDetailPanelVo& Panel, const TRowDetailPanelPlaceVo& Place);
//! Height the current data row takes: its ordinary height plus the open panel's.
int RowDetailPanelRowHeight(const TRowDetailPanelVo& Panel, int OrdinaryHeight);

//! The 18-pixel sign box in the first visible column's cell, after the tree area and the indent.
QRect RowDetailPanelSignRect(const QRect& FirstCell, int TreeAreaWidth, int GroupIndent, bool RightToLeft = false);
//! New vertical scroll offset (pixels) that brings a row of RowHeight at RowTop (content
//! coordinates) into the view [ViewTop, ViewTop + ViewHeight), its top preferred when it does not fit.
int RowDetailPanelScrollTop(int RowTop, int RowHeight, int ViewTop, int ViewHeight);

//! What a key pressed in the grid does to the panel.
enum class TRowDetailPanelKeyActionVo { None, Toggle, Open, Close, OpenAndFocus, FocusIn };
//! Keypad "*", "+", "-" (not in tree mode), Ctrl+Down, and Down while the panel is open.
//! RowHasPanel is the answer of RowHasDetailPanel for the current row.
TRowDetailPanelKeyActionVo RowDetailPanelKeyAction(const TRowDetailPanelVo& Panel, int Key,
                                                   Qt::KeyboardModifiers Modifiers, bool TreeMode, bool RowHasPanel);

//! The container placed on the grid's viewport; holds any child widgets. With VertSizing a bar at
//! the bottom lets the user drag the height; OnHeightDragged reports the new height.
class TRowDetailPanelControlVo : public QFrame
{
public:
    explicit TRowDetailPanelControlVo(QWidget* Parent = nullptr);

    void ApplySettings(const TRowDetailPanelVo& Panel);
    bool VertSizing() const { return FVertSizing; }
    int SizingBarHeight() const { return FSizingBarHeight; }
    //! Whether a point (control coordinates) lies on the sizing bar.
    bool InSizingBar(QPoint Pos) const;
    //! Focus into the panel: ActiveControl when set, else the first focusable child.
    void FocusIn(QWidget* ActiveControl);

    std::function<void(int NewHeight)> OnHeightDragged;
    //! Ctrl+Up in a child asks the grid to take the focus back.
    std::function<void()> OnReturnFocus;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void childEvent(QChildEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    void WatchTree(QObject* Object);

    bool FVertSizing = false;
    bool FSizingBarBeveled = true;
    int FSizingBarHeight = 8;
    bool FParentPopupMenu = true;
    bool FSizing = false;
    int FDownGlobY = 0;
    int FDownHeight = 0;
};

} // namespace vorlane
