// The statistics panel: "A_STR" replies against the grid's rows and the CSV file's lines (ASR and
// ACD worked out in whole numbers), the single-SIM message frame, the slave versions, the balance
// sent from the grid, the export's dialogs and failures, and the read batches: their commands,
// their pacing by the monitor's bar, retries, the question, and that every way a batch ends
// releases what it held.
#include "link/queues.h"
#include "monitor/portactions.h"
#include "monitor/statistics.h"
#include "monitorrig.h"
#include "support/filesizelimit.h"
#include "support/linkpump.h"
#include "support/scriptedprompt.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// Columns 1 to 10 of a grid row, joined by "|".
QString row(StatisticsPanel &p, int r)
{
    QStringList out;
    for (int c = 1; c <= 10; ++c)
        out << p.lstASR().TextMatrix(r, c);
    return out.join(u'|');
}

// Every module absent but those given ("11", "13", ...).
void presentOnly(const QStringList &keys)
{
    for (int card = 1; card <= 8; ++card) {
        for (int module = 1; module <= 4; ++module) {
            const QString key = QString::number(card) + QString::number(module);
            GatewayData.port(card, module).Type = keys.contains(key) ? QStringLiteral("GSM") : QStringLiteral("ERR");
        }
    }
}

} // namespace

class TestStatistics : public QObject {
    Q_OBJECT

private slots:
    void replyRows_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("gridRow");
        QTest::addColumn<QString>("csvLine");

        QTest::newRow("worked example") << "A_STR11,2,125:07,10,7,250,8997201,425010123456789"
                                        << "1|2|125:07|10|7|70 %|17 Minutes 52 Seconds |8997201|425010123456789|250"
                                        << "1,2,125:07,10,7,70 %,17 Minutes 52 Seconds ,8997201,425010123456789,250,";
        QTest::newRow("57 of 100") << "A_STR84,4,0:57,100,57,0,ID,IMSI"
                                   << "32|4|0:57|100|57|57 %|00 Minutes 01 Seconds |ID|IMSI|0"
                                   << "32,4,0:57,100,57,57 %,00 Minutes 01 Seconds ,ID,IMSI,0,";
        QTest::newRow("2 of 3, ACD 120 s") << "A_STR21,1,6:00,3,2,5,A,B"
                                           << "5|1|6:00|3|2|66 %|03 Minutes 00 Seconds |A|B|5"
                                           << "5,1,6:00,3,2,66 %,03 Minutes 00 Seconds ,A,B,5,";
        QTest::newRow("long ACD") << "A_STR11,1,125:30,1,1,,,"
                                  << "1|1|125:30|1|1|100 %|125 Minutes 30 Seconds |||"
                                  << "1,1,125:30,1,1,100 %,125 Minutes 30 Seconds ,,,,";
        QTest::newRow("nothing dialled") << "A_STR11,3,0:00,0,0,9,S,I"
                                         << "1|3|0:00|0|0|0 %|0 Minutes|S|I|9" << "1,3,0:00,0,0,0 %,0 Minutes,S,I,9,";
        QTest::newRow("talk 0 with successes") << "A_STR11,3,0:00,4,2,9,S,I"
                                               << "1|3|0:00|4|2|50 %|0 Minutes |S|I|9"
                                               << "1,3,0:00,4,2,50 %,0 Minutes ,S,I,9,";
        QTest::newRow("leading zeros") << "A_STR11,1,1:00,007,003,,,"
                                       << "1|1|1:00|7|3|42 %|00 Minutes 20 Seconds |||"
                                       << "1,1,1:00,7,3,42 %,00 Minutes 20 Seconds ,,,,";
        QTest::newRow("short talk time") << "A_STR11,1,5,4,2,,,"
                                         << "1|1|5|4|2|50 %|0 Minutes |||" << "1,1,5,4,2,50 %,0 Minutes ,,,,";
        QTest::newRow("no SIM field") << "A_STR12,0:30,2,1,7,SIMID,IMSI"
                                      << "2|0:30|0:30|2|1|50 %|00 Minutes 30 Seconds |SIMID|IMSI|7"
                                      << "2,0:30,0:30,2,1,50 %,00 Minutes 30 Seconds ,SIMID,IMSI,7,";
        QTest::newRow("field with a quote") << "A_STR11,1,1:00,1,1,5,\"x\",I"
                                            << "1|1|1:00|1|1|100 %|01 Minutes 00 Seconds |\"x\"|I|5"
                                            << "1,1,1:00,1,1,100 %,01 Minutes 00 Seconds ,\"\"\"x\"\"\",I,5,";
    }

    void replyRows()
    {
        QFETCH(QString, reply);
        QFETCH(QString, gridRow);
        QFETCH(QString, csvLine);
        MonitorRig rig;
        StatisticsPanel &p = rig.form.statistics();
        // A statistics batch runs: the replies go to the grid.
        rig.connect();
        p.cmdGetAllSTR_Click();
        rig.feed(reply);
        QCOMPARE(row(p, 1), gridRow);
        QCOMPARE(p.lstASR().rIndex, std::int16_t(2));

        const QString path = rig.home.filePath(QStringLiteral("stats.csv"));
        QVERIFY(p.writeStatisticsCsv(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), csvLine + QStringLiteral("\r\n"));
    }

    // A late or repeated reply writes over its SIM's row; other SIMs get rows of their own; past
    // row 128 a reply is dropped; the file ends at the first row without a port.
    void rowsOfTheGrid()
    {
        MonitorRig rig;
        StatisticsPanel &p = rig.form.statistics();
        rig.connect();
        p.cmdGetAllSTR_Click();
        rig.feed(QStringLiteral("A_STR11,1,1:00,1,1,1,A,B"));
        rig.feed(QStringLiteral("A_STR11,2,1:00,1,1,1,A,B"));
        rig.feed(QStringLiteral("A_STR11,1,2:00,2,1,9,A,B"));
        QCOMPARE(p.lstASR().rIndex, std::int16_t(3));
        QCOMPARE(row(p, 1), QStringLiteral("1|1|2:00|2|1|50 %|02 Minutes 00 Seconds |A|B|9"));
        QCOMPARE(p.lstASR().TextMatrix(2, 2), QStringLiteral("2"));

        for (int card = 1; card <= 8; ++card)
            for (int module = 1; module <= 4; ++module)
                for (int sim = 1; sim <= 4; ++sim)
                    rig.feed(QStringLiteral("A_STR%1%2,%3,1:00,1,1,,,").arg(card).arg(module).arg(sim));
        QCOMPARE(p.lstASR().rIndex, std::int16_t(129));
        rig.feed(QStringLiteral("A_STR85,1,1:00,1,1,,,")); // no such port: dropped
        QCOMPARE(p.lstASR().rIndex, std::int16_t(129));
        // A SIM outside the listed ones finds no row left: dropped, and said so in the log.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("statistics row beyond the grid dropped: A_STR")));
        rig.feed(QStringLiteral("A_STR11,5,1:00,1,1,,,"));
        QCOMPARE(p.lstASR().rIndex, std::int16_t(129));
        QCOMPARE(p.lstASR().TextMatrix(128, 2), QStringLiteral("4"));

        const QString path = rig.home.filePath(QStringLiteral("all.csv"));
        QVERIFY(p.writeStatisticsCsv(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("\r\n"), 128);

        p.lstASR().setTextMatrix(5, 1, QStringLiteral("  "));
        QVERIFY(p.writeStatisticsCsv(path));
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("\r\n"), 4);
    }

    // Outside a batch a reply fills the message frame.
    void messageFrame()
    {
        MonitorRig rig;
        StatisticsPanel &p = rig.form.statistics();
        rig.feed(QStringLiteral("A_STR11,2,125:07,10,7,250,8997201,4250101"));
        QVERIFY(p.messageVisible());
        QCOMPARE(p.messageCaption(), QStringLiteral("Statistics for sim : 2 ,Port : 1"));
        QCOMPARE(p.messageText(), QStringLiteral("Minutes of the conversation : 125:07\r\nNumber dialed calls : 10\r\n"
                                                 "Number success calls : 7\r\nASR : 70 %\r\n"
                                                 "ACD : 17 Minutes 52 Seconds \r\nSIM ID : 8997201\r\n"
                                                 "IMSI : 4250101\r\nBalance : 250"));
        // Without a SIM field the caption stays.
        rig.feed(QStringLiteral("A_STR23,0:10,0,0,1,S,I"));
        QCOMPARE(p.messageCaption(), QStringLiteral("Statistics for sim : 2 ,Port : 1"));
        QVERIFY(p.messageText().startsWith(QStringLiteral("Minutes of the conversation : 0:10\r\n")));
        QVERIFY(p.messageText().contains(QStringLiteral("ASR : 0 %\r\nACD : 0 Minutes\r\n")));
        p.cmdMSG_BOX_Click();
        QVERIFY(!p.messageVisible());
        QCOMPARE(p.lstASR().rIndex, std::int16_t(1));
    }

    void balance()
    {
        MonitorRig rig;
        StatisticsPanel &p = rig.form.statistics();
        rig.connect();
        p.cmdGetAllSTR_Click();
        rig.sent();
        rig.feed(QStringLiteral("A_STR31,2,1:00,1,1,10,A,B"));
        // Only the balance and update columns can be edited.
        p.lstASR().setCurrentCell(1, 4);
        QVERIFY(!p.lstASR().EditEnable());
        p.lstASR().setCurrentCell(1, 10);
        QVERIFY(p.lstASR().EditEnable());
        p.lstASR().setTextMatrix(1, 10, QStringLiteral("250"));
        p.lstASR_CellButtonClick(1, 11);
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_ABF31,2,250,")});

        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        p.lstASR().setTextMatrix(1, 10, QStringLiteral("25,1"));
        p.lstASR_CellButtonClick(1, 11);
        QCOMPARE(rig.sent(), QStringList());
        QCOMPARE(prompt.count(), 1);
        QCOMPARE(prompt.at(0).title, QStringLiteral("info"));
        // A row without a port sends nothing.
        p.lstASR_CellButtonClick(7, 11);
        QCOMPARE(rig.sent(), QStringList());
    }

    void export_()
    {
        MonitorRig rig;
        StatisticsPanel &p = rig.form.statistics();
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        p.cmdExportCsv_Click();
        QCOMPARE(prompt.at(0).text, QStringLiteral("There is no data to export ! "));
        QCOMPARE(prompt.at(0).title, QStringLiteral("export"));

        rig.connect();
        p.cmdGetAllSTR_Click();
        rig.feed(QStringLiteral("A_STR11,1,1:00,1,1,,,"));
        const QString path = rig.home.filePath(QStringLiteral("out.csv"));
        QVERIFY(rig.home.write(QStringLiteral("out.csv"), "old"));

        // The replace question defaults to No; No keeps the file.
        prompt.clearRecord();
        prompt.answerPath(path).answer(Prompt::No);
        p.cmdExportCsv_Click();
        QCOMPARE(prompt.at(0).filter, QStringLiteral("Comma Separated Values file (*.csv)"));
        QCOMPARE(prompt.at(1).text, path + QStringLiteral("  already exists.\r\nDo you want to replace it?"));
        QCOMPARE(prompt.at(1).defaultButton, Prompt::No);
        QCOMPARE(rig.home.read(QStringLiteral("out.csv")), QByteArray("old"));

        prompt.answerPath(path).answer(Prompt::Yes);
        p.cmdExportCsv_Click();
        QVERIFY(rig.home.read(QStringLiteral("out.csv")).startsWith("1,1,1:00"));

        // A file that cannot be written: the box says so.
        prompt.clearRecord();
        prompt.answerPath(rig.home.filePath(QStringLiteral("missing/folder/x.csv"))).answer(Prompt::Ok);
        p.cmdExportCsv_Click();
        QCOMPARE(prompt.count(), 2);
        QCOMPARE(prompt.at(1).title, QStringLiteral("export"));
        QVERIFY(prompt.at(1).text.startsWith(QStringLiteral("Can't save the statistics to the file:")));

        // A disk that takes only part of the file: the box names the system's reason and the old
        // file stays whole.
        const QByteArray exported = rig.home.read(QStringLiteral("out.csv"));
        QVERIFY(exported.size() > 5);
        prompt.clearRecord();
        prompt.answerPath(path).answer(Prompt::Yes).answer(Prompt::Ok);
        {
            FileSizeLimit full(5);
            p.cmdExportCsv_Click();
        }
        QCOMPARE(prompt.count(), 3);
        QCOMPARE(prompt.at(2).text, QStringLiteral("Can't save the statistics to the file:\r\n") + path
                                        + QStringLiteral("\r\n") + FileSizeLimit::reason());
        QCOMPARE(rig.home.read(QStringLiteral("out.csv")), exported);

        // Cancel stops quietly.
        prompt.clearRecord();
        prompt.cancelDialog();
        p.cmdExportCsv_Click();
        QCOMPARE(prompt.count(), 1);
        QVERIFY(prompt.allAnswered());
    }

    void versions()
    {
        MonitorRig rig;
        StatisticsPanel &p = rig.form.statistics();
        rig.connect();
        presentOnly({QStringLiteral("31"), QStringLiteral("33"), QStringLiteral("84")});
        QVERIFY(p.cmdGeSID_Click());
        QCOMPARE(ReadCmds.Count, std::int16_t(2));
        QCOMPARE(ReadCmds.Items[0].Key, QStringLiteral("R_SID31"));
        QCOMPARE(ReadCmds.Items[1].Key, QStringLiteral("R_SID33"));
        QCOMPARE(ReadCmds.Items[1].Caption, QStringLiteral("Port 11"));
        QVERIFY(p.g_GetAllSID());
        rig.feed(QStringLiteral("A_SID33,,,,,,,2.06"));
        rig.feed(QStringLiteral("A_SID33,,,,,,,2.07")); // a repeated reply writes over its row
        QCOMPARE(p.versions().size(), 1);
        QCOMPARE(p.versions().at(0), (StatisticsPanel::VersionRow{"6", "2", "2.07"}));
    }

    // A batch over the fake link: its commands, the answer hurrying the bar, the end.
    void statisticsBatch()
    {
        MonitorRig rig;
        StatisticsPanel &p = rig.form.statistics();
        ScriptedPrompt prompt;

        // Link down: the box, nothing else.
        prompt.answer(Prompt::Ok);
        QVERIFY(!p.cmdGetAllSTR_Click());
        QCOMPARE(prompt.at(0).text, QStringLiteral("the gateway not connected, you must to connect first."));
        QVERIFY(!p.g_GetAllASR());

        rig.connect();
        presentOnly({QStringLiteral("11")});
        rig.core.ucCDRProg.StartProgress(3, 1000, 10); // a download runs
        QSignalSpy redraw(&rig.form, &MonitorForm::chartRedrawRequested);
        QVERIFY(p.cmdGetAllSTR_Click());
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_STR11,1,")});
        QCOMPARE(ReadCmds.Count, std::int16_t(4));
        QVERIFY(rig.core.ucCDRProg.g_Pause);
        QVERIFY(rig.core.monitorBar.Visible());
        QCOMPARE(rig.core.monitorBar.Text(), QStringLiteral("Loading Port 1"));
        ManualTimer &bar = ManualTimer::of(rig.core.monitorBar.timer(3));
        QVERIFY(bar.isActive());

        for (int sim = 1; sim <= 4; ++sim) {
            rig.feed(QStringLiteral("A_STR11,%1,1:00,1,1,,,").arg(sim));
            QCOMPARE(bar.interval(), 2); // hurried
            fireDueNow(rig.timers);
            if (sim < 4) {
                QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_STR11,%1,").arg(sim + 1)});
                QCOMPARE(rig.core.monitorBar.Text(), QStringLiteral("Loading Port 1   %1%").arg(sim * 25));
            }
        }
        QCOMPARE(p.running(), StatisticsPanel::Batch::None);
        QVERIFY(!p.g_GetAllASR());
        QVERIFY(!rig.core.monitorBar.Visible());
        QVERIFY(!bar.isActive());
        QVERIFY(!rig.core.ucCDRProg.g_Pause);
        QCOMPARE(redraw.count(), 1);
        QCOMPARE(p.lstASR().rIndex, std::int16_t(5));
        QCOMPARE(prompt.count(), 1);
    }

    // A gateway that never answers: item 0 goes out three times, then the question; No ends.
    // On the last item only the closing message comes.
    void unansweredBatch()
    {
        MonitorRig rig;
        StatisticsPanel &p = rig.form.statistics();
        ScriptedPrompt prompt;
        rig.connect();
        presentOnly({QStringLiteral("11")});
        QVERIFY(p.cmdGetAllSTR_Click());
        ManualTimer &bar = ManualTimer::of(rig.core.monitorBar.timer(3));
        prompt.answer(Prompt::Yes);
        // One item's share is 25 ticks; each step comes at the end of a share.
        const auto step = [&] {
            for (int i = 0; i < 25 && bar.isActive(); ++i)
                bar.fire();
        };
        step();
        step();
        QCOMPARE(rig.sent(), (QStringList{"R_STR11,1,", "R_STR11,1,", "R_STR11,1,"}));
        step();
        QCOMPARE(prompt.count(), 1);
        QCOMPARE(prompt.at(0).text, QStringLiteral("Can't get data from the gateway,Press Yes button to continue!."));
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_STR11,2,")});
        QVERIFY(bar.isActive());

        // No ends the batch without a message.
        for (int i = 0; i < 3; ++i)
            step();
        QCOMPARE(rig.sent(), (QStringList{"R_STR11,2,", "R_STR11,2,", "R_STR11,2,"}));
        prompt.answer(Prompt::No);
        step();
        QCOMPARE(prompt.count(), 2);
        QCOMPARE(p.running(), StatisticsPanel::Batch::None);
        QVERIFY(!rig.core.monitorBar.Visible());
        QVERIFY(prompt.allAnswered());

        // The last item given up: the closing message alone.
        presentOnly({});
        GatewayData.port(8, 4).Type = QStringLiteral("GSM");
        QVERIFY(p.cmdGetASRSimData_Click());
        QCOMPARE(ReadCmds.Items[3].Key, QStringLiteral("R_SIM844"));
        ReadCmds.Index = 3;
        ReadCmds.Items[3].Tries = 4;
        prompt.answer(Prompt::Ok);
        step();
        QCOMPARE(prompt.at(2).text, QStringLiteral("Can't get data from the gateway, please check your connection!."));
        QCOMPARE(p.running(), StatisticsPanel::Batch::None);
    }

    // The reset batch's "OK*" answers its items and nothing after it; a batch given way to a
    // status refresh or to a read of the main window ends and releases the download bar.
    void batchEnds()
    {
        MonitorRig rig;
        StatisticsPanel &p = rig.form.statistics();
        rig.connect();
        presentOnly({QStringLiteral("11")});
        rig.core.ucCDRProg.StartProgress(3, 1000, 10);
        QVERIFY(p.cmdResetAllASR_Click());
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_STR11,1,")});
        QCOMPARE(ReadCmds.Expect, QStringLiteral("OK*"));
        ManualTimer &bar = ManualTimer::of(rig.core.monitorBar.timer(3));
        for (int i = 0; i < 4; ++i) {
            rig.feed(QStringLiteral("OK"));
            fireDueNow(rig.timers);
        }
        QCOMPARE(p.running(), StatisticsPanel::Batch::None);
        QCOMPARE(ReadCmds.Expect, QString());
        QVERIFY(!rig.core.ucCDRProg.g_Pause);

        // Superseded by the status refresh.
        GatewayData.PortFlags = QStringLiteral("1") + QString(31, u'0');
        QVERIFY(p.cmdGetAllSTR_Click());
        QVERIFY(rig.core.ucCDRProg.g_Pause);
        rig.form.actions().cmdSTSRefresh_Click();
        QCOMPARE(p.running(), StatisticsPanel::Batch::None);
        QVERIFY(!p.g_GetAllASR());
        QVERIFY(!rig.core.ucCDRProg.g_Pause);
        QVERIFY(ManualTimer::of(rig.core.monitorBar.timer(2)).isActive());

        // Superseded by a read of the main window: the next step ends the batch.
        QVERIFY(p.cmdResetAllASR_Click());
        QVERIFY(startMainRead(rig.core, {{QStringLiteral("R_ISD"), QStringLiteral("ISDN"), {}}}, 1000));
        QCOMPARE(ReadCmds.Expect, QStringLiteral("OK*")); // clearing the queue keeps the pattern
        for (int i = 0; i < 25; ++i)
            bar.fire();
        QCOMPARE(p.running(), StatisticsPanel::Batch::None);
        QCOMPARE(ReadCmds.Expect, QString());
        QCOMPARE(ReadCmds.Items[0].Key, QStringLiteral("R_ISD"));
        QVERIFY(!rig.core.ucCDRProg.g_Pause);

        // A batch given while a write holds the bar starts when the write ends.
        rig.form.actions().cmdSTSRefresh_Click();
        rig.core.ucProgress.StartProgress(QStringLiteral("write"), 1, 3, 3000);
        QVERIFY(rig.core.monitorBar.g_Pause);
        QVERIFY(p.cmdGetAllSTR_Click());
        QVERIFY(!bar.isActive());
        rig.core.ucProgress.resumePausedBars();
        QVERIFY(bar.isActive());
    }
};

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
