#pragma once
/*
 * TPageSpoolVo: the recorded pages of a preview document, kept in memory up to a budget and
 * beyond it in a temporary file, from which a page is read back when it is shown or printed.
 * A 20 000-page document thus needs the budget's memory, not the sum of its pages.
 *
 * Invariants: pages keep their order; the bytes in memory never exceed the budget except by the
 * page last appended when it alone is larger, or when the spool file cannot be written (then
 * pages stay in memory rather than being lost); a page read back is cached in a small ring of
 * recently read pages outside the budget.
 */
#include <QByteArray>
#include <deque>
#include <memory>
#include <vector>

class QTemporaryFile;

namespace vorlane {

class TPageSpoolVo
{
public:
    static constexpr qint64 DefaultMemoryBudget = 64LL * 1024 * 1024;

    explicit TPageSpoolVo(qint64 MemoryBudget = DefaultMemoryBudget);
    ~TPageSpoolVo();
    TPageSpoolVo(const TPageSpoolVo&) = delete;
    TPageSpoolVo& operator=(const TPageSpoolVo&) = delete;

    int Count() const { return int(FSlots.size()); }
    void Append(QByteArray Page);
    //! The page's commands; an empty list for a page the spool file no longer gives back.
    QByteArray Page(int Index) const;
    //! Forgets every page and the spool file.
    void Clear();

    qint64 MemoryBudget() const { return FBudget; }
    void SetMemoryBudget(qint64 Value);
    //! Bytes of pages held in memory now, and the most since the last Clear.
    qint64 MemoryBytes() const { return FMemory; }
    qint64 PeakMemoryBytes() const { return FPeak; }
    //! Bytes written to the spool file.
    qint64 SpooledBytes() const { return FSpooled; }

private:
    struct TSlot
    {
        QByteArray Data; // while in memory
        qint64 Offset = -1;
        qint64 Size = 0;
    };

    void SpillOverBudget();
    bool Spill(int Index);

    std::vector<TSlot> FSlots;
    std::deque<int> FResident; // pages in memory, oldest first
    qint64 FBudget;
    qint64 FMemory = 0;
    qint64 FPeak = 0;
    qint64 FSpooled = 0;
    bool FSpoolFailed = false;
    std::unique_ptr<QTemporaryFile> FFile;
    mutable std::deque<std::pair<int, QByteArray>> FReadCache;
};

} // namespace vorlane
