/*
 * The filtering dataset features: any dataset, SQL-based datasets and memory tables; see
 * DBDatasetFeaturesVo.h.
 */
#include "dbgrid/DBDatasetFeaturesVo.h"

#include "dbgrid/DBGridVo.h"
#include "dbgrid/DBGridVoFilterColumnVo.h"
#include "dbgrid/DBGridVoFilterListVo.h"
#include "drivers/DataDriverVo.h"
#include "drivers/ServerSpecOperationsVo.h"
#include "memtable/DataSetExprParserVo.h"
#include "memtable/MemTableFiltersVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/StringList.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlNames.h"
#include "platform/db/SqlQuery.h"

#include <QMetaProperty>
#include <algorithm>

namespace vorlane {

// =================================================================================================
// What a grid hands over
// =================================================================================================

TSTGridFilterLinkVo::~TSTGridFilterLinkVo()
{
    // Reset calls into the table, which may throw, and an exception leaving a destructor would end
    // the program.
    try {
        Reset();
    } catch (...) {
        // The table refused to rebuild its view (it is going away itself): nothing to keep.
    }
}

// Answers the item only for the dataset it was made on. After a grid moves to another table the
// answer is nullptr, which makes ApplyGridLocalFilter add a new item there.
TMemTableFilterItemVo* TSTGridFilterLinkVo::ExtraFilter(const TDataSet* DataSet) const
{
    return DataSet && FDataSet.data() == DataSet ? FItem.data() : nullptr;
}

void TSTGridFilterLinkVo::SetExtraFilter(TDataSet* DataSet, TMemTableFilterItemVo* Item)
{
    // A different item is taken off its table before the pointers are overwritten; afterwards the
    // link could no longer reach it. Passing the same item again removes nothing.
    if (FItem && FItem.data() != Item)
        Reset();
    FDataSet = DataSet;
    FItem = Item;
}

void TSTGridFilterLinkVo::Reset()
{
    // Both pointers are copied and the members cleared before the table is called, so the link is
    // already empty if RemoveExtraFilter throws. If either one is gone, clearing is all that
    // happens.
    TMemTableFilterItemVo* item = FItem.data();
    auto* table = dynamic_cast<IMemTableVo*>(FDataSet.data());
    FItem.clear();
    FDataSet.clear();
    if (item && table)
        table->RemoveExtraFilter(item);
}

QList<TSTFilterColumnConditionVo> TSTGridFilterVo::Conditions(bool UseFieldOrigin,
                                                              const TSTColumnFilterVo* Except) const
{
    QList<TSTFilterColumnConditionVo> conditions;
    // Null entries, columns without a filter and the column named by Except are left out. Except
    // serves the value list of a column, which must not be narrowed by that column's own filter.
    for (const TSTColumnFilterVo* filter : Columns)
        if (filter && filter != Except && !filter->IsEmpty())
            conditions.append(filter->Condition(UseFieldOrigin));
    return conditions;
}

QList<TSTSortColumnVo> GridSortColumnsVo(const TCustomDBGridVo* Grid)
{
    QList<TSTSortColumnVo> columns;
    const TColumnsVoList& marked = Grid->SortMarkedColumns();
    for (int i = 0; i < marked.Count(); ++i) {
        TColumnVo* column = marked.Items(i);
        TField* field = column->Field();
        // A marked column without a field, or whose title shows no marker, takes no part in the
        // order.
        if (!field || column->Title()->SortMarker() == smNoneVo)
            continue;
        TSTSortColumnVo c;
        c.Descending = column->Title()->SortMarker() == smDownVo;
        // A lookup field is sorted by its key fields. KeyFields "CustId; Region" gives one sort
        // column with the names CustId and Region, both under the same direction.
        if (field->Lookup() && !field->KeyFields().isEmpty()) {
            for (const QString& key : field->KeyFields().split(u';', Qt::SkipEmptyParts)) {
                TField* keyField = field->DataSet() ? field->DataSet()->FindField(key.trimmed()) : nullptr;
                c.FieldNames.append(key.trimmed());
                // A key that the dataset does not have keeps its name but gets field number 0.
                c.FieldNumbers.append(keyField ? keyField->FieldNo() : 0);
            }
        } else {
            c.FieldNames.append(field->FieldName());
            c.FieldNumbers.append(field->FieldNo());
        }
        columns.append(c);
    }
    return columns;
}

// =================================================================================================
// TDatasetFilterFeaturesVo
// =================================================================================================

namespace {

//! Restores a dataset's Filter and Filtered when a new filter text fails.
void SetDataSetFilter(TDataSet* DataSet, const QString& Text, bool Filtered)
{
    const QString oldText = DataSet->Filter();
    const bool oldFiltered = DataSet->Filtered();
    try {
        DataSet->SetFilter(Text);
        DataSet->SetFiltered(Filtered);
    } catch (...) {
        // Errors while restoring are swallowed, so the caller sees the one that rejected the new
        // text.
        try {
            // Filtering goes off first, so the old text is put back without being applied, and
            // Filtered is then restored as it was.
            DataSet->SetFiltered(false);
            DataSet->SetFilter(oldText);
            DataSet->SetFiltered(oldFiltered);
        } catch (...) {
        }
        throw;
    }
}

//! One link of a dataset's OnFilterRecord chain made here: a compiled filter text of one kind,
//! asked after the handler that was there before it.
struct TExprFilterHandlerVo
{
    int Kind = 0;
    std::shared_ptr<TDataSetExprParserVo> Expr;
    TFilterRecordEvent Previous;
    //! Filtered as the dataset had it before the first link was made.
    bool PreviousFiltered = false;

    void operator()(TDataSet* DataSet, bool& Accept) const
    {
        // The earlier handler has the first say. Once it rejects a record the expression is not
        // evaluated, so a record must pass every link of the chain.
        if (Previous) {
            Previous(DataSet, Accept);
            if (!Accept)
                return;
        }
        const Variant verdict = Expr->Evaluate(nullptr, 0);
        // A null or empty result, such as a comparison with a missing value may give, rejects the
        // record.
        Accept = !verdict.IsNullOrEmpty() && verdict.AsBoolean();
    }
};

// Replaces, adds or removes the filter text of one kind and leaves the other kinds and the
// dataset's own handler in force. Blank text removes the kind.
void SetChainedFilterText(TDataSet* DataSet, int Kind, const QString& Text)
{
    // The text is parsed before the dataset is touched, so a syntax error leaves the handler chain
    // and Filtered as they were.
    std::shared_ptr<TDataSetExprParserVo> expr;
    if (!Text.trimmed().isEmpty()) {
        expr = std::make_shared<TDataSetExprParserVo>(DataSet, dsptFilterVo);
        expr->ParseExpression(Text);
    }
    // Unwrap the links made here down to the dataset's own handler.
    QList<TExprFilterHandlerVo> links;
    TFilterRecordEvent own = DataSet->OnFilterRecord;
    bool ownFiltered = DataSet->Filtered();
    // target gives a pointer only while the handler is a link made here, so the loop stops at the
    // dataset's own handler or at an empty one. The outermost link comes first and prepending
    // reverses that: own, A, B on the dataset becomes the list A, B.
    while (const TExprFilterHandlerVo* link = own.target<TExprFilterHandlerVo>()) {
        links.prepend(*link);
        ownFiltered = link->PreviousFiltered;
        own = link->Previous;
    }
    // A kind has at most one link. Its replacement goes to the end of the list, so it is asked
    // last.
    links.removeIf([Kind](const TExprFilterHandlerVo& Link) { return Link.Kind == Kind; });
    if (expr)
        links.append({Kind, expr, {}, ownFiltered});
    TFilterRecordEvent chain = own;
    // Rebuilds the chain from the inside out: each link gets the chain so far as its Previous and
    // then becomes the chain. The handlers are held by value, so the links must be joined again
    // after one is taken out.
    for (TExprFilterHandlerVo& link : links) {
        link.Previous = chain;
        // Every link carries the dataset's original Filtered, so it survives whichever link is
        // removed first.
        link.PreviousFiltered = ownFiltered;
        chain = link;
    }
    DataSet->SetOnFilterRecord(chain);
    // The handler needs Filtered on while a link exists. A dataset with Filtered false goes to
    // true with the first text and back to false when the last one is cleared.
    DataSet->SetFiltered(links.isEmpty() ? ownFiltered : true);
}

//! The local builder of datasets whose filter may not know LIKE.
class TLocalFilterTextBuilderVo : public TSTFilterTextBuilderVo
{
public:
    explicit TLocalFilterTextBuilderVo(bool SupportsLike) : FSupportsLike(SupportsLike) { }
    bool IsLikeOperatorSupported() const override { return FSupportsLike; }

private:
    bool FSupportsLike;
};

} // namespace

// A local filter needs no reopening, so the last argument is not used.
void TDatasetFilterFeaturesVo::ApplyFilter(const TSTGridFilterVo& Grid, TDataSet* DataSet, bool)
{
    ApplyGridLocalFilter(Grid, DataSet);
}

void TDatasetFilterFeaturesVo::ApplyGridLocalFilter(const TSTGridFilterVo& Grid, TDataSet* DataSet)
{
    // The grid filter has its own kind, so setting or clearing it leaves a text search made by
    // ApplySimpleTextFilter in the chain.
    SetLocalFilterText(DataSet, lfkGridFilterVo, GetGridFilterAslFilterString(Grid, DataSet));
}

void TDatasetFilterFeaturesVo::SetLocalFilterText(TDataSet* DataSet, TLocalFilterKindVo Kind, const QString& Text)
{
    SetChainedFilterText(DataSet, Kind, Text);
}

QString TDatasetFilterFeaturesVo::GetGridFilterAslFilterString(const TSTGridFilterVo& Grid, TDataSet* DataSet,
                                                               const TSTColumnFilterVo* Except) const
{
    // Local text is built without field origins; the server texts ask IsFilterUseFieldOrigin
    // instead.
    return CreateLocalFilterTextBuilder(DataSet)->GetGridFilterAslFilterString(Grid.Conditions(false, Except));
}

std::unique_ptr<TSTFilterTextBuilderVo> TDatasetFilterFeaturesVo::CreateLocalFilterTextBuilder(TDataSet*) const
{
    return std::make_unique<TSTFilterTextBuilderVo>();
}

bool TDatasetFilterFeaturesVo::CanFilterField(TField* Field) const
{
    // Only stored, lookup and internally calculated fields qualify. A lookup field passes whatever
    // its data type; the other two need a type for which the filter language has an operand.
    if (!Field)
        return false;
    const TFieldKind kind = Field->FieldKind();
    if (kind != fkData && kind != fkLookup && kind != fkInternalCalc)
        return false;
    return kind == fkLookup || STFilterOperandTypeOfFieldTypeVo(Field->DataType()) != botNon;
}

void TDatasetFilterFeaturesVo::FillSTFilterListCommandValues(const TSTFilterListParamsVo& Params,
                                                             TSTFilterListItemsVo& Items)
{
    Items.SetCommands(StandardSTFilterCommandItemsVo(Params.SortItems, Params.InstantApply));
}

void TDatasetFilterFeaturesVo::FillSTFilterListDataValues(const TSTGridFilterVo& Grid, TSTColumnFilterVo& Column,
                                                          TDataSet* DataSet, TSTFilterListItemsVo& Items)
{
    // Other columns' filters speak of the grid's records, not of a lookup's list.
    const bool ownData = !Column.ListIsLookup();
    // With filters on City and Year, the list for City is restricted by the Year filter alone, so
    // the user can still pick other cities.
    const QString restrict = ownData ? GetGridFilterAslFilterString(Grid, DataSet, &Column) : QString();
    QStringList values = FillFieldUniqueValues(Column, DataSet, restrict);
    // Here the values are keys, and the list is to show their texts. The order has to be made anew
    // because it followed the keys.
    if (ownData && Column.CheckRecodeKeyList()) {
        for (QString& value : values)
            value = Column.ShownTextOfKey(Variant(value));
        std::sort(values.begin(), values.end(),
                  [](const QString& A, const QString& B) { return QString::localeAwareCompare(A, B) < 0; });
        // Several keys may share one text, and unique drops only neighbours, hence the sort before
        // it. Keys 1, 2, 3 shown as Open, Closed, Open end as Closed, Open.
        values.erase(std::unique(values.begin(), values.end()), values.end());
    }
    Items.SetValues(values);
    Items.CheckValuesOf(Column.Expression());
}

QStringList TDatasetFilterFeaturesVo::FillFieldUniqueValues(TSTColumnFilterVo&, TDataSet* DataSet, const QString&)
{
    // The base class has no way to collect values, so it refuses; a descendant that can read them
    // overrides this. TMTEDatasetFilterFeaturesVo also comes here when its column has no value
    // list.
    throw Exception(QStringLiteral("A List of Field Values feature is not supported for \r\n DataSet class: ")
                    + (DataSet ? DataSet->ClassName() : QString()));
}

QString TDatasetFilterFeaturesVo::BuildSortingString(const QList<TSTSortColumnVo>& Columns) const
{
    return BuildSortingStringVo(Columns);
}

bool TDatasetFilterFeaturesVo::CheckFieldForSimpleTextFilter(TField* Field) const
{
    // A null field counts as ftUnknown and is refused, which lets SimpleTextFilterString pass the
    // result of FindField unchecked.
    switch (Field ? Field->DataType() : ftUnknown) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftWideString:
    case ftOraClob:
    case ftGuid:
    case ftFixedWideChar:
    case ftWideMemo:
    case ftOraInterval: return true;
    default: return false;
    }
}

QString TDatasetFilterFeaturesVo::SimpleTextFilterString(TDataSet* DataSet, const QString& FieldNames,
                                                         const QString& FilterText,
                                                         TListSourceAutoFilterTypeVo Operation) const
{
    QStringList names;
    const QString listed = FieldNames.trimmed();
    // Blank or "*" means every text field that is stored or internally calculated.
    if (listed.isEmpty() || listed == QLatin1String("*")) {
        for (int i = 0; i < DataSet->Fields()->Count(); ++i) {
            TField* field = DataSet->Fields()->Fields(i);
            if ((field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc)
                && CheckFieldForSimpleTextFilter(field))
                names.append(field->FieldName());
        }
    } else {
        // Names that are unknown or not text are dropped silently: "Name; Age; Bio" with a numeric
        // Age searches Name and Bio.
        for (const QString& name : listed.split(u';', Qt::SkipEmptyParts))
            if (CheckFieldForSimpleTextFilter(DataSet->FindField(name.trimmed())))
                names.append(name.trimmed());
    }
    return SimpleTextFilterStringVo(names, FilterText, Operation == lsftContainsVo,
                                    GetLikeWildcardForSeveralCharacters());
}

void TDatasetFilterFeaturesVo::ApplySimpleTextFilter(TDataSet* DataSet, const QString& FieldNames,
                                                     const QString& FilterText, TListSourceAutoFilterTypeVo Operation)
{
    // An empty search text must arrive as empty filter text, since that is what takes the search
    // off again.
    SetLocalFilterText(DataSet, lfkTextSearchVo,
                       FilterText.isEmpty() ? QString()
                                            : SimpleTextFilterString(DataSet, FieldNames, FilterText, Operation));
}

// =================================================================================================
// TSQLDatasetFeaturesVo
// =================================================================================================

void TSQLDatasetFeaturesVo::ApplyFilter(const TSTGridFilterVo& Grid, TDataSet* DataSet, bool)
{
    // A grid switched between the two ways takes its filter off the other one.
    if (Grid.Local) {
        // GetSQLText throws for a dataset without the SQL property, so such a dataset goes
        // straight to the local filter.
        if (HasSQLText(DataSet))
            ApplyServerFilterText(DataSet, QString());
        ApplyGridLocalFilter(Grid, DataSet);
    } else {
        SetLocalFilterText(DataSet, lfkGridFilterVo, QString());
        ApplyGridServerFilter(Grid, DataSet);
    }
}

void TSQLDatasetFeaturesVo::ApplyGridServerFilter(const TSTGridFilterVo& Grid, TDataSet* DataSet)
{
    ApplyServerFilterText(DataSet, GetServerFilterString(Grid, DataSet));
}

// Puts the filter into the marker line of the SQL text. An empty filter takes the same way, which
// is how an earlier one is removed; when the replacement reports false, the dataset is not
// touched.
void TSQLDatasetFeaturesVo::ApplyServerFilterText(TDataSet* DataSet, const QString& Filter)
{
    QString sql = GetSQLText(DataSet);
    const QString marker = GetSQLFilterMarker();
    // Reopening is always asked for here, but SetSQLText does it only for a dataset that was open.
    if (ReplaceSQLLineStartingWithVo(sql, marker, SQLFilterMarkerLineVo(marker, QStringLiteral(" "), Filter)))
        SetSQLText(DataSet, sql, true);
}

QString TSQLDatasetFeaturesVo::GetServerFilterString(const TSTGridFilterVo& Grid, TDataSet* DataSet) const
{
    // Quoting, escapes and date literals come from the dataset's own connection through
    // SQLServerOf.
    return TSQLFilterTextBuilderVo(SQLServerOf(DataSet))
        .GetGridFilterAslFilterString(Grid.Conditions(IsFilterUseFieldOrigin()));
}

void TSQLDatasetFeaturesVo::ApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet, bool IsReopen)
{
    // This class sorts only by rewriting ORDER BY. TMTEDatasetFilterFeaturesVo checks SortLocal
    // before it passes a grid on to a provider's features, so it does not run into this exception.
    if (Grid->SortLocal())
        throw Exception(
            Format(QStringLiteral("TSQLDatasetFeaturesVo can not sort data in dataset \"%s\" in local mode"),
                   DataSet->objectName()));
    ApplyServerSorting(GridSortColumnsVo(Grid), DataSet, IsReopen);
}

bool TSQLDatasetFeaturesVo::CanApplySorting(TCustomDBGridVo*, TDataSet* DataSet) const
{
    return HasSQLText(DataSet);
}

bool TSQLDatasetFeaturesVo::HasSQLText(TDataSet* DataSet) const
{
    // QObject::property gives an invalid value for a name the object does not have, so this tests
    // for the property itself, not for any text in it.
    return DataSet && DataSet->property(SQLPropName.toLatin1().constData()).isValid();
}

void TSQLDatasetFeaturesVo::ApplyServerSorting(const QList<TSTSortColumnVo>& Columns, TDataSet* DataSet, bool IsReopen)
{
    QString sql = GetSQLText(DataSet);
    const TSQLFilterServerVo server = SQLServerOf(DataSet);
    RewriteSQLOrderByVo(sql, BuildSQLOrderTextVo(Columns, SortUsingFieldName, server.QuoteName));
    // Unlike the filter, sorting leaves the choice to the caller: with IsReopen false and a
    // changed text, the dataset stays closed.
    SetSQLText(DataSet, sql, IsReopen);
}

QString TSQLDatasetFeaturesVo::GetServerTypeName(TDataSet*) const
{
    return QString();
}

// Collects what the text builders need to know of the server. Parts that cannot be found out keep
// the defaults of TSQLFilterServerVo.
TSQLFilterServerVo TSQLDatasetFeaturesVo::SQLServerOf(TDataSet* DataSet) const
{
    TSQLFilterServerVo server;
    server.ServerTypeName = GetServerTypeName(DataSet);
    auto* query = qobject_cast<TSQLQuery*>(DataSet);
    TSQLConnection* connection = query ? query->Connection() : nullptr;
    // The dialect is asked only on an open connection; other datasets and closed connections keep
    // the default quoting.
    if (connection && connection->Connected()) {
        // The functions below may be called after the connection is destroyed. The guarded pointer
        // turns null then, and they fall back to quoting that needs no connection.
        QPointer<TSQLConnection> live(connection);
        server.QuoteString = [live](const QString& Value) {
            return live ? live->QuoteString(Value) : TSQLDialect::QuoteStringForAnyServer(Value);
        };
        server.QuoteName = [live](const QString& Name) {
            if (!live)
                return AnsiIdentifier(Name);
            // A dotted name such as orders.city goes to QuoteName, a plain city to the dialect's
            // QuoteIdentifier.
            return Name.contains(u'.') ? live->QuoteName(Name) : live->Dialect().QuoteIdentifier(Name);
        };
        server.LikeEscape = QStringLiteral("\\");
    }
    // The function captures this and DataSet as plain pointers, so the returned value must not
    // outlive either. The callers here use it within a single call.
    if (DateValueToSQLString)
        server.DateValueToSQLString = [this, DataSet](TDateTime Value, TFieldType Type) {
            return DateValueToSQLString(DataSet, Value, Type);
        };
    return server;
}

std::unique_ptr<TSTFilterTextBuilderVo> TSQLDatasetFeaturesVo::CreateLocalFilterTextBuilder(TDataSet*) const
{
    return std::make_unique<TLocalFilterTextBuilderVo>(SupportsLocalLike);
}

namespace {

TStrings* StringsOf(const QVariant& Value)
{
    // The SQL property may be a string list object or plain text. Only a type that points to a
    // QObject may be read as one; for the rest nullptr tells the caller to treat the value as
    // text.
    if (!(Value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return qobject_cast<TStrings*>(Value.value<QObject*>());
}

} // namespace

QString TSQLDatasetFeaturesVo::GetSQLText(TDataSet* DataSet) const
{
    const QVariant value = DataSet ? DataSet->property(SQLPropName.toLatin1().constData()) : QVariant();
    // The string list is tried first, as an object pointer is not the text wanted. A value that is
    // neither a list nor convertible to text raises the exception, as does a null dataset, named
    // "nil" in the message.
    if (TStrings* strings = StringsOf(value))
        return strings->Text();
    if (!value.isValid() || !value.canConvert<QString>())
        throw Exception((DataSet ? DataSet->ClassName() : QStringLiteral("nil"))
                        + QStringLiteral(" is not SQL based dataset"));
    return value.toString();
}

void TSQLDatasetFeaturesVo::SetSQLText(TDataSet* DataSet, const QString& Text, bool Reopen) const
{
    const QByteArray name = SQLPropName.toLatin1();
    // Read first for two reasons: it throws for a dataset without SQL before anything is closed,
    // and it is the text to go back to.
    const QString oldText = GetSQLText(DataSet);
    // The same text costs no round trip: the dataset stays open with its records and position.
    if (oldText == Text)
        return;
    const bool wasActive = DataSet->Active();
    // Closes the dataset before changing the text, and handles both forms of the property. It
    // serves the new text and the way back alike.
    const auto store = [&](const QString& Value) {
        DataSet->Close();
        const QVariant property = DataSet->property(name.constData());
        if (TStrings* strings = StringsOf(property))
            strings->SetText(Value);
        else
            DataSet->setProperty(name.constData(), Value);
    };
    store(Text);
    // A dataset that was closed stays closed, and then the new text is not tried on the server
    // here.
    if (!Reopen || !wasActive)
        return;
    try {
        DataSet->Open();
    } catch (...) {
        // The server refused the new text: the dataset goes back to the one it had.
        try {
            // If going back fails too, that error is dropped and the server's first one is thrown.
            store(oldText);
            DataSet->Open();
        } catch (...) {
        }
        throw;
    }
}

// =================================================================================================
// TMTEDatasetFilterFeaturesVo
// =================================================================================================

namespace {

TDataDriverVo* DataDriverOf(TCustomMemTableVo* Table)
{
    // Gives nullptr for a table without a driver and for a component of another class; callers
    // then work locally.
    return qobject_cast<TDataDriverVo*>(Table->DataDriverComponent());
}

//! Runs Change on the driver and has the table read its records again; on failure runs Undo
//! and reopens the table as it was. ReopensItself: the change already reopens an open table (a
//! new select text rebuilds its structure).
void ChangeDriverAndReopen(TCustomMemTableVo* Table, bool ReopensItself, const std::function<void()>& Change,
                           const std::function<void()>& Undo)
{
    // Remembered before the change, which may itself close the table. A table that was closed is
    // not opened here, either after the change or after an undo.
    const bool wasActive = Table->Active();
    try {
        Change();
        // Closing forces a fresh read. It is skipped when the change has already reopened the
        // table, which would otherwise fetch its records twice.
        if (wasActive && !ReopensItself && Table->Active())
            Table->Close();
        // Covers the close above as well as a change that left the table closed.
        if (wasActive && !Table->Active())
            Table->Open();
    } catch (...) {
        try {
            // The undo comes before the reopening, so the table opens with the old settings. An
            // error on this way is dropped in favour of the first one.
            Undo();
            if (wasActive && !Table->Active())
                Table->Open();
        } catch (...) {
        }
        throw;
    }
}

//! Has an open table read its records again (its driver's provider changed).
void RereadTable(TCustomMemTableVo* Table)
{
    if (!Table->Active())
        return;
    Table->Close();
    Table->Open();
}

} // namespace

void TMTEDatasetFilterFeaturesVo::ApplyFilter(const TSTGridFilterVo& Grid, TDataSet* DataSet, bool IsReopen)
{
    auto* table = qobject_cast<TCustomMemTableVo*>(DataSet);
    // The server way needs a memory table, a grid not set to local and a driver. If one is
    // missing, the filter is applied to the records already loaded.
    if (table && !Grid.Local && DataDriverOf(table))
        ApplyDriverFilter(Grid, table, IsReopen);
    else
        ApplyGridLocalFilter(Grid, DataSet);
}

void TMTEDatasetFilterFeaturesVo::ApplyGridLocalFilter(const TSTGridFilterVo& Grid, TDataSet* DataSet)
{
    auto* table = dynamic_cast<IMemTableVo*>(DataSet);
    // An extra filter needs a table that can hold it and a link that remembers it. Without either,
    // the base class sets the filter as text.
    if (!table || !Grid.Link) {
        TDatasetFilterFeaturesVo::ApplyGridLocalFilter(Grid, DataSet);
        return;
    }
    // Built before the table is changed, so an error in building leaves the current filter in
    // force.
    const QString text = GetGridFilterAslFilterString(Grid, DataSet);
    TMemTableFilterItemVo* item = Grid.Link->ExtraFilter(DataSet);
    if (text.isEmpty()) {
        Grid.Link->Reset();
        return;
    }
    // No item yet for this dataset: the first filter, or a grid moved from another table. The new
    // item is added before SetExtraFilter removes the old one, so a rejected text leaves the link
    // as it was.
    if (!item) {
        Grid.Link->SetExtraFilter(DataSet, table->AddExtraFilter(text, {}));
        return;
    }
    // An existing item is changed in place and gets its old text back if the table rejects the new
    // one.
    const QString oldText = item->Filter();
    try {
        table->UpdateExtraFilter(item, text, {});
    } catch (...) {
        try {
            table->UpdateExtraFilter(item, oldText, {});
        } catch (...) {
        }
        throw;
    }
}

void TMTEDatasetFilterFeaturesVo::SetLocalFilterText(TDataSet* DataSet, TLocalFilterKindVo, const QString& Text)
{
    // The kind is not used: the text goes into the table's own Filter property, apart from the
    // extra filter items of linked grids. Empty text also turns Filtered off.
    SetDataSetFilter(DataSet, Text, !Text.isEmpty());
}

TSQLFilterServerVo TMTEDatasetFilterFeaturesVo::SQLServerOfDriver(TCustomSQLDataDriverVo* Driver)
{
    TSQLFilterServerVo server;
    if (TServerSpecOperationsVo* operations = Driver->GetServerSpecOperations())
        server.ServerTypeName = operations->GetServerTypeName();
    // As in SQLServerOf, the quoting functions may outlive the driver, so they hold it by a
    // guarded pointer and fall back when it is gone.
    QPointer<TCustomSQLDataDriverVo> driver(Driver);
    server.QuoteString = [driver](const QString& Value) {
        return driver ? driver->QuoteStringLiteral(Value) : TSQLDialect::QuoteStringForAnyServer(Value);
    };
    server.QuoteName = [driver](const QString& Name) {
        if (!driver)
            return AnsiIdentifier(Name);
        return Name.contains(u'.') ? driver->QuoteTableName(Name) : driver->QuoteIdentifier(Name);
    };
    // The escape character is set only when the driver's connection supplies a dialect.
    if (Driver->ConnectionDialect())
        server.LikeEscape = QStringLiteral("\\");
    return server;
}

void TMTEDatasetFilterFeaturesVo::ApplyDriverFilter(const TSTGridFilterVo& Grid, TCustomMemTableVo* Table,
                                                    bool IsReopen)
{
    TDataDriverVo* driver = DataDriverOf(Table);
    if (!driver)
        throw Exception(QStringLiteral("MemTableVo.DataDriver is empty"));
    // A grid that filtered on the client before leaves that to the server now.
    if (Grid.Link)
        Grid.Link->Reset();
    // A driver that reads from another dataset has the filter applied there by that dataset's own
    // features: a TSQLQuery, for example, gets it in its SQL text.
    if (TDataSet* provider = driver->ProviderDataSet()) {
        TDatasetFilterFeaturesVo* features = GetFilterDatasetFeaturesForDataSet(provider);
        if (!features)
            return;
        TSTGridFilterVo providerGrid = Grid;
        providerGrid.Link = nullptr; // the grid's extra filter stays with its own table
        features->ApplyFilter(providerGrid, provider, IsReopen);
        // The table holds records fetched before the provider was filtered, so it has to read
        // again to show the change.
        RereadTable(Table);
        return;
    }
    auto* sql = qobject_cast<TCustomSQLDataDriverVo*>(driver);
    if (!sql)
        return;
    const QString text = TSQLFilterTextBuilderVo(SQLServerOfDriver(sql))
                             .GetGridFilterAslFilterString(Grid.Conditions(IsFilterUseFieldOrigin()));
    // A driver that supports a filter text takes it directly and its select text stays untouched.
    // That change does not reopen the table, hence the false.
    if (sql->FilterTextSupported()) {
        // The macro's previous text is not readable here; undoing clears it.
        ChangeDriverAndReopen(
            Table, false, [&] { sql->ApplyFilterText(text); }, [&] { sql->ApplyFilterText(QString()); });
        return;
    }
    const QString oldSelect = sql->SelectSQL();
    // Otherwise the filter goes into the marker line of a copy of the select text, so the driver
    // sees nothing until the replacement has succeeded.
    QString select = oldSelect;
    const QString marker = QString::fromLatin1(SQLFilterMarkerVo);
    if (!ReplaceSQLLineStartingWithVo(select, marker, SQLFilterMarkerLineVo(marker, QStringLiteral(" and "), text)))
        return;
    // An unchanged text is not set, which saves a reopening. True is passed because setting the
    // select text reopens an open table by itself.
    if (select != oldSelect)
        ChangeDriverAndReopen(
            Table, true, [&] { sql->SetSelectSQL(select); }, [&] { sql->SetSelectSQL(oldSelect); });
}

void TMTEDatasetFilterFeaturesVo::ApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet, bool IsReopen)
{
    auto* table = qobject_cast<TCustomMemTableVo*>(DataSet);
    // The same choice as in ApplyFilter: without a memory table, a driver or a grid that sorts on
    // the server, the loaded records are sorted.
    if (table && !Grid->SortLocal() && DataDriverOf(table))
        ApplyDriverSorting(Grid, table, IsReopen);
    else
        FLocalSorting.ApplySorting(Grid, DataSet, IsReopen);
}

bool TMTEDatasetFilterFeaturesVo::CanApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet) const
{
    // The local sorter decides even when a driver would do the work, as ApplyDriverSorting may end
    // in local sorting.
    return FLocalSorting.CanApplySorting(Grid, DataSet);
}

void TMTEDatasetFilterFeaturesVo::ApplyDriverSorting(TCustomDBGridVo* Grid, TCustomMemTableVo* Table, bool IsReopen)
{
    TDataDriverVo* driver = DataDriverOf(Table);
    if (TDataSet* provider = driver ? driver->ProviderDataSet() : nullptr) {
        TDatasetFeaturesVo* features = GetDatasetFeaturesForDataSet(provider);
        // A provider that cannot be sorted, such as a query class without the SQL property, falls
        // through to local sorting at the end.
        if (features && features->CanApplySorting(Grid, provider)) {
            // The provider is always asked to reopen, whatever IsReopen says, because the table
            // reads from it on the next line.
            features->ApplySorting(Grid, provider, true);
            RereadTable(Table);
            return;
        }
    } else if (auto* sql = qobject_cast<TCustomSQLDataDriverVo*>(driver)) {
        const QString order = BuildSQLOrderTextVo(GridSortColumnsVo(Grid), true, SQLServerOfDriver(sql).QuoteName);
        // The same two ways as for the filter: a separate order text if the driver supports one,
        // else a rewritten select. Undoing the first clears the order, undoing the second restores
        // the old select.
        if (sql->OrderByTextSupported()) {
            ChangeDriverAndReopen(
                Table, false, [&] { sql->ApplyOrderByText(order); }, [&] { sql->ApplyOrderByText(QString()); });
            return;
        }
        const QString oldSelect = sql->SelectSQL();
        QString select = oldSelect;
        RewriteSQLOrderByVo(select, order);
        if (select != oldSelect)
            ChangeDriverAndReopen(
                Table, true, [&] { sql->SetSelectSQL(select); }, [&] { sql->SetSelectSQL(oldSelect); });
        // The server has done the sorting or the order was already in the text, so the local sort
        // below must not run as well.
        return;
    }
    // A driver that cannot sort on its server: the records are sorted here.
    FLocalSorting.ApplySorting(Grid, Table, IsReopen);
}

QStringList TMTEDatasetFilterFeaturesVo::FillFieldUniqueValues(TSTColumnFilterVo& Column, TDataSet* DataSet,
                                                               const QString& RestrictFilter)
{
    IMemTableDataFieldValueListVo* list = Column.GetFieldValueList(RestrictFilter);
    // Without a list the base class raises its "not supported" exception.
    if (!list)
        return TDatasetFilterFeaturesVo::FillFieldUniqueValues(Column, DataSet, RestrictFilter);
    return list->Values();
}

// =================================================================================================
// Registration
// =================================================================================================

void RegisterFilterDatasetFeaturesVo()
{
    // Features are registered by meta object and ownership passes to the registry. Until this has
    // run, GetFilterDatasetFeaturesForDataSet cannot find these two.
    RegisterDatasetFeaturesVo(&TCustomMemTableVo::staticMetaObject, std::make_unique<TMTEDatasetFilterFeaturesVo>());
    RegisterDatasetFeaturesVo(&TSQLQuery::staticMetaObject, std::make_unique<TSQLDatasetFeaturesVo>());
}

TDatasetFilterFeaturesVo* GetFilterDatasetFeaturesForDataSet(const TDataSet* DataSet)
{
    // The registry may hold features that do not filter; the cast turns those, and a dataset with
    // none, into nullptr, which callers must check.
    return dynamic_cast<TDatasetFilterFeaturesVo*>(GetDatasetFeaturesForDataSet(DataSet));
}

} // namespace vorlane
