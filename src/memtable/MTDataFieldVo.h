#pragma once
// TMTDataFieldVo: one column of the record store's structure. The class and its data-type
// property together fix the dataset field type (DataType) and the variant type every value of
// the column is stored as (VarDataType, cached and refreshed whenever the type changes).
// Invariants:
//  - A field belongs to at most one structure, which owns it; Index() is its position there.
//  - Every property change is compared first and, when real, signalled once as a structure
//    change through the owning structure (honouring its update count).
//  - The GUID is made at construction and survives copies; restructuring matches columns by it.
#include <QString>
#include <QtGlobal>

#include "memtable/MTFieldTypesVo.h"
#include "platform/core/Component.h"
#include "platform/db/DB.h"

namespace vorlane {

class TField;
class TMTDataStructVo;
class TReader;
class TWriter;
class TMTDataFieldVo;

//! A data field class: creates a field of that class. MTDataFieldClass<T> gives one for T.
using TMTDataFieldClassVo = TMTDataFieldVo* (*)(QObject* Owner);
template <typename T>
TMTDataFieldVo* MTDataFieldClass(QObject* Owner)
{
    return new T(Owner);
}

class TMTDataFieldVo : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(bool Calculated READ Calculated WRITE SetCalculated)
    Q_CLASSINFO("Calculated", "default False")

    friend class TMTDataStructVo;

public:
    explicit TMTDataFieldVo(QObject* AOwner = nullptr);
    ~TMTDataFieldVo() override;

    // --- Identity ----------------------------------------------------------------------------
    TMTDataStructVo* DataStruct() const { return FDataStruct; }
    int Index() const;
    //! Moves the field within its structure.
    void SetIndex(int Value);
    qint64 FieldId() const { return FFieldId; }
    const QString& GUID() const { return FGUID; }
    void SetGUID(const QString& Value) { FGUID = Value; }
    //! The variant type every value of this column is coerced to.
    TVarType VarDataType() const { return FVarDataType; }

    // --- Defaults ----------------------------------------------------------------------------
    virtual int DefaultSize() const { return 0; }
    virtual TAlignment DefaultAlignment() const { return taLeftJustify; }

    // --- Properties --------------------------------------------------------------------------
    virtual TAlignment Alignment() const { return FAlignment; }
    virtual bool AutoIncrement() const { return FAutoIncrement; }
    virtual TFieldType DataType() const { return ftUnknown; }
    virtual QString DefaultExpression() const { return FDefaultExpression; }
    //! The display width used when DisplayWidth is 0.
    virtual int DefaultWidth() const { return 10; }
    virtual QString DisplayLabel() const { return FDisplayLabel; }
    //! The width set, or DefaultWidth when none is.
    virtual int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : DefaultWidth(); }
    virtual QString EditMask() const { return FEditMask; }
    virtual QString FieldName() const { return FFieldName; }
    virtual bool ReadOnly() const { return FReadOnly; }
    virtual bool Required() const { return FRequired; }
    virtual int Size() const { return FSize; }
    virtual bool Visible() const { return FVisible; }

    virtual void SetAlignment(TAlignment Value);
    virtual void SetAutoIncrement(bool Value);
    virtual void SetDefaultExpression(const QString& Value);
    virtual void SetDisplayLabel(const QString& Value);
    virtual void SetDisplayWidth(int Value);
    virtual void SetEditMask(const QString& Value);
    //! Checks the name within the structure and derives the component name from it.
    virtual void SetFieldName(const QString& Value);
    virtual void SetReadOnly(bool Value);
    virtual void SetRequired(bool Value);
    //! Raises "Invalid field size" where Size is not meaningful (CanDinaSize false).
    virtual void SetSize(int Value);
    virtual void SetVisible(bool Value);

    bool Calculated() const { return FCalculated; }
    void SetCalculated(bool Value);

    // --- Type ----------------------------------------------------------------------------------
    //! Whether Size means something for this column.
    virtual bool CanDinaSize() const { return false; }
    virtual TVarType GetVarDataType() const;
    //! Sets the class's type property from a platform field type; a type the class cannot hold
    //! raises "Can not assign DataType from Field" ("Can't assign DataType from Field" here).
    virtual void AssignDataType(TFieldType FieldType);

    // --- Copying -------------------------------------------------------------------------------
    //! From another data field (AssignField); other sources as the platform does.
    void Assign(const TPersistent* Source) override;
    //! From another data field: the common properties, plus the class's own when Source is of
    //! the same class.
    virtual void AssignField(const TMTDataFieldVo* Source);
    //! From a live dataset field.
    virtual void AssignProps(TField* Field);
    //! Into a live dataset field, when a dataset makes its fields from the structure.
    virtual void AssignPropsTo(TField* Field) const;

    // --- Component stream encoding of one value of this column --------------------------------
    //! Binary kinds as a counted run of bytes, the rest as the stream's typed values (time
    //! stamps and FMT BCD as text); an unassigned value raises.
    virtual void WriteDataToWriter(const Variant& Value, TWriter* Writer) const;
    //! The reverse; the value comes back coerced to the column's type.
    virtual void ReadDataFromReader(Variant& Value, TReader* Reader) const;

    // --- Stored-property tests of the published properties -------------------------------------
    Q_INVOKABLE bool IsAlignmentStored() const { return FAlignment != DefaultAlignment(); }
    Q_INVOKABLE bool IsDisplayWidthStored() const { return FDisplayWidth > 0; }

protected:
    //! Signals a structure change through the owning structure.
    void Changed();
    //! Re-reads VarDataType after the type changed.
    void RefreshVarDataType();
    //! Raises "Can not assign DataType from Field".
    [[noreturn]] static void DataTypeAssignError();
    //! The properties that are the same for every class (Assign's first half).
    void AssignCommonProps(const TMTDataFieldVo* Source);
    void SetSizeValue(int Value);

    template <typename T>
    void ChangeProp(T& Field, const T& Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Changed();
    }

private:
    void UpdateComponentName();

    TAlignment FAlignment = taLeftJustify;
    bool FAutoIncrement = false;
    TMTDataStructVo* FDataStruct = nullptr;
    QString FDefaultExpression;
    QString FDisplayLabel;
    int FDisplayWidth = 0;
    QString FEditMask;
    qint64 FFieldId = 0;
    QString FFieldName;
    QString FGUID;
    bool FReadOnly = false;
    bool FRequired = false;
    int FSize = 0;
    bool FVisible = true;
    bool FCalculated = false;
    TVarType FVarDataType = varEmpty;
};

//! The data field class that holds values of a platform field type; nullptr for the types the
//! store cannot hold (cursor, ADT, array, reference, nested dataset, connection, params,
//! stream, object).
TMTDataFieldClassVo DataFieldClassForFieldType(TFieldType Type);

} // namespace vorlane
