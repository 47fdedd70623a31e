/*
 * Reading planner items from a dataset: the source parameters and the map of item properties to
 * dataset fields; see PlannerDataVo.h.
 */
#include "planner/PlannerDataVo.h"

#include "platform/core/Exceptions.h"
#include "platform/core/PropertyInfo.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

//! The platform's name of a property kind that cannot be read from a field, or null for one
//! that can.
const char* UnreadableKindName(const TPropertyInfo& Info)
{
    // A null result is what DefaulReadValue takes as readable; a name returned here ends up in the
    // text of its exception.
    switch (Info.Kind) {
    case pkReference:
    case pkObject:
    case pkCollection: return "tkClass";
    case pkUnsupported: {
        const QMetaType Type = Info.Meta.metaType();
        // The type name is tested first because a callback whose signature mentions an "Intf" type
        // would otherwise pass the interface test below.
        if (QByteArray(Type.name()).startsWith("std::function"))
            return "tkMethod";
        if (Type.flags().testFlag(QMetaType::IsPointer) || Info.TypeName.contains(QLatin1String("Intf")))
            return "tkInterface";
        return "tkClass";
    }
    default: return nullptr;
    }
}

} // namespace

// --- Source parameters ------------------------------------------------------------------------

TPlannerItemSourceParamsVo::TPlannerItemSourceParamsVo(TPlannerDataSourceVo* ASource)
    : FSource(ASource), FFieldsMap(std::make_unique<TItemSourceFieldsMapVo>(this))
{
}

TPlannerItemSourceParamsVo::~TPlannerItemSourceParamsVo() = default;

QObject* TPlannerItemSourceParamsVo::GetOwner() const
{
    return FSource;
}

// --- Map entries ------------------------------------------------------------------------------

TItemSourceFieldsMapItemVo::TItemSourceFieldsMapItemVo(TCollection* Collection) : TCollectionItem(Collection) { }

// Either pointer may be null, which leaves the entry without default reading. Both are kept as
// given, so they must outlive the entry or be replaced by another call.
void TItemSourceFieldsMapItemVo::Bind(TField* AField, const TPropertyInfo* APropInfo)
{
    FField = AField;
    FPropInfo = APropInfo;
}

// With property Title and field Caption this gives "Title = Caption"; without a field it gives
// just "Title".
QString TItemSourceFieldsMapItemVo::DisplayName() const
{
    if (FPropertyName.isEmpty())
        return TCollectionItem::DisplayName();
    return FDataSetFieldName.isEmpty() ? FPropertyName : FPropertyName + QStringLiteral(" = ") + FDataSetFieldName;
}

TPlannerDataSourceVo* TItemSourceFieldsMapItemVo::DataSource() const
{
    const auto* Map = static_cast<const TItemSourceFieldsMapVo*>(Collection());
    return Map && Map->SourceParams() ? Map->SourceParams()->PlannerDataSource() : nullptr;
}

// The handler runs even for an entry with no field or property bound, so it can supply a value by
// itself. If it leaves Processed false, the default reading follows and may overwrite what the
// handler stored.
void TItemSourceFieldsMapItemVo::ReadValue(TPlannerDataItemVo* DataItem)
{
    bool Processed = false;
    if (OnReadValue)
        OnReadValue(DataSource(), this, DataItem, Processed);
    if (!Processed)
        DefaulReadValue(DataItem);
}

void TItemSourceFieldsMapItemVo::DefaulReadValue(TPlannerDataItemVo* DataItem)
{
    // A null field leaves the property at its present value instead of resetting it. As this test
    // precedes the kind check, an unreadable property raises an exception only once its field
    // holds a value.
    if (!FPropInfo || !FField || FField->IsNull())
        return;
    if (const char* Kind = UnreadableKindName(*FPropInfo))
        throw Exception(
            QStringLiteral("TItemSourceFieldsMapItemVo.ReadValue: %1 is not supported").arg(QLatin1String(Kind)));
    const TPropertyInfo& Info = *FPropInfo;
    switch (Info.Kind) {
    case pkInteger:
    case pkEnumeration:
    case pkSet: SetOrdProp(DataItem, Info, FField->AsInteger()); break;
    case pkBoolean: SetOrdProp(DataItem, Info, FField->AsBoolean() ? 1 : 0); break;
    // Only the first UTF-16 unit is stored: "Yes" sets 'Y' (89). Empty text has no first
    // character, so the property stays as it was.
    case pkChar: {
        const QString Text = FField->AsString();
        if (!Text.isEmpty())
            SetOrdProp(DataItem, Info, Text.at(0).unicode());
        break;
    }
    case pkFloat:
    case pkSingle:
    case pkDate: SetFloatProp(DataItem, Info, FField->AsFloat()); break;
    case pkCurrency: SetCurrencyProp(DataItem, Info, Currency::FromDouble(FField->AsFloat())); break;
    case pkString: SetStrProp(DataItem, Info, FField->AsString()); break;
    case pkVariant: SetVariantProp(DataItem, Info, FField->AsVariant()); break;
    case pkInt64: SetOrdProp(DataItem, Info, FField->AsLargeInt()); break;
    default: break; // byte arrays and string lists have no field reading of their own
    }
}

// --- The map ----------------------------------------------------------------------------------

TItemSourceFieldsMapVo::TItemSourceFieldsMapVo(TPlannerItemSourceParamsVo* AOwner)
    : TCollection(TCollectionItemClass::Of<TItemSourceFieldsMapItemVo>(), AOwner), FSourceParams(AOwner)
{
}

// Turns the names in the entries into field and property pointers. Reading uses only those
// pointers, so this has to run after names, dataset or item class change and before
// ReadDataRecordValues. A name that isn't found binds null.
void TItemSourceFieldsMapVo::InitItems()
{
    TDataSet* DataSet = FSourceParams ? FSourceParams->DataSet() : nullptr;
    TPlannerDataSourceVo* Source = FSourceParams ? FSourceParams->PlannerDataSource() : nullptr;
    // Without a source, properties are looked up on the base item class, so those that only a
    // derived class publishes stay unbound.
    const QMetaObject* ItemClass = Source ? Source->TimePlanItemClass().MetaObject
                                          : &TPlannerDataItemVo::staticMetaObject;
    for (int I = 0; I < Count(); ++I) {
        TItemSourceFieldsMapItemVo* Entry = Items(I);
        TField* Field = DataSet && !Entry->DataSetFieldName().isEmpty() ? DataSet->FindField(Entry->DataSetFieldName())
                                                                        : nullptr;
        Entry->Bind(Field, FindPublishedProperty(ItemClass, Entry->PropertyName()));
    }
}

// Appends one entry per published property and keeps those already present, so a second call gives
// duplicates. Field names are not set here.
void TItemSourceFieldsMapVo::BuildItems(const QMetaObject* DataItemClass)
{
    BeginUpdate();
    for (const TPropertyInfo& Info : PublishedProperties(DataItemClass))
        Add()->SetPropertyName(Info.Name);
    EndUpdate();
}

// Entries are read in map order, so when two write the same property the later one wins. An
// exception from one entry leaves the rest unread and the item partly filled.
void TItemSourceFieldsMapVo::ReadDataRecordValues(TPlannerDataItemVo* DataItem)
{
    for (int I = 0; I < Count(); ++I)
        Items(I)->ReadValue(DataItem);
}

// Appends to the map without clearing it. Only names are filled in; InitItems still has to bind
// them.
void TItemSourceFieldsMapVo::FillDefaultMapItems()
{
    TDataSet* DataSet = FSourceParams ? FSourceParams->DataSet() : nullptr;
    BeginUpdate();
    for (const char* Name : {"Title", "Body", "StartTime", "EndTime", "AllDay", "ResourceID", "ItemID", "FillColor"}) {
        TItemSourceFieldsMapItemVo* Entry = Add();
        const QString Property = QString::fromLatin1(Name);
        Entry->SetPropertyName(Property);
        // The name is taken from the field found, so the entry holds the dataset's own spelling.
        // With no dataset or no such field, the entry is kept with its field name unset.
        if (DataSet && DataSet->FindField(Property))
            Entry->SetDataSetFieldName(DataSet->FindField(Property)->FieldName());
    }
    EndUpdate();
}

} // namespace vorlane
