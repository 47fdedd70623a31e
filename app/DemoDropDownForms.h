#pragma once
/*
 * The showcase's drop-down forms page: a memory table of parts where the vendor edit's button
 * drops down a vendor list with a search box (the record's vendor number goes in, the chosen
 * vendor's number and name come back), the description's button drops down the memo window, and
 * buttons open the memo, rich-text and picture editors over the record's fields.
 */
class QWidget;

namespace vorlane::demo {

//! A self-contained page (it owns its tables), a child of parent.
QWidget* CreateDropDownFormsDemo(QWidget* parent);

} // namespace vorlane::demo
