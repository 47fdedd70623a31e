#pragma once
// SQL names written by a program — a table, an update table, a stored procedure, possibly
// qualified ("sales.orders", "\"Order Items\"", "`db`.`t`", "[x y]") — split into their parts so
// that each part can be quoted for the server, and the rule for writing a name when no server is
// known yet.
// Invariants: a name never reaches SQL text as written: every part is either quoted or proven a
// plain identifier; what cannot be a name (an empty part, an unclosed or misplaced quote, a
// control character, too many parts) is refused with EDatabaseError, never guessed at.
#include <QList>
#include <QString>

namespace vorlane {

enum TSQLNamePartKind : int {
    snpPlainVo,   //!< a bare identifier (letters, digits, "_"): the server folds its case
    snpQuotedVo,  //!< written in quotes: the exact name
    snpLiteralVo, //!< bare text that is no identifier ("Order Items"): the exact name
};

struct TSQLNamePart
{
    QString Name; //!< without quotes
    TSQLNamePartKind Kind = snpPlainVo;
};

//! The parts of Text, split at the dots outside quotes; each part trimmed. Raises EDatabaseError
//! ("'%s' is not a valid SQL name") for what cannot be a name, and for more than MaxParts parts.
QList<TSQLNamePart> SplitSQLName(const QString& Text, int MaxParts = 3);

//! Letters, digits and "_" (ASCII), not starting with a digit.
bool IsPlainSQLIdentifier(const QString& Name);
//! A keyword of standard SQL, SQLite, PostgreSQL or MariaDB (compared without case): such a name
//! needs quotes on some server.
bool IsSQLKeyword(const QString& Word);

//! Name as a column of a statement for a server not known yet: as written when it is a plain
//! identifier and no keyword, else in double quotes.
QString AnsiIdentifier(const QString& Name);
//! Text (a possibly qualified name, see SplitSQLName) for a server not known yet: every part as
//! AnsiIdentifier writes it.
QString AnsiQualifiedName(const QString& Text);

} // namespace vorlane
