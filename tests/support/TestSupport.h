#pragma once
// Small helpers shared by the test executables.
#include <QString>
#include <functional>
#include <ostream>

// Lets GoogleTest print QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

//! The message of the E that f raises, or "<no error>" when it raises none: one line per case
//! in a table of expected messages.
template <typename E>
QString ErrorMessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}
