// The statistics and status replies: slave versions, SIM call statistics and port status routed to
// the monitor (and its bar hurried when a batch waits), the status-refresh flag, the e-mail mask,
// and the replies that are only accepted.

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "support/manualtimer.h"
#include "support/recordingviews.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

// Table-driven test: replies_data() builds the rows and replies() runs once for each, on a
// ParserRig of its own. A row gives one reply line and the monitor's state before it. The test
// then compares the logged monitor calls, timer 2 of the monitor's bar, the StsOK flag and the
// global GatewayData.
class TestStatsReplies : public QObject {
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
};

void TestStatsReplies::replies_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("allSid");     // the monitor's slave-version batch runs
    QTest::addColumn<bool>("allAsr");     // the monitor's statistics batch runs
    QTest::addColumn<bool>("barRunning"); // the monitor's bar runs its refresh (timer 2)
    // Takes the call's name without its arguments, such as "monitor.updateSTS"; an empty string
    // makes nothing fail.
    QTest::addColumn<QString>("throwing"); // a monitor member that fails
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("hurried");    // timer 2 of the monitor's bar set to 2 ms
    QTest::addColumn<bool>("stsOK");
    QTest::addColumn<QString>("mailFlags"); // "7" before every row

    using L = QStringList;
    const QString none;

    QTest::newRow("A_SID in a batch") << "A_SID11,,,,,,,2.07" << true << false << true << none
                                      << L{"monitor.updateAllSID(11,,,,,,,2.07)"} << true << false << "7";
    // A single field is still passed on and still hurries the bar, so the field count is not a
    // condition here.
    QTest::newRow("A_SID short in a batch") << "A_SID12" << true << false << true << none
                                            << L{"monitor.updateAllSID(12)"} << true << false << "7";
    // Only the statistics flag is on, which must not let a slave version through: no call, and the
    // running bar keeps its interval.
    QTest::newRow("A_SID outside a batch") << "A_SID11,,,,,,,2.07" << false << true << true << none << L{} << false
                                           << false << "7";
    QTest::newRow("A_STR single SIM") << "A_STR11,2,120,10,8,50,ID7,IMSI9" << false << false << true << none
                                      << L{"monitor.updateSTR(11,2,120,10,8,50,ID7,IMSI9)"} << false << false << "7";
    QTest::newRow("A_STR without SIM field") << "A_STR11,120,10,8,50,ID7,IMSI9" << false << false << true << none
                                             << L{"monitor.updateSTR(11,120,10,8,50,ID7,IMSI9)"} << false << false
                                             << "7";
    // The batch flag switches the call from updateSTR to updateAllSTR, but unlike A_SID the
    // running bar is not hurried.
    QTest::newRow("A_STR in a batch") << "A_STR11,2,120" << false << true << true << none
                                      << L{"monitor.updateAllSTR(11,2,120)"} << false << false << "7";
    // Port status needs neither batch flag: a running bar is enough for it to be hurried.
    QTest::newRow("A_STS in a refresh") << "A_STS11,1,40,3,0,0,0,0,0,0" << false << false << true << none
                                        << L{"monitor.updateSTS(11,1,40,3,0,0,0,0,0,0)"} << true << true << "7";
    QTest::newRow("A_STS outside a refresh") << "A_STS11" << false << false << false << none
                                             << L{"monitor.updateSTS(11)"} << false << true << "7";
    // The call is logged although it fails, while StsOK stays false and the bar keeps its pace, so
    // both depend on the monitor call succeeding. feed() must return normally too.
    QTest::newRow("A_STS failing monitor") << "A_STS11,1" << false << false << true << "monitor.updateSTS"
                                           << L{"monitor.updateSTS(11,1)"} << false << false << "7";
    QTest::newRow("A_EML") << "A_EML21" << false << false << true << none << L{} << false << false << "21";
    // A second field makes the reply count for nothing: the mask stays "7" and does not become
    // "21".
    QTest::newRow("A_EML two fields") << "A_EML21,3" << false << false << true << none << L{} << false << false << "7";
    QTest::newRow("C_EML") << "C_EML5" << false << false << true << none << L{} << false << false << "5";
    // An empty payload is a valid mask and replaces "7" with the empty string.
    QTest::newRow("A_EML empty") << "A_EML" << false << false << true << none << L{} << false << false << "";
    // Both batch flags and the bar are on, so a wrongly routed reply would show up as a call or a
    // hurried bar.
    QTest::newRow("A_DAC") << "A_DAC1,2,3" << true << true << true << none << L{} << false << false << "7";
    QTest::newRow("A_DST") << "A_DST" << true << true << true << none << L{} << false << false << "7";
}

void TestStatsReplies::replies()
{
    QFETCH(QString, line);
    QFETCH(bool, allSid);
    QFETCH(bool, allAsr);
    QFETCH(bool, barRunning);
    QFETCH(QString, throwing);
    QFETCH(QStringList, calls);
    QFETCH(bool, hurried);
    QFETCH(bool, stsOK);
    QFETCH(QString, mailFlags);

    ParserRig rig;
    rig.monitor.allSid = allSid;
    rig.monitor.allAsr = allAsr;
    if (!throwing.isEmpty())
        rig.log.throwing.insert(throwing);
    // GatewayData is global and outlives the rig, so the mask is put back before every row;
    // otherwise a row would start with the mask of the one before.
    GatewayData.MailFlags = QStringLiteral("7");
    ManualTimer &refresh = ManualTimer::of(rig.core.monitorBar.timer(2));
    if (barRunning) {
        rig.core.monitorBar.StartProgress(2, 300, 4);
        QVERIFY(refresh.isActive());
        // The interval must start above 2 ms, or a hurried bar could not be told from an untouched
        // one.
        QVERIFY(refresh.interval() > 2);
    }
    const int interval = refresh.interval();
    // The whole record is copied and only the mask changed, so a reply that writes another field
    // of GatewayData fails the row as well.
    GatewayRecord expected = GatewayData;
    expected.MailFlags = mailFlags;

    QCOMPARE(rig.feed(line), calls);
    QCOMPARE(refresh.interval(), hurried ? 2 : interval);
    // Hurrying changes only the interval: it must neither start a stopped timer nor stop a running
    // one.
    QCOMPARE(refresh.isActive(), barRunning);
    QCOMPARE(isSet(StsOK), stsOK);
    QVERIFY(GatewayData == expected);
    if (!calls.isEmpty())
        QVERIFY(rig.monitor.loads > 0);
}

QTEST_GUILESS_MAIN(TestStatsReplies)
#include "tst_statsreplies.moc"
