// Tables that tie the data fields' enumerations to the dataset field types and to the variant
// types the store keeps. Each table lists the enumeration in declaration order, so an
// enumeration value indexes it directly.
#include "memtable/MTFieldTypesVo.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace vorlane {

// --- TRecDataValues ------------------------------------------------------------------------------

namespace {

// FSize is a 31-bit field that shares its word with FLent, so 0x7FFFFFFF is the largest count it
// can hold; one more would be cut to 0 when stored.
constexpr std::size_t MaxRecDataValues = 0x7FFFFFFF;

} // namespace

// Gives raw memory only: callers must construct the values before FSize counts them, because
// DestroyValues runs a destructor on each counted one. The limit is checked first, so the size
// computation and the later casts to uint32_t work on a count that FSize can hold.
Variant* TRecDataValues::Allocate(std::size_t Count)
{
    if (Count > MaxRecDataValues)
        throw std::length_error("TRecDataValues: too many values");
    return Count == 0 ? nullptr : static_cast<Variant*>(::operator new(Count * sizeof(Variant)));
}

void TRecDataValues::DestroyValues() noexcept
{
    std::destroy_n(FItems, FSize);
    FSize = 0;
}

// Values are destroyed whoever owns the memory; only the delete is skipped for lent room.
// Resetting the pointer and FLent afterwards leaves an empty array in own-storage mode, the state
// Adopt builds on.
void TRecDataValues::ReleaseStorage() noexcept
{
    DestroyValues();
    if (!FLent)
        ::operator delete(FItems);
    FItems = nullptr;
    FLent = 0;
}

// The old storage goes first, so anything Block needs from it must already be copied or moved out.
// The release also resets FLent, which turns an array in lent room into one with its own block.
// Count is passed by value, so callers may compute it from FSize even though the release sets
// FSize to 0.
void TRecDataValues::Adopt(Variant* Block, std::size_t Count) noexcept
{
    ReleaseStorage();
    FItems = Block;
    FSize = std::uint32_t(Count);
}

TRecDataValues::TRecDataValues(std::size_t Count, const Variant& Fill) : FItems(Allocate(Count)), FSize(0), FLent(0)
{
    std::uninitialized_fill_n(FItems, Count, Fill);
    FSize = std::uint32_t(Count);
}

TRecDataValues::TRecDataValues(std::initializer_list<Variant> Values)
    : FItems(Allocate(Values.size())), FSize(0), FLent(0)
{
    std::uninitialized_copy(Values.begin(), Values.end(), FItems);
    FSize = std::uint32_t(Values.size());
}

TRecDataValues::TRecDataValues(const std::vector<Variant>& Values) : FItems(Allocate(Values.size())), FSize(0), FLent(0)
{
    std::uninitialized_copy(Values.begin(), Values.end(), FItems);
    FSize = std::uint32_t(Values.size());
}

// The copy gets a block of its own even when Other lives in lent room, since that room belongs to
// Other's owner.
TRecDataValues::TRecDataValues(const TRecDataValues& Other) : FItems(Allocate(Other.FSize)), FSize(0), FLent(0)
{
    std::uninitialized_copy(Other.begin(), Other.end(), FItems);
    FSize = Other.FSize;
}

// Starts as an empty array with no lent room, a valid target for the move assignment, which then
// takes Other's block or moves its values out of lent room.
TRecDataValues::TRecDataValues(TRecDataValues&& Other) : FSize(0), FLent(0)
{
    *this = std::move(Other);
}

TRecDataValues& TRecDataValues::operator=(const TRecDataValues& Other)
{
    if (this == &Other)
        return *this;
    const std::size_t Count = Other.FSize;
    // When Other has no more values than this array, they are overwritten in place: 5 values
    // taking 3 assigns the first three and destroys two, without allocating. FSize changes last
    // because end() still has to mark the old tail.
    if (FitsInPlace(Count)) {
        std::copy(Other.begin(), Other.end(), FItems);
        std::destroy(FItems + Count, end());
        FSize = std::uint32_t(Count);
        return *this;
    }
    Variant* Block = Allocate(Count);
    std::uninitialized_copy(Other.begin(), Other.end(), Block);
    Adopt(Block, Count);
    return *this;
}

TRecDataValues& TRecDataValues::operator=(TRecDataValues&& Other)
{
    if (this == &Other)
        return *this;
    const std::size_t Count = Other.FSize;
    // Lent room is kept in use while the values fit; an own block changes hands.
    if (FitsInPlace(Count) && (FLent || Other.FLent)) {
        std::move(Other.begin(), Other.end(), FItems);
        std::destroy(FItems + Count, end());
        FSize = std::uint32_t(Count);
        Other.clear();
        return *this;
    }
    // An own block changes hands whole. Other is left with a null pointer and size 0, so its
    // destructor neither frees the block nor destroys the values now counted here.
    if (!Other.FLent) {
        Adopt(std::exchange(Other.FItems, nullptr), Count);
        Other.FSize = 0;
        return *this;
    }
    // Out of lent room into more than this array holds: the one case that allocates.
    Variant* Block = Allocate(Count);
    std::uninitialized_move(Other.begin(), Other.end(), Block);
    // Moved-from values still need their destructors. Other keeps its lent room, now without
    // values.
    Other.DestroyValues();
    Adopt(Block, Count);
    return *this;
}

TRecDataValues::~TRecDataValues()
{
    DestroyValues();
    if (!FLent)
        ::operator delete(FItems);
}

void TRecDataValues::clear() noexcept
{
    DestroyValues();
    if (!FLent) {
        ::operator delete(FItems);
        FItems = nullptr;
    }
}

// Shrinking destroys the tail but keeps the storage. Growing from 3 to 5 constructs the new values
// at indexes 3 and 4 before the old three are moved, because Fill may refer to one of the old
// values.
void TRecDataValues::resize(std::size_t Count, const Variant& Fill)
{
    if (FitsInPlace(Count)) {
        std::destroy(FItems + Count, end());
        FSize = std::uint32_t(Count);
        return;
    }
    Variant* Block = Allocate(Count);
    std::uninitialized_fill(Block + FSize, Block + Count, Fill);
    std::uninitialized_move(begin(), end(), Block);
    Adopt(Block, Count);
}

void TRecDataValues::assign(std::size_t Count, const Variant& Fill)
{
    // The temporary is fully built from Fill before the old values are released, so Fill may be
    // one of them. The in-place path below keeps the same rule by destroying the tail only after
    // the fill.
    if (!FitsInPlace(Count)) {
        *this = TRecDataValues(Count, Fill);
        return;
    }
    std::fill_n(FItems, Count, Fill);
    std::destroy(FItems + Count, end());
    FSize = std::uint32_t(Count);
}

// Each insert moves the array to a new block one value larger, also out of lent room, so earlier
// iterators are invalid afterwards and the returned one replaces them. Inserting at index 1 of [a,
// b, c] puts the new value in slot 1, a in slot 0, and b and c in slots 2 and 3.
TRecDataValues::iterator TRecDataValues::insert(const_iterator Position, const Variant& Value)
{
    const std::size_t Index = std::size_t(Position - begin());
    Variant* Block = Allocate(std::size_t(FSize) + 1);
    // The new value first: it may be one of the values about to move.
    new (Block + Index) Variant(Value);
    std::uninitialized_move(begin(), begin() + Index, Block);
    std::uninitialized_move(begin() + Index, end(), Block + Index + 1);
    Adopt(Block, std::size_t(FSize) + 1);
    return FItems + Index;
}

// Position must point at an existing value, not at end(). The later values shift down by one and
// the moved-from last slot is destroyed, so erasing index 1 of [a, b, c] leaves [a, c]. No storage
// is freed, and lent room stays in use.
TRecDataValues::iterator TRecDataValues::erase(const_iterator Position) noexcept
{
    const std::size_t Index = std::size_t(Position - begin());
    std::move(begin() + Index + 1, end(), begin() + Index);
    std::destroy_at(FItems + FSize - 1);
    FSize = FSize - 1;
    return FItems + Index;
}

// Fill must not be one of the current values, since they are destroyed before it is copied. FLent
// is set before the fill so that Room is at no point treated as an own block.
void TRecDataValues::LendRoom(Variant* Room, std::size_t Count, const Variant& Fill)
{
    ReleaseStorage();
    FItems = Room;
    FLent = 1;
    std::uninitialized_fill_n(FItems, Count, Fill);
    FSize = std::uint32_t(Count);
}

namespace {

constexpr TFieldType StringTypes[] = {ftString, ftFixedChar, ftWideString, ftGuid, ftFixedWideChar, ftOraInterval};
constexpr TFieldType NumericTypes[] = {ftSmallint, ftInteger, ftWord,     ftFloat,    ftCurrency, ftBCD,      ftAutoInc,
                                       ftLargeint, ftFMTBcd,  ftLongWord, ftShortint, ftByte,     ftExtended, ftSingle};
constexpr TFieldType DateTimeTypes[] = {ftDate, ftTime, ftDateTime};
constexpr TFieldType InterfaceTypes[] = {ftInterface, ftIDispatch};
constexpr TFieldType VariantTypes[] = {ftVariant, ftBytes, ftVarBytes};
constexpr TFieldType SQLTimeStampTypes[] = {ftTimeStamp, ftOraTimeStamp, ftTimeStampOffset};

// A value outside the table gives ftUnknown; a negative one becomes huge as size_t and fails the
// same bound check. For example, fdtLargeintVo is 7 and NumericTypes[7] is ftLargeint.
template <typename E, std::size_t N>
TFieldType ToFieldType(const TFieldType (&Table)[N], E Value)
{
    const auto i = static_cast<std::size_t>(Value);
    return i < N ? Table[i] : ftUnknown;
}

// The reverse lookup, by linear search. Value is left untouched when the answer is false, so
// callers must test the result before using it. ftDateTime is found at index 2 of DateTimeTypes,
// which is fdtDateTimeVo.
template <typename E, std::size_t N>
bool FromFieldType(const TFieldType (&Table)[N], TFieldType Type, E& Value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (Table[i] == Type) {
            Value = static_cast<E>(i);
            return true;
        }
    return false;
}

} // namespace

TFieldType StringDataTypeToFieldType(TStringDataFieldTypesVo Value)
{
    return ToFieldType(StringTypes, Value);
}
bool FieldTypeToStringDataType(TFieldType Type, TStringDataFieldTypesVo& Value)
{
    return FromFieldType(StringTypes, Type, Value);
}
TFieldType NumericDataTypeToFieldType(TNumericDataFieldTypesVo Value)
{
    return ToFieldType(NumericTypes, Value);
}
bool FieldTypeToNumericDataType(TFieldType Type, TNumericDataFieldTypesVo& Value)
{
    return FromFieldType(NumericTypes, Type, Value);
}
TFieldType DateTimeDataTypeToFieldType(TDateTimeDataFieldTypesVo Value)
{
    return ToFieldType(DateTimeTypes, Value);
}
bool FieldTypeToDateTimeDataType(TFieldType Type, TDateTimeDataFieldTypesVo& Value)
{
    return FromFieldType(DateTimeTypes, Type, Value);
}
TFieldType InterfaceDataTypeToFieldType(TInterfaceDataFieldTypesVo Value)
{
    return ToFieldType(InterfaceTypes, Value);
}
bool FieldTypeToInterfaceDataType(TFieldType Type, TInterfaceDataFieldTypesVo& Value)
{
    return FromFieldType(InterfaceTypes, Type, Value);
}
TFieldType VariantDataTypeToFieldType(TVariantDataFieldTypesVo Value)
{
    return ToFieldType(VariantTypes, Value);
}
bool FieldTypeToVariantDataType(TFieldType Type, TVariantDataFieldTypesVo& Value)
{
    return FromFieldType(VariantTypes, Type, Value);
}
TFieldType SQLTimeStampDataTypeToFieldType(TSQLTimeStampDataFieldTypesVo Value)
{
    return ToFieldType(SQLTimeStampTypes, Value);
}
bool FieldTypeToSQLTimeStampDataType(TFieldType Type, TSQLTimeStampDataFieldTypesVo& Value)
{
    return FromFieldType(SQLTimeStampTypes, Type, Value);
}

TVarType FieldTypeToVarType(TFieldType Type)
{
    switch (Type) {
    case ftSmallint: return varSmallint;
    // A Word reaches 65535, which a signed 16-bit varSmallint cannot hold, so it is stored in the
    // wider varInteger.
    case ftInteger:
    case ftWord:
    case ftAutoInc: return varInteger;
    case ftBoolean: return varBoolean;
    case ftFloat:
    case ftExtended: return varDouble;
    // Both are kept as the fixed-point currency type with its four decimals; ftFMTBcd keeps a
    // variant type of its own.
    case ftCurrency:
    case ftBCD: return varCurrency;
    case ftDate:
    case ftTime:
    case ftDateTime: return varDate;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob: return varBytes;
    case ftWideString: return varUString;
    case ftFixedWideChar:
    case ftWideMemo: return varOleStr;
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftOraClob:
    case ftGuid:
    case ftOraInterval: return varString;
    case ftLargeint: return varInt64;
    case ftLongWord: return varLongWord;
    case ftShortint: return varShortInt;
    case ftByte: return varByte;
    case ftSingle: return varSingle;
    case ftVariant: return varVariant;
    case ftInterface: return varUnknown;
    case ftIDispatch: return varDispatch;
    case ftTimeStamp:
    case ftOraTimeStamp: return varSQLTimeStamp;
    case ftTimeStampOffset: return varSQLTimeStampOffset;
    case ftFMTBcd: return varFMTBcd;
    case ftUnknown: return varUnknown;
    case ftCursor:
    case ftADT:
    case ftArray:
    case ftReference:
    case ftDataSet:
    case ftConnection:
    case ftParams:
    case ftStream: return varError;
    case ftObject: break;
    }
    return varEmpty;
}

bool IsBinaryStreamFieldType(TFieldType Type)
{
    switch (Type) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftCursor:
    case ftADT:
    case ftArray:
    case ftReference:
    case ftDataSet: return true;
    default: return false;
    }
}

Variant CoerceToVarType(const Variant& Value, TVarType VarDataType)
{
    const TVarType source = Value.VarType();
    if (CoercionKeepsValue(source, VarDataType))
        return Value;
    // Latin-1 maps each byte to the character with the same code, so byte 0xE9 becomes U+00E9 and
    // toLatin1 gives the same byte back.
    if (source == varBytes && VarDataType == varString)
        return Variant::FromString(QString::fromLatin1(Value.AsBytes()), varString);
    return Value.ConvertTo(VarDataType);
}

} // namespace vorlane
