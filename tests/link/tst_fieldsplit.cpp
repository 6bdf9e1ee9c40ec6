/*
 * Checks the helpers that take reply lines apart: splitting a line into fields, turning a key of
 * digits into numbers, and numbering a port from two digits. splitString() returns a list of fixed
 * size 51 with "<end>" after the last piece, so at most 50 pieces fit and one more throws
 * FieldOverflow. getIndexs() reports bad input by an empty list instead of an exception. The tests
 * are table-driven and share no state.
 */
#include "link/fieldsplit.h"

#include <QtTest>

using namespace halvane;

using Int16List = std::vector<std::int16_t>;
// Lets QVariant carry the list, which addColumn and QFETCH rely on.
Q_DECLARE_METATYPE(Int16List)

class TestFieldSplit : public QObject
{
    Q_OBJECT

private slots:
    void splitString_data();
    void splitString();
    void splitStringOverflow_data();
    void splitStringOverflow();
    void getIndexs_data();
    void getIndexs();
    void calcNumPort();
};

namespace {

// Numbers the pieces so that a misplaced one shows: "f", 3 and "," give f0,f1,f2, which is one
// separator fewer than pieces.
QString repeated(const QString &piece, int count, const QString &sep)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts.append(piece + QString::number(i));
    return parts.join(sep);
}

} // namespace

void TestFieldSplit::splitString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("five fields, third and fifth empty")
        << "A_PORT,11,,3," << "," << QStringList{"A_PORT", "11", "", "3", ""};
    QTest::newRow("empty") << "" << "," << QStringList{""};
    QTest::newRow("no separator") << "OK" << "," << QStringList{"OK"};
    // The search for the first separator starts at the second character, so a leading one stays in
    // the text. Later searches have no such offset, which is why ",,a" gives "," and "a" but
    // "a,,b" gives an empty middle piece.
    QTest::newRow("leading separator stays") << ",a" << "," << QStringList{",a"};
    QTest::newRow("leading separator, then a split") << ",a,b" << "," << QStringList{",a", "b"};
    QTest::newRow("two leading separators") << ",,a" << "," << QStringList{",", "a"};
    QTest::newRow("separator only") << "," << "," << QStringList{","};
    QTest::newRow("two separators only") << ",," << "," << QStringList{",", ""};
    QTest::newRow("trailing separator") << "a,b," << "," << QStringList{"a", "b", ""};
    QTest::newRow("adjacent separators") << "a,,b" << "," << QStringList{"a", "", "b"};
    QTest::newRow("pipe") << "x|y,z|w" << "|" << QStringList{"x", "y,z", "w"};
    QTest::newRow("comma ignored with pipe") << "1,2" << "|" << QStringList{"1,2"};
    QTest::newRow("case-sensitive") << "aXbxc" << "x" << QStringList{"aXb", "c"};
    QTest::newRow("typical reply")
        << "11,1,0,12345678,0,3,200,15,00:00,23:59,127" << ","
        << QStringList{"11", "1", "0", "12345678", "0", "3", "200", "15", "00:00", "23:59", "127"};
    QStringList fifty;
    for (int i = 0; i < 50; ++i)
        fifty.append(QStringLiteral("f") + QString::number(i));
    QTest::newRow("49 separators fit") << repeated("f", 50, ",") << "," << fifty;
    // The text holds 50 commas, but the leading one does not split, so 50 pieces remain and
    // "<end>" takes the last slot.
    QTest::newRow("50 separators, the first not a split point")
        << "," + repeated("f", 50, ",") << ","
        << (QStringList{",f0"} + fifty.mid(1));
    QTest::newRow("empty separator") << "a,b" << "" << QStringList{"a,b"};
    // After a match the text goes on one character later, whatever the separator's length, so the
    // second colon stays.
    QTest::newRow("two-character separator") << "a::b" << "::" << QStringList{"a", ":b"};
}

void TestFieldSplit::splitString()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QStringList, pieces);

    // The qualification is needed: inside this method the plain name finds the test slot.
    const QStringList got = halvane::splitString(text, separator);
    QCOMPARE(got.size(), 51);
    QCOMPARE(got.mid(0, pieces.size()), pieces);
    QCOMPARE(got.at(pieces.size()), QStringLiteral("<end>"));
    for (qsizetype i = pieces.size() + 1; i < got.size(); ++i)
        QVERIFY2(got.at(i).isEmpty(), qPrintable(QString::number(i)));
}

void TestFieldSplit::splitStringOverflow_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("50 separators") << repeated("f", 51, ",");
    // The text starts with "a", so each of the 50 commas splits and gives 51 pieces, one too many.
    QTest::newRow("50 empty fields") << "a" + QString(50, QLatin1Char(','));
    QTest::newRow("many separators") << QString(500, QLatin1Char(','));
}

void TestFieldSplit::splitStringOverflow()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(FieldOverflow, halvane::splitString(text));
    // The parser may catch it as the standard error it is.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, halvane::splitString(text));
}

void TestFieldSplit::getIndexs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Int16List>("expected");

    QTest::newRow("three digits") << "243" << Int16List{2, 4, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("port key") << "84" << Int16List{8, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Empty text is valid and gives eleven zeros, unlike the empty list that stands for an error.
    QTest::newRow("empty") << "" << Int16List(11, 0);
    QTest::newRow("eleven digits") << "12345678901" << Int16List{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1};
    QTest::newRow("twelve digits") << "123456789012" << Int16List{};
    QTest::newRow("digit then letter") << "2a" << Int16List{};
    QTest::newRow("letter first") << "a2" << Int16List{};
    QTest::newRow("blank") << "1 2" << Int16List{};
    QTest::newRow("sign") << "-1" << Int16List{};
    // Unicode counts this character as a digit, so a test by QChar::isDigit() would let it
    // through.
    QTest::newRow("non-ascii digit") << QString::fromUtf8("\xD9\xA3") << Int16List{};
}

void TestFieldSplit::getIndexs()
{
    QFETCH(QString, text);
    QFETCH(Int16List, expected);
    QCOMPARE(halvane::getIndexs(text), expected);
}

// The values follow (first - 1) * 4 + second: 2 and 1 give 5, 8 and 4 give 32.
void TestFieldSplit::calcNumPort()
{
    QCOMPARE(halvane::calcNumPort(1, 1), std::int16_t(1));
    QCOMPARE(halvane::calcNumPort(1, 4), std::int16_t(4));
    QCOMPARE(halvane::calcNumPort(2, 1), std::int16_t(5));
    QCOMPARE(halvane::calcNumPort(8, 4), std::int16_t(32));
}

QTEST_GUILESS_MAIN(TestFieldSplit)
#include "tst_fieldsplit.moc"
