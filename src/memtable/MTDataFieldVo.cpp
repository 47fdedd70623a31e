// TMTDataFieldVo: the properties every data field has, the component name derived from the
// field name, copying between data fields and live dataset fields, and the mapping from a
// dataset field type to the data field class that holds it.
#include "memtable/MTDataFieldVo.h"

#include <QUuid>

#include "memtable/MTDataFieldsVo.h"
#include "memtable/MTDataStructVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

//! Keeps ASCII letters, digits and underscores.
QString CleanIdentifier(const QString& Text)
{
    // May come out empty, for instance for a name without any ASCII letter, digit or underscore;
    // "Unit Price" gives "UnitPrice".
    QString Result;
    Result.reserve(Text.size());
    for (QChar Ch : Text)
        if ((Ch >= QLatin1Char('a') && Ch <= QLatin1Char('z')) || (Ch >= QLatin1Char('A') && Ch <= QLatin1Char('Z'))
            || (Ch >= QLatin1Char('0') && Ch <= QLatin1Char('9')) || Ch == QLatin1Char('_'))
            Result.append(Ch);
    return Result;
}

} // namespace

TMTDataFieldVo::TMTDataFieldVo(QObject* AOwner)
    : TComponent(AOwner), FGUID(QUuid::createUuid().toString(QUuid::WithBraces).toUpper())
{
    RefreshVarDataType();
    // A field made with its structure as owner (CreateField, a stream reader) joins it at once.
    if (auto* Struct = qobject_cast<TMTDataStructVo*>(AOwner))
        Struct->AttachNewField(this);
}

TMTDataFieldVo::~TMTDataFieldVo()
{
    // Leaves the structure first, so that its list does not go on pointing at a destroyed field.
    if (FDataStruct)
        FDataStruct->RemoveField(this);
}

int TMTDataFieldVo::Index() const
{
    if (!FDataStruct)
        return -1;
    // The position is searched for on each call and not stored, so moving or removing a field
    // needs no renumbering. A field missing from the list answers -1.
    const auto& List = FDataStruct->FList;
    for (std::size_t i = 0; i < List.size(); ++i)
        if (List[i] == this)
            return int(i);
    return -1;
}

void TMTDataFieldVo::SetIndex(int Value)
{
    if (!FDataStruct)
        return;
    auto& List = FDataStruct->FList;
    const int Current = Index();
    // Positions out of range are clamped, not refused: among five fields, 9 becomes 4 and -3
    // becomes 0.
    Value = qBound(0, Value, int(List.size()) - 1);
    if (Current < 0 || Value == Current)
        return;
    // The records hold their values in field order, so they have to make the same move as the
    // list, or values would end up under the wrong field.
    FDataStruct->MoveRecordValues(std::size_t(Current), std::size_t(Value));
    List.erase(List.begin() + Current);
    // Value is the final position, counted after the removal. Moving A in A B C D to 2 first
    // leaves B C D and then gives B C A D.
    List.insert(List.begin() + Value, this);
    Changed();
}

// --- Change signalling ---------------------------------------------------------------------------

void TMTDataFieldVo::Changed()
{
    if (FDataStruct)
        FDataStruct->StructChanged();
}

void TMTDataFieldVo::RefreshVarDataType()
{
    // The variant type is cached, so this has to run again whenever DataType starts to answer
    // something else.
    FVarDataType = GetVarDataType();
}

TVarType TMTDataFieldVo::GetVarDataType() const
{
    return FieldTypeToVarType(DataType());
}

// --- Properties ------------------------------------------------------------------------------

void TMTDataFieldVo::SetAlignment(TAlignment Value)
{
    ChangeProp(FAlignment, Value);
}
void TMTDataFieldVo::SetAutoIncrement(bool Value)
{
    ChangeProp(FAutoIncrement, Value);
}
void TMTDataFieldVo::SetDefaultExpression(const QString& Value)
{
    ChangeProp(FDefaultExpression, Value);
}
void TMTDataFieldVo::SetDisplayLabel(const QString& Value)
{
    ChangeProp(FDisplayLabel, Value);
}
void TMTDataFieldVo::SetDisplayWidth(int Value)
{
    ChangeProp(FDisplayWidth, Value);
}
void TMTDataFieldVo::SetEditMask(const QString& Value)
{
    ChangeProp(FEditMask, Value);
}
void TMTDataFieldVo::SetReadOnly(bool Value)
{
    ChangeProp(FReadOnly, Value);
}
void TMTDataFieldVo::SetRequired(bool Value)
{
    ChangeProp(FRequired, Value);
}
void TMTDataFieldVo::SetVisible(bool Value)
{
    ChangeProp(FVisible, Value);
}
void TMTDataFieldVo::SetCalculated(bool Value)
{
    ChangeProp(FCalculated, Value);
}

void TMTDataFieldVo::SetSize(int Value)
{
    // Writing the present size back is accepted even by a field whose size cannot be changed; only
    // a different value raises the error.
    if (Value == FSize)
        return;
    if (!CanDinaSize())
        DatabaseError(QString::fromLatin1(DBConsts::SInvalidFieldSize));
    SetSizeValue(Value);
}

// Makes no check of its own: callers other than SetSize test CanDinaSize first.
void TMTDataFieldVo::SetSizeValue(int Value)
{
    ChangeProp(FSize, Value);
}

void TMTDataFieldVo::SetFieldName(const QString& Value)
{
    if (Value == FFieldName)
        return;
    // The store is told before anything is altered. An exception here or in the name check below
    // leaves the old name in place.
    if (FDataStruct && FDataStruct->MemTableData())
        FDataStruct->MemTableData()->StructChanging();
    // A change of case only, such as "price" to "Price", skips the check, as the two count as the
    // same name here.
    if (FDataStruct && QString::compare(Value, FFieldName, Qt::CaseInsensitive) != 0)
        FDataStruct->CheckFieldName(Value);
    // Set before the component name is updated, because that name is derived from FFieldName.
    FFieldName = Value;
    UpdateComponentName();
    Changed();
}

void TMTDataFieldVo::UpdateComponentName()
{
    QString Base = CleanIdentifier(FFieldName);
    // A component name can't be empty or begin with a digit, so the class name without its "T"
    // goes in front. For the class name TMTStringDataFieldVo, the field "2nd Qty" gives
    // "MTStringDataFieldVo2ndQty".
    if (Base.isEmpty() || Base.front().isDigit()) {
        QString Prefix = ClassName();
        if (Prefix.startsWith(QLatin1Char('T')))
            Prefix.remove(0, 1);
        Base = CleanIdentifier(Prefix + Base);
    }
    // Only a structure can tell which names are taken; a field without one uses the derived name
    // as it is.
    SetName(FDataStruct ? FDataStruct->UniqueComponentName(this, Base) : Base);
}

// --- Type ------------------------------------------------------------------------------------

void TMTDataFieldVo::AssignDataType(TFieldType)
{
    throw Exception(QStringLiteral("Can't assign DataType from Field"));
}

void TMTDataFieldVo::DataTypeAssignError()
{
    throw Exception(QStringLiteral("Can not assign DataType from Field"));
}

// --- Copying ---------------------------------------------------------------------------------

void TMTDataFieldVo::Assign(const TPersistent* Source)
{
    if (const auto* Field = qobject_cast<const TMTDataFieldVo*>(Source)) {
        // The update bracket spans all the setters called by the copy, so the structure deals with
        // them as one change and not property by property.
        if (FDataStruct)
            FDataStruct->BeginUpdate();
        try {
            AssignField(Field);
        } catch (...) {
            // The bracket is closed before the exception goes on, otherwise the structure would
            // stay in its updating state.
            if (FDataStruct)
                FDataStruct->EndUpdate(true);
            throw;
        }
        if (FDataStruct)
            FDataStruct->EndUpdate(true);
        return;
    }
    TComponent::Assign(Source);
}

void TMTDataFieldVo::AssignCommonProps(const TMTDataFieldVo* Source)
{
    // The name is taken as it is: the structure re-applies it (checks and component name)
    // once the copy is in place.
    FFieldName = Source->FieldName();
    // The size is copied only when both fields have a variable one, so a field of fixed size keeps
    // its own. FGUID is not copied either: the copy keeps the identity it got when it was made.
    if (CanDinaSize() && Source->CanDinaSize())
        SetSizeValue(Source->Size());
    SetAlignment(Source->Alignment());
    SetDefaultExpression(Source->DefaultExpression());
    SetDisplayLabel(Source->DisplayLabel());
    SetDisplayWidth(Source->DisplayWidth());
    SetEditMask(Source->EditMask());
    SetRequired(Source->Required());
    SetVisible(Source->Visible());
    SetAutoIncrement(Source->AutoIncrement());
    SetCalculated(Source->Calculated());
}

void TMTDataFieldVo::AssignField(const TMTDataFieldVo* Source)
{
    AssignCommonProps(Source);
}

void TMTDataFieldVo::AssignProps(TField* Field)
{
    // Takes over properties only; the name and the data type of the dataset field are not read
    // here.
    SetAlignment(Field->Alignment());
    SetDefaultExpression(Field->DefaultExpression());
    SetDisplayLabel(Field->DisplayLabel());
    SetDisplayWidth(Field->DisplayWidth());
    SetEditMask(Field->EditMask());
    SetRequired(Field->Required());
    // Only ever switches the flag on: a dataset field without arAutoInc leaves AutoIncrement as it
    // was. Calculated below is handled in the same way.
    if (Field->AutoGenerateValue() == arAutoInc)
        SetAutoIncrement(true);
    if (CanDinaSize())
        SetSizeValue(Field->Size());
    SetVisible(Field->Visible());
    if (Field->FieldKind() == fkInternalCalc)
        SetCalculated(true);
}

void TMTDataFieldVo::AssignPropsTo(TField* Field) const
{
    // The counterpart of AssignProps for a live field. Field name and field kind are not written,
    // so Calculated does not reach the field from here.
    Field->SetAlignment(Alignment());
    Field->SetDefaultExpression(DefaultExpression());
    Field->SetDisplayLabel(DisplayLabel());
    Field->SetDisplayWidth(DisplayWidth());
    Field->SetEditMask(EditMask());
    Field->SetRequired(Required());
    // As in AssignProps, a false flag writes nothing, and the field keeps the setting it has.
    if (AutoIncrement())
        Field->SetAutoGenerateValue(arAutoInc);
    if (CanDinaSize())
        Field->SetSize(Size());
    Field->SetVisible(Visible());
}

// --- Field type → class ------------------------------------------------------------------------

TMTDataFieldClassVo DataFieldClassForFieldType(TFieldType Type)
{
    // Many types share one class, so the class alone does not tell the exact type; that has to be
    // given to the new field separately.
    switch (Type) {
    // An unknown type is not a failure here: it maps to the class for object references.
    case ftUnknown: return &MTDataFieldClass<TMTRefObjectFieldVo>;
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftGuid:
    case ftFixedWideChar:
    case ftOraInterval: return &MTDataFieldClass<TMTStringDataFieldVo>;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftFMTBcd:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftExtended:
    case ftSingle: return &MTDataFieldClass<TMTNumericDataFieldVo>;
    case ftBoolean: return &MTDataFieldClass<TMTBooleanDataFieldVo>;
    case ftDate:
    case ftTime:
    case ftDateTime: return &MTDataFieldClass<TMTDateTimeDataFieldVo>;
    // Byte arrays are held as variants, not as blobs, although both are binary.
    case ftBytes:
    case ftVarBytes:
    case ftVariant: return &MTDataFieldClass<TMTVariantDataFieldVo>;
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob:
    case ftWideMemo: return &MTDataFieldClass<TMTBlobDataFieldVo>;
    case ftInterface:
    case ftIDispatch: return &MTDataFieldClass<TMTInterfaceDataFieldVo>;
    // Time stamps have a class of their own, apart from the ftDate, ftTime and ftDateTime group.
    case ftTimeStamp:
    case ftOraTimeStamp:
    case ftTimeStampOffset: return &MTDataFieldClass<TMTSQLTimeStampDataFieldVo>;
    // A type not listed above has no data field class; callers must test for nullptr before
    // creating a field from the result.
    default: return nullptr;
    }
}

} // namespace vorlane
