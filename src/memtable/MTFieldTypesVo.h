#pragma once
// The type vocabulary of the record store: the per-class data-type enumerations of the data
// fields, how each dataset field type maps to the variant type its values are stored as, and the
// one coercion rule every stored value passes through. Invariant: a column holds only values of
// its variant type, Null or unassigned (a variant column holds anything).
#include <QObject>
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

using mtenum::TStringDataFieldTypesVo;
using mtenum::TNumericDataFieldTypesVo;
using mtenum::TDateTimeDataFieldTypesVo;
using mtenum::TInterfaceDataFieldTypesVo;
using mtenum::TVariantDataFieldTypesVo;
using mtenum::TSQLTimeStampDataFieldTypesVo;
using enum mtenum::TStringDataFieldTypesVo;
using enum mtenum::TNumericDataFieldTypesVo;
using enum mtenum::TDateTimeDataFieldTypesVo;
using enum mtenum::TInterfaceDataFieldTypesVo;
using enum mtenum::TVariantDataFieldTypesVo;
using enum mtenum::TSQLTimeStampDataFieldTypesVo;

//! One value per column, in column order.
using TRecDataValues = std::vector<Variant>;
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

} // namespace vorlane
