#pragma once
/*
 * The filtering half of the dataset features: how a grid's column filters, the values of a
 * filter drop-down, a text-search filter and sort markers reach a dataset, for any dataset
 * (through its Filter text), for SQL-based datasets (by rewriting the SQL text's filter marker
 * and ORDER BY lines) and for memory tables (an extra filter per grid, the table's field value
 * lists, and a data driver's select command for server-side filtering).
 *
 * A grid hands its filter row over as a TSTGridFilterVo it fills for each call; what it keeps
 * between calls is one TSTGridFilterLinkVo (the memory table's extra filter that holds its column
 * filters), so no features object keeps state per grid.
 *
 * Invariants: a filter that cannot be applied (a malformed text, a failing server) raises and
 * leaves the dataset's previous filter in force; an SQL text is only changed at its marker line
 * and ORDER BY line, and a dataset that was open is open again afterwards.
 */
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "dbaxisgrid/DBAxisGridTypesVo.h"
#include "dbgrid/DBFilterBuildersVo.h"
#include "dbgrid/DBUtilsVo.h"

namespace vorlane {

class TCustomMemTableVo;
class TCustomSQLDataDriverVo;
class TDataSet;
class TField;
class TMemTableFilterItemVo;
class TSTColumnFilterVo;
class TSTFilterListItemsVo;

// =================================================================================================
// What a grid hands over
// =================================================================================================

//! What a grid keeps between filter applications: the extra filter of a memory table that holds
//! its column filters. Destroying the link (or Reset) takes the grid's filter off the table.
class TSTGridFilterLinkVo
{
public:
    TSTGridFilterLinkVo() = default;
    TSTGridFilterLinkVo(const TSTGridFilterLinkVo&) = delete;
    TSTGridFilterLinkVo& operator=(const TSTGridFilterLinkVo&) = delete;
    ~TSTGridFilterLinkVo();

    //! The extra filter, when it is one of DataSet's.
    TMemTableFilterItemVo* ExtraFilter(const TDataSet* DataSet) const;
    //! Remembers Item of DataSet; an extra filter of another dataset is removed first.
    void SetExtraFilter(TDataSet* DataSet, TMemTableFilterItemVo* Item);
    //! Removes the extra filter from its table (the table's view is rebuilt).
    void Reset();

private:
    QPointer<TDataSet> FDataSet;
    QPointer<TMemTableFilterItemVo> FItem;
};

//! A grid's filter row as the dataset features read it; the grid fills one for each call.
struct TSTGridFilterVo
{
    //! The filters of the grid's columns, in column order (columns without a filter left out).
    QList<TSTColumnFilterVo*> Columns;
    //! Filter on the client (the filter row's Local), not on the server.
    bool Local = false;
    //! The grid's link; memory tables filter through an extra filter when it is given.
    TSTGridFilterLinkVo* Link = nullptr;

    //! The conditions of the columns with a filter, Except left out.
    QList<TSTFilterColumnConditionVo> Conditions(bool UseFieldOrigin, const TSTColumnFilterVo* Except = nullptr) const;
};

//! What decides the command items of a drop-down.
struct TSTFilterListParamsVo
{
    //! Automatic sort marking and a title button on the column: the two sort items come first.
    bool SortItems = false;
    //! The filter applies as it changes: no "(Apply filter)" item.
    bool InstantApply = false;
};

//! The sort-marked columns of a grid in marker order: each column's field (a lookup column's key
//! fields), their 1-based numbers, descending for smDownVo. Columns without a field are left out.
QList<TSTSortColumnVo> GridSortColumnsVo(const TCustomDBGridVo* Grid);

// =================================================================================================
// Any dataset
// =================================================================================================

class TDatasetFilterFeaturesVo : public TDatasetFeaturesVo
{
public:
    // --- Filtering -------------------------------------------------------------------------------
    //! What a local filter text is for: the grid's column filters or a text search.
    enum TLocalFilterKindVo : int { lfkGridFilterVo, lfkTextSearchVo };

    //! Applies the grid's column filters to DataSet (here: its local filter).
    virtual void ApplyFilter(const TSTGridFilterVo& Grid, TDataSet* DataSet, bool IsReopen);
    //! DataSet filters by the grid's filter text (see SetLocalFilterText).
    virtual void ApplyGridLocalFilter(const TSTGridFilterVo& Grid, TDataSet* DataSet);
    //! Filters DataSet by Text (empty: no longer) for Kind. The datasets of the dataset layer do
    //! not read their Filter text, so here a compiled Text is asked in OnFilterRecord after the
    //! handler the dataset had (which stays in force, and comes back with Filtered as it was once
    //! no text is left). Raises the parse error of a malformed Text and changes nothing then.
    virtual void SetLocalFilterText(TDataSet* DataSet, TLocalFilterKindVo Kind, const QString& Text);
    //! The dataset-layer filter text of the grid's column filters, Except left out.
    QString GetGridFilterAslFilterString(const TSTGridFilterVo& Grid, TDataSet* DataSet,
                                         const TSTColumnFilterVo* Except = nullptr) const;
    //! The builder of DataSet's local filter texts.
    virtual std::unique_ptr<TSTFilterTextBuilderVo> CreateLocalFilterTextBuilder(TDataSet* DataSet) const;
    //! Server filters name fields by their origin.
    virtual bool IsFilterUseFieldOrigin() const { return false; }
    //! Data and lookup fields of a kind a filter compares.
    virtual bool CanFilterField(TField* Field) const;

    // --- Drop-down lists -------------------------------------------------------------------------
    //! The command items of a drop-down (the standard set).
    virtual void FillSTFilterListCommandValues(const TSTFilterListParamsVo& Params, TSTFilterListItemsVo& Items);
    //! The column's distinct values, restricted by the other columns' filters (lists of the
    //! grid's own data only), key-list keys shown as pick texts; checked where the column's
    //! expression names them.
    virtual void FillSTFilterListDataValues(const TSTGridFilterVo& Grid, TSTColumnFilterVo& Column, TDataSet* DataSet,
                                            TSTFilterListItemsVo& Items);
    //! The sorted distinct texts of the column's list field in the records RestrictFilter (a
    //! filter text of the listed dataset) accepts. Raises "A List of Field Values feature is not
    //! supported for " CR LF " DataSet class: " + the class name here.
    virtual QStringList FillFieldUniqueValues(TSTColumnFilterVo& Column, TDataSet* DataSet,
                                              const QString& RestrictFilter);
    virtual QString GetLikeWildcardForSeveralCharacters() const { return QStringLiteral("*"); }

    // --- Sorting and text search -----------------------------------------------------------------
    //! "[A], [B] DESC" (see BuildSortingStringVo).
    virtual QString BuildSortingString(const QList<TSTSortColumnVo>& Columns) const;
    //! The search panel's filter: every listed text field (all with "*" or an empty list) like
    //! the text (contained in it with lsftContainsVo), joined by OR (see SetLocalFilterText); an
    //! empty text ends it.
    virtual void ApplySimpleTextFilter(TDataSet* DataSet, const QString& FieldNames, const QString& FilterText,
                                       TListSourceAutoFilterTypeVo Operation);
    //! Text, memo, GUID and interval fields take part in a simple text filter.
    virtual bool CheckFieldForSimpleTextFilter(TField* Field) const;
    //! The filter text of ApplySimpleTextFilter.
    QString SimpleTextFilterString(TDataSet* DataSet, const QString& FieldNames, const QString& FilterText,
                                   TListSourceAutoFilterTypeVo Operation) const;
};

// =================================================================================================
// SQL-based datasets
// =================================================================================================

//! Datasets with an SQL text (the "SQL" property, a text or a string list): the server filter
//! replaces the line starting with the filter marker, sorting rewrites the ORDER BY line.
class TSQLDatasetFeaturesVo : public TDatasetFilterFeaturesVo
{
public:
    //! The local filter when the grid filters locally, else the server filter; the other one is
    //! cleared.
    void ApplyFilter(const TSTGridFilterVo& Grid, TDataSet* DataSet, bool IsReopen) override;
    //! Marker + " (" + the server filter + ")" ("1=1" without one) replaces the marker line; the
    //! dataset is closed, takes the text, and opens again when it was open. Without a marker line
    //! nothing changes. Raises "<class> is not SQL based dataset" without an SQL text.
    virtual void ApplyGridServerFilter(const TSTGridFilterVo& Grid, TDataSet* DataSet);
    //! Marker + " (" + Filter + ")" ("1=1" for none) replaces the marker line (see above).
    void ApplyServerFilterText(TDataSet* DataSet, const QString& Filter);
    //! The server's WHERE text of the grid's column filters.
    QString GetServerFilterString(const TSTGridFilterVo& Grid, TDataSet* DataSet) const;

    //! Rewrites the ORDER BY line from the grid's sort markers; raises "TSQLDatasetFeaturesVo can
    //! not sort data in dataset "%s" in local mode" when the grid sorts locally.
    void ApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet, bool IsReopen) override;
    bool CanApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet) const override;
    //! The ORDER BY line becomes the order of Columns (appended when the text has none); the
    //! dataset is closed, takes the text and, with IsReopen, opens again when it was open.
    void ApplyServerSorting(const QList<TSTSortColumnVo>& Columns, TDataSet* DataSet, bool IsReopen);

    // --- Settings --------------------------------------------------------------------------------
    //! ORDER BY names the columns (else their 1-based numbers).
    bool SortUsingFieldName = false;
    //! The property holding the SQL text.
    QString SQLPropName = QStringLiteral("SQL");
    //! Replaces the server type's date literals when set.
    std::function<QString(TDataSet* DataSet, TDateTime Value, TFieldType FieldType)> DateValueToSQLString;
    //! The dataset's local filter knows LIKE.
    bool SupportsLocalLike = true;

    virtual QString GetSQLFilterMarker() const { return QString::fromLatin1(SQLFilterMarkerVo); }
    //! How dates are written ("ORACLE", "MSACCESS", "MSSQL", …); empty here (ISO texts).
    virtual QString GetServerTypeName(TDataSet* DataSet) const;
    //! Names and string literals for DataSet's server: the live session's quoting for a query on an
    //! open connection.
    virtual TSQLFilterServerVo SQLServerOf(TDataSet* DataSet) const;
    std::unique_ptr<TSTFilterTextBuilderVo> CreateLocalFilterTextBuilder(TDataSet* DataSet) const override;

    //! DataSet has the SQL property.
    bool HasSQLText(TDataSet* DataSet) const;
    //! The SQL text of DataSet; raises "<class> is not SQL based dataset" without one.
    QString GetSQLText(TDataSet* DataSet) const;
    //! Closes DataSet, stores Text and reopens when it was open (and Reopen is set).
    void SetSQLText(TDataSet* DataSet, const QString& Text, bool Reopen) const;
};

// =================================================================================================
// Memory tables
// =================================================================================================

//! Memory tables: local filters through one extra filter per grid (the table's own Filter stays
//! the application's), value lists from the table's field value lists, and server-side filtering
//! and sorting through the table's data driver (its provider dataset's features, or the select
//! command of an SQL driver). Sorting on the client sets the table's SortOrder.
class TMTEDatasetFilterFeaturesVo : public TDatasetFilterFeaturesVo
{
public:
    //! On the client when the grid filters locally or the table has no data driver; else on the
    //! server through the driver, and the table is opened again.
    void ApplyFilter(const TSTGridFilterVo& Grid, TDataSet* DataSet, bool IsReopen) override;
    //! The grid's extra filter takes the filter text (added when missing, removed without a
    //! filter); without a link the table's Filter takes it.
    void ApplyGridLocalFilter(const TSTGridFilterVo& Grid, TDataSet* DataSet) override;
    //! A memory table reads its Filter text: it takes Text, and Filtered follows.
    void SetLocalFilterText(TDataSet* DataSet, TLocalFilterKindVo Kind, const QString& Text) override;
    //! The provider dataset's features filter it; an SQL driver takes the WHERE text directly
    //! when it has a filter macro, else its select command's marker line becomes marker +
    //! " and (" + the text + ")".
    void ApplyDriverFilter(const TSTGridFilterVo& Grid, TCustomMemTableVo* Table, bool IsReopen);

    //! Server-side when the grid does not sort locally and the table has a data driver (the
    //! provider's features, or the ORDER BY of an SQL driver's select command); otherwise the
    //! table's SortOrder.
    void ApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet, bool IsReopen) override;
    bool CanApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet) const override;
    void ApplyDriverSorting(TCustomDBGridVo* Grid, TCustomMemTableVo* Table, bool IsReopen);

    QStringList FillFieldUniqueValues(TSTColumnFilterVo& Column, TDataSet* DataSet,
                                      const QString& RestrictFilter) override;
    QString GetLikeWildcardForSeveralCharacters() const override { return QStringLiteral("%"); }

    //! How an SQL driver writes names and literals for its server.
    static TSQLFilterServerVo SQLServerOfDriver(TCustomSQLDataDriverVo* Driver);

private:
    TMTEDatasetFeaturesVo FLocalSorting;
};

//! Registers the features above: TMTEDatasetFilterFeaturesVo for TCustomMemTableVo and
//! TSQLDatasetFeaturesVo for TSQLQuery (replacing earlier registrations of those classes).
void RegisterFilterDatasetFeaturesVo();
//! The filtering features registered for DataSet's class, or nullptr.
TDatasetFilterFeaturesVo* GetFilterDatasetFeaturesForDataSet(const TDataSet* DataSet);

} // namespace vorlane
