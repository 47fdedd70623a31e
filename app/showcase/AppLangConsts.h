/*
 * Expands one list of names and English texts several times, so that ids, properties, accessors
 * and default values cannot drift apart. The enum turns a name into a position, and the class
 * keeps its strings in an array indexed by that position. A caller can reach a text through its
 * named getter or through Text with an id, and both read the same slot. The language manager,
 * working by property name, writes through the setters, so the next read gives the new language. A
 * new text needs one new line in the list and no other change here.
 */
#pragma once
/*
 * TApplicationLanguageConsts: every text the showcase's shell shows (window caption, menus,
 * status line, catalogue entries, the main-grid frame's column titles, the About box), each a
 * published string property so a language file "AppLangConsts.<ABBR>.dfm" can replace it by
 * name. ApplicationTexts() is the program's instance, registered with the language manager;
 * switching the language re-reads it and the windows re-text themselves on LanguageChange.
 * Invariant: a new instance holds the English texts of the list below, in its order.
 */
#include <QString>
#include <array>

#include "platform/core/Component.h"

// X(Name, English)
#define VORLANE_APP_TEXTS(X)                                                                                           \
    X(Caption, "Vorlane Main Complex Demo")                                                                            \
    X(StatusBarInfo, "Vorlane Main Demo. Shows All Major Features and Functions of the Library")                       \
    X(MenuFile, "File")                                                                                                \
    X(MenuLanguage, "Language")                                                                                        \
    X(MenuExit, "Exit")                                                                                                \
    X(MenuAbout, "About")                                                                                              \
    X(VCLStyle, "VCL Style")                                                                                           \
    X(VertMenuMainGrid, "Main Grid")                                                                                   \
    X(VertMenuMasterDetail, "Master Detail")                                                                           \
    X(VertMenuEditControls, "Edit Controls")                                                                           \
    X(VertMenuEditConrols2, "Edit Conrols2")                                                                           \
    X(VertMenuFishFact, "Fish Fact")                                                                                   \
    X(VertMenuVerticalGrid, "Vertical Grid")                                                                           \
    X(VertMenuCellDataIsLink, "Cell Data Is Link")                                                                     \
    X(VertMenuDropDownForms, "DropDown Forms")                                                                         \
    X(VertMenuRowDetailPanel, "Row Detail Panel")                                                                      \
    X(VertMenuRowAsPanel, "Row As Panel")                                                                              \
    X(VertMenuTreeView, "Tree View")                                                                                   \
    X(VertMenuDataGrouping, "Data Grouping")                                                                           \
    X(VertMenuBackgroundImages, "Background Images")                                                                   \
    X(VertMenuSearchPanel, "Search Panel")                                                                             \
    X(VertMenuMailBox, "Mail Box")                                                                                     \
    X(VertMenuImportExport, "Import/Export")                                                                           \
    X(VertMenuMemTableVo, "MemTableVo")                                                                                \
    X(VertMenuSaveLoadData, "Save/Load Data")                                                                          \
    X(VertMenuLiveRestructure, "Live restructure")                                                                     \
    X(VertMenuWorkingWithHugeData, "Working with huge data")                                                           \
    X(VertMenuPivotGrid, "PivotGrid")                                                                                  \
    X(VertMenuPlanner, "Planner")                                                                                      \
    X(VertMenuDataSet, "DataSet")                                                                                      \
    X(VertMenuExportToTextFile, "Export to DataSet Text File")                                                         \
    X(VertMenuImportFromTextFile, "Import from Text File")                                                             \
    X(DBGridVo1VendorNumber, "Vendor of parts|Vendor Number|1")                                                        \
    X(DBGridVo1VendorName, "Vendor of parts|Vendor Name|2")                                                            \
    X(DBGridVo1PartNo, "Parts|PN|3")                                                                                   \
    X(DBGridVo1PartDesc, "Parts|Description|4")                                                                        \
    X(DBGridVo1PartCost, "Parts|Cost|5")                                                                               \
    X(DBGridVo1PartQty, "Items|Qry|6")                                                                                 \
    X(DBGridVo1Preferred, "Preferred")                                                                                 \
    X(DBGridVo1Sum, "Sum")                                                                                             \
    X(AboutWin_AboutInfo, "Vorlane: data-aware components for desktop database applications.")                         \
    X(AboutWin_TechnicalSupport, "Technical Support")                                                                  \
    X(AboutWin_EMail, "EMail")                                                                                         \
    X(AboutWin_Forum, "Forum")                                                                                         \
    X(AboutWin_Close, "Close")

namespace vorlane::demo {

// The ids are positions in the list, counted from 0: atxCaption is 0, atxStatusBarInfo 1 and
// atxMenuFile 2. Inserting or moving a line renumbers the ones after it, so an id must not be
// stored outside the program; the property name is the lasting key. atxCount comes last and is
// therefore the number of texts.
enum TApplicationTextId : int {
// The English text is not used in this expansion, but the parameter must stay because the list
// passes two arguments per line.
#define VORLANE_APP_TEXT_ID(Name, English) atx##Name,
    VORLANE_APP_TEXTS(VORLANE_APP_TEXT_ID)
#undef VORLANE_APP_TEXT_ID
        atxCount
};

// The list is expanded inside the class to declare one string property per text, which makes the
// names visible to Qt's meta-object system. A list name thus becomes a property, a getter and part
// of a setter: it must be a valid identifier and must not clash with a member of the base class.
// Renaming an entry also breaks the language files that use the old name, so odd spellings such as
// VertMenuEditConrols2 have to stay as they are.
class TApplicationLanguageConsts : public TComponent
{
    Q_OBJECT
#define VORLANE_APP_TEXT_PROPERTY(Name, English) Q_PROPERTY(QString Name READ Name WRITE Set##Name)
    VORLANE_APP_TEXTS(VORLANE_APP_TEXT_PROPERTY)
#undef VORLANE_APP_TEXT_PROPERTY

public:
    // Fills the array with the English texts, so an instance is usable before any language file is
    // read. It does not register itself; ApplicationTexts does that for the program's instance,
    // and one made directly keeps its English texts until its setters are called.
    explicit TApplicationLanguageConsts(QObject* AOwner = nullptr);

    //! The text of a position; an id outside the list gives an empty text.
    QString Text(int Id) const;

// For MenuFile this makes the getter MenuFile and the setter SetMenuFile, both on slot
// atxMenuFile. The index comes from the enum, so unlike Text these need no range check. A setter
// stores the value and sends no signal: a window that has already copied a text into a caption
// must read it again after a language change. Texts with bars, such as the grid column titles, are
// stored and returned whole; splitting them is left to whoever shows them.
#define VORLANE_APP_TEXT_ACCESSORS(Name, English)                                                                      \
    QString Name() const                                                                                               \
    {                                                                                                                  \
        return FTexts[atx##Name];                                                                                      \
    }                                                                                                                  \
    void Set##Name(const QString& Value)                                                                               \
    {                                                                                                                  \
        FTexts[atx##Name] = Value;                                                                                     \
    }
    // Must come after the enum, whose ids the bodies use, and must expand the same list as the
    // properties above, which name these methods as their READ and WRITE functions.
    VORLANE_APP_TEXTS(VORLANE_APP_TEXT_ACCESSORS)
#undef VORLANE_APP_TEXT_ACCESSORS

private:
    // One slot per id, sized by atxCount, so it grows with the list. The constructor fills the
    // slots in list order and the setters replace single ones.
    std::array<QString, atxCount> FTexts;
};

//! The program's texts: created on first use, owned by the application object (freed with it),
//! registered with the language manager under the file base "AppLangConsts" (English built in).
TApplicationLanguageConsts* ApplicationTexts();

//! "Vorlane 9.5" and "Build 9.5.012": the version the caption and the About box show.
QString ShowcaseVersionText();
// Like the version text, a fixed string outside the list: it has no property, so a language file
// cannot replace it, and it can be read without creating the texts object.
QString ShowcaseBuildText();

} // namespace vorlane::demo
