// TCustomMemTableVo: navigation over the view's rows, the store's and the view's notifications
// (resync requests and view events for receivers, held back while controls are disabled), and
// inserting, editing, posting, cancelling, deleting and moving records.
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableVo.h"
#include "memtable/RecordsViewVo.h"
#include "platform/db/DBConsts.h"

namespace vorlane {

namespace {

QString Msg(const char* Text)
{
    return QString::fromLatin1(Text);
}

const char* const SAppendBeforeAllRead =
    "Attempt to append a record before all records have been read from DataDriver.";

} // namespace

// ---- Navigation ---------------------------------------------------------------------------------

TGetResult TCustomMemTableVo::GetRecord(TRecordBuffer* Buffer, TGetMode GetMode, bool DoCheck)
{
    // FRecordPos is a row of the view or one of two places outside it: -1 before the first row and
    // Count after the last. With three rows it runs from -1 to 3.
    int Count = FRecordsView->Count();
    TGetResult Result = grOK;
    switch (GetMode) {
    case gmCurrent:
        // The current mode does not move the cursor. Standing before the first or after the last
        // row is an error here, and DoCheck turns that error into an exception.
        if (FRecordPos < 0 || FRecordPos >= Count)
            Result = grError;
        break;
    case gmNext:
        // On the last loaded row more records may still wait in the driver, so fetching comes
        // before the end is reported. Count is read again because the fetch can lengthen the view.
        if (FRecordPos >= Count - 1 && CanFetchMore()) {
            FetchForNavigation(FFetchAllOnOpen);
            Count = FRecordsView->Count();
        }
        if (FRecordPos < Count - 1) {
            FRecordPos = std::max(FRecordPos + 1, 0);
        } else {
            // An empty view arrives here from -1: Count is 0, so the cursor goes to 0, which is
            // already past the end.
            FRecordPos = Count;
            Result = grEOF;
        }
        break;
    case gmPrior:
        // Rows may have gone since the cursor was set. With position 7 and 5 rows left, it drops
        // to 5 and the step back lands on row 4, the last one.
        FRecordPos = std::min(FRecordPos, Count);
        if (FRecordPos > 0) {
            --FRecordPos;
        } else {
            FRecordPos = -1;
            Result = grBOF;
        }
        break;
    }
    if (Result == grOK)
        LoadBufferFromRow(RecBuf(Buffer), FRecordPos);
    else if (Result == grError && DoCheck)
        DatabaseError(Msg(DBConsts::SNoDataFound), this);
    return Result;
}

// Fetches one record, or the whole rest with All, inside a view update, so the rows that arrive do
// not set off a resync in the middle of the navigation that asked for them.
int TCustomMemTableVo::FetchForNavigation(bool All)
{
    TRecordsViewUpdateGuard Guard(this);
    const int Fetched = MemTableData()->FetchRecords(All ? -1 : 1);
    Guard.Finish(false);
    return Fetched;
}

void TCustomMemTableVo::InternalFirst()
{
    // Stands before the first row, not on it, so the next step forward delivers row 0.
    FRecordPos = -1;
}

void TCustomMemTableVo::InternalLast()
{
    // The last row is known once everything has been read; without this fetch the cursor would
    // stop at the last row loaded so far.
    if (CanFetchMore())
        FetchForNavigation(true);
    FRecordPos = FRecordsView->Count();
}

// Value counts from 1, rows from 0, so 1 means row 0. A number outside the view is ignored without
// an error or scroll events.
void TCustomMemTableVo::SetRecNo(int Value)
{
    CheckBrowseMode();
    if (Value < 1 || Value > FRecordsView->Count())
        return;
    DoBeforeScroll();
    FRecordPos = Value - 1;
    Resync({rmCenter});
    DoAfterScroll();
}

bool TCustomMemTableVo::GetCurrentRecord(TRecordBuffer* Buffer)
{
    Q_UNUSED(Buffer);
    return false;
}

bool TCustomMemTableVo::GotoRec(TMemoryRecordVo* MemRec)
{
    // Leaving edit state may post a record and shift the rows, so the row is looked up after this
    // call.
    CheckBrowseMode();
    // A null record and one the view does not show both give -1, and the method answers false
    // before any scroll event.
    const int Row = MemRec ? FRecordsView->IndexOfRec(MemRec) : -1;
    if (Row < 0)
        return false;
    DoBeforeScroll();
    FRecordPos = Row;
    Resync({rmCenter});
    DoAfterScroll();
    return true;
}

// ---- Resynchronisation --------------------------------------------------------------------------

void TCustomMemTableVo::BeginRecordsViewUpdate()
{
    // Updates nest: while the counter is above zero, RequestResync just notes that a resync is
    // wanted, and the outermost EndRecordsViewUpdate deals with it.
    ++FRecordsViewUpdating;
}

void TCustomMemTableVo::EndRecordsViewUpdate(bool Refresh)
{
    if (FRecordsViewUpdating > 0)
        --FRecordsViewUpdating;
    if (FRecordsViewUpdating > 0)
        return;
    // The note is cleared even when Refresh is false, so a caller that places the cursor itself
    // drops the pending resync and the next update starts without a leftover.
    const bool Pending = FRecordsViewUpdated;
    FRecordsViewUpdated = false;
    if (Refresh && Pending && State() == dsBrowse)
        ResyncKeepingPosition();
}

void TCustomMemTableVo::RequestResync()
{
    if (FRecordsViewUpdating > 0) {
        FRecordsViewUpdated = true;
        return;
    }
    if (FActive && State() == dsBrowse)
        ResyncKeepingPosition();
}

void TCustomMemTableVo::ResyncToRow(int Row, bool Center)
{
    // Both outside positions are allowed, so with four rows a Row of 9 becomes 4, the place after
    // the last row.
    FRecordPos = std::clamp(Row, -1, FRecordsView->Count());
    Resync(Center ? TResyncMode{rmCenter} : TResyncMode{});
}

void TCustomMemTableVo::ResyncKeepingPosition()
{
    if (!FActive || BufferCount() == 0)
        return;
    // The cursor follows the record, not the row number: if a row is inserted above active row 3,
    // the record is found again at 4. When the record has left the view, the buffer's old row
    // number is used, and ResyncToRow clamps it.
    int Row = FRecordPos;
    if (!IsEmpty()) {
        TMTRecBuf* Active = RecBuf(ActiveBuffer());
        TMemoryRecordVo* MemRec = BufferRec(Active);
        const int Found = MemRec ? FRecordsView->IndexOfRec(MemRec) : -1;
        Row = Found >= 0 ? Found : Active->RecordNumber;
    }
    ResyncToRow(Row, false);
}

// ---- Notifications from the store and the view --------------------------------------------------

void TCustomMemTableVo::StoreDataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Code)
{
    Q_UNUSED(Index);
    // Every store notification starts one filter pass over the records it touches.
    FFilterErrorReported = false;
    switch (Code) {
    case rlnRecAddedVo:
        // The hash map is kept up to date here only while it is valid; otherwise additions and
        // deletions leave it alone.
        if (FHashRecMapValid)
            FHashRecMap.insert(MemRec->HashCode(), MemRec);
        break;
    case rlnRecDeletedVo:
        if (FHashRecMapValid)
            FHashRecMap.remove(MemRec->HashCode());
        DetachBuffersFrom(MemRec);
        break;
    case rlnRecChangedVo:
        // The cached calculated values were computed from the old values.
        if (TMemRecViewVo* Node = FRecordsView->NodeOfRecord(MemRec))
            Node->LookupBuffer().clear();
        break;
    case rlnListChangedVo: InvalidateBufferLinks(); break;
    default: break;
    }
}

int TCustomMemTableVo::ShiftedForInsert(int Row) const
{
    // While a new record is being entered, receivers count one row more than the view holds. With
    // the insert row at 2, view row 1 stays 1 and view row 2 is reported as 3.
    return FStateInsert && Row >= FStateInsertRowNum ? Row + 1 : Row;
}

void TCustomMemTableVo::ViewDataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Code)
{
    Q_UNUSED(MemRec);
    if (!FActive)
        return;
    switch (Code) {
    case rlnRecAddedVo: SendViewEvent(ShiftedForInsert(Index), mtRowInsertedVo, -1); break;
    case rlnRecChangedVo: SendViewEvent(ShiftedForInsert(Index), mtRowChangedVo, -1); break;
    case rlnRecDeletedVo: SendViewEvent(ShiftedForInsert(Index), mtRowDeletedVo, -1); break;
    case rlnListChangedVo:
        // The view may have made new nodes; its records are those of the store.
        InvalidateNodeLinks();
        SendViewEvent(-1, mtViewDataChangedVo, -1);
        break;
    default: return;
    }
    // The receivers are told first, then the buffers are resynced. Inside a view update this call
    // just leaves a note.
    RequestResync();
}

void TCustomMemTableVo::ViewRecordMoved(TMemoryRecordVo* MemRec, int OldIndex, int NewIndex)
{
    Q_UNUSED(MemRec);
    if (!FActive)
        return;
    // The new row travels as the row number and the old one as the last argument; both are shifted
    // for an insert row.
    SendViewEvent(ShiftedForInsert(NewIndex), mtRowMovedVo, ShiftedForInsert(OldIndex));
    RequestResync();
}

// ---- View events to receivers -------------------------------------------------------------------

void TCustomMemTableVo::RegisterEventReceiver(IMTEventReceiverVo* Receiver)
{
    if (!Receiver)
        return;
    for (const TEventReceiverVo& Entry : FEventReceivers)
        if (Entry.Receiver == Receiver)
            return;
    // A receiver that is also a component is registered for free notification. Any other has a
    // null Component here and must unregister before it is destroyed, since its bare pointer stays
    // in the list.
    TComponent* Component = dynamic_cast<TComponent*>(Receiver);
    FEventReceivers.push_back({Receiver, Component});
    if (Component)
        FreeNotification(Component);
}

void TCustomMemTableVo::UnregisterEventReceiver(IMTEventReceiverVo* Receiver)
{
    for (auto It = FEventReceivers.begin(); It != FEventReceivers.end(); ++It)
        if (It->Receiver == Receiver) {
            if (It->Component)
                RemoveFreeNotification(It->Component);
            // The erase invalidates the iterator, so the loop must end here. One match is enough
            // because registration refuses duplicates.
            FEventReceivers.erase(It);
            return;
        }
}

void TCustomMemTableVo::SendViewEvent(int RowNum, TMTViewEventTypeVo Event, int OldRowNum)
{
    // These events are dropped, not held: nothing is kept for receivers that register later, nor
    // while the table is opening or closed.
    if (FEventReceivers.empty() || FOpening || !FActive)
        return;
    if (ControlsDisabled() || FMTViewDataEventInactiveCount > 0) {
        // The first event is kept as it is; a second one means "everything changed".
        if (FInactiveEvent) {
            // Row numbers of two events cannot be merged into one. An insertion at 2 followed by a
            // deletion at 5 is therefore delivered as one change of the whole view, with -1 for
            // both rows.
            FInactiveEventType = mtViewDataChangedVo;
            FInactiveEventRowNum = -1;
            FInactiveEventOldRowNum = -1;
        } else {
            FInactiveEvent = true;
            FInactiveEventType = Event;
            FInactiveEventRowNum = RowNum;
            FInactiveEventOldRowNum = OldRowNum;
        }
        return;
    }
    DeliverViewEvent(RowNum, Event, OldRowNum);
}

void TCustomMemTableVo::DeliverViewEvent(int RowNum, TMTViewEventTypeVo Event, int OldRowNum)
{
    // A receiver may unregister (or register another one) while being told.
    const std::vector<TEventReceiverVo> Receivers = FEventReceivers;
    for (const TEventReceiverVo& Entry : Receivers) {
        // The loop runs over a copy, so each entry is checked against the live list before it is
        // called. A receiver removed by an earlier one is skipped, and one added meanwhile does
        // not get this event.
        const bool StillRegistered = std::any_of(
            FEventReceivers.begin(), FEventReceivers.end(),
            [&](const TEventReceiverVo& E) { return E.Receiver == Entry.Receiver; });
        if (StillRegistered)
            Entry.Receiver->MTViewDataEvent(RowNum, Event, OldRowNum);
    }
}

void TCustomMemTableVo::FlushHeldViewEvent()
{
    if (!FInactiveEvent)
        return;
    // Cleared before delivery, so a receiver that causes another DataEvent does not get the same
    // held event twice.
    FInactiveEvent = false;
    DeliverViewEvent(FInactiveEventRowNum, FInactiveEventType, FInactiveEventOldRowNum);
}

void TCustomMemTableVo::MTDisableControls()
{
    // This counter holds view events back in addition to the dataset's own disabling; a held event
    // is flushed once both are released.
    ++FMTViewDataEventInactiveCount;
    DisableControls();
}

void TCustomMemTableVo::MTEnableControls(bool ForceUpdateState)
{
    if (ControlsDisabled()) {
        // The held event is discarded because the change of the whole view sent next covers it.
        // Receivers are told while the controls are still disabled.
        FInactiveEvent = false;
        if (FActive)
            DeliverViewEvent(-1, mtViewDataChangedVo, -1);
        if (ForceUpdateState)
            DataEvent(deUpdateState);
    }
    // Lowered before EnableControls, so that data events raised by that call are no longer blocked
    // by this counter and can flush a held view event.
    if (FMTViewDataEventInactiveCount > 0)
        --FMTViewDataEventInactiveCount;
    EnableControls();
}

void TCustomMemTableVo::DataEvent(TDataEvent Event, TDataEventInfo Info)
{
    // A held view event goes out before the inherited handling, so receivers know the new rows
    // before the linked controls react to this event.
    if (FInactiveEvent && !ControlsDisabled() && FMTViewDataEventInactiveCount == 0)
        FlushHeldViewEvent();
    if (Event == deUpdateState)
        InsertStateChanged();
    TDataSet::DataEvent(Event, Info);
}

void TCustomMemTableVo::InsertStateChanged()
{
    // The first state update after opening, once the table is no longer inactive, tells receivers
    // to read the whole view, and does so once.
    if (FOpenEventPending && State() != dsInactive) {
        FOpenEventPending = false;
        SendViewEvent(-1, mtViewDataChangedVo, -1);
    }
    // FStateInsert remembers what receivers were last told, so repeated state updates do not
    // report the insert row again.
    if (State() == dsInsert && !FStateInsert) {
        FStateInsert = true;
        SendViewEvent(FStateInsertRowNum, mtRowInsertedVo, -1);
    } else if (State() != dsInsert && FStateInsert) {
        // Posting and cancelling both take the insert row away. For a flat view with the insert
        // row at 2 and the record posted to row 2, receivers see an insertion at 2, the stored
        // record inserted at 3, then a deletion at 2, which leaves one new row.
        FStateInsert = false;
        if (FRecordsView->ViewAsTreeList())
            SendViewEvent(-1, mtViewDataChangedVo, -1);
        else
            SendViewEvent(FStateInsertRowNum, mtRowDeletedVo, -1);
    }
}

// ---- Editing ------------------------------------------------------------------------------------

int TCustomMemTableVo::InsertRowOfActiveBuffer()
{
    // Finds the row the new record is to take: Count when appending, 0 at the beginning or in an
    // empty view, otherwise the row of the active record, which then moves down.
    TMTRecBuf* Buffer = RecBuf(ActiveBuffer());
    const int Count = FRecordsView->Count();
    if (Buffer->BookmarkFlag == bfEOF)
        return Count;
    if (Buffer->BookmarkFlag == bfBOF || Count == 0)
        return 0;
    // A copy is resolved, so the buffer's own bookmark stays as it is.
    TBookmarkDataVo Data = Buffer->BookmarkData;
    if (ResolveBookmark(Data) && Data.RecViewIndex >= 0)
        return Data.RecViewIndex;
    return std::clamp(FRecordPos, 0, Count);
}

void TCustomMemTableVo::InternalInsert()
{
    TMTRecBuf* Buffer = RecBuf(ActiveBuffer());
    // Appending needs the real end of the data, which is unknown while the driver has more
    // records. The cursor is put back on the last loaded row first, because DatabaseError throws;
    // with 10 rows that is row 9.
    if (Buffer->BookmarkFlag == bfEOF && CanFetchMore()) {
        ResyncToRow(FRecordsView->Count() - 1, false);
        DatabaseError(Msg(SAppendBeforeAllRead), this);
    }
    // InsertStateChanged reports this row and ShiftedForInsert counts from it, so it has to be
    // right before either of them uses it.
    FStateInsertRowNum = InsertRowOfActiveBuffer();
    FInstantReadCurRowNum = FStateInsertRowNum;
}

// ---- Appending straight into the store -----------------------------------------------------------

void TCustomMemTableVo::InternalInsertRecord(const QList<Variant>& Values, bool Append)
{
    // A false answer from the short way sends the same values through the inherited insertion.
    if (Append && AppendDirectly(Values))
        return;
    TDataSet::InternalInsertRecord(Values, Append);
}

bool TCustomMemTableVo::CanAppendDirectly(const QList<Variant>& Values) const
{
    // Whatever the general way does beyond converting, storing and placing the record must be
    // nothing here: no subclass hooks, events, handlers, links, receivers, calculated fields,
    // defaults, required or read-only fields, driver, detail or tree duties.
    const QMetaObject* Class = metaObject();
    if (Class != &TMemTableVo::staticMetaObject && Class != &TCustomMemTableVo::staticMetaObject)
        return false;
    if (!FActive || State() != dsBrowse || FReadOnly || FStateInsert || !FInstantBuffers.empty() || FDataDriver
        || FDetailMode || InTreeMode() || CalcFieldsCount() > 0 || !DataSources().isEmpty() || !FEventReceivers.empty())
        return false;
    if (BeforeInsert || AfterInsert || OnNewRecord || BeforePost || AfterPost || BeforeScroll || AfterScroll
        || OnPostError || OnSetFieldValue)
        return false;
    const TFields* AllFields = Fields();
    const int FieldCount = AllFields->Count();
    if (Values.size() > FieldCount)
        return false;
    for (int i = 0; i < FieldCount; ++i) {
        const TField* Field = AllFields->Fields(i);
        // A field number below 1 has no column in the store, since values are written to column
        // FieldNo - 1.
        if (Field->FieldKind() != fkData || Field->FieldNo() < 1 || Field->ReadOnly() || Field->Required()
            || !Field->DefaultExpression().isEmpty() || Field->OnValidate || Field->OnChange)
            return false;
    }
    // An immediate apply could be asked twice if a refusal sent the record the general way.
    return CachedUpdates() || !MemTableData()->HasApplyUpdatesHandler();
}

bool TCustomMemTableVo::AppendDirectly(const QList<Variant>& Values)
{
    if (!CanAppendDirectly(Values))
        return false;
    // The values as their fields convert them; a value that does not convert goes the general
    // way, which fails on it as it always does.
    const int ValueCount = int(Values.size());
    // The converted values wait in a buffer the table keeps (a handler appending meanwhile
    // goes the general way).
    if (FAppending)
        return false;
    struct TAppendingScope
    {
        // Held by reference, so the destructor resets the table's own flag and buffer on every way
        // out, exceptions included. Clearing the vector keeps its capacity for the next append.
        bool& Flag;
        std::vector<Variant>& Values;
        TAppendingScope(bool& F, std::vector<Variant>& V) : Flag(F), Values(V) { Flag = true; }
        // Nothing is kept alive by the buffer between appends.
        ~TAppendingScope()
        {
            Values.clear();
            Flag = false;
        }
    } Appending{FAppending, FAppendValues};
    std::vector<Variant>& Converted = FAppendValues;
    Converted.assign(static_cast<std::size_t>(ValueCount), Variant());
    try {
        // All values are converted before a record is created, so one that fails leaves nothing in
        // the store to undo.
        for (int i = 0; i < ValueCount; ++i) {
            const Variant& Value = Values[i];
            // An empty value leaves its field as NewRecord made it: it is neither converted here
            // nor stored below. Fields beyond the end of Values are left alone in the same way.
            if (Value.IsEmpty())
                continue;
            TField* Field = Fields()->Fields(i);
            Variant Stored = Field->ConvertValue(Value);
            if (NeedsDataVarCheck(Field, Stored))
                Stored = CheckFieldDataVarValue(Field, Stored);
            Converted[std::size_t(i)] = std::move(Stored);
        }
    } catch (const Exception&) {
        return false;
    }
    // Read before the record is added, so it is the row just past the end: 7 when the view holds
    // rows 0 to 6.
    const int InsertRow = FRecordsView->Count();
    TMemoryRecordVo* MemRec = FRecordsView->NewRecord();
    {
        TRecordsViewUpdateGuard Guard(this);
        try {
            for (int i = 0; i < ValueCount; ++i)
                if (!Values[i].IsEmpty())
                    MemRec->SetDataValue(Fields()->Fields(i)->FieldNo() - 1, dvvValueVo, Converted[std::size_t(i)]);
            FRecordsView->AddRecord(MemRec);
        } catch (const Exception&) {
            // Refused before it reached the store (a key taken, a failed apply): the general
            // way meets the same refusal and leaves the table in insert state, as it should.
            if (!MemRec->Attached())
                delete MemRec;
            return false;
        }
        Guard.Finish(false);
    }
    // What the general way leaves behind: the view events of entering and leaving insert state
    // (held while controls are disabled, as its own are), the insert row as the instant-read
    // row and the cursor on the new record.
    SendViewEvent(InsertRow, mtRowInsertedVo, -1);
    SendViewEvent(InsertRow, mtRowDeletedVo, -1);
    FStateInsertRowNum = InsertRow;
    FInstantReadCurRowNum = InsertRow;
    if (FOpenEventPending) {
        FOpenEventPending = false;
        SendViewEvent(-1, mtViewDataChangedVo, -1);
    }
    // The record need not be at InsertRow, so its row is looked up. When the view does not show
    // it, the cursor position is kept.
    const int Row = FRecordsView->IndexOfRec(MemRec);
    ResyncToRow(Row >= 0 ? Row : FRecordPos, false);
    return true;
}

void TCustomMemTableVo::InternalEdit()
{
    RecBuf(ActiveBuffer())->NeedUpdateCalcFields = true;
    TDataSet::InternalEdit();
}

void TCustomMemTableVo::CopyBufferToRecord(TMTRecBuf* Buffer, TMemoryRecordVo* MemRec)
{
    // A buffer that still reads from this very record has nothing to copy.
    if (Buffer->UseMemRec && BufferRec(Buffer) == MemRec)
        return;
    // The buffer holds its own values unless it still reads from a record.
    const bool OwnValues = !Buffer->UseMemRec || !BufferRec(Buffer);
    const std::size_t OwnCount = Buffer->Values.size();
    for (TField* Field : *Fields()) {
        // Columns count from 0 and field numbers from 1. A field with number 0 gives -1 and is
        // skipped, as are kinds other than data and internally calculated fields.
        const int Column = Field->FieldNo() - 1;
        if (Column < 0 || (Field->FieldKind() != fkData && Field->FieldKind() != fkInternalCalc))
            continue;
        if (OwnValues && std::size_t(Column) < OwnCount)
            MemRec->SetDataValue(Column, dvvValueVo, Buffer->Values[std::size_t(Column)]);
        else
            MemRec->SetDataValue(Column, dvvValueVo, BufferValue(Buffer, Column));
    }
}

void TCustomMemTableVo::CancelStoreChangesAfterFailure()
{
    // A second failure, in the undoing itself, is handled here, so the caller's rethrow still
    // carries the error that caused it.
    try {
        FRecordsView->CancelUpdates();
    } catch (...) {
        InternalHandleException();
    }
}

void TCustomMemTableVo::InternalAddRecord(TRecordBuffer* Buffer, bool Append)
{
    TMTRecBuf* Buf = RecBuf(Buffer);
    TRecordsViewUpdateGuard Guard(this);
    TMemoryRecordVo* MemRec = FRecordsView->NewRecord();
    try {
        CopyBufferToRecord(Buf, MemRec);
        if (Append)
            FRecordsView->AddRecord(MemRec);
        else
            FRecordsView->InsertRecord(std::clamp(FRecordPos, 0, FRecordsView->Count()), MemRec);
    } catch (...) {
        // Until the store has taken the record it belongs to this method and must be deleted; once
        // attached it must not be.
        if (!MemRec->Attached())
            delete MemRec;
        throw;
    }
    if (!Append && !CachedUpdates()) {
        try {
            DoApplyUpdates();
        } catch (...) {
            // A refused apply takes the new record out of the store again before the error goes
            // on, so a repeated post does not find it there.
            CancelStoreChangesAfterFailure();
            throw;
        }
    }
    // The view decides where the record ends up, so the cursor looks for it. If the view does not
    // show the record, FRecordPos stays.
    const int Row = FRecordsView->IndexOfRec(MemRec);
    if (Row >= 0)
        FRecordPos = Row;
    Guard.Finish(false);
}

void TCustomMemTableVo::InternalPost()
{
    // The inherited part runs first, so whatever it refuses stops the post before the store is
    // touched.
    TDataSet::InternalPost();
    TMTRecBuf* Buffer = RecBuf(ActiveBuffer());
    // Outside edit state this is a new record, and a buffer flagged as end of file means it was
    // appended rather than inserted at a row.
    if (State() != dsEdit) {
        InternalAddRecord(Buffer, Buffer->BookmarkFlag == bfEOF);
        return;
    }
    TRecordsViewUpdateGuard Guard(this);
    TMemoryRecordVo* MemRec = BufferRec(Buffer);
    if (!MemRec)
        DatabaseError(Msg(DBConsts::SRecordNotFound), this);
    MemRec->Edit();
    try {
        CopyBufferToRecord(Buffer, MemRec);
        MemRec->Post();
    } catch (...) {
        // The table stays in edit with its own copy; the store keeps the committed values, so
        // no other reader of the store sees a change that did not go through.
        if (MemRec->EditState() == resEditVo)
            MemRec->Cancel();
        throw;
    }
    // If the immediate apply fails, the exception leaves the posted change in the store;
    // InternalCancel takes it back.
    if (!CachedUpdates())
        DoApplyUpdates();
    const int Row = FRecordsView->IndexOfRec(MemRec);
    if (Row >= 0)
        FRecordPos = Row;
    Guard.Finish(false);
}

void TCustomMemTableVo::InternalCancel()
{
    TMTRecBuf* Buffer = RecBuf(ActiveBuffer());
    TMemoryRecordVo* MemRec = BufferRec(Buffer);
    TRecordsViewUpdateGuard Guard(this);
    if (State() == dsEdit && MemRec && MemRec->EditState() == resEditVo)
        MemRec->Cancel();
    // Without cached updates a change still waiting here is one whose apply did not go through, so
    // cancelling the edit has to undo it in the store as well.
    if (!CachedUpdates() && HasCachedChanges())
        FRecordsView->CancelUpdates();
    // Asked again because cancelling the updates may have changed which record the buffer belongs
    // to.
    MemRec = BufferRec(Buffer);
    // From here the buffer reads from the record again, which drops the values typed into its own
    // copy.
    if (MemRec)
        Buffer->UseMemRec = true;
    Guard.Finish(false);
}

void TCustomMemTableVo::InternalDelete()
{
    TRecordsViewUpdateGuard Guard(this);
    FRecordsView->DeleteRecord(FRecordPos);
    if (!CachedUpdates()) {
        try {
            DoApplyUpdates();
        } catch (...) {
            // FRecordPos has not moved yet, so after the deletion is undone the cursor still has
            // its old position.
            CancelStoreChangesAfterFailure();
            throw;
        }
    }
    // Deleting the last of five rows leaves position 4 with Count 4, so the cursor steps back to
    // 3. Deleting the sole row gives -1.
    if (FRecordPos >= FRecordsView->Count())
        FRecordPos = FRecordsView->Count() - 1;
    Guard.Finish(false);
}

void TCustomMemTableVo::DoOnNewRecord()
{
    // Defaults come first, then the master's values, then the inherited handling, so a later step
    // can overwrite an earlier one. The expression is assigned as plain text, not evaluated.
    for (TField* Field : *Fields())
        if (!Field->DefaultExpression().isEmpty() && Field->CanModify())
            Field->SetAsString(Field->DefaultExpression());
    AssignDetailFieldsOnNewRecord();
    TDataSet::DoOnNewRecord();
}

// ---- Moving records -----------------------------------------------------------------------------

bool TCustomMemTableVo::MoveRecord(int FromIndex, int ToIndex, int TreeLevel, bool CheckOnly)
{
    CheckActive();
    if (FRecordsView->ViewAsTreeList())
        return MoveTreeRecord(FromIndex, ToIndex, TreeLevel, CheckOnly);
    const int Count = FRecordsView->Count();
    if (FromIndex < 0 || FromIndex >= Count || ToIndex < 0 || ToIndex >= Count)
        return false;
    if (CheckOnly || FromIndex == ToIndex)
        return true;
    CheckBrowseMode();
    TMemoryRecordVo* MemRec = FRecordsView->GetRec(FromIndex);
    TMemoryRecordVo* Target = FRecordsView->GetRec(ToIndex);
    TRecordsViewUpdateGuard Guard(this);
    // The order lives in the store, so view rows are translated to store indexes. If view rows 0
    // and 2 are store records 0 and 5, moving row 0 to row 2 becomes Move(0, 5).
    MemTableData()->RecordsList()->Move(MemRec->Index(), Target->Index());
    Guard.Finish(false);
    ResyncToRow(FRecordsView->IndexOfRec(MemRec), false);
    return true;
}

bool TCustomMemTableVo::MoveRecords(QList<TBookmark>& Bookmarks, int ToRecNo, int TreeLevel, bool CheckOnly)
{
    Q_UNUSED(TreeLevel);
    CheckActive();
    std::vector<TMemoryRecordVo*> Moved;
    // Bookmarks whose record is gone or not shown in the view are left out; the rest are still
    // moved.
    for (const TBookmark& Bookmark : Bookmarks)
        if (TMemoryRecordVo* MemRec = BookmarkToRec(Bookmark); MemRec && FRecordsView->IndexOfRec(MemRec) >= 0)
            Moved.push_back(MemRec);
    const int Count = FRecordsView->Count();
    // ToRecNo counts from 1, and Count + 1 means the place after the last row.
    if (Moved.empty() || ToRecNo < 1 || ToRecNo > Count + 1)
        return false;
    if (CheckOnly)
        return true;
    CheckBrowseMode();
    // Bookmarks may come in any order; sorting by row keeps the records in their present order
    // among themselves.
    std::sort(Moved.begin(), Moved.end(), [this](TMemoryRecordVo* A, TMemoryRecordVo* B) {
        return FRecordsView->IndexOfRec(A) < FRecordsView->IndexOfRec(B);
    });
    // The records end up, in their order, before the first row at or after the target that is
    // not moved itself (at the end when there is none).
    TMemoryRecordVo* Anchor = nullptr;
    for (int Row = ToRecNo - 1; Row < Count && !Anchor; ++Row) {
        TMemoryRecordVo* Candidate = FRecordsView->GetRec(Row);
        if (std::find(Moved.begin(), Moved.end(), Candidate) == Moved.end())
            Anchor = Candidate;
    }
    TRecordsListVo* List = MemTableData()->RecordsList();
    TRecordsViewUpdateGuard Guard(this);
    // Works from the last record to the first, each placed just before the one handled previously.
    // Moving B and D of A B C D E to record 1 takes A as anchor: D goes first, giving D A B C E,
    // then B goes before D, giving B D A C E.
    for (auto It = Moved.rbegin(); It != Moved.rend(); ++It) {
        const int From = (*It)->Index();
        int To = Anchor ? Anchor->Index() : List->Count() - 1;
        // Taking a record out from above the anchor shifts the anchor up by one. Moving index 1
        // before an anchor at 4 therefore goes to index 3.
        if (Anchor && From < To)
            --To;
        if (From != To)
            List->Move(From, To);
        Anchor = *It;
    }
    Guard.Finish(false);
    // The old bookmarks carry row numbers from before the move, so the caller's list is rebuilt
    // from the moved records, without those left out above.
    Bookmarks.clear();
    for (TMemoryRecordVo* MemRec : Moved) {
        TBookmarkDataVo Data;
        Data.HashCode = MemRec->HashCode();
        Data.RecViewIndex = FRecordsView->IndexOfRec(MemRec);
        Bookmarks.append(Data.ToBookmark());
    }
    std::sort(Bookmarks.begin(), Bookmarks.end(),
              [this](const TBookmark& A, const TBookmark& B) { return CompareBookmarks(A, B) < 0; });
    ResyncToRow(FRecordsView->IndexOfRec(Moved.front()), false);
    return true;
}

// ---- Tree nodes (tree mode is added by the sorting and tree layer) ----------------------------------

} // namespace vorlane
