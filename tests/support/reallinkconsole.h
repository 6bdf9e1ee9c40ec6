// RealLinkConsole: a console on the real transports, on manual timers, in a private home folder,
// whose main window is a recorder (RecordingMainView or a test's own kind of it) and whose
// connection procedure runs behind a scripted connection dialog: for tests of the link against
// the fake gateway over loopback TCP. The link is taken down as it goes (see close()).
//
//     RealLinkConsole<> c;
//     c.dialog.always(netChoice(QStringLiteral("127.0.0.1"), gw.port(), kPass));
//     c.conn.ConnectChange();
//     QVERIFY(c.finishWait());
//     QVERIFY(c.pumpUntil([&] { return gw.isDone() && !c.writeTimer().isActive(); }));
#pragma once

#include "link/connection.h"
#include "link/consolecore.h"
#include "support/linkpump.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/recordingviews.h"
#include "support/temphome.h"

#include <functional>

namespace halvane::test {

template <class View = RecordingMainView>
struct RealLinkConsole {
    ProgramState state;
    TempHome home;
    ManualTimerFactory timers;
    ConsoleCore core; // the real transports
    CallLog log;
    View view{log};
    ScriptedDialog dialog;
    Connection conn{core, dialog};

    RealLinkConsole()
    {
        core.setMainView(&view);
        view.connection = &conn;
        conn.InitTimers();
    }
    ~RealLinkConsole() { close(); }
    RealLinkConsole(const RealLinkConsole &) = delete;
    RealLinkConsole &operator=(const RealLinkConsole &) = delete;

    // The link taken down and the recorder let go; once (a rig whose own parts must go after it
    // calls it from its destructor).
    void close()
    {
        if (closed_)
            return;
        closed_ = true;
        conn.ConnectChange(QStringLiteral("disconnect"), false);
        core.setMainView(nullptr);
    }

    // The status bar's wait and write timers and the loading bar's timer.
    ManualTimer &waitTimer() { return ManualTimer::of(core.ucProgress.timer(0)); }
    ManualTimer &writeTimer() { return ManualTimer::of(core.ucProgress.timer(3)); }
    ManualTimer &loadingTimer() { return ManualTimer::of(core.prgLoading.timer(3)); }

    // Spins the event loop, firing the timers due at once (an answered item, the rest of a
    // finished wait) as a real timer would, until done() holds.
    bool pumpUntil(const std::function<bool()> &done, int ms = 5000) { return test::pumpUntil(timers, done, ms); }

    // The link is up: the first tick of the wait finds it so, the login follows.
    bool finishWait()
    {
        if (!pumpUntil([this] { return core.objSpool.isConnected(); }))
            return false;
        waitTimer().fire();
        return pumpUntil([this] { return !waitTimer().isActive(); });
    }

private:
    bool closed_ = false;
};

} // namespace halvane::test
