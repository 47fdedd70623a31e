// VorlaneVCL, data helpers: bookmarks and the dataset behind a data-source property. They only
// ask the dataset and the property metadata; a component without such a property, or one
// whose getter fails, simply has no dataset.
#include "common/VorlaneVCL.h"

#include "platform/core/PropertyInfo.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"

namespace vorlane {

int DataSetCompareBookmarksVo(TDataSet* DataSet, const TBookmark& Bookmark1, const TBookmark& Bookmark2)
{
    return DataSet->CompareBookmarks(Bookmark1, Bookmark2);
}

bool DataSetBookmarkValidVo(TDataSet* DataSet, const TBookmark& Bookmark)
{
    return DataSet && !Bookmark.isEmpty() && DataSet->BookmarkValid(Bookmark);
}

TDataSet* GetDataSetFromDataSourcePropVo(const QObject* Component, const QString& PropName)
{
    if (!Component)
        return nullptr;
    const TPropertyInfo* info = FindPublishedProperty(Component->metaObject(), PropName);
    if (!info || !info->Meta.isReadable())
        return nullptr;
    if (!(info->Meta.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr; // not of a class type
    QObject* value = nullptr;
    try {
        value = GetObjectProp(Component, *info);
    } catch (const Exception&) {
        return nullptr;
    }
    const auto* source = qobject_cast<TDataSource*>(value);
    return source ? source->DataSet() : nullptr;
}

} // namespace vorlane
