// The port write command against exact lines and messages: gains by the module's make, the CDMA
// form, group keys, the include boxes, the ranges (those of the labels too), the relax time, the
// switching codes and the numbers refused before they could break a line.
#include "model/gatewaydata.h"
#include "model/portcommand.h"
#include "support/programstate.h"

#include <QtTest>

#include <functional>

using namespace halvane;
using namespace halvane::test;

namespace {

using Edit = std::function<void(PortPageValues &)>;

// Every setting filled: sliders in the middle, 4 to 16 digits, pause 10, hash, 1 s relax, SIM
// swapping every 20 minutes with calls rejected.
PortPageValues fullPage()
{
    // The lines below follow from these values: relax time 1 goes out as 50, and switching entry 1
    // with calls rejected as 96. Changing a value here changes almost every expected line in
    // lines_data().
    PortPageValues v;
    v.noRegTimer = QStringLiteral("60");
    v.minDigits = QStringLiteral("4");
    v.maxDigits = QStringLiteral("16");
    v.digitPause = QStringLiteral("10");
    v.sendCompleteIndex = 1;
    v.relaxTime = QStringLiteral("1");
    v.simSwitchingIndex = 1;
    v.callRejectIndex = 1;
    v.simSwap = QStringLiteral("20");
    return v;
}

QString msg(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

// Has to stand at global scope, and the columns of type Edit do not compile without it.
Q_DECLARE_METATYPE(Edit)

class TestPortCommand : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void switchingCodes_data();
    void switchingCodes();
};

// A refusal is an empty command, with or without a message. The validate column turns off part of
// the checks, as for group members; the rows marked unchecked show which ones hold regardless.
void TestPortCommand::lines_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("validate");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    const Edit none = [](PortPageValues &) {};

    // After the key come three empty fields, then no-reg timer, two gains, minimum and maximum
    // digits, pause, send complete, relax time, switching, a fixed 0, the swap time and two empty
    // fields.
    QTest::newRow("first make") << "MOD11" << true << none << "C_MOD11,,,,60,0,51,4,16,10,1,50,96,0,20,," << "";
    QTest::newRow("first make, sliders at the ends")
        << "MOD11" << true << Edit([](PortPageValues &v) {
               v.txPosition = 0;
               v.rxPosition = 6;
           })
        << "C_MOD11,,,,60,250,9,4,16,10,1,50,96,0,20,," << "";
    // Port 2 has the other make, so its gains come from the second pair of sliders and their own
    // codes. The first pair, left in the middle, must not show in the line.
    QTest::newRow("second make") << "MOD12" << true << Edit([](PortPageValues &v) {
        v.txSePosition = 0;
        v.rxSePosition = 6;
    }) << "C_MOD12,,,,60,4,-2,4,16,10,1,50,96,0,20,," << "";
    // The key changes from CDM13 to MOD13 in the line, and the first field after it becomes 1; for
    // other ports that field is empty.
    QTest::newRow("CDMA port under its MOD key") << "CDM13" << true << none
                                                 << "C_MOD13,1,,,60,0,51,4,16,10,1,50,96,0,20,," << "";
    QTest::newRow("group node: no gains") << "GRP05" << true << none << "C_MOD05,,,,60,,,4,16,10,1,50,96,0,20,,"
                                          << "";
    // With validate off, a minimum of 1 and a relax time of 9 go out, though both are refused for
    // a port with checks on. 9 x 50 gives 450. The gains stay empty for this key although port 2
    // has a make.
    QTest::newRow("group member: no checks") << "MDD12" << false << Edit([](PortPageValues &v) {
        v.minDigits = QStringLiteral("1");
        v.relaxTime = QStringLiteral("9");
    }) << "C_MOD12,,,,60,,,1,16,10,1,450,96,0,20,," << "";
    // A cleared box empties its field but keeps the comma, so the places do not shift. The 0
    // before the swap time belongs to no box and stays.
    QTest::newRow("every box cleared")
        << "MOD11" << true << Edit([](PortPageValues &v) { v.include.fill(false); }) << "C_MOD11,,,,,,,,,,,,,0,,,"
        << "";
    QTest::newRow("gains cleared") << "MOD11" << true
                                   << Edit([](PortPageValues &v) { v.include[portinclude::Gains] = false; })
                                   << "C_MOD11,,,,60,,,4,16,10,1,50,96,0,20,," << "";
    // Blanks around this number are removed before the digit test; the pause below gets no such
    // treatment and is refused with one.
    QTest::newRow("no-reg timer trimmed") << "MOD11" << true
                                          << Edit([](PortPageValues &v) { v.noRegTimer = QStringLiteral(" 120 "); })
                                          << "C_MOD11,,,,120,0,51,4,16,10,1,50,96,0,20,," << "";
    QTest::newRow("no-reg timer empty passes") << "MOD11" << true
                                               << Edit([](PortPageValues &v) { v.noRegTimer.clear(); })
                                               << "C_MOD11,,,,,0,51,4,16,10,1,50,96,0,20,," << "";
    QTest::newRow("no-reg timer 255") << "MOD11" << true << Edit([](PortPageValues &v) { v.noRegTimer = "255"; })
                                      << "C_MOD11,,,,255,0,51,4,16,10,1,50,96,0,20,," << "";
    QTest::newRow("no-reg timer off") << "MOD11" << true << Edit([](PortPageValues &v) { v.noRegTimer = "0"; })
                                      << "C_MOD11,,,,0,0,51,4,16,10,1,50,96,0,20,," << "";
    // Relax time is sent in fiftieths of a second: 0.5 x 50 = 25, and the upper limit 5 gives 250.
    QTest::newRow("relax 0.5") << "MOD11" << true << Edit([](PortPageValues &v) { v.relaxTime = "0.5"; })
                               << "C_MOD11,,,,60,0,51,4,16,10,1,25,96,0,20,," << "";
    QTest::newRow("relax 5") << "MOD11" << true << Edit([](PortPageValues &v) { v.relaxTime = "5"; })
                             << "C_MOD11,,,,60,0,51,4,16,10,1,250,96,0,20,," << "";
    // Without a choice here the index -1 itself is sent, while a missing switching choice further
    // down stops the whole command.
    QTest::newRow("send complete not chosen") << "MOD11" << true
                                              << Edit([](PortPageValues &v) { v.sendCompleteIndex = -1; })
                                              << "C_MOD11,,,,60,0,51,4,16,10,-1,50,96,0,20,," << "";
    QTest::newRow("time table, accept") << "MOD11" << true << Edit([](PortPageValues &v) {
        v.simSwitchingIndex = 0;
        v.callRejectIndex = 0;
    }) << "C_MOD11,,,,60,0,51,4,16,10,1,50,0,0,20,," << "";

    // Messages, and the silent refusals.
    QTest::newRow("no-reg 59") << "MOD11" << true << Edit([](PortPageValues &v) { v.noRegTimer = "59"; }) << ""
                               << msg("ERROR: 'No REG Timer' have to be number between (60-255) or 0 for disable");
    // This range holds with validate off too, unlike the digit and pause ranges.
    QTest::newRow("no-reg 256, even unchecked") << "MDD11" << false << Edit([](PortPageValues &v) { v.noRegTimer = "256"; })
                                                << "" << msg("ERROR: 'No REG Timer' have to be number between (60-255) or 0 for disable");
    // Clearing the minimum's box keeps it out of the line but not out of the comparison. 5 against
    // 5 is refused, as the maximum has to be greater.
    QTest::newRow("max equals min, min box cleared") << "MOD11" << true << Edit([](PortPageValues &v) {
        v.minDigits = "5";
        v.maxDigits = "5";
        v.include[portinclude::MinDigits] = false;
    }) << "" << msg("ERROR: Max Digit have to be bigger then Min Digit");
    QTest::newRow("min 1") << "MOD11" << true << Edit([](PortPageValues &v) { v.minDigits = "1"; }) << ""
                           << msg("ERROR: Min Digit");
    QTest::newRow("min empty") << "MOD11" << true << Edit([](PortPageValues &v) { v.minDigits.clear(); }) << ""
                               << msg("ERROR: Min Digit");
    QTest::newRow("max 33") << "MOD11" << true << Edit([](PortPageValues &v) { v.maxDigits = "33"; }) << ""
                            << msg("ERROR: Max Digit");
    QTest::newRow("pause 0") << "MOD11" << true << Edit([](PortPageValues &v) { v.digitPause = "0"; }) << ""
                             << msg("ERROR: Int Dig Pause");
    QTest::newRow("pause 201") << "MOD11" << true << Edit([](PortPageValues &v) { v.digitPause = "201"; }) << ""
                               << msg("ERROR: Int Dig Pause");
    QTest::newRow("relax 5.5") << "MOD11" << true << Edit([](PortPageValues &v) { v.relaxTime = "5.5"; }) << ""
                               << msg("ERROR: Relax Time have to be less than 5 seconds");
    // 9 passes unchecked above, but 1E30 x 50 does not fit an int, so this bound applies with
    // validate off as well.
    QTest::newRow("relax out of range, unchecked")
        << "MDD11" << false << Edit([](PortPageValues &v) { v.relaxTime = "1E30"; }) << ""
        << msg("ERROR: Relax Time have to be less than 5 seconds");
    // A test against the upper limit alone would let this one through.
    QTest::newRow("relax far below zero, checked")
        << "MOD11" << true << Edit([](PortPageValues &v) { v.relaxTime = "-1E30"; }) << ""
        << msg("ERROR: Relax Time have to be less than 5 seconds");
    // No message here: the caller gets an empty command and cannot tell the user why from the
    // result.
    QTest::newRow("no switching chosen") << "MOD11" << true << Edit([](PortPageValues &v) { v.simSwitchingIndex = -1; })
                                         << "" << "";
    QTest::newRow("key without port digits") << "MODxy" << true << none << "" << "";
    // The key has two digits, but card 9 is refused for a key that needs gains, again without a
    // message.
    QTest::newRow("card 9 with gains") << "MOD91" << true << none << "" << "";
    QTest::newRow("no-reg timer not digits") << "MOD11" << true << Edit([](PortPageValues &v) { v.noRegTimer = "60,1"; })
                                             << "" << msg("ERROR: 'No REG Timer' must hold digits only .");
    // The digit test does not depend on validate. The carriage return would otherwise cut the line
    // and leave C_RBT to follow as a command.
    QTest::newRow("min digits with CR, unchecked")
        << "MDD11" << false << Edit([](PortPageValues &v) { v.minDigits = "4\rC_RBT"; }) << ""
        << msg("ERROR: 'Min. Digits' must hold digits only .");
    QTest::newRow("pause with blank") << "MOD11" << true << Edit([](PortPageValues &v) { v.digitPause = "10 "; }) << ""
                                      << msg("ERROR: 'Inter digit pause' must hold digits only .");
    QTest::newRow("swap with comma") << "MOD11" << true << Edit([](PortPageValues &v) { v.simSwap = "1,2"; }) << ""
                                     << msg("ERROR: 'SIM Swapping' must hold digits only .");
    // One box governs both the switching code and the swap time, so 96 and the swap field go empty
    // together. As the text is not sent, its comma does no harm and is not tested.
    QTest::newRow("swap box cleared: not sent, not checked")
        << "MOD11" << true << Edit([](PortPageValues &v) {
               v.simSwap = "1,2";
               v.include[portinclude::SimSwitching] = false;
           })
        << "C_MOD11,,,,60,0,51,4,16,10,1,50,,0,,," << "";

    // "SIM Swapping (1-255 min)" bounds the box while "SIM Swapping" is chosen, in every form; the
    // greyed box of another mode sends back what the gateway reported, whatever its value.
    const QString swapRange = msg("ERROR: 'SIM Swapping' must to be in the ranges: 1-255 .");
    // The value is compared as a number but sent as typed, so 0255 counts as 255 and keeps its
    // zero.
    QTest::newRow("swap 255, leading zero") << "MOD11" << true << Edit([](PortPageValues &v) { v.simSwap = "0255"; })
                                            << "C_MOD11,,,,60,0,51,4,16,10,1,50,96,0,0255,," << "";
    QTest::newRow("swap 1") << "MOD11" << true << Edit([](PortPageValues &v) { v.simSwap = "1"; })
                            << "C_MOD11,,,,60,0,51,4,16,10,1,50,96,0,1,," << "";
    QTest::newRow("swap empty keeps the gateway's") << "MOD11" << true << Edit([](PortPageValues &v) { v.simSwap.clear(); })
                                                    << "C_MOD11,,,,60,0,51,4,16,10,1,50,96,0,,," << "";
    // Time table with calls rejected is 0 + 64 = 64, so the switching field is 64 instead of 96.
    QTest::newRow("swap 0 with time table") << "MOD11" << true << Edit([](PortPageValues &v) {
        v.simSwitchingIndex = 0;
        v.simSwap = "0";
    }) << "C_MOD11,,,,60,0,51,4,16,10,1,50,64,0,0,," << "";
    QTest::newRow("swap 256") << "MOD11" << true << Edit([](PortPageValues &v) { v.simSwap = "256"; }) << ""
                              << swapRange;
    QTest::newRow("swap 999 with time table") << "MOD11" << true << Edit([](PortPageValues &v) {
        v.simSwitchingIndex = 0;
        v.simSwap = "999";
    }) << "C_MOD11,,,,60,0,51,4,16,10,1,50,64,0,999,," << "";
    QTest::newRow("swap 2.5 with time table") << "MOD11" << true << Edit([](PortPageValues &v) {
        v.simSwitchingIndex = 0;
        v.simSwap = "2.5";
    }) << "C_MOD11,,,,60,0,51,4,16,10,1,50,64,0,2.5,," << "";
    // The comma is refused even in the greyed box, with a message of its own, because it would add
    // a field to the line.
    QTest::newRow("swap with comma, time table") << "MOD11" << true << Edit([](PortPageValues &v) {
        v.simSwitchingIndex = 0;
        v.simSwap = "1,2";
    }) << "" << msg("ERROR: 'SIM Swapping' holds a comma or a line break; please read the settings again.");
    // The first purse entry is 8, plus 64 for rejected calls gives 72.
    QTest::newRow("swap 300 with a purse, group member") << "MDD11" << false << Edit([](PortPageValues &v) {
        v.simSwitchingIndex = 2;
        v.simSwap = "300";
    }) << "C_MOD11,,,,60,,,4,16,10,1,50,72,0,300,," << "";
    // Two characters, but the value is 0, below the lower limit of 1.
    QTest::newRow("swap 00 while swapping") << "MOD11" << true << Edit([](PortPageValues &v) { v.simSwap = "00"; })
                                            << "" << swapRange;
    QTest::newRow("swap 300, group member unchecked") << "MDD11" << false
                                                      << Edit([](PortPageValues &v) { v.simSwap = "300"; }) << ""
                                                      << swapRange;
}

void TestPortCommand::lines()
{
    QFETCH(QString, key);
    QFETCH(bool, validate);
    QFETCH(Edit, edit);
    QFETCH(QString, command);
    QFETCH(QString, message);
    ProgramState state;
    // WriteMod is not given the make; it follows from the port that the key names, so the ports
    // have to be filled before the call. 0 and 1 are the two makes, and port 3 is the CDMA one.
    GatewayData.port(1, 1).Make = QStringLiteral("0");
    GatewayData.port(1, 2).Make = QStringLiteral("1");
    GatewayData.port(1, 3).Make = QStringLiteral("0");
    GatewayData.port(1, 3).Type = QStringLiteral("CDM");
    PortPageValues v = fullPage();
    edit(v);
    // The last argument says whether the key is a CDMA one and is taken from the key itself, so a
    // row cannot contradict it.
    const PortCommandResult r = WriteMod(key, v, validate, key.contains(u"CDM"));
    QCOMPARE(r.command, command);
    QCOMPARE(r.message, message);
}

// The list entry, the value written and the entry a received value selects.
void TestPortCommand::switchingCodes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("reject");
    QTest::addColumn<int>("value");
    QTest::newRow("time table") << 0 << false << 0;
    // The value is the mode times 8, plus 64 when calls are rejected: mode 4 gives 32 + 64 = 96.
    QTest::newRow("SIM swapping, reject") << 1 << true << 96;
    QTest::newRow("purse 1") << 2 << false << 8;
    // Mode 5 gives 40 + 64 = 104. The entries therefore stand for the modes 0, 4, 1, 5 and 3, and
    // the list order is not the order of the values.
    QTest::newRow("purse 2, reject") << 3 << true << 104;
    QTest::newRow("purse 3") << 4 << false << 24;
    QTest::newRow("no sixth entry") << 5 << false << -1;
}

void TestPortCommand::switchingCodes()
{
    QFETCH(int, index);
    QFETCH(bool, reject);
    QFETCH(int, value);
    QCOMPARE(simSwitchingValue(index, reject), value);
    // An index outside the list gives -1, which has no way back. For the others the reverse must
    // find the same entry with or without the 64 for rejected calls.
    if (value >= 0) {
        QCOMPARE(simSwitchingIndexOf(value), index);
        QCOMPARE(simSwitchingEntries().size(), 5);
    }
    // Modes 2, 6 and 7 have no entry.
    for (int mode : {2, 6, 7})
        QCOMPARE(simSwitchingIndexOf(mode * 8 + 64), -1);
    // Slider positions run from 0 to 6, as the rows with the sliders at the ends use them; one
    // step outside gives -1 on either side.
    QCOMPARE(txGainCode(7), -1);
    QCOMPARE(rxGainCode(-1), -1);
}

QTEST_GUILESS_MAIN(TestPortCommand)
#include "tst_portcommand.moc"
