// The SIM and port frames of page 0 end to end: the real window and transports against the fake
// gateway over loopback TCP, the link's timers manual. A node read fills its frame; what the
// operator types goes into the write; the gateway's "OK" completes the write and the record takes the
// written values. Also a group's SIM slots written to every GSM member (the arrow keys moving from
// one slot to the next), and the frames' controls all named for assistive tools.
#include "controls/ui/uctoolbar.h"
#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "mainwindow/grouptrees.h"
#include "mainwindow/portpage.h"
#include "mainwindow/simpage.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/grouptreeview.h"
#include "mainwindow/ui/pages_ports.h"
#include "mainwindow/ui/portframe.h"
#include "mainwindow/ui/simframe.h"
#include "model/gatewaydata.h"
#include "model/groups.h"
#include "support/fakegateway.h"
#include "support/gatewaylogin.h"
#include "support/manualtimer.h"
#include "support/treeoutline.h"
#include "support/windowrig.h"
#include "support/windowwalk.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>


using namespace halvane;
using namespace halvane::test;

namespace {

const QString kPass = QStringLiteral("Gw-pass9");
const QString kEsn = QStringLiteral("GW-0077");
const QString kPresent = QStringLiteral("11111") + QString(27, u'0');
const QString kModule = QStringLiteral("A_MOD11,0,,,60,0,51,4,16,10,1,50,40,0,20,9");
const QString kSimFields =
    QStringLiteral("0123,1234,100,1,60,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207");

void scriptLogin(FakeGateway &gw) { test::scriptLogin(gw, kPass, QStringLiteral("1028"), kEsn, kPresent); }

// The gateway listens, takes the login and answers the read of Port 1 (the first node).
bool listenWithFirstPort(FakeGateway &gw)
{
    if (!gw.listen())
        return false;
    scriptLogin(gw);
    gw.expect(QStringLiteral("R_MOD11")).sendLine(kModule);
    return true;
}

struct Console : WindowRig {
    explicit Console(quint16 gatewayPort) { dialog.always(netChoice(QStringLiteral("127.0.0.1"), gatewayPort, kPass)); }
    void open() { openOnRealLink().show(); }
    SimFrame &simFrame() { return *w().portsPage()->simFrame(); }
    PortFrame &portFrame() { return *w().portsPage()->portFrame(); }
    SettingsFrames &frames() { return w().portsPage()->frames(); }
    void clickNode(const QString &key) { WindowRig::clickNode(portsTree(), key); }
    // Replaces a box's text as the operator types it.
    static void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // A write button pressed; the write runs until the gateway's last answer is taken.
    bool writeWith(QPushButton *button, FakeGateway &gw)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        return pumpUntil([&] { return gw.isDone() && !writeTimer().isActive(); });
    }
};


} // namespace

class TestSettingsPagesE2E : public QObject {
    Q_OBJECT
private slots:
    void readEditAndWriteSimAndPort();
    void paneFollowsTheKeyboardHighlight();
    void groupSimSlotWrittenToGsmMembers();
    void writeKeepsTheKeyboardOnThePage_data();
    void writeKeepsTheKeyboardOnThePage();
};

void TestSettingsPagesE2E::readEditAndWriteSimAndPort()
{
    FakeGateway gw;
    QVERIFY(listenWithFirstPort(gw));
    Console c(gw.port());
    QVERIFY2(c.openAndReadFirstPort(gw), qPrintable(gw.failure()));
    QVERIFY(c.portFrame().isVisible());
    QCOMPARE(c.portFrame().caption()->text(), QStringLiteral("GSM Port 1 Setting"));
    QCOMPARE(c.portFrame().moduleType()->text(), QStringLiteral("WaveCom"));
    QCOMPARE(c.portFrame().simSwitching()->currentText(), QStringLiteral("Purse with option 2"));
    QCOMPARE(unnamedControls(&c.portFrame()), QStringList());
    c.saveShot(QStringLiteral("main-port-frame"));

    // The port: the maximum raised to 20 on the page, written, acknowledged, kept.
    Console::type(c.portFrame().maxDigits(), QStringLiteral("20"));
    gw.expect(QStringLiteral("C_MOD11,,,,60,0,51,4,20,10,1,50,40,0,20,,")).sendLine(QStringLiteral("OK"));
    QVERIFY2(c.writeWith(c.portFrame().writeButton(), gw), qPrintable(gw.failure()));
    QCOMPARE(GatewayData.port(1, 1).MaxDigits, QStringLiteral("20"));
    QCOMPARE(WriteCmds.Items[0].Caption, QStringLiteral("Port 1"));

    // A SIM not read yet: the click reads it and the SIM frame shows it.
    gw.expect(QStringLiteral("R_SIM112")).sendLine(QStringLiteral("A_SIM112,") + kSimFields);
    c.clickNode(QStringLiteral("SIM112"));
    QVERIFY2(c.pumpUntil([&] { return gw.isDone() && !GatewayData.sim(1, 1, 2).CallerId.isEmpty(); }),
             qPrintable(gw.failure()));
    c.finishRead();
    QVERIFY(c.simFrame().isVisible());
    QCOMPARE(c.simFrame().caption()->text(), QStringLiteral("Port 1, SIM 2 Setting"));
    QCOMPARE(c.simFrame().phone()->text(), QStringLiteral("0123"));
    QVERIFY(c.simFrame().bcchOption(1)->isChecked());
    QVERIFY(c.simFrame().intervalBox(0)->isChecked());
    // The SIM frame as a read fills it (built when the first SIM node was shown) fits its window.
    QVERIFY_WALK(c.w(), QStringLiteral("main-page0-sim-read"));
    QVERIFY(c.simFrame().dayBox(0, weekday::Monday)->isChecked());
    QVERIFY(!c.simFrame().dayBox(0, weekday::Saturday)->isChecked());
    QCOMPARE(c.simFrame().topUp(0)->currentText(), QStringLiteral("15"));
    QCOMPARE(unnamedControls(&c.simFrame()), QStringList());
    c.saveShot(QStringLiteral("main-sim-frame"));

    // New phone number; Saturday added to the first interval.
    Console::type(c.simFrame().phone(), QStringLiteral("0456"));
    c.simFrame().tabs()->setCurrentIndex(1);
    QTest::mouseClick(c.simFrame().dayBox(0, weekday::Saturday), Qt::LeftButton);
    gw.expect(QStringLiteral("C_SIM112,0456,1234,100,1,60,5,0,3,300,42501,30084517,126,00000000,0,00000000,0,00000000,0,207,"))
        .sendLine(QStringLiteral("OK"));
    QVERIFY2(c.writeWith(c.simFrame().writeButton(), gw), qPrintable(gw.failure()));
    c.saveShot(QStringLiteral("main-sim-frame-timetable"));
    QCOMPARE(GatewayData.sim(1, 1, 2).PhoneNumber, QStringLiteral("0456"));
    QCOMPARE(GatewayData.sim(1, 1, 2).dayMask(0), 126);
    QCOMPARE(WriteCmds.Items[0].Caption, QStringLiteral("Port 1 Sim 2"));

    // A refused page: the builder's box, nothing sent.
    Console::type(c.simFrame().billingCost(), QStringLiteral("5,1"));
    c.prompt.answer(Prompt::Ok);
    const int sent = gw.lines().size();
    QTest::mouseClick(c.simFrame().writeButton(), Qt::LeftButton);
    QVERIFY(c.pumpUntil([&] { return c.prompt.count() == 1; }));
    QCOMPARE(c.prompt.at(0).text, QStringLiteral("ERROR: 'Cost per billing interval' must hold digits only ."));
    QCOMPARE(gw.lines().size(), sent);
    QVERIFY(!c.core().debug.plainText().contains(kPass));
}

// The arrow keys move the ports tree's highlight and the pane follows: a node held is shown at
// once, a node to read is read once the highlight rests (only the node the keys end on). Until
// then the pane is out of use, and a write started from it goes nowhere.
void TestSettingsPagesE2E::paneFollowsTheKeyboardHighlight()
{
    FakeGateway gw;
    QVERIFY(listenWithFirstPort(gw));
    Console c(gw.port());
    QVERIFY2(c.openAndReadFirstPort(gw), qPrintable(gw.failure()));
    auto *pane = c.w().portsPage()->findChild<QWidget *>(QStringLiteral("framPortSettings"));
    QVERIFY(pane && pane->isEnabled());

    GroupTreeView &tree = c.portsTree();
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_Right); // Port 1 opens
    QTest::keyClick(&tree, Qt::Key_Down);  // SIM 1
    QVERIFY(!pane->isEnabled());
    QTest::keyClick(&tree, Qt::Key_Down); // SIM 2
    QVERIFY(!pane->isEnabled());
    c.frames().sim().cmdWriteSIM_Click();
    QVERIFY(!c.writeTimer().isActive());

    gw.expect(QStringLiteral("R_SIM112")).sendLine(QStringLiteral("A_SIM112,") + kSimFields);
    ManualTimer::of(c.w().groupTrees().settleTimer()).fire();
    QVERIFY2(c.pumpUntil([&] { return gw.isDone() && !GatewayData.sim(1, 1, 2).CallerId.isEmpty(); }),
             qPrintable(gw.failure()));
    c.finishRead();
    QVERIFY(pane->isEnabled());
    QVERIFY(c.simFrame().isVisible());
    QCOMPARE(c.simFrame().caption()->text(), QStringLiteral("Port 1, SIM 2 Setting"));
    QVERIFY(!gw.lines().contains(QStringLiteral("R_SIM111")));

    // Back up to Port 1, held: shown at once, nothing read.
    const int read = gw.lines().size();
    QTest::keyClick(&tree, Qt::Key_Up);
    QTest::keyClick(&tree, Qt::Key_Up);
    QVERIFY(pane->isEnabled());
    QVERIFY(c.portFrame().isVisible());
    QCOMPARE(c.portFrame().caption()->text(), QStringLiteral("GSM Port 1 Setting"));
    QVERIFY(!c.w().groupTrees().settleTimer().isActive());
    QCOMPARE(gw.lines().size(), read);
}

void TestSettingsPagesE2E::groupSimSlotWrittenToGsmMembers()
{
    FakeGateway gw;
    QVERIFY(gw.listen());
    scriptLogin(gw);
    Console c(gw.port());
    QVERIFY(c.home.write(QStringLiteral("Data/groups") + kEsn + QStringLiteral(".dat"), savedGroupsFile()));
    c.open();
    QVERIFY(QTest::qWaitForWindowExposed(&c.w()));
    QVERIFY2(c.logIn(), qPrintable(gw.failure()));
    QCOMPARE(c.portFrame().caption()->text(), QStringLiteral("Groups 1 Ports: 2, 5, 9,  Setting"));

    // The values of a SIM shown first stay on the page when the group's slot is chosen.
    gw.expect(QStringLiteral("R_SIM121")).sendLine(QStringLiteral("A_SIM121,") + kSimFields);
    c.w().portsPage()->treePanel()->tree()->expandAllNodes();
    c.clickNode(QStringLiteral("SIM121"));
    QVERIFY2(c.pumpUntil([&] { return gw.isDone() && !GatewayData.sim(1, 2, 1).CallerId.isEmpty(); }),
             qPrintable(gw.failure()));
    c.finishRead();
    c.clickNode(QStringLiteral("SMM011"));
    QCOMPARE(c.simFrame().caption()->text(), QStringLiteral("Groups 1 Sim 1 - Ports : 2, 5, 9,  Setting"));
    QVERIFY(!c.simFrame().refreshButton()->isVisible());

    // Ports 2 and 5 hold GSM modules; port 9 has none now and gets no SIM command.
    const QString tail = QStringLiteral(",,,100,0,60,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207");
    gw.expect(QStringLiteral("C_SIM121") + tail)
        .sendLine(QStringLiteral("OK"))
        .expect(QStringLiteral("C_SIM211") + tail)
        .sendLine(QStringLiteral("OK"));
    QVERIFY2(c.writeWith(c.simFrame().writeButton(), gw), qPrintable(gw.failure()));
    QCOMPARE(WriteCmds.Count, std::int16_t(2));
    QCOMPARE(WriteCmds.Items[1].Caption, QStringLiteral("Port 5"));
    QCOMPARE(GatewayData.sim(2, 1, 1).BillingCost, QStringLiteral("5"));
    QCOMPARE(c.prompt.count(), 0);

    // A phone number typed for slot 1 and not written; the Down key moves to "Group Sim 2", which
    // the pane shows as its own slot: the typed number stays behind, and the write goes to SIM 2 of
    // the members without it.
    Console::type(c.simFrame().phone(), QStringLiteral("0777"));
    GroupTreeView &tree = c.portsTree();
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_Down);
    QCOMPARE(tree.model().selectedKey(), QStringLiteral("SMM012"));
    QCOMPARE(c.simFrame().caption()->text(), QStringLiteral("Groups 1 Sim 2 - Ports : 2, 5, 9,  Setting"));
    QVERIFY(c.simFrame().phone()->text().isEmpty());
    gw.expect(QStringLiteral("C_SIM122") + tail)
        .sendLine(QStringLiteral("OK"))
        .expect(QStringLiteral("C_SIM212") + tail)
        .sendLine(QStringLiteral("OK"));
    QVERIFY2(c.writeWith(c.simFrame().writeButton(), gw), qPrintable(gw.failure()));
    QCOMPARE(WriteCmds.Items[1].Caption, QStringLiteral("Port 5"));
    QCOMPARE(c.prompt.count(), 0);
}

// A write started from the keyboard leaves the focus on its button while it runs and after it
// ends: an Enter pressed meanwhile lands on the page, never on the toolbar's Disconnect key, and
// the button pressed again meanwhile starts no second write.
void TestSettingsPagesE2E::writeKeepsTheKeyboardOnThePage_data()
{
    QTest::addColumn<bool>("sim");
    QTest::newRow("Write Port Setting") << false;
    QTest::newRow("Write SIM Setting") << true;
}

void TestSettingsPagesE2E::writeKeepsTheKeyboardOnThePage()
{
    QFETCH(bool, sim);
    FakeGateway gw;
    QVERIFY(listenWithFirstPort(gw));
    Console c(gw.port());
    QVERIFY2(c.openAndReadFirstPort(gw), qPrintable(gw.failure()));
    if (sim) {
        gw.expect(QStringLiteral("R_SIM112")).sendLine(QStringLiteral("A_SIM112,") + kSimFields);
        c.clickNode(QStringLiteral("SIM112"));
        QVERIFY2(c.pumpUntil([&] { return gw.isDone() && !GatewayData.sim(1, 1, 2).CallerId.isEmpty(); }),
                 qPrintable(gw.failure()));
        c.finishRead();
    }
    QPushButton *write = sim ? c.simFrame().writeButton() : c.portFrame().writeButton();
    QVERIFY(write->isVisible() && write->isEnabled());

    // Pressed with the space bar; the gateway takes its time to answer.
    const qsizetype sent = gw.lines().size();
    write->setFocus();
    QTest::keyClick(write, Qt::Key_Space);
    QVERIFY(c.pumpUntil([&] { return c.writeTimer().isActive() && gw.lines().size() > sent; }));
    QCOMPARE(c.w().focusWidget(), write);

    QTest::keyClick(c.w().focusWidget(), Qt::Key_Return);
    // The button stays enabled under the focus: pressed again while the run goes on, it starts
    // nothing.
    QVERIFY(write->isEnabled());
    QTest::keyClick(write, Qt::Key_Space);
    QTest::qWait(50);
    QVERIFY(c.core().objSpool.isConnected());
    QVERIFY(c.writeTimer().isActive());
    QCOMPARE(gw.lines().size(), sent + 1);

    gw.sendNow("OK\r");
    QVERIFY(c.pumpUntil([&] { return !c.writeTimer().isActive(); }));
    QVERIFY(c.core().objSpool.isConnected());
    QCOMPARE(c.w().focusWidget(), write);
    QCOMPARE(gw.lines().size(), sent + 1); // one write: neither Enter nor the second press started another
}

QTEST_MAIN(TestSettingsPagesE2E)
#include "tst_settingspages_e2e.moc"
