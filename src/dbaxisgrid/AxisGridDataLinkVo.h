#pragma once
/*
 * TAxisGridDataLinkVo: the data link of a data-aware axis grid. It hears the dataset's
 * notifications and hands them to its grid, and keeps the field map: for every mapped position
 * (a bar of customized bars, or a visible field of default bars) the index of the field in the
 * dataset's field list, -1 when the name has no field.
 *
 * Invariants: FFieldCount <= FFieldMapSize <= MaxFieldMapSize; the map grows to 8 entries first
 * and doubles when full; only the first FFieldCount entries mean anything. The map is rebuilt by
 * the grid's layout only, never per painted cell.
 */
#include "platform/db/DataSource.h"

#include <vector>

namespace vorlane {

class TCustomDBAxisGridVo;

class TAxisGridDataLinkVo : public TDataLink
{
public:
    //! The most entries the map may hold.
    static constexpr int MaxFieldMapSize = 268435455;

    explicit TAxisGridDataLinkVo(TCustomDBAxisGridVo* AGrid);
    ~TAxisGridDataLinkVo() override;

    TCustomDBAxisGridVo* Grid() const { return FGrid; }

    // --- Field map -------------------------------------------------------------------------------
    //! Appends the field of that name. With a sparse map a missing name maps to -1, otherwise
    //! it raises the dataset's "Field '%s' not found". Raises "Grid requested to display more
    //! than 256 columns" when the map cannot grow. Returns whether the name has a field.
    bool AddMapping(const QString& FieldName);
    void ClearMapping();
    //! Mapped positions in use.
    int FieldCount() const { return FFieldCount; }
    //! The allocated length of the map.
    int FieldMapSize() const { return FFieldMapSize; }
    //! Dataset field index of a mapped position, -1 for none or out of range.
    int MappedFieldIndex(int Position) const;
    //! The field of a mapped position, or nullptr.
    TField* MappedField(int Position) const;
    //! The first mapped position of the field, or -1.
    int PositionOfField(const TField* Field) const;
    //! True when the map came from customized bars (names looked up leniently).
    bool SparseMap() const { return FSparseMap; }
    void SetSparseMap(bool Value) { FSparseMap = Value; }
    //! Whether the dataset's fields are created automatically; false for a sparse map with a
    //! missing entry.
    bool GetDefaultFields() const;
    //! The length the map grows to from Current entries (8, then doubling, capped).
    static int NextFieldMapSize(int Current);
    //! Raises the map-overflow error when Count entries leave no room for another one.
    static void CheckFieldMapRoom(int Count);

    // --- Edit state ------------------------------------------------------------------------------
    //! The grid's editor text differs from the record and is to be written by UpdateData.
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    //! True while a value of a bar is being written (nested writes do not fire events twice).
    bool InUpdateData() const { return FInUpdateData; }
    void SetInUpdateData(bool Value) { FInUpdateData = Value; }
    //! The bookmark of the current record after the last activation, data change or scroll.
    const TBookmark& LastBookmark() const { return FLastBookmark; }
    //! The dataset state the last browse-mode check saw.
    TDataSetState LastDataSetState() const { return FLastDataSetState; }
    bool CanModify() const { return GetCanModify(); }

protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    void DataSetChanged() override;
    void DataSetScrolled(int Distance) override;
    void EditingChanged() override;
    void FocusControl(TField** FieldRef) override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    void RememberBookmark();

    TCustomDBAxisGridVo* FGrid;
    std::vector<int> FFieldMap;
    int FFieldMapSize = 0;
    int FFieldCount = 0;
    bool FSparseMap = false;
    bool FModified = false;
    bool FInUpdateData = false;
    TBookmark FLastBookmark;
    TDataSetState FLastDataSetState = dsInactive;
};

} // namespace vorlane
