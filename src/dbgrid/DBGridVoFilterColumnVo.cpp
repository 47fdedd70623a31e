/*
 * A column's filter: parsing with the column's kind, recoding shown texts to keys, the names it
 * filters by and its cached value list. See DBGridVoFilterColumnVo.h.
 */
#include "dbgrid/DBGridVoFilterColumnVo.h"

#include "memtable/IMemTableVo.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"

namespace vorlane {

TSTDataSetFieldHostVo::TSTDataSetFieldHostVo(TDataSet* DataSet, const QString& FieldName)
    : FDataSet(DataSet), FFieldName(FieldName)
{
}

TSTDataSetFieldHostVo::~TSTDataSetFieldHostVo() = default;

// Finds the field by name on each call, so no field pointer is kept while the dataset's fields may
// be replaced.
TField* TSTDataSetFieldHostVo::STFilterColumnField() const
{
    return FDataSet ? FDataSet->FindField(FFieldName) : nullptr;
}

TSTColumnFilterVo::TSTColumnFilterVo(ISTColumnFilterHostVo* Host, QObject* Parent)
    : TPersistent(Parent), FHost(Host) { }

TSTColumnFilterVo::~TSTColumnFilterVo() = default;

TDataSource* TSTColumnFilterVo::ListSource() const
{
    return FListSource.data();
}

void TSTColumnFilterVo::SetListSource(TDataSource* Value)
{
    FListSource = Value;
}

// Copies the settings only. The expression, its operands and the cached value list stay as they
// were; GetFieldValueList notices by itself when the copied names call for another list.
void TSTColumnFilterVo::Assign(const TPersistent* Source)
{
    const auto* other = qobject_cast<const TSTColumnFilterVo*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    FDataField = other->FDataField;
    FKeyField = other->FKeyField;
    FListField = other->FListField;
    FListSource = other->FListSource;
    FVisible = other->FVisible;
    FDropDownListRows = other->FDropDownListRows;
    FDropDownListWidth = other->FDropDownListWidth;
}

// ---- The expression ------------------------------------------------------------------------------

void TSTColumnFilterVo::SetExpressionStr(const QString& Value)
{
    // The column's kind and default operator steer the parser, so the same text can give different
    // expressions in different columns.
    TakeExpression(ParseSTFilterExpressionVo(Value, {OperandType(), DefaultOperator()}));
}

void TSTColumnFilterVo::SetExpression(const TSTFilterExpressionVo& Value)
{
    TakeExpression(Value);
}

void TSTColumnFilterVo::Clear()
{
    TakeExpression(TSTFilterExpressionVo());
}

void TSTColumnFilterVo::TakeExpression(const TSTFilterExpressionVo& Value)
{
    // Recoding reads the list dataset and may raise: nothing changes before it is done.
    const Variant operand1 = RecodeOperand(Value.Operator1, Value.Operand1);
    const Variant operand2 = RecodeOperand(Value.Operator2, Value.Operand2);
    // FExpression keeps the operands as the user sees them, while FOperand1 and FOperand2 hold the
    // keys. With the text Open standing for key 1, the expression and its text say Open and
    // FOperand1 holds 1.
    FExpression = Value;
    FOperand1 = operand1;
    FOperand2 = operand2;
    FExpressionStr = STFilterExpressionTextVo(Value);
}

QString TSTColumnFilterVo::GetOperandAsString(TSTFilterOperatorVo Operator, const Variant& Operand) const
{
    if (Operator == foNull || Operator == foNotNull || Operator == foNon)
        return QString();
    return STFilterOperandTextVo(Operand);
}

// Lists the keys of the first operand only: an array of 1 and 4 gives "1,4". The result is empty
// for a column that doesn't recode.
QString TSTColumnFilterVo::KeyCommaText() const
{
    if (!CheckRecodeKeyList() || FExpression.IsEmpty())
        return QString();
    QStringList keys;
    if (FOperand1.IsArray())
        for (int i = FOperand1.ArrayLowBound(); i <= FOperand1.ArrayHighBound(); ++i)
            keys.append(VarToStr(FOperand1.ArrayElement(i)));
    else
        keys.append(VarToStr(FOperand1));
    return keys.join(u',');
}

// ---- The column ----------------------------------------------------------------------------------

TField* TSTColumnFilterVo::Field() const
{
    return FHost ? FHost->STFilterColumnField() : nullptr;
}

TSTOperandTypeVo TSTColumnFilterVo::OperandType() const
{
    TField* field = Field();
    if (!field)
        return botNon;
    // A column that shows texts in place of keys is filtered by those texts, so its operands are
    // strings even over a number field. RecodeOperand turns them into keys afterwards.
    if (ListIsLookup())
        return botString;
    // FHost needs no test here: Field() returned a field, which it can only get from the host.
    const TStrings* keys = FHost->STFilterKeyList();
    const TStrings* picks = FHost->STFilterPickList();
    if (keys && picks && keys->Count() > 0 && picks->Count() > 0)
        return botString;
    return STFilterOperandTypeOfFieldTypeVo(field->DataType());
}

TSTFilterDefaultOperatorVo TSTColumnFilterVo::DefaultOperator() const
{
    // Here a typed text stands for one key, so it is compared for equality whatever the host
    // prefers.
    if (ListIsLookup() || !FKeyField.isEmpty())
        return fdoEqual;
    return FHost ? FHost->STFilterDefaultOperator(OperandType()) : fdoAuto;
}

QString TSTColumnFilterVo::CurrentDataField() const
{
    if (!FDataField.isEmpty())
        return FDataField;
    TField* field = Field();
    return field ? field->FieldName() : QString();
}

// A name set on the filter wins; otherwise a lookup field supplies its own. CurrentListField
// follows the same rule.
QString TSTColumnFilterVo::CurrentKeyField() const
{
    if (!FKeyField.isEmpty())
        return FKeyField;
    TField* field = Field();
    return field && field->Lookup() ? field->LookupKeyFields() : QString();
}

TDataSet* TSTColumnFilterVo::CurrentListDataSet() const
{
    // Once a list source is set it decides alone: if it has no dataset the result is null, and the
    // lookup field is not asked.
    if (TDataSource* source = FListSource.data())
        return source->DataSet();
    TField* field = Field();
    return field && field->Lookup() ? field->LookupDataSet() : nullptr;
}

QString TSTColumnFilterVo::CurrentListField() const
{
    if (!FListField.isEmpty())
        return FListField;
    TField* field = Field();
    return field && field->Lookup() ? field->LookupResultField() : QString();
}

// All three parts are needed to translate between text and key. True also guarantees that
// CurrentListDataSet() is not null, which RecodeValue and ShownTextOfKey rely on.
bool TSTColumnFilterVo::ListIsLookup() const
{
    return CurrentListDataSet() && !CurrentListField().isEmpty() && !CurrentKeyField().isEmpty();
}

// True from the host's lists does not mean they are equally long, so code that pairs them must
// check the index against both.
bool TSTColumnFilterVo::CheckRecodeKeyList() const
{
    if (ListIsLookup())
        return true;
    const TStrings* keys = FHost ? FHost->STFilterKeyList() : nullptr;
    const TStrings* picks = FHost ? FHost->STFilterPickList() : nullptr;
    return keys && picks && keys->Count() > 0 && picks->Count() > 0;
}

QString TSTColumnFilterVo::GetFilterFieldName() const
{
    if (!FDataField.isEmpty())
        return FDataField;
    TField* field = Field();
    if (!field)
        return QString();
    // A lookup field only shows a value found elsewhere, so the filter goes to the key field in
    // its own dataset: a name looked up through CustNo is filtered by CustNo.
    if (field->Lookup() && !field->KeyFields().isEmpty())
        return field->KeyFields();
    return field->FieldName();
}

// Builds the condition to apply, with the keys in place of the shown operands.
TSTFilterColumnConditionVo TSTColumnFilterVo::Condition(bool UseFieldOrigin) const
{
    TSTFilterColumnConditionVo c;
    c.FieldName = GetFilterFieldName();
    c.Expression = FExpression;
    c.Expression.Operand1 = FOperand1;
    c.Expression.Operand2 = FOperand2;
    TField* field = Field();
    TDataSet* dataSet = field ? field->DataSet() : nullptr;
    // The type comes from the field actually filtered, which for a lookup is the key field. If the
    // name matches no field, the condition keeps its default type.
    TField* filtered = dataSet ? dataSet->FindField(c.FieldName) : nullptr;
    if (filtered) {
        c.FieldType = filtered->DataType();
        // The origin replaces the name last, because FindField needs the field name.
        if (UseFieldOrigin && !filtered->Origin().isEmpty())
            c.FieldName = filtered->Origin();
    }
    return c;
}

// ---- Keys and lists ------------------------------------------------------------------------------

namespace {

//! A key-list text as the field's kind: numbers written by the program read in either notation.
Variant KeyTextAsValue(const QString& Text, TField* Field)
{
    if (Field && STFilterOperandTypeOfFieldTypeVo(Field->DataType()) == botNumber) {
        double d = 0;
        // The invariant notation is tried first, so "1.5" is 1.5 under any locale; "1,5" is then
        // read where the comma is the local decimal sign. Text that is no number stays text.
        if (TryStrToFloat(Text, d, TFormatSettings::Invariant()) || TryStrToFloat(Text, d))
            return Variant(d);
    }
    return Variant(Text);
}

} // namespace

// Turns one shown text into its key. A value that can't be translated, because the list is closed
// or has no such text, comes back unchanged and is used as it was typed.
Variant TSTColumnFilterVo::RecodeValue(const Variant& Value) const
{
    if (Value.IsNullOrEmpty())
        return Value;
    const QString text = Value.AsString();
    if (ListIsLookup()) {
        TDataSet* list = CurrentListDataSet();
        if (!list->Active())
            return Value;
        // Searches the list by its shown field and returns the key field; ShownTextOfKey makes the
        // same call the other way round.
        const Variant key = list->Lookup(CurrentListField(), Variant(text), CurrentKeyField());
        return key.IsNullOrEmpty() ? Value : key;
    }
    if (!CheckRecodeKeyList())
        return Value;
    const int index = FHost->STFilterPickList()->IndexOf(text);
    if (index < 0 || index >= FHost->STFilterKeyList()->Count())
        return Value;
    // Texts and keys are paired by position: with picks Open, Closed and keys 1, 2, Closed has
    // index 1 and gives key 2.
    return KeyTextAsValue(FHost->STFilterKeyList()->Strings(index), Field());
}

Variant TSTColumnFilterVo::RecodeOperand(TSTFilterOperatorVo Operator, const Variant& Operand) const
{
    // The range test depends on the order in which the operators are declared: only those from
    // foEqual to foNotIn have their operands recoded.
    if (Operator < foEqual || Operator > foNotIn || !CheckRecodeKeyList())
        return Operand;
    if (!Operand.IsArray())
        return RecodeValue(Operand);
    QList<Variant> items;
    // Each element is translated on its own, so an unknown text in the list stays as it is while
    // its neighbours become keys.
    for (int i = Operand.ArrayLowBound(); i <= Operand.ArrayHighBound(); ++i)
        items.append(RecodeValue(Operand.ArrayElement(i)));
    return VarArrayOf(items);
}

QString TSTColumnFilterVo::ShownTextOfKey(const Variant& Key) const
{
    if (ListIsLookup()) {
        TDataSet* list = CurrentListDataSet();
        const Variant shown = list->Active() ? list->Lookup(CurrentKeyField(), Key, CurrentListField()) : Variant();
        // A key not found in the list, or a closed list, is shown as the key's own text.
        return shown.IsNullOrEmpty() ? VarToStr(Key) : shown.AsString();
    }
    if (CheckRecodeKeyList()) {
        const TStrings* keys = FHost->STFilterKeyList();
        const TStrings* picks = FHost->STFilterPickList();
        // Keys are compared as values of the field's kind, so the key text "1" matches the number
        // 1. The loop ends with the shorter list.
        for (int i = 0; i < keys->Count() && i < picks->Count(); ++i)
            if (VarSameValue(KeyTextAsValue(keys->Strings(i), Field()), Key))
                return picks->Strings(i);
    }
    return VarToStr(Key);
}

void TSTColumnFilterVo::SetKeysFromListValues()
{
    // Works because FExpression still holds the shown texts. If the list was closed when the
    // filter was set, the operands stayed texts; calling this after it opens turns them into keys.
    TakeExpression(FExpression);
}

// Goes from keys to shown texts, then through the parser and back to keys, so the expression text
// and the operands agree just as if the user had typed it.
void TSTColumnFilterVo::SetKeyListValues(const QList<Variant>& Keys)
{
    QStringList shown;
    for (const Variant& key : Keys)
        shown.append(ShownTextOfKey(key));
    SetExpressionStr(STFilterValuesExpressionTextVo(shown, OperandType()));
}

// Returns a list that this filter owns; callers must not delete it or keep it past a call that may
// replace it. The result is null if the dataset doesn't offer IMemTableVo.
IMemTableDataFieldValueListVo* TSTColumnFilterVo::GetFieldValueList(const QString& RestrictFilter)
{
    TDataSet* dataSet = nullptr;
    QString fieldName;
    if (FListSource && FListSource->DataSet() && !FListField.isEmpty()) {
        dataSet = FListSource->DataSet();
        fieldName = FListField;
    } else if (TField* field = Field()) {
        dataSet = field->DataSet();
        fieldName = FDataField.isEmpty() ? field->FieldName() : FDataField;
    }
    // The null test matters when the old dataset is gone and there is no new one: both pointers
    // are then null and the comparison alone would keep the list.
    if (FValueList && (FValueListDataSet.isNull() || FValueListDataSet != dataSet || FValueListField != fieldName))
        FValueList.reset();
    auto* table = dynamic_cast<IMemTableVo*>(dataSet);
    if (!FValueList && table) {
        FValueList = table->CreateFieldValueList(fieldName);
        FValueListDataSet = dataSet;
        FValueListField = fieldName;
        // A new list has no filter yet. Without this, a filter equal to the old list's would be
        // taken as already set.
        FValueListFilter.clear();
    }
    // A list keeps its texts until its data or its filter changes.
    if (FValueList && RestrictFilter != FValueListFilter) {
        FValueList->SetFilter(RestrictFilter);
        FValueListFilter = RestrictFilter;
    }
    return FValueList.get();
}

} // namespace vorlane
