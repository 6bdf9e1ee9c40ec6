/*
 * Runs timers on a virtual clock that moves only when a test asks. The factory and its timers
 * share one ManualClock, which holds the time and a list of raw timer pointers; each timer enters
 * itself on construction and blanks its slot on destruction. advance() and runUntilIdle() both
 * loop over fireNext(), which picks the earliest due timer, moves the clock to it and fires it, so
 * handlers see the time of their own tick.
 */
#include "manualtimer.h"

#include <QTest>

#include <typeinfo>

namespace halvane::test {

struct ManualClock {
    std::int64_t now = 0;
    std::vector<ManualTimer *> timers;
};

ManualTimer::ManualTimer(std::shared_ptr<ManualClock> clock) : clock_(std::move(clock))
{
    if (clock_) {
        serial_ = static_cast<int>(clock_->timers.size());
        clock_->timers.push_back(this);
    }
}

ManualTimer::~ManualTimer()
{
    // The slot is blanked, not erased: erasing would shift later timers, and their serial_ would
    // then point at the wrong slot.
    if (clock_ && serial_ >= 0 && static_cast<std::size_t>(serial_) < clock_->timers.size())
        clock_->timers[static_cast<std::size_t>(serial_)] = nullptr;
}

std::int64_t ManualTimer::now() const { return clock_ ? clock_->now : 0; }

void ManualTimer::setInterval(int ms)
{
    interval_ = ms;
    if (ms < 0)
        active_ = false; // a negative interval never ticks
    else if (active_)
        due_ = now() + ms; // the countdown restarts
}

void ManualTimer::start()
{
    if (interval_ < 0)
        return;
    active_ = true;
    due_ = now() + interval_;
}

void ManualTimer::stop() { active_ = false; }

bool ManualTimer::fire()
{
    if (!active_)
        return false;
    // Like a real periodic timer: the next countdown begins as this tick is delivered; the
    // handler may stop or re-time the timer after that.
    due_ = now() + interval_;
    ++fires_;
    emit tick(); // nothing of this object is touched after the tick (a receiver may destroy it)
    return true;
}

ManualTimer &ManualTimer::of(TickTimer &t)
{
    auto *m = dynamic_cast<ManualTimer *>(&t);
    if (!m) {
        // qFail() only records the failure and returns, so the throw is needed to leave a function
        // that has no timer to give back.
        QTest::qFail("not a ManualTimer: make the control while a ManualTimerFactory is in force",
                     __FILE__, __LINE__);
        throw std::bad_cast();
    }
    return *m;
}

ManualTimerFactory::ManualTimerFactory() : clock_(std::make_shared<ManualClock>())
{
    // The function captures the shared clock, not the factory, so timers can outlive the factory
    // and still use a live clock.
    std::shared_ptr<ManualClock> clock = clock_;
    previous_ = setTimerFactory([clock]() -> std::unique_ptr<TickTimer> {
        return std::make_unique<ManualTimer>(clock);
    });
}

// Puts back the timer factory found at construction, so nested factories must be destroyed in
// reverse order.
ManualTimerFactory::~ManualTimerFactory() { setTimerFactory(std::move(previous_)); }

const std::vector<ManualTimer *> &ManualTimerFactory::timers() const { return clock_->timers; }

ManualTimer *ManualTimerFactory::timer(std::size_t i) const
{
    return i < clock_->timers.size() ? clock_->timers[i] : nullptr;
}

std::vector<ManualTimer *> ManualTimerFactory::activeTimers() const
{
    std::vector<ManualTimer *> out;
    for (ManualTimer *t : clock_->timers)
        if (t && t->isActive())
            out.push_back(t);
    return out;
}

std::int64_t ManualTimerFactory::now() const { return clock_->now; }

bool ManualTimerFactory::fireNext(std::int64_t limit, int &ticksAtInstant, int maxTicksAtOneInstant)
{
    ManualTimer *next = nullptr;
    for (ManualTimer *t : clock_->timers) {
        // Strictly earlier wins, so equal due times keep creation order.
        if (t && t->active_ && t->due_ <= limit && (!next || t->due_ < next->due_))
            next = t;
    }
    if (!next)
        return false;
    // A timer due at or before the present leaves the clock alone, so time never runs backwards
    // and the count of ticks at this instant goes on.
    if (next->due_ > clock_->now) {
        clock_->now = next->due_;
        ticksAtInstant = 0;
    }
    if (++ticksAtInstant > maxTicksAtOneInstant) {
        QTest::qFail(qPrintable(QStringLiteral("a timer keeps ticking at virtual time %1 ms without "
                                               "the clock moving (0 ms interval never stopped)")
                                    .arg(clock_->now)),
                     __FILE__, __LINE__);
        return false;
    }
    next->fire();
    return true;
}

int ManualTimerFactory::advance(std::int64_t ms, int maxTicksAtOneInstant)
{
    // A negative ms counts as zero, which still fires timers already due.
    const std::int64_t target = clock_->now + (ms > 0 ? ms : 0);
    int fired = 0;
    int atInstant = 0;
    while (fireNext(target, atInstant, maxTicksAtOneInstant))
        ++fired;
    // Time left after the last tick is spent too. With a 10 ms timer started at 0, advance(25)
    // ticks at 10 and 20 and ends at 25, so the next tick is 5 ms away.
    clock_->now = target;
    return fired;
}

int ManualTimerFactory::runUntilIdle(std::int64_t maxMs)
{
    const std::int64_t limit = clock_->now + maxMs;
    int fired = 0;
    int atInstant = 0;
    // Unlike advance(), the clock stays at the last tick instead of moving on to the limit.
    while (fireNext(limit, atInstant, 100000))
        ++fired;
    return fired;
}

} // namespace halvane::test
