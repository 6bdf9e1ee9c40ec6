// The window walk of the monitor's windows (the monitor with its panels, the dialler, the colour
// legend, the statistics window with its chart) and the SMS window, at the platform's default font
// (see support/windowwalk.h).
#include "link/consolecore.h"
#include "mainwindow/ui/frmprigroups.h"
#include "monitor/dtmf.h"
#include "monitor/monitorform.h"
#include "monitor/ui/dialler.h"
#include "monitor/ui/frmcolors.h"
#include "monitor/ui/frmsimstatus.h"
#include "monitor/ui/frmstatics.h"
#include "model/gatewaydata.h"
#include "records/callrecords.h"
#include "records/ui/frmsms.h"
#include "support/faketransport.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/temphome.h"
#include "support/windowrig.h"
#include "support/windowwalk.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

class TestMonitorWalk : public QObject {
    Q_OBJECT

private slots:
    void init() { GatewayData = GatewayRecord{}; }

    void monitorWindow()
    {
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        FrmSimStatus *monitor = w.monitorWindow();
        QVERIFY(monitor);
        QVERIFY_WALK(*monitor, QStringLiteral("monitor"));
        FrmColors legend(w.monitor());
        QVERIFY_WALK(legend, QStringLiteral("colour-legend"));
    }

    void statisticsWindowAndDialler()
    {
        ProgramState state;
        TempHome home;
        ManualTimerFactory timers;
        FakeTransports fakes;
        ConsoleCore core(fakes.factory());
        SilentTonePlayer player;
        zDial dialler(core, nullptr, &player);
        QVERIFY_WALK(dialler, QStringLiteral("dialler"));
        FrmStatics statics(core);
        QVERIFY_WALK(statics, QStringLiteral("statistics"));
    }

    void smsWindow()
    {
        TempHome home;
        ManualTimerFactory timers;
        ConsoleCore core;
        CallRecords records(core);
        FrmSMS w(records.sms(), 7);
        QVERIFY_WALK(w, QStringLiteral("sms"));
    }
};

QTEST_MAIN(TestMonitorWalk)
#include "tst_monitorwalk.moc"
