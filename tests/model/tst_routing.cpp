// The routing tables' write builders (line counts, first and last lines, the lines that carry a
// page's values), their refusals (the ranges the page's labels give), the port list of the
// prefix-group "Set", the drag-and-drop rule of the B-channel labels and the read requests of each
// tab.

#include "model/routing.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// A tab-1 page as after a read: "Cyclic", prefix length 4, every port enabled on its own channel.
TslPortsValues readPortsPage()
{
    // The values set here all pass the checks of WriteTslPorts, so a test that changes one of them
    // sees the effect of that change alone. The ignored and added digits keep their defaults,
    // which go out as empty fields.
    TslPortsValues v;
    v.waitTime = QStringLiteral("15");
    v.prefixDigits = QStringLiteral("4");
    v.modeOption = 1;
    v.numModMode = 1;
    for (int i = 0; i < kTslPorts; ++i) {
        // Index i holds port i + 1. The channel tag is stored without a leading zero, "1" to "32",
        // and the write pads it to two digits, so tag "1" goes out as "01".
        v.ports[std::size_t(i)].enabled = 1;
        v.ports[std::size_t(i)].bchTag = QString::number(i + 1);
        v.ports[std::size_t(i)].prefix = QStringLiteral("1");
    }
    return v;
}

} // namespace

// Qt Test finds the tests through the private slots: it calls a slot named with the suffix _data
// first and then runs the slot of the plain name once for each row added there. The two names must
// stay in step, or the test runs without its rows and QFETCH has nothing to fetch. The builders
// return the finished lines as a list, so the tests compare lists and need no link to a gateway.
class TestRouting : public QObject {
    Q_OBJECT

private slots:
    void portsWrite_data();
    void portsWrite();
    void portsRefused_data();
    void portsRefused();
    void channelsWrite();
    void tableWrites_data();
    void tableWrites();
    void tableBounds_data();
    void tableBounds();
    void textsTheLinkCannotCarry_data();
    void textsTheLinkCannotCarry();
    void prefixGroupPorts_data();
    void prefixGroupPorts();
    void dragAndDrop_data();
    void dragAndDrop();
    void reads();
};

void TestRouting::portsWrite_data()
{
    // The item index follows the fixed order of the page's 52 lines: 0 allocation, 1 waiting time,
    // 2 to 33 the ports, 34 the modification mode, 35 to 50 the sixteen modification lines, 51 the
    // reset. Port n is therefore at index n + 1, and modification line n at 34 + n.
    QTest::addColumn<QString>("change"); // what differs from a read page
    QTest::addColumn<int>("item");       // index of the line checked
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");

    // The fields after C_SEL are the mode, the prefix length and the MNP flag; the read page gives
    // 1, 4 and 0.
    QTest::newRow("allocation") << "" << 0 << "C_SEL1,4,0" << "Allocation Mode & PRF digits";
    // The page holds "15" and the line carries ten times that, 150, with no comma between code and
    // value.
    QTest::newRow("waiting time in tenths") << "" << 1 << "C_WTP150" << "Waiting time of free port";
    QTest::newRow("waiting time 2.5") << "wait 2.5" << 1 << "C_WTP25" << "Waiting time of free port";
    // 2.3 has no exact binary form, so a conversion that merely cut off the product with ten could
    // end at 22. The row holds the result to 23.
    QTest::newRow("waiting time 2.3, whole tenths") << "wait 2.3" << 1 << "C_WTP23" << "Waiting time of free port";
    // The blank after "wait" matters: the test takes the text from position 5 on as the new value,
    // which is empty here.
    QTest::newRow("empty waiting time is 0") << "wait " << 1 << "C_WTP0" << "Waiting time of free port";
    QTest::newRow("waiting time 25") << "wait 25" << 1 << "C_WTP250" << "Waiting time of free port";
    // Allocation by prefixes adds 4 to a mode other than static: cyclic 1 becomes 5 and random 2
    // becomes 6, while static remains 0.
    QTest::newRow("by prefixes, cyclic") << "byprefix" << 0 << "C_SEL5,4,0" << "Allocation Mode & PRF digits";
    QTest::newRow("by prefixes, random") << "byprefix random" << 0 << "C_SEL6,4,0" << "Allocation Mode & PRF digits";
    QTest::newRow("by prefixes, static stays 0") << "byprefix static" << 0 << "C_SEL0,4,0"
                                                 << "Allocation Mode & PRF digits";
    // The prefix length is sent as a number, so "007" loses its zeros and goes out as 7. The last
    // field turns to 1 for MNP.
    QTest::newRow("MNP and prefix digits as a number") << "mnp digits 007" << 0 << "C_SEL1,7,1"
                                                       << "Allocation Mode & PRF digits";
    QTest::newRow("first port") << "" << 2 << "C_PRT11,1,01,1" << "Port 1";
    // The two digits after C_PRT are the card and the place on it, four ports to a card: port 5
    // gives (5 - 1) / 4 + 1 = 2 and (5 - 1) % 4 + 1 = 1, so 21. Port 32 gives 84 in the same way.
    // The caption keeps the running port number.
    QTest::newRow("port 5 is card 2") << "" << 6 << "C_PRT21,1,05,1" << "Port 5";
    QTest::newRow("last port") << "" << 33 << "C_PRT84,1,32,1" << "Port 32";
    QTest::newRow("port moved to the stock writes 00") << "stock 3" << 4 << "C_PRT13,1,00,1" << "Port 3";
    // Tag 31 is the first of the two reserved numbers behind the thirty B-channels. The prefix
    // "x7" shows that this field is sent as text and need not be a number.
    QTest::newRow("reserved port and a prefix as typed") << "reserved 3" << 4 << "C_PRT13,0,31,x7" << "Port 3";
    QTest::newRow("modification mode") << "" << 34 << "C_EDN00,1" << "Number Modification Mode";
    // With no option chosen the -1 is sent as it stands; unlike a missing allocation mode, it does
    // not refuse the write.
    QTest::newRow("no modification mode chosen") << "nomod" << 34 << "C_EDN00,-1" << "Number Modification Mode";
    // A modification line carries the ignored digits, then the added ones. Both are text, so "00"
    // keeps its zeros here, where the prefix length would lose them.
    QTest::newRow("first modification line") << "lines" << 35 << "C_EDN01,00,49" << "Number Modification Line: 1";
    // An empty line is still sent, with both commas, so the number of lines does not depend on how
    // many are filled.
    QTest::newRow("last modification line") << "lines" << 50 << "C_EDN16,," << "Number Modification Line: 16";
    QTest::newRow("reset last") << "" << 51 << "C_RBT" << "Reset request";
}

void TestRouting::portsWrite()
{
    QFETCH(QString, change);
    QFETCH(int, item);
    QFETCH(QString, key);
    QFETCH(QString, caption);

    // Each case starts from a fresh page, and the words in "change" are applied one by one. The
    // tests with contains() can combine, as in "byprefix random", whereas those with == stand for
    // a change on its own.
    TslPortsValues v = readPortsPage();
    if (change.startsWith(u"wait "))
        v.waitTime = change.mid(5);
    if (change.contains(u"byprefix"))
        v.byPrefix = true;
    if (change.contains(u"random"))
        v.modeOption = 2;
    if (change.contains(u"static"))
        v.modeOption = 0;
    if (change.contains(u"mnp"))
        v.mnp = 1;
    if (change.contains(u"digits"))
        v.prefixDigits = QStringLiteral("007");
    if (change == u"stock 3")
        v.ports[2].bchTag.clear();
    if (change == u"reserved 3") {
        // The fields are given in the order enabled, channel tag, prefix, and index 2 is port 3.
        v.ports[2] = {0, QStringLiteral("31"), QStringLiteral("x7")};
    }
    if (change == u"nomod")
        v.numModMode = -1;
    if (change == u"lines") {
        v.ignoredDigits[0] = QStringLiteral("00");
        v.addedDigits[0] = QStringLiteral("49");
    }

    // The prompt stands in before the write runs so that a message box would be counted. No answer
    // is scripted, because an accepted page must not ask anything.
    ScriptedPrompt prompt;
    const RoutingCommands c = WriteTslPorts(v);
    // 1 allocation line, 1 waiting time, 32 ports, 1 modification mode, 16 modification lines and
    // 1 reset make 52.
    QCOMPARE(c.size(), 52);
    QCOMPARE(c.at(item).key, key);
    QCOMPARE(c.at(item).caption, caption);
    QCOMPARE(prompt.count(), 0);
}

void TestRouting::portsRefused_data()
{
    QTest::addColumn<QString>("wait");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("message");

    // The texts are compared character for character, including the blank before the full stop, so
    // a change of wording in the model has to be made here too.
    const QString waitMsg = QStringLiteral("'Waiting time for free port' value mast be between 0 and 25 .");
    const QString digitsMsg = QStringLiteral("'Maximum prefix length' value mast be between 1 and 10 .");
    QTest::newRow("wait 26") << "26" << "4" << 1 << waitMsg;
    QTest::newRow("wait -1") << "-1" << "4" << 1 << waitMsg;
    // Both values are out of range here, 30 and an empty length, and only the message for the
    // waiting time may appear. This fixes the order of the checks.
    QTest::newRow("wait checked first") << "30" << "" << 1 << waitMsg;
    // An empty length is refused on this page, although an empty waiting time counts as 0 and the
    // prefix table's write accepts an empty length.
    QTest::newRow("empty prefix digits") << "5" << "" << 1 << digitsMsg;
    QTest::newRow("prefix digits 11") << "5" << "11" << 1 << digitsMsg;
    QTest::newRow("no option selected") << "5" << "4" << -1
                                        << "Select the allocation mode (Static, Cyclic or Random) first.";
}

void TestRouting::portsRefused()
{
    QFETCH(QString, wait);
    QFETCH(QString, digits);
    QFETCH(int, mode);
    QFETCH(QString, message);

    TslPortsValues v = readPortsPage();
    v.waitTime = wait;
    v.prefixDigits = digits;
    v.modeOption = mode;
    ScriptedPrompt prompt;
    // The answer has to be queued before the write, since the box comes up inside that call.
    prompt.answer(Prompt::Ok);
    // A refusal returns an empty list rather than the lines built so far, so a caller has no half
    // page to send. Exactly one box shows that the checks stop at the first failure.
    QVERIFY(WriteTslPorts(v).isEmpty());
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, message);
    QCOMPARE(prompt.at(0).title, QStringLiteral("info"));
    QCOMPARE(prompt.at(0).icon, Prompt::Icon::Information);
}

void TestRouting::channelsWrite()
{
    // Only two channels and one reserved number are filled, so the remaining lines show what the
    // defaults send.
    TslChannelsValues v;
    v.enabled[0] = 1;
    v.numbers[0] = QStringLiteral("5550100");
    v.enabled[29] = 2;
    v.outgoingNumbers = {QStringLiteral("0800"), QString()};
    const RoutingCommands c = WriteTslChannels(v);
    // 30 channels, 2 reserved numbers, 1 line of clearing causes and 1 reset make 34.
    QCOMPARE(c.size(), 34);
    QCOMPARE(c.at(0), (RoutingCommand{"C_BCH01,1,5550100", "B-CH 1"}));
    // An untouched channel sends flag 0 and an empty number, and the comma before the number
    // stays.
    QCOMPARE(c.at(9).key, QStringLiteral("C_BCH10,0,"));
    // The flag is not reduced to 0 or 1: the 2 set at index 29 arrives as 2.
    QCOMPARE(c.at(29), (RoutingCommand{"C_BCH30,2,", "B-CH 30"}));
    // The reserved numbers always go out enabled.
    QCOMPARE(c.at(30), (RoutingCommand{"C_BCH31,1,0800", "Outgoing Num. 1"}));
    QCOMPARE(c.at(31), (RoutingCommand{"C_BCH32,1,", "Outgoing Num. 2"}));
    // With every cause empty: the code and 15 commas.
    QCOMPARE(c.at(32), (RoutingCommand{"C_CCC" + QString(15, u','), "Call Clearing Causes"}));
    QCOMPARE(c.at(33), (RoutingCommand{"C_RBT", "Reset request"}));

    // Sixteen causes numbered from 16 fill the line up to 31. The first follows the code directly,
    // so sixteen values need only the 15 commas of the empty line.
    for (int k = 0; k < kTslClearingCauses; ++k)
        v.causes[std::size_t(k)] = QString::number(k + 16);
    QCOMPARE(WriteTslChannels(v).at(32).key,
             QStringLiteral("C_CCC16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31"));
}

void TestRouting::tableWrites_data()
{
    // The 512 rows go out as 64 blocks of 8, so row 1 opens block 1 and row 512 closes block 64.
    // Filling just these two checks both ends of the split.
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("filled"); // rows 1 and 512 filled
    QTest::addColumn<QStringList>("first");  // key, caption of the header
    QTest::addColumn<QStringList>("second"); // key, caption of block 1
    QTest::addColumn<QStringList>("last");   // key, caption of block 64

    using L = QStringList;
    // In a block every value has a comma before it: 8 rows of 4 columns give 32 commas when all
    // are empty.
    QTest::newRow("empty prefix table")
        << "PRF" << false << L{"C_PRF00,4", "Prefixes digits for test"}
        << L{"C_PRF01" + QString(32, u','), "Prefixes block: 1"} << L{"C_PRF64" + QString(32, u','), "Prefixes block: 64"};
    // One filled row leaves 7 x 4 = 28 empty values, behind it in block 1 and before it in block
    // 64. The empty third cell of row 512 keeps its place between two commas.
    QTest::newRow("prefix table")
        << "PRF" << true << L{"C_PRF00,4", "Prefixes digits for test"}
        << L{"C_PRF01,0049,1,2,3" + QString(28, u','), "Prefixes block: 1"}
        << L{"C_PRF64" + QString(28, u',') + ",0799,12,,255", "Prefixes block: 64"};
    QTest::newRow("access to GSM, never read")
        << "IIL" << false << L{"C_IIL000,-1,-1", "Access to GSM Mode/Unlisted"}
        << L{"C_IIL001" + QString(16, u','), "Access to GSM block: 1"}
        << L{"C_IIL064" + QString(16, u','), "Access to GSM block: 64"};
    // A row is stored as number, then flag, but sent the other way round. With 2 columns a block
    // has 16 values, and 14 remain empty beside one filled row. The block number has three digits
    // here against two for the prefixes.
    QTest::newRow("access to GSM: flag before number")
        << "IIL" << true << L{"C_IIL000,1,0", "Access to GSM Mode/Unlisted"}
        << L{"C_IIL001,1,5551234" + QString(14, u','), "Access to GSM block: 1"}
        << L{"C_IIL064" + QString(14, u',') + ",0,999", "Access to GSM block: 64"};
    // The -1 of an option that was never received is sent unchanged, and the other two fields stay
    // 0.
    QTest::newRow("access to E1, options never received")
        << "ICL" << false << L{"C_ICL000,-1,0,-1,0", "Access to E1 Options"}
        << L{"C_ICL001" + QString(16, u','), "Access to E1 block: 1"}
        << L{"C_ICL064" + QString(16, u','), "Access to E1 block: 64"};
    QTest::newRow("access to E1")
        << "ICL" << true << L{"C_ICL000,2,1,1,1", "Access to E1 Options"}
        << L{"C_ICL001,1,5551234" + QString(14, u','), "Access to E1 block: 1"}
        << L{"C_ICL064" + QString(14, u',') + ",0,999", "Access to E1 block: 64"};
}

void TestRouting::tableWrites()
{
    QFETCH(QString, table);
    QFETCH(bool, filled);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, last);

    RoutingCommands c;
    if (table == u"PRF") {
        QVector<PrefixRow> rows(kTslTableRows);
        if (filled) {
            rows[0] = {"0049", "1", "2", "3"};
            rows[511] = {"0799", "12", "", "255"};
        }
        // The length is passed with blanks around it, and the header must still read "C_PRF00,4".
        c = WritePrefixTable(QStringLiteral(" 4 "), rows);
    } else {
        QVector<AccessRow> rows(kTslTableRows);
        if (filled) {
            rows[0] = {"5551234", "1"};
            rows[511] = {"999", "0"};
        }
        if (table == u"IIL")
            c = filled ? WriteAccessToGsm(1, 0, rows) : WriteAccessToGsm(-1, -1, rows);
        else
            c = filled ? WriteAccessToE1(2, 1, 1, 1, rows) : WriteAccessToE1(-1, 0, -1, 0, rows);
    }
    // One header and 64 blocks. The last line is block 64, so these writes end without the reset
    // request that closes the two pages above.
    QCOMPARE(c.size(), 65);
    QCOMPARE((QStringList{c.at(0).key, c.at(0).caption}), first);
    QCOMPARE((QStringList{c.at(1).key, c.at(1).caption}), second);
    QCOMPARE((QStringList{c.at(64).key, c.at(64).caption}), last);
    // Erasing uses the code of the header line, C_PRF00, but without the prefix length behind it.
    QCOMPARE(ErasePrefixTable(), (RoutingCommands{{"C_PRF00", "Erase Prefixes"}}));
}

// What the page's help labels bound, checked before anything is built: the clearing causes
// ("-Max number of cause is 255."), the prefix length of the first tab carried by the prefix write,
// the prefix groups and MNP routing codes (0 to 255) and the access lists (numbers of at most 14
// digits, flags 0 or 1). An empty cell sends nothing and passes; a refusal names the column, the
// row and the range in one box titled "info".
void TestRouting::tableBounds_data()
{
    QTest::addColumn<QString>("table"); // CCC causes, PRF prefix table, IIL / ICL access lists
    QTest::addColumn<int>("row");       // 1-based
    QTest::addColumn<int>("column");    // 1-based grid column
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("digits"); // the prefix length the prefix write carries
    QTest::addColumn<QString>("message"); // empty: written

    const QString length = QStringLiteral("'Maximum prefix length' value mast be between 1 and 10 .");
    // Row 16 is the last cause, so this case covers the highest value and the last index together.
    QTest::newRow("cause 255") << "CCC" << 16 << 2 << "255" << "" << "";
    QTest::newRow("cause 256") << "CCC" << 5 << 2 << "256" << ""
                               << "'Cause' of row 5 must be a number between 0 and 255 .";
    QTest::newRow("cause not a number") << "CCC" << 1 << 2 << "1a" << ""
                                        << "'Cause' of row 1 must be a number between 0 and 255 .";
    QTest::newRow("high priority 255") << "PRF" << 512 << 2 << "255" << "4" << "";
    // The first column is text of free length; only the three columns after it are held to 0 to
    // 255.
    QTest::newRow("prefix column is not bounded") << "PRF" << 3 << 1 << "12345678901" << "4" << "";
    QTest::newRow("high priority 256") << "PRF" << 1 << 2 << "256" << "4"
                                       << "'High Priority' of row 1 must be a prefix group between 0 and 255 .";
    QTest::newRow("high priority 300 in the last row")
        << "PRF" << 512 << 2 << "300" << "4" << "'High Priority' of row 512 must be a prefix group between 0 and 255 .";
    QTest::newRow("low priority 999") << "PRF" << 300 << 3 << "999" << "4"
                                      << "'Low Priority' of row 300 must be a prefix group between 0 and 255 .";
    QTest::newRow("MNP routing code -1") << "PRF" << 8 << 4 << "-1" << "4"
                                         << "'MNP routing code' of row 8 must be a number between 0 and 255 .";
    QTest::newRow("prefix length 10") << "PRF" << 1 << 2 << "1" << "10" << "";
    // An empty length means there is nothing to check, so the table is still written. A length
    // that is present must be a whole number from 1 to 10, which is why "4x" below is refused.
    QTest::newRow("prefix length empty: tab 1 not read") << "PRF" << 1 << 2 << "1" << "" << "";
    QTest::newRow("prefix length 0") << "PRF" << 1 << 2 << "1" << "0" << length;
    QTest::newRow("prefix length 11") << "PRF" << 1 << 2 << "1" << "11" << length;
    QTest::newRow("prefix length 4x") << "PRF" << 1 << 2 << "1" << "4x" << length;
    QTest::newRow("number of 14") << "IIL" << 2 << 1 << "12345678901234" << "" << "";
    QTest::newRow("number of 15") << "IIL" << 2 << 1 << "123456789012345" << ""
                                  << "'Incoming ISDN Call(CLIP)' of row 2 may hold at most 14 digits .";
    QTest::newRow("flag 2") << "IIL" << 512 << 2 << "2" << ""
                            << "'Enable/Disable (1/0)' of row 512 must be 0 or 1 .";
    QTest::newRow("E1 flag 0") << "ICL" << 7 << 2 << "0" << "" << "";
    QTest::newRow("E1 number of 15") << "ICL" << 7 << 1 << "123456789012345" << ""
                                     << "'Incoming GSM Call(CLIP)' of row 7 may hold at most 14 digits .";
    QTest::newRow("E1 flag x") << "ICL" << 9 << 2 << "x" << "" << "'Enable/Disable (1/0)' of row 9 must be 0 or 1 .";
}

void TestRouting::tableBounds()
{
    QFETCH(QString, table);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, cell);
    QFETCH(QString, digits);
    QFETCH(QString, message);

    ScriptedPrompt prompt;
    prompt.answer(Prompt::Ok);
    RoutingCommands c;
    // The number of lines an accepted write must have: 65 for the three tables, replaced by 34 for
    // the channels page that carries the causes.
    int count = 65;
    if (table == u"CCC") {
        TslChannelsValues v;
        v.causes[std::size_t(row - 1)] = cell;
        c = WriteTslChannels(v);
        count = 34;
    } else if (table == u"PRF") {
        // All rows are filled with valid values, so the one cell replaced below is the only thing
        // that can be refused. The access lists further down start empty instead, as empty cells
        // pass.
        QVector<PrefixRow> rows(kTslTableRows, PrefixRow{"0049", "1", "2", "3"});
        rows[row - 1][std::size_t(column - 1)] = cell;
        c = WritePrefixTable(digits, rows);
    } else {
        QVector<AccessRow> rows(kTslTableRows);
        rows[row - 1][std::size_t(column - 1)] = cell;
        c = table == u"IIL" ? WriteAccessToGsm(1, 0, rows) : WriteAccessToE1(0, 0, 1, 0, rows);
    }
    // An accepted case must leave the queued answer unused and still build the full set of lines.
    if (message.isEmpty()) {
        QCOMPARE(c.size(), count);
        QCOMPARE(prompt.count(), 0);
        return;
    }
    QVERIFY(c.isEmpty());
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, message);
    QCOMPARE(prompt.at(0).title, QStringLiteral("info"));
    QCOMPARE(prompt.at(0).icon, Prompt::Icon::Information);
}

// Every text a routing write sends as typed goes out one byte a character: one holding a
// character the link has no byte for is refused in one box naming the field and the characters,
// and nothing is built.
void TestRouting::textsTheLinkCannotCarry_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("index"); // 1-based port, line, channel, reserved port or row
    QTest::addColumn<QString>("message");
    // The message lists only the character that cannot be sent, although the typed text also holds
    // the sendable "12".
    const QString chars = QStringLiteral(" holds characters that cannot be sent to the gateway: \u0416 (U+0416).");
    QTest::newRow("port prefix group") << "prefix grp" << 32 << "'prefix grp' of port 32" + chars;
    QTest::newRow("ignored digits") << "ignored" << 1 << "'Ignored Digits' of row 1" + chars;
    QTest::newRow("added digits") << "added" << 2 << "'Added Digits' of row 2" + chars;
    QTest::newRow("default number") << "number" << 30 << "'default number' of B-ch 30" + chars;
    QTest::newRow("reserved port number") << "reserved" << 2 << "'Reserved Port 2'" + chars;
    QTest::newRow("prefix") << "prefix" << 512 << "'Prefix' of row 512" + chars;
    QTest::newRow("access to GSM number") << "IIL" << 3 << "'Incoming ISDN Call(CLIP)' of row 3" + chars;
    QTest::newRow("access to E1 number") << "ICL" << 4 << "'Incoming GSM Call(CLIP)' of row 4" + chars;
}

void TestRouting::textsTheLinkCannotCarry()
{
    QFETCH(QString, field);
    QFETCH(int, index);
    QFETCH(QString, message);
    const QString typed = QStringLiteral("12\u0416");
    // The index is 1-based because the messages count that way; the arrays and tables start at 0.
    const auto at = std::size_t(index - 1);

    ScriptedPrompt prompt;
    prompt.answer(Prompt::Ok);
    RoutingCommands c;
    if (field == u"prefix grp" || field == u"ignored" || field == u"added") {
        TslPortsValues v = readPortsPage();
        if (field == u"prefix grp")
            v.ports[at].prefix = typed;
        else
            (field == u"ignored" ? v.ignoredDigits : v.addedDigits)[at] = typed;
        c = WriteTslPorts(v);
    } else if (field == u"number" || field == u"reserved") {
        TslChannelsValues v;
        if (field == u"number")
            v.numbers[at] = typed;
        else
            v.outgoingNumbers[at] = typed;
        c = WriteTslChannels(v);
    } else if (field == u"prefix") {
        // The other cells hold plain digits, so the box can only come from the first column of the
        // chosen row.
        QVector<PrefixRow> rows(kTslTableRows, PrefixRow{"0049", "1", "2", "3"});
        rows[index - 1][0] = typed;
        c = WritePrefixTable(QStringLiteral("4"), rows);
    } else {
        QVector<AccessRow> rows(kTslTableRows);
        rows[index - 1][0] = typed;
        c = field == u"IIL" ? WriteAccessToGsm(1, 0, rows) : WriteAccessToE1(0, 0, 1, 0, rows);
    }
    QVERIFY(c.isEmpty());
    // Comparing the whole list of texts checks the wording and, at the same time, that there was a
    // single box.
    QCOMPARE(prompt.texts(), QStringList{message});
    QCOMPARE(prompt.at(0).title, QStringLiteral("info"));
}

void TestRouting::prefixGroupPorts_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QList<int>>("ports");

    QTest::newRow("range and port") << "1-3,7" << QList<int>{1, 2, 3, 7};
    // A range that runs downwards adds no port but is no error: the next row shows that the pieces
    // after it are still read.
    QTest::newRow("descending range names nothing") << "5-3" << QList<int>{};
    QTest::newRow("descending range, walk goes on") << "5-3,8" << QList<int>{8};
    // A port outside 1 to 32 ends the walk. What was collected before it stays, and the 2 behind
    // it is not reached.
    QTest::newRow("stops at a port out of range") << "1,40,2" << QList<int>{1};
    QTest::newRow("empty list") << "" << QList<int>{};
    QTest::newRow("blanks around numbers") << " 4 , 6 - 7 " << QList<int>{4, 6, 7};
    QTest::newRow("stops at a word") << "2,abc,3" << QList<int>{2};
    QTest::newRow("stops at an empty piece") << "2,,3" << QList<int>{2};
    // The range adds ports as it climbs and ends the walk at 33, so 30, 31 and 32 remain and the 1
    // is not reached. A range that ends on 32 exactly, as in "31-32,1" below, lets the walk go on.
    QTest::newRow("range running past 32 keeps its start") << "30-40,1" << QList<int>{30, 31, 32};
    // The dash makes "-5" a range whose left side is empty, not a negative number, and that stops
    // the walk.
    QTest::newRow("range side not a number") << "1,-5,2" << QList<int>{1};
    // Ports are listed in the order they are named, without sorting or removing repeats.
    QTest::newRow("named twice") << "3,3" << QList<int>{3, 3};
    QTest::newRow("hint example") << "1-10,8,6" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 8, 6};
    QTest::newRow("port 32 alone") << "32" << QList<int>{32};
    QTest::newRow("port 33 refused") << "33" << QList<int>{};
    QTest::newRow("port 0 refused") << "0,1" << QList<int>{};
    QTest::newRow("range ending on 32") << "31-32,1" << QList<int>{31, 32, 1};
    // Fifty commas separate 51 pieces.
    QTest::newRow("more than 50 pieces: nothing") << QString(50, u',') << QList<int>{};
}

void TestRouting::prefixGroupPorts()
{
    QFETCH(QString, list);
    QFETCH(QList<int>, ports);
    // The namespace is needed because the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(QList<int>(halvane::prefixGroupPorts(list)), ports);
}

void TestRouting::dragAndDrop_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("moved");

    QTest::newRow("onto an empty cell") << "" << "B-ch #3" << true;
    QTest::newRow("onto an occupied cell") << "B-ch #4" << "B-ch #3" << false;
    QTest::newRow("an empty cell dropped") << "" << "" << false;
}

void TestRouting::dragAndDrop()
{
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(bool, moved);

    // Both functions must follow the same rule, so each case runs through both. They need the same
    // signature for this list to compile.
    for (auto drop : {&DropOnTslChannel, &DropOnTslStock}) {
        // An empty caption goes with an empty tag; a filled cell gets a tag of its own, so a
        // mix-up of the two labels would show.
        TslLabel t{target, target.isEmpty() ? QString() : QStringLiteral("4")};
        TslLabel s{source, source.isEmpty() ? QString() : QStringLiteral("3")};
        // The labels are changed in place, so copies taken beforehand are needed to compare with.
        const TslLabel t0 = t;
        const TslLabel s0 = s;
        QCOMPARE(drop(t, s), moved);
        if (moved) {
            QCOMPARE(t, s0); // a label moves, caption and tag
            QCOMPARE(s, TslLabel{});
        } else {
            QCOMPARE(t, t0);
            QCOMPARE(s, s0);
        }
    }
    // Dropping a label on itself changes nothing.
    TslLabel self{QStringLiteral("B-ch #3"), QStringLiteral("3")};
    QVERIFY(!DropOnTslChannel(self, self));
    QCOMPARE(self.tag, QStringLiteral("3"));

    QCOMPARE(tslChannelCaption(QStringLiteral("31")), QStringLiteral("RESERVED1"));
    QCOMPARE(tslChannelCaption(QStringLiteral("32")), QStringLiteral("RESERVED2"));
    // The tag is put into the caption as text, so the leading zero stays.
    QCOMPARE(tslChannelCaption(QStringLiteral("07")), QStringLiteral("B-ch #07"));
    // Card and place give the port number, the reverse of the digits in C_PRT84: (8 - 1) x 4 + 4 =
    // 32.
    QCOMPARE(TslPosition(QStringLiteral("8"), QStringLiteral("4")), QStringLiteral("32"));
}

void TestRouting::reads()
{
    const QVector<RoutingRead> ports = tslTabReads(0);
    // Three requests come before the 32 ports, so port n is at index n + 2.
    QCOMPARE(ports.size(), 35);
    QCOMPARE(ports.at(0), (RoutingRead{"R_EDN", "Number Modification"}));
    QCOMPARE(ports.at(3), (RoutingRead{"R_PRT11", "Port 1"}));
    QCOMPARE(ports.at(34), (RoutingRead{"R_PRT84", "Port 32"}));
    const QVector<RoutingRead> channels = tslTabReads(1);
    // The causes come first and 32 channel requests follow, the two reserved numbers included, so
    // channel n is at index n.
    QCOMPARE(channels.size(), 33);
    QCOMPARE(channels.at(0), (RoutingRead{"R_CCC", "Call clearing causes"}));
    QCOMPARE(channels.at(32), (RoutingRead{"R_BCH32", "BCCH 32"}));
    QCOMPARE(tslTabReads(4).size(), 3);
    QCOMPARE(accessToE1Refresh().at(0), (RoutingRead{"R_DAC", "ALL Direct extension line"}));
    // There are as many conditions as causes in the C_CCC line.
    QCOMPARE(clearingCauseConditions().size(), 16);
}

// This main creates a QCoreApplication and no GUI, which is enough because the tests watch the
// message boxes through ScriptedPrompt. The moc file is included below since the class with
// Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestRouting)
#include "tst_routing.moc"
