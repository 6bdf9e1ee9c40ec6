// The call-record reply decoded into the sixteen CDR columns: one table of reply lines against
// the column texts (both date orders, every call type), the device times, the durations and the
// replies that carry no record or no unit.
#include "link/fieldsplit.h"
#include "records/cdrformat.h"

#include <QtTest>

using namespace halvane;

namespace {

// The payload of "A_CDR" (after the code), split as the parser splits it.
QStringList fieldsOf(const QString &payload)
{
    return splitString(payload, QStringLiteral(","));
}

QString joined(const CdrColumns &c)
{
    QStringList l;
    for (const QString &s : c)
        l << s;
    return l.join(u'|');
}

} // namespace

class TestReplyFormat : public QObject {
    Q_OBJECT

private slots:
    void recordColumns_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("dayFirst");
        QTest::addColumn<QString>("columns");

        // Call start 12:30:00, answer 12:34:56, release 12:37:01, Tuesday 14 October 2005.
        const QString times = QStringLiteral("00301214031005,56341214031005,01371214031005");
        QTest::newRow("voice out, unit 11, module 1, SIM 1")
            << QStringLiteral("11,1,57,9,8988,0123456,765,%1,16,31,48,50,Oper").arg(times) << false
            << "1|1|OUT|Voice|8988|0123456|765|05-10-14 12:30:00 Tu|05-10-14 12:34:56 Tu|05-10-14 12:37:01 Tu|2.05|16|31|-63db|50|Oper";
        QTest::newRow("same call, day first")
            << QStringLiteral("11,1,57,9,8988,0123456,765,%1,16,31,48,50,Oper").arg(times) << true
            << "1|1|OUT|Voice|8988|0123456|765|14-10-05 12:30:00 Tu|14-10-05 12:34:56 Tu|14-10-05 12:37:01 Tu|2.05|16|31|-63db|50|Oper";
        // 0x93: in, SIM 2, fax; unit 21 (card 2), bit 6 clear: module 1 -> port 5.
        QTest::newRow("fax in, unit 21") << QStringLiteral("21,1,8,147,S,D,C,%1,1,2,60,7,OP").arg(times) << false
                                         << "5|2|IN|Fax|S|D|C|05-10-14 12:30:00 Tu|05-10-14 12:34:56 Tu|05-10-14 12:37:01 Tu|2.05|1|2|-51db|7|OP";
        // 0x52: out, SIM 2, data; unit 13, bit 6 set: module 4 -> port 4.
        QTest::newRow("data out, unit 13, second module")
            << QStringLiteral("13,1,9,82,S,D,C,%1,1,2,0,7,OP").arg(times) << false
            << "4|2|OUT|Data|S|D|C|05-10-14 12:30:00 Tu|05-10-14 12:34:56 Tu|05-10-14 12:37:01 Tu|2.05|1|2|-111db|7|OP";
        // 0xE4: in, second module, SIM 4, SMS; unit 83 -> port 32.
        QTest::newRow("sms in, unit 83, second module")
            << QStringLiteral("83,1,1,228,S,D,C,%1,1,2,31,7,OP").arg(times) << false
            << "32|4|IN|SMS|S|D|C|05-10-14 12:30:00 Tu|05-10-14 12:34:56 Tu|05-10-14 12:37:01 Tu|2.05|1|2|-80db|7|OP";
        QTest::newRow("unknown call type 5 is empty") << QStringLiteral("11,1,2,5,S,D,C,%1,1,2,48,7,OP").arg(times) << false
                                                      << "1|0|OUT||S|D|C|05-10-14 12:30:00 Tu|05-10-14 12:34:56 Tu|05-10-14 12:37:01 Tu|2.05|1|2|-63db|7|OP";
        QTest::newRow("call type 0 is empty") << QStringLiteral("11,1,2,8,S,D,C,%1,1,2,48,7,OP").arg(times) << false
                                              << "1|1|OUT||S|D|C|05-10-14 12:30:00 Tu|05-10-14 12:34:56 Tu|05-10-14 12:37:01 Tu|2.05|1|2|-63db|7|OP";
        // Eleven fields: the columns read from missing fields are empty, RSSI -111db.
        QTest::newRow("eleven fields") << QStringLiteral("11,1,3,1,S,D,C,%1,1").arg(times) << false
                                       << "1|0|OUT|Voice|S|D|C|05-10-14 12:30:00 Tu|05-10-14 12:34:56 Tu|05-10-14 12:37:01 Tu|2.05|1||-111db||";
        // Unanswered: no answer time -> duration 0.
        QTest::newRow("not answered") << QStringLiteral("11,1,4,1,S,D,C,00301214031005,,01371214031005,1,2,48,7,OP") << false
                                      << "1|0|OUT|Voice|S|D|C|05-10-14 12:30:00 Tu| 00:00:00|05-10-14 12:37:01 Tu|0|1|2|-63db|7|OP";
        // Released before it was answered: never a negative duration.
        QTest::newRow("release before answer") << QStringLiteral("11,1,4,1,S,D,C,%1,%2,%3,1,2,48,7,OP")
                                                      .arg(QStringLiteral("00301214031005"), QStringLiteral("01371214031005"),
                                                           QStringLiteral("56341214031005"))
                                               << false
                                               << "1|0|OUT|Voice|S|D|C|05-10-14 12:30:00 Tu|05-10-14 12:37:01 Tu|05-10-14 12:34:56 Tu|0|1|2|-63db|7|OP";
        // No date (zero date digits), valid clock times: the duration comes from the clock alone.
        QTest::newRow("times without a date") << QStringLiteral("11,1,4,1,S,D,C,00301200000000,56341200000000,01371200000000,1,2,48,7,OP")
                                              << false << "1|0|OUT|Voice|S|D|C| 12:30:00 00| 12:34:56 00| 12:37:01 00|2.05|1|2|-63db|7|OP";
        // One time with a date, the other without: no span worth showing.
        QTest::newRow("date on one side only") << QStringLiteral("11,1,4,1,S,D,C,00301214031005,56341214031005,01371200000000,1,2,48,7,OP")
                                               << false
                                               << "1|0|OUT|Voice|S|D|C|05-10-14 12:30:00 Tu|05-10-14 12:34:56 Tu| 12:37:01 00|0|1|2|-63db|7|OP";
        // A value holding a quote or markup is kept as it came.
        QTest::newRow("texts as sent") << QStringLiteral("11,1,4,1,O'Brien,<b>,\"x\",,,,1,2,48,7,OP") << false
                                       << "1|0|OUT|Voice|O'Brien|<b>|\"x\"| 00:00:00| 00:00:00| 00:00:00|0|1|2|-63db|7|OP";
    }

    void recordColumns()
    {
        QFETCH(QString, payload);
        QFETCH(bool, dayFirst);
        QFETCH(QString, columns);
        QStringList f = fieldsOf(payload);
        CDRRecord slot;
        QVERIFY(ParseCDRRecord(f, slot, dayFirst));
        QCOMPARE(joined(slot.Columns), columns);
        QCOMPARE(slot.RecordId, f[2]);
    }

    // A reply without a record changes only the record id; the previous call stays.
    void noRecordKeepsTheSlot()
    {
        CDRRecord slot;
        QStringList first = fieldsOf(QStringLiteral("11,1,57,9,S,D,C,,,,1,2,48,7,OP"));
        QVERIFY(ParseCDRRecord(first, slot, false));
        const CdrColumns before = slot.Columns;
        QStringList none = fieldsOf(QStringLiteral("11,1,58,255"));
        QVERIFY(!ParseCDRRecord(none, slot, false));
        QCOMPARE(slot.RecordId, QStringLiteral("58"));
        QCOMPARE(slot.Columns, before);
    }

    // A unit key that does not begin with a digit drops the line (the parser's trap).
    void badUnitKeyThrows()
    {
        CDRRecord slot;
        QStringList f = fieldsOf(QStringLiteral("x1,1,5,1,S,D,C,,,,1,2,48,7,OP"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ParseCDRRecord(f, slot, false));
    }

    void deviceTime_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("dayFirst");
        QTest::addColumn<QString>("text");
        QTest::newRow("year first") << "56341214031005" << false << "05-10-14 12:34:56 Tu";
        QTest::newRow("day first") << "56341214031005" << true << "14-10-05 12:34:56 Tu";
        QTest::newRow("empty") << "" << false << " 00:00:00";
        QTest::newRow("weekday 00 stays") << "56341214001005" << false << "05-10-14 12:34:56 00";
        QTest::newRow("Saturday") << "00000015071005" << false << "05-10-15 00:00:00 Sa";
        QTest::newRow("no such date") << "56341231021105" << false << " 12:34:56 Mo";
        QTest::newRow("no such time") << "56346114031005" << false << "05-10-14 00:00:00";
        QTest::newRow("leap day") << "00000029030204" << true << "29-02-04 00:00:00 Tu";
    }

    void deviceTime()
    {
        QFETCH(QString, time);
        QFETCH(bool, dayFirst);
        QFETCH(QString, text);
        QCOMPARE(DeviceTimeText(time, dayFirst), text);
    }

    void duration_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("5") << 5 << "0.05";
        QTest::newRow("45") << 45 << "0.45";
        QTest::newRow("60") << 60 << "1.00";
        QTest::newRow("125") << 125 << "2.05";
        QTest::newRow("600") << 600 << "10.00";
        QTest::newRow("across midnight") << 3600 << "60.00";
    }

    void duration()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        CDRRecord r;
        const QDateTime answer(QDate(2005, 10, 14), QTime(23, 30, 0));
        const QDateTime release = answer.addSecs(seconds);
        auto form = [](const QDateTime &t) {
            return t.toString(QStringLiteral("yy-MM-dd HH:mm:ss")) + QStringLiteral(" Fr");
        };
        r.col(ColAnswerTime) = form(answer);
        r.col(ColDisconnectTime) = form(release);
        getTotalTime(r, false);
        QCOMPARE(r.col(ColDuration), text);
    }
};

QTEST_GUILESS_MAIN(TestReplyFormat)
#include "tst_replyformat.moc"
