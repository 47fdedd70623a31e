#pragma once
// TMemoryRecordVo: one stored record of the in-memory store, with up to three versions of its
// values (current, old = before the first cached change, saved at Edit) plus edit state, update
// status and change-log position.
// Invariants:
//  - A record made by its list is one allocation: this header followed by room for one compact
//    variant per column, which holds the current values while their count does not grow (a
//    restructure that adds a column moves them into a block of their own). The old and
//    edit-time values and the update error live in a change state made on first need and
//    freed when nothing is kept there any more.
//  - A record never moves: views, trees, indexes and bookmarks hold it by pointer.
//  - FIndex is the record's position in its records list (-1 while detached), FUpdateIndex its
//    position in the change log (-1 when not logged); the list keeps both current, so finding a
//    record's row never needs a search.
//  - FHashCode is unique among all records made in this process and never reused.
//  - Every stored value has been coerced to its column's variant type.
#include <QString>
#include <QtGlobal>
#include <exception>
#include <memory>
#include <vector>

#include "memtable/MTFieldTypesVo.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

class TMTDataStructVo;
class TRecordsListVo;

enum TRecordEditStateVo : int { resBrowseVo, resEditVo, resInsertVo, resEditForRefresh };

//! Which version of a record's values is read or written.
enum TDataValueVersionVo : int {
    dvvOldValueVo,
    dvvCurValueVo,
    dvvEditValueVo,
    dvvValueVo,
    dvvOldestValue,
    dvvRefreshValue
};

//! The error of the last failed apply of a record.
class TUpdateErrorVo
{
public:
    explicit TUpdateErrorVo(std::exception_ptr E) : FException(std::move(E)) { }
    const std::exception_ptr& ExceptionObject() const { return FException; }
    //! The exception's message (its what() text for exceptions of other families).
    QString Message() const;

private:
    std::exception_ptr FException;
};

class TMemoryRecordVo
{
public:
    TMemoryRecordVo(const TMemoryRecordVo&) = delete;
    TMemoryRecordVo& operator=(const TMemoryRecordVo&) = delete;
    virtual ~TMemoryRecordVo();

    // --- Identity and position ---------------------------------------------------------------
    int Index() const { return FIndex; }
    bool Attached() const { return FIndex != -1; }
    TRecordsListVo* RecordsList() const { return FRecordsList; }
    TMTDataStructVo* DataStruct() const;
    quint64 HashCode() const { return FHashCode; }
    TRecordEditStateVo EditState() const { return TRecordEditStateVo(FEditState); }

    // --- Cached-update state -----------------------------------------------------------------
    TUpdateStatus UpdateStatus() const { return TUpdateStatus(FUpdateStatus); }
    void SetUpdateStatus(TUpdateStatus Value) { FUpdateStatus = quint8(Value); }
    int UpdateIndex() const { return FUpdateIndex; }
    //! The values before the first cached change; empty when there are none.
    const TRecDataValues& OldData() const { return FChanges ? FChanges->OldData : NoValues(); }
    //! The current values.
    const TRecDataValues& Data() const { return FData; }
    TUpdateErrorVo* UpdateError() const { return FChanges ? FChanges->UpdateError.get() : nullptr; }
    void SetUpdateError(std::unique_ptr<TUpdateErrorVo> Value);

    // --- Values ------------------------------------------------------------------------------
    //! Raises "List index out of bounds (%d)" for a column outside the structure, and the
    //! version's own error when that version does not exist (see TDataValueVersionVo).
    Variant GetDataValue(int FieldIndex, TDataValueVersionVo Version) const;
    //! Coerces Value to the column's type; a failed conversion raises EVariantError naming the
    //! field and leaves the record unchanged. Sends no notification.
    void SetDataValue(int FieldIndex, TDataValueVersionVo Version, const Variant& Value);
    Variant Value(int FieldIndex, TDataValueVersionVo Version = dvvValueVo) const
    {
        return GetDataValue(FieldIndex, Version);
    }
    void SetValue(int FieldIndex, TDataValueVersionVo Version, const Variant& Value)
    {
        SetDataValue(FieldIndex, Version, Value);
    }
    //! Several ';'-separated names give a zero-based variant array in the order named.
    Variant GetDataValues(const QString& FieldNames, TDataValueVersionVo Version) const;
    //! With several names Value must be an array with one element per name; all values are
    //! converted before any is stored.
    void SetDataValues(const QString& FieldNames, TDataValueVersionVo Version, const Variant& Value);
    Variant DataValues(const QString& FieldNames, TDataValueVersionVo Version = dvvValueVo) const
    {
        return GetDataValues(FieldNames, Version);
    }
    //! One index gives a plain value, two or more a zero-based variant array.
    Variant GetDataIndexValues(const std::vector<int>& FieldIndexes, TDataValueVersionVo Version) const;
    void SetDataIndexValues(const std::vector<int>& FieldIndexes, TDataValueVersionVo Version, const Variant& Value);
    Variant DataIndexValues(const std::vector<int>& FieldIndexes, TDataValueVersionVo Version = dvvValueVo) const
    {
        return GetDataIndexValues(FieldIndexes, Version);
    }

    // --- Editing -----------------------------------------------------------------------------
    //! From browse only: keeps a copy of the values for Cancel and dvvCurValueVo.
    void Edit();
    //! Browse/refresh → refresh state (no copy); raises in edit or insert state.
    void EditForRefresh();
    //! Insert state: appends the record to its list (which then owns it). Edit state: logs
    //! the change (cached updates) or applies it at once. Refresh state: back to browse.
    void Post();
    //! Insert state: deletes this record (the caller's pointer is gone). Edit state: restores
    //! the values saved at Edit. Refresh state: back to browse, values as they are.
    void Cancel();
    //! Accepts the pending change: status usUnmodified, no old values, out of the change log,
    //! no update error; a record marked deleted leaves its list.
    void MergeChanges();
    //! Undoes the pending change of a modified or marked-deleted record.
    void RevertRecord();
    //! Takes Rec's current values as this record's old values when it is modified (local
    //! changes stay on top), else as its current values.
    void RefreshRecord(const TMemoryRecordVo* Rec);

    // --- Allocation ----------------------------------------------------------------------------
    //! Records made with room for their values are freed through the unsized form.
    static void* operator new(std::size_t Size) { return ::operator new(Size); }
    static void operator delete(void* Block) { ::operator delete(Block); }

protected:
    friend class TRecordsListVo;
    friend class TMTDataStructVo;
    //! A record whose values live in a block of their own (what a descendant record class
    //! uses; the list's own records come from Create).
    TMemoryRecordVo(TRecordsListVo* RecordsList, quint64 HashCode, int ColumnCount);

private:
    //! Room for Count values right after the record.
    struct TValueRoomVo
    {
        std::size_t Count;
    };
    static void* operator new(std::size_t Size, TValueRoomVo Room);
    static void operator delete(void* Block, TValueRoomVo Room);
    TMemoryRecordVo(TRecordsListVo* RecordsList, quint64 HashCode, TValueRoomVo Room);
    //! A record and its values in one allocation.
    static TMemoryRecordVo* Create(TRecordsListVo* RecordsList, quint64 HashCode, int ColumnCount);

    //! What a record keeps only while there is something to keep.
    struct TChangeStateVo
    {
        //! The values before the first cached change; empty when there are none.
        TRecDataValues OldData;
        //! The values saved at Edit; empty outside edit state.
        TRecDataValues TmpOldRecValue;
        std::unique_ptr<TUpdateErrorVo> UpdateError;
    };
    static const TRecDataValues& NoValues();
    TChangeStateVo& Changes();
    const TRecDataValues& TmpOldRecValue() const { return FChanges ? FChanges->TmpOldRecValue : NoValues(); }
    //! Frees the change state once it keeps nothing.
    void DropChangesIfUnused();
    void ClearOldData();
    void ClearTmpOldRecValue();
    void ClearUpdateError();
    //! Old values are the edit copy now, unless there are old values already.
    void KeepTmpAsOldData();

    const TRecDataValues& ValuesForRead(TDataValueVersionVo Version) const;
    TRecDataValues& ValuesForWrite(TDataValueVersionVo Version);
    Variant CoerceForColumn(int FieldIndex, const Variant& Value) const;
    //! SetDataValue for dvvValueVo, and for the other versions.
    void SetCurrentValue(int FieldIndex, const Variant& Value);
    void SetVersionValue(int FieldIndex, TDataValueVersionVo Version, const Variant& Value);
    //! Kept out of SetCurrentValue so that the common case needs no stack frame.
    void StoreConverted(int FieldIndex, const Variant& Value);
    [[noreturn]] static void RaiseIndexError(int FieldIndex);
    void CheckFieldIndex(int FieldIndex) const;
    bool IsEditing() const { return FEditState == resEditVo; }

    // Laid out for size: the current values' count and flag leave room for FIndex.
    [[no_unique_address]] TRecDataValues FData;
    int FIndex = -1;
    std::unique_ptr<TChangeStateVo> FChanges;
    TRecordsListVo* FRecordsList;
    quint64 FHashCode;
    int FUpdateIndex = -1;
    //! A TRecordEditStateVo.
    quint8 FEditState = resInsertVo;
    //! A TUpdateStatus.
    quint8 FUpdateStatus = usUnmodified;
    //! The record waits in the list's deleted list (merged as deleted, not yet freed).
    bool FInDeletedList = false;
};

} // namespace vorlane
