// The routing tables' comma-separated files: the exported bytes, the round trip (empty first
// fields included), the line ends an import takes (after a byte-order mark), the lines that fail
// it and what stays read, and the atomic replacement of an exported file.

#include "model/routing.h"
#include "model/routingcsv.h"
#include "support/specialfiles.h"
#include "support/temphome.h"

#include <QFile>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

class TestRoutingCsv : public QObject {
    Q_OBJECT

private slots:
    void exportBytes();
    void roundTrip_data();
    void roundTrip();
    void import_data();
    void import();
    void failedExportKeepsTheFile();
    void cellsTheFileCannotHold_data();
    void cellsTheFileCannotHold();
};

void TestRoutingCsv::exportBytes()
{
    TempHome home;
    const QString path = home.filePath(QStringLiteral("prf.csv"));
    QVector<QStringList> rows(kTslTableRows, QStringList{"", "", "", ""});
    rows[0] = QStringList{"0049", "1", "2", "3"};
    QVERIFY(ExportTableFile(path, RoutingFileTable::Prefixes, rows));
    const QByteArray bytes = home.read(QStringLiteral("prf.csv"));
    QVERIFY(bytes.startsWith("0049,1,2,3,\r\n,,,,\r\n"));
    QCOMPARE(bytes.count("\r\n"), 512);
    QCOMPARE(bytes.size(), 13 + 511 * 6);

    // Missing rows of an access list are written empty.
    QVERIFY(ExportTableFile(path, RoutingFileTable::AccessToGsm, {QStringList{"5551234", "1"}}));
    const QByteArray access = home.read(QStringLiteral("prf.csv"));
    QVERIFY(access.startsWith("5551234,1,\r\n,,\r\n"));
    QCOMPARE(access.count("\r\n"), 512);
}

void TestRoutingCsv::roundTrip_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QStringList>("row"); // row 1; row 512 gets its reverse

    QTest::newRow("prefix row") << int(RoutingFileTable::Prefixes) << QStringList{"0049", "1", "2", "3"};
    QTest::newRow("prefix, empty first field") << int(RoutingFileTable::Prefixes) << QStringList{"", "1", "", "255"};
    QTest::newRow("access, empty number") << int(RoutingFileTable::AccessToGsm) << QStringList{"", "1"};
    QTest::newRow("access row") << int(RoutingFileTable::AccessToGsm) << QStringList{"5551234", "0"};
}

void TestRoutingCsv::roundTrip()
{
    QFETCH(int, table);
    QFETCH(QStringList, row);
    const auto t = RoutingFileTable(table);

    TempHome home;
    const QString path = home.filePath(QStringLiteral("t.csv"));
    QVector<QStringList> rows(kTslTableRows, QStringList(row.size()));
    rows[0] = row;
    QStringList reversed(row.rbegin(), row.rend());
    rows[511] = reversed;
    QVERIFY(ExportTableFile(path, t, rows));
    const RoutingImport back = ImportTableFile(path, t);
    QVERIFY(back.ok);
    QCOMPARE(back.rows, rows);
}

void TestRoutingCsv::import_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("rowsRead");
    QTest::addColumn<QStringList>("lastRow");

    using L = QStringList;
    QTest::newRow("LF line ends") << QByteArray("1,2,\n3,4,\n") << true << 2 << L{"3", "4"};
    QTest::newRow("CR line ends") << QByteArray("1,2,\r3,4,\r") << true << 2 << L{"3", "4"};
    QTest::newRow("mixed, no end on the last") << QByteArray("1,2,\r\n3,4,\n5,6") << true << 3 << L{"5", "6"};
    QTest::newRow("extra fields ignored") << QByteArray("1,2,x,y,\r\n") << true << 1 << L{"1", "2"};
    QTest::newRow("blank lines at the end") << QByteArray("1,2,\r\n\r\n\n") << true << 1 << L{"1", "2"};
    QTest::newRow("too few fields") << QByteArray("1,2,\r\n3\r\n5,6,\r\n") << false << 1 << L{"1", "2"};
    QTest::newRow("blank line in the middle") << QByteArray("1,2,\r\n\r\n5,6,\r\n") << false << 1 << L{"1", "2"};
    QTest::newRow("empty file") << QByteArray() << true << 0 << L{};
    // Saved as "CSV UTF-8": the byte-order mark is not part of the first cell.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" "700,1,\r\n") << true << 1 << L{"700", "1"};
    QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << true << 0 << L{};
    QTest::newRow("overlong line") << QByteArray("1,2,\n") + QByteArray(kRoutingCsvMaxLine + 1, '9') + ",1,\n"
                                   << false << 1 << L{"1", "2"};
    QByteArray many;
    for (int i = 1; i <= 600; ++i)
        many += QByteArray::number(i) + ",1,\r\n";
    QTest::newRow("600 lines: the first 512") << many << true << 512 << L{"512", "1"};
    QByteArray tenthEmpty;
    for (int i = 1; i <= 20; ++i)
        tenthEmpty += (i == 10 ? QByteArray() : QByteArray::number(i) + ",1,") + "\r\n";
    QTest::newRow("tenth line empty: rows 1 to 9") << tenthEmpty << false << 9 << L{"9", "1"};
}

void TestRoutingCsv::import()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(int, rowsRead);
    QFETCH(QStringList, lastRow);

    TempHome home;
    QVERIFY(home.write(QStringLiteral("in.csv"), bytes));
    const RoutingImport r = ImportTableFile(home.filePath(QStringLiteral("in.csv")), RoutingFileTable::AccessToGsm);
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.rows.size(), rowsRead);
    if (rowsRead > 0)
        QCOMPARE(r.rows.last(), lastRow);

    QVERIFY(!ImportTableFile(home.filePath(QStringLiteral("missing.csv")), RoutingFileTable::Prefixes).ok);
    // A FIFO is not opened (that would wait for a writer for ever): like a file that cannot be.
    QVERIFY(makeSpecialFile(SpecialFile::Fifo, home.filePath(QStringLiteral("in.fifo"))));
    QVERIFY(!ImportTableFile(home.filePath(QStringLiteral("in.fifo")), RoutingFileTable::Prefixes).opened);
}

void TestRoutingCsv::failedExportKeepsTheFile()
{
    TempHome home;
    QVERIFY(home.write(QStringLiteral("keep/old.csv"), "old,1,\r\n"));
    // A folder that does not exist: nothing is written.
    QVERIFY(!ExportTableFile(home.filePath(QStringLiteral("nowhere/x.csv")), RoutingFileTable::AccessToGsm, {}));
    // A target that is a folder cannot be replaced.
    QVERIFY(!ExportTableFile(home.filePath(QStringLiteral("keep")), RoutingFileTable::AccessToGsm, {}));
    QCOMPARE(home.read(QStringLiteral("keep/old.csv")), QByteArray("old,1,\r\n"));
    // A successful export replaces the old file whole.
    QVERIFY(ExportTableFile(home.filePath(QStringLiteral("keep/old.csv")), RoutingFileTable::AccessToGsm, {}));
    QCOMPARE(home.read(QStringLiteral("keep/old.csv")).count("\r\n"), 512);
}

// A cell the file cannot hold as it stands (a character without a byte there, which would come
// back as "?", or a comma or line break, which would split the row) is named, and the rows are not
// written: the old file stays.
void TestRoutingCsv::cellsTheFileCannotHold_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("fieldBreak");
    QTest::addColumn<QString>("characters");
    QTest::newRow("euro in a prefix") << int(RoutingFileTable::Prefixes) << 3 << 0 << QStringLiteral("49\u20AC")
                                      << false << QStringLiteral("\u20AC");
    QTest::newRow("comma in the last row") << int(RoutingFileTable::Prefixes) << 512 << 3 << "1,2" << true << "";
    QTest::newRow("line break in a number") << int(RoutingFileTable::AccessToGsm) << 7 << 0 << "555\n1" << true << "";
    QTest::newRow("Latin-1 stays") << int(RoutingFileTable::AccessToGsm) << 1 << 0 << QString::fromLatin1("55\xE9")
                                   << false << "";
}

void TestRoutingCsv::cellsTheFileCannotHold()
{
    QFETCH(int, table);
    QFETCH(int, row);
    QFETCH(int, field);
    QFETCH(QString, cell);
    QFETCH(bool, fieldBreak);
    QFETCH(QString, characters);
    const auto t = RoutingFileTable(table);
    QVector<QStringList> rows(kTslTableRows, QStringList(routingFileFields(t)));
    rows[row - 1][field] = cell;
    TempHome home;
    QVERIFY(home.write(QStringLiteral("t.csv"), "old,1,\r\n"));
    const std::optional<RoutingCellFlaw> flaw = cellTheFileCannotHold(t, rows);
    const bool written = ExportTableFile(home.filePath(QStringLiteral("t.csv")), t, rows);
    if (!fieldBreak && characters.isEmpty()) {
        QVERIFY(!flaw);
        QVERIFY(written);
        QVERIFY(home.read(QStringLiteral("t.csv")).startsWith("55\xE9,,\r\n"));
        return;
    }
    QVERIFY(flaw);
    QCOMPARE(flaw->row, row);
    QCOMPARE(flaw->field, field);
    QCOMPARE(flaw->fieldBreak, fieldBreak);
    QCOMPARE(flaw->characters, characters);
    QVERIFY(!written);
    QCOMPARE(home.read(QStringLiteral("t.csv")), QByteArray("old,1,\r\n"));
}

QTEST_GUILESS_MAIN(TestRoutingCsv)
#include "tst_routingcsv.moc"
