/*
 * The accessibility interface of the data grid: screen readers and UI-test tools see it as a
 * table whose columns are the visible columns (titles as column headers) and whose rows are the
 * records of the grid's window, with each cell's text, the current cell and the selected row.
 * The first child row holds the column headers, the data cells follow row by row.
 * Invariants: cell interfaces are made on demand, registered once and kept until the grid's
 * interface goes, so their ids stay stable while a tool holds them.
 */
#include "dbgrid/DBGridVo.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

namespace vorlane {

namespace {

class TDBGridAccessibleVo;

//! One cell: a column header (Row −1) or a data cell.
class TDBGridCellAccessibleVo : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    TDBGridCellAccessibleVo(TDBGridAccessibleVo* Table, int Row, int Column) : FTable(Table), FRow(Row), FColumn(Column)
    {
    }

    bool isValid() const override;
    // A cell is a painted part of the grid with no QObject of its own; tools reach it through its
    // table and its registered id.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::Role role() const override { return FRow < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast to the interface type must come before the conversion to void*: with two base
        // classes the table-cell part lies at another address than the start of the object, and
        // the caller takes the raw pointer as it is. indexOfChild relies on this answer to
        // recognise a cell.
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    // Table cell
    int columnExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    int columnIndex() const override { return FColumn; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // A header answers −1 here; indexOfChild adds 1 and so places it in child row 0.
    int rowIndex() const override { return FRow; }
    bool isSelected() const override;
    QAccessibleInterface* table() const override;

private:
    // Not owned: the table deletes its registered cells in its destructor, so they do not outlive
    // it. A cell stores just its position; text, rectangle and state are read from the grid at
    // each call, so they follow its current content.
    TDBGridAccessibleVo* FTable;
    int FRow;
    int FColumn;
};

// Cells are addressed in two ways: by data row and column, with row −1 for the headers, and by a
// flat child index that counts the headers first. childCount, child, indexOfChild and
// NotifyAccessibleCurrentCell share that flat order, so a change to one has to be made in all of
// them.
class TDBGridAccessibleVo : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit TDBGridAccessibleVo(TCustomDBGridVo* Grid) : QAccessibleWidget(Grid, QAccessible::Table) { }
    ~TDBGridAccessibleVo() override
    {
        // Qt owns the registered cells, so they are deleted by id through QAccessible. Left
        // registered, they would keep a dangling pointer to this table.
        for (QAccessible::Id id : std::as_const(FCells))
            QAccessible::deleteAccessibleInterface(id);
    }

    TCustomDBGridVo* Grid() const { return static_cast<TCustomDBGridVo*>(widget()); }

    //! The interface of a cell, made and registered on first use.
    QAccessibleInterface* Cell(int Row, int Column) const
    {
        // Checked before the lookup, so a cell made earlier is no longer handed out once the grid
        // has fewer rows or columns. Row −1 passes because it is the header row.
        if (Column < 0 || Column >= columnCount() || Row < -1 || Row >= rowCount())
            return nullptr;
        // The row fills the upper 32 bits and the column the lower ones; adding 1 keeps the header
        // row from being negative. Row 2, Column 3 gives (3 << 32) | 3, and the header of Column 3
        // gives 3.
        const qint64 key = (qint64(Row + 1) << 32) | quint32(Column);
        auto it = FCells.constFind(key);
        if (it != FCells.constEnd())
            return QAccessible::accessibleInterface(*it);
        auto* cell = new TDBGridCellAccessibleVo(const_cast<TDBGridAccessibleVo*>(this), Row, Column);
        // Registering passes ownership to Qt and yields the id that later calls and the destructor
        // work with.
        FCells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    // QAccessibleInterface
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface* child(int Index) const override
    {
        const int cols = columnCount();
        // Without visible columns the division below would be by zero. An Index past the end needs
        // no test here, as the row check in Cell answers null for it.
        if (cols == 0 || Index < 0)
            return nullptr;
        // With 4 columns, Index 9 gives row 9 / 4 − 1 = 1 and column 9 % 4 = 1; indexOfChild turns
        // that back into (1 + 1) × 4 + 1 = 9.
        return Cell(Index / cols - 1, Index % cols);
    }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        if (!Child)
            return -1;
        if (auto* cell = const_cast<QAccessibleInterface*>(Child)->tableCellInterface())
            return (cell->rowIndex() + 1) * columnCount() + cell->columnIndex();
        return -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        TCustomDBGridVo* grid = Grid();
        const QPoint local = grid->mapFromGlobal(QPoint(X, Y));
        const TGridCoord c = grid->MouseCoord(local);
        // MouseCoord counts grid cells including the indicator and the rows above the data, while
        // Cell counts from the first data cell. With an IndicatorOffset of 1, a point on grid
        // column 0 gives −1, for which Cell answers null.
        const int col = c.X - grid->IndicatorOffset();
        const int row = c.Y < grid->TopDataOffset() ? -1 : c.Y - grid->TopDataOffset();
        return Cell(row, col);
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int Row, int Column) const override { return Cell(Row, Column); }
    int columnCount() const override { return Grid()->VisibleColumns().Count(); }
    int rowCount() const override
    {
        TCustomDBGridVo* grid = Grid();
        return grid->DataRecordCount();
    }
    QString columnDescription(int Column) const override
    {
        const TColumnsVoList& visible = Grid()->VisibleColumns();
        // Header cells take their text from here; a column out of range yields an empty string
        // instead of an access outside the list.
        return Column >= 0 && Column < visible.Count() ? visible.Items(Column)->Title()->Caption() : QString();
    }
    QString rowDescription(int) const override { return QString(); }
    int selectedCellCount() const override { return rowCount() > 0 && columnCount() > 0 ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QAccessibleInterface* current = Cell(Grid()->CurrentDataRow(), Grid()->SelectedIndex());
        return current ? QList<QAccessibleInterface*>{current} : QList<QAccessibleInterface*>{};
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return Grid()->CurrentDataRow() >= 0 ? 1 : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        // A negative current row means that there is none to report. selectedRowCount applies the
        // same test, so count and list agree.
        const int row = Grid()->CurrentDataRow();
        return row >= 0 ? QList<int>{row} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int Row) const override { return Row == Grid()->CurrentDataRow(); }
    // Tools can read the selection here but not change it: the select and unselect calls do
    // nothing and answer false.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { }

private:
    // Maps a packed row and column to the id of its cell. Mutable because Cell is const, as the Qt
    // queries that call it are, yet adds entries on first use.
    mutable QHash<qint64, QAccessible::Id> FCells;
};

bool TDBGridCellAccessibleVo::isValid() const
{
    // The grid is tested before the counts, which dereference it. A cell kept by a tool turns
    // invalid when its row or column drops out of range and valid again when the range grows back.
    return FTable && FTable->Grid() && FColumn < FTable->columnCount() && FRow < FTable->rowCount();
}

QAccessibleInterface* TDBGridCellAccessibleVo::parent() const
{
    return FTable;
}

QAccessibleInterface* TDBGridCellAccessibleVo::table() const
{
    return FTable;
}

QString TDBGridCellAccessibleVo::text(QAccessible::Text t) const
{
    // Name and Value give the same text, so a tool finds the content whichever it asks for; the
    // other kinds stay empty.
    if (t != QAccessible::Name && t != QAccessible::Value)
        return QString();
    if (FRow < 0)
        return FTable->columnDescription(FColumn);
    return FTable->Grid()->DataCellText(FRow, FColumn);
}

QRect TDBGridCellAccessibleVo::rect() const
{
    TCustomDBGridVo* grid = FTable->Grid();
    // The reverse of the mapping in childAt: a header is looked up in grid row 0, and a data row
    // is moved down by TopDataOffset.
    const int row = FRow < 0 ? 0 : FRow + grid->TopDataOffset();
    const QRect r = grid->CellRect(FColumn + grid->IndicatorOffset(), row);
    // CellRect works in the grid's own coordinates, while accessibility clients expect screen
    // coordinates.
    return QRect(grid->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State TDBGridCellAccessibleVo::state() const
{
    QAccessible::State s;
    s.selectable = FRow >= 0;
    s.focusable = FRow >= 0;
    s.selected = isSelected();
    // The current cell stays selected when the grid loses the keyboard focus, but it is then no
    // longer reported as focused.
    s.focused = s.selected && FTable->Grid()->hasFocus();
    return s;
}

bool TDBGridCellAccessibleVo::isSelected() const
{
    TCustomDBGridVo* grid = FTable->Grid();
    // The row test keeps a header from matching when CurrentDataRow is −1.
    return FRow >= 0 && FRow == grid->CurrentDataRow() && FColumn == grid->SelectedIndex();
}

QList<QAccessibleInterface*> TDBGridCellAccessibleVo::columnHeaderCells() const
{
    QAccessibleInterface* header = FTable->Cell(-1, FColumn);
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

QAccessibleInterface* DBGridAccessibleFactory(const QString& ClassName, QObject* Object)
{
    Q_UNUSED(ClassName);
    // The cast also accepts classes derived from the grid. Null for other objects leaves them to
    // Qt's remaining factories.
    if (auto* grid = qobject_cast<TCustomDBGridVo*>(Object))
        return new TDBGridAccessibleVo(grid);
    return nullptr;
}

} // namespace

void TCustomDBGridVo::NotifyAccessibleCurrentCell()
{
    // Skips the work, and the creation of any interface, while no accessibility client is active.
    if (!QAccessible::isActive())
        return;
    const int col = SelectedIndex();
    const int row = CurrentDataRow();
    if (col < 0 || row < 0)
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    // The child index must follow the order of child(): with 4 columns, data row 1 and column 1
    // give (1 + 1) × 4 + 1 = 9, the first 4 indexes being the headers.
    event.setChild((row + 1) * VisibleColumns().Count() + col);
    QAccessible::updateAccessibility(&event);
}

void InstallDBGridAccessibilityVo()
{
    // The initialiser of a function-local static runs once, so repeated calls do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(DBGridAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace vorlane
