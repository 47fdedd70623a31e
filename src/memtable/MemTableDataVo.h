#pragma once
// MemTableDataVo: the in-memory data engine's record store, one include for all of it —
// field structure and field classes, memory records, the records list with its change log,
// listeners, the table data that joins them, and the records view with its order lists,
// indexes, aggregates and memory tree.
#include "memtable/AutoIncrementVo.h"
#include "memtable/MTAggregatesVo.h"
#include "memtable/MTDataFieldVo.h"
#include "memtable/MTDataFieldsVo.h"
#include "memtable/MTDataStructVo.h"
#include "memtable/MTFieldTypesVo.h"
#include "memtable/MTIndexesVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "memtable/MemoryRecordVo.h"
#include "memtable/MemoryTreeListVo.h"
#include "memtable/OrderByListVo.h"
#include "memtable/RecordsListNotificatorVo.h"
#include "memtable/RecordsListVo.h"
#include "memtable/RecordsViewVo.h"
