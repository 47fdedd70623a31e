#pragma once
// Order lists: the parsed form of a sort-order text ("Name DESC, [Unit Price]; Id") and the
// null-aware comparison of values and records that sorting and placing records use.
// Invariants:
//  - a list holds one owned item per ordered field, in text order; parsing is all or nothing
//    (a failed parse leaves the list as it was);
//  - an item refers to a dataset field (FieldIndex), to a store column (MTFieldIndex), or to
//    both; -1 means "none";
//  - every comparison here is a total order once the store positions break the ties, so equal
//    keys keep their store order in both directions.
#include <QString>
#include <utility>
#include <vector>

#include "common/VorlaneVCLCore.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

class TMemoryRecordVo;
class TMTDataStructVo;

//! One ordered field of an order list.
class TOrderByItemVo
{
public:
    TOrderByItemVo() = default;
    virtual ~TOrderByItemVo() = default;

    //! The name as written in the order text (brackets removed).
    QString FieldName;
    //! Index of the dataset field, -1 when none.
    int FieldIndex = -1;
    //! Index of the store column, -1 when none.
    int MTFieldIndex = -1;
    bool Desc = false;
    bool CaseIns = false;
    //! Position of this item's value among externally supplied sort values, -1 when none.
    int ExternalValueIndex = -1;
    TFieldType DataType = ftUnknown;
};

//! The parser of order texts. Descendants say what a field name refers to.
class TOrderByList : public TObjectListVo<TOrderByItemVo>
{
public:
    TOrderByList() : TObjectListVo<TOrderByItemVo>(true) { }
    ~TOrderByList() override = default;

    //! Replaces the items by the parsed Text; an empty text clears them. Raises
    //! " Field - "<name>" not found." for an unknown field and " Invalid token - "<token>"" for
    //! a word out of place; the list is unchanged then.
    void ParseOrderByStr(const QString& Text);
    //! Every item's CaseIns flag.
    void SetCaseInsensitive(bool Value);
    //! Every item names a store column (so values can be read straight from the records).
    bool AllItemsHaveColumns() const;

protected:
    //! The index of the field named FieldName, -1 when there is none.
    virtual int GetFieldIndex(const QString& FieldName) const = 0;
    //! Fills in what FieldIndex refers to (FieldIndex or MTFieldIndex, DataType).
    virtual void InitItem(TOrderByItemVo& Item, int FieldIndex) const = 0;
    //! A new, empty item of the list's item class.
    virtual TOrderByItemVo* CreateItem() const { return new TOrderByItemVo(); }
};

//! Order items over the columns of a store's structure (names compared case-insensitively).
class TRecordsViewOrderByList : public TOrderByList
{
public:
    explicit TRecordsViewOrderByList(const TMTDataStructVo* DataStruct = nullptr) : FDataStruct(DataStruct) { }

    const TMTDataStructVo* DataStruct() const { return FDataStruct; }
    void SetDataStruct(const TMTDataStructVo* Value) { FDataStruct = Value; }

protected:
    int GetFieldIndex(const QString& FieldName) const override;
    void InitItem(TOrderByItemVo& Item, int FieldIndex) const override;

private:
    const TMTDataStructVo* FDataStruct;
};

// --- The null-aware comparison -----------------------------------------------------------------

//! Whether a case-insensitive item of this field type compares its texts ignoring case.
bool OrderTypeIgnoresCaseVo(TFieldType DataType);

//! Two values of one order item, ascending: Null and unassigned sort first and equal each other;
//! texts compare locale-aware (ignoring case when CaseIns and the type allows it); any other
//! pair by the variant relationship, "not comparable" counting as equal. -1, 0 or 1.
int CompareOrderValuesVo(const Variant& A, const Variant& B, bool CaseIns, TFieldType DataType);

//! Two records by the store columns of Order: item by item (descending items negated), then
//! the store positions. An empty or missing order compares the store positions only.
int CompareRecordsByOrderVo(const TMemoryRecordVo* Rec1, const TMemoryRecordVo* Rec2, const TOrderByList* Order);

// --- Sorting -------------------------------------------------------------------------------------

//! Quicksort on the middle element (Hoare partitioning) of Items[L..R] with a three-way Compare.
//! The bounds are guarded, so a comparison that is not a consistent order (values that are "not
//! comparable") leaves an unspecified order but never reads outside the range. The smaller part
//! is recursed into, so the depth stays logarithmic.
template <typename T, typename Compare>
void QuickSortVo(std::vector<T>& Items, int L, int R, Compare&& Cmp)
{
    while (L < R) {
        int i = L;
        int j = R;
        const T Pivot = Items[std::size_t((L + R) / 2)];
        do {
            while (i < R && Cmp(Items[std::size_t(i)], Pivot) < 0)
                ++i;
            while (j > L && Cmp(Items[std::size_t(j)], Pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(Items[std::size_t(i)], Items[std::size_t(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - L < R - i) {
            if (L < j)
                QuickSortVo(Items, L, j, Cmp);
            L = i;
        } else {
            if (i < R)
                QuickSortVo(Items, i, R, Cmp);
            R = j;
        }
    }
}

} // namespace vorlane
