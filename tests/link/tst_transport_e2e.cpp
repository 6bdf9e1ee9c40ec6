// The link over its real transports, against the fake gateway: loopback TCP as client and as
// server, and a serial port on a pseudo-terminal. These tests wait for real bytes, briefly.
#include "link/consolecore.h"
#include "link/serialtransport.h"
#include "link/tcptransport.h"
#include "model/gatewaydata.h"
#include "support/fakegateway.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

constexpr int kWait = 2000; // ms; every wait ends as soon as its condition holds

// Every line the parser receives is copied to a connected forwarding peer first.
struct Console {
    ProgramState state;
    ManualTimerFactory timers; // the status bar's timers; the transports use real ones
    ConsoleCore core;          // real transports
    CallLog log;
    RecordingForward forward{log};
    QStringList codes;

    Console()
    {
        forward.connected = true;
        core.setForward(&forward);
        QObject::connect(&core.objSpool, &CSpooling::onSplAction, &core, [this](std::int32_t c) {
            if (c == 4)
                return; // a send completed: comes with every write
            codes << QString::number(c);
            log.calls << QStringLiteral("<code %1>").arg(c);
        });
    }
    ~Console()
    {
        core.objSpool.Disconnect();
        core.setForward(nullptr);
    }
    CSpooling &link() { return core.objSpool; }
    // The lines the forwarding peer got, with the link's codes between them.
    QStringList lines() const
    {
        const QString head = QStringLiteral("forward.sendLine(");
        QStringList out;
        for (const QString &c : log.calls)
            out << (c.startsWith(head) ? c.mid(head.size(), c.size() - head.size() - 1) : c);
        return out;
    }
    QString panel() const { return core.ucProgress.getPanelText(QStringLiteral("connect")); }
};

quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::Any, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

class TestTransportE2E : public QObject {
    Q_OBJECT

private slots:
    void serialSettings_data();
    void serialSettings();

    void tcpClient();
    void tcpClientRefused();
    void tcpServer();
    void serialOverPty();
    void serialOpenFailureText_data();
    void serialOpenFailureText();
};

void TestTransportE2E::serialSettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");

    QTest::newRow("usual") << "115200,n,8,1" << true << 115200 << int(QSerialPort::NoParity) << 8
                           << int(QSerialPort::OneStop);
    QTest::newRow("even 7 2, blanks") << " 9600 , E , 7 , 2 " << true << 9600
                                      << int(QSerialPort::EvenParity) << 7 << int(QSerialPort::TwoStop);
    QTest::newRow("odd 5 1.5") << "300,o,5,1.5" << true << 300 << int(QSerialPort::OddParity) << 5
                               << int(QSerialPort::OneAndHalfStop);
    QTest::newRow("mark") << "1200,m,6,1" << true << 1200 << int(QSerialPort::MarkParity) << 6
                          << int(QSerialPort::OneStop);
    QTest::newRow("space") << "1200,s,8,1" << true << 1200 << int(QSerialPort::SpaceParity) << 8
                           << int(QSerialPort::OneStop);
    for (const char *bad : {"", "115200", "115200,n,8", "115200,n,8,1,1", "abc,n,8,1", "0,n,8,1",
                            "-9600,n,8,1", "115200,x,8,1", "115200,n,9,1", "115200,n,4,1",
                            "115200,n,8,3", "115200,,8,1"})
        QTest::newRow(qPrintable(QStringLiteral("bad \"%1\"").arg(QLatin1String(bad))))
            << QString::fromLatin1(bad) << false << 0 << 0 << 0 << 0;
}

void TestTransportE2E::serialSettings()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QString why;
    const auto s = parseSerialSettings(text, &why);
    QCOMPARE(s.has_value(), valid);
    if (!valid) {
        QVERIFY(why.contains(text));
        return;
    }
    QFETCH(int, rate);
    QFETCH(int, parity);
    QFETCH(int, dataBits);
    QFETCH(int, stopBits);
    QCOMPARE(s->baudRate, rate);
    QCOMPARE(int(s->parity), parity);
    QCOMPARE(int(s->dataBits), dataBits);
    QCOMPARE(int(s->stopBits), stopBits);
}

void TestTransportE2E::tcpClient()
{
    ScriptedPrompt prompt; // strict: an error box would fail the test
    FakeGateway gw;
    QVERIFY(gw.listen());
    Console c;
    c.link().InitNET(QStringLiteral("127.0.0.1"), QString::number(gw.port()));
    c.link().FillBuffer();
    QTRY_VERIFY_WITH_TIMEOUT(c.link().isConnected(), kWait);
    QCOMPARE(c.codes.value(0), QStringLiteral("1"));

    c.link().SendCommand(QStringLiteral("R_CLK"));
    QVERIFY(gw.waitForLines(1, kWait));
    QCOMPARE(gw.received(), QByteArray("R_CLK\r"));

    // A line cut across several reads, then a last line right before the gateway closes.
    gw.send(QByteArray("X_CUT,12345\rX_TW"), 4, 15).send("O\r").sendLine("X_LAST").closePeer();
    QVERIFY2(gw.waitForDone(kWait), qPrintable(gw.failure()));
    QTRY_VERIFY_WITH_TIMEOUT(c.codes.contains(u"2"), kWait);
    QCOMPARE(c.lines(), (QStringList{"<code 1>", "X_CUT,12345", "X_TWO", "X_LAST", "<code 2>"}));
    QVERIFY(!c.codes.contains(u"3")); // the peer's close is not an error
    QVERIFY(!c.link().isConnected());
    QCOMPARE(c.panel(), QStringLiteral("NET Disconnected"));
    QCOMPARE(prompt.count(), 0);
}

void TestTransportE2E::tcpClientRefused()
{
    const quint16 port = freePort();
    QVERIFY(port);
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Cancel);
    Console c;
    c.link().InitNET(QStringLiteral("127.0.0.1"), QString::number(port));
    c.link().FillBuffer(); // the outcome comes later, from the event loop
    QCOMPARE(prompt.count(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(c.codes.contains(u"3"), kWait);
    QTest::qWait(50); // a second report of the same failure would come now
    QCOMPARE(c.codes, QStringList{"3"});
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(c.panel(), QStringLiteral("Connection failed"));
}

void TestTransportE2E::tcpServer()
{
    ScriptedPrompt prompt; // strict: the gateway leaving raises no box
    const quint16 port = freePort();
    QVERIFY(port);
    Console c;
    c.core.vars.g_Server = QStringLiteral("1");
    c.link().InitNET(QString(), QString::number(port));
    c.link().FillBuffer();
    QCOMPARE(c.panel(), QStringLiteral("Server status: Listening"));
    QVERIFY(!c.link().isConnected());

    FakeGateway gw;
    gw.connectTo(port);
    QTRY_VERIFY_WITH_TIMEOUT(c.link().isConnected(), kWait);
    QCOMPARE(c.panel(), QStringLiteral("Connecting... 127.0.0.1"));
    QCOMPARE(c.link().transport()->peerAddress(), QStringLiteral("127.0.0.1"));
    QVERIFY(c.link().transport()->peerPort() != 0);
    QCOMPARE(c.core.ucProgress.g_PROG_MOD, 0);
    QVERIFY(gw.waitForPeer(kWait));

    c.link().SendCommand(QStringLiteral("R_ESN"));
    gw.sendLine(QStringLiteral("X_HELLO"));
    QVERIFY(gw.waitForLines(1, kWait));
    QCOMPARE(gw.received(), QByteArray("R_ESN\r"));
    QTRY_COMPARE_WITH_TIMEOUT(c.lines(), QStringList{"X_HELLO"}, kWait);

    // A second peer while the gateway is served is turned away; the gateway stays.
    QTcpSocket intruder;
    QSignalSpy intruderGone(&intruder, &QTcpSocket::disconnected);
    intruder.connectToHost(QHostAddress::LocalHost, port);
    QTRY_VERIFY_WITH_TIMEOUT(intruderGone.count() > 0
                                 || (intruder.state() == QAbstractSocket::UnconnectedState
                                     && intruder.error() != QAbstractSocket::UnknownSocketError),
                             kWait);
    QVERIFY(c.link().isConnected());

    // The gateway leaves: listening again on the same port, without a box or an event.
    gw.dropPeer();
    QTRY_VERIFY_WITH_TIMEOUT(!c.link().isConnected(), kWait);
    QCOMPARE(c.panel(), QStringLiteral("Server status: Listening"));
    QCOMPARE(c.codes.filter(QRegularExpression(QStringLiteral("^[23]$"))), QStringList{});

    // And a new connection is served.
    gw.clearReceived();
    gw.connectTo(port);
    QTRY_VERIFY_WITH_TIMEOUT(c.link().isConnected(), kWait);
    QVERIFY(gw.waitForPeer(kWait));
    c.link().SendCommand(QStringLiteral("R_CLK"));
    gw.sendLine(QStringLiteral("X_AGAIN"));
    QVERIFY(gw.waitForLines(1, kWait));
    QCOMPARE(gw.received(), QByteArray("R_CLK\r"));
    QTRY_COMPARE_WITH_TIMEOUT(c.lines(), (QStringList{"X_HELLO", "X_AGAIN"}), kWait);
    QCOMPARE(prompt.count(), 0);
}

void TestTransportE2E::serialOverPty()
{
    ScriptedPrompt prompt; // strict: opening a pty raises no box
    FakeGateway gw;
    QVERIFY(gw.openPty());
    Console c;
    c.link().InitCOM(gw.ptyPath(), QStringLiteral("115200,n,8,1"));
    QVERIFY(!c.link().isConnected());
    c.link().FillBuffer();
    QVERIFY(c.link().isConnected());
    auto *serial = qobject_cast<SerialTransport *>(c.link().transport());
    QVERIFY(serial);
    QVERIFY(!serial->pollingDsr()); // a pty has no modem lines

    c.link().SendCommand(QStringLiteral("R_CLK"));
    c.link().SendCommand(QStringLiteral("C_CPW1234"));
    QVERIFY(gw.waitForLines(2, kWait));
    QCOMPARE(gw.received(), QByteArray("R_CLK\rC_CPW1234\r"));

    gw.send(QByteArray("X_A\r\0X_B\r\nX_", 12)).send("C\r", 0, 15);
    QVERIFY2(gw.waitForDone(kWait), qPrintable(gw.failure()));
    QTRY_COMPARE_WITH_TIMEOUT(c.lines(), (QStringList{"X_A", "X_B", "\nX_C"}), kWait);

    // The far end hangs up: the dead port is closed, so the link no longer counts as connected.
    // A serial port's errors are no link event.
    const QString path = gw.ptyPath();
    gw.closePeer();
    QTRY_VERIFY_WITH_TIMEOUT(!c.link().isConnected(), kWait);
    c.link().Disconnect();
    QCOMPARE(c.codes, QStringList{});
    QCOMPARE(prompt.count(), 0);

    // A settings text that cannot be parsed: the open fails with a description, then code 7.
    prompt.answer(Prompt::Ok).answer(Prompt::Cancel);
    c.link().InitCOM(path, QStringLiteral("115200,x,8,1"));
    c.link().FillBuffer();
    QVERIFY(!c.link().isConnected());
    QCOMPARE(prompt.count(), 2);
    QVERIFY(prompt.at(0).text.contains(u"115200,x,8,1"));
    QCOMPARE(c.codes, QStringList{"7"});

    // A device that is not there: the box names the port and the system's reason.
    const QString missing = path + QStringLiteral("-gone");
    prompt.answer(Prompt::Ok).answer(Prompt::Cancel);
    c.link().InitCOM(missing, QStringLiteral("115200,n,8,1"));
    c.link().FillBuffer();
    QVERIFY(!c.link().isConnected());
    QCOMPARE(prompt.count(), 4);
    QCOMPARE(prompt.at(2).text,
             QStringLiteral("Can't open the serial port %1:\r\nNo such file or directory.").arg(missing));
}

// The open failure's box: the port and the reason; a port the user may not use says how to get it.
void TestTransportE2E::serialOpenFailureText_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("text");
    QTest::newRow("permission") << "/dev/ttyUSB0" << int(QSerialPort::PermissionError) << "Permission denied"
                                << "Can't open the serial port /dev/ttyUSB0:\r\nPermission denied.\r\n\r\n"
                                   "This user must be allowed to use the device, for example as a member of the "
                                   "\"dialout\" group (log in again after joining it).";
    QTest::newRow("busy") << "/dev/ttyS1" << int(QSerialPort::OpenError) << "Device or resource busy."
                          << "Can't open the serial port /dev/ttyS1:\r\nDevice or resource busy.";
    QTest::newRow("no reason given") << "/dev/ttyS1" << int(QSerialPort::UnknownError) << ""
                                     << "Can't open the serial port /dev/ttyS1:\r\nthe system gave no reason.";
    QTest::newRow("no port chosen") << "" << int(QSerialPort::DeviceNotFoundError) << "No such file or directory"
                                    << "No serial port is chosen: choose one in the connection dialog.";
}

void TestTransportE2E::serialOpenFailureText()
{
    QFETCH(QString, port);
    QFETCH(int, error);
    QFETCH(QString, reason);
    QFETCH(QString, text);
    QCOMPARE(halvane::serialOpenFailureText(port, QSerialPort::SerialPortError(error), reason), text);
}

QTEST_GUILESS_MAIN(TestTransportE2E)
#include "tst_transport_e2e.moc"
