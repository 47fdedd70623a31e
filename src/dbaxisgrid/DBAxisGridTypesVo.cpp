/*
 * Field-type predicates of the axis grids and the member names of their enumerations, which
 * streams and the object inspector show.
 */
#include "dbaxisgrid/DBAxisGridTypesVo.h"

#include "common/VorlaneVCL.h"
#include "dbaxisgrid/AxisBarButtonsVo.h"
#include "grid/GridTypesVo.h"
#include "platform/core/PropertyInfo.h"

namespace vorlane {

// Built on the numeric list below, so a type added there becomes steppable as well: ftLargeint
// gives true, ftAutoInc and ftString give false.
bool IsSteppableNumericFieldType(TFieldType Type)
{
    // Every numeric type but the generated keys: 64-bit integers (SQLite's) step like the others.
    return Type != ftAutoInc && IsNumericFieldTypeVo(Type);
}

bool IsNumericFieldTypeVo(TFieldType Type)
{
    // Generated keys count as numeric here; callers that must not change them use
    // IsSteppableNumericFieldType instead. A type missing from the list is treated as not numeric.
    switch (Type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftFMTBcd:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftExtended:
    case ftSingle: return true;
    default: return false;
    }
}

bool IsWordWrapFieldType(TFieldType Type)
{
    // This covers the four memo types of IsMemoFieldTypeVo plus the plain ftString and
    // ftWideString. A new memo type has to be added to both functions.
    switch (Type) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftWideString:
    case ftOraClob:
    case ftWideMemo: return true;
    default: return false;
    }
}

bool IsMemoFieldTypeVo(TFieldType Type)
{
    // Plain strings are left out: ftWideString wraps, yet is no memo.
    return Type == ftMemo || Type == ftOraClob || Type == ftWideMemo || Type == ftFmtMemo;
}

namespace {

template <typename E>
void RegisterIfMissing(const char* TypeName, std::initializer_list<const char*> Names)
{
    // An enumeration that already has type information keeps it, so another unit may register a
    // shared one such as TAlignment first without being overwritten.
    if (!FindEnumTypeInfo(QMetaType::fromType<E>()))
        RegisterEnumType<E>(QString::fromLatin1(TypeName), Names);
}

// Runs during static initialisation, once per program. The names are passed without values, so
// each list must follow the declaration order of its enumeration: alopDeleteVo stands third and
// belongs to value 2. Inserting a member in the enumeration without adding it at the same place
// here would shift the names after it.
const bool EnumNamesRegistered = [] {
    RegisterIfMissing<TAlignment>("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    RegisterIfMissing<TTextLayout>("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
    RegisterIfMissing<TGridBorderStyleVo>("TGridBorderStyleVo", {"bsNoneVo", "bsSingleVo"});
    RegisterIfMissing<TDBGridVoAllowedOperation>("TDBGridVoAllowedOperation",
                                                 {"alopInsertVo", "alopUpdateVo", "alopDeleteVo", "alopAppendVo"});
    RegisterIfMissing<TTextOrientationVo>("TTextOrientationVo", {"tohHorizontal", "tohVertical"});
    RegisterIfMissing<TIncludeImageModuleVo>("TIncludeImageModuleVo",
                                             {"iimJpegImageModuleVo", "iimGIFImageModuleVo", "iimPNGImageModuleVo"});
    RegisterIfMissing<TBiDiModeVo>(
        "TBiDiModeVo", {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"});
    RegisterIfMissing<TImeModeVo>("TImeModeVo",
                                  {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira",
                                   "imSKata", "imKata", "imChinese", "imSHanguel", "imHanguel"});
    RegisterIfMissing<TListSourceAutoFilterTypeVo>("TListSourceAutoFilterTypeVo",
                                                   {"lsftBeginsWithVo", "lsftContainsVo"});
    RegisterIfMissing<TDrawEmptySpaceStyle>("TDrawEmptySpaceStyle", {"dessNonVo", "dessSolidVo", "dessGradiendVo"});
    RegisterIfMissing<TGridLinesColorSchemeVo>("TGridLinesColorSchemeVo",
                                               {"glcsDefaultVo", "glcsClassicVo", "glcsFlatVo", "glcsThemedVo"});
    RegisterIfMissing<TDBLookupGridVoOption>(
        "TDBLookupGridVoOption", {"dlgColumnResizeVo", "dlgColLinesVo", "dlgRowLinesVo", "dlgAutoSortMarkingVo"});
    // The order matters here as well: cbsUpDown is fourth and belongs to value 3, cbsAltDropDown
    // is last with 6.
    RegisterIfMissing<TCellButtonStyleVo>("TCellButtonStyleVo", {"cbsAuto", "cbsEllipsis", "cbsNone", "cbsUpDown",
                                                                 "cbsDropDown", "cbsAltUpDown", "cbsAltDropDown"});
    RegisterIfMissing<TEditButtonHorzPlacementVo>("TEditButtonHorzPlacementVo", {"ebhpLeftVo", "ebhpRightVo"});
    RegisterIfMissing<TEditButtonDrawBackTimeVo>("TEditButtonDrawBackTimeVo",
                                                 {"edbtAlwaysVo", "edbtNeverVo", "edbtWhenHotVo"});
    // The result carries no information; it gives the lambda a constant to initialise, which is
    // what makes it run.
    return true;
}();

} // namespace

//! Makes sure the enumeration names are registered before a stream is read (static libraries
//! drop unreferenced initialisers).
bool DBAxisGridEnumNamesRegistered()
{
    // Calling this registers nothing itself; a reference to it makes the linker keep this unit and
    // its initialiser. A call from another unit's static initialiser may come too early and still
    // read false.
    return EnumNamesRegistered;
}

} // namespace vorlane
