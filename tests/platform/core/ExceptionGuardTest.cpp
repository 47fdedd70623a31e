/*
 * Checks that exceptions from event handlers are caught at event delivery and passed to the
 * current handler as a class name and a message. A widget that throws on chosen keys drives the
 * guard, directly or through the application object. Handlers are installed by scope objects, so
 * their lifetime decides who receives a report. An abort is swallowed without a report.
 */
#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace vorlane;

namespace {

// Throws from its key handler for the keys A (database error), B (abort), C (standard error);
// counts every key that reaches it.
class ThrowingWidget : public QWidget
{
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Counted before the switch, so keys whose handling throws are included.
        ++keys;
        switch (e->key()) {
        case Qt::Key_A: throw EDatabaseError("Field 'Name' not found");
        // Abort leaves by throwing. If it returned, control would fall into the next case and
        // raise "disk full".
        case Qt::Key_B: Abort();
        case Qt::Key_C: throw std::runtime_error("disk full");
        default: QWidget::keyPressEvent(e);
        }
    }
};

struct Reported
{
    QString cls, msg;
};

// Member order matters: scope holds a callback that writes to reports, so reports is built before
// it and destroyed after it.
class ExceptionGuardTest : public ::testing::Test
{
protected:
    std::vector<Reported> reports;
    TExceptionHandlerScope scope{[this](const QString& cls, const QString& msg) { reports.push_back({cls, msg}); }};
    ThrowingWidget widget;
};

// Delivery is synchronous, which is why the event can live on the stack. The result is false when
// the handler threw.
bool SendKey(QWidget* w, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    return NotifyGuarded(qApp, w, &press);
}

} // namespace

TEST_F(ExceptionGuardTest, HandlerExceptionIsReportedAndDeliveryGoesOn)
{
    EXPECT_FALSE(SendKey(&widget, Qt::Key_A));
    EXPECT_FALSE(SendKey(&widget, Qt::Key_B));
    EXPECT_FALSE(SendKey(&widget, Qt::Key_C));
    SendKey(&widget, Qt::Key_X);

    EXPECT_EQ(widget.keys, 4);
    ASSERT_EQ(reports.size(), 2u); // the abort stays silent
    EXPECT_EQ(reports[0].cls, "EDatabaseError");
    EXPECT_EQ(reports[0].msg, "Field 'Name' not found");
    EXPECT_EQ(reports[1].cls, "std::runtime_error");
    EXPECT_EQ(reports[1].msg, "disk full");
}

TEST_F(ExceptionGuardTest, QTestKeyClickGoesThroughTheApplicationGuard)
{
    // A plain QApplication has no guard in its delivery, so the exception from key A would escape
    // from keyClick.
    if (!qobject_cast<TApplicationVo*>(qApp))
        GTEST_SKIP() << "the test executable runs a plain QApplication";
    QTest::keyClick(&widget, Qt::Key_A);
    QTest::keyClick(&widget, Qt::Key_X);
    EXPECT_EQ(widget.keys, 2);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].msg, "Field 'Name' not found");
}

TEST_F(ExceptionGuardTest, HandleExceptionInsideCatch)
{
    // HandleException takes no argument and works on the exception being handled, so it belongs
    // inside the catch block.
    try {
        throw EConvertError(Format("'%s' is not a valid integer value", "x"));
    } catch (...) {
        HandleException();
    }
    try {
        Abort();
    } catch (...) {
        HandleException();
    }
    HandleException(); // outside a catch block: nothing to report
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].cls, "EConvertError");
    EXPECT_EQ(reports[0].msg, "'x' is not a valid integer value");
}

TEST(ExceptionGuard, ScopeRestoresThePreviousHandler)
{
    // Declared before the scopes because both callbacks hold references to these lists.
    QStringList outer, inner;
    TExceptionHandlerScope a([&](const QString&, const QString& msg) { outer << msg; });
    {
        TExceptionHandlerScope b([&](const QString&, const QString& msg) { inner << msg; });
        ShowException("Exception", "one");
    }
    ShowException("Exception", "two");
    EXPECT_EQ(inner, QStringList{"one"});
    EXPECT_EQ(outer, QStringList{"two"});
}

namespace {
// Global because a Qt message handler is a plain function pointer and cannot capture a local list.
QStringList gWarnings;
void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtWarningMsg)
        gWarnings << msg;
}
} // namespace

TEST(ExceptionGuard, WithoutHandlerOffscreenLogsInsteadOfBlocking)
{
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    // An empty handler replaces whatever was installed, so ShowException has nobody to call and
    // falls back to a warning.
    TExceptionHandlerScope none{TExceptionHandler()};
    gWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarning);
    ShowException("EDatabaseError", "Field 'Name' not found");
    // Put back before the check, so later messages go to the earlier handler again.
    qInstallMessageHandler(previous);
    EXPECT_EQ(gWarnings, QStringList{"EDatabaseError: Field 'Name' not found"});
}
