// ConnectionForm: loading the last choice, the mode and check-box rules, OK with its host and port
// check, Cancel, and the two histories.
#include "link/connectionform.h"
#include "model/homefolder.h"
#include "model/settingsfile.h"
#include "support/scriptedprompt.h"
#include "support/temphome.h"

#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QTest>

using halvane::ConnectionChoice;
using halvane::ConnectionForm;
using halvane::Prompt;
using halvane::SettingsFile;
using halvane::test::ScriptedPrompt;
using halvane::test::TempHome;

using Settings = QList<QPair<QString, QString>>;
// QTest::addColumn and QFETCH pass table values through Qt's meta type system, so the list type
// has to be declared before a column can hold it. The alias also keeps the comma of QPair<QString,
// QString> out of the macro, which would otherwise read it as two arguments.
Q_DECLARE_METATYPE(Settings)

namespace {

// Given to the form in place of the machine's own ports, so results are the same everywhere. The
// order matters: the first entry is the default device, and a stored port number counts from 1 in
// this list.
const QStringList kDevices = {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1"};
// Both messages are compared word for word with what the prompt received, so a change of wording
// in the form has to be made here too.
const QString kHostMessage = QStringLiteral("Wrong host address, please enter a valid host address!!");
const QString kPortMessage = QStringLiteral("Wrong port number, please enter a valid port number!!");

// Fills Setting.xml in the current test's home. It has to run after init() has made that home and
// before load() reads the file. A failed save marks the test as failed but leaves only this
// helper, not its caller.
void writeSettings(const Settings &keys)
{
    SettingsFile file(halvane::home::resolve(QStringLiteral("Setting.xml")));
    for (const auto &kv : keys)
        QVERIFY(file.save(QStringLiteral("IPConfig"), kv.first, kv.second));
}

// Turns a list position into its text. A position of -1 or one past the end gives an empty string,
// so "nothing selected" can be written in the tables as QString().
QString chosen(const QStringList &list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

// What the dialog shows, by name, for table comparisons.
QVariantMap stateOf(ConnectionForm &f)
{
    // The keys are the names used in the "expected" maps of loading_data(). A key missing here
    // yields an invalid QVariant there and fails the comparison. Ports and rates are given as the
    // selected text, not the position, so rows stay readable.
    return {
        {"mode", f.mode()},
        {"modeIndex", f.modeIndex()},
        {"comFrame", f.comFrameVisible()},
        {"netFrame", f.netFrameVisible()},
        {"serialFields", f.serialFieldsVisible()},
        {"modemFields", f.modemFieldsVisible()},
        {"serialPort", chosen(f.serialPorts(), f.serialPortIndex())},
        {"serialPorts", f.serialPorts()},
        {"serialRate", chosen(ConnectionForm::rateTexts(), f.serialRateIndex())},
        {"modemPort", chosen(f.modemPorts(), f.modemPortIndex())},
        {"modemRate", chosen(ConnectionForm::rateTexts(), f.modemRateIndex())},
        {"phone", f.phone()},
        {"port", f.port()},
        {"server", f.server()},
        {"login", f.login()},
        {"loginEnabled", f.loginEnabled()},
        {"unitId", f.unitId()},
        {"unitIdEnabled", f.unitIdEnabled()},
        {"hostEnabled", f.hostEnabled()},
        {"password", f.password()},
        {"host", f.hostHistory().text()},
    };
}

} // namespace

// Drives ConnectionForm without a window: a test writes settings if it needs them, builds the
// form, calls load(), changes fields through the setters, then calls ok() or cancel() and reads
// the result from choice(). Message boxes are answered by a ScriptedPrompt, whose queued answers
// have to be in place before ok(). Functions ending in _data fill the table for the test of the
// same name, which then runs once per row.
class TestConnectionForm : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each table row, so a row cannot see
    // files that an earlier row wrote. If the check fails, the test itself is not run.
    void init()
    {
        home_ = std::make_unique<TempHome>();
        QVERIFY(home_->isValid());
    }
    void cleanup() { home_.reset(); }

    // With nothing stored, each value checked here is a built-in default: serial mode, first
    // device, neither box ticked.
    void noSettingsFile()
    {
        ConnectionForm form(kDevices);
        form.load();
        const QVariantMap s = stateOf(form);
        QCOMPARE(s["mode"].toString(), QStringLiteral("COM"));
        QCOMPARE(s["modeIndex"].toInt(), 0);
        QVERIFY(s["comFrame"].toBool() && !s["netFrame"].toBool());
        QVERIFY(s["serialFields"].toBool() && !s["modemFields"].toBool());
        QCOMPARE(s["serialPort"].toString(), QStringLiteral("/dev/ttyS0")); // the first device
        // The serial rate falls back to 115200, while the modem rate falls back to 19200 (see the
        // "modem" row of loading_data).
        QCOMPARE(s["serialRate"].toString(), QStringLiteral("115200"));
        QCOMPARE(s["port"].toString(), QStringLiteral("4001"));
        QCOMPARE(s["unitId"].toString(), QStringLiteral("0"));
        // Unit ID can be edited only while login is ticked, and the host only while server is not.
        // With both boxes clear, unit ID is locked and the host is open.
        QVERIFY(!s["server"].toBool() && !s["login"].toBool());
        QVERIFY(!s["unitIdEnabled"].toBool());
        QVERIFY(s["hostEnabled"].toBool());
        QCOMPARE(s["password"].toString(), QStringLiteral("qwzep"));
        QCOMPARE(form.takeFocusRequest(), ConnectionForm::Focus::SerialPort);
        // The dialog only reads: no settings file appears.
        QVERIFY(!home_->exists(QStringLiteral("Setting.xml")));
        // Until OK succeeds the choice reads "ERR", so a caller can tell from the mode alone that
        // nothing was chosen.
        QCOMPARE(form.choice().g_Mode, QStringLiteral("ERR"));
    }

    // Each row stores only the keys it is about and lists only the fields it wants checked; other
    // fields are not compared.
    void loading_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QVariantMap>("expected");

        // Server wins over login: it locks the host, and keeps login ticked but no longer
        // changeable. In network mode no serial device is preselected, hence the empty serialPort.
        QTest::newRow("server and login")
            << Settings{{"LastCon", "1"}, {"server", "1"}, {"login", "1"}}
            << QVariantMap{{"mode", "NET"},         {"netFrame", true},     {"comFrame", false},
                           {"hostEnabled", false},  {"login", true},        {"loginEnabled", false},
                           {"unitIdEnabled", true}, {"serialPort", QString()}};
        QTest::newRow("login only") << Settings{{"LastCon", "1"}, {"login", "1"}}
                                    << QVariantMap{{"hostEnabled", true}, {"loginEnabled", true},
                                                   {"unitIdEnabled", true}, {"server", false}};
        // The phone number is shown with its stored blanks; they are dropped only when OK builds
        // the choice. With no MBitRate stored, the rate is 19200.
        QTest::newRow("modem") << Settings{{"LastCon", "2"}, {"MComNum", "/dev/ttyUSB1"}, {"MPhone", " 0123 "}}
                               << QVariantMap{{"mode", "MDM"},          {"modeIndex", 2},
                                              {"modemFields", true},    {"serialFields", false},
                                              {"comFrame", true},       {"modemPort", "/dev/ttyUSB1"},
                                              {"modemRate", "19200"},   {"phone", " 0123 "}};
        // Of the numbers tried, 1 means network, while 2 and 7 both mean modem. MBitRate is a
        // position in the rate list, not a speed: 0 is 19200, 1 is 38400, 2 is 57600.
        QTest::newRow("other number is modem") << Settings{{"LastCon", "7"}, {"MBitRate", "2"}}
                                               << QVariantMap{{"mode", "MDM"}, {"modemPort", "/dev/ttyS0"},
                                                              {"modemRate", "57600"}};
        // Text that is no number ends up in serial mode, the same as having no LastCon at all.
        QTest::newRow("text is serial") << Settings{{"LastCon", "abc"}} << QVariantMap{{"mode", "COM"}};
        // An unplugged device is added at the end of the list and selected, so the user's last
        // choice is not silently replaced by another port.
        QTest::newRow("stored device absent is kept")
            << Settings{{"CComNum", "/dev/ttyACM3"}}
            << QVariantMap{{"serialPort", "/dev/ttyACM3"},
                           {"serialPorts", QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM3"}}};
        QTest::newRow("stored device present") << Settings{{"CComNum", "/dev/ttyUSB0"}}
                                               << QVariantMap{{"serialPort", "/dev/ttyUSB0"}, {"serialPorts", kDevices}};
        // A bare number is taken as a position counted from 1: "2" is the second device,
        // /dev/ttyUSB0, not /dev/ttyUSB1.
        QTest::newRow("earlier port number") << Settings{{"CComNum", "2"}} << QVariantMap{{"serialPort", "/dev/ttyUSB0"}};
        // No device has number 0, so the first device is selected, as serial mode does when
        // nothing is stored.
        QTest::newRow("port number 0 then default") << Settings{{"CComNum", "0"}}
                                                    << QVariantMap{{"serialPort", "/dev/ttyS0"}};
        // 9 is past the three devices and gives the first one. This happens in network mode too,
        // where an empty setting would leave the list without a selection, as the next row shows.
        QTest::newRow("port number past the list") << Settings{{"CComNum", "9"}, {"LastCon", "1"}}
                                                   << QVariantMap{{"serialPort", "/dev/ttyS0"}};
        // The default device is filled in when serial or modem mode is entered, so in network mode
        // both lists stay unselected.
        QTest::newRow("empty port waits for the mode") << Settings{{"LastCon", "1"}}
                                                       << QVariantMap{{"serialPort", QString()}, {"modemPort", QString()}};
        QTest::newRow("rate position") << Settings{{"CBitRate", "1"}} << QVariantMap{{"serialRate", "38400"}};
        QTest::newRow("rate past the list") << Settings{{"CBitRate", "7"}} << QVariantMap{{"serialRate", "115200"}};
        // -1 is kept as "no rate selected" as long as serial mode is not in use; the next row
        // shows serial mode replacing it with 115200.
        QTest::newRow("rate -1 in net mode") << Settings{{"CBitRate", "-1"}, {"LastCon", "1"}}
                                             << QVariantMap{{"serialRate", QString()}};
        QTest::newRow("rate -1 in serial mode") << Settings{{"CBitRate", "-1"}} << QVariantMap{{"serialRate", "115200"}};
        QTest::newRow("blank port") << Settings{{"NetPort", "  "}} << QVariantMap{{"port", "4001"}};
        QTest::newRow("stored port") << Settings{{"NetPort", "5000"}} << QVariantMap{{"port", "5000"}};
        // The unit id is read as a number and shown without its leading zeros, unlike the port,
        // whose text is kept as typed.
        QTest::newRow("unit id as number") << Settings{{"unitID", "007"}, {"login", "1"}}
                                           << QVariantMap{{"unitId", "7"}, {"unitIdEnabled", true}};
        QTest::newRow("default password setting") << Settings{{"DefaultPassword", "s3cret"}}
                                                   << QVariantMap{{"password", "s3cret"}};
    }

    // Checks one table row, and also that loading leaves the settings file byte for byte as it
    // was.
    void loading()
    {
        QFETCH(Settings, settings);
        QFETCH(QVariantMap, expected);
        writeSettings(settings);
        // Taken after the row's keys are written and before the form exists, so a difference at
        // the end can only come from building or loading the form.
        const QByteArray before = home_->read(QStringLiteral("Setting.xml"));

        ConnectionForm form(kDevices);
        form.load();
        const QVariantMap state = stateOf(form);
        // Walks the expected fields only. The message names the field, since a single row can
        // check several.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(state.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1: %2 != %3")
                                    .arg(it.key(), state.value(it.key()).toString(), it.value().toString())));
        QCOMPARE(home_->read(QStringLiteral("Setting.xml")), before);
    }

    // Follows one form through a chain of steps; each check depends on the state left by the steps
    // before it, so their order matters.
    void modesAndBoxes()
    {
        ConnectionForm form(kDevices);
        form.load();
        // Attached after load(), so that only signals from the mode changes below are counted. The
        // count is checked as a minimum because one change may signal more than once.
        QSignalSpy changed(&form, &ConnectionForm::changed);

        form.applyMode(ConnectionForm::Net);
        QCOMPARE(form.mode(), QStringLiteral("NET"));
        QCOMPARE(form.takeFocusRequest(), ConnectionForm::Focus::Host);
        form.applyMode(ConnectionForm::Modem);
        QCOMPARE(form.mode(), QStringLiteral("MDM"));
        QCOMPARE(form.modemRateIndex(), 0); // stored empty: 19200
        // The Host request was taken above, and switching to modem mode makes no new one, so the
        // answer is Unchanged.
        QCOMPARE(form.takeFocusRequest(), ConnectionForm::Focus::Unchanged);
        QVERIFY(changed.count() >= 2);

        // Ticking server ticks login as well and locks it, which in turn opens the unit id.
        form.setServer(true);
        QVERIFY(!form.hostEnabled());
        QVERIFY(form.login() && !form.loginEnabled() && form.unitIdEnabled());
        // Clearing server only unlocks what it had locked. It does not restore login to its
        // earlier unticked state, so the unit id stays open as well.
        form.setServer(false);
        QVERIFY(form.hostEnabled() && form.loginEnabled());
        QVERIFY(form.login()); // stays ticked
        QVERIFY(form.unitIdEnabled());
        form.setLogin(false);
        QVERIFY(!form.unitIdEnabled());
        form.setLogin(true);
        QVERIFY(form.unitIdEnabled());

        // A click into the password box empties it, so the default password does not have to be
        // deleted by hand.
        form.passwordClicked();
        QCOMPARE(form.password(), QString());

        form.hostEntryTaken();
        QCOMPARE(form.takeFocusRequest(), ConnectionForm::Focus::OkButton);
    }

    // The messages column decides how a row is judged: an empty list means OK is accepted and the
    // last three columns apply; otherwise they are left empty and not read.
    void okInNetMode_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("portOut");
        QTest::addColumn<QString>("caption");

        // The opening brace is closed in each row, after host and port.
        const QString base = QStringLiteral("Velmora Dododad Halvane Software ver 6.9 {");
        QTest::newRow("blanks around host") << "  10.0.0.5 " << "4001" << false << QStringList{} << "10.0.0.5" << "4001"
                                            << base + "10.0.0.5:4001}";
        // The port is checked as a number but handed on as text, so "0010" passes as 10 and stays
        // "0010".
        QTest::newRow("leading zeros kept") << "gw" << "0010" << false << QStringList{} << "gw" << "0010"
                                            << base + "gw:0010}";
        // The two outputs differ: g_port is trimmed to "4001", while the caption shows the port as
        // it was typed, blanks included.
        QTest::newRow("port with blanks") << "gw" << " 4001 " << false << QStringList{} << "gw" << "4001"
                                          << base + "gw: 4001 }";
        // The upper limit is included: 65535 passes here and 65536 is refused below.
        QTest::newRow("highest port") << "gw" << "65535" << false << QStringList{} << "gw" << "65535" << base + "gw:65535}";
        QTest::newRow("port with letter") << "gw" << "4001x" << false << QStringList{kPortMessage} << "" << "" << "";
        QTest::newRow("port 0") << "gw" << "0" << false << QStringList{kPortMessage} << "" << "" << "";
        QTest::newRow("port too high") << "gw" << "65536" << false << QStringList{kPortMessage} << "" << "" << "";
        // Only digits count. A general number parser could read "+80" as 80 and the next row's
        // "1e3" as 1000, and both would wrongly pass the range check.
        QTest::newRow("signed port") << "gw" << "+80" << false << QStringList{kPortMessage} << "" << "" << "";
        QTest::newRow("exponent port") << "gw" << "1e3" << false << QStringList{kPortMessage} << "" << "" << "";
        QTest::newRow("empty port") << "gw" << "" << false << QStringList{kPortMessage} << "" << "" << "";
        QTest::newRow("empty host") << "   " << "4001" << false << QStringList{kHostMessage} << "" << "" << "";
        // Only spaces are trimmed from the host; a tab is kept and is not an empty host.
        QTest::newRow("tab around host") << "\tgw " << "4001" << false << QStringList{} << "\tgw" << "4001"
                                         << base + "\tgw:4001}";
        // A wrong host does not stop the port check. Both messages appear, host first, so the user
        // learns of both mistakes in one go.
        QTest::newRow("empty host and abc") << "" << "abc" << false << QStringList{kHostMessage, kPortMessage} << ""
                                            << "" << "";
        // As server, the host check is skipped and the address stays empty, so the caption begins
        // its pair with the colon: "{:4001}". The port is still checked, as the next row shows.
        QTest::newRow("server needs no host") << "" << "4001" << true << QStringList{} << "" << "4001" << base + ":4001}";
        QTest::newRow("server still checks port") << "" << "0" << true << QStringList{kPortMessage} << "" << "" << "";
    }

    void okInNetMode()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(bool, server);
        QFETCH(QStringList, messages);
        QFETCH(QString, ip);
        QFETCH(QString, portOut);
        QFETCH(QString, caption);

        // The prompt is not passed to the form, yet it receives the form's messages. One Ok is
        // queued for each message the row expects.
        ScriptedPrompt prompt;
        for (int i = 0; i < messages.size(); ++i)
            prompt.answer(Prompt::Ok);
        ConnectionForm form(kDevices);
        form.load();
        form.applyMode(ConnectionForm::Net);
        form.setServer(server);
        form.hostHistory().setText(host);
        form.setPort(port);
        form.setPassword(QStringLiteral(" pw "));
        // Created after the mode change, so the one caption counted below is the one sent by ok().
        QSignalSpy captions(&form, &ConnectionForm::mainCaption);

        const bool accepted = form.ok();
        QCOMPARE(prompt.texts(), messages);
        for (const auto &r : prompt.requests()) {
            QCOMPARE(r.title, QStringLiteral("info"));
            QCOMPARE(r.icon, Prompt::Icon::Information);
            QCOMPARE(r.buttons, Prompt::OkOnly);
        }
        // OK succeeds exactly when no message was shown.
        QCOMPARE(accepted, messages.isEmpty());
        const ConnectionChoice c = form.choice();
        // A refused OK leaves no partial result: the mode stays "ERR" and the main window's
        // caption is not touched.
        if (!accepted) {
            QCOMPARE(c.g_Mode, QStringLiteral("ERR"));
            QCOMPARE(captions.count(), 0);
            return;
        }
        QCOMPARE(c.g_Mode, QStringLiteral("NET"));
        QCOMPARE(c.g_ip, ip);
        QCOMPARE(c.g_port, portOut);
        QCOMPARE(c.g_Pass, QStringLiteral("pw"));
        QCOMPARE(c.g_Server, server ? QStringLiteral("1") : QStringLiteral("0"));
        // Login follows the server column because setServer(true) ticks it; no row ticks login by
        // itself.
        QCOMPARE(c.g_Login, server ? QStringLiteral("1") : QStringLiteral("0"));
        // The cast gives both sides the same type, which QCOMPARE expects.
        QCOMPARE(c.g_receiving_mode, std::int16_t(0));
        QCOMPARE(captions.count(), 1);
        QCOMPARE(captions.at(0).at(0).toString(), caption);
    }

    void okInSerialAndModemModes()
    {
        // Serial and modem have their own device and rate keys. The values differ on purpose, so a
        // mix-up between the two sets would show in the checks.
        writeSettings({{"CComNum", "/dev/ttyUSB1"}, {"CBitRate", "2"}, {"MComNum", "/dev/ttyUSB0"},
                       {"MBitRate", "1"}, {"unitID", "3"}});
        ConnectionForm form(kDevices);
        form.load();
        QSignalSpy captions(&form, &ConnectionForm::mainCaption);
        // Replaces the stored "3". The blanks reach the choice unchanged, and the value is handed
        // over even though login is not ticked and its box is locked.
        form.setUnitId(QStringLiteral(" 12 "));
        QVERIFY(form.ok());
        ConnectionChoice c = form.choice();
        QCOMPARE(c.g_Mode, QStringLiteral("COM"));
        QCOMPARE(c.g_com, QStringLiteral("/dev/ttyUSB1"));
        QCOMPARE(c.g_Rate, QStringLiteral("57600"));
        QCOMPARE(c.g_Rate_index, QStringLiteral("2"));
        QCOMPARE(c.g_UnitID, QStringLiteral(" 12 "));
        QCOMPARE(c.g_Pass, QStringLiteral("qwzep"));
        QCOMPARE(c.g_Login, QStringLiteral("0"));
        // Address and port belong to network mode and stay empty here.
        QVERIFY(c.g_ip.isEmpty() && c.g_port.isEmpty());

        // The same form is used again: a second ok() replaces the serial choice with the modem's.
        form.applyMode(ConnectionForm::Modem);
        // (A no-break space: a TAB would be refused as a control character, which no command line
        // carries.)
        form.setPhone(QStringLiteral(" 555 0100\u00A0 "));
        form.setPassword(QStringLiteral(" \u00A0pw "));
        form.modemCommandHistory().setText(QStringLiteral(" AT&F "));
        QVERIFY(form.ok());
        c = form.choice();
        QCOMPARE(c.g_Mode, QStringLiteral("MDM"));
        QCOMPARE(c.g_com, QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(c.g_Rate, QStringLiteral("38400"));
        QCOMPARE(c.g_Rate_index, QStringLiteral("1"));
        // Only spaces are trimmed.
        QCOMPARE(c.g_Phone, QStringLiteral("555 0100\u00A0"));
        QCOMPARE(c.g_Pass, QStringLiteral("\u00A0pw"));
        // Unlike phone and password, the modem command keeps its outer blanks.
        QCOMPARE(c.g_OPT_MDM, QStringLiteral(" AT&F "));
        // Neither OK sent a caption; only network mode puts its host and port there.
        QCOMPARE(captions.count(), 0);

        // Unloading after OK (or Cancel at any time) leaves "ERR".
        form.cancel();
        QCOMPARE(form.choice().g_Mode, QStringLiteral("ERR"));
    }

    // The refusal is a part of the expected message, empty where OK should succeed.
    void commaOrLineBreakInCommandFieldsIsRefused_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("unitId");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        const QString breaks = QStringLiteral("may not hold a comma or a line break");
        QTest::newRow("plain") << "s3cret" << "12" << "";
        QTest::newRow("comma in password") << "a,b" << "12" << breaks;
        // The break stands in the middle of the text, so trimming the ends could not remove it.
        QTest::newRow("CR in password") << "ab\rR_CLK" << "12" << breaks;
        QTest::newRow("LF in unit id") << "s3cret" << "1\n2" << breaks;
        QTest::newRow("comma in unit id") << "s3cret" << "1,2" << breaks;
        // Both go out one byte a character: anything else would reach the gateway as "?".
        QTest::newRow("Latin-1 password") << QStringLiteral("s\u00E9cret") << "12" << "";
        // None of these letters fits in one byte. The expected text stops after the first one and
        // leaves open what the message says about the others.
        QTest::newRow("Cyrillic password")
            << QStringLiteral("\u043F\u0430\u0440\u043E\u043B\u044C12") << "12"
            << QStringLiteral("'Password' holds characters that cannot be sent to the gateway: \u043F (U+043F)");
        QTest::newRow("sign in unit id") << "s3cret" << QStringLiteral("1\u20AC")
                                         << QStringLiteral("'Unit ID' holds characters that cannot be sent to the "
                                                           "gateway: \u20AC (U+20AC).");
        // A control character would cut or pad the command line and come back in its echo.
        QTest::newRow("TAB in password") << QStringLiteral("s3c\tret") << "12"
                                         << QStringLiteral("'Password' holds characters that cannot be sent to the "
                                                           "gateway: TAB (U+0009).");
        QTest::newRow("escape in unit id") << "s3cret" << QStringLiteral("1\u001B2")
                                           << QStringLiteral("'Unit ID' holds characters that cannot be sent to the "
                                                             "gateway: ESC (U+001B).");
    }

    // Runs in the default serial mode with login unticked, so the password and unit id checks are
    // shown not to depend on network mode or on login.
    void commaOrLineBreakInCommandFieldsIsRefused()
    {
        QFETCH(QString, password);
        QFETCH(QString, unitId);
        QFETCH(QString, refusal);
        const bool accepted = refusal.isEmpty();
        ConnectionForm form(kDevices);
        form.load();
        form.setPassword(password);
        form.setUnitId(unitId);
        ScriptedPrompt script;
        if (!accepted)
            script.answer(Prompt::Ok);
        QCOMPARE(form.ok(), accepted);
        // Exactly one message for a refusal, and none when the fields are accepted.
        QCOMPARE(script.count(), accepted ? 0 : 1);
        if (accepted) {
            QCOMPARE(form.choice().g_Pass, password);
        } else {
            QVERIFY2(script.at(0).text.contains(refusal), qPrintable(script.at(0).text));
            QCOMPARE(form.choice().g_Mode, QStringLiteral("ERR"));
        }
    }

    // A modem link dials its number and sends its commands: both one byte a character.
    void modemTextsTheLinkCannotCarryAreRefused()
    {
        // A device and a rate are stored so that only the text fields can be the reason for a
        // refusal.
        writeSettings({{"MComNum", "/dev/ttyUSB0"}, {"MBitRate", "1"}});
        ConnectionForm form(kDevices);
        form.load();
        form.applyMode(ConnectionForm::Modem);
        // U+2011 is a hyphen that forbids a line break. It looks like "-" but lies outside
        // Latin-1.
        form.setPhone(QStringLiteral("555\u2011100"));
        ScriptedPrompt script;
        script.answer(Prompt::Ok);
        QVERIFY(!form.ok());
        QCOMPARE(script.texts(), QStringList{QStringLiteral("'Phone number' holds characters that cannot be sent to "
                                                            "the gateway: \u2011 (U+2011).")});
        // The phone number has to be corrected first, so that the next refusal is about the modem
        // command alone.
        form.setPhone(QStringLiteral("5551000"));
        // The section sign U+00A7 fits in one byte and the dash U+2013 does not, so the message
        // names only the dash.
        form.modemCommandHistory().setText(QStringLiteral("AT\u00A7\u2013F"));
        script.answer(Prompt::Ok);
        QVERIFY(!form.ok());
        QCOMPARE(script.at(1).text, QStringLiteral("'Optional Mdm Cmd' holds characters that cannot be sent to the "
                                                   "gateway: \u2013 (U+2013)."));
        form.modemCommandHistory().setText(QStringLiteral("AT\tF"));
        script.answer(Prompt::Ok);
        QVERIFY(!form.ok());
        QCOMPARE(script.at(2).text, QStringLiteral("'Optional Mdm Cmd' holds characters that cannot be sent to the "
                                                   "gateway: TAB (U+0009)."));
        // With the dash gone the section sign passes. The form stays usable after three refusals,
        // and the count below shows that this last OK raised no message.
        form.modemCommandHistory().setText(QStringLiteral("AT\u00A7F"));
        QVERIFY(form.ok());
        QCOMPARE(form.choice().g_OPT_MDM, QStringLiteral("AT\u00A7F"));
        QCOMPARE(script.count(), 3);
    }

    // Cancel discards edits made since loading: neither the mode nor the host typed here reaches
    // the choice.
    void cancelAfterChanges()
    {
        ConnectionForm form(kDevices);
        form.load();
        form.applyMode(ConnectionForm::Net);
        form.hostHistory().setText(QStringLiteral("10.0.0.9"));
        form.setPort(QStringLiteral("99"));
        form.cancel();
        QCOMPARE(form.choice().g_Mode, QStringLiteral("ERR"));
        QVERIFY(form.choice().g_ip.isEmpty());
    }

    // A missing device does not block OK: nothing is selected (-1) and the choice carries an empty
    // device name.
    void noDevices()
    {
        ConnectionForm form(QStringList{});
        form.load();
        QCOMPARE(form.serialPortIndex(), -1);
        QVERIFY(form.ok());
        QCOMPARE(form.choice().g_com, QString());
    }

    // The lists offer the devices present, by their device paths ("/dev/ttyUSB0"), each once.
    // (On a machine without serial devices both sides are empty.)
    void devicesInNaturalOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        // Plain text order would put ttyS10 before ttyS2, because "1" sorts before "2".
        QTest::newRow("numbers compare as numbers")
            << QStringList{"/dev/ttyS10", "/dev/ttyS2", "/dev/ttyS1"}
            << QStringList{"/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS10"};
        // Names are grouped by their text part first, so ttyACM comes before ttyUSB, and the
        // number decides within a kind.
        QTest::newRow("kinds apart, repeats and empty names dropped")
            << QStringList{"/dev/ttyUSB1", "", "/dev/ttyACM0", "/dev/ttyUSB1", "/dev/ttyUSB0"}
            << QStringList{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }

    void devicesInNaturalOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QCOMPARE(ConnectionForm::orderedDevices(names), expected);
    }

    // Compares with the ports this machine really has, so the list is built at run time. The order
    // is not checked here; devicesInNaturalOrder() covers it on fixed names.
    void presentDevicesByTheirPaths()
    {
        QStringList expected;
        for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
            expected << info.systemLocation();
        // The form lists each device once, so repeats have to go before the sizes are compared.
        expected.removeDuplicates();
        const QStringList got = ConnectionForm::presentSerialDevices();
        QCOMPARE(got.size(), expected.size());
        for (const QString &name : got) {
            QVERIFY2(expected.contains(name), qPrintable(name));
            QVERIFY2(name.startsWith(QLatin1String("/dev/")), qPrintable(name));
        }
    }

    void historiesAndPasswordStayOutOfSettings()
    {
        // Network mode makes ok() use the host typed below.
        writeSettings({{"LastCon", "1"}});
        {
            SettingsFile data(halvane::home::resolve(QStringLiteral("Data.xml")));
            // ip0 is the newest entry of a history; higher numbers are older.
            data.save(QStringLiteral("IPSave"), QStringLiteral("ip0"), QStringLiteral("10.1.1.1"));
            data.save(QStringLiteral("OMDM"), QStringLiteral("ip0"), QStringLiteral("ATZ"));
        }
        const QByteArray settingsBefore = home_->read(QStringLiteral("Setting.xml"));

        ConnectionForm form(kDevices);
        form.load();
        QCOMPARE(form.hostHistory().text(), QStringLiteral("10.1.1.1")); // newest entry in the empty box
        QCOMPARE(form.modemCommandHistory().text(), QStringLiteral("ATZ"));
        form.hostHistory().setText(QStringLiteral("gw.example"));
        form.setPassword(QStringLiteral("TopSecret9"));
        QVERIFY(form.ok());
        // Called after ok(), as a step of its own; the checks below read what it stored in
        // Data.xml.
        form.saveHistories();

        SettingsFile data(halvane::home::resolve(QStringLiteral("Data.xml")));
        QCOMPARE(data.get(QStringLiteral("IPSave"), QStringLiteral("ip0")), QStringLiteral("gw.example"));
        QCOMPARE(data.get(QStringLiteral("IPSave"), QStringLiteral("ip1")), QStringLiteral("10.1.1.1"));
        QCOMPARE(data.get(QStringLiteral("OMDM"), QStringLiteral("ip0")), QStringLiteral("ATZ"));
        // Neither OK nor saving the histories may touch Setting.xml. As the file is unchanged, the
        // typed password cannot be in it, which leaves only Data.xml to search.
        QCOMPARE(home_->read(QStringLiteral("Setting.xml")), settingsBefore);
        QVERIFY(!home_->read(QStringLiteral("Data.xml")).contains("TopSecret9"));
    }

    void portRule_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("valid");
        QTest::newRow("1") << "1" << true;
        // Around a port a tab counts as a blank, while for the host only spaces are trimmed (see
        // "tab around host" in okInNetMode_data).
        QTest::newRow("tab blanks") << "\t80 " << true;
        // The value counts, not the length: thirteen digits, but the number is 443.
        QTest::newRow("many zeros") << "0000000000443" << true;
        // Zeros alone make port 0, which is below the lowest valid port, 1.
        QTest::newRow("00000") << "00000" << false;
        QTest::newRow("inner blank") << "40 01" << false;
        QTest::newRow("decimal") << "80.0" << false;
        QTest::newRow("negative") << "-1" << false;
        // Too large even for a 64-bit integer; it has to be refused rather than wrap round to some
        // valid number.
        QTest::newRow("huge") << "99999999999999999999" << false;
        // These are the Arabic-Indic digits for 80. Unicode counts them as digits, so a check with
        // QChar::isDigit would let them through; only 0 to 9 are accepted.
        QTest::newRow("arabic digits") << QString::fromUtf8("\u0668\u0660") << false;
    }

    void portRule()
    {
        QFETCH(QString, port);
        QFETCH(bool, valid);
        QCOMPARE(ConnectionForm::isValidPort(port), valid);
    }

private:
    // Held by pointer so that init() can make a new home for each run and cleanup() can drop it;
    // it is set only between those two calls.
    std::unique_ptr<TempHome> home_;
};

// Starts the tests with a QCoreApplication, so no display is needed; nothing used here may
// therefore create a widget.
QTEST_GUILESS_MAIN(TestConnectionForm)
#include "tst_connectionform.moc"
