// The ISDN, system, firmware and handset pages without their widgets, end to end: a logged-in
// console on the real transports against the fake gateway over loopback TCP, its timers manual.
// Each page fills from GatewayData and writes through the write queue; the firmware run sends a
// good file, refuses a bad one before sending anything and retries a refused record; the handset
// dial is judged as soon as the gateway answers; the commands sent beside the queue wait for the
// end of a write run.
#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "mainwindow/firmwareform.h"
#include "mainwindow/handsetform.h"
#include "mainwindow/isdnform.h"
#include "mainwindow/startup.h"
#include "mainwindow/systemform.h"
#include "model/gatewaydata.h"
#include "model/settingsfile.h"
#include "support/fakegateway.h"
#include "support/gatewaylogin.h"
#include "support/linkpump.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/reallinkconsole.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"
#include "support/temphome.h"

#include <QSignalSpy>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

const QString kPass = QStringLiteral("Gw-pass9");
// The trailing spaces belong to the panel's text, and the comparisons below are exact.
const QString kConnected = QStringLiteral("Connected        ");

// Intel HEX records: byte count, address, type, data and checksum. The two data records hold 16
// bytes each, at 0100 and 0110.
const QString kData1 = QStringLiteral(":10010000214601360121470136007EFE09D2190140");
const QString kData2 = QStringLiteral(":100110002146017E17C20001FF5F16002148011928");
// A type 04 record, the upper half of the address. The checksum brings the byte sum to zero modulo
// 256: 02 + 00 + 00 + 04 + 08 + 00 = 0E, and 0E + F2 = 100 hex.
const QString kLinear = QStringLiteral(":020000040800F2");
const QString kEnd = QStringLiteral(":00000001FF");

// The main window as the pages need it: the page fills at the end of a read reach the forms.
struct PageView : RecordingMainView {
    using RecordingMainView::RecordingMainView;
    // Not owned. Console's constructor sets both pointers before any link is opened, and the
    // overrides below use them without a null check.
    IsdnForm *isdn = nullptr;
    SystemForm *system = nullptr;
    // The base call records the event for the log, and then the real forms are filled. The system
    // version arrives with the ISDN data, so it is passed on to the system page here.
    void ShowIsdnSetting() override
    {
        RecordingMainView::ShowIsdnSetting();
        isdn->ShowIsdnSetting();
        system->setSystemVersion(GatewayData.IsdnSetting.SystemVersion);
    }
    void InitTime() override
    {
        RecordingMainView::InitTime();
        system->InitTime();
    }
};

// The core and the view come from the base class, so they exist before the forms are built on them
// and are still there when the forms are destroyed.
struct Console : RealLinkConsole<PageView> {
    IsdnForm isdn{core};
    SystemForm system{core};
    FirmwareForm firmware{core};
    HandsetForm handset{core};
    FakeGateway gw;
    QStringList panels;

    Console()
    {
        view.loadingBar = &core.prgLoading;
        view.isdn = &isdn;
        view.system = &system;
        firmware.setMcuEntries(startup::btlMcuEntries());
        handset.setPorts(startup::portNames(), startup::portKeys());
        // Keeps the history of the "connect" panel, since texts shown during a run are gone by its
        // end. A text equal to the last one is skipped, so repeated change signals add no
        // duplicates.
        QObject::connect(&core.ucProgress, &StatusProgress::changed, [this] {
            const QString text = core.ucProgress.getPanelText(QStringLiteral("connect"));
            if (panels.isEmpty() || panels.last() != text)
                panels << text;
        });
    }
    // The link goes before the forms and the gateway.
    ~Console() { close(); }

    // Connects over TCP and logs in (the gateway's clock 05/02/07, its weekday reported as 3).
    bool logIn()
    {
        // Listening comes first because the connection dialog's answer below needs the gateway's
        // port. The first step that fails returns false, and callers then print gw.failure().
        if (!gw.listen())
            return false;
        scriptLogin(gw, kPass, QStringLiteral("1028"), QStringLiteral("GW-7"), QString(32, u'1'));
        dialog.always(netChoice(QStringLiteral("127.0.0.1"), gw.port(), kPass));
        conn.ConnectChange();
        if (!finishWait())
            return false;
        // The login is over only when the gateway's script has been used up and no write run is
        // still waiting.
        if (!pumpUntil([this] { return gw.isDone() && !writeTimer().isActive(); }))
            return false;
        // The login traffic and its panel texts are dropped, so a test compares gw.lines() and
        // panels with what it caused itself.
        gw.clearReceived();
        panels.clear();
        return true;
    }

    // The loading bar runs out its item; its end fills the page.
    void finishRead()
    {
        // The timers are manual, so each tick is fired by hand. The limit of 500 keeps a bar that
        // does not finish from hanging the test.
        for (int tick = 0; tick < 500 && loadingTimer().isActive(); ++tick)
            loadingTimer().fire();
    }
    bool writeEnded()
    {
        // An active write timer marks a run in progress. The answers come over a real socket, so
        // events must be pumped until the timer stops; false means that it did not stop in time.
        return pumpUntil([this] { return !writeTimer().isActive(); });
    }
    QString firmwareFile(const QByteArray &bytes)
    {
        // The same name is used on each call, so a second call in one test replaces the first
        // file.
        home.write(QStringLiteral("fw.hex"), bytes);
        return home.filePath(QStringLiteral("fw.hex"));
    }
};

// Puts the line end after each record, the last one included, so the file closes with a complete
// line.
QByteArray hexFile(const QStringList &records, const char *lineEnd)
{
    return (records.join(QLatin1String(lineEnd)) + QLatin1String(lineEnd)).toLatin1();
}

} // namespace

class TestSettingsForms : public QObject {
    Q_OBJECT
private slots:
    void isdnReadFillsAndWritesBack();
    void isdnRefusedOrDisconnected();
    void systemClockFillAndWrite();
    void systemClockWriteDisconnected();
    void systemClockOutOfRange_data();
    void systemClockOutOfRange();
    void linkModeAndReset_data();
    void linkModeAndReset();
    void firmwareGoodFile_data();
    void firmwareGoodFile();
    void firmwareBadFileSendsNothing_data();
    void firmwareBadFileSendsNothing();
    void firmwareRefusedRecordRetried();
    void firmwareWaitsForAnotherTransfer();
    void bootLoad();
    void handsetDialAnsweredAtOnce();
    void handsetDialRetried();
    void commandsBesideTheQueueWaitForTheRun();
};

void TestSettingsForms::isdnReadFillsAndWritesBack()
{
    Console c;
    QVERIFY2(c.logIn(), qPrintable(c.gw.failure()));
    ScriptedPrompt prompt; // no box
    // The first field is the module version; the fifteen after it are the settings, in the order
    // in which C_ISD later sends them back.
    c.gw.respond(QStringLiteral("R_ISD"),
                 QByteArrayLiteral("A_ISD1.2,4,1,130,44,23,0,0,5551234,2,3,13,2,1,1,005\r"));
    c.gw.respond(QStringLiteral("C_ISD*"), QByteArrayLiteral("OK\r"));

    c.isdn.cmdIsdnRefresh_Click();
    // ReadOK only says that the answer has come. The page fills when the loading bar ends, so
    // finishRead() has to run before the values are checked, and the single log entry shows that
    // it filled once.
    QVERIFY(c.pumpUntil([&] { return isSet(ReadOK); }));
    c.finishRead();
    QCOMPARE(c.log.of(QStringLiteral("main.ShowIsdnSetting")).size(), 1);

    const IsdnPageValues &v = c.isdn.values();
    QCOMPARE(v.ismVersion, QStringLiteral("1.2"));
    QCOMPARE(v[IsdnList::NetworkAccess].index, 1);              // TE
    QCOMPARE(v[IsdnList::IsdnVersion].index, 1);                // AT&T 5ESS
    // A choice is a table index plus a code. Code 44 has no table entry, so the index is -1 and
    // the code itself is kept, which lets a later write return it unchanged.
    QCOMPARE(v[IsdnList::Country], (IsdnChoice{-1, "44"}));     // not in the table: kept
    QCOMPARE(v[IsdnList::NumberingPlan], (IsdnChoice{-1, "13"}));
    QCOMPARE(c.isdn.entriesOf(IsdnList::Country).last(), QStringLiteral("44 (not in list)"));
    // The kept code is added after the table's own entries, which take positions 0 to 7.
    QCOMPARE(c.isdn.selectedPosition(IsdnList::Country), 8);
    // The gateway's "005" loses its zeros on the page and is padded to three digits again in the
    // write below.
    QCOMPARE(v.alertTimer, QStringLiteral("5"));
    QVERIFY(c.isdn.alertTimerEnabled()); // "Imitation Processing"

    // The operator changes the framing; the rest goes back as it came.
    c.isdn.setChoice(IsdnList::Framing, 0);
    c.isdn.CmdWriteISDN_Click();
    QVERIFY(c.writeEnded());
    QCOMPARE(c.gw.lines(), (QStringList{"R_ISD", "C_ISD4,1,130,44,23,0,0,5551234,2,3,13,1,1,1,005"}));
    QVERIFY(c.panels.contains(QStringLiteral("send data : ISDN")));
    QVERIFY(c.panels.contains(QStringLiteral("Write data complete successful..")));
    // The accepted line is the model's now.
    QCOMPARE(GatewayData.IsdnSetting.Framing, QStringLiteral("1"));
    QCOMPARE(GatewayData.IsdnSetting.Country, QStringLiteral("44"));
    // The write line carries no version, so taking it into the model must leave the one that was
    // read.
    QCOMPARE(GatewayData.IsdnSetting.IsmVersion, QStringLiteral("1.2"));

    // Picking a table entry and going back to the kept code.
    c.isdn.setChoice(IsdnList::Country, 1);
    QCOMPARE(c.isdn.values()[IsdnList::Country], (IsdnChoice{1, QString()}));
    // Picking a table entry does not remove the kept code from the list, so position 8 still leads
    // back to 44.
    c.isdn.setChoice(IsdnList::Country, 8);
    QCOMPARE(c.isdn.values()[IsdnList::Country], (IsdnChoice{-1, "44"}));
}

void TestSettingsForms::isdnRefusedOrDisconnected()
{
    Console c;
    ScriptedPrompt prompt;
    // One answer for each box expected: two before the connection and one for the number that is
    // too long.
    prompt.answer(Prompt::Ok).answer(Prompt::Ok).answer(Prompt::Ok);

    // Before any connection: the refresh and the write say so.
    c.isdn.cmdIsdnRefresh_Click();
    c.isdn.CmdWriteISDN_Click();
    QCOMPARE(prompt.count(), 2);
    QCOMPARE(prompt.at(0).text, QStringLiteral("the gateway not connected, you must to connect first."));
    QCOMPARE(prompt.at(1).title, QStringLiteral("info"));

    QVERIFY2(c.logIn(), qPrintable(c.gw.failure()));
    // Eleven digits against a limit of nine. The write is refused before anything is queued, so
    // the write timer stays idle as well.
    c.isdn.setLocalNumber(QStringLiteral("12345678901"));
    c.isdn.CmdWriteISDN_Click();
    QCOMPARE(prompt.count(), 3);
    QCOMPARE(prompt.at(2).text, QStringLiteral("The local number have to be between 0 to 9 digits"));
    QCOMPARE(prompt.at(2).title, QStringLiteral("Quintar message"));
    // Gives a line sent by mistake the chance to reach the gateway before its list is checked.
    QCoreApplication::processEvents();
    QVERIFY(c.gw.lines().isEmpty());
    QVERIFY(!c.writeTimer().isActive());
}

void TestSettingsForms::systemClockFillAndWrite()
{
    Console c;
    QVERIFY2(c.logIn(), qPrintable(c.gw.failure()));
    ScriptedPrompt prompt;
    c.gw.respond(QStringLiteral("C_CLK*"), QByteArrayLiteral("OK\r"));

    // The fill: the date's own weekday (a Monday), whatever the gateway reported.
    GatewayData.MailFlags = QStringLiteral("5");
    c.system.InitTime();
    QCOMPARE(c.system.date(), QDate(2007, 2, 5));
    // Weekday indexes start at 0 for Sunday, so Monday is 1. It is worked out from the date, as
    // the 3 that the gateway reported would give another day.
    QCOMPARE(c.system.weekdayIndex(), 1);
    QCOMPARE(c.system.hours(), QStringLiteral("14"));
    QCOMPARE(c.system.minutes(), QStringLiteral("05"));
    QCOMPARE(c.system.mailFlags(), (std::array<bool, 5>{true, false, true, false, false}));

    // A clock report with day 0 changes nothing.
    GatewayData.SysTime.Day = QStringLiteral("00");
    // The hours are changed first: a fill that ignored the zero day would put 14 back, so the 9
    // shows that nothing was touched.
    c.system.setHours(QStringLiteral("9"));
    c.system.InitTime();
    QCOMPARE(c.system.hours(), QStringLiteral("9"));

    c.system.setDate(QDate(2024, 3, 5));
    QCOMPARE(c.system.weekdayIndex(), 2); // Tuesday
    c.system.setMinutes(QStringLiteral("7"));
    c.system.setDateFormatIndex(1);
    c.system.cmdSetTime_Click();
    QVERIFY(c.writeEnded());
    // The weekday goes out as index plus one, so Tuesday's 2 becomes 3. The year is cut to two
    // digits, and hour 9 and minute 7 are padded to 09 and 07.
    QCOMPARE(c.gw.lines(), QStringList{"C_CLK05,03,24,3,09,07"});
    QVERIFY(c.panels.contains(QStringLiteral("send data : System Time")));
    QVERIFY(c.panels.contains(QStringLiteral("Write data complete successful..")));
    QCOMPARE(CdrDateFormat, QStringLiteral("1"));
    // A new SettingsFile reads the value back from disk, which shows that it was stored and not
    // just kept in CdrDateFormat.
    SettingsFile settings(c.home.filePath(QStringLiteral("Setting.xml")));
    QCOMPARE(settings.get(QStringLiteral("CDRConfig"), QStringLiteral("DateFormat")), QStringLiteral("1"));
    // Fed back as a clock report.
    QCOMPARE(GatewayData.SysTime.Day, QStringLiteral("05"));
    QCOMPARE(GatewayData.SysTime.Hour, QStringLiteral("09"));
    QCOMPARE(prompt.count(), 0);
}

void TestSettingsForms::systemClockWriteDisconnected()
{
    Console c;
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Ok);
    // A format other than the default is picked so that storing it by mistake would show in the
    // file or in CdrDateFormat. The empty value expected at the end also means that the format
    // stored by an earlier test must not survive into this one.
    c.system.setDateFormatIndex(1);
    c.system.cmdSetTime_Click();
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, QStringLiteral("the gateway not connected, you must to connect first."));
    QVERIFY(!c.home.exists(QStringLiteral("Setting.xml"))); // nothing stored
    QCOMPARE(CdrDateFormat, QString());
}

// "Time (hh : mm)" bounds its boxes: an impossible time is refused with a box, nothing goes out
// and nothing is stored.
void TestSettingsForms::systemClockOutOfRange_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("message");
    // Both values are out of range, yet just one box is expected: the hours are judged before the
    // minutes.
    QTest::newRow("25 : 61") << "25" << "61" << "Error: Time (hh : mm) takes hours from 0 to 23.";
    QTest::newRow("12 : 60") << "12" << "60" << "Error: Time (hh : mm) takes minutes from 0 to 59.";
}

void TestSettingsForms::systemClockOutOfRange()
{
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, message);
    Console c;
    QVERIFY2(c.logIn(), qPrintable(c.gw.failure()));
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Ok);
    // Taken after the login, which has already set the clock, so the comparison at the end covers
    // only what the refused write might change.
    const QString clockBefore = GatewayData.SysTime.Hour + u':' + GatewayData.SysTime.Minute;
    c.system.setHours(hours);
    c.system.setMinutes(minutes);
    c.system.setDateFormatIndex(1);
    c.system.cmdSetTime_Click();

    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, message);
    QCOMPARE(prompt.at(0).title, QStringLiteral("info"));
    QVERIFY(!c.writeTimer().isActive());
    // The condition cannot come true, so this simply runs the link for the given time. The empty
    // list after it then means that nothing was sent, not that it was still on its way.
    c.pumpUntil([] { return false; }, 50);
    QVERIFY(c.gw.lines().isEmpty());
    QCOMPARE(GatewayData.SysTime.Hour + u':' + GatewayData.SysTime.Minute, clockBefore);
    QVERIFY(CdrDateFormat != u"1");
}

void TestSettingsForms::linkModeAndReset_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("answer"); // the question's answer; 0: no question
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("lines");

    // Button numbers: 0 is COM, 1 is TCP/IP, 2 is modem, 3 is passwords and 4 is reset. The
    // console is connected over TCP, so button 1 asks for the mode already in use and gets a
    // notice instead of a question.
    const QString warning = QStringLiteral("Warning: if you change the connection mode your connection to the gateway "
                                           "will lose..!!\r\nAre you sure that you want to continue?");
    QTest::newRow("COM Port") << 0 << int(Prompt::Yes) << warning << "Warning" << QStringList{"C_COM"};
    // The modem change is followed by C_RSM, the same line that the reset button sends.
    QTest::newRow("Modem sends two lines") << 2 << int(Prompt::Yes) << warning << "Warning"
                                           << QStringList{"C_MDM1", "C_RSM"};
    QTest::newRow("answered No") << 0 << int(Prompt::No) << warning << "Warning" << QStringList{};
    QTest::newRow("TCP/IP is the mode in use") << 1 << 0 << "no change in connection mode!!" << "info"
                                               << QStringList{};
    QTest::newRow("Reset system") << 4 << int(Prompt::Yes) << "Are you sure you want to Reset the Gateway?"
                                  << "Reset system" << QStringList{"C_RSM"};
}

void TestSettingsForms::linkModeAndReset()
{
    QFETCH(int, button);
    QFETCH(int, answer);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QStringList, lines);

    Console c;
    QVERIFY2(c.logIn(), qPrintable(c.gw.failure()));
    ScriptedPrompt prompt;
    // The answer travels through the table as an int and is turned back into a button here. With 0
    // there is no question, but the notice still needs its Ok.
    prompt.answer(answer ? Prompt::Button(answer) : Prompt::Ok);
    c.system.cmdConSwitch_Click(button);
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, text);
    QCOMPARE(prompt.at(0).title, title);
    QCOMPARE(prompt.at(0).icon, answer ? Prompt::Icon::Warning : Prompt::Icon::Information);
    if (!lines.isEmpty())
        QVERIFY(c.gw.waitForLines(int(lines.size())));
    // Takes in anything sent beyond the expected lines, so the exact comparison also catches an
    // extra command or one sent after No.
    QCoreApplication::processEvents();
    QCOMPARE(c.gw.lines(), lines);
    // Nothing is queued and the console stays connected.
    QVERIFY(!c.writeTimer().isActive());
    QVERIFY(c.core.objSpool.isConnected());
}

void TestSettingsForms::firmwareGoodFile_data()
{
    QTest::addColumn<QByteArray>("file");
    const QStringList records{kLinear, kData1, kData2, kEnd};
    QTest::newRow("CR LF") << hexFile(records, "\r\n");
    QTest::newRow("LF") << hexFile(records, "\n");
    // The doubled CR makes an empty line after the first record. It must be skipped and not sent
    // as an empty C_HFL, so this file gives the same five commands as the other two.
    QTest::newRow("CR, a blank line") << QByteArray(":020000040800F2\r\r") + hexFile(records.mid(1), "\r");
}

void TestSettingsForms::firmwareGoodFile()
{
    QFETCH(QByteArray, file);
    Console c;
    QVERIFY2(c.logIn(), qPrintable(c.gw.failure()));
    ScriptedPrompt prompt; // no box
    c.gw.respond(QStringLiteral("C_FLM"), QByteArrayLiteral("OK\r"));
    c.gw.respond(QStringLiteral("C_HFL*"), QByteArrayLiteral("OK\r"));

    c.firmware.setPath(c.firmwareFile(file));
    c.firmware.cmdBTLLoad_Click();
    // The run is marked as a file load, not an ordinary write, and has its own 5000 ms answer
    // wait. These checks come before events are pumped, while the run is still open.
    QCOMPARE(c.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadFile));
    QCOMPARE(c.writeTimer().interval(), 5000);
    // One C_FLM to open the load plus four records makes five items. Captions count from 1, so the
    // item at index 4 is "CMD: 5".
    QCOMPARE(WriteCmds.Count, std::int16_t(5));
    QCOMPARE(WriteCmds.Items.at(4).Caption, QStringLiteral("CMD: 5"));
    QVERIFY(c.writeEnded());
    QCOMPARE(c.gw.lines(), (QStringList{"C_FLM", "C_HFL" + kLinear, "C_HFL" + kData1, "C_HFL" + kData2,
                                        "C_HFL" + kEnd}));
    QVERIFY(c.panels.contains(QStringLiteral("send data : "))); // the first item has no caption
    QVERIFY(c.panels.contains(QStringLiteral("Write data complete successful..")));
    QCOMPARE(c.panels.last(), kConnected);
}

void TestSettingsForms::firmwareBadFileSendsNothing_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no path; "missing": a file that is not there
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("bad checksum on line 3")
        << hexFile({kLinear, kData1, ":100110002146017E17C20001FF5F16002148011929", kEnd}, "\r\n")
        << QStringList{"The firmware file is not a valid HEX file (line 3: bad checksum).\r\nNothing was sent."}
        << QStringList{"Error"};
    QTest::newRow("no end record") << hexFile({kLinear, kData1}, "\n")
                                   << QStringList{"The firmware file is not a valid HEX file (the file has no end "
                                                  "record).\r\nNothing was sent."}
                                   << QStringList{"Error"};
    // An empty path brings two boxes, one after the other, so this row lists two texts and two
    // titles.
    QTest::newRow("no path") << QByteArray() << QStringList{"No file to write!.", "No data to write!."}
                             << QStringList{"no file", "no data"};
    // The temporary folder is known only at run time, so the message holds <path> and the test
    // puts the real path in before comparing.
    QTest::newRow("missing file") << QByteArray("missing") << QStringList{"Can't find the file:\r\n<path>"}
                                  << QStringList{"no file"};
}

void TestSettingsForms::firmwareBadFileSendsNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, titles);

    Console c;
    QVERIFY2(c.logIn(), qPrintable(c.gw.failure()));
    // A write in progress is left alone by a refused load.
    startWrite(c.core, {{QStringLiteral("C_CLK01,01,24,2,10,00"), QStringLiteral("System Time"), QString()}});
    QVERIFY(c.gw.waitForLines(1));

    QString path;
    if (file == "missing")
        path = c.home.filePath(QStringLiteral("none.hex"));
    else if (!file.isNull())
        path = c.firmwareFile(file);
    for (QString &t : texts)
        t.replace(QStringLiteral("<path>"), path);

    ScriptedPrompt prompt;
    for (int i = 0; i < texts.size(); ++i)
        prompt.answer(Prompt::Ok);
    c.firmware.setPath(path);
    c.firmware.cmdBTLLoad_Click();
    QCOMPARE(prompt.count(), int(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(prompt.at(i).text, texts.at(i));
        QCOMPARE(prompt.at(i).title, titles.at(i));
    }
    QCoreApplication::processEvents();
    // The queue, its caption and the load mode must all be those of the clock write. A load that
    // cleared the queue before checking the file would fail here even though it sent nothing.
    QCOMPARE(c.gw.lines(), QStringList{"C_CLK01,01,24,2,10,00"});
    QCOMPARE(WriteCmds.Count, std::int16_t(1));
    QCOMPARE(WriteCmds.Items.at(0).Caption, QStringLiteral("System Time"));
    QCOMPARE(c.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadWrite));
}

void TestSettingsForms::firmwareRefusedRecordRetried()
{
    Console c;
    QVERIFY2(c.logIn(), qPrintable(c.gw.failure()));
    // The script sets a strict order: after ERROR the gateway expects the same record again before
    // the end record. Going on to the next record, or starting over from C_FLM, would leave the
    // script unfinished.
    c.gw.expect(QStringLiteral("C_FLM"))
        .sendLine(QStringLiteral("OK"))
        .expect(QStringLiteral("C_HFL") + kData1)
        .sendLine(QStringLiteral("OK"))
        .expect(QStringLiteral("C_HFL") + kData2)
        .sendLine(QStringLiteral("ERROR"))
        .expect(QStringLiteral("C_HFL") + kData2)
        .sendLine(QStringLiteral("OK"))
        .expect(QStringLiteral("C_HFL") + kEnd)
        .sendLine(QStringLiteral("OK"));

    ScriptedPrompt prompt;
    prompt.answer(Prompt::Retry);
    c.firmware.setPath(c.firmwareFile(hexFile({kData1, kData2, kEnd}, "\r\n")));
    c.firmware.cmdBTLLoad_Click();
    QVERIFY(c.writeEnded());
    QVERIFY2(c.gw.isDone(), qPrintable(c.gw.failure()));

    QCOMPARE(prompt.count(), 1);
    // C_FLM is item 1 and the first data record item 2, so the refused second record is "CMD: 3".
    QCOMPARE(prompt.at(0).title, QStringLiteral("CMD: 3"));
    QCOMPARE(prompt.at(0).text, QStringLiteral("Error: can't write : CMD: 3\r\nplease check your data.\r"));
    // A record is never skipped: Abort and Retry only.
    QCOMPARE(prompt.at(0).buttons, Prompt::Buttons(Prompt::Abort | Prompt::Retry));
    QCOMPARE(prompt.at(0).defaultButton, Prompt::Retry);
    QVERIFY(c.panels.contains(QStringLiteral("Write data complete successful..")));
}

void TestSettingsForms::firmwareWaitsForAnotherTransfer()
{
    Console c;
    QVERIFY2(c.logIn(), qPrintable(c.gw.failure()));
    const QString run = QStringLiteral("C_CLK01,01,24,2,10,00");
    // Left unanswered on purpose, so the gateway counts as busy for both buttons pressed below.
    // The file is valid, so the refusal can only come from the running transfer.
    startWrite(c.core, {{run, QStringLiteral("System Time"), QString()}});
    QVERIFY(c.gw.waitForLines(1));

    ScriptedPrompt prompt;
    prompt.answer(Prompt::Ok);
    prompt.answer(Prompt::Ok);
    c.firmware.setPath(c.firmwareFile(hexFile({kLinear, kData1, kEnd}, "\r\n")));
    c.firmware.cmdBTLLoad_Click();
    c.firmware.setMcuIndex(6);
    c.firmware.cmdBTLWrite_Click();
    QCOMPARE(prompt.count(), 2);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(prompt.at(i).text, QStringLiteral("The gateway is still busy with another transfer; wait until it ends."));
    QCoreApplication::processEvents();
    QCOMPARE(c.gw.lines(), QStringList{run});
    // The waiting run must keep its single item and its key; a load that filled the queue before
    // asking whether it was free would replace them.
    QCOMPARE(WriteCmds.Count, std::int16_t(1));
    QCOMPARE(WriteCmds.Items.at(0).Key, run);
    QCOMPARE(c.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadWrite));
}

void TestSettingsForms::bootLoad()
{
    Console c;
    QVERIFY2(c.logIn(), qPrintable(c.gw.failure()));
    ScriptedPrompt prompt;
    c.gw.respond(QStringLiteral("C_SLU*"), QByteArrayLiteral("OK\r"));
    // Entry 6 of the MCU list is card 3, MCU 2, and those two digits end the command: C_SLU32.
    c.firmware.setMcuIndex(6);
    c.firmware.cmdBTLWrite_Click();
    // The panel is read before any events are pumped, so the click itself must have started the
    // run.
    QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("send data : BootLoad: CARD: 3 ,MCU: 2"));
    QVERIFY(c.writeEnded());
    QCOMPARE(c.gw.lines(), QStringList{"C_SLU32"});

    // The gateway's progress reaches the status label.
    c.core.mainView().setUpdateStatus(QStringLiteral("Master Updating 10%"));
    QCOMPARE(c.log.lastArgs(QStringLiteral("main.lblUpdateStatus")), QStringLiteral("Master Updating 10%"));
}

void TestSettingsForms::handsetDialAnsweredAtOnce()
{
    Console c;
    QVERIFY2(c.logIn(), qPrintable(c.gw.failure()));
    ScriptedPrompt prompt; // no box
    c.gw.respond(QStringLiteral("C_TST1"), QByteArrayLiteral("OK\r"));
    c.gw.respond(QStringLiteral("C_HST2*"), QByteArrayLiteral("OK\r"));

    // Dialling needs a logon first. The button opens as soon as the logon is sent, without waiting
    // for the gateway's answer.
    QVERIFY(!c.handset.dialEnabled());
    c.handset.cmdHSTLogon_Click();
    QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("Admin Logon..."));
    QVERIFY(c.handset.dialEnabled());
    QVERIFY(!c.handset.stopEnabled());
    // The gateway's answer ends the logon wait.
    QVERIFY(c.pumpUntil([&] { return c.core.ucProgress.getPanelText(QStringLiteral("connect")) == kConnected; }));

    // A stale answer from before never passes for the dial's.
    WriteOK = kTrue;
    c.handset.setPortIndex(4); // Port 5, key 21
    // The blanks around the number show in the "Dialing to" text, but they are trimmed from the
    // C_HST command and from the final panel text.
    c.handset.setNumber(QStringLiteral(" 0541234 "));
    c.handset.cmdHSTStart_Click();
    QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("Dialing to: 0541234 "));
    QVERIFY(!c.handset.dialEnabled());
    QVERIFY(!c.handset.stopEnabled()); // not while the dial waits for its answer
    // The dial borrows the write timer for its wait, so an active write timer here means an
    // unanswered dial.
    QCOMPARE(c.writeTimer().interval(), HandsetForm::kDialWaitMs);
    // The answer ends the wait at once.
    QVERIFY(c.pumpUntil([&] { return !c.writeTimer().isActive(); }));
    QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("Start Call to 0541234"));
    QVERIFY(c.handset.stopEnabled());
    QCOMPARE(c.gw.lines(), (QStringList{"C_TST1", "C_HST21,0541234"}));

    c.handset.cmdHSTStop_Click();
    QVERIFY(c.handset.dialEnabled());
    QVERIFY(!c.handset.stopEnabled());
    QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")), kConnected);
    c.handset.cmdHSTLogout_Click();
    // Five lines in all: logon and dial, one C_HST0 from Stop, then C_HST0 and C_TST0 from the
    // logout, which sends the stop command again even though the call was already stopped.
    QVERIFY(c.gw.waitForLines(5));
    QCOMPARE(c.gw.lines().mid(2), (QStringList{"C_HST0", "C_HST0", "C_TST0"}));
    QCOMPARE(prompt.count(), 0);
}

void TestSettingsForms::handsetDialRetried()
{
    Console c;
    QVERIFY2(c.logIn(), qPrintable(c.gw.failure()));
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Retry);
    // A 17-character number is cut to the box's 16.
    const QString number = QStringLiteral("0123456789012345");
    // The first expected dial has no answer scripted, so it runs into the full wait; only the
    // second gets OK.
    c.gw.expect(QStringLiteral("C_HST84,") + number)
        .expect(QStringLiteral("C_HST84,") + number)
        .sendLine(QStringLiteral("OK"));

    // Keys hold two digits, with four ports to each first digit: 84 is (8 - 1) * 4 + (4 - 1) = 31,
    // just as 21 is index 4.
    c.handset.setPortIndex(31);
    c.handset.setNumber(number + u'6');
    QCOMPARE(c.handset.number(), number);
    c.handset.cmdHSTStart_Click();
    // The first dial must have arrived before the clock is moved, as the script counts two
    // separate dials.
    QVERIFY(c.gw.waitForLines(1));
    // No answer in the whole wait: the box, and one more dial.
    c.timers.advance(HandsetForm::kDialWaitMs - 1);
    QCOMPARE(prompt.count(), 0);
    c.timers.advance(1);
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, QStringLiteral("fiald dialing, are you want to try agian?"));
    QCOMPARE(prompt.at(0).buttons, Prompt::Buttons(Prompt::RetryCancel));
    QCOMPARE(prompt.at(0).icon, Prompt::Icon::Critical);
    QVERIFY(c.pumpUntil([&] { return !c.writeTimer().isActive(); }));
    QVERIFY2(c.gw.isDone(), qPrintable(c.gw.failure()));
    QCOMPARE(c.gw.lines().size(), 2);
    QCOMPARE(c.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("Start Call to ") + number);
}

void TestSettingsForms::commandsBesideTheQueueWaitForTheRun()
{
    Console c;
    QVERIFY2(c.logIn(), qPrintable(c.gw.failure()));
    ScriptedPrompt prompt; // no box: the buttons do nothing during the run
    QSignalSpy passwords(&c.system, &SystemForm::passwordsRequested);

    // With no answer set up, the run stays active until sendNow() further down ends it.
    startWrite(c.core, {{QStringLiteral("C_CLK01,01,24,2,10,00"), QStringLiteral("System Time"), QString()}});
    QVERIFY(writeRunActive(c.core));
    for (int i : {0, 1, 2, 4})
        QVERIFY(!c.system.conSwitchEnabled(i));
    QVERIFY(c.system.conSwitchEnabled(3)); // the passwords dialog sends nothing by itself
    QVERIFY(!c.handset.logonEnabled());
    QVERIFY(!c.handset.logoutEnabled());
    // The click handlers are called directly, so a greyed button does not protect them: they have
    // to check for the run themselves and return without sending or opening a box.
    c.system.cmdConSwitch_Click(4);
    c.handset.cmdHSTLogon_Click();
    c.handset.cmdHSTLogout_Click();
    QVERIFY(c.gw.waitForLines(1));
    QCoreApplication::processEvents();
    QCOMPARE(c.gw.lines(), QStringList{"C_CLK01,01,24,2,10,00"});
    QVERIFY(c.writeTimer().isActive());

    // The pause picture holds the run: still refused.
    c.core.ucProgress.cmdPauseProgress_Click();
    QVERIFY(!c.system.conSwitchEnabled(4));
    // The same button pauses and resumes. The run has to be resumed before the gateway's OK is
    // sent.
    c.core.ucProgress.cmdPauseProgress_Click();

    // Answered: the run ends and the buttons are back.
    c.gw.sendNow("OK\r");
    QVERIFY(c.writeEnded());
    QVERIFY(c.system.conSwitchEnabled(4));
    QVERIFY(c.handset.logonEnabled());

    // Passwords with the link up asks for the dialog.
    c.system.cmdConSwitch_Click(3);
    // The dialog itself belongs to whoever listens to the signal, so the test counts the request.
    // The one count also shows that nothing earlier in the test had asked for it.
    QCOMPARE(passwords.count(), 1);

    // The rights take the buttons away, the passwords one too.
    c.system.setSystemSettingsEnabled(false);
    for (int i = 0; i < 5; ++i)
        QVERIFY(!c.system.conSwitchEnabled(i));
    QCOMPARE(prompt.count(), 0);
}

QTEST_MAIN(TestSettingsForms)
#include "tst_settingsforms.moc"
