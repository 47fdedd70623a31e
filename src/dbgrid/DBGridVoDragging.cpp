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

//! Makes the dataset's fields follow the order of the default columns.
void ReorderFieldsLikeColumns(TDBGridColumnsVo* Columns)
{
    int position = 0;
    for (int i = 0; i < Columns->Count(); ++i)
        if (TField* field = Columns->Items(i)->Field())
            field->SetIndex(position++);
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
    const bool defaults = cols->State() == csDefault;
    TColumnVo* moved = visible.Items(from);
    const int target = visible.Items(to)->Index();
    moved->SetIndex(target);
    if (defaults)
        ReorderFieldsLikeColumns(cols);
    LayoutChanged();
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
    const bool defaults = cols->State() == csDefault;
    cols->BeginUpdate();
    for (qsizetype i = 0; i < ordered.size(); ++i)
        ordered[i]->SetIndex(int(i));
    cols->EndUpdate();
    if (defaults)
        ReorderFieldsLikeColumns(cols);
    LayoutChanged();
}

} // namespace vorlane
