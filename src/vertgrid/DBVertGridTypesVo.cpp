/*
 * The member names of the vertical grid's enumerations, for streams and the object inspector.
 */
#include "vertgrid/DBVertGridTypesVo.h"

#include "dbaxisgrid/DBAxisGridTypesVo.h"
#include "platform/core/PropertyInfo.h"
#include "vertgrid/DBVertGridSearchPanelVo.h"

namespace vorlane {

namespace {

template <typename E>
void RegisterIfMissing(const char* TypeName, std::initializer_list<const char*> Names)
{
    if (!FindEnumTypeInfo(QMetaType::fromType<E>()))
        RegisterEnumType<E>(QString::fromLatin1(TypeName), Names);
}

const bool EnumNamesRegistered = [] {
    DBAxisGridEnumNamesRegistered();
    RegisterIfMissing<TDBVHGridOption>("TDBVHGridOption",
                                       {"dgvhEditing", "dgvhAlwaysShowEditor", "dgvhLabelCol", "dgvhRowResize",
                                        "dgvhRowMove", "dgvhColLines", "dgvhRowLines", "dgvhTabs",
                                        "dgvhAlwaysShowSelection", "dgvhConfirmDelete", "dgvhCancelOnExit"});
    RegisterIfMissing<TDBVHGridOptionVo>("TDBVHGridOptionVo",
                                         {"dgvhHighlightFocusVo", "dgvhClearSelectionVo", "dgvhEnterToNextRowVo",
                                          "dgvhTabToNextRowVo", "dgvhHotTrackVo", "dgvhRowsIsTabControlsVo"});
    RegisterIfMissing<TDBVertGridRowsSortOrderVo>(
        "TDBVertGridRowsSortOrderVo",
        {"vgsoByFieldRowIndexVo", "vgsoByFieldRowCaptionAscVo", "vgsoByFieldRowCaptionDescVo"});
    RegisterIfMissing<TDBVertGridSelectionTypeVo>("TDBVertGridSelectionTypeVo",
                                                  {"vgstRowsVo", "vgstRectangleVo", "vgstAllVo", "vgstNonVo"});
    RegisterIfMissing<TCategoryGroupingTypeVo>(
        "TCategoryGroupingTypeVo", {"cgtFieldRowCategoryNameVo", "cgtEmptyNotEmptyValueVo", "cgtFieldDataTypeVo"});
    RegisterIfMissing<TDBVGCategoriesRowMoveOptionVo>("TDBVGCategoriesRowMoveOptionVo",
                                                      {"crmoFieldRowMoveToOtherCategoryVo", "crmoCategoryRowMove"});
    RegisterIfMissing<TDBVertGridSearchScopeVo>("TDBVertGridSearchScopeVo", {"vgssDataColumnVo", "vgssLabelColumnVo"});
    RegisterIfMissing<TPersistentAlignmentVo>(
        "TPersistentAlignmentVo", {"palNoSpecified", "palLeftJustifyVo", "palRightJustifyVo", "palCenterVo"});
    RegisterIfMissing<TDBVertGridGlyphStyleVo>(
        "TDBVertGridGlyphStyleVo", {"vgtgsDefaultVo", "vgtgsClassicVo", "vgtgsThemedVo", "vgtgsExplorerThemedVo"});
    RegisterIfMissing<TDBVertGridFillStyleVo>("TDBVertGridFillStyleVo",
                                              {"vgfsDefaultVo", "vgfsThemedVo", "vgfsSolidVo", "vgfsGradientVo"});
    RegisterIfMissing<TDBVertGridEditActionVo>(
        "TDBVertGridEditActionVo", {"vgeaCutVo", "vgeaCopyVo", "vgeaPasteVo", "vgeaDeleteVo", "vgeaSelectAllVo"});
    RegisterIfMissing<TDBVertGridSearchPanelMenuItemVo>(
        "TDBVertGridSearchPanelMenuItemVo",
        {"vgsmuSearchScopesVo", "vgsmuCaseSensitiveVo", "vgsmuWholeWordsVo", "vgsmuBeginsWithVo"});
    return true;
}();

} // namespace

bool DBVertGridEnumNamesRegistered()
{
    return EnumNamesRegistered;
}

} // namespace vorlane
