// The catalogue's entries.
#include "Catalogue.h"

namespace vorlane::demo {

// Keeps the catalogue in one constant table and builds the translated text of a row. A header with
// an empty frame class shows the frame of the row below it, so moving or inserting a row after
// "MemTableVo" or "DataSet" changes what that header shows. CatalogueRowCount has to change
// together with the table: a row too many does not compile, while a row too few compiles and
// leaves a last entry with null strings.
const std::array<TCatalogueEntryVo, CatalogueRowCount> CatalogueEntries = {{
    {"   Main Grid", "TfrMainGrid", atxVertMenuMainGrid, true},
    {"   Master Detail", "TfrMasterDetail", atxVertMenuMasterDetail, true},
    {"   Edit Controls", "TfrEditControls", atxVertMenuEditControls, true},
    {"   Edit Conrols 2", "TfrEditControls2", atxVertMenuEditConrols2, true},
    {"   Fish Fact", "TfrFishFact", atxVertMenuFishFact, true},
    {"   Vertical Grid", "TfrVertGrid", atxVertMenuVerticalGrid, true},
    {"   Cell Data Is Link", "TfrCellDataIsLink", atxVertMenuCellDataIsLink, true},
    {"   DropDown Forms", "TfrFrameDropDownForms", atxVertMenuDropDownForms, true},
    {"   Row Detail Panel", "TfrRowDetailPanel", atxVertMenuRowDetailPanel, true},
    {"   Row As Panel", "TfrRowAsPanel", atxVertMenuRowAsPanel, true},
    {"   Tree View", "TfrTreeView", atxVertMenuTreeView, true},
    {"   Data Grouping", "TfrDataGrouping", atxVertMenuDataGrouping, true},
    {"   Background Images", "TfrBackgroundImages", atxVertMenuBackgroundImages, true},
    {"   Search Panel", "TfrSearchPanel", atxVertMenuSearchPanel, true},
    {"   Mail Box", "TfrMailBox", atxVertMenuMailBox, true},
    {"   Import/Export", "TfrImportExport", atxVertMenuImportExport, true},
    {"MemTableVo", "", atxVertMenuMemTableVo, false},
    {"   Save/Load Data", "TfrMemTableSaveLoad", atxVertMenuSaveLoadData, true},
    {"   Live restructure", "TfrLiveRestructure", atxVertMenuLiveRestructure, true},
    {"   Working with huge data", "TfrWorkingWithHugeData", atxVertMenuWorkingWithHugeData, true},
    {"PivotGrid", "TfrPivotGrid", atxVertMenuPivotGrid, false},
    {"Planner", "TfrPlanner", atxVertMenuPlanner, false},
    {"DataSet", "", atxVertMenuDataSet, false},
    {"  Export to Text File", "TfrDataSetExporter", atxVertMenuExportToTextFile, true},
    {"  Import from Text File", "TfrDataSetImporter", atxVertMenuImportFromTextFile, true},
}};

// The name is built from the Text id and Indented alone; the blanks inside StoredText play no
// part. So a language text "Planner" comes back as it is for a row that is not indented, and as "
// Planner" for an indented one.
QString CatalogueMenuName(const TCatalogueEntryVo& Entry, const TApplicationLanguageConsts& Texts)
{
    const QString text = Texts.Text(Entry.Text);
    return Entry.Indented ? QStringLiteral("   ") + text : text;
}

} // namespace vorlane::demo
