// Test entry point: one application object for the whole executable, so widget tests can run
// offscreen next to pure logic tests; it guards the event loop as a real program does.
#include "platform/core/ExceptionGuard.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    vorlane::TApplicationVo app(argc, argv);
    // An exception that escapes an event handler and that the test did not capture fails it.
    vorlane::SetExceptionHandler([](const QString& cls, const QString& msg) {
        ADD_FAILURE() << "Unhandled " << cls.toStdString() << " in an event handler: " << msg.toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
