#pragma once
// TMTIndexesVo / TMTIndexVo: the indexes of a records list. An index keeps one item per record
// (the record's key over the index fields and its store position), sorted by key, for O(log n)
// key lookups and for refusing duplicate keys in a unique or primary index.
// Invariants:
//  - while an index is active and has fields, its items are exactly the records of the list that
//    are not marked deleted, in ascending key order under CompareKeyValuesVo, equal keys in the
//    order they arrived; every item's RecIndex is its record's current store position;
//  - a unique or primary index never holds two equal keys without a Null in them; the check runs
//    before a record enters or a change is posted, so a refused record never reaches the store;
//  - single-record changes insert, move or remove one item; only list-level changes rebuild.
#include <QString>
#include <memory>
#include <vector>

#include "memtable/RecordsListVo.h"
#include "platform/core/Collection.h"
#include "platform/core/Variant.h"

namespace vorlane {

class TMemoryRecordVo;
class TMTIndexesVo;

//! The key comparison of indexes: Null equals Null and sorts before any value; otherwise the
//! variant relationship; arrays element by element (equal bounds needed; an array against a
//! non-array, or different bounds, is not comparable), the first unequal element deciding.
TVariantRelationship CompareKeyValuesVo(const Variant& A, const Variant& B);
//! Null, or an array with a Null element: a unique index lets such keys repeat.
bool KeyHasNullVo(const Variant& Key);
//! The text of a key in messages: a value's text; an array as "[a, b]".
QString KeyValueTextVo(const Variant& Key);

//! One key of an index and the store position of its record.
struct TIndexItemVo
{
    Variant Value;
    int RecIndex = -1;
};

class TMTIndexVo : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Fields READ Fields WRITE SetFields)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(bool Unical READ Unical WRITE SetUnical)
    Q_PROPERTY(bool Primary READ Primary WRITE SetPrimary)

public:
    explicit TMTIndexVo(TCollection* Collection = nullptr);
    ~TMTIndexVo() override;
    //! An index outside any collection, over RecordsList; the caller keeps it current (it is
    //! built when it becomes active and rebuilt by RebuildIndex).
    static std::unique_ptr<TMTIndexVo> CreateApart(TRecordsListVo* RecordsList);

    // --- Definition (setting any of these rebuilds the index) ---------------------------------
    //! ';'-separated column names.
    const QString& Fields() const { return FFields; }
    void SetFields(const QString& Value);
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    bool Unical() const { return FUnical; }
    void SetUnical(bool Value);
    bool Primary() const { return FPrimary; }
    void SetPrimary(bool Value);
    //! The list given at creation, or the owning collection's.
    TRecordsListVo* RecordsList() const;

    // --- Contents ------------------------------------------------------------------------------
    int Count() const { return int(FRecList.size()); }
    const TIndexItemVo& Items(int Index) const;
    Variant GetKeyValue(int Index) const { return Items(Index).Value; }
    void ClearIndex();
    //! One item per record, sorted; a unique or primary index raises on duplicate keys.
    void RebuildIndex();
    //! Raises the unique-key violation for the first two equal keys without a Null.
    void CheckUnical() const;

    // --- Lookups -------------------------------------------------------------------------------
    //! The first position whose key is not less than Value, and whether that key equals it.
    //! Raises "TMTIndexVo.FindKeyValueIndex: values is not comparable." when a key and Value do
    //! not compare.
    bool FindKeyValueIndex(const Variant& Value, int& Index) const;
    //! The store position of the first record with key Value.
    bool FindRecordIndexByKey(const Variant& Value, int& RecIndex) const;
    //! Every item with key Value, in index order.
    void FillMatchedKeyList(const Variant& Value, std::vector<TIndexItemVo>& List) const;
    //! Every record with key Value, in index order.
    void FillMatchedRecsList(const Variant& Value, std::vector<TMemoryRecordVo*>& List) const;
    //! The key of Rec over the index fields (a single value or an array).
    Variant RecordKey(const TMemoryRecordVo* Rec, TDataValueVersionVo Version = dvvValueVo) const;

    // --- Maintenance (called by the collection for each notification of the list) --------------
    void Notify(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code);
    virtual void RecordMoved(int OldIndex, int NewIndex);
    //! The structure changed: the field names are bound to the columns again and the items
    //! rebuilt. A field that is gone leaves the index serving nothing until it is back; keys
    //! that break a unique rule are kept (the index follows the data) and not raised.
    void StructChanged();
    //! Active, with fields that name columns: the items are the records' keys.
    bool IsMaintained() const { return FActive && !FFieldIndexes.empty(); }
    //! The first broken rule of the invariants above, empty when they hold.
    QString CheckInvariants() const;
    //! Puts Item at Position.
    virtual void InsertItem(int Position, const Variant& Key, const TIndexItemVo& Item);

private:
    bool IsUniqueChecked() const { return FUnical || FPrimary; }
    //! Resolves the field names and rebuilds; on failure the old definition is put back.
    template <typename T>
    void ChangeDefinition(T& Field, const T& Value);
    void ResolveFields();
    //! Bisection that treats "not comparable" as greater; answers the position after the last
    //! key not greater than Key.
    int UpperBound(const Variant& Key) const;
    //! The lower bound, and whether the key there equals Key; Strict raises for keys that do
    //! not compare.
    int LowerBound(const Variant& Key, bool Strict, bool& Found) const;
    //! The item of the record at store position RecIndex with key Key, -1 when absent.
    int FindItem(const Variant& Key, int RecIndex) const;
    [[noreturn]] void RaiseViolation(const Variant& Key) const;
    //! Raises when a unique check applies and another record already has Key.
    void CheckKeyIsFree(const Variant& Key, int OwnRecIndex) const;
    void ShiftPositions(int From, int Delta);
    void RemoveRecord(TMemoryRecordVo* Rec, int RecIndex);
    void RecordAdded(TMemoryRecordVo* Rec, int Index);
    void RecordChanged(TMemoryRecordVo* Rec);

    bool FActive = false;
    QString FFields;
    std::vector<int> FFieldIndexes;
    //! The key of the record being changed, as of the start of its edit.
    Variant FOldValue;
    const TMemoryRecordVo* FOldValueRec = nullptr;
    bool FPrimary = false;
    std::vector<TIndexItemVo> FRecList;
    TRecordsListVo* FRecordsList = nullptr;
    bool FUnical = false;
};

class TMTIndexesVo : public TCollection, public IRecordsListIndexesVo
{
    Q_OBJECT

public:
    explicit TMTIndexesVo(TRecordsListVo* RecordsList);
    ~TMTIndexesVo() override;
    //! The index collection of RecordsList, installed there first when it has none.
    static TMTIndexesVo* ForRecordsList(TRecordsListVo* RecordsList);

    TMTIndexVo* Add() { return static_cast<TMTIndexVo*>(TCollection::Add()); }
    TMTIndexVo* Items(int Index) const { return ItemsAs<TMTIndexVo>(Index); }
    TRecordsListVo* RecordsList() const { return FRecordsList; }
    //! Rebuilds every index.
    void UpdateIndexes();
    //! The first index whose field text equals Fields ignoring case, or nullptr.
    TMTIndexVo* GetIndexForFields(const QString& Fields) const;

    // IRecordsListIndexesVo
    void RecordsListNotify(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code) override;
    void RecordsListRecordMoved(TMemoryRecordVo* Rec, int OldIndex, int NewIndex) override;
    void RecordsListStructChanged() override;
    void ClearIndexes() override;
    //! The first index whose invariants do not hold, with the broken rule; empty when all hold.
    QString CheckInvariants() const;

private:
    TRecordsListVo* FRecordsList;
};

} // namespace vorlane
