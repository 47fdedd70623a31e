// TRecordsViewSortKeysVo: key extraction per column kind, slot maintenance and sorting.
#include "memtable/RecordsViewSortKeysVo.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "common/VorlaneVCL.h"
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

std::unique_ptr<TRecordsViewSortKeysVo> TRecordsViewSortKeysVo::Create(const TOrderByList& Order, const TMTDataStructVo& Struct)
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
        Keys->FColumns.push_back(std::move(Column));
    }
    return Keys;
}

template <typename F>
void TRecordsViewSortKeysVo::TKeyColumnVo::Apply(F&& Func)
{
    switch (Kind) {
    case kkInt: Func(Ints); break;
    case kkDouble: Func(Doubles); break;
    case kkText: Func(Texts); break;
    case kkValue: Func(Values); break;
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
            Texts[At].reset();
        else
            Texts[At] = LocaleSortKeyVo(Value.AsString(), IgnoreCase);
        break;
    case kkValue: Values[At] = Value; break;
    }
}

int TRecordsViewSortKeysVo::TKeyColumnVo::CompareAt(int A, int B) const
{
    const std::size_t I = std::size_t(A);
    const std::size_t J = std::size_t(B);
    switch (Kind) {
    case kkInt: return CompareNullable(Ints[I], Ints[J]);
    case kkDouble: return CompareNullable(Doubles[I], Doubles[J]);
    case kkText: {
        const TTextKeyVo& X = Texts[I];
        const TTextKeyVo& Y = Texts[J];
        if (!X || !Y)
            return int(bool(X)) - int(bool(Y));
        return CompareSortKeysVo(*X, *Y);
    }
    case kkValue: return CompareOrderValuesVo(Values[I], Values[J], IgnoreCase, DataType);
    }
    return 0;
}

// --- Slots ---------------------------------------------------------------------------------------

void TRecordsViewSortKeysVo::SetKeys(int Pos, const TMemoryRecordVo* Rec)
{
    const TRecDataValues& Data = Rec->Data();
    static const Variant NullValue = Variant::Null();
    for (TKeyColumnVo& Column : FColumns) {
        const std::size_t At = std::size_t(Column.Column);
        Column.Set(Pos, At < Data.size() ? Data[At] : NullValue);
    }
}

void TRecordsViewSortKeysVo::Rebuild(const TRecordsListVo& List)
{
    FCount = List.Count();
    for (TKeyColumnVo& Column : FColumns)
        Column.Apply([this](auto& Keys) {
            Keys.clear();
            Keys.resize(std::size_t(FCount));
        });
    for (int i = 0; i < FCount; ++i)
        SetKeys(i, List.Rec(i));
}

void TRecordsViewSortKeysVo::InsertSlot(int Pos, const TMemoryRecordVo* Rec)
{
    for (TKeyColumnVo& Column : FColumns)
        Column.Apply([Pos](auto& Keys) { Keys.emplace(Keys.begin() + Pos); });
    ++FCount;
    SetKeys(Pos, Rec);
}

void TRecordsViewSortKeysVo::EraseSlot(int Pos)
{
    for (TKeyColumnVo& Column : FColumns)
        Column.Apply([Pos](auto& Keys) { Keys.erase(Keys.begin() + Pos); });
    --FCount;
}

void TRecordsViewSortKeysVo::MoveSlot(int From, int To)
{
    if (From == To)
        return;
    for (TKeyColumnVo& Column : FColumns)
        Column.Apply([From, To](auto& Keys) {
            auto First = Keys.begin();
            if (From < To)
                std::rotate(First + From, First + From + 1, First + To + 1);
            else
                std::rotate(First + To, First + From, First + From + 1);
        });
}

void TRecordsViewSortKeysVo::Update(int Pos, const TMemoryRecordVo* Rec)
{
    SetKeys(Pos, Rec);
}

// --- Comparing and sorting ---------------------------------------------------------------------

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

template <typename Key>
void TRecordsViewSortKeysVo::SortSingleNumeric(std::vector<int>& Positions, const std::vector<Key>& Keys, bool Desc) const
{
    // Values and positions side by side, so the sort touches one contiguous array; Null keys
    // only need their store order.
    struct TEntry
    {
        decltype(Key::Value) Value;
        int Pos;
    };
    std::vector<TEntry> Entries;
    std::vector<int> Nulls;
    Entries.reserve(Positions.size());
    for (int Pos : Positions) {
        const Key& K = Keys[std::size_t(Pos)];
        if (K.Null)
            Nulls.push_back(Pos);
        else
            Entries.push_back({K.Value, Pos});
    }
    std::sort(Nulls.begin(), Nulls.end());
    std::sort(Entries.begin(), Entries.end(), [Desc](const TEntry& X, const TEntry& Y) {
        int Result;
        if constexpr (std::is_same_v<decltype(X.Value), double>)
            Result = CompareDoubles(X.Value, Y.Value);
        else
            Result = CompareInts(X.Value, Y.Value);
        if (Result != 0)
            return Desc ? Result > 0 : Result < 0;
        return X.Pos < Y.Pos;
    });
    auto Out = Positions.begin();
    if (!Desc)
        Out = std::copy(Nulls.begin(), Nulls.end(), Out);
    for (const TEntry& E : Entries)
        *Out++ = E.Pos;
    if (Desc)
        std::copy(Nulls.begin(), Nulls.end(), Out);
}

void TRecordsViewSortKeysVo::Sort(std::vector<int>& Positions) const
{
    if (Positions.size() < 2)
        return;
    if (FColumns.size() == 1 && FColumns[0].Kind == kkInt)
        return SortSingleNumeric(Positions, FColumns[0].Ints, FColumns[0].Desc);
    if (FColumns.size() == 1 && FColumns[0].Kind == kkDouble)
        return SortSingleNumeric(Positions, FColumns[0].Doubles, FColumns[0].Desc);
    if (IsStrictOrder()) {
        std::sort(Positions.begin(), Positions.end(), [this](int A, int B) { return Compare(A, B) < 0; });
        return;
    }
    QuickSortVo(Positions, 0, int(Positions.size()) - 1, [this](int A, int B) { return Compare(A, B); });
}

} // namespace vorlane
