// A console with the monitor's logic (loaded, hidden, as at start-up) as its monitor, fake transports, manual timers and a private
// home folder, for the monitor's tests. Lines go through the real reply parser; what the console
// sends is read back from the fake link.
//
//     MonitorRig rig;
//     rig.connect();                                  // the link is up (a fake TCP client)
//     rig.feed("I_ALR111,4,00012:30");                // as received from the gateway
//     QCOMPARE(rig.form.model().cell(1).msg, "MS CONNECTED");
//     QCOMPARE(rig.sent(), QStringList{"R_STS11"});
#pragma once

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "monitor/monitorform.h"
#include "support/fakelinkconsole.h"

#include <QStringList>

namespace halvane::test {

struct MonitorRig : FakeLinkConsole {
    MonitorForm form{core};

    MonitorRig()
    {
        core.setMonitor(&form);
        core.vars.g_Receiving = kTrue;
        form.setRightsEnabled(true);
        // As at start-up: the window is loaded, hidden.
        form.loadHidden();
    }
    ~MonitorRig() { core.setMonitor(nullptr); }

    // One received line through the parser.
    void feed(const QString &line) { core.objSpool.AnalyzeCmd(line, false); }
    void feed(const QStringList &lines)
    {
        for (const QString &l : lines)
            feed(l);
    }

    // The link up as a TCP client (the writes go to the fake).
    void connect() { netUp(); }

    // Every line the console sent since the last call (without CR).
    QStringList sent()
    {
        if (!fakes.client())
            return {};
        QStringList lines = QString::fromLatin1(fakes.client()->written()).split(u'\r', Qt::SkipEmptyParts);
        fakes.client()->clearWritten();
        return lines;
    }
};

} // namespace halvane::test
