// Placeholder rewriting and parameter binding for the SQL components.
#include "platform/db/SqlStatement.h"

#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Params.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlValues.h"

namespace vorlane {

namespace {

// Rewrites SQL with named parameters into text with positional placeholders and supplies the
// values to match. The constructor scans the SQL once, collecting the distinct names and a list of
// name indexes to bind. Values later looks the names up in a parameter list and lays their values
// out by those indexes, which keeps values and placeholders in step. RefreshParamsFromSQL relies
// on the same scan and the same caseless name lookup to rebuild a parameter list.
int IndexOfName(const QStringList& Names, const QString& Name)
{
    for (int i = 0; i < Names.size(); ++i)
        if (Names[i].compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

TSQLStatement::TSQLStatement(const QString& SQL, const TSQLDialect& Dialect, bool ParamCheck)
{
    if (!ParamCheck) {
        FText = SQL;
        return;
    }
    const QList<TParams::TSQLParamRef> refs = TParams::FindSQLParams(SQL);
    FText.reserve(SQL.size());
    int from = 0;
    for (const TParams::TSQLParamRef& ref : refs) {
        int index = IndexOfName(FNames, ref.Name);
        if (index < 0) {
            index = int(FNames.size());
            FNames << ref.Name;
        }
        // A repeated name has an index below FBindings.size(), so numbered placeholders bind it
        // once. For :a, :b, :A the bindings are 0, 1 with numbers and 0, 1, 0 without.
        const bool bindHere = !Dialect.NumberedPlaceholders() || index == FBindings.size();
        if (bindHere)
            FBindings << index;
        FText += QStringView(SQL).mid(from, ref.Position - from);
        FText += Dialect.Placeholder(index + 1);
        from = ref.Position + ref.Length;
    }
    FText += QStringView(SQL).mid(from);
}

QVariantList TSQLStatement::Values(const TParams* Params) const
{
    QVariantList named;
    named.reserve(FNames.size());
    for (const QString& name : FNames) {
        const TParam* param = Params ? Params->FindParam(name) : nullptr;
        if (!param)
            DatabaseErrorFmt(QString::fromLatin1(DBConsts::SParameterNotFound), nullptr, name);
        named << VariantToSqlValue(param->Value(), param->DataType());
    }
    // Each name is bound at least once, so equal sizes mean no repeats and bindings that already
    // run 0, 1, 2 in order.
    if (FBindings.size() == named.size())
        return named;
    QVariantList values;
    values.reserve(FBindings.size());
    for (int index : FBindings)
        values << named[index];
    return values;
}

void RefreshParamsFromSQL(TParams* Params, const QString& SQL)
{
    TParams fresh;
    QStringList names;
    for (const TParams::TSQLParamRef& ref : TParams::FindSQLParams(SQL))
        if (IndexOfName(names, ref.Name) < 0) {
            names << ref.Name;
            fresh.CreateParam(ftUnknown, ref.Name, ptInput);
        }
    // Has to come before Clear, which would discard the old values being carried over.
    fresh.AssignValues(Params);
    Params->BeginUpdate();
    Params->Clear();
    for (int i = 0; i < fresh.Count(); ++i)
        Params->AddParam()->Assign(fresh.Items(i));
    Params->EndUpdate();
}

} // namespace vorlane
