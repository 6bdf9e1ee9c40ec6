// The read queue of the main window's loading bar and the monitor's status queue, walked over a
// fake transport on a virtual clock: the answered and unanswered items, the resends, the give-up
// boxes, the fills at the end of a read, the bar's text, and the re-entry guard while a box is open.
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "support/fakelinkconsole.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

const QString kGiveUp = QStringLiteral("Can't get data from the gateway, please check your connection!.");
const QString kGoOn = QStringLiteral("Can't get data from the gateway,Press Yes button to continue!.");

// A console on manual timers and a fake TCP link that is up.
struct Rig : FakeLinkConsole {
    CallLog log;
    RecordingMainView view{log};

    Rig()
    {
        view.loadingBar = &core.prgLoading;
        core.setMainView(&view);
        netUp();
    }
    // view is a member and core belongs to the base, so view is destroyed first. Detaching it here
    // keeps the core from holding a pointer to a dead view while the base is torn down.
    ~Rig() { core.setMainView(nullptr); }

    // Runs the clock in 1 ms steps until the read queue reaches item index (at most maxMs).
    bool runToIndex(int index, int maxMs = 5000)
    {
        // The index is checked before each step, so the clock stops on the very millisecond the
        // queue moved on. An answered item hurries its period, so the tests wait for the index
        // here rather than work out the time. Running out of time gives false.
        for (int t = 0; t < maxMs && ReadCmds.Index != index; ++t)
            timers.advance(1);
        return ReadCmds.Index == index;
    }
    // Builds the batch from keys alone; each caption is the key without its first two characters,
    // so R_MOD11 becomes "cap MOD11". firstTries is the starting counter of the first item only,
    // since later items start at 1.
    bool start(const QStringList &keys, int perItemMs = 500, std::int16_t firstTries = 2)
    {
        QVector<QueueEntry> items;
        for (const QString &k : keys)
            items.push_back({k, QStringLiteral("cap ") + k.mid(2), QString()});
        return startMainRead(core, items, perItemMs, firstTries);
    }
    bool loadingRuns() { return core.prgLoading.timer(3).isActive(); }
    // The fills of the pages (what the end of a read showed).
    QStringList fills() const
    {
        // Keeps the log's order and skips other calls such as main.FormEnableProgress, so a test
        // can compare the whole list and catch an extra or swapped fill.
        QStringList out;
        for (const QString &c : log.calls) {
            for (const char *fill : {"main.ShowData(", "main.ShowIsdnSetting(", "main.InitTime(", "main.ShowTslSettings("}) {
                if (c.startsWith(QLatin1String(fill)))
                    out << c;
            }
        }
        return out;
    }
};

} // namespace

class TestReadQueue : public QObject {
    Q_OBJECT
private slots:
    void startContract();
    void startRefusedWithoutLink_data();
    void startRefusedWithoutLink();
    void oneItemAnsweredFillsItsPage_data();
    void oneItemAnsweredFillsItsPage();
    void unansweredOnlyItemGivesUp();
    void firstCounterFourSendsOnce();
    void unansweredMiddleItemAsks_data();
    void unansweredMiddleItemAsks();
    void tickWhileAskingDoesNothing();
    void lastKeyDecidesTheFill();
    void clockReadEarlierInTheBatchFillsTheClock();
    void routingTextShowsPercentage();
    void statusBatch_data();
    void statusBatch();
};

void TestReadQueue::startContract()
{
    Rig rig;
    // Set to the opposite of what is expected, so the kFalse check below proves that the start
    // clears the flag.
    ReadOK = kTrue;
    QVERIFY(rig.start({QStringLiteral("R_MOD11"), QStringLiteral("R_MOD12")}, 1000));

    QCOMPARE(rig.sentLines(), QStringList{QStringLiteral("R_MOD11")});
    QCOMPARE(ReadCmds.Count, std::int16_t(2));
    QCOMPARE(ReadCmds.Index, std::int16_t(0));
    QCOMPARE(ReadCmds.Items[0].Tries, std::int16_t(2));
    QCOMPARE(ReadOK, kFalse);
    QCOMPARE(rig.log.calls, QStringList{QStringLiteral("main.FormEnableProgress(0)")});
    QVERIFY(rig.core.prgLoading.Visible());
    QCOMPARE(rig.core.prgLoading.Text(), QStringLiteral("Loading cap MOD11"));
    QCOMPARE(rig.core.prgLoading.g_PROG_MOD, 3);
    QCOMPARE(rig.core.prgLoading.writeStop, 50);
    QCOMPARE(rig.core.prgLoading.timer(3).interval(), 20); // 1000 ms per item over 50 ticks
    QVERIFY(rig.loadingRuns());

    // An empty batch starts nothing and asks nothing.
    ScriptedPrompt prompt;
    QVERIFY(!rig.start({}));
    QCOMPARE(prompt.count(), 0);
}

void TestReadQueue::startRefusedWithoutLink_data()
{
    QTest::addColumn<bool>("showBox");
    QTest::newRow("page read") << true;
    QTest::newRow("toolbar read") << false;
}

void TestReadQueue::startRefusedWithoutLink()
{
    QFETCH(bool, showBox);
    ProgramState state;
    ManualTimerFactory timers;
    // A bare core with no transport takes the place of Rig, whose constructor would bring the link
    // up.
    ConsoleCore core(TransportFactory{});
    ScriptedPrompt prompt;
    // An answer is scripted only for the row that expects a box; in the toolbar row the refusal is
    // silent and only the return value tells the caller.
    if (showBox)
        prompt.answer(Prompt::Ok);

    QVERIFY(!startMainRead(core, {{QStringLiteral("R_CLK"), QStringLiteral("Clock"), {}}}, 500, 2, showBox));

    QCOMPARE(ReadCmds.Count, std::int16_t(0));
    QVERIFY(!core.prgLoading.timer(3).isActive());
    QCOMPARE(prompt.count(), showBox ? 1 : 0);
    if (showBox) {
        QCOMPARE(prompt.at(0).text, QStringLiteral("the gateway not connected, you must to connect first."));
        QCOMPARE(prompt.at(0).title, QStringLiteral("info"));
        QCOMPARE(prompt.at(0).icon, Prompt::Icon::Information);
    }
}

// Each row holds a key, the gateway's reply and the fill expected at the end. The digits of the
// key reach ShowData as separate arguments: R_SIM123 gives 1,2,3, and R_MOD12 gives 1,2 with 0 for
// the third.
void TestReadQueue::oneItemAnsweredFillsItsPage_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("fills");
    QTest::newRow("port") << "R_MOD12" << "A_MOD12,1,0" << QStringList{"main.ShowData(MOD|1,2,0)"};
    QTest::newRow("sim") << "R_SIM123" << "A_SIM123,1" << QStringList{"main.ShowData(SIM|1,2,3)"};
    QTest::newRow("isdn") << "R_ISD" << "A_ISD,1,2" << QStringList{"main.ShowIsdnSetting()"};
    QTest::newRow("system") << "R_SYS" << "A_SYS,1" << QStringList{"main.ShowIsdnSetting()"};
    QTest::newRow("clock") << "R_CLK" << "A_CLK,12,30,00" << QStringList{"main.InitTime()"};
    QTest::newRow("mail") << "R_EML" << "A_EML,1" << QStringList{"main.InitTime()"};
    QTest::newRow("routing port") << "R_PRT11" << "A_PRT11,1,5,0" << QStringList{"main.ShowTslSettings()"};
    QTest::newRow("channels") << "R_DAC" << "A_DAC,1" << QStringList{"main.ShowTslSettings()"};
    QTest::newRow("monitor") << "R_MON" << "A_MON,0000" << QStringList{};
}

void TestReadQueue::oneItemAnsweredFillsItsPage()
{
    QFETCH(QString, key);
    QFETCH(QString, reply);
    QFETCH(QStringList, fills);
    Rig rig;
    ScriptedPrompt prompt; // no box is expected
    QVERIFY(rig.start({key}));

    // 500 ms over 50 ticks is 10 ms a tick, so the reply lands after about 10 ticks. The 40 left
    // then run at 2 ms, about 80 ms in place of 400.
    rig.timers.advance(100);
    rig.reply(reply);
    QCOMPARE(ReadOK, kTrue);
    QCOMPARE(rig.core.prgLoading.timer(3).interval(), 2); // the period is hurried

    // The hurried period ends the step: the bar hides, nothing is sent; the next tick fills.
    int ms = 0;
    while (rig.core.prgLoading.Visible() && ms < 1000) {
        rig.timers.advance(1);
        ++ms;
    }
    QVERIFY(!rig.core.prgLoading.Visible());
    // The normal pace would need about 400 ms from the reply, so staying under 300 shows that the
    // shortened interval really took effect.
    QVERIFY(ms < 300);
    QVERIFY(rig.fills().isEmpty());
    // The timer must outlive the hidden bar, because its next tick is what fills the page.
    QVERIFY(rig.loadingRuns());

    rig.timers.advance(rig.core.prgLoading.timer(3).interval());
    QCOMPARE(rig.fills(), fills);
    QVERIFY(!rig.loadingRuns());
    QCOMPARE(rig.sentLines(), QStringList{key});
    QCOMPARE(rig.log.calls.count(QStringLiteral("main.FormEnableProgress(1)")), 1);

    rig.timers.advance(5000);
    QCOMPARE(rig.fills(), fills);
}

// The counter starts at 2 and goes up after each unanswered period: 3 with a resend at 500 ms, 4
// with a resend at 1000 ms, then the box at 1500 ms, because an item at 4 is not sent again. That
// makes three sends.
void TestReadQueue::unansweredOnlyItemGivesUp()
{
    Rig rig;
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Ok);
    QVERIFY(rig.start({QStringLiteral("R_CLK")}));

    // Sent at 0, 500 and 1000 ms; the box comes when the third period is over.
    rig.timers.advance(499);
    QCOMPARE(rig.sentLines().size(), 1);
    rig.timers.advance(1);
    QCOMPARE(rig.sentLines().size(), 2);
    QCOMPARE(rig.core.prgLoading.g_PROG_PERCENT, std::int16_t(0)); // stepped back by one item's share
    rig.timers.advance(500);
    QCOMPARE(rig.sentLines().size(), 3);
    rig.timers.advance(499);
    QCOMPARE(prompt.count(), 0);
    rig.timers.advance(1);

    QCOMPARE(prompt.count(), 1);
    // The only item is also the last, so there is nothing to go on to and the box offers just Ok.
    QCOMPARE(prompt.at(0).text, kGiveUp);
    QCOMPARE(prompt.at(0).title, QString());
    QCOMPARE(prompt.at(0).icon, Prompt::Icon::Information);
    QCOMPARE(prompt.at(0).buttons, Prompt::Buttons(Prompt::OkOnly));
    QCOMPARE(rig.sentLines(), QStringList(3, QStringLiteral("R_CLK")));
    QVERIFY(!rig.core.prgLoading.Visible());
    QVERIFY(!rig.loadingRuns());

    rig.timers.advance(10000);
    QCOMPARE(rig.sentLines().size(), 3);
    QVERIFY(rig.fills().isEmpty());
    QCOMPARE(prompt.count(), 1);
}

// A counter of 4 is already at the limit, so the first unanswered period of 2500 ms ends in the
// box with no resend.
void TestReadQueue::firstCounterFourSendsOnce()
{
    Rig rig;
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Ok);
    QVERIFY(rig.start({QStringLiteral("R_IIL")}, 2500, 4));
    rig.timers.advance(2500);
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, kGiveUp);
    QCOMPARE(rig.sentLines(), QStringList{QStringLiteral("R_IIL")});
}

void TestReadQueue::unansweredMiddleItemAsks_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestReadQueue::unansweredMiddleItemAsks()
{
    QFETCH(bool, goOn);
    Rig rig;
    ScriptedPrompt prompt;
    prompt.answer(goOn ? Prompt::Yes : Prompt::No);
    QVERIFY(rig.start({QStringLiteral("R_MOD11"), QStringLiteral("R_MOD12"), QStringLiteral("R_MOD13")}));

    rig.reply(QStringLiteral("A_MOD11,1,0"));
    QVERIFY(rig.runToIndex(1));
    // Later items start at 1 whatever firstTries was, so they get four sends where the first item
    // gets three by default.
    QCOMPARE(ReadCmds.Items[1].Tries, std::int16_t(1));

    // Counted from the moment item 1 was sent: sends at 0, 500, 1000 and 1500 ms, and the question
    // when the fourth period ends at 2000 ms.
    rig.timers.advance(4 * 500);
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, kGoOn);
    QCOMPARE(prompt.at(0).title, QString());
    QCOMPARE(prompt.at(0).icon, Prompt::Icon::Information);
    QCOMPARE(prompt.at(0).buttons, Prompt::Buttons(Prompt::YesNo));
    QCOMPARE(rig.sentLines().count(QStringLiteral("R_MOD12")), 4);
    // The index has moved past the failed item after either answer, so it can't tell Yes from No;
    // the sends and the timer below do.
    QCOMPARE(ReadCmds.Index, std::int16_t(2));

    if (goOn) {
        QCOMPARE(rig.sentLines().last(), QStringLiteral("R_MOD13"));
        QCOMPARE(ReadCmds.Items[2].Tries, std::int16_t(1));
        QCOMPARE(ReadOK, kFalse);
        QVERIFY(rig.loadingRuns());
        QVERIFY(rig.core.prgLoading.Visible());
        // The last item answered: the read ends and its page is filled.
        rig.reply(QStringLiteral("A_MOD13,1,0"));
        rig.timers.advance(1000);
        QCOMPARE(rig.fills(), QStringList{QStringLiteral("main.ShowData(MOD|1,3,0)")});
    } else {
        QCOMPARE(rig.sentLines().count(QStringLiteral("R_MOD13")), 0);
        QVERIFY(!rig.core.prgLoading.Visible());
        QVERIFY(!rig.loadingRuns());
        rig.timers.advance(10000);
        QCOMPARE(rig.sentLines().count(QStringLiteral("R_MOD13")), 0);
        QVERIFY(rig.fills().isEmpty());
    }
    QCOMPARE(prompt.count(), 1);
}

void TestReadQueue::tickWhileAskingDoesNothing()
{
    Rig rig;
    ScriptedPrompt prompt;
    // Both locals start with values that the checks at the end refuse, so the test fails if the
    // box never opens and the callback never runs.
    int sentWhileOpen = -1;
    bool ranWhileOpen = true;
    // The callback runs while the box is open, inside the outer timers.advance, so its calls reach
    // the queue re-entrantly. The locals are captured by reference and read after the box has
    // closed.
    prompt.answer(Prompt::Yes, [&](const ScriptedPrompt::Request &) {
        const int before = rig.sentLines().size();
        ranWhileOpen = rig.loadingRuns();
        // A tick that still reaches the handler, the clock running on, and a late answer.
        rig.core.prgLoading_progressTime(3, 50);
        rig.timers.advance(3000);
        rig.reply(QStringLiteral("A_MOD12,1,0"));
        sentWhileOpen = rig.sentLines().size() - before;
    });
    QVERIFY(rig.start({QStringLiteral("R_MOD11"), QStringLiteral("R_MOD12"), QStringLiteral("R_MOD13")}));
    rig.reply(QStringLiteral("A_MOD11,1,0"));
    QVERIFY(rig.runToIndex(1));
    rig.timers.advance(4 * 500);

    QCOMPARE(prompt.count(), 1); // no second box from a nested step
    QVERIFY(!ranWhileOpen);
    QCOMPARE(sentWhileOpen, 0);
    QCOMPARE(ReadCmds.Index, std::int16_t(2));
    QCOMPARE(rig.sentLines().last(), QStringLiteral("R_MOD13"));
    // The late A_MOD12 came before R_MOD13 was sent, so it must not count as the new item's
    // answer.
    QCOMPARE(ReadOK, kFalse);
    QVERIFY(rig.loadingRuns()); // started again for the item after the box
}

// Both items are answered, but the port's ShowData is not called: only the page of the last key,
// R_SYS, is filled.
void TestReadQueue::lastKeyDecidesTheFill()
{
    Rig rig;
    ScriptedPrompt prompt;
    QVERIFY(rig.start({QStringLiteral("R_MOD12"), QStringLiteral("R_SYS")}));
    rig.reply(QStringLiteral("A_MOD12,1,0"));
    QVERIFY(rig.runToIndex(1));
    rig.reply(QStringLiteral("A_SYS,1"));
    rig.timers.advance(2000);
    QCOMPARE(rig.fills(), QStringList{QStringLiteral("main.ShowIsdnSetting()")});
    QCOMPARE(rig.sentLines(), (QStringList{QStringLiteral("R_MOD12"), QStringLiteral("R_SYS")}));
}

// The system page's first read asks the clock, then the version: it ends on the version and still
// fills the clock frame with the time it read (once).
void TestReadQueue::clockReadEarlierInTheBatchFillsTheClock()
{
    Rig rig;
    ScriptedPrompt prompt;
    QVERIFY(rig.start({QStringLiteral("R_CLK"), QStringLiteral("R_SYS")}));
    rig.reply(QStringLiteral("A_CLK,12,30,00"));
    QVERIFY(rig.runToIndex(1));
    QVERIFY(rig.fills().isEmpty()); // the clock report alone fills nothing
    rig.reply(QStringLiteral("A_SYS,1"));
    rig.timers.advance(2000);
    QCOMPARE(rig.fills(), (QStringList{QStringLiteral("main.ShowIsdnSetting()"), QStringLiteral("main.InitTime()")}));
}

void TestReadQueue::routingTextShowsPercentage()
{
    Rig rig;
    ScriptedPrompt prompt;
    // Eight items make each share 12.5 percent, which gives an exact half to round at the first
    // and third steps.
    const QStringList keys{"R_PRT11", "R_PRT12", "R_PRT13", "R_PRT14",
                           "R_PRT21", "R_PRT22", "R_PRT23", "R_PRT24"};
    QVERIFY(rig.start(keys));
    // Items done out of 8, to the whole number with halves to even: 12.5 -> 12, 37.5 -> 38.
    const QStringList expected{"Loading cap PRT12   12%", "Loading cap PRT13   25%", "Loading cap PRT14   38%"};
    // Answering item i moves the queue to i + 1. The text then counts i + 1 items as done, beside
    // the caption of the item now being asked.
    for (int i = 0; i < expected.size(); ++i) {
        rig.reply(QStringLiteral("A_%1,1,5,0").arg(keys[i].mid(2)));
        QVERIFY(rig.runToIndex(i + 1));
        QCOMPARE(rig.core.prgLoading.Text(), expected[i]);
    }

    // Other keys show the caption alone.
    Rig plain;
    QVERIFY(plain.start({QStringLiteral("R_MOD11"), QStringLiteral("R_MOD12")}));
    plain.reply(QStringLiteral("A_MOD11,1"));
    QVERIFY(plain.runToIndex(1));
    QCOMPARE(plain.core.prgLoading.Text(), QStringLiteral("Loading cap MOD12"));
}

void TestReadQueue::statusBatch_data()
{
    QTest::addColumn<bool>("lastAnswered");
    QTest::newRow("no replies") << false;
    QTest::newRow("last answered") << true;
}

// Unlike the main read, this queue sends each key once, moves on after an unanswered period and
// opens no box. Here the reply to the last item decides only the closing text.
void TestReadQueue::statusBatch()
{
    QFETCH(bool, lastAnswered);
    Rig rig;
    ScriptedPrompt prompt;
    CoolProgressBar &bar = rig.core.monitorBar;

    // The monitor's start: four present ports, the bar in mode 2 at 300 ms per item.
    StsCmds.clear();
    for (int m = 1; m <= 4; ++m)
        StsCmds.append(QStringLiteral("R_STS1%1").arg(m), QStringLiteral("Get data from port %1").arg(m));
    StsCmds.Mode = kTrue;
    StsOK = kFalse;
    bar.setText(QStringLiteral("Please wait..."));
    bar.setVisible(true);
    // The first key is sent by hand; the bar's steps send only the ones after it.
    rig.core.objSpool.SendCommand(StsCmds.Items[0].Key);
    bar.StartProgress(2, 300, StsCmds.Count);

    for (int m = 2; m <= 4; ++m) {
        rig.timers.advance(299);
        QCOMPARE(rig.sentLines().size(), m - 1);
        rig.timers.advance(1);
        QCOMPARE(rig.sentLines().size(), m);
        QCOMPARE(bar.Text(), QStringLiteral("Get data from port %1").arg(m));
        QCOMPARE(StsOK, kFalse);
    }
    if (lastAnswered)
        rig.reply(QStringLiteral("ERROR"));
    rig.timers.advance(300);

    QCOMPARE(rig.sentLines(), (QStringList{"R_STS11", "R_STS12", "R_STS13", "R_STS14"}));
    QVERIFY(!bar.Visible());
    QVERIFY(!bar.timer(2).isActive());
    QCOMPARE(bar.Text(), lastAnswered ? QStringLiteral("Refreshing data  complete seccessful!") : QStringLiteral("Done"));
    rig.timers.advance(3000);
    QCOMPARE(rig.sentLines().size(), 4);
    QCOMPARE(prompt.count(), 0);
}

QTEST_GUILESS_MAIN(TestReadQueue)
#include "tst_readqueue.moc"
