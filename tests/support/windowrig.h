// WindowRig: the main window as the program starts it, in a private home folder, on manual
// timers, with scripted boxes. Its link runs over fake transports (the window's own connection
// dialog) or over the real ones (a scripted connection dialog), for tests against the fake
// gateway over loopback TCP.
//
//     WindowRig rig;
//     rig.dialog.always(netChoice(QStringLiteral("127.0.0.1"), gw.port(), kPass));
//     rig.openOnRealLink();
//     QVERIFY2(rig.logIn(), qPrintable(gw.failure()));
//     rig.clickNode(rig.portsTree(), QStringLiteral("MOD11"));
#pragma once

#include "link/connectionchoice.h"
#include "support/faketransport.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"
#include "support/temphome.h"

#include <functional>
#include <memory>

namespace halvane {
class ConsoleCore;
class FrmPRIGroups;
class GroupTreeView;
} // namespace halvane

namespace halvane::test {

class FakeGateway;

struct WindowRig {
    ProgramState state;
    TempHome home;
    ManualTimerFactory timers;
    ScriptedPrompt prompt;
    ScriptedDialog dialog;
    FakeTransports fakes;
    std::unique_ptr<FrmPRIGroups> window;

    WindowRig();
    // Closes the window (see close()).
    ~WindowRig();
    WindowRig(const WindowRig &) = delete;
    WindowRig &operator=(const WindowRig &) = delete;

    // Makes the window on the fake transports, with its own connection dialog.
    FrmPRIGroups &openOnFakeLink();
    // Makes the window on the real transports; `dialog` answers its connection dialog.
    FrmPRIGroups &openOnRealLink();
    // A link on the real transports is taken down as the operator's Disconnect would; the
    // window goes.
    void close();

    FrmPRIGroups &w() { return *window; }
    ConsoleCore &core();
    // The ports tree of page 0.
    GroupTreeView &portsTree();

    // The status bar's wait and write timers and the loading bar's timer.
    ManualTimer &waitTimer();
    ManualTimer &writeTimer();
    ManualTimer &loadingTimer();
    // Spins the event loop, firing the timers due at once, until done() holds.
    bool pumpUntil(const std::function<bool()> &done);

    // The operator presses Connect; the link comes up and the login runs to its end.
    bool logIn();
    // The loading bar runs out its item; at its end the page shows what was read.
    void finishRead();
    // Opened on the real transports and shown, logged in (the gateway's script run out), and
    // Port 1 (the first node) read and shown.
    bool openAndReadFirstPort(const FakeGateway &gw);
    // A mouse click on a node of a tree as the operator makes it.
    void clickNode(GroupTreeView &view, const QString &key);
    // With HALVANE_SHOTS_DIR set, a picture of the window is kept there.
    void saveShot(const QString &name);

private:
    bool realLink_ = false;
};

} // namespace halvane::test
