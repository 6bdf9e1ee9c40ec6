// FakeLinkConsole: a console whose link runs over fake transports, on manual timers, in a private
// home folder, with the program-wide records reset while it lives. Test rigs derive from it and
// add the parts they test (declared after it, so they go before the console does).
//
//     struct Rig : FakeLinkConsole {
//         ScriptedPrompt prompt;
//         FileLoadForm form{core};
//     };
//     Rig rig;
//     rig.netUp();                                  // the link is up as a TCP client
//     rig.reply(QStringLiteral("A_CLK05,02,07,3,14,05"));
//     QCOMPARE(rig.sentLines(), QStringList{"R_CLK"});
#pragma once

#include "link/consolecore.h"
#include "support/faketransport.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/temphome.h"

#include <QStringList>

namespace halvane::test {

struct FakeLinkConsole {
    ProgramState state;
    TempHome home;
    ManualTimerFactory timers;
    FakeTransports fakes;
    ConsoleCore core{fakes.factory()};

    // The link up as a TCP client of host, port 4001, with nothing sent yet; returns the client.
    FakeTransport *netUp(const QString &host = QStringLiteral("10.0.0.1"));
    // What the console wrote to the TCP client, cut at each CR (what follows the last CR left out).
    QStringList sentLines() const;
    // A line from the gateway, CR added, as one receive event of the TCP client.
    void reply(const QString &line) const;
};

} // namespace halvane::test
