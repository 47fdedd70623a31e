// TFieldDef/TFieldDefs and TIndexDef/TIndexDefs.
#include "platform/db/FieldDefs.h"

#include "platform/core/PropertyInfo.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"

namespace vorlane {

namespace {

// Streams name the definitions' enumerations and sets.
const bool EnumsRegistered = [] {
    // Runs during static initialization. Each type is registered only when no type info is found
    // for it, so an earlier registration is kept and not replaced.
    if (!FindEnumTypeInfo(QMetaType::fromType<TFieldType>())) {
        QStringList Names;
        // A name's position in the list is its ordinal, so the values of TFieldType must run
        // without gaps from 0 to FieldTypeCount - 1.
        for (int i = 0; i < FieldTypeCount; ++i)
            Names.append(FieldTypeName(TFieldType(i)));
        RegisterEnumTypeInfo(QMetaType::fromType<TFieldType>(), QStringLiteral("TFieldType"), Names);
    }
    if (!FindEnumTypeInfo(QMetaType::fromType<TFieldAttribute>()))
        RegisterEnumType<TFieldAttribute>(QStringLiteral("TFieldAttribute"), {"faHiddenCol", "faReadonly", "faRequired",
                                                                              "faLink", "faUnNamed", "faFixed"});
    if (!FindEnumTypeInfo(QMetaType::fromType<TIndexOption>()))
        RegisterEnumType<TIndexOption>(
            QStringLiteral("TIndexOption"),
            {"ixPrimary", "ixUnique", "ixDescending", "ixCaseInsensitive", "ixExpression", "ixNonMaintained"});
    // The value itself carries nothing; the constant exists so that its initializer runs the
    // registrations.
    return true;
}();

QString Msg(const char* Text)
{
    return QString::fromLatin1(Text);
}

//! Types whose Size means something to their field (characters, bytes, scale).
bool TypeHasSize(TFieldType Type)
{
    // CreateField and AddFieldDefFromField both ask this, so a size is carried in both directions
    // for the same types. Blob types count as sized through the default branch.
    switch (Type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftBytes:
    case ftVarBytes:
    case ftBCD:
    case ftFMTBcd: return true;
    default: return IsBlobFieldType(Type);
    }
}

// Blanks around names and empty parts are dropped: "A; ;b " gives "A" and "b". Case is kept, so
// callers must compare without regard to it.
QStringList SplitNames(const QString& Names)
{
    QStringList result;
    for (const QString& name : Names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            result.append(name.trimmed());
    return result;
}

} // namespace

// ---- TFieldDef -------------------------------------------------------------------------------

TFieldDef::TFieldDef(TCollection* Owner) : TCollectionItem(Owner) { }

// A FieldNo of 0 or less counts as not assigned; FieldNo() then answers Index() + 1.
TFieldDef::TFieldDef(TFieldDefs* Owner, const QString& Name, TFieldType DataType, int Size, bool Required, int FieldNo)
    : TCollectionItem(Owner), FName(Name), FDataType(DataType), FSize(Size), FFieldNo(FieldNo)
{
    if (Required)
        FAttributes.Include(faRequired);
}

TFieldDef::~TFieldDef() = default;

void TFieldDef::SetName(const QString& Value)
{
    if (FName == Value)
        return;
    if (TFieldDefs* defs = FieldDefs()) {
        // IndexOf ignores case, so renaming "id" to "ID" finds this very definition. Comparing
        // with Index() lets that through, while a match at another position raises before FName is
        // touched.
        const int other = defs->IndexOf(Value);
        if (other >= 0 && other != Index())
            DatabaseErrorFmt(Msg(DBConsts::SDuplicateFieldName), defs->DataSet(), Value);
    }
    FName = Value;
    Changed(false);
}

void TFieldDef::SetDataType(TFieldType Value)
{
    FDataType = Value;
    Changed(false);
}

void TFieldDef::SetSize(int Value)
{
    FSize = Value;
    Changed(false);
}

void TFieldDef::SetRequired(bool Value)
{
    if (Value)
        FAttributes.Include(faRequired);
    else
        FAttributes.Exclude(faRequired);
    Changed(false);
}

TFieldDefs* TFieldDef::ChildDefs()
{
    // The child collection takes its dataset from this definition's collection at the moment it is
    // created, so the definition should already sit in its collection by then.
    if (!FChildDefs)
        FChildDefs = std::make_unique<TFieldDefs>(this);
    return FChildDefs.get();
}

// Asks without creating the collection, unlike ChildDefs(), so a mere query or copy does not leave
// empty child collections behind.
bool TFieldDef::HasChildDefs() const
{
    return FChildDefs && FChildDefs->Count() > 0;
}

TFieldDefs* TFieldDef::FieldDefs() const
{
    // The cast is unchecked: a definition may only live in a TFieldDefs. Without a collection the
    // result is nullptr, which SetName, ParentDef and CreateField test for.
    return static_cast<TFieldDefs*>(Collection());
}

TFieldDef* TFieldDef::ParentDef() const
{
    TFieldDefs* defs = FieldDefs();
    return defs ? defs->ParentDef() : nullptr;
}

TField* TFieldDef::CreateField(QObject* Owner, const QString& FieldName)
{
    TFieldDefs* defs = FieldDefs();
    TDataSet* dataSet = defs ? defs->DataSet() : nullptr;
    // The dataset may substitute its own field class for a type; the default class serves only
    // definitions that have no dataset.
    const TFieldClass fieldClass = dataSet ? dataSet->FieldClassFor(FDataType) : DefaultFieldClass(FDataType);
    if (!fieldClass)
        DatabaseErrorFmt(Msg(DBConsts::SUnknownFieldType), dataSet, FName);
    // Held by a smart pointer until the end, so a setter that raises does not leave a
    // half-configured field behind. The final release() leaves the field to Owner.
    std::unique_ptr<TField> field(fieldClass(Owner));
    // Written directly, replacing whatever type the class's constructor chose, so the field has
    // exactly the definition's type.
    field->FDataType = FDataType;
    if (TypeHasSize(FDataType))
        field->SetSize(FSize);
    field->SetFieldName(FieldName.isEmpty() ? FName : FieldName);
    field->SetRequired(FAttributes.Contains(faRequired));
    field->SetReadOnly(FAttributes.Contains(faReadonly));
    if (FInternalCalcField)
        field->SetFieldKind(fkInternalCalc);
    // A precision of 0 means none was given, and the field keeps the one it was constructed with.
    if (FPrecision > 0) {
        if (auto* bcd = qobject_cast<TBCDField*>(field.get()))
            bcd->SetPrecision(FPrecision);
        else if (auto* fmt = qobject_cast<TFMTBCDField*>(field.get()))
            fmt->SetPrecision(FPrecision);
        else if (auto* flt = qobject_cast<TFloatField*>(field.get()))
            flt->SetPrecision(FPrecision);
    }
    if (auto* str = qobject_cast<TStringField*>(field.get()))
        str->SetFixedChar(FDataType == ftFixedChar || FDataType == ftFixedWideChar);
    // Uses FieldNo() and not FFieldNo, so the third definition without an assigned number yields
    // 3, not 0.
    field->FFieldNo = FieldNo();
    // Attached last, so the dataset receives a field whose name, type, size and kind are already
    // set.
    if (dataSet)
        field->SetDataSet(dataSet);
    return field.release();
}

// Members are copied directly and reported by one Changed at the end, without SetName's duplicate
// check. FFieldNo is not copied: the target keeps its own number or the one derived from its
// position.
void TFieldDef::Assign(const TPersistent* Source)
{
    const auto* source = qobject_cast<const TFieldDef*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    FName = source->FName;
    FDataType = source->FDataType;
    FSize = source->FSize;
    FPrecision = source->FPrecision;
    FAttributes = source->FAttributes;
    FInternalCalcField = source->FInternalCalcField;
    // A source without children empties an existing child collection but keeps the object, so
    // pointers obtained from ChildDefs() stay valid.
    if (source->HasChildDefs())
        ChildDefs()->Assign(source->FChildDefs.get());
    else if (FChildDefs)
        FChildDefs->Clear();
    Changed(false);
}

// ---- TFieldDefs ------------------------------------------------------------------------------

TFieldDefs::TFieldDefs(TDataSet* DataSet)
    : TCollection(TCollectionItemClass::Of<TFieldDef>(), DataSet), FDataSet(DataSet), FParentDef(nullptr)
{
}

// The dataset is looked up once, here, and not followed later. It is nullptr when Parent belongs
// to no collection, and changes to the children are then reported to no dataset.
TFieldDefs::TFieldDefs(TFieldDef* Parent)
    : TCollection(TCollectionItemClass::Of<TFieldDef>(), Parent),
      FDataSet(Parent->FieldDefs() ? Parent->FieldDefs()->DataSet() : nullptr),
      FParentDef(Parent)
{
}

TFieldDef* TFieldDefs::Items(int Index) const
{
    return ItemsAs<TFieldDef>(Index);
}

TFieldDef* TFieldDefs::AddFieldDef()
{
    // The qualified call is needed because this class's own Add hides the inherited one. The cast
    // holds because the collection was constructed with TFieldDef as its item class.
    return static_cast<TFieldDef*>(TCollection::Add());
}

TFieldDef* TFieldDefs::Add(const QString& Name, TFieldType DataType, int Size, bool Required)
{
    // Both checks come before the item is created, so a refused name leaves the collection as it
    // was.
    if (Name.isEmpty())
        DatabaseError(Msg(DBConsts::SFieldNameMissing), FDataSet);
    if (IndexOf(Name) >= 0)
        DatabaseErrorFmt(Msg(DBConsts::SDuplicateFieldName), FDataSet, Name);
    TFieldDef* def = AddFieldDef();
    def->FName = Name;
    def->FDataType = DataType;
    def->FSize = Size;
    if (Required)
        def->FAttributes.Include(faRequired);
    // The members were written past the setters, so the finished definition has to be announced
    // here.
    Changed();
    return def;
}

TFieldDef* TFieldDefs::AddFieldDefFromField(const TField* Field)
{
    int size = 0;
    if (TypeHasSize(Field->DataType()))
        size = Field->Size();
    TFieldDef* def = Add(Field->FieldName(), Field->DataType(), size, Field->Required());
    // Attributes() answers a copy. Starting from it keeps the faRequired that Add may have set;
    // the result must be written back to take effect.
    TFieldAttributes attributes = def->Attributes();
    if (Field->ReadOnly())
        attributes.Include(faReadonly);
    def->SetAttributes(attributes);
    def->SetInternalCalcField(Field->FieldKind() == fkInternalCalc);
    if (const auto* bcd = qobject_cast<const TBCDField*>(Field))
        def->SetPrecision(bcd->Precision());
    else if (const auto* fmt = qobject_cast<const TFMTBCDField*>(Field))
        def->SetPrecision(fmt->Precision());
    return def;
}

int TFieldDefs::IndexOf(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TFieldDef* TFieldDefs::FindOrNull(const QString& Name) const
{
    const int index = IndexOf(Name);
    return index < 0 ? nullptr : Items(index);
}

TFieldDef* TFieldDefs::Find(const QString& Name) const
{
    TFieldDef* def = FindOrNull(Name);
    if (!def)
        DatabaseErrorFmt(Msg(DBConsts::SFieldNotFound), FDataSet, Name);
    return def;
}

QStringList TFieldDefs::GetItemNames() const
{
    QStringList names;
    for (int i = 0; i < Count(); ++i)
        names.append(Items(i)->Name());
    return names;
}

void TFieldDefs::Update()
{
    if (FDataSet && !FParentDef)
        FDataSet->InitFieldDefs();
    // Set after InitFieldDefs, because definitions added meanwhile clear the flag through the
    // other Update. Child collections do not query the dataset and are just marked. If
    // InitFieldDefs raises, the flag is not set.
    FUpdated = true;
}

void TFieldDefs::Update(TCollectionItem* Item)
{
    Q_UNUSED(Item);
    // Definitions changed by hand no longer describe what the dataset reported.
    FUpdated = false;
    // Child collections hold the same dataset pointer and tell it directly; only their own
    // FUpdated is cleared, not that of the parent's collection.
    if (FDataSet)
        FDataSet->DefinitionsChanged();
}

// ---- TIndexDef ---------------------------------------------------------------------------------

TIndexDef::TIndexDef(TCollection* Owner) : TCollectionItem(Owner) { }

void TIndexDef::Assign(const TPersistent* Source)
{
    const auto* source = qobject_cast<const TIndexDef*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    FName = source->FName;
    FFields = source->FFields;
    FExpression = source->FExpression;
    FDescFields = source->FDescFields;
    FCaseInsFields = source->FCaseInsFields;
    FSource = source->FSource;
    FOptions = source->FOptions;
    FGroupingLevel = source->FGroupingLevel;
    Changed(false);
}

// ---- TIndexDefs --------------------------------------------------------------------------------

TIndexDefs::TIndexDefs(TDataSet* DataSet)
    : TCollection(TCollectionItemClass::Of<TIndexDef>(), DataSet), FDataSet(DataSet)
{
}

// Unlike in TFieldDefs, a change leaves FUpdated alone; it moves only through SetUpdated.
void TIndexDefs::Update(TCollectionItem* Item)
{
    Q_UNUSED(Item);
    if (FDataSet)
        FDataSet->DefinitionsChanged();
}

TIndexDef* TIndexDefs::Items(int Index) const
{
    return ItemsAs<TIndexDef>(Index);
}

TIndexDef* TIndexDefs::AddIndexDef()
{
    return static_cast<TIndexDef*>(TCollection::Add());
}

TIndexDef* TIndexDefs::Add(const QString& Name, const QString& Fields, TIndexOptions Options)
{
    TIndexDef* def = AddIndexDef();
    // Each setter reports its change separately, so the dataset may be notified while the fields
    // and options are still empty.
    def->SetName(Name);
    def->SetFields(Fields);
    def->SetOptions(Options);
    return def;
}

int TIndexDefs::IndexOf(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TIndexDef* TIndexDefs::Find(const QString& Name) const
{
    const int index = IndexOf(Name);
    if (index < 0)
        DatabaseErrorFmt(Msg(DBConsts::SIndexNotFound), FDataSet, Name);
    return Items(index);
}

// The first match in collection order wins, even if a later index fits more closely. Wanting "A;B"
// accepts an index on "a;b;c", but not one on "B;A" or on "A" alone.
TIndexDef* TIndexDefs::GetIndexForFields(const QString& Fields, bool CaseInsensitive) const
{
    const QStringList wanted = SplitNames(Fields);
    if (wanted.isEmpty())
        return nullptr;
    for (int i = 0; i < Count(); ++i) {
        TIndexDef* def = Items(i);
        // The key of such an index is its expression, so its field list cannot answer the
        // question.
        if (def->Options().Contains(ixExpression))
            continue;
        // Must agree both ways: a case-insensitive index is not offered for a case-sensitive
        // request, nor the reverse. CaseInsFields is not consulted.
        if (CaseInsensitive != def->Options().Contains(ixCaseInsensitive))
            continue;
        const QStringList have = SplitNames(def->Fields());
        // Also keeps have[j] within range in the loop below.
        if (have.size() < wanted.size())
            continue;
        bool leading = true;
        for (int j = 0; j < wanted.size() && leading; ++j)
            leading = have[j].compare(wanted[j], Qt::CaseInsensitive) == 0;
        if (leading)
            return def;
    }
    return nullptr;
}

// Field order and count must match, and options are ignored: "A;B" does not find an index on
// "A;B;C". Empty Fields are not rejected up front, so they match the first index without field
// names.
TIndexDef* TIndexDefs::FindIndexForFields(const QString& Fields) const
{
    const QStringList wanted = SplitNames(Fields);
    for (int i = 0; i < Count(); ++i) {
        const QStringList have = SplitNames(Items(i)->Fields());
        if (have.size() != wanted.size())
            continue;
        bool same = true;
        for (int j = 0; j < have.size() && same; ++j)
            same = have[j].compare(wanted[j], Qt::CaseInsensitive) == 0;
        if (same)
            return Items(i);
    }
    // Raises and does not come back, which is why no return follows.
    DatabaseErrorFmt(Msg(DBConsts::SIndexNotFound), FDataSet, Fields);
}

} // namespace vorlane
