#pragma once
// The type vocabulary of the record store: the per-class data-type enumerations of the data
// fields, how each dataset field type maps to the variant type its values are stored as, the
// one coercion rule every stored value passes through, and TRecDataValues, the compact array a
// record keeps its values in. Invariant: a column holds only values of its variant type, Null or
// unassigned (a variant column holds anything).
#include <QObject>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

// The enumerations live in a namespace of their own so that the meta-object system knows their
// member names (streams write "StringDataType = fdtWideStringVo"); `using enum` makes the
// members plain vorlane names.
namespace mtenum {
Q_NAMESPACE

enum TStringDataFieldTypesVo : int {
    fdtStringVo,
    fdtFixedCharVo,
    fdtWideStringVo,
    fdtGuidVo,
    fdtFixedWideCharVo,
    fdtOraIntervalVo
};

enum TNumericDataFieldTypesVo : int {
    fdtSmallintVo,
    fdtIntegerVo,
    fdtWordVo,
    fdtFloatVo,
    fdtCurrencyVo,
    fdtBCDVo,
    fdtAutoIncVo,
    fdtLargeintVo,
    fdtFMTBcdVo,
    fdtLongWordVo,
    fdtShortintVo,
    fdtByteVo,
    fdtExtendedVo,
    fdtSingleVo
};

enum TDateTimeDataFieldTypesVo : int { fdtDateVo, fdtTimeVo, fdtDateTimeVo };

enum TInterfaceDataFieldTypesVo : int { fdtInterfaceVo, fdtIDispatchVo };

enum TVariantDataFieldTypesVo : int { fdtVariant, fdtBytes, fdtVarBytes };

enum TSQLTimeStampDataFieldTypesVo : int { fdtTimeStampVo, fdtOraTimeStampVo, fdtTimeStampOffsetVo };

Q_ENUM_NS(TStringDataFieldTypesVo)
Q_ENUM_NS(TNumericDataFieldTypesVo)
Q_ENUM_NS(TDateTimeDataFieldTypesVo)
Q_ENUM_NS(TInterfaceDataFieldTypesVo)
Q_ENUM_NS(TVariantDataFieldTypesVo)
Q_ENUM_NS(TSQLTimeStampDataFieldTypesVo)
} // namespace mtenum

using mtenum::TDateTimeDataFieldTypesVo;
using mtenum::TInterfaceDataFieldTypesVo;
using mtenum::TNumericDataFieldTypesVo;
using mtenum::TSQLTimeStampDataFieldTypesVo;
using mtenum::TStringDataFieldTypesVo;
using mtenum::TVariantDataFieldTypesVo;
using enum mtenum::TStringDataFieldTypesVo;
using enum mtenum::TNumericDataFieldTypesVo;
using enum mtenum::TDateTimeDataFieldTypesVo;
using enum mtenum::TInterfaceDataFieldTypesVo;
using enum mtenum::TVariantDataFieldTypesVo;
using enum mtenum::TSQLTimeStampDataFieldTypesVo;

//! One value per column, in column order: a pointer and a count, no spare room and no header,
//! because a store keeps one of these per record.
//! The values live either in a block of their own or in room lent by the owner (a record lends
//! the space allocated right after it): lent room is never freed here and serves as long as
//! the array does not grow past the size it had when lent; growing moves the values into a
//! block of their own.
class TRecDataValues
{
public:
    using value_type = Variant;
    using size_type = std::size_t;
    using iterator = Variant*;
    using const_iterator = const Variant*;

    TRecDataValues() noexcept : FSize(0), FLent(0) { }
    explicit TRecDataValues(std::size_t Count, const Variant& Fill = Variant());
    TRecDataValues(std::initializer_list<Variant> Values);
    explicit TRecDataValues(const std::vector<Variant>& Values);
    TRecDataValues(const TRecDataValues& Other);
    //! Takes Other's block. Values in lent room are moved instead (into a block of their own
    //! only when they do not fit where this array's values are), so only then can it throw.
    TRecDataValues(TRecDataValues&& Other);
    TRecDataValues& operator=(const TRecDataValues& Other);
    TRecDataValues& operator=(TRecDataValues&& Other);
    ~TRecDataValues();

    std::size_t size() const noexcept { return FSize; }
    bool empty() const noexcept { return FSize == 0; }
    Variant& operator[](std::size_t Index) noexcept { return FItems[Index]; }
    const Variant& operator[](std::size_t Index) const noexcept { return FItems[Index]; }
    Variant* data() noexcept { return FItems; }
    const Variant* data() const noexcept { return FItems; }
    iterator begin() noexcept { return FItems; }
    iterator end() noexcept { return FItems + FSize; }
    const_iterator begin() const noexcept { return FItems; }
    const_iterator end() const noexcept { return FItems + FSize; }

    //! No values; an own block is freed, lent room stays lent.
    void clear() noexcept;
    void resize(std::size_t Count, const Variant& Fill = Variant());
    void assign(std::size_t Count, const Variant& Fill);
    iterator insert(const_iterator Position, const Variant& Value);
    iterator erase(const_iterator Position) noexcept;
    //! A std::vector with copies of the values.
    operator std::vector<Variant>() const { return std::vector<Variant>(begin(), end()); }

    //! Count values Fill in Room, raw space for Count values that outlives this array.
    void LendRoom(Variant* Room, std::size_t Count, const Variant& Fill);
    //! The values live in lent room.
    bool InLentRoom() const noexcept { return FLent != 0; }

private:
    //! Raw space for Count values (nullptr for none).
    static Variant* Allocate(std::size_t Count);
    void DestroyValues() noexcept;
    //! No values and no storage (lent room is let go, not freed).
    void ReleaseStorage() noexcept;
    //! Takes Block, holding Count constructed values, as own storage.
    void Adopt(Variant* Block, std::size_t Count) noexcept;
    //! Count values can be put where the current ones are (the room of an own block after a
    //! shrink is not counted).
    bool FitsInPlace(std::size_t Count) const noexcept { return Count <= FSize; }

    Variant* FItems = nullptr;
    std::uint32_t FSize : 31;
    std::uint32_t FLent : 1;
};
//! The field values handed to a calculation handler (one per column).
using TVariantArrayVo = std::vector<Variant>;

// Platform field type ↔ per-class enumeration. The From… functions answer false for a type the
// class cannot hold.
TFieldType StringDataTypeToFieldType(TStringDataFieldTypesVo Value);
bool FieldTypeToStringDataType(TFieldType Type, TStringDataFieldTypesVo& Value);
TFieldType NumericDataTypeToFieldType(TNumericDataFieldTypesVo Value);
bool FieldTypeToNumericDataType(TFieldType Type, TNumericDataFieldTypesVo& Value);
TFieldType DateTimeDataTypeToFieldType(TDateTimeDataFieldTypesVo Value);
bool FieldTypeToDateTimeDataType(TFieldType Type, TDateTimeDataFieldTypesVo& Value);
TFieldType InterfaceDataTypeToFieldType(TInterfaceDataFieldTypesVo Value);
bool FieldTypeToInterfaceDataType(TFieldType Type, TInterfaceDataFieldTypesVo& Value);
TFieldType VariantDataTypeToFieldType(TVariantDataFieldTypesVo Value);
bool FieldTypeToVariantDataType(TFieldType Type, TVariantDataFieldTypesVo& Value);
TFieldType SQLTimeStampDataTypeToFieldType(TSQLTimeStampDataFieldTypesVo Value);
bool FieldTypeToSQLTimeStampDataType(TFieldType Type, TSQLTimeStampDataFieldTypesVo& Value);

//! The variant type a column of the given field type stores (varVariant: kept as given;
//! varError for the types the store cannot hold, varEmpty for ftObject and later codes).
TVarType FieldTypeToVarType(TFieldType Type);

//! Field types whose values travel in a component stream as a counted run of bytes.
bool IsBinaryStreamFieldType(TFieldType Type);

//! The store's coercion rule: Null stays Null, unassigned stays unassigned, a varVariant column
//! keeps the value, a byte array becomes the string of its bytes in a single-byte string column,
//! anything else goes through the variant cast (whose EVariantError propagates).
Variant CoerceToVarType(const Variant& Value, TVarType VarDataType);

//! A value of type Source is stored as it is in a column of type VarDataType. Inline because
//! every write of a value asks it and it is nearly always true.
inline bool CoercionKeepsValue(TVarType Source, TVarType VarDataType) noexcept
{
    return Source == varNull || Source == varEmpty || VarDataType == varVariant || Source == VarDataType;
}

} // namespace vorlane
