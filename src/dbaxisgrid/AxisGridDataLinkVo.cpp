/*
 * TAxisGridDataLinkVo: the field map and the forwarding of data events to the grid.
 * The map grows geometrically so building it for many fields stays linear; it is never shrunk
 * by ClearMapping, only emptied.
 */
#include "dbaxisgrid/AxisGridDataLinkVo.h"

#include "dbaxisgrid/DBAxisGridsVo.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSet.h"

namespace vorlane {

// AGrid is kept as a plain pointer and the handlers below call through it with no null test, so it
// must be set and must still exist whenever a notification arrives.
TAxisGridDataLinkVo::TAxisGridDataLinkVo(TCustomDBAxisGridVo* AGrid) : FGrid(AGrid) { }

TAxisGridDataLinkVo::~TAxisGridDataLinkVo() = default;

int TAxisGridDataLinkVo::NextFieldMapSize(int Current)
{
    if (Current <= 0)
        return 8;
    // Comparing with half the cap before doubling keeps the product below the cap: 67108864 still
    // doubles to 134217728, and that length then goes straight to 268435455.
    if (Current >= MaxFieldMapSize / 2)
        return MaxFieldMapSize;
    return Current * 2;
}

void TAxisGridDataLinkVo::CheckFieldMapRoom(int Count)
{
    // The last free slot may still be used: a count of 268435454 passes, 268435455 throws.
    if (Count > MaxFieldMapSize - 1)
        throw Exception(QStringLiteral("Grid requested to display more than 256 columns"));
}

bool TAxisGridDataLinkVo::AddMapping(const QString& FieldName)
{
    CheckFieldMapRoom(FFieldCount);
    TDataSet* ds = DataSet();
    TField* field = nullptr;
    // FieldByName raises for an unknown name. The lookup comes before the map is touched, so a
    // failed call leaves count and entries as they were. Without a dataset the name is mapped to
    // -1, sparse or not.
    if (ds)
        field = FSparseMap ? ds->FindField(FieldName) : ds->FieldByName(FieldName);
    // The ninth mapping, for example, finds count and size both at 8 and grows the map to 16
    // before it writes entry 8.
    if (FFieldCount == FFieldMapSize) {
        FFieldMapSize = NextFieldMapSize(FFieldMapSize);
        FFieldMap.resize(size_t(FFieldMapSize), -1);
    }
    FFieldMap[size_t(FFieldCount)] = field ? field->Index() : -1;
    ++FFieldCount;
    return field != nullptr;
}

void TAxisGridDataLinkVo::ClearMapping()
{
    // Old indexes stay in the vector beyond the count, so readers must stop at FFieldCount, not at
    // FFieldMapSize.
    FFieldCount = 0;
}

int TAxisGridDataLinkVo::MappedFieldIndex(int Position) const
{
    if (Position < 0 || Position >= FFieldCount)
        return -1;
    return FFieldMap[size_t(Position)];
}

TField* TAxisGridDataLinkVo::MappedField(int Position) const
{
    const int index = MappedFieldIndex(Position);
    TDataSet* ds = DataSet();
    // The index was taken when the map was built; the dataset's field list may be shorter by now,
    // so it is checked again here.
    if (index < 0 || !ds || index >= ds->Fields()->Count())
        return nullptr;
    return ds->Fields()->Fields(index);
}

int TAxisGridDataLinkVo::PositionOfField(const TField* Field) const
{
    if (!Field)
        return -1;
    // Positions are matched by index alone, which presumes a field of the linked dataset.
    const int index = Field->Index();
    for (int i = 0; i < FFieldCount; ++i)
        if (FFieldMap[size_t(i)] == index)
            return i;
    return -1;
}

bool TAxisGridDataLinkVo::GetDefaultFields() const
{
    TDataSet* ds = DataSet();
    bool result = ds && ds->DefaultFields();
    if (result && FSparseMap)
        for (int i = 0; i < FFieldCount; ++i)
            if (FFieldMap[size_t(i)] < 0)
                return false;
    return result;
}

void TAxisGridDataLinkVo::RememberBookmark()
{
    TDataSet* ds = DataSet();
    // With no dataset, an inactive link or an empty dataset there is no current record, and an
    // empty bookmark replaces the old one.
    FLastBookmark = ds && Active() && !ds->IsEmpty() ? ds->GetBookmark() : TBookmark();
}

void TAxisGridDataLinkVo::ActiveChanged()
{
    if (Active())
        RememberBookmark();
    // Cleared before the grid is told, so LinkActive already sees an unmodified link.
    FModified = false;
    FGrid->LinkActive(Active());
}

void TAxisGridDataLinkVo::CheckBrowseMode()
{
    if (TDataSet* ds = DataSet())
        FLastDataSetState = ds->State();
}

void TAxisGridDataLinkVo::DataSetChanged()
{
    RememberBookmark();
    // The bookmark is already new when the grid reacts, while Modified still has its old value
    // until the grid returns.
    FGrid->DataChanged();
    FModified = false;
}

void TAxisGridDataLinkVo::DataSetScrolled(int Distance)
{
    RememberBookmark();
    FGrid->Scroll(Distance);
}

void TAxisGridDataLinkVo::EditingChanged()
{
    FGrid->EditingChanged();
}

void TAxisGridDataLinkVo::FocusControl(TField** FieldRef)
{
    FGrid->FocusField(FieldRef);
}

void TAxisGridDataLinkVo::LayoutChanged()
{
    FGrid->LayoutChanged();
    TDataLink::LayoutChanged();
}

void TAxisGridDataLinkVo::RecordChanged(TField* Field)
{
    FGrid->RecordChanged(Field);
    FModified = false;
}

void TAxisGridDataLinkVo::UpdateData()
{
    // A call that arrives while the grid is still writing returns at once instead of starting a
    // second write.
    if (FInUpdateData)
        return;
    FInUpdateData = true;
    try {
        if (FModified)
            FGrid->UpdateData();
    } catch (...) {
        // FModified stays set when the write fails, so the next UpdateData tries the same text
        // again. Only the guard is released, since otherwise each later call would return early.
        FInUpdateData = false;
        throw;
    }
    FInUpdateData = false;
    FModified = false;
}

} // namespace vorlane
