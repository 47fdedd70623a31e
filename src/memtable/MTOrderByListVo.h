#pragma once
// TMTOrderByList: an order text parsed against the fields of a dataset. Each item refers to a
// dataset field (FieldIndex, its position in the dataset's field list) and carries that field's
// type; items of data fields also name the field's store column, so they can be compared on the
// stored values without reading through the dataset.
// Invariant: an item's FieldIndex stays valid while the dataset's field list is unchanged.
#include "memtable/OrderByListVo.h"

namespace vorlane {

class TDataSet;
class TField;

class TMTOrderByList : public TOrderByList
{
public:
    explicit TMTOrderByList(TDataSet* DataSet) : FDataSet(DataSet) { }

    TDataSet* DataSet() const { return FDataSet; }
    //! The dataset field of Item, or nullptr.
    TField* ItemField(const TOrderByItemVo* Item) const;
    //! Some item names a calculated or lookup field, whose value only the dataset can give.
    bool HasNonDataFields() const;

protected:
    int GetFieldIndex(const QString& FieldName) const override;
    void InitItem(TOrderByItemVo& Item, int FieldIndex) const override;

private:
    TDataSet* FDataSet;
};

} // namespace vorlane
