// VorlaneVCL, TMemoryStreamVo. The reported capacity follows the 8192-byte rule exactly; the
// block behind it is tracked separately (FBlockSize) so that growth can run ahead of it and a
// small shrink keeps the block.
#include "common/VorlaneVCL.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace vorlane {
namespace {

constexpr qint64 kMemoryDelta = 2 * TMemoryStreamVo::FHalfMemoryDelta;

qint64 RoundUpToDelta(qint64 n)
{
    return (n + (kMemoryDelta - 1)) & ~(kMemoryDelta - 1);
}

[[noreturn]] void OutOfMemory()
{
    throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
}

} // namespace

TMemoryStreamVo::~TMemoryStreamVo()
{
    // The base destructor cannot reach Realloc of this class any more.
    Clear();
}

qint64 TMemoryStreamVo::Write(const void* Buffer, qint64 Count)
{
    if (FPosition < 0 || Count <= 0)
        return 0;
    if (Count > std::numeric_limits<qint64>::max() - FPosition)
        OutOfMemory();
    const qint64 end = FPosition + Count;
    if (end > FSize) {
        if (end > Capacity())
            SetCapacity(end);
        if (FPosition > FSize)
            std::memset(FMemory + FSize, 0, size_t(FPosition - FSize));
        FSize = end;
    }
    std::memcpy(FMemory + FPosition, Buffer, size_t(Count));
    FPosition = end;
    return Count;
}

void TMemoryStreamVo::SetSize(qint64 NewSize)
{
    if (NewSize < 0)
        NewSize = 0;
    const qint64 oldPosition = FPosition;
    const qint64 oldSize = FSize;
    SetCapacity(NewSize);
    if (NewSize > oldSize)
        std::memset(FMemory + oldSize, 0, size_t(NewSize - oldSize));
    FSize = NewSize;
    if (oldPosition > NewSize)
        Seek(0, soEnd);
}

char* TMemoryStreamVo::Realloc(qint64& NewCapacity)
{
    if (NewCapacity > 0 && NewCapacity != FSize) {
        if (NewCapacity > std::numeric_limits<qint64>::max() - kMemoryDelta)
            OutOfMemory();
        NewCapacity = RoundUpToDelta(NewCapacity);
    }
    if (NewCapacity == 0) {
        std::free(FMemory);
        FBlockSize = 0;
        return nullptr;
    }
    // Keep the block while it holds the capacity and wastes at most half of itself.
    if (NewCapacity <= FBlockSize && NewCapacity >= FBlockSize / 2)
        return FMemory;
    qint64 block = NewCapacity;
    if (NewCapacity > FBlockSize && FBlockSize <= std::numeric_limits<qint64>::max() / 4)
        block = std::max(NewCapacity, RoundUpToDelta(FBlockSize * 2));
    auto* result = static_cast<char*>(std::realloc(FMemory, size_t(block)));
    if (!result && block != NewCapacity) {
        // The head room may be what does not fit; the exact capacity may still.
        block = NewCapacity;
        result = static_cast<char*>(std::realloc(FMemory, size_t(block)));
    }
    if (!result)
        OutOfMemory();
    FBlockSize = block;
    return result;
}

} // namespace vorlane
