// The guards a pacing step of a queue walker holds.
//
// PacingHold stops a pacing timer while a box is open (a modal box spins a nested event loop, so
// ticks could otherwise pile up behind it). resume() starts it again when it was running before
// the box, nobody started it meanwhile and the link is still up (a link lost during the box has
// ended the run; its own handling cleans up).
//
// StepGuard sets a flag for the life of a step, so a tick that reaches the handler while the step
// is open does nothing.
//
//     StepGuard guard(inStep_);
//     PacingHold hold(core, bar.timer(3));
//     const auto answer = prompts().message(...);
//     if (answer == Prompt::Yes) hold.resume();
#pragma once

namespace halvane {

class ConsoleCore;
class TickTimer;

class PacingHold {
public:
    PacingHold(ConsoleCore &core, TickTimer &timer);
    PacingHold(const PacingHold &) = delete;
    PacingHold &operator=(const PacingHold &) = delete;
    void resume();

private:
    ConsoleCore &core_;
    TickTimer &timer_;
    bool wasActive_;
};

class StepGuard {
public:
    explicit StepGuard(bool &flag) : flag_(flag) { flag_ = true; }
    ~StepGuard() { flag_ = false; }
    StepGuard(const StepGuard &) = delete;
    StepGuard &operator=(const StepGuard &) = delete;

private:
    bool &flag_;
};

} // namespace halvane
