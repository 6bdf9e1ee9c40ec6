// ProgramState: the console's program-wide records back to their start-up state, when the guard is
// made and again when it goes. Every test that touches them holds one, declared before the
// console it builds (so the reset on leaving runs after that console is gone):
//
//     struct Rig {
//         ProgramState state;              // first
//         ManualTimerFactory timers;
//         ConsoleCore core;
//     };
//
// Reset are: the queues and the reply flags, GatewayData (its reset handlers run), both group
// lists, the gateway's file names, the call-record and debug-font settings, the SMS reference and
// the history store and the settings kept for files that could not be opened.
#pragma once

namespace halvane::test {

class ProgramState {
public:
    ProgramState() { reset(); }
    ~ProgramState() { reset(); }
    ProgramState(const ProgramState &) = delete;
    ProgramState &operator=(const ProgramState &) = delete;

    static void reset();
};

} // namespace halvane::test
