#pragma once
// Errors of Qt SQL drivers raised as the dataset layer's EDatabaseError. The message is the
// server's own text when there is one (a constraint, a syntax error), else the driver's.
class QSqlError;
class QString;

namespace vorlane {

//! The message for Error: the database text, else the driver text, trimmed.
QString SqlErrorMessage(const QSqlError& Error);
[[noreturn]] void RaiseSqlError(const QSqlError& Error);

} // namespace vorlane
