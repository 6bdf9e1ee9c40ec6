// The window walk of the monitor's windows (the monitor with each of its panels, the dialler, the
// colour legend, the statistics window with its chart) and the SMS window, at the platform's
// default font (see support/windowwalk.h). The monitor is walked with its cells showing the
// longest texts the gateway's events give them.
#include "link/consolecore.h"
#include "mainwindow/ui/frmprigroups.h"
#include "monitor/cellinfo.h"
#include "monitor/dtmf.h"
#include "monitor/monitorform.h"
#include "monitor/monitormodel.h"
#include "monitor/portactions.h"
#include "monitor/statistics.h"
#include "monitor/ui/cellinfowidget.h"
#include "monitor/ui/dialler.h"
#include "monitor/ui/frmcolors.h"
#include "monitor/ui/frmsimstatus.h"
#include "monitor/ui/frmstatics.h"
#include "monitor/ui/portgridview.h"
#include "monitor/ui/statisticspanelwidget.h"
#include "model/gatewaydata.h"
#include "records/callrecords.h"
#include "records/ui/frmsms.h"
#include "support/accessibleevents.h"
#include "support/faketransport.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/temphome.h"
#include "support/windowrig.h"
#include "support/windowwalk.h"
#include "monitorrig.h"
#include "monitorwindowrig.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// Every cell with what the gateway's events put there, the longest texts included.
void fillCells(MonitorRig &rig)
{
    for (int n = 1; n <= 32; ++n) {
        const QString key = QString::number((n - 1) / 4 + 1) + QString::number((n - 1) % 4 + 1);
        const auto alr = [&rig, &key](const QString &sim, const QString &rest) {
            rig.feed(QStringLiteral("I_ALR") + key + sim + u',' + rest);
        };
        rig.form.UpdateSimStatus(QStringLiteral("PRT"),
                                 {key, n % 5 ? QStringLiteral("1") : QStringLiteral("0"),
                                  n >= 31 ? QString::number(n) : QString::number(n % 30 + 1)});
        alr(QStringLiteral("1"), QStringLiteral("40"));
        alr(QStringLiteral("1"), QStringLiteral("25,45"));
        alr(QStringLiteral("1"), QStringLiteral("23"));
        alr(QStringLiteral("1"), QStringLiteral("21,20404"));
        alr(QStringLiteral("1"), QStringLiteral("15,62,0,12"));
        alr(QStringLiteral("1"), QStringLiteral("18,00125:07"));
        switch (n % 4) {
        case 0:
            alr(QStringLiteral("1"), QStringLiteral("38"));
            break;
        case 1:
            alr(QStringLiteral("1"), QStringLiteral("2,+31624000000123"));
            break;
        case 2:
            alr(QStringLiteral("1"), QStringLiteral("4,00003:15"));
            break;
        default:
            alr(QStringLiteral("1"), QStringLiteral("10"));
            break;
        }
        if (n % 3 == 0)
            rig.form.haveSMS(true, QString::number(n));
    }
    rig.form.UpdateSimStatus(QStringLiteral("SYS"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"),
                                                      QStringLiteral("0")});
    for (int i = 0; i < 5; ++i)
        rig.form.setIsdnStatusLabel(i, QStringLiteral("65535"));
    rig.form.setEsnLabel(QStringLiteral("GW-0123456789"));
    rig.form.setClockLabels(QStringLiteral("12"), QStringLiteral("30"), QStringLiteral("15"),
                            QStringLiteral("09/03/24"));
    rig.form.setSysStatusLabel(QStringLiteral("Allocation by port and B-channel"));
}

// Labels whose name for assistive technology is not the text they show (a value a screen reader
// never hears). The text may carry more in the label's description.
QStringList hiddenValues(QWidget &window)
{
    QStringList out;
    for (QLabel *l : window.findChildren<QLabel *>()) {
        if (l->text().isEmpty() || !l->isVisibleTo(&window))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(l);
        const QString name = iface ? iface->text(QAccessible::Name) : QString();
        if (name != l->text())
            out << describeWidget(l) + QStringLiteral(" shows \"") + l->text() + QStringLiteral("\" but is named \"") +
                       name + u'"';
    }
    return out;
}

// The walk, and no label hides its value.
#define QVERIFY_WALK_VALUES(window, shotName)                                                      \
    do {                                                                                           \
        QVERIFY_WALK(window, shotName);                                                            \
        const QStringList hidden = hiddenValues(window);                                           \
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u'\n')));                              \
    } while (false)

} // namespace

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

    // The monitor with every panel it shows, one at a time.
    void monitorPanels()
    {
        MonitorRig rig;
        rig.connect();
        MonitorWindowRig mon(rig);
        FrmSimStatus &w = mon.w;
        fillCells(rig);
        w.refreshNow();
        QVERIFY_WALK_VALUES(w, QStringLiteral("monitor-cells"));

        // The B-channel panel slid out.
        w.cmdOpenWindow_Click();
        QVERIFY_WALK_VALUES(w, QStringLiteral("monitor-channels"));
        w.cmdHideWindow_Click();

        // The cell information of port 1, filled.
        rig.form.actions().openPortMenu(1);
        rig.form.actions().mnuGetCell_Click();
        rig.feed(QStringLiteral("A_CLM11,262,1001,2F3A,35,62,40"));
        rig.feed(QStringLiteral("A_CLN11,262,1001,2F3B,35,75,30,262,1001,2F3C,33,81,99,262,1002,FFFF,63,1023,105,"
                                "262,1001,2F3E,12,90,20,262,65535,FFFF,63,124,64,262,1001,3000,1,5,1"));
        QVERIFY(w.cellInfoWidget()->isVisible());
        QVERIFY_WALK_VALUES(w, QStringLiteral("monitor-cellinfo"));
        rig.form.cellInfo().close();

        // The statistics panel: the calls statistics with rows, then the chart.
        w.button(QStringLiteral("cmdShowBcch"))->click();
        for (int port = 1; port <= 8; ++port) {
            const QString key = QString::number((port - 1) / 4 + 1) + QString::number((port - 1) % 4 + 1);
            rig.form.updateAllSTR({key, QStringLiteral("2"), QStringLiteral("12345:07"), QStringLiteral("10"),
                                   QStringLiteral("7"), QStringLiteral("250.75"), QStringLiteral("89310410106543789301"),
                                   QStringLiteral("204043212345678")});
        }
        QTabWidget *tabs = w.statisticsWidget()->tabs();
        for (int t = 0; t < tabs->count(); ++t) {
            if (!tabs->isTabVisible(t))
                continue;
            tabs->setCurrentIndex(t);
            QVERIFY_WALK_VALUES(w, QStringLiteral("monitor-statistics-%1").arg(t));
        }
        w.statisticsWidget()->closeButton()->click();

        // The dialler in the monitor.
        rig.form.cmdDTMF_Click();
        QVERIFY(w.diallerWidget()->isVisible());
        QVERIFY_WALK_VALUES(w, QStringLiteral("monitor-dialler"));
    }

    // Panels in front of panels: with the statistics panel over the dialler, Tab walks the panel
    // first and never the dialler under it (nor the cells); Escape puts the panel away and the
    // dialler is in front, and in the Tab chain, again.
    void panelsInFront()
    {
        MonitorRig rig;
        rig.connect();
        MonitorWindowRig mon(rig);
        QVERIFY(mon.active());
        FrmSimStatus &w = mon.w;
        rig.form.cmdDTMF_Click();
        w.button(QStringLiteral("cmdShowBcch"))->click();
        QVERIFY(w.diallerWidget()->isVisible() && w.statisticsWidget()->isVisible());
        QVERIFY(w.statisticsWidget()->isAncestorOf(QApplication::focusWidget()));
        QVERIFY_WALK(w, QStringLiteral("monitor-statistics-over-dialler"));
        // Round the whole chain: nothing of the dialler takes the focus, and Space sends nothing.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(!w.diallerWidget()->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(describeWidget(QApplication::focusWidget())));
            QVERIFY(QApplication::focusWidget() != w.grid());
        }
        // Escape from within the panel.
        for (int i = 0; i < 40 && !w.statisticsWidget()->isAncestorOf(QApplication::focusWidget()); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w.statisticsWidget()->isVisible());
        QVERIFY(w.diallerWidget()->isAncestorOf(QApplication::focusWidget()));
        QVERIFY_WALK(w, QStringLiteral("monitor-dialler-in-front"));
    }

    // A screen reader on a cell hears its state change; the lamps and the clock that keep their
    // texts say nothing, however often the gateway repeats them.
    void changesAnnounced()
    {
        MonitorRig rig;
        rig.connect();
        MonitorWindowRig mon(rig);
        FrmSimStatus &w = mon.w;
        const auto lamps = [&rig](const char *com) {
            rig.form.UpdateSimStatus(QStringLiteral("SYS"), {QStringLiteral("1"), QLatin1String(com), QStringLiteral("2"),
                                                              QStringLiteral("2")});
        };
        const auto clock = [&rig](const char *second) {
            rig.form.setClockLabels(QStringLiteral("12"), QStringLiteral("30"), QLatin1String(second),
                                    QStringLiteral("09/03/24"));
        };
        lamps("2");
        clock("15");
        w.refreshNow();
        const QString before = w.grid()->gridModel()->indexOfPort(2).data(Qt::AccessibleDescriptionRole).toString();

        AccessibleEvents events;
        rig.feed(QStringLiteral("I_ALR121,10")); // port 2 changes state
        lamps("2");
        clock("16");
        w.refreshNow();
        QVERIFY(w.grid()->gridModel()->indexOfPort(2).data(Qt::AccessibleDescriptionRole).toString() != before);
        QCOMPARE(events.told(QAccessible::DescriptionChanged), QStringList{QStringLiteral("Port 2")});
        QCOMPARE(events.told(QAccessible::NameChanged), QStringList{QStringLiteral("16")}); // the seconds
        // Again, nothing new: nothing said.
        events.clear();
        rig.feed(QStringLiteral("I_ALR121,10"));
        lamps("2");
        clock("16");
        w.refreshNow();
        QCOMPARE(events.told(QAccessible::DescriptionChanged), QStringList());
        QCOMPARE(events.told(QAccessible::NameChanged), QStringList());
        // A lamp that changes colour says so, once.
        lamps("0");
        w.refreshNow();
        QCOMPARE(events.told(QAccessible::NameChanged), QStringList{QStringLiteral("Com Port lamp: red")});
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
        w.form().setStatusReply(QStringLiteral("+31624000000"), QStringLiteral("356938035643809"),
                                QStringLiteral("204043212345678"), QStringLiteral("Ready"));
        for (int t = 0; t < w.tabs()->count(); ++t) {
            w.tabs()->setCurrentIndex(t);
            QVERIFY_WALK_VALUES(w, QStringLiteral("sms-%1").arg(t));
        }
    }
};

QTEST_MAIN(TestMonitorWalk)
#include "tst_monitorwalk.moc"
