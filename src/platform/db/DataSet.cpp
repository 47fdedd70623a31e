// TDataSet: opening and closing, the state machine, data events and their delivery, the
// DisableControls/EnableControls nesting, field binding and field value access.
#include "platform/db/DataSet.h"

#include "platform/core/ExceptionGuard.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/BlobStream.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/db/RecordBuffer.h"

namespace vorlane {

void DatabaseError(const QString& Message, const TComponent* Component)
{
    // A missing or unnamed component leaves the bare message: for a dataset named Orders the text
    // becomes "Orders: message", otherwise just "message".
    if (Component && !Component->objectName().isEmpty())
        throw EDatabaseError(Format(QStringLiteral("%s: %s"), Component->objectName(), Message));
    throw EDatabaseError(Message);
}

TDataSet::TDataSet(QObject* AOwner)
    : TComponent(AOwner),
      FFields(std::make_unique<TFields>(this)),
      FFieldDefs(std::make_unique<TFieldDefs>(this)),
      FIndexDefs(std::make_unique<TIndexDefs>(this)),
      FParams(std::make_unique<TParams>(this))
{
}

TDataSet::~TDataSet()
{
    // A subclass closes in its own destructor (the protocol is gone by now); whatever buffers
    // are left were allocated with new.
    for (TRecordBuffer* buffer : FBuffers)
        delete buffer;
    FBuffers.clear();
    FState = dsInactive;
    // The loop runs over a copy, because a source may change FDataSources while it handles the
    // destruction.
    const QList<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources)
        source->DataSetDestroyed();
    // FFields is used directly here instead of DestroyFields, so no deFieldListChange goes out
    // from a half-destroyed dataset.
    while (FFields->Count() > 0) {
        TField* field = FFields->List().last();
        FFields->Remove(field);
        field->FDataSet = nullptr;
        delete field;
    }
}

// ---- Opening and closing --------------------------------------------------------------------

bool TDataSet::Active() const
{
    // While the state is dsOpening the dataset does not count as active yet, although CheckActive
    // already lets calls through.
    return FState != dsInactive && FState != dsOpening;
}

void TDataSet::Open()
{
    SetActive(true);
}

void TDataSet::Close()
{
    SetActive(false);
}

void TDataSet::SetActive(bool Value)
{
    // During loading the request is only remembered, since the fields and other components it
    // needs may not be read yet. Loaded carries it out.
    if (IsLoading()) {
        FStreamedActive = Value;
        return;
    }
    if (Active() == Value)
        return;
    if (Value) {
        // BeforeOpen runs outside the try block, so a handler can prevent the opening by throwing,
        // and there is no cursor to close at that point.
        DoBeforeOpen();
        try {
            OpenCursor(false);
        } catch (...) {
            // The state is assigned directly because SetState would send deUpdateState for an
            // opening that never completed. CloseCursor then takes back whatever part of the open
            // succeeded, so InternalClose has to cope with a cursor that is only partly open.
            FState = dsInactive;
            CloseCursor();
            throw;
        }
        SetState(dsBrowse);
        DoAfterOpen();
        // A dataset that opens empty has no record to scroll to, so AfterScroll stays silent.
        if (!IsEmpty())
            DoAfterScroll();
    } else {
        DoBeforeClose();
        // The sources hear of the inactive state while the buffers and fields still exist. Closing
        // the cursor first would leave them reading a record window that is already gone.
        SetState(dsInactive);
        CloseCursor();
        DoAfterClose();
    }
}

void TDataSet::Loaded()
{
    TComponent::Loaded();
    if (FStreamedActive) {
        // The flag is cleared before opening, so a failed open is not tried again from here. If
        // csLoading were still set at this point, SetActive would only store the value once more.
        FStreamedActive = false;
        SetActive(true);
    }
}

void TDataSet::CheckActive() const
{
    // This tests for dsInactive and not for Active(), so a dataset in dsOpening passes both this
    // check and CheckInactive.
    if (FState == dsInactive)
        DatabaseError(QString::fromLatin1(DBConsts::SDataSetClosed), this);
}

void TDataSet::CheckInactive() const
{
    if (Active())
        DatabaseError(QString::fromLatin1(DBConsts::SDataSetOpen), this);
}

void TDataSet::OpenCursor(bool InfoQuery)
{
    if (InfoQuery)
        InternalInitFieldDefs();
    else
        DoInternalOpen();
}

void TDataSet::DoInternalOpen()
{
    // This must be decided before InternalOpen, which may create the default fields itself. Asked
    // afterwards, the count would be above zero and CloseCursor would keep those fields as if they
    // were persistent.
    FDefaultFields = FFields->Count() == 0;
    InternalOpen();
    FInternalOpenComplete = true;
    // The buffers are sized only after InternalOpen, when the subclass knows its record layout.
    UpdateBufferCount();
    FBOF = true;
}

void TDataSet::CloseCursor()
{
    FInternalOpenComplete = false;
    // The buffers go back through FreeRecordBuffer before InternalClose, while the subclass still
    // has what it needed to allocate them.
    ClearBuffers();
    SetBufListSize(0);
    FBufferCount = 0;
    InternalClose();
    BindFields(false);
    // Only fields made at open are destroyed. Persistent fields stay in the list, unbound, and are
    // bound again at the next open.
    if (FDefaultFields)
        DestroyFields();
    FDefaultFields = false;
}

void TDataSet::InitFieldDefs()
{
    if (IsCursorOpen()) {
        InternalInitFieldDefs();
        return;
    }
    // The guard is set up before the cursor is opened, so CloseCursor also runs when reading the
    // definitions throws.
    const auto Finish = MakeScopeExit([&] { CloseCursor(); });
    OpenCursor(true);
}

void TDataSet::InternalHandleException()
{
    HandleException();
}

// ---- State and data events ------------------------------------------------------------------

void TDataSet::SetState(TDataSetState Value)
{
    if (FState == Value)
        return;
    FState = Value;
    // Each real change of state starts with an unmodified record. Setting the state it already has
    // returns above and leaves FModified as it was.
    FModified = false;
    DataEvent(deUpdateState);
}

TDataSetState TDataSet::SetTempState(TDataSetState Value)
{
    const TDataSetState old = FState;
    FState = Value;
    // Raising the disable count holds back data events while the state is borrowed. Every call
    // needs a matching RestoreState with the returned value, on exception paths too, or the
    // controls stay disabled.
    ++FDisableCount;
    return old;
}

void TDataSet::RestoreState(TDataSetState Value)
{
    FState = Value;
    --FDisableCount;
}

void TDataSet::UpdateCalcFields()
{
    if (FState == dsEdit || FState == dsInsert)
        if (FAutoCalcFields && FCalcFieldsCount > 0)
            GetCalcFields(ActiveBuffer());
}

void TDataSet::DataEvent(TDataEvent Event, TDataEventInfo Info)
{
    // Field changes come once per field write and take the short way.
    if (Event == deFieldChange)
        FieldChanged(EventInfoField(Info));
    else
        DeliverDataEvent(Event, Info);
}

void TDataSet::FieldChanged(TField* Field)
{
    // Whether the links hear of it is decided before the calculated fields run.
    const bool notify = !FDataSources.isEmpty() && !ControlsDisabled() && FState != dsBlockRead;
    if (Field->FieldKind() == fkData || Field->FieldKind() == fkInternalCalc)
        FModified = true;
    // Calculated fields are brought up to date before the links and OnChange are told, so both see
    // values that match the new field value.
    if (FCalcFieldsCount > 0)
        UpdateCalcFields();
    // The list is tested again because an OnCalcFields handler may have removed the last source.
    if (notify && !FDataSources.isEmpty())
        NotifyDataSources(deFieldChange, FieldEventInfo(Field));
    if (Field->OnChange)
        Field->OnChange(Field);
}

void TDataSet::DeliverDataEvent(TDataEvent Event, TDataEventInfo Info)
{
    bool notify = !(ControlsDisabled() || FState == dsBlockRead);
    switch (Event) {
    case deLayoutChange:
        // The layout change is held back and replaces the plain refresh that EnableControls would
        // otherwise send.
        if (ControlsDisabled())
            FEnableEvent = deLayoutChange;
        break;
    case deUpdateState:
        if (ControlsDisabled()) {
            // A state change is reported even while controls are disabled, but as
            // deDisabledStateChange with 1 for open and 0 for closed. The closing EnableControls
            // then sends deLayoutChange.
            Event = deDisabledStateChange;
            Info = FState != dsInactive ? 1 : 0;
            notify = true;
            FEnableEvent = deLayoutChange;
        }
        break;
    default: break;
    }
    if (notify && !FDataSources.isEmpty())
        NotifyDataSources(Event, Info);
}

void TDataSet::NotifyDataSources(TDataEvent Event, TDataEventInfo Info)
{
    // A source may leave the list while it is told.
    const QList<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources)
        source->DataEvent(Event, Info);
}

void TDataSet::DisableControls()
{
    // Only the outermost call records the state and resets the pending event. Nested calls just
    // count, so they cannot overwrite what EnableControls compares against.
    if (FDisableCount == 0) {
        FDisableState = FState;
        FEnableEvent = deDataSetChange;
    }
    ++FDisableCount;
}

void TDataSet::EnableControls()
{
    // A surplus call is ignored, which keeps the count from going negative.
    if (FDisableCount == 0)
        return;
    --FDisableCount;
    if (FDisableCount != 0)
        return;
    // Example: controls are disabled in dsBrowse and the state moves to dsEdit. The last
    // EnableControls sends deUpdateState and then deLayoutChange. Had the state never changed,
    // only the pending event would go out, by default deDataSetChange.
    if (FDisableState != FState)
        DataEvent(deUpdateState);
    // The refresh is sent only if the dataset was open both when the controls were disabled and
    // now.
    if (FDisableState != dsInactive && FState != dsInactive)
        DataEvent(FEnableEvent);
}

void TDataSet::AddDataSource(TDataSource* Source)
{
    if (!FDataSources.contains(Source))
        FDataSources.append(Source);
    UpdateBufferCount();
}

void TDataSet::RemoveDataSource(TDataSource* Source)
{
    FDataSources.removeAll(Source);
    UpdateBufferCount();
}

// ---- Fields -----------------------------------------------------------------------------------

int TDataSet::FieldCount() const
{
    return FFields->Count();
}

TField* TDataSet::FindField(const QString& FieldName) const
{
    return FFields->FindField(FieldName);
}

TField* TDataSet::FieldByName(const QString& FieldName) const
{
    TField* field = FFields->FindField(FieldName);
    // DatabaseErrorFmt does not return, so callers get a valid field or an exception.
    if (!field)
        DatabaseErrorFmt(QString::fromLatin1(DBConsts::SFieldNotFound), this, FieldName);
    return field;
}

TField* TDataSet::FieldByNumber(int FieldNo) const
{
    return FFields->FieldByNumber(FieldNo);
}

QList<TField*> TDataSet::GetFieldList(const QString& FieldNames) const
{
    QList<TField*> result;
    // Empty parts and surrounding blanks are dropped: "Id;; Name ;" yields the fields Id and Name.
    // A name given twice yields its field twice.
    const QStringList names = FieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            result.append(FieldByName(trimmed));
    }
    return result;
}

QStringList TDataSet::GetFieldNames() const
{
    return FFields->GetFieldNames();
}

void TDataSet::AddField(TField* Field)
{
    FFields->Add(Field);
    DataEvent(deFieldListChange);
}

void TDataSet::RemoveField(TField* Field)
{
    FFields->Remove(Field);
    DataEvent(deFieldListChange);
}

TFieldClass TDataSet::GetFieldClass(TFieldType FieldType) const
{
    return DefaultFieldClass(FieldType);
}

void TDataSet::CreateFields()
{
    for (int i = 0; i < FFieldDefs->Count(); ++i) {
        TFieldDef* def = FFieldDefs->Items(i);
        // Hidden columns keep their definition but get no field.
        if (!def->Attributes().Contains(faHiddenCol))
            def->CreateField(this);
    }
}

void TDataSet::DestroyFields()
{
    while (FFields->Count() > 0) {
        TField* field = FFields->List().last();
        FFields->Remove(field);
        // The back pointer is cleared before the delete, so the field no longer refers to this
        // dataset while it is destroyed. FFields->Remove is called instead of RemoveField so that
        // one event follows the loop, not one per field.
        field->FDataSet = nullptr;
        delete field;
    }
    DataEvent(deFieldListChange);
}

namespace {

// Types a persistent field of one type may bind to without a mismatch.
bool CompatibleTypes(TFieldType FieldType, TFieldType DefType)
{
    if (FieldType == DefType)
        return true;
    // Types with the same family number may bind to each other: an ftAutoInc field accepts an
    // ftInteger definition (4 and 4), but ftString does not accept ftMemo (1 and 2). The default
    // adds 100 to the type's own value, so a type outside the families matches only itself.
    auto family = [](TFieldType t) {
        switch (t) {
        case ftString:
        case ftFixedChar:
        case ftWideString:
        case ftFixedWideChar:
        case ftGuid: return 1;
        case ftMemo:
        case ftFmtMemo:
        case ftWideMemo:
        case ftOraClob: return 2;
        case ftBlob:
        case ftGraphic:
        case ftTypedBinary:
        case ftOraBlob:
        case ftParadoxOle:
        case ftDBaseOle: return 3;
        case ftInteger:
        case ftAutoInc: return 4;
        case ftFloat:
        case ftCurrency: return 5;
        default: return 100 + int(t);
        }
    };
    return family(FieldType) == family(DefType);
}

} // namespace

void TDataSet::BindFields(bool Binding)
{
    // The slots are numbered afresh on each call. With the fields data, calculated, data, lookup
    // the indexes become -1, 0, -1, 1 and the count 2. Unbinding leaves all at -1 and the count at
    // 0, which turns calculation off.
    FCalcFieldsCount = 0;
    for (TField* field : *FFields) {
        field->FCalcIndex = -1;
        if (!Binding)
            continue;
        switch (field->FieldKind()) {
        case fkCalculated:
        case fkLookup:
            field->FFieldNo = 0;
            field->FCalcIndex = FCalcFieldsCount++;
            if (field->Lookup())
                field->CheckLookupInfo();
            break;
        case fkData:
        case fkInternalCalc: {
            TFieldDef* def = FFieldDefs->FindOrNull(field->FieldName());
            if (!def) {
                // An internally calculated field may lack a definition and is then left unbound,
                // whereas a missing data field raises.
                if (field->FieldKind() == fkInternalCalc)
                    break;
                DatabaseErrorFmt(QString::fromLatin1(DBConsts::SFieldNotFound), this, field->DisplayName());
            }
            if (!CompatibleTypes(field->DataType(), def->DataType()))
                DatabaseErrorFmt(QString::fromLatin1(DBConsts::SFieldTypeMismatch), this, field->DisplayName(),
                                 FieldTypeName(field->DataType()).mid(2), FieldTypeName(def->DataType()).mid(2));
            field->FFieldNo = def->FieldNo();
            break;
        }
        case fkAggregate: break;
        }
        if (field->LookupCache())
            field->RefreshLookupList();
    }
}

void TDataSet::FieldDefsFromFields()
{
    FFieldDefs->Clear();
    // Calculated, lookup and aggregate fields are left out because they take no place in stored
    // records.
    for (TField* field : *FFields)
        if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc)
            FFieldDefs->AddFieldDefFromField(field);
}

Variant TDataSet::FieldValues(const QString& FieldNames) const
{
    const QList<TField*> fields = GetFieldList(FieldNames);
    // A single name gives the plain value and not an array of one element. SetFieldValueList
    // follows the same rule when writing.
    if (fields.size() == 1)
        return fields.first()->Value();
    QList<Variant> values;
    for (TField* field : fields)
        values.append(field->Value());
    return VarArrayOf(values);
}

void TDataSet::SetFieldValues(const QString& FieldNames, const Variant& Value)
{
    SetFieldValueList(GetFieldList(FieldNames), Value);
}

void TDataSet::SetFieldValueList(const QList<TField*>& Fields, const Variant& Value)
{
    if (Fields.size() == 1) {
        Fields.first()->SetValue(Value);
        return;
    }
    // Elements are counted from the array's own lower bound: with bound 1 and three fields,
    // elements 1, 2 and 3 are read. The array needs at least as many elements as there are fields.
    const int low = Value.ArrayLowBound();
    for (int i = 0; i < Fields.size(); ++i)
        Fields[i]->SetValue(Value.ArrayElement(low + i));
}

// ---- Field values ---------------------------------------------------------------------------

TRecordBuffer* TDataSet::GetActiveRecordBuffer()
{
    // The state picks the record, which is how the same field object reads the current record, the
    // one being calculated or the one being filtered. dsSetKey has no buffer here, so a subclass
    // that uses that state must override this method.
    switch (FState) {
    case dsBrowse:
    case dsBlockRead: return IsEmpty() ? nullptr : ActiveBuffer();
    case dsEdit:
    case dsInsert:
    case dsNewValue: return ActiveBuffer();
    case dsCalcFields:
    case dsInternalCalc: return FCalcBuffer;
    case dsFilter: return FFilterBuffer;
    default: return nullptr;
    }
}

Variant TDataSet::GetFieldValue(TField* Field)
{
    // Aggregates come first because they do not depend on a record and must be answered even when
    // there is no buffer.
    if (Field->FieldKind() == fkAggregate)
        return GetAggregateValue(Field);
    TRecordBuffer* buffer = GetActiveRecordBuffer();
    if (!buffer)
        return Variant::Null();
    if (Field->FieldKind() == fkCalculated || Field->FieldKind() == fkLookup)
        return GetCalcFieldData(Field, buffer);
    return GetFieldData(Field, buffer);
}

void TDataSet::SetFieldData(TField* Field, const Variant& Value)
{
    switch (FState) {
    case dsEdit:
    case dsInsert:
    case dsSetKey:
    case dsCalcFields:
    case dsFilter:
    case dsNewValue:
    case dsInternalCalc: break;
    default: DatabaseError(QString::fromLatin1(DBConsts::SNotEditing), this);
    }
    const TFieldKind kind = Field->FieldKind();
    const bool stored = kind == fkData || kind == fkInternalCalc;
    // While calculating, only calculated values may be written.
    if (kind == fkData && FState == dsCalcFields)
        DatabaseError(QString::fromLatin1(DBConsts::SNotEditing), this);
    // Read-only fields may still be written in dsSetKey and dsFilter, where the value is a search
    // or filter criterion and not an edit of the record.
    if (kind == fkAggregate || (stored && Field->ReadOnly() && FState != dsSetKey && FState != dsFilter))
        DatabaseErrorFmt(QString::fromLatin1(DBConsts::SFieldReadOnly), this, Field->DisplayName());
    // Calculated and lookup values can be set only while calculating or filtering. In dsEdit such
    // a write raises the read-only error.
    if (!stored && FState != dsCalcFields && FState != dsInternalCalc && FState != dsFilter)
        DatabaseErrorFmt(QString::fromLatin1(DBConsts::SFieldReadOnly), this, Field->DisplayName());
    TRecordBuffer* buffer = GetActiveRecordBuffer();
    if (!buffer)
        DatabaseError(QString::fromLatin1(DBConsts::SNotEditing), this);
    // In these states the values are computed or temporary, so they skip validation, and no
    // deFieldChange goes out that would mark the record modified or call OnChange.
    const bool quiet = FState == dsCalcFields || FState == dsInternalCalc || FState == dsFilter || FState == dsNewValue;
    // Validation comes before storage, so a rejected value leaves the buffer unchanged.
    if (!quiet)
        Field->Validate(Value);
    if (stored)
        InternalSetFieldData(Field, buffer, Value);
    else
        SetCalcFieldData(Field, buffer, Value);
    if (!quiet)
        DataEvent(deFieldChange, FieldEventInfo(Field));
}

Variant TDataSet::GetCalcFieldData(TField* Field, TRecordBuffer* Buffer)
{
    const int index = Field->CalcIndex();
    // A slot that was never written may lie past the end of CalcValues, and it reads as Null.
    if (index < 0 || size_t(index) >= Buffer->CalcValues.size())
        return Variant::Null();
    return Buffer->CalcValues[size_t(index)];
}

void TDataSet::SetCalcFieldData(TField* Field, TRecordBuffer* Buffer, const Variant& Value)
{
    const int index = Field->CalcIndex();
    if (index < 0)
        return;
    // The vector grows to the full slot count at once. With three calculated fields and an empty
    // vector, writing slot 1 makes three entries and leaves slots 0 and 2 Null. BindFields hands
    // out indexes below FCalcFieldsCount, so the slot exists afterwards.
    if (size_t(index) >= Buffer->CalcValues.size())
        Buffer->CalcValues.resize(size_t(FCalcFieldsCount), Variant::Null());
    Buffer->CalcValues[size_t(index)] = Value;
}

Variant TDataSet::GetAggregateValue(TField* Field)
{
    Q_UNUSED(Field);
    return Variant::Null();
}

// A subclass whose AllocRecordBuffer does not use plain new has to override this along with it.
void TDataSet::FreeRecordBuffer(TRecordBuffer*& Buffer)
{
    delete Buffer;
    Buffer = nullptr;
}

std::unique_ptr<TStream> TDataSet::CreateBlobStream(TField* Field, TBlobStreamMode Mode)
{
    return std::make_unique<TBlobStream>(Field, Mode);
}

} // namespace vorlane
