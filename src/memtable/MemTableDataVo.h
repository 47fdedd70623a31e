#pragma once
// MemTableDataVo: the in-memory data engine's record store, one include for all of it —
// field structure and field classes, memory records, the records list with its change log,
// listeners, and the table data that joins them.
#include "memtable/AutoIncrementVo.h"
#include "memtable/MTDataFieldVo.h"
#include "memtable/MTDataFieldsVo.h"
#include "memtable/MTDataStructVo.h"
#include "memtable/MTFieldTypesVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "memtable/MemoryRecordVo.h"
#include "memtable/RecordsListNotificatorVo.h"
#include "memtable/RecordsListVo.h"
