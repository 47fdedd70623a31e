#pragma once
// TRecordsViewSortKeysVo: the sort keys of a records view, extracted once per record so that
// sorting and placing records compares plain numbers or precomputed locale sort keys instead of
// variants and collator calls.
// Invariants:
//  - there is one key slot per record of the store and slot i belongs to the record at store
//    position i; the owning view inserts, erases and moves slots exactly as the store does;
//  - a slot holds the keys the record had when the view last placed it, so the view can find the
//    record's old row after its values changed;
//  - Compare orders like CompareRecordsByOrderVo on the values the slots were taken from,
//    including the store-position tie-break, so it is a total order; Sort gives that same order.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/LocaleSortKeysVo.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

class TMemoryRecordVo;
class TMTDataStructVo;
class TOrderByList;
class TRecordsListVo;

class TRecordsViewSortKeysVo
{
public:
    //! The key table for Order over Struct's columns; nullptr when some item has no column.
    static std::unique_ptr<TRecordsViewSortKeysVo> Create(const TOrderByList& Order, const TMTDataStructVo& Struct);

    int Count() const { return FCount; }
    //! One slot per record of List, in store order.
    void Rebuild(const TRecordsListVo& List);
    //! A new slot at Pos holding Rec's keys (the slots after it move up by one).
    void InsertSlot(int Pos, const TMemoryRecordVo* Rec);
    void EraseSlot(int Pos);
    //! The slot at From goes to To, as a record moves in the store.
    void MoveSlot(int From, int To);
    //! Takes Rec's current values as the keys of slot Pos.
    void Update(int Pos, const TMemoryRecordVo* Rec);

    //! Slot A against slot B in view order: -1, 0 (only when A == B) or 1.
    int Compare(int A, int B) const;
    //! Sorts distinct store positions into view order.
    void Sort(std::vector<int>& Positions) const;
    //! Every store position, in view order.
    std::vector<int> SortedPositions() const;

private:
    enum TKeyKindVo { kkInt, kkDouble, kkText, kkValue };

    struct TIntKeyVo
    {
        bool Null = true;
        qint64 Value = 0;
    };
    struct TDoubleKeyVo
    {
        bool Null = true;
        double Value = 0;
    };

    //! The keys of one order item, one per slot; only the storage of the item's kind is used.
    struct TKeyColumnVo
    {
        TKeyKindVo Kind = kkValue;
        int Column = -1;
        bool Desc = false;
        //! Texts compare ignoring case (the item's flag, for a type that allows it).
        bool IgnoreCase = false;
        TFieldType DataType = ftUnknown;
        std::vector<TIntKeyVo> Ints;
        std::vector<TDoubleKeyVo> Doubles;
        std::optional<TLocaleSortKeysVo> Texts;
        std::vector<Variant> Values;

        void Resize(int Count);
        void InsertSlot(int Pos);
        void EraseSlot(int Pos);
        void MoveSlot(int From, int To);
        void Set(int Pos, const Variant& Value);
        bool IsNullAt(int Pos) const;
        //! Ascending comparison of two slots, without the direction and the tie-break.
        int CompareAt(int A, int B) const;
        //! A number that orders non-Null slots in view order (descending included); equal heads
        //! are equal values, except for texts, whose heads are only their first key bytes.
        std::uint64_t HeadAt(int Pos) const;
    };

    //! A store position with the head of one order item, sorted as one contiguous array.
    struct TSortEntryVo
    {
        std::uint64_t Head;
        int Pos;
    };

    TRecordsViewSortKeysVo() = default;
    static TKeyKindVo KindForVarType(TVarType Type);
    void SetKeys(int Pos, const TMemoryRecordVo* Rec);
    void FillColumn(TKeyColumnVo& Column, const TRecordsListVo& List);
    //! Every item compares as a strict weak order (std::sort is safe).
    bool IsStrictOrder() const;
    //! Every item has heads (numbers, and texts with byte keys): SortByHeads applies.
    bool HasHeads() const;
    //! Sorts the entries, all equal on the items before Level and in store order, by the items
    //! from Level on; Scratch has room for as many entries.
    void SortByHeads(TSortEntryVo* First, TSortEntryVo* Last, TSortEntryVo* Scratch, std::size_t Level) const;
    //! The same for entries that are not Null on item Level.
    void SortValuesByHeads(TSortEntryVo* First, TSortEntryVo* Last, TSortEntryVo* Scratch, std::size_t Level) const;
    //! The same for entries whose texts on item Level share their key prefix.
    void SortTextTies(TSortEntryVo* First, TSortEntryVo* Last, TSortEntryVo* Scratch, std::size_t Level) const;
    //! Sorts positions given in store order (HasHeads only).
    void SortStoreOrderedByHeads(std::vector<int>& Positions) const;

    std::vector<TKeyColumnVo> FColumns;
    int FCount = 0;
};

} // namespace vorlane
