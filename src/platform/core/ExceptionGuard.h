#pragma once
// The exception guard: no exception may cross the Qt event loop. Every event goes through
// QApplication::notify, so an application object of class TApplicationVo catches there what an
// event handler throws and reports it instead: EAbort silently, every other error in the
// application's error box (or in the handler installed with SetExceptionHandler, which tests use
// to capture the message). The program then goes on with the next event.
// Code that catches for itself reports with HandleException() inside its catch block.
#include <QApplication>
#include <QString>
#include <functional>

class QEvent;
class QObject;

namespace vorlane {

//! Receives the class name ("EDatabaseError") and the message of a reported exception.
using TExceptionHandler = std::function<void(const QString& cls, const QString& msg)>;

//! Installs the process-wide handler and returns the one it replaces. An empty handler brings
//! back the error box.
TExceptionHandler SetExceptionHandler(TExceptionHandler handler);

//! Installs a handler for its lifetime and then puts the previous one back (tests).
class TExceptionHandlerScope
{
public:
    explicit TExceptionHandlerScope(TExceptionHandler handler);
    ~TExceptionHandlerScope();
    TExceptionHandlerScope(const TExceptionHandlerScope&) = delete;
    TExceptionHandlerScope& operator=(const TExceptionHandlerScope&) = delete;

private:
    TExceptionHandler FPrevious;
};

//! Reports the exception currently being handled; call it only inside a catch block
//! (`try { ... } catch (...) { HandleException(); }`). EAbort is swallowed silently.
void HandleException();

//! Reports an error: to the installed handler, else in the error box (a critical message box
//! titled with the application's name, shown on the GUI thread); on a platform without a
//! visible screen (offscreen, minimal) it goes to the warning log instead.
void ShowException(const QString& cls, const QString& msg);

//! QApplication::notify with the guard around it, for any application object: an exception
//! that escapes the receiver's handler is reported and the event counts as not handled.
bool NotifyGuarded(QApplication* app, QObject* receiver, QEvent* event);

//! The application object of programs built on the library (and of its test executables).
class TApplicationVo : public QApplication
{
    Q_OBJECT

public:
    TApplicationVo(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace vorlane
