/*
 * TGridAxisBarsVo: the bar collection — its state, filling it from the dataset's fields,
 * streaming and the notifications to the grid. A load reads into a scratch collection of the
 * same bar class first and replaces the bars only when the whole stream was read, so a corrupt
 * or truncated file leaves the bars (and the grid) as they were.
 */
#include "dbaxisgrid/AxisBarsStreamVo_p.h"
#include "dbaxisgrid/AxisBarsVo.h"
#include "dbaxisgrid/DBAxisGridsVo.h"
#include "platform/core/Streams.h"
#include "platform/db/DataSet.h"
#include "platform/streaming/ComponentStreaming.h"

namespace vorlane {

TGridAxisBarsVo::TGridAxisBarsVo(TCustomDBAxisGridVo* AGrid, TCollectionItemClass ItemClass, QObject* Owner)
    : TCollection(ItemClass, Owner), FGrid(AGrid)
{
}

TAxisBarVo* TGridAxisBarsVo::Add()
{
    return static_cast<TAxisBarVo*>(TCollection::Add());
}

TDBGridBarsState TGridAxisBarsVo::State() const
{
    return Count() > 0 && Items(0)->Stored() ? csCustomized : csDefault;
}

void TGridAxisBarsVo::SetState(TDBGridBarsState Value)
{
    if (Value == State())
        return;
    if (Value == csCustomized)
        RebuildBars();
    else
        Clear();
}

void TGridAxisBarsVo::AddAllBars(bool DeleteExisting)
{
    TDataSet* ds = FGrid ? FGrid->DataSet() : nullptr;
    if (FGrid)
        FGrid->BeginLayout();
    BeginUpdate();
    try {
        if (DeleteExisting)
            Clear();
        if (ds)
            for (TField* field : *ds->Fields())
                if (field->Visible())
                    Add()->SetField(field);
    } catch (...) {
        EndUpdate();
        if (FGrid)
            FGrid->EndLayout();
        throw;
    }
    EndUpdate();
    if (FGrid)
        FGrid->EndLayout();
}

void TGridAxisBarsVo::RestoreDefaults()
{
    BeginUpdate();
    for (int i = 0; i < Count(); ++i)
        Items(i)->RestoreDefaults();
    EndUpdate();
}

TAxisBarVo* TGridAxisBarsVo::FindBarByName(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return Items(i);
    return nullptr;
}

QStringList TGridAxisBarsVo::GetBarNames() const
{
    QStringList names;
    for (int i = 0; i < Count(); ++i)
        names.append(Items(i)->Name());
    return names;
}

void TGridAxisBarsVo::ActiveChanged()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->LookupParams()->RefreshLookupState();
}

// --- Streaming -------------------------------------------------------------------------------------

void TGridAxisBarsVo::SaveToStream(TStream* Stream, bool Text) const
{
    TAxisBarsStreamVo wrapper(const_cast<TGridAxisBarsVo*>(this));
    WriteComponentTo(Stream, &wrapper, Text ? dfText : dfBinary);
}

void TGridAxisBarsVo::SaveToFile(const QString& FileName, bool Text) const
{
    SaveToFileSafely(FileName, [this, Text](TStream& Stream) { SaveToStream(&Stream, Text); });
}

void TGridAxisBarsVo::LoadFromStream(TStream* Stream)
{
    TGridAxisBarsVo scratch(nullptr, ItemClass());
    TAxisBarsStreamVo wrapper(&scratch);
    ReadComponent(Stream, &wrapper);
    if (FGrid)
        FGrid->BeginLayout();
    try {
        Assign(&scratch);
    } catch (...) {
        if (FGrid)
            FGrid->EndLayout();
        throw;
    }
    if (FGrid)
        FGrid->EndLayout();
}

void TGridAxisBarsVo::LoadFromFile(const QString& FileName)
{
    TBytesStream stream(ReadFileBytes(FileName));
    LoadFromStream(&stream);
}

void TGridAxisBarsVo::Assign(const TPersistent* Source)
{
    TCollection::Assign(Source);
}

// --- Notifications -----------------------------------------------------------------------------------

void TGridAxisBarsVo::Update(TCollectionItem* Item)
{
    if (FGrid)
        FGrid->BarsChanged(static_cast<TAxisBarVo*>(Item));
}

void TGridAxisBarsVo::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    TCollection::Notify(Item, Action);
    // An item leaving from its own destructor is a TCollectionItem by now: only its address is
    // passed on (TCollectionItem is the first base, so the addresses agree), never a checked cast.
    if (FGrid && Action != cnAdded)
        FGrid->BarRemoving(reinterpret_cast<TAxisBarVo*>(Item));
}

} // namespace vorlane
