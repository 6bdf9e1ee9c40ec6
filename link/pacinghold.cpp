/*
 * Stops the timer on construction and leaves it stopped unless resume() is called.
 */
#include "link/pacinghold.h"

#include "link/consolecore.h"
#include "controls/ticktimer.h"

namespace halvane {

PacingHold::PacingHold(ConsoleCore &core, TickTimer &timer)
    : core_(core), timer_(timer), wasActive_(timer.isActive())
{
    // Must follow the initializer that saves the running state.
    timer_.stop();
}

void PacingHold::resume()
{
    if (wasActive_ && !timer_.isActive() && core_.objSpool.isConnected())
        timer_.start();
}

} // namespace halvane
