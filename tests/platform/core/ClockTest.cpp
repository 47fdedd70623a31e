// The steppable test clock, its timers and the auto-repeat timer; one check of the QTimer path.
#include "platform/core/Clock.h"
#include "platform/core/DateTimeUtils.h"
#include "support/TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace vorlane;

namespace {

const TDateTime Start = 45000.5; // 2023-03-15 12:00

} // namespace

// Constructing a test clock makes it the one Clock() returns, and its destruction puts the
// previous one back. Overrides nest, so they must end in the reverse order of their creation.
TEST(Clock, TestClockInstallsItselfForItsLifetime)
{
    IClockVo* system = &Clock();
    {
        TTestClockVo clock(Start, 1000);
        EXPECT_EQ(&Clock(), &clock);
        EXPECT_EQ(Clock().TickCount(), 1000);
        clock.Advance(1500);
        EXPECT_EQ(Clock().TickCount(), 2500);
        EXPECT_EQ(DateTimeToMilliseconds(Clock().Now()) - DateTimeToMilliseconds(Start), 1500);
        // Setting the date and time leaves the tick count alone; only Advance moves both.
        clock.SetNow(EncodeDate(2000, 1, 1));
        EXPECT_EQ(Clock().TickCount(), 2500);
        EXPECT_DOUBLE_EQ(Clock().Today(), EncodeDate(2000, 1, 1));
        {
            TSystemClockVo other;
            // Declared after the clock it installs, the override is destroyed first, so Clock()
            // doesn't refer to a destroyed object.
            TClockOverrideVo over(other);
            EXPECT_EQ(&Clock(), &other);
        }
        EXPECT_EQ(&Clock(), &clock);
    }
    EXPECT_EQ(&Clock(), system);
}

TEST(Clock, TimersFireInDueOrderAtTheirDueTime)
{
    TTestClockVo clock(Start);
    std::vector<std::pair<char, qint64>> fired;
    auto a = CreateTimerVo();
    auto b = CreateTimerVo();
    auto once = CreateTimerVo();
    a->OnTimer = [&] { fired.emplace_back('a', clock.TickCount()); };
    b->OnTimer = [&] { fired.emplace_back('b', clock.TickCount()); };
    once->OnTimer = [&] {
        fired.emplace_back('o', clock.TickCount());
        // During a callback the clock stands at the timer's due time, 45, and not at the 100 that
        // Advance is heading for.
        EXPECT_EQ(DateTimeToMilliseconds(Now()) - DateTimeToMilliseconds(Start), 45);
    };
    once->SetSingleShot(true);
    a->Start(30);
    b->Start(50);
    once->Start(45);
    EXPECT_EQ(clock.ActiveTimerCount(), 3);

    // Advance fires what falls due up to and including its end, so b's second tick at 100 still
    // belongs to this step.
    clock.Advance(100);
    const std::vector<std::pair<char, qint64>> expected = {{'a', 30}, {'o', 45}, {'b', 50},
                                                           {'a', 60}, {'a', 90}, {'b', 100}};
    EXPECT_EQ(fired, expected);
    EXPECT_FALSE(once->IsActive());
    EXPECT_EQ(clock.ActiveTimerCount(), 2);

    a->Stop();
    fired.clear();
    clock.Advance(50);
    EXPECT_EQ(fired, (std::vector<std::pair<char, qint64>>{{'b', 150}}));
}

TEST(Clock, CallbackMayStopRestartOrDestroyItsTimer)
{
    TTestClockVo clock(Start);
    int ticks = 0;
    auto self = CreateTimerVo();
    self->OnTimer = [&] {
        // Counting comes first, because the reset also destroys the function object that is
        // running, along with its captures.
        ++ticks;
        self.reset(); // destroys the running timer from inside its own tick
    };
    self->Start(10);
    auto restart = CreateTimerVo();
    int restarts = 0;
    restart->OnTimer = [&] {
        if (++restarts == 1)
            restart->Start(100); // the next tick is 100 ms after this one
    };
    restart->Start(10);
    // The restart at tick 10 moves the next due time to 110, so 105 is just short of it and five
    // more reach it.
    clock.Advance(105);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(restarts, 1);
    clock.Advance(5);
    EXPECT_EQ(restarts, 2);
}

// The timer is left without a clock when the inner block ends. It must then report itself
// inactive, ignore Start and still be destroyed without touching the old clock.
TEST(Clock, TimerOutlivingItsClockStaysSilent)
{
    std::unique_ptr<ITimerVo> timer;
    int ticks = 0;
    {
        TTestClockVo clock(Start);
        timer = CreateTimerVo();
        timer->OnTimer = [&] { ++ticks; };
        timer->Start(10);
    }
    EXPECT_FALSE(timer->IsActive());
    timer->Start(10);
    EXPECT_FALSE(timer->IsActive());
    timer.reset();
    EXPECT_EQ(ticks, 0);
}

// The first tick comes after 400 ms and the others 100 ms apart. After the pause the clock stands
// at 1750, so the new start ticks at 2150; the next would be at 2250, past the end at 2200.
TEST(Clock, AutoRepeatWaitsFirstThenRepeats)
{
    TTestClockVo clock(Start);
    TAutoRepeatTimerVo repeat;
    std::vector<qint64> ticks;
    repeat.OnTimer = [&] { ticks.push_back(clock.TickCount()); };
    repeat.Start();
    clock.Advance(399);
    EXPECT_TRUE(ticks.empty());
    clock.Advance(1);
    clock.Advance(350);
    EXPECT_EQ(ticks, (std::vector<qint64>{400, 500, 600, 700}));
    repeat.Stop();
    clock.Advance(1000);
    EXPECT_EQ(ticks.size(), 4u);
    EXPECT_FALSE(repeat.IsActive());

    // A new press waits the first delay again.
    ticks.clear();
    repeat.Start();
    clock.Advance(450);
    EXPECT_EQ(ticks, (std::vector<qint64>{2150}));
}

TEST(Clock, SystemTimerFiresFromTheEventLoopAndMayDeleteItself)
{
    auto timer = Clock().CreateTimer();
    int ticks = 0;
    timer->SetSingleShot(true);
    timer->OnTimer = [&] {
        ++ticks;
        timer.reset();
    };
    timer->Start(0);
    // Real time and the event loop drive this timer, so the wait processes events for up to five
    // seconds and ends at the first tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 5000));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer, nullptr);
    // Delivers deletions that are still pending, so that they don't wait for a later event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
