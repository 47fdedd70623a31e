#pragma once
// TRecordBuffer: one slot of a dataset's record window. The dataset subclass allocates its own
// kind (deriving from this class) in AllocRecordBuffer and frees it in FreeRecordBuffer; the
// dataset only moves the pointers around its window. The base part keeps what every dataset
// needs in a buffer: the bookmark of the record, its bookmark flag and the values of the
// calculated and lookup fields (one per such field, indexed by TField::CalcIndex()).
#include <vector>

#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

class TRecordBuffer
{
public:
    TRecordBuffer() = default;
    TRecordBuffer(const TRecordBuffer&) = delete;
    TRecordBuffer& operator=(const TRecordBuffer&) = delete;
    virtual ~TRecordBuffer() = default;

    TBookmark Bookmark;
    TBookmarkFlag BookmarkFlag = bfCurrent;
    std::vector<Variant> CalcValues;
};

} // namespace vorlane
