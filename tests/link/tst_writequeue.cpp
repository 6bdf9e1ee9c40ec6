// The write queue over a fake transport on a virtual clock: acknowledged items fed back into the
// parser, the failure box and its three answers, the end texts, the per-item times, "wait"
// transfers, the paused bars resumed on every end, and the re-entry guard while a box is open.
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "link/replyparser.h"
#include "support/fakelinkconsole.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// The trailing blanks belong to the text: the tests compare it as a whole with the last panel
// text, so trimming it here would make them fail.
const QString kConnected = QStringLiteral("Connected        ");

// A console on manual timers and a fake TCP link that is up, with the two bars a write pauses
// running, a recorder of the lines fed back into the parser and of the "connect" panel's texts.
struct Rig : FakeLinkConsole {
    // Declared ahead of the two recording views because both are constructed with a reference to
    // it; members are built in declaration order.
    CallLog log;
    RecordingConnection connection{log};
    RecordingBackup backup{log};
    // Holds just the lines that reached a handler with the fedBack mark set. A line the fake
    // gateway replies with does not count, so a test can tell the queue's own feeding from link
    // traffic.
    QStringList fedBack;
    QStringList panels;

    // The link is brought up and both bars are started before a test body runs, so startWrite
    // finds a connection to send on and something to pause.
    Rig()
    {
        core.setConnection(&connection);
        core.setBackup(&backup);
        netUp();
        for (const char *code : {"C_TST", "SRV12", "C_CPW"}) {
            core.objSpool.parser().registerHandler(QString::fromLatin1(code), [this](ReplyLine &l) {
                if (l.fedBack)
                    fedBack << l.line;
            });
        }
        // Texts are recorded as they change, with direct repeats dropped. A closing text that
        // "Connected" replaces within the same tick can still be found in the list, where reading
        // the panel afterwards would miss it.
        QObject::connect(&core.ucProgress, &StatusProgress::changed, [this] {
            const QString text = core.ucProgress.getPanelText(QStringLiteral("connect"));
            if (panels.isEmpty() || panels.last() != text)
                panels << text;
        });
        // The first argument is the number of the timer that barsRunning() asks for later: 3 on
        // this bar, 2 on the monitor bar. Change them together.
        core.ucCDRProg.StartProgress(3, 1000, 10);
        core.monitorBar.StartProgress(2, 300, 4);
    }
    // The core comes from the base class and outlives the members of this struct, so it has to
    // drop its pointers to the two views before they are destroyed.
    ~Rig()
    {
        core.setConnection(nullptr);
        core.setBackup(nullptr);
    }

    // A reply, and the hurried tick that follows it.
    void answer(const QString &line)
    {
        reply(line);
        // One millisecond is enough because an answer shortens the running period; the step to the
        // next item, the failure box or the end happens in that tick. When answer() returns, the
        // result can be checked directly.
        timers.advance(1);
    }
    // Items "C_TST<n>,<n>" captioned "Port <n>".
    static QVector<QueueEntry> ports(int n)
    {
        QVector<QueueEntry> items;
        // Both places marked %1 take the same number, so i = 2 gives "C_TST2,2" with the caption
        // "Port 2". Numbers start at 1 while queue indexes start at 0: "Port 2" is the item at
        // index 1.
        for (int i = 1; i <= n; ++i)
            items.push_back({QStringLiteral("C_TST%1,%1").arg(i), QStringLiteral("Port %1").arg(i), QString()});
        return items;
    }
    // A write runs on timer 3 of the status bar, the mode startContract finds in g_PROG_MOD. An
    // inactive timer therefore means that the write has ended or is held by an open box.
    bool writeRuns() { return core.ucProgress.timer(3).isActive(); }
    bool barsPaused() const { return core.ucCDRProg.g_Pause && core.monitorBar.g_Pause; }
    // Looks at the timers, not at g_Pause, so it proves that the bars really tick again. It is not
    // the plain opposite of barsPaused(), which needs both flags set.
    bool barsRunning() { return core.ucCDRProg.timer(3).isActive() && core.monitorBar.timer(2).isActive(); }
};

// The expected text of the failure box. The fixed part ends in a lone CR and the gateway's error
// text follows it directly; with no error text the box ends at that CR.
QString failureText(const QString &caption, const QString &errText = QString())
{
    return QStringLiteral("Error: can't write : ") + caption + QStringLiteral("\r\nplease check your data.\r")
           + errText;
}

} // namespace

// Each test builds its own Rig, but WriteCmds, WriteOK, WriteFailed and WriteErrors live outside
// it and keep their values from one test to the next. The tests depend on startWrite resetting
// what a former run left behind.
class TestWriteQueue : public QObject {
    Q_OBJECT
private slots:
    void startContract();
    void twoItemsAcknowledged();
    void unansweredLastItemCancelled();
    void refusedItemIgnored();
    void retryGivesAFullPeriod();
    void feedBack_data();
    void feedBack();
    void dialItemGetsLongerTime();
    void waitTransferSkipsEmptyKeys();
    void gatewayErrorTextInBox_data();
    void gatewayErrorTextInBox();
    void barsResumedOnEveryEnd_data();
    void barsResumedOnEveryEnd();
    void tickWhileAskingDoesNothing();
    void backupWizardFollows();
    void boxesOpenOverTheWindowThatStartedIt_data();
    void boxesOpenOverTheWindowThatStartedIt();
    void lineTheLinkRefusesEndsTheWrite_data();
    void lineTheLinkRefusesEndsTheWrite();
};

void TestWriteQueue::startContract()
{
    Rig rig;
    // Leftovers of an earlier run, set to values that differ from those expected below. Without
    // them the checks for a reset could pass on values that were clean anyway.
    WriteOK = kTrue;
    WriteFailed = kTrue;
    WriteErrors = QStringLiteral("old");
    WriteCmds.Mode = 5;
    startWrite(rig.core, Rig::ports(2), QStringLiteral("write"), 20000);

    // Starting sends the first item at once, without waiting for a tick. With two items the count
    // and the bar's maximum are 2, while the index stays at 0 until the first one is settled.
    QCOMPARE(rig.sentLines(), QStringList{QStringLiteral("C_TST1,1")});
    QCOMPARE(WriteCmds.Count, std::int16_t(2));
    QCOMPARE(WriteCmds.Index, std::int16_t(0));
    QCOMPARE(WriteCmds.Mode, std::int16_t(0));
    QCOMPARE(WriteOK, kFalse);
    QCOMPARE(WriteFailed, kFalse);
    QVERIFY(WriteErrors.isEmpty());
    QCOMPARE(rig.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadWrite));
    QCOMPARE(rig.core.ucProgress.g_PROG_MOD, 3);
    QCOMPARE(rig.core.ucProgress.maximum(), 2);
    QCOMPARE(rig.core.ucProgress.timer(3).interval(), 20000);
    QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("send data : Port 1"));
    QVERIFY(rig.barsPaused());

    // A starter's own panel text.
    startWrite(rig.core, Rig::ports(1), QStringLiteral("write"), 10000, QStringLiteral("Connect : Relay"));
    // This second start comes while the first write is still waiting, and its last argument takes
    // the place of the "send data : " text built from the item's caption.
    QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("Connect : Relay"));
}

void TestWriteQueue::twoItemsAcknowledged()
{
    Rig rig;
    ScriptedPrompt prompt; // no box expected
    startWrite(rig.core, Rig::ports(2));

    // One answer does two things: the acknowledged line goes back into the parser, and the next
    // item is sent. The last item has no successor, so its answer ends the write instead.
    rig.answer(QStringLiteral("OK"));
    QCOMPARE(rig.fedBack, QStringList{QStringLiteral("C_TST1,1")});
    QCOMPARE(rig.sentLines(), (QStringList{QStringLiteral("C_TST1,1"), QStringLiteral("C_TST2,2")}));
    QCOMPARE(WriteCmds.Index, std::int16_t(1));
    // The acknowledgement of item 1 must be cleared by now. If it stayed set, the next tick would
    // take item 2 as acknowledged before the gateway had answered it.
    QCOMPARE(WriteOK, kFalse);
    QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("send data : Port 2"));
    QCOMPARE(rig.core.ucProgress.timer(3).interval(), 3000); // the hurry is undone for the next item

    rig.answer(QStringLiteral("OK"));
    QCOMPARE(rig.fedBack, (QStringList{QStringLiteral("C_TST1,1"), QStringLiteral("C_TST2,2")}));
    QCOMPARE(rig.sentLines().size(), 2);
    // Searched for in the whole list because it is no longer the current text: the panel has
    // already gone back to the connected text by the time answer() returns.
    QVERIFY(rig.panels.contains(QStringLiteral("Write data complete successful..")));
    QCOMPARE(rig.panels.last(), kConnected);
    QVERIFY(!rig.writeRuns());
    QCOMPARE(prompt.count(), 0);
}

void TestWriteQueue::unansweredLastItemCancelled()
{
    Rig rig;
    ScriptedPrompt prompt;
    // Answers are used in the order they are queued: Cancel goes to the failure box, Ok to the end
    // box that follows it.
    prompt.answer(Prompt::Cancel).answer(Prompt::Ok);
    startWrite(rig.core, Rig::ports(1));

    // Pins the time-out to the millisecond. A start without a period gets 3000 ms, so nothing is
    // asked at 2999 and the box comes with the next one.
    rig.timers.advance(2999);
    QCOMPARE(prompt.count(), 0);
    rig.timers.advance(1);

    QCOMPARE(prompt.count(), 2);
    QCOMPARE(prompt.at(0).text, failureText(QStringLiteral("Port 1")));
    QCOMPARE(prompt.at(0).title, QStringLiteral("Port 1"));
    QCOMPARE(prompt.at(0).icon, Prompt::Icon::Information);
    // The last item has nothing after it to go on to, so the choice is Retry or Cancel, with
    // Cancel as the default. An item with others behind it gets Abort, Retry and Ignore, as
    // refusedItemIgnored shows.
    QCOMPARE(prompt.at(0).buttons, Prompt::Buttons(Prompt::RetryCancel));
    QCOMPARE(prompt.at(0).defaultButton, Prompt::Cancel);
    QCOMPARE(prompt.at(1).text, QStringLiteral("Error: can't write data to : \r\nPort 1"));
    QCOMPARE(prompt.at(1).title, QStringLiteral("Error"));
    QCOMPARE(prompt.at(1).icon, Prompt::Icon::Information);
    QCOMPARE(prompt.at(1).buttons, Prompt::Buttons(Prompt::OkOnly));
    QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("failed write to gateway"));
    QVERIFY(!rig.writeRuns());
    QVERIFY(rig.fedBack.isEmpty());
    QCOMPARE(rig.sentLines().size(), 1);

    // More than three further periods pass without another box, which shows that the end left no
    // timer behind that could ask again.
    rig.timers.advance(10000);
    QCOMPARE(prompt.count(), 2);
}

void TestWriteQueue::refusedItemIgnored()
{
    Rig rig;
    ScriptedPrompt prompt;
    // Ignore answers the box for item 2. The Ok is for the end box, which appears because an
    // ignored item keeps the write from counting as complete.
    prompt.answer(Prompt::Ignore).answer(Prompt::Ok);
    startWrite(rig.core, Rig::ports(3));

    rig.answer(QStringLiteral("OK"));
    rig.answer(QStringLiteral("ERROR")); // refused: the box comes at once
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).title, QStringLiteral("Port 2"));
    QCOMPARE(prompt.at(0).buttons, Prompt::Buttons(Prompt::AbortRetryIgnore));
    QCOMPARE(prompt.at(0).defaultButton, Prompt::Retry);
    QCOMPARE(rig.sentLines().last(), QStringLiteral("C_TST3,3"));
    QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("send data : Port 3"));
    // The refusal belonged to item 2. Left set, it would make the next tick treat item 3 as
    // refused too, before its own answer.
    QCOMPARE(WriteFailed, kFalse);

    rig.answer(QStringLiteral("OK"));
    QCOMPARE(prompt.count(), 2);
    // The end box lists the captions of the ignored items, each followed by CR LF; here that is
    // just "Port 2". The write still runs to its end, and the panel returns to the connected text.
    QCOMPARE(prompt.at(1).text, QStringLiteral("Write data not complete seccesful : \r\nPort 2\r\n"));
    QCOMPARE(prompt.at(1).title, QStringLiteral("info"));
    QCOMPARE(prompt.at(1).icon, Prompt::Icon::Information);
    QVERIFY(rig.panels.contains(QStringLiteral("Write data not complete seccessful!")));
    QVERIFY(!rig.panels.contains(QStringLiteral("Write data complete successful..")));
    QCOMPARE(rig.panels.last(), kConnected);
    // The refused item is missing: a line the gateway did not accept must not reach the parser as
    // if it had taken effect.
    QCOMPARE(rig.fedBack, (QStringList{QStringLiteral("C_TST1,1"), QStringLiteral("C_TST3,3")}));
}

void TestWriteQueue::retryGivesAFullPeriod()
{
    Rig rig;
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Retry);
    startWrite(rig.core, Rig::ports(1));
    rig.timers.advance(3000);
    QCOMPARE(prompt.count(), 1);
    // Two copies of the same line: the first sending and the one Retry caused.
    QCOMPARE(rig.sentLines(), QStringList(2, QStringLiteral("C_TST1,1")));
    QCOMPARE(rig.core.ucProgress.ProgresIndex(), 0); // stepped back for the same item
    QVERIFY(rig.writeRuns());

    // The retry came at 3000 ms and starts a new period, so the next time-out would be due at
    // 6000. Waiting 2999 ms stops just short of it, and the answer then arrives in time.
    rig.timers.advance(2999);
    QCOMPARE(prompt.count(), 1);
    rig.answer(QStringLiteral("OK"));
    QCOMPARE(rig.fedBack, QStringList{QStringLiteral("C_TST1,1")});
    QCOMPARE(rig.panels.last(), kConnected);
    QVERIFY(rig.panels.contains(QStringLiteral("Write data complete successful..")));
    QVERIFY(!rig.writeRuns());
}

// Acknowledged lines that must stay out of the parser: the relay server's line and the password
// commands. The first row is the counter-example that is fed back.
void TestWriteQueue::feedBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("fed");
    QTest::newRow("command") << "C_TST1,1" << true;
    QTest::newRow("relay server") << "SRV12,PING" << false;
    QTest::newRow("password") << "C_CPW1234" << false;
    QTest::newRow("admin password") << "C_APWsecret" << false;
    QTest::newRow("user password") << "C_UPW1,pw" << false;
}

void TestWriteQueue::feedBack()
{
    QFETCH(QString, key);
    QFETCH(bool, fed);
    Rig rig;
    ScriptedPrompt prompt;
    startWrite(rig.core, {{key, QStringLiteral("item"), QString()}});
    rig.answer(QStringLiteral("OK"));
    QCOMPARE(rig.fedBack, fed ? QStringList{key} : QStringList{});
    // Whether a line is fed back has no influence on the write itself; in both cases the
    // acknowledged item completes it.
    QCOMPARE(rig.panels.last(), kConnected);
}

void TestWriteQueue::dialItemGetsLongerTime()
{
    Rig rig;
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Cancel).answer(Prompt::Ok);
    WriteCmds.Expect = QStringLiteral("OK");
    startWrite(rig.core, {{QStringLiteral("ATZ"), QStringLiteral("Init"), {}},
                          {QStringLiteral("ATD5551234"), QStringLiteral("Dial"), {}}},
               QStringLiteral("file"));
    QCOMPARE(rig.core.ucProgress.timer(3).interval(), 3000);
    rig.answer(QStringLiteral("OK"));
    QCOMPARE(rig.sentLines().last(), QStringLiteral("ATD5551234"));
    // The waiting time is chosen item by item as each one is sent. "ATZ" keeps the 3000 ms of the
    // start, while the "ATD" line gets 65000, so the box is due exactly after 64999 + 1 ms.
    QCOMPARE(rig.core.ucProgress.timer(3).interval(), 65000);
    rig.timers.advance(64999);
    QCOMPARE(prompt.count(), 0);
    rig.timers.advance(1);
    QCOMPARE(prompt.count(), 2);
    QCOMPARE(prompt.at(0).title, QStringLiteral("Dial"));
}

void TestWriteQueue::waitTransferSkipsEmptyKeys()
{
    Rig rig;
    ScriptedPrompt prompt; // nothing is awaited, so nothing is asked
    startWrite(rig.core, {{QStringLiteral("AT+A"), QStringLiteral("a"), {}},
                          {QString(), QStringLiteral("empty"), {}},
                          {QStringLiteral("AT+B"), QStringLiteral("b"), {}}},
               QStringLiteral("wait"), 2000);
    QCOMPARE(rig.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadWait));
    // With a period of 2000 ms, "AT+A" goes out at 0. At 2000 the index moves to the empty item
    // and nothing is sent; at 4000 "AT+B" follows, and at 6000 the transfer ends. An empty key
    // still uses up its period.
    rig.timers.advance(2000);
    QCOMPARE(WriteCmds.Index, std::int16_t(1));
    QCOMPARE(rig.sentLines(), QStringList{QStringLiteral("AT+A")});
    rig.timers.advance(2000);
    QCOMPARE(rig.sentLines(), (QStringList{QStringLiteral("AT+A"), QStringLiteral("AT+B")}));
    QVERIFY(rig.log.of(QStringLiteral("connection.RecievingChange")).isEmpty());
    QVERIFY(rig.barsPaused());
    rig.timers.advance(2000);
    // The connection view is told once, at the end. The checks before the last tick make sure that
    // it was not told after an item in between.
    QCOMPARE(rig.log.of(QStringLiteral("connection.RecievingChange")).size(), 1);
    QVERIFY(!rig.barsPaused());
    QVERIFY(rig.fedBack.isEmpty());
    QCOMPARE(prompt.count(), 0);
}

// An error text stored in the item is appended to the failure box. If the field still holds just
// the tag the item was started with, "SMS1", nothing is appended.
void TestWriteQueue::gatewayErrorTextInBox_data()
{
    QTest::addColumn<QString>("respons");
    QTest::addColumn<QString>("shown");
    QTest::newRow("sms error") << "+CMS ERROR: 38" << "+CMS ERROR: 38";
    QTest::newRow("tag only") << "SMS1" << "";
}

void TestWriteQueue::gatewayErrorTextInBox()
{
    QFETCH(QString, respons);
    QFETCH(QString, shown);
    Rig rig;
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Cancel).answer(Prompt::Ok);
    startWrite(rig.core, {{QStringLiteral("C_SMS11,1,2"), QStringLiteral("SMS to port 1"), QStringLiteral("SMS1")}},
               QStringLiteral("write"), 30000);
    WriteCmds.Items[0].Respons = respons; // as the parser stores the gateway's error text
    // The error text has to be in the item before this answer, since the tick that follows it
    // builds the box.
    rig.answer(QStringLiteral("ERROR"));
    QCOMPARE(prompt.count(), 2);
    QCOMPARE(prompt.at(0).text, failureText(QStringLiteral("SMS to port 1"), shown));
}

void TestWriteQueue::barsResumedOnEveryEnd_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("reply");     // empty: no reply
    QTest::addColumn<int>("button");        // answer to the failure box
    QTest::addColumn<QString>("endBox");    // text of the last box, empty for none
    QTest::newRow("complete") << 1 << "OK" << int(Prompt::NoButton) << "";
    // Two items are needed here, because Abort is offered while others follow; a single item would
    // bring Retry and Cancel. The empty reply makes this row end by time-out, the next one by
    // refusal.
    QTest::newRow("abort") << 2 << "" << int(Prompt::Abort) << "Error: can't write data to : \r\nPort 1";
    QTest::newRow("cancel") << 1 << "ERROR" << int(Prompt::Cancel) << "Error: can't write data to : \r\nPort 1";
}

void TestWriteQueue::barsResumedOnEveryEnd()
{
    QFETCH(int, items);
    QFETCH(QString, reply);
    QFETCH(int, button);
    QFETCH(QString, endBox);
    Rig rig;
    ScriptedPrompt prompt;
    bool pausedWhileAsking = false;
    if (button != Prompt::NoButton) {
        // Runs while the failure box is open. The bars have to stay paused during the question and
        // resume after the write has ended, so the state is captured here and checked later.
        prompt.answer(Prompt::Button(button), [&](const ScriptedPrompt::Request &) {
            pausedWhileAsking = rig.barsPaused() && !rig.core.monitorBar.timer(2).isActive();
        });
        prompt.answer(Prompt::Ok);
    }
    // Makes sure the bars ran before the write; otherwise the final check would not show that they
    // were resumed.
    QVERIFY(rig.barsRunning());
    startWrite(rig.core, Rig::ports(items));
    QVERIFY(rig.barsPaused());
    QVERIFY(!rig.core.ucCDRProg.timer(3).isActive());

    if (reply.isEmpty())
        rig.timers.advance(3000);
    else
        rig.answer(reply);

    QVERIFY(!rig.writeRuns());
    QVERIFY(!rig.core.ucCDRProg.g_Pause);
    QVERIFY(!rig.core.monitorBar.g_Pause);
    QVERIFY(rig.barsRunning());
    if (button != Prompt::NoButton) {
        QVERIFY(pausedWhileAsking);
        QCOMPARE(prompt.last().text, endBox);
        QCOMPARE(prompt.last().title, QStringLiteral("Error"));
        QCOMPARE(WriteErrors, QStringLiteral("Port 1"));
        QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("failed write to gateway"));
    } else {
        QCOMPARE(prompt.count(), 0);
    }
    // A later end of the status bar resumes nothing twice.
    rig.core.ucProgress.cmdEndProgress_Click();
    QVERIFY(rig.barsRunning());
}

void TestWriteQueue::tickWhileAskingDoesNothing()
{
    Rig rig;
    ScriptedPrompt prompt;
    // Both start at values that fail the checks below, so the test cannot pass if the box never
    // opens and the callback is not run.
    bool ranWhileOpen = true;
    int sentWhileOpen = -1;
    // Tries three ways back into the queue while the box is open: a direct call of the tick
    // handler, which gets past the stopped timer, 10000 ms of virtual time, and a late "OK". None
    // may send a line or open a second box.
    prompt.answer(Prompt::Retry, [&](const ScriptedPrompt::Request &) {
        ranWhileOpen = rig.writeRuns();
        const int before = rig.sentLines().size();
        rig.core.ucProgress_statusProgress(3, 1); // a tick that still reaches the handler
        rig.timers.advance(10000);
        rig.reply(QStringLiteral("OK"));          // a late acknowledgement of the failed item
        sentWhileOpen = rig.sentLines().size() - before;
    });
    startWrite(rig.core, Rig::ports(2));
    rig.timers.advance(3000);

    QCOMPARE(prompt.count(), 1); // no nested box
    QVERIFY(!ranWhileOpen);
    QCOMPARE(sentWhileOpen, 0);
    QCOMPARE(WriteCmds.Index, std::int16_t(0));
    // The first sending and the retry, nothing from inside the box. The index is still 0 and
    // nothing was fed back, so the late "OK" did not settle the item.
    QCOMPARE(rig.sentLines(), QStringList(2, QStringLiteral("C_TST1,1")));
    QCOMPARE(WriteOK, kFalse); // the retried item waits for its own answer
    QVERIFY(rig.writeRuns());
    QVERIFY(rig.fedBack.isEmpty());
}

void TestWriteQueue::backupWizardFollows()
{
    Rig rig;
    ScriptedPrompt prompt;
    startWrite(rig.core, {{QStringLiteral("R_MOD11"), QStringLiteral("Port 1"), {}},
                          {QStringLiteral("R_MOD12"), QStringLiteral("Port 2"), {}}},
               QStringLiteral("backup"));
    rig.answer(QStringLiteral("OK"));
    rig.answer(QStringLiteral("OK"));
    // The backup view gets the number of items done, counted from 1: the first "OK" gives 1, the
    // second 2.
    QCOMPARE(rig.log.of(QStringLiteral("backup.setProgress")),
             (QStringList{"backup.setProgress(1)", "backup.setProgress(2)"}));
    QVERIFY(!rig.writeRuns());
}

// Every box of a write opens over the window that started it, whichever window is active when
// the box comes: the refused item's box and the end box that follows it once that box has
// closed. A box raised inside another box's loop, or outside the run, is not the write's.
void TestWriteQueue::boxesOpenOverTheWindowThatStartedIt_data()
{
    QTest::addColumn<int>("answer"); // to the refused item's box
    QTest::addColumn<QString>("endText");
    QTest::newRow("aborted") << int(Prompt::Abort) << QStringLiteral("Error: can't write data to : \r\nPort 1");
    QTest::newRow("ignored, then complete")
        << int(Prompt::Ignore) << QStringLiteral("Write data not complete seccesful : \r\nPort 1\r\n");
}

void TestWriteQueue::boxesOpenOverTheWindowThatStartedIt()
{
    QFETCH(int, answer);
    QFETCH(QString, endText);
    Rig rig;
    ScriptedPrompt prompt;
    // The window active at this moment is the one the write keeps for its boxes. It must be set
    // before startWrite, and changing it afterwards must have no effect on them.
    prompt.setActiveWindow(QStringLiteral("sms"));
    startWrite(rig.core, Rig::ports(2));
    prompt.setActiveWindow(QStringLiteral("main")); // the operator went on elsewhere

    // The callback opens another box while the write's own is still open. That one is not part of
    // the write, so it has to appear over "main".
    prompt.answer(Prompt::Button(answer), [](const ScriptedPrompt::Request &) {
        prompts().info(QStringLiteral("a box of the parser"));
    });
    // The first Ok is used by the nested box, the second by the end box.
    prompt.answer(Prompt::Ok).answer(Prompt::Ok);
    rig.answer(QStringLiteral("ERROR"));
    if (answer == Prompt::Ignore)
        rig.answer(QStringLiteral("OK"));
    QCOMPARE(prompt.texts(), (QStringList{failureText(QStringLiteral("Port 1")), QStringLiteral("a box of the parser"),
                                          endText}));
    QCOMPARE(prompt.at(0).window, QStringLiteral("sms"));
    QCOMPARE(prompt.at(1).window, QStringLiteral("main"));
    QCOMPARE(prompt.at(2).window, QStringLiteral("sms"));

    // Outside the run a box opens over the active window.
    prompt.answer(Prompt::Ok);
    prompts().info(QStringLiteral("after"));
    QCOMPARE(prompt.last().window, QStringLiteral("main"));
}

// A line the link refuses to send (a character without a byte, a line break) never waits for a
// time-out: refused as the first item, one box names its characters and no run starts; refused
// later, the write ends there with that box, as an aborted run, over the window that started it.
void TestWriteQueue::lineTheLinkRefusesEndsTheWrite_data()
{
    QTest::addColumn<int>("bad");        // the item (0 to 2) whose line the link refuses
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reply");  // to item 0, when the bad item comes later
    QTest::addColumn<QString>("named");  // the characters the box names
    // The escape takes exactly four hexadecimal digits, so this is the character U+0416 followed
    // by the digit 8, and the box names that one character.
    QTest::newRow("first line, beyond Latin-1") << 0 << QStringLiteral("C_TST\u04168") << "" << "\u0416 (U+0416)";
    QTest::newRow("after an accepted line") << 1 << QStringLiteral("C_TST\u04168") << "OK" << "\u0416 (U+0416)";
    QTest::newRow("after an ignored line") << 1 << QStringLiteral("C_TST2,\u20AC") << "ERROR" << "\u20AC (U+20AC)";
    // Both characters of the break are named, in the order they stand in the line. If it were
    // sent, the gateway would see a second command after the break.
    QTest::newRow("a line break inside") << 1 << QStringLiteral("C_TST2\r\nC_RBT") << "OK" << "CR (U+000D), LF (U+000A)";
}

void TestWriteQueue::lineTheLinkRefusesEndsTheWrite()
{
    QFETCH(int, bad);
    QFETCH(QString, line);
    QFETCH(QString, reply);
    QFETCH(QString, named);
    Rig rig;
    ScriptedPrompt prompt;
    QSignalSpy finished(&rig.core, &ConsoleCore::writeRunFinished);
    QVector<QueueEntry> items = Rig::ports(3);
    items[bad].key = line;
    // Captions count from 1 and the index from 0, so bad = 1 is reported as 'Port 2'. The part
    // shared by both outcomes ends here; the closing sentence depends on whether anything was sent
    // before.
    const QString refused = QStringLiteral("'Port %1' holds characters that cannot be sent to the gateway: ").arg(bad + 1)
                            + named + u'.' + QStringLiteral("\r\n");
    prompt.setActiveWindow(QStringLiteral("loader"));
    if (bad == 0) {
        prompt.answer(Prompt::Ok);
        // A refusal of the first item is reported by the return value. As no run began,
        // writeRunFinished is not emitted and the bars keep running; a caller must not wait for
        // the signal after false.
        QVERIFY(!startWrite(rig.core, items));
        QCOMPARE(prompt.texts(), QStringList{refused + QStringLiteral("Nothing was sent.")});
        QCOMPARE(prompt.at(0).window, QStringLiteral("loader"));
        QVERIFY(rig.sentLines().isEmpty());
        QVERIFY(!rig.writeRuns());
        QVERIFY(rig.barsRunning());
        QCOMPARE(finished.count(), 0);
        return;
    }

    QVERIFY(startWrite(rig.core, items));
    prompt.setActiveWindow(QStringLiteral("main")); // the operator went on elsewhere
    // Refusing item 1 brings the ordinary failure box first. Ignoring it moves on to the bad line,
    // whose own box then takes the Ok.
    if (reply == u"ERROR")
        prompt.answer(Prompt::Ignore);
    prompt.answer(Prompt::Ok);
    rig.answer(reply);
    QVERIFY(!rig.writeRuns());
    QStringList texts{refused + QStringLiteral("The write stopped at this line; the lines before it were written.")};
    if (reply == u"ERROR")
        texts.prepend(failureText(QStringLiteral("Port 1")));
    QCOMPARE(prompt.texts(), texts);
    QCOMPARE(prompt.last().title, QStringLiteral("info"));
    QCOMPARE(prompt.last().window, QStringLiteral("loader"));
    // Item 1 is the single line that got out: the refused one was not sent, and the third,
    // although valid, is not tried after it.
    QCOMPARE(rig.sentLines(), QStringList{QStringLiteral("C_TST1,1")});
    QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("failed write to gateway"));
    QVERIFY(rig.barsRunning());
    QCOMPARE(finished.count(), 1);
    // The signal's second argument tells whether the run succeeded; a refused line ends it with
    // false, and the signal comes once.
    QCOMPARE(finished.at(0).at(1).toBool(), false);

    // No time-out box follows, and nothing more is sent.
    rig.timers.advance(20000);
    QCOMPARE(prompt.count(), texts.size());
    QCOMPARE(rig.sentLines().size(), 1);
}

// No GUI application is created, so the boxes have to be answered by ScriptedPrompt. The test
// class is declared in this source file, which is why its moc output is included after it.
QTEST_GUILESS_MAIN(TestWriteQueue)
#include "tst_writequeue.moc"
