#pragma once
// Small helpers shared by the test executables.
#include <QString>
#include <functional>
#include <ostream>
#include <utility>

#include "platform/core/Exceptions.h"

// Lets GoogleTest print QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

//! What ErrorMessageOf answers when the action raises nothing (an empty message stays empty).
inline constexpr const char* NoError = "<no error>";

//! The message of the E that f raises, or NoError when it raises none: one line per case in a
//! table of expected messages. Any other exception passes through and fails the test.
template <typename E = vorlane::Exception, typename F>
QString ErrorMessageOf(F&& f)
{
    try {
        std::forward<F>(f)();
    } catch (const E& e) {
        return e.Message();
    }
    return QString::fromLatin1(NoError);
}
