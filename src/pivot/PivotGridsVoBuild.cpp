// PivotGridsVo: the second stage — the build's frame (notifications, progress, cancelling,
// timing), the base table and the key filters.
// Invariants: every build ends with PivotDataFinishChanging, whatever happened; a cancelled or
// failed build leaves the built tables empty and the source table and key states as they were;
// the base table is filled once per build in (row keys, column keys) order, so a filter change
// never copies records again; consumers are polled at most every 300 ms (and at 100 %).
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <algorithm>
#include <numeric>

#include "memtable/MemTableDataVo.h"
#include "pivot/PivotGridsVo.h"
#include "pivot/PivotGridsVo_p.h"
#include "platform/core/Clock.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

// Milliseconds between two polls. ReportProgress and ProgressTick both measure it against
// FCheckCancelRequestTime.
constexpr qint64 PollIntervalMs = 300;
//! Records between two looks at the clock in long loops.
constexpr int TickEvery = 16384;

QString Quoted(const QString& Name)
{
    return QLatin1Char('\'') + Name + QLatin1Char('\'');
}

} // namespace

// ---- Working state ---------------------------------------------------------------------------------

Variant TPivotBuildStateVo::KeyValue(int K, quint32 Code) const
{
    // A placeholder key has no states, so it reads as 0, the same value FillBaseTable stores in
    // that key's column.
    const TPivotKeyValueStatesVo* States = KeyStates[std::size_t(K)];
    return States ? States->Items(int(Code))->KeyValue() : Variant(0);
}

// Compares the generation saved for each key in FillBaseTable with the one its states have now. A
// difference means the saved codes may no longer match the key list, so SetDataFilter then refuses
// to reuse the base. Placeholder keys have no states and cannot go stale.
bool TPivotBuildStateVo::Current() const
{
    for (std::size_t K = 0; K < KeyStates.size(); ++K)
        if (KeyStates[K] && KeyStates[K]->Generation() != KeyGenerations[K])
            return false;
    return true;
}

// Positions come out ascending, so the list keeps the base order by row keys and then column keys.
std::vector<quint32> TPivotBuildStateVo::VisiblePositions() const
{
    std::vector<quint32> Positions;
    Positions.reserve(Visible.size());
    for (std::size_t Pos = 0; Pos < Visible.size(); ++Pos)
        if (Visible[Pos])
            Positions.push_back(quint32(Pos));
    return Positions;
}

// A stable counting sort: positions with equal codes keep their relative order, which lets
// FillBaseTable sort by several keys one pass at a time. Each code must be below Range, because
// codes index Starts without a check.
void SortPositionsByCodeVo(std::vector<quint32>& Positions, const std::vector<quint32>& Codes, quint32 Range)
{
    // With a single possible code, or fewer than two positions, the order cannot change.
    if (Range <= 1 || Positions.size() < 2)
        return;
    // Counts are stored one slot to the right, so that after the running sum Starts[c] is the
    // first index for code c. For codes 2, 0, 2, 1 and Range 3 the counts are 0, 1, 1, 2 and the
    // sums 0, 1, 2, 4.
    std::vector<quint32> Starts(std::size_t(Range) + 1, 0);
    for (const quint32 Pos : Positions)
        ++Starts[std::size_t(Codes[Pos]) + 1];
    std::partial_sum(Starts.begin(), Starts.end(), Starts.begin());
    // Each placement moves its code's start on by one. In the example positions 0 to 3 come out as
    // 1, 3, 0, 2: the two with code 2 stay in the order 0, 2.
    std::vector<quint32> Sorted(Positions.size());
    for (const quint32 Pos : Positions)
        Sorted[Starts[Codes[Pos]]++] = Pos;
    Positions.swap(Sorted);
}

QString PivotBuildRunningMessage()
{
    return QStringLiteral("Pivot data is being built: another build or change cannot start before it ends");
}

// ---- Input guard -----------------------------------------------------------------------------------

TPivotBuildInputGuardVo::TPivotBuildInputGuardVo()
{
    // A filter on the application object sees events before the object they are meant for, so one
    // filter covers all windows of the thread.
    if (QCoreApplication* App = QCoreApplication::instance())
        App->installEventFilter(this);
}

TPivotBuildInputGuardVo::~TPivotBuildInputGuardVo()
{
    // The application object may already be gone when the guard is destroyed, hence the second
    // test.
    if (QCoreApplication* App = QCoreApplication::instance())
        App->removeEventFilter(this);
}

void TPivotBuildInputGuardVo::Pump()
{
    // Handles waiting events for at most about 50 ms, so that painting and timers go on and a
    // waiting Escape reaches eventFilter while the build holds the thread.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Returning true stops an event before its receiver sees it. Input is dropped, not kept for later;
// kinds that are not listed, such as paint and timer events, pass through.
bool TPivotBuildInputGuardVo::eventFilter(QObject* Watched, QEvent* Event)
{
    Q_UNUSED(Watched);
    switch (Event->type()) {
    case QEvent::KeyPress:
        // Escape is swallowed like other keys but remembered. The flag is not cleared here; each
        // guarded build starts with a new guard and so with a new flag.
        if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape)
            FEscapePressed = true;
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease: return true;
    default: return false;
    }
}

// ---- The build's frame -----------------------------------------------------------------------------

//! Marks a build as running, holds user input back while consumers are polled, and handles the
//! changes that waited for the build when it ends.
class TPivotDataSourceVo::TBuildScopeVo
{
public:
    // The guard is made when there are consumers to poll and the application is a widget one.
    // Without consumers ReportProgress never pumps events, so there is no input to hold back.
    explicit TBuildScopeVo(TPivotDataSourceVo* Source) : FSource(Source)
    {
        Source->FBuilding = true;
        if (!Source->FNotificationConsumers.empty() && qobject_cast<QApplication*>(QCoreApplication::instance()))
            Source->FInputGuard = std::make_unique<TPivotBuildInputGuardVo>();
    }
    ~TBuildScopeVo()
    {
        // The order matters: input is released and the building flag cleared before the waiting
        // changes are applied, since code that calls CheckNotBuilding would otherwise still be
        // refused.
        FSource->FInputGuard.reset();
        FSource->FBuilding = false;
        // An exception leaving a destructor would terminate the program, so a failure in the
        // waiting changes is handled here.
        try {
            FSource->ApplyPendingChanges();
        } catch (...) {
            HandleException();
        }
    }
    TBuildScopeVo(const TBuildScopeVo&) = delete;
    TBuildScopeVo& operator=(const TBuildScopeVo&) = delete;

private:
    TPivotDataSourceVo* FSource;
};

// Refuses calls that arrive while a build runs, for example from a consumer's notification or from
// an event handled in Pump.
void TPivotDataSourceVo::CheckNotBuilding() const
{
    if (FBuilding)
        throw EInvalidOperation(PivotBuildRunningMessage());
}

// False when the build has no guard. The key does not cancel by itself: ReportProgress aborts when
// a consumer's PivotProgress returns true, and a consumer can use this method to decide.
bool TPivotDataSourceVo::EscapeKeyPending() const
{
    return FInputGuard && FInputGuard->EscapePressed();
}

void TPivotDataSourceVo::BuildPivotData()
{
    RunBuild(QStringLiteral("BuildPivotData"), false);
}

void TPivotDataSourceVo::LoadAndBuildPivotData()
{
    // The source table must be filled first, because RunBuild throws when it is not active.
    CreateAndFillSourceTable();
    BuildPivotData();
}

void TPivotDataSourceVo::BuildGridData()
{
    // Checked here as well as in RunBuild, because the branch below returns without reaching
    // RunBuild.
    CheckNotBuilding();
    // With no row, column or value fields there is nothing to compute. Consumers get a single
    // PivotDataChanged, without the start and finish notifications, and the tables are left alone.
    if (FRowFields->Count() == 0 && FColumnFields->Count() == 0 && FValueFieldDefs->Count() == 0) {
        NotifyConsumers([this](IPivotDataSourceNotificationVo* C) { C->PivotDataChanged(this); });
        return;
    }
    RunBuild(QStringLiteral("BuildGridData"), false);
}

void TPivotDataSourceVo::SetDataFilter()
{
    // Keys that changed since the base was made call for a base made anew.
    RunBuild(QStringLiteral("SetDataFilter"), FState->Valid && FState->Current());
}

// Runs the steps between the start and finish notifications. With Filtering the base table and its
// codes are reused and just the filters and the tables derived from them are made again.
void TPivotDataSourceVo::RunBuild(const QString& MetricName, bool Filtering)
{
    // Both checks come before the scope object. A refused nested call must not create one, because
    // its destructor would clear FBuilding while the outer build still runs.
    CheckNotBuilding();
    if (!FSourceTable->Active())
        throw EInvalidOperation(Name() + QStringLiteral(": the source table is not filled (CreateAndFillSourceTable)"));
    // Declared before everything else so that it is destroyed last: changes that waited for the
    // build are applied after consumers have been told that it finished.
    TBuildScopeVo Scope(this);
    const qint64 Start = Clock().TickCount();
    // Start serves twice: as the origin of the elapsed time given to PivotProgress, and as the
    // time of the last poll, so a build that takes 200 ms is polled just once, at 100 percent.
    FBuildDataProgressTicks = Start;
    FCheckCancelRequestTime = Start;
    FPercent = 0;
    NotifyConsumers([this](IPivotDataSourceNotificationVo* C) { C->PivotDataStartChanging(this); });
    SetControlsDisabled(true);
    try {
        RunBuildSteps(Filtering);
    } catch (const EAbort&) {
        // A cancel is not an error for the caller. The exception stops here, consumers are told
        // that the data was cleared, and control goes on to the common ending below.
        EmptyBuiltTables();
        NotifyConsumers([this](IPivotDataSourceNotificationVo* C) { C->PivotDataCleared(this); });
    } catch (...) {
        // Other failures repeat the common ending before the rethrow, because the lines after the
        // try block are not reached.
        EmptyBuiltTables();
        SetControlsDisabled(false);
        NotifyConsumers([this](IPivotDataSourceNotificationVo* C) { C->PivotDataFinishChanging(this); });
        throw;
    }
    // The tables are enabled again before the finish notification, so consumers that read them in
    // it do not meet disabled controls.
    SetControlsDisabled(false);
    TimedStep(QStringLiteral("  PivotDataFinishChanging"), [this] {
        NotifyConsumers([this](IPivotDataSourceNotificationVo* C) { C->PivotDataFinishChanging(this); });
    });
    LogTimeMetric(MetricName, Start);
}

// Each step reads what the one before it left: the base table feeds the filters, and the visible
// records feed the axis and result tables. The base step brings progress to 5 percent; a filter
// run skips it and reports 1 instead.
void TPivotDataSourceVo::RunBuildSteps(bool Filtering)
{
    if (!Filtering)
        TimedStep(QStringLiteral("  CreateAndFillBaseTable"), [this] { CreateAndFillBaseTable(); });
    ApplyFilters();
    if (Filtering)
        ReportProgress(1);
    TimedStep(QStringLiteral("  MakeColsRowsTables"), [this] { MakeColsRowsTables(); });
    TimedStep(QStringLiteral("  MakeResultAggrTable"), [this] { MakeResultAggrTable(); });
    TimedStep(QStringLiteral("  MakeTransResultAggrTable"), [this] { MakeTransResultAggrTable(); });
    if (!Filtering)
        ReportProgress(99);
    // 100 percent is polled whatever the time since the last poll, so a consumer can still cancel
    // here. In that case PivotDataChanged is not sent and the tables are emptied.
    ReportProgress(100);
    NotifyConsumers([this](IPivotDataSourceNotificationVo* C) { C->PivotDataChanged(this); });
}

// RunBuild pairs the call with true with a later call with false, on the cancel path as well as on
// success and failure.
void TPivotDataSourceVo::SetControlsDisabled(bool Disabled)
{
    for (TPivotMemTableVo* Table : {FBaseTable, FColsTable, FRowsTable, FResultAggrTable, FTransResultAggrTable})
        if (Disabled)
            Table->DisableControls();
        else
            Table->EnableControls();
}

void TPivotDataSourceVo::EmptyBuiltTables()
{
    // Clearing Valid makes the next SetDataFilter a full build, because the emptied base table
    // cannot be filtered.
    FState->Valid = false;
    for (TPivotMemTableVo* Table : {FBaseTable, FColsTable, FRowsTable, FResultAggrTable, FTransResultAggrTable})
        Table->ClearRecords();
}

// ---- Progress ---------------------------------------------------------------------------------------

void TPivotDataSourceVo::ReportProgress(int Percent)
{
    // Stored even when the poll is skipped, so that a later ProgressTick reports the newest
    // percentage.
    FPercent = Percent;
    const qint64 Now = Clock().TickCount();
    // With the last poll at 1000 ms, a call at 1250 returns here and a call at 1300 goes on.
    if (Now - FCheckCancelRequestTime < PollIntervalMs && Percent != 100)
        return;
    FCheckCancelRequestTime = Now;
    if (FNotificationConsumers.empty())
        return;
    // Events are pumped before consumers are asked, so an Escape that was waiting is already known
    // to EscapeKeyPending.
    if (FInputGuard)
        FInputGuard->Pump();
    // The call stands left of the "or" so that a consumer is still polled after another one has
    // asked to cancel.
    bool Cancel = false;
    NotifyConsumers([&](IPivotDataSourceNotificationVo* C) {
        Cancel = C->PivotProgress(this, Clock().TickCount() - FBuildDataProgressTicks, Percent) || Cancel;
    });
    // Taken again after the poll, so that time spent in consumers does not count towards the next
    // interval.
    FCheckCancelRequestTime = Clock().TickCount();
    if (Cancel)
        Abort();
}

// For long loops: reads the clock and repeats the last percentage once a poll is due, so that
// cancelling works between two progress steps.
void TPivotDataSourceVo::ProgressTick()
{
    if (Clock().TickCount() - FCheckCancelRequestTime >= PollIntervalMs)
        ReportProgress(FPercent);
}

// ---- The base table ---------------------------------------------------------------------------------

void TPivotDataSourceVo::CreateAndFillBaseTable()
{
    // From here until the end of FillBaseTable the base cannot be reused.
    FState->Valid = false;
    FFullBaseTable->Close();
    // The old filter tests record positions of the previous build and must not be applied to the
    // new records.
    FBaseTable->SetKeyFilter(nullptr);
    SetupActualFields();
    CreateBaseTableStruct();
    ReportProgress(1);
    FillBaseTable();
}

// Turns the requested fields into the lists the build works with. Each axis ends with at least one
// key and there is at least one value field, so later steps need no case for an empty list.
void TPivotDataSourceVo::SetupActualFields()
{
    // Shared by both Setup calls, so a field is refused when it repeats on one axis and also when
    // it is on rows and columns at once. Case is ignored.
    QStringList Used;
    auto Setup = [&](const TStringList* Names, TStringList* Actual, const QString& Placeholder, QString& Joined) {
        Actual->Clear();
        for (int i = 0; i < Names->Count(); ++i) {
            TPivotFieldVo* Field = FPivotFields->FindFieldByName(Names->Strings(i));
            if (!Field)
                throw EInvalidOperation(QStringLiteral("Pivot field ") + Quoted(Names->Strings(i))
                                        + QStringLiteral(" not found"));
            if (Used.contains(Field->FieldName(), Qt::CaseInsensitive))
                throw EInvalidOperation(QStringLiteral("Pivot field ") + Quoted(Field->FieldName())
                                        + QStringLiteral(" is placed on the axes more than once"));
            Used.append(Field->FieldName());
            Actual->AddObject(Field->FieldName(), Field);
        }
        // The null object marks the placeholder. Later steps test it to give the key the value 0
        // and a single code.
        if (Actual->Count() == 0)
            Actual->AddObject(Placeholder, nullptr);
        Joined = Actual->ToStringList().join(QLatin1Char(';'));
    };
    Setup(FRowFields, FActualRowFlds, PivotNames::PlaceholderRow, FRowsFieldNames);
    Setup(FColumnFields, FActualColFlds, PivotNames::PlaceholderCol, FColsFieldNames);

    FActualValueFields->Assign(FValueFieldDefs);
    FActualValueFields->UpdatePivotFieldsFromPivotFieldNames();
    QStringList ValueColumns;
    for (int i = 0; i < FActualValueFields->Count(); ++i) {
        const TPivotFieldValueInfoVo* Info = FActualValueFields->Items(i);
        if (!Info->PivotField())
            throw EInvalidOperation(QStringLiteral("Pivot field ") + Quoted(Info->PivotFieldName())
                                    + QStringLiteral(" not found"));
        CheckPivotValueTypeVo(Info->SumFunction());
        // The same field may appear with several functions, since the function is part of the
        // column name; the same pair of field and function may not.
        const QString Column = Info->PivotFieldName() + QLatin1Char('-') + PivotValueTypeFieldName(Info->SumFunction());
        if (ValueColumns.contains(Column, Qt::CaseInsensitive))
            throw EInvalidOperation(QStringLiteral("The value field ") + Quoted(Column)
                                    + QStringLiteral(" is defined more than once"));
        ValueColumns.append(Column);
    }
    // Added after the checks above, which would refuse an entry without a pivot field. From here
    // on a null PivotField therefore means the count of all records.
    if (FActualValueFields->Count() == 0) {
        TPivotFieldValueInfoVo* Info = FActualValueFields->Add();
        Info->SetPivotFieldName(PivotNames::CountAll);
        Info->SetSumFunction(svtCountVo);
    }
}

// Columns are laid out as row keys, column keys, then values. FillBaseTable writes its records and
// computes ValueColumns in the same order.
void TPivotDataSourceVo::CreateBaseTableStruct()
{
    std::vector<TPivotColumnDefVo> Columns;
    auto AddKeys = [&](const TStringList* Actual, const QString& PlaceholderLabel) {
        for (int i = 0; i < Actual->Count(); ++i) {
            ReportProgress(0);
            const auto* Field = static_cast<const TPivotFieldVo*>(Actual->Objects(i));
            if (Field)
                Columns.push_back(FSourceTable->ColumnDef(Field->FieldName(), Field->DisplayName()));
            else
                Columns.push_back({Actual->Strings(i), ftInteger, 0, 0, PlaceholderLabel});
        }
    };
    AddKeys(FActualRowFlds, QStringLiteral("(Value)"));
    AddKeys(FActualColFlds, QString());
    for (int i = 0; i < FActualValueFields->Count(); ++i) {
        ReportProgress(0);
        const TPivotFieldValueInfoVo* Info = FActualValueFields->Items(i);
        if (!Info->PivotField()) {
            Columns.push_back({PivotNames::CountAll, ftInteger, 0, 0, QString()});
            continue;
        }
        const QString Name = Info->PivotFieldName();
        // The base table holds raw source values, not aggregates, so the column takes the source
        // field's definition and changes just its name and label. The name is built as in
        // SetupActualFields, where it was checked for duplicates.
        TPivotColumnDefVo Column = FSourceTable->ColumnDef(Info->PivotField()->FieldName(), QString());
        Column.Name = Name + QLatin1Char('-') + PivotValueTypeFieldName(Info->SumFunction());
        Column.Label = Name + QLatin1Char('-') + PivotValueTypeDisplayName(Info->SumFunction());
        Columns.push_back(Column);
    }
    FBaseTable->Recreate(Columns);
    FFullBaseTable->Open();
    // Labels are set once the table is open and its fields can be found by name. Columns with an
    // empty label are left as they are.
    for (const TPivotColumnDefVo& Column : Columns)
        if (!Column.Label.isEmpty())
            FFullBaseTable->FieldByName(Column.Name)->SetDisplayLabel(Column.Label);
}

void TPivotDataSourceVo::FillBaseTable()
{
    TPivotBuildStateVo& S = *FState;
    S.RowKeyCount = FActualRowFlds->Count();
    S.ColKeyCount = FActualColFlds->Count();
    const int N = S.KeyCount();
    const TRecordsListVo* Source = FSourceTable->MemTableData()->RecordsList();
    const int Rows = Source->Count();

    // Per key: the field, its source column and its source codes.
    std::vector<TPivotFieldVo*> Fields(static_cast<std::size_t>(N));
    // Stays -1 for a placeholder key, which makes the record loop write Zero.
    std::vector<int> SourceColumns(static_cast<std::size_t>(N), -1);
    std::vector<const std::vector<quint32>*> SourceCodes(static_cast<std::size_t>(N), nullptr);
    S.KeyStates.assign(std::size_t(N), nullptr);
    S.KeyGenerations.assign(std::size_t(N), 0);
    // A placeholder has the single code 0, hence the range 1.
    S.KeyRanges.assign(std::size_t(N), 1);
    for (int K = 0; K < N; ++K) {
        const TStringList* Axis = K < S.RowKeyCount ? FActualRowFlds : FActualColFlds;
        auto* Field = static_cast<TPivotFieldVo*>(Axis->Objects(K < S.RowKeyCount ? K : K - S.RowKeyCount));
        Fields[std::size_t(K)] = Field;
        if (!Field)
            continue;
        // FieldNo counts from 1, while the record's data is indexed from 0.
        SourceColumns[std::size_t(K)] = FSourceTable->FieldByName(Field->FieldName())->FieldNo() - 1;
        SourceCodes[std::size_t(K)] = &SourceKeyCodes(Field);
        S.KeyStates[std::size_t(K)] = Field->KeyValueStates();
        S.KeyGenerations[std::size_t(K)] = Field->KeyValueStates()->Generation();
        S.KeyRanges[std::size_t(K)] = quint32(std::max(1, Field->KeyValueStates()->Count()));
    }

    // The base order: source rows sorted by the keys, innermost first (each pass is stable).
    S.BaseSrcRow.resize(std::size_t(Rows));
    std::iota(S.BaseSrcRow.begin(), S.BaseSrcRow.end(), 0u);
    // For rows with (row key, column key) codes (1,0), (0,1), (0,0), the column pass gives rows 0,
    // 2, 1 and the row pass then gives 2, 1, 0, which reads (0,0), (0,1), (1,0). Going from the
    // outermost key inwards would leave the innermost key in charge.
    for (int K = N - 1; K >= 0; --K) {
        if (SourceCodes[std::size_t(K)])
            SortPositionsByCodeVo(S.BaseSrcRow, *SourceCodes[std::size_t(K)], S.KeyRanges[std::size_t(K)]);
        ProgressTick();
    }
    // Codes are copied from source order to base order, so later steps index them by position. In
    // the example the row key's codes become 0, 0, 1. Placeholder keys keep zeros.
    S.KeyCodes.assign(std::size_t(N), std::vector<quint32>(std::size_t(Rows), 0));
    for (int K = 0; K < N; ++K)
        if (const std::vector<quint32>* Codes = SourceCodes[std::size_t(K)])
            for (int Pos = 0; Pos < Rows; ++Pos)
                S.KeyCodes[std::size_t(K)][std::size_t(Pos)] = (*Codes)[S.BaseSrcRow[std::size_t(Pos)]];

    const int V = FActualValueFields->Count();
    std::vector<int> ValueSourceColumns(static_cast<std::size_t>(V), -1);
    S.ValueColumns.resize(std::size_t(V));
    S.ValueFunctions.resize(std::size_t(V));
    for (int i = 0; i < V; ++i) {
        const TPivotFieldValueInfoVo* Info = FActualValueFields->Items(i);
        if (Info->PivotField())
            ValueSourceColumns[std::size_t(i)] = FSourceTable->FieldByName(Info->PivotField()->FieldName())->FieldNo()
                                                 - 1;
        // Value columns follow the keys: with two row keys and one column key, the first value is
        // in column 3.
        S.ValueColumns[std::size_t(i)] = N + i;
        S.ValueFunctions[std::size_t(i)] = Info->SumFunction();
    }

    // The records, in base order.
    const Variant Zero(0);
    std::vector<Variant> Values(std::size_t(N + V));
    int NextStep = 1;
    FBaseTable->BeginFill();
    try {
        for (int Pos = 0; Pos < Rows; ++Pos) {
            const TRecDataValues& Data = Source->Rec(int(S.BaseSrcRow[std::size_t(Pos)]))->Data();
            for (int K = 0; K < N; ++K) {
                const int Column = SourceColumns[std::size_t(K)];
                Values[std::size_t(K)] = Column >= 0 ? Data[std::size_t(Column)] : Zero;
            }
            for (int i = 0; i < V; ++i) {
                const int Column = ValueSourceColumns[std::size_t(i)];
                Values[std::size_t(N + i)] = Column >= 0 ? Data[std::size_t(Column)] : Zero;
            }
            FBaseTable->AppendValues(Values.data(), N + V);
            if ((Pos + 1) % TickEvery == 0) {
                // Steps 2 to 4 are reported near each quarter, looked at every TickEvery records.
                // With 100000 rows, step 2 comes after 32768 records, step 3 after 65536 and step
                // 4 after 81920. The 64-bit products cannot overflow.
                if (NextStep < 4 && qint64(Pos) * 4 >= qint64(Rows) * NextStep)
                    ReportProgress(1 + NextStep++);
                ProgressTick();
            }
        }
    } catch (...) {
        // ReportProgress can throw on a cancel in the middle of the fill, so BeginFill is matched
        // here before the exception goes on.
        FBaseTable->EndFill();
        throw;
    }
    FBaseTable->EndFill();
    // All records start visible; ApplyFilters narrows this next. Valid is set once records, codes
    // and order are complete.
    S.Visible.assign(std::size_t(Rows), 1);
    S.Valid = true;
    ReportProgress(5);
}

// ---- Key filters ------------------------------------------------------------------------------------

void TPivotDataSourceVo::ApplyFilters()
{
    TPivotBuildStateVo& S = *FState;
    std::vector<TPivotFieldVo*> Filtering;
    // All pivot fields are looked at, not just those on an axis, so hidden keys of an unplaced
    // field still filter the records.
    for (int i = 0; i < FPivotFields->Count(); ++i)
        if (FPivotFields->Items(i)->KeyValueStates()->HaveHiddenKeys())
            Filtering.push_back(FPivotFields->Items(i));
    // Set anew each time, so that keys shown again since the last filter bring their records back.
    S.Visible.assign(std::size_t(S.BaseCount()), 1);
    if (Filtering.empty()) {
        if (FBaseTable->HasKeyFilter())
            FBaseTable->SetKeyFilter(nullptr);
        return;
    }
    for (TPivotFieldVo* Field : Filtering) {
        const TPivotKeyValueStatesVo* States = Field->KeyValueStates();
        // One flag per key code, so the record loop does a lookup instead of asking the key's
        // state object for each record.
        std::vector<quint8> KeyVisible(std::size_t(States->Count()));
        for (int k = 0; k < States->Count(); ++k)
            KeyVisible[std::size_t(k)] = States->Items(k)->Visible() ? 1 : 0;
        const std::vector<quint32>& Codes = SourceKeyCodes(Field);
        // Codes here are in source order, so the position goes through BaseSrcRow first. The "and"
        // keeps a record visible when all filtering fields show its key: 1 & 0 gives 0.
        for (std::size_t Pos = 0; Pos < S.Visible.size(); ++Pos)
            S.Visible[Pos] &= KeyVisible[Codes[S.BaseSrcRow[Pos]]];
        ProgressTick();
    }
    // Base position = store position: the base table is never sorted after its fill.
    const std::vector<quint8>* Visible = &S.Visible;
    FBaseTable->SetKeyFilter([Visible](const TMemoryRecordVo* Rec) {
        const int Index = Rec->Index();
        // A record with an index below 0 or past the end of the vector is treated as hidden and
        // never used to index it.
        return Index >= 0 && std::size_t(Index) < Visible->size() && (*Visible)[std::size_t(Index)] != 0;
    });
}

} // namespace vorlane
