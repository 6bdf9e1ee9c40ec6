// Sending from the SMS window: the character counter, the "C_SMS" lines of each PDU (one "392"
// line, or a "216" and a "232" half sharing one sequence number), the destinations of a send
// (the phone box and the numbers file), the write it starts and the gateway's answers to it, the
// log row, the refusals (another write running, a number the encoder refuses, an unreadable file)
// and the sequence number wrapping at the top of its range.
#include "link/cmdqueue.h"
#include "link/queues.h"
#include "model/settingsfile.h"
#include "model/smspdu.h"
#include "records/smscommands.h"
#include "records/smswindow.h"
#include "support/smsrig.h"
#include "support/specialfiles.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// The octets after the service-centre information, worked out from the PDU text alone.
int tpduOctets(const QString &pdu)
{
    const int x = pdu.left(2).toInt(nullptr, 16);
    return (int(pdu.size()) - 2 * x - 2) / 2;
}

// The PDUs the encoder makes for the window's send (reference: the first PDU's sequence number).
QStringList pdusOf(const QString &text, const QString &destination, int format, int seq, const QString &smsc = {})
{
    sms::SubmitRequest r;
    r.smsc = smsc;
    r.destination = destination;
    r.dataCoding = sms::codingOfFormat(format);
    r.text = text;
    r.concatReference = seq;
    QStringList out;
    for (const sms::SubmitPdu &p : sms::encodeSubmit(r).pdus)
        out << p.hex;
    return out;
}

// The lines of one PDU with its sequence number.
QStringList linesOf(const QString &pdu, int seq, const QString &key = QStringLiteral("23"))
{
    const QString prefix = QStringLiteral("C_SMS%1,%2,").arg(key).arg(seq);
    const QString length = QString::number(tpduOctets(pdu));
    if (pdu.size() <= 160)
        return {prefix + QStringLiteral("392,,") + length + QStringLiteral(",,,,,,") + pdu};
    return {prefix + QStringLiteral("216,,,,,,,,") + pdu.left(160),
            prefix + QStringLiteral("232,,") + length + QStringLiteral(",,,,,,") + pdu.mid(160)};
}

QStringList keys()
{
    QStringList out;
    for (const CmdQueueItem &i : WriteCmds.Items)
        out << i.Key;
    return out;
}

} // namespace

class TestSmsSend : public QObject {
    Q_OBJECT

private slots:
    void counter_data();
    void counter();
    void pduLines_data();
    void pduLines();
    void destinations();
    void serviceCentreFromTheSetting();
    void writeAnsweredItemByItem();
    void refusedWhileAnotherWriteRuns();
    void refusedNumbersAndFiles();
    void sequenceNumberWraps();
};

void TestSmsSend::counter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("caption");
    QTest::newRow("empty") << "" << 0 << "CharCount:0/160  Split into 1 PDUs";
    QTest::newRow("160, 7-bit") << QString(160, u'a') << 0 << "CharCount:160/160  Split into 1 PDUs";
    QTest::newRow("161, 7-bit") << QString(161, u'a') << 0 << "CharCount:161/152  Split into 2 PDUs";
    QTest::newRow("161, 8-bit data") << QString(161, u'a') << 1 << "CharCount:161/152  Split into 2 PDUs";
    QTest::newRow("304") << QString(304, u'a') << 0 << "CharCount:304/152  Split into 2 PDUs";
    QTest::newRow("305") << QString(305, u'a') << 0 << "CharCount:305/152  Split into 3 PDUs";
    QTest::newRow("160 with a euro sign") << QString(159, u'a') + QStringLiteral("\u20AC") << 0
                                          << "CharCount:161/152  Split into 2 PDUs";
    QTest::newRow("70, UCS2") << QString(70, u'a') << 2 << "CharCount:70/70  Split into 1 PDUs";
    QTest::newRow("71, UCS2") << QString(71, u'a') << 2 << "CharCount:71/66  Split into 2 PDUs";
    QTest::newRow("133, UCS2") << QString(133, u'a') << 2 << "CharCount:133/66  Split into 3 PDUs";
}

void TestSmsSend::counter()
{
    QFETCH(QString, text);
    QFETCH(int, format);
    QFETCH(QString, caption);
    SmsRig rig;
    SmsWindow w(rig.sms(), 7);
    QCOMPARE(w.counter(), QStringLiteral("CharCount:0/160  Split into 1 PDUs")); // the format chosen on load
    w.setMessage(text);
    w.setFormat(format);
    QCOMPARE(w.counter(), caption);
    // Changing the format recounts at once.
    const int other = format == 2 ? 0 : 2;
    w.setFormat(other);
    QCOMPARE(w.counter(), sms::counterText(text, other));
}

void TestSmsSend::pduLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("pdus");
    QTest::addColumn<int>("lines");
    // To "5550100" through the module's own centre, 76 septets make a PDU of exactly 160
    // characters (one line) and 77 one of 162 (two halves).
    QTest::newRow("PDU of 160 characters") << QString(76, u'x') << 0 << 1 << 1;
    QTest::newRow("PDU of 162 characters") << QString(77, u'x') << 0 << 1 << 2;
    QTest::newRow("160 characters") << QString(160, u'x') << 0 << 1 << 2;
    // The second part is short: one line.
    QTest::newRow("161 characters") << QString(161, u'x') << 0 << 2 << 3;
    QTest::newRow("71 UCS2 characters") << QString(71, u'x') << 2 << 2 << 3;
}

void TestSmsSend::pduLines()
{
    QFETCH(QString, text);
    QFETCH(int, format);
    QFETCH(int, pdus);
    QFETCH(int, lines);
    SmsRig rig;
    SmsSeq = 5;
    const QString to = QStringLiteral("5550100");
    const QStringList expectedPdus = pdusOf(text, to, format, 5);
    QCOMPARE(expectedPdus.size(), pdus);
    if (QTest::currentDataTag() == QLatin1String("PDU of 160 characters"))
        QCOMPARE(expectedPdus[0].size(), 160);

    QVector<QueueEntry> items;
    QCOMPARE(BuildSmsCommands(7, to, text, format, QString(), items), sms::SmsError::None);
    QStringList expected;
    for (int i = 0; i < pdus; ++i)
        expected << linesOf(expectedPdus[i], 5 + i);
    QStringList got;
    for (const QueueEntry &e : items) {
        got << e.key;
        QCOMPARE(e.caption, QStringLiteral("SMS Message to: 5550100"));
        // Only a first half waits for the gateway's "OK#".
        QCOMPARE(e.respons, e.key.contains(u",216,") ? QStringLiteral("SMS1") : QString());
    }
    QCOMPARE(got, expected);
    QCOMPARE(got.size(), lines);
    QCOMPARE(SmsSeq, 5 + pdus);
}

void TestSmsSend::destinations()
{
    SmsRig rig;
    SmsWindow w(rig.sms(), 7);
    w.setMessage(QStringLiteral("Hello"));
    // The phone box as typed, then every line of the file: CR LF, a blank line (an empty
    // destination), a last line without its line end; a leading byte-order mark is no part of the
    // first number.
    QVERIFY(rig.home.write(QStringLiteral("numbers.txt"), "\xEF\xBB\xBF+31641600986\r\n\r\n5550100"));
    w.phone = QStringLiteral(" 555 0199");
    w.bulkPath = rig.home.filePath(QStringLiteral("numbers.txt"));
    w.useBulk = true;
    w.cmdSEND_Click();

    QStringList captions;
    for (const CmdQueueItem &i : WriteCmds.Items)
        captions << i.Caption;
    QCOMPARE(captions, (QStringList{"SMS Message to:  555 0199", "SMS Message to: +31641600986", "SMS Message to: ",
                                    "SMS Message to: 5550100"}));
    QStringList expected;
    int seq = 0;
    for (const QString &to : {QStringLiteral(" 555 0199"), QStringLiteral("+31641600986"), QString(), QStringLiteral("5550100")}) {
        expected << linesOf(pdusOf(QStringLiteral("Hello"), to, 0, seq)[0], seq);
        ++seq;
    }
    QCOMPARE(keys(), expected);
    QCOMPARE(WriteCmds.Expect, QStringLiteral("SMS1"));
    // Item 0 goes out at once, the status bar runs the write with 30 s per item.
    QCOMPARE(rig.sent(), QStringList{expected[0]});
    QVERIFY(rig.core.ucProgress.timer(3).isActive());
    QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("send data : SMS Message to:  555 0199"));
    QCOMPARE(rig.logTexts(), QStringList{"7|0|Sending SMS Message: (CharCount:5/160  Split into 1 PDUs)"});

    // A phone box of blanks and an empty file: nothing is sent, the send is still logged.
    rig.core.ucProgress.EndProgress(3);
    resetQueueState();
    QVERIFY(rig.home.write(QStringLiteral("numbers.txt"), ""));
    w.phone = QStringLiteral("   ");
    w.cmdSEND_Click();
    QCOMPARE(WriteCmds.Count, 0);
    QCOMPARE(rig.sent(), QStringList());
    QCOMPARE(rig.logTexts().size(), 2);
}

void TestSmsSend::serviceCentreFromTheSetting()
{
    SmsRig rig;
    SettingsFile(rig.home.filePath(QStringLiteral("Setting.xml")))
        .save(QStringLiteral("SMS"), QStringLiteral("DefaultSmscNumber"), QStringLiteral("+31624000000"));
    SmsWindow w(rig.sms(), 7);
    w.setMessage(QStringLiteral("Hi"));
    w.phone = QStringLiteral("5550100");
    QVERIFY(w.SendSMS());
    QCOMPARE(keys(), linesOf(pdusOf(QStringLiteral("Hi"), QStringLiteral("5550100"), 0, 0, QStringLiteral("+31624000000"))[0], 0));
    QVERIFY(keys()[0].section(u',', 10).startsWith(u"07911326040000F0"));

    // A number in the box wins.
    rig.core.ucProgress.EndProgress(3);
    w.smsc = QStringLiteral("+4917");
    QVERIFY(w.SendSMS());
    QVERIFY(keys()[0].section(u',', 10).startsWith(u"03919471"));
}

// The gateway answers a split PDU's first half with "OK#", the module the whole PDU with an event
// of code 19; each answer sends the next line at the next tick. The tag of the SMS write ends with it.
void TestSmsSend::writeAnsweredItemByItem()
{
    SmsRig rig;
    SmsWindow w(rig.sms(), 7);
    w.setMessage(QString(100, u'x'));
    w.phone = QStringLiteral("5550100");
    w.cmdSEND_Click();
    const QStringList lines = keys();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(rig.sent(), QStringList{lines[0]});
    ManualTimer &tick = ManualTimer::of(rig.core.ucProgress.timer(3));

    rig.feed(QStringLiteral("OK#"));
    QCOMPARE(rig.results, QStringList{"ack(1)"});
    QVERIFY(tick.fire());
    QCOMPARE(rig.sent(), QStringList{lines[1]});
    // "OK#" acknowledges only the first half.
    rig.feed(QStringLiteral("OK#"));
    QCOMPARE(rig.results.size(), 1);
    rig.feed(QStringLiteral("I_ALR231,19,0,2"));
    QCOMPARE(rig.results, (QStringList{"ack(1)", "ack(1)"}));
    QVERIFY(tick.fire());
    // Complete: the status bar's write has ended without a box.
    QVERIFY(!tick.isActive());
    QCOMPARE(rig.prompt.count(), 0);
    QCOMPARE(WriteErrors, QString());
    QCOMPARE(WriteCmds.Expect, QString());
    QCOMPARE(rig.logTexts().last(), QStringLiteral("7|1|Sending SMS success."));

    // A late report settles nothing now.
    rig.feed(QStringLiteral("I_ALR231,19,0,3,500"));
    QCOMPARE(rig.results.size(), 2);
}

void TestSmsSend::refusedWhileAnotherWriteRuns()
{
    SmsRig rig;
    SmsWindow w(rig.sms(), 7);
    w.setMessage(QStringLiteral("Hello"));
    w.phone = QStringLiteral("5550100");
    startWrite(rig.core, {{QStringLiteral("C_SIM111,1"), QStringLiteral("SIM 1"), QString()},
                          {QStringLiteral("C_SIM112,1"), QStringLiteral("SIM 2"), QString()}});
    rig.sent();
    rig.prompt.answer(Prompt::Ok);
    w.cmdSEND_Click();
    QCOMPARE(rig.prompt.count(), 1);
    QVERIFY(rig.prompt.at(0).text.startsWith(u"Another write to the gateway is still running."));
    QCOMPARE(keys(), (QStringList{"C_SIM111,1", "C_SIM112,1"}));
    QCOMPARE(rig.sent(), QStringList());
    QCOMPARE(rig.logTexts(), QStringList());
    QCOMPARE(SmsSeq, 0);

    // Paused on the status bar, it still runs.
    rig.core.ucProgress.cmdPauseProgress_Click();
    QVERIFY(!rig.core.ucProgress.timer(3).isActive());
    rig.prompt.answer(Prompt::Ok);
    w.cmdSEND_Click();
    QCOMPARE(rig.prompt.count(), 2);
    QCOMPARE(keys().size(), 2);

    // Once it has ended, the send goes.
    rig.core.ucProgress.cmdEndProgress_Click();
    w.cmdSEND_Click();
    QCOMPARE(keys().size(), 1);
    QVERIFY(keys()[0].startsWith(u"C_SMS23,0,392,,"));
}

void TestSmsSend::refusedNumbersAndFiles()
{
    SmsRig rig;
    SmsWindow w(rig.sms(), 7);
    w.setMessage(QStringLiteral("Hello"));

    // A number the encoder refuses: nothing goes, not even the good numbers before it.
    QVERIFY(rig.home.write(QStringLiteral("numbers.txt"), "5550100\n555-ABC\n"));
    w.phone = QStringLiteral("5550199");
    w.bulkPath = rig.home.filePath(QStringLiteral("numbers.txt"));
    w.useBulk = true;
    rig.prompt.answer(Prompt::Ok);
    QVERIFY(!w.SendSMS());
    QVERIFY(rig.prompt.at(0).text.startsWith(u"The message to \"555-ABC\" can't be sent:"));
    QCOMPARE(WriteCmds.Count, 0);
    QCOMPARE(rig.sent(), QStringList());

    // A numbers file that cannot be read.
    w.bulkPath = rig.home.filePath(QStringLiteral("missing.txt"));
    rig.prompt.answer(Prompt::Ok);
    QVERIFY(!w.SendSMS());
    QVERIFY(rig.prompt.at(1).text.startsWith(u"Can't read the numbers file:"));
    QCOMPARE(rig.sent(), QStringList());

    // A FIFO is refused at once (opening it would wait for a writer for ever).
    w.bulkPath = rig.home.filePath(QStringLiteral("numbers.fifo"));
    QVERIFY(makeSpecialFile(SpecialFile::Fifo, w.bulkPath));
    rig.prompt.answer(Prompt::Ok);
    QVERIFY(!w.SendSMS());
    QCOMPARE(rig.prompt.at(2).text, QStringLiteral("Can't read the numbers file:\r\n") + w.bulkPath
                                        + QStringLiteral("\r\nIt is not a regular file.\r\nNothing was sent."));
    QCOMPARE(rig.sent(), QStringList());
}

void TestSmsSend::sequenceNumberWraps()
{
    SmsRig rig;
    SmsSeq = 32767;
    QVector<QueueEntry> items;
    QCOMPARE(BuildSmsCommands(32, QStringLiteral("5550100"), QString(161, u'x'), 0, QString(), items),
             sms::SmsError::None);
    QStringList seqs;
    for (const QueueEntry &e : items)
        seqs << e.key.section(u',', 0, 1);
    QCOMPARE(seqs, (QStringList{"C_SMS84,32767", "C_SMS84,32767", "C_SMS84,0"}));
    QCOMPARE(SmsSeq, 1);

    // The receipt's reads and deletes draw on the same counter.
    SmsSeq = -3;
    QCOMPARE(takeSmsSeq(), 0);
    QCOMPARE(SmsSeq, 1);
}

QTEST_GUILESS_MAIN(TestSmsSend)
#include "tst_smssend.moc"
