// The status-event interpreter: the gateway's event lines and state replies, run through the reply
// parser into the monitor, against what the cells, the B-channel rows, the system lamps and the
// call count then show. Also the port-status reply, the registration animation, the total of call
// minutes, the CDMA and SMS marks, the dialled numbers kept in History.xml, the window's colours
// and its load and unload, and that an event repaints only the cell it changed.
#include "mainwindow/startup.h"
#include "monitor/cellcolours.h"
#include "monitor/lastcalls.h"
#include "monitor/monitormodel.h"
#include "monitor/portactions.h"
#include "monitor/statusinterpreter.h"
#include "monitorrig.h"

#include <QSignalSpy>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// The switch has no default label, so a compiler with switch warnings on can point out a Led value
// added later. None leaves the switch and reaches the return below it, as would a value outside
// the enumeration.
QString ledName(Led l)
{
    switch (l) {
    case Led::Red:
        return QStringLiteral("red");
    case Led::Yellow:
        return QStringLiteral("yellow");
    case Led::Green:
        return QStringLiteral("green");
    case Led::None:
        break;
    }
    return QStringLiteral("none");
}

// The words returned here are what the bN.shade entries in events_data are compared with, so
// changing one means changing those rows too.
QString shadeName(ChannelRow::Shade s)
{
    switch (s) {
    case ChannelRow::Shade::InUse:
        return QStringLiteral("in use");
    case ChannelRow::Shade::Disabled:
        return QStringLiteral("disabled");
    case ChannelRow::Shade::Released:
        return QStringLiteral("released");
    case ChannelRow::Shade::None:
        break;
    }
    return QStringLiteral("none");
}

// The picture's numeric value is the index into the table, with no range check. The names must
// stay in the order of the CellPicture enumerators, and a new enumerator needs its name at the
// same position.
QString pictureName(CellPicture p)
{
    static const char *const names[] = {"none", "connected", "ant0", "ant1", "ant2", "ant3", "ant4", "reg1", "reg2"};
    return QString::fromLatin1(names[int(p)]);
}

// Translates a colour back into its role by comparing it with the default of each role in turn, so
// it names a colour only while the window uses the defaults. If two roles had the same default,
// the first would be reported. The list must follow the order of CellColours::Role. A colour that
// matches no default comes back as its decimal value, which shows up in the failure message.
QString colourName(std::uint32_t c)
{
    for (int i = 0; i < CellColours::kRoles; ++i) {
        if (c == CellColours::defaultColour(CellColours::Role(i)))
            return QStringList{"active", "idle", "connected", "problem", "alerting", "call"}.at(i);
    }
    return QString::number(c);
}

// "p5.msg", "b7.cause" (B-channel 7), "sys.com": one element of the window as text.
QString element(const MonitorModel &m, const QString &what)
{
    // Only the first dot separates the head from the field. The head's letter selects header,
    // channel or cell, and for the last two the rest of the head must be a number, because toInt()
    // would turn anything else into 0.
    const QString head = what.section(u'.', 0, 0);
    const QString f = what.section(u'.', 1);
    if (head == u"sys") {
        const MonitorHeader &h = m.header();
        if (f == u"com")
            return ledName(h.system[0]);
        if (f == u"net")
            return ledName(h.system[1]);
        if (f == u"isdn")
            return ledName(h.system[2]);
        if (f == u"loading")
            return QString::number(h.loading);
        if (f == u"slaveVer")
            return h.slaveVer;
    } else if (head.startsWith(u'b')) {
        // Channels are numbered from 1 in the test rows but from 0 in the model, so b7 reads
        // channel(6). Ports need no such shift: p5 reads cell(5).
        const ChannelRow &r = m.channel(head.mid(1).toInt() - 1);
        if (f == u"cause")
            return r.cause;
        if (f == u"shade")
            return shadeName(r.shade);
        if (f == u"enabled")
            return QString::number(int(r.enabled));
    } else if (head.startsWith(u'p')) {
        const PortCell &c = m.cell(head.mid(1).toInt());
        if (f == u"colour")
            return colourName(c.background);
        if (f == u"msg")
            return c.msg;
        if (f == u"number")
            return c.msgNumber;
        if (f == u"limit")
            return c.limit;
        // The red flag is appended to the text, so one expected string checks wording and emphasis
        // together, for example "Port #1 (RESERVED1) [red]". The bold network id below works the
        // same way, which is why an empty bold id reads " [bold]".
        if (f == u"bch")
            return c.bch + (c.bchRed ? QStringLiteral(" [red]") : QString());
        if (f == u"enabled")
            return QString::number(int(c.enabled));
        // Lamp and tooltip are joined by a bar, so a row fails if either one is wrong, as in
        // "green|sim status:SIM ready".
        if (f == u"net")
            return ledName(c.netLed) + u'|' + c.netTip;
        if (f == u"sim")
            return ledName(c.simLed) + u'|' + c.simTip;
        if (f == u"simNum")
            return c.simNum;
        if (f == u"db")
            return c.strengthDb + u'|' + pictureName(c.antenna);
        if (f == u"bcch")
            return c.netBcch;
        if (f == u"netId")
            return c.networkId + (c.networkIdBold ? QStringLiteral(" [bold]") : QString());
        if (f == u"home")
            return c.rmHm;
        if (f == u"status")
            return pictureName(c.status);
    }
    // A misspelt element name gives a text starting with a question mark, so the row fails
    // visibly. Returning an empty string would let a misspelt name pass wherever the expected text
    // is empty.
    return QStringLiteral("?") + what;
}

} // namespace

// QtTest runs the private slots as test functions and feeds events() from events_data() because of
// the matching name. Each test function builds its own MonitorRig, and events() builds one for
// each row, so the cells, lamps and call count of one case do not carry over into the next.
class TestStatusInterpreter : public QObject {
    Q_OBJECT

private slots:
    // The three digits after I_ALR are card, module and SIM. A card has four modules, so the port
    // is (card - 1) * 4 + module: I_ALR211 is port 5 with SIM 1, and I_ALR112 is port 1 with SIM
    // 2. Lines with 000 address no cell by their key; there the code and the fields after it say
    // which lamp, channel or port is meant.
    void events_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected"); // "element=text"
        using L = QStringList;

        // The system lamps.
        QTest::newRow("SYS lamps") << L{"A_SYS3.10,0,1,2"} << L{"sys.com=red", "sys.net=yellow", "sys.isdn=green"};
        // The first line turns all three lamps green, so the effect of the second can be told
        // apart: 3 leaves com green, 0 makes net red, and the x, which is no number, makes isdn
        // red as well.
        QTest::newRow("SYS 3 leaves a lamp") << L{"A_SYS3.10,2,2,2", "A_SYS3.10,3,0,x"}
                                             << L{"sys.com=green", "sys.net=red", "sys.isdn=red"};
        QTest::newRow("ISDN line up, down") << L{"I_ALR000,010"} << L{"sys.isdn=green"};
        // The line is brought up first, so the red lamp must come from code 011 replacing the
        // green one.
        QTest::newRow("ISDN line lost") << L{"I_ALR000,010", "I_ALR000,011"} << L{"sys.isdn=red"};
        QTest::newRow("com port lamps") << L{"I_ALR000,021", "I_ALR000,030"} << L{"sys.com=green", "sys.net=yellow"};
        QTest::newRow("network lamp red") << L{"I_ALR000,034"} << L{"sys.net=red", "sys.com=none"};
        // The code 10 has the same numeric value as 010, which lights the lamp. Converting codes
        // to integers before comparing them would make this row fail.
        QTest::newRow("code compared as text") << L{"I_ALR000,10"} << L{"sys.isdn=none"};

        // Port and B-channel records.
        QTest::newRow("PRT enabled") << L{"A_PRT11,1,5"} << L{"p1.enabled=1", "p1.bch=Port #1,  B-Ch #5"};
        // Channel 31 is shown as RESERVED1 instead of a B-channel number. The red mark comes from
        // the enable field being 0; the next row has 1 there and no red.
        QTest::newRow("PRT reserved, disabled") << L{"A_PRT11,0,31"}
                                                << L{"p1.enabled=0", "p1.bch=Port #1 (RESERVED1) [red]"};
        QTest::newRow("PRT reserved 2") << L{"A_PRT84,1,32"} << L{"p32.bch=Port #32 (RESERVED2)"};
        // The line carries 62 flags, 32 for the ports followed by 30 for the B-channels. It gives
        // no binding, so port 7 becomes enabled while the number after "B-Ch #" stays empty.
        QTest::newRow("A_MON") << L{"A_MON" + QString(32, u'1') + QString(30, u'0')}
                               << L{"p7.enabled=1", "p7.bch=Port #7,  B-Ch #", "b30.enabled=0", "b30.shade=disabled"};
        QTest::newRow("BCH on") << L{"A_BCH07,1,5550"} << L{"b7.enabled=1", "b7.shade=in use"};
        // The channel is switched on first, so the row checks a real change from on to off.
        QTest::newRow("BCH off") << L{"A_BCH07,1", "A_BCH07,0"} << L{"b7.enabled=0", "b7.shade=disabled"};

        // B-channel causes and bindings.
        QTest::newRow("binding 100") << L{"I_ALR000,100,12,5"} << L{"p5.bch=Port #5,  B-Ch #12"};
        // Codes 100 and 120 report the same binding with their fields swapped: 100 sends channel
        // then port (12,5), 120 sends port then channel (5,12). Both must end in the same text for
        // port 5.
        QTest::newRow("binding 120") << L{"I_ALR000,120,5,12"} << L{"p5.bch=Port #5,  B-Ch #12"};
        QTest::newRow("cause 101") << L{"I_ALR000,101,3,16"} << L{"b3.cause=16", "b3.shade=in use"};
        QTest::newRow("cause 115") << L{"I_ALR000,115,30,NORMAL"} << L{"b30.cause=NORMAL"};
        // A release must clear the cause left by code 101 as well as change the shade; otherwise
        // the row would go on showing 16 for a channel that is free.
        QTest::newRow("released 140") << L{"I_ALR000,101,3,16", "I_ALR000,140,3"} << L{"b3.cause=", "b3.shade=released"};
        QTest::newRow("enable reply 116") << L{"I_ALR000,116,4,0,OK"} << L{"b4.shade=disabled", "b4.enabled=0"};
        // The fourth field is the gateway's answer. With ERROR the request had no effect, so the
        // shade stays as it was at load.
        QTest::newRow("116 refused") << L{"I_ALR000,116,4,1,ERROR"} << L{"b4.shade=none"};
        // There are 30 channel rows, so channel 31 must be ignored. The check on row 30 shows that
        // the cause did not end up in the last row instead.
        QTest::newRow("channel 31 has no row") << L{"I_ALR000,101,31,16"} << L{"b30.cause="};
        // Here the port is written as card and module in a field of its own: 21 is card 2, module
        // 1, which is port 5. The 0 disables it, hence the red mark.
        QTest::newRow("port enable reply 136") << L{"I_ALR000,136,21,0,OK"} << L{"p5.bch=B-Ch # [red]"};

        // Port events.
        QTest::newRow("ring") << L{"I_ALR111,1,0912345678"}
                              << L{"p1.msg=RING MS", "p1.number=0912345678", "p1.colour=active", "p1.simNum=SIM #1"};
        QTest::newRow("connecting") << L{"I_ALR112,3"} << L{"p1.msg=CONNECTING", "p1.colour=call", "sys.loading=1"};
        QTest::newRow("connected") << L{"I_ALR112,4,00012:30"}
                                   << L{"p1.msg=MS CONNECTED", "p1.colour=connected", "p1.limit=Count:00012:30",
                                        "p1.status=connected", "sys.loading=1"};
        QTest::newRow("ISDN connected") << L{"I_ALR112,12"} << L{"p1.msg=ISDN CONNECTED", "p1.status=connected"};
        QTest::newRow("alerting") << L{"I_ALR211,16"} << L{"p5.msg=ALERTING", "p5.colour=alerting"};
        // The connected event raises the call count to 1 and the disconnect brings it back to 0.
        // The 17 in the last field is shown in brackets after the message.
        QTest::newRow("disconnected") << L{"I_ALR112,4", "I_ALR112,6,17"}
                                      << L{"p1.msg=DISCONNECTED MS (17)", "p1.status=none", "p1.colour=active",
                                           "sys.loading=0"};
        QTest::newRow("counter 18") << L{"I_ALR111,18,00003:10"} << L{"p1.limit=Count:00003:10"};
        QTest::newRow("SIM ready") << L{"I_ALR113,40"}
                                   << L{"p1.sim=green|sim status:SIM ready", "p1.msg=SIM ready", "p1.simNum=SIM #3"};
        QTest::newRow("PIN wrong") << L{"I_ALR111,35"}
                                   << L{"p1.sim=red|sim status:PIN CODE wrong", "p1.colour=problem",
                                        "p1.msg=PIN CODE wrong"};
        QTest::newRow("GSM error") << L{"I_ALR111,13"} << L{"p1.colour=problem", "p1.msg=ERROR GSM"};
        QTest::newRow("registering") << L{"I_ALR110,22"}
                                     << L{"p1.net=yellow|Network status:REGISTRATION", "p1.msg=REGISTRATION",
                                          "p1.netId= [bold]"};
        QTest::newRow("registered home") << L{"I_ALR111,23"}
                                         << L{"p1.net=green|Network status: REGISTERED", "p1.msg=REGISTERED",
                                              "p1.home=Hm", "p1.colour=active"};
        QTest::newRow("roaming") << L{"I_ALR111,50"} << L{"p1.msg=REGISTERED", "p1.home=Rm"};
        // Level 40 first gives the cell a reading and an antenna picture, so the row can show that
        // losing the registration wipes the text and replaces the picture with reg2.
        QTest::newRow("unregistered") << L{"I_ALR111,25,40", "I_ALR111,24"}
                                      << L{"p1.net=red|Network status:UNREGISTERED", "p1.db=|reg2"};
        QTest::newRow("network id, SIM 0 clears first") << L{"I_ALR111,1,123", "I_ALR110,21,42501"}
                                                        << L{"p1.msg=", "p1.net=green|Network status: REGISTERED",
                                                             "p1.netId=42501", "p1.colour=idle"};
        QTest::newRow("signal band 2") << L{"I_ALR111,25,31"} << L{"p1.db=-80db|ant2"};
        // The antenna's bands: 1-16, 17-33, 34-49, 50-70, at both edges of each.
        const QList<std::pair<int, int>> bands{{1, 1}, {16, 1}, {17, 2}, {33, 2}, {34, 3}, {49, 3}, {50, 4}, {70, 4}};
        // The text shown is the level minus 111, so level 17 gives "-94db" with ant2 and level 70
        // gives "-41db" with ant4. The level is part of the row name, which keeps the names
        // distinct.
        for (const auto &[level, band] : bands)
            QTest::newRow(qPrintable(QStringLiteral("signal %1, band %2").arg(level).arg(band)))
                << L{"I_ALR111,25,0", QStringLiteral("I_ALR111,25,%1").arg(level)}
                << L{QStringLiteral("p1.db=%1db|ant%2").arg(level - 111).arg(band)};
        // Level 71 lies above the last band. The text still follows it, 71 - 111 = -40, but the
        // antenna keeps the picture from level 31. Level 99 in the next row is different: it
        // empties the text and shows ant0.
        QTest::newRow("signal 71 keeps picture") << L{"I_ALR111,25,31", "I_ALR111,25,71"} << L{"p1.db=-40db|ant2"};
        QTest::newRow("signal none") << L{"I_ALR111,25,31", "I_ALR111,25,99"} << L{"p1.db=|ant0"};
        QTest::newRow("signal 80 keeps picture") << L{"I_ALR111,25,60", "I_ALR111,25,80"} << L{"p1.db=-31db|ant4"};
        // SIM 0 clears the cell with code 21, as the network id row shows, but not with code 25.
        // The ring message must therefore survive a signal report.
        QTest::newRow("signal, SIM 0 keeps the cell") << L{"I_ALR111,1,123", "I_ALR110,25,31"}
                                                      << L{"p1.msg=RING MS", "p1.db=-80db|ant2"};
        // The field after the first number selects the form: with 0 both numbers are shown, with 1
        // the text is AUTO and the numbers are left out.
        QTest::newRow("BCCH fixed") << L{"I_ALR111,15,62,0,35"} << L{"p1.bcch=BCCH: 62\\35"};
        QTest::newRow("BCCH auto") << L{"I_ALR111,15,62,1,35"} << L{"p1.bcch=BCCH: AUTO"};
        QTest::newRow("code 20: lamp only") << L{"I_ALR111,1,5", "I_ALR111,20"}
                                            << L{"p1.net=red|Network status: no info", "p1.msg=RING MS"};
        QTest::newRow("code 11 shows nothing") << L{"I_ALR111,11"} << L{"p1.msg=", "p1.colour=idle"};
        QTest::newRow("slave version") << L{"I_ALR111,100,V2.07"} << L{"sys.slaveVer=V2.07"};
        QTest::newRow("card 8, first module is port 29") << L{"I_ALR811,1,5"} << L{"p29.msg=RING MS", "p28.msg="};
        QTest::newRow("card 8, last module is port 32") << L{"I_ALR841,1,5"} << L{"p32.msg=RING MS", "p31.msg="};
        // The port formula would give (9 - 1) * 4 + 1 = 33 here, one past the last cell, so the
        // event must be dropped.
        QTest::newRow("card 9 is no cell") << L{"I_ALR911,1,5"} << L{"p1.msg=", "p32.msg="};
        // Module 5 on card 1 would work out as port 5, which belongs to card 2. The module has to
        // be checked by itself, since a check on the resulting port number would let this through.
        QTest::newRow("module 5 is no cell") << L{"I_ALR151,1,5"} << L{"p5.msg=", "p2.msg="};
        QTest::newRow("gateway text stays plain") << L{"I_ALR111,1,<b>1</b>"} << L{"p1.number=<b>1</b>"};
    }

    // Feeds the row's lines in order and looks at the window only after the last one, so a row
    // describes the final state. Expected entries are split at the first equals sign only, so the
    // text itself may contain others.
    void events()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        MonitorRig rig;
        rig.feed(lines);
        for (const QString &e : expected) {
            const QString what = e.section(u'=', 0, 0);
            QCOMPARE(element(rig.form.model(), what), e.section(u'=', 1));
        }
    }

    // A port-status reply becomes a series of events.
    void portStatus()
    {
        MonitorRig rig;
        // No active SIM: the third record (code 15, SIM 0) clears the cell, the signal and BCCH stay.
        rig.feed(QStringLiteral("I_ALR111,4,00001:00"));
        // After the 23 come four pairs of flag and counter, one pair for each SIM. Then follow the
        // registration, the signal level, the network id, the call flags and the BCCH values. Here
        // no flag marks a SIM as active, so the cell ends without a message, but level 31 still
        // gives -80db.
        rig.feed(QStringLiteral("A_STS11,23,0,,1,,0,,0,,0,31,42501,8,62,AUTO"));
        const PortCell &c = rig.form.model().cell(1);
        QCOMPARE(c.netLed, Led::Yellow);
        QCOMPARE(c.simLed, Led::Yellow);
        QCOMPARE(c.msg, QString());
        QCOMPARE(c.background, CellColours::defaultColour(CellColours::NotActive));
        QCOMPARE(c.strengthDb, QStringLiteral("-80db"));
        QCOMPARE(c.netBcch, QStringLiteral("BCCH: 62\\AUTO"));
        // The connected event fed at the start had counted one call. Clearing the cell has to take
        // it out of the count again, or the meter would stay at 1.
        QCOMPARE(rig.form.model().header().loading, 0);

        // SIM 2 active, registered at home, connected.
        rig.feed(QStringLiteral("A_STS21,23,0,,40,00125:07,0,,0,,1,31,42501,8,62"));
        // Key 21 is card 2, module 1, so the reply lands in cell 5. The 40 and the counter
        // 00125:07 stand in the second pair, which makes SIM 2 the active one.
        const PortCell &d = rig.form.model().cell(5);
        QCOMPARE(d.background, CellColours::defaultColour(CellColours::Connected));
        QCOMPARE(d.msg, QStringLiteral("MS CONNECTED"));
        QCOMPARE(d.limit, QStringLiteral("Count:00125:07"));
        QCOMPARE(d.simNum, QStringLiteral("SIM #2"));
        QCOMPARE(d.netLed, Led::Green);
        QCOMPARE(d.simLed, Led::Green);
        QCOMPARE(d.rmHm, QStringLiteral("Hm"));
        QCOMPARE(d.networkId, QStringLiteral("42501"));
        QCOMPARE(d.netBcch, QStringLiteral("BCCH: AUTO"));
        QCOMPARE(rig.form.model().header().loading, 1);

        // Connecting (flag 4) wins over connected.
        rig.feed(QStringLiteral("A_STS21,23,40,00000:01,0,,0,,0,,1,31,42501,12,62"));
        QCOMPARE(rig.form.model().cell(5).msg, QStringLiteral("CONNECTING"));
        QCOMPARE(rig.form.model().cell(5).simNum, QStringLiteral("SIM #1"));
        // The call flags were 12, that is 8 + 4, so connected and connecting are both set. The
        // cell already had a call in progress, so the count stays at 1.
        QCOMPARE(rig.form.model().header().loading, 1);

        // A key that names no port drops the line; the cells stay.
        const PortCell before = rig.form.model().cell(5);
        // The snapshot is a copy, so any change to the cell would make the comparison fail. The
        // first key has a letter where the card number belongs, and the second names card 9,
        // although the cells end with card 8.
        rig.feed(QStringLiteral("A_STSx1,23,40"));
        rig.feed(QStringLiteral("A_STS91,23,40"));
        QCOMPARE(rig.form.model().cell(5), before);
    }

    // Calls in progress are counted once per cell; the meter follows.
    void callsInProgress()
    {
        MonitorRig rig;
        const auto loading = [&] { return rig.form.model().header().loading; };
        rig.feed(QStringLiteral("I_ALR111,3"));
        QCOMPARE(loading(), 1);
        rig.feed(QStringLiteral("I_ALR121,3"));
        QCOMPARE(loading(), 2);
        // Port 1 goes from connecting to connected. That is still the same call, so the count must
        // not rise to 3.
        rig.feed(QStringLiteral("I_ALR111,4"));
        QCOMPARE(loading(), 2);
        rig.feed(QStringLiteral("I_ALR111,5"));
        rig.feed(QStringLiteral("I_ALR121,5"));
        QCOMPARE(loading(), 0);
        QCOMPARE(rig.form.model().cell(1).msgTag, QStringLiteral("DES"));
    }

    // Checks how code 26 enters, repeats and leaves the absent state. The cell is copied into c,
    // so the repeated event is compared with the state before it.
    void simAbsence()
    {
        MonitorRig rig;
        rig.feed(QStringLiteral("I_ALR111,1,555"));
        rig.feed(QStringLiteral("I_ALR111,26"));
        PortCell c = rig.form.model().cell(1);
        QCOMPARE(c.msg, QStringLiteral("SIM ABSENCE"));
        QCOMPARE(c.msgNumber, QString());
        QCOMPARE(c.simLed, Led::Red);
        QVERIFY(c.simAbsent);
        // A repeated absence changes nothing; any other event of the port ends the absence.
        rig.feed(QStringLiteral("I_ALR111,26"));
        QCOMPARE(rig.form.model().cell(1), c);
        rig.feed(QStringLiteral("I_ALR111,18,00001:00"));
        QVERIFY(!rig.form.model().cell(1).simAbsent);
        rig.feed(QStringLiteral("I_ALR111,26"));
        // The counter from code 18 was showing when the SIM went absent again. The new absence
        // must clear it, leaving only the label.
        QCOMPARE(rig.form.model().cell(1).limit, QStringLiteral("Count:"));
        QCOMPARE(rig.form.model().cell(1).simLed, Led::Red);
    }

    // Code 22 starts the cell's 200 ms animation: ".", "..", up to eight dots, then nothing.
    void registrationAnimation()
    {
        // The animation timer is a ManualTimer that the test fires by hand, so the steps can be
        // checked without waiting for real time to pass.
        MonitorRig rig;
        rig.feed(QStringLiteral("I_ALR110,22"));
        ManualTimer &t = ManualTimer::of(rig.form.animationTimer(1));
        QVERIFY(t.isActive());
        QCOMPARE(t.interval(), 200);
        QStringList shown;
        // Ten steps cover one full cycle of nine, eight with dots and one empty, plus the first
        // step of the next, which shows that the animation starts over.
        for (int i = 0; i < 10; ++i) {
            t.fire();
            shown << rig.form.model().cell(1).networkId;
        }
        QCOMPARE(shown, (QStringList{".", "..", "...", "....", ".....", "......", ".......", "........", "", "."}));
        QVERIFY(!ManualTimer::of(rig.form.animationTimer(2)).isActive());
        // Registration ends the animation: the timer must stop and the bold type go, or dots would
        // keep overwriting the network id.
        rig.feed(QStringLiteral("I_ALR111,23"));
        QVERIFY(!t.isActive());
        QVERIFY(!rig.form.model().cell(1).networkIdBold);
    }

    // The three counters add up to 105 + 30 + 20 = 155 seconds, which is shown as "2 :35". The
    // seconds must carry into the minutes, since 45 + 30 + 20 is 95. The timer is fired before
    // each comparison because its tick is what brings the total into the header.
    void totalCallMinutes()
    {
        MonitorRig rig;
        ManualTimer &t = ManualTimer::of(rig.form.totalCounterTimer());
        QVERIFY(t.isActive()); // from the window's load on
        t.fire();
        QCOMPARE(rig.form.model().header().totalCounter, QStringLiteral("0 :00"));
        rig.feed(QStringLiteral("I_ALR111,104,00001:45"));
        rig.feed(QStringLiteral("I_ALR211,104,00000:30"));
        rig.feed(QStringLiteral("I_ALR311,104,20")); // a short counter adds its seconds only
        t.fire();
        QCOMPARE(rig.form.model().header().totalCounter, QStringLiteral("2 :35"));
    }

    void cdmaAndSms()
    {
        MonitorRig rig;
        // port(1, 2) is card 1, module 2, the same place as cell 2. The type has a trailing blank
        // and must still be recognised as CDMA.
        GatewayData.port(1, 2).Type = QStringLiteral("CDM ");
        rig.form.UpdateCDMA();
        QVERIFY(rig.form.model().cell(2).cdma);
        QCOMPARE(rig.form.model().cell(2).netBcch, QStringLiteral("CDMA"));
        QVERIFY(!rig.form.model().cell(1).cdma);
        // A CDMA cell keeps "CDMA" whatever the BCCH events say.
        rig.feed(QStringLiteral("I_ALR121,15,62,0,35"));
        QCOMPARE(rig.form.model().cell(2).netBcch, QStringLiteral("CDMA"));

        rig.form.haveSMS(true, QStringLiteral("7"));
        QVERIFY(rig.form.model().cell(7).sms);
        rig.form.haveSMS(false, QStringLiteral("7"));
        QVERIFY(!rig.form.model().cell(7).sms);
        // The port arrives as text. Port 33 is past the last cell and must throw instead of being
        // ignored, unlike event lines with a bad key.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, rig.form.haveSMS(true, QStringLiteral("33")));
    }

    // A dial event keeps the number with the status bar's time; the ring of five keeps every
    // number until five newer ones came, whether or not the menu was opened in between.
    void dialledNumbers()
    {
        MonitorRig rig;
        QVERIFY(startup::openHistoryStore());
        // The status bar's clock is set by hand so that the time stored with each number is known;
        // it returns below in "6 (10:15:00)".
        rig.core.ucProgress.setPanelText(QStringLiteral("10:15:00"), QStringLiteral("time"));

        // Without a serial nothing is stored; opening the menu writes the index.
        rig.feed(QStringLiteral("I_ALR131,2,0500"));
        rig.form.actions().openPortMenu(3);
        QVERIFY(rig.home.read(QStringLiteral("History.xml")).contains("<NAME>PORT3</NAME>"));
        QVERIFY(!rig.home.read(QStringLiteral("History.xml")).contains("0500"));

        GatewayData.GatewayESN = QStringLiteral("GW9");
        // Six numbers go into five places. Numbers 1 to 5 fill them in order and 6 overwrites the
        // first, so the menu reads 6, 2, 3, 4, 5: it shows the places as they are, not sorted by
        // age.
        for (int i = 1; i <= 6; ++i)
            rig.feed(QStringLiteral("I_ALR211,2,%1").arg(i));
        // Opens the menu again on each call, so the entries are fetched anew, and cuts each one at
        // the first blank to drop the time. The dashes of an empty entry contain no blank and come
        // back whole.
        const auto menu = [&] {
            const PortActions::Menu &m = rig.form.actions().openPortMenu(5);
            QStringList out;
            for (int i = 0; i < 5; ++i)
                out << m.lastDial[std::size_t(i)].section(u' ', 0, 0);
            return out;
        };
        QCOMPARE(menu(), (QStringList{"6", "2", "3", "4", "5"}));
        QCOMPARE(rig.form.actions().menu().lastDial[0], QStringLiteral("6 (10:15:00)"));
        // The seventh number replaces the oldest (2), not the newest (6).
        rig.feed(QStringLiteral("I_ALR211,2,7"));
        QCOMPARE(menu(), (QStringList{"6", "7", "3", "4", "5"}));
        QCOMPARE(lastcalls::sectionName(5), QStringLiteral("PORTGW95"));

        // The numbers have the indexes 0 to 4; index 5 is the entry that clears the list. Opening
        // the menu again afterwards must still show dashes, so the stored numbers have to be gone
        // and not just the texts on screen.
        rig.form.actions().mnuLastDial_Click(5);
        QCOMPARE(rig.form.actions().menu().lastDial[0], QStringLiteral("--------"));
        QCOMPARE(menu(), (QStringList{"--------", "--------", "--------", "--------", "--------"}));
        startup::releaseHistoryStore();
    }

    // The colours come from Setting.xml "Colors" at each load; missing ones take their defaults and
    // the file is not written.
    void coloursAndReload()
    {
        // The rig's window is already loaded when Setting.xml is written, so the new colours can
        // only appear after an unload and a second load. The file sets one colour, leaves one
        // empty and omits the others.
        MonitorRig rig;
        const QByteArray settings =
            "<INISCHEMA><SECTIONLIST><SECTION><NAME>Colors</NAME><KEYLIST><KEY><NAME>PORT_CALL</NAME>"
            "<VALUE>255</VALUE></KEY><KEY><NAME>PORT_ACTIVE</NAME><VALUE></VALUE></KEY></KEYLIST></SECTION>"
            "</SECTIONLIST></INISCHEMA>";
        QVERIFY(rig.home.write(QStringLiteral("Setting.xml"), settings));
        // The flag and a call on port 1 are set up before the unload, so that the checks below can
        // show both are gone afterwards.
        rig.form.setG_MON(true);
        rig.feed(QStringLiteral("I_ALR111,3"));
        ResetGatewayData(); // a new connection unloads the window
        QVERIFY(!rig.form.isLoaded());
        QVERIFY(!rig.form.g_MON());

        // No explicit load is needed: the next event line brings the window back and is itself
        // shown in it.
        rig.feed(QStringLiteral("I_ALR121,3"));
        QVERIFY(rig.form.isLoaded());
        QCOMPARE(rig.form.model().cell(1).msg, QString()); // rebuilt as at load
        QCOMPARE(rig.form.model().cell(2).background, 255u);
        QCOMPARE(rig.form.colours().colour(CellColours::Active), CellColours::defaultColour(CellColours::Active));
        // Only the call on port 2 counts. A result of 2 would mean the call on port 1 had survived
        // the unload.
        QCOMPARE(rig.form.model().header().loading, 1);
        QCOMPARE(rig.home.read(QStringLiteral("Setting.xml")), settings);
    }

    // Only a cell that really changed is reported to the grid, once per event.
    void changedCellsOnly()
    {
        MonitorRig rig;
        PortGridModel grid(rig.form.model());
        // The spy is attached before the first event. A connected event changes message, colour,
        // counter and picture together, yet it must arrive as a single dataChanged.
        QSignalSpy spy(&grid, &QAbstractItemModel::dataChanged);
        rig.feed(QStringLiteral("I_ALR211,4,00001:00"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toModelIndex(), grid.indexOfPort(5));
        spy.clear();
        rig.feed(QStringLiteral("I_ALR211,4,00001:00")); // nothing new
        rig.feed(QStringLiteral("I_ALR000,101,3,16"));   // a B-channel, not a cell
        QCOMPARE(spy.count(), 0);
        QVERIFY(PortGridModel::describe(5, rig.form.model().cell(5)).contains(QStringLiteral("MS CONNECTED")));
    }

    // A changed B-channel row is reported across all its cells, so the view repaints the cause it
    // shows along with the number and its shade.
    void changedChannelRowReportedWhole()
    {
        MonitorRig rig;
        ChannelTableModel rows(rig.form.model());
        QSignalSpy spy(&rows, &QAbstractItemModel::dataChanged);
        const std::pair<const char *, const char *> events[] = {{"I_ALR000,101,3,16", "16"},
                                                                {"I_ALR000,115,3,NORMAL", "NORMAL"}};
        // Code 101 and code 115 both set a cause on channel 3, one as a number and one as a word.
        // The spy is emptied for each, so the signal examined belongs to the line just fed.
        for (const auto &[line, cause] : events) {
            spy.clear();
            rig.feed(QLatin1String(line));
            QVERIFY(!spy.isEmpty());
            // The last signal is examined because one event may send more than one. The check
            // above makes sure there is one, as last() needs a list that is not empty.
            const QModelIndex from = spy.last().at(0).toModelIndex();
            const QModelIndex to = spy.last().at(1).toModelIndex();
            // Channel 3 is table row 2, counted from 0. The range must run from the first column
            // to the last; if it covered less, a view could leave the old cause in column 1 on
            // screen.
            QCOMPARE(from, rows.index(2, 0));
            QCOMPARE(to, rows.index(2, rows.columnCount() - 1));
            QCOMPARE(rows.index(2, 1).data().toString(), QLatin1String(cause));
        }
    }
};

// Supplies main() and runs the slots of the class. The moc file is included after it because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestStatusInterpreter)
#include "tst_statusinterpreter.moc"
