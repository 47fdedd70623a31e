// The system clock (QDateTime, monotonic ticks, QTimer) and the steppable test clock. A timer
// callback is always invoked through a copy of OnTimer, so the callback may destroy its timer.
#include "platform/core/Clock.h"

#include "platform/core/DateTimeUtils.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>

namespace vorlane {
namespace {

// Null stands for the system clock. Nothing here owns an installed clock; whoever installs one
// keeps the pointer it replaced and passes it back to Restore.
std::atomic<IClockVo*> GCurrentClock{nullptr};

// Built on the first call, so code that runs during static initialization can already ask for the
// time.
TSystemClockVo& SystemClock()
{
    static TSystemClockVo clock;
    return clock;
}

IClockVo* Install(IClockVo* clock)
{
    return GCurrentClock.exchange(clock);
}

void Restore(IClockVo* self, IClockVo* previous)
{
    // Only undo our own installation; an override nested inside keeps its place until it ends.
    GCurrentClock.compare_exchange_strong(self, previous);
}

// The reference points into the timer object, so a callback that assigns a new OnTimer would
// replace the function while it runs; the local copy outlives that. An empty OnTimer is skipped,
// since calling it would throw.
void Fire(const std::function<void()>& onTimer)
{
    if (onTimer) {
        const std::function<void()> callback = onTimer;
        callback();
    }
}

//! A timer on QTimer. Destroying it from inside its own tick defers the QTimer's deletion.
class TQtTimerVo final : public ITimerVo
{
public:
    TQtTimerVo() : FTimer(std::make_unique<QTimer>())
    {
        // The lambda shares ownership of the alive flag because this may already be deleted when
        // Fire returns; FFiring may be touched only while the flag is still true.
        QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this, alive = FAlive] {
            FFiring = true;
            Fire(OnTimer);
            if (*alive)
                FFiring = false;
        });
    }

    // During a tick the QTimer is still emitting timeout further up the stack, so it is released
    // to deleteLater instead of being deleted by FTimer. Stopping and disconnecting first ensures
    // that no later tick reaches the destroyed object.
    ~TQtTimerVo() override
    {
        *FAlive = false;
        FTimer->stop();
        FTimer->disconnect();
        if (FFiring)
            FTimer.release()->deleteLater();
    }

    void Start(int intervalMs) override { FTimer->start(qMax(0, intervalMs)); }
    void Stop() override { FTimer->stop(); }
    bool IsActive() const override { return FTimer->isActive(); }
    void SetSingleShot(bool singleShot) override { FTimer->setSingleShot(singleShot); }
    bool IsSingleShot() const override { return FTimer->isSingleShot(); }
    int Interval() const override { return FTimer->interval(); }

private:
    std::unique_ptr<QTimer> FTimer;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    bool FFiring = false;
};

} // namespace

//! A timer of a TTestClockVo: it has a due tick and fires only inside Advance.
class TManualTimerVo final : public ITimerVo
{
public:
    explicit TManualTimerVo(TTestClockVo* clock) : FClock(clock) { }
    ~TManualTimerVo() override
    {
        if (FClock)
            FClock->Detach(this);
    }

    // The due time is an absolute tick: Start(250) at tick 1000 gives 1250. A restart overwrites
    // it and takes a new serial, so the timer queues behind others due at the same tick. Once the
    // clock is gone only the interval is stored and the timer stays inactive.
    void Start(int intervalMs) override
    {
        FInterval = qMax(0, intervalMs);
        if (!FClock)
            return;
        FActive = true;
        FDue = FClock->FTick + FInterval;
        FSerial = FClock->FStartSerial++;
    }
    void Stop() override { FActive = false; }
    bool IsActive() const override { return FActive; }
    void SetSingleShot(bool singleShot) override { FSingleShot = singleShot; }
    bool IsSingleShot() const override { return FSingleShot; }
    int Interval() const override { return FInterval; }

private:
    friend class TTestClockVo;

    // Not owned; null once the clock has been destroyed.
    TTestClockVo* FClock;
    qint64 FDue = 0;
    quint64 FSerial = 0;
    int FInterval = 0;
    bool FActive = false;
    bool FSingleShot = false;
};

// ---- IClockVo ---------------------------------------------------------------------------------

TDateTime IClockVo::Today() const
{
    return DateOf(Now());
}

IClockVo& Clock()
{
    IClockVo* clock = GCurrentClock.load();
    return clock ? *clock : SystemClock();
}

std::unique_ptr<ITimerVo> CreateTimerVo()
{
    return Clock().CreateTimer();
}

// ---- TSystemClockVo ---------------------------------------------------------------------------

TDateTime TSystemClockVo::Now() const
{
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

// Counts from the first call, not from process start, so the first result is about zero. The
// static is initialized once and shared by all system clock instances.
qint64 TSystemClockVo::TickCount() const
{
    static const QElapsedTimer start = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return start.elapsed();
}

std::unique_ptr<ITimerVo> TSystemClockVo::CreateTimer()
{
    return std::make_unique<TQtTimerVo>();
}

// ---- TClockOverrideVo -------------------------------------------------------------------------

TClockOverrideVo::TClockOverrideVo(IClockVo& clock) : FInstalled(&clock), FPrevious(Install(&clock)) { }

TClockOverrideVo::~TClockOverrideVo()
{
    Restore(FInstalled, FPrevious);
}

// ---- TTestClockVo -----------------------------------------------------------------------------

TTestClockVo::TTestClockVo(TDateTime start, qint64 tickCount)
    : FNowMs(DateTimeToMilliseconds(start)), FTick(tickCount), FPrevious(Install(this))
{
}

// Callers own the timers and may keep them longer than the clock. Clearing FClock stops their
// destructors from calling Detach on a dead clock and turns a later Start into a no-op.
TTestClockVo::~TTestClockVo()
{
    for (TManualTimerVo* timer : FTimers) {
        timer->FClock = nullptr;
        timer->FActive = false;
    }
    Restore(this, FPrevious);
}

TDateTime TTestClockVo::Now() const
{
    return MillisecondsToDateTime(FNowMs);
}
qint64 TTestClockVo::TickCount() const
{
    return FTick;
}

std::unique_ptr<ITimerVo> TTestClockVo::CreateTimer()
{
    // The caller gets ownership; FTimers keeps a plain pointer that the timer's destructor removes
    // through Detach.
    auto timer = std::make_unique<TManualTimerVo>(this);
    FTimers.push_back(timer.get());
    return timer;
}

// Steps from one due time to the next. With a repeating 100 ms timer started at tick 0,
// Advance(250) fires at 100 and 200, then stops at 250 with the next tick due at 300. NextDue
// searches afresh on each pass because a callback may start, stop or destroy timers. A negative
// msecs counts as 0, which still fires timers already due.
void TTestClockVo::Advance(qint64 msecs)
{
    const qint64 target = FTick + qMax<qint64>(0, msecs);
    while (TManualTimerVo* timer = NextDue(target)) {
        // Must come before FTick changes, as it adds the distance from the old tick to the wall
        // clock.
        FNowMs += timer->FDue - FTick;
        FTick = timer->FDue;
        if (timer->FSingleShot) {
            timer->FActive = false;
        } else {
            // A zero interval still moves on, so one Advance cannot loop forever.
            timer->FDue += qMax(1, timer->FInterval);
            timer->FSerial = FStartSerial++;
        }
        // Comes last in the pass: the callback may destroy the timer, and rescheduling after it
        // would also undo a Stop or Start made inside.
        Fire(timer->OnTimer);
    }
    FNowMs += target - FTick;
    FTick = target;
}

void TTestClockVo::SetNow(TDateTime value)
{
    FNowMs = DateTimeToMilliseconds(value);
}

int TTestClockVo::ActiveTimerCount() const
{
    return int(std::count_if(FTimers.begin(), FTimers.end(), [](const TManualTimerVo* t) { return t->FActive; }));
}

void TTestClockVo::Detach(TManualTimerVo* timer)
{
    FTimers.erase(std::remove(FTimers.begin(), FTimers.end(), timer), FTimers.end());
}

// Picks the earliest due time, limit included, and on a tie the lowest serial, meaning the timer
// started or rescheduled first. Null ends the loop in Advance.
TManualTimerVo* TTestClockVo::NextDue(qint64 limit) const
{
    TManualTimerVo* best = nullptr;
    for (TManualTimerVo* t : FTimers) {
        if (!t->FActive || t->FDue > limit)
            continue;
        if (!best || t->FDue < best->FDue || (t->FDue == best->FDue && t->FSerial < best->FSerial))
            best = t;
    }
    return best;
}

// ---- TAutoRepeatTimerVo -----------------------------------------------------------------------

TAutoRepeatTimerVo::TAutoRepeatTimerVo(int firstDelayMs, int repeatIntervalMs)
    : FTimer(CreateTimerVo()), FFirstDelay(firstDelayMs), FRepeatInterval(repeatIntervalMs)
{
    FTimer->OnTimer = [this] { Tick(); };
}

TAutoRepeatTimerVo::~TAutoRepeatTimerVo() = default;

// Also restarts a running repeat, which then waits the full first delay again.
void TAutoRepeatTimerVo::Start()
{
    FRepeating = false;
    FTimer->SetSingleShot(false);
    FTimer->Start(FFirstDelay);
}

void TAutoRepeatTimerVo::Stop()
{
    FTimer->Stop();
    FRepeating = false;
}

bool TAutoRepeatTimerVo::IsActive() const
{
    return FTimer->IsActive();
}

// The first tick restarts the timer with the shorter interval; later ticks come from the timer
// repeating by itself. With 400 and 100 the ticks fall at 400, 500 and 600. FRepeatInterval is
// read only here, so changing it during a repeat has no effect until the next Start. Fire stays
// last because OnTimer may stop or destroy this object.
void TAutoRepeatTimerVo::Tick()
{
    if (!FRepeating) {
        FRepeating = true;
        FTimer->Start(FRepeatInterval);
    }
    Fire(OnTimer);
}

} // namespace vorlane
