#pragma once
// TSQLStatement: SQL text with ":name" parameters made ready for a Qt driver. Every placeholder
// becomes the dialect's positional form ("$1" / "?"); with numbered placeholders a name used
// twice binds once, with "?" it binds at each place. Values are always bound, never pasted:
// a parameter value cannot change the statement's text.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vorlane {

class TParams;
class TSQLDialect;

class TSQLStatement
{
public:
    //! Without ParamCheck the text is sent as written and binds nothing.
    TSQLStatement(const QString& SQL, const TSQLDialect& Dialect, bool ParamCheck = true);

    const QString& Text() const { return FText; }
    //! Distinct parameter names in order of first appearance (compared without case).
    const QStringList& ParamNames() const { return FNames; }
    //! The values to bind, in placeholder order. Raises "Parameter '%s' not found".
    QVariantList Values(const TParams* Params) const;

private:
    QString FText;
    QStringList FNames;
    QList<int> FBindings; //!< index in FNames of each value to bind
};

//! Rebuilds Params from the placeholders of SQL: one parameter per distinct name in order,
//! keeping the value, type and direction of those whose names stay.
void RefreshParamsFromSQL(TParams* Params, const QString& SQL);

} // namespace vorlane
