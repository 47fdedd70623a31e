/*
 * List boxes and pop-up list boxes; see GridToolCtrlsVo.h.
 */
#include "grid/GridToolCtrlsVo.h"

#include "common/VorlaneVCL.h"
#include "grid/GridPanelsVo.h"
#include "platform/core/Exceptions.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <qdrawutil.h>

namespace vorlane {

// --- Item objects ----------------------------------------------------------------------------

void TCustomListboxItemVo::DrawItem(TCustomListboxVo* Sender, QPainter& p, int ItemIndex, const QRect& ARect,
                                    TGridDrawState AState)
{
    // Item objects are addressed by data index, but DefaultDrawItem wants the visible one. With
    // items 1 and 4 passing the filter, data index 4 becomes visible index 1.
    Sender->DefaultDrawItem(p, Sender->DataIndexToVisibleIndex(ItemIndex), ARect, AState);
}

QString TCustomListboxItemVo::GetDisplayText(TCustomListboxVo* Sender, int ItemIndex)
{
    // An object that returns another text here changes what DefaultDrawItem paints without taking
    // over the painting. Filter and sorting still work on the stored text.
    return Sender->ItemText(ItemIndex);
}

TPopupListboxItemVo* TPopupListboxItemVo::Shared()
{
    // Built on the first call and kept until the program ends. Lists store the bare pointer, so
    // one instance can serve any number of items and nobody may delete it.
    static TPopupListboxItemVo instance;
    return &instance;
}

// --- TCustomListboxVo ------------------------------------------------------------------------

TCustomListboxVo::TCustomListboxVo(QWidget* parent) : TCustomGridVo(parent)
{
    // Brackets the row, column and height changes that follow, so the boundaries are updated for
    // them together. Every begin needs its end.
    BeginUpdateBoundaries();
    SetOptions({goDrawFocusSelectedVo});
    // With no fixed rows and a single column, a grid row number is the same as a visible item
    // index. The rest of the class relies on this when it uses Row(), CellRect(0, i) or the Y of
    // MouseCoord() as an item position.
    SetFixedColCount(0);
    SetFixedRowCount(0);
    SetColCount(1);
    SetRowCount(1);
    HorzScrollBar()->SetVisibleMode(sbNeverShowVo);
    SetSizeGripAlwaysShow(true);
    FItemHeight = TextHeight();
    SetDefaultRowHeight(FItemHeight);
    SetRowHeights(0, FItemHeight);
    SetSaveCellExtents(false); // the rows are the items
    EndUpdateBoundaries();
}

int TCustomListboxVo::TextHeight() const
{
    const QFontMetrics fm(font());
    // Two pixels are added to the line so that text does not touch its neighbours: a font 16 high
    // with no leading gives rows of 18.
    return fm.height() + fm.leading() + 2;
}

bool TCustomListboxVo::ItemsInOrder(const QString& a, const QString& b)
{
    // Has to be a strict "less than": equal texts must give false in both directions, as
    // std::stable_sort and std::upper_bound require.
    return AnsiCompareTextVo(a, b) < 0;
}

void TCustomListboxVo::SetItems(const QStringList& items)
{
    FItems = items;
    // New texts come without objects, so all entries are null and sorting the texts alone cannot
    // separate a pair. SetSorted() and AddItem() have to move both lists.
    FItemObjects.assign(FItems.size(), nullptr);
    if (FSorted)
        std::stable_sort(FItems.begin(), FItems.end(), ItemsInOrder);
    ResetVisibleIterms();
}

void TCustomListboxVo::AddItem(const QString& text, TCustomListboxItemVo* object)
{
    // A sorted list takes the text after the equal ones; the selection stays on its item.
    const int at = FSorted ? int(std::upper_bound(FItems.begin(), FItems.end(), text, ItemsInOrder) - FItems.begin())
                           : int(FItems.size());
    // Items at or behind the insertion point move down by one. With an insertion at 2, index 1
    // stays 1 and index 2 becomes 3.
    auto shifted = [at](int index) { return index >= at ? index + 1 : index; };
    // Taken before the insertion, because ItemIndex() maps through the visible list, which is
    // about to be rebuilt.
    const int selected = ItemIndex();
    const int hidden = FFilterHiddenIndex;
    FItems.insert(at, text);
    // Both lists take the new entry at the same position; FItemObjects[i] belongs to FItems[i] in
    // a list that holds its own items.
    FItemObjects.insert(FItemObjects.begin() + at, object);
    ResetVisibleIterms();
    FFilterHiddenIndex = hidden >= 0 ? shifted(hidden) : -1;
    const int visible = selected >= 0 ? DataIndexToVisibleIndex(shifted(selected)) : -1;
    // Moves only if the row really changed. Say items 0 and 2 are visible, 2 is selected, and a
    // text the filter hides goes in at 1: the item becomes 3, yet its row is still 1.
    if (visible != ItemVisibleIndex())
        SetItemVisibleIndex(visible);
}

void TCustomListboxVo::ClearItems()
{
    FItems.clear();
    FItemObjects.clear();
    // The remembered item is gone with the others; kept, the index would later select an unrelated
    // item.
    FFilterHiddenIndex = -1;
    ResetVisibleIterms();
}

TCustomListboxItemVo* TCustomListboxVo::ItemObject(int dataIndex) const
{
    // Also covers virtual lists, where there may be no object entries at all. The caller gets null
    // and treats the item as plain text.
    if (dataIndex < 0 || dataIndex >= int(FItemObjects.size()))
        return nullptr;
    return FItemObjects[dataIndex];
}

void TCustomListboxVo::SetSorted(bool value)
{
    if (FSorted == value)
        return;
    FSorted = value;
    // Switching sorting off leaves the present order alone; only later additions change, as they
    // then go to the end.
    if (FSorted) {
        // Keep each text with its object while sorting.
        std::vector<int> order(FItems.size());
        for (int i = 0; i < int(order.size()); ++i)
            order[i] = i;
        // Sorts positions instead of texts, so one result can reorder both lists. The texts c, a,
        // b give the order 1, 2, 0, and reading both lists through it yields a, b, c with their
        // own objects.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ItemsInOrder(FItems[a], FItems[b]); });
        QStringList items;
        std::vector<TCustomListboxItemVo*> objects;
        for (int i : order) {
            items << FItems[i];
            objects.push_back(FItemObjects[i]);
        }
        FItems = items;
        FItemObjects = objects;
        ResetVisibleIterms();
    }
}

void TCustomListboxVo::SetVirtualItems(bool value)
{
    if (FVirtualItems == value)
        return;
    FVirtualItems = value;
    ResetVisibleIterms();
}

int TCustomListboxVo::Count() const
{
    // Counts the data and ignores the filter; VisibleCount() is the number of rows that pass it.
    return FVirtualItems ? FVirtualRowCount : int(FItems.size());
}

void TCustomListboxVo::SetCount(int value)
{
    // In an ordinary list the count follows from the items, so a separate number would contradict
    // them. Callers have to switch to virtual mode first.
    if (!FVirtualItems)
        throw Exception(QStringLiteral("Can't assign Count when list is not virtual"));
    FVirtualRowCount = std::max(0, value);
    ResetVisibleIterms();
}

int TCustomListboxVo::DataCount() const
{
    return Count();
}

QString TCustomListboxVo::ItemText(int dataIndex) const
{
    // An index out of range, including the -1 for "no item", gives an empty text instead of an
    // error.
    return dataIndex >= 0 && dataIndex < FItems.size() ? FItems[dataIndex] : QString();
}

// --- Visible items and filter ----------------------------------------------------------------

bool TCustomListboxVo::ValueIsHitFilter(const QString& Value) const
{
    if (FFilterStr.isEmpty())
        return true;
    const Qt::CaseSensitivity cs = FFilterCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const qsizetype at = Value.indexOf(FFilterStr, 0, cs);
    // Searching for "an" in "banana" finds position 1: a hit for a filter on any part, but a miss
    // for one that wants the beginning.
    return FFilterType == lsftBeginsWithVo ? at == 0 : at >= 0;
}

void TCustomListboxVo::ResetVisibleIterms()
{
    // Indexes are added in rising order, which the binary search in DataIndexToVisibleIndex()
    // depends on. In virtual mode the list stays empty, since visible and data index are then the
    // same number.
    FVisibleIterms.clear();
    if (!FVirtualItems) {
        for (int i = 0; i < FItems.size(); ++i)
            if (ValueIsHitFilter(FItems[i]))
                FVisibleIterms.push_back(i);
    }
    UpdateRows();
}

int TCustomListboxVo::VisibleCount() const
{
    return FVirtualItems ? FVirtualRowCount : int(FVisibleIterms.size());
}

int TCustomListboxVo::VisibleIndexToDataIndex(int visibleIndex) const
{
    if (visibleIndex < 0 || visibleIndex >= VisibleCount())
        return -1;
    return FVirtualItems ? visibleIndex : FVisibleIterms[visibleIndex];
}

int TCustomListboxVo::DataIndexToVisibleIndex(int dataIndex) const
{
    if (dataIndex < 0)
        return -1;
    if (FVirtualItems)
        return dataIndex < FVirtualRowCount ? dataIndex : -1;
    // The search stops at the first entry not below the wanted one, which may be a different item.
    // With 1, 4 and 7 visible, 4 gives row 1, while 5 lands on 7 and the comparison turns that
    // into -1.
    const auto it = std::lower_bound(FVisibleIterms.begin(), FVisibleIterms.end(), dataIndex);
    return it != FVisibleIterms.end() && *it == dataIndex ? int(it - FVisibleIterms.begin()) : -1;
}

void TCustomListboxVo::UpdateRows()
{
    // The grid keeps one row even when there is nothing to show; DrawCell() paints that row as
    // plain background.
    const int rows = std::max(1, VisibleCount());
    const int selected = ItemVisibleIndex();
    BeginUpdateBoundaries();
    SetDefaultRowHeight(FItemHeight);
    SetRowCount(rows);
    VertAxis()->FillRolCelLens(0, rows, FItemHeight); // one bulk update for every row
    EndUpdateBoundaries();
    // A shorter list can leave the old selection behind its end, for example row 8 when only 3
    // items remain. It is cleared here, not moved to another item.
    if (selected >= VisibleCount())
        SetItemVisibleIndex(-1);
    update();
}

void TCustomListboxVo::ApplyFilter(const QString& FilterStr, TLSAutoFilterTypeVo FilterType, bool CaseInsensitive)
{
    // Remembers the data index, since row numbers mean other items once the filter changes. If an
    // earlier filter hid the selected item, its remembered index is used: select item 4, hide it,
    // clear the filter, and item 4 is selected again.
    int keep = ItemIndex();
    if (keep < 0)
        keep = FFilterHiddenIndex;
    FFilterStr = FilterStr;
    FFilterType = FilterType;
    FFilterCaseInsensitive = CaseInsensitive;
    FRowSeleced = false;
    ResetVisibleIterms();
    const int visible = DataIndexToVisibleIndex(keep);
    FFilterHiddenIndex = visible < 0 ? keep : -1;
    SetItemVisibleIndex(visible);
    update();
}

// --- Selection -------------------------------------------------------------------------------

int TCustomListboxVo::ItemIndex() const
{
    return VisibleIndexToDataIndex(ItemVisibleIndex());
}

void TCustomListboxVo::SetItemIndex(int dataIndex)
{
    // A direct choice ends the memory of a hidden selection, so a later filter change does not
    // bring the older item back.
    FFilterHiddenIndex = -1;
    SetItemVisibleIndex(DataIndexToVisibleIndex(dataIndex));
}

void TCustomListboxVo::SetItemVisibleIndex(int visibleIndex)
{
    // The row is repainted before and after the move, because the index means the old row here and
    // the new one at the end.
    InvalidateIndex(ItemVisibleIndex());
    if (visibleIndex < 0 || visibleIndex >= VisibleCount()) {
        // The grid has a current cell even if nothing is selected, so the cell goes to row 0 and
        // this flag records that it does not count as a selection.
        FRowSeleced = false;
        MoveCurrentCell(0, 0, true, false);
    } else {
        FRowSeleced = true;
        MoveCurrentCell(0, visibleIndex, true, true);
    }
    InvalidateIndex(ItemVisibleIndex());
}

void TCustomListboxVo::SetItemHeight(int value)
{
    // Set even if the height stays the same: from now on a font change no longer adjusts it.
    FItemHeightAssigned = true;
    ApplyItemHeight(value);
}

void TCustomListboxVo::ApplyItemHeight(int value)
{
    // Other methods divide by the item height, so it must not reach zero.
    value = std::max(1, value);
    if (FItemHeight == value)
        return;
    FItemHeight = value;
    UpdateRows();
    // Comes after the rows have their new height, so a subclass can derive its own sizes from it,
    // as the pop-up list does for its minimum size.
    ItemHeightChanged();
}

void TCustomListboxVo::changeEvent(QEvent* event)
{
    TCustomGridVo::changeEvent(event);
    // The height that was not set follows the font, so a larger font is not clipped.
    if (event->type() == QEvent::FontChange && !FItemHeightAssigned)
        Guarded([this] { ApplyItemHeight(TextHeight()); });
}

bool TCustomListboxVo::MoveSelectionByKey(int key)
{
    int index = ItemVisibleIndex();
    TGridAxisDataVo& v = *VertAxis();
    // A page is one row short of what fits, which keeps one row in view as a bridge: rows 5 to 14
    // fully visible make a step of 9.
    const int page = std::max(1, v.RolLastFullVisCel() - v.RolStartVisCel());
    switch (key) {
    // With nothing selected, each of the four keys starts at the first item.
    case Qt::Key_Down: index = index < 0 ? 0 : index + 1; break;
    case Qt::Key_Up: index = index < 0 ? 0 : index - 1; break;
    case Qt::Key_PageDown: index = index < 0 ? 0 : index + page; break;
    case Qt::Key_PageUp: index = index < 0 ? 0 : index - page; break;
    default: return false;
    }
    // The test is needed for std::clamp, whose upper limit would otherwise be -1 and lie below the
    // lower one. The key still counts as handled in an empty list.
    if (VisibleCount() > 0)
        SetItemVisibleIndex(std::clamp(index, 0, VisibleCount() - 1));
    return true;
}

void TCustomListboxVo::InvalidateIndex(int visibleIndex)
{
    if (visibleIndex >= 0 && visibleIndex < RowCount())
        update(CellRect(0, visibleIndex));
}

int TCustomListboxVo::VisibleItemAtPos(QPoint pos, bool Existing)
{
    if (VisibleCount() == 0)
        return -1;
    TGridAxisDataVo& v = *VertAxis();
    const int y = pos.y();
    // Without Existing, a place outside the items snaps to the nearest end: above gives the first
    // visible row, below the last one that holds an item. With Existing, such places give -1.
    if (!Existing) {
        if (y < v.FixedBoundary())
            return v.RolStartVisCel();
        const int lastCell = v.RolLastVisCel();
        if (y >= std::min(v.ContraStart(), v.RolInClientBoundary()))
            return std::min(lastCell, VisibleCount() - 1);
    }
    const TGridCoord c = MouseCoord(pos.x(), y);
    if (c.Y < 0 || c.Y >= VisibleCount())
        return Existing ? -1 : VisibleCount() - 1;
    return c.Y;
}

int TCustomListboxVo::StrictVisibleIndexToClient(int X, int Y)
{
    const TGridCoord c = MouseCoord(X, Y);
    if (c.X < 0 || c.Y < 0 || c.Y >= VisibleCount())
        return -1;
    return VisibleItemRect(c.Y).contains(X, Y) ? c.Y : -1;
}

// --- Drawing ---------------------------------------------------------------------------------

void TCustomListboxVo::DrawCell(QPainter& p, int, int ARow, const QRect& ARect, TGridDrawState AState)
{
    TGridDrawState state = AState;
    // These flags describe the grid's current cell, which exists without a selection too. They are
    // put back only for the row that is really selected.
    state.Exclude(gdSelected).Exclude(gdCurrent).Exclude(gdFocused);
    if (FRowSeleced && ARow == Row()) {
        state.Include(gdSelected).Include(gdCurrent);
        if (AState.Contains(gdFocused))
            state.Include(gdFocused);
    }
    const int dataIndex = VisibleIndexToDataIndex(ARow);
    if (dataIndex < 0) {
        p.fillRect(ARect, ColorToQColor(Color(), palette())); // an empty list shows its background
        return;
    }
    TCustomListboxItemVo* object = FUseItemObjects ? ItemObject(dataIndex) : nullptr;
    if (object)
        object->DrawItem(this, p, dataIndex, ARect, state);
    else
        DefaultDrawItem(p, ARow, ARect, state);
}

void TCustomListboxVo::DefaultDrawItem(QPainter& p, int VisibleIndex, const QRect& ARect, TGridDrawState AState)
{
    const int dataIndex = VisibleIndexToDataIndex(VisibleIndex);
    TCustomListboxItemVo* object = FUseItemObjects ? ItemObject(dataIndex) : nullptr;
    const QString fullText = object ? object->GetDisplayText(this, dataIndex) : ItemText(dataIndex);
    const bool selected = AState.Contains(gdSelected);
    // The classic style selects through highlight colours for background and text. Other styles
    // keep the normal colours here and leave the marking to the widget style at the end.
    const bool classic = SelectionDrawParams()->GetActualSelectionStyle() == gsdsClassicVo;
    QColor back = ColorToQColor(Color(), palette());
    QColor fore = palette().color(QPalette::Text);
    if (selected && classic) {
        back = ColorToQColor(clHighlight, palette());
        fore = ColorToQColor(clHighlightText, palette());
    }
    p.fillRect(ARect, back);
    QRect textRect = ARect;
    if (!FImageList.empty()) {
        // The data index serves as image index unless a handler changes it. An index outside the
        // list draws nothing, but the space stays reserved so that all texts line up.
        int image = dataIndex;
        if (OnGetImageIndex)
            OnGetImageIndex(this, dataIndex, image);
        const int w = FImageList.front().width() + 4;
        // QRect::right() is the last pixel inside, hence the + 1: with pixels 0 to 99 and a width
        // of 20, the image area starts at 80 and ends at 99.
        QRect imageRect = isRightToLeft() ? QRect(ARect.right() - w + 1, ARect.top(), w, ARect.height())
                                          : QRect(ARect.left(), ARect.top(), w, ARect.height());
        if (image >= 0 && image < int(FImageList.size())) {
            const QPixmap& pm = FImageList[image];
            p.drawPixmap(imageRect.left() + 2, imageRect.top() + (imageRect.height() - pm.height()) / 2, pm);
        }
        if (isRightToLeft())
            textRect.setRight(imageRect.left() - 1);
        else
            textRect.setLeft(imageRect.right() + 1);
    }
    textRect.adjust(2, 0, -2, 0);
    const QString text = FitCellText(p, fullText, textRect.width());
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), FItemAlignment | Qt::AlignVCenter);
    p.setPen(fore);
    p.drawText(textRect, int(align), text);
    // The part matching an active filter gets a light mark with dark text over it, readable on a
    // selected row as on any other.
    if (!FFilterStr.isEmpty()) {
        const Qt::CaseSensitivity cs = FFilterCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // Searches the text as it was fitted and drawn, not the full one, so the mark lies over
        // characters that are on screen.
        const qsizetype at = text.indexOf(FFilterStr, 0, cs);
        if (at >= 0) {
            const QFontMetrics fm(font());
            const QRect full = fm.boundingRect(textRect, int(align), text);
            // The bounding rectangle shows where the aligned text begins; the width of the part
            // before the match leads to the mark. A text at 10 with 12 pixels before the match
            // puts it at 22.
            const int x = full.left() + fm.horizontalAdvance(text.left(at));
            const int w = fm.horizontalAdvance(text.mid(at, FFilterStr.size()));
            const QRect mark(x, ARect.top() + 1, w, ARect.height() - 2);
            p.save();
            // The whole text is drawn a second time in the same place and clipped to the mark, so
            // the letters fall exactly on the first ones. The restore afterwards removes clip and
            // pen for the next item.
            p.setClipRect(mark, Qt::IntersectClip);
            p.fillRect(mark, FilterMatchBackColor());
            p.setPen(FilterMatchTextColor());
            p.drawText(textRect, int(align), text);
            p.restore();
        }
    }
    if (selected && !classic) {
        QStyleOptionViewItem opt;
        opt.initFrom(this);
        opt.rect = ARect;
        opt.state |= QStyle::State_Selected;
        style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, &p, this);
    }
}

// --- Input -----------------------------------------------------------------------------------

void TCustomListboxVo::KeyDown(QKeyEvent* event)
{
    // Without this, the grid would move on from its current cell at row 0, and the first press
    // would skip the first item.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && !FRowSeleced) {
        SetItemVisibleIndex(0);
        event->accept();
        return;
    }
    const int before = Row();
    TCustomGridVo::KeyDown(event);
    // The key also counts if the row did not change but nothing was selected, since the grid's
    // current cell then becomes a real selection.
    if (event->isAccepted() && (Row() != before || !FRowSeleced) && VisibleCount() > 0)
        RowChangedByGrid();
}

bool TCustomListboxVo::KeyPress(QKeyEvent* event)
{
    const QString text = event->text();
    // Codes below 32 are control characters such as Enter, Escape and Backspace; they go to the
    // grid and not to the item object.
    if (!text.isEmpty() && text.at(0).unicode() >= 32) {
        const int data = ItemIndex();
        if (TCustomListboxItemVo* object = FUseItemObjects ? ItemObject(data) : nullptr) {
            QChar ch = text.at(0);
            object->KeyPress(this, data, ch);
            return true;
        }
    }
    return TCustomGridVo::KeyPress(event);
}

void TCustomListboxVo::RowChangedByGrid()
{
    // The grid has already moved its cell, so marking and repainting the row is enough.
    FRowSeleced = true;
    InvalidateIndex(Row());
}

TCustomListboxItemVo* TCustomListboxVo::ObjectAt(QPoint logical, int& visibleIndex, QPoint& inItem)
{
    // The position is mirrored for the hit test and the item rectangle is mirrored back, so the
    // offset is measured in the caller's coordinates. The visible index is filled in even when the
    // item has no object; the offset is left untouched if no item was hit.
    visibleIndex = VisibleItemAtPos(QPoint(MirrorX(logical.x()), logical.y()), true);
    const int data = VisibleIndexToDataIndex(visibleIndex);
    if (data < 0)
        return nullptr;
    const QRect r = MirrorRect(VisibleItemRect(visibleIndex));
    inItem = logical - r.topLeft();
    return FUseItemObjects ? ItemObject(data) : nullptr;
}

void TCustomListboxVo::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, bool DoubleClick)
{
    int visible = -1;
    QPoint inItem;
    if (TCustomListboxItemVo* object = ObjectAt(Pos, visible, inItem))
        object->MouseDown(this, VisibleIndexToDataIndex(visible), inItem, Button, Shift);
    if (FPopupMouse) {
        // Arms the release: a pop-up closes only after a press inside it, not when the button that
        // opened it is let go over the list.
        FIsMouseUpCloseListbox = true;
        if (visible >= 0)
            SetItemVisibleIndex(visible);
        return;
    }
    TCustomGridVo::MouseDown(Button, Shift, Pos, DoubleClick);
    // Looked up again after the grid has handled the press, as the rows may have scrolled by then.
    // A press beside the items leaves the selection alone.
    const int hit = VisibleItemAtPos(QPoint(MirrorX(Pos.x()), Pos.y()), true);
    if (hit >= 0)
        SetItemVisibleIndex(hit);
}

void TCustomListboxVo::MouseMove(Qt::KeyboardModifiers Shift, QPoint Pos)
{
    int visible = -1;
    QPoint inItem;
    if (TCustomListboxItemVo* object = ObjectAt(Pos, visible, inItem))
        object->MouseMove(this, VisibleIndexToDataIndex(visible), inItem, Shift);
    if (!FPopupMouse) {
        TCustomGridVo::MouseMove(Shift, Pos);
        return;
    }
    if (Pos == FMousePos)
        return; // only a real move selects
    FMousePos = Pos;
    // Existing is false, so a pointer beyond the items still selects the nearest end.
    const int index = VisibleItemAtPos(QPoint(MirrorX(Pos.x()), Pos.y()), false);
    if (index >= 0 && index != ItemVisibleIndex())
        SetItemVisibleIndex(index);
    FMouseIndex = index;
}

bool TCustomListboxVo::PopupItemReleased(int visibleIndex, QPoint inItem, Qt::KeyboardModifiers Shift)
{
    const int data = VisibleIndexToDataIndex(visibleIndex);
    // The cast of a null pointer is null as well, so an item without an object, or with one of
    // another class, simply closes the list.
    auto* object = dynamic_cast<TPopupListboxItemVo*>(FUseItemObjects ? ItemObject(data) : nullptr);
    if (!object)
        return true;
    // The object is asked about closing after it has run, so Execute() must not destroy it.
    object->Execute(this, data, inItem, Shift);
    return object->CloseOnExecute(this, data);
}

void TCustomListboxVo::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos)
{
    int visible = -1;
    QPoint inItem;
    if (TCustomListboxItemVo* object = ObjectAt(Pos, visible, inItem))
        object->MouseUp(this, VisibleIndexToDataIndex(visible), inItem, Button, Shift);
    if (!FPopupMouse) {
        TCustomGridVo::MouseUp(Button, Shift, Pos);
        return;
    }
    bool close = FIsMouseUpCloseListbox && visible >= 0;
    // Cleared before the item runs, so each press allows at most one closing release.
    FIsMouseUpCloseListbox = false;
    if (close)
        close = PopupItemReleased(visible, inItem, Shift);
    SetGridTimer(false, 0);
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, Pos);
    // Closing comes last, when the item and the handler have finished with the list.
    if (close)
        PopupCloseUp();
}

void TCustomListboxVo::resizeEvent(QResizeEvent* event)
{
    TCustomGridVo::resizeEvent(event);
    Guarded([this] {
        TGridAxisDataVo& h = *HorzAxis();
        const int width = std::max(1, h.ContraStart() - h.GridClientStart());
        if (ColWidths(0) != width)
            SetColWidths(0, width); // the single column fills the client area
    });
}

// --- TPopupListboxVo -------------------------------------------------------------------------

TPopupListboxVo::TPopupListboxVo(QWidget* owner)
    : TCustomListboxVo(nullptr), FController(new TPopupWindowControllerVo(this))
{
    // Passing the present flags keeps the list a window of its own. The form of setParent()
    // without flags would drop the window type and embed the list in its owner.
    if (owner)
        setParent(owner, windowFlags());
    FPopupMouse = true;
    FController->OnMasterKey = [this](QKeyEvent* e) { return HandleMasterKey(e); };
    // The base constructor sets the height field directly and does not call this hook, so the
    // first minimum size is set here.
    ItemHeightChanged();
}

void TPopupListboxVo::ItemHeightChanged()
{
    // At least one item high: the snapped height must stay reachable.
    setMinimumSize(ScrollBarSize(), ItemHeight() + 2 * BorderWidth());
}

void TPopupListboxVo::PaintBorder(QPainter& p)
{
    // A pop-up stands out of the screen: two raised edges, or the plain line when flat.
    if (BorderWidth() == 2)
        qDrawWinPanel(&p, rect(), palette(), false);
    else
        TCustomListboxVo::PaintBorder(p);
}

void TPopupListboxVo::SetExtItems(const QStringList* items)
{
    // Only the pointer is kept: the caller's list must outlive its use here, and after a change in
    // length this has to be called again. Virtual mode comes first, since SetCount() throws
    // without it.
    FExtItems = items;
    SetVirtualItems(items != nullptr);
    if (items)
        SetCount(int(items->size()));
}

QString TPopupListboxVo::ItemText(int dataIndex) const
{
    if (FExtItems)
        return dataIndex >= 0 && dataIndex < FExtItems->size() ? FExtItems->at(dataIndex) : QString();
    return TCustomListboxVo::ItemText(dataIndex);
}

int TPopupListboxVo::SnappedHeight(int height) const
{
    // Rounds down to whole rows, at least one. Height 105 with border 2 and items 20 high gives 5
    // rows and a height of 104.
    const int rows = std::max(1, (height - 2 * BorderWidth()) / ItemHeight());
    return rows * ItemHeight() + 2 * BorderWidth();
}

void TPopupListboxVo::SetRowCount(int rows)
{
    // Tells resizeEvent() that the program and not the user chose this size, so it is not
    // remembered.
    FInternalResizing = true;
    resize(width(), std::max(1, rows) * ItemHeight() + 2 * BorderWidth());
    FInternalResizing = false;
}

void TPopupListboxVo::resizeEvent(QResizeEvent* event)
{
    TCustomListboxVo::resizeEvent(event);
    const int snapped = SnappedHeight(height());
    if (snapped != height()) {
        // The old value is put back instead of false, because this may run inside a resize that
        // was already marked as internal.
        const bool internal = FInternalResizing;
        FInternalResizing = true;
        resize(width(), snapped);
        FInternalResizing = internal;
        if (height() != snapped)
            return; // the snapped size comes back as a resize of its own
    }
    // What remains is a resize by the user of a visible list. From then on Show() prefers these
    // rows and this width to its arguments.
    if (!FInternalResizing && isVisible()) {
        FSizeGripResized = true;
        FResizedRowCount = (height() - 2 * BorderWidth()) / ItemHeight();
        FResizedWidth = width();
    }
}

void TPopupListboxVo::ChangeSizeGripPosition(TSizeGripChangePosition change)
{
    // Splits the corner into two independent sides, changes one and joins them again: bottom left
    // with "to top" becomes top left, and with "to left" stays as it is.
    const TSizeGripPosition p = SizeGripPostion();
    const bool left = p == sgpTopLeft || p == sgpBottomLeft;
    const bool top = p == sgpTopLeft || p == sgpTopRight;
    bool newLeft = left, newTop = top;
    switch (change) {
    case sgcpToLeft: newLeft = true; break;
    case sgcpToRight: newLeft = false; break;
    case sgcpToTop: newTop = true; break;
    case sgcpToBottom: newTop = false; break;
    }
    SetSizeGripPostion(newTop ? (newLeft ? sgpTopLeft : sgpTopRight) : (newLeft ? sgpBottomLeft : sgpBottomRight));
}

void TPopupListboxVo::Show(const QRect& anchor, int width, int rows)
{
    FInternalResizing = true;
    const int h = (FSizeGripResized ? FResizedRowCount : std::max(1, rows)) * ItemHeight() + 2 * BorderWidth();
    FController->ShowAt(anchor, QSize(FSizeGripResized ? FResizedWidth : width, h));
    FInternalResizing = false;
    // Done once the size is final, so the selected row is really in view; with no selection the
    // list starts at its first row.
    MakeCellVisible(0, std::max(0, ItemVisibleIndex()));
}

bool TPopupListboxVo::HandleMasterKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter without a selected item closes the list but reports that nothing was accepted.
        FController->CloseUp(ItemVisibleIndex() >= 0);
        return true;
    }
    return MoveSelectionByKey(event->key());
}

// --- Pop-up list inside a form ---------------------------------------------------------------

TPopupListboxGridVo::TPopupListboxGridVo(QWidget* parent) : TCustomListboxVo(parent)
{
    FPopupMouse = true;
    SetBorderStyle(bsNoneVo); // the hosting form draws the border
}

TPopupListboxFormVo::TPopupListboxFormVo(QWidget* owner)
    : TPopupInactiveFormVo(owner), FGrid(new TPopupListboxGridVo(this))
{
    // Passes the release on with the form as sender. The handler is tested when the event arrives,
    // so it may be assigned at any time after construction.
    FGrid->OnMouseUp = [this](TCustomListboxVo*, Qt::MouseButton b, Qt::KeyboardModifiers s, QPoint p) {
        if (OnMouseUp)
            OnMouseUp(this, b, s, p);
    };
    FGrid->OnChosen = [this] { Controller()->CloseUp(true); };
    Controller()->OnMasterKey = [this](QKeyEvent* e) { return HandleMasterKey(e); };
}

int TPopupListboxFormVo::SnappedHeight(int height) const
{
    const int b = 2 * BorderWidth();
    return std::max(1, (height - b) / FGrid->ItemHeight()) * FGrid->ItemHeight() + b;
}

void TPopupListboxFormVo::SetRowCount(int rows)
{
    FInternalResizing = true;
    resize(width(), std::max(1, rows) * FGrid->ItemHeight() + 2 * BorderWidth());
    FInternalResizing = false;
}

void TPopupListboxFormVo::resizeEvent(QResizeEvent* event)
{
    TPopupInactiveFormVo::resizeEvent(event);
    const int snapped = SnappedHeight(height());
    if (snapped != height()) {
        const bool internal = FInternalResizing;
        FInternalResizing = true;
        resize(width(), snapped);
        FInternalResizing = internal;
        if (height() != snapped)
            return; // the snapped size comes back as a resize of its own
    }
    // Comes after the snapping, so the grid gets whole rows, and before the early return, so
    // internal resizes place it too.
    const int b = BorderWidth();
    FGrid->setGeometry(b, b, width() - 2 * b, height() - 2 * b);
    if (FInternalResizing || !isVisible())
        return;
    FSizeGripResized = true;
    FResizedRowCount = (height() - 2 * b) / FGrid->ItemHeight();
    FResizedWidth = width();
    if (OnSizeGripResized)
        OnSizeGripResized(this, FResizedRowCount, FResizedWidth);
}

void TPopupListboxFormVo::ShowSized(const QRect& anchor, const QSize& size)
{
    // Takes the size as given; Show() is the one that substitutes a size the user dragged earlier.
    FInternalResizing = true;
    Controller()->ShowAt(anchor, size);
    FInternalResizing = false;
    FGrid->MakeCellVisible(0, std::max(0, FGrid->ItemVisibleIndex()));
}

void TPopupListboxFormVo::Show(const QRect& anchor, int width, int rows)
{
    if (FSizeGripResized) {
        width = FResizedWidth;
        rows = FResizedRowCount;
    }
    ShowSized(anchor, QSize(width, std::max(1, rows) * FGrid->ItemHeight() + 2 * BorderWidth()));
}

bool TPopupListboxFormVo::HandleMasterKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Controller()->CloseUp(FGrid->ItemVisibleIndex() >= 0);
        return true;
    }
    return FGrid->MoveSelectionByKey(event->key());
}

// --- Recently used texts ---------------------------------------------------------------------

TMRUListboxVo::TMRUListboxVo(QWidget* owner) : TPopupListboxFormVo(owner)
{
    Grid()->SetFlat(true);
    // Set before any texts arrive, so that SetItems() sorts each new set.
    SetSorted(true);
    hide();
    Controller()->OnCloseUp = [this](bool accept) {
        const QString text = SelectedText();
        if (accept && !text.isEmpty() && OnAccept)
            OnAccept(this, text);
    };
}

bool TMRUListboxVo::DropDown(const QRect& anchor, const QStringList& Texts, int Rows, int Width)
{
    // With nothing to offer, a list that is still open from before is closed, and the result tells
    // the caller so.
    if (Texts.isEmpty()) {
        CloseUp(false);
        return false;
    }
    SetItems(Texts);
    // Clears the row left from the previous use, so that pressing Enter straight away accepts
    // nothing.
    SetItemIndex(-1);
    // Shows no more rows than there are texts: 3 texts with a limit of 8 give 3 rows, 12 give 8,
    // and a limit of 0 still gives one.
    const int rows = std::clamp(int(Texts.size()), 1, std::max(1, Rows));
    const int width = std::max(anchor.width(), Width);
    ShowSized(anchor, QSize(width, rows * ItemHeight() + 2 * BorderWidth()));
    return true;
}

QString TMRUListboxVo::SelectedText() const
{
    const int index = ItemIndex();
    return index >= 0 ? Items().at(index) : QString();
}

} // namespace vorlane
