// The window walk of the main window's windows: every page, every routing tab, and the dialogs the
// main window opens, at the platform's default font (see support/windowwalk.h). The pages are
// walked as a login that grants every right leaves them (enabled), so the Tab walk reaches their
// controls.
#include "link/connection.h"
#include "link/consolecore.h"
#include "link/ui/frmconnectionselect.h"
#include "mainwindow/backupwizard.h"
#include "mainwindow/startup.h"
#include "mainwindow/ui/frmabout.h"
#include "mainwindow/ui/frmbackup.h"
#include "mainwindow/ui/frmfileload.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/frmpsw.h"
#include "mainwindow/ui/frmselectgroup.h"
#include "mainwindow/toolbaractions.h"
#include "mainwindow/grouptrees.h"
#include "mainwindow/ui/pages_ports.h"
#include "mainwindow/ui/portframe.h"
#include "mainwindow/ui/simframe.h"
#include "mainwindow/ui/pages_routing.h"
#include "mainwindow/ui/pages_system.h"
#include "model/gatewaydata.h"
#include "model/groups.h"
#include "model/rights.h"
#include "support/faketransport.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/scriptedprompt.h"
#include "support/temphome.h"
#include "support/windowrig.h"
#include "support/windowwalk.h"

#include <QAccessible>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// The window as a login granting every right leaves it.
FrmPRIGroups &openWithAllRights(WindowRig &rig)
{
    FrmPRIGroups &w = rig.openOnFakeLink();
    QString mask = QStringLiteral("65535");
    w.connection().rights().applyLoginMask(mask);
    return w;
}

} // namespace

class TestWindowWalk : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        GatewayData = GatewayRecord{};
        GroupList.clear();
        SavedGroupList.clear();
    }

    void mainWindowPages_data()
    {
        QTest::addColumn<int>("page");
        for (int n = 0; n < 8; ++n)
            QTest::addRow("page %d", n) << n;
    }
    void mainWindowPages()
    {
        QFETCH(int, page);
        WindowRig rig;
        FrmPRIGroups &w = openWithAllRights(rig);
        // The download box's longest status (a picture shows whether the box holds it).
        w.core().ucCDRProg.setText(QStringLiteral("Auto downloading is disable"));
        w.ShowMenuFrame(page);
        QVERIFY_WALK(w, QStringLiteral("main-page%1").arg(page));
    }

    // The top strip with everything it can show: a gateway's clock and serial, the link and the
    // notification area's button.
    void topStripConnected()
    {
        WindowRig rig;
        FrmPRIGroups &w = openWithAllRights(rig);
        auto *tray = w.findChild<QToolButton *>(QStringLiteral("cmbTrayIcon"));
        QVERIFY(tray);
        tray->setVisible(true);
        w.setEsnLabel(QStringLiteral("Q7M-2309-004512"));
        w.connection().showClockReport({QStringLiteral("28"), QStringLiteral("12"), QStringLiteral("24"),
                                        QStringLiteral("7"), QStringLiteral("23"), QStringLiteral("58")});
        QVERIFY_WALK(w, QStringLiteral("top-strip-connected"));
    }

    // The port page's two frames: a SIM and a port of each make.
    void portPageFrames()
    {
        WindowRig rig;
        FrmPRIGroups &w = openWithAllRights(rig);
        GatewayData.port(1, 1).Type = QStringLiteral("GSM");
        GatewayData.port(1, 1).Make = QStringLiteral("1");
        GatewayData.port(1, 2).Type = QStringLiteral("GSM");
        GatewayData.port(1, 2).Make = QStringLiteral("0");
        GatewayData.sim(1, 1, 2).CallerId = QStringLiteral("0");
        // The tree as a login with these ports draws it; the pane shows the highlighted node (a
        // pane left on another node would go back to the highlight when the window is shown).
        BuildGroupTree(w.groupTrees(), false, 2);
        auto show = [&](const QString &key, const QString &kind, std::vector<std::int16_t> digits) {
            w.groupTrees().tree(0).select(key);
            w.ShowData(kind, digits);
        };
        show(QStringLiteral("SIM112"), QStringLiteral("SIM"), {1, 1, 2});
        QVERIFY_WALK(w, QStringLiteral("main-page0-sim"));
        QVERIFY(w.portsPage()->simFrame()->isVisible());
        QCOMPARE(w.portsPage()->simFrame()->caption()->text(), QStringLiteral("Port 1, SIM 2 Setting"));
        show(QStringLiteral("MOD11"), QStringLiteral("MOD"), {1, 1});
        QVERIFY_WALK(w, QStringLiteral("main-page0-port-second-make"));
        QVERIFY(w.portsPage()->portFrame()->isVisible());
        show(QStringLiteral("MOD12"), QStringLiteral("MOD"), {1, 2});
        QVERIFY_WALK(w, QStringLiteral("main-page0-port-first-make"));
        QVERIFY(w.portsPage()->portFrame()->isVisible());
    }

    void routingTabs()
    {
        WindowRig rig;
        FrmPRIGroups &w = openWithAllRights(rig);
        w.ShowMenuFrame(PageRouting);
        QTabWidget *tabs = w.routingPage()->tabs();
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            QVERIFY_WALK(w, QStringLiteral("routing-tab%1").arg(t));
        }
    }

    void systemTabs()
    {
        WindowRig rig;
        FrmPRIGroups &w = openWithAllRights(rig);
        w.ShowMenuFrame(PageSystem);
        auto *tabs = w.systemPage()->findChild<QTabWidget *>(QStringLiteral("tabSystem"));
        QVERIFY(tabs);
        tabs->setCurrentIndex(1);
        QVERIFY_WALK(w, QStringLiteral("system-firmware"));
    }

    // The connection dialog in each of its modes, and with the relay server's fields.
    void connectionDialog_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("login");
        QTest::addRow("serial") << 0 << false;
        QTest::addRow("network") << 1 << false;
        QTest::addRow("network through a server") << 1 << true;
        QTest::addRow("modem") << 2 << false;
    }
    void connectionDialog()
    {
        QFETCH(int, mode);
        QFETCH(bool, login);
        TempHome home;
        FrmConnectionSelect connection(QStringList{QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0")});
        connection.form().applyMode(mode);
        if (login)
            connection.form().setLogin(true);
        QVERIFY_WALK(connection, QStringLiteral("connection-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
    }

    // The backup wizard's pages: backup, restore, and a backup running.
    void backupWizardPages()
    {
        TempHome home;
        ScriptedPrompt prompt;
        ManualTimerFactory timers;
        FakeTransports fakes;
        ConsoleCore core(fakes.factory());
        core.objSpool.InitNET(QStringLiteral("192.0.2.1"), QStringLiteral("4001"));
        core.objSpool.FillBuffer();
        fakes.client()->makeConnected();
        GatewayData.FeatureMask = QStringLiteral("65535");
        BackupWizard wizard(core);
        FrmBackup backup(wizard);
        wizard.cmdNext_Click();
        QCOMPARE(wizard.page(), 1);
        QVERIFY_WALK(backup, QStringLiteral("backup-page1"));
        wizard.cmdBack_Click();
        wizard.backupSelected = false;
        wizard.cmdNext_Click();
        QCOMPARE(wizard.page(), 2);
        QVERIFY_WALK(backup, QStringLiteral("backup-page2"));
        wizard.cmdBack_Click();
        wizard.backupSelected = true;
        wizard.cmdNext_Click();
        wizard.backupPath = home.filePath(QStringLiteral("gateway.bak"));
        wizard.cmdNext_Click();
        QCOMPARE(wizard.page(), 3);
        // A third of the run done: the bar is read as the share its count shows.
        QVERIFY(WriteCmds.Count > 10);
        wizard.setProgress(WriteCmds.Count / 3);
        const int percent = int(qint64(WriteCmds.Count / 3) * 100 / WriteCmds.Count);
        auto *bar = backup.findChild<QProgressBar *>(QStringLiteral("prgStatus"));
        QVERIFY(bar);
        QCOMPARE(wizard.countText(), QStringLiteral("%1 %").arg(percent));
        QAccessibleValueInterface *value = QAccessible::queryAccessibleInterface(bar)->valueInterface();
        QCOMPARE(value->currentValue().toInt(), percent);
        QCOMPARE(value->maximumValue().toInt(), 100);
        QVERIFY_WALK(backup, QStringLiteral("backup-page3"));
        QCOMPARE(prompt.count(), 0);
    }

    void dialogs()
    {
        TempHome home;
        ManualTimerFactory timers;
        FakeTransports fakes;
        ConsoleCore core(fakes.factory());
        FrmAbout about;
        about.setAboutText(startup::aboutText(QStringLiteral("V3.2.1 build 1024")));
        QVERIFY_WALK(about, QStringLiteral("about"));
        GatewayData.FeatureMask = QStringLiteral("65535");
        FrmPsw psw(core);
        QVERIFY_WALK(psw, QStringLiteral("passwords"));
        FrmFileload loader(core);
        QVERIFY_WALK(loader, QStringLiteral("loader"));
        BackupWizard wizard(core);
        FrmBackup backup(wizard);
        QVERIFY_WALK(backup, QStringLiteral("backup"));
        CmdQueueItem &group = GroupList.append(QStringLiteral("GRP01"), QStringLiteral("Group 1"));
        group.Kind = QStringLiteral("GRP");
        group.GroupNo = QStringLiteral("01");
        FrmSelectGroup select;
        QVERIFY_WALK(select, QStringLiteral("select-group"));
    }
};

QTEST_MAIN(TestWindowWalk)
#include "tst_windowwalk.moc"
