#pragma once
/*
 * The showcase's printing page: a grid of generated orders, printed through the grid print
 * service into the preview (shown after its first page, with zoom, paging and printer setup)
 * or into a PDF file, with a page header and footer carrying the page macros, a rich title
 * before the grid, the page set-up dialog and a choice of scaling and colour schema.
 */
class QWidget;

namespace vorlane::demo {

//! A self-contained page (it owns its grid and print service), a child of parent.
QWidget* CreatePrintDemo(QWidget* parent);

} // namespace vorlane::demo
