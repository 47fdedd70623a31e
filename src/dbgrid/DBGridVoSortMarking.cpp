/*
 * The sort-marker rules; see DBGridVoSortMarking.h.
 */
#include "dbgrid/DBGridVoSortMarking.h"

#include "platform/core/Exceptions.h"

#include <QStringList>

namespace vorlane {

TSortMarkerVo NextSortMarkerVo(TSortMarkerVo Current, TSortMarkerVo FirstState, bool KeepMulti)
{
    // With KeepMulti the cycle has three steps: for a FirstState of smUpVo it runs none, up, down,
    // none. Without it the marker starts at FirstState and then alternates between down and up,
    // never returning to none.
    const TSortMarkerVo other = FirstState == smUpVo ? smDownVo : smUpVo;
    if (Current == smNoneVo)
        return FirstState;
    if (!KeepMulti)
        return Current == smDownVo ? smUpVo : smDownVo;
    return Current == FirstState ? other : smNoneVo;
}

TSortMarkerVo FirstSortMarkerStateVo(TFieldType Type)
{
    // Text types start ascending; everything else, numbers and dates included, starts descending.
    switch (Type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftMemo:
    case ftFmtMemo:
    case ftWideMemo:
    case ftOraClob: return smUpVo;
    default: return smDownVo;
    }
}

bool IsSortComparableFieldTypeVo(TFieldType Type)
{
    // Types not listed count as not comparable, so a new field type stays unsortable until it is
    // added here.
    switch (Type) {
    case ftString:
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftBoolean:
    case ftFloat:
    case ftSingle:
    case ftExtended:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftAutoInc:
    case ftMemo:
    case ftFmtMemo:
    case ftWideMemo:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftADT:
    case ftVariant:
    case ftGuid:
    case ftOraTimeStamp:
    case ftOraInterval:
    case ftTimeStampOffset: return true;
    default: return false;
    }
}

QString SortOrderForSortMarkerVo(TSortMarkerVo Marker)
{
    switch (Marker) {
    case smDownVo: return QStringLiteral(" DESC");
    // Ascending is the default order in SQL, so it needs no suffix.
    case smUpVo: return QString();
    default: throw Exception(QStringLiteral("SortOrder for SortMarker None is not defined."));
    }
}

QString BuildSortOrderTextVo(const QList<TSortMarkedFieldVo>& Fields)
{
    QStringList parts;
    for (const TSortMarkedFieldVo& f : Fields)
        if (!f.FieldName.isEmpty() && f.Marker != smNoneVo)
            parts.append(f.FieldName + SortOrderForSortMarkerVo(f.Marker));
    return parts.join(QLatin1Char(','));
}

} // namespace vorlane
