#pragma once
/*
 * The catalogue of demonstrations: one table row per entry with the text stored in the form,
 * the frame class (none for a section header) and the language text that replaces the stored
 * one. The form, the re-texting and the tests all read this one table.
 */
#include <QString>
#include <array>

#include "AppLangConsts.h"

namespace vorlane::demo {

struct TCatalogueEntryVo
{
    const char* StoredText;
    //! Empty for a section header, which shows the frame of the entry below it.
    const char* FrameClass;
    TApplicationTextId Text;
    //! Section titles (and the two entries that stand alone) are not indented.
    bool Indented;
};

inline constexpr int CatalogueRowCount = 25;
extern const std::array<TCatalogueEntryVo, CatalogueRowCount> CatalogueEntries;

//! The catalogue text of an entry in the current language: three blanks before an indented one.
QString CatalogueMenuName(const TCatalogueEntryVo& Entry, const TApplicationLanguageConsts& Texts);

} // namespace vorlane::demo
