// Proves the shared test fixtures: the fake gateway on both transports, the scripted prompt and
// the temporary home folder.
#include "link/cmdqueue.h"
#include "model/gatewaydata.h"
#include "model/groups.h"
#include "model/homefolder.h"
#include "mainwindow/ui/qtprompt.h"
#include "support/fakegateway.h"
#include "support/programstate.h"
#include "support/scriptedprompt.h"
#include "support/temphome.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// A console stand-in on the client side of a TCP link: collects what arrives and how.
struct Client {
    QTcpSocket socket;
    // The whole stream in order of arrival, whatever the sizes of the pieces it came in.
    QByteArray got;
    QList<QByteArray> pieces; // one per receive event
    // Set by the socket's disconnected signal. The client has no call that closes the link, so
    // tests read it as the gateway hanging up.
    bool closedByPeer = false;

    Client()
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            const QByteArray b = socket.readAll();
            got += b;
            pieces << b;
        });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closedByPeer = true; });
    }
    bool connectTo(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        // Can return true before the gateway has accepted: the system completes the connection
        // from the listen queue. Tests that need the gateway's side ready wait for it separately.
        return socket.waitForConnected(2000);
    }
    void send(const QByteArray &b)
    {
        socket.write(b);
        // Hands the bytes to the system now instead of at the next turn of the event loop, so two
        // sends with a pause between them leave apart.
        socket.flush();
    }
    bool waitFor(const QByteArray &b, int ms = 2000)
    {
        // Runs the event loop while waiting, which is what lets readyRead fire. It looks through
        // everything received so far, so text that came earlier also satisfies it.
        return QTest::qWaitFor([&] { return got.contains(b); }, ms);
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. The class has no members, so what can leak from one test into the next is program-wide
// state such as HALVANE_HOME or the installed prompt.
class Fixtures : public QObject {
    Q_OBJECT
private slots:
    // --- fake gateway ---------------------------------------------------------------------------
    void patternMatching_data();
    void patternMatching();
    void tcpExchange();
    void tcpChunkedSendArrivesInPieces();
    void tcpRawBytesKept();
    void linesSplitAcrossWritesAndEarlyLines();
    void unexpectedLineFailsTheScript();
    void skipUnmatchedPassesLinesOver();
    void closeAndReconnect();
    void newConnectionReplacesThePeer();
    void clientModeReachesAConsoleServer();
    void modemResponders();
    void ptyExchangeWithSerialPort();
    void ptyPortCanBeReopenedAndHangsUp();

    // --- prompts --------------------------------------------------------------------------------
    void defaultAndCloseButtons_data();
    void defaultAndCloseButtons();
    void silentPromptAnswersDefaultsAndCancels();
    void scriptedPromptRecordsAndAnswers();
    void scriptedPromptUnexpectedBoxes();
    void scriptedPromptStrictFailsTheTest();
    void modalDepthDuringScriptedBox();

    // --- home folder ----------------------------------------------------------------------------
    void tempHomeSetsAndRestores();

    // --- program-wide state -----------------------------------------------------------------------
    void programStateResetsOnBothEnds();
};

void Fixtures::patternMatching_data()
{
    // The column names and types must agree with the QFETCH lines of patternMatching, which looks
    // them up by name at run time.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("match");
    QTest::newRow("exact") << "R_ESN" << "R_ESN" << true;
    QTest::newRow("exact differs") << "R_ESN" << "R_CLK" << false;
    QTest::newRow("case matters") << "r_esn" << "R_ESN" << false;
    QTest::newRow("prefix star") << "C_CPW1234" << "C_CPW*" << true;
    QTest::newRow("star matches none") << "C_CPW" << "C_CPW*" << true;
    QTest::newRow("inner star") << "C_SIM111,123,4" << "C_SIM*,4" << true;
    // Stopping the star at the first ",4" would leave another ",4" unmatched; it has to stretch
    // over "b,4" until the rest of the pattern meets the end of the line.
    QTest::newRow("inner star backtracks") << "a,b,4,4" << "a*,4" << true;
    QTest::newRow("inner star no end") << "C_SIM111,123,5" << "C_SIM*,4" << false;
    QTest::newRow("only star") << "" << "*" << true;
    QTest::newRow("empty line") << "" << "" << true;
    QTest::newRow("longer than pattern") << "R_ESN1" << "R_ESN" << false;
}

void Fixtures::patternMatching()
{
    QFETCH(QString, line);
    QFETCH(QString, pattern);
    QFETCH(bool, match);
    QCOMPARE(FakeGateway::matches(line, pattern), match);
}

// Plays a two-step conversation and checks it from both ends: the bytes the client got, and the
// lines and raw bytes the gateway recorded.
void Fixtures::tcpExchange()
{
    FakeGateway gw;
    QVERIFY(gw.listen());
    QVERIFY(gw.port() != 0);
    QSignalSpy finished(&gw, &FakeGateway::scriptFinished);
    // The steps are queued before anyone connects, so the script must hold at its first expect.
    gw.expect("C_CPW*").sendLine("OK").expect("R_ESN").send("R_ESN,12345\r");
    QVERIFY(!gw.isDone());

    Client c;
    QVERIFY(c.connectTo(gw.port()));
    QVERIFY(gw.waitForPeer());
    c.send("C_CPW1234\r");
    QVERIFY(c.waitFor("OK\r"));
    // An exact comparison, not a search: the answer to R_ESN must not go out before R_ESN has been
    // asked.
    QCOMPARE(c.got, QByteArray("OK\r"));
    c.send("R_ESN\r");
    QVERIFY2(gw.waitForDone(), qPrintable(gw.failure()));
    // A finished script means the gateway has done its part; the client still needs the event loop
    // to receive the bytes.
    QVERIFY(c.waitFor("R_ESN,12345\r"));
    QCOMPARE(c.got, QByteArray("OK\rR_ESN,12345\r"));
    QCOMPARE(gw.lines(), QStringList({"C_CPW1234", "R_ESN"}));
    // received() keeps the carriage returns that lines() strips.
    QCOMPARE(gw.received(), QByteArray("C_CPW1234\rR_ESN\r"));
    QCOMPARE(finished.count(), 1);
    QVERIFY(gw.unconsumedLines().isEmpty());
}

void Fixtures::tcpChunkedSendArrivesInPieces()
{
    FakeGateway gw;
    QVERIFY(gw.listen());
    Client c;
    QVERIFY(c.connectTo(gw.port()));
    QVERIFY(gw.waitForPeer());
    const QByteArray line = "R_CLK,2024,01,02\r";
    // With no expect before it, this step can run at once: chunks of five bytes, 20 ms apart.
    gw.send(line, 5, 20);
    QVERIFY(gw.waitForDone());
    QVERIFY(c.waitFor(line));
    QCOMPARE(c.got, line);
    // 5 + 5 + 5 + 2 bytes, 20 ms apart: normally four receive events (a loaded machine may
    // join some, never all).
    QVERIFY(c.pieces.size() >= 2);
    QVERIFY(c.pieces.size() <= 4);
}

void Fixtures::tcpRawBytesKept()
{
    FakeGateway gw;
    QVERIFY(gw.listen());
    Client c;
    QVERIFY(c.connectTo(gw.port()));
    // QByteArrayLiteral takes its length from the literal, so the NUL in the middle stays. A
    // conversion from a plain C string would end after the first "OK\r"; the size check below
    // guards against that.
    const QByteArray raw = QByteArrayLiteral("OK\r\0OK\r\nX\r\r");
    QCOMPARE(raw.size(), 11);
    gw.send(raw);
    // There was no waitForPeer, so this wait may also cover the gateway accepting the connection.
    QVERIFY(gw.waitForDone());
    QVERIFY(QTest::qWaitFor([&] { return c.got.size() >= raw.size(); }, 2000));
    QCOMPARE(c.got, raw);
}

void Fixtures::linesSplitAcrossWritesAndEarlyLines()
{
    FakeGateway gw;
    QVERIFY(gw.listen());
    Client c;
    QVERIFY(c.connectTo(gw.port()));
    QVERIFY(gw.waitForPeer());
    // The console's bytes arrive before the script asks for them, cut anywhere.
    c.send("R_");
    // Gives the first piece time to arrive alone; without the pauses the writes could be joined
    // and the split would go untested.
    QTest::qWait(20);
    c.send("ESN\rR_C");
    QTest::qWait(20);
    c.send("LK\r\nX\r");
    QVERIFY(gw.waitForLines(3));
    // A carriage return ends a line and a line feed is ordinary content. So "R_CLK\r\nX\r" gives
    // "R_CLK" and then "\nX".
    QCOMPARE(gw.lines(), QStringList({"R_ESN", "R_CLK", "\nX"}));
    QCOMPARE(gw.unconsumedLines(), gw.lines());
    // Lines already waiting satisfy new steps immediately: isDone is checked without running the
    // event loop in between. The line no step asked for stays unconsumed.
    gw.expect("R_ESN").expect("R_CLK");
    QVERIFY(gw.isDone());
    QCOMPARE(gw.unconsumedLines(), QStringList({"\nX"}));
}

void Fixtures::unexpectedLineFailsTheScript()
{
    FakeGateway gw;
    QVERIFY(gw.listen());
    QSignalSpy failed(&gw, &FakeGateway::stepFailed);
    gw.expect("R_ESN").sendLine("NEVER");
    Client c;
    QVERIFY(c.connectTo(gw.port()));
    c.send("R_CLK\r");
    // A false result alone could also be a timeout, so hasFailed and the signal count below
    // confirm that the script really failed.
    QVERIFY(!gw.waitForDone(500));
    QVERIFY(gw.hasFailed());
    QCOMPARE(failed.count(), 1);
    // The message must name both the expected pattern and the line that came, or a failing script
    // would be hard to trace.
    QVERIFY(gw.failure().contains("R_ESN"));
    QVERIFY(gw.failure().contains("R_CLK"));
    // Leaves a wrongly sent line time to arrive; checked at once, its absence would prove nothing.
    QTest::qWait(20);
    QVERIFY(!c.got.contains("NEVER")); // the script stopped at the failed step
}

// The counterpart of unexpectedLineFailsTheScript: with skipping on, lines that do not match are
// set aside and the expect step goes on waiting.
void Fixtures::skipUnmatchedPassesLinesOver()
{
    FakeGateway gw;
    gw.setSkipUnmatched(true);
    QVERIFY(gw.listen());
    gw.expect("R_ESN").sendLine("ESN");
    Client c;
    QVERIFY(c.connectTo(gw.port()));
    c.send("R_STS\rR_STS\rR_ESN\r");
    QVERIFY2(gw.waitForDone(), qPrintable(gw.failure()));
    // Skipped lines are kept in order, repeats included.
    QCOMPARE(gw.skippedLines(), QStringList({"R_STS", "R_STS"}));
    QVERIFY(c.waitFor("ESN\r"));
}

void Fixtures::closeAndReconnect()
{
    FakeGateway gw;
    QVERIFY(gw.listen());
    QSignalSpy down(&gw, &FakeGateway::peerDisconnected);
    // awaitPeer separates the two connections: the greeting after it has to wait for a new client
    // instead of going to the closed one.
    gw.expect("BYE").closePeer().awaitPeer().sendLine("HELLO AGAIN");

    Client first;
    QVERIFY(first.connectTo(gw.port()));
    first.send("BYE\r");
    // The client seeing the close is the sign that the first two steps ran; the script must now be
    // held at awaitPeer.
    QVERIFY(QTest::qWaitFor([&] { return first.closedByPeer; }, 2000));
    QCOMPARE(down.count(), 1);
    QVERIFY(!gw.isDone()); // waiting for the reconnect

    Client second;
    QVERIFY(second.connectTo(gw.port()));
    QVERIFY2(gw.waitForDone(), qPrintable(gw.failure()));
    QVERIFY(second.waitFor("HELLO AGAIN\r"));
    // Counts the peers there have been, not those connected now: the first is already gone.
    QCOMPARE(gw.peerCount(), 2);
    QVERIFY(first.got.isEmpty());
}

void Fixtures::newConnectionReplacesThePeer()
{
    FakeGateway gw;
    QVERIFY(gw.listen());
    Client first;
    QVERIFY(first.connectTo(gw.port()));
    // Waiting for the count before the second connect makes sure that the first client really was
    // the current peer when it was replaced.
    QVERIFY(QTest::qWaitFor([&] { return gw.peerCount() == 1; }, 2000));
    Client second;
    QVERIFY(second.connectTo(gw.port()));
    QVERIFY(QTest::qWaitFor([&] { return gw.peerCount() == 2; }, 2000));
    QVERIFY(QTest::qWaitFor([&] { return first.closedByPeer; }, 2000));
    gw.sendLine("TO SECOND");
    QVERIFY(second.waitFor("TO SECOND\r"));
    // The replaced client got nothing, so the line went to the newcomer alone.
    QVERIFY(first.got.isEmpty());

    // dropPeer acts directly, outside the script, unlike the closePeer step in closeAndReconnect.
    gw.dropPeer();
    QVERIFY(QTest::qWaitFor([&] { return second.closedByPeer; }, 2000));
    QVERIFY(!gw.hasPeer());
}

// Reverses the roles: the test listens as the console would and the gateway dials in.
void Fixtures::clientModeReachesAConsoleServer()
{
    QTcpServer console;
    QVERIFY(console.listen(QHostAddress::LocalHost, 0));
    FakeGateway gw;
    // Queued before the link exists, so the alarm line must go out once the connection is made.
    gw.sendLine("I_ALR11,1").expect("R_ESN");
    gw.connectTo(console.serverPort());
    QVERIFY(console.waitForNewConnection(2000));
    // The server owns this socket as its child, so the test does not delete it.
    QTcpSocket *peer = console.nextPendingConnection();
    QVERIFY(peer);
    // "I_ALR11,1" is nine characters, ten with the carriage return.
    QVERIFY(QTest::qWaitFor([&] { return peer->bytesAvailable() >= 10; }, 2000));
    QCOMPARE(peer->readAll(), QByteArray("I_ALR11,1\r"));
    peer->write("R_ESN\r");
    QVERIFY2(gw.waitForDone(), qPrintable(gw.failure()));
    QCOMPARE(gw.mode(), FakeGateway::Mode::TcpClient);
    // The gateway goes away and comes back.
    gw.dropPeer();
    QVERIFY(QTest::qWaitFor([&] { return peer->state() == QAbstractSocket::UnconnectedState; }, 2000));
    // The same gateway object dials the same server again, and peerCount goes from 1 to 2.
    gw.connectTo(console.serverPort());
    QVERIFY(console.waitForNewConnection(2000));
    QVERIFY(gw.waitForPeer());
    QCOMPARE(gw.peerCount(), 2);
}

void Fixtures::modemResponders()
{
    FakeGateway gw;
    QVERIFY(gw.listen());
    gw.emulateModem();
    gw.expect("C_CPW*"); // the script sees only what the responders leave
    Client c;
    QVERIFY(c.connectTo(gw.port()));
    c.send("ATE0\r");
    QVERIFY(c.waitFor("OK\r"));
    c.send("ATD5551234\r");
    QVERIFY(c.waitFor("CONNECT\r"));
    // Both AT commands have been answered by now, yet neither may have been taken as the line the
    // script is waiting for.
    QVERIFY(!gw.isDone());
    c.send("C_CPW0000\r");
    QVERIFY2(gw.waitForDone(), qPrintable(gw.failure()));
    QCOMPARE(c.got, QByteArray("OK\rCONNECT\r"));
    // Lines the responders answered are still recorded, next to the one the script consumed.
    QCOMPARE(gw.lines(), QStringList({"ATE0", "ATD5551234", "C_CPW0000"}));
}

void Fixtures::ptyExchangeWithSerialPort()
{
    FakeGateway gw;
    QVERIFY(gw.openPty());
    QVERIFY(gw.ptyPath().startsWith("/dev/"));
    // On a pseudo-terminal the peer counts as present as soon as it is opened, before a serial
    // port has opened the path.
    QVERIFY(gw.hasPeer());

    QSerialPort port(gw.ptyPath());
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    QVERIFY(port.setBaudRate(115200));
    QVERIFY(port.setDataBits(QSerialPort::Data8));
    QVERIFY(port.setParity(QSerialPort::NoParity));
    QVERIFY(port.setStopBits(QSerialPort::OneStop));
    // The exchange starts without an error state left over from the setup calls.
    port.clearError();

    QByteArray got;
    QList<QByteArray> pieces;
    connect(&port, &QSerialPort::readyRead, this, [&] {
        const QByteArray b = port.readAll();
        got += b;
        pieces << b;
    });

    // Sixteen bytes in chunks of six, so 6, 6 and 4. The NUL, carriage returns and line feed would
    // show up a terminal that translates or swallows control characters.
    const QByteArray reply = QByteArrayLiteral("OK\r\0OK\r\nR_ESN,1\r");
    gw.expect("ATZ").send(reply, 6, 20);
    // One command split over two writes; the gateway must join them into the single line "ATZ".
    port.write("AT");
    port.write("Z\r\n");
    QVERIFY2(gw.waitForDone(), qPrintable(gw.failure()));
    QVERIFY(QTest::qWaitFor([&] { return got.size() >= reply.size(); }, 2000));
    QCOMPARE(got, reply);           // CR, NUL and LF untouched
    QVERIFY(pieces.size() >= 2);    // the chunks came apart
    // The line feed after the carriage return stays in the raw bytes but is not part of the line
    // "ATZ".
    QCOMPARE(gw.received(), QByteArray("ATZ\r\n"));
    QVERIFY(gw.lines().contains("ATZ"));
}

void Fixtures::ptyPortCanBeReopenedAndHangsUp()
{
    FakeGateway gw;
    QVERIFY(gw.openPty());
    QSerialPort port(gw.ptyPath());
    QVERIFY(port.open(QIODevice::ReadWrite));
    // Closing the port must not end the pseudo-terminal: the same path has to open again and still
    // carry data.
    port.close();
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString())); // a reconnect
    port.write("R_ESN\r");
    QVERIFY(gw.waitForLines(1));
    QCOMPARE(gw.lines(), QStringList({"R_ESN"}));

    // Created after the reopen, so errors from the earlier opening and closing are not counted.
    QSignalSpy errors(&port, &QSerialPort::errorOccurred);
    gw.closePeer();
    QVERIFY(!gw.hasPeer());
    QVERIFY(gw.ptyPath().isEmpty());
    // The console's port learns of the hang-up as a resource error.
    QVERIFY(QTest::qWaitFor([&] {
        // Searches the whole record, since other error signals may come before the resource error.
        for (const QList<QVariant> &e : errors) {
            if (e.at(0).value<QSerialPort::SerialPortError>() == QSerialPort::ResourceError)
                return true;
        }
        return false;
    }, 2000));
}

void Fixtures::defaultAndCloseButtons_data()
{
    // The expected close button is Cancel where the set has one, and OK for a box with OK alone.
    // The other sets have no button that stands for closing, so NoButton is expected.
    QTest::addColumn<uint>("buttons");
    QTest::addColumn<uint>("defaultButton");
    QTest::addColumn<uint>("expectDefault");
    QTest::addColumn<uint>("expectClose");
    QTest::newRow("ok only") << uint(Prompt::OkOnly) << uint(Prompt::NoButton) << uint(Prompt::Ok) << uint(Prompt::Ok);
    QTest::newRow("ok cancel") << uint(Prompt::OkCancel) << uint(Prompt::NoButton) << uint(Prompt::Ok)
                               << uint(Prompt::Cancel);
    QTest::newRow("abort retry ignore") << uint(Prompt::AbortRetryIgnore) << uint(Prompt::NoButton)
                                        << uint(Prompt::Abort) << uint(Prompt::NoButton);
    QTest::newRow("yes no") << uint(Prompt::YesNo) << uint(Prompt::NoButton) << uint(Prompt::Yes)
                            << uint(Prompt::NoButton);
    QTest::newRow("yes no, default no") << uint(Prompt::YesNo) << uint(Prompt::No) << uint(Prompt::No)
                                        << uint(Prompt::NoButton);
    QTest::newRow("yes no cancel") << uint(Prompt::YesNoCancel) << uint(Prompt::NoButton) << uint(Prompt::Yes)
                                   << uint(Prompt::Cancel);
    QTest::newRow("retry cancel") << uint(Prompt::RetryCancel) << uint(Prompt::NoButton) << uint(Prompt::Retry)
                                  << uint(Prompt::Cancel);
    // Yes is not among Retry and Cancel, so the wish is ignored and the first button, Retry,
    // becomes the default.
    QTest::newRow("default not in set") << uint(Prompt::RetryCancel) << uint(Prompt::Yes) << uint(Prompt::Retry)
                                        << uint(Prompt::Cancel);
    // No buttons at all is treated like OK alone, for the default as well as for closing.
    QTest::newRow("empty set is ok") << uint(0) << uint(Prompt::NoButton) << uint(Prompt::Ok) << uint(Prompt::Ok);
}

void Fixtures::defaultAndCloseButtons()
{
    QFETCH(uint, buttons);
    QFETCH(uint, defaultButton);
    QFETCH(uint, expectDefault);
    QFETCH(uint, expectClose);
    Prompt::Message m;
    m.text = "?";
    m.buttons = buttons;
    m.defaultButton = Prompt::Button(defaultButton);
    QCOMPARE(uint(defaultButtonOf(m)), expectDefault);
    QCOMPARE(uint(closeButtonOf(m)), expectClose);
    // Holds while no ScriptedPrompt is alive; a scripted one would treat this box as unexpected.
    QCOMPARE(uint(prompts().message(m)), expectDefault); // the silent prompt
}

void Fixtures::silentPromptAnswersDefaultsAndCancels()
{
    Prompt &silent = prompts();
    // Makes sure no scripted prompt is still installed from an earlier test, which would make the
    // checks below meaningless.
    QVERIFY(!dynamic_cast<ScriptedPrompt *>(&silent));
    // The default is No although Yes comes first, so the answer shows that the requested default
    // is used.
    QCOMPARE(silent.message({"Do you really want to exit the software?", "Exit", Prompt::Icon::Warning,
                             Prompt::YesNo, Prompt::No}),
             Prompt::No);
    // The dialogs return an empty optional, the same result as a user cancelling.
    QVERIFY(!silent.openFile({}));
    QVERIFY(!silent.saveFile({}));
    QVERIFY(!silent.folder("Select the CDR's directory .", QString()));
    QVERIFY(!silent.colour(0x123456));
    QVERIFY(!silent.font({}));
    QCOMPARE(modalDepth(), 0);
    QCOMPARE(applicationTitle(), QStringLiteral("halvane"));
}

void Fixtures::scriptedPromptRecordsAndAnswers()
{
    // Kept to check at the end that destroying the scripted prompt puts the earlier one back.
    Prompt *before = &prompts();
    {
        ScriptedPrompt p;
        QCOMPARE(&prompts(), static_cast<Prompt *>(&p));
        Prompt::FontChoice courier{"Courier", 10, true};
        // Answers are taken in the order queued, so they must line up with the calls below:
        // message, save, open (cancelled), colour, font and the closing info box.
        p.answer(Prompt::Retry)
            .answerPath(QStringLiteral("/x/groups.grp"))
            .cancelDialog()
            .answerColour(0x00FF00u)
            .answerFont(courier)
            .answer(Prompt::Ok);

        QCOMPARE(prompts().message({"Error: can't write data to : \r\nPort 1", "Port 1", Prompt::Icon::Critical,
                                    Prompt::AbortRetryIgnore}),
                 Prompt::Retry);
        QCOMPARE(prompts().saveFile({"Export", "/x", "g.grp", "Groups Data (*.grp)", "grp"}),
                 std::optional<QString>("/x/groups.grp"));
        QVERIFY(!prompts().openFile({"Import", "/y", QString(), "*.grp", QString()}));
        QCOMPARE(prompts().colour(0x0000FFu), std::optional<std::uint32_t>(0x00FF00u));
        const auto font = prompts().font({"Arial", 8});
        QVERIFY(font);
        QCOMPARE(font->name, QStringLiteral("Courier"));
        QVERIFY(font->bold);
        prompts().info("done");
        QVERIFY(p.allAnswered());

        QCOMPARE(p.count(), 6);
        // The record is cleared further down, so box must not be used after that point.
        const auto &box = p.at(0);
        QCOMPARE(box.kind, ScriptedPrompt::Kind::Message);
        QCOMPARE(box.text, QStringLiteral("Error: can't write data to : \r\nPort 1"));
        QCOMPARE(box.title, QStringLiteral("Port 1"));
        QCOMPARE(box.icon, Prompt::Icon::Critical);
        QCOMPARE(box.buttons, Prompt::AbortRetryIgnore);
        QCOMPARE(box.answeredButton, Prompt::Retry);
        QCOMPARE(p.at(1).kind, ScriptedPrompt::Kind::SaveFile);
        QCOMPARE(p.at(1).filter, QStringLiteral("Groups Data (*.grp)"));
        QCOMPARE(p.at(1).defaultSuffix, QStringLiteral("grp"));
        QCOMPARE(p.at(1).fileName, QStringLiteral("g.grp"));
        QCOMPARE(p.at(2).kind, ScriptedPrompt::Kind::OpenFile);
        QVERIFY(p.at(2).cancelled);
        // The record holds what the caller offered, here 0x0000FF, while the call returned the
        // scripted 0x00FF00. The font check below works the same way.
        QCOMPARE(p.at(3).colour, 0x0000FFu);
        QCOMPARE(p.at(4).font.name, QStringLiteral("Arial"));
        // The info box was given no title, so the application's title is shown.
        QCOMPARE(p.last().shownTitle(), applicationTitle());
        QCOMPARE(p.last().buttons, Prompt::OkOnly);
        // Of the six requests only the two message boxes appear in texts(); the four dialogs do
        // not.
        QCOMPARE(p.texts(), QStringList({box.text, "done"}));
        QVERIFY(p.unexpected().isEmpty());
        p.clearRecord();
        QCOMPARE(p.count(), 0);
    }
    QCOMPARE(&prompts(), before);
}

void Fixtures::scriptedPromptUnexpectedBoxes()
{
    ScriptedPrompt p;
    // Unexpected boxes are then only recorded; in strict mode the first one below would fail this
    // test.
    p.setStrict(false);
    // A button the box does not show stays queued and the box gets its default.
    p.answer(Prompt::Ignore);
    QCOMPARE(prompts().message({"Close?", "", Prompt::Icon::None, Prompt::YesNo, Prompt::No}), Prompt::No);
    QCOMPARE(p.pending(), 1);
    // A button answer for a dialog: the dialog is cancelled, the answer still queued.
    QVERIFY(!prompts().openFile({}));
    QCOMPARE(p.pending(), 1);
    // This box does show Ignore, so the answer passed over twice is finally used.
    QCOMPARE(prompts().message({"Again", "", Prompt::Icon::None, Prompt::AbortRetryIgnore}), Prompt::Ignore);
    QVERIFY(p.allAnswered());
    QCOMPARE(p.unexpected().size(), 2);
    QVERIFY(p.unexpected().at(0).contains("Close?"));
    QVERIFY(p.unexpected().at(1).contains("open dialog"));
    QVERIFY(p.at(0).unexpected && p.at(1).unexpected && !p.at(2).unexpected);
}

void Fixtures::scriptedPromptStrictFailsTheTest()
{
    ScriptedPrompt p; // strict
    // The failing check sits inside the info call. Should that call stop failing, the expectation
    // would fall on the comparison after it, whose success would then be reported as an unexpected
    // pass.
    QEXPECT_FAIL("", "an unexpected box fails the running test", Continue);
    prompts().info("nobody expects this box");
    QCOMPARE(p.unexpected().size(), 1);
}

void Fixtures::modalDepthDuringScriptedBox()
{
    ScriptedPrompt p;
    QList<int> depths;
    // Runs for both boxes. The expected order of 1 and then 2 also shows that it runs before the
    // answer's own callback opens the inner box.
    p.setWhileOpen([&](const ScriptedPrompt::Request &r) { depths << modalDepth(); });
    // The first box opens a second one while it is open (a timer tick during a box).
    p.answer(Prompt::Ok, [&](const ScriptedPrompt::Request &) {
         QCOMPARE(modalDepth(), 1);
         prompts().message({"inner", "", Prompt::Icon::None, Prompt::YesNo});
     }).answer(Prompt::No);
    QCOMPARE(modalDepth(), 0);
    QCOMPARE(prompts().message({"outer", ""}), Prompt::Ok);
    // Back to zero after both boxes, so the nested one did not leave the count raised.
    QCOMPARE(modalDepth(), 0);
    QCOMPARE(depths, QList<int>({1, 2}));
    QCOMPARE(p.count(), 2);
    QCOMPARE(p.at(0).text, QStringLiteral("outer"));
    QCOMPARE(p.at(0).depth, 1);
    QCOMPARE(p.at(1).text, QStringLiteral("inner"));
    QCOMPARE(p.at(1).depth, 2);
    QCOMPARE(p.at(1).answeredButton, Prompt::No);
    QVERIFY(p.unexpected().isEmpty());
}

void Fixtures::tempHomeSetsAndRestores()
{
    // A path that need not exist: it is there just to be recognised when the variable is put back.
    const QByteArray outside = "/nonexistent/halvane-outer-home";
    qputenv("HALVANE_HOME", outside);
    // Declared outside the block because the folder's removal can be checked only after its
    // TempHome is gone.
    QString outerPath;
    {
        TempHome home;
        QVERIFY(home.isValid());
        outerPath = home.path();
        QCOMPARE(qgetenv("HALVANE_HOME"), QFile::encodeName(home.path()));
        QCOMPARE(halvane::home::folder(), home.path());
        QVERIFY(home.write("Data/groups.grp", "GRP01\r\n"));
        QCOMPARE(home.read("Data/groups.grp"), QByteArray("GRP01\r\n"));
        QVERIFY(home.exists("Data/groups.grp"));
        QCOMPARE(home.filePath("Setting.xml"), home.path() + "/Setting.xml");
        QVERIFY(home.read("missing").isEmpty());
        {
            TempHome inner;
            QVERIFY(inner.path() != home.path());
            QCOMPARE(halvane::home::folder(), inner.path());
        }
        // The inner object's end must bring back the outer home, not the value from before both of
        // them.
        QCOMPARE(halvane::home::folder(), home.path());
        QCOMPARE(qgetenv("HALVANE_HOME"), QFile::encodeName(home.path()));
    }
    QCOMPARE(qgetenv("HALVANE_HOME"), outside);
    QVERIFY(!QFileInfo::exists(outerPath));
    // The second case: a variable that was not set must end up unset again, not set to an empty
    // value.
    qunsetenv("HALVANE_HOME");
    {
        TempHome home;
        QVERIFY(qEnvironmentVariableIsSet("HALVANE_HOME"));
    }
    QVERIFY(!qEnvironmentVariableIsSet("HALVANE_HOME"));
}

void Fixtures::programStateResetsOnBothEnds()
{
    // Changes eight globals; clean below checks the same eight. A new global for ProgramState to
    // reset belongs in both.
    auto dirty = [] {
        WriteCmds.append(QStringLiteral("C_X"), QStringLiteral("x"));
        WriteOK = kTrue;
        GatewayData.GatewayESN = QStringLiteral("77");
        GroupList.append(QStringLiteral("GRP01"), QStringLiteral("Group 1"));
        SavedGroupList.append(QStringLiteral("GRP01"), QStringLiteral("Group 1"));
        GroupsFileName = QStringLiteral("\\data\\groups77.dat");
        CDRDbPath = QStringLiteral("CDR77.db");
        CdrDateFormat = QStringLiteral("1");
    };
    auto clean = [] {
        // GroupsFileName goes back to a default path, unlike the other strings, which become
        // empty.
        return WriteCmds.Count == 0 && WriteOK == kFalse && GatewayData.GatewayESN.isEmpty() && GroupList.Count == 0
               && SavedGroupList.Count == 0 && GroupsFileName == QLatin1String("\\data\\groups.grp")
               && CDRDbPath.isEmpty() && CdrDateFormat.isEmpty();
    };
    // Dirtied before the object exists to test its constructor, and again inside the block to test
    // its destructor.
    dirty();
    {
        test::ProgramState state;
        QVERIFY(clean());
        dirty();
    }
    QVERIFY(clean());
}

// Runs with a QCoreApplication: the event loop that sockets and timers need is there, but no
// display is required.
QTEST_GUILESS_MAIN(Fixtures)
#include "tst_fixtures.moc"
