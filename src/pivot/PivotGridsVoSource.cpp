// PivotGridsVo: TPivotDataSourceVo's life cycle, its definition (axis names bound to fields,
// value fields), its consumers and the first stage, the source table.
// Invariants: names in RowFields and ColumnFields carry their pivot field as the list object
// once bound; a structure change destroys the source, column and row tables (they no longer
// match the fields); changes that arrive while a build runs are handled once it has ended.
#include <algorithm>

#include "memtable/MemTableDataVo.h"
#include "pivot/PivotGridsVo.h"
#include "pivot/PivotGridsVo_p.h"
#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

//! A date part needs a date-time column unless the source column already holds it.
TFieldType SlicedColumnType(TFieldType Type, TFieldDateTimeSliceLevelVo Level)
{
    if (Level == dtslNonVo || Type == ftDateTime || Type == ftTimeStamp)
        return Type;
    // Levels are compared in their declared order: a ftDate column sliced at a level up to
    // dtslDayVo stays ftDate, while a later level falls through to ftDateTime.
    if (Type == ftDate && Level <= dtslDayVo)
        return Type;
    return ftDateTime;
}

} // namespace

// ---- Life cycle ------------------------------------------------------------------------------------

TPivotDataSourceVo::TPivotDataSourceVo(QObject* AOwner)
    : TComponent(AOwner),
      FPivotFields(new TPivotFieldsVo(this)),
      FColumnFields(new TStringList(this)),
      FRowFields(new TStringList(this)),
      FValueFieldDefs(new TValueFieldsCollectionVo(this)),
      FBaseColsTable(new TPivotMemTableVo(this)),
      FBaseTable(new TPivotMemTableVo(this)),
      FColsTable(new TPivotMemTableVo(this)),
      FFullBaseTable(new TPivotMemTableVo(this)),
      FOldBaseColsTable(new TPivotMemTableVo(this)),
      FResultAggrTable(new TPivotMemTableVo(this)),
      FRowsTable(new TPivotMemTableVo(this)),
      FSourceTable(new TPivotMemTableVo(this)),
      FTransResultAggrTable(new TPivotMemTableVo(this)),
      FActualColFlds(new TStringList(this)),
      FActualRowFlds(new TStringList(this)),
      FActualValueFields(new TValueFieldsCollectionVo(this, this)),
      FState(std::make_unique<TPivotBuildStateVo>())
{
    // The handlers are set only here, when the initializer list has created every member, because
    // DefinitionChanged reads the pivot fields, both axis lists and the consumers.
    FColumnFields->OnChange = [this](QObject*) { DefinitionChanged(); };
    FRowFields->OnChange = [this](QObject*) { DefinitionChanged(); };
    FValueFieldDefs->OnChange = [this](TValueFieldsCollectionVo*) { DefinitionChanged(); };
    FFullBaseTable->SetExternalMemData(FBaseTable);
}

TPivotDataSourceVo::~TPivotDataSourceVo()
{
    // Set before anything is freed: DefinitionChanged and PivotFieldsChanged return at once when
    // they see it, so a callback from the deletes below neither rebinds names nor touches the
    // tables.
    FDestroying = true;
    FColumnFields->OnChange = nullptr;
    FRowFields->OnChange = nullptr;
    FValueFieldDefs->OnChange = nullptr;
    FNotificationConsumers.clear();
    // The collections call back while their items go: they go while this object is whole.
    delete FPivotFields;
    FPivotFields = nullptr;
    delete FValueFieldDefs;
    FValueFieldDefs = nullptr;
    delete FActualValueFields;
    FActualValueFields = nullptr;
    // The shared store goes with the base table: its second view lets go first.
    delete FFullBaseTable;
    FFullBaseTable = nullptr;
}

// Proc is not called for the internal tables, lists and collections, although this component owns
// them.
void TPivotDataSourceVo::GetChildren(const std::function<void(QObject*)>& Proc, QObject* Root)
{
    Q_UNUSED(Proc);
    Q_UNUSED(Root);
}

void TPivotDataSourceVo::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // SetDataSet asked for this call through FreeNotification. With the reference cleared, the
    // next CreateAndFillSourceTable raises its "not assigned" error; rows already in the source
    // table stay.
    if (Operation == opRemove && AComponent == FDataSet.data())
        FDataSet = nullptr;
}

// ---- Definition ------------------------------------------------------------------------------------

void TPivotDataSourceVo::SetDataSet(TDataSet* Value)
{
    // Tested before CheckNotBuilding, so assigning the current dataset again does nothing even
    // during a build.
    if (FDataSet.data() == Value)
        return;
    CheckNotBuilding();
    if (FDataSet)
        FDataSet->RemoveFreeNotification(this);
    // Only the reference changes here: the source table keeps the former dataset's rows until
    // CreateAndFillSourceTable runs, and consumers are not told.
    FDataSet = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TPivotDataSourceVo::SetPivotFields(const TPivotFieldsVo* Value)
{
    FPivotFields->Assign(Value);
}

void TPivotDataSourceVo::SetColumnFields(const TStrings* Value)
{
    // The copy fires the list's OnChange and so DefinitionChanged. Callers that set several parts
    // of the definition can bracket them with PivotDataStructBeginUpdate and
    // PivotDataStructEndUpdate to get one notification.
    FColumnFields->Assign(Value);
}

void TPivotDataSourceVo::SetRowFields(const TStrings* Value)
{
    FRowFields->Assign(Value);
}

void TPivotDataSourceVo::SetValueFieldDefs(const TValueFieldsCollectionVo* Value)
{
    FValueFieldDefs->Assign(Value);
}

void TPivotDataSourceVo::PivotDataStructBeginUpdate()
{
    // The count holds back DefinitionChanged only; PivotFieldsChanged does not look at it and acts
    // inside a bracket too.
    ++FUpdateCount;
}

void TPivotDataSourceVo::PivotDataStructEndUpdate()
{
    // An end without a begin is ignored. With two nested brackets the first end takes the count
    // from 2 to 1 and returns, the second takes it to 0 and goes on.
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    // If a build is running now, DefinitionChanged just notes the change again and
    // ApplyPendingChanges handles it after the build.
    if (FDefinitionChangedPending)
        DefinitionChanged();
}

void TPivotDataSourceVo::BindAxisNames(TStringList* Names)
{
    for (int i = 0; i < Names->Count(); ++i) {
        TPivotFieldVo* Field = nullptr;
        // Without any pivot fields every name ends up bound to null, and the previous object is
        // not even considered.
        if (FPivotFields->Count() > 0) {
            Field = FPivotFields->FindFieldByName(Names->Strings(i));
            // An unknown name keeps the field it had, if that field still exists.
            auto* Previous = static_cast<TPivotFieldVo*>(Names->Objects(i));
            // Previous may be a field that has been freed meanwhile, so it is only looked up in
            // the collection here and not read.
            if (!Field && Previous && FPivotFields->IndexOf(static_cast<const TCollectionItem*>(Previous)) >= 0)
                Field = Previous;
        }
        if (Names->Objects(i) != Field)
            Names->SetObjects(i, Field);
    }
}

void TPivotDataSourceVo::BindNames()
{
    // SetObjects can fire the lists' OnChange; the flag makes DefinitionChanged ignore that, which
    // would otherwise call back into this method. The saved value is restored rather than false,
    // so a nested call does not lift an outer guard.
    const bool Saved = FInternalDefinitionUpdating;
    FInternalDefinitionUpdating = true;
    const auto Finish = MakeScopeExit([&] { FInternalDefinitionUpdating = Saved; });
    BindAxisNames(FRowFields);
    BindAxisNames(FColumnFields);
    FValueFieldDefs->UpdatePivotFieldsFromPivotFieldNames();
}

void TPivotDataSourceVo::DefinitionChanged()
{
    if (FDestroying || FInternalDefinitionUpdating)
        return;
    // Any number of changes made in a bracket or during a build shrink to this one flag and later
    // give one notification.
    if (FUpdateCount > 0 || FBuilding) {
        FDefinitionChangedPending = true;
        return;
    }
    // Cleared before the consumers run, so a change that one of them makes inside an update
    // bracket sets it anew and is not lost.
    FDefinitionChangedPending = false;
    BindNames();
    // A field on neither axis is not shown, so it filters nothing.
    for (int i = 0; i < FPivotFields->Count(); ++i) {
        TPivotFieldVo* Field = FPivotFields->Items(i);
        // Membership is tested by the bound object, not by name, so this loop gives right answers
        // only after BindNames.
        if (FRowFields->IndexOfObject(Field) < 0 && FColumnFields->IndexOfObject(Field) < 0)
            Field->ClearFilter();
    }
    NotifyConsumers([this](IPivotDataSourceNotificationVo* C) { C->PivotDefinitionChanged(this); });
}

void TPivotDataSourceVo::PivotFieldsChanged()
{
    if (FDestroying)
        return;
    // The running build works on the tables that are destroyed below, so the change has to wait
    // until it ends.
    if (FBuilding) {
        FStructChangedPending = true;
        return;
    }
    FStructChangedPending = false;
    // Binding comes before the notification, so consumers do not meet axis names that still carry
    // removed fields.
    BindNames();
    FSourceTable->DestroyTable();
    FColsTable->DestroyTable();
    FRowsTable->DestroyTable();
    // The base table itself is left standing; this flag says that it and its key codes can no
    // longer be used together.
    FState->Valid = false;
    NotifyConsumers([this](IPivotDataSourceNotificationVo* C) { C->PivotStructChanged(this); });
}

void TPivotDataSourceVo::ApplyPendingChanges()
{
    // Must run with FBuilding already false, or both calls would only set their flags again. The
    // structure goes first, so a definition notification finds the outdated tables already gone.
    if (FStructChangedPending)
        PivotFieldsChanged();
    // Inside an open bracket the flag stays set and PivotDataStructEndUpdate picks it up.
    if (FDefinitionChangedPending && FUpdateCount == 0)
        DefinitionChanged();
}

bool TPivotDataSourceVo::DataIsEmpty() const
{
    if (FRowFields->Count() == 0 && FColumnFields->Count() == 0 && FValueFieldDefs->Count() == 0)
        return true;
    // PivotFieldsChanged destroys both axis tables, so after a structure change the pivot counts
    // as empty until they are active again.
    return FPivotFields->Count() == 0 || !FColsTable->Active() || !FRowsTable->Active();
}

QString TPivotDataSourceVo::DataFilterText() const
{
    // Each part is put in parentheses so that an OR inside one cannot mix with the joining AND:
    // parts A=1 and B=2 give (A=1) AND (B=2). Fields without a filter add nothing, and no filters
    // at all give an empty text.
    QStringList Parts;
    for (int i = 0; i < FPivotFields->Count(); ++i) {
        const QString Part = FPivotFields->Items(i)->GetFilterExpressionAsStr();
        if (!Part.isEmpty())
            Parts.append(QLatin1Char('(') + Part + QLatin1Char(')'));
    }
    return Parts.join(QStringLiteral(" AND "));
}

// ---- Consumers and timing --------------------------------------------------------------------------

void TPivotDataSourceVo::RegisterChanges(IPivotDataSourceNotificationVo* Consumer)
{
    // Null and repeated registrations are ignored, so a consumer is told once per change and one
    // UnRegisterChanges removes it. Only the pointer is kept: a consumer must unregister before it
    // is destroyed.
    if (Consumer
        && std::find(FNotificationConsumers.begin(), FNotificationConsumers.end(), Consumer)
               == FNotificationConsumers.end())
        FNotificationConsumers.push_back(Consumer);
}

void TPivotDataSourceVo::UnRegisterChanges(IPivotDataSourceNotificationVo* Consumer)
{
    FNotificationConsumers.erase(std::remove(FNotificationConsumers.begin(), FNotificationConsumers.end(), Consumer),
                                 FNotificationConsumers.end());
}

void TPivotDataSourceVo::LogTimeMetric(const QString& MetricName, qint64 StartTick)
{
    // The difference is clamped before it becomes unsigned: from tick 500 to 480 it is -20 and
    // logs 0, where a plain conversion would give 4294967276.
    if (OnLogTimeMetric)
        OnLogTimeMetric(this, MetricName, quint32(std::max<qint64>(0, Clock().TickCount() - StartTick)));
}

void TPivotDataSourceVo::TimedStep(const QString& MetricName, const std::function<void()>& Step)
{
    // When Step throws, the exception passes through and no time is logged for it.
    const qint64 Start = Clock().TickCount();
    Step();
    LogTimeMetric(MetricName, Start);
}

// ---- The source table ------------------------------------------------------------------------------

void TPivotDataSourceVo::CreateAndFillSourceTable()
{
    CheckNotBuilding();
    if (!FDataSet)
        throw EInvalidOperation(Name() + QStringLiteral(".DataSet is not assigned"));
    // From here on, changes made by event handlers during the fill are only noted, so the field
    // list and tables stay fixed under the loops.
    FBuilding = true;
    try {
        const qint64 Start = Clock().TickCount();
        // The base table's codes refer to rows of the old source table. This stage does not set
        // the flag back to true, even on success.
        FState->Valid = false;
        // The order matters: the columns must exist before records are appended, and the key
        // states are updated from the finished rows.
        TimedStep(QStringLiteral("  CreateSourceTableStruct"), [this] { CreateSourceTableStruct(); });
        TimedStep(QStringLiteral("  FillSourceTable"), [this] { FillSourceTable(); });
        TimedStep(QStringLiteral("  UpdateKeyValueStates"), [this] { UpdateKeyValueStates(); });
        LogTimeMetric(QStringLiteral("CreateAndFillSourceTable"), Start);
    } catch (...) {
        // The flag falls before the pending changes are applied, on this path as on the normal
        // one; a failed build would otherwise block every later one.
        FBuilding = false;
        ApplyPendingChanges();
        throw;
    }
    FBuilding = false;
    ApplyPendingChanges();
}

void TPivotDataSourceVo::CreateSourceTableStruct()
{
    // With no fields the table is left inactive, which FillSourceTable takes as its sign to do
    // nothing.
    if (FPivotFields->Count() == 0) {
        FSourceTable->DestroyTable();
        return;
    }
    std::vector<TPivotColumnDefVo> Columns;
    for (int i = 0; i < FPivotFields->Count(); ++i) {
        const TPivotFieldVo* Field = FPivotFields->Items(i);
        TPivotColumnDefVo Column{Field->FieldName(), Field->GetDataFieldType(), Field->TypeDef()->Size(),
                                 Field->TypeDef()->Precision(), Field->DisplayName()};
        // A field with no declared type takes size and precision from the dataset's column.
        // Without a field definition the precision is 0; without the column the values set above
        // stay.
        if (Field->TypeDef()->DataType() == ftUnknown)
            if (const TField* Source = FDataSet->FindField(Field->SourceFieldName())) {
                Column.Size = Source->Size();
                const TFieldDef* Def = FDataSet->FieldDefs()->FindOrNull(Source->FieldName());
                Column.Precision = Def ? Def->Precision() : 0;
            }
        // Applied last, so the slice level has the final say on the type whether it was declared
        // or came from the data.
        Column.DataType = SlicedColumnType(Column.DataType, Field->SliceLevel());
        Columns.push_back(Column);
    }
    // Column i belongs to pivot field i. Both fill paths rely on this, since AppendValues places
    // values by position.
    FSourceTable->Recreate(Columns);
}

bool TPivotDataSourceVo::FillSourceTableFromMemTable()
{
    // The records straight from the store, in the table's view order: only plain stored
    // columns and no handler that wants the dataset positioned.
    auto* Table = qobject_cast<TCustomMemTableVo*>(FDataSet.data());
    // Every refusal in this method comes before the first AppendValues. A later one would leave
    // rows behind, and the caller's record loop would then add them a second time.
    if (!Table || !Table->Active() || Table->OnGetFieldValue || Table->State() != dsBrowse)
        return false;
    const int Count = FPivotFields->Count();
    std::vector<int> Columns(static_cast<std::size_t>(Count), -1);
    for (int i = 0; i < Count; ++i) {
        const TPivotFieldVo* Field = FPivotFields->Items(i);
        if (Field->OnFetchValue)
            return false;
        const TField* Source = Table->FindField(Field->SourceFieldName());
        // A missing source field is no reason to refuse: its column stays -1 and every record gets
        // Null there.
        if (!Source)
            continue;
        if (Source->FieldKind() != fkData || Source->FieldNo() <= 0)
            return false;
        // Field numbers start at 1 and the record's values at 0, so FieldNo 3 reads element 2.
        Columns[std::size_t(i)] = Source->FieldNo() - 1;
    }
    const TRecordsViewVo* View = Table->RecordsView();
    std::vector<Variant> Values(static_cast<std::size_t>(Count));
    for (int r = 0; r < View->Count(); ++r) {
        const TMemoryRecordVo* Rec = View->GetRec(r);
        for (int i = 0; i < Count; ++i) {
            const int Column = Columns[std::size_t(i)];
            // A record with fewer values than the column needs also gives Null. The slice is
            // applied here, because this path does not go through GetValueForSource.
            Values[std::size_t(i)] = Column >= 0 && std::size_t(Column) < Rec->Data().size()
                                         ? FPivotFields->Items(i)->SliceValue(Rec->Data()[std::size_t(Column)])
                                         : Variant::Null();
        }
        FSourceTable->AppendValues(Values.data(), Count);
    }
    return true;
}

void TPivotDataSourceVo::FillSourceTable()
{
    if (!FSourceTable->Active())
        return;
    FDataSet->DisableControls();
    FSourceTable->BeginFill();
    try {
        if (!FillSourceTableFromMemTable()) {
            const int Count = FPivotFields->Count();
            std::vector<TField*> Sources(static_cast<std::size_t>(Count));
            // Looked up once instead of per record. An entry is null when the dataset lacks the
            // field and is handed on to GetValueForSource like that.
            for (int i = 0; i < Count; ++i)
                Sources[std::size_t(i)] = FDataSet->FindField(FPivotFields->Items(i)->SourceFieldName());
            std::vector<Variant> Values(static_cast<std::size_t>(Count));
            for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next()) {
                for (int i = 0; i < Count; ++i) {
                    TPivotFieldVo* Field = FPivotFields->Items(i);
                    Variant Value = Variant::Null();
                    bool Processed = false;
                    // A value set by the handler counts only if it also sets Processed; otherwise
                    // it is dropped and the field is read the usual way.
                    if (Field->OnFetchValue)
                        Field->OnFetchValue(this, Field, Value, Processed);
                    Values[std::size_t(i)] = Processed ? Value
                                                       : Field->GetValueForSource(FDataSet, Sources[std::size_t(i)]);
                }
                FSourceTable->AppendValues(Values.data(), Count);
            }
            // The scan does not restore the caller's position: the dataset ends on its first
            // record. The direct path above does not move it.
            FDataSet->First();
        }
    } catch (...) {
        // Both brackets are closed on failure too, in the reverse order of their opening; the rows
        // appended so far remain in the table.
        FSourceTable->EndFill();
        FDataSet->EnableControls();
        throw;
    }
    FSourceTable->EndFill();
    FDataSet->EnableControls();
}

void TPivotDataSourceVo::UpdateKeyValueStates()
{
    for (int i = 0; i < FPivotFields->Count(); ++i)
        FPivotFields->Items(i)->UpdateKeyValueStates();
}

const std::vector<quint32>& TPivotDataSourceVo::SourceKeyCodes(TPivotFieldVo* Field)
{
    const int Rows = FSourceTable->Active() ? FSourceTable->MemTableData()->RecordsList()->Count() : 0;
    // Codes are made again when the key states have a new generation or the row count differs, for
    // example 100 codes against 120 rows. An inactive table counts as 0 rows.
    if (Field->FKeyCodesGeneration != Field->KeyValueStates()->Generation()
        || Field->FSourceKeyCodes.size() != std::size_t(Rows))
        Field->UpdateKeyValueStates();
    // The reference is to the field's own vector, so its contents may change with the field's next
    // key state update.
    return Field->FSourceKeyCodes;
}

} // namespace vorlane
