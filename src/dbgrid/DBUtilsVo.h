#pragma once
/*
 * Dataset features: how sorting (and, with the column filters, filtering and value lists)
 * reaches a dataset depends on the dataset's class. A registry maps dataset classes to
 * features objects; a dataset gets the object registered for its nearest class up its
 * inheritance chain. The memory table is served by TMTEDatasetFeaturesVo, registered on first
 * use: it sets the table's SortOrder from the grid's sort markers.
 *
 * Invariants: the registry owns its features objects and lives for the process; lookups walk
 * QMetaObject::superClass, so a subclass of a registered dataset class is served by the same
 * object unless it has one of its own.
 */
#include <QString>
#include <memory>

struct QMetaObject;

namespace vorlane {

class TCustomDBGridVo;
class TDataSet;

class TDatasetFeaturesVo
{
public:
    virtual ~TDatasetFeaturesVo() = default;
    //! Seam: the column filters complete this family (filter text, value lists, SQL rewrites).
    //! Applies the grid's sort markers to the dataset; the base has no way to and does nothing.
    virtual void ApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet, bool IsReopen);
    //! Whether ApplySorting can reorder the dataset.
    virtual bool CanApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet) const;
};

//! The memory table's features: the order text of the sort-marked columns (field names, each
//! followed by " DESC" when descending, joined by ",") becomes the table's SortOrder.
class TMTEDatasetFeaturesVo : public TDatasetFeaturesVo
{
public:
    void ApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet, bool IsReopen) override;
    bool CanApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet) const override;
};

//! The order text the grid's sort-marked columns make (in SortIndex order; columns without a
//! field are left out).
QString GridSortOrderTextVo(const TCustomDBGridVo* Grid);

//! Registers Features for datasets of DataSetClass (replacing an earlier registration).
void RegisterDatasetFeaturesVo(const QMetaObject* DataSetClass, std::unique_ptr<TDatasetFeaturesVo> Features);
//! Drops the registration of DataSetClass.
void UnregisterDatasetFeaturesVo(const QMetaObject* DataSetClass);
//! The features of the nearest registered class of DataSet, or nullptr.
TDatasetFeaturesVo* GetDatasetFeaturesForDataSet(const TDataSet* DataSet);

} // namespace vorlane
