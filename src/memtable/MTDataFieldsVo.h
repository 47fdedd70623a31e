#pragma once
// The nine data field classes of the record store, one per family of dataset field types.
// Each adds its data-type property (an enumeration of the types it can hold) and the display
// properties of its family; DataType, VarDataType, CanDinaSize and DefaultWidth follow from it.
#include <QString>

#include "memtable/MTDataFieldVo.h"

namespace vorlane {

// Published by every data field class (the base publishes only FieldName and Calculated).
#define VORLANE_MTDATAFIELD_COMMON_PROPERTIES                                                                          \
    Q_PROPERTY(vorlane::TAlignment Alignment READ Alignment WRITE SetAlignment)                                        \
    Q_CLASSINFO("Alignment", "stored IsAlignmentStored")                                                               \
    Q_PROPERTY(QString DefaultExpression READ DefaultExpression WRITE SetDefaultExpression)                            \
    Q_PROPERTY(QString DisplayLabel READ DisplayLabel WRITE SetDisplayLabel)                                           \
    Q_PROPERTY(int DisplayWidth READ DisplayWidth WRITE SetDisplayWidth)                                               \
    Q_CLASSINFO("DisplayWidth", "stored IsDisplayWidthStored")                                                         \
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)                                                       \
    Q_PROPERTY(bool Required READ Required WRITE SetRequired)                                                          \
    Q_CLASSINFO("Required", "default False")                                                                           \
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)                                                             \
    Q_CLASSINFO("Visible", "default True")

// Text columns, including GUIDs kept as text. The kind, the size and two string flags are added to
// the common properties. The declared default of 20 for Size is the one for ordinary strings;
// DefaultSize gives the value that fits the current kind.
class TMTStringDataFieldVo : public TMTDataFieldVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::mtenum::TStringDataFieldTypesVo StringDataType READ StringDataType WRITE SetStringDataType)
    Q_CLASSINFO("StringDataType", "default fdtStringVo")
    Q_PROPERTY(bool FixedChar READ FixedChar WRITE SetFixedChar)
    Q_CLASSINFO("FixedChar", "default False")
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_CLASSINFO("Size", "default 20")
    Q_PROPERTY(bool Transliterate READ Transliterate WRITE SetTransliterate)
    Q_CLASSINFO("Transliterate", "default False")
    VORLANE_MTDATAFIELD_COMMON_PROPERTIES

public:
    // Invokable so that CreateFieldLike can make a column of the same class through the
    // meta-object. That call passes one QObject pointer, so the constructor has to keep accepting
    // exactly that argument.
    Q_INVOKABLE explicit TMTStringDataFieldVo(QObject* AOwner = nullptr);

    TStringDataFieldTypesVo StringDataType() const { return FStringDataType; }
    //! fdtGuidVo also sets Size to 38.
    void SetStringDataType(TStringDataFieldTypesVo Value);
    bool FixedChar() const { return FFixedChar; }
    void SetFixedChar(bool Value) { ChangeProp(FFixedChar, Value); }
    bool Transliterate() const { return FTransliterate; }
    void SetTransliterate(bool Value) { ChangeProp(FTransliterate, Value); }

    // A GUID in braces takes 38 characters: 32 hexadecimal digits, 4 hyphens and 2 braces.
    int DefaultSize() const override { return FStringDataType == fdtGuidVo ? 38 : 20; }
    // Computed from the kind at each call instead of being stored, so the dataset type cannot
    // drift away from StringDataType.
    TFieldType DataType() const override { return StringDataTypeToFieldType(FStringDataType); }
    // Follows the size up to a ceiling of 100 characters: a Size of 20 gives 20, a Size of 255
    // gives 100.
    int DefaultWidth() const override { return qMin(Size(), 100); }
    // Lets BuildDataFieldForDef pass on the size of a field definition. A size of 0 is held back
    // there for string columns, so the default stays.
    bool CanDinaSize() const override { return true; }
    // Has to run before an explicit SetSize, since selecting fdtGuidVo overwrites Size with 38.
    void AssignDataType(TFieldType FieldType) override;
    // Source can be of another class: ChangeFieldType passes the column being replaced, for
    // example a numeric one. String settings can be read from it only after a cast succeeds.
    void AssignField(const TMTDataFieldVo* Source) override;
    void AssignProps(TField* Field) override;
    void AssignPropsTo(TField* Field) const override;

private:
    // The initial value repeats the default named in the class info above, so the two have to be
    // changed together.
    TStringDataFieldTypesVo FStringDataType = fdtStringVo;
    bool FFixedChar = false;
    bool FTransliterate = false;
};

// Numbers from integers to BCD. Size is published under the name Scale and is marked as stored
// just for the BCD kinds, where the number of decimals belongs to the column definition.
class TMTNumericDataFieldVo : public TMTDataFieldVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::mtenum::TNumericDataFieldTypesVo NumericDataType READ NumericDataType WRITE SetNumericDataType)
    Q_CLASSINFO("NumericDataType", "default fdtIntegerVo")
    Q_PROPERTY(bool AutoIncrement READ AutoIncrement WRITE SetAutoIncrement)
    Q_CLASSINFO("AutoIncrement", "default False")
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(QString EditFormat READ EditFormat WRITE SetEditFormat)
    Q_PROPERTY(bool currency READ IsCurrency WRITE SetCurrency)
    Q_CLASSINFO("currency", "default False")
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
    Q_CLASSINFO("Precision", "default 15")
    Q_PROPERTY(int Scale READ Scale WRITE SetScale)
    Q_CLASSINFO("Scale", "stored CanDinaSizeStored")
    VORLANE_MTDATAFIELD_COMMON_PROPERTIES

public:
    Q_INVOKABLE explicit TMTNumericDataFieldVo(QObject* AOwner = nullptr);

    TNumericDataFieldTypesVo NumericDataType() const { return FNumericDataType; }
    //! A kind with a meaningful size gets DefaultSize when Size is 0.
    void SetNumericDataType(TNumericDataFieldTypesVo Value);
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value) { ChangeProp(FDisplayFormat, Value); }
    QString EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& Value) { ChangeProp(FEditFormat, Value); }
    // The property is published as currency in lower case. Qt matches property names by case, so
    // code that reaches it by name has to use that spelling.
    bool IsCurrency() const { return FCurrency; }
    void SetCurrency(bool Value) { ChangeProp(FCurrency, Value); }
    // The limits are doubles whatever the numeric kind is, so whole numbers are exact up to 2^53,
    // which is 9007199254740992.
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value) { ChangeProp(FMaxValue, Value); }
    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value) { ChangeProp(FMinValue, Value); }
    // BuildDataFieldForDef leaves this at 15 when the field definition gives a precision of 0.
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value) { ChangeProp(FPrecision, Value); }
    //! The same value as Size.
    int Scale() const { return Size(); }
    // Writes the Size of the base class. There is no separate scale member to keep in step, and a
    // later SetSize changes Scale as well.
    void SetScale(int Value) { SetSize(Value); }

    int DefaultSize() const override;
    // Invokable because the class info of Scale refers to it by name. Renaming it means changing
    // that text too, which the compiler does not check.
    Q_INVOKABLE bool CanDinaSizeStored() const { return CanDinaSize(); }
    // ChangeFieldType compares this with the default of the old column and resets Alignment when
    // they differ, so a column that was left-justified by default moves to the right when it
    // becomes numeric.
    TAlignment DefaultAlignment() const override { return taRightJustify; }
    TFieldType DataType() const override { return NumericDataTypeToFieldType(FNumericDataType); }
    int DefaultWidth() const override;
    // For kinds other than BCD the size in a field definition is not applied: an fdtIntegerVo
    // column ignores it, an fdtBCDVo column takes it as its scale.
    bool CanDinaSize() const override { return IsBcdKind(); }
    void AssignDataType(TFieldType FieldType) override;
    void AssignField(const TMTDataFieldVo* Source) override;
    void AssignProps(TField* Field) override;
    void AssignPropsTo(TField* Field) const override;

private:
    // The one place that decides which kinds have a scale. CanDinaSize, and through it the storing
    // of Scale, depends on it, so a new kind with decimals has to be added here.
    bool IsBcdKind() const { return FNumericDataType == fdtBCDVo || FNumericDataType == fdtFMTBcdVo; }

    TNumericDataFieldTypesVo FNumericDataType = fdtIntegerVo;
    QString FDisplayFormat;
    QString FEditFormat;
    bool FCurrency = false;
    double FMaxValue = 0;
    double FMinValue = 0;
    int FPrecision = 15;
};

class TMTDateTimeDataFieldVo : public TMTDataFieldVo
{
    Q_OBJECT
    Q_PROPERTY(
        vorlane::mtenum::TDateTimeDataFieldTypesVo DateTimeDataType READ DateTimeDataType WRITE SetDateTimeDataType)
    Q_CLASSINFO("DateTimeDataType", "default fdtDateTimeVo")
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    VORLANE_MTDATAFIELD_COMMON_PROPERTIES

public:
    Q_INVOKABLE explicit TMTDateTimeDataFieldVo(QObject* AOwner = nullptr);

    TDateTimeDataFieldTypesVo DateTimeDataType() const { return FDateTimeDataType; }
    void SetDateTimeDataType(TDateTimeDataFieldTypesVo Value);
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value) { ChangeProp(FDisplayFormat, Value); }

    TFieldType DataType() const override { return DateTimeDataTypeToFieldType(FDateTimeDataType); }
    // Fixed for the whole family: neither the kind nor DisplayFormat changes it, so a long format
    // needs an explicit DisplayWidth.
    int DefaultWidth() const override { return 18; }
    void AssignDataType(TFieldType FieldType) override;
    void AssignField(const TMTDataFieldVo* Source) override;
    void AssignProps(TField* Field) override;
    void AssignPropsTo(TField* Field) const override;

private:
    TDateTimeDataFieldTypesVo FDateTimeDataType = fdtDateTimeVo;
    QString FDisplayFormat;
};

// Large binary and text columns. The kind is a dataset TFieldType itself, not an enumeration of
// this library, so DataType and BlobType return the same member and no mapping function is needed.
class TMTBlobDataFieldVo : public TMTDataFieldVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TFieldType BlobType READ BlobType WRITE SetBlobType)
    Q_CLASSINFO("BlobType", "default ftBlob")
    Q_PROPERTY(bool GraphicHeader READ GraphicHeader WRITE SetGraphicHeader)
    Q_CLASSINFO("GraphicHeader", "default True")
    Q_PROPERTY(bool Transliterate READ Transliterate WRITE SetTransliterate)
    Q_CLASSINFO("Transliterate", "default False")
    VORLANE_MTDATAFIELD_COMMON_PROPERTIES

public:
    Q_INVOKABLE explicit TMTBlobDataFieldVo(QObject* AOwner = nullptr);

    TFieldType BlobType() const { return FBlobType; }
    void SetBlobType(TFieldType Value);
    bool GraphicHeader() const { return FGraphicHeader; }
    void SetGraphicHeader(bool Value) { ChangeProp(FGraphicHeader, Value); }
    bool Transliterate() const { return FTransliterate; }
    void SetTransliterate(bool Value) { ChangeProp(FTransliterate, Value); }

    TFieldType DataType() const override { return FBlobType; }
    //! Any type from ftBlob to ftWideMemo becomes BlobType; others are ignored.
    void AssignDataType(TFieldType FieldType) override;
    void AssignField(const TMTDataFieldVo* Source) override;
    void AssignProps(TField* Field) override;
    void AssignPropsTo(TField* Field) const override;

private:
    TFieldType FBlobType = ftBlob;
    // True from the start, matching the class info. A column that should not have it needs an
    // explicit false.
    bool FGraphicHeader = true;
    bool FTransliterate = false;
};

// Boolean columns. There is just one possible dataset type, so no kind property exists and
// DataType is a constant.
class TMTBooleanDataFieldVo : public TMTDataFieldVo
{
    Q_OBJECT
    Q_PROPERTY(QString DisplayValues READ DisplayValues WRITE SetDisplayValues)
    VORLANE_MTDATAFIELD_COMMON_PROPERTIES

public:
    Q_INVOKABLE explicit TMTBooleanDataFieldVo(QObject* AOwner = nullptr);

    QString DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const QString& Value) { ChangeProp(FDisplayValues, Value); }

    TFieldType DataType() const override { return ftBoolean; }
    //! The longer of the localised texts of True and False.
    int DefaultWidth() const override;
    void AssignDataType(TFieldType FieldType) override;
    void AssignField(const TMTDataFieldVo* Source) override;
    void AssignProps(TField* Field) override;
    void AssignPropsTo(TField* Field) const override;

private:
    QString FDisplayValues;
};

class TMTInterfaceDataFieldVo : public TMTDataFieldVo
{
    Q_OBJECT
    Q_PROPERTY(
        vorlane::mtenum::TInterfaceDataFieldTypesVo InterfaceDataType READ InterfaceDataType WRITE SetInterfaceDataType)
    Q_CLASSINFO("InterfaceDataType", "default fdtInterfaceVo")
    VORLANE_MTDATAFIELD_COMMON_PROPERTIES

public:
    Q_INVOKABLE explicit TMTInterfaceDataFieldVo(QObject* AOwner = nullptr);

    TInterfaceDataFieldTypesVo InterfaceDataType() const { return FInterfaceDataType; }
    void SetInterfaceDataType(TInterfaceDataFieldTypesVo Value);

    TFieldType DataType() const override { return InterfaceDataTypeToFieldType(FInterfaceDataType); }
    void AssignDataType(TFieldType FieldType) override;

private:
    TInterfaceDataFieldTypesVo FInterfaceDataType = fdtInterfaceVo;
};

class TMTVariantDataFieldVo : public TMTDataFieldVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::mtenum::TVariantDataFieldTypesVo VariantDataType READ VariantDataType WRITE SetVariantDataType)
    Q_CLASSINFO("VariantDataType", "default fdtVariant")
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_CLASSINFO("Size", "stored IsSizeStored")
    VORLANE_MTDATAFIELD_COMMON_PROPERTIES

public:
    Q_INVOKABLE explicit TMTVariantDataFieldVo(QObject* AOwner = nullptr);

    TVariantDataFieldTypesVo VariantDataType() const { return FVariantDataType; }
    void SetVariantDataType(TVariantDataFieldTypesVo Value);

    TFieldType DataType() const override { return VariantDataTypeToFieldType(FVariantDataType); }
    int DefaultWidth() const override { return 15; }
    //! The size a byte kind gets when it has none (and that streams leave out).
    int DefaultSize() const override { return CanDinaSize() ? 16 : 0; }
    bool CanDinaSize() const override { return FVariantDataType == fdtBytes || FVariantDataType == fdtVarBytes; }
    void AssignDataType(TFieldType FieldType) override;

    // Named by the class info of Size, hence invokable. A byte column of size 32 is stored with
    // its size, one of size 16 is not, and a kind without a size is not either.
    Q_INVOKABLE bool IsSizeStored() const { return CanDinaSize() && Size() != 16; }

private:
    TVariantDataFieldTypesVo FVariantDataType = fdtVariant;
};

//! Holds object references (wrapped as interfaces); the dataset shows it as a TRefObjectField.
class TMTRefObjectFieldVo : public TMTDataFieldVo
{
    Q_OBJECT
    VORLANE_MTDATAFIELD_COMMON_PROPERTIES

public:
    Q_INVOKABLE explicit TMTRefObjectFieldVo(QObject* AOwner = nullptr);

    // There is no dataset type for object references, so the class reports ftUnknown and states
    // its variant type separately in GetVarDataType.
    TFieldType DataType() const override { return ftUnknown; }
    bool CanDinaSize() const override { return true; }
    // The variant type for interface references. It is given outright because ftUnknown offers
    // nothing to derive it from.
    TVarType GetVarDataType() const override { return varUnknown; }
    void AssignDataType(TFieldType FieldType) override;
};

class TMTSQLTimeStampDataFieldVo : public TMTDataFieldVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::mtenum::TSQLTimeStampDataFieldTypesVo SQLTimeStampDataFieldType READ SQLTimeStampDataFieldType
                   WRITE SetSQLTimeStampDataFieldType)
    Q_CLASSINFO("SQLTimeStampDataFieldType", "default fdtTimeStampVo")
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    VORLANE_MTDATAFIELD_COMMON_PROPERTIES

public:
    Q_INVOKABLE explicit TMTSQLTimeStampDataFieldVo(QObject* AOwner = nullptr);

    TSQLTimeStampDataFieldTypesVo SQLTimeStampDataFieldType() const { return FSQLTimeStampDataFieldType; }
    void SetSQLTimeStampDataFieldType(TSQLTimeStampDataFieldTypesVo Value);
    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value) { ChangeProp(FDisplayFormat, Value); }

    TFieldType DataType() const override { return SQLTimeStampDataTypeToFieldType(FSQLTimeStampDataFieldType); }
    void AssignDataType(TFieldType FieldType) override;
    void AssignField(const TMTDataFieldVo* Source) override;
    void AssignProps(TField* Field) override;
    void AssignPropsTo(TField* Field) const override;

private:
    // Selects the dataset type returned by DataType. Its initial value has to agree with the
    // default in the class info.
    TSQLTimeStampDataFieldTypesVo FSQLTimeStampDataFieldType = fdtTimeStampVo;
    QString FDisplayFormat;
};

#undef VORLANE_MTDATAFIELD_COMMON_PROPERTIES

} // namespace vorlane
