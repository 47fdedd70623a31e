/*
 * Moving columns of the data grid: a title dragged to another place moves its column in the
 * collection (OnColumnMoved with data column indexes); selected columns move as one block.
 * When the collection holds the default columns built from the dataset's fields, the fields
 * are reordered to follow the columns: the default layout would otherwise put the columns back
 * in field order. (The dataset's field order is shared with every other control on it.)
 */
#include "dbgrid/DBGridVo.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

//! Puts the columns in Order: stored columns move in the collection; default columns, which
//! follow the fields, move their fields. Inside one layout lock, so the layout sees the end
//! state only.
void ApplyColumnOrder(TCustomDBGridVo* Grid, const QList<TColumnVo*>& Order)
{
    TDBGridColumnsVo* cols = Grid->Columns();
    const bool defaults = cols->State() == csDefault;
    QList<TField*> fields;
    for (TColumnVo* c : Order)
        if (TField* field = c->Field())
            fields.append(field);
    Grid->BeginLayout();
    try {
        for (qsizetype i = 0; i < Order.size(); ++i)
            Order[i]->SetIndex(int(i));
        if (defaults)
            for (qsizetype i = 0; i < fields.size(); ++i)
                fields[i]->SetIndex(int(i));
    } catch (...) {
        Grid->EndLayout();
        throw;
    }
    Grid->EndLayout();
}

} // namespace

bool TCustomDBGridVo::BeginColumnDrag(int& Origin, int& Destination, const QPoint& MousePt)
{
    if (Origin < FIndicatorOffset || !ColumnOfGridCol(Origin))
        return false;
    const QList<TColumnVo*> selected = SelectedColumnsForMove();
    if (!selected.isEmpty() && !selected.contains(ColumnOfGridCol(Origin)))
        return false;
    return TCustomDBAxisGridVo::BeginColumnDrag(Origin, Destination, MousePt);
}

bool TCustomDBGridVo::CheckColumnDrag(int& Origin, int& Destination, const QPoint& MousePt)
{
    Destination = std::max(Destination, FirstDataCol());
    return TCustomDBAxisGridVo::CheckColumnDrag(Origin, Destination, MousePt);
}

void TCustomDBGridVo::ColumnMoved(int FromIndex, int ToIndex)
{
    TCustomDBAxisGridVo::ColumnMoved(FromIndex, ToIndex);
    const int from = FromIndex - FIndicatorOffset;
    const int to = ToIndex - FIndicatorOffset;
    const TColumnsVoList& visible = VisibleColumns();
    if (from < 0 || to < 0 || from >= visible.Count() || to >= visible.Count())
        return;
    const QList<TColumnVo*> block = SelectedColumnsForMove();
    if (!block.isEmpty()) {
        MoveColumnBlock(block, to);
        return;
    }
    TDBGridColumnsVo* cols = Columns();
    QList<TColumnVo*> order;
    for (int i = 0; i < cols->Count(); ++i)
        order.append(cols->Items(i));
    TColumnVo* moved = visible.Items(from);
    order.removeOne(moved);
    order.insert(order.indexOf(visible.Items(to)) + (to > from ? 1 : 0), moved);
    ApplyColumnOrder(this, order);
    if (OnColumnMoved)
        OnColumnMoved(this, from, to);
}

void TCustomDBGridVo::MoveColumnBlock(const QList<TColumnVo*>& Block, int ToIndex)
{
    const TColumnsVoList& visible = VisibleColumns();
    if (Block.isEmpty() || visible.Count() == 0)
        return;
    TDBGridColumnsVo* cols = Columns();
    int firstSelected = visible.Count();
    for (TColumnVo* c : Block)
        if (const int i = visible.IndexOf(c); i >= 0)
            firstSelected = std::min(firstSelected, i);
    // The anchor: the nearest unselected column at or before the target, toward the first one.
    int start = std::clamp(ToIndex, 0, visible.Count() - 1);
    if (ToIndex < firstSelected)
        --start;
    TColumnVo* anchor = nullptr;
    for (int i = start; i >= 0 && !anchor; --i)
        if (!Block.contains(visible.Items(i)))
            anchor = visible.Items(i);
    // The block in its column order, the rest in their old order, the block after the anchor.
    QList<TColumnVo*> ordered;
    QList<TColumnVo*> block;
    for (int i = 0; i < cols->Count(); ++i)
        (Block.contains(cols->Items(i)) ? block : ordered).append(cols->Items(i));
    const int at = anchor ? int(ordered.indexOf(anchor)) + 1 : 0;
    for (qsizetype i = 0; i < block.size(); ++i)
        ordered.insert(at + i, block[i]);
    ApplyColumnOrder(this, ordered);
}

} // namespace vorlane
