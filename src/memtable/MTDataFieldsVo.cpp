// The nine data field classes: their type properties, defaults and the class-specific parts of
// copying to and from data fields and live dataset fields.
#include "memtable/MTDataFieldsVo.h"

#include <cmath>

#include "memtable/MTDataStructVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyInfo.h"
#include "platform/core/SysUtils.h"
#include "platform/db/FieldTypes.h"

namespace vorlane {

namespace {

// Streams name the store's classes; the dataset layer's enumerations that its fields publish
// get their member names here unless the dataset layer registered them already.
void RegisterEnumNamesIfMissing()
{
    // The lookup is by the enumeration's type, so a registration made earlier by the dataset layer
    // is kept and not replaced.
    if (!FindEnumTypeInfo(QMetaType::fromType<TAlignment>()))
        RegisterEnumType<TAlignment>(QStringLiteral("TAlignment"), {"taLeftJustify", "taRightJustify", "taCenter"});
    if (!FindEnumTypeInfo(QMetaType::fromType<TFieldType>())) {
        QStringList Names;
        // The names are collected by ordinal, so Names[i] belongs to TFieldType(i). This relies on
        // the enumeration running from 0 to FieldTypeCount - 1 without gaps.
        for (int i = 0; i < FieldTypeCount; ++i)
            Names.append(FieldTypeName(TFieldType(i)));
        RegisterEnumTypeInfo(QMetaType::fromType<TFieldType>(), QStringLiteral("TFieldType"), Names);
    }
}

// The constant exists for its initialiser, which runs during static initialisation. The classes
// are thus registered without a setup call from the program.
const bool ClassesRegistered = [] {
    RegisterClasses<TMTStringDataFieldVo, TMTNumericDataFieldVo, TMTDateTimeDataFieldVo, TMTBlobDataFieldVo,
                    TMTBooleanDataFieldVo, TMTInterfaceDataFieldVo, TMTVariantDataFieldVo, TMTRefObjectFieldVo,
                    TMTSQLTimeStampDataFieldVo, TMTDataStructVo, TRecordsListVo, TMemTableDataVo>();
    RegisterEnumNamesIfMissing();
    return true;
}();

//! Changes a type property and refreshes the cached variant type.
template <typename T>
bool ChangeType(T& Field, T Value)
{
    // Only the property itself is stored here. True tells the caller that it still has to refresh
    // VarDataType and signal the change; False means there is nothing to do.
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}

} // namespace

// --- String ------------------------------------------------------------------------------------

TMTStringDataFieldVo::TMTStringDataFieldVo(QObject* AOwner) : TMTDataFieldVo(AOwner)
{
    // Inside this constructor DefaultSize resolves to this class's version, which the base
    // constructor could not reach.
    SetSizeValue(DefaultSize());
    // The base constructor cached the variant type for ftUnknown; from here on DataType answers
    // for this class, so the cache is filled again. The other constructors below do the same.
    RefreshVarDataType();
}

void TMTStringDataFieldVo::SetStringDataType(TStringDataFieldTypesVo Value)
{
    if (!ChangeType(FStringDataType, Value))
        return;
    // The cache is refreshed before any signal goes out, so whoever reacts to the change finds the
    // type and its variant type in agreement.
    RefreshVarDataType();
    // A GUID written with braces takes 38 characters: 32 hexadecimal digits, 4 hyphens and 2
    // braces. Any size set before is replaced.
    if (Value == fdtGuidVo)
        SetSizeValue(38);
    Changed();
}

void TMTStringDataFieldVo::AssignDataType(TFieldType FieldType)
{
    TStringDataFieldTypesVo Value;
    // Value has no initial value and is usable only after a successful conversion.
    // DataTypeAssignError does not return, so a refused type leaves the field as it was.
    if (!FieldTypeToStringDataType(FieldType, Value))
        DataTypeAssignError();
    SetStringDataType(Value);
    // SetStringDataType returns early when the type is already the current one; this call
    // refreshes the cache in that case as well.
    RefreshVarDataType();
}

void TMTStringDataFieldVo::AssignField(const TMTDataFieldVo* Source)
{
    TMTDataFieldVo::AssignField(Source);
    if (const auto* Other = qobject_cast<const TMTStringDataFieldVo*>(Source)) {
        // The type is stored directly and not through SetStringDataType, which would replace the
        // size just copied with 38 when the type changes to fdtGuidVo. That is also why the
        // refresh has to be called by hand.
        FStringDataType = Other->FStringDataType;
        RefreshVarDataType();
        SetFixedChar(Other->FFixedChar);
        SetTransliterate(Other->FTransliterate);
    }
}

void TMTStringDataFieldVo::AssignProps(TField* Field)
{
    TMTDataFieldVo::AssignProps(Field);
    // Only the fixed-length flag is taken from the live field. The string type is not read here;
    // it is set through AssignDataType.
    if (const auto* StringField = qobject_cast<TStringField*>(Field))
        SetFixedChar(StringField->FixedChar());
}

void TMTStringDataFieldVo::AssignPropsTo(TField* Field) const
{
    TMTDataFieldVo::AssignPropsTo(Field);
    if (auto* StringField = qobject_cast<TStringField*>(Field))
        StringField->SetFixedChar(FFixedChar);
}

// --- Numeric -----------------------------------------------------------------------------------

TMTNumericDataFieldVo::TMTNumericDataFieldVo(QObject* AOwner) : TMTDataFieldVo(AOwner)
{
    // The base member starts as taLeftJustify, so numbers have to set their own alignment.
    SetAlignment(taRightJustify);
    RefreshVarDataType();
}

int TMTNumericDataFieldVo::DefaultSize() const
{
    // For the BCD kinds the size is the number of decimals, 4 unless set otherwise; the other
    // kinds have none.
    return IsBcdKind() ? 4 : 0;
}

int TMTNumericDataFieldVo::DefaultWidth() const
{
    if (FNumericDataType == fdtLargeintVo)
        return 15;
    // A BCD column is one character wider than its precision: 18 digits give a width of 19. With
    // no precision set, it falls through to the general width of 10.
    if (IsBcdKind() && FPrecision > 0)
        return FPrecision + 1;
    return 10;
}

void TMTNumericDataFieldVo::SetNumericDataType(TNumericDataFieldTypesVo Value)
{
    if (!ChangeType(FNumericDataType, Value))
        return;
    RefreshVarDataType();
    // CanDinaSize is asked after the new kind is stored, so it answers for that kind. A change to
    // a BCD kind with Size 0 gets 4 decimals, while a size of 2 set earlier is kept.
    if (CanDinaSize() && Size() == 0)
        SetSizeValue(DefaultSize());
    Changed();
}

void TMTNumericDataFieldVo::AssignDataType(TFieldType FieldType)
{
    TNumericDataFieldTypesVo Value;
    if (!FieldTypeToNumericDataType(FieldType, Value))
        DataTypeAssignError();
    SetNumericDataType(Value);
    RefreshVarDataType();
}

void TMTNumericDataFieldVo::AssignField(const TMTDataFieldVo* Source)
{
    if (const auto* Other = qobject_cast<const TMTNumericDataFieldVo*>(Source)) {
        // The kind first, so that the size is meaningful when the common part copies it.
        FNumericDataType = Other->FNumericDataType;
        // The kind was stored without its setter, so no default size came in between, and the
        // cached variant type must be brought up to date here.
        RefreshVarDataType();
        TMTDataFieldVo::AssignField(Source);
        SetDisplayFormat(Other->FDisplayFormat);
        SetEditFormat(Other->FEditFormat);
        SetCurrency(Other->FCurrency);
        SetMaxValue(Other->FMaxValue);
        SetMinValue(Other->FMinValue);
        SetPrecision(Other->FPrecision);
        // The source's scale has the last word on the size, whatever the common part did with it.
        SetSizeValue(Other->Scale());
        return;
    }
    // A source of another class has only the common properties to give; the numeric kind of this
    // field stays as it is.
    TMTDataFieldVo::AssignField(Source);
}

void TMTNumericDataFieldVo::AssignProps(TField* Field)
{
    TMTDataFieldVo::AssignProps(Field);
    // The formats belong to the common numeric base class and are read for every numeric field;
    // the chain below then picks the one concrete class for limits, currency and precision.
    if (const auto* Numeric = qobject_cast<TNumericField*>(Field)) {
        SetDisplayFormat(Numeric->DisplayFormat());
        SetEditFormat(Numeric->EditFormat());
    }
    if (const auto* Integer = qobject_cast<TIntegerField*>(Field)) {
        // Large integers are integer fields here too.
        SetMaxValue(double(Integer->MaxValue()));
        SetMinValue(double(Integer->MinValue()));
    } else if (const auto* Float = qobject_cast<TFloatField*>(Field)) {
        SetCurrency(Float->IsCurrency());
        SetMaxValue(Float->MaxValue());
        SetMinValue(Float->MinValue());
        SetPrecision(Float->Precision());
    } else if (const auto* Bcd = qobject_cast<TBCDField*>(Field)) {
        // BCD fields hand over no limits, so the minimum and maximum here keep their values. Their
        // size is the number of decimals and is stored without asking CanDinaSize.
        SetCurrency(Bcd->IsCurrency());
        SetPrecision(Bcd->Precision());
        SetSizeValue(Bcd->Size());
    } else if (const auto* FmtBcd = qobject_cast<TFMTBCDField*>(Field)) {
        SetCurrency(FmtBcd->IsCurrency());
        SetPrecision(FmtBcd->Precision());
        SetSizeValue(FmtBcd->Size());
    }
}

void TMTNumericDataFieldVo::AssignPropsTo(TField* Field) const
{
    // The base part already writes the size where it applies, so the BCD branches below set just
    // currency and precision.
    TMTDataFieldVo::AssignPropsTo(Field);
    if (auto* Numeric = qobject_cast<TNumericField*>(Field)) {
        Numeric->SetDisplayFormat(FDisplayFormat);
        Numeric->SetEditFormat(FEditFormat);
    }
    if (auto* Integer = qobject_cast<TIntegerField*>(Field)) {
        // The limits are converted to whole numbers for an integer field, and the cast drops any
        // fraction: 99.9 becomes 99.
        Integer->SetMaxValue(qint64(FMaxValue));
        Integer->SetMinValue(qint64(FMinValue));
    } else if (auto* Float = qobject_cast<TFloatField*>(Field)) {
        Float->SetCurrency(FCurrency);
        Float->SetMaxValue(FMaxValue);
        Float->SetMinValue(FMinValue);
        Float->SetPrecision(FPrecision);
    } else if (auto* Bcd = qobject_cast<TBCDField*>(Field)) {
        Bcd->SetCurrency(FCurrency);
        Bcd->SetPrecision(FPrecision);
    } else if (auto* FmtBcd = qobject_cast<TFMTBCDField*>(Field)) {
        FmtBcd->SetCurrency(FCurrency);
        FmtBcd->SetPrecision(FPrecision);
    }
}

// --- Date-time ---------------------------------------------------------------------------------

TMTDateTimeDataFieldVo::TMTDateTimeDataFieldVo(QObject* AOwner) : TMTDataFieldVo(AOwner)
{
    RefreshVarDataType();
}

void TMTDateTimeDataFieldVo::SetDateTimeDataType(TDateTimeDataFieldTypesVo Value)
{
    if (!ChangeType(FDateTimeDataType, Value))
        return;
    // The refresh must come before the signal, as a listener may read VarDataType at once.
    RefreshVarDataType();
    Changed();
}

void TMTDateTimeDataFieldVo::AssignDataType(TFieldType FieldType)
{
    TDateTimeDataFieldTypesVo Value;
    if (!FieldTypeToDateTimeDataType(FieldType, Value))
        DataTypeAssignError();
    SetDateTimeDataType(Value);
}

void TMTDateTimeDataFieldVo::AssignField(const TMTDataFieldVo* Source)
{
    TMTDataFieldVo::AssignField(Source);
    if (const auto* Other = qobject_cast<const TMTDateTimeDataFieldVo*>(Source)) {
        // The setter can be used after the common part here, because changing the date-time type
        // touches none of the properties already copied.
        SetDateTimeDataType(Other->FDateTimeDataType);
        SetDisplayFormat(Other->FDisplayFormat);
    }
}

void TMTDateTimeDataFieldVo::AssignProps(TField* Field)
{
    TMTDataFieldVo::AssignProps(Field);
    // The cast gives nullptr for a live field of another class; the common properties are then all
    // that is taken.
    if (const auto* DateTime = qobject_cast<TDateTimeField*>(Field))
        SetDisplayFormat(DateTime->DisplayFormat());
}

void TMTDateTimeDataFieldVo::AssignPropsTo(TField* Field) const
{
    TMTDataFieldVo::AssignPropsTo(Field);
    if (auto* DateTime = qobject_cast<TDateTimeField*>(Field))
        DateTime->SetDisplayFormat(FDisplayFormat);
}

// --- Blob --------------------------------------------------------------------------------------

TMTBlobDataFieldVo::TMTBlobDataFieldVo(QObject* AOwner) : TMTDataFieldVo(AOwner)
{
    RefreshVarDataType();
}

void TMTBlobDataFieldVo::SetBlobType(TFieldType Value)
{
    // This type property is itself a platform field type, so unlike the other classes it needs no
    // enumeration of its own and no conversion.
    if (!ChangeType(FBlobType, Value))
        return;
    RefreshVarDataType();
    Changed();
}

void TMTBlobDataFieldVo::AssignDataType(TFieldType FieldType)
{
    if (FieldType >= ftBlob && FieldType <= ftWideMemo)
        SetBlobType(FieldType);
}

void TMTBlobDataFieldVo::AssignField(const TMTDataFieldVo* Source)
{
    TMTDataFieldVo::AssignField(Source);
    if (const auto* Other = qobject_cast<const TMTBlobDataFieldVo*>(Source)) {
        // These class-specific properties are copied only from another blob column; any other
        // source stops at the common part.
        SetBlobType(Other->FBlobType);
        SetGraphicHeader(Other->FGraphicHeader);
        SetTransliterate(Other->FTransliterate);
    }
}

void TMTBlobDataFieldVo::AssignProps(TField* Field)
{
    TMTDataFieldVo::AssignProps(Field);
    if (const auto* Blob = qobject_cast<TBlobField*>(Field)) {
        // The blob type comes along with the other properties, whereas the string and numeric
        // classes leave their type alone when copying from a live field.
        AssignDataType(Blob->BlobType());
        SetGraphicHeader(Blob->GraphicHeader());
    }
}

void TMTBlobDataFieldVo::AssignPropsTo(TField* Field) const
{
    TMTDataFieldVo::AssignPropsTo(Field);
    if (auto* Blob = qobject_cast<TBlobField*>(Field)) {
        // The live field gets the exact blob type, since one field class can stand for several of
        // them.
        Blob->SetBlobType(FBlobType);
        Blob->SetGraphicHeader(FGraphicHeader);
    }
}

// --- Boolean -----------------------------------------------------------------------------------

TMTBooleanDataFieldVo::TMTBooleanDataFieldVo(QObject* AOwner) : TMTDataFieldVo(AOwner)
{
    RefreshVarDataType();
}

int TMTBooleanDataFieldVo::DefaultWidth() const
{
    // The width fits the longer of the two texts: with "True" and "False" it is 5.
    return int(qMax(BoolToStr(true, true).size(), BoolToStr(false, true).size()));
}

void TMTBooleanDataFieldVo::AssignDataType(TFieldType FieldType)
{
    // The class holds a single type, so there is no property to store; the call merely confirms
    // that the type fits.
    if (FieldType != ftBoolean)
        DataTypeAssignError();
    RefreshVarDataType();
}

void TMTBooleanDataFieldVo::AssignField(const TMTDataFieldVo* Source)
{
    TMTDataFieldVo::AssignField(Source);
    if (const auto* Other = qobject_cast<const TMTBooleanDataFieldVo*>(Source))
        SetDisplayValues(Other->FDisplayValues);
}

void TMTBooleanDataFieldVo::AssignProps(TField* Field)
{
    TMTDataFieldVo::AssignProps(Field);
    if (const auto* Boolean = qobject_cast<TBooleanField*>(Field))
        SetDisplayValues(Boolean->DisplayValues());
}

void TMTBooleanDataFieldVo::AssignPropsTo(TField* Field) const
{
    TMTDataFieldVo::AssignPropsTo(Field);
    // An empty text means that none was set, and the live field then keeps its own display values.
    if (auto* Boolean = qobject_cast<TBooleanField*>(Field); Boolean && !FDisplayValues.isEmpty())
        Boolean->SetDisplayValues(FDisplayValues);
}

// --- Interface ---------------------------------------------------------------------------------

TMTInterfaceDataFieldVo::TMTInterfaceDataFieldVo(QObject* AOwner) : TMTDataFieldVo(AOwner)
{
    RefreshVarDataType();
}

void TMTInterfaceDataFieldVo::SetInterfaceDataType(TInterfaceDataFieldTypesVo Value)
{
    if (!ChangeType(FInterfaceDataType, Value))
        return;
    RefreshVarDataType();
    Changed();
}

void TMTInterfaceDataFieldVo::AssignDataType(TFieldType FieldType)
{
    TInterfaceDataFieldTypesVo Value;
    // The conversion is tried before anything is changed, so a type this class cannot hold raises
    // and leaves the current type in place.
    if (!FieldTypeToInterfaceDataType(FieldType, Value))
        DataTypeAssignError();
    SetInterfaceDataType(Value);
}

// --- Variant -----------------------------------------------------------------------------------

TMTVariantDataFieldVo::TMTVariantDataFieldVo(QObject* AOwner) : TMTDataFieldVo(AOwner)
{
    RefreshVarDataType();
}

void TMTVariantDataFieldVo::SetVariantDataType(TVariantDataFieldTypesVo Value)
{
    if (!ChangeType(FVariantDataType, Value))
        return;
    RefreshVarDataType();
    // Streams leave the default size out, so a byte kind must start with it.
    if (CanDinaSize() && Size() == 0)
        SetSizeValue(DefaultSize());
    Changed();
}

void TMTVariantDataFieldVo::AssignDataType(TFieldType FieldType)
{
    TVariantDataFieldTypesVo Value;
    if (!FieldTypeToVariantDataType(FieldType, Value))
        DataTypeAssignError();
    SetVariantDataType(Value);
}

// --- Reference object --------------------------------------------------------------------------

TMTRefObjectFieldVo::TMTRefObjectFieldVo(QObject* AOwner) : TMTDataFieldVo(AOwner)
{
    RefreshVarDataType();
}

void TMTRefObjectFieldVo::AssignDataType(TFieldType FieldType)
{
    // ftUnknown is the one type accepted, matching DataFieldClassForFieldType, which chooses this
    // class for it.
    if (FieldType != ftUnknown)
        DataTypeAssignError();
    RefreshVarDataType();
}

// --- SQL time stamp ----------------------------------------------------------------------------

TMTSQLTimeStampDataFieldVo::TMTSQLTimeStampDataFieldVo(QObject* AOwner) : TMTDataFieldVo(AOwner)
{
    RefreshVarDataType();
}

void TMTSQLTimeStampDataFieldVo::SetSQLTimeStampDataFieldType(TSQLTimeStampDataFieldTypesVo Value)
{
    if (!ChangeType(FSQLTimeStampDataFieldType, Value))
        return;
    RefreshVarDataType();
    Changed();
}

void TMTSQLTimeStampDataFieldVo::AssignDataType(TFieldType FieldType)
{
    TSQLTimeStampDataFieldTypesVo Value;
    // On failure the error is raised before Value is read, so the setter below gets a converted
    // type or is not reached.
    if (!FieldTypeToSQLTimeStampDataType(FieldType, Value))
        DataTypeAssignError();
    SetSQLTimeStampDataFieldType(Value);
}

void TMTSQLTimeStampDataFieldVo::AssignField(const TMTDataFieldVo* Source)
{
    TMTDataFieldVo::AssignField(Source);
    if (const auto* Other = qobject_cast<const TMTSQLTimeStampDataFieldVo*>(Source)) {
        // The type goes through its setter, which refreshes the cached variant type, so no
        // separate refresh is needed in this method.
        SetSQLTimeStampDataFieldType(Other->FSQLTimeStampDataFieldType);
        SetDisplayFormat(Other->FDisplayFormat);
    }
}

void TMTSQLTimeStampDataFieldVo::AssignProps(TField* Field)
{
    TMTDataFieldVo::AssignProps(Field);
    if (const auto* Stamp = qobject_cast<TSQLTimeStampField*>(Field))
        SetDisplayFormat(Stamp->DisplayFormat());
}

void TMTSQLTimeStampDataFieldVo::AssignPropsTo(TField* Field) const
{
    TMTDataFieldVo::AssignPropsTo(Field);
    // The display format is written only when the live field really is a time stamp field; other
    // fields receive just the common properties.
    if (auto* Stamp = qobject_cast<TSQLTimeStampField*>(Field))
        Stamp->SetDisplayFormat(FDisplayFormat);
}

} // namespace vorlane
