#pragma once
// The vocabulary of saving, loading and copying a memory table: the two stream forms a table is
// saved in, how a load treats the structure and records already there, and the options of a
// copy from another memory table.
#include "platform/core/TSet.h"

namespace vorlane {

class TStream;

//! The binary component stream (it opens with "TPF0") or its text form.
enum TDfmStreamFormatVo : int { dfmBinaryVo, dfmTextVo };

//! lmCopy replaces structure and records, lmAppend keeps the structure and adds records,
//! lmCopyStructureOnly replaces the structure and copies no record.
enum TLoadMode : int { lmCopy, lmAppend, lmCopyStructureOnly };

//! tloUseCachedUpdatesVo: copied records are added as inserts, so cached updates log them;
//! tloDisregardFilterVo: copy the source's records list instead of its visible rows;
//! tloOpenOnLoad: open the target afterwards.
enum TMemTableLoadOptionVo : int { tloUseCachedUpdatesVo, tloDisregardFilterVo, tloOpenOnLoad };
using TMemTableLoadOptionsVo = TSet<TMemTableLoadOptionVo>;

} // namespace vorlane
