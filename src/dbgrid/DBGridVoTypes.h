#pragma once
/*
 * The vocabulary of the data grid: its option sets, the selection kinds, the sort markers and
 * their styles, the fill styles of fixed cells, the line schemes and the small enumerations the
 * grid's parameter objects use. Free of widgets, so the pure parts of the grid and their tests
 * can use it alone.
 * Enumeration members keep their declaration order: option masks and streams rely on it.
 */
#include "dbaxisgrid/DBAxisGridTypesVo.h"
#include "platform/core/TSet.h"

#include <QRect>
#include <QString>

namespace vorlane {

// --- Option sets ----------------------------------------------------------------------------------

enum TDBGridOption : int {
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit,
    dgMultiSelect
};
using TDBGridOptions = TSet<TDBGridOption>;

enum TDBGridVoOption : int {
    dghFixed3D,
    dghFrozen3D,
    dghFooter3D,
    dghData3D,
    dghResizeWholeRightPart,
    dghHighlightFocus,
    dghClearSelection,
    dghFitRowHeightToText,
    dghAutoSortMarking,
    dghMultiSortMarking,
    dghEnterAsTab,
    dghTraceColSizing,
    dghIncSearch,
    dghPreferIncSearch,
    dghRowHighlight,
    dghDblClickOptimizeColWidth,
    dghDialogFind,
    dghRecordMoving,
    dghShowRecNo,
    dghColumnResize,
    dghColumnMove,
    dghAutoFitRowHeight,
    dghHotTrack,
    dghExtendVertLines
};
using TDBGridVoOptions = TSet<TDBGridVoOption>;

//! The defaults of Options and OptionsVo.
TDBGridOptions DefaultDBGridOptionsVo();
TDBGridVoOptions DefaultDBGridVoOptionsVo();

enum TDBGridVoSelectionType : int { gstRecordBookmarks, gstRectangle, gstColumns, gstAll, gstNon };
using TDBGridVoAllowedSelections = TSet<TDBGridVoSelectionType>;

enum TGridIndicatorOptionVo : int { gioShowRowIndicatorVo, gioShowRecNoVo, gioShowRowselCheckboxesVo };
using TGridIndicatorOptionsVo = TSet<TGridIndicatorOptionVo>;

enum TGridEditActionVo : int { geaCutVo, geaCopyVo, geaPasteVo, geaDeleteVo, geaSelectAllVo };
using TGridEditActionsVo = TSet<TGridEditActionVo>;

enum TEditButtonsShowOptionVo : int {
    sebShowOnlyForCurCellVo,
    sebShowOnlyForCurRowVo,
    sebShowOnlyWhenGridActiveVo,
    sebShowOnlyWhenDataEditingVo
};
using TEditButtonsShowOptionsVo = TSet<TEditButtonsShowOptionVo>;

// --- Sort markers ---------------------------------------------------------------------------------

//! smDownVo: descending order for the dataset; smUpVo: ascending.
enum TSortMarkerVo : int { smNoneVo, smDownVo, smUpVo };

enum TSortMarkerStyleVo : int {
    smstDefaultVo,
    smstClassicVo,
    smst3DFrameVo,
    smstFrameVo,
    smstSolidVo,
    smstThemeDefinedVo
};

// --- Look -----------------------------------------------------------------------------------------

enum TGridCellFillStyleVo : int { cfstDefaultVo, cfstThemedVo, cfstSolidVo, cfstGradientVo };

enum TGridThemeTitleFillElementVo : int { gtfeHeaderItemVo, gtfeSplitButtonVo };

//! The line schemes of the data grid are those of the axis grids.
using TDBGridLinesColorSchemeVo = TGridLinesColorSchemeVo;

enum TDrawEmptyHorzSpaceStyle : int { deshNonVo, deshExtendTitleWideSpaceVo, deshExtendGridWideSpaceVo };

enum TGridTreeViewGlyphStyleVo : int { tvgsDefaultVo, tvgsClassicVo, tvgsThemedVo, tvgsExplorerThemedVo };

enum TDBGridVoIndicatorTitleMenuVo : int { itmVisibleColumnsVo, itmCut, itmCopy, itmPaste, itmDelete, itmSelectAll };
using TDBGridVoIndicatorTitleMenusVo = TSet<TDBGridVoIndicatorTitleMenuVo>;

//! The kinds of multi-title nodes: column titles (leaves), the root and the groups above titles.
enum TDBGridMultiTitleNodeTypeVo : int { gmtnColumnTitleVo, gmtnRootVo, gmtnGroupVo };

//! Where a cell lies: left of the data box or in it, and in the titles, the rows under them
//! (the filter row), the data rows or the footer rows.
enum THorzCellAreaTypeVo : int { hctIndicatorVo, hctDataVo };
enum TVertCellAreaTypeVo : int { vctTitleVo, vctSubTitleVo, vctDataVo, vctAboveFooterVo, vctFooterVo };
struct TCellAreaTypeVo
{
    THorzCellAreaTypeVo HorzType = hctDataVo;
    TVertCellAreaTypeVo VertType = vctDataVo;
    bool operator==(const TCellAreaTypeVo&) const = default;
};

//! The indicator's label for record RecNo (1-based) with numbers shown every Step records: the
//! number for the first, the last (LastRecNo) and the current record (CurrentRecNo) and every
//! multiple of Step; between them "-" half-way for an even step and a middle dot elsewhere.
QString RecNoLabelVo(int RecNo, int Step, int LastRecNo, int CurrentRecNo);

//! Where a title's sort marker and sort index go: the marker (14 pixels) at the right edge and
//! the index left of it; when the text would get narrower than MinTextWidth the marker goes
//! first, then the index.
struct TTitleSortLayoutVo
{
    bool ShowMarker = false;
    bool ShowIndex = false;
    QRect TextRect;
    QRect MarkerRect;
    QRect IndexRect;
};
TTitleSortLayoutVo LayoutTitleSortVo(const QRect& TextArea, bool HasMarker, int IndexWidth, int MinTextWidth);

//! Registers the member names of the enumerations above for streams (idempotent).
bool DBGridEnumNamesRegistered();

} // namespace vorlane
