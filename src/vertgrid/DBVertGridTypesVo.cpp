/*
 * The member names of the vertical grid's enumerations, for streams and the object inspector.
 */
#include "vertgrid/DBVertGridTypesVo.h"

#include "dbaxisgrid/DBAxisGridTypesVo.h"
#include "platform/core/PropertyInfo.h"
#include "vertgrid/DBVertGridSearchPanelVo.h"

namespace vorlane {

namespace {

// Once per process, before any stream is read (the enumerations are this library's own).
const bool EnumNamesRegistered = [] {
    // The axis grid's names are asked for ahead of this library's own; the result is not needed
    // here.
    DBAxisGridEnumNamesRegistered();
    // No values are passed with the names, so position alone ties a name to its member:
    // dgvhAlwaysShowSelection is the ninth name and has the value 8. A member added in the header
    // needs its name at the same place here.
    RegisterEnumType<TDBVHGridOption>(QStringLiteral("TDBVHGridOption"),
                                      {"dgvhEditing", "dgvhAlwaysShowEditor", "dgvhLabelCol", "dgvhRowResize",
                                       "dgvhRowMove", "dgvhColLines", "dgvhRowLines", "dgvhTabs",
                                       "dgvhAlwaysShowSelection", "dgvhConfirmDelete", "dgvhCancelOnExit"});
    RegisterEnumType<TDBVHGridOptionVo>(QStringLiteral("TDBVHGridOptionVo"),
                                        {"dgvhHighlightFocusVo", "dgvhClearSelectionVo", "dgvhEnterToNextRowVo",
                                         "dgvhTabToNextRowVo", "dgvhHotTrackVo", "dgvhRowsIsTabControlsVo"});
    RegisterEnumType<TDBVertGridRowsSortOrderVo>(
        QStringLiteral("TDBVertGridRowsSortOrderVo"),
        {"vgsoByFieldRowIndexVo", "vgsoByFieldRowCaptionAscVo", "vgsoByFieldRowCaptionDescVo"});
    // None comes last, with the value 3, and zero means rows. A selection type therefore has to be
    // initialised to vgstNonVo explicitly, as the selection class does.
    RegisterEnumType<TDBVertGridSelectionTypeVo>(QStringLiteral("TDBVertGridSelectionTypeVo"),
                                                 {"vgstRowsVo", "vgstRectangleVo", "vgstAllVo", "vgstNonVo"});
    RegisterEnumType<TCategoryGroupingTypeVo>(
        QStringLiteral("TCategoryGroupingTypeVo"),
        {"cgtFieldRowCategoryNameVo", "cgtEmptyNotEmptyValueVo", "cgtFieldDataTypeVo"});
    RegisterEnumType<TDBVGCategoriesRowMoveOptionVo>(QStringLiteral("TDBVGCategoriesRowMoveOptionVo"),
                                                     {"crmoFieldRowMoveToOtherCategoryVo", "crmoCategoryRowMove"});
    RegisterEnumType<TDBVertGridSearchScopeVo>(QStringLiteral("TDBVertGridSearchScopeVo"),
                                               {"vgssDataColumnVo", "vgssLabelColumnVo"});
    RegisterEnumType<TPersistentAlignmentVo>(
        QStringLiteral("TPersistentAlignmentVo"),
        {"palNoSpecified", "palLeftJustifyVo", "palRightJustifyVo", "palCenterVo"});
    RegisterEnumType<TDBVertGridGlyphStyleVo>(
        QStringLiteral("TDBVertGridGlyphStyleVo"),
        {"vgtgsDefaultVo", "vgtgsClassicVo", "vgtgsThemedVo", "vgtgsExplorerThemedVo"});
    RegisterEnumType<TDBVertGridFillStyleVo>(QStringLiteral("TDBVertGridFillStyleVo"),
                                             {"vgfsDefaultVo", "vgfsThemedVo", "vgfsSolidVo", "vgfsGradientVo"});
    RegisterEnumType<TDBVertGridEditActionVo>(
        QStringLiteral("TDBVertGridEditActionVo"),
        {"vgeaCutVo", "vgeaCopyVo", "vgeaPasteVo", "vgeaDeleteVo", "vgeaSelectAllVo"});
    // This enumeration comes from the search panel's header, not from the types header, which is
    // why that header is included above.
    RegisterEnumType<TDBVertGridSearchPanelMenuItemVo>(
        QStringLiteral("TDBVertGridSearchPanelMenuItemVo"),
        {"vgsmuSearchScopesVo", "vgsmuCaseSensitiveVo", "vgsmuWholeWordsVo", "vgsmuBeginsWithVo"});
    // The value only gives the constant something to be initialised with; the registrations are
    // the side effect that matters, and they run during static initialisation.
    return true;
}();

} // namespace

// Reads a constant and registers nothing itself, so it can be called any number of times. A call
// also makes the program refer to this source, so a linker that takes it from a static library
// keeps the initialiser above.
bool DBVertGridEnumNamesRegistered()
{
    return EnumNamesRegistered;
}

} // namespace vorlane
