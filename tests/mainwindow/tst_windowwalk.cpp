// The window walk of the main window's windows: every page, every routing tab, and the dialogs the
// main window opens, at the platform's default font (see support/windowwalk.h).
#include "link/consolecore.h"
#include "link/ui/frmconnectionselect.h"
#include "mainwindow/backupwizard.h"
#include "mainwindow/ui/frmabout.h"
#include "mainwindow/ui/frmbackup.h"
#include "mainwindow/ui/frmfileload.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/frmpsw.h"
#include "mainwindow/ui/frmselectgroup.h"
#include "mainwindow/toolbaractions.h"
#include "mainwindow/ui/pages_routing.h"
#include "model/gatewaydata.h"
#include "model/groups.h"
#include "support/faketransport.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/temphome.h"
#include "support/windowrig.h"
#include "support/windowwalk.h"

#include <QTabWidget>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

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
        FrmPRIGroups &w = rig.openOnFakeLink();
        w.ShowMenuFrame(page);
        QVERIFY_WALK(w, QStringLiteral("main-page%1").arg(page));
    }

    void routingTabs()
    {
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        w.ShowMenuFrame(PageRouting);
        QTabWidget *tabs = w.routingPage()->tabs();
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            QVERIFY_WALK(w, QStringLiteral("routing-tab%1").arg(t));
        }
    }

    void dialogs()
    {
        TempHome home;
        ManualTimerFactory timers;
        FakeTransports fakes;
        ConsoleCore core(fakes.factory());
        FrmConnectionSelect connection(QStringList{QStringLiteral("/dev/ttyS0")});
        QVERIFY_WALK(connection, QStringLiteral("connection"));
        FrmAbout about;
        QVERIFY_WALK(about, QStringLiteral("about"));
        GatewayData.FeatureMask = QStringLiteral("65535");
        FrmPsw psw(core);
        QVERIFY_WALK(psw, QStringLiteral("passwords"));
        FrmFileload loader(core);
        QVERIFY_WALK(loader, QStringLiteral("loader"));
        BackupWizard wizard(core);
        FrmBackup backup(wizard);
        QVERIFY_WALK(backup, QStringLiteral("backup"));
        FrmSelectGroup select;
        QVERIFY_WALK(select, QStringLiteral("select-group"));
    }
};

QTEST_MAIN(TestWindowWalk)
#include "tst_windowwalk.moc"
