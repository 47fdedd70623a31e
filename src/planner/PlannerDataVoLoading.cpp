/*
 * Loading planner items: all at once from a dataset through the fields map, or period by period
 * through the loader events (or the default reader over the same dataset). Every path restores
 * the dataset's controls and closes its update bracket, whatever a record or an event raises.
 */
#include "planner/PlannerDataVo.h"

#include "platform/db/DataSet.h"

namespace vorlane {

namespace {

//! Disables a dataset's controls for its lifetime.
class TControlsDisabledVo
{
public:
    // DataSet must not be null. The constructor and destructor make one balanced pair of calls,
    // which is why copying is deleted: a copy would enable the controls a second time.
    explicit TControlsDisabledVo(TDataSet* DataSet) : FDataSet(DataSet) { FDataSet->DisableControls(); }
    ~TControlsDisabledVo() { FDataSet->EnableControls(); }
    TControlsDisabledVo(const TControlsDisabledVo&) = delete;
    TControlsDisabledVo& operator=(const TControlsDisabledVo&) = delete;

private:
    TDataSet* FDataSet;
};

} // namespace

// --- All at once ------------------------------------------------------------------------------

bool TPlannerDataSourceVo::CheckLoadTimePlanRecord(TDataSet* DataSet)
{
    // Every record is loaded unless the event sets the flag to false.
    bool IsLoadRecord = true;
    if (OnCheckLoadTimePlanRecord)
        OnCheckLoadTimePlanRecord(this, DataSet, IsLoadRecord);
    return IsLoadRecord;
}

void TPlannerDataSourceVo::LoadTimeItems()
{
    TDataSet* DataSet = FItemSourceParams->DataSet();
    // Without a dataset the present items stay; the list is cleared only once there is something
    // to read from.
    if (!DataSet)
        return;
    // Locals are destroyed in reverse order, so the dataset's controls come back before the
    // bracket closes and the consumers are told, once for the whole load.
    TPlannerDataSourceUpdateVo Update(this);
    TControlsDisabledVo Disabled(DataSet);
    ClearItems();
    DataSet->First();
    TItemSourceFieldsMapVo* Map = FItemSourceParams->FieldsMap();
    Map->InitItems();
    // Next() stands in the loop header so that a rejected record, which takes the continue, still
    // moves the dataset on; otherwise the loop would not end.
    for (; !DataSet->Eof(); DataSet->Next()) {
        if (!CheckLoadTimePlanRecord(DataSet))
            continue;
        TPlannerDataItemVo* Item = NewItem();
        try {
            Map->ReadDataRecordValues(Item);
        } catch (...) {
            // The item is not listed yet and belongs to this method. Its destructor takes it out
            // of the source's loose items.
            delete Item;
            throw;
        }
        // This lists the item without writing it back, since its values have just come from the
        // storage.
        FetchTimePlanItem(Item);
    }
}

// --- By period --------------------------------------------------------------------------------

// A new loaded border is told to the consumers. The items need no new resolving: each found its
// resource when it got its ID, and a change of the resources resolves them all.
void TPlannerDataSourceVo::SetLoadedStartDate(TDateTime Value)
{
    if (FLoadedStartDate == Value)
        return;
    FLoadedStartDate = Value;
    NotifyChanged();
}

void TPlannerDataSourceVo::SetLoadedFinishDate(TDateTime Value)
{
    if (FLoadedFinishDate == Value)
        return;
    FLoadedFinishDate = Value;
    NotifyChanged();
}

void TPlannerDataSourceVo::ResetAutoLoadProcess()
{
    // ClearItems already sets both borders to 0, so the two setters after it normally find nothing
    // to change.
    ClearItems();
    SetLoadedStartDate(0);
    SetLoadedFinishDate(0);
    FAllItemsLoaded = false;
    // Consumers are told even if the list was empty and the borders were 0, because the cleared
    // flag alone means that data can be loaded again.
    NotifyChanged();
}

void TPlannerDataSourceVo::EnsureDataForPeriod(TDateTime AStartDate, TDateTime AEndDate)
{
    // The loaded data is one unbroken range that grows at either end. With days 10 to 20 loaded, a
    // request for 5 to 25 loads 5 to 10 and then 20 to 25; one for 30 to 40 loads 20 to 40,
    // leaving no gap; one for 12 to 18 loads nothing.
    if (FAllItemsLoaded)
        return;
    // Both borders at 0 mean that no period has been loaded yet. The loader then reports the range
    // it really covered, which may differ from the one asked for.
    if (FLoadedStartDate == 0 && FLoadedFinishDate == 0) {
        TDateTime LoadedStart = 0;
        TDateTime LoadedFinish = 0;
        LoadDataForPeriod(AStartDate, AEndDate, 0, LoadedStart, LoadedFinish);
        SetLoadedStartDate(LoadedStart);
        SetLoadedFinishDate(LoadedFinish);
        // A loader that leaves both borders at 0 has no period limits, so everything counts as
        // loaded and later calls return at once. The default reader works this way.
        if (LoadedStart == 0 && LoadedFinish == 0)
            FAllItemsLoaded = true;
        return;
    }
    if (FLoadedStartDate > AStartDate) {
        // The bracket joins the notifications of the added items and of the moved border into one.
        TPlannerDataSourceUpdateVo Update(this);
        TDateTime LoadedStart = 0;
        TDateTime LoadedFinish = 0;
        LoadDataForPeriod(AStartDate, FLoadedStartDate, FLoadedStartDate, LoadedStart, LoadedFinish);
        // When extending, the border moves to the requested date and the dates reported by the
        // loader are not used.
        SetLoadedStartDate(AStartDate);
    }
    if (FLoadedFinishDate < AEndDate) {
        TPlannerDataSourceUpdateVo Update(this);
        TDateTime LoadedStart = 0;
        TDateTime LoadedFinish = 0;
        LoadDataForPeriod(FLoadedFinishDate, AEndDate, FLoadedFinishDate, LoadedStart, LoadedFinish);
        SetLoadedFinishDate(AEndDate);
    }
}

void TPlannerDataSourceVo::LoadDataForPeriod(TDateTime StartDate, TDateTime FinishDate, TDateTime LoadedBorderDate,
                                             TDateTime& LoadedStartDate, TDateTime& LoadedFinishDate)
{
    // A handler replaces the whole reading loop below, so it has to add the items itself and set
    // the loaded dates.
    if (OnLoadDataForPeriod) {
        OnLoadDataForPeriod(this, StartDate, FinishDate, LoadedBorderDate, LoadedStartDate, LoadedFinishDate);
        return;
    }
    PrepareItemsReader(StartDate, FinishDate, LoadedBorderDate, LoadedStartDate, LoadedFinishDate);
    // Declared before the guard and so destroyed after it: the reader's controls are enabled again
    // before consumers hear of the new items.
    TPlannerDataSourceUpdateVo Update(this);
    // Whatever ends the loop, the reader's dataset gets its controls back.
    struct TReaderGuard
    {
        TPlannerDataSourceVo* Source;
        ~TReaderGuard() { Source->EnableReaderControls(); }
    } Guard{this};
    for (;;) {
        // ReadItem fills an item and reports the end in the same call, so an item must exist
        // before it is known whether a record is left.
        TPlannerDataItemVo* Item = NewItem();
        bool Eof = false;
        try {
            ReadItem(Item, Eof);
        } catch (...) {
            delete Item;
            throw;
        }
        if (Eof) {
            delete Item; // the last one is not used
            break;
        }
        FetchTimePlanItem(Item);
    }
}

void TPlannerDataSourceVo::PrepareItemsReader(TDateTime RequriedStartDate, TDateTime RequriedFinishDate,
                                              TDateTime LoadedBorderDate, TDateTime& PreparedReadyStartDate,
                                              TDateTime& PreparedFinishDate)
{
    if (OnPrepareItemsReader)
        OnPrepareItemsReader(this, RequriedStartDate, RequriedFinishDate, LoadedBorderDate, PreparedReadyStartDate,
                             PreparedFinishDate);
    else
        DefaultPrepareItemsReader(RequriedStartDate, RequriedFinishDate, LoadedBorderDate, PreparedReadyStartDate,
                                  PreparedFinishDate);
}

void TPlannerDataSourceVo::ReadItem(TPlannerDataItemVo* PlanItem, bool& Eof)
{
    if (OnReadItem)
        OnReadItem(this, PlanItem, Eof);
    else
        DefaultReadItem(PlanItem, Eof);
}

void TPlannerDataSourceVo::DefaultPrepareItemsReader(TDateTime, TDateTime, TDateTime, TDateTime& PreparedReadyStartDate,
                                                     TDateTime& PreparedFinishDate)
{
    // The requested period is ignored, as the dataset is read from first record to last. The zeros
    // tell EnsureDataForPeriod that everything is loaded.
    PreparedReadyStartDate = 0;
    PreparedFinishDate = 0;
    TDataSet* DataSet = FItemSourceParams->DataSet();
    if (!DataSet)
        return;
    DataSet->First();
    // The flag keeps DisableControls to one call until EnableReaderControls balances it, even if
    // the reader is prepared twice.
    if (!FReaderControlsDisabled) {
        DataSet->DisableControls();
        FReaderControlsDisabled = true;
    }
    FItemSourceParams->FieldsMap()->InitItems();
}

void TPlannerDataSourceVo::DefaultReadItem(TPlannerDataItemVo* PlanItem, bool& Eof)
{
    TDataSet* DataSet = FItemSourceParams->DataSet();
    // A missing dataset reads as one at its end, so the loop stops without an item.
    Eof = !DataSet || DataSet->Eof();
    if (Eof) {
        // The guard in LoadDataForPeriod calls this again, and the cleared flag makes that second
        // call do nothing.
        EnableReaderControls();
        return;
    }
    // The record becomes the item, then the reader moves on.
    FItemSourceParams->FieldsMap()->ReadDataRecordValues(PlanItem);
    DataSet->Next();
}

void TPlannerDataSourceVo::EnableReaderControls()
{
    if (!FReaderControlsDisabled)
        return;
    FReaderControlsDisabled = false;
    if (TDataSet* DataSet = FItemSourceParams->DataSet())
        DataSet->EnableControls();
}

} // namespace vorlane
