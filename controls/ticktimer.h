// Timers behind the queue pacing. Every progress control and link timer is a TickTimer, made by
// makeTimer(). The program uses QTimer; tests install a factory of manual timers and fire ticks
// themselves, so no test waits for a real interval.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace halvane {

class TickTimer : public QObject {
    Q_OBJECT
public:
    ~TickTimer() override = default;

    // Setting the interval of a running timer restarts its countdown.
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    // Every tick. A receiver may stop, restart, re-time or destroy this timer.
    void tick();
};

using TimerFactory = std::function<std::unique_ptr<TickTimer>()>;

// A new stopped timer from the installed factory (QTimer-based unless a test installed another).
std::unique_ptr<TickTimer> makeTimer();

// Installs a factory (an empty one restores the QTimer-based default). Returns the previous one.
TimerFactory setTimerFactory(TimerFactory factory);

} // namespace halvane
