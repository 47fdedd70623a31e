#pragma once
/*
 * The vocabulary of the data-aware axis grids: allowed operations, the bar collection's state,
 * the assigned-value flags of a bar, bar kinds, button styles of a bar, title orientation, image
 * modules, line schemes and the small field-type predicates the bars decide by.
 * Enumeration members keep their declaration order: option masks and streams rely on it.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/TSet.h"
#include "platform/db/DB.h"

namespace vorlane {

//! An operation the grid cannot do in its present state (or must be done by a descendant).
VORLANE_DECLARE_EXCEPTION(EInvalidGridOperationVo, Exception)

enum TDBGridVoAllowedOperation : int { alopInsertVo, alopUpdateVo, alopDeleteVo, alopAppendVo };
using TDBGridVoAllowedOperations = TSet<TDBGridVoAllowedOperation>;

//! csCustomized: the bars were made by the user (the first bar is stored); csDefault: the grid
//! makes one bar per visible field itself.
enum TDBGridBarsState : int { csDefault, csCustomized };

//! A member is set when the property of the bar (or of its title) was written explicitly.
enum TAxisBarVoValue : int {
    cvColor,
    cvWidth,
    cvFont,
    cvAlignment,
    cvReadOnly,
    cvTitleColor,
    cvTitleCaption,
    cvTitleAlignment,
    cvTitleFont,
    cvTitleButton,
    cvTitleEndEllipsis,
    cvTitleToolTips,
    cvTitleOrientation,
    cvImeMode,
    cvImeName,
    cvWordWrap,
    cvLookupDisplayFields,
    cvCheckboxes,
    cvAlwaysShowEditButton,
    cvEndEllipsis,
    cvAutoDropDown,
    cvDblClickNextVal,
    cvToolTips,
    cvDropDownSizing,
    cvDropDownShowTitles,
    cvLayout,
    cvHighlightRequired,
    cvBiDiMode,
    cvTextEditing
};
using TAxisBarVoValues = TSet<TAxisBarVoValue>;

//! How the cells of a bar are shown and edited; decided by TAxisBarVo::GetBarType.
enum TAxisBarVoType : int {
    ctCommon,
    ctPickList,
    ctLookupField,
    ctKeyPickList,
    ctKeyImageList,
    ctCheckboxes,
    ctGraphicData,
    ctDataList
};

//! The style of a bar's main edit button as the bar shows it.
enum TCellButtonStyleVo : int { cbsAuto, cbsEllipsis, cbsNone, cbsUpDown, cbsDropDown, cbsAltUpDown, cbsAltDropDown };

enum TTextOrientationVo : int { tohHorizontal, tohVertical };

enum TIncludeImageModuleVo : int { iimJpegImageModuleVo, iimGIFImageModuleVo, iimPNGImageModuleVo };
using TIncludeImageModulesVo = TSet<TIncludeImageModuleVo>;

enum TBiDiModeVo : int { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

//! Input-method modes a bar hands its editor; kept for layouts that store them.
enum TImeModeVo : int {
    imDisable,
    imClose,
    imOpen,
    imDontCare,
    imSAlpha,
    imAlpha,
    imHira,
    imSKata,
    imKata,
    imChinese,
    imSHanguel,
    imHanguel
};

enum TListSourceAutoFilterTypeVo : int { lsftBeginsWithVo, lsftContainsVo };

enum TDrawEmptySpaceStyle : int { dessNonVo, dessSolidVo, dessGradiendVo };

enum TGridLinesColorSchemeVo : int { glcsDefaultVo, glcsClassicVo, glcsFlatVo, glcsThemedVo };

//! Options of the drop-down data grid of a bar.
enum TDBLookupGridVoOption : int { dlgColumnResizeVo, dlgColLinesVo, dlgRowLinesVo, dlgAutoSortMarkingVo };
using TDBLookupGridVoOptions = TSet<TDBLookupGridVoOption>;

// ---- field-type predicates the bars decide by ------------------------------------------------

//! The numeric fields next value steps by Increment: every integer, float and decimal type
//! except generated keys.
bool IsSteppableNumericFieldType(TFieldType Type);
//! Every integer, float and decimal type (check boxes read 1 as checked).
bool IsNumericFieldTypeVo(TFieldType Type);
//! String, memo, formatted memo, wide string, large-character-object and wide memo.
bool IsWordWrapFieldType(TFieldType Type);
//! Memo, large-character-object and wide memo: fields whose whole text shows with DrawMemoText.
bool IsMemoFieldTypeVo(TFieldType Type);

//! Registers the member names of the enumerations above for streams (idempotent).
bool DBAxisGridEnumNamesRegistered();

} // namespace vorlane
