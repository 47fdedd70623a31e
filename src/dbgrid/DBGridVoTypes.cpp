/*
 * The option defaults of the data grid and the member names of its enumerations, which streams
 * and the object inspector show.
 */
#include "dbgrid/DBGridVoTypes.h"

#include "platform/core/PropertyInfo.h"

namespace vorlane {

// Supplies the two default option sets and gives the grid's enumerations their member names in the
// platform's type registry. DBGridEnumNamesRegistered does its work once, in the initialiser of a
// local static, and afterwards just returns the stored true. It has the axis grid register first
// and then passes each type through RegisterIfMissing, which leaves a known type alone. The lists
// carry names without values, so their order is the only link to the members.
TDBGridOptions DefaultDBGridOptionsVo()
{
    // With dgColLines in the defaults, auto-fit reserves a line's width for each visible column,
    // and dgTitles makes best fit measure the titles.
    return {dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
            dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};
}

TDBGridVoOptions DefaultDBGridVoOptionsVo()
{
    // dghResizeWholeRightPart is left out, so by default RedistributeWeightsAfterResizeVo gets
    // false for it when a column is resized under auto-fit. The order inside the braces does not
    // matter for a set.
    return {dghFixed3D,      dghHighlightFocus, dghClearSelection, dghDialogFind,
            dghColumnResize, dghColumnMove,     dghExtendVertLines};
}

namespace {

// E appears in no parameter and has to be named at the call. TypeName is passed as well because
// the template argument gives no text.
template <typename E>
void RegisterIfMissing(const char* TypeName, std::initializer_list<const char*> Names)
{
    // The test goes by the meta type and not by TypeName, so an earlier registration of the same
    // enumeration stays in force even under another name.
    if (!FindEnumTypeInfo(QMetaType::fromType<E>()))
        RegisterEnumType<E>(QString::fromLatin1(TypeName), Names);
}

} // namespace

bool DBGridEnumNamesRegistered()
{
    // If a registration throws, the static stays uninitialised and the next call runs the lambda
    // again; types registered before the exception are then skipped by RegisterIfMissing.
    static const bool registered = [] {
        DBAxisGridEnumNamesRegistered();
        // The 13 names stand for the values 0 to 12. A member added in the header needs its name
        // at the same place here, or the names after it shift to the wrong members.
        RegisterIfMissing<TDBGridOption>("TDBGridOption", {"dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator",
                                                           "dgColumnResize", "dgColLines", "dgRowLines", "dgTabs",
                                                           "dgRowSelect", "dgAlwaysShowSelection", "dgConfirmDelete",
                                                           "dgCancelOnExit", "dgMultiSelect"});
        // The same rule over 24 names: dghFixed3D is 0 and dghExtendVertLines is 23.
        RegisterIfMissing<TDBGridVoOption>("TDBGridVoOption", {"dghFixed3D",
                                                               "dghFrozen3D",
                                                               "dghFooter3D",
                                                               "dghData3D",
                                                               "dghResizeWholeRightPart",
                                                               "dghHighlightFocus",
                                                               "dghClearSelection",
                                                               "dghFitRowHeightToText",
                                                               "dghAutoSortMarking",
                                                               "dghMultiSortMarking",
                                                               "dghEnterAsTab",
                                                               "dghTraceColSizing",
                                                               "dghIncSearch",
                                                               "dghPreferIncSearch",
                                                               "dghRowHighlight",
                                                               "dghDblClickOptimizeColWidth",
                                                               "dghDialogFind",
                                                               "dghRecordMoving",
                                                               "dghShowRecNo",
                                                               "dghColumnResize",
                                                               "dghColumnMove",
                                                               "dghAutoFitRowHeight",
                                                               "dghHotTrack",
                                                               "dghExtendVertLines"});
        // The texts are spelled as the members are declared, gstNon included. Respelling one here
        // changes the text that streams carry.
        RegisterIfMissing<TDBGridVoSelectionType>(
            "TDBGridVoSelectionType", {"gstRecordBookmarks", "gstRectangle", "gstColumns", "gstAll", "gstNon"});
        RegisterIfMissing<TGridIndicatorOptionVo>(
            "TGridIndicatorOptionVo", {"gioShowRowIndicatorVo", "gioShowRecNoVo", "gioShowRowselCheckboxesVo"});
        RegisterIfMissing<TGridEditActionVo>("TGridEditActionVo",
                                             {"geaCutVo", "geaCopyVo", "geaPasteVo", "geaDeleteVo", "geaSelectAllVo"});
        RegisterIfMissing<TEditButtonsShowOptionVo>("TEditButtonsShowOptionVo",
                                                    {"sebShowOnlyForCurCellVo", "sebShowOnlyForCurRowVo",
                                                     "sebShowOnlyWhenGridActiveVo", "sebShowOnlyWhenDataEditingVo"});
        // Down is 1 and up is 2. Swapping the two names would exchange descending and ascending in
        // streams without any compile error.
        RegisterIfMissing<TSortMarkerVo>("TSortMarkerVo", {"smNoneVo", "smDownVo", "smUpVo"});
        RegisterIfMissing<TSortMarkerStyleVo>(
            "TSortMarkerStyleVo",
            {"smstDefaultVo", "smstClassicVo", "smst3DFrameVo", "smstFrameVo", "smstSolidVo", "smstThemeDefinedVo"});
        RegisterIfMissing<TGridCellFillStyleVo>("TGridCellFillStyleVo",
                                                {"cfstDefaultVo", "cfstThemedVo", "cfstSolidVo", "cfstGradientVo"});
        RegisterIfMissing<TGridThemeTitleFillElementVo>("TGridThemeTitleFillElementVo",
                                                        {"gtfeHeaderItemVo", "gtfeSplitButtonVo"});
        RegisterIfMissing<TDrawEmptyHorzSpaceStyle>(
            "TDrawEmptyHorzSpaceStyle", {"deshNonVo", "deshExtendTitleWideSpaceVo", "deshExtendGridWideSpaceVo"});
        RegisterIfMissing<TGridTreeViewGlyphStyleVo>(
            "TGridTreeViewGlyphStyleVo", {"tvgsDefaultVo", "tvgsClassicVo", "tvgsThemedVo", "tvgsExplorerThemedVo"});
        // Only the first member ends in Vo; the mixed endings follow the declaration.
        RegisterIfMissing<TDBGridVoIndicatorTitleMenuVo>(
            "TDBGridVoIndicatorTitleMenuVo",
            {"itmVisibleColumnsVo", "itmCut", "itmCopy", "itmPaste", "itmDelete", "itmSelectAll"});
        // The value is there only to initialise the static; the registrations are the purpose of
        // the lambda.
        return true;
    }();
    return registered;
}

} // namespace vorlane
