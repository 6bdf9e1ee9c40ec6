// The monitor window over a MonitorRig, shown, its dialler's tones silent; active() makes it the
// active window (for keys that go through shortcuts and for the focus).
//
//     MonitorRig rig;
//     MonitorWindowRig mon(rig);
//     QVERIFY(mon.active());
//     mon.w.grid()->setFocus();
#pragma once

#include "monitor/dtmf.h"
#include "monitor/monitorform.h"
#include "monitor/ui/frmsimstatus.h"
#include "monitorrig.h"

#include <QtTest>

namespace halvane::test {

struct MonitorWindowRig {
    SilentTonePlayer player;
    FrmSimStatus w;

    explicit MonitorWindowRig(MonitorRig &rig) : w(rig.form, nullptr, &player)
    {
        rig.form.show();
        (void)QTest::qWaitForWindowExposed(&w);
    }

    bool active()
    {
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
};

} // namespace halvane::test
