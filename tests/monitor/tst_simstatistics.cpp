// The figures of one "A_STR" reply, the one reading both the monitor's grid and message frame and
// the statistics window's list use: ASR and ACD in whole numbers (counts far beyond any gateway's
// included), which field holds the SIM, and the port of the key.
#include "monitor/simstatistics.h"

#include <QtTest>

using namespace halvane;

// Qt Test runs each slot ending in _data first, then calls the slot of the same name once for each
// row. QFETCH finds a value by its column name and type, so both must match the addColumn calls.
class TestSimStatistics : public QObject {
    Q_OBJECT

private slots:
    void figures_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("asr");
        QTest::addColumn<QString>("acd");
        // In floating point 0.57 * 100 falls just below 57 and would be cut to 56. For the ACD,
        // 3420 seconds over 57 calls give 60.
        QTest::newRow("57 of 100 is 57 %") << QStringList{"11", "1", "57:00", "100", "57"} << "57 %"
                                           << "01 Minutes 00 Seconds ";
        QTest::newRow("2 of 3 is cut to 66 %") << QStringList{"11", "1", "6:00", "3", "2"} << "66 %"
                                               << "03 Minutes 00 Seconds ";
        // A plain cut of 99.996 would give 99, so the ratio is rounded before the cut, but finely
        // enough that 2 of 3 still gives 66.
        QTest::newRow("0.99996 rounds to 100 %") << QStringList{"11", "1", "0:00", "100000", "99996"} << "100 %"
                                                 << "0 Minutes ";
        // 5 seconds over 2 calls are 2.5, which goes to the even 2; rounding halves up would give
        // 3.
        QTest::newRow("half a second to even") << QStringList{"11", "1", "0:05", "10", "2"} << "20 %"
                                               << "00 Minutes 02 Seconds ";
        QTest::newRow("125 minutes") << QStringList{"11", "1", "125:30", "1", "1"} << "100 %"
                                     << "125 Minutes 30 Seconds ";
        // With no calls the ACD text has no blank at its end, unlike the "0 Minutes " of a zero
        // talk time with successes.
        QTest::newRow("nothing dialled") << QStringList{"11", "1", "0:00", "0", "0"} << "0 %" << "0 Minutes";
        QTest::newRow("short talk time") << QStringList{"11", "1", "5", "4", "2"} << "50 %" << "0 Minutes ";
        // -2 of -4 would divide to a plausible 50 %, so the signs have to be checked before the
        // division.
        QTest::newRow("negative counts") << QStringList{"11", "1", "1:00", "-4", "-2"} << "0 %" << "0 Minutes";
        // These counts do not fit in 64 bits. As many minutes as successes leave 60 seconds a
        // call.
        QTest::newRow("counts past any gateway") << QStringList{"11", "1", "99999999999999999999:00",
                                                                "99999999999999999999", "99999999999999999999"}
                                                 << "100 %" << "01 Minutes 00 Seconds ";
    }

    void figures()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, asr);
        QFETCH(QString, acd);
        const SimStatistics s = SimStatistics::of(fields);
        QCOMPARE(s.asr(), asr);
        QCOMPARE(s.acd(), acd);
    }

    void simField_data()
    {
        QTest::addColumn<QString>("field1");
        QTest::addColumn<bool>("hasSim");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("4") << "4" << true;
        QTest::newRow("blanks around") << " 2 " << true;
        QTest::newRow("leading zero") << "03" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("5") << "5" << false;
        // The leading 3 alone must not pass for a SIM; the whole field counts.
        QTest::newRow("a talk time") << "3:05" << false;
        QTest::newRow("a fraction") << "2.5" << false;
        QTest::newRow("empty") << "" << false;
    }

    // Without a SIM field the other fields stand one place lower.
    void simField()
    {
        QFETCH(QString, field1);
        QFETCH(bool, hasSim);
        const SimStatistics s = SimStatistics::of({"84", field1, "T", "10", "7", "B", "ID", "IMSI"});
        QCOMPARE(s.hasSim, hasSim);
        QCOMPARE(s.talk, hasSim ? QStringLiteral("T") : field1);
        QCOMPARE(s.imsi, hasSim ? QStringLiteral("IMSI") : QStringLiteral("ID"));
        // The key stays in field 0 either way, so the shift leaves the port alone: (8 - 1) * 4 + 4
        // = 32.
        QCOMPARE(s.port(), std::optional<int>(32));
    }

    void ports_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("port"); // 0: none
        QTest::newRow("11") << "11" << 1;
        QTest::newRow("32") << "32" << 10;
        QTest::newRow("84 and more") << "84x" << 32;
        QTest::newRow("card 9") << "91" << 0;
        // Unchecked, (1 - 1) * 4 + 5 would give 5, the port of key 21.
        QTest::newRow("module 5") << "15" << 0;
        QTest::newRow("one digit") << "1" << 0;
        QTest::newRow("not digits") << "ab" << 0;
    }

    void ports()
    {
        QFETCH(QString, key);
        QFETCH(int, port);
        // The key is the only field here, so a reply cut short after it must still give its port.
        const std::optional<int> got = SimStatistics::of({key}).port();
        QCOMPARE(got.value_or(0), port);
    }
};

QTEST_GUILESS_MAIN(TestSimStatistics)
#include "tst_simstatistics.moc"
