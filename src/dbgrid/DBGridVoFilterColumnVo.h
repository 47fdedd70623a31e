#pragma once
/*
 * TSTColumnFilterVo: the filter of one grid column — its published settings (which field it
 * filters, a list source whose display texts stand for key values), the expression parsed from
 * the text the user typed, and the cached value list its drop-down shows. It knows its column
 * only through ISTColumnFilterHostVo, so it is free of widgets and can be driven directly.
 *
 * Invariants: ExpressionStr is always the regenerated text of Expression (empty when there is
 * no filter); a text that does not parse changes nothing and raises the parse message; the
 * operands the dataset compares (GetOperand1/2) are Expression's operands recoded from shown
 * texts to keys where the column has a key list or a list, recomputed with every parse.
 */
#include <QPointer>
#include <QString>
#include <memory>

#include "dbgrid/DBGridVoFilterExprVo.h"
#include "platform/core/Persistent.h"

namespace vorlane {

class IMemTableDataFieldValueListVo;
class TDataSet;
class TDataSource;
class TField;
class TStrings;

//! What a column filter asks of its column; the data grid's column implements it.
class ISTColumnFilterHostVo
{
public:
    virtual ~ISTColumnFilterHostVo() = default;
    //! The column's field; nullptr without one.
    virtual TField* STFilterColumnField() const = 0;
    //! The column's key list and pick list (nullptr or empty when it has none).
    virtual const TStrings* STFilterKeyList() const { return nullptr; }
    virtual const TStrings* STFilterPickList() const { return nullptr; }
    //! The operator typed values take in columns of operand type Type (the behaviour object's
    //! setting per operand type).
    virtual TSTFilterDefaultOperatorVo STFilterDefaultOperator(TSTOperandTypeVo Type) const
    {
        (void)Type;
        return fdoAuto;
    }
};

//! A host for a field of a dataset found by name on every call (a dataset may make new fields
//! when it opens again): filters of a dataset outside a grid, and tests.
class TSTDataSetFieldHostVo : public ISTColumnFilterHostVo
{
public:
    TSTDataSetFieldHostVo(TDataSet* DataSet, const QString& FieldName);
    ~TSTDataSetFieldHostVo() override;
    TField* STFilterColumnField() const override;
    const TStrings* STFilterKeyList() const override { return FKeyList; }
    const TStrings* STFilterPickList() const override { return FPickList; }
    TSTFilterDefaultOperatorVo STFilterDefaultOperator(TSTOperandTypeVo Type) const override
    {
        return FDefaultOperators[Type];
    }
    //! Not owned; nullptr for none.
    void SetKeyList(const TStrings* Value) { FKeyList = Value; }
    void SetPickList(const TStrings* Value) { FPickList = Value; }
    void SetDefaultOperator(TSTOperandTypeVo Type, TSTFilterDefaultOperatorVo Value)
    {
        FDefaultOperators[Type] = Value;
    }

private:
    QPointer<TDataSet> FDataSet;
    QString FFieldName;
    const TStrings* FKeyList = nullptr;
    const TStrings* FPickList = nullptr;
    TSTFilterDefaultOperatorVo FDefaultOperators[botBoolean + 1] = {fdoAuto, fdoAuto, fdoAuto, fdoAuto, fdoAuto};
};

class TSTColumnFilterVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString KeyField READ KeyField WRITE SetKeyField)
    Q_PROPERTY(QString ListField READ ListField WRITE SetListField)
    Q_PROPERTY(vorlane::TDataSource* ListSource READ ListSource WRITE SetListSource)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Visible", "default True")

public:
    explicit TSTColumnFilterVo(ISTColumnFilterHostVo* Host = nullptr, QObject* Parent = nullptr);
    ~TSTColumnFilterVo() override;

    ISTColumnFilterHostVo* Host() const { return FHost; }
    void SetHost(ISTColumnFilterHostVo* Value) { FHost = Value; }

    // --- Settings --------------------------------------------------------------------------------
    //! The field of the grid's dataset the filter compares (empty: the column's, or the lookup's
    //! key fields).
    const QString& DataField() const { return FDataField; }
    void SetDataField(const QString& Value) { FDataField = Value; }
    //! The key field(s) of ListSource's dataset the display texts stand for.
    const QString& KeyField() const { return FKeyField; }
    void SetKeyField(const QString& Value) { FKeyField = Value; }
    //! The display field of ListSource's dataset.
    const QString& ListField() const { return FListField; }
    void SetListField(const QString& Value) { FListField = Value; }
    TDataSource* ListSource() const;
    void SetListSource(TDataSource* Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    //! The drop-down list's size as the user left it (rows; width 0: the cell's).
    int DropDownListRows() const { return FDropDownListRows; }
    void SetDropDownListRows(int Value) { FDropDownListRows = Value; }
    int DropDownListWidth() const { return FDropDownListWidth; }
    void SetDropDownListWidth(int Value) { FDropDownListWidth = Value; }
    void Assign(const TPersistent* Source) override;

    // --- The expression --------------------------------------------------------------------------
    const QString& ExpressionStr() const { return FExpressionStr; }
    //! Parses Value with the column's operand type and default operator. On a parse error the
    //! previous expression stays and the message is raised.
    void SetExpressionStr(const QString& Value);
    const TSTFilterExpressionVo& Expression() const { return FExpression; }
    //! Takes Value and regenerates ExpressionStr.
    void SetExpression(const TSTFilterExpressionVo& Value);
    //! No filter on the column.
    void Clear();
    bool IsEmpty() const { return FExpression.IsEmpty(); }
    //! The operands as the dataset compares them (keys for shown texts where the column recodes).
    const Variant& GetOperand1() const { return FOperand1; }
    const Variant& GetOperand2() const { return FOperand2; }
    //! Operand as the filter cell writes it after Operator (see STFilterOperandTextVo).
    QString GetOperandAsString(TSTFilterOperatorVo Operator, const Variant& Operand) const;
    //! The recoded operands of the first condition as comma text ("1,2"); empty when the column
    //! does not recode.
    QString KeyCommaText() const;

    // --- The column ------------------------------------------------------------------------------
    TField* Field() const;
    //! String for lookups, list sources and key-pick-list columns, else by the field's type
    //! (botNon without a field).
    TSTOperandTypeVo OperandType() const;
    //! fdoEqual for lookups and list sources, else the host's setting for the operand type.
    TSTFilterDefaultOperatorVo DefaultOperator() const;
    //! DataField, else the column's field name.
    QString CurrentDataField() const;
    //! KeyField, else a lookup field's lookup key fields.
    QString CurrentKeyField() const;
    //! ListSource's dataset, else a lookup field's lookup dataset.
    TDataSet* CurrentListDataSet() const;
    //! ListField, else a lookup field's result field.
    QString CurrentListField() const;
    //! The column shows texts of a list dataset (a lookup field or a list source).
    bool ListIsLookup() const;
    //! The column's shown texts stand for other values (a key-pick list or a list dataset).
    bool CheckRecodeKeyList() const;
    //! The name the dataset is filtered by: DataField, else the lookup's key fields (in the
    //! grid's dataset), else the column's field.
    QString GetFilterFieldName() const;
    //! The column's condition for the filter-text builders; UseFieldOrigin names the field by its
    //! origin where it has one.
    TSTFilterColumnConditionVo Condition(bool UseFieldOrigin = false) const;

    // --- Keys and lists --------------------------------------------------------------------------
    //! Recodes the current expression's operands again (after the list dataset changed).
    void SetKeysFromListValues();
    //! An expression of key values: "=" for one, "in (…)" for several, shown as the list's texts
    //! (keys missing from the list show as themselves).
    void SetKeyListValues(const QList<Variant>& Keys);
    //! The shown text of a key (a pick text, a list dataset's display text); the key's own text
    //! when the column has none for it.
    QString ShownTextOfKey(const Variant& Key) const;
    //! The value list of the column's list field (a list source's, else the column's field) in a
    //! memory table, limited to the records RestrictFilter accepts and kept between drop-downs;
    //! nullptr when the dataset offers none.
    IMemTableDataFieldValueListVo* GetFieldValueList(const QString& RestrictFilter = QString());

private:
    //! A shown value as the dataset compares it; unchanged when the column does not recode or
    //! the list has no such text.
    Variant RecodeValue(const Variant& Value) const;
    Variant RecodeOperand(TSTFilterOperatorVo Operator, const Variant& Operand) const;
    void TakeExpression(const TSTFilterExpressionVo& Value);

    ISTColumnFilterHostVo* FHost;
    QString FDataField;
    QString FKeyField;
    QString FListField;
    QPointer<TDataSource> FListSource;
    bool FVisible = true;
    int FDropDownListRows = 15;
    int FDropDownListWidth = 0;
    QString FExpressionStr;
    TSTFilterExpressionVo FExpression;
    Variant FOperand1;
    Variant FOperand2;
    std::unique_ptr<IMemTableDataFieldValueListVo> FValueList;
    QPointer<TDataSet> FValueListDataSet;
    QString FValueListField;
    QString FValueListFilter;
};

} // namespace vorlane
