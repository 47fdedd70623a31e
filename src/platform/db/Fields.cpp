// TField base behaviour: membership in a dataset, display properties, value access through the
// dataset, text events, validation, old/new values and lookups; TFields and TLookupList.
#include "platform/db/Fields.h"

#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"

namespace vorlane {

namespace {

QString Msg(const char* Text)
{
    return QString::fromLatin1(Text);
}

//! Switches a dataset into a temporary state for one read or write.
class TTempState
{
public:
    TTempState(TDataSet* DataSet, TDataSetState State) : FDataSet(DataSet), FSaved(DataSet->SetTempState(State)) { }
    ~TTempState() { FDataSet->RestoreState(FSaved); }
    TTempState(const TTempState&) = delete;
    TTempState& operator=(const TTempState&) = delete;

private:
    TDataSet* FDataSet;
    TDataSetState FSaved;
};

} // namespace

TField::TField(QObject* AOwner) : TComponent(AOwner), FLookupList(std::make_unique<TLookupList>()) { }

TField::~TField()
{
    // Goes straight to RemoveField instead of SetDataSet(nullptr), which would first demand an
    // inactive dataset and could throw from a destructor. The derived part is already gone, so
    // virtual calls on this field now end at TField.
    if (FDataSet)
        FDataSet->RemoveField(this);
}

// ---- Identity --------------------------------------------------------------------------------

void TField::SetDataSet(TDataSet* Value)
{
    // Needed for more than speed: a field already in the dataset would fail the duplicate check
    // below on its own name.
    if (FDataSet == Value)
        return;
    // Both datasets and the name are checked before anything moves, so a refusal leaves the field
    // where it was. CheckFieldName rejects empty names too, which means a field must be named
    // before it is attached.
    if (FDataSet)
        FDataSet->CheckInactive();
    if (Value) {
        Value->CheckInactive();
        Value->Fields()->CheckFieldName(FFieldName);
    }
    if (FDataSet)
        FDataSet->RemoveField(this);
    FDataSet = Value;
    if (FDataSet)
        FDataSet->AddField(this);
}

void TField::SetFieldName(const QString& Value)
{
    if (FFieldName == Value)
        return;
    if (FDataSet) {
        TField* other = FDataSet->FindField(Value);
        // Finding this very field is not a conflict, which allows a change of letter case such as
        // "id" to "ID" when the search ignores case.
        if (other && other != this)
            DatabaseErrorFmt(Msg(DBConsts::SDuplicateFieldName), FDataSet, Value);
    }
    FFieldName = Value;
    PropertyChanged(true);
}

int TField::Index() const
{
    return FDataSet ? FDataSet->Fields()->IndexOf(this) : -1;
}

void TField::SetIndex(int Value)
{
    if (!FDataSet)
        return;
    FDataSet->Fields()->SetFieldIndex(this, Value);
    PropertyChanged(true);
}

void TField::SetSize(int Value)
{
    // The checks come before the assignment, so a rejected size leaves the old one in place.
    if (FDataSet)
        FDataSet->CheckInactive();
    CheckTypeSize(Value);
    FSize = Value;
}

// By default a field has no size and accepts just 0. Sized classes override this; without that,
// the SetSize calls in their constructors would raise.
void TField::CheckTypeSize(int Value) const
{
    if (Value != 0)
        DatabaseError(Msg(DBConsts::SInvalidFieldSize));
}

void TField::SetRequired(bool Value)
{
    // The early return protects the counter: setting true twice would otherwise count the field
    // twice.
    if (FRequired == Value)
        return;
    FRequired = Value;
    // Keeps FRequiredCount in step for a field already in the list. TFields::Add and
    // TFields::Remove account for it on joining and leaving.
    if (FDataSet)
        FDataSet->Fields()->FRequiredCount += Value ? 1 : -1;
}

void TField::SetFieldKind(TFieldKind Value)
{
    if (FFieldKind == Value)
        return;
    if (FDataSet)
        FDataSet->CheckInactive();
    FFieldKind = Value;
}

// ---- Presentation ----------------------------------------------------------------------------

void TField::PropertyChanged(bool LayoutAffected)
{
    // Without an active dataset there is nobody to notify, so setters can be used freely during
    // setup. Layout events are meant for changes to the columns, the other kind for changes to the
    // text shown.
    if (FDataSet && FDataSet->Active())
        FDataSet->DataEvent(LayoutAffected ? deLayoutChange : deDataSetChange);
}

void TField::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    PropertyChanged(false);
}

void TField::SetDisplayLabel(const QString& Value)
{
    if (FDisplayLabel == Value)
        return;
    // A label equal to the field name is stored as empty, so there is a single way to say that the
    // field has no label of its own.
    FDisplayLabel = Value == FFieldName ? QString() : Value;
    PropertyChanged(true);
}

void TField::SetDisplayWidth(int Value)
{
    if (FDisplayWidth == Value)
        return;
    FDisplayWidth = Value;
    PropertyChanged(true);
}

void TField::SetVisible(bool Value)
{
    if (FVisible == Value)
        return;
    FVisible = Value;
    PropertyChanged(true);
}

void TField::SetReadOnly(bool Value)
{
    if (FReadOnly == Value)
        return;
    FReadOnly = Value;
    PropertyChanged(true);
}

// ---- Lookup ------------------------------------------------------------------------------------

TDataSet* TField::LookupDataSet() const
{
    return FLookupDataSet.data();
}

void TField::SetLookupDataSet(TDataSet* Value)
{
    // Searching the field's own dataset would move the cursor off the record whose value is being
    // worked out. Null is allowed and detaches the lookup.
    if (Value && Value == FDataSet)
        DatabaseError(Msg(DBConsts::SCircularDataLink), FDataSet);
    FLookupDataSet = Value;
}

void TField::SetLookupCache(bool Value)
{
    if (FLookupCache == Value)
        return;
    FLookupCache = Value;
    // Switching off drops the cached pairs. Switching on fills the list at once only in an active
    // dataset; otherwise it stays empty until RefreshLookupList is called.
    if (!Value)
        FLookupList->Clear();
    else if (FDataSet && FDataSet->Active())
        RefreshLookupList();
}

void TField::CheckLookupInfo() const
{
    if (!FLookupDataSet || FKeyFields.isEmpty() || FLookupKeyFields.isEmpty() || FLookupResultField.isEmpty())
        DatabaseErrorFmt(Msg(DBConsts::SLookupInfoError), FDataSet, DisplayName());
    // SetLookupDataSet makes the same test, but the field may have been attached to the lookup
    // dataset after that, so it is repeated here.
    if (FLookupDataSet == FDataSet)
        DatabaseError(Msg(DBConsts::SCircularDataLink), FDataSet);
}

void TField::RefreshLookupList()
{
    FLookupList->Clear();
    TDataSet* lookup = FLookupDataSet.data();
    // The list was cleared first, so with an inactive lookup dataset the cached lookups yield null
    // rather than outdated values.
    if (!lookup || !lookup->Active())
        return;
    const QList<TField*> keys = lookup->GetFieldList(FLookupKeyFields);
    TField* result = lookup->FieldByName(FLookupResultField);
    // The scan below moves the lookup cursor, so its position is saved first and restored after a
    // complete pass.
    const TBookmark saved = lookup->GetBookmark();
    // Keeps attached controls from following every row of the scan. Each call needs its
    // EnableControls, so both the normal and the error path make one.
    lookup->DisableControls();
    try {
        for (lookup->First(); !lookup->Eof(); lookup->Next())
            FLookupList->Add(lookup->FieldValues(FLookupKeyFields), result->Value());
        if (!saved.isEmpty())
            lookup->GotoBookmark(saved);
    } catch (...) {
        lookup->EnableControls();
        throw;
    }
    lookup->EnableControls();
    Q_UNUSED(keys);
}

void TField::CalcLookupValue()
{
    Variant value = Variant::Null();
    TDataSet* lookup = FLookupDataSet.data();
    // The field must belong to a dataset here; the pointer is used without a test. FieldValues
    // takes the whole key list, so composite keys work as one key value.
    const Variant key = FDataSet->FieldValues(FKeyFields);
    // With caching on, the lookup dataset is not consulted, and later changes to it stay unseen
    // until RefreshLookupList runs again.
    if (FLookupCache)
        value = FLookupList->ValueOfKey(key);
    else if (lookup && lookup->Active())
        value = lookup->Lookup(FLookupKeyFields, key, FLookupResultField);
    // An unset result is stored as null, so readers meet a single form of "no value". SetData is
    // used directly, which bypasses ConvertValue.
    SetData(value.IsEmpty() ? Variant::Null() : value);
}

// ---- Values ------------------------------------------------------------------------------------

Variant TField::GetData() const
{
    if (!FDataSet)
        DatabaseErrorFmt(Msg(DBConsts::SNoDataSet), nullptr, DisplayName());
    // While OnValidate runs, every getter that reads through here returns the proposed value
    // instead of the stored one. That is how a handler can examine it with the usual accessors.
    if (FValidating)
        return FValidateValue;
    return FDataSet->GetFieldValue(const_cast<TField*>(this));
}

// Writes the value as given. Conversion and range checks belong to SetAsVariant, so callers here
// must already hold a value in stored form.
void TField::SetData(const Variant& Value)
{
    if (!FDataSet)
        DatabaseErrorFmt(Msg(DBConsts::SNoDataSet), nullptr, DisplayName());
    FDataSet->SetFieldData(this, Value);
}

Variant TField::ConvertValue(const Variant& Value) const
{
    // Null bypasses ToStoredValue, so its overrides need not handle it and limits never reject it.
    if (Value.IsNullOrEmpty())
        return Variant::Null();
    try {
        return ToStoredValue(Value);
    } catch (const EDatabaseError&) {
        throw;
    } catch (const EBcdOverflowException&) {
        throw;
    } catch (const Exception&) {
        ConversionError(Value);
    }
}

void TField::SetAsVariant(const Variant& Value)
{
    SetData(ConvertValue(Value));
}

void TField::ConversionError(const Variant& Value) const
{
    if (!Value.IsStr())
        DatabaseErrorFmt(Msg(DBConsts::SFieldTypeMismatch), nullptr, DisplayName(), FieldTypeName(FDataType).mid(2),
                         VarTypeAsText(Value.VarType()));
    const QString text = Value.AsString();
    switch (FDataType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte: DatabaseErrorFmt(Msg(DBConsts::SInvalidIntegerValue), nullptr, text, DisplayName());
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftExtended:
    case ftSingle: DatabaseErrorFmt(Msg(DBConsts::SInvalidFloatValue), nullptr, text, DisplayName());
    case ftBoolean: DatabaseErrorFmt(Msg(DBConsts::SInvalidBoolValue), nullptr, text, DisplayName());
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftTimeStampOffset: DatabaseErrorFmt(Msg(DBConsts::SInvalidDateTimeValue), nullptr, text, DisplayName());
    default: DatabaseErrorFmt(Msg(DBConsts::SFieldValueError), nullptr, DisplayName());
    }
}

void TField::AccessError(const QString& TypeName) const
{
    DatabaseErrorFmt(Msg(DBConsts::SFieldAccessError), nullptr, DisplayName(), TypeName);
}

QString TField::GetAsString() const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty())
        return QString();
    try {
        return value.AsString();
    } catch (const Exception&) {
        AccessError(QStringLiteral("String"));
    }
}

qint32 TField::GetAsInteger() const
{
    AccessError(QStringLiteral("Integer"));
}
qint64 TField::GetAsLargeInt() const
{
    AccessError(QStringLiteral("LargeInt"));
}
double TField::GetAsFloat() const
{
    AccessError(QStringLiteral("Float"));
}
TDateTime TField::GetAsDateTime() const
{
    AccessError(QStringLiteral("DateTime"));
}
bool TField::GetAsBoolean() const
{
    AccessError(QStringLiteral("Boolean"));
}
Currency TField::GetAsCurrency() const
{
    return Currency::FromDouble(GetAsFloat());
}
TBcd TField::GetAsBCD() const
{
    AccessError(QStringLiteral("BCD"));
}
TSQLTimeStamp TField::GetAsSQLTimeStamp() const
{
    AccessError(QStringLiteral("SQLTimeStamp"));
}
QByteArray TField::GetAsBytes() const
{
    const Variant value = GetData();
    if (value.IsNullOrEmpty())
        return QByteArray();
    if (value.IsBytes())
        return value.AsBytes();
    if (value.IsStr())
        return value.AsString().toUtf8();
    AccessError(QStringLiteral("Bytes"));
}

bool TField::IsNull() const
{
    return GetData().IsNullOrEmpty();
}

Variant TField::ValueInState(TDataSetState State) const
{
    if (!FDataSet)
        DatabaseErrorFmt(Msg(DBConsts::SNoDataSet), nullptr, DisplayName());
    // The value is read before this guard is destroyed, so the return statement still sees the
    // requested state and the former one is back afterwards.
    TTempState temp(FDataSet, State);
    return GetAsVariant();
}

Variant TField::OldValue() const
{
    return ValueInState(dsOldValue);
}

Variant TField::CurValue() const
{
    return ValueInState(dsCurValue);
}

Variant TField::NewValue() const
{
    return ValueInState(dsNewValue);
}

void TField::SetNewValue(const Variant& Value)
{
    if (!FDataSet)
        DatabaseErrorFmt(Msg(DBConsts::SNoDataSet), nullptr, DisplayName());
    // The normal conversion applies; only the state in which the dataset receives the write
    // differs.
    TTempState temp(FDataSet, dsNewValue);
    SetAsVariant(Value);
}

void TField::GetText(QString& Text, bool DisplayText) const
{
    Q_UNUSED(DisplayText);
    Text = GetAsString();
}

QString TField::DisplayText() const
{
    QString text;
    // A handler replaces GetText completely, and the text it receives is empty, so one that sets
    // nothing shows a blank. It must not call DisplayText() or Text() on the same field, since
    // that would enter the handler again.
    if (OnGetText)
        OnGetText(const_cast<TField*>(this), text, true);
    else
        GetText(text, true);
    return text;
}

QString TField::Text() const
{
    QString text;
    if (OnGetText)
        OnGetText(const_cast<TField*>(this), text, false);
    else
        GetText(text, false);
    return text;
}

void TField::SetText(const QString& Value)
{
    // With a handler set, nothing is stored here; the handler has to assign the value itself.
    if (OnSetText)
        OnSetText(this, Value);
    else
        SetFieldText(Value);
}

bool TField::CanModify() const
{
    if (FReadOnly || !FDataSet || !FDataSet->CanModify())
        return false;
    switch (FFieldKind) {
    case fkData:
    case fkInternalCalc: return true;
    case fkLookup: {
        // A lookup is edited through its key fields.
        const QStringList names = FKeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& name : names) {
            TField* key = FDataSet->FindField(name.trimmed());
            if (!key || !key->CanModify())
                return false;
        }
        return !names.isEmpty();
    }
    default: return false;
    }
}

void TField::CheckCanModify() const
{
    if (!CanModify())
        DatabaseErrorFmt(Msg(DBConsts::SFieldReadOnly), nullptr, DisplayName());
}

void TField::FocusControl()
{
    if (FDataSet && FDataSet->Active()) {
        // Receivers get the address of this local pointer, so they may use it only until DataEvent
        // returns.
        TField* field = this;
        FDataSet->DataEvent(deFocusControl, reinterpret_cast<TDataEventInfo>(&field));
    }
}

// Calls OnValidate without testing it, so the caller must know that a handler is set. The handler
// rejects a value by throwing. The flag is reset on both paths, since GetData would otherwise keep
// returning the proposed value.
void TField::RunOnValidate(const Variant& Value)
{
    FValidateValue = Value;
    FValidating = true;
    try {
        OnValidate(this);
    } catch (...) {
        FValidating = false;
        FValidateValue = Variant();
        throw;
    }
    FValidating = false;
    FValidateValue = Variant();
}

bool TField::IsValidChar(QChar Ch) const
{
    return !Ch.isNull();
}

// ---- TLookupList -----------------------------------------------------------------------------

void TLookupList::Add(const Variant& Key, const Variant& Value)
{
    // The first entry for a key wins, as in a search from the top: if 7 occurs with "A" and later
    // with "B", the list keeps "A".
    if (!FItems.contains(Key))
        FItems.insert(Key, Value);
}

Variant TLookupList::ValueOfKey(const Variant& Key) const
{
    // A null key matches nothing, even if the lookup dataset has a row with a null key.
    if (Key.IsNullOrEmpty())
        return Variant::Null();
    auto it = FItems.constFind(Key);
    return it == FItems.constEnd() ? Variant::Null() : it.value();
}

// ---- TFields ---------------------------------------------------------------------------------

void TFields::IndexError() const
{
    DatabaseError(Msg(DBConsts::SFieldIndexError), FDataSet);
}

// Ignores letter case and returns null when nothing matches; FieldByName raises instead. The scan
// is linear, so keep the pointer rather than searching again for every record.
TField* TFields::FindField(const QString& FieldName) const
{
    for (TField* field : FList)
        if (field->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

TField* TFields::FieldByName(const QString& FieldName) const
{
    TField* field = FindField(FieldName);
    if (!field)
        DatabaseErrorFmt(Msg(DBConsts::SFieldNotFound), FDataSet, FieldName);
    return field;
}

TField* TFields::FieldByNumber(int FieldNo) const
{
    for (TField* field : FList)
        if (field->FieldNo() == FieldNo)
            return field;
    return nullptr;
}

QStringList TFields::GetFieldNames() const
{
    QStringList names;
    for (TField* field : FList)
        names.append(field->FieldName());
    return names;
}

// Has to run before Add, which appends without looking at the name.
void TFields::CheckFieldName(const QString& FieldName) const
{
    if (FieldName.isEmpty())
        DatabaseError(Msg(DBConsts::SFieldNameMissing), FDataSet);
    if (FindField(FieldName))
        DatabaseErrorFmt(Msg(DBConsts::SDuplicateFieldName), FDataSet, FieldName);
}

void TFields::Add(TField* Field)
{
    FList.append(Field);
    if (Field->Required())
        ++FRequiredCount;
}

void TFields::Remove(TField* Field)
{
    // The counter drops only if the field was really in the list, so removing it a second time
    // does no harm.
    if (FList.removeAll(Field) > 0 && Field->Required())
        --FRequiredCount;
}

void TFields::SetFieldIndex(TField* Field, int Value)
{
    const int current = IndexOf(Field);
    if (current < 0)
        return;
    // Clamps instead of raising: among five fields 99 means index 4 and -3 means 0. The test above
    // also proves that the list is not empty, which std::clamp needs, as its upper bound may not
    // lie below the lower.
    Value = std::clamp(Value, 0, int(FList.size()) - 1);
    if (Value != current)
        FList.move(current, Value);
}

} // namespace vorlane
