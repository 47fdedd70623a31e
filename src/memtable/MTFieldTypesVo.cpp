// Tables that tie the data fields' enumerations to the dataset field types and to the variant
// types the store keeps. Each table lists the enumeration in declaration order, so an
// enumeration value indexes it directly.
#include "memtable/MTFieldTypesVo.h"

#include <iterator>

namespace vorlane {

namespace {

constexpr TFieldType StringTypes[] = {ftString, ftFixedChar, ftWideString, ftGuid, ftFixedWideChar, ftOraInterval};
constexpr TFieldType NumericTypes[] = {ftSmallint, ftInteger, ftWord,     ftFloat,    ftCurrency,
                                       ftBCD,      ftAutoInc, ftLargeint, ftFMTBcd,   ftLongWord,
                                       ftShortint, ftByte,    ftExtended, ftSingle};
constexpr TFieldType DateTimeTypes[] = {ftDate, ftTime, ftDateTime};
constexpr TFieldType InterfaceTypes[] = {ftInterface, ftIDispatch};
constexpr TFieldType VariantTypes[] = {ftVariant, ftBytes, ftVarBytes};
constexpr TFieldType SQLTimeStampTypes[] = {ftTimeStamp, ftOraTimeStamp, ftTimeStampOffset};

template <typename E, std::size_t N>
TFieldType ToFieldType(const TFieldType (&Table)[N], E Value)
{
    const auto i = static_cast<std::size_t>(Value);
    return i < N ? Table[i] : ftUnknown;
}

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

TFieldType StringDataTypeToFieldType(TStringDataFieldTypesVo Value) { return ToFieldType(StringTypes, Value); }
bool FieldTypeToStringDataType(TFieldType Type, TStringDataFieldTypesVo& Value) { return FromFieldType(StringTypes, Type, Value); }
TFieldType NumericDataTypeToFieldType(TNumericDataFieldTypesVo Value) { return ToFieldType(NumericTypes, Value); }
bool FieldTypeToNumericDataType(TFieldType Type, TNumericDataFieldTypesVo& Value) { return FromFieldType(NumericTypes, Type, Value); }
TFieldType DateTimeDataTypeToFieldType(TDateTimeDataFieldTypesVo Value) { return ToFieldType(DateTimeTypes, Value); }
bool FieldTypeToDateTimeDataType(TFieldType Type, TDateTimeDataFieldTypesVo& Value) { return FromFieldType(DateTimeTypes, Type, Value); }
TFieldType InterfaceDataTypeToFieldType(TInterfaceDataFieldTypesVo Value) { return ToFieldType(InterfaceTypes, Value); }
bool FieldTypeToInterfaceDataType(TFieldType Type, TInterfaceDataFieldTypesVo& Value) { return FromFieldType(InterfaceTypes, Type, Value); }
TFieldType VariantDataTypeToFieldType(TVariantDataFieldTypesVo Value) { return ToFieldType(VariantTypes, Value); }
bool FieldTypeToVariantDataType(TFieldType Type, TVariantDataFieldTypesVo& Value) { return FromFieldType(VariantTypes, Type, Value); }
TFieldType SQLTimeStampDataTypeToFieldType(TSQLTimeStampDataFieldTypesVo Value) { return ToFieldType(SQLTimeStampTypes, Value); }
bool FieldTypeToSQLTimeStampDataType(TFieldType Type, TSQLTimeStampDataFieldTypesVo& Value)
{
    return FromFieldType(SQLTimeStampTypes, Type, Value);
}

TVarType FieldTypeToVarType(TFieldType Type)
{
    switch (Type) {
    case ftSmallint: return varSmallint;
    case ftInteger:
    case ftWord:
    case ftAutoInc: return varInteger;
    case ftBoolean: return varBoolean;
    case ftFloat:
    case ftExtended: return varDouble;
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
    if (source == varNull || source == varEmpty || VarDataType == varVariant || source == VarDataType)
        return Value;
    if (source == varBytes && VarDataType == varString)
        return Variant::FromString(QString::fromLatin1(Value.AsBytes()), varString);
    return Value.ConvertTo(VarDataType);
}

} // namespace vorlane
