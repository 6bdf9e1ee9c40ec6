/*
 * Combines a real event loop with manual timers by firing the short ones each time the wait checks
 * its condition.
 */
#include "support/linkpump.h"

#include "support/manualtimer.h"

#include <QTest>

namespace halvane::test {

void fireDueNow(ManualTimerFactory &timers)
{
    // The cap ends the loop even when a periodic timer of 0 to 2 ms never stops itself.
    for (int round = 0; round < 1000; ++round) {
        bool fired = false;
        for (ManualTimer *t : timers.activeTimers()) {
            if (t->interval() <= 2)
                fired = t->fire() || fired;
        }
        if (!fired)
            return;
    }
}

bool pumpUntil(ManualTimerFactory &timers, const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(
        [&] {
            fireDueNow(timers);
            return done();
        },
        ms);
}

} // namespace halvane::test
