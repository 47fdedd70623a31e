// TRecordsViewSortKeysVo: key extraction per column kind, slot maintenance and sorting.
// Sorting works on one contiguous array of (head, position) entries, one order item at a time:
// Nulls of the item are set apart (they tie on it), the rest is sorted by the item's head, and
// each run of equal heads goes on to the next item, or, for texts, first to the rest of the key.
// The entries start in store order and every step keeps equal entries in their order, so the
// store position breaks the last ties: the result is the one total order Compare gives.
#include "memtable/RecordsViewSortKeysVo.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <type_traits>
#include <utility>

#include "common/VorlaneVCLCore.h"
#include "memtable/MTDataStructVo.h"
#include "memtable/MemoryRecordVo.h"
#include "memtable/OrderByListVo.h"
#include "memtable/RecordsListVo.h"

namespace vorlane {

namespace {

int CompareInts(qint64 A, qint64 B)
{
    return A < B ? -1 : (A > B ? 1 : 0);
}

// A total order on doubles: NaN sorts after every number and equals NaN.
int CompareDoubles(double A, double B)
{
    if (A < B)
        return -1;
    if (B < A)
        return 1;
    if (A == B)
        return 0;
    return int(std::isnan(A)) - int(std::isnan(B));
}

template <typename Key>
int CompareNullable(const Key& A, const Key& B)
{
    if (A.Null || B.Null)
        return int(B.Null) - int(A.Null);
    if constexpr (std::is_same_v<decltype(A.Value), double>)
        return CompareDoubles(A.Value, B.Value);
    else
        return CompareInts(A.Value, B.Value);
}

int Sign(int Value)
{
    return Value < 0 ? -1 : (Value > 0 ? 1 : 0);
}

// Order-preserving maps to unsigned numbers: equal values (by CompareInts / CompareDoubles) get
// equal heads, smaller values smaller heads.
std::uint64_t IntHead(qint64 Value)
{
    return std::uint64_t(Value) ^ (std::uint64_t(1) << 63);
}

std::uint64_t DoubleHead(double Value)
{
    if (std::isnan(Value))
        return ~std::uint64_t(0);
    const std::uint64_t Bits = std::bit_cast<std::uint64_t>(Value == 0 ? 0.0 : Value);
    const std::uint64_t SignBit = std::uint64_t(1) << 63;
    return (Bits & SignBit) ? ~Bits : Bits | SignBit;
}

//! Moves the entries for which Keep holds to the front, both parts keeping their order; Scratch
//! has room for all of them. Returns the end of the front part.
template <typename Entry, typename Pred>
Entry* StablePartition(Entry* First, Entry* Last, Entry* Scratch, Pred&& Keep)
{
    Entry* Out = First;
    Entry* Rest = Scratch;
    for (Entry* E = First; E != Last; ++E)
        *(Keep(*E) ? Out++ : Rest++) = *E;
    std::copy(Scratch, Rest, Out);
    return Out;
}

//! Sorts entries by Head, equal heads keeping their order. Large ranges go through a radix sort
//! over the bytes in which their heads differ; Scratch has room for all of them.
template <typename Entry>
void SortByHead(Entry* First, Entry* Last, Entry* Scratch)
{
    const std::size_t Count = std::size_t(Last - First);
    if (Count < 256) {
        // Positions are distinct and ascending: ordering by them keeps equal heads in order.
        std::sort(First, Last,
                  [](const Entry& X, const Entry& Y) { return X.Head != Y.Head ? X.Head < Y.Head : X.Pos < Y.Pos; });
        return;
    }
    std::uint64_t Common = ~std::uint64_t(0);
    std::uint64_t Any = 0;
    for (Entry* E = First; E != Last; ++E) {
        Common &= E->Head;
        Any |= E->Head;
    }
    const std::uint64_t Varying = Common ^ Any;
    std::vector<std::size_t> Counts(8 * 256);
    for (Entry* E = First; E != Last; ++E)
        for (int Byte = 0; Byte < 8; ++Byte)
            ++Counts[std::size_t(Byte) * 256 + ((E->Head >> (8 * Byte)) & 0xFF)];
    Entry* From = First;
    Entry* To = Scratch;
    for (int Byte = 0; Byte < 8; ++Byte) {
        if (((Varying >> (8 * Byte)) & 0xFF) == 0)
            continue;
        std::size_t* Bucket = Counts.data() + std::size_t(Byte) * 256;
        std::size_t Offset = 0;
        for (int b = 0; b < 256; ++b)
            Offset += std::exchange(Bucket[b], Offset);
        for (Entry* E = From; E != From + Count; ++E)
            To[Bucket[(E->Head >> (8 * Byte)) & 0xFF]++] = *E;
        std::swap(From, To);
    }
    if (From != First)
        std::copy(From, From + Count, First);
}

//! The end of the run of entries from First on whose heads equal First's.
template <typename Entry, typename Same>
Entry* RunEnd(Entry* First, Entry* Last, Same&& IsSame)
{
    Entry* End = First + 1;
    while (End != Last && IsSame(*First, *End))
        ++End;
    return End;
}

} // namespace

// --- Building ------------------------------------------------------------------------------------

TRecordsViewSortKeysVo::TKeyKindVo TRecordsViewSortKeysVo::KindForVarType(TVarType Type)
{
    switch (Type) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varBoolean:
    case varCurrency: return kkInt;
    case varSingle:
    case varDouble:
    case varDate: return kkDouble;
    case varUString:
    case varString:
    case varOleStr: return kkText;
    default: return kkValue;
    }
}

std::unique_ptr<TRecordsViewSortKeysVo> TRecordsViewSortKeysVo::Create(const TOrderByList& Order,
                                                                       const TMTDataStructVo& Struct)
{
    std::unique_ptr<TRecordsViewSortKeysVo> Keys(new TRecordsViewSortKeysVo());
    for (const TOrderByItemVo* Item : Order) {
        if (Item->MTFieldIndex < 0 || Item->MTFieldIndex >= Struct.Count())
            return nullptr;
        TKeyColumnVo Column;
        Column.Column = Item->MTFieldIndex;
        Column.Kind = KindForVarType(Struct.DataFields(Item->MTFieldIndex)->VarDataType());
        Column.Desc = Item->Desc;
        Column.DataType = Item->DataType;
        Column.IgnoreCase = Item->CaseIns && OrderTypeIgnoresCaseVo(Item->DataType);
        if (Column.Kind == kkText)
            Column.Texts.emplace(Column.IgnoreCase);
        Keys->FColumns.push_back(std::move(Column));
    }
    return Keys;
}

// --- One item's keys -------------------------------------------------------------------------------

void TRecordsViewSortKeysVo::TKeyColumnVo::Resize(int Count)
{
    const std::size_t Size = std::size_t(Count);
    switch (Kind) {
    case kkInt: Ints.assign(Size, TIntKeyVo()); break;
    case kkDouble: Doubles.assign(Size, TDoubleKeyVo()); break;
    case kkText:
        Texts->Assign(
            Count, [](int, QString&) { return std::optional<QStringView>(); }, 1);
        break;
    case kkValue: Values.assign(Size, Variant()); break;
    }
}

void TRecordsViewSortKeysVo::TKeyColumnVo::InsertSlot(int Pos)
{
    switch (Kind) {
    case kkInt: Ints.emplace(Ints.begin() + Pos); break;
    case kkDouble: Doubles.emplace(Doubles.begin() + Pos); break;
    case kkText: Texts->Insert(Pos); break;
    case kkValue: Values.emplace(Values.begin() + Pos); break;
    }
}

void TRecordsViewSortKeysVo::TKeyColumnVo::EraseSlot(int Pos)
{
    switch (Kind) {
    case kkInt: Ints.erase(Ints.begin() + Pos); break;
    case kkDouble: Doubles.erase(Doubles.begin() + Pos); break;
    case kkText: Texts->Erase(Pos); break;
    case kkValue: Values.erase(Values.begin() + Pos); break;
    }
}

void TRecordsViewSortKeysVo::TKeyColumnVo::MoveSlot(int From, int To)
{
    auto Rotate = [From, To](auto& Keys) {
        auto First = Keys.begin();
        if (From < To)
            std::rotate(First + From, First + From + 1, First + To + 1);
        else
            std::rotate(First + To, First + From, First + From + 1);
    };
    switch (Kind) {
    case kkInt: Rotate(Ints); break;
    case kkDouble: Rotate(Doubles); break;
    case kkText: Texts->Move(From, To); break;
    case kkValue: Rotate(Values); break;
    }
}

void TRecordsViewSortKeysVo::TKeyColumnVo::Set(int Pos, const Variant& Value)
{
    const std::size_t At = std::size_t(Pos);
    const bool Null = Value.IsNullOrEmpty();
    switch (Kind) {
    case kkInt: {
        TIntKeyVo& Key = Ints[At];
        Key.Null = Null;
        if (Null)
            Key.Value = 0;
        else if (Value.IsBoolean())
            Key.Value = Value.AsBoolean() ? 1 : 0;
        else if (Value.VarType() == varCurrency)
            Key.Value = Value.AsCurrency().Raw();
        else
            Key.Value = Value.AsInt64();
        break;
    }
    case kkDouble:
        Doubles[At].Null = Null;
        Doubles[At].Value = Null ? 0 : Value.AsDouble();
        break;
    case kkText:
        if (Null)
            Texts->Set(Pos, std::nullopt);
        else if (Value.IsStr())
            Texts->Set(Pos, Value.StringView());
        else
            Texts->Set(Pos, QStringView(Value.AsString()));
        break;
    case kkValue: Values[At] = Value; break;
    }
}

bool TRecordsViewSortKeysVo::TKeyColumnVo::IsNullAt(int Pos) const
{
    const std::size_t At = std::size_t(Pos);
    switch (Kind) {
    case kkInt: return Ints[At].Null;
    case kkDouble: return Doubles[At].Null;
    case kkText: return Texts->IsNull(Pos);
    case kkValue: return Values[At].IsNullOrEmpty();
    }
    return false;
}

int TRecordsViewSortKeysVo::TKeyColumnVo::CompareAt(int A, int B) const
{
    const std::size_t I = std::size_t(A);
    const std::size_t J = std::size_t(B);
    switch (Kind) {
    case kkInt: return CompareNullable(Ints[I], Ints[J]);
    case kkDouble: return CompareNullable(Doubles[I], Doubles[J]);
    case kkText: return Texts->Compare(A, B);
    case kkValue: return CompareOrderValuesVo(Values[I], Values[J], IgnoreCase, DataType);
    }
    return 0;
}

std::uint64_t TRecordsViewSortKeysVo::TKeyColumnVo::HeadAt(int Pos) const
{
    std::uint64_t Head = 0;
    switch (Kind) {
    case kkInt: Head = IntHead(Ints[std::size_t(Pos)].Value); break;
    case kkDouble: Head = DoubleHead(Doubles[std::size_t(Pos)].Value); break;
    case kkText: Head = Texts->Prefix(Pos); break;
    case kkValue: break;
    }
    return Desc ? ~Head : Head;
}

// --- Slots ---------------------------------------------------------------------------------------

namespace {

const Variant& ValueAt(const TMemoryRecordVo* Rec, int Column)
{
    static const Variant NullValue = Variant::Null();
    const TRecDataValues& Data = Rec->Data();
    return std::size_t(Column) < Data.size() ? Data[std::size_t(Column)] : NullValue;
}

} // namespace

void TRecordsViewSortKeysVo::SetKeys(int Pos, const TMemoryRecordVo* Rec)
{
    for (TKeyColumnVo& Column : FColumns)
        Column.Set(Pos, ValueAt(Rec, Column.Column));
}

void TRecordsViewSortKeysVo::Rebuild(const TRecordsListVo& List)
{
    FCount = List.Count();
    try {
        for (TKeyColumnVo& Column : FColumns)
            FillColumn(Column, List);
    } catch (...) {
        // A value that has no key leaves every slot Null, so slots and records still match.
        for (TKeyColumnVo& Column : FColumns)
            Column.Resize(FCount);
        throw;
    }
}

void TRecordsViewSortKeysVo::FillColumn(TKeyColumnVo& Column, const TRecordsListVo& List)
{
    if (Column.Kind != kkText) {
        Column.Resize(FCount);
        for (int i = 0; i < FCount; ++i)
            Column.Set(i, ValueAt(List.Rec(i), Column.Column));
        return;
    }
    // Locale keys are the costly part; they may be built on several threads, reading the
    // records only.
    const int Field = Column.Column;
    Column.Texts->Assign(FCount, [&List, Field](int i, QString& Scratch) -> std::optional<QStringView> {
        const Variant& Value = ValueAt(List.Rec(i), Field);
        if (Value.IsNullOrEmpty())
            return std::nullopt;
        if (Value.IsStr())
            return Value.StringView();
        Scratch = Value.AsString();
        return QStringView(Scratch);
    });
}

void TRecordsViewSortKeysVo::InsertSlot(int Pos, const TMemoryRecordVo* Rec)
{
    for (TKeyColumnVo& Column : FColumns)
        Column.InsertSlot(Pos);
    ++FCount;
    SetKeys(Pos, Rec);
}

void TRecordsViewSortKeysVo::EraseSlot(int Pos)
{
    for (TKeyColumnVo& Column : FColumns)
        Column.EraseSlot(Pos);
    --FCount;
}

void TRecordsViewSortKeysVo::MoveSlot(int From, int To)
{
    if (From == To)
        return;
    for (TKeyColumnVo& Column : FColumns)
        Column.MoveSlot(From, To);
}

void TRecordsViewSortKeysVo::Update(int Pos, const TMemoryRecordVo* Rec)
{
    SetKeys(Pos, Rec);
}

// --- Comparing -----------------------------------------------------------------------------------

int TRecordsViewSortKeysVo::Compare(int A, int B) const
{
    for (const TKeyColumnVo& Column : FColumns) {
        const int Result = Column.CompareAt(A, B);
        if (Result != 0)
            return Column.Desc ? -Result : Result;
    }
    return Sign(A - B);
}

bool TRecordsViewSortKeysVo::IsStrictOrder() const
{
    return std::none_of(FColumns.begin(), FColumns.end(), [](const TKeyColumnVo& C) { return C.Kind == kkValue; });
}

bool TRecordsViewSortKeysVo::HasHeads() const
{
    return std::all_of(FColumns.begin(), FColumns.end(), [](const TKeyColumnVo& C) {
        return C.Kind == kkInt || C.Kind == kkDouble || (C.Kind == kkText && C.Texts->HasPrefixes());
    });
}

// --- Sorting -------------------------------------------------------------------------------------

void TRecordsViewSortKeysVo::SortByHeads(TSortEntryVo* First, TSortEntryVo* Last, TSortEntryVo* Scratch,
                                         std::size_t Level) const
{
    if (Last - First < 2 || Level == FColumns.size())
        return; // in store order already
    // Nulls tie on this item and come first ascending, last descending.
    const TKeyColumnVo& Column = FColumns[Level];
    auto GoesFirst = [&Column](const TSortEntryVo& E) { return Column.IsNullAt(E.Pos) != Column.Desc; };
    TSortEntryVo* Middle = StablePartition(First, Last, Scratch, GoesFirst);
    if (Column.Desc) {
        SortValuesByHeads(First, Middle, Scratch, Level);
        SortByHeads(Middle, Last, Scratch, Level + 1);
    } else {
        SortByHeads(First, Middle, Scratch, Level + 1);
        SortValuesByHeads(Middle, Last, Scratch, Level);
    }
}

void TRecordsViewSortKeysVo::SortValuesByHeads(TSortEntryVo* First, TSortEntryVo* Last, TSortEntryVo* Scratch,
                                               std::size_t Level) const
{
    if (Last - First < 2)
        return;
    const TKeyColumnVo& Column = FColumns[Level];
    for (TSortEntryVo* E = First; E != Last; ++E)
        E->Head = Column.HeadAt(E->Pos);
    SortByHead(First, Last, Scratch);
    if (Column.Kind != kkText && Level + 1 == FColumns.size())
        return; // equal heads are equal values here, left in store order
    auto SameHead = [](const TSortEntryVo& X, const TSortEntryVo& Y) { return X.Head == Y.Head; };
    for (TSortEntryVo* Run = First; Run != Last;) {
        TSortEntryVo* End = RunEnd(Run, Last, SameHead);
        if (End - Run > 1) {
            if (Column.Kind == kkText)
                SortTextTies(Run, End, Scratch, Level);
            else
                SortByHeads(Run, End, Scratch, Level + 1);
        }
        Run = End;
    }
}

void TRecordsViewSortKeysVo::SortTextTies(TSortEntryVo* First, TSortEntryVo* Last, TSortEntryVo* Scratch,
                                          std::size_t Level) const
{
    // The entries share their first key bytes; the rest of the key orders them.
    const TKeyColumnVo& Column = FColumns[Level];
    const TLocaleSortKeysVo& Texts = *Column.Texts;
    auto Rest = [&Texts, &Column](const TSortEntryVo& X, const TSortEntryVo& Y) {
        const int Result = Texts.CompareAfterPrefix(X.Pos, Y.Pos);
        return Column.Desc ? -Result : Result;
    };
    std::sort(First, Last, [&Rest](const TSortEntryVo& X, const TSortEntryVo& Y) {
        const int Result = Rest(X, Y);
        return Result != 0 ? Result < 0 : X.Pos < Y.Pos;
    });
    if (Level + 1 == FColumns.size())
        return;
    auto SameKey = [&Rest](const TSortEntryVo& X, const TSortEntryVo& Y) { return Rest(X, Y) == 0; };
    for (TSortEntryVo* Run = First; Run != Last;) {
        TSortEntryVo* End = RunEnd(Run, Last, SameKey);
        SortByHeads(Run, End, Scratch, Level + 1);
        Run = End;
    }
}

void TRecordsViewSortKeysVo::SortStoreOrderedByHeads(std::vector<int>& Positions) const
{
    std::vector<TSortEntryVo> Entries(Positions.size());
    for (std::size_t i = 0; i < Positions.size(); ++i)
        Entries[i] = {0, Positions[i]};
    std::vector<TSortEntryVo> Scratch(Entries.size());
    SortByHeads(Entries.data(), Entries.data() + Entries.size(), Scratch.data(), 0);
    for (std::size_t i = 0; i < Entries.size(); ++i)
        Positions[i] = Entries[i].Pos;
}

void TRecordsViewSortKeysVo::Sort(std::vector<int>& Positions) const
{
    if (Positions.size() < 2)
        return;
    if (HasHeads()) {
        // The entries start in store order, and every step keeps equal entries in it.
        std::sort(Positions.begin(), Positions.end());
        SortStoreOrderedByHeads(Positions);
        return;
    }
    if (IsStrictOrder()) {
        std::sort(Positions.begin(), Positions.end(), [this](int A, int B) { return Compare(A, B) < 0; });
        return;
    }
    QuickSortVo(Positions, 0, int(Positions.size()) - 1, [this](int A, int B) { return Compare(A, B); });
}

std::vector<int> TRecordsViewSortKeysVo::SortedPositions() const
{
    std::vector<int> Positions(static_cast<std::size_t>(FCount));
    std::iota(Positions.begin(), Positions.end(), 0);
    if (HasHeads() && Positions.size() > 1)
        SortStoreOrderedByHeads(Positions);
    else
        Sort(Positions);
    return Positions;
}

} // namespace vorlane
