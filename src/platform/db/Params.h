#pragma once
// Parameters of commands and queries: TParam holds a name, a data type, a direction and a
// variant value; TParams is their collection. ParseSQL finds ":Name" placeholders in SQL text
// (outside string literals, quoted identifiers, comments and "::" casts) so a statement can be
// prepared with bound values: a parameter's value never becomes part of the SQL text.
#include <QList>
#include <QString>

#include "platform/core/Collection.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

class TField;
class TParams;

class TParam : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TFieldType DataType READ DataType WRITE SetDataType)
    Q_CLASSINFO("DataType", "default ftUnknown")
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int NumericScale READ NumericScale WRITE SetNumericScale)
    Q_CLASSINFO("NumericScale", "default 0")
    Q_PROPERTY(vorlane::TParamType ParamType READ ParamType WRITE SetParamType)
    Q_CLASSINFO("ParamType", "default ptUnknown")
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
    Q_CLASSINFO("Precision", "default 0")
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_CLASSINFO("Size", "default 0")
    Q_PROPERTY(vorlane::Variant Value READ Value WRITE SetValue)

public:
    explicit TParam(TCollection* Owner);
    TParam(TParams* Owner, TParamType ParamType, const QString& Name = QString());

    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    QString DisplayName() const override { return FName; }
    TFieldType DataType() const { return FDataType; }
    //! Changing the type converts a present value to it (or clears it when it does not convert).
    void SetDataType(TFieldType Value);
    TParamType ParamType() const { return FParamType; }
    void SetParamType(TParamType Value) { FParamType = Value; }
    int Size() const { return FSize; }
    void SetSize(int Value) { FSize = Value; }
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value) { FPrecision = Value; }
    int NumericScale() const { return FNumericScale; }
    void SetNumericScale(int Value) { FNumericScale = Value; }
    //! A value was assigned (Null counts): unbound parameters are skipped by some providers.
    bool Bound() const { return FBound; }
    void SetBound(bool Value) { FBound = Value; }

    const Variant& Value() const { return FValue; }
    //! Assigns a value; an unknown data type is taken from the value's kind.
    void SetValue(const Variant& Value);
    bool IsNull() const { return FValue.IsNullOrEmpty(); }
    void Clear();

    QString AsString() const;
    void SetAsString(const QString& Value) { SetTypedValue(ftString, Variant(Value)); }
    QString AsWideString() const { return AsString(); }
    void SetAsWideString(const QString& Value) { SetTypedValue(ftWideString, Variant(Value)); }
    qint32 AsInteger() const;
    void SetAsInteger(qint32 Value) { SetTypedValue(ftInteger, Variant(Value)); }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 Value) { SetTypedValue(ftLargeint, Variant(static_cast<long long>(Value))); }
    double AsFloat() const;
    void SetAsFloat(double Value) { SetTypedValue(ftFloat, Variant(Value)); }
    Currency AsCurrency() const;
    void SetAsCurrency(Currency Value) { SetTypedValue(ftCurrency, Variant(Value)); }
    TBcd AsFMTBCD() const;
    void SetAsFMTBCD(const TBcd& Value) { SetTypedValue(ftFMTBcd, Variant(Value)); }
    bool AsBoolean() const;
    void SetAsBoolean(bool Value) { SetTypedValue(ftBoolean, Variant(Value)); }
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime Value) { SetTypedValue(ftDateTime, Variant::FromDateTime(Value)); }
    void SetAsDate(TDateTime Value) { SetTypedValue(ftDate, Variant::FromDateTime(Value)); }
    void SetAsTime(TDateTime Value) { SetTypedValue(ftTime, Variant::FromDateTime(Value)); }
    TSQLTimeStamp AsSQLTimeStamp() const;
    void SetAsSQLTimeStamp(const TSQLTimeStamp& Value) { SetTypedValue(ftTimeStamp, Variant(Value)); }
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray& Value) { SetTypedValue(ftBytes, Variant(Value)); }
    void SetAsBlob(const QByteArray& Value) { SetTypedValue(ftBlob, Variant(Value)); }
    void SetAsMemo(const QString& Value) { SetTypedValue(ftMemo, Variant(Value)); }
    //! The value as text (empty for Null).
    QString Text() const { return AsString(); }
    void SetText(const QString& Value) { SetAsString(Value); }

    //! Name, type and value of Field.
    void AssignField(const TField* Field);
    //! Field's type with Value.
    void AssignFieldValue(const TField* Field, const Variant& Value);
    void Assign(const TPersistent* Source) override;

private:
    void SetTypedValue(TFieldType Type, const Variant& Value);

    QString FName;
    Variant FValue;
    TFieldType FDataType = ftUnknown;
    TParamType FParamType = ptUnknown;
    int FSize = 0;
    int FPrecision = 0;
    int FNumericScale = 0;
    bool FBound = false;
};

class TParams : public TCollection
{
    Q_OBJECT

public:
    explicit TParams(QObject* Owner = nullptr);

    TParam* Items(int Index) const;
    TParam* AddParam();
    TParam* CreateParam(TFieldType FieldType, const QString& ParamName, TParamType ParamType);
    //! Case-insensitive; nullptr when absent.
    TParam* FindParam(const QString& Value) const;
    //! Raises "Parameter '%s' not found".
    TParam* ParamByName(const QString& Value) const;
    //! The parameters of a ';'-separated list of names.
    QList<TParam*> GetParamList(const QString& ParamNames) const;
    //! One value, or a variant array for several ';'-separated names.
    Variant ParamValues(const QString& ParamNames) const;
    void SetParamValues(const QString& ParamNames, const Variant& Value);
    //! Copies the values of same-named parameters of Value.
    void AssignValues(const TParams* Value);
    bool IsEqual(const TParams* Value) const;

    //! One placeholder found by ParseSQL.
    struct TSQLParamRef
    {
        QString Name;
        int Position = 0; //!< offset of the ':' in the original text
        int Length = 0;   //!< length of the placeholder including the ':'
    };
    //! The placeholders of SQL in order of appearance. ":Name" and ":\"Quoted Name\"" are
    //! placeholders; "::" (a cast) and anything inside '…', "…", `…`, [...] and comments is not.
    static QList<TSQLParamRef> FindSQLParams(const QString& SQL);
    //! SQL with every placeholder replaced by "?" (positional binding); when DoCreate, a
    //! parameter is added for each new name (existing ones are kept).
    QString ParseSQL(const QString& SQL, bool DoCreate);
};

} // namespace vorlane
