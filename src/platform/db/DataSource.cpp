// TDataSource and TDataLink: delivery of data events and the links' record windows.
#include "platform/db/DataSource.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/DBConsts.h"
#include "platform/db/Fields.h"

#include <algorithm>

namespace vorlane {

namespace {
// Registers the class during static initialisation; the comma expression only supplies a value for
// the constant.
const bool ClassRegistered = (RegisterClass<TDataSource>(), true);
} // namespace

// ---- TDataSource ------------------------------------------------------------------------------

TDataSource::TDataSource(QObject* AOwner) : TComponent(AOwner) { }

// Each link drops its pointer to this source before it updates its state, so it sees itself as
// unconnected. The loop runs over a copy because the links' callbacks may change the list.
TDataSource::~TDataSource()
{
    const QList<TDataLink*> links = FDataLinks;
    for (TDataLink* link : links)
        link->DataSourceDestroyed();
    FDataLinks.clear();
    if (FDataSet)
        FDataSet->RemoveDataSource(this);
    FDataSet = nullptr;
}

// Leaves the old dataset before joining the new one. The state is derived last, when the pointer
// and the registration agree.
void TDataSource::SetDataSet(TDataSet* Value)
{
    if (FDataSet == Value)
        return;
    if (FDataSet)
        FDataSet->RemoveDataSource(this);
    FDataSet = Value;
    if (FDataSet)
        FDataSet->AddDataSource(this);
    UpdateState();
}

// The dataset is going away by itself, so the pointer is dropped without RemoveDataSource and the
// links become inactive.
void TDataSource::DataSetDestroyed()
{
    FDataSet = nullptr;
    UpdateState();
}

// A disabled source reports dsInactive even though its dataset stays open, which deactivates its
// links.
void TDataSource::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    UpdateState();
}

// Follows detail links downward: if a detail of this source has a source of its own with a further
// detail, that second dataset is found too. TDataLink::SetDataSource uses this to refuse circular
// links.
bool TDataSource::IsLinkedTo(TDataSet* DataSet) const
{
    // Through the details' master links: a dataset linked back to itself would loop.
    for (TDataLink* link : FDataLinks)
        if (auto* detail = dynamic_cast<TDetailDataLink*>(link)) {
            TDataSet* detailSet = detail->DetailDataSet();
            if (!detailSet)
                continue;
            if (detailSet == DataSet)
                return true;
            for (TDataSource* source : detailSet->DataSources())
                if (source->IsLinkedTo(DataSet))
                    return true;
        }
    return false;
}

void TDataSource::Edit()
{
    if (FAutoEdit && FState == dsBrowse && FDataSet)
        FDataSet->Edit();
}

void TDataSource::SetState(TDataSetState Value)
{
    if (FState == Value)
        return;
    const TDataSetState prior = FState;
    // Stored before anyone is told, because the links read the state back from the source.
    FState = Value;
    NotifyDataLinks(deUpdateState, 0);
    if (OnStateChange)
        OnStateChange(this);
    // Links ignore data events while inactive. After leaving dsInactive they have just been
    // activated, so a separate change event tells them to load the data.
    if (prior == dsInactive)
        NotifyDataLinks(deDataSetChange, 0);
}

void TDataSource::UpdateState()
{
    SetState(FEnabled && FDataSet ? FDataSet->State() : dsInactive);
}

void TDataSource::NotifyDataLinks(TDataEvent Event, TDataEventInfo Info)
{
    // A link may remove itself (or others) while it is told.
    const QList<TDataLink*> links = FDataLinks;
    // A link removed during the loop is skipped; only its pointer value is compared, so a deleted
    // one is not touched. Links added meanwhile do not get this event.
    for (TDataLink* link : links)
        if (FDataLinks.contains(link))
            link->DataEvent(Event, Info);
}

// State events go through UpdateState, which tells the links only when the state really changes.
// Other events are dropped while inactive, apart from deDisabledStateChange. Links hear an event
// before the source's own handlers, so OnUpdateData runs after the controls have stored their
// input.
void TDataSource::DataEvent(TDataEvent Event, TDataEventInfo Info)
{
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    if (FState == dsInactive && Event != deDisabledStateChange)
        return;
    NotifyDataLinks(Event, Info);
    switch (Event) {
    case deFieldChange:
        if (OnDataChange)
            OnDataChange(this, EventInfoField(Info));
        break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (OnDataChange)
            OnDataChange(this, nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(this);
        break;
    default: break;
    }
}

void TDataSource::AddDataLink(TDataLink* DataLink)
{
    FDataLinks.append(DataLink);
    DataLink->FDataSource = this;
    // The dataset's window is enlarged before the link becomes active, because activation places
    // the link's range inside that window.
    if (FDataSet)
        FDataSet->UpdateBufferCount();
    DataLink->UpdateState();
}

void TDataSource::RemoveDataLink(TDataLink* DataLink)
{
    DataLink->FDataSource = nullptr;
    FDataLinks.removeAll(DataLink);
    // The link is deactivated and off the list before the dataset shrinks its window, so the
    // resize no longer adjusts it.
    DataLink->UpdateState();
    if (FDataSet)
        FDataSet->UpdateBufferCount();
}

// ---- TDataLink --------------------------------------------------------------------------------

TDataLink::TDataLink() = default;

// Detaches by hand instead of through RemoveDataLink, which would update the state and call
// ActiveChanged on an object already being destroyed.
TDataLink::~TDataLink()
{
    if (FDataSource) {
        TDataSource* source = FDataSource;
        FDataSource = nullptr;
        source->FDataLinks.removeAll(this);
        if (source->DataSet())
            source->DataSet()->UpdateBufferCount();
    }
}

void TDataLink::DataSourceDestroyed()
{
    FDataSource = nullptr;
    UpdateState();
}

TDataSet* TDataLink::DataSet() const
{
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

// All checks come before the old source is left, so a refused change keeps the existing
// connection. Setting the same source again is accepted even when the source is fixed.
void TDataLink::SetDataSource(TDataSource* Value)
{
    if (FDataSource == Value)
        return;
    if (FDataSourceFixed)
        DatabaseError(QString::fromLatin1(DBConsts::SDataSourceChange));
    if (auto* detail = dynamic_cast<TDetailDataLink*>(this))
        if (Value && detail->DetailDataSet()
            && (Value->DataSet() == detail->DetailDataSet() || Value->IsLinkedTo(detail->DetailDataSet())))
            DatabaseError(QString::fromLatin1(DBConsts::SCircularDataLink));
    if (FDataSource)
        FDataSource->RemoveDataLink(this);
    if (Value)
        Value->AddDataLink(this);
}

void TDataLink::SetReadOnly(bool Value)
{
    if (FReadOnly == Value)
        return;
    FReadOnly = Value;
    // Editing depends on whether the link can modify, so turning read-only on during an edit ends
    // the link's editing state.
    UpdateState();
}

void TDataLink::SetBufferCount(int Value)
{
    Value = std::max(Value, 1);
    if (FBufferCount == Value)
        return;
    FBufferCount = Value;
    // An active link has a source with a dataset, so DataSet() is not null here. The dataset's
    // window is resized first because UpdateRange measures against it.
    if (FActive) {
        TDataSet* dataSet = DataSet();
        dataSet->UpdateBufferCount();
        UpdateRange();
    }
}

// Converts the dataset's active slot to the link's own numbering: slot 7 with a first record of 5
// is row 2. In dsSetKey state the link shows a single row, so the answer is 0.
int TDataLink::ActiveRecord() const
{
    if (!FActive || FDataSource->State() == dsSetKey)
        return 0;
    return FDataSource->DataSet()->FActiveRecord - FFirstRecord;
}

// Changes only the active slot, limited to the filled part of the window. No event is sent and the
// cursor stays until UpdateCursorPos, so a caller that only wants to read another row must set the
// old value again.
void TDataLink::SetActiveRecord(int Value)
{
    if (!FActive || FDataSource->State() == dsSetKey)
        return;
    TDataSet* dataSet = FDataSource->DataSet();
    dataSet->FActiveRecord = std::clamp(Value + FFirstRecord, 0, std::max(0, dataSet->FRecordCount - 1));
}

int TDataLink::RecordCount() const
{
    if (!FActive)
        return 0;
    if (FDataSource->State() == dsSetKey)
        return 1;
    return std::min(FDataSource->DataSet()->FRecordCount, FBufferCount);
}

// Without a dataset both Bof and Eof are true, as for an empty one.
bool TDataLink::Bof() const
{
    TDataSet* dataSet = DataSet();
    return !dataSet || dataSet->Bof();
}

bool TDataLink::Eof() const
{
    TDataSet* dataSet = DataSet();
    return !dataSet || dataSet->Eof();
}

// Moves the range as little as possible to keep the active record visible. With 4 rows in a window
// of 10 and slot 7 active, the first record must lie between 4 and 6: a value of 2 becomes 4 and 9
// becomes 6. The inner max keeps the bounds in order, which std::clamp requires.
void TDataLink::UpdateRange()
{
    TDataSet* dataSet = FDataSource->DataSet();
    const int active = dataSet->FActiveRecord;
    const int lowest = std::max(0, active - FBufferCount + 1);
    const int highest = std::min(active, std::max(0, dataSet->FBufferCount - FBufferCount));
    FFirstRecord = std::clamp(FFirstRecord, lowest, std::max(lowest, highest));
}

bool TDataLink::GetCanModify() const
{
    TDataSet* dataSet = DataSet();
    return !FReadOnly && dataSet && dataSet->CanModify();
}

// The result comes from FEditing, which follows the state change sent back by the dataset. It
// stays false when automatic editing is off and the dataset is only browsing.
bool TDataLink::Edit()
{
    if (!FReadOnly && FDataSource)
        FDataSource->Edit();
    return FEditing;
}

void TDataLink::UpdateRecord()
{
    // While the link writes its own data, the resulting field changes must not come back as
    // RecordChanged. The flag is cleared even if UpdateData raises.
    FUpdating = true;
    const auto Finish = MakeScopeExit([&] { FUpdating = false; });
    UpdateData();
}

int TDataLink::MoveBy(int Distance)
{
    TDataSet* dataSet = DataSet();
    return dataSet ? dataSet->MoveBy(Distance) : 0;
}

void TDataLink::SetActive(bool Value)
{
    if (FActive == Value)
        return;
    // The flag and the range are settled before ActiveChanged, so that callback already sees a
    // valid window.
    FActive = Value;
    if (Value)
        UpdateRange();
    else
        FFirstRecord = 0;
    ActiveChanged();
}

void TDataLink::SetEditing(bool Value)
{
    if (FEditing == Value)
        return;
    FEditing = Value;
    EditingChanged();
}

// Activity is settled before editing, and both are derived from the source each time, so repeated
// calls trigger no further callbacks when nothing changed.
void TDataLink::UpdateState()
{
    SetActive(FDataSource && FDataSource->State() != dsInactive);
    SetEditing(FDataSource && IsEditMode(FDataSource->State()) && GetCanModify());
}

void TDataLink::DataEvent(TDataEvent Event, TDataEventInfo Info)
{
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    // Handled before the activity test, since a link switched off by an Info of 0 must still hear
    // the event that brings it back.
    if (Event == deDisabledStateChange) {
        if (Info != 0)
            UpdateState();
        else
            SetActive(false);
        return;
    }
    if (!FActive)
        return;
    switch (Event) {
    case deFieldChange:
    case deRecordChange:
        if (!FUpdating)
            RecordChanged(EventInfoField(Info));
        break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange: {
        int distance = 0;
        if (FDataSource->State() != dsSetKey) {
            // The dataset's scroll moved its records by Info slots; follow the same records,
            // then keep the window around the active record and report how far it moved.
            const int followed = FFirstRecord + (Event == deDataSetScroll ? int(Info) : 0);
            FFirstRecord = followed;
            UpdateRange();
            // Example: a 4-row link at 6 in a window of 10 with slot 9 active. A scroll by -1
            // takes the link to 5, the range check brings it back to 6, and the reported distance
            // is 1.
            distance = FFirstRecord - followed;
        }
        if (Event == deDataSetChange)
            DataSetChanged();
        else if (Event == deDataSetScroll)
            DataSetScrolled(distance);
        else
            LayoutChanged();
        break;
    }
    case deUpdateRecord: UpdateRecord(); break;
    case deCheckBrowseMode: CheckBrowseMode(); break;
    // Info holds the address of a field pointer here, not the field itself as in deFieldChange.
    case deFocusControl: FocusControl(reinterpret_cast<TField**>(Info)); break;
    default: break;
    }
}

} // namespace vorlane
