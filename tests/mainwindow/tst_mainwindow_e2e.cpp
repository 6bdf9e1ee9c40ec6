// The main window end to end: the real window and the real transports against the fake gateway
// over loopback TCP. The toolbar's Connect logs in; the present-ports reply loads the gateway's
// groups file (when there is one) and draws both trees; a click on a port node reads the port and
// the reply fills its record and the ports page. The link's timers are manual: the test ticks them
// while real bytes flow. With HALVANE_SHOTS_DIR set, pictures of pages 0 and 4 are kept there.
#include "controls/ui/uctoolbar.h"
#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "link/ui/coolprogresswidget.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/groupeditorpage.h"
#include "mainwindow/ui/grouptreeview.h"
#include "mainwindow/ui/pages_groups.h"
#include "mainwindow/ui/pages_ports.h"
#include "mainwindow/portpage.h"
#include "mainwindow/simpage.h"
#include "model/gatewaydata.h"
#include "model/gatewaypaths.h"
#include "model/groups.h"
#include "mainwindow/grouptrees.h"
#include "support/fakegateway.h"
#include "support/gatewaylogin.h"
#include "support/treeoutline.h"
#include "support/windowrig.h"

#include <QPushButton>
#include <QtTest>


using namespace halvane;
using namespace halvane::test;

namespace {

const QString kPass = QStringLiteral("Gw-pass9");
const QString kEsn = QStringLiteral("GW-0042");
// Ports 1 to 5 present (card 1 and the first module of card 2), the other 27 slots empty.
const QString kPresent = QStringLiteral("11111") + QString(27, u'0');
// The reply to "R_MOD11": a GSM module of the second make.
const QString kGsmModule = QStringLiteral("A_MOD11,2,,,60,3,2,4,16,10,1,50,40,0,20,9");
// The reply to "R_MOD13": a CDMA module.
const QString kCdmaModule = QStringLiteral("A_MOD13,1,5550199,,45,3,2,4,16,10,1,50,40,0,20,9");
const QStringList kLoginLines = loginLines(kPass);

// The gateway's side of a login with the "SIM / Port" and "System setting" rights.
void scriptLogin(FakeGateway &gw) { test::scriptLogin(gw, kPass, QStringLiteral("1028"), kEsn, kPresent); }

// The window as the program starts it, with the real transports, manual timers and scripted boxes.
struct Console : WindowRig {
    explicit Console(quint16 gatewayPort)
    {
        dialog.always(netChoice(QStringLiteral("127.0.0.1"), gatewayPort, kPass));
        openOnRealLink();
    }

    GroupTree &tree(int i) { return window->groupTrees().tree(i); }
    GroupTreeView &view(int i) { return i == 0 ? portsTree() : *w().groupsPage()->editor()->tree(); }

    QString portCaption() { return w().portsPage()->frames().port().state().caption; }

    // A mouse click on a node of tree i as the operator makes it.
    void clickNode(int i, const QString &key) { WindowRig::clickNode(view(i), key); }
};

} // namespace

class TestMainWindowE2E : public QObject {
    Q_OBJECT

private slots:
    void loginDrawsTheGatewaysGroupsAndAClickReadsThePort();
    void loginWithoutGroupsFileReadsTheFirstPort();
};

void TestMainWindowE2E::loginDrawsTheGatewaysGroupsAndAClickReadsThePort()
{
    FakeGateway gw;
    QVERIFY(gw.listen());
    scriptLogin(gw);
    Console c(gw.port());
    QVERIFY(c.home.write(QStringLiteral("Data/groups") + kEsn + QStringLiteral(".dat"), savedGroupsFile()));
    c.w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.w()));

    QVERIFY2(c.logIn(), qPrintable(gw.failure()));
    QVERIFY2(gw.isDone(), qPrintable(gw.failure()));
    QCOMPARE(c.w().currentPage(), int(PagePorts));
    QVERIFY(c.w().page(PagePorts)->isEnabled());
    QCOMPARE(GroupsFileName, QStringLiteral("\\data\\groups") + kEsn + QStringLiteral(".dat"));

    // Both trees: the group first with its SIM slots, port settings and members (ports 2 and 5;
    // port 9 has no module now and goes back to the top level), then the other ports by type.
    QStringList expected = {"GRP01|Trunk A",     " SMM011|Group Sim 1", " SMM012|Group Sim 2", " SMM013|Group Sim 3",
                            " SMM014|Group Sim 4", " MDD01|Group Port ", " PRT01|Ports(2)",     "  MOD12|Port 2"};
    for (int s = 1; s <= 4; ++s)
        expected << QStringLiteral("   SIM12%1|SIM %1").arg(s);
    expected << "  MOD21|Port 5";
    for (int s = 1; s <= 4; ++s)
        expected << QStringLiteral("   SIM21%1|SIM %1").arg(s);
    for (const QString cm : {"11", "13", "14"}) {
        expected << QStringLiteral("MOD%1|Port %2").arg(cm).arg(cm.right(1));
        for (int s = 1; s <= 4; ++s)
            expected << QStringLiteral(" SIM%1%2|SIM %2").arg(cm).arg(s);
    }
    for (int n = 6; n <= 32; ++n) {
        const QString cm = PortKeyDigits(n);
        expected << QStringLiteral("ERR%1|Port %2").arg(cm).arg(n);
    }
    QCOMPARE(treeOutline(c.tree(0)), expected);
    QCOMPARE(treeOutline(c.tree(1)), expected);
    QCOMPARE(c.view(0).topLevelItemCount(), 31);
    QCOMPARE(c.view(1).topLevelItemCount(), 31);
    QCOMPARE(c.view(1).itemFor(QStringLiteral("MOD21"))->parent(), c.view(1).itemFor(QStringLiteral("PRT01")));
    QCOMPARE(GroupList.Count, SavedGroupList.Count); // loaded with commit

    // The first node is selected and shown (a group holds no data to read): nothing more was sent.
    QCOMPARE(c.tree(0).selectedKey(), QStringLiteral("GRP01"));
    QCOMPARE(c.view(0).currentItem(), c.view(0).itemFor(QStringLiteral("GRP01")));
    // The group's port page names the members of the committed list.
    QVERIFY(!c.w().portsPage()->frames().simFrameShown());
    QCOMPARE(c.portCaption(), QStringLiteral("Groups 1 Ports: 2, 5, 9,  Setting"));
    QCOMPARE(gw.lines(), kLoginLines);

    // A click on port 1 reads it: "R_MOD11" on the wire, "Loading Port 1" on the bar.
    QVERIFY(GatewayData.port(1, 1).Make.isEmpty());
    gw.expect(QStringLiteral("R_MOD11")).sendLine(kGsmModule);
    c.clickNode(0, QStringLiteral("MOD11"));
    QCOMPARE(c.tree(0).selectedKey(), QStringLiteral("MOD11"));
    QCOMPARE(c.core().prgLoading.Text(), QStringLiteral("Loading Port 1"));
    QVERIFY(c.w().loadingBar()->isVisible());
    QVERIFY2(c.pumpUntil([&] { return gw.isDone() && !GatewayData.port(1, 1).Make.isEmpty(); }),
             qPrintable(gw.failure()));
    QVERIFY(gw.received().endsWith("R_PPR\rR_MOD11\r"));
    c.finishRead();
    QVERIFY(!c.w().loadingBar()->isVisible());

    const PortInfoRec &port = GatewayData.port(1, 1);
    QCOMPARE(port.Type, QStringLiteral("GSM"));
    QCOMPARE(port.Make, QStringLiteral("1"));
    QCOMPARE(port.NoRegTimer, QStringLiteral("60"));
    QCOMPARE(port.MaxDigits, QStringLiteral("16"));
    QCOMPARE(port.SimSwap, QStringLiteral("20"));
    QCOMPARE(c.portCaption(), QStringLiteral("GSM Port 1 Setting"));
    QCOMPARE(c.w().portsPage()->frames().port().state().moduleType, QStringLiteral("Siemens"));

    // Held now: after an empty slot, which never reads, a second click shows it without a read.
    c.clickNode(0, QStringLiteral("ERR22"));
    QCOMPARE(c.portCaption(), QStringLiteral("Port 6: Port not found"));
    c.clickNode(0, QStringLiteral("MOD11"));
    QCOMPARE(c.portCaption(), QStringLiteral("GSM Port 1 Setting"));
    QCOMPARE(gw.lines(), kLoginLines + QStringList{QStringLiteral("R_MOD11")});
    QVERIFY(!c.w().loadingBar()->isVisible());
    c.view(0).itemFor(QStringLiteral("GRP01"))->setExpanded(true);
    c.view(0).itemFor(QStringLiteral("PRT01"))->setExpanded(true);
    c.saveShot(QStringLiteral("main-ports"));

    // Port 3 turns out to hold a CDMA module; the group editor's Refresh draws it as one, beside
    // the GSM modules and the empty slots.
    gw.expect(QStringLiteral("R_MOD13")).sendLine(kCdmaModule);
    c.clickNode(0, QStringLiteral("MOD13"));
    QVERIFY2(c.pumpUntil([&] { return gw.isDone() && GatewayData.port(1, 3).Type == u"CDM"; }),
             qPrintable(gw.failure()));
    c.finishRead();
    c.w().toolbar()->click(QStringLiteral("groups"));
    QCOMPARE(c.w().currentPage(), int(PageGroups));
    c.w().groupsPage()->editor()->button(QStringLiteral("Refresh"))->click();
    QCoreApplication::processEvents(); // the button's work runs after the click
    QVERIFY(c.tree(1).contains(QStringLiteral("CDM13")));
    QVERIFY(!c.tree(1).contains(QStringLiteral("MOD13")));
    QCOMPARE(c.tree(1).node(QStringLiteral("CDM13"))->icon, QStringLiteral("CDM"));
    QCOMPARE(c.tree(1).node(QStringLiteral("MOD11"))->icon, QStringLiteral("MOD"));
    QCOMPARE(c.tree(1).node(QStringLiteral("ERR22"))->icon, QStringLiteral("ERR"));
    QVERIFY(c.view(1).itemFor(QStringLiteral("CDM13")));
    c.view(1).itemFor(QStringLiteral("GRP01"))->setExpanded(true);
    c.view(1).itemFor(QStringLiteral("PRT01"))->setExpanded(true);
    c.saveShot(QStringLiteral("main-groups"));

    QVERIFY(!c.core().debug.plainText().contains(kPass));
    QCOMPARE(c.prompt.count(), 0);
}

// No groups file for this gateway: both trees are the default tree of the present ports, nothing is
// written, and as the main page is shown its first port is read at once.
void TestMainWindowE2E::loginWithoutGroupsFileReadsTheFirstPort()
{
    FakeGateway gw;
    QVERIFY(gw.listen());
    scriptLogin(gw);
    gw.expect(QStringLiteral("R_MOD11")).sendLine(kGsmModule);
    Console c(gw.port());

    QVERIFY2(c.logIn(), qPrintable(gw.failure()));
    QVERIFY2(c.pumpUntil([&] { return gw.isDone() && !GatewayData.port(1, 1).Make.isEmpty(); }),
             qPrintable(gw.failure()));
    c.finishRead();
    QCOMPARE(gw.lines(), kLoginLines + QStringList{QStringLiteral("R_MOD11")});

    for (int i = 0; i < 2; ++i) {
        const QStringList top = c.tree(i).children();
        QCOMPARE(top.size(), 32);
        QCOMPARE(top.mid(0, 6), (QStringList{"MOD11", "MOD12", "MOD13", "MOD14", "MOD21", "ERR22"}));
        QCOMPARE(top.last(), QStringLiteral("ERR84"));
        QCOMPARE(c.tree(i).children(QStringLiteral("MOD21")).size(), 4);
    }
    QCOMPARE(c.tree(0).selectedKey(), QStringLiteral("MOD11"));
    QCOMPARE(GroupList.Count, std::int16_t(32 + 5 * 4));
    QCOMPARE(SavedGroupList.Count, GroupList.Count);
    QVERIFY(!c.home.exists(QStringLiteral("Data/groups") + kEsn + QStringLiteral(".dat")));
    QCOMPARE(c.portCaption(), QStringLiteral("GSM Port 1 Setting"));
    QCOMPARE(c.prompt.count(), 0);
}

QTEST_MAIN(TestMainWindowE2E)
#include "tst_mainwindow_e2e.moc"
