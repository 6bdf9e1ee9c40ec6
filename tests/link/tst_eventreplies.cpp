// The gateway's events ("I_ALR": firmware progress, write results, unit events for the monitor,
// the SMS event's hand-over) and the live-update routine with every record kind: the calls it
// makes on the main window and the monitor, in order, and its own trap.

#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"
#include "support/recordingviews.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

// Qt Test calls an X_data slot once to fill a table, then X once per row. The test bodies each
// build a new ParserRig, but GatewayData, CdrDateFormat and the flags live outside it, so a test
// sets or copies what it depends on before comparing.
class TestEventReplies : public QObject {
    Q_OBJECT

private slots:
    void events_data();
    void events();
    void liveUpdate_data();
    void liveUpdate();
    void clockThroughTheConnection();
    void failingLiveUpdateKeepsTheAcknowledgement();
};

// The rows together show the order of decisions. Firmware codes are recognised before the key is
// looked at; then the key must be digits; then OK and ERROR are write results; what is left goes
// to the monitor, and code 19 from a valid SIM goes to the records as well.
void TestEventReplies::events_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("throwing");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("panel"); // the status bar's "connect" panel, "before" when untouched

    using L = QStringList;
    const QString none;
    const QString before = QStringLiteral("before");

    QTest::newRow("firmware 90") << "I_ALR112,90,1,Erasing" << none << L{"main.lblUpdateStatus(Erasing)"}
                                 << "Erasing";
    // The firmware code is matched by value, so 090 counts as 90, and a field after the text is
    // ignored. The SMS code further down is matched as text, so 019 is not 19.
    QTest::newRow("firmware code 090") << "I_ALR112,090,1,Erasing,5" << none << L{"main.lblUpdateStatus(Erasing)"}
                                       << "Erasing";
    QTest::newRow("firmware 84, key not digits") << "I_ALRxyz,84,0,Writing 50%" << none
                                                 << L{"main.lblUpdateStatus(Writing 50%)"} << "Writing 50%";
    // The text field is missing, so the text is empty, but the label and the panel are still
    // written. That is why the expected panel is empty and not "before".
    QTest::newRow("firmware short") << "I_ALR000,86" << none << L{"main.lblUpdateStatus()"} << "";
    QTest::newRow("write accepted") << "I_ALR000,OK" << none << L{"ack(1)"} << before;
    QTest::newRow("write refused") << "I_ALR000,ERROR" << none << L{"ack(0)"} << before;
    // The key is checked for write results too: 0a0 is not digits, so not even a refusal is
    // acknowledged.
    QTest::newRow("write result, key not digits") << "I_ALR0a0,OK" << none << L{} << before;
    QTest::newRow("ok is not OK") << "I_ALR000,ok" << none << L{"monitor.UpdateSimStatus(ALR|0,0,0,ok)"} << before;
    QTest::newRow("module event") << "I_ALR110,21,1,2,3" << none << L{"monitor.UpdateSimStatus(ALR|1,1,0,21,1,2,3)"}
                                  << before;
    QTest::newRow("SIM event") << "I_ALR112,21,1" << none << L{"monitor.UpdateSimStatus(ALR|1,1,2,21,1)"} << before;
    // The monitor comes first. The records then get the key and the line without its I_ALR prefix:
    // 112 and 112,19,3,0.
    QTest::newRow("SMS event") << "I_ALR112,19,3,0" << none
                               << L{"monitor.UpdateSimStatus(ALR|1,1,2,19,3,0)", "records.smsEvent(112|112,19,3,0)"}
                               << before;
    QTest::newRow("SMS code as text: 019") << "I_ALR112,019,3,0" << none
                                           << L{"monitor.UpdateSimStatus(ALR|1,1,2,019,3,0)"} << before;
    // The range edges: card 8, module 4 and SIM 4 are SIMs of the gateway, one more is not.
    QTest::newRow("SMS event, SIM 4") << "I_ALR114,19,3" << none
                                      << L{"monitor.UpdateSimStatus(ALR|1,1,4,19,3)", "records.smsEvent(114|114,19,3)"}
                                      << before;
    QTest::newRow("SMS event, module 4") << "I_ALR141,19,3" << none
                                         << L{"monitor.UpdateSimStatus(ALR|1,4,1,19,3)", "records.smsEvent(141|141,19,3)"}
                                         << before;
    QTest::newRow("SMS event, card 8 module 4 SIM 4")
        << "I_ALR844,19,3" << none << L{"monitor.UpdateSimStatus(ALR|8,4,4,19,3)", "records.smsEvent(844|844,19,3)"}
        << before;
    // From here to card 9 each row has one digit out of range. The monitor still gets the event;
    // the hand-over to the records is what is left out.
    QTest::newRow("SMS event, SIM 5") << "I_ALR115,19,3" << none << L{"monitor.UpdateSimStatus(ALR|1,1,5,19,3)"}
                                      << before;
    QTest::newRow("SMS event, module 5") << "I_ALR151,19,3" << none << L{"monitor.UpdateSimStatus(ALR|1,5,1,19,3)"}
                                         << before;
    QTest::newRow("SMS event, card 0") << "I_ALR011,19,3" << none << L{"monitor.UpdateSimStatus(ALR|0,1,1,19,3)"}
                                       << before;
    QTest::newRow("SMS event, card 9") << "I_ALR912,19" << none << L{"monitor.UpdateSimStatus(ALR|9,1,2,19)"}
                                       << before;
    // The monitor's exception is contained before the hand-over, so the SMS event is not lost. The
    // failing call is in the list because the recorder notes a call before it throws.
    QTest::newRow("SMS event after a failing monitor")
        << "I_ALR243,19,1" << "monitor.UpdateSimStatus"
        << L{"monitor.UpdateSimStatus(ALR|2,4,3,19,1)", "records.smsEvent(243|243,19,1)"} << before;
    // Digits missing from the key count as 0: 1 gives 1,0,0 and an empty key gives 0,0,0.
    QTest::newRow("short key") << "I_ALR1,26" << none << L{"monitor.UpdateSimStatus(ALR|1,0,0,26)"} << before;
    QTest::newRow("empty") << "I_ALR" << none << L{"monitor.UpdateSimStatus(ALR|0,0,0)"} << before;
    QTest::newRow("key not digits") << "I_ALR1a2,21,1" << none << L{} << before;
}

void TestEventReplies::events()
{
    QFETCH(QString, line);
    QFETCH(QString, throwing);
    QFETCH(QStringList, calls);
    QFETCH(QString, panel);

    ParserRig rig;
    if (!throwing.isEmpty())
        rig.log.throwing.insert(throwing);
    // A known text tells an untouched panel from one written with an empty text, as in the short
    // firmware row.
    rig.core.ucProgress.setPanelText(QStringLiteral("before"), QStringLiteral("connect"));
    const GatewayRecord before = GatewayData;

    QCOMPARE(rig.feed(line), calls);
    QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")), panel);
    QVERIFY(GatewayData == before);
    // value(0) is an empty string for an empty list, so rows without calls skip this block. The
    // monitor's record has seven elements even for an empty event; the expected texts look shorter
    // because empty elements at the end are not printed.
    if (calls.value(0).startsWith(u"monitor.")) {
        QCOMPARE(rig.monitor.lastRecordSize, 7);
        QVERIFY(rig.monitor.loads > 0);
    }
}

void TestEventReplies::liveUpdate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<QString>("allocMode");
    QTest::addColumn<QString>("throwing");
    QTest::addColumn<QStringList>("calls");

    using L = QStringList;
    const QString none;

    // The clock (no connection installed: the monitor's labels only, day first).
    QTest::newRow("CLK") << "CLK" << L{"05", "02", "07", "3", "09", "30"} << none << none
                         << L{"monitor.clock(09:30:00 05/02/07)", "main.dtpDate(2007-02-05)"};
    // The monitor gets the parts as they came, the picker a real date: 5, 2, 07 shows as 5/2/07
    // and sets 2007-02-05. The record has no seconds, so the label shows 00.
    QTest::newRow("CLK day without zero") << "CLK" << L{"5", "2", "07", "1", "9", "3"} << none << none
                                          << L{"monitor.clock(9:3:00 5/2/07)", "main.dtpDate(2007-02-05)"};
    // The monitor's label is set before the date is examined, so a day that cannot be a date still
    // appears there and just the picker's call is missing.
    QTest::newRow("CLK day 0") << "CLK" << L{"0", "02", "07", "3", "09", "30"} << none << none
                               << L{"monitor.clock(09:30:00 0/02/07)"};
    QTest::newRow("CLK month 0") << "CLK" << L{"05", "00", "07", "3", "09", "30"} << none << none
                                 << L{"monitor.clock(09:30:00 05/00/07)"};
    QTest::newRow("CLK date the picker refuses") << "CLK" << L{"31", "02", "07", "3", "09", "30"} << none << none
                                                 << L{"monitor.clock(09:30:00 31/02/07)"};
    QTest::newRow("CLK one-digit year the picker refuses") << "CLK" << L{"05", "02", "7", "3", "09", "30"} << none << none
                                                          << L{"monitor.clock(09:30:00 05/02/7)"};
    QTest::newRow("CLK three-digit year the picker refuses") << "CLK" << L{"05", "02", "123", "3", "09", "30"} << none
                                                            << none << L{"monitor.clock(09:30:00 05/02/123)"};
    QTest::newRow("CLK no year") << "CLK" << L{"05", "02", "", "3", "09", "30"} << none << none
                                 << L{"monitor.clock(09:30:00 05/02/)"};
    // The fourth element has no influence: 9 or an empty one gives the same calls as 3.
    QTest::newRow("CLK weekday out of range") << "CLK" << L{"05", "02", "07", "9", "09", "30"} << none << none
                                              << L{"monitor.clock(09:30:00 05/02/07)", "main.dtpDate(2007-02-05)"};
    QTest::newRow("CLK no weekday") << "CLK" << L{"05", "02", "07", "", "09", "30"} << none << none
                                    << L{"monitor.clock(09:30:00 05/02/07)", "main.dtpDate(2007-02-05)"};
    QTest::newRow("CLK failing picker") << "CLK" << L{"05", "02", "07", "3", "09", "30"} << none << "main.dtpDate"
                                        << L{"monitor.clock(09:30:00 05/02/07)", "main.dtpDate(2007-02-05)"};

    // The routing page's rows, then the monitor.
    QTest::newRow("BCH") << "BCH" << L{"1", "0", "555"} << none << none
                         << L{"main.setTslChannel(0,0,555)", "monitor.UpdateSimStatus(BCH|1,0,555)"};
    // Channels count from 1 and the page's rows from 0, so 30 is row 29. The page gets the state 3
    // as 1, the monitor gets it unchanged.
    QTest::newRow("BCH 30 enabled") << "BCH" << L{"30", "3", "9"} << none << none
                                    << L{"main.setTslChannel(29,1,9)", "monitor.UpdateSimStatus(BCH|30,3,9)"};
    QTest::newRow("BCH 31 has no row") << "BCH" << L{"31", "1", "9"} << none << none << L{};
    // The page comes first, and its failure ends the routine before the monitor's turn.
    QTest::newRow("BCH failing row") << "BCH" << L{"2", "1", "9"} << none << "main.setTslChannel"
                                     << L{"main.setTslChannel(1,1,9)"};
    // Key 23 is card 2, module 3, which gives port (2 - 1) * 4 + 3 = 7, counted from 1 unlike the
    // channel rows. The last element 007 becomes the number 7 for the page but stays text for the
    // monitor.
    QTest::newRow("PRT reserved 1") << "PRT" << L{"23", "3", "31", "007"} << none << none
                                    << L{"main.setTslPort(7,1,31,RESERVED1,7)", "monitor.UpdateSimStatus(PRT|23,3,31,007)"};
    // State 2 reaches the page as 0, while 1 and 3 give 1, so a port's state is not read like a
    // channel's, where 3 and 1 stand against 0.
    QTest::newRow("PRT reserved 2") << "PRT" << L{"11", "2", "32", "1"} << none << none
                                    << L{"main.setTslPort(1,0,32,RESERVED2,1)", "monitor.UpdateSimStatus(PRT|11,2,32,1)"};
    QTest::newRow("PRT B-channel") << "PRT" << L{"84", "1", "5", ""} << none << none
                                   << L{"main.setTslPort(32,1,5,B-ch #5,0)", "monitor.UpdateSimStatus(PRT|84,1,5)"};
    QTest::newRow("PRT card 9") << "PRT" << L{"91", "1", "5", "1"} << none << none << L{};
    QTest::newRow("PRT module 5") << "PRT" << L{"15", "1", "5", "1"} << none << none << L{};
    QTest::newRow("PRT failing row skips the monitor") << "PRT" << L{"23", "1", "5", "1"} << none << "main.setTslPort"
                                                       << L{"main.setTslPort(7,1,5,B-ch #5,1)"};

    // Straight to the monitor.
    QTest::newRow("ALR") << "ALR" << L{"1", "1", "2", "21", "1", "", ""} << none << none
                         << L{"monitor.UpdateSimStatus(ALR|1,1,2,21,1)"};
    QTest::newRow("SYS") << "SYS" << L{"3.1", "2", "2", "0"} << none << none
                         << L{"monitor.UpdateSimStatus(SYS|3.1,2,2,0)"};
    QTest::newRow("CLM") << "CLM" << L{"23", "425", "1"} << none << none << L{"monitor.showCells(CLM|23,425,1)"};
    QTest::newRow("CLN") << "CLN" << L{"23", "425", "1"} << none << none << L{"monitor.showCells(CLN|23,425,1)"};
    QTest::newRow("failing monitor") << "SYS" << L{"3.1"} << none << "monitor.UpdateSimStatus"
                                     << L{"monitor.UpdateSimStatus(SYS|3.1)"};

    // The allocation mode: the routing page by GatewayData.AllocMode, the monitor's text by element 0.
    QTest::newRow("SEL 6") << "SEL" << L{"6", "3"} << "6" << none
                           << L{"main.setTslAllocation(1,0,2)",
                                "monitor.lblSYS_Status(By Prefixes Random allocation of B-channels and Ports)"};
    // Modes 5 and 6 set the first argument and pass the mode less 4, so 5 gives 1. Modes 0 to 2
    // set the second argument and pass the mode itself.
    QTest::newRow("SEL 5") << "SEL" << L{"5"} << "5" << none
                           << L{"main.setTslAllocation(1,0,1)",
                                "monitor.lblSYS_Status(By Prefixes Cyclic allocation of B-channels and Ports)"};
    QTest::newRow("SEL 0") << "SEL" << L{"0"} << "0" << none
                           << L{"main.setTslAllocation(0,1,0)",
                                "monitor.lblSYS_Status(Static allocation of B-channels and Ports)"};
    QTest::newRow("SEL 1") << "SEL" << L{"1"} << "1" << none
                           << L{"main.setTslAllocation(0,1,1)",
                                "monitor.lblSYS_Status(Cyclic allocation of B-channels and Ports)"};
    QTest::newRow("SEL 2") << "SEL" << L{"2"} << "2" << none
                           << L{"main.setTslAllocation(0,1,2)",
                                "monitor.lblSYS_Status(Random allocation of B-channels and Ports)"};
    // The two sides read the mode differently: the page takes AllocMode as a number and rounds 1.5
    // to 2, while the monitor's text needs an exact match and finds none.
    QTest::newRow("SEL 1.5 rounds, no text") << "SEL" << L{"1.5"} << "1.5" << none << L{"main.setTslAllocation(0,1,2)"};
    QTest::newRow("SEL 3 leaves both") << "SEL" << L{"3"} << "3" << none << L{};

    QTest::newRow("other kind") << "XYZ" << L{"1", "2"} << none << none << L{};
}

void TestEventReplies::liveUpdate()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, record);
    QFETCH(QString, allocMode);
    QFETCH(QString, throwing);
    QFETCH(QStringList, calls);

    ParserRig rig;
    if (!throwing.isEmpty())
        rig.log.throwing.insert(throwing);
    GatewayData.AllocMode = allocMode;
    // Copied after AllocMode is set; the other way round the comparison below would fail for rows
    // that change the mode.
    const GatewayRecord before = GatewayData;
    const Flag sts = StsOK, write = WriteOK, clock = ClockReceived;

    // The routine the parser installed; it returns normally whatever fails inside.
    rig.log.calls.clear();
    // Ends the row here if no routine is installed, before the next line calls it.
    QVERIFY(rig.core.objSpool.parser().realTimeUpdate);
    rig.core.objSpool.parser().realTimeUpdate(kind, record);

    // Reaching this line already shows that a failure stayed inside the routine. The gateway
    // record and the three flags must be as they were, because setting them is left to the reply
    // handlers.
    QCOMPARE(rig.log.calls, calls);
    QVERIFY(GatewayData == before);
    QCOMPARE(StsOK, sts);
    QCOMPARE(WriteOK, write);
    QCOMPARE(ClockReceived, clock);
}

void TestEventReplies::clockThroughTheConnection()
{
    ParserRig rig;
    ScriptedDialog dialog;
    // Locals are destroyed in reverse order, so the connection goes before the dialog and the rig
    // it was built on.
    Connection conn(rig.core, dialog);
    CdrDateFormat = QStringLiteral("0");

    // The connection keeps the live update the parser installed: a routing record still reaches
    // the routing page.
    rig.core.objSpool.parser().realTimeUpdate(QStringLiteral("BCH"), {"1", "1", "7"});
    QCOMPARE(rig.log.calls.value(0), QStringLiteral("main.setTslChannel(0,1,7)"));

    // The views are updated before the acknowledgement. feed() returns this line's calls alone,
    // without the routing call above.
    QCOMPARE(rig.feed(QStringLiteral("A_CLK05,02,07,3,09,30")),
             (QStringList{"monitor.clock(09:30:00 05/02/07)", "main.dtpDate(2007-02-05)", "ack(1)"}));
    // Format 0 puts the year first in the connection's date, while monitorDate() stays day first.
    QVERIFY(conn.clock() == (ClockLabels{"09", "30", "00", "07/02/05"}));
    QCOMPARE(conn.monitorDate(), QStringLiteral("05/02/07"));

    CdrDateFormat = QStringLiteral("1");
    rig.feed(QStringLiteral("A_CLK5,2,07,3,9,3"));
    QVERIFY(conn.clock() == (ClockLabels{"9", "3", "00", "5/2/07"}));
}

void TestEventReplies::failingLiveUpdateKeepsTheAcknowledgement()
{
    ParserRig rig;
    rig.log.throwing.insert(QStringLiteral("monitor.clock"));
    // The monitor's failure ends the routine, so the date picker is not reached, yet the line is
    // acknowledged with 1.
    QCOMPARE(rig.feed(QStringLiteral("A_CLK05,02,07,3,09,30")),
             (QStringList{"monitor.clock(09:30:00 05/02/07)", "ack(1)"}));
    QCOMPARE(GatewayData.SysTime.Day, QStringLiteral("05"));
    QCOMPARE(int(ClockReceived), -1);

    // A live update that throws out of its own routine does not stop the handler either.
    rig.core.objSpool.parser().realTimeUpdate = [](const QString &, const QStringList &) {
        throw std::runtime_error("broken");
    };
    // The replacement records no call, so the acknowledgement stands alone. Day 06 differs from
    // the first line's 05, which proves that this line was stored too.
    QCOMPARE(rig.feed(QStringLiteral("A_CLK06,02,07,3,09,30")), QStringList{"ack(1)"});
    QCOMPARE(GatewayData.SysTime.Day, QStringLiteral("06"));
}

// Runs on a QCoreApplication, so no display is needed, and nothing here may create a widget.
QTEST_GUILESS_MAIN(TestEventReplies)
#include "tst_eventreplies.moc"
