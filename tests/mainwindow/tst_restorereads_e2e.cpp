// The pages after a restore, end to end: the real window and transports against the fake gateway
// over loopback TCP, the link's timers manual. A restore changes the gateway's settings behind the
// pages: when its run ends, completed or cut, the page on screen reads again as its Refresh does
// (its own text then shows what the gateway reports), the other settings pages read again when
// next shown, and after the gateway's reset request nothing is read while it restarts.
#include "controls/rozorude.h"
#include "controls/ui/uctoolbar.h"
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "mainwindow/backupwizard.h"
#include "mainwindow/routingform.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/pages_isdn.h"
#include "mainwindow/ui/pages_ports.h"
#include "mainwindow/ui/pages_routing.h"
#include "mainwindow/ui/portframe.h"
#include "model/gatewaydata.h"
#include "support/fakegateway.h"
#include "support/gatewaylogin.h"
#include "support/manualtimer.h"
#include "support/windowrig.h"

#include <QLineEdit>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

const QString kPass = QStringLiteral("Gw-pass9");
const QString kPresent = QStringLiteral("11111") + QString(27, u'0');
// Port 1 with Min Digits 6, as the gateway holds it before the restore, and with 5 after it.
const QString kModuleBefore = QStringLiteral("A_MOD11,0,,,60,0,51,6,16,10,1,50,40,0,20,9");
const QString kModuleAfter = QStringLiteral("A_MOD11,0,,,60,0,51,5,16,10,1,50,40,0,20,9");
// The backup's line that writes Min Digits 5.
const QString kPortLine = QStringLiteral("C_MOD11,,,,60,0,51,5,16,10,1,50,40,0,20,");
const QString kIsdnLine = QStringLiteral("C_ISD0,0,1,0,0");

struct Console : WindowRig {
    FakeGateway &gw;
    explicit Console(FakeGateway &gateway) : gw(gateway)
    {
        dialog.always(netChoice(QStringLiteral("127.0.0.1"), gw.port(), kPass));
    }
    bool openAndReadFirstPort() { return WindowRig::openAndReadFirstPort(gw); }
    PortFrame &portFrame() { return *w().portsPage()->portFrame(); }
    QWidget *pane() { return w().portsPage()->findChild<QWidget *>(QStringLiteral("framPortSettings")); }
    // The operator restores the file through the wizard: Restore, the path, Next.
    void restore(const QByteArray &bytes)
    {
        QVERIFY(home.write(QStringLiteral("gw.bak"), bytes));
        BackupWizard &wizard = w().backupWizard();
        wizard.Form_Load();
        wizard.backupSelected = false;
        wizard.cmdNext_Click();
        wizard.restorePath = home.filePath(QStringLiteral("gw.bak"));
        wizard.cmdNext_Click();
        QCOMPARE(wizard.page(), 3);
    }
};

bool listenWithFirstPort(FakeGateway &gw)
{
    if (!gw.listen())
        return false;
    scriptLogin(gw, kPass, QStringLiteral("2044"), QStringLiteral("GW-0077"), kPresent);
    gw.expect(QStringLiteral("R_MOD11")).sendLine(kModuleBefore);
    return true;
}

} // namespace

class TestRestoreReadsE2E : public QObject {
    Q_OBJECT
private slots:
    void portPageAfterRestore_data();
    void portPageAfterRestore();
    void otherPagesReadWhenShown();
};

void TestRestoreReadsE2E::portPageAfterRestore_data()
{
    QTest::addColumn<QString>("last");  // the file's second line
    QTest::addColumn<bool>("cut");      // the gateway leaves that line unanswered; Cancel ends the run
    QTest::addColumn<bool>("reset");    // the restore ends with the reset request
    QTest::newRow("completed") << kIsdnLine << false << false;
    QTest::newRow("cut") << kIsdnLine << true << false;
    QTest::newRow("ended with the reset request") << QStringLiteral("C_BCH01,1,5501") << false << true;
}

void TestRestoreReadsE2E::portPageAfterRestore()
{
    QFETCH(QString, last);
    QFETCH(bool, cut);
    QFETCH(bool, reset);
    FakeGateway gw;
    QVERIFY(listenWithFirstPort(gw));
    Console c(gw);
    QVERIFY2(c.openAndReadFirstPort(), qPrintable(gw.failure()));
    QCOMPARE(c.portFrame().minDigits()->text(), QStringLiteral("6"));

    gw.expect(kPortLine).sendLine(QStringLiteral("OK")).expect(last);
    if (!cut)
        gw.sendLine(QStringLiteral("OK"));
    if (reset)
        gw.expect(QStringLiteral("C_RBT")).sendLine(QStringLiteral("OK"));
    else // the page's read, answered with what the gateway holds now
        gw.expect(QStringLiteral("R_MOD11")).sendLine(kModuleAfter);
    if (cut)
        c.prompt.answer(Prompt::Cancel).answer(Prompt::Ok);
    c.restore((kPortLine + QStringLiteral("\r\n") + last + QStringLiteral("\r\n")).toLatin1());
    if (cut) {
        QVERIFY2(c.pumpUntil([&] { return WriteCmds.Index == 1 && gw.lines().contains(last); }), qPrintable(gw.failure()));
        c.timers.advance(3000); // the last line's time runs out: Cancel, and the end box
    }
    QVERIFY2(c.pumpUntil([&] { return gw.lines().contains(last) && !c.writeTimer().isActive(); }),
             qPrintable(gw.failure()));

    if (reset) {
        // The gateway restarts: nothing is read, no loading bar, no box; the pane's old values are
        // out of use until the node is read again.
        QVERIFY2(c.pumpUntil([&] { return gw.isDone(); }), qPrintable(gw.failure()));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(gw.lines().last(), QStringLiteral("C_RBT"));
        QCOMPARE(gw.unconsumedLines(), QStringList());
        QVERIFY(!c.core().prgLoading.Visible());
        QVERIFY(!c.loadingTimer().isActive());
        QCOMPARE(c.prompt.count(), 0);
        QVERIFY(!c.pane()->isEnabled());
        c.saveShot(QStringLiteral("main-port-pane-after-reset-restore"));
        return;
    }
    // The page reads Port 1 again; its own text shows what the gateway reports.
    c.pumpUntil([&] { return gw.isDone() && GatewayData.port(1, 1).MinDigits == u"5"; });
    c.finishRead();
    QCOMPARE(c.portFrame().minDigits()->text(), QStringLiteral("5"));
    QVERIFY2(gw.isDone(), qPrintable(gw.failure()));
    QVERIFY(c.pane()->isEnabled());
    QCOMPARE(gw.unconsumedLines(), QStringList());
    QVERIFY(c.prompt.allAnswered());
    QCOMPARE(c.prompt.count(), cut ? 2 : 0);
}

// The ISDN page read before the restore reads again when it is next shown; the port page on screen
// reads at once.
void TestRestoreReadsE2E::otherPagesReadWhenShown()
{
    FakeGateway gw;
    QVERIFY(listenWithFirstPort(gw));
    Console c(gw);
    QVERIFY2(c.openAndReadFirstPort(), qPrintable(gw.failure()));
    gw.expect(QStringLiteral("R_ISD")).sendLine(QStringLiteral("A_ISD12,8,4,2,49,3,0,1,123,,0,0,1,0,0"));
    c.w().toolbar()->click(QStringLiteral("isdn"));
    QVERIFY2(c.pumpUntil([&] { return gw.isDone() && !GatewayData.IsdnSetting.Reserved7.isEmpty(); }),
             qPrintable(gw.failure()));
    c.finishRead();
    QCOMPARE(c.w().isdnPage()->ismVersionBox()->text(), QStringLiteral("12"));
    c.w().toolbar()->click(QStringLiteral("main"));
    // The routing page's own grids, read before the restore, are emptied and count as not read.
    RozoRude &prefixes = *c.w().routingPage()->form().tslGrid(RoutingView::Prefixes);
    prefixes.setTextMatrix(1, 1, QStringLiteral("0049"));
    prefixes.extenderTag = QStringLiteral("OK");

    gw.expect(kIsdnLine).sendLine(QStringLiteral("OK")).expect(QStringLiteral("R_MOD11")).sendLine(kModuleAfter);
    c.restore((kIsdnLine + QStringLiteral("\r\n")).toLatin1());
    QVERIFY2(c.pumpUntil([&] { return gw.isDone() && GatewayData.port(1, 1).MinDigits == u"5"; }), qPrintable(gw.failure()));
    c.finishRead();
    QCOMPARE(c.portFrame().minDigits()->text(), QStringLiteral("5"));
    QCOMPARE(prefixes.TextMatrix(1, 1), QString());
    QCOMPARE(prefixes.extenderTag, QString());

    gw.expect(QStringLiteral("R_ISD")).sendLine(QStringLiteral("A_ISD13,8,4,2,49,3,0,1,123,,0,0,1,0,0"));
    c.w().toolbar()->click(QStringLiteral("isdn"));
    QVERIFY2(c.pumpUntil([&] { return gw.isDone() && !GatewayData.IsdnSetting.Reserved7.isEmpty(); }),
             qPrintable(gw.failure()));
    c.finishRead();
    QCOMPARE(c.w().isdnPage()->ismVersionBox()->text(), QStringLiteral("13"));
    QCOMPARE(c.prompt.count(), 0);
}

QTEST_MAIN(TestRestoreReadsE2E)
#include "tst_restorereads_e2e.moc"
