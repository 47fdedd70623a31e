/*
 * The dataset-features registry and the memory table's features; see DBUtilsVo.h.
 */
#include "dbgrid/DBUtilsVo.h"

#include "dbgrid/DBGridVo.h"
#include "memtable/MemTableVo.h"

#include <QHash>

namespace vorlane {

// Picks, by a dataset's class, the object that knows how to sort it, and for memory tables turns
// the grid's sort markers into the table's sort order. A lookup climbs the dataset's meta-object
// chain until the registry has an entry, and the caller then uses CanApplySorting and ApplySorting
// on the object found. All registry access goes through Registry(), which adds the memory table's
// entry when it is first called. The base class here is the neutral fallback that cannot sort.
void TDatasetFeaturesVo::ApplySorting(TCustomDBGridVo*, TDataSet*, bool) { }

bool TDatasetFeaturesVo::CanApplySorting(TCustomDBGridVo*, TDataSet*) const
{
    return false;
}

QString GridSortOrderTextVo(const TCustomDBGridVo* Grid)
{
    // Seam: the grouping levels come first once the grid groups its records.
    QList<TSortMarkedFieldVo> fields;
    const TColumnsVoList& marked = Grid->SortMarkedColumns();
    for (int i = 0; i < marked.Count(); ++i) {
        TColumnVo* col = marked.Items(i);
        if (TField* field = col->Field())
            fields.append({field->FieldName(), col->Title()->SortMarker()});
    }
    return BuildSortOrderTextVo(fields);
}

void TMTEDatasetFeaturesVo::ApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet, bool)
{
    auto* table = qobject_cast<TCustomMemTableVo*>(DataSet);
    if (!table)
        return;
    const QString order = GridSortOrderTextVo(Grid);
    // An unchanged order text leaves the table alone, so calling this repeatedly does not set the
    // same order again.
    if (order != table->SortOrder())
        table->SetSortOrder(order);
}

bool TMTEDatasetFeaturesVo::CanApplySorting(TCustomDBGridVo*, TDataSet* DataSet) const
{
    return qobject_cast<TCustomMemTableVo*>(DataSet) != nullptr;
}

namespace {

struct TFeaturesRegistryVo
{
    QHash<const QMetaObject*, std::shared_ptr<TDatasetFeaturesVo>> Items;

    TFeaturesRegistryVo()
    {
        Items.insert(&TCustomMemTableVo::staticMetaObject, std::make_shared<TMTEDatasetFeaturesVo>());
    }
};

TFeaturesRegistryVo& Registry()
{
    // Built on the first call, so a registration made during static initialisation still finds a
    // constructed registry.
    static TFeaturesRegistryVo registry;
    return registry;
}

} // namespace

void RegisterDatasetFeaturesVo(const QMetaObject* DataSetClass, std::unique_ptr<TDatasetFeaturesVo> Features)
{
    Registry().Items.insert(DataSetClass, std::shared_ptr<TDatasetFeaturesVo>(std::move(Features)));
}

void UnregisterDatasetFeaturesVo(const QMetaObject* DataSetClass)
{
    Registry().Items.remove(DataSetClass);
}

TDatasetFeaturesVo* GetDatasetFeaturesForDataSet(const TDataSet* DataSet)
{
    if (!DataSet)
        return nullptr;
    const auto& items = Registry().Items;
    // The result is borrowed from the registry: replacing or removing that class's entry destroys
    // the object.
    for (const QMetaObject* m = DataSet->metaObject(); m; m = m->superClass()) {
        auto it = items.constFind(m);
        if (it != items.constEnd())
            return it->get();
    }
    return nullptr;
}

} // namespace vorlane
