#pragma once
/*
 * TCustomSpreadGridVo: a grid whose cells are objects and can be merged into rectangles that
 * span several columns and rows (planner views, calendar month grids).
 *
 * Cells are made on demand through the virtual CreateCell, so a descendant keeps its own cell
 * class with whatever each cell must carry; a cell that was never asked for costs one null slot.
 * A merge makes the top-left cell of a rectangle its master: every cell of the rectangle points
 * to it, the master holds the rectangle, and the grid paints, hit-tests and invalidates the
 * rectangle as one cell. Painting stays the grid core's: every visible piece of a merged cell
 * paints the whole rectangle clipped to itself, so a partly scrolled merge looks right and
 * nothing is painted outside the grid core's zones.
 *
 * Invariants: the cell store always matches FullColCount × FullRowCount; merges never overlap,
 * never leave the grid and never cross a zone boundary (fixed / rolling / contra) on either axis;
 * a change of the counts or a moved column or row keeps the cells that still fit and undoes every
 * merge the change cuts.
 */
#include "grid/GridsVo.h"
#include "platform/core/Variant.h"

#include <functional>
#include <memory>
#include <vector>

namespace vorlane {

class TCustomSpreadGridVo;

//! One cell of a spread grid. Text and Value are the cell's own data for descendants that keep
//! their data in the cells; the merge links are the grid's.
class TSpreadGridCellVo
{
public:
    TSpreadGridCellVo(TCustomSpreadGridVo* AGrid, int ACol, int ARow);
    virtual ~TSpreadGridCellVo();
    TSpreadGridCellVo(const TSpreadGridCellVo&) = delete;
    TSpreadGridCellVo& operator=(const TSpreadGridCellVo&) = delete;

    TCustomSpreadGridVo* Grid() const { return FGrid; }
    int Col() const { return FCol; }
    int Row() const { return FRow; }

    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& Value) { FValue = Value; }

    //! Part of a merge of more than one cell.
    bool Merged() const { return FMaster != nullptr; }
    //! The master of the merge, or the cell itself when not merged.
    TSpreadGridCellVo* MasterCell() { return FMaster ? FMaster : this; }
    const TSpreadGridCellVo* MasterCell() const { return FMaster ? FMaster : this; }
    bool IsMaster() const { return FMaster == nullptr || FMaster == this; }
    //! The rectangle of the merge (the cell alone when not merged).
    TGridRect MergedRange() const;

private:
    friend class TCustomSpreadGridVo;

    TCustomSpreadGridVo* FGrid;
    int FCol;
    int FRow;
    QString FText;
    Variant FValue;
    TSpreadGridCellVo* FMaster = nullptr; // the master of the merge this cell is part of
    TGridRect FMergeRange;                // valid in the master only
};

class TCustomSpreadGridVo : public TCustomGridVo
{
    Q_OBJECT

public:
    explicit TCustomSpreadGridVo(QWidget* parent = nullptr);
    ~TCustomSpreadGridVo() override;

    // --- Cells -----------------------------------------------------------------------------------
    //! The cell object, made on first request. Raises EInvalidOperation outside the grid.
    TSpreadGridCellVo* Cell(int ACol, int ARow);
    //! The cell object when it exists, else null (also outside the grid).
    TSpreadGridCellVo* FindCell(int ACol, int ARow) const;
    //! Frees every cell object and undoes every merge.
    void ClearCells();

    // --- Merging ---------------------------------------------------------------------------------
    //! Merges the rectangle into one cell; a one-cell rectangle only undoes the merges it meets.
    //! Merges the rectangle meets are undone first. Raises EInvalidOperation for a rectangle that
    //! is inverted, leaves the grid or crosses a zone boundary.
    void MergeCells(const TGridRect& ARange);
    //! Undoes every merge that meets the rectangle.
    void UnmergeCells(const TGridRect& ARange);
    void UnmergeAll();
    int MergeCount() const { return int(FMasters.size()); }
    //! The merge holding the cell, or the cell alone (also for a cell without an object).
    TGridRect MergedRange(int ACol, int ARow) const;
    //! The master cell's coordinates of the cell's merge.
    TGridCoord MasterCoord(int ACol, int ARow) const;
    //! The whole rectangle of the cell's merge in widget coordinates, not clipped to the visible
    //! part (parts may lie outside the widget); empty when no part of it has a length.
    QRect MergedCellRect(int ACol, int ARow);
    //! The master of the merge under a widget point; (-1, -1) parts outside the cells.
    TGridCoord MergedMouseCoord(int X, int Y);
    //! Repaints the whole merge holding the cell.
    void InvalidateMergedCell(int ACol, int ARow);

    // --- Axis host -------------------------------------------------------------------------------
    void CellCountsChanged(TGridAxisDataVo& axis) override;
    void CelMoved(TGridAxisDataVo& axis, int fromIndex, int toIndex) override;

protected:
    //! Makes the object of a cell; the default is a plain TSpreadGridCellVo.
    virtual std::unique_ptr<TSpreadGridCellVo> CreateCell(int ACol, int ARow);
    //! Paints one (merged) cell: ACol, ARow are the master's, ARect the whole merge in widget
    //! coordinates, AState the master's draw state. The painter is clipped to the visible piece.
    //! The default draws the lines and the content the grid core would draw for one cell.
    virtual void DrawSpreadCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState);
    //! The cell's Text.
    QString CellLabel(int ACol, int ARow) override;
    //! Routes every piece of a merge to DrawSpreadCell with the whole merge.
    void DrawCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;

private:
    int SlotOf(int ACol, int ARow) const { return ARow * FStoreCols + ACol; }
    bool InStore(int ACol, int ARow) const { return ACol >= 0 && ARow >= 0 && ACol < FStoreCols && ARow < FStoreRows; }
    void CheckRange(const TGridRect& ARange) const;
    //! False for a rectangle that is inverted, leaves the grid or crosses a zone boundary.
    bool ValidRange(const TGridRect& ARange) const;
    void Unmerge(TSpreadGridCellVo* Master);
    //! Undoes the merges Cut answers true for, then rebuilds the store for the current counts;
    //! Remap moves a kept cell to its new coordinates and answers false when the cell goes.
    void Restore(const std::function<bool(const TGridRect&)>& Cut, const std::function<bool(int&, int&)>& Remap);

    int FStoreCols = 0;
    int FStoreRows = 0;
    std::vector<std::unique_ptr<TSpreadGridCellVo>> FCells;
    std::vector<TSpreadGridCellVo*> FMasters; // the masters of all merges, in no order
};

} // namespace vorlane
