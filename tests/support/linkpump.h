// Helpers for end-to-end tests over real transports with manual timers: real bytes arrive through
// the event loop while the test runs the ticks a real timer would run at once.
//
//     ManualTimerFactory timers;
//     ...
//     QVERIFY(pumpUntil(timers, [&] { return core.objSpool.isConnected(); }));
#pragma once

#include <functional>

namespace halvane::test {

class ManualTimerFactory;

// Fires, round after round, every active timer whose period is 2 ms or less (an answered item, the
// rest of a finished wait) until none is left.
void fireDueNow(ManualTimerFactory &timers);

// Spins the event loop for at most ms, firing the timers that are due at once on every pass, until
// done() holds. Returns done()'s last answer.
bool pumpUntil(ManualTimerFactory &timers, const std::function<bool()> &done, int ms = 5000);

} // namespace halvane::test
