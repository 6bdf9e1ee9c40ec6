// The SMS window's logic beyond sending: the module's status read on the window's own bar (the
// download bar held meanwhile, the read queue of a page left alone), the received list and the
// log of its port with their entry layouts and colours, the tab changes that reload them, the
// deletes, the fonts, the files it saves (CSV from the database, RTF, plain text; the unknown
// ending, the replace question) and how windows are found.
#include "link/cmdqueue.h"
#include "model/gatewaydata.h"
#include "records/smsfiles.h"
#include "records/smsstore.h"
#include "records/smswindow.h"
#include "support/smsrig.h"

#include <QSignalSpy>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// Text and colour are pulled apart into two lists, so a wrong layout and a wrong colour fail in
// separate comparisons; the position in one list is the position in the other.
QStringList texts(const QVector<SmsTextRun> &runs)
{
    QStringList out;
    for (const SmsTextRun &r : runs)
        out << r.text;
    return out;
}

QList<std::uint32_t> colours(const QVector<SmsTextRun> &runs)
{
    QList<std::uint32_t> out;
    for (const SmsTextRun &r : runs)
        out << r.colour;
    return out;
}

// Port 7 has two messages and three log rows; port 8 one of each.
void fill(SmsRig &rig)
{
    CallRecordDb &db = rig.db();
    QVERIFY(db.insertSms({"7", "1", "2024-03-09 10:00:00", "+31641600986", "How are you?"}));
    QVERIFY(db.insertSms({"8", "2", "2024-03-09 10:01:00", "5550100", "Other port"}));
    // Comma, quotes and a line break in one text: the CSV row in saves_data() has to quote the
    // whole field and double the inner quotes.
    QVERIFY(db.insertSms({"7", "3", "2024-03-09 10:02:00", "FONIC", "Hello, \"you\"\r\nthere"}));
    // The log's fields go in as port, SIM, text, time; the CSV export puts the time before the
    // text. SIM "0" makes LoadLOG() leave out the SIM part of the line.
    QVERIFY(db.insertLog({"7", "0", "Pick the SMS from the module.", "2024-03-09 10:00:01"}));
    QVERIFY(db.insertLog({"7", "2", "SMS ERROR:500", "2024-03-09 10:00:02"}));
    // Paired with the row before it: "ERROR" in capitals turns a log line red, "error" in small
    // letters leaves it black.
    QVERIFY(db.insertLog({"7", "1", "an error in small letters", "2024-03-09 10:00:03"}));
    QVERIFY(db.insertLog({"8", "0", "Other port", "2024-03-09 10:00:04"}));
}

} // namespace

// The rig is declared before the windows in each test, so windows on the stack are destroyed while
// the rig's database, prompts and log still exist. Keep that order in new tests.
class TestSmsWindow : public QObject {
    Q_OBJECT

private slots:
    void statusReadOnItsOwnBar_data();
    void statusReadOnItsOwnBar();
    void receivedListAndLog();
    void tabChangesReload_data();
    void tabChangesReload();
    void deletesAskAndClearOnlyThePort();
    void fontsStartFromTheDebugFont();
    void saves_data();
    void saves();
    void replaceQuestion();
    void failedSaveIsShown();
    void windowsFoundByCaption();
};

// Only the first row may end with the download's timer running again. In the third the download
// was already paused by someone else, and that pause has to outlast the status read.
void TestSmsWindow::statusReadOnItsOwnBar_data()
{
    QTest::addColumn<bool>("downloadRunning");
    QTest::addColumn<bool>("writeHoldsDownload");
    QTest::newRow("download running") << true << false;
    QTest::newRow("no download") << false << false;
    QTest::newRow("download held by a write") << true << true;
}

void TestSmsWindow::statusReadOnItsOwnBar()
{
    QFETCH(bool, downloadRunning);
    QFETCH(bool, writeHoldsDownload);
    SmsRig rig;
    CoolProgressBar &download = rig.core.ucCDRProg;
    if (downloadRunning)
        download.StartProgress(3, 1000, 5);
    // The hold has to be in place before the window starts its read, so that the window finds a
    // download it did not pause itself.
    if (writeHoldsDownload)
        download.PauseProgress(true);
    // A page's read in progress keeps its queue.
    ReadCmds.append(QStringLiteral("R_SIM111"), QStringLiteral("SIM 1"));

    SmsWindow w(rig.sms(), 7);
    w.SMSRefresh();
    // Creating the window and refreshing it together send exactly one command. It goes out
    // directly: the item waiting in ReadCmds is checked below to be still the only one there.
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_SMS23,0,122,,")});
    QVERIFY(w.progressBar().Visible());
    QCOMPARE(w.progressBar().Text(), QStringLiteral("Loading SMS Status"));
    QVERIFY(!download.timer(3).isActive());
    QCOMPARE(ReadCmds.Count, 1);
    QCOMPARE(ReadCmds.Items[0].Key, QStringLiteral("R_SIM111"));

    // About a second of ticks: the item's tick, then the end.
    ManualTimer &bar = ManualTimer::of(w.progressBar().timer(3));
    // The ticks are fired by hand, so no real time passes. The limit of 1000 ends the loop if the
    // bar never hides, and the Visible() check after it then fails.
    int ticks = 0;
    QString shown;
    while (w.progressBar().Visible() && ticks < 1000) {
        bar.fire();
        ++ticks;
        // The first percentage text is kept here because it can't be read once the bar has
        // finished.
        if (shown.isEmpty() && w.progressBar().Text().endsWith(u'%'))
            shown = w.progressBar().Text();
    }
    QCOMPARE(shown, QStringLiteral("Loading SMS Status   0%"));
    QVERIFY(!w.progressBar().Visible());
    QVERIFY(!bar.isActive());
    // The bounds let through 91 to 109 ticks, so the exact rounding of the bar's steps is left
    // open.
    QVERIFY(ticks > 90 && ticks < 110);
    // The download goes on, unless someone else holds it.
    QCOMPARE(download.timer(3).isActive(), downloadRunning && !writeHoldsDownload);
    QCOMPARE(download.g_Pause_Happen, writeHoldsDownload);
}

void TestSmsWindow::receivedListAndLog()
{
    SmsRig rig;
    fill(rig);
    SmsWindow w(rig.sms(), 7);
    w.LoadSMS();
    // The separator is a run of its own, 29 equals signs and a line feed, and closes each entry,
    // the last one too.
    const QStringList sep = {QString(29, u'=') + u'\n'};
    QCOMPARE(texts(w.runs(SmsWindow::ReceivedBox)),
             QStringList({"Port: 7 ,SIM: 1\n", "Phone Number: +31641600986\n", " Time: 2024-03-09 10:00:00\n",
                          "Message: \n", "How are you?\n"})
                 + sep
                 + QStringList({"Port: 7 ,SIM: 3\n", "Phone Number: FONIC\n", " Time: 2024-03-09 10:02:00\n",
                                "Message: \n", "Hello, \"you\"\r\nthere\n"})
                 + sep);
    // One entry is six runs: port and SIM, number, time, label, text, separator. Only the fifth,
    // the message itself, is blue.
    const QList<std::uint32_t> entry = {SmsWindow::kBlack, SmsWindow::kBlack, SmsWindow::kBlack, SmsWindow::kBlack,
                                        SmsWindow::kBlue, SmsWindow::kBlack};
    QCOMPARE(colours(w.runs(SmsWindow::ReceivedBox)), entry + entry);
    // Listing the messages also takes the port's new-message mark off, once per load;
    // failedSaveIsShown() relies on the same call being absent.
    QCOMPARE(rig.log.of(QStringLiteral("monitor.haveSMS")), QStringList{"monitor.haveSMS(0,7)"});

    w.LoadLOG();
    // Each log row is a single run that ends in two line breaks, and rows come in the order of
    // their times. Port 8's row must not show up.
    QCOMPARE(texts(w.runs(SmsWindow::LogBox)),
             (QStringList{"2024-03-09 10:00:01: Port: 7> Pick the SMS from the module.\r\n\r\n",
                          "2024-03-09 10:00:02: Port: 7 ,SIM: 2> SMS ERROR:500\r\n\r\n",
                          "2024-03-09 10:00:03: Port: 7 ,SIM: 1> an error in small letters\r\n\r\n"}));
    QCOMPARE(colours(w.runs(SmsWindow::LogBox)), (QList<std::uint32_t>{SmsWindow::kBlack, SmsWindow::kRed, SmsWindow::kBlack}));
    QCOMPARE(w.font(SmsWindow::LogBox).size, 9.0);

    // A long message still waiting for parts is listed as far as it came.
    sms::DecodedPdu part;
    part.address = QStringLiteral("12220");
    part.text = QStringLiteral("Lieber Kunde, ");
    // The offset is 7200 seconds, two hours ahead of UTC. The list has to show the time as sent,
    // 17:12:17, and not the UTC time 15:12:17.
    part.timestamp = QDateTime(QDate(2010, 5, 26), QTime(17, 12, 17), Qt::OffsetFromUTC, 7200);
    part.concat = sms::Concat{25, 2, 1, false};
    QVERIFY(SmsPartStore::storePart(rig.db(), QStringLiteral("7"), QStringLiteral("1"), part, nullptr));
    w.LoadSMS();
    const QStringList all = texts(w.runs(SmsWindow::ReceivedBox));
    // The two complete messages take 2 x 6 = 12 runs, so mid(12) leaves just the partial one. This
    // also proves that a second LoadSMS() replaces the list: appended entries would leave 18 runs
    // here instead of 6.
    QCOMPARE(all.mid(12), (QStringList{"Port: 7 ,SIM: 1\n", "Phone Number: 12220\n", " Time: 2010-05-26 17:12:17\n",
                                       "Message (1 of 2 parts so far): \n", "Lieber Kunde, \n"}
                           + sep));

    // A port without messages: an empty list.
    SmsWindow empty(rig.sms(), 9);
    empty.LoadSMS();
    empty.LoadLOG();
    QVERIFY(empty.runs(SmsWindow::ReceivedBox).isEmpty());
    QVERIFY(empty.runs(SmsWindow::LogBox).isEmpty());
}

void TestSmsWindow::tabChangesReload_data()
{
    // The number is the tab being left, not the one being opened. The boxes of the other tabs are
    // reloaded, and from tab 0 the received list comes before the log.
    QTest::addColumn<int>("left");
    QTest::addColumn<QList<int>>("reloaded");
    QTest::newRow("from Send SMS") << 0 << QList<int>{SmsWindow::ReceivedBox, SmsWindow::LogBox};
    QTest::newRow("from Received SMS") << 1 << QList<int>{SmsWindow::LogBox};
    QTest::newRow("from Log") << 2 << QList<int>{SmsWindow::ReceivedBox};
}

void TestSmsWindow::tabChangesReload()
{
    QFETCH(int, left);
    QFETCH(QList<int>, reloaded);
    SmsRig rig;
    SmsWindow w(rig.sms(), 7);
    QList<int> boxes;
    // Connected after the window is built, so only signals from the tab change are collected. The
    // database is empty here, which shows that boxChanged comes for an empty list as well.
    connect(&w, &SmsWindow::boxChanged, this, [&](SmsWindow::Box b) { boxes << int(b); });
    w.tabSMS_Click(left);
    QCOMPARE(boxes, reloaded);
}

void TestSmsWindow::deletesAskAndClearOnlyThePort()
{
    SmsRig rig;
    fill(rig);
    SmsWindow w(rig.sms(), 7);
    w.LoadSMS();
    // LoadSMS() has already logged one monitor.haveSMS call. Without this clearing, the check
    // after the delete would find two.
    rig.log.calls.clear();

    // Answers are queued before the click, because the question is asked and answered inside
    // cmdDelete_Click().
    rig.prompt.answer(Prompt::No);
    w.cmdDelete_Click();
    QCOMPARE(rig.prompt.at(0).text, QStringLiteral("Are you sure you want to clear the SMS list?"));
    QCOMPARE(rig.prompt.at(0).title, QStringLiteral("Warning"));
    QCOMPARE(rig.prompt.at(0).icon, Prompt::Icon::Warning);
    // After a No all three rows are still there, port 7's two and port 8's one, and the box keeps
    // its text.
    QCOMPARE(rig.db().smsRows().value().size(), std::size_t(3));
    QVERIFY(!w.runs(SmsWindow::ReceivedBox).isEmpty());

    rig.prompt.answer(Prompt::Yes);
    w.cmdDelete_Click();
    QCOMPARE(rig.smsTexts(), QStringList{"8|2|2024-03-09 10:01:00|5550100|Other port"});
    QVERIFY(w.runs(SmsWindow::ReceivedBox).isEmpty());
    // A single call in the log means that the refused delete left the mark alone and the confirmed
    // one cleared it.
    QCOMPARE(rig.log.of(QStringLiteral("monitor.haveSMS")), QStringList{"monitor.haveSMS(0,7)"});

    rig.prompt.answer(Prompt::Yes);
    w.cmdLogDel_Click();
    // The prompts are counted from the start of the test: 0 was the No, 1 the Yes, so the log's
    // question is number 2.
    QCOMPARE(rig.prompt.at(2).text, QStringLiteral("Are you sure you want to clear the LOG list?"));
    QCOMPARE(rig.logTexts(), QStringList{"8|0|Other port"});
}

void TestSmsWindow::fontsStartFromTheDebugFont()
{
    SmsRig rig;
    // The setting holds size, name and bold flag as texts. It is set before the window is built,
    // and the checks below expect 11.0, Courier New and bold in the font dialog; the message box
    // keeps its own font.
    DbgFontSetting = {QStringLiteral("11"), QStringLiteral("Courier New"), QStringLiteral("1")};
    SmsWindow w(rig.sms(), 7);
    QCOMPARE(w.font(SmsWindow::MessageBox).name, QStringLiteral("Arabic Transparent"));

    Prompt::FontChoice chosen;
    chosen.name = QStringLiteral("DejaVu Sans");
    chosen.size = 12;
    // Two dialogs are scripted in order: the first returns the chosen font, the second is
    // cancelled and must leave the log box's font as it was.
    rig.prompt.answerFont(chosen).cancelDialog();
    w.chooseFont(SmsWindow::ReceivedBox);
    QCOMPARE(rig.prompt.at(0).font.name, QStringLiteral("Courier New"));
    QCOMPARE(rig.prompt.at(0).font.size, 11.0);
    QVERIFY(rig.prompt.at(0).font.bold);
    QCOMPARE(w.font(SmsWindow::ReceivedBox).name, QStringLiteral("DejaVu Sans"));
    w.chooseFont(SmsWindow::LogBox);
    QCOMPARE(w.font(SmsWindow::LogBox).name, QStringLiteral("Arial"));
}

void TestSmsWindow::saves_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "" : the box "File format is not known!!"
    // Only port 7's rows belong in the file. saves() never calls LoadSMS(), so these rows can't
    // have come from the box. The odd case of "list.Csv", and of "msg.RTF" below, checks that the
    // ending is matched in any case.
    const QByteArray csv = "port,sim,senderNumber,recvTime,MSG\r\n"
                           "7,1,+31641600986,2024-03-09 10:00:00,How are you?\r\n"
                           "7,3,FONIC,2024-03-09 10:02:00,\"Hello, \"\"you\"\"\r\nthere\"\r\n";
    QTest::newRow("received as CSV, from the database") << int(SmsWindow::ReceivedBox) << "list.Csv" << csv;
    QTest::newRow("log as CSV") << int(SmsWindow::LogBox) << "log.csv"
                                << QByteArray("port,sim,time,Log\r\n7,0,2024-03-09 10:00:01,Pick the SMS from the module.\r\n"
                                              "7,2,2024-03-09 10:00:02,SMS ERROR:500\r\n"
                                              "7,1,2024-03-09 10:00:03,an error in small letters\r\n");
    // The literal is split before the "e" because e is a hex digit and would be read as part of
    // the \x9F escape. The text is expected as UTF-8 without a byte order mark.
    QTest::newRow("message as text") << int(SmsWindow::MessageBox) << "msg.txt" << QByteArray("Gr\xC3\xBC\xC3\x9F" "e {1}");
    // The message box has no CSV form, so an ending that works for the two lists is refused here
    // just like ".doc" for the log.
    QTest::newRow("message as CSV") << int(SmsWindow::MessageBox) << "msg.csv" << QByteArray();
    QTest::newRow("log as something else") << int(SmsWindow::LogBox) << "log.doc" << QByteArray();
    QTest::newRow("message as rich text") << int(SmsWindow::MessageBox) << "msg.RTF"
                                          << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arabic Transparent;}}\r\n"
                                                        "{\\colortbl;\\red0\\green0\\blue0;}\r\n"
                                                        "\\pard\\qr\\f0\\fs18\\b \\cf1 Gr\\u252?\\u223?e \\{1\\}}\r\n");
}

void TestSmsWindow::saves()
{
    QFETCH(int, box);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    SmsRig rig;
    fill(rig);
    SmsWindow w(rig.sms(), 7);
    w.setMessage(QStringLiteral("Gr\u00FC\u00DFe {1}"));
    w.setRightToLeft(true);
    const QString path = rig.home.filePath(name);
    rig.prompt.answerPath(path);
    // Only a refused ending brings up a second box, so only then is a second answer queued.
    if (content.isEmpty())
        rig.prompt.answer(Prompt::Ok);
    w.saveBox(SmsWindow::Box(box));
    // The filter offers CSV for the received list alone, yet "log.csv" is saved as CSV: the ending
    // of the name decides, not the filter.
    QCOMPARE(rig.prompt.at(0).filter, box == SmsWindow::ReceivedBox
                                          ? QStringLiteral("Comma Separated Values file (*.csv);;Rich Text Format (*.rtf);;Text File (*.txt)")
                                          : QStringLiteral("Rich Text Format (*.rtf);;Text File (*.txt)"));
    if (content.isEmpty()) {
        QCOMPARE(rig.prompt.at(1).text, QStringLiteral("File format is not known!!"));
        QCOMPARE(rig.prompt.at(1).title, QStringLiteral("info"));
        QVERIFY(!rig.home.exists(name));
    } else {
        QCOMPARE(rig.home.read(name), content);
    }
}

void TestSmsWindow::replaceQuestion()
{
    SmsRig rig;
    fill(rig);
    SmsWindow w(rig.sms(), 7);
    w.LoadSMS();
    QVERIFY(rig.home.write(QStringLiteral("list.txt"), "old"));
    const QString path = rig.home.filePath(QStringLiteral("list.txt"));

    // Each save uses up its answers in order, first the path and then the question. The two saves
    // that get a question take prompts 0 to 3.
    rig.prompt.answerPath(path).answer(Prompt::No);
    w.saveBox(SmsWindow::ReceivedBox);
    QCOMPARE(rig.prompt.at(1).text, path + QStringLiteral("  already exists.\r\nDo you want to replace it?"));
    QCOMPARE(rig.prompt.at(1).defaultButton, Prompt::No);
    QCOMPARE(rig.prompt.at(1).title, QString());
    QCOMPARE(rig.home.read(QStringLiteral("list.txt")), QByteArray("old"));

    rig.prompt.answerPath(path).answer(Prompt::Yes);
    w.saveBox(SmsWindow::ReceivedBox);
    // The file starts with the new list, so the old content was replaced and not added to.
    QVERIFY(rig.home.read(QStringLiteral("list.txt")).startsWith("Port: 7 ,SIM: 1\nPhone Number: +31641600986\n"));

    // The database (".db") is never a known ending; cancelling writes nothing.
    rig.prompt.answerPath(rig.db().path()).answer(Prompt::Ok);
    w.saveBox(SmsWindow::LogBox);
    // Prompt 4 was the path, and 5 is already the format box. The database file exists, yet no
    // replace question came between them, so the ending is judged before the existing file
    // matters.
    QCOMPARE(rig.prompt.at(5).text, QStringLiteral("File format is not known!!"));
    QCOMPARE(rig.db().smsRows().value().size(), std::size_t(3));
    rig.prompt.cancelDialog();
    w.saveBox(SmsWindow::LogBox);
    QVERIFY(rig.prompt.allAnswered());
}

void TestSmsWindow::failedSaveIsShown()
{
    SmsRig rig;
    fill(rig);
    SmsWindow w(rig.sms(), 7);
    rig.log.calls.clear();
    // The folder "missing" does not exist and must not be created by the save, so writing fails.
    // The reason after the path is left unchecked.
    const QString path = rig.home.filePath(QStringLiteral("missing/list.csv"));
    rig.prompt.answerPath(path).answer(Prompt::Ok);
    w.saveBox(SmsWindow::ReceivedBox);
    QVERIFY(rig.prompt.at(1).text.startsWith(QStringLiteral("Can't save the file:\r\n") + path + QStringLiteral("\r\n")));
    QVERIFY(rig.prompt.allAnswered());
    QVERIFY(!rig.home.exists(QStringLiteral("missing/list.csv")));
    // The new-message mark stays on: the list did not reach the file.
    QCOMPARE(rig.log.of(QStringLiteral("monitor.haveSMS")), QStringList());
}

void TestSmsWindow::windowsFoundByCaption()
{
    SmsRig rig;
    // Created with new so that it can be deleted while the rig lives; the last check needs the
    // lookup to forget a destroyed window.
    auto *w = new SmsWindow(rig.sms(), 7);
    SmsWindow other(rig.sms(), 12);
    QCOMPARE(w->caption(), QStringLiteral("Port 7"));
    QCOMPARE(w->tag(), QStringLiteral("7"));
    // Captions are compared without regard to case. A caption that belongs to no window gives a
    // null pointer.
    QCOMPARE(rig.sms().FindFormByCaption(QStringLiteral("PORT 7")), w);
    QCOMPARE(rig.sms().FindFormByCaption(QStringLiteral("port 12")), &other);
    QCOMPARE(rig.sms().FindFormByCaption(QStringLiteral("Port 9")), nullptr);
    QCOMPARE(rig.sms().window(7), w);
    delete w;
    QCOMPARE(rig.sms().FindFormByCaption(QStringLiteral("Port 7")), nullptr);
}

// Runs with a QCoreApplication only, so SmsWindow has to stay free of widgets.
QTEST_GUILESS_MAIN(TestSmsWindow)
#include "tst_smswindow.moc"
