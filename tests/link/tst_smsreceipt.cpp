// Messages that arrive in the modules: the "A_SMS" frame and the code-19 events in the parser, then
// the whole receipt on the call records' side (announcement, read, decode, store, log, delete),
// with its edges: storage names in any letter case, replies in two lines, long messages in parts,
// a second announcement while a read is pending, a PDU that does not decode, a store that fails,
// a read left unanswered, the module's status for an open window, and the range edges.
//
// PDUs from published examples: [PYMSG] python-messaging's test suite (test_decoding_7bit_pdu,
// test_decoding_number_alphanumeric, test_decode_weird_multipart_german_pdu).
#include "link/cmdqueue.h"
#include "records/smsreceipt.h"
#include "records/smsstore.h"
#include "records/smswindow.h"
#include "support/recordingviews.h"
#include "support/samplepdus.h"
#include "support/sidedatabase.h"
#include "support/smsrig.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// [PYMSG] test_decoding_7bit_pdu: "How are you?" from +31641600986, 2002-08-26 19:37:41.
const QString kHowAreYou = QStringLiteral("07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07");
const QString kHowAreYouRow = QStringLiteral("2002-08-26 19:37:41|+31641600986|How are you?");

// The texts of kFonic and of kGermanPart1 and kGermanPart2 joined.
const QString kFonicText = QStringLiteral(
    "Lieber FONIC Kunde, die Tarifoption Internet-Tagesflatrate wurde aktiviert. "
    "Internet-Nutzung wird jetzt pro Nutzungstag abgerechnet. Ihr FONIC Team");

const QString kGermanText = QStringLiteral(
    "Lieber Vodafone-Kunde, mit Ihrer nationalen Tarifoption zahlen Sie in diesem Netz 3,45 \u20AC pro "
    "MB plus 59 Ct pro Session. Wenn Sie diese Info nicht mehr erhalten m\u00F6chten, w\u00E4hlen Sie "
    "kostenlos +4917212220. Viel Spa\u00DF im Ausland.");

const QString kReceived = QStringLiteral("SMS Message was received");
const QString kPick = QStringLiteral("Pick the SMS from the module.");
const QString kClear = QStringLiteral("Clear the SMS from the module memory.");

QString reply(const QString &key, int flags, const QString &pdu)
{
    return QStringLiteral("A_SMS%1,0,%2,,,%3").arg(key).arg(flags).arg(pdu);
}

// The module's answer to a read: the PDU in one line, or (longer than a line's payload takes) its
// first 200 characters in a line with flags 0x50 and the rest in one with 0x60.
void answer(SmsRig &rig, const QString &key, const QString &pdu)
{
    if (pdu.size() <= 200) {
        rig.feed(reply(key, 0, pdu));
        return;
    }
    rig.feed(reply(key, 0x50, pdu.left(200)));
    rig.feed(reply(key, 0x60, pdu.mid(200)));
}

} // namespace

class TestSmsReceipt : public QObject {
    Q_OBJECT

private slots:
    // --- the parser's frame ------------------------------------------------------------------------
    void replyFrame_data();
    void replyFrame();
    void sendResults_data();
    void sendResults();

    // --- the receipt ---------------------------------------------------------------------------------
    void readStoreDelete_data();
    void readStoreDelete();
    void rangeEdges_data();
    void rangeEdges();
    void eventsThatReadNothing_data();
    void eventsThatReadNothing();
    void replyInTwoLines();
    void secondAnnouncementWaitsItsTurn();
    void longMessageInParts_data();
    void longMessageInParts();
    void undecodableLeftInTheModule();
    void failedStoreDeletesNothing();
    void unansweredReadRetriedThenGivenUp();
    void statusReplyForAnOpenWindowOnly();
};

void TestSmsReceipt::replyFrame_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("calls");
    using L = QStringList;
    QTest::newRow("message") << "A_SMS23,5,0,,,07AB" << L{"records.smsReply(23|0|23,5,0,,,07AB)"};
    QTest::newRow("card 8 module 4") << "A_SMS84,1,96" << L{"records.smsReply(84|96|84,1,96)"};
    QTest::newRow("flags half to even") << "A_SMS11,1,112.5" << L{"records.smsReply(11|112|11,1,112.5)"};
    QTest::newRow("no flags") << "A_SMS11" << L{"records.smsReply(11|0|11)"};
    QTest::newRow("card 9") << "A_SMS94,1,0" << L{};
    QTest::newRow("card 0") << "A_SMS04,1,0" << L{};
    QTest::newRow("module 5") << "A_SMS15,1,0" << L{};
    QTest::newRow("one digit") << "A_SMS1,1,0" << L{};
    QTest::newRow("three digits") << "A_SMS231,1,0" << L{};
    QTest::newRow("not digits") << "A_SMS2a,1,0" << L{};
    QTest::newRow("flags past 32 bits") << "A_SMS11,1,1E20" << L{};
    // A message's PDU is read whole from the line; every other reply keeps to the payload's 255
    // characters.
    const QString pdu = QString(300, u'A');
    QTest::newRow("message past the payload") << "A_SMS23,5,0,,," + pdu << L{"records.smsReply(23|0|23,5,0,,," + pdu + ")"};
    QTest::newRow("message past the line's bound")
        << "A_SMS23,5,0,,," + QString(1100, u'A') << L{"records.smsReply(23|0|23,5,0,,," + QString(1024 - 9, u'A') + ")"};
    QTest::newRow("status past the payload")
        << "A_SMS23,5,112,+3162," + pdu << L{"records.smsReply(23|112|23,5,112,+3162," + pdu.left(255 - 15) + ")"};
}

void TestSmsReceipt::replyFrame()
{
    QFETCH(QString, line);
    QFETCH(QStringList, calls);
    ParserRig rig;
    QCOMPARE(rig.feed(line), calls);
    // A fed-back line is never the module's answer.
    QCOMPARE(rig.feedBack(line), QStringList());
}

void TestSmsReceipt::sendResults_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expect");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("respons");
    using L = QStringList;
    const QString sms = QStringLiteral("SMS1");
    QTest::newRow("success") << "I_ALR231,19,0,2" << sms << L{"records.smsEvent(231|231,19,0,2)", "ack(1)"} << "";
    QTest::newRow("success, 2.0") << "I_ALR231,19,0,2.0" << sms << L{"records.smsEvent(231|231,19,0,2.0)", "ack(1)"} << "";
    QTest::newRow("failure") << "I_ALR232,19,0,3,+CMS ERROR: 500" << sms
                             << L{"records.smsEvent(232|232,19,0,3,+CMS ERROR: 500)", "ack(0)"} << "+CMS ERROR: 500";
    // Outside an SMS write a late report settles nothing.
    QTest::newRow("success, other write") << "I_ALR231,19,0,2" << "" << L{"records.smsEvent(231|231,19,0,2)"} << "";
    QTest::newRow("failure, other write") << "I_ALR231,19,0,3,500" << "OK" << L{"records.smsEvent(231|231,19,0,3,500)"}
                                          << "";
    QTest::newRow("announcement") << "I_ALR231,19,0,\"SM\",4" << sms
                                  << L{"records.smsEvent(231|231,19,0,\"SM\",4)"} << "";
}

void TestSmsReceipt::sendResults()
{
    QFETCH(QString, line);
    QFETCH(QString, expect);
    QFETCH(QStringList, calls);
    QFETCH(QString, respons);
    ParserRig rig;
    WriteCmds.append(QStringLiteral("C_SMS23,1,392,,20,,,,,,00"), QStringLiteral("SMS Message to: 5550100"));
    WriteCmds.Expect = expect;
    // The monitor has the event first.
    QStringList got = rig.feed(line);
    QVERIFY(got.value(0).startsWith(u"monitor.UpdateSimStatus"));
    got.removeFirst();
    QCOMPARE(got, calls);
    QCOMPARE(WriteCmds.Items[0].Respons, respons);
}

void TestSmsReceipt::readStoreDelete_data()
{
    QTest::addColumn<QString>("storage");
    QTest::addColumn<int>("readCode");
    QTest::addColumn<int>("deleteCode");
    QTest::newRow("SM") << "\"SM\"" << 137 << 17;
    QTest::newRow("sm, lower case") << "\"sm\"" << 137 << 17;
    QTest::newRow("ME") << "\"ME\"" << 136 << 16;
    QTest::newRow("Sr") << "\"Sr\"" << 139 << 19;
}

// The example of the receipt: key 231 (card 2, module 3, SIM 1) is port 7.
void TestSmsReceipt::readStoreDelete()
{
    QFETCH(QString, storage);
    QFETCH(int, readCode);
    QFETCH(int, deleteCode);
    SmsRig rig;
    SmsSeq = 5;

    rig.feed(QStringLiteral("I_ALR231,19,0,%1,04").arg(storage));
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_SMS23,5,%1,4").arg(readCode)});
    QCOMPARE(SmsSeq, 6);
    const SmsPart &slot = rig.sms().receipt().slot(7);
    QCOMPARE(slot.sim, QStringLiteral("1"));
    QCOMPARE(slot.port, QStringLiteral("7"));
    QCOMPARE(slot.memoryCode, QString::number(readCode - 136));
    QCOMPARE(slot.index, QStringLiteral("4"));
    QCOMPARE(slot.sequence, QStringLiteral("5"));
    QCOMPARE(rig.logTexts(), QStringList{QStringLiteral("7|1|") + kReceived});

    // The delete takes the sequence number current when it goes, not the read's.
    SmsSeq = 9;
    rig.log.calls.clear();
    rig.feed(reply(QStringLiteral("23"), 0, kHowAreYou));
    QCOMPARE(rig.smsTexts(), QStringList{QStringLiteral("7|1|") + kHowAreYouRow});
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_SMS23,9,%1,4,").arg(deleteCode)});
    QCOMPARE(SmsSeq, 10);
    QCOMPARE(rig.logTexts(), (QStringList{QStringLiteral("7|1|") + kReceived, QStringLiteral("7|0|") + kPick,
                                          QStringLiteral("7|0|") + kClear}));
    QCOMPARE(rig.log.of(QStringLiteral("monitor.haveSMS")), QStringList{QStringLiteral("monitor.haveSMS(1,7)")});
    // The five stored fields are emptied; the rest stays.
    QVERIFY(slot.port.isEmpty() && slot.sim.isEmpty() && slot.recvTime.isEmpty() && slot.sender.isEmpty()
            && slot.text.isEmpty());
    QCOMPARE(slot.index, QStringLiteral("4"));
    QVERIFY(!rig.sms().receipt().reading(7));
    QVERIFY(!rig.sms().receipt().readTimer(7).isActive());
}

void TestSmsReceipt::rangeEdges_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("sim");
    QTest::newRow("SIM 4") << "114" << "1" << "4";
    QTest::newRow("module 4") << "141" << "4" << "1";
    QTest::newRow("card 8, module 4, SIM 4") << "844" << "32" << "4";
}

void TestSmsReceipt::rangeEdges()
{
    QFETCH(QString, key);
    QFETCH(QString, port);
    QFETCH(QString, sim);
    SmsRig rig;
    rig.feed(QStringLiteral("I_ALR%1,19,0,\"SM\",12").arg(key));
    const QString portKey = key.left(2);
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_SMS%1,0,137,12").arg(portKey)});
    rig.feed(reply(portKey, 0, kHowAreYou));
    QCOMPARE(rig.smsTexts(), QStringList{port + u'|' + sim + u'|' + kHowAreYouRow});
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_SMS%1,1,17,12,").arg(portKey)});
}

void TestSmsReceipt::eventsThatReadNothing_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("logs");
    using L = QStringList;
    QTest::newRow("value 1 not 0") << "I_ALR231,19,1,\"SM\",4" << L{};
    QTest::newRow("value 2 is 1") << "I_ALR231,19,0,1,4" << L{};
    QTest::newRow("storage not known") << "I_ALR231,19,0,\"XX\",4" << L{};
    QTest::newRow("storage without quotes") << "I_ALR231,19,0,SM,4" << L{};
    QTest::newRow("send success") << "I_ALR233,19,0,2" << L{"7|3|Sending SMS success."};
    QTest::newRow("send failure") << "I_ALR234,19,0,3,500" << L{"7|4|SMS ERROR:500"};
}

void TestSmsReceipt::eventsThatReadNothing()
{
    QFETCH(QString, line);
    QFETCH(QStringList, logs);
    SmsRig rig;
    rig.feed(line);
    QCOMPARE(rig.sent(), QStringList());
    QCOMPARE(rig.logTexts(), logs);
    QCOMPARE(SmsSeq, 0);
    QVERIFY(!rig.sms().receipt().reading(7));
}

void TestSmsReceipt::replyInTwoLines()
{
    SmsRig rig;
    rig.feed(QStringLiteral("I_ALR231,19,0,\"SM\",1"));
    rig.sent();
    // 0x50: the first line is kept; 0x60: the last one completes the PDU.
    rig.feed(reply(QStringLiteral("23"), 0x50, kFonic.left(160)));
    QCOMPARE(rig.smsTexts(), QStringList());
    QCOMPARE(rig.sent(), QStringList());
    rig.feed(reply(QStringLiteral("23"), 0x60, kFonic.mid(160)));
    QCOMPARE(rig.smsTexts(), QStringList{QStringLiteral("7|1|2009-06-29 10:37:10|FONIC|") + kFonicText});
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_SMS23,1,17,1,")});
    QCOMPARE(rig.sms().receipt().slot(7).pdu, kFonic);
}

void TestSmsReceipt::secondAnnouncementWaitsItsTurn()
{
    SmsRig rig;
    rig.feed(QStringLiteral("I_ALR231,19,0,\"SM\",1"));
    rig.feed(QStringLiteral("I_ALR232,19,0,\"ME\",2"));
    // The module repeating an announcement changes nothing.
    rig.feed(QStringLiteral("I_ALR232,19,0,\"ME\",2"));
    rig.feed(QStringLiteral("I_ALR231,19,0,\"SM\",1"));
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_SMS23,0,137,1")});
    QCOMPARE(rig.sms().receipt().queued(7), 1);
    QCOMPARE(rig.logTexts(), (QStringList{QStringLiteral("7|1|") + kReceived, QStringLiteral("7|2|") + kReceived}));

    // The first reply is stored and deleted with the first announcement's storage and index;
    // then the second message is read.
    rig.feed(reply(QStringLiteral("23"), 0, kHowAreYou));
    QCOMPARE(rig.sent(), (QStringList{QStringLiteral("C_SMS23,1,17,1,"), QStringLiteral("R_SMS23,2,136,2")}));
    answer(rig, QStringLiteral("23"), kFonic);
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_SMS23,3,16,2,")});
    QCOMPARE(rig.smsTexts(), (QStringList{QStringLiteral("7|1|") + kHowAreYouRow,
                                          QStringLiteral("7|2|2009-06-29 10:37:10|FONIC|") + kFonicText}));
    QCOMPARE(rig.sms().receipt().queued(7), 0);
    QVERIFY(!rig.sms().receipt().reading(7));
}

void TestSmsReceipt::longMessageInParts_data()
{
    QTest::addColumn<bool>("lastFirst");
    QTest::newRow("in order") << false;
    QTest::newRow("last part first") << true;
}

// Each part is its own message in the module: each is read, kept and deleted; the list gets one
// message once all parts are there.
void TestSmsReceipt::longMessageInParts()
{
    QFETCH(bool, lastFirst);
    SmsRig rig;
    const QStringList parts = lastFirst ? QStringList{kGermanPart2, kGermanPart1} : QStringList{kGermanPart1, kGermanPart2};

    rig.feed(QStringLiteral("I_ALR231,19,0,\"SM\",1"));
    answer(rig, QStringLiteral("23"), parts[0]);
    QCOMPARE(rig.smsTexts(), QStringList());
    QCOMPARE(rig.sent(), (QStringList{QStringLiteral("R_SMS23,0,137,1"), QStringLiteral("C_SMS23,1,17,1,")}));
    // Kept in the database, so a restart loses nothing.
    const std::vector<PendingSms> waiting = SmsPartStore::pending(rig.db(), QStringLiteral("7")).value();
    QCOMPARE(waiting.size(), std::size_t(1));
    QCOMPARE(waiting[0].message.partsReceived, 1);
    QCOMPARE(waiting[0].message.partsExpected, 2);
    QVERIFY(rig.log.of(QStringLiteral("monitor.haveSMS")).isEmpty());

    // A part that comes twice is kept once.
    rig.feed(QStringLiteral("I_ALR231,19,0,\"SM\",1"));
    answer(rig, QStringLiteral("23"), parts[0]);
    QCOMPARE(SmsPartStore::pending(rig.db(), QStringLiteral("7")).value()[0].message.partsReceived, 1);

    rig.feed(QStringLiteral("I_ALR231,19,0,\"SM\",2"));
    answer(rig, QStringLiteral("23"), parts[1]);
    QCOMPARE(rig.smsTexts(), QStringList{QStringLiteral("7|1|2010-05-26 17:12:17|12220|") + kGermanText});
    QVERIFY(SmsPartStore::pending(rig.db(), QStringLiteral("7")).value().empty());
    QCOMPARE(rig.sent().last(), QStringLiteral("C_SMS23,5,17,2,"));
    QCOMPARE(rig.log.of(QStringLiteral("monitor.haveSMS")), QStringList{QStringLiteral("monitor.haveSMS(1,7)")});
}

// Not a message: nothing is stored or deleted; the message stays in the module, and a late reply
// that does not decode changes nothing either.
void TestSmsReceipt::undecodableLeftInTheModule()
{
    SmsRig rig;
    rig.feed(QStringLiteral("I_ALR242,19,0,\"SM\",3"));
    rig.feed(QStringLiteral("I_ALR242,19,0,\"SM\",4"));
    rig.sent();
    QTest::ignoreMessage(QtWarningMsg, "received SMS of port 8 not decoded (BADHX, 10 characters); it stays in the module");
    rig.feed(reply(QStringLiteral("24"), 0, QStringLiteral("07911326ZZ")));
    QCOMPARE(rig.smsTexts(), QStringList());
    QCOMPARE(rig.logTexts(), (QStringList{QStringLiteral("8|2|") + kReceived, QStringLiteral("8|2|") + kReceived,
                                          QStringLiteral("8|2|The SMS could not be decoded (BADHX); it stays in the module memory.")}));
    QVERIFY(rig.log.of(QStringLiteral("monitor.haveSMS")).isEmpty());
    // The port's next message is read.
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_SMS24,1,137,4")});
    rig.feed(reply(QStringLiteral("24"), 0, kHowAreYou));
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_SMS24,2,17,4,")});

    QTest::ignoreMessage(QtWarningMsg, "received SMS of port 8 not decoded (TRUNC, 74 characters); it stays in the module");
    rig.feed(reply(QStringLiteral("24"), 0, kHowAreYou.chopped(2)));
    QCOMPARE(rig.smsTexts(), QStringList{QStringLiteral("8|2|") + kHowAreYouRow});
    QCOMPARE(rig.sent(), QStringList());
}

void TestSmsReceipt::failedStoreDeletesNothing()
{
    SmsRig rig;
    QVERIFY(rig.db().isOpen());
    const QString raw = QStringLiteral("refusal");
    QVERIFY(runBeside(CDRDbPath, raw,
                      QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SMS "
                                     "BEGIN SELECT RAISE(ABORT, 'refused by the disk'); END")));
    rig.feed(QStringLiteral("I_ALR231,19,0,\"SM\",1"));
    rig.feed(QStringLiteral("I_ALR231,19,0,\"SM\",2"));
    rig.sent();
    rig.feed(reply(QStringLiteral("23"), 0, kHowAreYou));
    // Not stored: not deleted, not marked; the next message is read.
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_SMS23,1,137,2")});
    QVERIFY(rig.log.of(QStringLiteral("monitor.haveSMS")).isEmpty());
    QVERIFY(!rig.logTexts().contains(QStringLiteral("7|0|") + kPick));
    QSqlDatabase::removeDatabase(raw);
}

void TestSmsReceipt::unansweredReadRetriedThenGivenUp()
{
    SmsRig rig;
    rig.feed(QStringLiteral("I_ALR231,19,0,\"SM\",1"));
    rig.feed(QStringLiteral("I_ALR231,19,0,\"SM\",2"));
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_SMS23,0,137,1")});
    ManualTimer &timeout = ManualTimer::of(rig.sms().receipt().readTimer(7));
    QCOMPARE(timeout.interval(), SmsReceipt::kReadTimeoutMs);

    QVERIFY(timeout.fire());
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_SMS23,1,137,1")});
    QVERIFY(timeout.fire());
    // Given up: the message stays in the module; the next one is read.
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_SMS23,2,137,2")});
    QCOMPARE(rig.logTexts().value(2),
             QStringLiteral("7|1|No answer to the SMS read; the message stays in the module memory."));

    // The next one is answered and deleted; a late answer to the first is kept, but deletes nothing.
    rig.feed(reply(QStringLiteral("23"), 0, kHowAreYou));
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_SMS23,3,17,2,")});
    answer(rig, QStringLiteral("23"), kFonic);
    QCOMPARE(rig.sent(), QStringList());
    QCOMPARE(rig.smsTexts().size(), 2);

    // With the link gone, waiting reads are forgotten.
    rig.feed(QStringLiteral("I_ALR231,19,0,\"SM\",5"));
    rig.feed(QStringLiteral("I_ALR231,19,0,\"SM\",6"));
    rig.fakes.client()->closeByPeer();
    QVERIFY(timeout.fire());
    QVERIFY(!rig.sms().receipt().reading(7));
    QCOMPARE(rig.sms().receipt().queued(7), 0);
}

void TestSmsReceipt::statusReplyForAnOpenWindowOnly()
{
    SmsRig rig;
    const QString status = QStringLiteral("A_SMS23,0,%1,+31624000000,356938035643809,204043212345678,,,,,Ready");
    rig.feed(status.arg(0x70));
    QCOMPARE(rig.logTexts(), QStringList());

    SmsWindow other(rig.sms(), 8);
    SmsWindow window(rig.sms(), 7);
    rig.feed(status.arg(0xF0));
    QCOMPARE(window.smsc, QStringLiteral("+31624000000"));
    QCOMPARE(window.imei(), QStringLiteral("356938035643809"));
    QCOMPARE(window.imsi(), QStringLiteral("204043212345678"));
    QCOMPARE(window.statusText(), QStringLiteral("Ready"));
    QCOMPARE(other.imei(), QStringLiteral("- -"));
    QCOMPARE(rig.logTexts(), QStringList{QStringLiteral("7|0|Received IMEI/IMSI from the port.")});
    // A short reply leaves the fields it did not carry empty.
    rig.feed(QStringLiteral("A_SMS23,0,112,+3162"));
    QCOMPARE(window.smsc, QStringLiteral("+3162"));
    QCOMPARE(window.statusText(), QString());
}

QTEST_GUILESS_MAIN(TestSmsReceipt)
#include "tst_smsreceipt.moc"
