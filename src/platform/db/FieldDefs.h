#pragma once
// Field and index definitions: what a dataset's storage holds, independent of the TField
// objects a program works with. TFieldDefs is a collection of TFieldDef; a definition of a
// structured type (ADT, array) owns child definitions. A definition's FieldNo is its 1-based
// position unless the dataset assigned one. TIndexDefs lists the indexes a dataset can use.
// Both publish their items' properties, so a dataset can keep its definitions in a stream; a
// change of either tells the dataset (DefinitionsChanged).
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/core/Collection.h"
#include "platform/db/DB.h"

namespace vorlane {

class TComponent;
class TDataSet;
class TField;
class TFieldDefs;

class TFieldDef : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(vorlane::TFieldAttributes Attributes READ Attributes WRITE SetAttributes)
    Q_CLASSINFO("Attributes", "default []")
    Q_PROPERTY(vorlane::TFieldType DataType READ DataType WRITE SetDataType)
    Q_CLASSINFO("DataType", "default ftUnknown")
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
    Q_CLASSINFO("Precision", "default 0")
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_CLASSINFO("Size", "default 0")
    Q_PROPERTY(bool InternalCalcField READ InternalCalcField WRITE SetInternalCalcField)
    Q_CLASSINFO("InternalCalcField", "default False")
    friend class TFieldDefs;

public:
    explicit TFieldDef(TCollection* Owner);
    TFieldDef(TFieldDefs* Owner, const QString& Name, TFieldType DataType, int Size, bool Required, int FieldNo);
    ~TFieldDef() override;

    const QString& Name() const { return FName; }
    void SetName(const QString& Value);
    QString DisplayName() const override { return FName; }
    TFieldType DataType() const { return FDataType; }
    void SetDataType(TFieldType Value);
    int Size() const { return FSize; }
    void SetSize(int Value);
    //! Digits of BCD and float columns (0: the type's default).
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value)
    {
        FPrecision = Value;
        Changed(false);
    }
    TFieldAttributes Attributes() const { return FAttributes; }
    void SetAttributes(TFieldAttributes Value)
    {
        FAttributes = Value;
        Changed(false);
    }
    bool Required() const { return FAttributes.Contains(faRequired); }
    void SetRequired(bool Value);
    //! The storage column number; Index() + 1 unless the dataset set one.
    int FieldNo() const { return FFieldNo > 0 ? FFieldNo : Index() + 1; }
    void SetFieldNo(int Value) { FFieldNo = Value; }
    bool InternalCalcField() const { return FInternalCalcField; }
    void SetInternalCalcField(bool Value)
    {
        FInternalCalcField = Value;
        Changed(false);
    }

    //! Child definitions of a structured column (created on first use).
    TFieldDefs* ChildDefs();
    bool HasChildDefs() const;
    //! The definition that owns this one as a child, or nullptr.
    TFieldDef* ParentDef() const;
    TFieldDefs* FieldDefs() const;

    //! A field of the dataset's class for this type, named and sized after the definition,
    //! owned by Owner and added to the dataset of the collection. Raises "Field '%s' is of an
    //! unknown type" for types without a field class.
    TField* CreateField(QObject* Owner, const QString& FieldName = QString());
    void Assign(const TPersistent* Source) override;

private:
    QString FName;
    TFieldType FDataType = ftUnknown;
    int FSize = 0;
    int FPrecision = 0;
    int FFieldNo = 0;
    TFieldAttributes FAttributes;
    bool FInternalCalcField = false;
    std::unique_ptr<TFieldDefs> FChildDefs;
};

class TFieldDefs : public TCollection
{
    Q_OBJECT

public:
    //! The top-level definitions of a dataset.
    explicit TFieldDefs(TDataSet* DataSet);
    //! The child definitions of Parent (same dataset).
    explicit TFieldDefs(TFieldDef* Parent);

    TDataSet* DataSet() const { return FDataSet; }
    TFieldDef* ParentDef() const { return FParentDef; }
    TFieldDef* Items(int Index) const;
    TFieldDef* AddFieldDef();
    TFieldDef* Add(const QString& Name, TFieldType DataType, int Size = 0, bool Required = false);
    //! The definition of a field (name, type, size, required/read-only, precision).
    TFieldDef* AddFieldDefFromField(const TField* Field);
    //! Case-insensitive; -1 when absent.
    int IndexOf(const QString& Name) const;
    //! Raises "Field '%s' not found" when absent.
    TFieldDef* Find(const QString& Name) const;
    TFieldDef* FindOrNull(const QString& Name) const;
    QStringList GetItemNames() const;
    //! Asks the dataset for its definitions again.
    void Update();
    bool Updated() const { return FUpdated; }
    void SetUpdated(bool Value) { FUpdated = Value; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TDataSet* FDataSet;
    TFieldDef* FParentDef;
    bool FUpdated = false;
};

class TIndexDef : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Fields READ Fields WRITE SetFields)
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(QString DescFields READ DescFields WRITE SetDescFields)
    Q_PROPERTY(QString CaseInsFields READ CaseInsFields WRITE SetCaseInsFields)
    Q_PROPERTY(vorlane::TIndexOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("Options", "default []")
    Q_PROPERTY(QString Source READ Source WRITE SetSource)
    Q_PROPERTY(int GroupingLevel READ GroupingLevel WRITE SetGroupingLevel)
    Q_CLASSINFO("GroupingLevel", "default 0")

public:
    explicit TIndexDef(TCollection* Owner);

    const QString& Name() const { return FName; }
    void SetName(const QString& Value)
    {
        FName = Value;
        Changed(false);
    }
    QString DisplayName() const override { return FName; }
    //! ';'-separated field names of the key.
    const QString& Fields() const { return FFields; }
    void SetFields(const QString& Value)
    {
        FFields = Value;
        Changed(false);
    }
    TIndexOptions Options() const { return FOptions; }
    void SetOptions(TIndexOptions Value)
    {
        FOptions = Value;
        Changed(false);
    }
    const QString& Expression() const { return FExpression; }
    void SetExpression(const QString& Value)
    {
        FExpression = Value;
        Changed(false);
    }
    const QString& DescFields() const { return FDescFields; }
    void SetDescFields(const QString& Value)
    {
        FDescFields = Value;
        Changed(false);
    }
    const QString& CaseInsFields() const { return FCaseInsFields; }
    void SetCaseInsFields(const QString& Value)
    {
        FCaseInsFields = Value;
        Changed(false);
    }
    const QString& Source() const { return FSource; }
    void SetSource(const QString& Value) { FSource = Value; }
    int GroupingLevel() const { return FGroupingLevel; }
    void SetGroupingLevel(int Value) { FGroupingLevel = Value; }
    void Assign(const TPersistent* Source) override;

private:
    QString FName;
    QString FFields;
    QString FExpression;
    QString FDescFields;
    QString FCaseInsFields;
    QString FSource;
    TIndexOptions FOptions;
    int FGroupingLevel = 0;
};

class TIndexDefs : public TCollection
{
    Q_OBJECT

public:
    explicit TIndexDefs(TDataSet* DataSet);

    TDataSet* DataSet() const { return FDataSet; }
    TIndexDef* Items(int Index) const;
    TIndexDef* AddIndexDef();
    TIndexDef* Add(const QString& Name, const QString& Fields, TIndexOptions Options);
    int IndexOf(const QString& Name) const;
    //! Raises "Index '%s' not found" when absent.
    TIndexDef* Find(const QString& Name) const;
    //! The index whose leading fields are Fields (case-insensitive names), or nullptr.
    TIndexDef* GetIndexForFields(const QString& Fields, bool CaseInsensitive) const;
    //! The index whose fields are exactly Fields; raises "Index '%s' not found".
    TIndexDef* FindIndexForFields(const QString& Fields) const;
    bool Updated() const { return FUpdated; }
    void SetUpdated(bool Value) { FUpdated = Value; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TDataSet* FDataSet;
    bool FUpdated = false;
};

} // namespace vorlane
