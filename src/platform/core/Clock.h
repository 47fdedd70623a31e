#pragma once
// The process clock and the timers built on it. Everything in the library that asks for the
// current time, a tick count or a timer goes through Clock(), so a test can install a
// TTestClockVo and step time and timer ticks with Advance(ms) instead of sleeping.
// Invariants: Clock() always returns a live clock (the system clock when nothing is installed);
// a timer belongs to the clock current when it was created and only that clock fires it; a timer
// callback may stop, restart or destroy its own timer.
#include "platform/core/DateTimeType.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

namespace vorlane {

//! A single-shot or repeating timer. OnTimer runs on the thread that owns the clock's event loop
//! (the user-interface thread).
class ITimerVo
{
public:
    virtual ~ITimerVo() = default;

    std::function<void()> OnTimer;

    //! (Re)starts the timer; the first tick comes intervalMs from now.
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    virtual void SetSingleShot(bool singleShot) = 0;
    virtual bool IsSingleShot() const = 0;
    virtual int Interval() const = 0;
};

class IClockVo
{
public:
    virtual ~IClockVo() = default;

    virtual TDateTime Now() const = 0;
    //! Milliseconds from a fixed but arbitrary start; never goes backwards.
    virtual qint64 TickCount() const = 0;
    virtual std::unique_ptr<ITimerVo> CreateTimer() = 0;

    TDateTime Today() const;
};

//! The current process clock.
IClockVo& Clock();
//! A new stopped timer of the current clock.
std::unique_ptr<ITimerVo> CreateTimerVo();

//! Wall clock from QDateTime, ticks from the monotonic clock, timers on QTimer.
class TSystemClockVo final : public IClockVo
{
public:
    TDateTime Now() const override;
    qint64 TickCount() const override;
    std::unique_ptr<ITimerVo> CreateTimer() override;
};

//! Installs a clock for its lifetime and restores the previous one afterwards.
class TClockOverrideVo
{
public:
    explicit TClockOverrideVo(IClockVo& clock);
    ~TClockOverrideVo();
    TClockOverrideVo(const TClockOverrideVo&) = delete;
    TClockOverrideVo& operator=(const TClockOverrideVo&) = delete;

private:
    IClockVo* FInstalled;
    IClockVo* FPrevious;
};

class TManualTimerVo;

//! A clock that stands still until stepped. It installs itself as the process clock for its
//! lifetime; its timers fire only inside Advance, in the order they fall due, with Now() and
//! TickCount() showing each timer's due time while its callback runs.
class TTestClockVo final : public IClockVo
{
public:
    explicit TTestClockVo(TDateTime start, qint64 tickCount = 0);
    ~TTestClockVo() override;
    TTestClockVo(const TTestClockVo&) = delete;
    TTestClockVo& operator=(const TTestClockVo&) = delete;

    TDateTime Now() const override;
    qint64 TickCount() const override;
    std::unique_ptr<ITimerVo> CreateTimer() override;

    //! Moves time forward by msecs, firing every timer that falls due on the way.
    void Advance(qint64 msecs);
    //! Sets the wall clock only: the tick count stays and no timer fires.
    void SetNow(TDateTime value);
    //! Active timers of this clock.
    int ActiveTimerCount() const;

private:
    friend class TManualTimerVo;
    void Detach(TManualTimerVo* timer);
    TManualTimerVo* NextDue(qint64 limit) const;

    qint64 FNowMs; // wall clock as milliseconds since 1899-12-30
    qint64 FTick;
    quint64 FStartSerial = 0;
    std::vector<TManualTimerVo*> FTimers;
    IClockVo* FPrevious;
};

//! Auto-repeat for spin and arrow buttons: the first tick after FirstDelay (400 ms), then one
//! every RepeatInterval (100 ms) until stopped.
class TAutoRepeatTimerVo
{
public:
    explicit TAutoRepeatTimerVo(int firstDelayMs = 400, int repeatIntervalMs = 100);
    ~TAutoRepeatTimerVo();

    std::function<void()> OnTimer;

    void Start();
    void Stop();
    bool IsActive() const;
    int FirstDelay() const { return FFirstDelay; }
    void SetFirstDelay(int msecs) { FFirstDelay = msecs; }
    int RepeatInterval() const { return FRepeatInterval; }
    void SetRepeatInterval(int msecs) { FRepeatInterval = msecs; }

private:
    void Tick();

    std::unique_ptr<ITimerVo> FTimer;
    int FFirstDelay;
    int FRepeatInterval;
    bool FRepeating = false;
};

} // namespace vorlane
