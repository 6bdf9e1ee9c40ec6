// The debug forwarding socket over loopback: the banner, a peer's lines reaching the gateway with
// CR, the copy of the parser's lines to the peer, password lines refused both ways, one peer at a
// time, listening again after the peer leaves, client mode, and the Debug right.

#include "controls/historylist.h"
#include "link/consolecore.h"
#include "link/debuglog.h"
#include "mainwindow/forwardsocket.h"
#include "model/settingsfile.h"
#include "support/fakelinkconsole.h"
#include "support/manualtimer.h"
#include "support/scriptedprompt.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

quint16 freePort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

struct Rig : FakeLinkConsole {
    ScriptedPrompt prompt;
    HistoryList clientBox;
    ForwardSocket fwd{core, clientBox};
    const QDateTime stamp{QDate(2024, 3, 5), QTime(9, 7, 3)};

    Rig()
    {
        fwd.now = [this] { return stamp; };
        core.debug.enableDebug = true;
        // The gateway link: a TCP client that is up.
        netUp(QStringLiteral("192.0.2.1"));
        clientBox.init(QStringLiteral("DBGClient"));
    }

    QByteArray gatewayGot() const { return fakes.client()->written(); }

    QByteArray banner() const
    {
        return ("- Halvane server,  Version: 6 ready at " + QLocale::system().toString(stamp, QLocale::ShortFormat)
                + u'\r')
            .toLatin1();
    }
};

// Reads from the socket until it holds `want` bytes (or a second passed).
QByteArray readAtLeast(QTcpSocket &s, qsizetype want)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (got.size() < want && t.elapsed() < 2000) {
        got += s.readAll();
        if (got.size() < want)
            QTest::qWait(5);
    }
    return got;
}

} // namespace

class TestForwardSocket : public QObject {
    Q_OBJECT

private slots:
    void serverMode()
    {
        Rig rig;
        const quint16 port = freePort();
        QVERIFY(port);
        rig.fwd.listenPort = QStringLiteral(" %1 ").arg(port);
        rig.fwd.cmdDBGListenStart_Click();
        QCOMPARE(rig.fwd.mode(), ForwardSocket::Mode::Server);
        QCOMPARE(rig.fwd.listenCaption(), QStringLiteral("Stop"));
        QVERIFY(rig.fwd.ledVisible());
        QVERIFY(!rig.fwd.blinking());
        QCOMPARE(rig.fwd.listeningPort(), port);

        // A peer connects: the banner, the blinking LED, its address shown.
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(peer.waitForConnected(2000));
        QTRY_VERIFY(rig.fwd.isConnected());
        QCOMPARE(readAtLeast(peer, rig.banner().size()), rig.banner());
        QVERIFY(rig.fwd.blinking());
        QCOMPARE(rig.fwd.peerText(), QStringLiteral("127.0.0.1:%1").arg(peer.localPort()));

        // The peer's lines reach the gateway with CR; an LF after a CR belongs to the line end;
        // a line in two pieces goes once, whole.
        peer.write("R_CLK\r\nR_SYS\r");
        QTRY_COMPARE(rig.gatewayGot(), QByteArray("R_CLK\rR_SYS\r"));
        peer.write("R_I");
        peer.flush();
        QTest::qWait(20);
        QCOMPARE(rig.gatewayGot(), QByteArray("R_CLK\rR_SYS\r"));
        peer.write("SD\r");
        QTRY_COMPARE(rig.gatewayGot(), QByteArray("R_CLK\rR_SYS\rR_ISD\r"));
        // The peer's lines are echoed as remote lines.
        QCOMPARE(rig.core.debug.segments().back().colour, DebugLog::kRemoteColour);

        // Password lines from the peer are refused; an overlong line is dropped whole.
        peer.write("C_UPW00002,1234\r" + QByteArray(5000, 'x') + "\rR_EML\r");
        QTRY_COMPARE(rig.gatewayGot(), QByteArray("R_CLK\rR_SYS\rR_ISD\rR_EML\r"));

        // The parser's lines go to the peer with CR; password lines and fed-back commands do not.
        rig.core.objSpool.AnalyzeCmd(QStringLiteral("C_APW12345"), true);
        rig.core.objSpool.FeedBackAccepted(QStringLiteral("C_SIM111,1"));
        rig.fwd.sendLine(QStringLiteral("C_CPW1234"));
        rig.core.objSpool.AnalyzeCmd(QStringLiteral("A_SIM111,1"), true);
        QCOMPARE(readAtLeast(peer, 11), QByteArray("A_SIM111,1\r"));

        // A second peer is refused while one is served.
        QTcpSocket second;
        second.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!second.waitForConnected(2000));
        QCOMPARE(second.error(), QAbstractSocket::ConnectionRefusedError);

        // The peer leaves: the server listens again by itself, LED steady.
        peer.disconnectFromHost();
        QTRY_VERIFY(!rig.fwd.isConnected());
        QTRY_COMPARE(rig.fwd.listeningPort(), port);
        QCOMPARE(rig.fwd.mode(), ForwardSocket::Mode::Server);
        QVERIFY(rig.fwd.ledVisible());
        QVERIFY(!rig.fwd.blinking());

        QTcpSocket third;
        third.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(third.waitForConnected(2000));
        QTRY_VERIFY(rig.fwd.isConnected());

        // Stop: the peer is let go, nothing listens, the LED is hidden.
        rig.fwd.cmdDBGListenStart_Click();
        QCOMPARE(rig.fwd.mode(), ForwardSocket::Mode::Idle);
        QCOMPARE(rig.fwd.listenCaption(), QStringLiteral("Start"));
        QVERIFY(!rig.fwd.ledVisible());
        QCOMPARE(rig.fwd.listeningPort(), quint16(0));
        QTRY_COMPARE(third.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(rig.prompt.allAnswered());
    }

    void portBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << "" << "info";
        QTest::newRow("zero") << "0" << "info";
        QTest::newRow("not a number") << "abc" << "info";
        QTest::newRow("past 65535") << "70000" << "ERR: 380";
    }

    void portBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, title);
        Rig rig;
        rig.prompt.answer(Prompt::Ok);
        rig.fwd.listenPort = box;
        rig.fwd.cmdDBGListenStart_Click();
        QCOMPARE(rig.prompt.count(), 1);
        QCOMPARE(rig.prompt.at(0).title, title);
        if (title == QLatin1String("info"))
            QCOMPARE(rig.prompt.at(0).text, QStringLiteral("Invalid Port number !"));
        QCOMPARE(rig.fwd.mode(), ForwardSocket::Mode::Idle);
        QVERIFY(!rig.fwd.ledVisible());
    }

    // Another address than the loopback one listens only when the operator names it; one that
    // is not an address is refused.
    void listenAddress()
    {
        Rig rig;
        rig.fwd.listenPort = QString::number(freePort());
        rig.fwd.listenAddress = QStringLiteral("not an address");
        rig.prompt.answer(Prompt::Ok);
        rig.fwd.cmdDBGListenStart_Click();
        QCOMPARE(rig.prompt.at(0).title, QStringLiteral("ERR: 380"));
        QCOMPARE(rig.fwd.mode(), ForwardSocket::Mode::Idle);

        rig.fwd.listenAddress = QStringLiteral("127.0.0.1");
        rig.fwd.cmdDBGListenStart_Click();
        QCOMPARE(rig.fwd.mode(), ForwardSocket::Mode::Server);
        QVERIFY(rig.fwd.stateText().contains(QStringLiteral("127.0.0.1:")));
    }

    void clientMode()
    {
        Rig rig;
        QTcpServer tool;
        QVERIFY(tool.listen(QHostAddress::LocalHost, 0));
        rig.clientBox.setText(QStringLiteral("127.0.0.1"));
        rig.fwd.clientPort = QString::number(tool.serverPort());
        rig.fwd.cmdDBGConnect_Click();
        QCOMPARE(rig.fwd.mode(), ForwardSocket::Mode::Client);
        QCOMPARE(rig.fwd.connectCaption(), QStringLiteral("Disconnect"));
        QVERIFY(rig.fwd.ledVisible());
        QVERIFY(rig.fwd.checkTimer().isActive());
        {
            SettingsFile data(rig.home.filePath(QStringLiteral("Data.xml")));
            QCOMPARE(data.get(QStringLiteral("DBGClient"), QStringLiteral("ip0")), QStringLiteral("127.0.0.1"));
        }

        QVERIFY(tool.waitForNewConnection(2000));
        QTcpSocket *far = tool.nextPendingConnection();
        QTRY_VERIFY(rig.fwd.isConnected());
        QVERIFY(!rig.fwd.blinking());

        // Ten seconds after the connect: the banner and the blinking LED.
        ManualTimer::of(rig.fwd.checkTimer()).fire();
        QVERIFY(!rig.fwd.checkTimer().isActive());
        QVERIFY(rig.fwd.blinking());
        QCOMPARE(readAtLeast(*far, rig.banner().size()), rig.banner());

        // Lines both ways.
        far->write("R_CLK\r");
        QTRY_COMPARE(rig.gatewayGot(), QByteArray("R_CLK\r"));
        rig.core.objSpool.AnalyzeCmd(QStringLiteral("A_CLK01"), true);
        QCOMPARE(readAtLeast(*far, 8), QByteArray("A_CLK01\r"));

        // Starting the server disconnects the client first.
        rig.fwd.listenPort = QString::number(freePort());
        rig.fwd.cmdDBGListenStart_Click();
        QCOMPARE(rig.fwd.mode(), ForwardSocket::Mode::Server);
        QCOMPARE(rig.fwd.connectCaption(), QStringLiteral("Connect"));
        QTRY_COMPARE(far->state(), QAbstractSocket::UnconnectedState);

        // Connecting the client while the server runs stops the server first.
        rig.fwd.cmdDBGConnect_Click();
        QCOMPARE(rig.fwd.mode(), ForwardSocket::Mode::Client);
        QCOMPARE(rig.fwd.listeningPort(), quint16(0));
        QCOMPARE(rig.fwd.listenCaption(), QStringLiteral("Start"));

        // The peer closes: the client is disconnected.
        QVERIFY(tool.waitForNewConnection(2000));
        QTcpSocket *again = tool.nextPendingConnection();
        QTRY_VERIFY(rig.fwd.isConnected());
        again->disconnectFromHost();
        QTRY_COMPARE(rig.fwd.mode(), ForwardSocket::Mode::Idle);
        QVERIFY(!rig.fwd.ledVisible());
        QVERIFY(rig.prompt.allAnswered());
    }

    // A refused connection turns the button back to "Connect" without a box.
    void clientRefused()
    {
        Rig rig;
        rig.clientBox.setText(QStringLiteral("127.0.0.1"));
        rig.fwd.clientPort = QString::number(freePort());
        rig.fwd.cmdDBGConnect_Click();
        QTRY_COMPARE(rig.fwd.mode(), ForwardSocket::Mode::Idle);
        QCOMPARE(rig.fwd.connectCaption(), QStringLiteral("Connect"));
        QVERIFY(!rig.fwd.ledVisible());
        QVERIFY(rig.fwd.stateText().contains(QStringLiteral("failed")));
        QCOMPARE(rig.prompt.count(), 0);
    }

    // A peer that stops reading is let go once the copies waiting for it pass the cap, instead of
    // piling up in memory; the server then listens again for the next peer.
    void peerThatStopsReadingIsDropped()
    {
        Rig rig;
        const quint16 port = freePort();
        QVERIFY(port);
        rig.fwd.listenPort = QString::number(port);
        rig.fwd.cmdDBGListenStart_Click();
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(peer.waitForConnected(2000));
        QTRY_VERIFY(rig.fwd.isConnected());

        // No event loop runs meanwhile: everything sent waits in the socket's own buffer.
        QTest::ignoreMessage(QtWarningMsg, "forwarding socket: the peer stopped reading; it is disconnected");
        const QString line = QStringLiteral("A_SIM111,") + QString(90, u'1');
        int sent = 0;
        while (rig.fwd.isConnected() && sent < 100000) {
            rig.fwd.sendLine(line);
            ++sent;
        }
        QVERIFY(!rig.fwd.isConnected());
        QVERIFY(qint64(sent) * (line.size() + 1) > ForwardSocket::kMaxPeerBacklog);
        QVERIFY(qint64(sent) * (line.size() + 1) < 2 * ForwardSocket::kMaxPeerBacklog);
        QTRY_COMPARE(rig.fwd.listeningPort(), port);
        QCOMPARE(rig.fwd.mode(), ForwardSocket::Mode::Server);
        QTRY_COMPARE(peer.state(), QAbstractSocket::UnconnectedState);
    }

    // Withdrawing the Debug right stops the socket; without it nothing starts.
    void debugRight()
    {
        Rig rig;
        const quint16 port = freePort();
        rig.fwd.listenPort = QString::number(port);
        rig.fwd.cmdDBGListenStart_Click();
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(peer.waitForConnected(2000));
        QTRY_VERIFY(rig.fwd.isConnected());

        rig.fwd.setAllowed(false);
        QCOMPARE(rig.fwd.mode(), ForwardSocket::Mode::Idle);
        QVERIFY(!rig.fwd.isConnected());
        QTRY_COMPARE(peer.state(), QAbstractSocket::UnconnectedState);
        rig.fwd.cmdDBGListenStart_Click();
        QCOMPARE(rig.fwd.mode(), ForwardSocket::Mode::Idle);

        rig.fwd.setAllowed(true);
        rig.fwd.cmdDBGListenStart_Click();
        QCOMPARE(rig.fwd.mode(), ForwardSocket::Mode::Server);
    }
};

QTEST_MAIN(TestForwardSocket)
#include "tst_forwardsocket.moc"
