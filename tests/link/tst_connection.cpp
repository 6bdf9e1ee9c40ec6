// The connection procedure over fake transports and manual timers: the dialog's values and the
// "IPConfig" settings, the connect wait and its time-out box, the disconnection, the login queue,
// the modem start, the relay answer, the clock, the rights mask, and the state replies the login
// waits for.
#include "../settings/xmlbytes.h"
#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/connectionform.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "model/gatewaydata.h"
#include "model/gatewaypaths.h"
#include "model/homefolder.h"
#include "model/rights.h"
#include "support/fakelinkconsole.h"
#include "support/faketransport.h"
#include "support/manualtimer.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"

#include <QSignalSpy>
#include <QtTest>
#include <deque>
#include <functional>

using namespace halvane;
using namespace halvane::test;

namespace {

// The choices built below all carry this one password, so a test can search the settings file and
// the debug text for it and show that it reached neither.
const QString kPass = QStringLiteral("s3cret");
const QString kTimeoutText = QStringLiteral("Error: Time out, unable to connect to the gateway!!");
const QString kDialText = QStringLiteral("fiald dialing, are you want to try agian?");

// The rate is given twice because each form goes somewhere else: "115200" ends up in the port
// settings as "115200,n,8,1", while the list index "3" is what the settings file stores under
// CBitRate.
ConnectionChoice comChoice(const QString &device = QStringLiteral("/dev/ttyUSB0"))
{
    ConnectionChoice c;
    c.g_Mode = QStringLiteral("COM");
    c.g_com = device;
    c.g_Rate = QStringLiteral("115200");
    c.g_Rate_index = QStringLiteral("3");
    c.g_Pass = kPass;
    return c;
}

// The phone number may be empty; modemStart then expects a bare "ATD" as the last queue item.
ConnectionChoice modemChoice(const QString &phone)
{
    ConnectionChoice c;
    c.g_Mode = QStringLiteral("MDM");
    c.g_com = QStringLiteral("/dev/ttyS1");
    c.g_Rate = QStringLiteral("19200");
    c.g_Rate_index = QStringLiteral("0");
    c.g_Phone = phone;
    c.g_Pass = kPass;
    return c;
}

// With server true the same port is listened on instead of called. The unit number "7" comes back
// in relayExchange, at the end of the answer to the relay's password question.
ConnectionChoice netChoice(bool server = false)
{
    ConnectionChoice c;
    c.g_Mode = QStringLiteral("NET");
    c.g_ip = QStringLiteral("192.0.2.10");
    c.g_port = QStringLiteral("4001");
    c.g_Pass = kPass;
    c.g_Server = server ? QStringLiteral("1") : QStringLiteral("0");
    c.g_Login = QStringLiteral("1");
    c.g_UnitID = QStringLiteral("7");
    return c;
}

// One connection with its surroundings faked. The order of the members matters: log comes before
// the two views that keep a reference to it, and dialog before conn, which is built from it.
// Members are destroyed in reverse, so conn goes first, while the views, the dialog and the base's
// core still exist.
struct Console : FakeLinkConsole {
    CallLog log;
    RecordingMainView view{log};
    RecordingMonitor monitor{log};
    ScriptedDialog dialog;
    Connection conn{core, dialog};

    Console()
    {
        // This is a global that outlives a Console, and clockReport changes it. Setting it here
        // gives each test the same date order whatever ran before.
        CdrDateFormat = QStringLiteral("1");
        core.setMainView(&view);
        core.setMonitor(&monitor);
        view.connection = &conn;
        // Several tests check that the password is absent from the debug text. That says something
        // only while the text is being recorded, so it is switched on here with its filter off.
        core.debug.enableDebug = true;
        core.debug.enableFilter = false;
        conn.InitTimers();
        // Signals and hooks are written to the same list as the calls on the two views. A test can
        // then compare one list and see the order across them, as disconnectionOrder and
        // portsReply do.
        QObject::connect(&conn, &Connection::connectStarted, [this] { log.calls << QStringLiteral("ScheduleCDRCheck"); });
        QObject::connect(&conn, &Connection::callRecordRoundEnded, [this] { log.calls << QStringLiteral("EndCDRRound"); });
        QObject::connect(&conn, &Connection::callsReportStale,
                         [this] { log.calls << QStringLiteral("CallsReportLoaded=false"); });
        QObject::connect(&conn, &Connection::handsetDialAnswered, [this] { log.calls << QStringLiteral("cmdHSTStop enabled"); });
        conn.hooks.portsReceived = [this] { log.calls << QStringLiteral("portsReceived"); };
    }
    ~Console()
    {
        // The views are members here, so they are destroyed before the base class's core. The
        // pointers are cleared while both sides still exist, which keeps core from calling a
        // destroyed view during its own destruction.
        core.setMainView(nullptr);
        core.setMonitor(nullptr);
    }

    QString panel(const char *key = "connect") const
    {
        // The key selects the panel: "connect" holds the state of the link and of the running
        // queue, "time" the gateway's clock.
        return core.ucProgress.getPanelText(QString::fromLatin1(key));
    }
    // Three separate timers drive a test by hand: timer 0 of the status bar is the connect wait,
    // its timer 3 steps the write queue, and the connection's own timer 2 ticks the gateway clock.
    ManualTimer &wait() { return ManualTimer::of(core.ucProgress.timer(0)); }
    ManualTimer &writeTimer() { return ManualTimer::of(core.ucProgress.timer(3)); }
    ManualTimer &clockTimer() { return ManualTimer::of(conn.tmrEnableCmd(2)); }
    QByteArray settingsFile() const { return home.read(QStringLiteral("Setting.xml")); }

    // Ticks the connect wait until its end event; returns the ticks fired.
    int runWait()
    {
        // The flag stays set once the end event with code 0 was seen, so a later event with
        // another code cannot clear it.
        bool ended = false;
        const auto watch = QObject::connect(&core.ucProgress, &StatusProgress::statusProgressEnd,
                                            [&ended](std::int32_t code) { ended = ended || code == 0; });
        int n = 0;
        // The loop has three ways out: the end event, a wait that something else stopped, and 200
        // ticks. A link that stays down times out on the 100th tick, so the limit is reached only
        // when no end comes, and it keeps the test from hanging.
        while (!ended && wait().isActive() && n < 200) {
            wait().fire();
            ++n;
        }
        // The lambda holds a reference to a local variable. If it stayed connected, the next end
        // event would write to a stack slot that no longer belongs to this call.
        QObject::disconnect(watch);
        return n;
    }
    // Ticks the write timer once (the next queue step).
    void step() { writeTimer().fire(); }

    // Connects over a serial port and runs the wait: the login has started.
    FakeTransport *loggedInSerial()
    {
        // No reply has been delivered when this returns: the login line is written and the queue
        // still stands on its first item, index 0. Tests that look at later traffic therefore
        // clear the written bytes first.
        dialog.answer(comChoice());
        conn.ConnectChange();
        runWait();
        return fakes.serial();
    }
    // The dialog's answer must be set before ConnectChange, and the fake client is there to be
    // connected only after it. Running the wait then starts the login. Pass another choice to
    // change the host or the login values.
    FakeTransport *connectedNet(const ConnectionChoice &c = netChoice())
    {
        dialog.answer(c);
        conn.ConnectChange();
        fakes.client()->makeConnected();
        runWait();
        return fakes.client();
    }
};

QByteArray ipConfig(const QByteArray &keys)
{
    // Builds the whole expected file, not a fragment. The tests compare bytes, so the order of the
    // keys counts as much as their values.
    return xmlbytes::schema(xmlbytes::section("IPConfig", keys));
}

} // namespace

// Lets dialogValues keep a whole ConnectionChoice in a data column and fetch it again. The macro
// has to stand outside any namespace, hence the full type name.
Q_DECLARE_METATYPE(halvane::ConnectionChoice)

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test and uses a slot with the same name plus "_data" as
    // its table. Only the name ties the two together, so they have to be renamed as a pair.
    void startState();
    void dialogValues_data();
    void dialogValues();
    void cancelledDialog();
    void nothingConnectsWhileTheDialogIsOpen();

    void connectWaitStartsTheLogin_data();
    void connectWaitStartsTheLogin();
    void timeoutBox_data();
    void timeoutBox();
    void secondLoginStartKeepsTheModel();

    void disconnectionOrder();
    void disconnectDuringTheWait();
    void disconnectionClosesTheBackupFileOnce_data();
    void disconnectionClosesTheBackupFileOnce();

    void clockTick_data();
    void clockTick();
    void clockRollsOverAtMidnightOnce();
    void clockReport();

    void modemStart_data();
    void modemStart();
    void relayExchange_data();
    void relayExchange();
    void handsetDial_data();
    void handsetDial();

    void featureMask_data();
    void featureMask();
    void rightsFollowTheConnection();
    void refusedLogin();
    void rightsReplyOutsideTheLogin();

    void serialReply_data();
    void serialReply();
    void clockReply_data();
    void clockReply();
    void portsReply_data();
    void portsReply();
    void loginRepliesCompleteTheQueue();
    void openingReadWaitsForTheLogin_data();
    void openingReadWaitsForTheLogin();

    void serverPeerLeavesAndComesBack();
    void clientPeerLeavesTheCaptionWithItsLink_data();
    void clientPeerLeavesTheCaptionWithItsLink();
    void monitorHearsOfEachLinkChangeOnce_data();
    void monitorHearsOfEachLinkChangeOnce();
};

// --- start-up and the dialog ------------------------------------------------------------------

void TestConnection::startState()
{
    Console c;
    QVERIFY(!c.conn.bConnected());
    QVERIFY(!c.conn.rights().anyEnabled());
    // The three timers are set to one second from the start but stay idle until there is a
    // connection to serve.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!c.conn.tmrEnableCmd(i).isActive());
        QCOMPARE(c.conn.tmrEnableCmd(i).interval(), 1000);
    }
    // core hands out the connection through its base type. The cast gives both sides of the
    // comparison the same pointer type, which QCOMPARE needs.
    QCOMPARE(&c.core.connection(), static_cast<ConnectionControl *>(&c.conn));
    QCOMPARE(Connection::of(c.core), &c.conn);
    QVERIFY(c.conn.clock() == ClockLabels{});
}

// Each row pairs a choice with the exact file it must leave. LastCon records the mode as a number:
// 0 for "COM", 1 for "NET", 2 for "MDM". Serial and modem use separate keys, with the prefixes C
// and M, so storing one does not touch the other's values. The host of a network choice is not
// among the stored keys.
void TestConnection::dialogValues_data()
{
    QTest::addColumn<ConnectionChoice>("choice");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("waits");

    using xmlbytes::key;
    // CBitRate is "3", the index of the rate, and not the "115200" that the port is opened with.
    QTest::newRow("serial") << comChoice()
                            << ipConfig(key("RecMode", "0") + key("LastCon", "0") + key("CBitRate", "3")
                                        + key("CComNum", "/dev/ttyUSB0"))
                            << true;
    QTest::newRow("modem") << modemChoice(QStringLiteral("5551234"))
                           << ipConfig(key("RecMode", "0") + key("LastCon", "2") + key("MBitRate", "0")
                                       + key("MComNum", "/dev/ttyS1") + key("MPhone", "5551234"))
                           << true;
    QTest::newRow("tcp client") << netChoice()
                                << ipConfig(key("RecMode", "0") + key("LastCon", "1") + key("NetPort", "4001")
                                            + key("server", "0") + key("login", "1") + key("unitID", "7"))
                                << true;
    QTest::newRow("tcp server") << netChoice(true)
                                << ipConfig(key("RecMode", "0") + key("LastCon", "1") + key("NetPort", "4001")
                                            + key("server", "1") + key("login", "1") + key("unitID", "7"))
                                << false;
}

// Follows one choice from the dialog to its three destinations: the settings file, the shared
// variables, and the transport that gets opened.
void TestConnection::dialogValues()
{
    QFETCH(ConnectionChoice, choice);
    QFETCH(QByteArray, file);
    QFETCH(bool, waits);

    Console c;
    c.dialog.answer(choice);
    c.conn.ConnectChange();

    QCOMPARE(c.dialog.shown, 1);
    QCOMPARE(c.dialog.saved, 1);
    QCOMPARE(c.settingsFile(), file);
    // The password lives in core.vars.g_Pass for the login but must not reach the disk.
    QVERIFY(!c.settingsFile().contains(kPass.toUtf8()));
    QVERIFY(c.conn.bConnected());
    QCOMPARE(c.conn.sConnMode(), choice.g_Mode);
    QCOMPARE(ConnMode, choice.g_Mode);
    QCOMPARE(c.core.vars.g_Pass, kPass);

    const bool net = choice.g_Mode == QLatin1String("NET");
    // Server and login flags belong to network links. For serial and modem they are forced to "0",
    // so a value left from an earlier network connection cannot steer the login.
    QCOMPARE(c.core.vars.g_Server, net ? choice.g_Server : QStringLiteral("0"));
    QCOMPARE(c.core.vars.g_Login, net ? choice.g_Login : QStringLiteral("0"));
    if (net) {
        QCOMPARE(c.core.vars.g_UnitID, choice.g_UnitID);
        QCOMPARE(c.core.objSpool.hostIP(), choice.g_ip);
        // The dialog delivers the port as the text "4001"; the spooler holds it as a number.
        QCOMPARE(c.core.objSpool.hostPort(), 4001);
    } else {
        QCOMPARE(c.fakes.serial()->serialSettings.portName, choice.g_com);
        // Rate, parity, data bits and stop bits in one string, for the serial choice
        // "115200,n,8,1".
        QCOMPARE(c.fakes.serial()->serialSettings.settings, choice.g_Rate + QStringLiteral(",n,8,1"));
        QCOMPARE(c.fakes.serial()->serialSettings.inBufferSize, 1024);
        QCOMPARE(c.fakes.serial()->serialSettings.outBufferSize, 512);
        QCOMPARE(c.fakes.serial()->openCount(), 1);
    }
    if (choice.g_Mode == QLatin1String("MDM"))
        QCOMPARE(ModemNumber, choice.g_Phone);

    // A client waits for the link; a server listens and waits for a gateway to call.
    QCOMPARE(c.wait().isActive(), waits);
    QCOMPARE(c.log.calls.contains(QStringLiteral("ScheduleCDRCheck")), waits);
    QCOMPARE(c.view.captions.value(QStringLiteral("connect")),
             waits ? QStringLiteral("Disconnect") : QStringLiteral("Stop server"));
    QCOMPARE(c.panel(), waits ? QStringLiteral("Connecting...") : QStringLiteral("Server status: Listening"));
}

// Cancelling is not entirely without effect: the receiving mode is saved, the typed password is
// taken over and the network flags are cleared. No transport is made, and nothing reaches the
// views.
void TestConnection::cancelledDialog()
{
    Console c;
    // Set to "1" beforehand, because the check for "0" below would otherwise pass even if nothing
    // were reset.
    c.core.vars.g_Server = QStringLiteral("1");
    ConnectionChoice choice; // g_Mode "ERR"
    choice.g_receiving_mode = 0;
    choice.g_Pass = QStringLiteral("typed");
    c.dialog.answer(choice);

    c.conn.ConnectChange();

    // RecMode is written although dialog.saved stays 0 further down, so it does not depend on the
    // dialog's own saving. LastCon is missing, which means the previous mode of connection is not
    // overwritten.
    QCOMPARE(c.settingsFile(), ipConfig(xmlbytes::key("RecMode", "0")));
    QCOMPARE(c.conn.sConnMode(), QStringLiteral("ERR"));
    QCOMPARE(ConnMode, QStringLiteral("ERR"));
    QCOMPARE(c.core.vars.g_Pass, QStringLiteral("typed"));
    QCOMPARE(c.core.vars.g_Server, QStringLiteral("0"));
    QCOMPARE(c.core.vars.g_Login, QStringLiteral("0"));
    QVERIFY(!c.conn.bConnected());
    QCOMPARE(c.dialog.saved, 0);
    QCOMPARE(c.fakes.madeCount(), 0);
    QVERIFY(!c.wait().isActive());
    QVERIFY(c.log.calls.isEmpty());
}

// Covers re-entry: the calls in whileOpen run nested inside the outer ConnectChange, before the
// operator's choice is known. If they were obeyed, a second dialog or a second transport would
// appear.
void TestConnection::nothingConnectsWhileTheDialogIsOpen()
{
    Console c;
    c.dialog.answer(comChoice());
    c.dialog.whileOpen = [&c] {
        // The gateway or the link asks for a change while the operator is still choosing.
        c.conn.ConnectChange();
        c.conn.ConnectChange(QStringLiteral("disconnect"), true);
        c.conn.ConnectChange(QStringLiteral("connect"), false);
    };

    c.conn.ConnectChange();

    // One dialog, one transport and one opening show that the three nested calls were ignored,
    // while the outer call still went on to connect.
    QCOMPARE(c.dialog.shown, 1);
    QVERIFY(c.conn.bConnected());
    QCOMPARE(c.fakes.madeCount(), 1);
    QCOMPARE(c.fakes.serial()->openCount(), 1);
    QVERIFY(c.wait().isActive());
}

// --- the connect wait ---------------------------------------------------------------------------

void TestConnection::connectWaitStartsTheLogin_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("serial: up at the first tick") << QStringLiteral("COM");
    QTest::newRow("tcp client") << QStringLiteral("NET");
}

// Drives the wait tick by tick up to the start of the login. The serial port is up on its first
// tick; the network client is held down for one tick first, to show that the wait keeps its slow
// pace until the link is there.
void TestConnection::connectWaitStartsTheLogin()
{
    QFETCH(QString, mode);
    Console c;
    const bool net = mode == QLatin1String("NET");
    c.dialog.answer(net ? netChoice() : comChoice());
    c.conn.ConnectChange();
    if (net) {
        c.wait().fire(); // not up yet: the wait goes on at its own pace
        QCOMPARE(c.wait().interval(), 1000);
        c.fakes.client()->makeConnected();
    }
    // A serial number left from an earlier gateway and a cleared log make sure that what is
    // checked below comes from the start of the login and not from ConnectChange.
    GatewayData.GatewayESN = QStringLiteral("left over");
    c.log.calls.clear();

    c.wait().fire(); // up: the rest of the wait runs at once
    // Once the link is up the interval drops from 1000 ms to 1 ms. The progress still runs to its
    // end, which is what triggers the login, but the operator does not sit through the remaining
    // seconds.
    QCOMPARE(c.wait().interval(), 1);
    c.runWait();

    FakeTransport *t = net ? c.fakes.client() : c.fakes.serial();
    // Only the first queue item has gone out. The other three wait for their turn, as
    // loginRepliesCompleteTheQueue shows.
    QCOMPARE(t->written(), (QStringLiteral("C_CPW") + kPass + u'\r').toLatin1());
    QVERIFY(c.clockTimer().isActive());
    QVERIFY(c.log.calls.contains(QStringLiteral("main.setToolbarButtonCaption(connect,Disconnect)")));
    QVERIFY(c.log.calls.contains(QStringLiteral("main.setToolbarButtonEnable(connect,1)")));
    QCOMPARE(GatewayData.GatewayESN, QString()); // the model starts afresh

    // The login is followed by three reads for the serial number, the clock and the ports. Key is
    // what goes over the link and Caption what the panel shows, so the password inside the first
    // key does not appear on screen.
    QCOMPARE(WriteCmds.Count, 4);
    const QStringList keys = {QStringLiteral("C_CPW") + kPass, "R_ESN", "R_CLK", "R_PPR"};
    const QStringList captions = {"Login", "Request ESN ID", "Request Time", "Request Active ports"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(WriteCmds.Items[i].Key, keys[i]);
        QCOMPARE(WriteCmds.Items[i].Caption, captions[i]);
    }
    // This value marks the running queue as a login. secondLoginStartKeepsTheModel relies on the
    // distinction: a further end event must not start another one.
    QCOMPARE(c.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadStart));
    QCOMPARE(c.writeTimer().interval(), 3000);
    QCOMPARE(c.panel(), QStringLiteral("send data : Login"));
    // Neither the password nor the command that carries it may be in the debug text. Checking for
    // the command as well rules out a line where just the password was blanked.
    QVERIFY(!c.core.debug.plainText().contains(kPass));
    QVERIFY(!c.core.debug.plainText().contains(QStringLiteral("C_CPW")));
}

void TestConnection::timeoutBox_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Retry") << int(Prompt::Retry);
    QTest::newRow("Cancel") << int(Prompt::Cancel);
}

// The link never comes up, so the wait runs out and asks. Both answers share the checks up to the
// switch below; Retry opens the same client again, Cancel falls back to the disconnected state.
void TestConnection::timeoutBox()
{
    QFETCH(int, answer);
    Console c;
    ScriptedPrompt prompt;
    bool waitStoppedWhileOpen = false;
    // This callback runs while the box is open. The wait must already be stopped by then, since
    // further ticks would otherwise end in another time-out behind the first box.
    prompt.answer(Prompt::Button(answer),
                  [&c, &waitStoppedWhileOpen](const ScriptedPrompt::Request &) {
                      waitStoppedWhileOpen = !c.wait().isActive();
                      // A late end event while the box is open is the same time-out.
                      emit c.core.ucProgress.statusProgressEnd(0);
                  });
    c.dialog.answer(netChoice());
    c.conn.ConnectChange();

    // At the 1000 ms pace checked in connectWaitStartsTheLogin, 100 ticks make about 100 seconds
    // before the operator is asked.
    QCOMPARE(c.runWait(), 100); // never up: the end comes on the 100th tick

    // Exactly one box, although the callback raised a second end event while it was open.
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, kTimeoutText);
    QCOMPARE(prompt.at(0).title, QStringLiteral("Error"));
    QCOMPARE(prompt.at(0).icon, Prompt::Icon::Critical);
    QCOMPARE(prompt.at(0).buttons, Prompt::RetryCancel);
    QVERIFY(waitStoppedWhileOpen);
    QCOMPARE(c.dialog.shown, 1); // Retry never shows the dialog again

    if (answer == Prompt::Retry) {
        QVERIFY(c.conn.bConnected());
        QCOMPARE(c.panel(), QStringLiteral("Retrying Connecting..."));
        QVERIFY(c.wait().isActive());
        // The same fake was opened a second time, so Retry reuses the transport and the host that
        // are already set instead of building them from a new choice.
        QCOMPARE(c.fakes.client()->openCount(), 2);
        QCOMPARE(c.core.objSpool.hostIP(), QStringLiteral("192.0.2.10"));
        // The second attempt gets through.
        c.fakes.client()->makeConnected();
        c.runWait();
        QVERIFY(c.fakes.client()->written().startsWith("C_CPW"));
    } else {
        QVERIFY(!c.conn.bConnected());
        QCOMPARE(c.panel(), QStringLiteral("Connection failed"));
        QVERIFY(!c.wait().isActive());
        // The toolbar caption decides what the operator expects of the next press, so it has to
        // return to "Connect" along with the state.
        QCOMPARE(c.view.captions.value(QStringLiteral("connect")), QStringLiteral("Connect"));
    }
}

// Starting a login clears the gateway model. A repeated end event during a running login must
// therefore do nothing at all, or values already received would be lost and the password line sent
// twice.
void TestConnection::secondLoginStartKeepsTheModel()
{
    Console c;
    FakeTransport *t = c.loggedInSerial();
    GatewayData.GatewayESN = QStringLiteral("1234");
    t->clearWritten();

    emit c.core.ucProgress.statusProgressEnd(0); // a login queue already runs

    QCOMPARE(GatewayData.GatewayESN, QStringLiteral("1234"));
    QVERIFY(t->written().isEmpty());
    // The queue still stands on its first item; it was neither restarted nor moved on.
    QCOMPARE(WriteCmds.Index, std::int16_t(0));
}

// --- disconnection ------------------------------------------------------------------------------

void TestConnection::disconnectionOrder()
{
    Console c;
    FakeTransport *t = c.connectedNet();
    // With a relay id set, closing has to send one more line, "SRV9:CLOSE", checked at the end of
    // this test.
    GatewayData.SrvId = QStringLiteral("9");
    // A connection in full swing: a login queue, paused bars, a clock, a serial, rights.
    c.core.ucCDRProg.StartProgress(3, 1000, 10);
    // Starting the login's progress pauses the call record bar, so the disconnection below has a
    // paused bar to release.
    c.core.ucProgress.StartProgress(QStringLiteral("start"), 4, 3);
    QVERIFY(c.core.ucCDRProg.g_Pause);
    // The six fields are day, month, year, weekday, hour and minute, as clockReply spells out. The
    // weekday "3" does not appear in the clock labels.
    c.conn.showClockReport({"05", "02", "07", "3", "14", "05"});
    GatewayData.GatewayESN = QStringLiteral("77");
    applyGatewaySerial(u"77");
    // These flags are globals that record what the gateway has already answered. Left set, they
    // would make the next gateway look as if it had reported.
    PortsReceived = ClockReceived = EsnReceived = kTrue;
    c.core.vars.g_Receiving = kTrue;
    GatewayData.FeatureMask = QStringLiteral("1");
    c.conn.ApplyFeatureMask();
    QVERIFY(c.conn.rights().anyEnabled());

    bool openAtCaption = false;
    // Runs after each logged call and notes the state of the link at the moment the toolbar
    // caption changes. The log alone could not show this, because closing the transport is not
    // written to it.
    c.log.afterCall = [&](const QString &method) {
        if (method == QLatin1String("main.setToolbarButtonCaption"))
            openAtCaption = t->state() == Transport::Connected;
    };
    c.log.calls.clear();
    t->clearWritten();

    c.conn.ConnectChange(); // the toolbar button: connected, so disconnect

    QCOMPARE(c.core.ucProgress.g_FILE_LOAD, std::int16_t(0));
    QCOMPARE(GatewayData.GatewayESN, QString());
    QCOMPARE(CDRDbPath, QString());
    // Without a serial number the groups file falls back to its general name, where serialReply
    // gets one with the number in it and another extension.
    QCOMPARE(GroupsFileName, QStringLiteral("\\data\\groups.grp"));
    QVERIFY(!c.writeTimer().isActive());
    QCOMPARE(WriteCmds.Mode, std::int16_t(0));
    QVERIFY(!c.core.ucCDRProg.g_Pause);
    QVERIFY(!c.core.monitorBar.g_Pause);
    QCOMPARE(c.panel(), QStringLiteral("Disconnected"));
    QCOMPARE(c.panel("time"), QString());
    QCOMPARE(int(PortsReceived), 0);
    QCOMPARE(int(ClockReceived), 0);
    QCOMPARE(int(EsnReceived), 0);
    QCOMPARE(int(c.core.vars.g_Receiving), 0);
    QVERIFY(!c.conn.bConnected());
    QVERIFY(!c.clockTimer().isActive());
    QVERIFY(c.conn.clock() == ClockLabels{});
    QVERIFY(!c.conn.rights().anyEnabled());

    // The order of what others see; the link goes last.
    const QStringList expected = {
        QStringLiteral("EndCDRRound"),
        QStringLiteral("CallsReportLoaded=false"),
        QStringLiteral("monitor.clock(:: )"),
        QStringLiteral("main.setToolbarButtonCaption(connect,Connect)"),
    };
    // The whole list is compared, so an extra, missing or swapped call fails. "monitor.clock(:: )"
    // is the emptied clock: three empty parts joined by colons, a blank and an empty date.
    QCOMPARE(c.log.calls, expected);
    QVERIFY(openAtCaption);
    // The relay is told before the transport closes; afterwards there would be no link left to
    // carry the line.
    QCOMPARE(t->written(), QByteArray("SRV9:CLOSE\r"));
    QCOMPARE(t->state(), int(Transport::Closed));
}

// While the wait is running the connection already counts as connected, so a second press means
// disconnect. It ends the wait without a time-out box and without showing the dialog again.
void TestConnection::disconnectDuringTheWait()
{
    Console c;
    c.dialog.answer(netChoice());
    c.conn.ConnectChange();
    c.wait().fire();
    QVERIFY(c.wait().isActive());

    c.conn.ConnectChange(); // pressed again while waiting

    QVERIFY(!c.wait().isActive());
    QVERIFY(!c.conn.bConnected());
    QCOMPARE(c.view.captions.value(QStringLiteral("connect")), QStringLiteral("Connect"));
    QVERIFY(c.conn.clock() == ClockLabels{});
    QCOMPARE(c.dialog.shown, 1);
}

// A backup run ended by the link going away closes its file once, whichever way the link went.
void TestConnection::disconnectionClosesTheBackupFileOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("toolbar") << "toolbar";
    QTest::newRow("peer closes") << "peer";
    QTest::newRow("socket error") << "error";
    QTest::newRow("server: the gateway leaves") << "server";
}

// Each way of losing the link is tried in the middle of a backup run. The file must be closed
// then, and closed once, even where several notices report the same loss.
void TestConnection::disconnectionClosesTheBackupFileOnce()
{
    QFETCH(QString, how);

    // Counts the calls to close() and reports itself closed afterwards, so code that asks isOpen()
    // first has no reason to close again.
    struct BackupFile : BackupSink {
        bool open = true;
        int closes = 0;
        bool isOpen() const override { return open; }
        void writeLine(const QString &) override {}
        void close() override
        {
            ++closes;
            open = false;
        }
    } file;

    Console c;
    ScriptedPrompt prompt;
    c.core.setBackup(&file);
    // A failing QCOMPARE returns from the function at once. The guard takes the sink out of core
    // on that path too, and because it is declared after the Console it runs while core still
    // exists.
    const auto unset = qScopeGuard([&c] { c.core.setBackup(nullptr); });
    FakeTransport *t = nullptr;
    if (how == QLatin1String("server")) {
        c.dialog.choices.push_back(netChoice(true));
        c.conn.ConnectChange();
        t = c.fakes.server();
        t->acceptPeer();
        c.runWait();
    } else {
        t = c.connectedNet();
    }
    // Two items are queued and none is answered, so the run is still going when the link
    // disappears.
    startWrite(c.core, {{QStringLiteral("R_MOD11"), QStringLiteral("Port 1"), QString()},
                        {QStringLiteral("R_MOD12"), QStringLiteral("Port 2"), QString()}},
               QStringLiteral("backup"), 3000);
    QCOMPARE(c.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadBackup));

    if (how == QLatin1String("toolbar")) {
        c.conn.ConnectChange();
    } else if (how == QLatin1String("peer") || how == QLatin1String("server")) {
        t->closeByPeer();
    } else {
        prompt.answer(Prompt::Cancel); // "can't connect": no retry
        t->fail(QStringLiteral("reset by peer"));
    }

    QCOMPARE(file.closes, 1);
    QVERIFY(!c.writeTimer().isActive());
    QCOMPARE(c.core.ucProgress.g_FILE_LOAD, std::int16_t(0));
    c.core.ucProgress.EndProgress(3); // a later end finds nothing more to close
    QCOMPARE(file.closes, 1);
    // Confirms that the box scripted for the socket error really came up; an unused answer would
    // mean the error path was not taken.
    QVERIFY(prompt.allAnswered());
}

// --- the clock ------------------------------------------------------------------------------------

void TestConnection::clockTick_data()
{
    // Each row is one tick. A part that changes is written with two digits, so "09" becomes "10"
    // and "59" becomes "00" with a carry. A part that does not change keeps the gateway's own
    // text: "7", "3", "00" becomes "7", "3", "01".
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("clockRequests");

    QTest::newRow("seconds") << QStringList{"14", "05", "07"} << QStringList{"14", "05", "08"} << 0;
    QTest::newRow("seconds past nine") << QStringList{"14", "05", "09"} << QStringList{"14", "05", "10"} << 0;
    QTest::newRow("minute carry") << QStringList{"14", "05", "59"} << QStringList{"14", "06", "00"} << 0;
    QTest::newRow("hour carry") << QStringList{"08", "59", "59"} << QStringList{"09", "00", "00"} << 0;
    // Midnight is the one row that asks the gateway for its clock. The tick carries hours, minutes
    // and seconds but not the date, so the new date has to come from the gateway.
    QTest::newRow("midnight") << QStringList{"23", "59", "59"} << QStringList{"00", "00", "00"} << 1;
    QTest::newRow("gateway text without zero") << QStringList{"7", "3", "00"} << QStringList{"7", "3", "01"} << 0;
    QTest::newRow("no hour: stands still") << QStringList{"", "05", "07"} << QStringList{"", "05", "07"} << 0;
    QTest::newRow("no report yet") << QStringList{"", "", ""} << QStringList{"", "", ""} << 0;
}

// One tick must bring four places to the same time: the labels, the monitor, the system time in
// the gateway data, and the panel. The first three are updated even when the clock stands still.
void TestConnection::clockTick()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, clockRequests);

    Console c;
    FakeTransport *t = c.loggedInSerial();
    t->clearWritten();
    // A known text is placed in the panel first. If any part of the time is empty the panel must
    // keep it, so a half-known time is not displayed there.
    c.core.ucProgress.setPanelText(QStringLiteral("Time"), QStringLiteral("time"));
    // A value that no row expects, so the check further down passes only if the tick really copied
    // the seconds over.
    GatewayData.SysTime.Second = QStringLiteral("old");
    c.conn.setClock({before[0], before[1], before[2], QStringLiteral("05/02/07")}, QStringLiteral("05/02/07"));

    QVERIFY(c.clockTimer().fire());

    const ClockLabels &k = c.conn.clock();
    QCOMPARE(QStringList({k.hour, k.minute, k.second}), after);
    QCOMPARE(k.date, QStringLiteral("05/02/07"));
    QCOMPARE(c.log.lastArgs(QStringLiteral("monitor.clock")), after[0] + u':' + after[1] + u':' + after[2] + QStringLiteral(" 05/02/07"));
    QCOMPARE(GatewayData.SysTime.Hour, after[0]);
    QCOMPARE(GatewayData.SysTime.Minute, after[1]);
    QCOMPARE(GatewayData.SysTime.Second, after[2]);
    // An empty hour, minute or second means that no full report has come, and the panel is then
    // left alone.
    const bool runs = !before.contains(QString());
    QCOMPARE(c.panel("time"), runs ? after.join(u':') + QStringLiteral(" - 05/02/07") : QStringLiteral("Time"));
    QCOMPARE(t->written().count("R_CLK\r"), clockRequests);
    // The timer goes on even when the clock stands still, so ticking resumes as soon as a report
    // fills the labels.
    QVERIFY(c.clockTimer().isActive());
}

void TestConnection::clockRollsOverAtMidnightOnce()
{
    Console c;
    FakeTransport *t = c.loggedInSerial();
    t->clearWritten();
    // The login queue has an R_CLK of its own. If it were still running, advancing the timers
    // could send that one as well and spoil the count below.
    c.core.ucProgress.EndProgress(3); // the login is over
    c.conn.showClockReport({"05", "02", "07", "3", "23", "59"});
    // A report brings no seconds and sets them to "00". They are moved to 58 here so that midnight
    // falls inside the five seconds that follow.
    c.conn.setClock({"23", "59", "58", c.conn.clock().date}, c.conn.monitorDate());

    c.timers.advance(5000); // 23:59:59, 00:00:00, 00:00:01, 00:00:02, 00:00:03

    QCOMPARE(c.conn.clock().second, QStringLiteral("03"));
    QCOMPARE(c.conn.clock().hour, QStringLiteral("00"));
    // The request belongs to the tick that crosses midnight. The later ticks, at hour "00", must
    // not repeat it.
    QCOMPARE(t->written().count("R_CLK\r"), 1);
    QCOMPARE(c.conn.clock().date, QStringLiteral("05/02/07")); // until the gateway answers
}

// The same report is shown in both date orders. With "0" the first and third fields change places,
// so "5", "02", "07" reads "07/02/5"; with "1" it stays "5/02/07". The fields are used as sent,
// without padding the "5".
void TestConnection::clockReport()
{
    Console c;
    QSignalSpy changed(&c.conn, &Connection::clockChanged);
    CdrDateFormat = QStringLiteral("0");
    c.conn.showClockReport({"5", "02", "07", "3", "09", "30"});
    QVERIFY(c.conn.clock() == (ClockLabels{"09", "30", "00", "07/02/5"}));
    // The monitor's date keeps the order of the report and does not follow CdrDateFormat, which is
    // why the connection holds it apart from the label's date.
    QCOMPARE(c.conn.monitorDate(), QStringLiteral("5/02/07"));
    QCOMPARE(c.log.lastArgs(QStringLiteral("monitor.clock")), QStringLiteral("09:30:00 5/02/07"));
    CdrDateFormat = QStringLiteral("1");
    c.conn.showClockReport({"5", "02", "07", "3", "09", "30"});
    QCOMPARE(c.conn.clock().date, QStringLiteral("5/02/07"));
    QCOMPARE(changed.count(), 2);
}

// --- modem, relay, handset ------------------------------------------------------------------------

void TestConnection::modemStart_data()
{
    QTest::addColumn<QString>("phone");
    QTest::newRow("number") << QStringLiteral("5551234");
    QTest::newRow("empty number still dials") << QString();
}

// A modem needs its own queue before the login: four setup commands and the dial. Only after the
// modem reports a connection does the login replace that queue.
void TestConnection::modemStart()
{
    QFETCH(QString, phone);
    Console c;
    c.dialog.answer(modemChoice(phone));
    c.conn.ConnectChange();
    c.runWait();

    const QStringList keys = {"ATE0", "ATS0=1", "AT&D3", "AT&W", QStringLiteral("ATD") + phone};
    const QStringList captions = {"Init Modem (ATE0)", "Init Modem (ATS0=1)", "Init Modem  (AT&D0)",
                                  "Init Modem (AT&W)", QStringLiteral("Dial to :") + phone};
    QCOMPARE(WriteCmds.Count, std::int16_t(5));
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(WriteCmds.Items[i].Key, keys[i]);
        QCOMPARE(WriteCmds.Items[i].Caption, captions[i]);
    }
    // Each setup command is complete when the modem answers with this text.
    QCOMPARE(WriteCmds.Expect, QStringLiteral("OK"));
    // The run is marked differently from a login (LoadFile here, LoadStart there), and the mark
    // changes once the modem has connected.
    QCOMPARE(c.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadFile));
    QCOMPARE(c.writeTimer().interval(), 3000);
    QCOMPARE(c.panel(), QStringLiteral("send data : Init Modem (ATE0)"));
    QVERIFY(c.clockTimer().isActive());

    // The modem answers each command; the dial gets its long time.
    FakeTransport *t = c.fakes.serial();
    // Starts at 1 because the first command went out with the start of the queue. Each "OK"
    // followed by a step sends the next one, so four rounds bring the total to five lines.
    for (int i = 1; i < 5; ++i) {
        t->deliver("OK\r");
        c.step();
    }
    QCOMPARE(t->written(), (keys.join(u'\r') + u'\r').toLatin1());
    // Dialling and the negotiation between modems take far longer than a local command, so the
    // last item gets 65 seconds instead of 3.
    QCOMPARE(c.writeTimer().interval(), 65000);

    t->clearWritten();
    t->deliver("CONNECT 9600\r"); // no optional commands: straight to the login
    // The login line is out without a step of the write timer: the modem's report itself starts
    // the new queue.
    QCOMPARE(t->written(), (QStringLiteral("C_CPW") + kPass + u'\r').toLatin1());
    QCOMPARE(c.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadStart));
}

void TestConnection::relayExchange_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::newRow("accepted") << QByteArray("SRV42:STAT1\r");
    QTest::newRow("rejected") << QByteArray("SRV42:STAT0\r");
}

// A relay between console and gateway asks for the password in its own way. Its question replaces
// the running login queue with a single item, and the login starts again from the first item once
// the relay accepts.
void TestConnection::relayExchange()
{
    QFETCH(QByteArray, status);
    Console c;
    FakeTransport *t = c.connectedNet();
    t->deliver("OK\r"); // the first login item was answered; the relay cuts in
    t->clearWritten();

    t->deliver("SRV42:PSW?\r");

    // The answer is built from three places: the id 42 from the question, the password, and the
    // unit number "7" from the dialog's choice.
    QCOMPARE(t->written(), (QStringLiteral("SRV42:PSW") + kPass + QStringLiteral(",7\r")).toLatin1());
    QCOMPARE(WriteCmds.Count, std::int16_t(1));
    QCOMPARE(WriteCmds.Items[0].Caption, QStringLiteral("Login"));
    QCOMPARE(c.panel(), QStringLiteral("Connect : Login"));
    // The relay gets 10 seconds to decide, more than the 3 of an ordinary login item.
    QCOMPARE(c.writeTimer().interval(), 10000);
    QVERIFY(!c.core.debug.plainText().contains(QStringLiteral("PSW")));

    ScriptedPrompt prompt;
    // The last digit of the status is the verdict, 1 for accepted and 0 for rejected.
    const bool accepted = status.endsWith("1\r");
    if (!accepted)
        prompt.answer(Prompt::Ok);
    t->clearWritten();
    t->deliver(status);

    if (accepted) {
        QCOMPARE(t->written(), (QStringLiteral("C_CPW") + kPass + u'\r').toLatin1());
        QCOMPARE(WriteCmds.Count, std::int16_t(4));
        QVERIFY(c.conn.bConnected());
    } else {
        QCOMPARE(prompt.at(0).text, QStringLiteral("Rejected by ZE Dadero ."));
        // A rejected link is closed with the id taken from the relay's question, so the test does
        // not have to set SrvId itself.
        QCOMPARE(t->written(), QByteArray("SRV42:CLOSE\r"));
        QVERIFY(!c.conn.bConnected());
    }
}

void TestConnection::handsetDial_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("answer");
    QTest::newRow("answered") << true << int(Prompt::NoButton);
    QTest::newRow("failed, Retry") << false << int(Prompt::Retry);
    QTest::newRow("failed, Cancel") << false << int(Prompt::Cancel);
}

// Steps the queue once with the result already decided, and checks what follows: a started call,
// or a box offering to dial again.
void TestConnection::handsetDial()
{
    QFETCH(bool, answered);
    QFETCH(int, answer);
    Console c;
    FakeTransport *t = c.loggedInSerial();
    ScriptedPrompt prompt;
    bool heldWhileOpen = false;
    if (!answered)
        prompt.answer(Prompt::Button(answer), [&](const ScriptedPrompt::Request &) {
            // The write timer has to stand still while the box is open, or the queue would move on
            // before the operator has answered.
            heldWhileOpen = !c.writeTimer().isActive();
            emit c.core.ucProgress.statusProgress(7, 1); // a tick that slips through does nothing
        });

    // The handset page's dial: one item whose caption holds the dial command.
    WriteCmds.clear();
    // Key and caption are the same here. The panel text "Start Call to 5551234" uses the part
    // after the comma.
    WriteCmds.append(QStringLiteral("C_HST11,5551234"), QStringLiteral("C_HST11,5551234"));
    c.core.objSpool.SendCommand(QStringLiteral("C_HST11,5551234"));
    c.core.ucProgress.StartProgress(QStringLiteral("write"), 1, 7, 20);
    // Sets the result directly in place of a delivered reply, so the next step finds the dial
    // either answered or not.
    WriteOK = toFlag(answered);
    // SendCommand above has already written the dial line. It is cleared so that the line found
    // after Retry can only be the repeated one.
    t->clearWritten();
    c.log.calls.clear();

    c.step();

    // The stop button is enabled in all three rows, also when the dial failed. A single entry
    // shows too that the extra tick raised from inside the box had no effect.
    QCOMPARE(c.log.calls, QStringList{QStringLiteral("cmdHSTStop enabled")});
    if (answered) {
        QCOMPARE(c.panel(), QStringLiteral("Start Call to 5551234"));
        QVERIFY(!c.writeTimer().isActive());
        return;
    }
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, kDialText);
    QCOMPARE(prompt.at(0).title, QString());
    QCOMPARE(prompt.at(0).icon, Prompt::Icon::Critical);
    QCOMPARE(prompt.at(0).buttons, Prompt::RetryCancel);
    QVERIFY(heldWhileOpen);
    if (answer == Prompt::Retry) {
        QCOMPARE(t->written(), QByteArray("C_HST11,5551234\r"));
        // Retry sets the queue back to its first item, so the repeated dial is judged by the next
        // step just like the first.
        QCOMPARE(c.core.ucProgress.ProgresIndex(), 0);
        QVERIFY(c.writeTimer().isActive());
    } else {
        QVERIFY(t->written().isEmpty());
        QVERIFY(!c.writeTimer().isActive());
        QCOMPARE(WriteCmds.Mode, std::int16_t(0));
        // The trailing blanks are part of the panel's text and are compared with it.
        QCOMPARE(c.panel(), QStringLiteral("Connected        "));
    }
}

// --- rights -----------------------------------------------------------------------------------

void TestConnection::featureMask_data()
{
    // How the number maps to rights: bit 0 means administrator, turns on every right and is stored
    // as 65535. Bit 1 grants nothing. Bits 2 to 10 switch the nine items in order, so 4 is the
    // first item and 1024 the last.
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("applies");
    QTest::addColumn<QString>("enabled"); // one character per item, "1" enabled

    QTest::newRow("admin") << "1" << "65535" << true << "111111111";
    QTest::newRow("admin, other bits too") << "7" << "65535" << true << "111111111";
    // 6 is 4 + 2: the 4 enables the first item and the 2 adds nothing.
    QTest::newRow("SIM / Port only") << "6" << "6" << true << "100000000";
    QTest::newRow("no right ticked") << "2" << "2" << true << "000000000";
    // 2044 is the sum of 4, 8, 16 and so on up to 1024, the nine item bits without the
    // administrator bit. The result looks like the administrator's, but the stored text stays as
    // it was.
    QTest::newRow("every right") << "2044" << "2044" << true << "111111111";
    // 1280 is 1024 + 256, bits 10 and 8, which are the ninth and the seventh item.
    QTest::newRow("monitor and system") << "1280" << "1280" << true << "000000101";
    QTest::newRow("bits above the rights") << "2048" << "2048" << true << "000000000";
    // Rounds to 0 and grants nothing, yet it counts as applied, unlike a plain "0". The test for
    // zero is made on the value before it is rounded.
    QTest::newRow("below one") << "0.4" << "0.4" << true << "000000000";
    // A tie goes to the even neighbour: 4.5 becomes 4, the first item alone, where rounding up to
    // 5 would set the administrator bit.
    QTest::newRow("half rounds to even") << "4.5" << "4.5" << true << "100000000";
    // Rounds to 1, which is the administrator bit, so the stored text becomes 65535.
    QTest::newRow("rounds up to odd") << "0.6" << "65535" << true << "111111111";
    QTest::newRow("zero") << "0" << "0" << false << "";
    QTest::newRow("empty") << "" << "" << false << "";
    QTest::newRow("not a number") << "abc" << "abc" << false << "";
    // Larger than a 32-bit integer can hold. It is left unapplied, with the text unchanged, rather
    // than cut down to some other set of rights.
    QTest::newRow("too large") << "99999999999" << "99999999999" << false << "";
}

void TestConnection::featureMask()
{
    QFETCH(QString, mask);
    QFETCH(QString, stored);
    QFETCH(bool, applies);
    QFETCH(QString, enabled);

    // The text is both input and output: an administrator mask is rewritten in place. The return
    // value is empty when no rights are to be applied, and the enabled column then has no meaning.
    QString text = mask;
    const std::optional<rights::States> s = rights::applyFeatureMask(text);
    QCOMPARE(text, stored);
    QCOMPARE(s.has_value(), applies);
    if (!s)
        return;
    QString got;
    for (bool on : *s)
        got += on ? u'1' : u'0';
    QCOMPARE(got, enabled);
}

// The rights must fit the present login: a new mask replaces the old set instead of adding to it,
// and both a disconnection and a new connection take them away.
void TestConnection::rightsFollowTheConnection()
{
    Console c;
    QSignalSpy changed(&c.conn.rights(), &RightsState::changed);
    FakeTransport *t = c.connectedNet();

    t->deliver("A_CPW1\r");
    QCOMPARE(GatewayData.FeatureMask, QStringLiteral("65535"));
    for (int i = 0; i < rights::kItems; ++i)
        QVERIFY(c.conn.rights().enabled(rights::Item(i)));

    t->deliver("A_CPW6\r"); // a smaller mask takes rights away again
    QVERIFY(c.conn.rights().enabled(rights::SimPort));
    QVERIFY(!c.conn.rights().enabled(rights::Isdn));
    QVERIFY(!c.conn.rights().enabled(rights::Monitor));

    c.conn.ConnectChange(); // disconnection
    QVERIFY(!c.conn.rights().anyEnabled());

    t = c.connectedNet();
    t->deliver("A_CPW1\r");
    QVERIFY(c.conn.rights().anyEnabled());
    // The forced "connect" goes through the dialog again, so it needs another scripted choice.
    c.dialog.answer(netChoice());
    c.conn.ConnectChange(QStringLiteral("connect"), true); // a new connection without a disconnection
    QVERIFY(!c.conn.rights().anyEnabled());
    // The five changes are the first mask, the smaller mask, the disconnection, the mask of the
    // second login, and the new connection. Connecting with no rights set raises no signal, since
    // nothing changes.
    QCOMPARE(changed.count(), 5);
}

// The gateway accepted the password once and then refuses it in a second login. The rights already
// granted must go, and the operator is told.
void TestConnection::refusedLogin()
{
    Console c;
    FakeTransport *t = c.connectedNet();
    t->deliver("A_CPW1\r");
    c.step(); // on to the next login item
    QVERIFY(c.conn.rights().anyEnabled());
    // The gateway asks for a new login: the reply to its password line refuses it.
    c.conn.RecievingChange();

    ScriptedPrompt prompt;
    bool heldWhileOpen = false;
    // The queue is held while the operator reads the box, so no further command goes out behind
    // it.
    prompt.answer(Prompt::Ok, [&](const ScriptedPrompt::Request &) { heldWhileOpen = !c.writeTimer().isActive(); });

    t->deliver("A_CPW0\r");

    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, RightsState::refusedLoginText());
    QCOMPARE(prompt.at(0).title, QStringLiteral("info"));
    QVERIFY(heldWhileOpen);
    QVERIFY(!c.conn.rights().anyEnabled());
    QCOMPARE(GatewayData.FeatureMask, QStringLiteral("0"));
    // The reply still answers its item; the queue goes on.
    QCOMPARE(int(WriteOK), -1);
    // A refusal is still an answer. The queue continues almost at once, with an interval of 1 ms,
    // instead of waiting for the item to time out.
    QVERIFY(c.writeTimer().isActive());
    QCOMPARE(c.writeTimer().interval(), 1);
}

// Only the login's own reply refuses the password: a rights reply of 0 at any other time (a
// "C_CPW" typed in the debug console or carried in a restore file) changes nothing, no box, the
// rights and the stored mask kept. One that grants rights still applies.
void TestConnection::rightsReplyOutsideTheLogin()
{
    Console c;
    FakeTransport *t = c.connectedNet();
    t->deliver("A_CPW1\r");
    ScriptedPrompt prompt;
    t->deliver("A_CPW0\r"); // the login run still going on, its own reply had
    QCOMPARE(prompt.count(), 0);
    QVERIFY(c.conn.rights().enabled(rights::Debug));
    // Each step sends the next login item and each delivery answers it. After the three replies
    // one more step finds the queue complete and ends the run.
    for (const QByteArray &reply : {QByteArray("A_ESN42\r"), QByteArray("A_CLK05,02,07,3,09,30\r"),
                                    "A_PPR" + QByteArray(32, '1') + "\r"}) {
        c.step();
        t->deliver(reply);
    }
    c.step();
    QVERIFY(!c.writeTimer().isActive()); // the login run is over
    // Zero, nothing and a number that is too large share one property: no rights can be read from
    // them. ignoreMessage also fails the test if the warning does not come, and its text shows
    // that the warning names just the code and not the value.
    for (const QByteArray &line : {QByteArray("A_CPW0\r"), QByteArray("A_CPW\r"), QByteArray("A_CPW99999999999\r")}) {
        // Left unapplied, and said so by its code alone.
        QTest::ignoreMessage(QtWarningMsg, "rights reply outside the login (no rights in it) dropped: A_CPW");
        t->deliver(line);
        QCOMPARE(prompt.count(), 0);
        QCOMPARE(GatewayData.FeatureMask, QStringLiteral("65535"));
        for (int i = 0; i < rights::kItems; ++i)
            QVERIFY(c.conn.rights().enabled(rights::Item(i)));
    }
    // A mask that does carry rights is applied even outside the login, and here it takes away most
    // of what the administrator had.
    t->deliver("A_CPW6\r");
    QVERIFY(c.conn.rights().enabled(rights::SimPort));
    QVERIFY(!c.conn.rights().enabled(rights::Debug));
    QCOMPARE(prompt.count(), 0);
}

// --- the state replies --------------------------------------------------------------------------

void TestConnection::serialReply_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("esn");
    QTest::addColumn<QString>("part"); // empty: the paths stay as they were
    QTest::addColumn<bool>("callsVisible");

    QTest::newRow("plain") << QByteArray("A_ESN77\r") << "77" << "77" << false;
    QTest::newRow("calls page shown") << QByteArray("A_ESN77\r") << "77" << "77" << true;
    // The serial number becomes part of file names, so characters with a meaning in paths are
    // replaced one by one: the two dots, the slash and the backslash of "../x\y" each turn into
    // "_", giving "___x_y". The number itself is stored and shown as received.
    QTest::newRow("path characters") << QByteArray("A_ESN../x\\y\r") << "../x\\y" << "___x_y" << false;
    // The comma ends the serial number and the rest is dropped. Hyphen and underscore are kept in
    // file names.
    QTest::newRow("extra fields") << QByteArray("A_ESN12-A_b,9\r") << "12-A_b" << "12-A_b" << false;
    QTest::newRow("empty") << QByteArray("A_ESN\r") << "" << "" << false;
}

// A serial number decides which call database and groups file belong to the gateway. Both paths
// are preset so that the empty number, which must leave them alone, can be told from the others.
void TestConnection::serialReply()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, esn);
    QFETCH(QString, part);
    QFETCH(bool, callsVisible);

    Console c;
    FakeTransport *t = c.connectedNet();
    CDRDbPath = QStringLiteral("before.db");
    GroupsFileName = QStringLiteral("before.dat");
    c.view.callsVisible = callsVisible;
    // Cleared first, so that the -1 checked at the end can only come from this reply.
    WriteOK = kFalse;

    t->deliver(line);

    QCOMPARE(GatewayData.GatewayESN, esn);
    QCOMPARE(c.log.lastArgs(QStringLiteral("main.lblESN")), esn);
    QCOMPARE(c.log.lastArgs(QStringLiteral("monitor.lblESN")), esn);
    if (part.isEmpty()) {
        QCOMPARE(CDRDbPath, QStringLiteral("before.db"));
        QCOMPARE(GroupsFileName, QStringLiteral("before.dat"));
    } else {
        QCOMPARE(CDRDbPath, c.home.filePath(QStringLiteral("Data/CDR") + part + QStringLiteral(".db")));
        QCOMPARE(GroupsFileName, QStringLiteral("\\data\\groups") + part + QStringLiteral(".dat"));
        // The groups path is stored with backslashes and resolved when used. Whatever the gateway
        // sent as its number, the file has to lie directly in the data folder.
        QCOMPARE(QFileInfo(home::resolve(GroupsFileName)).dir().path(), home::dataFolder());
    }
    // Rereading the report is worth doing only while its page is visible.
    QCOMPARE(c.log.of(QStringLiteral("main.refreshCallsReport")).size(), callsVisible ? 1 : 0);
    // True is held as -1 in these flags, so the raw number is compared.
    QCOMPARE(int(EsnReceived), -1);
    QCOMPARE(int(WriteOK), -1);
}

void TestConnection::clockReply_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("fedBack");
    QTest::newRow("A_CLK") << QByteArray("A_CLK01,02,07,3,14,05") << false;
    QTest::newRow("C_CLK") << QByteArray("C_CLK01,02,07,3,14,05") << false;
    QTest::newRow("C_CLK fed back") << QByteArray("C_CLK01,02,07,3,14,05") << true;
}

// The same six fields arrive in three ways: as the answer to a read, as the echo of a set command,
// and fed back locally after the gateway accepted a set command.
void TestConnection::clockReply()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, fedBack);

    Console c;
    c.connectedNet();
    QSignalSpy acks(&c.core.objSpool, &CSpooling::WriteResult);
    GatewayData.SysTime.Second = QStringLiteral("42");

    if (fedBack)
        c.core.objSpool.FeedBackAccepted(QString::fromLatin1(line));
    else
        c.core.objSpool.AnalyzeCmd(QString::fromLatin1(line));

    const SysTimeRec &t = GatewayData.SysTime;
    QCOMPARE(QStringList({t.Day, t.Month, t.Year, t.WeekDay, t.Hour, t.Minute}),
             QStringList({"01", "02", "07", "3", "14", "05"}));
    // The report has no seconds. The stored ones are left alone, while the label starts again at
    // "00".
    QCOMPARE(t.Second, QStringLiteral("42"));
    QCOMPARE(int(ClockReceived), -1);
    QVERIFY(c.conn.clock() == (ClockLabels{"14", "05", "00", "01/02/07"}));
    // The fed-back command had its acknowledgement earlier. A second one would be counted as the
    // answer to whichever queue item is waiting by then.
    QCOMPARE(acks.count(), fedBack ? 0 : 1);
}

void TestConnection::portsReply_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("types"); // one character per port: G GSM, E ERR

    const QByteArray two = "11" + QByteArray(30, '0');
    QTest::newRow("first two") << two << QString::fromLatin1(two) << "GG" + QString(30, u'E');
    // A short reply leaves the rest of the 32 ports without a module: ten present and 22 marked
    // "ERR".
    QTest::newRow("ten characters") << QByteArray("1111111111") << "1111111111" << QString(10, u'G') + QString(22, u'E');
    // The stored flags are trimmed to "1 1", but the ports are read from the payload as it came.
    // Its third and fifth characters are 1, so ports 3 and 5 are present; counting in the trimmed
    // text would give 1 and 3.
    QTest::newRow("blanks around") << QByteArray("  1 1 ") << "1 1" << QStringLiteral("EEGEG") + QString(27, u'E');
    QTest::newRow("all present") << QByteArray(32, '1') << QString(32, u'1') << QString(32, u'G');
    QTest::newRow("empty") << QByteArray() << "" << QString(32, u'E');
}

// Turns one character per port into module types and checks who is told afterwards, and in which
// order.
void TestConnection::portsReply()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, flags);
    QFETCH(QString, types);

    Console c;
    c.connectedNet();
    QSignalSpy acks(&c.core.objSpool, &CSpooling::WriteResult);
    c.log.calls.clear();

    c.core.objSpool.AnalyzeCmd(QStringLiteral("A_PPR") + QString::fromLatin1(payload));

    QCOMPARE(GatewayData.PortFlags, flags);
    QString got;
    for (int i = 1; i <= kPorts; ++i) {
        // Ports are numbered 1 to 32 in the reply but stored in groups of four. Port 6 gives 5 / 4
        // + 1 = 2 and 5 % 4 + 1 = 2, the second place in the second group.
        const QString type = GatewayData.port((i - 1) / 4 + 1, (i - 1) % 4 + 1).Type;
        got += type == QLatin1String("GSM") ? u'G' : type == QLatin1String("ERR") ? u'E' : u'?';
    }
    QCOMPARE(got, types);
    QCOMPARE(int(PortsReceived), -1);
    // The trees are drawn before the monitor follows the module types.
    QCOMPARE(c.log.calls, (QStringList{QStringLiteral("portsReceived"), QStringLiteral("monitor.UpdateCDMA()")}));
    QCOMPARE(acks.count(), 1);
}

void TestConnection::loginRepliesCompleteTheQueue()
{
    Console c;
    FakeTransport *t = c.connectedNet();
    const QByteArray replies[] = {"A_CPW65535\r", "A_ESN4242\r", "A_CLK05,02,07,3,09,30\r",
                                  "A_PPR" + QByteArray(32, '1') + "\r"};
    const QByteArray next[] = {"R_ESN\r", "R_CLK\r", "R_PPR\r"};
    // Delivering a reply marks the item as answered, and the step after it sends the next command.
    // The fourth step has nothing left to send and ends the run.
    for (int i = 0; i < 4; ++i) {
        t->clearWritten();
        t->deliver(replies[i]);
        c.step();
        if (i < 3)
            QCOMPARE(t->written(), next[i]);
    }
    QCOMPARE(c.panel(), QStringLiteral("Connected        "));
    QVERIFY(!c.writeTimer().isActive());
    QCOMPARE(GatewayData.GatewayESN, QStringLiteral("4242"));
    QCOMPARE(GatewayData.PortFlags, QString(32, u'1'));
    QVERIFY(c.conn.rights().enabled(rights::SystemSetting));
    QCOMPARE(c.conn.clock().hour, QStringLiteral("09"));
    QVERIFY(!c.core.debug.plainText().contains(kPass));
}

// The end of the connect wait asks for the page's opening read; it comes only once the login run
// is through and the gateway accepted the login, never next to the login line.
void TestConnection::openingReadWaitsForTheLogin_data()
{
    QTest::addColumn<QByteArray>("loginReply");
    QTest::addColumn<bool>("answerLast");  // the last item answered (else Cancel on its box)
    QTest::addColumn<int>("completions");
    // The login counts as complete when the run reaches its end and the gateway has granted
    // rights. The rows below miss one of the two: a mask of 0, an "OK" that answers the item
    // without granting anything, and a last item left unanswered.
    QTest::newRow("accepted") << QByteArray("A_CPW65535\r") << true << 1;
    QTest::newRow("accepted, rights of one page") << QByteArray("A_CPW4\r") << true << 1;
    QTest::newRow("refused") << QByteArray("A_CPW0\r") << true << 0;
    QTest::newRow("no login reply") << QByteArray("OK\r") << true << 0;
    QTest::newRow("run cancelled on its last item") << QByteArray("A_CPW65535\r") << false << 0;
}

void TestConnection::openingReadWaitsForTheLogin()
{
    QFETCH(QByteArray, loginReply);
    QFETCH(bool, answerLast);
    QFETCH(int, completions);
    Console c;
    ScriptedPrompt prompt;
    prompt.setStrict(false); // the refused-login and failed-item boxes are tested elsewhere
    QSignalSpy completed(&c.conn, &Connection::loginCompleted);
    FakeTransport *t = c.connectedNet();
    QCOMPARE(t->written(), (QStringLiteral("C_CPW") + kPass + u'\r').toLatin1());
    QCOMPARE(completed.count(), 0);

    const QByteArray replies[] = {loginReply, "A_ESN4242\r", "A_CLK05,02,07,3,09,30\r"};
    for (const QByteArray &reply : replies) {
        t->deliver(reply);
        c.step();
        // Even with an accepted password the signal must not come while items are still open.
        QCOMPARE(completed.count(), 0);
    }
    if (answerLast) {
        t->deliver("A_PPR" + QByteArray(32, '1') + "\r");
        c.step();
    } else {
        c.step(); // unanswered: the box's default, Cancel, ends the run
    }
    QVERIFY(!c.writeTimer().isActive());
    QCOMPARE(completed.count(), completions);

    // A later run of another kind asks for nothing.
    startWrite(c.core, {{QStringLiteral("C_CLK1"), QStringLiteral("Clock"), QString()}});
    t->deliver("OK\r");
    c.step();
    QCOMPARE(completed.count(), completions);
}

// --- server mode ----------------------------------------------------------------------------------

void TestConnection::serverPeerLeavesAndComesBack()
{
    Console c;
    c.dialog.answer(netChoice(true));
    c.conn.ConnectChange();
    FakeTransport *server = c.fakes.server();
    QVERIFY(server);
    // Listening has no time limit. The wait starts when a gateway has called in, and from there
    // the login runs as it does for a client.
    QVERIFY(!c.wait().isActive());

    server->acceptPeer(QStringLiteral("192.0.2.50"), 40123);
    QCOMPARE(c.panel(), QStringLiteral("Connecting... 192.0.2.50"));
    c.runWait();
    QVERIFY(server->written().startsWith("C_CPW"));
    // Two replies arrive in one piece and must be split at the carriage return, each being handled
    // in turn.
    server->deliver("A_CPW1\rA_ESN111\r");
    c.step();
    QCOMPARE(GatewayData.GatewayESN, QStringLiteral("111"));
    QVERIFY(c.conn.rights().anyEnabled());
    // The gateway stays named while it is connected, whatever the panel says meanwhile.
    const QString firstPeer = QStringLiteral("Velmora Dododad Halvane Software ver 6.9 {192.0.2.50:40123}");
    QCOMPARE(c.view.title, firstPeer);
    QCOMPARE(c.core.ucProgress.panelToolTip(0), QStringLiteral("Gateway at 192.0.2.50:40123"));
    QVERIFY(c.core.ucProgress.accessibleText().contains(QStringLiteral("Gateway at 192.0.2.50:40123")));

    // The gateway leaves in the middle of the login: its state goes with it, the server listens.
    server->closeByPeer();
    // In server mode bConnected() means that the server is running. Unlike a client, it stays true
    // when the other side leaves, so the next gateway can be accepted without the dialog.
    QVERIFY(c.conn.bConnected());
    QVERIFY(!c.writeTimer().isActive());
    QCOMPARE(c.core.ucProgress.g_FILE_LOAD, std::int16_t(0));
    QCOMPARE(GatewayData.GatewayESN, QString());
    QCOMPARE(GroupsFileName, QStringLiteral("\\data\\groups.grp"));
    QVERIFY(!c.conn.rights().anyEnabled());
    QVERIFY(!c.clockTimer().isActive());
    QCOMPARE(c.panel(), QStringLiteral("Server status: Listening"));
    // The title the window had before the first gateway called is restored, not a fixed product
    // name.
    QCOMPARE(c.view.title, QStringLiteral("before"));
    QCOMPARE(c.core.ucProgress.panelToolTip(0), QString());

    // Another gateway: the login runs again, as on a first connection.
    server->clearWritten();
    server->acceptPeer(QStringLiteral("2001:db8::5"), 4001);
    QCOMPARE(c.panel(), QStringLiteral("Connecting... 2001:db8::5"));
    // An IPv6 host is put in brackets in the caption, because its own colons would otherwise run
    // into the one before the port. The panel shows it without a port and needs no brackets.
    QCOMPARE(c.view.title, QStringLiteral("Velmora Dododad Halvane Software ver 6.9 {[2001:db8::5]:4001}"));
    c.runWait();
    QCOMPARE(server->written(), (QStringLiteral("C_CPW") + kPass + u'\r').toLatin1());
    QCOMPARE(c.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadStart));
    QVERIFY(c.clockTimer().isActive());
    server->deliver("A_ESN222\r");
    QCOMPARE(GatewayData.GatewayESN, QStringLiteral("222"));

    // Stopping the server puts the caption back.
    c.conn.ConnectChange();
    QCOMPARE(c.view.title, QStringLiteral("before"));
    QCOMPARE(c.core.ucProgress.panelToolTip(0), QString());
}

// A TCP link's dialog names the gateway in the window's caption; the name goes when the link
// closes, however it closes, and a reconnection without the dialog names it again.
void TestConnection::clientPeerLeavesTheCaptionWithItsLink_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("toolbar") << "toolbar";
    QTest::newRow("peer closes") << "peer";
    QTest::newRow("socket error, then Retry") << "retry";
}

void TestConnection::clientPeerLeavesTheCaptionWithItsLink()
{
    QFETCH(QString, how);
    Console c;
    ScriptedPrompt prompt;
    const QString plain = QStringLiteral("Velmora Dododad Halvane Software ver 6.9");
    // The host named here is deliberately not the one in netChoice. A title that comes back after
    // Retry is therefore the text set during the dialog, and not one rebuilt from the host in use.
    const QString named = ConnectionForm::connectedCaption(QStringLiteral("10.0.0.1"), QStringLiteral("4001"));
    // Set before connecting, because this is the text that has to return when the link closes.
    c.view.setCaption(plain);
    // The dialog's OK names the gateway, as the real dialog does.
    c.dialog.whileOpen = [&c, named] { c.view.setCaption(named); };
    FakeTransport *t = c.connectedNet();
    QCOMPARE(c.view.title, named);

    if (how == QLatin1String("toolbar")) {
        c.conn.ConnectChange();
    } else if (how == QLatin1String("peer")) {
        t->closeByPeer();
    } else {
        prompt.answer(Prompt::Retry); // "can't connect": the same gateway again, without the dialog
        t->fail(QStringLiteral("reset by peer"));
    }
    QVERIFY(prompt.allAnswered());
    QCOMPARE(c.view.title, how == QLatin1String("retry") ? named : plain);
    // Retry reaches the gateway again without a dialog, so the dialog cannot be what puts the name
    // back.
    QCOMPARE(c.dialog.shown, 1);
}

// The monitor (and through it the dialler) hears of every opening and closing of the link once,
// when it has happened: a TCP client's link when it comes up, not while it is being made.
void TestConnection::monitorHearsOfEachLinkChangeOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("serial link opened") << "serial";
    QTest::newRow("TCP link up") << "tcp";
    QTest::newRow("gateway closes the TCP link") << "peer";
    QTest::newRow("toolbar disconnects") << "toolbar";
    QTest::newRow("socket error") << "error";
    QTest::newRow("server: gateway accepted, then leaves") << "server";
}

void TestConnection::monitorHearsOfEachLinkChangeOnce()
{
    QFETCH(QString, how);
    Console c;
    ScriptedPrompt prompt;
    if (how == QLatin1String("serial")) {
        c.dialog.answer(comChoice());
        c.conn.ConnectChange();
        QVERIFY(c.core.objSpool.isConnected());
        // A serial port is open as soon as ConnectChange returns, so the notice is due without any
        // wait.
        QCOMPARE(c.monitor.linkChanges, 1);
    } else if (how == QLatin1String("tcp")) {
        c.dialog.answer(netChoice());
        c.conn.ConnectChange();
        QCOMPARE(c.monitor.linkChanges, 0); // still being made
        c.fakes.client()->makeConnected();
        // Delivers whatever is still queued before counting, so a second notice arriving late
        // would be caught as well.
        QCoreApplication::processEvents();
        QVERIFY(c.core.objSpool.isConnected());
        QCOMPARE(c.monitor.linkChanges, 1);
    } else if (how == QLatin1String("server")) {
        c.dialog.answer(netChoice(true));
        c.conn.ConnectChange();
        QCOMPARE(c.monitor.linkChanges, 0); // listening
        c.fakes.server()->acceptPeer(QStringLiteral("192.0.2.50"), 40123);
        QCoreApplication::processEvents();
        QCOMPARE(c.monitor.linkChanges, 1);
        c.fakes.server()->closeByPeer();
        QCoreApplication::processEvents();
        // The total over both events: one for the arrival and one for the departure. The listening
        // state in between is not a link and adds nothing.
        QCOMPARE(c.monitor.linkChanges, 2);
    } else {
        FakeTransport *t = c.connectedNet();
        // The opening has already been counted by now. Starting again from zero leaves just the
        // closing to be measured.
        c.monitor.linkChanges = 0;
        if (how == QLatin1String("peer")) {
            t->closeByPeer();
        } else if (how == QLatin1String("toolbar")) {
            c.conn.ConnectChange();
        } else {
            prompt.answer(Prompt::Cancel); // "can't connect": no retry
            t->fail(QStringLiteral("reset by peer"));
        }
        QCoreApplication::processEvents();
        QVERIFY(!c.core.objSpool.isConnected());
        QCOMPARE(c.monitor.linkChanges, 1);
    }
    QVERIFY(prompt.allAnswered());
}

// Runs with a QCoreApplication alone, so the test needs no display. The views are recording fakes
// and create no widgets.
QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
