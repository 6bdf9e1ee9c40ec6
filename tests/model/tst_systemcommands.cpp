// The command lines of the system page, the firmware tab and the handset page from plain values:
// the clock write, the fill of the clock frame, the boot-load targets, the link-mode lines and the
// handset dial, each with its refusals.
#include "model/systemcommands.h"

#include <QtTest>

using namespace halvane;

using MailBoxes = std::array<bool, 5>;
// The alias is needed because the macro takes one argument: the comma in std::array<bool, 5> would
// split it in two. The declaration lets a test table hold the five flags as a column of their own.
Q_DECLARE_METATYPE(MailBoxes)

class TestSystemCommands : public QObject {
    Q_OBJECT
private slots:
    void clock_data();
    void clock();
    void weekdayFollowsTheDate();
    void clockFill_data();
    void clockFill();
    void bootLoad_data();
    void bootLoad();
    void linkMode();
    void handsetDial_data();
    void handsetDial();
};

// Each row expects either a line or a message and leaves the other empty. The fields of the line
// are day, month, two-digit year, weekday, hours and minutes, and the weekday goes out as its
// index from Sunday 0 plus one.
void TestSystemCommands::clock_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    // 5 March 2024 is a Tuesday, index 2, so the weekday field is 3. The single digit 9 is padded
    // to 09, while 07 is already two characters wide and stays.
    QTest::newRow("5 March 2024, 09:07") << QDate(2024, 3, 5) << "9" << "07" << "C_CLK05,03,24,3,09,07" << "";
    QTest::newRow("7 and 5 get a zero") << QDate(2024, 12, 21) << "7" << "5" << "C_CLK21,12,24,7,07,05" << "";
    // Padding applies to a single typed digit only. An empty box becomes 0, not 00.
    QTest::newRow("empty hours send one 0") << QDate(2007, 2, 4) << "" << "30" << "C_CLK04,02,07,1,0,30" << "";
    // The range check goes by value and the line by text: 023 counts as 23 and passes, yet keeps
    // its three characters.
    QTest::newRow("longer boxes as typed") << QDate(2031, 10, 15) << "023" << "059" << "C_CLK15,10,31,4,023,059" << "";
    QTest::newRow("23:59, the latest") << QDate(2024, 3, 5) << "23" << "59" << "C_CLK05,03,24,3,23,59" << "";
    QTest::newRow("both empty") << QDate(2024, 3, 5) << "" << "" << "C_CLK05,03,24,3,0,0" << "";
    QTest::newRow("hour 24") << QDate(2024, 3, 5) << "24" << "00" << ""
                             << "Error: Time (hh : mm) takes hours from 0 to 23.";
    // Both parts are out of range here, which fixes the order of the checks: only the hour is
    // reported.
    QTest::newRow("25 : 61: the hour first") << QDate(2024, 3, 5) << "25" << "61" << ""
                                             << "Error: Time (hh : mm) takes hours from 0 to 23.";
    QTest::newRow("minute 60") << QDate(2024, 3, 5) << "12" << "60" << ""
                               << "Error: Time (hh : mm) takes minutes from 0 to 59.";
    QTest::newRow("hours not digits") << QDate(2024, 3, 5) << "9," << "07" << ""
                                      << "Error: Time (hh : mm) takes digits only.";
    // The carriage return must count as a character that is no digit. Were it trimmed or ignored,
    // the row would pass as minute 0 instead of being refused.
    QTest::newRow("minutes with a line break") << QDate(2024, 3, 5) << "9" << "0\r" << ""
                                               << "Error: Time (hh : mm) takes digits only.";
    QTest::newRow("no date") << QDate() << "9" << "7" << "" << "Error: the date is not valid.";
}

// A refusal must leave the line empty, so that there is nothing to send, and it alone carries the
// title "info". The expected title is therefore derived from the message and needs no column.
void TestSystemCommands::clock()
{
    QFETCH(QDate, date);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, line);
    QFETCH(QString, message);
    const BuiltCommand built = buildClockCommand({date, hours, minutes});
    QCOMPARE(built.line, line);
    QCOMPARE(built.message, message);
    QCOMPARE(built.title, message.isEmpty() ? QString() : QStringLiteral("info"));
}

// 3 March 2024 is a Sunday, so adding d days must give index d. QDate counts Monday 1 to Sunday 7,
// which means Sunday has to turn into 0 while the other days keep their number.
void TestSystemCommands::weekdayFollowsTheDate()
{
    // Sunday 0 to Saturday 6, as cmbDay lists them.
    QCOMPARE(weekdayEntries().first(), QStringLiteral("Sunday "));
    // The trailing blank belongs to the entry text and is compared too.
    QCOMPARE(weekdayEntries().last(), QStringLiteral("Saturday "));
    const QDate sunday(2024, 3, 3);
    for (int d = 0; d < 7; ++d)
        QCOMPARE(weekdayIndexOf(sunday.addDays(d)), d);
    QCOMPARE(weekdayIndexOf(QDate()), -1);
}

// The clock list holds day, month, year, reported weekday, hour and minute in that order. In rows
// with filled false, the values behind it only complete the row, as clockFill() returns before
// comparing them.
void TestSystemCommands::clockFill_data()
{
    QTest::addColumn<QStringList>("clock");
    QTest::addColumn<QString>("mail");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<bool>("mailKnown");
    QTest::addColumn<MailBoxes>("boxes");

    const MailBoxes none{};
    // Mask 5 is binary 00101 with the lowest bit first, so the first and third box are set. 5
    // February 2007 is a Monday, index 1, although the clock reports weekday 6.
    QTest::newRow("login clock, mask 5") << QStringList{"05", "02", "07", "6", "14", "05"} << "5" << true
                                         << QDate(2007, 2, 5) << 1 << true << MailBoxes{true, false, true, false, false};
    QTest::newRow("mask 31") << QStringList{"29", "02", "24", "1", "0", "0"} << "31" << true << QDate(2024, 2, 29) << 4
                             << true << MailBoxes{true, true, true, true, true};
    // A missing mask counts as a known mask of 0: the flags are present and all false. That
    // differs from the next row, where there are no flags at all.
    QTest::newRow("no mask") << QStringList{"1", "1", "30", "1", "8", "9"} << "" << true << QDate(2030, 1, 1) << 2
                             << true << none;
    // Eleven nines do not fit a 32-bit integer. Only the mail flags are given up; the date and
    // time are still filled.
    QTest::newRow("mask too large") << QStringList{"1", "1", "30", "1", "8", "9"} << "99999999999" << true
                                    << QDate(2030, 1, 1) << 2 << false << none;
    QTest::newRow("day 00 changes nothing") << QStringList{"00", "02", "07", "3", "14", "05"} << "5" << false << QDate()
                                            << -1 << false << none;
    QTest::newRow("month 0 changes nothing") << QStringList{"5", "0", "07", "3", "14", "05"} << "5" << false << QDate()
                                             << -1 << false << none;
    // Day 31 and month 2 are each in range, so only a check of the date as a whole turns this
    // away.
    QTest::newRow("31 February changes nothing") << QStringList{"31", "02", "07", "3", "14", "05"} << "5" << false
                                                 << QDate() << -1 << false << none;
    QTest::newRow("three-digit year changes nothing") << QStringList{"5", "2", "107", "3", "14", "05"} << "5" << false
                                                      << QDate() << -1 << false << none;
}

void TestSystemCommands::clockFill()
{
    QFETCH(QStringList, clock);
    QFETCH(QString, mail);
    QFETCH(bool, filled);
    QFETCH(QDate, date);
    QFETCH(int, weekday);
    QFETCH(bool, mailKnown);
    QFETCH(MailBoxes, boxes);

    SysTimeRec t;
    t.Day = clock.at(0);
    t.Month = clock.at(1);
    t.Year = clock.at(2);
    t.WeekDay = clock.at(3);
    t.Hour = clock.at(4);
    t.Minute = clock.at(5);
    // The qualifier is required: inside the class the plain name finds this test slot, which hides
    // the function of the same name.
    const std::optional<ClockFill> fill = halvane::clockFill(t, mail);
    QCOMPARE(fill.has_value(), filled);
    if (!fill)
        return;
    QCOMPARE(fill->date, date);
    QCOMPARE(fill->weekday, weekday); // from the date, not the reported weekday
    // Hours and minutes come back as reported, without padding: "8" stays "8".
    QCOMPARE(fill->hours, clock.at(4));
    QCOMPARE(fill->minutes, clock.at(5));
    QCOMPARE(fill->mailFlags.has_value(), mailKnown);
    if (mailKnown)
        QCOMPARE(*fill->mailFlags, boxes);
}

// Index 0 is the master, then each card takes two entries. For index i from 1 on, the card is (i -
// 1) / 2 + 1 and the MCU (i - 1) % 2 + 1, so 6 gives card 3, MCU 2.
void TestSystemCommands::bootLoad_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("line");
    QTest::newRow("MASTER") << 0 << "C_MSU";
    QTest::newRow("card 1, MCU 1") << 1 << "C_SLU11";
    QTest::newRow("card 1, MCU 2") << 2 << "C_SLU12";
    QTest::newRow("card 3, MCU 2") << 6 << "C_SLU32";
    QTest::newRow("card 8, MCU 2") << 16 << "C_SLU82";
    // Eight cards with two entries each end at index 16, so 17 is the first one without a target
    // and gives an empty line.
    QTest::newRow("past the list") << 17 << "";
    QTest::newRow("no selection") << -1 << "";
}

void TestSystemCommands::bootLoad()
{
    QFETCH(int, index);
    QFETCH(QString, line);
    QCOMPARE(bootLoadLine(index), line);
}

// There are more captions than link modes: index 3 has no mode text and index 4 no lines. The
// modem needs two lines, and the list comparison also fixes their order.
void TestSystemCommands::linkMode()
{
    QCOMPARE(conSwitchCaptions(),
             (QStringList{"COM Port", "TCP/IP", "Modem", "Passwords", "Reset system"}));
    QCOMPARE(conSwitchMode(0), QStringLiteral("COM"));
    QCOMPARE(conSwitchMode(1), QStringLiteral("NET"));
    QCOMPARE(conSwitchMode(2), QStringLiteral("MDM"));
    QCOMPARE(conSwitchMode(3), QString());
    QCOMPARE(conSwitchLines(0), QStringList{"C_COM"});
    QCOMPARE(conSwitchLines(1), QStringList{"C_NET"});
    QCOMPARE(conSwitchLines(2), (QStringList{"C_MDM1", "C_RSM"}));
    QCOMPARE(conSwitchLines(4), QStringList{});
}

void TestSystemCommands::handsetDial_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    const QString bad = QStringLiteral("Error: The dial number is not correct");
    QTest::newRow("blanks around the number") << "21" << " 0541234567 " << "C_HST21,0541234567" << "";
    // The check for an empty number comes before the trimming: three blanks pass it and leave an
    // empty field, while the empty text of the next row is refused.
    QTest::newRow("blanks only dial nothing") << "84" << "   " << "C_HST84," << "";
    QTest::newRow("empty number") << "21" << "" << "" << bad;
    QTest::newRow("no port") << "" << "123" << "" << "Error: you must select port to test ";
    QTest::newRow("empty number before no port") << "" << "" << "" << bad;
    // A comma separates the fields of a line, so this number would add one. It gets the general
    // message, not the one that names characters.
    QTest::newRow("comma in the number") << "21" << "12,C_RSM" << "" << bad;
    QTest::newRow("line break in the number") << "21" << "12\nC_RSM" << "" << bad;
    // The number goes out one byte a character.
    QTest::newRow("a character the link cannot carry")
        << "21" << QStringLiteral("054\u2012123") << ""
        << QStringLiteral("'Dial number' holds characters that cannot be sent to the gateway: \u2012 (U+2012).");
    // A TAB fits into one byte, so the Latin-1 range alone would let it through. It is refused as
    // a control character and shown by its short name.
    QTest::newRow("a TAB in the number")
        << "21" << QStringLiteral("054\t123") << ""
        << QStringLiteral("'Dial number' holds characters that cannot be sent to the gateway: TAB (U+0009).");
}

void TestSystemCommands::handsetDial()
{
    QFETCH(QString, key);
    QFETCH(QString, number);
    QFETCH(QString, line);
    QFETCH(QString, message);
    const BuiltCommand built = buildHandsetDial({key, number});
    QCOMPARE(built.line, line);
    QCOMPARE(built.message, message);
    QCOMPARE(built.title, message.isEmpty() ? QString() : QStringLiteral("info"));
}

QTEST_GUILESS_MAIN(TestSystemCommands)
#include "tst_systemcommands.moc"
