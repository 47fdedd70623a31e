// TParam/TParams and the placeholder scanner for SQL text.
#include "platform/db/Params.h"

#include "platform/core/PropertyInfo.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

// Keeps typed, named values for a statement and rewrites SQL text from named placeholders to
// positional "?" marks. ParseSQL scans the text once through FindSQLParams, copies the stretches
// between placeholders and can create an untyped parameter per new name; the first non-null value
// given through SetValue then fixes that parameter's type. Two tables map between variant kinds
// and field types: one fills in a missing type, the other converts a present value when the type
// changes. Lookups by name go through FindParam, which ignores case, so list access, value copying
// and ParseSQL agree on what counts as the same parameter.
const bool ParamTypeRegistered = [] {
    if (!FindEnumTypeInfo(QMetaType::fromType<TParamType>()))
        RegisterEnumType<TParamType>(QStringLiteral("TParamType"),
                                     {"ptUnknown", "ptInput", "ptOutput", "ptInputOutput", "ptResult"});
    return true;
}();

//! The field type a value of kind Type gets when its parameter has none.
TFieldType FieldTypeOfVarType(TVarType Type)
{
    switch (Type) {
    case varSmallint: return ftSmallint;
    case varInteger: return ftInteger;
    case varSingle: return ftSingle;
    case varDouble: return ftFloat;
    case varCurrency: return ftCurrency;
    case varDate: return ftDateTime;
    case varBoolean: return ftBoolean;
    case varString: return ftString;
    case varUString:
    case varOleStr: return ftWideString;
    case varShortInt: return ftShortint;
    case varByte: return ftByte;
    case varWord: return ftWord;
    case varLongWord: return ftLongWord;
    case varInt64:
    case varUInt64: return ftLargeint;
    case varBytes: return ftBlob;
    case varFMTBcd: return ftFMTBcd;
    case varSQLTimeStamp: return ftTimeStamp;
    case varSQLTimeStampOffset: return ftTimeStampOffset;
    case varUnknown: return ftInterface;
    case varDispatch: return ftIDispatch;
    default: return ftUnknown;
    }
}

//! The variant kind values of a field type are kept as in a parameter; varEmpty keeps them as given.
TVarType VarTypeOfFieldType(TFieldType Type)
{
    switch (Type) {
    case ftSmallint: return varSmallint;
    case ftInteger:
    case ftAutoInc: return varInteger;
    case ftWord: return varWord;
    case ftLongWord: return varLongWord;
    case ftShortint: return varShortInt;
    case ftByte: return varByte;
    case ftLargeint: return varInt64;
    case ftBoolean: return varBoolean;
    case ftFloat:
    case ftExtended: return varDouble;
    case ftSingle: return varSingle;
    case ftCurrency:
    case ftBCD: return varCurrency;
    case ftFMTBcd: return varFMTBcd;
    case ftDate:
    case ftTime:
    case ftDateTime: return varDate;
    case ftTimeStamp: return varSQLTimeStamp;
    case ftTimeStampOffset: return varSQLTimeStampOffset;
    case ftString:
    case ftFixedChar:
    case ftMemo:
    case ftFmtMemo: return varString;
    case ftWideString:
    case ftFixedWideChar:
    case ftWideMemo:
    case ftGuid: return varUString;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary: return varBytes;
    default: return varEmpty;
    }
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

//! Index just past the quoted run that starts at From with Quote (doubled quotes stay inside).
int SkipQuoted(const QString& Text, int From, QChar Quote)
{
    int i = From + 1;
    while (i < Text.size()) {
        if (Text[i] == Quote) {
            if (i + 1 < Text.size() && Text[i + 1] == Quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return int(Text.size());
}

} // namespace

// ---- TParam ----------------------------------------------------------------------------------

TParam::TParam(TCollection* Owner) : TCollectionItem(Owner) { }

TParam::TParam(TParams* Owner, TParamType ParamType, const QString& Name)
    : TCollectionItem(Owner), FName(Name), FParamType(ParamType)
{
}

void TParam::SetDataType(TFieldType Value)
{
    if (FDataType == Value)
        return;
    FDataType = Value;
    const TVarType type = VarTypeOfFieldType(Value);
    // No conversion for a null value, for a type without a fixed variant kind, or when the kind
    // already matches; the value then stays exactly as it was.
    if (FValue.IsNullOrEmpty() || type == varEmpty || FValue.VarType() == type)
        return;
    try {
        FValue = FValue.ConvertTo(type);
    } catch (const Exception&) {
        // A failed conversion costs the value but not the type change: FDataType is already set,
        // and FBound keeps its state.
        FValue = Variant::Null();
    }
}

void TParam::SetValue(const Variant& Value)
{
    // Only an untyped parameter takes its type from the value. After SetValue(5) has made it
    // ftInteger, a later string is stored as a string and the type remains ftInteger, since
    // nothing is converted here. Null leaves the type open but still marks the parameter bound.
    if (FDataType == ftUnknown && !Value.IsNullOrEmpty())
        FDataType = FieldTypeOfVarType(Value.VarType());
    FValue = Value;
    FBound = true;
}

void TParam::SetTypedValue(TFieldType Type, const Variant& Value)
{
    // Writes the type directly instead of through SetDataType, so the old value, about to be
    // replaced, is not converted first.
    FDataType = Type;
    FValue = Value;
    FBound = true;
}

// Leaves the type and the bound flag alone, so a bound parameter that is cleared still counts as
// bound, to Null.
void TParam::Clear()
{
    FValue = Variant::Null();
}

QString TParam::AsString() const
{
    return FValue.IsNullOrEmpty() ? QString() : VarToStr(FValue);
}

// This reader and its siblings return the zero or empty value of their type for Null; callers that
// must tell a stored 0 from Null have to ask IsNull.
qint32 TParam::AsInteger() const
{
    return FValue.IsNullOrEmpty() ? 0 : FValue.AsInteger();
}

qint64 TParam::AsLargeInt() const
{
    return FValue.IsNullOrEmpty() ? 0 : FValue.AsInt64();
}

double TParam::AsFloat() const
{
    return FValue.IsNullOrEmpty() ? 0.0 : FValue.AsDouble();
}

Currency TParam::AsCurrency() const
{
    return FValue.IsNullOrEmpty() ? Currency() : FValue.AsCurrency();
}

TBcd TParam::AsFMTBCD() const
{
    return FValue.IsNullOrEmpty() ? NullBcd() : FValue.AsBcd();
}

bool TParam::AsBoolean() const
{
    return !FValue.IsNullOrEmpty() && FValue.AsBoolean();
}

TDateTime TParam::AsDateTime() const
{
    return FValue.IsNullOrEmpty() ? 0.0 : FValue.AsDateTime();
}

TSQLTimeStamp TParam::AsSQLTimeStamp() const
{
    return FValue.IsNullOrEmpty() ? NullSQLTimeStamp : FValue.AsSQLTimeStamp();
}

QByteArray TParam::AsBytes() const
{
    return FValue.IsNullOrEmpty() ? QByteArray() : FValue.AsBytes();
}

void TParam::AssignField(const TField* Field)
{
    FName = Field->FieldName();
    AssignFieldValue(Field, Field->Value());
}

void TParam::AssignFieldValue(const TField* Field, const Variant& Value)
{
    FDataType = Field->DataType();
    FSize = Field->Size();
    // An empty variant becomes Null, so a field without a value yields an explicit Null marked as
    // bound.
    FValue = Value.IsEmpty() ? Variant::Null() : Value;
    FBound = true;
}

// Copies the whole state, including name, direction and bound flag. A source that is not a TParam,
// or is null, goes to the base class.
void TParam::Assign(const TPersistent* Source)
{
    const auto* source = qobject_cast<const TParam*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    FName = source->FName;
    FValue = source->FValue;
    FDataType = source->FDataType;
    FParamType = source->FParamType;
    FSize = source->FSize;
    FPrecision = source->FPrecision;
    FNumericScale = source->FNumericScale;
    FBound = source->FBound;
}

// ---- TParams ---------------------------------------------------------------------------------

TParams::TParams(QObject* Owner) : TCollection(TCollectionItemClass::Of<TParam>(), Owner) { }

TParam* TParams::Items(int Index) const
{
    return ItemsAs<TParam>(Index);
}

TParam* TParams::AddParam()
{
    return static_cast<TParam*>(TCollection::Add());
}

TParam* TParams::CreateParam(TFieldType FieldType, const QString& ParamName, TParamType ParamType)
{
    TParam* param = AddParam();
    param->SetName(ParamName);
    param->SetDataType(FieldType);
    param->SetParamType(ParamType);
    return param;
}

// Linear search; with duplicate names, which AddParam and CreateParam do not prevent, the first
// one is returned.
TParam* TParams::FindParam(const QString& Value) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(Value, Qt::CaseInsensitive) == 0)
            return Items(i);
    return nullptr;
}

TParam* TParams::ParamByName(const QString& Value) const
{
    TParam* param = FindParam(Value);
    if (!param) {
        auto* component = qobject_cast<const TComponent*>(GetOwner());
        DatabaseErrorFmt(QString::fromLatin1(DBConsts::SParameterNotFound), component, Value);
    }
    return param;
}

// Blank entries are dropped and names trimmed, so "A; B;;" gives two parameters. A name that does
// not exist raises an error through ParamByName, before either caller has read or written a value.
QList<TParam*> TParams::GetParamList(const QString& ParamNames) const
{
    QList<TParam*> result;
    for (const QString& name : ParamNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            result.append(ParamByName(name.trimmed()));
    return result;
}

Variant TParams::ParamValues(const QString& ParamNames) const
{
    const QList<TParam*> params = GetParamList(ParamNames);
    // The count of resolved names decides the shape: "A;" gives the plain value, while an empty
    // list gives an array without elements.
    if (params.size() == 1)
        return params.first()->Value();
    QList<Variant> values;
    for (TParam* param : params)
        values.append(param->Value());
    return VarArrayOf(values);
}

void TParams::SetParamValues(const QString& ParamNames, const Variant& Value)
{
    const QList<TParam*> params = GetParamList(ParamNames);
    if (params.size() == 1) {
        params.first()->SetValue(Value);
        return;
    }
    // Elements are matched by order from the array's own low bound: with a low bound of 1, the
    // second name takes element 2. The array needs at least as many elements as there are names.
    const int low = Value.ArrayLowBound();
    for (int i = 0; i < params.size(); ++i)
        params[i]->SetValue(Value.ArrayElement(low + i));
}

void TParams::AssignValues(const TParams* Value)
{
    for (int i = 0; i < Value->Count(); ++i)
        if (TParam* param = FindParam(Value->Items(i)->Name()))
            param->Assign(Value->Items(i));
}

// Compares position by position, so the same parameters in another order are unequal. Names are
// case-sensitive here, unlike in FindParam; size, precision, scale and the bound flag are ignored.
bool TParams::IsEqual(const TParams* Value) const
{
    if (Count() != Value->Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        const TParam* a = Items(i);
        const TParam* b = Value->Items(i);
        if (a->Name() != b->Name() || a->DataType() != b->DataType() || a->ParamType() != b->ParamType()
            || a->IsNull() != b->IsNull() || (!a->IsNull() && !VarSameValue(a->Value(), b->Value())))
            return false;
    }
    return true;
}

QList<TParams::TSQLParamRef> TParams::FindSQLParams(const QString& SQL)
{
    QList<TSQLParamRef> result;
    const int n = int(SQL.size());
    int i = 0;
    while (i < n) {
        const QChar c = SQL[i];
        const QChar next = i + 1 < n ? SQL[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            i = SkipQuoted(SQL, i, c);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = SQL.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : int(end) + 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = SQL.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : int(end) + 2;
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            // Both colons must be consumed together. In ":a::int" the name a is found at 0 with
            // length 2, then the scan jumps from 2 to 4; stepping one colon at a time would report
            // "int" as a placeholder.
            i += 2;
        } else if (c == QLatin1Char(':') && next == QLatin1Char('"')) {
            const int end = SkipQuoted(SQL, i + 1, QLatin1Char('"'));
            // The 3 removed characters are the colon and both quotes: :"a b" at offset 0 ends at
            // 6, so 3 characters are taken from offset 2. Doubled quotes inside are then reduced
            // to one.
            QString name = SQL.mid(i + 2, end - i - 3);
            name.replace(QLatin1String("\"\""), QLatin1String("\""));
            result.append({name, i, end - i});
            i = end;
        } else if (c == QLatin1Char(':') && IsNameChar(next)) {
            int end = i + 1;
            while (end < n && IsNameChar(SQL[end]))
                ++end;
            result.append({SQL.mid(i + 1, end - i - 1), i, end - i});
            i = end;
        } else {
            ++i;
        }
    }
    return result;
}

// Each occurrence gets its own "?", but a repeated name shares one parameter: "a=:x and b=:X"
// becomes "a=? and b=?" with a single parameter x. The number of marks can thus exceed Count(),
// and FindSQLParams on the original text gives the name behind each mark.
QString TParams::ParseSQL(const QString& SQL, bool DoCreate)
{
    const QList<TSQLParamRef> refs = FindSQLParams(SQL);
    QString result;
    result.reserve(SQL.size());
    int from = 0;
    for (const TSQLParamRef& ref : refs) {
        // Positions refer to the original text, so the unchanged stretches are cut from SQL and
        // not from the growing result.
        result += QStringView(SQL).mid(from, ref.Position - from);
        result += QLatin1Char('?');
        from = ref.Position + ref.Length;
        if (DoCreate && !FindParam(ref.Name))
            CreateParam(ftUnknown, ref.Name, ptInput);
    }
    result += QStringView(SQL).mid(from);
    return result;
}

} // namespace vorlane
