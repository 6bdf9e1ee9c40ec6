// The statistics window: the lines of "A_STR" replies (integer ASR and ACD, replies without a SIM
// field, late replies), its read batches over a fake link on a virtual clock (answered through the
// parser, given up, replaced by another read; the call-record bar paused and resumed), the CSV file
// written from its lines, and the window opened from the toolbar key "stc".
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "mainwindow/ui/frmprigroups.h"
#include "model/gatewaydata.h"
#include "monitor/statisticswindow.h"
#include "monitor/ui/frmstatics.h"
#include "support/fakelinkconsole.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"
#include "support/windowrig.h"

#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// A console with a fake TCP link that is up, on manual timers, with only card 1 module 1 present,
// and the call-record bar running (so the batches have something to pause).
struct Rig : FakeLinkConsole {
    CallLog log;
    RecordingMainView view{log};
    StatisticsWindow window{core};

    Rig()
    {
        view.loadingBar = &core.prgLoading;
        core.setMainView(&view);
        for (int card = 1; card <= kCards; ++card) {
            for (int module = 1; module <= kModulesPerCard; ++module)
                GatewayData.port(card, module).Type = card == 1 && module == 1 ? QStringLiteral("GSM") : QStringLiteral("ERR");
        }
        netUp();
        core.ucCDRProg.StartProgress(3, 60000, 10);
        window.Form_Load();
    }
    ~Rig() { core.setMainView(nullptr); }

    bool cdrRuns() { return core.ucCDRProg.timer(3).isActive(); }
};

} // namespace

class TestStatisticsWindow : public QObject {
    Q_OBJECT

private slots:
    void linesOfReplies_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("line");
        QTest::newRow("125:07, 7 of 10")
            << QStringList{"11", "2", "125:07", "10", "7", "5", "8901", "IMSI"}
            << QStringList{"1", "2", "125:07", "10", "7", "70 %", "17 Minutes 52 Seconds ", "8901"};
        QTest::newRow("57 of 100 is 57 %")
            << QStringList{"84", "4", "57:00", "100", "57", "", "ID", ""}
            << QStringList{"32", "4", "57:00", "100", "57", "57 %", "01 Minutes 00 Seconds ", "ID"};
        QTest::newRow("2 of 3, leading zeros")
            << QStringList{"12", "1", "00:59", "003", "02", "", "", ""}
            << QStringList{"2", "1", "00:59", "3", "2", "66 %", "00 Minutes 30 Seconds ", ""};
        QTest::newRow("rounds to 100 %")
            << QStringList{"11", "1", "0:00", "100000", "99996", "", "", ""}
            << QStringList{"1", "1", "0:00", "100000", "99996", "100 %", "0 Minutes ", ""};
        QTest::newRow("nothing dialled")
            << QStringList{"11", "1", "0:00", "0", "0", "", "", ""}
            << QStringList{"1", "1", "0:00", "0", "0", "0 %", "0 Minutes", ""};
        QTest::newRow("short talk time")
            << QStringList{"11", "3", "5", "4", "2", "", "", ""}
            << QStringList{"1", "3", "5", "4", "2", "50 %", "0 Minutes ", ""};
        QTest::newRow("125 minutes 30 seconds")
            << QStringList{"11", "1", "125:30", "1", "1", "", "", ""}
            << QStringList{"1", "1", "125:30", "1", "1", "100 %", "125 Minutes 30 Seconds ", ""};
        QTest::newRow("no SIM field")
            << QStringList{"21", "03:05", "4", "2", "9", "ID", "IMSI", ""}
            << QStringList{"5", "", "03:05", "4", "2", "50 %", "01 Minutes 32 Seconds ", "ID"};
        QTest::newRow("key names no port") << QStringList{"95", "1", "1:00", "1", "1", "", "", ""} << QStringList{};
    }

    void linesOfReplies()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, line);
        const std::optional<StatisticsWindow::Line> got = StatisticsWindow::lineOf(fields);
        QCOMPARE(got ? got->texts() : QStringList{}, line);
    }

    // One line per port and SIM, at most 128: a reply past them, or for no port, is logged and
    // changes nothing.
    void listIsBounded()
    {
        FakeLinkConsole console;
        StatisticsWindow window{console.core};
        QSignalSpy changed(&window, &StatisticsWindow::linesChanged);
        for (int port = 1; port <= 32; ++port)
            for (int sim = 1; sim <= 4; ++sim)
                window.updateAllSTR({PortKeyDigits(port), QString::number(sim), "1:00", "1", "1", "", "", ""});
        QCOMPARE(window.lines().size(), qsizetype(StatisticsWindow::kMaxLines));
        QCOMPARE(changed.count(), qsizetype(StatisticsWindow::kMaxLines));

        QTest::ignoreMessage(QtWarningMsg, "A_STR dropped: the list is full");
        window.updateAllSTR({"11", "5", "1:00", "1", "1", "", "", ""});
        QTest::ignoreMessage(QtWarningMsg, "A_STR dropped: no such port");
        window.updateAllSTR({"95", "1", "1:00", "1", "1", "", "", ""});
        QCOMPARE(window.lines().size(), qsizetype(StatisticsWindow::kMaxLines));
        QCOMPARE(changed.count(), qsizetype(StatisticsWindow::kMaxLines));

        // A SIM already listed still takes its new figures.
        window.updateAllSTR({"84", "4", "2:00", "3", "2", "", "", ""});
        QCOMPARE(window.lines().last().talk, QStringLiteral("2:00"));
    }

    // Through the parser: the replies fill the list and hurry the bar; a late reply replaces its
    // SIM's line; the end resumes the call-record bar and hides the window's bar.
    void statisticsBatchFillsTheList()
    {
        Rig rig;
        ScriptedPrompt prompt;
        rig.window.cmdGetAllSTR_Click();
        QCOMPARE(rig.sentLines(), QStringList{"R_STR11,1,"});
        QVERIFY(rig.core.statisticsBar.Visible());
        QVERIFY(rig.window.g_GetAllASR());
        QVERIFY(!rig.cdrRuns());

        rig.reply(QStringLiteral("A_STR11,1,01:00,2,1,0,ID1,IMSI1"));
        rig.timers.advance(100);
        QCOMPARE(rig.sentLines().last(), QStringLiteral("R_STR11,2,"));
        rig.reply(QStringLiteral("A_STR11,2,02:00,2,2,0,ID2,IMSI2"));
        rig.timers.advance(100);
        rig.reply(QStringLiteral("A_STR11,1,03:00,4,2,0,ID1,IMSI1")); // late: SIM 1 again
        rig.reply(QStringLiteral("A_STR11,3,00:00,0,0,0,ID3,IMSI3"));
        rig.timers.advance(100);
        rig.reply(QStringLiteral("A_STR11,4,00:00,0,0,0,ID4,IMSI4"));
        rig.timers.advance(100);

        QCOMPARE(rig.sentLines(), (QStringList{"R_STR11,1,", "R_STR11,2,", "R_STR11,3,", "R_STR11,4,"}));
        QCOMPARE(rig.window.lines().size(), 4);
        QCOMPARE(rig.window.lines().at(0).talk, QStringLiteral("03:00"));
        QCOMPARE(rig.window.lines().at(3).simId, QStringLiteral("ID4"));
        QCOMPARE(rig.window.batch(), StatisticsWindow::Batch::None);
        QVERIFY(!rig.window.g_GetAllASR());
        QVERIFY(!rig.core.statisticsBar.Visible());
        QVERIFY(!rig.core.statisticsBar.timer(3).isActive());
        QVERIFY(rig.cdrRuns());
        QCOMPARE(prompt.count(), 0);

        // After the batch a reply goes to the monitor again.
        rig.reply(QStringLiteral("A_STR11,1,09:00,9,9,0,ID1,IMSI1"));
        QCOMPARE(rig.window.lines().at(0).talk, QStringLiteral("03:00"));
    }

    // Unanswered: item 0 goes out three times, then "go on?"; No ends the batch and its pause.
    void unansweredBatchEnds()
    {
        Rig rig;
        ScriptedPrompt prompt;
        rig.window.cmdGetASRSimData_Click();
        prompt.answer(Prompt::No, [&rig](const ScriptedPrompt::Request &) {
            QVERIFY(!rig.core.statisticsBar.timer(3).isActive());
            rig.timers.advance(5000); // ticks while the box is open do nothing
        });
        rig.timers.advance(3000);
        QCOMPARE(rig.sentLines(), (QStringList{"R_SIM111", "R_SIM111", "R_SIM111"}));
        QCOMPARE(prompt.count(), 1);
        QCOMPARE(prompt.last().text, QStringLiteral("Can't get data from the gateway,Press Yes button to continue!."));
        QCOMPARE(rig.window.batch(), StatisticsWindow::Batch::None);
        QVERIFY(!rig.core.statisticsBar.Visible());
        QVERIFY(rig.cdrRuns());
        rig.timers.advance(10000);
        QCOMPARE(rig.sentLines().size(), 3);
    }

    // The link goes while the batch runs: its next step ends it with the closing message.
    void linkLossEndsTheBatch()
    {
        Rig rig;
        ScriptedPrompt prompt;
        rig.window.cmdGetAllSTR_Click();
        rig.fakes.client()->closeByPeer();
        prompt.answer(Prompt::Ok);
        rig.timers.advance(1000);
        QCOMPARE(prompt.last().text, QStringLiteral("Can't get data from the gateway, please check your connection!."));
        QCOMPARE(rig.window.batch(), StatisticsWindow::Batch::None);
        QVERIFY(!rig.core.statisticsBar.Visible());
        QVERIFY(!rig.window.g_GetAllASR());
    }

    // Another read takes the queue: the batch ends at its next step without a message, and the
    // chart is drawn again.
    void replacedBatchEnds()
    {
        Rig rig;
        ScriptedPrompt prompt;
        rig.window.cmdGetASRSimData_Click();
        GatewayData.sim(1, 1, 2).TimeFrom[0] = QStringLiteral("01:00");
        GatewayData.sim(1, 1, 2).TimeTo[0] = QStringLiteral("02:00");
        GatewayData.sim(1, 1, 2).setDayMask(0, 2);
        QVERIFY(rig.window.chart().bars().isEmpty());
        QVERIFY(startMainRead(rig.core, {{QStringLiteral("R_MOD11"), QStringLiteral("Port 1"), QString()}}, 500));
        rig.timers.advance(1000);
        QCOMPARE(rig.window.batch(), StatisticsWindow::Batch::None);
        QVERIFY(!rig.core.statisticsBar.Visible());
        QVERIFY(rig.cdrRuns());
        QCOMPARE(rig.window.chart().bars().size(), 1);
        QCOMPARE(rig.sentLines().count(QStringLiteral("R_SIM111")), 1);
        QCOMPARE(prompt.count(), 0);
    }

    void batchNeedsTheLink()
    {
        FakeLinkConsole console;
        StatisticsWindow window{console.core};
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        window.cmdGetAllSTR_Click();
        QCOMPARE(prompt.last().text, QStringLiteral("the gateway not connected, you must to connect first."));
        QCOMPARE(window.batch(), StatisticsWindow::Batch::None);
    }

    void exportWritesTheLines()
    {
        FakeLinkConsole console;
        StatisticsWindow window{console.core};
        ScriptedPrompt prompt;

        prompt.answer(Prompt::Ok);
        window.cmdExportCsv_Click();
        QCOMPARE(prompt.last().text, QStringLiteral("There is no data to export ! "));
        QCOMPARE(prompt.last().title, QStringLiteral("export"));

        window.updateAllSTR({"11", "2", "125:07", "10", "7", "5", "89,01", "IMSI"});
        window.updateAllSTR({"12", "1", "1:00", "1", "1", "5", "ID \"2\"", "IMSI"});
        const QString path = console.home.filePath(QStringLiteral("stats.csv"));
        prompt.answerPath(path);
        window.cmdExportCsv_Click();
        QCOMPARE(console.home.read(QStringLiteral("stats.csv")),
                 QByteArray("Port,Sim,Conversation Minutes,Dialed calls #,Success calls #,ASR,ACD,SIM ID,\r\n\r\n"
                            "1,2,125:07,10,7,70 %,17 Minutes 52 Seconds ,\"89,01\",\r\n\r\n"
                            "2,1,1:00,1,1,100 %,01 Minutes 00 Seconds ,\"ID \"\"2\"\"\",\r\n\r\n"));

        // An existing file is replaced only on Yes.
        prompt.answerPath(path).answer(Prompt::No);
        window.updateAllSTR({"13", "1", "1:00", "1", "1", "5", "ID3", "IMSI"});
        window.cmdExportCsv_Click();
        QCOMPARE(prompt.last().defaultButton, Prompt::No);
        QVERIFY(prompt.last().text.endsWith(QStringLiteral("  already exists.\r\nDo you want to replace it?")));
        QCOMPARE(console.home.read(QStringLiteral("stats.csv")).count("\r\n\r\n"), 3);

        // A file that cannot be written says so and leaves nothing behind.
        prompt.answerPath(console.home.filePath(QStringLiteral("missing/folder/stats.csv"))).answer(Prompt::Ok);
        window.cmdExportCsv_Click();
        QCOMPARE(prompt.last().title, QStringLiteral("export"));
        QVERIFY(prompt.last().text.startsWith(QStringLiteral("Can't write the statistics to the file:")));
        QVERIFY(prompt.allAnswered());
    }

    // The toolbar key "stc" opens the window (once), on the chart tab with Monday down.
    void toolbarKeyOpensTheWindow()
    {
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        w.ucToolBar_BtnClick(QStringLiteral("stc"));
        w.ucToolBar_BtnClick(QStringLiteral("stc"));
        const QList<FrmStatics *> windows = w.findChildren<FrmStatics *>();
        QCOMPARE(windows.size(), 1);
        FrmStatics *s = windows.first();
        QVERIFY(s->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("Ports informations"));
        QCOMPARE(s->tabASR()->currentIndex(), 1);
        QCOMPARE(s->logic().chart().selectedDay(), 5);
        QCOMPARE(&w.core().statistics(), static_cast<StatisticsView *>(&s->logic()));

        s->logic().updateAllSTR({"11", "2", "125:07", "10", "7", "5", "8901", "IMSI"});
        QCOMPARE(s->lstASR()->topLevelItemCount(), 1);
        QCOMPARE(s->lstASR()->topLevelItem(0)->text(6), QStringLiteral("17 Minutes 52 Seconds "));

        // Closed: deleted, and the parser's seam given back.
        QPointer<FrmStatics> guard(s);
        s->close();
        QTRY_VERIFY(!guard);
        QVERIFY(&w.core().statistics() != static_cast<StatisticsView *>(nullptr));
        QCOMPARE(w.core().statistics().g_GetAllASR(), false);
    }
};

QTEST_MAIN(TestStatisticsWindow)
#include "tst_statisticswindow.moc"
