#pragma once
// The vocabulary of the dataset layer: field types, field kinds, dataset states, data events,
// record-fetch modes and results, bookmark flags and the option sets built on them.
// Every enumeration keeps the platform's members in the platform's order, so ordinals that
// reach files, streams and other libraries (TFieldType above all) stay stable.
#include <QByteArray>
#include <QString>

#include "platform/core/TSet.h"

namespace vorlane {

enum TFieldType : int {
    ftUnknown,         // 0
    ftString,          // 1
    ftSmallint,        // 2
    ftInteger,         // 3
    ftWord,            // 4
    ftBoolean,         // 5
    ftFloat,           // 6
    ftCurrency,        // 7
    ftBCD,             // 8
    ftDate,            // 9
    ftTime,            // 10
    ftDateTime,        // 11
    ftBytes,           // 12
    ftVarBytes,        // 13
    ftAutoInc,         // 14
    ftBlob,            // 15
    ftMemo,            // 16
    ftGraphic,         // 17
    ftFmtMemo,         // 18
    ftParadoxOle,      // 19
    ftDBaseOle,        // 20
    ftTypedBinary,     // 21
    ftCursor,          // 22
    ftFixedChar,       // 23
    ftWideString,      // 24
    ftLargeint,        // 25
    ftADT,             // 26
    ftArray,           // 27
    ftReference,       // 28
    ftDataSet,         // 29
    ftOraBlob,         // 30
    ftOraClob,         // 31
    ftVariant,         // 32
    ftInterface,       // 33
    ftIDispatch,       // 34
    ftGuid,            // 35
    ftTimeStamp,       // 36
    ftFMTBcd,          // 37
    ftFixedWideChar,   // 38
    ftWideMemo,        // 39
    ftOraTimeStamp,    // 40
    ftOraInterval,     // 41
    ftLongWord,        // 42
    ftShortint,        // 43
    ftByte,            // 44
    ftExtended,        // 45
    ftConnection,      // 46
    ftParams,          // 47
    ftStream,          // 48
    ftTimeStampOffset, // 49
    ftObject,          // 50
    ftSingle           // 51
};
constexpr int FieldTypeCount = ftSingle + 1;
using TFieldTypes = TSet<TFieldType>;

//! The platform's name of a field type ("ftString"), for messages and streams.
QString FieldTypeName(TFieldType Type);
//! The type whose name is Name; ftUnknown when there is none.
TFieldType FieldTypeFromName(const QString& Name);

//! Types whose values are kept as blobs and read through blob streams.
bool IsBlobFieldType(TFieldType Type);
//! Types whose values are texts (single-byte or wide, fixed or variable, memo or not).
bool IsStringFieldType(TFieldType Type);

enum TFieldKind : int { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };
using TFieldKinds = TSet<TFieldKind>;

enum TDataSetState : int {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsCurValue,
    dsBlockRead,
    dsInternalCalc,
    dsOpening
};
//! The states in which the active record is being changed.
inline bool IsEditMode(TDataSetState State)
{
    return State == dsEdit || State == dsInsert || State == dsSetKey;
}

enum TDataEvent : int {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    dePropertyChange,
    deFieldListChange,
    deFocusControl,
    deParentScroll,
    deConnectChange,
    deReconcileError,
    deDisabledStateChange
};

enum TGetMode : int { gmCurrent, gmNext, gmPrior };
enum TGetResult : int { grOK, grBOF, grEOF, grError };

enum TBookmarkFlag : int { bfCurrent, bfBOF, bfEOF, bfInserted };
//! A bookmark: opaque bytes the dataset hands out and takes back; empty means "none".
using TBookmark = QByteArray;

enum TResyncModeFlag : int { rmExact, rmCenter };
using TResyncMode = TSet<TResyncModeFlag>;

enum TLocateOption : int { loCaseInsensitive, loPartialKey };
using TLocateOptions = TSet<TLocateOption>;

enum TFilterOption : int { foCaseInsensitive, foNoPartialCompare };
using TFilterOptions = TSet<TFilterOption>;

enum TUpdateStatus : int { usUnmodified, usModified, usInserted, usDeleted };
using TUpdateStatusSet = TSet<TUpdateStatus>;

enum TUpdateKind : int { ukModify, ukInsert, ukDelete };
enum TUpdateMode : int { upWhereAll, upWhereChanged, upWhereKeyOnly };

enum TBlobStreamMode : int { bmRead, bmWrite, bmReadWrite };

enum TDataAction : int { daFail, daAbort, daRetry };

enum TProviderFlag : int { pfInUpdate, pfInWhere, pfInKey, pfHidden, pfRefreshOnInsert, pfRefreshOnUpdate };
using TProviderFlags = TSet<TProviderFlag>;

enum TFieldAttribute : int { faHiddenCol, faReadonly, faRequired, faLink, faUnNamed, faFixed };
using TFieldAttributes = TSet<TFieldAttribute>;

enum TIndexOption : int { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression, ixNonMaintained };
using TIndexOptions = TSet<TIndexOption>;

enum TAutoRefreshFlag : int { arNone, arAutoInc, arDefault };

enum TParamType : int { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };
using TParamTypes = TSet<TParamType>;

enum TAlignment : int { taLeftJustify, taRightJustify, taCenter };

} // namespace vorlane
