/*
 * TCustomDBAxisGridVo: editor buttons and cell buttons. Cell buttons are laid out per cell
 * into place boxes (cached for the visible cells), drawn in every data cell of their bar and
 * pressed like buttons: a press on an enabled one holds it, a release on the same button of the
 * same cell clicks it.
 */
#include "dbaxisgrid/DBAxisGridsVo.h"

#include "dbaxisgrid/DBAxisGridVoCenter.h"

#include <QKeyEvent>

namespace vorlane {

namespace {

// Both ends count, so a first rolling cell 5 and a last one 8 give 4, and a last one just before
// the first gives 0.
int VisibleRolCount(TGridAxisDataVo& Axis)
{
    return Axis.RolLastVisCel() - Axis.RolStartVisCel() + 1;
}

// The visible numbering runs through the fixed cells, then the rolling cells on screen, then the
// contra cells. VisibleIndexOf and CellOfVisibleIndex rely on this same order, so a change to one
// needs the same change in the others.
int VisibleCount(TGridAxisDataVo& Axis)
{
    return Axis.FixedCelCount() + VisibleRolCount(Axis) + Axis.ContraCelCount();
}

//! The position of a cell among the cells on screen (fixed, visible rolling, contra), or -1.
int VisibleIndexOf(TGridAxisDataVo& Axis, int Index)
{
    if (Axis.IsFixedCel(Index))
        return Index;
    const int start = Axis.RolStartVisCel();
    if (Axis.IsRolCel(Index)) {
        // Rolling cells are numbered from the first one after the fixed cells. With 2 fixed cells
        // and rolling cells 5 to 8 on screen, cell 9 is rolling cell 7 and gets the visible index
        // 2 + 7 - 5 = 4.
        const int rolling = Index - Axis.FixedCelCount();
        return rolling >= start && rolling <= Axis.RolLastVisCel() ? Axis.FixedCelCount() + rolling - start : -1;
    }
    // Contra cells are numbered from CelCount() up to FullCelCount(). With CelCount() 20, 2 fixed
    // and 4 visible rolling cells, cell 21 gets 2 + 4 + 21 - 20 = 7.
    if (Index >= Axis.CelCount() && Index < Axis.FullCelCount())
        return Axis.FixedCelCount() + VisibleRolCount(Axis) + Index - Axis.CelCount();
    return -1;
}

// The inverse of VisibleIndexOf. With 2 fixed cells, rolling cells 5 to 8 on screen and CelCount()
// 20, index 4 gives 2 + 5 + 2 = 9 and index 7 gives 20 + 5 - 4 = 21. The range is not checked, so
// Visible must lie between 0 and VisibleCount() - 1.
int CellOfVisibleIndex(TGridAxisDataVo& Axis, int Visible)
{
    if (Visible < Axis.FixedCelCount())
        return Visible;
    const int rolling = Visible - Axis.FixedCelCount();
    if (rolling < VisibleRolCount(Axis))
        return Axis.FixedCelCount() + Axis.RolStartVisCel() + rolling;
    return Axis.CelCount() + rolling - VisibleRolCount(Axis);
}

} // namespace

// --- Editor buttons ------------------------------------------------------------------------------

void TCustomDBAxisGridVo::EditButtonClick(TAxisBarVo* Bar, TEditButtonVo* Button, TEditButtonControlVo* Control)
{
    if (!Bar || !Button)
        return;
    // A click passes down a chain that stops as soon as one step sets handled: the bar's handler,
    // the grid's handler, the button's own Click, then the default action in the centre. The first
    // two are asked only for the bar's main button.
    bool handled = false;
    if (Button == Bar->EditButton()) {
        if (Bar->OnEditButtonClick)
            Bar->OnEditButtonClick(Bar, handled);
        if (!handled && OnEditButtonClick)
            OnEditButtonClick(this, Bar, handled);
    }
    if (!handled)
        handled = Button->Click();
    if (!handled && Button->DefaultAction())
        Center()->EditButtonDefaultAction(this, Bar, Button, Control, false, handled);
}

void TCustomDBAxisGridVo::EditButtonDown(TAxisBarVo* Bar, TEditButtonVo* Button, TEditButtonControlVo* Control,
                                         bool TopButton, bool& AutoRepeat)
{
    if (!Bar || !Button)
        return;
    bool handled = false;
    const bool main = Button == Bar->EditButton();
    if (main && Bar->OnEditButtonDown)
        Bar->OnEditButtonDown(Bar, TopButton, AutoRepeat, handled);
    // The button's own Down runs for the main button and extra buttons alike, unless the bar's
    // handler has already taken the press.
    if (!handled)
        Button->Down(TopButton, AutoRepeat, handled);
    if (handled)
        return;
    if (main && IsUpDownStyleVo(Button->Style())) {
        // The pending text goes first; on lists "up" is the previous entry.
        UpdateData();
        // With an increment of 5 the lower button gives -5. A ctCommon bar then moves by -5, while
        // the other bar types get the sign turned round and move by +5.
        const double step = TopButton ? Bar->Increment() : -Bar->Increment();
        Bar->SetNextFieldValue(Bar->GetBarType() == ctCommon ? step : -step);
        return;
    }
    if (Button->DefaultAction())
        Center()->EditButtonDefaultAction(this, Bar, Button, Control, true, handled);
}

// Opens the bar's drop-down from code by playing a press on its main edit button, with no button
// control behind it.
void TCustomDBAxisGridVo::DropDownBar(TAxisBarVo* Bar)
{
    // A bar that is not among the visible ones leaves here, before it is dereferenced or selected.
    const int index = VisibleAxisBars().IndexOf(Bar);
    if (index < 0 || !Bar->EditButtonVisible())
        return;
    // The selection must move first, because the inplace editor takes its text and its permission
    // to show from the selected bar.
    if (SelectedIndex() != index)
        SetSelectedIndex(index);
    ShowInplaceEditor();
    bool repeat = false;
    EditButtonDown(Bar, Bar->EditButton(), nullptr, true, repeat);
}

// --- Cell buttons --------------------------------------------------------------------------------

void TCustomDBAxisGridVo::LayoutCellButtons(TAxisBarVo* Bar, const QRect& CellRect, TInCellPlaceBoxVo& Box) const
{
    if (!Bar)
        return;
    TCellButtonsVo* buttons = Bar->CellButtons();
    // Left and right are the edges of the space still free. Left-placed buttons eat it from the
    // left, the others from the right, so the first right-placed button ends up outermost. In a
    // cell 100 wide at 0, buttons of 20 placed left, right, right start at 0, 80 and 60.
    int left = CellRect.left();
    int right = CellRect.left() + CellRect.width(); // exclusive
    for (int i = 0; i < buttons->Count() && left < right; ++i) {
        TCellButtonVo* button = buttons->Items(i);
        if (!button->Visible())
            continue;
        // A button wider than the free space is narrowed to it, and the loop ends once nothing is
        // free, so buttons never overlap or leave the cell sideways.
        const int width = std::min(EditButtonWidthVo(button->Width(), Flat()), right - left);
        const int height = EditButtonHeightForVo(CellRect.height(), width, Flat());
        const int top = CellRect.top() + (CellRect.height() - height) / 2;
        if (button->HorzPlacement() == ebhpLeftVo) {
            Box.AddChild(QRect(left, top, width, height), button);
            left += width;
        } else {
            right -= width;
            Box.AddChild(QRect(right, top, width, height), button);
        }
    }
}

// Draws the cell's buttons and returns the part of the cell left for its content. The layout is
// done afresh for the painted rectangle and does not use the cached boxes.
QRect TCustomDBAxisGridVo::DrawCellButtons(QPainter& Canvas, TAxisBarVo* Bar, TGridCoord Cell, TGridCoord AreaCell,
                                           const QRect& CellRect)
{
    TInCellPlaceBoxVo box(CellRect);
    LayoutCellButtons(Bar, CellRect, box);
    QRect content = CellRect;
    const TGridHotTrackSpotVo& hot = HotTrackSpot();
    const QRect hotCell = MirrorRect(BoxRect(hot.Col(), hot.Row(), hot.Col(), hot.Row(), false));
    // The hot spot is stored relative to its cell, so the cell's origin is added to compare it
    // with the button rectangles.
    const QPoint hotPoint = hotCell.topLeft() + QPoint(hot.InCellX(), hot.InCellY());
    for (int i = 0; i < box.ChildCount(); ++i) {
        TInCellPlaceBoxVo* place = box.Child(i);
        auto* button = qobject_cast<TCellButtonVo*>(place->Control());
        if (!button)
            continue;
        const QRect r = place->AreaRect();
        // QRect::right() is the last pixel inside, hence r.left() - 1 on the right side. Taking
        // the max and min keeps the innermost edge whatever order the buttons come in.
        if (button->HorzPlacement() == ebhpLeftVo)
            content.setLeft(std::max(content.left(), r.left() + r.width()));
        else
            content.setRight(std::min(content.right(), r.left() - 1));
        // The parameters live in the button, which is shared by the cells of its bar. Without this
        // reset, the state of the cell drawn before would carry over into this one.
        TCellButtonDrawParamsVo& params = button->DrawParams();
        params = TCellButtonDrawParamsVo();
        params.Style = button->Style();
        params.Glyph = button->Glyph();
        params.NumGlyphs = button->NumGlyphs();
        params.Images = button->Images();
        params.Flat = Flat();
        params.Themed = EditButtonThemesEnabledVo();
        params.DrawBackTime = button->DrawBackTime();
        params.Enabled = button->GetEnabledState(this);
        // The held button alone is not enough: the same button object is drawn in other cells too,
        // so the cell must match as well.
        const bool pressed = FCellButtonDown == button && FCellButtonDownCell == Cell && button->Pressable();
        // Disabled wins over pressed, and pressed over hot. With none of them the default state
        // stays.
        if (!params.Enabled)
            params.State = ebstDisabledVo;
        else if (pressed)
            params.State = ebstPressedVo;
        else if (hot.Col() == Cell.X && hot.Row() == Cell.Y && r.contains(hotPoint))
            params.State = ebstHotVo;
        params.ButtonNum = pressed ? 1 : 0;
        bool handled = false;
        if (button->OnDraw)
            button->OnDraw(this, Bar, button, Canvas, Cell, AreaCell, r, params, handled);
        if (!handled)
            DrawEditButtonVo(Canvas, r, params, this);
    }
    return content;
}

TCellPlaceBoxVisibleListVo& TCustomDBAxisGridVo::CellPlaceBoxVisibleList()
{
    // The list is made on first use, which is why the code that invalidates it tests for null.
    if (!FCellPlaceBoxVisibleList)
        FCellPlaceBoxVisibleList = std::make_unique<TCellPlaceBoxVisibleListVo>(
            [this](int VisCol, int VisRow, TInCellPlaceBoxVo& Box) { BuildCellPlaceBox(VisCol, VisRow, Box); });
    // The number of cells on screen can change between calls, so the size is brought up to date at
    // every access.
    FCellPlaceBoxVisibleList->SetSize(VisibleCount(*HorzAxis()), VisibleCount(*VertAxis()));
    return *FCellPlaceBoxVisibleList;
}

// Fills one place box on request of the visible list, which knows only visible indexes, so they
// are turned back into grid cells first.
void TCustomDBAxisGridVo::BuildCellPlaceBox(int VisCol, int VisRow, TInCellPlaceBoxVo& Box)
{
    const int col = CellOfVisibleIndex(*HorzAxis(), VisCol);
    const int row = CellOfVisibleIndex(*VertAxis(), VisRow);
    const QRect rect = MirrorRect(BoxRect(col, row, col, row, false));
    Box.SetAreaRect(rect);
    // A cell with no bar keeps its area but gets no buttons.
    if (TAxisBarVo* bar = AxisBarAt(col, row))
        LayoutCellButtons(bar, rect, Box);
}

// Finds the button under Pos, which must be in the same coordinates as the mirrored cell
// rectangle. ButtonRect is written only when a button is found.
TCellButtonVo* TCustomDBAxisGridVo::CellButtonAt(TGridCoord Cell, QPoint Pos, QRect* ButtonRect)
{
    TCellPlaceBoxVisibleListVo& list = CellPlaceBoxVisibleList();
    TInCellPlaceBoxVo* box = list.Box(VisibleIndexOf(*HorzAxis(), Cell.X), VisibleIndexOf(*VertAxis(), Cell.Y));
    TInCellPlaceBoxVo* place = box ? box->GetChildAtPos(Pos) : nullptr;
    auto* button = place ? qobject_cast<TCellButtonVo*>(place->Control()) : nullptr;
    if (button && ButtonRect)
        *ButtonRect = place->AreaRect();
    return button;
}

bool TCustomDBAxisGridVo::CellButtonMouseDown(TGridCoord Cell, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                              QPoint Pos)
{
    QRect rect;
    TCellButtonVo* button = CellButtonAt(Cell, Pos, &rect);
    // False lets DefaultCellMouseDown go on to the cell's links, so a press on a disabled button
    // is treated as if no button were there.
    if (!button || !button->GetEnabledState(this))
        return false;
    FCellButtonDown = button;
    FCellButtonDownCell = Cell;
    TCellButtonMouseParamsVo& params = button->MouseParams();
    params.Cell = Cell;
    params.ButtonRect = rect;
    params.Pressed = true;
    bool handled = false;
    // The handler gets the position relative to the button: a press at (85, 7) on a button at (80,
    // 2) arrives as (5, 5).
    if (button->OnMouseDown)
        button->OnMouseDown(this, button->Bar(), button, Button, Shift, Pos - rect.topLeft(), params, handled);
    RepaintCell(Cell.X, Cell.Y);
    return true;
}

bool TCustomDBAxisGridVo::CellButtonMouseClick(TGridCoord Cell, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                               QPoint Pos)
{
    // The hold is copied and cleared before any handler runs, so a handler that leads back into
    // the grid finds no button held. The copies still serve the repaint and the comparison below.
    TCellButtonVo* held = FCellButtonDown;
    const TGridCoord heldCell = FCellButtonDownCell;
    if (!held)
        return false;
    FCellButtonDown = nullptr;
    FCellButtonDownCell = TGridCoord();
    RepaintCell(heldCell.X, heldCell.Y);
    QRect rect;
    // A release elsewhere gives no click but still returns true, because the press belonged to a
    // button and must not end as a link click.
    if (heldCell != Cell || CellButtonAt(Cell, Pos, &rect) != held)
        return true;
    TCellButtonMouseParamsVo& params = held->MouseParams();
    params.Cell = Cell;
    params.ButtonRect = rect;
    params.Pressed = false;
    bool handled = false;
    if (held->OnMouseClick)
        held->OnMouseClick(this, held->Bar(), held, Button, Shift, Pos - rect.topLeft(), params, handled);
    // OnMouseClick is told of a release of whichever mouse button, but only the left one goes on
    // to the button's own Click.
    if (!handled && Button == Qt::LeftButton)
        held->Click();
    return true;
}

void TCustomDBAxisGridVo::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos)
{
    TCustomGridVo::MouseUp(Button, Shift, Pos);
    // The base has had the release with the hold still set. A hold that remains after that is
    // dropped here, so the button does not stay drawn as pressed.
    if (FCellButtonDown) {
        // This reads the cell from the field, so it comes before the field is reset. The painting
        // itself happens later, when the hold is gone.
        RepaintCell(FCellButtonDownCell.X, FCellButtonDownCell.Y);
        FCellButtonDown = nullptr;
        FCellButtonDownCell = TGridCoord();
    }
}

void TCustomDBAxisGridVo::KeyDown(QKeyEvent* event)
{
    // An enabled button of the selected bar takes its shortcut before the grid sees the key. With
    // a disabled button the key goes to the grid as usual.
    if (TAxisBarVo* bar = SelectedAxisBar()) {
        TCellButtonVo* button = bar->CellButtons()->GetButtonByShortCut(event);
        if (button && button->GetEnabledState(this)) {
            button->Click();
            event->accept();
            return;
        }
    }
    TCustomGridVo::KeyDown(event);
}

// --- Keeping the place boxes current -------------------------------------------------------------

void TCustomDBAxisGridVo::StartPosChanged(std::int64_t OldLeftPos, std::int64_t OldTopPos)
{
    TCustomGridVo::StartPosChanged(OldLeftPos, OldTopPos);
    // The boxes hold client rectangles, which are wrong once the cells have moved.
    if (FCellPlaceBoxVisibleList)
        FCellPlaceBoxVisibleList->Invalidate();
    // The link rectangles are not recomputed here. The flag makes the next HotTrackSpotChanged do
    // so, even if the hot cell is the same.
    FMouseCellTextBoundsObsolete = true;
}

void TCustomDBAxisGridVo::ColWidthsChanged()
{
    TCustomGridVo::ColWidthsChanged();
    // A new column width moves the buttons of that column and shifts the columns beside it.
    if (FCellPlaceBoxVisibleList)
        FCellPlaceBoxVisibleList->Invalidate();
    FMouseCellTextBoundsObsolete = true;
}

void TCustomDBAxisGridVo::RowHeightsChanged()
{
    TCustomGridVo::RowHeightsChanged();
    // Button heights and their vertical centring follow the row height, so the boxes must be
    // rebuilt.
    if (FCellPlaceBoxVisibleList)
        FCellPlaceBoxVisibleList->Invalidate();
    FMouseCellTextBoundsObsolete = true;
}

void TCustomDBAxisGridVo::resizeEvent(QResizeEvent* event)
{
    TCustomGridVo::resizeEvent(event);
    // The set of cells on screen depends on the size of the grid, so boxes built for the old size
    // are dropped.
    if (FCellPlaceBoxVisibleList)
        FCellPlaceBoxVisibleList->Invalidate();
}

} // namespace vorlane
