// The main window's handlers of the link events: WriteResult and onSplAction.
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "support/fakelinkconsole.h"
#include "support/faketransport.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"

#include <QtTest>
#include <functional>

using namespace halvane;
using namespace halvane::test;

namespace {

// Drives the console core through fake transports and compares what its link handlers leave
// behind. A local Console ties the core to a recording connection, so a handler's effect shows up
// as an ordered list of ConnectChange calls, next to the connect panel's text and the scripted
// boxes. The write flags and GatewayData are globals shared between tests, whereas the console is
// built anew for each test or data row. Failures are also raised from inside a box's callback and
// from inside a reconnect, to pin down how the handler copes with re-entry.
const QString kFailureText = QStringLiteral("Error: can't connect to the gateway ,please check your connection");

struct Console : FakeLinkConsole {
    // Must stay declared ahead of connection: members are built in declaration order, and
    // connection is handed log.
    CallLog log;
    RecordingConnection connection{log};

    Console()
    {
        connection.open = true;
        core.setConnection(&connection);
    }
    // The core is inherited, so it outlives connection. Resetting the pointer here keeps it from
    // pointing at a destroyed member while the base is torn down.
    ~Console() { core.setConnection(nullptr); }

    QString panel() const { return core.ucProgress.getPanelText(QStringLiteral("connect")); }

    FakeTransport *connectNet() { return netUp(QStringLiteral("192.0.2.1")); }
};

} // namespace

// QtTest runs the private slots in declaration order. A slot ending in _data is not a test of its
// own but supplies the rows for its namesake, so writeResult runs four times.
class TestLinkEvents : public QObject {
    Q_OBJECT

private slots:
    void writeResult_data();
    void writeResult();
    void writeResultLeavesAStoppedTimerAlone();

    void peerClosed();
    void dsrChange_data();
    void dsrChange();
    void quietCodes();

    void linkFailure_data();
    void linkFailure();
    void secondFailureWhileTheBoxIsOpen();
    void retryThatFailsAtOnce();
};

// --- WriteResult --------------------------------------------------------------------------------

void TestLinkEvents::writeResult_data()
{
    QTest::addColumn<bool>("isOK");
    QTest::addColumn<int>("okBefore");
    QTest::addColumn<int>("failedBefore");
    QTest::addColumn<int>("ok");
    QTest::addColumn<int>("failed");

    // A set flag reads as -1 and a cleared one as 0. The "after" rows start with the opposite flag
    // set, which shows that an answer clears that flag as well as setting its own.
    QTest::newRow("accepted") << true << 0 << 0 << -1 << 0;
    QTest::newRow("accepted after a refusal") << true << 0 << -1 << -1 << 0;
    QTest::newRow("refused") << false << 0 << 0 << 0 << -1;
    QTest::newRow("refused after an acceptance") << false << -1 << 0 << 0 << -1;
}

void TestLinkEvents::writeResult()
{
    QFETCH(bool, isOK);
    QFETCH(int, okBefore);
    QFETCH(int, failedBefore);
    QFETCH(int, ok);
    QFETCH(int, failed);

    Console c;
    c.core.ucProgress.StartProgress(QStringLiteral("write"), 4, 3, 3000);
    QCOMPARE(c.core.ucProgress.g_PROG_MOD, 3);
    QCOMPARE(c.core.ucProgress.timer(3).interval(), 3000);
    WriteOK = Flag(okBefore);
    WriteFailed = Flag(failedBefore);

    emit c.core.objSpool.WriteResult(isOK); // through the link's event, as the parser raises it

    QCOMPARE(int(WriteOK), ok);
    QCOMPARE(int(WriteFailed), failed);
    // The step waiting for the answer comes at once.
    QVERIFY(c.core.ucProgress.timer(3).isActive());
    // The interval drops from 3000 to 1 while the timer keeps running, so the next step does not
    // sit out the rest of the wait.
    QCOMPARE(c.core.ucProgress.timer(3).interval(), 1);
}

void TestLinkEvents::writeResultLeavesAStoppedTimerAlone()
{
    Console c;
    c.core.ucProgress.StartProgress(QStringLiteral("write"), 4, 3, 3000);
    // With no step waiting, the answer must still set its flag but neither restart the timer nor
    // shorten its interval.
    c.core.ucProgress.timer(3).stop();
    c.core.objSpool_WriteResult(true);
    QVERIFY(!c.core.ucProgress.timer(3).isActive());
    QCOMPARE(c.core.ucProgress.timer(3).interval(), 3000);
    QCOMPARE(int(WriteOK), -1);
}

// --- onSplAction --------------------------------------------------------------------------------

void TestLinkEvents::peerClosed()
{
    Console c;
    FakeTransport *t = c.connectNet();
    t->closeByPeer();
    QCOMPARE(c.panel(), QStringLiteral("NET Disconnected"));
    // The first argument is empty here, unlike the "disconnect" passed after a link failure.
    // Comparing the whole list also rules out a second call.
    QCOMPARE(c.log.calls, QStringList{"connection.ConnectChange(,1)"});
}

void TestLinkEvents::dsrChange_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("connection open: ended") << true << QStringList{"connection.ConnectChange(,1)"};
    QTest::newRow("no connection: nothing") << false << QStringList{};
}

void TestLinkEvents::dsrChange()
{
    QFETCH(bool, open);
    QFETCH(QStringList, calls);
    Console c;
    // Overrides the constructor's open connection before DSR toggles, since the expected calls
    // depend on it: one when open, none when not.
    c.connection.open = open;
    c.core.objSpool.InitCOM(QStringLiteral("ttyS0"));
    c.core.objSpool.FillBuffer();
    c.fakes.serial()->toggleDsr();
    QCOMPARE(c.log.calls, calls);
}

void TestLinkEvents::quietCodes()
{
    Console c;
    ScriptedPrompt prompt; // strict: a box fails the test
    const QString before = c.panel();
    // The codes share one console and its log adds up, so a single call caused by any of them
    // leaves the list non-empty.
    for (int code : {1, 4, 5, 0, 99})
        c.core.objSpool_onSplAction(code);
    QCOMPARE(c.log.calls, QStringList{});
    QCOMPARE(c.panel(), before);
    QCOMPARE(prompt.count(), 0);
}

void TestLinkEvents::linkFailure_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("panel");

    const QStringList cancel{"connection.ConnectChange(disconnect,1)"};
    // Both answers end the connection first; Retry then adds the connect call. Codes 3 and 7 share
    // these lists because they must behave alike.
    const QStringList retry{"connection.ConnectChange(disconnect,1)", "connection.ConnectChange(connect,0)"};
    QTest::newRow("socket error, Cancel") << 3 << int(Prompt::Cancel) << cancel << "Connection failed";
    QTest::newRow("socket error, Retry") << 3 << int(Prompt::Retry) << retry << "Retrying Connecting...";
    QTest::newRow("serial open failed, Cancel") << 7 << int(Prompt::Cancel) << cancel << "Connection failed";
    QTest::newRow("serial open failed, Retry") << 7 << int(Prompt::Retry) << retry << "Retrying Connecting...";
}

void TestLinkEvents::linkFailure()
{
    QFETCH(int, code);
    QFETCH(int, answer);
    QFETCH(QStringList, calls);
    QFETCH(QString, panel);

    Console c;
    FakeTransport *t = c.connectNet();
    // Supplies the 5 in the expected SRV5:CLOSE line. It is cleared at the end so that later tests
    // find it empty.
    GatewayData.SrvId = QStringLiteral("5");
    ScriptedPrompt prompt;
    QString panelWhileOpen;
    // The panel has to be read from inside the callback: by the time the handler returns, the
    // answer's own text has replaced "Connection error".
    prompt.answer(Prompt::Button(answer), [&](const ScriptedPrompt::Request &) { panelWhileOpen = c.panel(); });

    c.core.objSpool_onSplAction(code);

    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, kFailureText);
    QCOMPARE(prompt.at(0).title, QStringLiteral("Error"));
    QCOMPARE(prompt.at(0).icon, Prompt::Icon::Critical);
    QCOMPARE(prompt.at(0).buttons, Prompt::Buttons(Prompt::RetryCancel));
    QCOMPARE(panelWhileOpen, QStringLiteral("Connection error"));
    QCOMPARE(c.log.calls, calls);
    QCOMPARE(c.panel(), panel);
    // The link was closed first, with the relay close line while it was still up.
    QCOMPARE(t->written(), QByteArray("SRV5:CLOSE\r"));
    QVERIFY(!c.core.objSpool.isConnected());
    GatewayData.SrvId.clear();
}

void TestLinkEvents::secondFailureWhileTheBoxIsOpen()
{
    Console c;
    c.connectNet();
    ScriptedPrompt prompt;
    // Both failures arrive while the first handler call is still waiting for its answer. They must
    // be dropped, not queued: one box and one disconnect remain in total.
    prompt.answer(Prompt::Cancel, [&](const ScriptedPrompt::Request &) {
        // The socket reports another error while the operator reads the box.
        c.fakes.client()->fail(QStringLiteral("Network error"));
        c.core.objSpool_onSplAction(7);
    });
    c.core.objSpool_onSplAction(3);
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(c.log.calls, QStringList{"connection.ConnectChange(disconnect,1)"});
    QCOMPARE(c.panel(), QStringLiteral("Connection failed"));

    // Once answered, the next failure asks again.
    prompt.answer(Prompt::Cancel);
    c.core.objSpool_onSplAction(3);
    QCOMPARE(prompt.count(), 2);
}

void TestLinkEvents::retryThatFailsAtOnce()
{
    Console c;
    ScriptedPrompt prompt;
    // Counts connect calls only: the && chain reaches the increment last, so the disconnect calls
    // leave it alone.
    int attempts = 0;
    // The reconnect fails at once (a serial port that will not open), the first time only.
    c.log.afterCall = [&](const QString &method) {
        // This failure arrives inside the handler's own reconnect, after the box was answered, so
        // it must not be dropped. The sequence is disconnect, Retry, connect, failure, disconnect,
        // Cancel.
        if (method == QLatin1String("connection.ConnectChange")
            && c.log.lastArgs(method) == QLatin1String("connect,0") && ++attempts == 1)
            c.core.objSpool_onSplAction(7);
    };
    prompt.answer(Prompt::Retry).answer(Prompt::Cancel);

    c.core.objSpool_onSplAction(7);

    QCOMPARE(prompt.count(), 2);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(prompt.at(i).depth, 1); // one box after the other, never one inside another
    QCOMPARE(c.log.calls,
             (QStringList{"connection.ConnectChange(disconnect,1)", "connection.ConnectChange(connect,0)", "connection.ConnectChange(disconnect,1)"}));
    // The panel tells the outcome of the last attempt, not "Retrying Connecting...".
    QCOMPARE(c.panel(), QStringLiteral("Connection failed"));
}

// Runs on a QCoreApplication without a GUI, so boxes are answered by ScriptedPrompt rather than
// shown.
QTEST_GUILESS_MAIN(TestLinkEvents)
#include "tst_linkevents.moc"
