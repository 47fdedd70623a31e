#pragma once
/*
 * The showcase's language menu: one entry per language the library's language files offer
 * (its own name and abbreviation), a separator and "Auto (<abbr>)". Choosing an entry makes it
 * the active language, which re-reads the library texts and re-texts every open window, and
 * remembers the choice in the program's settings file (section "LanguageResources", key
 * "ActiveLanguage"; empty for the automatic choice).
 */
class QMenu;
class QWidget;

namespace vorlane::demo {

//! Finds the language files, puts the remembered (or automatic) language into effect and
//! returns the menu, owned by parent.
QMenu* CreateLanguageMenu(QWidget* parent);

} // namespace vorlane::demo
