// The connection and the login end to end: the real transports against the fake gateway, over
// loopback TCP (as a client and as a server) and over a pseudo-terminal modem. The status bar's
// timers are manual: the test ticks them while real bytes flow, so nothing waits for a period.
#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "model/gatewaypaths.h"
#include "support/fakegateway.h"
#include "support/gatewaylogin.h"
#include "support/linkpump.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/reallinkconsole.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"
#include "support/temphome.h"

#include <QTcpServer>
#include <QtTest>
#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace halvane;
using namespace halvane::test;

namespace {

const QString kPass = QStringLiteral("Gw-pass9");

// A listening socket whose accept queue is full: a further connection attempt is never
// answered, as with a gateway that is switched off behind a router.
class DeadEnd {
public:
    DeadEnd()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&a), len) != 0
            || ::listen(listener_, 0) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        // Fill the queue (never accepted).
        for (int i = 0; i < 3; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr *>(&a), len);
            fillers_.push_back(fd);
        }
    }
    ~DeadEnd()
    {
        for (int fd : fillers_)
            ::close(fd);
        if (listener_ >= 0)
            ::close(listener_);
    }
    quint16 port() const { return port_; }

private:
    int listener_ = -1;
    quint16 port_ = 0;
    std::vector<int> fillers_;
};

quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

struct Console : RealLinkConsole<> {
    Console()
    {
        // Everything that goes over the link is echoed.
        core.debug.enableDebug = true;
        core.debug.showSend = true;
        core.debug.enableFilter = false;
    }

    // The steps a real timer would run at once (an answered item, the rest of a finished wait).
    void fireDueNow() { test::fireDueNow(timers); }
    bool loginDone(FakeGateway &gw)
    {
        return pumpUntil([&] { return gw.isDone() && !writeTimer().isActive(); });
    }
};

// The gateway's side of a login: each request answered.
void scriptLogin(FakeGateway &gw, const QString &mask, const QString &esn)
{
    test::scriptLogin(gw, kPass, mask, esn, QStringLiteral("11") + QString(30, u'0'));
}

const QStringList kLoginLines = loginLines(kPass);

ConnectionChoice netChoice(quint16 port, bool server)
{
    ConnectionChoice c = test::netChoice(QStringLiteral("127.0.0.1"), port, kPass);
    c.g_Server = server ? QStringLiteral("1") : QStringLiteral("0");
    return c;
}

} // namespace

class TestLoginE2E : public QObject {
    Q_OBJECT

private slots:
    void loginOverTcp();
    void gatewayNeverAnswers();
    void serverGatewayLeavesAndComesBack();
    void modemStart();
};

void TestLoginE2E::loginOverTcp()
{
    FakeGateway gw;
    QVERIFY(gw.listen());
    scriptLogin(gw, QStringLiteral("1028"), QStringLiteral("GW-0042"));

    Console c;
    c.dialog.always(netChoice(gw.port(), false));
    c.conn.ConnectChange();
    QVERIFY(c.finishWait());
    QVERIFY2(c.loginDone(gw), qPrintable(gw.failure()));

    QCOMPARE(gw.lines(), kLoginLines);
    QCOMPARE(gw.received(), (kLoginLines.join(u'\r') + u'\r').toLatin1());

    // The model filled.
    QCOMPARE(GatewayData.GatewayESN, QStringLiteral("GW-0042"));
    QCOMPARE(GroupsFileName, QStringLiteral("\\data\\groupsGW-0042.dat"));
    QCOMPARE(CDRDbPath, c.home.filePath(QStringLiteral("Data/CDRGW-0042.db")));
    QCOMPARE(GatewayData.SysTime.Hour, QStringLiteral("14"));
    QCOMPARE(GatewayData.port(1, 2).Type, QStringLiteral("GSM"));
    QCOMPARE(GatewayData.port(1, 3).Type, QStringLiteral("ERR"));
    QCOMPARE(int(EsnReceived), -1);
    QCOMPARE(int(ClockReceived), -1);
    QCOMPARE(int(PortsReceived), -1);
    QCOMPARE(c.conn.clock().minute, QStringLiteral("05"));

    // The rights applied: "SIM / Port" and "System setting" only.
    QCOMPARE(GatewayData.FeatureMask, QStringLiteral("1028"));
    for (int i = 0; i < rights::kItems; ++i)
        QCOMPARE(c.conn.rights().enabled(rights::Item(i)), i == rights::SimPort || i == rights::SystemSetting);

    // The traffic is in the debug console, the password is not.
    const QString log = c.core.debug.plainText();
    QVERIFY(log.contains(QStringLiteral("R_PPR")));
    QVERIFY(log.contains(QStringLiteral("A_ESNGW-0042")));
    QVERIFY(!log.contains(kPass));
    QVERIFY(!log.contains(QStringLiteral("CPW")));

    // The clock runs on the gateway's time.
    ManualTimer::of(c.conn.tmrEnableCmd(2)).fire();
    QCOMPARE(c.conn.clock().second, QStringLiteral("01"));

    // A password line typed in the debug console after the login, answered with a mask that
    // grants nothing, changes nothing: no box, the rights and the stored mask stay.
    ScriptedPrompt prompt;
    gw.expect(QStringLiteral("C_CPWother1")).sendLine(QStringLiteral("A_CPW0")).sendLine(QStringLiteral("A_ESNGW-0043"));
    c.core.objSpool.SendCommand(QStringLiteral("C_CPWother1"), false);
    QVERIFY2(c.pumpUntil([] { return GatewayData.GatewayESN == u"GW-0043"; }), qPrintable(gw.failure()));
    QCOMPARE(prompt.count(), 0);
    QCOMPARE(GatewayData.FeatureMask, QStringLiteral("1028"));
    for (int i = 0; i < rights::kItems; ++i)
        QCOMPARE(c.conn.rights().enabled(rights::Item(i)), i == rights::SimPort || i == rights::SystemSetting);
}

void TestLoginE2E::gatewayNeverAnswers()
{
    DeadEnd dead;
    QVERIFY(dead.port() != 0);

    Console c;
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Retry).answer(Prompt::Cancel);
    c.dialog.always(netChoice(dead.port(), false));
    c.conn.ConnectChange();

    // Two whole waits: a hundred ticks each, the link never up.
    for (int round = 0; round < 2; ++round) {
        for (int tick = 0; tick < 100; ++tick) {
            QCOMPARE(prompt.count(), round);
            QVERIFY(c.waitTimer().isActive());
            QCoreApplication::processEvents();
            QVERIFY(!c.core.objSpool.isConnected());
            c.waitTimer().fire();
        }
        QCOMPARE(prompt.count(), round + 1);
        if (round == 0) {
            QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("Retrying Connecting..."));
            QVERIFY(c.conn.bConnected());
        }
    }

    QCOMPARE(prompt.at(0).text, QStringLiteral("Error: Time out, unable to connect to the gateway!!"));
    QCOMPARE(prompt.at(1).text, prompt.at(0).text);
    QVERIFY(prompt.allAnswered());
    QVERIFY(!c.conn.bConnected());
    QVERIFY(!c.waitTimer().isActive());
    QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("Connection failed"));
    QCOMPARE(c.core.objSpool.transport()->state(), int(Transport::Closed));
}

void TestLoginE2E::serverGatewayLeavesAndComesBack()
{
    const quint16 port = freePort();
    QVERIFY(port != 0);
    FakeGateway gw;
    scriptLogin(gw, QStringLiteral("1"), QStringLiteral("111"));

    Console c;
    c.dialog.always(netChoice(port, true));
    c.conn.ConnectChange();
    QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("Server status: Listening"));

    gw.connectTo(port);
    QVERIFY(c.pumpUntil([&] { return c.core.objSpool.isConnected(); }));
    QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("Connecting... 127.0.0.1"));
    QVERIFY(c.finishWait());
    QVERIFY2(c.loginDone(gw), qPrintable(gw.failure()));
    QCOMPARE(GatewayData.GatewayESN, QStringLiteral("111"));
    QVERIFY(c.conn.rights().anyEnabled());

    // The gateway leaves: what was its goes with it, and the console listens again.
    gw.dropPeer();
    QVERIFY(c.pumpUntil([&] { return GatewayData.GatewayESN.isEmpty(); }));
    QVERIFY(c.conn.bConnected());
    QVERIFY(!c.conn.rights().anyEnabled());
    QCOMPARE(GroupsFileName, QStringLiteral("\\data\\groups.grp"));
    QVERIFY(!c.conn.tmrEnableCmd(2).isActive());

    // It comes back (or another one does): the login runs again.
    scriptLogin(gw, QStringLiteral("6"), QStringLiteral("222"));
    gw.connectTo(port);
    QVERIFY(c.pumpUntil([&] { return c.core.objSpool.isConnected(); }));
    QVERIFY(c.finishWait());
    QVERIFY2(c.loginDone(gw), qPrintable(gw.failure()));

    QCOMPARE(gw.lines(), kLoginLines + kLoginLines);
    QCOMPARE(GatewayData.GatewayESN, QStringLiteral("222"));
    QCOMPARE(GroupsFileName, QStringLiteral("\\data\\groups222.dat"));
    QVERIFY(c.conn.rights().enabled(rights::SimPort));
    QVERIFY(!c.conn.rights().enabled(rights::Debug));
    QVERIFY(c.conn.tmrEnableCmd(2).isActive());
    QVERIFY(!c.core.debug.plainText().contains(kPass));
}

void TestLoginE2E::modemStart()
{
    FakeGateway gw;
    QVERIFY(gw.openPty());
    gw.emulateModem();
    scriptLogin(gw, QStringLiteral("65535"), QStringLiteral("M1"));

    Console c;
    ConnectionChoice choice;
    choice.g_Mode = QStringLiteral("MDM");
    choice.g_com = gw.ptyPath();
    choice.g_Rate = QStringLiteral("115200");
    choice.g_Rate_index = QStringLiteral("3");
    choice.g_Phone = QStringLiteral("5551234");
    choice.g_Pass = kPass;
    c.dialog.always(choice);
    c.conn.ConnectChange();
    QVERIFY(c.finishWait());
    QVERIFY2(c.loginDone(gw), qPrintable(gw.failure()));

    const QStringList expected = QStringList{"ATE0", "ATS0=1", "AT&D3", "AT&W", "ATD5551234"} + kLoginLines;
    QCOMPARE(gw.lines(), expected);
    QCOMPARE(GatewayData.GatewayESN, QStringLiteral("M1"));
    QVERIFY(c.conn.rights().anyEnabled());
    QVERIFY(!c.core.debug.plainText().contains(kPass));
}

QTEST_GUILESS_MAIN(TestLoginE2E)
#include "tst_login_e2e.moc"
