// Turning Qt SQL errors into EDatabaseError.
#include "platform/db/SqlError.h"

#include <QSqlError>
#include <QString>

#include "platform/core/Exceptions.h"

namespace vorlane {

// Each text is trimmed before the test, so one of white space alone counts as missing. The fixed
// last text ensures that the message is not empty.
QString SqlErrorMessage(const QSqlError& Error)
{
    QString message = Error.databaseText().trimmed();
    if (message.isEmpty())
        message = Error.driverText().trimmed();
    if (message.isEmpty())
        message = QStringLiteral("Unknown database error");
    return message;
}

void RaiseSqlError(const QSqlError& Error)
{
    throw EDatabaseError(SqlErrorMessage(Error));
}

} // namespace vorlane
