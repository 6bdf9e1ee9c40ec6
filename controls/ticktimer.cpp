#include "controls/ticktimer.h"

#include <QTimer>

#include <utility>

namespace halvane {

namespace {

// The program's timer: a precise QTimer. QTimer itself restarts a running timer whose interval is
// set, and a 0 ms timer ticks on every pass of the event loop. A negative interval never ticks.
class QtTickTimer final : public TickTimer {
public:
    QtTickTimer()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(false);
        connect(&timer_, &QTimer::timeout, this, &TickTimer::tick);
    }

    void setInterval(int ms) override
    {
        interval_ = ms;
        if (ms < 0) {
            timer_.stop();
            return;
        }
        // QTimer::setInterval on an active timer stops it and starts it again.
        timer_.setInterval(ms);
    }
    int interval() const override { return interval_; }
    void start() override
    {
        if (interval_ < 0)
            return;
        timer_.start(interval_);
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    int interval_ = 0;
};

TimerFactory &installedFactory()
{
    static TimerFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<TickTimer> makeTimer()
{
    const TimerFactory &f = installedFactory();
    if (f) {
        if (auto t = f())
            return t;
    }
    return std::make_unique<QtTickTimer>();
}

TimerFactory setTimerFactory(TimerFactory factory)
{
    return std::exchange(installedFactory(), std::move(factory));
}

} // namespace halvane
