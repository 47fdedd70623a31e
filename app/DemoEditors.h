#pragma once
/*
 * The showcase's edit-controls page: a small card of data-aware edits over a memory table of
 * people, with caption labels, placeholders, an edit mask, a spin button with auto-repeat, a
 * drop-down form that picks a city, recent texts from the field's values, and buttons to move
 * through, post and cancel the records.
 */
class QWidget;

namespace vorlane::demo {

//! A self-contained page (it owns its table), a child of parent.
QWidget* CreateEditorsDemo(QWidget* parent);

} // namespace vorlane::demo
