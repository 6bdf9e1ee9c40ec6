// The firmware file check: Intel HEX record by record (syntax, byte count, checksum, record types,
// exactly one end record, last), with the line of the first fault.
#include "model/intelhex.h"

#include <QtTest>

using namespace halvane;

namespace {

// Each record's bytes, checksum included, add up to 0 modulo 256; for kLinear that is 02 + 04 + 08
// + F2 = 100 hex. A row that alters a record has to correct its last byte too, unless the checksum
// is what it tests, or the check may stop at the sum instead of the intended fault.
const QString kData1 = QStringLiteral(":10010000214601360121470136007EFE09D2190140");
const QString kData2 = QStringLiteral(":100110002146017E17C20001FF5F16002148011928");
const QString kLinear = QStringLiteral(":020000040800F2");
const QString kStart = QStringLiteral(":0400000508000131BD");
const QString kEnd = QStringLiteral(":00000001FF");

} // namespace

class TestIntelHex : public QObject {
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void refusalText();
};

// Line numbers count from 1. 0 stands for a good file and also for a fault that belongs to no
// single record, such as a missing end record.
void TestIntelHex::check_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    QTest::newRow("good file") << QStringList{kLinear, kData1, kData2, kStart, kEnd} << true << 0 << "";
    QTest::newRow("lower-case digits") << QStringList{kData1.toLower(), kEnd} << true << 0 << "";
    // A line of blanks alone is skipped like an empty one, whether before, between or after the
    // records.
    QTest::newRow("blank lines anywhere") << QStringList{"", kData1, "   ", kEnd, ""} << true << 0 << "";

    QTest::newRow("bad checksum") << QStringList{kData1, ":100110002146017E17C20001FF5F16002148011929", kEnd}
                                  << false << 2 << "bad checksum";
    // The count goes down from 10 to 0F hex and the checksum up from 40 to 41, so the sum still
    // holds and the length is the one fault left.
    QTest::newRow("byte count too small") << QStringList{":0F010000214601360121470136007EFE09D2190141", kEnd}
                                          << false << 1 << "the byte count does not match the record's length";
    QTest::newRow("no colon") << QStringList{kData1.mid(1), kEnd} << false << 1
                              << "the record does not start with \":\"";
    QTest::newRow("leading blank") << QStringList{u' ' + kData1, kEnd} << false << 1
                                   << "the record does not start with \":\"";
    // With the blank, 43 characters follow the colon instead of 42. The expected reason shows that
    // the odd count is noticed before the characters are looked at.
    QTest::newRow("trailing blank") << QStringList{kData1 + u' ', kEnd} << false << 1
                                    << "the record has an odd number of hex digits";
    // Ten characters follow the colon, enough and even, so the G is reached.
    QTest::newRow("not hex") << QStringList{kData1, ":00000001FG"} << false << 2
                             << "the record holds a character that is not a hex digit";
    // Nine characters follow the colon, one fewer than the smallest record needs (count 2, address
    // 4, type 2, checksum 2). Nine is odd as well, so this row pins the length test ahead of the
    // odd-digit test.
    QTest::newRow("too short") << QStringList{":0000001FF"} << false << 1 << "the record is too short";
    // 06 + FA = 100 hex, so the sum holds and the type itself is refused.
    QTest::newRow("unknown type") << QStringList{":00000006FA", kEnd} << false << 1 << "unknown record type 06";
    QTest::newRow("end record with data") << QStringList{":0100000100FE"} << false << 1
                                          << "wrong byte count for its record type";
    // The address records carry 2 data bytes (02, 04), the start records 4 (03, 05); each length
    // below is the other kind's, so a swap of the two lengths is caught too.
    QTest::newRow("segment and start segment records") << QStringList{":020000021000EC", ":0400000300000100F8", kEnd}
                                                       << true << 0 << "";
    const QString wrongLength = QStringLiteral("wrong byte count for its record type");
    QTest::newRow("02 with 4 bytes") << QStringList{":0400000210000000EA", kEnd} << false << 1 << wrongLength;
    QTest::newRow("03 with 2 bytes") << QStringList{":020000030100FA", kEnd} << false << 1 << wrongLength;
    QTest::newRow("04 with 4 bytes") << QStringList{kData1, ":0400000408000000F0", kEnd} << false << 2 << wrongLength;
    QTest::newRow("05 with 2 bytes") << QStringList{":020000050800F1", kEnd} << false << 1 << wrongLength;
    QTest::newRow("record after the end") << QStringList{kData1, kEnd, kData2} << false << 3
                                          << "a record after the end record";
    QTest::newRow("two end records") << QStringList{kData1, kEnd, "", kEnd} << false << 4
                                     << "a record after the end record";
    QTest::newRow("no end record") << QStringList{kData1, kData2} << false << 0 << "the file has no end record";
    QTest::newRow("empty file") << QStringList{} << false << 0 << "the file holds no records";
    QTest::newRow("blank file") << QStringList{"", " "} << false << 0 << "the file holds no records";
}

void TestIntelHex::check()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, ok);
    QFETCH(int, line);
    QFETCH(QString, reason);
    const HexCheck c = checkIntelHex(lines);
    QCOMPARE(c.ok, ok);
    QCOMPARE(c.line, line);
    QCOMPARE(c.reason, reason);
}

void TestIntelHex::refusalText()
{
    QCOMPARE(hexRefusalText(checkIntelHex({kData1, ":100110002146017E17C20001FF5F16002148011929", kEnd})),
             QStringLiteral("The firmware file is not a valid HEX file (line 2: bad checksum).\r\nNothing was sent."));
    QCOMPARE(hexRefusalText(checkIntelHex({kData1})),
             QStringLiteral("The firmware file is not a valid HEX file (the file has no end record).\r\n"
                            "Nothing was sent."));
}

QTEST_GUILESS_MAIN(TestIntelHex)
#include "tst_intelhex.moc"
