#pragma once
/*
 * The showcase page of the data grid: a memory table of a million generated records (ID, Code,
 * Price, Name, Day, Flag) in a TDBGridVo with two-level titles, sort markers that sort the
 * table on a click (Ctrl adds a column), the ID column frozen at the left, the Flag column
 * anchored at the right and widths fitted to the page.
 */
class QWidget;

namespace vorlane::demo {

//! The data grid page; the widget owns its table, data source and grid.
QWidget* CreateDBGridDemo(QWidget* parent);

} // namespace vorlane::demo
