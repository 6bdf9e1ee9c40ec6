// The link object over a fake transport: receive framing, sending and echo, opening and closing,
// and the mapping of transport events to onSplAction codes.
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"
#include "support/fakelinkconsole.h"
#include "support/faketransport.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"

#include <QSignalSpy>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

using ChunkList = QList<QByteArray>;

namespace {

// Every line the parser receives reaches the debug forwarding peer first (password lines
// excepted), so a connected recording peer sees exactly what the framing delivered.
struct Console : FakeLinkConsole {
    CallLog log;
    RecordingForward forward{log};
    RecordingMainView view{log};
    QStringList codes; // onSplAction codes, in order

    explicit Console(bool withMainHandler = false)
    {
        forward.connected = true;
        core.setForward(&forward);
        core.setMainView(&view);
        if (!withMainHandler) {
            // The main window's reaction (boxes, reconnects) is tested in tst_linkevents.
            QObject::disconnect(&core.objSpool, &CSpooling::onSplAction, &core,
                                &ConsoleCore::objSpool_onSplAction);
        }
        QObject::connect(&core.objSpool, &CSpooling::onSplAction, &core, [this](std::int32_t c) {
            codes << QString::number(c);
            log.calls << QStringLiteral("<code %1>").arg(c);
        });
    }
    ~Console() { core.setForward(nullptr); core.setMainView(nullptr); }

    CSpooling &link() { return core.objSpool; }

    // The debug console shows what it is given, unfiltered: the link's notices (they do not depend
    // on the echo of sent lines, which stays off).
    void showNotices()
    {
        core.debug.enableDebug = true;
        core.debug.enableFilter = false;
        core.debug.showSend = false;
    }

    // A reply whose handler asks the operator (the event loop keeps running meanwhile) and notes
    // when the box closed.
    void askOn(const QString &code)
    {
        link().parser().registerHandler(code, [this](ReplyLine &) {
            prompts().info(QStringLiteral("asking"));
            log.calls << QStringLiteral("<box closed>");
        });
    }

    // The lines the forwarding peer got, with the test's own marks between them; a mark "@n" puts
    // "n:" in front of the lines after it (the chunk that completed them).
    QStringList lines() const
    {
        const QString head = QStringLiteral("forward.sendLine(");
        QStringList out;
        QString prefix;
        for (const QString &c : log.calls) {
            if (c.startsWith(u'@'))
                prefix = c.mid(1) + u':';
            else if (c.startsWith(head))
                out << prefix + c.mid(head.size(), c.size() - head.size() - 1);
            else if (!c.startsWith(QLatin1String("main.")))
                out << c;
        }
        return out;
    }

    // A TCP client link whose connection is made.
    FakeTransport *connectNet()
    {
        link().InitNET(QStringLiteral("192.0.2.1"), QStringLiteral("4001"));
        link().FillBuffer();
        FakeTransport *t = fakes.client();
        if (t)
            t->makeConnected();
        codes.clear();
        log.calls.clear();
        return t;
    }
    FakeTransport *openCom()
    {
        link().InitCOM(QStringLiteral("ttyS0"), QStringLiteral("115200,n,8,1"));
        link().FillBuffer();
        return fakes.serial();
    }
};

} // namespace

class TestFraming : public QObject {
    Q_OBJECT

private slots:
    void framing_data();
    void framing();
    void overlongLines_data();
    void overlongLines();
    void droppedLineLogsItsCodeOnly();
    void initClearsPartialLine();
    void linesDuringABoxWaitTheirTurn();
    void bytesWaitingBehindABoxAreBounded();
    void staleEventDuringABoxIsDropped();
    void burstIsParsedOverSeveralPasses();
    void bytesWaitingForTheNextPassAreBounded();
    void newLinkDuringABurst_data();
    void newLinkDuringABurst();
    void boxDuringABurstKeepsLinesWaiting();

    void send_data();
    void send();
    void showCommandEchoesWithoutSending();
    void disconnect_data();
    void disconnect();

    void openNetClient();
    void openServer();
    void openFailures_data();
    void openFailures();

    void netEvents();
    void serverPeerLeavesAndIsAwaitedAgain();
    void serialEvents();
};

// --- framing ------------------------------------------------------------------------------------

void TestFraming::framing_data()
{
    QTest::addColumn<ChunkList>("chunks");
    QTest::addColumn<QStringList>("lines"); // "<index of the chunk that completed it>:<line>"

    QTest::newRow("CR NUL between two lines") << ChunkList{QByteArray("OK\r\0OK\r", 7)}
                                              << QStringList{"0:OK", "0:OK"};
    QTest::newRow("LF stays in front of the next line")
        << ChunkList{"OK\r\n", "R_X\r"} << QStringList{"0:OK", "1:\nR_X"};
    QTest::newRow("line in three pieces") << ChunkList{"A_E", "SN,1", "23\r"}
                                          << QStringList{"2:A_ESN,123"};
    QTest::newRow("two CRs: two empty lines") << ChunkList{"\r\r"} << QStringList{"0:", "0:"};
    QTest::newRow("lines and a tail") << ChunkList{"A\rB\rC", "D\r"} << QStringList{"0:A", "0:B", "1:CD"};
    QTest::newRow("a NUL inside a line stays") << ChunkList{QByteArray("A\0B\r", 4)}
                                               << QStringList{QString("0:A") + QChar(0) + "B"};
    QTest::newRow("only one NUL after CR is dropped")
        << ChunkList{QByteArray("A\r\0\0B\r", 6)} << QStringList{"0:A", QString("0:") + QChar(0) + "B"};
    QTest::newRow("CR NUL cut between two events")
        << ChunkList{"A\r", QByteArray("\0B\r", 3)} << QStringList{"0:A", "1:B"};
    QTest::newRow("NUL opening an event without CR before stays")
        << ChunkList{"A", QByteArray("\0B\r", 3)} << QStringList{QString("1:A") + QChar(0) + "B"};
    QTest::newRow("bytes map to Latin-1") << ChunkList{"\xE9t\xE9\xFF\r"}
                                          << QStringList{QString::fromUtf8("0:\u00e9t\u00e9\u00ff")};
    QTest::newRow("no CR: nothing yet") << ChunkList{"R_CLK", "\n"} << QStringList{};
}

void TestFraming::framing()
{
    QFETCH(ChunkList, chunks);
    QFETCH(QStringList, lines);
    Console c;
    FakeTransport *t = c.connectNet();
    QVERIFY(t);
    for (int i = 0; i < chunks.size(); ++i) {
        c.log.calls << u'@' + QString::number(i);
        t->deliver(chunks[i]);
    }
    QCOMPARE(c.lines(), lines);
}

// A line longer than the buffer never reaches the parser: its bytes are dropped up to its CR, the
// debug console says so once, and the next line is framed as usual.
void TestFraming::overlongLines_data()
{
    QTest::addColumn<ChunkList>("chunks");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("dropped"); // byte counts the debug console reports

    const qsizetype max = CSpooling::kMaxLineBytes;
    const QByteArray full(max, 'x');
    QTest::newRow("a line of the longest length is kept")
        << ChunkList{"A_X" + full.left(max - 3) + "\rOK\r"} << QStringList{"A_X" + QString(max - 3, u'x'), "OK"}
        << QStringList{};
    QTest::newRow("one byte more in one event")
        << ChunkList{full + "y\rOK\r"} << QStringList{"OK"} << QStringList{QString::number(max + 1)};
    QTest::newRow("many events without a CR, then the CR")
        << ChunkList{full.left(40000), full.left(40000), full, "tail\rOK\r"} << QStringList{"OK"}
        << QStringList{QString::number(80000 + max + 4)};
    QTest::newRow("kept part and the event with the CR together too long")
        << ChunkList{full.left(60000), full.left(10000) + "\rOK\r"} << QStringList{"OK"}
        << QStringList{"70000"};
    QTest::newRow("CR opens the next event, NUL after it")
        << ChunkList{full + "z", QByteArray("\r\0OK\r", 5)} << QStringList{"OK"}
        << QStringList{QString::number(max + 1)};
    QTest::newRow("two long lines, a short one between")
        << ChunkList{full + "1\rA\r" + full + "22\r"} << QStringList{"A"}
        << QStringList{QString::number(max + 1), QString::number(max + 2)};
    QTest::newRow("still no CR: nothing reported yet")
        << ChunkList{"OK\r" + full, full} << QStringList{"OK"} << QStringList{};
}

void TestFraming::overlongLines()
{
    QFETCH(ChunkList, chunks);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, dropped);
    Console c;
    c.showNotices();
    FakeTransport *t = c.connectNet();
    QVERIFY(t);
    for (const QByteArray &chunk : chunks)
        t->deliver(chunk);
    QCOMPARE(c.lines(), lines);

    QStringList reported;
    const QStringList logLines = c.core.debug.plainText().split(QRegularExpression(QStringLiteral("\r?\n")),
                                                               Qt::SkipEmptyParts);
    for (const QString &l : logLines) {
        if (l.startsWith(QLatin1String("Dropped a received line of ")))
            reported << l.section(u' ', 5, 5);
    }
    QCOMPARE(reported, dropped);
    QCOMPARE(c.core.debug.lineCount(), lines.size());
}

// A dropped line is logged under "halvane.link" by its code alone, taken from the bytes kept before
// the event that made it too long and from that event; a password it carries stays out of the log.
void TestFraming::droppedLineLogsItsCodeOnly()
{
    Console c;
    FakeTransport *t = c.connectNet();
    QVERIFY(t);
    const QByteArray full(CSpooling::kMaxLineBytes, 's');
    QTest::ignoreMessage(QtWarningMsg, "receive (line too long) dropped: C_CPW");
    QTest::ignoreMessage(QtWarningMsg, "receive (line too long) dropped: A_SIM");
    t->deliver("C_CPW" + full + "\r");
    t->deliver("A_");
    t->deliver("SIM" + full + "\rOK\r");
    QCOMPARE(c.lines(), QStringList{"OK"});
}

void TestFraming::initClearsPartialLine()
{
    Console c;
    FakeTransport *t = c.connectNet();
    t->deliver("R_PARTIAL");
    c.link().InitNET(QStringLiteral("192.0.2.1"), QStringLiteral("4001"));
    c.link().receiveChunk("OK\r");
    c.link().receiveChunk("R_PART");
    c.link().InitCOM(QStringLiteral("ttyS0"));
    c.link().receiveChunk("X_A\r");
    // A line already too long is forgotten as well: the new link's first line is its own.
    c.link().receiveChunk(QByteArray(CSpooling::kMaxLineBytes + 1, 'x'));
    c.link().InitNET(QStringLiteral("192.0.2.1"), QStringLiteral("4001"));
    c.link().receiveChunk("X_B\r");
    QCOMPARE(c.lines(), (QStringList{"OK", "X_A", "X_B"}));
}

namespace {

// n lines "L0" ... in one chunk, and what the parser should get of them.
QByteArray burstOf(int n, QStringList *lines = nullptr)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i) {
        bytes += "L" + QByteArray::number(i) + '\r';
        if (lines)
            *lines << QStringLiteral("L%1").arg(i);
    }
    return bytes;
}

// Runs passes of the event loop until nothing received waits any more; the number of passes.
int passesUntilDone(CSpooling &link)
{
    int passes = 0;
    while (link.hasWaitingInput() && passes < 100000) {
        QCoreApplication::processEvents();
        ++passes;
    }
    return passes;
}

} // namespace

void TestFraming::linesDuringABoxWaitTheirTurn()
{
    Console c;
    FakeTransport *t = c.connectNet();
    ScriptedPrompt prompt;
    c.askOn(QStringLiteral("X_BOX"));
    prompt.answer(Prompt::Ok, [&](const ScriptedPrompt::Request &) {
        t->deliver("L2\rL");
        t->completeSend();      // an event: handled after the lines before it
        t->deliver("3\r");      // whatever comes after the event keeps its place behind it
        c.link().receiveChunk("X_BOX\r"); // a second box line: waits as well, no nested box
    });
    prompt.answer(Prompt::Ok);
    t->deliver("X_BOX\rL1\r");
    QCOMPARE(c.lines(), (QStringList{"X_BOX", "<box closed>", "L1", "L2", "<code 4>", "L3",
                                           "X_BOX", "<box closed>"}));
    QCOMPARE(prompt.count(), 2);
    QCOMPARE(prompt.at(1).depth, 1); // the second box opened after the first had closed
}

// A box left open while the gateway keeps sending: what waits is bounded. The bytes beyond the
// bound are dropped with the lines they cut into, the debug console says so once, and the line
// after the gap is framed as usual.
void TestFraming::bytesWaitingBehindABoxAreBounded()
{
    Console c;
    c.showNotices();
    FakeTransport *t = c.connectNet();
    QVERIFY(t);
    ScriptedPrompt prompt;
    c.link().parser().registerHandler(QStringLiteral("X_BOX"), [](ReplyLine &) { prompts().info(QStringLiteral("asking")); });

    // Lines of 60,000 bytes fill the waiting room to the byte, the last one cut short at its end.
    QByteArray waiting = "A_ONE\r";
    while (waiting.size() + 60000 <= CSpooling::kMaxWaitingBytes - 4)
        waiting += 'F' + QByteArray(59998, 'f') + '\r';
    waiting += QByteArray(CSpooling::kMaxWaitingBytes - 4 - waiting.size() - 1, 'g') + '\r';
    waiting += "A_PA";
    QCOMPARE(waiting.size(), CSpooling::kMaxWaitingBytes);
    prompt.answer(Prompt::Ok, [&](const ScriptedPrompt::Request &) {
        t->deliver(waiting);
        t->deliver("RT\rA_GONE\rA_HA"); // no room left: dropped
    });
    // The log names the line the gap cut into by the code it had when the bytes were lost.
    QTest::ignoreMessage(QtWarningMsg, "receive (too many bytes waiting) dropped: A_PA");
    t->deliver("X_BOX\r");
    t->deliver("LF\rA_NEXT\r"); // room again: the backlog is parsed over the next passes
    passesUntilDone(c.link());

    QStringList kept;
    for (const QString &l : c.lines()) {
        if (!l.startsWith(u'F') && !l.startsWith(u'g'))
            kept << l;
    }
    QCOMPARE(kept, (QStringList{"X_BOX", "A_ONE", "A_NEXT"}));
    const QString log = c.core.debug.plainText();
    QCOMPARE(log.count(QStringLiteral("Dropped 14 received bytes while a line was being handled")), 1);
    QVERIFY(!log.contains(QStringLiteral("Dropped a received line")));
}

void TestFraming::staleEventDuringABoxIsDropped()
{
    Console c;
    FakeTransport *t = c.connectNet();
    ScriptedPrompt prompt;
    c.link().parser().registerHandler(QStringLiteral("X_BYE"), [&c](ReplyLine &) {
        prompts().info(QStringLiteral("bye"));
        c.link().Disconnect(); // the handler ends the connection itself
    });
    prompt.answer(Prompt::Ok, [&](const ScriptedPrompt::Request &) { t->closeByPeer(); });
    t->deliver("X_BYE\r");
    QVERIFY(prompt.allAnswered());
    // The peer's close belonged to the link the handler had already closed.
    QCOMPARE(c.codes, QStringList{});
}

// --- bursts ------------------------------------------------------------------------------------


// A burst waiting in full is parsed over several passes of the event loop, the windows answering
// in between, in the order it came.
void TestFraming::burstIsParsedOverSeveralPasses()
{
    Console c;
    FakeTransport *t = c.connectNet();
    QVERIFY(t);
    QStringList all;
    const QByteArray bytes = burstOf(3 * CSpooling::kPassLines + 7, &all);

    t->deliver(bytes);
    const qsizetype firstPass = c.lines().size();
    QVERIFY(firstPass > 0);
    QVERIFY(firstPass <= CSpooling::kPassLines);
    QVERIFY(c.link().hasWaitingInput());
    // What arrives meanwhile waits behind the burst, for those passes.
    t->deliver("X_MORE\r");
    QCOMPARE(c.lines().size(), firstPass);

    QVERIFY(passesUntilDone(c.link()) >= 3);
    QCOMPARE(c.lines(), all + QStringList{"X_MORE"});
}

// The parser behind a burst, its next pass of the event loop still to come, while the gateway sends
// more than the bound: what waits stays within the bound (no box is open, the same bound holds).
// The bytes beyond it are dropped with the line they cut into, the debug console says so once, and
// the line after the gap is parsed as usual.
void TestFraming::bytesWaitingForTheNextPassAreBounded()
{
    Console c;
    c.showNotices();
    FakeTransport *t = c.connectNet();
    QVERIFY(t);
    QStringList all;
    t->deliver(burstOf(CSpooling::kPassLines + 1, &all));
    QVERIFY(c.link().hasWaitingInput()); // the next pass is asked for

    // Chunks of seventeen 60,000-byte lines: four fit beside what still waits, the fifth does not.
    const QByteArray line = 'F' + QByteArray(59998, 'f') + '\r';
    QByteArray chunk;
    for (int i = 0; i < 17; ++i)
        chunk += line;
    QVERIFY(4 * chunk.size() < CSpooling::kMaxWaitingBytes - 16);
    QVERIFY(5 * chunk.size() > CSpooling::kMaxWaitingBytes);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^receive \\(too many bytes waiting\\) dropped")));
    for (int i = 0; i < 5; ++i)
        t->deliver(chunk);
    t->deliver("A_CUT\rA_NEXT\r"); // room again; its first line is the one the gap cut into
    QVERIFY(passesUntilDone(c.link()) >= 1);

    QStringList kept;
    qsizetype longLines = 0;
    for (const QString &l : c.lines()) {
        if (l.startsWith(u'F'))
            ++longLines;
        else
            kept << l;
    }
    QCOMPARE(kept, all + QStringList{"A_NEXT"});
    QCOMPARE(longLines, 4 * 17);
    const QString log = c.core.debug.plainText();
    QCOMPARE(log.count(QStringLiteral("Dropped %1 received bytes while a line was being handled").arg(chunk.size())), 1);
}

// The link closed or opened again while a burst is still being parsed: the old connection's lines
// that wait, and its line in progress, never reach the parser; a close by the peer comes after the
// lines it sent.
void TestFraming::newLinkDuringABurst_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("oldLinesKept"); // every complete line of the burst parsed
    QTest::addColumn<QStringList>("after"); // what follows the burst's lines
    QTest::newRow("closed by the operator") << "disconnect" << false << QStringList{};
    QTest::newRow("connected again") << "reconnect" << false << QStringList{"X_NEW"};
    QTest::newRow("serial port chosen") << "serial" << false << QStringList{"X_NEW"};
    QTest::newRow("closed by the peer") << "peer" << true << QStringList{"<code 2>"};
}

void TestFraming::newLinkDuringABurst()
{
    QFETCH(QString, change);
    QFETCH(bool, oldLinesKept);
    QFETCH(QStringList, after);

    Console c;
    FakeTransport *t = c.connectNet();
    QVERIFY(t);
    QStringList all;
    t->deliver(burstOf(2 * CSpooling::kPassLines, &all) + "X_PART");
    const QStringList firstPass = c.lines();
    QVERIFY(firstPass.size() < all.size());
    c.log.calls.clear();

    if (change == u"disconnect") {
        c.link().Disconnect();
    } else if (change == u"reconnect") {
        t = c.connectNet();
        t->deliver("X_NEW\r");
    } else if (change == u"serial") {
        t = c.openCom();
        t->deliver("X_NEW\r");
    } else {
        t->closeByPeer();
    }
    passesUntilDone(c.link());

    QCOMPARE(firstPass + c.lines(), (oldLinesKept ? all : firstPass) + after);
}

// A box of the parser opened in a later pass of a burst: no line is parsed while it is open,
// whatever passes the event loop runs meanwhile, and the burst goes on in order after it.
void TestFraming::boxDuringABurstKeepsLinesWaiting()
{
    Console c;
    FakeTransport *t = c.connectNet();
    ScriptedPrompt prompt;
    c.askOn(QStringLiteral("X_BOX"));
    qsizetype parsedWhenOpened = -1;
    prompt.answer(Prompt::Ok, [&](const ScriptedPrompt::Request &) {
        parsedWhenOpened = c.lines().size();
        t->deliver("M1\r");
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(c.lines().size(), parsedWhenOpened);
    });

    QStringList all;
    t->deliver(burstOf(CSpooling::kPassLines + 1, &all) + "X_BOX\rL_AFTER\r");
    QVERIFY(c.link().hasWaitingInput()); // the box line waits for a later pass
    t->deliver("M0\r");
    passesUntilDone(c.link());

    QVERIFY(prompt.allAnswered());
    QCOMPARE(c.lines(), all + QStringList({"X_BOX", "<box closed>", "L_AFTER", "M0", "M1"}));
}

// --- sending ------------------------------------------------------------------------------------

void TestFraming::send_data()
{
    QTest::addColumn<QString>("mode");   // "NET", "COM", "NET closed", "NET connecting", "none"
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<int>("echoColour"); // -1: not echoed

    const int sent = int(DebugLog::kSentColour);
    const int remote = int(DebugLog::kRemoteColour);
    QTest::newRow("TCP") << "NET" << "R_CLK" << false << QByteArray("R_CLK\r") << sent;
    QTest::newRow("serial") << "COM" << "R_CLK" << false << QByteArray("R_CLK\r") << sent;
    QTest::newRow("remote line") << "NET" << "R_ESN" << true << QByteArray("R_ESN\r") << remote;
    QTest::newRow("empty: not sent, echoed") << "NET" << "" << false << QByteArray() << sent;
    QTest::newRow("closed link: not sent, echoed") << "NET closed" << "R_CLK" << false << QByteArray() << sent;
    QTest::newRow("still connecting") << "NET connecting" << "R_CLK" << false << QByteArray() << sent;
    QTest::newRow("no link chosen") << "none" << "R_CLK" << false << QByteArray() << sent;
    QTest::newRow("CR inside: refused") << "NET" << "R_CLK\rC_RST" << false << QByteArray() << -1;
    QTest::newRow("LF inside: refused") << "COM" << "R_CLK\n" << false << QByteArray() << -1;
    QTest::newRow("login") << "NET" << "C_CPW1234" << false << QByteArray("C_CPW1234\r") << -1;
    QTest::newRow("admin password") << "NET" << "C_APWsecret" << false << QByteArray("C_APWsecret\r") << -1;
    QTest::newRow("user password") << "COM" << "C_UPW1,pw" << false << QByteArray("C_UPW1,pw\r") << -1;
    QTest::newRow("relay login") << "NET" << "SRV:PSW,unit,pw" << false << QByteArray("SRV:PSW,unit,pw\r") << -1;
    QTest::newRow("password on a closed link") << "NET closed" << "C_CPW1" << false << QByteArray() << -1;
    QTest::newRow("Latin-1") << "NET" << QString::fromUtf8("R_\u00e9") << false << QByteArray("R_\xE9\r") << sent;
    // A character without a byte would go out as "?": the line is refused whole.
    QTest::newRow("beyond Latin-1: refused") << "NET" << QStringLiteral("C_APW\u043F\u0430\u0440\u043E\u043B\u044C12")
                                             << false << QByteArray() << -1;
    QTest::newRow("outside the BMP: refused") << "COM" << QStringLiteral("R_\U0001F600") << false << QByteArray() << -1;
}

void TestFraming::send()
{
    QFETCH(QString, mode);
    QFETCH(QString, cmd);
    QFETCH(bool, remote);
    QFETCH(QByteArray, wire);
    QFETCH(int, echoColour);

    Console c;
    FakeTransport *t = nullptr;
    if (mode.startsWith(u"NET")) {
        t = c.connectNet();
        if (mode == u"NET closed")
            t->setState(Transport::Closed);
        else if (mode == u"NET connecting")
            t->setState(Transport::Connecting);
    } else if (mode == u"COM") {
        t = c.openCom();
    }
    c.core.debug.enableDebug = true;
    QSignalSpy echoes(&c.core.debug, &DebugLog::appended);

    c.link().SendCommand(cmd, remote);

    if (t)
        QCOMPARE(t->written(), wire);
    if (echoColour < 0) {
        QCOMPARE(echoes.count(), 0);
    } else {
        QCOMPARE(echoes.count(), 1);
        const auto seg = echoes.at(0).at(0).value<DebugLog::Segment>();
        QVERIFY(seg.text.startsWith(cmd));
        QCOMPARE(int(seg.colour), echoColour);
    }
}

void TestFraming::showCommandEchoesWithoutSending()
{
    Console c;
    FakeTransport *t = c.connectNet();
    c.core.debug.enableDebug = true;
    c.link().ShowCommand(QStringLiteral("SMS text C_CPW shown as is"));
    QCOMPARE(t->written(), QByteArray());
    QVERIFY(c.core.debug.plainText().contains(u"SMS text C_CPW shown as is"));

    // Echo switches off: no echo of a sent line either.
    c.core.debug.clear();
    c.core.debug.showSend = false;
    c.link().SendCommand(QStringLiteral("R_CLK"));
    QCOMPARE(t->written(), QByteArray("R_CLK\r"));
    QCOMPARE(c.core.debug.plainText(), QString());
}

void TestFraming::disconnect_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("srvId");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<int>("closes");

    QTest::newRow("connected, relay id") << "NET" << "17" << QByteArray("SRV17:CLOSE\r") << 1;
    QTest::newRow("connected, no relay") << "NET" << "" << QByteArray("SRV:CLOSE\r") << 1;
    QTest::newRow("still connecting: closed, nothing sent") << "NET connecting" << "17" << QByteArray() << 1;
    QTest::newRow("closed already") << "NET closed" << "17" << QByteArray() << 0;
    QTest::newRow("serial") << "COM" << "17" << QByteArray() << 1;
}

void TestFraming::disconnect()
{
    QFETCH(QString, mode);
    QFETCH(QString, srvId);
    QFETCH(QByteArray, wire);
    QFETCH(int, closes);

    Console c;
    FakeTransport *t = mode.startsWith(u"NET") ? c.connectNet() : c.openCom();
    if (mode == u"NET closed")
        t->setState(Transport::Closed);
    else if (mode == u"NET connecting")
        t->setState(Transport::Connecting);
    GatewayData.SrvId = srvId;
    const int closesBefore = t->closeCount();

    c.link().Disconnect();

    QCOMPARE(t->written(), wire);
    QCOMPARE(t->closeCount() - closesBefore, closes);
    QVERIFY(!c.link().isConnected());
    GatewayData.SrvId.clear();
}

// --- opening ------------------------------------------------------------------------------------

void TestFraming::openNetClient()
{
    Console c;
    QCOMPARE(c.link().ConnectMode, QString());
    QVERIFY(!c.link().isConnected());
    QCOMPARE(c.link().transport(), nullptr);

    c.link().InitNET(QStringLiteral("gw.example"), QStringLiteral(" 5000x"));
    QCOMPARE(c.link().ConnectMode, QStringLiteral("NET"));
    QCOMPARE(c.link().hostPort(), 5000);
    QCOMPARE(c.fakes.madeCount(), 0); // InitNET opens nothing
    c.link().FillBuffer();
    FakeTransport *t = c.fakes.client();
    QVERIFY(t);
    QCOMPARE(t->tcpSettings.host, QStringLiteral("gw.example"));
    QCOMPARE(t->tcpSettings.port, quint16(5000));
    QCOMPARE(t->openCount(), 1);
    QVERIFY(!c.link().isConnected()); // connecting
    t->makeConnected();
    QVERIFY(c.link().isConnected());
    QCOMPARE(c.codes, QStringList{"1"});

    // Opening again closes the open socket first and reuses it.
    c.link().FillBuffer();
    QCOMPARE(t->closeCount(), 1);
    QCOMPARE(t->openCount(), 2);
    QCOMPARE(c.fakes.madeCount(), 1);
}

void TestFraming::openServer()
{
    Console c;
    c.core.vars.g_Server = QStringLiteral("1");
    c.link().InitNET(QStringLiteral("ignored"), QStringLiteral("4001"));
    c.link().FillBuffer();
    FakeTransport *s = c.fakes.server();
    QVERIFY(s);
    QCOMPARE(s->serverPort, quint16(4001));
    QCOMPARE(s->state(), int(Transport::Listening));
    QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")),
             QStringLiteral("Server status: Listening"));
    QCOMPARE(c.log.of(QStringLiteral("main.setToolbarButtonCaption")),
             QStringList{"main.setToolbarButtonCaption(connect,Stop server)"});
    QVERIFY(c.core.ucProgress.serverTimer().isActive());
    QVERIFY(!c.link().isConnected());

    // The gateway connects: the connect wait starts and the panel names the peer.
    s->acceptPeer(QStringLiteral("192.0.2.9"));
    QVERIFY(c.link().isConnected());
    QCOMPARE(c.core.ucProgress.g_PROG_MOD, 0);
    QVERIFY(c.core.ucProgress.timer(0).isActive());
    QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")),
             QStringLiteral("Connecting... 192.0.2.9"));
    c.link().SendCommand(QStringLiteral("R_CLK"));
    QCOMPARE(s->written(), QByteArray("R_CLK\r"));
}

void TestFraming::openFailures_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("serial") << "COM" << "" << "No such file or directory" << QStringList{"7"};
    QTest::newRow("TCP client") << "NET" << "4001" << "Network unreachable" << QStringList{"3"};
    QTest::newRow("TCP client, bad port") << "NET" << "70000" << "Invalid port number 70000" << QStringList{"3"};
    QTest::newRow("TCP server: only the box") << "SRV" << "4001" << "Address in use" << QStringList{};
}

void TestFraming::openFailures()
{
    QFETCH(QString, mode);
    QFETCH(QString, port);
    QFETCH(QString, box);
    QFETCH(QStringList, codes);

    Console c;
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Ok);
    c.fakes.failOpens(box);
    if (mode == u"COM") {
        c.link().InitCOM(QStringLiteral("ttyS9"));
    } else {
        c.core.vars.g_Server = mode == u"SRV" ? QStringLiteral("1") : QStringLiteral("0");
        c.link().InitNET(QStringLiteral("192.0.2.1"), port);
    }
    c.link().FillBuffer();

    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, box);
    QCOMPARE(prompt.at(0).title, QString());
    QCOMPARE(prompt.at(0).buttons, Prompt::Buttons(Prompt::OkOnly));
    QCOMPARE(c.codes, codes);
    QVERIFY(!c.link().isConnected());
    QVERIFY(!c.core.ucProgress.serverTimer().isActive());
}

// --- events -------------------------------------------------------------------------------------

void TestFraming::netEvents()
{
    Console c;
    FakeTransport *t = c.connectNet();
    t->completeSend();
    t->fail(QStringLiteral("Network error"));
    QCOMPARE(c.codes, (QStringList{"4", "3"}));

    // The peer closes a client connection: the socket is closed first, then code 2.
    c.codes.clear();
    bool closedFirst = false;
    QObject::connect(&c.link(), &CSpooling::onSplAction, &c.core, [&](std::int32_t code) {
        if (code == 2)
            closedFirst = t->closeCount() > 0;
    });
    t->makeConnected();
    t->closeByPeer();
    QCOMPARE(c.codes, (QStringList{"1", "2"}));
    QVERIFY(closedFirst);
}

void TestFraming::serverPeerLeavesAndIsAwaitedAgain()
{
    Console c;
    ScriptedPrompt prompt; // strict: any box fails the test
    c.core.vars.g_Server = QStringLiteral("1");
    c.link().InitNET(QString(), QStringLiteral("4001"));
    c.link().FillBuffer();
    FakeTransport *s = c.fakes.server();
    s->acceptPeer();
    s->deliver("OK\rA_PA"); // the peer leaves in the middle of a line
    c.core.ucProgress.setPanelText(QStringLiteral("connected"));

    s->closeByPeer();
    QCOMPARE(c.fakes.server(), s); // the same server, listening again
    QCOMPARE(s->openCount(), 2);
    QCOMPARE(s->state(), int(Transport::Listening));
    QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")),
             QStringLiteral("Server status: Listening"));
    QCOMPARE(c.codes, QStringList{});
    QCOMPARE(prompt.count(), 0);

    s->acceptPeer(QStringLiteral("192.0.2.10"));
    QVERIFY(c.link().isConnected());
    QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")),
             QStringLiteral("Connecting... 192.0.2.10"));
    // The next gateway's first line is its own, not the rest of the last one's.
    s->deliver("A_NEW\r");
    QCOMPARE(c.lines(), (QStringList{"OK", "A_NEW"}));
}

void TestFraming::serialEvents()
{
    Console c;
    FakeTransport *p = c.openCom();
    QVERIFY(p);
    QCOMPARE(p->serialSettings.portName, QStringLiteral("ttyS0"));
    QCOMPARE(p->serialSettings.settings, QStringLiteral("115200,n,8,1"));
    QCOMPARE(p->serialSettings.inBufferSize, 1024);
    QCOMPARE(p->serialSettings.outBufferSize, 512);
    QVERIFY(c.link().isConnected());
    QCOMPARE(c.link().ConnectMode, QStringLiteral("COM"));

    p->toggleDsr();
    p->fail(QStringLiteral("Resource error")); // not an event the link acts on
    p->deliver("OK\r");
    QCOMPARE(c.codes, QStringList{"6"});
    QCOMPARE(c.lines(), (QStringList{"<code 6>", "OK"}));

    // A new InitCOM closes the open port and binds a new one; it opens nothing.
    c.link().InitCOM(QStringLiteral("ttyS1"), QStringLiteral("9600,e,7,2"));
    QCOMPARE(p->closeCount(), 1);
    QVERIFY(c.fakes.serial() != p);
    QCOMPARE(c.fakes.serial()->openCount(), 0);
    QVERIFY(!c.link().isConnected());
    QCOMPARE(c.link().sComSet, QStringLiteral("9600,e,7,2"));
    QCOMPARE(c.link().PortName, QStringLiteral("ttyS1"));
}

QTEST_GUILESS_MAIN(TestFraming)
#include "tst_framing.moc"
