// The SIM write command: both forms against exact lines and messages, the time table (two-digit
// times, filled-in empty boxes, formats and ranges in both forms), the BCCH checks, the bundle value,
// the include boxes, the fields refused before they could break a line or pass the bounds their
// labels give, and what the builders keep in the gateway record.
#include "model/gatewaydata.h"
#include "model/simcommand.h"
#include "support/programstate.h"

#include <QtTest>

#include <functional>

using namespace halvane;
using namespace halvane::test;

namespace {

using Edit = std::function<void(SimPageValues &)>;

// A page with every setting filled: BCCH random, line 1 08:30 to 17:45 Monday to Friday, the
// other lines unused, top-up day 15 by refill with disconnection.
SimPageValues fullPage()
{
    // The phone, PIN, recharge and time values here reappear in the expected lines, so a change to
    // one of them means changing kFullFields and the lines spelled out in lines_data().
    // callMinutes is left as constructed; recordKeepsCallerIdAndMinutes() relies on that.
    SimPageValues v;
    v.phone = QStringLiteral("0123");
    v.pin = QStringLiteral("1234");
    v.monthlyContract = QStringLiteral("100");
    v.callerIdIndex = 1;
    v.billingTime = QStringLiteral("60");
    v.billingCost = QStringLiteral("5");
    // With Random the cell lock of 0 below is accepted and sent. Under Lock the same 0 is refused,
    // because it lies outside the three lock ranges.
    v.bcch = BcchOption::Random;
    v.cellLock = QStringLiteral("0");
    v.bcchRssiIndex = 3;
    v.bcchTimer = QStringLiteral("300");
    v.operatorId = QStringLiteral("42501");
    // The empty braces leave the seven day flags false, so the loop below has only Monday to
    // Friday to set.
    v.lines[0] = {QStringLiteral("08:30"), QStringLiteral("17:45"), {}};
    for (int d : {weekday::Monday, weekday::Tuesday, weekday::Wednesday, weekday::Thursday, weekday::Friday})
        v.lines[0].days[std::size_t(d)] = true;
    for (int k = 1; k < 4; ++k)
        v.lines[std::size_t(k)] = {QStringLiteral("00:00"), QStringLiteral("00:00"), {}};
    v.topUpDay = QStringLiteral("15");
    v.balanceRenew = QStringLiteral("By Refill");
    v.disconnectAtZero = QStringLiteral("Enabled");
    return v;
}

// The 19 fields after the key: phone, PIN, recharge, caller ID, billing time, cost, cell lock,
// RSSI, timer, operator, four pairs of times and day bits, and the bundle value. Times put the
// minute before the hour: 08:30 to 17:45 is 30 08 45 17, so 30084517. Days are bits from Sunday =
// 1 to Saturday = 64: Monday to Friday is 2+4+8+16+32 = 62. The bundle is 15 + 64 for refill + 128
// for disconnection = 207. The single-SIM form's closing comma is not included, so its rows append
// it.
const QString kFullFields = QStringLiteral(
    ",0123,1234,100,1,60,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207");

// Only the include flags change; the values stay filled. A row that uses this therefore shows that
// a cleared box holds back a value that is present, not one that is missing.
void clearAll(SimPageValues &v)
{
    v.include.fill(false);
}

QString msg(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

// Lets a std::function travel through addColumn and QFETCH. The macro specializes a Qt template,
// so it has to stand at global scope, after the namespace that declares Edit.
Q_DECLARE_METATYPE(Edit)

class TestSimCommand : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its data function by name: lines_data() runs first and lines()
    // then runs once for each row. Renaming one without the other breaks the pair.
    void lines_data();
    void lines();
    void emptyTimesAreFilledIn();
    void laterLineFailsEarlierKeepsItsTimes();
    void groupNodeIsACheckOnly_data();
    void groupNodeIsACheckOnly();
    void recordKeepsCallerIdAndMinutes();
    void bundleValue_data();
    void bundleValue();
};

// Both forms of one page, or the message that refuses it ("S" the single-SIM form, "G" the group
// form, both on the SIM key "SIM213").
void TestSimCommand::lines_data()
{
    // A row fills either the command or the message and leaves the other empty. lines() compares
    // both, so an accepted page must bring no message and a refused page no command.
    QTest::addColumn<QString>("form");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    // Lambdas are wrapped in Edit because the stream operator takes the column type from its
    // argument; a bare lambda would not match the Edit column.
    const Edit none = [](SimPageValues &) {};

    // The two forms differ here by the closing comma alone, which the single-SIM form sends and
    // the group form does not.
    QTest::newRow("full, single") << "S" << none << "C_SIM213" + kFullFields + "," << "";
    QTest::newRow("full, group") << "G" << none << "C_SIM213" + kFullFields << "";
    // Cleared fields still keep their commas: 19 for the fields plus the closing one make 20. In
    // the group row below, 7 commas, the lock's 0 and 12 more commas add up to the same 19 fields.
    QTest::newRow("every box cleared, single") << "S" << Edit(clearAll) << "C_SIM213" + QString(20, u',') << "";
    // The group form carries the cell lock whatever the Network box says.
    QTest::newRow("every box cleared, group") << "G" << Edit(clearAll)
                                              << "C_SIM213,,,,,,,0" + QString(12, u',') << "";
    // The Network box covers four fields together: cell lock, RSSI, timer and operator. All four
    // go out empty, which keeps the time table in its usual place.
    QTest::newRow("network cleared, single")
        << "S" << Edit([](SimPageValues &v) { v.include[siminclude::Network] = false; })
        << "C_SIM213,0123,1234,100,1,60,5,,,,,30084517,62,00000000,0,00000000,0,00000000,0,207," << "";
    // The time "9:3" has a one-digit hour and would be refused in an included table. With the box
    // cleared the page still builds, and the four pairs become eight empty fields before 207.
    QTest::newRow("time table cleared, no checks")
        << "G" << Edit([](SimPageValues &v) {
               v.include[siminclude::TimeTable] = false;
               v.lines[0].from = QStringLiteral("9:3");
           })
        << "C_SIM213,0123,1234,100,1,60,5,0,3,300,42501,,,,,,,,,207" << "";
    // One of the two commas comes before the empty bundle field, the other is the closing comma of
    // the single-SIM form.
    QTest::newRow("top-up cleared ends in two commas")
        << "S" << Edit([](SimPageValues &v) { v.include[siminclude::TopUp] = false; })
        << "C_SIM213,0123,1234,100,1,60,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,," << "";
    // An included phone or PIN that is empty or holds blanks only becomes exactly one blank in the
    // single-SIM form. That differs from a cleared box, whose field is empty.
    QTest::newRow("blank phone and PIN sent as one blank")
        << "S" << Edit([](SimPageValues &v) {
               v.phone = QStringLiteral("  ");
               v.pin.clear();
           })
        << "C_SIM213, , ,100,1,60,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207," << "";
    QTest::newRow("PIN of blanks only sent as one blank")
        << "S" << Edit([](SimPageValues &v) { v.pin = QStringLiteral("   "); })
        << "C_SIM213,0123, ,100,1,60,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207," << "";
    // The group form does not reduce blanks: two typed blanks stay two. Blanks alone also pass the
    // 1-8 digits check, while a blank mixed with digits does not.
    QTest::newRow("group sends a PIN of blanks as typed")
        << "G" << Edit([](SimPageValues &v) { v.pin = QStringLiteral("  "); })
        << "C_SIM213,0123,  ,100,1,60,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207" << "";
    // The include box is decisive: an empty PIN turns into a blank only when its box is ticked.
    QTest::newRow("blank PIN, box cleared")
        << "S" << Edit([](SimPageValues &v) {
               v.pin.clear();
               v.include[siminclude::Pin] = false;
           })
        << "C_SIM213,0123,,100,1,60,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207," << "";
    QTest::newRow("group keeps a blank PIN")
        << "G" << Edit([](SimPageValues &v) { v.pin.clear(); })
        << "C_SIM213,0123,,100,1,60,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207" << "";
    // Minutes may be typed with one digit and are padded: 12:5 to 13:7 becomes 05 12 07 13. Hours
    // have no such leniency, see the one-digit hour row below.
    QTest::newRow("one-digit minute goes out as two digits")
        << "S" << Edit([](SimPageValues &v) { v.lines[1] = {QStringLiteral("12:5"), QStringLiteral("13:7"), {}}; })
        << "C_SIM213,0123,1234,100,1,60,5,0,3,300,42501,30084517,62,05120713,0,00000000,0,00000000,0,207," << "";
    QTest::newRow("every day and no day")
        << "G" << Edit([](SimPageValues &v) {
               v.lines[0].days.fill(true);
               v.lines[3] = {QStringLiteral("20:00"), QStringLiteral("23:59"), {}};
           })
        << "C_SIM213,0123,1234,100,1,60,5,0,3,300,42501,30084517,127,00000000,0,00000000,0,00205923,0,207" << "";
    // The two ends of the day bits: Saturday is 64 and Sunday is 1. Each line carries its own day
    // value, so the second pair becomes 00000000,1.
    QTest::newRow("single day bits")
        << "G" << Edit([](SimPageValues &v) {
               v.lines[0].days = {};
               v.lines[0].days[weekday::Saturday] = true;
               v.lines[1].days[weekday::Sunday] = true;
           })
        << "C_SIM213,0123,1234,100,1,60,5,0,3,300,42501,30084517,64,00000000,1,00000000,0,00000000,0,207" << "";
    // Auto accepts a timer of 5, below the 30 that the Random page is held to, and sends it
    // unchanged. The emptied cell lock goes out as 0 rather than as an empty field.
    QTest::newRow("empty cell lock sent as 0, auto lock")
        << "S" << Edit([](SimPageValues &v) {
               v.bcch = BcchOption::Auto;
               v.cellLock.clear();
               v.bcchTimer = QStringLiteral("5");
           })
        << "C_SIM213,0123,1234,100,1,60,5,0,3,5,42501,30084517,62,00000000,0,00000000,0,00000000,0,207," << "";
    // Lock places the typed number in the seventh field, where the Random page sends 0.
    QTest::newRow("cell lock in range") << "G" << Edit([](SimPageValues &v) {
        v.bcch = BcchOption::Lock;
        v.cellLock = QStringLiteral("512");
    }) << "C_SIM213,0123,1234,100,1,60,5,512,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207"
       << "";

    // Formats and ranges, the same in both forms.
    for (const char *form : {"S", "G"}) {
        // The form is added to the row name, so the two passes of the loop give different names,
        // such as "timer 29, S" and "timer 29, G".
        auto row = [form](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, form))); };
        // A time without a colon gets its own message. One that has a colon but a bad hour or
        // minute part gets the wording with "Number in the format". The blank that ends both texts
        // is part of the comparison.
        row("from without colon") << form << Edit([](SimPageValues &v) { v.lines[0].from = QStringLiteral("0830"); })
                                  << "" << msg("ERROR: 'Time table limit from' must to be in the format: HH:MM ");
        row("to without colon") << form << Edit([](SimPageValues &v) { v.lines[2].to = QStringLiteral("1745"); }) << ""
                                << msg("ERROR: 'Time table limit to' must to be in the format: HH:MM ");
        row("one-digit hour") << form << Edit([](SimPageValues &v) { v.lines[0].from = QStringLiteral("9:30"); }) << ""
                              << msg("ERROR: 'Time table limit from' must to be Number in the format: HH:MM ");
        row("letters in to") << form << Edit([](SimPageValues &v) { v.lines[0].to = QStringLiteral("1a:00"); }) << ""
                             << msg("ERROR: 'Time table limit to' must to be Number in the format: HH:MM ");
        // The comma has to be caught as a bad number; sent on, it would add a field and shift the
        // ones after it.
        row("comma in a minute") << form << Edit([](SimPageValues &v) { v.lines[0].to = QStringLiteral("12:,0"); }) << ""
                                 << msg("ERROR: 'Time table limit to' must to be Number in the format: HH:MM ");
        row("to hour 24") << form << Edit([](SimPageValues &v) { v.lines[1].to = QStringLiteral("24:00"); }) << ""
                          << msg("ERROR: 'Time table limit To' (Line 2) , Hour not correct .");
        row("from hour 25") << form << Edit([](SimPageValues &v) { v.lines[2].from = QStringLiteral("25:00"); }) << ""
                            << msg("ERROR: 'Time table limit From' (Line 3) , Hour not correct .");
        // The To minute message ends in a blank after the full stop and the From one does not. The
        // comparison is exact, so the difference has to stay.
        row("to minute 60") << form << Edit([](SimPageValues &v) { v.lines[3].to = QStringLiteral("12:60"); }) << ""
                            << msg("ERROR: 'Time table limit To' (Line 4) , Minutes not correct . ");
        row("from minute 61") << form << Edit([](SimPageValues &v) { v.lines[0].from = QStringLiteral("12:61"); }) << ""
                              << msg("ERROR: 'Time table limit From' (Line 1) , Minutes not correct .");
        // One message is reported per page. When both hours of a line are wrong it is the one for
        // To, so checking From first would change the result.
        row("both hours wrong: To first") << form << Edit([](SimPageValues &v) {
            v.lines[0].from = QStringLiteral("30:00");
            v.lines[0].to = QStringLiteral("31:00");
        }) << "" << msg("ERROR: 'Time table limit To' (Line 1) , Hour not correct .");
        // Under Lock an empty cell lock is refused instead of becoming 0, as it does under Auto.
        row("empty cell lock, BCCH lock") << form << Edit([](SimPageValues &v) {
            v.bcch = BcchOption::Lock;
            v.cellLock.clear();
        }) << "" << msg("ERROR: BCCH Lock must be in the ranges: 1-124 OR 512-885 OR 975-1024");
        // 125 is the first number after the lowest lock range, in the gap that runs up to 511.
        row("cell lock 125") << form << Edit([](SimPageValues &v) {
            v.bcch = BcchOption::Lock;
            v.cellLock = QStringLiteral("125");
        }) << "" << msg("ERROR: BCCH Lock must be in the ranges: 1-124 OR 512-885 OR 975-1024");
        // This row and the next sit one step outside each end of 30-65535, on a page set to
        // Random.
        row("timer 29") << form << Edit([](SimPageValues &v) { v.bcchTimer = QStringLiteral("29"); }) << ""
                        << msg("ERROR: BCCH Timer must to be in the ranges: 30-65535 .");
        row("timer 65536") << form << Edit([](SimPageValues &v) { v.bcchTimer = QStringLiteral("65536"); }) << ""
                           << msg("ERROR: BCCH Timer must to be in the ranges: 30-65535 .");
        row("operator 1000000") << form << Edit([](SimPageValues &v) { v.operatorId = QStringLiteral("1000000"); }) << ""
                                << msg("ERROR: BCCH Operator ID must to be in the ranges: 0-999999 .");
        // The timer of 1 is also out of range but draws no message, since Auto skips that range.
        // The operator's range applies all the same.
        row("auto lock: operator still checked") << form << Edit([](SimPageValues &v) {
            v.bcch = BcchOption::Auto;
            v.bcchTimer = QStringLiteral("1");
            v.operatorId = QStringLiteral("1000000");
        }) << "" << msg("ERROR: BCCH Operator ID must to be in the ranges: 0-999999 .");
        // The timer of 1 would be refused on an included page. Cleared, it passes in both forms;
        // the group line still carries the cell lock's 0, which is why the expected commands
        // differ by more than the closing comma.
        row("network cleared: no BCCH check") << form << Edit([](SimPageValues &v) {
            v.include[siminclude::Network] = false;
            v.bcchTimer = QStringLiteral("1");
        }) << (QString::fromLatin1(form) == u"S"
                   ? "C_SIM213,0123,1234,100,1,60,5,,,,,30084517,62,00000000,0,00000000,0,00000000,0,207,"
                   : "C_SIM213,0123,1234,100,1,60,5,0,,,,30084517,62,00000000,0,00000000,0,00000000,0,207")
           << "";

        // Texts that would break the line, or numbers that are not digits.
        row("comma in the phone") << form << Edit([](SimPageValues &v) { v.phone = QStringLiteral("01,23"); }) << ""
                                  << msg("ERROR: 'Predial' may not hold a comma or a line break .");
        // The message names each character that cannot be sent with its code point and leaves out
        // the ordinary 1, 2 and 3. U+0660 is a digit zero in Unicode but not the ASCII one, so a
        // test for digits in the Unicode sense would let it through. Unlike the other messages,
        // this one has no "ERROR: " in front.
        row("phone the link cannot carry")
            << form << Edit([](SimPageValues &v) { v.phone = QStringLiteral("\u0660123\u20AC"); }) << ""
            << QStringLiteral("'Predial' holds characters that cannot be sent to the gateway: \u0660 (U+0660), "
                              "\u20AC (U+20AC).");
        // A control character pasted into the box would come back in the gateway's echo (and a
        // backup): refused by the same box, named by its short name.
        row("a TAB in the phone") << form << Edit([](SimPageValues &v) { v.phone = QStringLiteral("0123\t"); }) << ""
                                  << QStringLiteral("'Predial' holds characters that cannot be sent to the gateway: "
                                                    "TAB (U+0009).");
        // Unrefused, the text after the break would start a line of its own. The line-break
        // message is expected here, not the 1-8 digits one, so this check has to come before the
        // PIN's digit check.
        row("line break in the PIN") << form << Edit([](SimPageValues &v) { v.pin = QStringLiteral("12\r\nR_ESN"); })
                                     << "" << msg("ERROR: 'PIN Code' may not hold a comma or a line break .");
        // "1e3" reads as 1000 to a floating-point parser, so the field has to be tested for digits
        // and not merely for being convertible to a number.
        row("recharge not digits") << form << Edit([](SimPageValues &v) { v.monthlyContract = QStringLiteral("1e3"); })
                                   << "" << msg("ERROR: 'Periodic SIM - recharge value' must hold digits only .");
        row("billing time negative") << form << Edit([](SimPageValues &v) { v.billingTime = QStringLiteral("-1"); })
                                     << "" << msg("ERROR: 'Billing time interval' must hold digits only .");
        row("cost with blank") << form << Edit([](SimPageValues &v) { v.billingCost = QStringLiteral(" 5"); }) << ""
                               << msg("ERROR: 'Cost per billing interval' must hold digits only .");
        // The digits check comes before the range check: this value gets the digits message, not
        // the one about 30-65535.
        row("timer with a comma") << form << Edit([](SimPageValues &v) { v.bcchTimer = QStringLiteral("300,1"); }) << ""
                                  << msg("ERROR: 'BCCH Timer' must hold digits only .");
        row("operator with a letter") << form << Edit([](SimPageValues &v) { v.operatorId = QStringLiteral("42a"); })
                                      << "" << msg("ERROR: 'BCCH Operator ID' must hold digits only .");
        // What the labels bound: "PIN Code (1-8 Digits)", "(0-65535 units)", "(0-255 sec)", "(0-255 units)".
        row("PIN with letters") << form << Edit([](SimPageValues &v) { v.pin = QStringLiteral("12ab"); }) << ""
                                << msg("ERROR: 'PIN Code' must to be 1-8 digits .");
        row("PIN of nine digits") << form << Edit([](SimPageValues &v) { v.pin = QStringLiteral("123456789"); })
                                  << "" << msg("ERROR: 'PIN Code' must to be 1-8 digits .");
        // A blank in front is not trimmed away before the check, so " 1234" is refused although
        // its digits alone would be valid.
        row("PIN with a blank inside") << form << Edit([](SimPageValues &v) { v.pin = QStringLiteral(" 1234"); })
                                       << "" << msg("ERROR: 'PIN Code' must to be 1-8 digits .");
        // One above the upper bound. The value 65535 itself is accepted in the "label bounds
        // reached" row.
        row("recharge 65536")
            << form << Edit([](SimPageValues &v) { v.monthlyContract = QStringLiteral("65536"); }) << ""
            << msg("ERROR: 'Periodic SIM - recharge value' must to be in the ranges: 0-65535 .");
        row("billing time 300") << form << Edit([](SimPageValues &v) { v.billingTime = QStringLiteral("300"); })
                                << "" << msg("ERROR: 'Billing time interval' must to be in the ranges: 0-255 .");
        row("cost 256") << form << Edit([](SimPageValues &v) { v.billingCost = QStringLiteral("256"); }) << ""
                        << msg("ERROR: 'Cost per billing interval' must to be in the ranges: 0-255 .");
        // The day must be one of the known choices. Any other text makes bundleValue() return -1,
        // as its own rows show.
        row("typed top-up day") << form << Edit([](SimPageValues &v) { v.topUpDay = QStringLiteral("Monday"); }) << ""
                                << msg("ERROR: 'Top Up Day' must be Disabled, Every Day or a day from 1 to 31 .");
        row("top-up day 32") << form << Edit([](SimPageValues &v) { v.topUpDay = QStringLiteral("32"); }) << ""
                             << msg("ERROR: 'Top Up Day' must be Disabled, Every Day or a day from 1 to 31 .");
        // The checks follow the include box: the comma is harmless once the phone field goes out
        // empty.
        row("comma in a cleared box is never sent") << form << Edit([](SimPageValues &v) {
            v.phone = QStringLiteral("1,2");
            v.include[siminclude::Phone] = false;
        }) << (QString::fromLatin1(form) == u"S"
                   ? "C_SIM213,,1234,100,1,60,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207,"
                   : "C_SIM213,,1234,100,1,60,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207")
           << "";
    }
    // The three lock ranges 1-124, 512-885 and 975-1024, at both edges of each.
    for (int lock : {1, 124, 512, 885, 975, 1024, 0, 125, 511, 886, 974, 1025}) {
        // Restates the ranges so that each number in the list picks its own expectation. The first
        // six are the edges and must be sent; the last six lie just outside and must be refused.
        // For example 885 gives a command and 886 the message.
        const bool in = (lock >= 1 && lock <= 124) || (lock >= 512 && lock <= 885) || (lock >= 975 && lock <= 1024);
        QTest::newRow(qPrintable(QStringLiteral("cell lock %1").arg(lock)))
            << "G" << Edit([lock](SimPageValues &v) {
                   v.bcch = BcchOption::Lock;
                   v.cellLock = QString::number(lock);
               })
            << (in ? QStringLiteral("C_SIM213,0123,1234,100,1,60,5,%1,3,300,42501,30084517,62,00000000,0,00000000,0,"
                                    "00000000,0,207")
                         .arg(lock)
                   : QString())
            << (in ? QString() : msg("ERROR: BCCH Lock must be in the ranges: 1-124 OR 512-885 OR 975-1024"));
    }
    // The highest values the labels allow go out as typed, leading zeros and all.
    QTest::newRow("label bounds reached")
        << "S" << Edit([](SimPageValues &v) {
               // Eight digits is the longest PIN accepted. The recharge value 00065535 shows that
               // the bound applies to the number, not to the length of the text, and that the text
               // is sent without being rewritten.
               v.pin = QStringLiteral("12345678");
               v.monthlyContract = QStringLiteral("00065535");
               v.billingTime = QStringLiteral("255");
               v.billingCost = QStringLiteral("255");
           })
        << "C_SIM213,0123,12345678,00065535,1,255,255,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207,"
        << "";
    QTest::newRow("out-of-range values in cleared boxes are never sent")
        << "S" << Edit([](SimPageValues &v) {
               // Each of these three values is refused in a row above when its box is ticked. Here
               // the PIN, recharge and billing time fields are empty, while the caller ID and the
               // cost between and after them are still sent.
               v.pin = QStringLiteral("12ab");
               v.monthlyContract = QStringLiteral("99999");
               v.billingTime = QStringLiteral("300");
               v.include[siminclude::Pin] = false;
               v.include[siminclude::Recharge] = false;
               v.include[siminclude::BillingTime] = false;
           })
        << "C_SIM213,0123,,,1,,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207," << "";
    // Each include box holds back the range of its own field only.
    QTest::newRow("recharge box cleared, billing interval written")
        << "S" << Edit([](SimPageValues &v) {
               // The recharge value is out of range but held back by its box, while the billing
               // time of 255, the highest allowed, is written. The next two rows check the
               // reverse: clearing one box must not switch off the other field's range.
               v.monthlyContract = QStringLiteral("99999");
               v.billingTime = QStringLiteral("255");
               v.include[siminclude::Recharge] = false;
           })
        << "C_SIM213,0123,1234,,1,255,5,0,3,300,42501,30084517,62,00000000,0,00000000,0,00000000,0,207," << "";
    QTest::newRow("recharge box cleared, billing interval still checked")
        << "S" << Edit([](SimPageValues &v) {
               v.billingTime = QStringLiteral("300");
               v.include[siminclude::Recharge] = false;
           })
        << "" << msg("ERROR: 'Billing time interval' must to be in the ranges: 0-255 .");
    QTest::newRow("billing box cleared, recharge still checked")
        << "S" << Edit([](SimPageValues &v) {
               v.monthlyContract = QStringLiteral("70000");
               v.include[siminclude::BillingTime] = false;
           })
        << "" << msg("ERROR: 'Periodic SIM - recharge value' must to be in the ranges: 0-65535 .");
    // Since the group form sends the cell lock even with the Network box cleared, it also has to
    // check it then; "1,2" would otherwise put an extra field into the line.
    QTest::newRow("group form sends the cell lock: digits only")
        << "G" << Edit([](SimPageValues &v) {
               v.include[siminclude::Network] = false;
               v.cellLock = QStringLiteral("1,2");
           })
        << "" << msg("ERROR: 'BCCH Lock' must hold digits only .");
}

// Builds one edited page by the form the row names. The builders take the page by reference and
// may fill in times, so each row starts from a new fullPage(). The last argument of the group form
// is false, which keeps it from storing the record.
void TestSimCommand::lines()
{
    QFETCH(QString, form);
    QFETCH(Edit, edit);
    QFETCH(QString, command);
    QFETCH(QString, message);
    ProgramState state;
    SimPageValues v = fullPage();
    edit(v);
    const SimCommandResult r = form == u"S" ? BuildSimCommandEx(QStringLiteral("SIM213"), v, true)
                                            : BuildSimCommand(QStringLiteral("SIM213"), v, true, false);
    QCOMPARE(r.command, command);
    QCOMPARE(r.message, message);
    QCOMPARE(writeBuilderTitle(), QStringLiteral("Quintar message"));
}

// An empty time box of an included time table is filled in as the page then shows it.
void TestSimCommand::emptyTimesAreFilledIn()
{
    // The empty From becomes 00:00 and the empty To 23:59, so the pair reads 00 00 59 23 with 8
    // for Wednesday. The builder writes these times back into the page, and the checks on v depend
    // on that.
    ProgramState state;
    SimPageValues v = fullPage();
    v.lines[2] = {QString(), QString(), {}};
    v.lines[2].days[weekday::Wednesday] = true;
    const SimCommandResult r = BuildSimCommand(QStringLiteral("SIM111"), v, true, false);
    QVERIFY(r.command.contains(QStringLiteral(",00005923,8,")));
    QCOMPARE(v.lines[2].from, QStringLiteral("00:00"));
    QCOMPARE(v.lines[2].to, QStringLiteral("23:59"));

    // Left alone when the time table is not written.
    SimPageValues off = fullPage();
    // Here both times are empty as well, but the cleared box means that neither the command nor
    // the page may receive the filled-in values.
    off.lines[2] = {};
    off.include[siminclude::TimeTable] = false;
    QVERIFY(BuildSimCommandEx(QStringLiteral("SIM111"), off, true).ok());
    QVERIFY(off.lines[2].from.isEmpty() && off.lines[2].to.isEmpty());
}

void TestSimCommand::laterLineFailsEarlierKeepsItsTimes()
{
    ProgramState state;
    SimPageValues v = fullPage();
    v.lines[0].from.clear();
    v.lines[2].to = QStringLiteral("99:00");
    const SimCommandResult r = BuildSimCommandEx(QStringLiteral("SIM111"), v, true);
    QVERIFY(!r.ok());
    QCOMPARE(v.lines[0].from, QStringLiteral("00:00"));
    QCOMPARE(r.message, QStringLiteral("ERROR: 'Time table limit To' (Line 3) , Hour not correct ."));
}

// A group's SIM slot names no SIM (card 0 or module 5): "OK" after the checks. Group 12's slot key
// reads as card 1, module 2.
void TestSimCommand::groupNodeIsACheckOnly_data()
{
    // The key's three digits are card, module and SIM. SMM053 has card 0 and SMM151 module 5, so
    // neither names a SIM, whereas SMM123 reads as card 1, module 2, SIM 3. SIM844 is the fourth
    // module of card 8, which is port 7 * 4 + 4 = 32.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("result");
    QTest::newRow("group 05") << "SMM053" << "OK";
    QTest::newRow("group 15") << "SMM151" << "OK";
    QTest::newRow("group 12") << "SMM123" << "C_SMM123" + kFullFields;
    QTest::newRow("group folder") << "PRT01" << "OK";
    QTest::newRow("SIM 4 of port 32") << "SIM844" << "C_SIM844" + kFullFields;
    QTest::newRow("SIM 5 names no SIM") << "SIM215" << "OK";
}

// Runs the same key through both forms. The second group call sets the timer to 1, below 30, and
// must return an empty command even for keys that gave "OK": the checks come before the decision
// whether the key names a SIM.
void TestSimCommand::groupNodeIsACheckOnly()
{
    QFETCH(QString, key);
    QFETCH(QString, result);
    ProgramState state;
    SimPageValues v = fullPage();
    QCOMPARE(BuildSimCommand(key, v, true, false).command, result);
    v.bcchTimer = QStringLiteral("1");
    QVERIFY(BuildSimCommand(key, v, true, false).command.isEmpty());
    // The single-SIM form has no "OK": a key that names no SIM builds nothing, without a message.
    SimPageValues w = fullPage();
    // A fresh page is needed because v now holds the bad timer. An empty command with an empty
    // message is what tells "no SIM here" from a refusal, which brings a message.
    const SimCommandResult r = BuildSimCommandEx(key, w, true);
    if (result == u"OK")
        QVERIFY(r.command.isEmpty() && r.message.isEmpty());
    else if (key.startsWith(u"SIM"))
        QCOMPARE(r.command, result + u',');
}

// The call minutes have no field in the command line; the record is the only place these tests see
// them. The key's digits are the arguments of sim(), so SIM213 is stored under 2, 1, 3.
void TestSimCommand::recordKeepsCallerIdAndMinutes()
{
    ProgramState state;
    SimPageValues v = fullPage();
    QVERIFY(BuildSimCommandEx(QStringLiteral("SIM213"), v, true).ok());
    QCOMPARE(GatewayData.sim(2, 1, 3).CallerId, QStringLiteral("1"));
    // fullPage() sets no call minutes, and the record then holds 59999.
    QCOMPARE(GatewayData.sim(2, 1, 3).CallMinutes, QStringLiteral("59999"));

    // With the caller-ID box cleared the record's caller ID goes empty too.
    v.include[siminclude::CallerId] = false;
    // The second build writes to the same SIM, so the empty caller ID checked below shows that the
    // earlier "1" is overwritten and not merely left out.
    v.callMinutes = QStringLiteral("120");
    QVERIFY(BuildSimCommandEx(QStringLiteral("SIM213"), v, true).ok());
    QCOMPARE(GatewayData.sim(2, 1, 3).CallerId, QString());
    QCOMPARE(GatewayData.sim(2, 1, 3).CallMinutes, QStringLiteral("120"));

    // The group form stores only when asked; a refused page stores nothing.
    QVERIFY(BuildSimCommand(QStringLiteral("SIM111"), v, true, false).ok());
    // This has to be compared before the next call, which stores into the same record. An
    // untouched record equals a newly constructed SimInfoRec.
    QCOMPARE(GatewayData.sim(1, 1, 1), SimInfoRec());
    QVERIFY(BuildSimCommand(QStringLiteral("SIM111"), v, true, true).ok());
    QCOMPARE(GatewayData.sim(1, 1, 1).CallMinutes, QStringLiteral("120"));
    // SIM112 has not been built before in this test, so a record that is still blank proves that
    // the refused page stored nothing.
    v.operatorId = QStringLiteral("x");
    QVERIFY(!BuildSimCommandEx(QStringLiteral("SIM112"), v, true).ok());
    QCOMPARE(GatewayData.sim(1, 1, 2), SimInfoRec());
}

void TestSimCommand::bundleValue_data()
{
    // The value is a sum: the day from 1 to 31, 32 for every day or 0 for disabled, plus 64 for
    // refill, plus 128 for disconnection. Day 15 with both is 15 + 64 + 128 = 207.
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("renew");
    QTest::addColumn<QString>("disconnect");
    QTest::addColumn<int>("value");
    QTest::newRow("all disabled") << "Disabled" << "By Addition" << "Disabled" << 0;
    QTest::newRow("every day") << "Every Day" << "By Addition" << "Disabled" << 32;
    QTest::newRow("day 15, refill, enabled") << "15" << "By Refill" << "Enabled" << 207;
    QTest::newRow("day 31") << "31" << "By Addition" << "Disabled" << 31;
    // Only "By Addition" leaves the 64 out; an unknown text such as "x" adds it, so day 1 gives 1
    // + 64 = 65.
    QTest::newRow("other renew text counts as refill") << "1" << "x" << "Disabled" << 65;
    QTest::newRow("refill alone") << "Disabled" << "By Refill" << "Disabled" << 64;
    QTest::newRow("disconnection alone") << "Disabled" << "By Addition" << "Enabled" << 128;
    // A day that is not one of the exact choices gives -1, which no valid sum can equal. The rows
    // cover wrong case, 0, a fraction and an empty text.
    QTest::newRow("case matters") << "disabled" << "By Addition" << "Disabled" << -1;
    QTest::newRow("day 0") << "0" << "By Addition" << "Disabled" << -1;
    QTest::newRow("fraction") << "1.5" << "By Addition" << "Disabled" << -1;
    QTest::newRow("empty") << "" << "By Addition" << "Disabled" << -1;
}

void TestSimCommand::bundleValue()
{
    QFETCH(QString, day);
    QFETCH(QString, renew);
    QFETCH(QString, disconnect);
    QFETCH(int, value);
    // The namespace is spelled out because inside this method the plain name finds the test slot
    // itself, which takes no arguments.
    QCOMPARE(halvane::bundleValue(day, renew, disconnect), value);
}

// Runs the test on a QCoreApplication, so it needs no display.
QTEST_GUILESS_MAIN(TestSimCommand)
#include "tst_simcommand.moc"
