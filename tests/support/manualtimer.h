// Manual timers for tests: no tick ever comes by itself.
//
// While a ManualTimerFactory lives, makeTimer() hands out ManualTimers, and the factory keeps every
// timer it made in creation order. A test either fires one timer itself, or runs a small virtual
// clock with advance():
//
//     ManualTimerFactory timers;
//     StatusProgress bar;                       // its timers are ManualTimers now
//     bar.StartProgress("write", 3, 3);
//     ManualTimer::of(bar.timer(3)).fire();     // one tick, at once
//     timers.advance(3000);                     // or: 3000 ms of virtual time
//
// fire() ticks only an active timer, as a real timer would, and restarts its countdown first.
// advance(ms) fires active timers in the order they fall due (ties in creation order); a timer
// that is started, restarted or given a new interval during a tick counts down afresh from the
// virtual time of that tick.
#pragma once

#include "controls/ticktimer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace halvane::test {

struct ManualClock;

class ManualTimer final : public TickTimer {
public:
    explicit ManualTimer(std::shared_ptr<ManualClock> clock = {});
    ~ManualTimer() override;

    void setInterval(int ms) override;
    int interval() const override { return interval_; }
    void start() override;
    void stop() override;
    bool isActive() const override { return active_; }

    // One tick now, when the timer is active (an inactive timer ignores it). Returns whether the
    // tick ran.
    bool fire();
    // Ticks run so far (by fire() or advance()).
    int fireCount() const { return fires_; }
    // Virtual time at which the next tick falls due (meaningful while active).
    std::int64_t dueAt() const { return due_; }
    // Position in its factory's list (-1 for a timer made without a factory).
    int serial() const { return serial_; }

    // The ManualTimer behind a control's timer accessor. Fails the running test (and throws
    // std::bad_cast) when the control was made without a ManualTimerFactory in force.
    static ManualTimer &of(TickTimer &t);

private:
    friend class ManualTimerFactory;
    std::int64_t now() const;

    std::shared_ptr<ManualClock> clock_;
    int interval_ = 0;
    bool active_ = false;
    std::int64_t due_ = 0;
    int fires_ = 0;
    int serial_ = -1;
};

class ManualTimerFactory {
public:
    ManualTimerFactory();
    ~ManualTimerFactory();
    ManualTimerFactory(const ManualTimerFactory &) = delete;
    ManualTimerFactory &operator=(const ManualTimerFactory &) = delete;

    // Every timer made while this factory was in force, in creation order; a destroyed timer
    // leaves a null entry, so positions stay stable.
    const std::vector<ManualTimer *> &timers() const;
    std::size_t count() const { return timers().size(); }
    // The i-th timer made (null once destroyed or when out of range).
    ManualTimer *timer(std::size_t i) const;
    // The timers that are active right now, in creation order.
    std::vector<ManualTimer *> activeTimers() const;

    // Virtual milliseconds since the factory was made.
    std::int64_t now() const;
    // Runs the virtual clock forward by ms, firing every tick that falls due on the way.
    // Returns the number of ticks fired. A timer that keeps ticking at 0 ms without the clock
    // moving (more than maxTicksAtOneInstant ticks at one instant) fails the test.
    int advance(std::int64_t ms, int maxTicksAtOneInstant = 100000);
    // Fires ticks in due order until no timer is active or maxMs of virtual time has passed.
    // Returns the number of ticks fired.
    int runUntilIdle(std::int64_t maxMs = 3600 * 1000);

private:
    // Fires the active timer that falls due first, if it falls due by limit.
    bool fireNext(std::int64_t limit, int &ticksAtInstant, int maxTicksAtOneInstant);

    std::shared_ptr<ManualClock> clock_;
    TimerFactory previous_;
};

} // namespace halvane::test
