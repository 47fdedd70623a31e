/*
 * TCustomDBAxisGridVo: cell data shown as links, and the pop-up menu of a bar.
 * When the hot-tracked cell changes, the descendant computes that cell's link rectangles
 * (logical client coordinates); while the pointer is inside one of them the cursor is the hand
 * and the cell draws its text underlined; a press and a release on the same link of the same
 * cell is a link click. Only the hot cell's bounds are kept, so hovering costs O(1) per move.
 */
#include "dbaxisgrid/DBAxisGridsVo.h"

#include "dbaxisgrid/DBAxisGridVoCenter.h"
#include "editors/ImageListVo.h"

#include <QFontMetrics>
#include <QMenu>

namespace vorlane {

// HotTrackSpotChanged calls this for a hot cell that has a bar while the dataset is active. A
// descendant must override it and fill FMouseCellTextBounds, which is empty at the time of the
// call.
void TCustomDBAxisGridVo::UpdateCellTextBoundsAtPos(int, int)
{
    throw EInvalidGridOperationVo(
        QStringLiteral(" UpdateCellTextBoundsAtPos must be realized in the inherited class."));
}

// Works out where the cell's image and text are drawn and returns the rectangles that act as
// links, the image's before the text's. The offsets have to follow the drawing in
// DefaultDrawDataCell, or the hand cursor appears beside the text.
QList<QRect> TCustomDBAxisGridVo::CalcCellDataLinkBounds(TAxisBarVo* Bar, const QRect& CellRect, const QString& Text,
                                                         bool TextIsLink, bool ImageIsLink) const
{
    QList<QRect> bounds;
    if (!Bar || CellRect.isEmpty())
        return bounds;
    const int left = CellRect.left() + Bar->GetCellEditorLeftMargin();
    const int editButtons = Bar->AlwaysShowEditButton() ? Bar->EditButtonsWidth() : 0;
    const int right = CellRect.left() + CellRect.width() - Bar->GetCellEditorRightMargin() - editButtons; // exclusive
    const int top = CellRect.top();
    const int bottom = CellRect.top() + CellRect.height(); // exclusive
    // For a cell from 10 to 30 and a height of 14, centring gives (10 + 30 - 14) / 2 = 13, the
    // bottom layout 14 and the top layout 12.
    auto placeVert = [&](int h) {
        switch (Bar->Layout()) {
        case tlCenter: return (top + bottom - h) / 2;
        case tlBottom: return bottom - 2 - h;
        default: return top + 2;
        }
    };
    // The space starts at from, not at the cell's edge, so text beside an image is aligned in what
    // the image leaves. With from 20, right 100 and a width of 30, the left edge is 22, 45 when
    // centred and 68 when right-aligned.
    auto placeHorz = [&](int from, int w) {
        switch (Bar->Alignment()) {
        case taRightJustify: return right - 2 - w;
        case taCenter: return (from + right - w) / 2;
        default: return from + 2;
        }
    };
    TImageListVo* images = Bar->ImageList();
    int textLeft = left;
    if (images && Bar->ShowImageAndText()) {
        const QSize size = images->ImageSize();
        const QRect imageRect(left + 2, placeVert(size.height()), size.width(), size.height());
        if (ImageIsLink)
            bounds.append(imageRect);
        textLeft = imageRect.left() + imageRect.width();
    }
    QSize textSize;
    // An image shown without text takes the place of the text, so either flag makes it a link.
    if (images && !Bar->ShowImageAndText()) {
        textSize = images->ImageSize();
        TextIsLink = TextIsLink || ImageIsLink;
    } else if (!Text.isEmpty()) {
        const QFontMetrics metrics(Bar->Font());
        textSize = QSize(metrics.horizontalAdvance(Text), metrics.height());
    }
    // With no text and no image the size stays the invalid default, which counts as empty, so no
    // rectangle is added.
    if (TextIsLink && !textSize.isEmpty())
        bounds.append(QRect(QPoint(placeHorz(textLeft, textSize.width()), placeVert(textSize.height())), textSize));
    return bounds;
}

// Painting asks this to underline the text, and the mouse handlers ask it to tell a press on a
// link.
bool TCustomDBAxisGridVo::CellLinkIsHot(int ACol, int ARow) const
{
    return FMousePointInCellTextBoundIndex >= 0 && FLinkCell == TGridCoord{ACol, ARow};
}

void TCustomDBAxisGridVo::RepaintCell(int ACol, int ARow)
{
    // Negative coordinates stand for no cell and ask for no repaint.
    if (ACol >= 0 && ARow >= 0)
        update(CellRect(ACol, ARow));
}

void TCustomDBAxisGridVo::SetHandCursor(bool On)
{
    // The cursor is touched only on a change, as this runs with each change of the hot spot.
    if (On == FHandCursor)
        return;
    FHandCursor = On;
    if (On)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TCustomDBAxisGridVo::HotTrackSpotChanged(const TGridHotTrackSpotVo& OldSpot, const TGridHotTrackSpotVo& NewSpot)
{
    TCustomGridVo::HotTrackSpotChanged(OldSpot, NewSpot);
    const TGridCoord cell{NewSpot.Col(), NewSpot.Row()};
    // Moving inside the same cell keeps the rectangles. They are recomputed for another cell, or
    // when scrolling, resizing of columns or rows, or leaving the grid has marked them obsolete.
    if (cell != FLinkCell || FMouseCellTextBoundsObsolete) {
        // The cell being left must lose its underline, and FLinkCell still names it only until the
        // next assignment.
        if (FMousePointInCellTextBoundIndex >= 0)
            RepaintCell(FLinkCell.X, FLinkCell.Y);
        FLinkCell = cell;
        FMouseCellTextBounds.clear();
        // The old index points into the list just cleared, so it has to go with it.
        FMousePointInCellTextBoundIndex = -1;
        FHotTrackAxisBar = cell.X >= 0 && cell.Y >= 0 ? AxisBarAt(cell.X, cell.Y) : nullptr;
        if (FHotTrackAxisBar && DataSetActive())
            UpdateCellTextBoundsAtPos(cell.X, cell.Y);
        FMouseCellTextBoundsObsolete = false;
    }
    UpdateMousePointInLink(NewSpot);
}

void TCustomDBAxisGridVo::UpdateMousePointInLink(const TGridHotTrackSpotVo& Spot)
{
    // The index stays -1 when the pointer is in no link. Where rectangles overlap, the first one
    // wins.
    int index = -1;
    if (!FMouseCellTextBounds.isEmpty() && Spot.InCellX() >= 0) {
        const QRect cell = MirrorRect(BoxRect(Spot.Col(), Spot.Row(), Spot.Col(), Spot.Row(), false));
        // The link rectangles are in client coordinates, so the spot's in-cell offset is added to
        // the corner of its cell.
        const QPoint p = cell.topLeft() + QPoint(Spot.InCellX(), Spot.InCellY());
        for (int i = 0; i < FMouseCellTextBounds.size() && index < 0; ++i)
            if (FMouseCellTextBounds[i].contains(p))
                index = i;
    }
    if (index != FMousePointInCellTextBoundIndex) {
        // Entering or leaving a link changes the underline.
        FMousePointInCellTextBoundIndex = index;
        RepaintCell(FLinkCell.X, FLinkCell.Y);
    }
    // In a grid state other than the normal one the hand stays off, even over a link.
    SetHandCursor(index >= 0 && GridState() == gsNormalVo);
}

void TCustomDBAxisGridVo::DefaultCellMouseDown(TGridCoord Cell, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                               const QRect& ACellRect, QPoint GridMousePos, QPoint CellMousePos)
{
    TCustomGridVo::DefaultCellMouseDown(Cell, Button, Shift, ACellRect, GridMousePos, CellMousePos);
    // Buttons come before links. Clearing the index here keeps an earlier link press from being
    // completed by the release of this one.
    if (CellButtonMouseDown(Cell, Button, Shift, GridMousePos)) {
        FLinkDownIndex = -1;
        return;
    }
    // The index is remembered along with the cell, because one cell can hold two links, its image
    // and its text.
    const bool onLink = Button == Qt::LeftButton && CellLinkIsHot(Cell.X, Cell.Y);
    FLinkDownCell = onLink ? Cell : TGridCoord();
    FLinkDownIndex = onLink ? FMousePointInCellTextBoundIndex : -1;
}

void TCustomDBAxisGridVo::DefaultCellMouseClick(TGridCoord Cell, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                                const QRect& ACellRect, QPoint GridMousePos, QPoint CellMousePos)
{
    TCustomGridVo::DefaultCellMouseClick(Cell, Button, Shift, ACellRect, GridMousePos, CellMousePos);
    // True means a cell button was held, so the release is used up wherever it landed.
    if (CellButtonMouseClick(Cell, Button, Shift, GridMousePos))
        return;
    const bool sameLink = Button == Qt::LeftButton && FLinkDownIndex >= 0 && FLinkDownCell == Cell
                          && CellLinkIsHot(Cell.X, Cell.Y) && FMousePointInCellTextBoundIndex == FLinkDownIndex;
    // The link press is forgotten before the handler runs, whether or not it became a click.
    FLinkDownCell = TGridCoord();
    FLinkDownIndex = -1;
    if (!sameLink)
        return;
    TAxisBarVo* bar = AxisBarAt(Cell.X, Cell.Y);
    if (bar && bar->OnCellDataLinkClick)
        bar->OnCellDataLinkClick(this, bar);
}

void TCustomDBAxisGridVo::leaveEvent(QEvent* event)
{
    TCustomGridVo::leaveEvent(event);
    if (FMousePointInCellTextBoundIndex >= 0)
        RepaintCell(FLinkCell.X, FLinkCell.Y);
    FMousePointInCellTextBoundIndex = -1;
    // Coming back to the same cell would otherwise pass for no change of cell and keep the old
    // rectangles.
    FMouseCellTextBoundsObsolete = true;
    SetHandCursor(false);
}

void TCustomDBAxisGridVo::TopLeftChanged()
{
    TCustomGridVo::TopLeftChanged();
    // Scrolling moves the cells under a pointer that may stand still, so both the link rectangles
    // and the button boxes go stale. The user's handler runs after both are marked.
    FMouseCellTextBoundsObsolete = true;
    if (FCellPlaceBoxVisibleList)
        FCellPlaceBoxVisibleList->Invalidate();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

// --- Pop-up menu ---------------------------------------------------------------------------------

void TCustomDBAxisGridVo::PopupBarMenu(TAxisBarVo* Bar, const QPoint& Pos)
{
    if (!Bar)
        return;
    const QPoint global = mapToGlobal(Pos);
    // The bar's own menu wins and is only shown here. It is not set to delete itself, so it can be
    // opened again.
    if (QMenu* own = Bar->PopupMenu()) {
        own->popup(global);
        return;
    }
    QMenu* menu = Center()->FormSystemPopupMenuForColumn(this, Bar);
    if (!menu)
        return;
    // The menu from the centre deletes itself on closing, so FormSystemPopupMenuForColumn must
    // hand out a menu that nobody else keeps.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

} // namespace vorlane
