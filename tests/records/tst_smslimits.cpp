// What a gateway can make the SMS side keep stays bounded: the announcements waiting behind a
// port's read, the PDU text gathered from a reply's lines and the long messages waiting for their
// other parts (past the cap the oldest goes to the list as far as it came). A part that comes twice
// is kept once; an announcement the receipt cannot act on is logged, not silently dropped.
#include "records/smsreceipt.h"
#include "records/smsstore.h"
#include "support/smsrig.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

QString announce(int index)
{
    return QStringLiteral("I_ALR231,19,0,\"SM\",%1").arg(index);
}

// The first of two parts (or the second) of long message `reference` from "12220".
sms::DecodedPdu part(int reference, int sequence = 1)
{
    sms::DecodedPdu p;
    p.address = QStringLiteral("12220");
    p.text = QStringLiteral("part %1 of %2; ").arg(sequence).arg(reference);
    p.timestamp = QDateTime(QDate(2024, 3, 9), QTime(10, 0, reference % 60), Qt::OffsetFromUTC, 3600);
    p.concat = sms::Concat{reference, 2, sequence, false};
    return p;
}

int waitingParts(CallRecordDb &db)
{
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM SMSPART")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

} // namespace

class TestSmsLimits : public QObject {
    Q_OBJECT

private slots:
    void announcementsWaitingAreCapped()
    {
        SmsRig rig;
        rig.feed(announce(0));
        for (int i = 1; i <= SmsReceipt::kMaxQueued; ++i)
            rig.feed(announce(i));
        QCOMPARE(rig.sms().receipt().queued(7), SmsReceipt::kMaxQueued);
        rig.sent();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("port 7 dropped: too many waiting")));
        rig.feed(announce(999));
        QCOMPARE(rig.sms().receipt().queued(7), SmsReceipt::kMaxQueued);
        QCOMPARE(rig.sent(), QStringList());
        // Only the announcements kept were logged as received.
        QCOMPARE(rig.logTexts().count(QStringLiteral("7|1|SMS Message was received")), SmsReceipt::kMaxQueued + 1);
    }

    void unknownStorageIsLogged()
    {
        SmsRig rig;
        QTest::ignoreMessage(QtWarningMsg, "SMS announcement of port 7 dropped: I_ALR (storage not known)");
        rig.feed(QStringLiteral("I_ALR231,19,0,\"XX\",4"));
        QVERIFY(!rig.sms().receipt().reading(7));
        QCOMPARE(rig.sent(), QStringList());
    }

    void replyPduTextIsCapped()
    {
        SmsRig rig;
        rig.feed(announce(4));
        rig.sent();
        // Straight to the receipt: the link's own field limit is shorter than the cap.
        const auto reply = [](int flags, QChar c) {
            return QStringList{QStringLiteral("23"), QStringLiteral("0"), QString::number(flags), QString(), QString(),
                               QString(3 * SmsReceipt::kMaxPduChars, c)};
        };
        SmsReceipt &receipt = rig.sms().receipt();
        receipt.messageReply(7, 0x50, reply(0x50, u'A'));
        QCOMPARE(receipt.slot(7).pdu.size(), SmsReceipt::kMaxPduChars);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not decoded \\(TOLNG, 1024 characters\\)")));
        receipt.messageReply(7, 0x60, reply(0x60, u'B'));

        QCOMPARE(receipt.slot(7).pdu, QString(SmsReceipt::kMaxPduChars, u'A'));

        // Not a PDU: not stored, and left in the module.
        QVERIFY(rig.db().smsRows().value_or(std::vector<SmsRow>{}).empty());
        QCOMPARE(rig.sent(), QStringList());
        QVERIFY(!receipt.reading(7));
    }

    void partArrivingTwiceIsKeptOnce()
    {
        SmsRig rig;
        CallRecordDb &db = rig.db();
        std::vector<SmsRow> added;
        QVERIFY(SmsPartStore::storePart(db, QStringLiteral("7"), QStringLiteral("1"), part(5), &added));
        QVERIFY(SmsPartStore::storePart(db, QStringLiteral("7"), QStringLiteral("1"), part(5), &added));
        QVERIFY(added.empty());
        QCOMPARE(waitingParts(db), 1);

        QVERIFY(SmsPartStore::storePart(db, QStringLiteral("7"), QStringLiteral("1"), part(5, 2), &added));
        QCOMPARE(added.size(), std::size_t(1));
        QCOMPARE(added[0].MSG, QStringLiteral("part 1 of 5; part 2 of 5; "));
        QCOMPARE(rig.smsTexts(), QStringList{"7|1|2024-03-09 10:00:05|12220|part 1 of 5; part 2 of 5; "});
        QCOMPARE(waitingParts(db), 0);
        QCOMPARE(SmsPartStore::pending(db, QStringLiteral("7")).value().size(), std::size_t(0));
    }

    void waitingMessagesAreCapped()
    {
        SmsRig rig;
        CallRecordDb &db = rig.db();
        std::vector<SmsRow> added;
        for (int r = 0; r < SmsPartStore::kMaxPending; ++r)
            QVERIFY(SmsPartStore::storePart(db, QStringLiteral("7"), QStringLiteral("1"), part(r), &added));
        QVERIFY(added.empty());

        // One more: the oldest goes to the list with the part it has.
        QVERIFY(SmsPartStore::storePart(db, QStringLiteral("8"), QStringLiteral("2"), part(100), &added));
        QCOMPARE(added.size(), std::size_t(1));
        QCOMPARE(rig.smsTexts(), QStringList{"7|1|2024-03-09 10:00:00|12220|part 1 of 0; "});
        QCOMPARE(waitingParts(db), SmsPartStore::kMaxPending);
        const std::vector<PendingSms> port7 = SmsPartStore::pending(db, QStringLiteral("7")).value();
        QCOMPARE(int(port7.size()), SmsPartStore::kMaxPending - 1);
        QCOMPARE(port7.front().message.text, QStringLiteral("part 1 of 1; "));
        QCOMPARE(SmsPartStore::pending(db, QStringLiteral("8")).value().size(), std::size_t(1));
    }
};

QTEST_GUILESS_MAIN(TestSmsLimits)
#include "tst_smslimits.moc"
