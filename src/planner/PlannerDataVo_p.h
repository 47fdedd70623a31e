#pragma once
/*
 * TPlannerItemIndexVo: the period index of a planner data source, the listed items ordered by
 * start so that a view rebuild or a drag looks only at items that can be visible.
 *
 * Entries (start, end, item) live in blocks of a few hundred, each sorted by start and knowing
 * the latest end among its entries; blocks follow each other in start order. A period query
 * skips every block that starts too late or ends too early, and begins at the first block that
 * can hold an overlapping item (found from the longest duration in the index). Added items wait
 * in a pending list until the next query: a bulk load sorts once, a few additions are inserted
 * one by one.
 *
 * Invariants: every entry's start and end are its item's current times (the source reports each
 * change with the old start); MaxDuration is never below any entry's duration.
 */
#include "platform/core/Colors.h"
#include "platform/core/DateTimeType.h"

#include <functional>
#include <vector>

namespace vorlane {

class TPlannerDataItemVo;

//! Saturation argument of WithHslLightnessVo that keeps the colour's own.
constexpr double KeepSaturationVo = -1;
//! An RGB colour with its HSL saturation and lightness replaced and its hue kept (0 for greys).
TColor WithHslLightnessVo(TColor Color, double Saturation, double Lightness);

class TPlannerItemIndexVo
{
public:
    void Clear();
    void Add(TPlannerDataItemVo* Item);
    //! Start is the start the index knows the item by.
    void Remove(TPlannerDataItemVo* Item, TDateTime Start);
    //! The item's times changed; OldStart is the start before the change.
    void Update(TPlannerDataItemVo* Item, TDateTime OldStart);

    void ForEachOverlapping(TDateTime AStart, TDateTime AEnd,
                            const std::function<void(TPlannerDataItemVo*)>& Proc) const;
    TPlannerDataItemVo* FirstAtOrAfter(TDateTime ATime) const;
    TPlannerDataItemVo* LastBefore(TDateTime ATime) const;
    int Count() const;

private:
    static constexpr std::size_t BlockSize = 512;

    struct Entry
    {
        TDateTime Start;
        TDateTime End;
        TPlannerDataItemVo* Item;
    };
    struct Block
    {
        std::vector<Entry> Entries;
        TDateTime MaxEnd = 0;
        void RecalcMaxEnd();
    };

    static Entry EntryOf(TPlannerDataItemVo* Item);
    void Flush() const;
    void Rebuild() const;
    void InsertEntry(const Entry& E) const;
    //! The first block whose last start is at or after ATime (FBlocks.size() when none).
    std::size_t FirstBlockReaching(TDateTime ATime) const;

    mutable std::vector<Block> FBlocks;
    mutable std::vector<Entry> FPending;
    mutable std::size_t FCount = 0; // entries in blocks
    mutable TDateTime FMaxDuration = 0;
};

} // namespace vorlane
