#pragma once
/*
 * The showcase's vertical-grid page: a memory table of fish shown as a record card in a
 * vertical grid, with the four grouping and sorting toggles ("Group by Category", "Group by
 * Empty Not Empty Value", "Group by Data Type", "Sort Alphabetically"), the buttons that move
 * the current category up or down among its siblings, a search panel and a record navigator.
 */
class QWidget;

namespace vorlane::demo {

//! A self-contained page (it owns its table), a child of parent.
QWidget* CreateVertGridDemo(QWidget* parent);

} // namespace vorlane::demo
