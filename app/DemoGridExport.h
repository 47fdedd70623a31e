#pragma once
/*
 * The export and import page: a data grid over a small memory table with one button per
 * export format (text, UTF-16 text, CSV, HTML, RTF) and per text importer, a "Save all" switch
 * choosing between all records and the grid's selection, and the offer to open a saved file.
 */
class QWidget;

namespace vorlane::demo {

//! The export page; the widget owns its table, data source and grid.
QWidget* CreateGridExportDemo(QWidget* parent);

} // namespace vorlane::demo
