// The read batches of the monitor's statistics panel and of the statistics window share the one
// read queue by one convention (ReadBatch): a batch of either window started while the other's
// runs ends the other at once (its bar stops, the call-record pause it took is released and taken
// again by the new batch), no bar steps a queue that is no longer its own, and a step waiting on
// its "go on?" box does not act for a batch started while the box was open.
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "monitor/readbatch.h"
#include "monitor/statistics.h"
#include "monitor/statisticswindow.h"
#include "monitorrig.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

enum Window { Monitor, Statistics };

// The monitor and the statistics window over one link that is up, only card 1 module 1 present,
// and a call-record download running (so the batches have something to pause).
struct Rig : MonitorRig {
    StatisticsWindow window{core};

    Rig()
    {
        for (int card = 1; card <= kCards; ++card)
            for (int module = 1; module <= kModulesPerCard; ++module)
                GatewayData.port(card, module).Type = card == 1 && module == 1 ? QStringLiteral("GSM") : QStringLiteral("ERR");
        connect();
        sent();
        core.ucCDRProg.StartProgress(3, 60000, 10);
        window.Form_Load();
    }

    // The monitor's batch reads the statistics ("R_STR"), the window's the SIM settings ("R_SIM").
    void start(Window w)
    {
        if (w == Monitor)
            QVERIFY(form.statistics().cmdGetAllSTR_Click());
        else
            window.cmdGetASRSimData_Click();
    }
    bool runs(Window w)
    {
        return w == Monitor ? form.statistics().running() != StatisticsPanel::Batch::None
                            : window.batch() != StatisticsWindow::Batch::None;
    }
    CoolProgressBar &bar(Window w) { return w == Monitor ? core.monitorBar : core.statisticsBar; }
    bool barRuns(Window w) { return bar(w).Visible() || bar(w).timer(3).isActive(); }
    bool downloadRuns() { return core.ucCDRProg.timer(3).isActive() && !core.ucCDRProg.g_Pause; }
    static QString firstItem(Window w) { return w == Monitor ? QStringLiteral("R_STR11,1,") : QStringLiteral("R_SIM111"); }
};

} // namespace

Q_DECLARE_METATYPE(Window)

class TestReadBatches : public QObject {
    Q_OBJECT

private slots:
    void supersedes_data()
    {
        QTest::addColumn<Window>("first");
        QTest::addColumn<Window>("second");
        QTest::newRow("the window's batch ends the monitor's") << Monitor << Statistics;
        QTest::newRow("the monitor's batch ends the window's") << Statistics << Monitor;
    }

    void supersedes()
    {
        QFETCH(Window, first);
        QFETCH(Window, second);
        Rig rig;
        ScriptedPrompt prompt;

        rig.start(first);
        QCOMPARE(rig.sent(), QStringList{Rig::firstItem(first)});
        QVERIFY(rig.barRuns(first));
        QVERIFY(!rig.downloadRuns());

        rig.start(second);
        QCOMPARE(rig.sent(), QStringList{Rig::firstItem(second)});
        // The first batch is over at once: its bar stopped and hidden, its flags cleared.
        QVERIFY(!rig.runs(first));
        QVERIFY(!rig.barRuns(first));
        if (first == Monitor)
            QVERIFY(!rig.form.g_GetAllASR());
        QVERIFY(rig.runs(second));
        QVERIFY(rig.barRuns(second));
        // The download stays paused, now for the second batch.
        QVERIFY(!rig.downloadRuns());
        QVERIFY(ReadBatch::holder());

        // Only the second bar steps the queue: its item is sent again, nothing of the first.
        rig.timers.advance(1000);
        QCOMPARE(rig.sent(), QStringList{Rig::firstItem(second)});

        // The second batch's end lets the download go on.
        if (second == Monitor)
            rig.form.statistics().endIfRunning();
        else
            rig.window.closing();
        QVERIFY(!rig.runs(second));
        QVERIFY(rig.downloadRuns());
        QCOMPARE(ReadBatch::holder(), nullptr);
        QCOMPARE(prompt.count(), 0);
    }

    // A batch started while the "go on?" box of another step is open (the other window's or the
    // same window's): the step that asked does nothing with its answer, the new batch runs on.
    void startedWhileTheBoxIsOpen_data()
    {
        QTest::addColumn<Window>("first");
        QTest::addColumn<Window>("second");
        QTest::newRow("monitor box, window starts") << Monitor << Statistics;
        QTest::newRow("window box, monitor starts") << Statistics << Monitor;
        QTest::newRow("monitor box, monitor starts again") << Monitor << Monitor;
        QTest::newRow("window box, window starts again") << Statistics << Statistics;
    }

    void startedWhileTheBoxIsOpen()
    {
        QFETCH(Window, first);
        QFETCH(Window, second);
        Rig rig;
        ScriptedPrompt prompt;
        rig.start(first);
        prompt.answer(Prompt::Yes, [&rig, second](const ScriptedPrompt::Request &) { rig.start(second); });
        rig.timers.advance(3000); // item 0 sent three times, then the box
        QCOMPARE(prompt.count(), 1);
        QCOMPARE(rig.sent(), (QStringList{Rig::firstItem(first), Rig::firstItem(first), Rig::firstItem(first),
                                          Rig::firstItem(second)}));
        if (first != second)
            QVERIFY(!rig.runs(first));
        QVERIFY(rig.runs(second));
        QVERIFY(rig.bar(second).timer(3).isActive());
        QVERIFY(!rig.downloadRuns());
        QCOMPARE(ReadCmds.Index, std::int16_t(0));

        // The new batch goes on at its own pace.
        rig.timers.advance(1000);
        QCOMPARE(rig.sent(), QStringList{Rig::firstItem(second)});
        QVERIFY(prompt.allAnswered());
    }

    // A read of the main window rebuilding the queue takes it from a batch: the batch ends at its
    // next step without sending, whichever window it belongs to.
    void holdsOnlyItsOwnQueue()
    {
        ProgramState state;
        ReadBatch a;
        a.take({{QStringLiteral("R_STR11,1,"), QStringLiteral("Port 1")}, {QStringLiteral("R_STR11,2,"), QStringLiteral("Port 1")}});
        QVERIFY(a.holds());
        QCOMPARE(ReadBatch::holder(), &a);

        // Same count and keys, but items that are not this batch's (the queue was rebuilt).
        const QVector<CmdQueueItem> items = ReadCmds.Items;
        ReadCmds.clear();
        for (const CmdQueueItem &i : items)
            ReadCmds.append(i.Key, i.Caption);
        QVERIFY(!a.holds());

        // Another batch takes it: the first is told, once, and its Tag is gone.
        ReadBatch b;
        a.take({{QStringLiteral("R_SIM111"), QStringLiteral("Port 1")}});
        QSignalSpy told(&a, &ReadBatch::superseded);
        b.take({{QStringLiteral("R_SIM112"), QStringLiteral("Port 1")}});
        QCOMPARE(told.count(), 1);
        QVERIFY(!a.holds());
        QVERIFY(b.holds());
        a.release(); // a late release leaves b's mark alone
        QVERIFY(b.holds());
        QCOMPARE(ReadBatch::holder(), &b);
        b.release();
        QVERIFY(ReadCmds.Tag.isEmpty());
        QCOMPARE(ReadBatch::holder(), nullptr);
    }
};

QTEST_MAIN(TestReadBatches)
#include "tst_readbatches.moc"
