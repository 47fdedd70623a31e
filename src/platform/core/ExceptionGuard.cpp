#include "platform/core/ExceptionGuard.h"

#include "platform/core/Exceptions.h"

#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace vorlane {
namespace {

// Events reach notify on every thread that runs an event loop, so the handler is shared
// under a lock and copied out before it is called.
QMutex gHandlerLock;
TExceptionHandler gHandler;

// Returns a copy so that the lock is released before the call; a handler that calls
// SetExceptionHandler would otherwise deadlock on this non-recursive mutex.
TExceptionHandler CurrentHandler()
{
    QMutexLocker lock(&gHandlerLock);
    return gHandler;
}

QString TypeName(const std::type_info& type)
{
#if defined(__GNUG__)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && name)
        return QString::fromLatin1(name.get());
#endif
    return QString::fromLatin1(type.name());
}

// The box ends the sentence the way the platform's error box does.
QString BoxText(const QString& msg)
{
    // Compares character codes: a letter or digit gets a period, while a final period, exclamation
    // mark or closing parenthesis does not.
    if (!msg.isEmpty() && msg.back() > u'.')
        return msg + u'.';
    return msg;
}

// Offscreen and minimal platforms have no one to close a modal box, which would block forever.
bool HasVisibleScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void ShowErrorBox(const QString& cls, const QString& msg)
{
    if (!HasVisibleScreen()) {
        qWarning("%s: %s", qPrintable(cls), qPrintable(msg));
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(), BoxText(msg));
}

} // namespace

TExceptionHandler SetExceptionHandler(TExceptionHandler handler)
{
    QMutexLocker lock(&gHandlerLock);
    // After the swap the parameter holds the previous handler, which is returned so that the
    // caller can restore it.
    std::swap(gHandler, handler);
    return handler;
}

TExceptionHandlerScope::TExceptionHandlerScope(TExceptionHandler handler)
    : FPrevious(SetExceptionHandler(std::move(handler)))
{
}

// Scopes must end in reverse order of creation, or an outdated handler is put back.
TExceptionHandlerScope::~TExceptionHandlerScope()
{
    SetExceptionHandler(std::move(FPrevious));
}

void HandleException()
{
    // Null outside a catch block, where there is nothing to report.
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    QString cls;
    QString msg;
    try {
        // Rethrowing lets the clauses below sort the exception by type. EAbort comes first so that
        // it ends silently.
        std::rethrow_exception(current);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        cls = QString::fromLatin1(e.ClassName());
        msg = e.Message();
    } catch (const std::exception& e) {
        cls = TypeName(typeid(e));
        msg = QString::fromLocal8Bit(e.what());
    } catch (...) {
        cls = QStringLiteral("Exception");
        msg = QStringLiteral("Unknown exception");
    }
    // Reporting happens after the try block, so an error raised by it reaches the caller instead
    // of these clauses.
    ShowException(cls, msg);
}

void ShowException(const QString& cls, const QString& msg)
{
    if (const TExceptionHandler handler = CurrentHandler()) {
        try {
            handler(cls, msg);
        } catch (...) {
            qWarning("The exception handler failed while reporting %s: %s", qPrintable(cls), qPrintable(msg));
        }
        return;
    }
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        qWarning("%s: %s", qPrintable(cls), qPrintable(msg));
        return;
    }
    // Widgets live on the GUI thread only; an error of a worker thread is shown from there.
    if (QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [cls, msg] { ShowErrorBox(cls, msg); }, Qt::QueuedConnection);
        return;
    }
    ShowErrorBox(cls, msg);
}

bool NotifyGuarded(QApplication* app, QObject* receiver, QEvent* event)
{
    try {
        // The qualified name bypasses virtual dispatch; a plain call would come back through
        // TApplicationVo::notify and recurse without end.
        return app->QApplication::notify(receiver, event);
    } catch (...) {
        try {
            HandleException();
        } catch (...) {
            qWarning("An exception could not be reported");
        }
        // Tells Qt that the receiver did not handle the event.
        return false;
    }
}

TApplicationVo::TApplicationVo(int& argc, char** argv) : QApplication(argc, argv) { }

bool TApplicationVo::notify(QObject* receiver, QEvent* event)
{
    return NotifyGuarded(this, receiver, event);
}

} // namespace vorlane
