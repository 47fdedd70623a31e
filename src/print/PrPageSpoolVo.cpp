/*
 * Recorded pages in memory and in the spool file; see PrPageSpoolVo.h.
 */
#include "print/PrPageSpoolVo.h"

#include <QDir>
#include <QTemporaryFile>
#include <QtDebug>
#include <algorithm>

namespace vorlane {
namespace {

// Keeps each page in a slot that holds its bytes while Offset is -1 and afterwards only its place
// in the file. Append and SetMemoryBudget both end in the spill loop, which moves the oldest
// resident pages out first. Page serves both kinds of slot and caches what it reads from the file.
constexpr std::size_t ReadCacheSize = 6;

} // namespace

TPageSpoolVo::TPageSpoolVo(qint64 MemoryBudget) : FBudget(std::max<qint64>(0, MemoryBudget)) { }

TPageSpoolVo::~TPageSpoolVo() = default;

void TPageSpoolVo::Append(QByteArray Page)
{
    TSlot slot;
    slot.Size = Page.size();
    slot.Data = std::move(Page);
    FSlots.push_back(std::move(slot));
    FResident.push_back(int(FSlots.size() - 1));
    FMemory += FSlots.back().Size;
    // Taken before spilling, so the peak can pass the budget: with a budget of 100 and 90 held,
    // appending 30 records 120.
    FPeak = std::max(FPeak, FMemory);
    SpillOverBudget();
}

void TPageSpoolVo::SetMemoryBudget(qint64 Value)
{
    FBudget = std::max<qint64>(0, Value);
    SpillOverBudget();
}

void TPageSpoolVo::SpillOverBudget()
{
    while (FMemory > FBudget && !FResident.empty() && !FSpoolFailed) {
        if (!Spill(FResident.front()))
            return;
        // Removed only after a successful spill, so a page that could not be written stays listed
        // as resident.
        FResident.pop_front();
    }
}

bool TPageSpoolVo::Spill(int Index)
{
    if (!FFile) {
        FFile = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/vorlane-preview-XXXXXX.spool"));
        if (!FFile->open()) {
            qWarning("The preview cannot open its spool file (%s); pages stay in memory",
                     qPrintable(FFile->errorString()));
            FSpoolFailed = true;
            return false;
        }
    }
    TSlot& slot = FSlots[std::size_t(Index)];
    const qint64 offset = FFile->size();
    // The seek is needed because Page moves the position of the same file. On failure the slot is
    // untouched, and Page still finds its data in memory.
    if (!FFile->seek(offset) || FFile->write(slot.Data) != slot.Size) {
        qWarning("The preview cannot write its spool file (%s); pages stay in memory",
                 qPrintable(FFile->errorString()));
        FSpoolFailed = true;
        return false;
    }
    slot.Offset = offset;
    FMemory -= slot.Size;
    FSpooled += slot.Size;
    slot.Data = QByteArray();
    return true;
}

QByteArray TPageSpoolVo::Page(int Index) const
{
    if (Index < 0 || Index >= Count())
        return {};
    const TSlot& slot = FSlots[std::size_t(Index)];
    if (slot.Offset < 0)
        return slot.Data;
    for (const auto& [i, data] : FReadCache)
        if (i == Index)
            return data;
    QByteArray data;
    if (FFile && FFile->seek(slot.Offset))
        data = FFile->read(slot.Size);
    // A short read is not cached, so a later call tries the file again.
    if (data.size() != slot.Size)
        return {};
    FReadCache.emplace_back(Index, data);
    if (FReadCache.size() > ReadCacheSize)
        FReadCache.pop_front();
    return data;
}

void TPageSpoolVo::Clear()
{
    FSlots.clear();
    FResident.clear();
    FReadCache.clear();
    FFile.reset();
    FMemory = 0;
    FPeak = 0;
    FSpooled = 0;
    // Lets the next document try a new spool file.
    FSpoolFailed = false;
}

} // namespace vorlane
