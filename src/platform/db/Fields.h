#pragma once
// TField: one column of a dataset as the program sees it. A field holds no value of its own:
// it reads and writes through its dataset (GetFieldValue / SetFieldData), which picks the
// record buffer by state. Subclasses (FieldTypes.h) fix the data type, convert between the
// As… accessors and their stored variant kind, and format display and edit texts.
// TFields is the dataset's ordered, non-owning list of its fields; a field's Index is its
// position there.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

class TDataSet;
class TField;
class TLookupList;

using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, QString& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const QString& Text)>;
//! Creates a field of one class; a dataset's GetFieldClass answers one per field type.
using TFieldClass = TField* (*)(QObject* Owner);

class TField : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(QString DisplayLabel READ DisplayLabel WRITE SetDisplayLabel)
    Q_PROPERTY(int DisplayWidth READ DisplayWidth WRITE SetDisplayWidth)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool Required READ Required WRITE SetRequired)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(QString DefaultExpression READ DefaultExpression WRITE SetDefaultExpression)
    Q_PROPERTY(QString KeyFields READ KeyFields WRITE SetKeyFields)
    Q_PROPERTY(QString LookupKeyFields READ LookupKeyFields WRITE SetLookupKeyFields)
    Q_PROPERTY(QString LookupResultField READ LookupResultField WRITE SetLookupResultField)
    Q_PROPERTY(bool LookupCache READ LookupCache WRITE SetLookupCache)

    friend class TDataSet;
    friend class TFields;
    friend class TFieldDef;

public:
    explicit TField(QObject* AOwner = nullptr);
    ~TField() override;

    // --- Identity ----------------------------------------------------------------------------
    TDataSet* DataSet() const { return FDataSet; }
    //! Moves the field into another dataset's field list (both must be closed).
    void SetDataSet(TDataSet* Value);
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    QString FullName() const { return FFieldName; }
    //! 1-based number of the column in the dataset's storage; 0 for calculated kinds.
    int FieldNo() const { return FFieldNo; }
    //! Position in the dataset's field list, -1 without a dataset.
    int Index() const;
    void SetIndex(int Value);
    TFieldType DataType() const { return FDataType; }
    int Size() const { return FSize; }
    void SetSize(int Value);
    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind Value);
    bool Calculated() const { return FFieldKind == fkCalculated; }
    void SetCalculated(bool Value) { SetFieldKind(Value ? fkCalculated : fkData); }
    bool Lookup() const { return FFieldKind == fkLookup; }
    void SetLookup(bool Value) { SetFieldKind(Value ? fkLookup : fkData); }
    //! Slot of a calculated or lookup field in a record buffer's CalcValues; -1 otherwise.
    int CalcIndex() const { return FCalcIndex; }
    virtual bool IsBlob() const { return false; }

    // --- Presentation ------------------------------------------------------------------------
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    //! The caption; the field name when none was set.
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString& Value);
    //! What messages and titles name the field by.
    QString DisplayName() const { return DisplayLabel(); }
    //! In characters; a default by type when none was set.
    int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : DefaultWidth(); }
    void SetDisplayWidth(int Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& Value) { FEditMask = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool Required() const { return FRequired; }
    void SetRequired(bool Value);
    const QString& DefaultExpression() const { return FDefaultExpression; }
    void SetDefaultExpression(const QString& Value) { FDefaultExpression = Value; }
    TAutoRefreshFlag AutoGenerateValue() const { return FAutoGenerateValue; }
    void SetAutoGenerateValue(TAutoRefreshFlag Value) { FAutoGenerateValue = Value; }
    TProviderFlags ProviderFlags() const { return FProviderFlags; }
    void SetProviderFlags(TProviderFlags Value) { FProviderFlags = Value; }
    const QString& Origin() const { return FOrigin; }
    void SetOrigin(const QString& Value) { FOrigin = Value; }

    // --- Lookup definition ------------------------------------------------------------------
    //! Fields of this dataset whose values are looked up (';'-separated).
    const QString& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString& Value) { FKeyFields = Value; }
    TDataSet* LookupDataSet() const;
    void SetLookupDataSet(TDataSet* Value);
    const QString& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const QString& Value) { FLookupKeyFields = Value; }
    const QString& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const QString& Value) { FLookupResultField = Value; }
    //! Keep the lookup dataset's key/result pairs in LookupList instead of searching each time.
    bool LookupCache() const { return FLookupCache; }
    void SetLookupCache(bool Value);
    TLookupList* LookupList() const { return FLookupList.get(); }
    //! Reloads LookupList from the lookup dataset.
    void RefreshLookupList();

    // --- Values ------------------------------------------------------------------------------
    Variant Value() const { return GetAsVariant(); }
    void SetValue(const Variant& Value) { SetAsVariant(Value); }
    Variant AsVariant() const { return GetAsVariant(); }
    void SetAsVariant(const Variant& Value);
    QString AsString() const { return GetAsString(); }
    void SetAsString(const QString& Value) { SetAsStringValue(Value); }
    qint32 AsInteger() const { return GetAsInteger(); }
    void SetAsInteger(qint32 Value) { SetAsIntegerValue(Value); }
    qint64 AsLargeInt() const { return GetAsLargeInt(); }
    void SetAsLargeInt(qint64 Value) { SetAsLargeIntValue(Value); }
    double AsFloat() const { return GetAsFloat(); }
    void SetAsFloat(double Value) { SetAsFloatValue(Value); }
    TDateTime AsDateTime() const { return GetAsDateTime(); }
    void SetAsDateTime(TDateTime Value) { SetAsDateTimeValue(Value); }
    bool AsBoolean() const { return GetAsBoolean(); }
    void SetAsBoolean(bool Value) { SetAsBooleanValue(Value); }
    Currency AsCurrency() const { return GetAsCurrency(); }
    void SetAsCurrency(Currency Value) { SetAsCurrencyValue(Value); }
    TBcd AsBCD() const { return GetAsBCD(); }
    void SetAsBCD(const TBcd& Value) { SetAsBCDValue(Value); }
    TSQLTimeStamp AsSQLTimeStamp() const { return GetAsSQLTimeStamp(); }
    void SetAsSQLTimeStamp(const TSQLTimeStamp& Value) { SetAsSQLTimeStampValue(Value); }
    QByteArray AsBytes() const { return GetAsBytes(); }
    void SetAsBytes(const QByteArray& Value) { SetAsBytesValue(Value); }

    bool IsNull() const;
    void Clear() { SetAsVariant(Null()); }
    //! The value before the current edit (datasets that keep it), else the current value.
    Variant OldValue() const;
    Variant CurValue() const;
    Variant NewValue() const;
    void SetNewValue(const Variant& Value);
    //! The text to show: OnGetText, else the display format.
    QString DisplayText() const;
    //! The text to edit: OnGetText, else the edit format.
    QString Text() const;
    //! Assigns edit text: OnSetText, else the type's text conversion.
    void SetText(const QString& Value);
    //! Not read-only, in a dataset that can be modified, and not calculated or a lookup
    //! (unless the dataset is computing them).
    virtual bool CanModify() const;
    //! Raises "Field '%s' cannot be modified" unless CanModify.
    void CheckCanModify() const;
    //! Asks the data links to focus the control showing this field.
    void FocusControl();
    //! OnValidate, seeing Value as the field's value; OnValidate may raise to refuse it.
    void Validate(const Variant& Value)
    {
        if (OnValidate)
            RunOnValidate(Value);
    }
    //! The same value this field would store for Value (conversion and range checks).
    virtual Variant ConvertValue(const Variant& Value) const;
    virtual bool IsValidChar(QChar Ch) const;

    // --- Events ------------------------------------------------------------------------------
    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

protected:
    void SetDataType(TFieldType Value) { FDataType = Value; }
    //! Raises "Cannot access field '%s' as type %s".
    [[noreturn]] void AccessError(const QString& TypeName) const;
    //! The stored value (Null when there is no record); raises without a dataset.
    Variant GetData() const;
    //! Stores an already converted value.
    void SetData(const Variant& Value);
    //! Raises "Invalid field size" when Value is out of the type's range.
    virtual void CheckTypeSize(int Value) const;
    virtual int DefaultWidth() const { return 10; }
    //! Text for display (DisplayText) or editing; the default is AsString.
    virtual void GetText(QString& Text, bool DisplayText) const;
    //! Assigns edit text; the default is AsString.
    virtual void SetFieldText(const QString& Value) { SetAsStringValue(Value); }
    //! Looks up the value of a lookup field into the calculated-fields buffer.
    virtual void CalcLookupValue();
    //! Tells the dataset that a display property changed.
    void PropertyChanged(bool LayoutAffected);

    // Typed accessors; the defaults go through the stored variant and raise AccessError when
    // it does not convert.
    virtual Variant GetAsVariant() const { return GetData(); }
    virtual QString GetAsString() const;
    virtual qint32 GetAsInteger() const;
    virtual qint64 GetAsLargeInt() const;
    virtual double GetAsFloat() const;
    virtual TDateTime GetAsDateTime() const;
    virtual bool GetAsBoolean() const;
    virtual Currency GetAsCurrency() const;
    virtual TBcd GetAsBCD() const;
    virtual TSQLTimeStamp GetAsSQLTimeStamp() const;
    virtual QByteArray GetAsBytes() const;
    virtual void SetAsStringValue(const QString& Value) { SetAsVariant(Variant(Value)); }
    virtual void SetAsIntegerValue(qint32 Value) { SetAsVariant(Variant(Value)); }
    virtual void SetAsLargeIntValue(qint64 Value) { SetAsVariant(Variant(static_cast<long long>(Value))); }
    virtual void SetAsFloatValue(double Value) { SetAsVariant(Variant(Value)); }
    virtual void SetAsDateTimeValue(TDateTime Value) { SetAsVariant(Variant::FromDateTime(Value)); }
    virtual void SetAsBooleanValue(bool Value) { SetAsVariant(Variant(Value)); }
    virtual void SetAsCurrencyValue(Currency Value) { SetAsVariant(Variant(Value)); }
    virtual void SetAsBCDValue(const TBcd& Value) { SetAsVariant(Variant(Value)); }
    virtual void SetAsSQLTimeStampValue(const TSQLTimeStamp& Value) { SetAsVariant(Variant(Value)); }
    virtual void SetAsBytesValue(const QByteArray& Value) { SetAsVariant(Variant(Value)); }

    //! Converts Value into the field's stored kind; raise a conversion error when it cannot.
    //! The default keeps the value as it is.
    virtual Variant ToStoredValue(const Variant& Value) const { return Value; }
    //! Raises EDatabaseError "Invalid value for field '%s'" style errors for a failed conversion.
    [[noreturn]] void ConversionError(const Variant& Value) const;

private:
    void RunOnValidate(const Variant& Value);
    Variant ValueInState(TDataSetState State) const;
    //! Raises "Lookup information for field '%s' is incomplete" (or the circular-link error).
    void CheckLookupInfo() const;

    TDataSet* FDataSet = nullptr;
    QPointer<TDataSet> FLookupDataSet;
    std::unique_ptr<TLookupList> FLookupList;
    QString FFieldName;
    QString FDisplayLabel;
    QString FEditMask;
    QString FDefaultExpression;
    QString FOrigin;
    QString FKeyFields;
    QString FLookupKeyFields;
    QString FLookupResultField;
    TFieldType FDataType = ftUnknown;
    TFieldKind FFieldKind = fkData;
    TAlignment FAlignment = taLeftJustify;
    TAutoRefreshFlag FAutoGenerateValue = arNone;
    TProviderFlags FProviderFlags{pfInUpdate, pfInWhere};
    int FFieldNo = 0;
    int FSize = 0;
    int FDisplayWidth = 0;
    int FCalcIndex = -1;
    bool FReadOnly = false;
    bool FRequired = false;
    bool FVisible = true;
    bool FLookupCache = false;
    bool FValidating = false;
    Variant FValidateValue;
};

//! The lookup cache of a lookup field: key value → result value (the first one loaded wins).
class TLookupList
{
public:
    void Add(const Variant& Key, const Variant& Value);
    void Clear() { FItems.clear(); }
    //! The value for Key, or Null when Key is not in the list.
    Variant ValueOfKey(const Variant& Key) const;
    int Count() const { return int(FItems.size()); }

private:
    QHash<Variant, Variant> FItems;
};

//! The ordered field list of a dataset; it does not own the fields (the dataset frees them).
class TFields
{
public:
    explicit TFields(TDataSet* DataSet) : FDataSet(DataSet) { }

    int Count() const { return int(FList.size()); }
    TField* Fields(int Index) const
    {
        if (Index < 0 || Index >= FList.size())
            IndexError();
        return FList[Index];
    }
    TField* operator[](int Index) const { return Fields(Index); }
    //! Case-insensitive; nullptr when absent.
    TField* FindField(const QString& FieldName) const;
    //! Raises "Field '%s' not found".
    TField* FieldByName(const QString& FieldName) const;
    TField* FieldByNumber(int FieldNo) const;
    int IndexOf(const TField* Field) const { return int(FList.indexOf(const_cast<TField*>(Field))); }
    QStringList GetFieldNames() const;
    //! Fields in the list whose Required is set (a post checks nothing while there are none).
    int RequiredCount() const { return FRequiredCount; }
    TDataSet* DataSet() const { return FDataSet; }
    const QList<TField*>& List() const { return FList; }

    auto begin() const { return FList.begin(); }
    auto end() const { return FList.end(); }

private:
    friend class TDataSet;
    friend class TField;
    void Add(TField* Field);
    void Remove(TField* Field);
    void SetFieldIndex(TField* Field, int Value);
    void CheckFieldName(const QString& FieldName) const;
    [[noreturn]] void IndexError() const;

    TDataSet* FDataSet;
    QList<TField*> FList;
    int FRequiredCount = 0;
};

} // namespace vorlane
