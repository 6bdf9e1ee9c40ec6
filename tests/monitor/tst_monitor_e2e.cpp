// The monitor window with the parts it hosts, end to end (offscreen, a fake TCP link, manual
// timers): the port menu opens the dialler on its port, a dial sends its "C_TGN" line and the
// gateway's "A_TGN" ends it; the chart's "Get Data" reads the SIM settings through the panel's
// batch and the chart is drawn again at its end; the port menu's "SMS..." and a cell's new-message
// picture open one SMS window per port.
#include "controls/ui/chameleonbutton.h"
#include "link/cmdqueue.h"
#include "model/gatewaydata.h"
#include "monitor/dialler.h"
#include "monitor/dtmf.h"
#include "monitor/statistics.h"
#include "monitor/timetablechart.h"
#include "monitor/ui/dialler.h"
#include "monitor/ui/frmsimstatus.h"
#include "monitor/ui/portgridview.h"
#include "monitor/ui/timetablechart.h"
#include "monitorrig.h"
#include "records/callrecords.h"
#include "records/smscenter.h"
#include "records/ui/frmsms.h"
#include "support/linkpump.h"
#include "support/scriptedprompt.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// A SIM's settings as the gateway reports them: interval 0 from 08:30 to 17:45, Monday to Friday.
const QString kSimFields =
    QStringLiteral("0123,1234,100,1,60,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207");

// The monitor rig with its window shown, tones going nowhere, and the call records (the SMS side).
struct WindowRig : MonitorRig {
    SilentTonePlayer player;
    CallRecords records{core};
    FrmSimStatus window{form, nullptr, &player};

    WindowRig()
    {
        CDRDbPath = home.filePath(QStringLiteral("Data/CDRGW.db"));
        window.setSmsCenter(&records.sms());
        connect();
        sent();
        form.show();
    }

    // A line from the gateway, through the link's framing.
    void receive(const QString &line) { fakes.client()->deliver(line.toLatin1() + '\r'); }

    // The item of the port menu of cell n with this caption, triggered (it acts once the event
    // loop runs).
    void triggerMenuItem(int n, const QString &caption)
    {
        QMenu *menu = window.buildPortMenu(n);
        for (QAction *a : menu->actions()) {
            if (a->text() == caption) {
                a->trigger();
                QCoreApplication::processEvents();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no menu item ") + caption));
    }
};

} // namespace

class TestMonitorE2e : public QObject {
    Q_OBJECT

private slots:
    // The port menu shows the dialler on its port; a dial goes out as "C_TGN" and the gateway's
    // "A_TGN" ends it: no finish, no box, and the rest of the text never goes.
    void dialFromThePortMenu()
    {
        WindowRig rig;
        ScriptedPrompt prompt;
        zDial *dialler = rig.window.diallerWidget();
        QVERIFY(dialler);
        QVERIFY(!dialler->isVisible());

        rig.triggerMenuItem(5, QStringLiteral("DTMF Dialer"));
        QVERIFY(dialler->isVisible());
        QCOMPARE(dialler->cmbPortNum()->currentText(), QStringLiteral("Port 5"));

        QTest::keyClicks(dialler->txtDial(), QStringLiteral("12P3"));
        QTest::keyClick(dialler->txtDial(), Qt::Key_Return);
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_TGN21,1,12,")});
        QVERIFY(dialler->dialler().sending());
        QVERIFY(!dialler->cmdDial(0)->isEnabled());

        rig.receive(QStringLiteral("A_TGN21,1"));
        QVERIFY(!dialler->dialler().sending());
        QCOMPARE(dialler->prStatus()->value(), 0);
        QVERIFY(dialler->cmdDial(0)->isEnabled());
        rig.timers.advance(20000);
        QCOMPARE(rig.sent(), QStringList());
        QCOMPARE(dialler->dialler().txtDTMF(), QString());
        QCOMPARE(prompt.count(), 0);

        // "DTMF Dialer" of the window keeps the port; "Exit" hides the dialler, the close box too.
        dialler->hide();
        rig.window.button(QStringLiteral("cmdDTMF"))->click();
        QVERIFY(dialler->isVisible());
        QCOMPARE(dialler->cmbPortNum()->currentText(), QStringLiteral("Port 5"));
        dialler->dialler().cmdExit_Click();
        QVERIFY(!dialler->isVisible());
        rig.form.cmdDTMF_Click();
        QVERIFY(rig.window.close() == false);
        QVERIFY(!dialler->isVisibleTo(&rig.window));

        // A new connection unloads the monitor: the dialler starts over on port 1.
        rig.form.unload();
        QCOMPARE(dialler->cmbPortNum()->currentText(), QStringLiteral("Port 1"));
    }

    // The chart's "Get Data" runs the SIM-settings batch on the monitor's bar; at its end the chart
    // shows the settings read.
    void chartGetsTheSimSettings()
    {
        WindowRig rig;
        ScriptedPrompt prompt;
        for (int card = 1; card <= kCards; ++card)
            for (int module = 1; module <= kModulesPerCard; ++module)
                GatewayData.port(card, module).Type = card == 1 && module == 1 ? QStringLiteral("GSM") : QStringLiteral("ERR");
        TimeTableChart &chart = rig.form.chart();
        QCOMPARE(chart.selectedDay(), TimeTableChart::kMonday);
        QVERIFY(chart.bars().isEmpty());
        TimeTableChartPanel *panel = rig.window.chartPanel();
        QVERIFY(panel);

        panel->cmdGetASRSimData()->click();
        QCOMPARE(rig.sent(), QStringList()); // after the click has returned
        QCoreApplication::processEvents();
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_SIM111")});
        QCOMPARE(rig.form.statistics().running(), StatisticsPanel::Batch::SimSettings);
        QVERIFY(rig.core.monitorBar.Visible());

        for (int sim = 1; sim <= 4; ++sim) {
            rig.receive(QStringLiteral("A_SIM11%1,").arg(sim) + kSimFields);
            fireDueNow(rig.timers);
            if (sim < 4)
                QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_SIM11%1").arg(sim + 1)});
        }
        QCOMPARE(rig.form.statistics().running(), StatisticsPanel::Batch::None);
        QVERIFY(!rig.core.monitorBar.Visible());
        QCOMPARE(chart.bars().size(), 4);
        const TimeTableChart::Bar &first = chart.bars().first();
        QCOMPARE(first.port, 1);
        QCOMPARE(first.sim, 1);
        QCOMPARE(first.x1, 3530);
        QCOMPARE(first.x2, 6768);
        QCOMPARE(first.y, 605);
        QCOMPARE(prompt.count(), 0);

        // Without the monitor's right the chart's "Get Data" is disabled with the other actions.
        rig.form.setRightsEnabled(false);
        QVERIFY(!panel->cmdGetASRSimData()->isEnabled());
    }

    // "SMS..." opens the port's SMS window after the menu has closed; a second request (the menu
    // again, or the cell's new-message picture) shows the same window; another port has its own.
    void smsWindowPerPort()
    {
        WindowRig rig;
        ScriptedPrompt prompt;
        rig.triggerMenuItem(7, QStringLiteral("SMS..."));
        QCoreApplication::processEvents();
        SmsWindow *open = rig.records.sms().window(7);
        QVERIFY(open);
        auto *w = qobject_cast<FrmSMS *>(open->parent());
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Port 7"));
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_SMS23,0,122,,")});

        rig.triggerMenuItem(7, QStringLiteral("SMS..."));
        QCoreApplication::processEvents();
        QCOMPARE(rig.records.sms().window(7), open);

        // The new-message picture of cell 7, clicked.
        rig.form.haveSMS(true, QStringLiteral("7"));
        rig.window.refreshNow();
        PortGridView *grid = rig.window.grid();
        const QPoint envelope = grid->cellRect(7).topLeft() + PortGridView::smsPictureRect().center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, envelope);
        QCoreApplication::processEvents();
        QCOMPARE(rig.records.sms().window(7), open);
        QCOMPARE(rig.sent(), QStringList());

        // Another port's picture: its own window. A cell without the picture opens nothing.
        rig.form.haveSMS(true, QStringLiteral("8"));
        rig.window.refreshNow();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->cellRect(8).topLeft() + PortGridView::smsPictureRect().center());
        QCoreApplication::processEvents();
        QVERIFY(rig.records.sms().window(8));
        QVERIFY(rig.records.sms().window(8) != open);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->cellRect(9).topLeft() + PortGridView::smsPictureRect().center());
        QCoreApplication::processEvents();
        QCOMPARE(rig.records.sms().window(9), nullptr);
    }
};

QTEST_MAIN(TestMonitorE2e)
#include "tst_monitor_e2e.moc"
