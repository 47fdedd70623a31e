/*
 * Builds the cached UTF-8 text behind what() and raises the silent cancel exception.
 */
#include "platform/core/Exceptions.h"

namespace vorlane {

const char* Exception::what() const noexcept
{
    if (FUtf8.isEmpty())
        FUtf8 = FMessage.toUtf8();
    return FUtf8.constData();
}

void Abort()
{
    throw EAbort(QStringLiteral("Operation aborted"));
}

} // namespace vorlane
