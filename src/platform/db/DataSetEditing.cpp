// TDataSet: inserting, editing, posting, cancelling and deleting records. An insert puts a
// fresh buffer into the window at the active position (the records after it move down one
// slot), so the links keep their windows; post, cancel and delete end with a resync that
// keeps the active record where it was in the window.
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/RecordBuffer.h"

namespace vorlane {

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        DatabaseError(QString::fromLatin1(DBConsts::SDataSetReadOnly), this);
}

// The bfInserted flag is only the default for a new record: InsertNewBuffer replaces it with bfBOF
// in an empty window and Append replaces it with bfEOF. SetCurrentRecord later uses the flag to
// decide where the cursor goes.
void TDataSet::InitRecord(TRecordBuffer* Buffer)
{
    InternalInitRecord(Buffer);
    ClearCalcFields(Buffer);
    SetBookmarkFlag(Buffer, bfInserted);
}

// Runs Operation until it succeeds or the error handler gives up. The action starts as daFail, so
// without a handler the exception goes on to the caller; an action that is neither daFail nor
// daAbort runs the loop again. The cursor is positioned inside the try, so each attempt starts on
// the active record and a positioning error reaches the handler too.
void TDataSet::CheckOperation(void (TDataSet::*Operation)(), const TDataSetErrorEvent& ErrorEvent)
{
    for (;;) {
        try {
            UpdateCursorPos();
            (this->*Operation)();
            return;
        } catch (EDatabaseError& e) {
            TDataAction action = daFail;
            if (ErrorEvent)
                ErrorEvent(this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                Abort();
        }
    }
}

// Any pending edit is posted or cancelled first. The buffers are still untouched here, so an
// exception from a check or a before-event leaves the window as it was.
void TDataSet::BeginInsertAppend()
{
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeInsert();
    DoBeforeScroll();
}

// The state changes before OnNewRecord runs, so the handler can assign defaults to the new record.
// If it raises, the dataset returns to browse state and the resync drops the new buffer.
void TDataSet::EndInsertAppend()
{
    SetState(dsInsert);
    try {
        DoOnNewRecord();
    } catch (...) {
        UpdateCursorPos();
        SetState(dsBrowse);
        Resync({});
        throw;
    }
    // Defaults set by OnNewRecord do not count as changes: CheckBrowseMode cancels an insert that
    // was not modified afterwards instead of posting it.
    FModified = false;
    DataEvent(deDataSetChange);
    DoAfterInsert();
    DoAfterScroll();
}

// Moves the spare buffer to the active slot. With room for 5, 3 records and slot 1 active, buffer
// 3 goes to slot 1, the old slots 1 and 2 become 2 and 3, and the count grows to 4. In a full
// window the last record becomes the spare and the count stays.
void TDataSet::InsertNewBuffer()
{
    // Taken before the move, while the active slot still holds the old record. The new record
    // carries this bookmark, and SetCurrentRecord uses it to place the cursor at the insert
    // position.
    const TBookmark oldCurrent = GetBookmark();
    MoveBuffer(FRecordCount, FActiveRecord);
    // The buffers moved under the cursor: the next fetch must position it again.
    CursorPosChanged();
    TRecordBuffer* buffer = ActiveBuffer();
    InitRecord(buffer);
    if (FRecordCount == 0)
        SetBookmarkFlag(buffer, bfBOF);
    else
        SetBookmarkData(buffer, oldCurrent);
    if (FRecordCount < FBufferCount)
        ++FRecordCount;
}

void TDataSet::Insert()
{
    BeginInsertAppend();
    InsertNewBuffer();
    InternalInsert();
    EndInsertAppend();
}

// The new record starts alone in slot 0. Its bfEOF flag makes the first GetPriorRecord go through
// InternalLast, and the earlier records are then fetched above it. With 5 buffers and 10 records
// it ends in slot 4, below the last four.
void TDataSet::Append()
{
    BeginInsertAppend();
    ClearBuffers();
    TRecordBuffer* buffer = FBuffers[0];
    InitRecord(buffer);
    SetBookmarkFlag(buffer, bfEOF);
    FRecordCount = 1;
    FBOF = false;
    GetPriorRecords();
    InternalInsert();
    EndInsertAppend();
}

void TDataSet::Edit()
{
    if (FState == dsEdit || FState == dsInsert)
        return;
    if (FRecordCount == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeEdit();
    // The state changes only after InternalEdit has succeeded, so a failed attempt leaves the
    // dataset browsing.
    CheckOperation(&TDataSet::InternalEdit, OnEditError);
    GetCalcFields(ActiveBuffer());
    SetState(dsEdit);
    DataEvent(deRecordChange);
    DoAfterEdit();
}

void TDataSet::InternalPost()
{
    CheckRequiredFields();
}

// Raises for the first required data field that is null, after focusing its control. Read-only,
// calculated and lookup fields are passed over.
void TDataSet::CheckRequiredFields()
{
    if (FFields->RequiredCount() == 0)
        return;
    for (TField* field : *FFields)
        if (field->Required() && !field->ReadOnly() && field->FieldKind() == fkData && field->IsNull()) {
            field->FocusControl();
            DatabaseErrorFmt(QString::fromLatin1(DBConsts::SFieldRequired), nullptr, field->DisplayName());
        }
}

void TDataSet::Post()
{
    // Linked controls write their pending input into the record here, before the before-post event
    // and the required-field check look at it.
    UpdateRecord();
    if (FState != dsEdit && FState != dsInsert)
        return;
    DataEvent(deCheckBrowseMode);
    DoBeforePost();
    CheckOperation(&TDataSet::InternalPost, OnPostError);
    SetState(dsBrowse);
    Resync({});
    DoAfterPost();
}

void TDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    DataEvent(deCheckBrowseMode);
    DoBeforeCancel();
    // Read before SetState overwrites FState. Cancelling an insert makes another record active, so
    // it counts as a scroll; cancelling an edit does not.
    const bool scrollEvents = FState == dsInsert;
    if (scrollEvents)
        DoBeforeScroll();
    UpdateCursorPos();
    InternalCancel();
    SetState(dsBrowse);
    Resync({});
    DoAfterCancel();
    if (scrollEvents)
        DoAfterScroll();
}

void TDataSet::Delete()
{
    CheckActive();
    if (FState == dsInsert || FState == dsSetKey) {
        Cancel();
        return;
    }
    CheckCanModify();
    if (FRecordCount == 0)
        DatabaseError(QString::fromLatin1(DBConsts::SDataSetEmpty), this);
    DataEvent(deCheckBrowseMode);
    DoBeforeDelete();
    DoBeforeScroll();
    CheckOperation(&TDataSet::InternalDelete, OnDeleteError);
    SetState(dsBrowse);
    Resync({});
    DoAfterDelete();
    DoAfterScroll();
}

void TDataSet::UpdateRecord()
{
    if (!IsEditMode(FState))
        DatabaseError(QString::fromLatin1(DBConsts::SNotEditing), this);
    DataEvent(deUpdateRecord);
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    switch (FState) {
    case dsEdit:
    case dsInsert:
        // This comes before the FModified test because controls may hand over their changes only
        // now.
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
        break;
    case dsSetKey: Post(); break;
    default: break;
    }
}

// Assigns by field position. An empty Variant leaves its field alone, so three values with the
// second one empty set fields 0 and 2; surplus values are ignored.
void TDataSet::SetFields(const QList<Variant>& Values)
{
    const int count = std::min<int>(Values.size(), FFields->Count());
    for (int i = 0; i < count; ++i) {
        const Variant& value = Values[i];
        if (value.IsEmpty())
            continue;
        TField* field = FFields->Fields(i);
        if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc)
            field->SetAsVariant(value);
    }
}

void TDataSet::ClearFields()
{
    if (!IsEditMode(FState))
        DatabaseError(QString::fromLatin1(DBConsts::SNotEditing), this);
    TRecordBuffer* buffer = ActiveBuffer();
    // Bookmark and flag are kept across the reinitialisation, so the cleared record still stands
    // for the same place in the dataset.
    const TBookmark bookmark = GetBookmarkData(buffer);
    const TBookmarkFlag flag = GetBookmarkFlag(buffer);
    InternalInitRecord(buffer);
    ClearCalcFields(buffer);
    SetBookmarkData(buffer, bookmark);
    SetBookmarkFlag(buffer, flag);
    FModified = true;
    DataEvent(deRecordChange);
}

void TDataSet::InternalInsertRecord(const QList<Variant>& Values, bool Append)
{
    if (Append)
        this->Append();
    else
        Insert();
    // On a failed assignment or post the record stays in insert state with what was assigned,
    // so the caller can correct it or cancel.
    SetFields(Values);
    Post();
}

void TDataSet::AppendRecord(const QList<Variant>& Values)
{
    InternalInsertRecord(Values, true);
}

void TDataSet::InsertRecord(const QList<Variant>& Values)
{
    InternalInsertRecord(Values, false);
}

void TDataSet::DoOnNewRecord()
{
    if (OnNewRecord)
        OnNewRecord(this);
}

} // namespace vorlane
