#pragma once
/*
 * Where a bar's values come from when they are not the bound field's own:
 *  - TAxisBarLookupDataVo: the lookup of a bar, either the definition of a lookup field or the
 *    bar's own (key fields of the grid's dataset, a list dataset, its key fields and the field
 *    shown). Looked-up values are cached by key, so painting a million-row grid does one search
 *    per distinct key instead of one per painted cell; any change of the list dataset (data,
 *    layout, activity, scrolling) empties the cache.
 *  - TColumnDropDownBoxVo: the list source and look of a bar's drop-down data list.
 * Neither owns a dataset; both read as inactive once their dataset is gone.
 */
#include "dbaxisgrid/DBAxisGridTypesVo.h"
#include "platform/core/Persistent.h"
#include "platform/core/Variant.h"
#include "platform/core/WeakRef.h"
#include "platform/db/DataSource.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace vorlane {

class TAxisBarVo;
class TDataSet;
class TField;

class TAxisBarLookupDataVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(QString KeyFieldNames READ KeyFieldNames WRITE SetKeyFieldNames)
    Q_PROPERTY(vorlane::TDataSet* LookupDataSet READ LookupDataSet WRITE SetLookupDataSet)
    Q_PROPERTY(QString LookupKeyFieldNames READ LookupKeyFieldNames WRITE SetLookupKeyFieldNames)
    Q_PROPERTY(QString LookupDisplayFieldName READ LookupDisplayFieldName WRITE SetLookupDisplayFieldName)
    Q_PROPERTY(bool LookupCache READ LookupCache WRITE SetLookupCache)
    Q_CLASSINFO("LookupCache", "default True")

public:
    explicit TAxisBarLookupDataVo(TAxisBarVo* ABar);
    ~TAxisBarLookupDataVo() override;

    TAxisBarVo* Bar() const { return FBar; }

    // --- The bar's own definition (ignored while the bar's field is a lookup field) --------------
    //! Fields of the grid's dataset holding the key, ';'-separated.
    const QString& KeyFieldNames() const { return FKeyFieldNames; }
    void SetKeyFieldNames(const QString& Value);
    TDataSet* LookupDataSet() const { return FLookupDataSet.data(); }
    void SetLookupDataSet(TDataSet* Value);
    //! Key fields of the list dataset; the key field names when empty.
    const QString& LookupKeyFieldNames() const { return FLookupKeyFieldNames; }
    void SetLookupKeyFieldNames(const QString& Value);
    const QString& LookupDisplayFieldName() const { return FLookupDisplayFieldName; }
    void SetLookupDisplayFieldName(const QString& Value);
    bool LookupCache() const { return FLookupCache; }
    void SetLookupCache(bool Value);

    // --- The effective lookup ----------------------------------------------------------------------
    //! The bar's field is a lookup field with a complete definition.
    bool IsFieldLookup() const;
    //! A lookup is set up: the field's, or the bar's own with a list dataset and key fields.
    bool LookupActive() const;
    //! The list dataset in use (the lookup field's or the bar's own).
    TDataSet* ListDataSet() const;
    QString ListKeyFieldNames() const;
    //! Names of the key fields in the grid's dataset.
    QString ActualKeyFieldNames() const;
    //! The key fields in the grid's dataset; empty when one of them is missing.
    QList<TField*> KeyFields() const;
    //! The field of the list dataset that is shown (the bar's LookupDisplayFields, else the
    //! lookup result or display field), or nullptr.
    TField* ListDisplayField() const;
    //! The key of the grid's current record: one value, or a variant array for several fields.
    Variant KeyValue() const;
    //! The shown value for a key: the list's display field of the record whose key equals it,
    //! Null when there is none. Cached by key.
    Variant LookupDisplayValue(const Variant& Key) const;
    //! Whether a text is a display value of the list, and the key of its first record.
    bool LocateDisplayText(const QString& Text, Variant& Key) const;
    //! The bar's field changed: the list dataset may be another one now.
    void RefreshLookupState();
    //! Forgets the cached values.
    void ClearCache() const { FCache.clear(); }
    int CachedCount() const { return int(FCache.size()); }

    void Assign(const TPersistent* Source) override;

private:
    class TListLink;
    void Changed();
    void RelinkList();

    TAxisBarVo* FBar;
    QString FKeyFieldNames;
    TWeakRefVo<TDataSet> FLookupDataSet;
    QString FLookupKeyFieldNames;
    QString FLookupDisplayFieldName;
    bool FLookupCache = true;
    // Watches the list dataset the lookup uses, to empty the cache when it changes.
    std::unique_ptr<TDataSource> FListSource;
    std::unique_ptr<TListLink> FListLink;
    mutable QHash<Variant, Variant> FCache;
};

class TColumnDropDownBoxVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(bool AutoFitColWidths READ AutoFitColWidths WRITE SetAutoFitColWidths)
    Q_CLASSINFO("AutoFitColWidths", "default True")
    Q_PROPERTY(QString ListFieldNames READ ListFieldNames WRITE SetListFieldNames)
    Q_PROPERTY(vorlane::TDataSource* ListSource READ ListSource WRITE SetListSource)
    Q_PROPERTY(bool ListSourceAutoFilter READ ListSourceAutoFilter WRITE SetListSourceAutoFilter)
    Q_CLASSINFO("ListSourceAutoFilter", "default False")
    Q_PROPERTY(vorlane::TListSourceAutoFilterTypeVo ListSourceAutoFilterType READ ListSourceAutoFilterType WRITE
                   SetListSourceAutoFilterType)
    Q_CLASSINFO("ListSourceAutoFilterType", "default lsftBeginsWithVo")
    Q_PROPERTY(
        bool ListSourceAutoFilterAllColumns READ ListSourceAutoFilterAllColumns WRITE SetListSourceAutoFilterAllColumns)
    Q_CLASSINFO("ListSourceAutoFilterAllColumns", "default False")
    Q_PROPERTY(vorlane::TDBLookupGridVoOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("Options", "default [dlgColLinesVo]")
    Q_PROPERTY(bool SortLocal READ SortLocal WRITE SetSortLocal)
    Q_CLASSINFO("SortLocal", "default False")
    Q_PROPERTY(bool UseMultiTitle READ UseMultiTitle WRITE SetUseMultiTitle)
    Q_CLASSINFO("UseMultiTitle", "default False")

public:
    explicit TColumnDropDownBoxVo(TAxisBarVo* ABar);

    TAxisBarVo* Bar() const { return FBar; }
    bool AutoFitColWidths() const { return FAutoFitColWidths; }
    void SetAutoFitColWidths(bool Value) { FAutoFitColWidths = Value; }
    const QString& ListFieldNames() const { return FListFieldNames; }
    void SetListFieldNames(const QString& Value) { FListFieldNames = Value; }
    //! Not owned; a bar with a list source is a data-list bar.
    TDataSource* ListSource() const { return FListSource.data(); }
    void SetListSource(TDataSource* Value);
    bool ListSourceAutoFilter() const { return FListSourceAutoFilter; }
    void SetListSourceAutoFilter(bool Value) { FListSourceAutoFilter = Value; }
    TListSourceAutoFilterTypeVo ListSourceAutoFilterType() const { return FListSourceAutoFilterType; }
    void SetListSourceAutoFilterType(TListSourceAutoFilterTypeVo Value) { FListSourceAutoFilterType = Value; }
    bool ListSourceAutoFilterAllColumns() const { return FListSourceAutoFilterAllColumns; }
    void SetListSourceAutoFilterAllColumns(bool Value) { FListSourceAutoFilterAllColumns = Value; }
    TDBLookupGridVoOptions Options() const { return FOptions; }
    void SetOptions(TDBLookupGridVoOptions Value) { FOptions = Value; }
    bool SortLocal() const { return FSortLocal; }
    void SetSortLocal(bool Value) { FSortLocal = Value; }
    bool UseMultiTitle() const { return FUseMultiTitle; }
    void SetUseMultiTitle(bool Value) { FUseMultiTitle = Value; }

    void Assign(const TPersistent* Source) override;

private:
    TAxisBarVo* FBar;
    bool FAutoFitColWidths = true;
    QString FListFieldNames;
    TWeakRefVo<TDataSource> FListSource;
    bool FListSourceAutoFilter = false;
    TListSourceAutoFilterTypeVo FListSourceAutoFilterType = lsftBeginsWithVo;
    bool FListSourceAutoFilterAllColumns = false;
    TDBLookupGridVoOptions FOptions{dlgColLinesVo};
    bool FSortLocal = false;
    bool FUseMultiTitle = false;
};

} // namespace vorlane
