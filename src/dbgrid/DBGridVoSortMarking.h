#pragma once
/*
 * The sort-marker rules of the data grid, free of widgets: the click cycle of a title's marker,
 * the first state a field type starts with, which field types can be sorted by, and the order
 * text ("Name,Price DESC") that sort-marked fields make for a dataset.
 */
#include "dbgrid/DBGridVoTypes.h"
#include "platform/db/DB.h"

#include <QList>
#include <QString>

namespace vorlane {

//! The marker after a click. Without KeepMulti: none → FirstState, then down ↔ up. With
//! KeepMulti (Ctrl held): none → FirstState → the other state → none.
TSortMarkerVo NextSortMarkerVo(TSortMarkerVo Current, TSortMarkerVo FirstState, bool KeepMulti);

//! Ascending (smUpVo) for string and memo fields, descending (smDownVo) for the others.
TSortMarkerVo FirstSortMarkerStateVo(TFieldType Type);

//! Whether values of the type can be compared for sorting (strings, numbers, booleans, dates
//! and times, memos, GUIDs, variants, …; not blobs, graphics, datasets or references).
bool IsSortComparableFieldTypeVo(TFieldType Type);

//! " DESC" for smDownVo, "" for smUpVo; raises "SortOrder for SortMarker None is not defined."
//! for smNoneVo.
QString SortOrderForSortMarkerVo(TSortMarkerVo Marker);

//! One sort-marked field in sort order.
struct TSortMarkedFieldVo
{
    QString FieldName;
    TSortMarkerVo Marker = smNoneVo;
};

//! The field names joined by ",", each followed by " DESC" when descending; fields without a
//! name or a marker are left out.
QString BuildSortOrderTextVo(const QList<TSortMarkedFieldVo>& Fields);

} // namespace vorlane
