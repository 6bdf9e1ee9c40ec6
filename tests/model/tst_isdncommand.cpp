// The ISDN code tables both ways, the write command from page values (every refusal with its exact
// text and title), the fill from the gateway record, kept codes written back unchanged, and the
// round trip from a reply to the line that writes it back.
#include "model/gatewaydata.h"
#include "model/isdncommand.h"
#include "support/programstate.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// A record as an "A_ISD" reply leaves it: fields 1 to 15 after the version.
IsdnSettingRec record(const QStringList &f)
{
    // Positions 5 and 6 are passed over: the write command has "0,0" there in every expected line
    // below. QStringList::value() gives an empty string past the end, so a reply with too few
    // fields leaves the last ones empty instead of failing.
    IsdnSettingRec r;
    r.NetworkAccess = f.value(0);
    r.Synchronization = f.value(1);
    r.IncomingCalls = f.value(2);
    r.Country = f.value(3);
    r.IsdnVersion = f.value(4);
    r.LocalNumber = f.value(7);
    r.SubAddress = f.value(8);
    r.TypeOfNumber = f.value(9);
    r.NumberingPlan = f.value(10);
    r.Framing = f.value(11);
    r.Haul = f.value(12);
    r.IncomingMode = f.value(13);
    r.AlertTimer = f.value(14);
    return r;
}

using Edit = std::function<void(IsdnPageValues &)>;

} // namespace

// QTest::addColumn and QFETCH need the function type known to the meta-type system. The macro
// specializes a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TestIsdnCommand : public QObject {
    Q_OBJECT
private slots:
    void codeTablesBothWays();
    void codesFromTheGateway_data();
    void codesFromTheGateway();
    void build_data();
    void build();
    void fill_data();
    void fill();
    void replyWrittenBackUnchanged_data();
    void replyWrittenBackUnchanged();
    void boxAndStore();
};

// The expected codes are in list order, so a code's place here is its index in the box. Moving an
// entry in one table without the other fails at once.
void TestIsdnCommand::codeTablesBothWays()
{
    const QList<QPair<IsdnList, QStringList>> codes = {
        {IsdnList::NetworkAccess, {"8", "4"}},
        {IsdnList::Synchronization, {"4", "1"}},
        {IsdnList::IncomingCalls, {"2", "130"}},
        {IsdnList::Country, {"1", "49", "1000", "33", "61", "81", "82", "852"}},
        {IsdnList::IsdnVersion, {"24", "23", "11", "3", "4", "16", "8", "20", "9", "10", "17", "25"}},
        {IsdnList::TypeOfNumber, {"0", "1", "2", "3", "4", "5", "6", "7"}},
        {IsdnList::NumberingPlan, {"0", "1", "2", "3", "4", "6", "9", "12", "14", "15"}},
        {IsdnList::Framing, {"1", "2"}},
        {IsdnList::Haul, {"0", "1"}},
        {IsdnList::IncomingMode, {"0", "1"}},
    };
    // Fails when a list is added to the program without a row in this table.
    QCOMPARE(codes.size(), kIsdnListCount);
    for (const auto &[list, expected] : codes) {
        const QStringList &texts = isdn::entries(list);
        QCOMPARE(texts.size(), expected.size());
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(isdn::codeOf(list, i), expected.at(i));
            QCOMPARE(isdn::indexOfCode(list, expected.at(i)), i);
            // Two entries with the same text could not both return their own index, so this also
            // proves that the texts within a list are distinct.
            QCOMPARE(isdn::indexOfText(list, texts.at(i)), i);
        }
        // An index just past the end and the "no selection" index -1 both give an empty code
        // rather than reading outside the table.
        QCOMPARE(isdn::codeOf(list, int(texts.size())), QString());
        QCOMPARE(isdn::codeOf(list, -1), QString());
    }
    // Exact texts, misspellings, blanks and the tab included.
    QCOMPARE(isdn::entries(IsdnList::Country).at(2), QStringLiteral("Euro-ISND"));
    QCOMPARE(isdn::entries(IsdnList::TypeOfNumber).at(5), QStringLiteral("Reseved"));
    QCOMPARE(isdn::entries(IsdnList::NumberingPlan).at(1), QStringLiteral("ISDN/telephony numbering plan\t"));
    QCOMPARE(isdn::entries(IsdnList::NumberingPlan).at(2), QStringLiteral("Reserved "));
    QCOMPARE(isdn::entries(IsdnList::NumberingPlan).at(8), QStringLiteral("Alphanumric Internet Address"));
    QCOMPARE(isdn::entries(IsdnList::IsdnVersion).at(1), QStringLiteral("AT&T 5ESS"));
    QCOMPARE(isdn::indexOfText(IsdnList::NetworkAccess, QStringLiteral("nt")), -1);
}

// -1 means that the list has no entry for the code. The caller then has to keep the code itself,
// as the fill rows below show, or writing the page back would lose it.
void TestIsdnCommand::codesFromTheGateway_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("index");

    // Text lists compare the text exactly; the others compare its value.
    QTest::newRow("access 8") << int(IsdnList::NetworkAccess) << "8" << 0;
    QTest::newRow("access 08 is no entry") << int(IsdnList::NetworkAccess) << "08" << -1;
    QTest::newRow("version 23") << int(IsdnList::IsdnVersion) << "23" << 1;
    QTest::newRow("country 44 is no entry") << int(IsdnList::Country) << "44" << -1;
    // The leading zero does not matter here, as 0130 and 130 are the same number, whereas the
    // access list above refuses 08 for 8.
    QTest::newRow("calls 0130") << int(IsdnList::IncomingCalls) << "0130" << 1;
    QTest::newRow("calls 3 is no entry") << int(IsdnList::IncomingCalls) << "3" << -1;
    // Code and index part company after 4 because the table has no code 5: 0, 1, 2, 3, 4, 6 puts 6
    // at index 5.
    QTest::newRow("plan 6") << int(IsdnList::NumberingPlan) << "6" << 5;
    QTest::newRow("plan 8 is no entry") << int(IsdnList::NumberingPlan) << "8" << -1;
    QTest::newRow("plan 13 is no entry") << int(IsdnList::NumberingPlan) << "13" << -1;
    QTest::newRow("framing 2") << int(IsdnList::Framing) << "2" << 1;
    QTest::newRow("framing 0 is no entry") << int(IsdnList::Framing) << "0" << -1;
    QTest::newRow("haul 1") << int(IsdnList::Haul) << "1" << 1;
    QTest::newRow("type 07") << int(IsdnList::TypeOfNumber) << "07" << 7;
    QTest::newRow("type 8 is no entry") << int(IsdnList::TypeOfNumber) << "8" << -1;
    // An empty field counts as the number 0, which is the first entry of this list.
    QTest::newRow("mode empty reads 0") << int(IsdnList::IncomingMode) << "" << 0;
}

void TestIsdnCommand::codesFromTheGateway()
{
    QFETCH(int, list);
    QFETCH(QString, code);
    QFETCH(int, index);
    QCOMPARE(isdn::indexOfCode(IsdnList(list), code), index);
}

// A row gives either a line with empty message and title, or an empty line with both filled. The
// edit changes the start-up page, so a row states just its difference from
// "C_ISD8,4,2,1,24,0,0,,,0,0,1,0,0,000".
void TestIsdnCommand::build_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    const QString q = QStringLiteral("Quintar message");
    // An empty entry has index -1 and no kept code, so there is nothing to send for that list.
    auto none = [](IsdnList l) { return Edit([l](IsdnPageValues &v) { v[l] = {}; }); };

    QTest::newRow("start-up entries") << Edit([](IsdnPageValues &) {})
                                      << "C_ISD8,4,2,1,24,0,0,,,0,0,1,0,0,000" << "" << "";
    // The line carries codes, not indexes: country index 7 gives 852, numbering plan index 9 gives
    // 15 and framing index 1 gives 2. The timer text 5 is padded to three digits, 005.
    QTest::newRow("every list chosen")
        << Edit([](IsdnPageValues &v) {
               v[IsdnList::NetworkAccess].index = 1;
               v[IsdnList::Synchronization].index = 1;
               v[IsdnList::IncomingCalls].index = 1;
               v[IsdnList::Country].index = 7;
               v[IsdnList::IsdnVersion].index = 1;
               v[IsdnList::TypeOfNumber].index = 4;
               v[IsdnList::NumberingPlan].index = 9;
               v[IsdnList::Framing].index = 1;
               v[IsdnList::Haul].index = 1;
               v[IsdnList::IncomingMode].index = 1;
               v.localNumber = QStringLiteral("123456789");
               v.subAddress = QStringLiteral("7");
               v.alertTimer = QStringLiteral("5");
           })
        << "C_ISD4,1,130,852,23,0,0,123456789,7,4,15,2,1,1,005" << "" << "";
    // These five lists do not stop the command when nothing is chosen. Four of them send the index
    // -1 itself, while framing sends an empty field; the first five lists of the page refuse
    // instead.
    QTest::newRow("index lists without a selection")
        << Edit([](IsdnPageValues &v) {
               for (IsdnList l : {IsdnList::TypeOfNumber, IsdnList::NumberingPlan, IsdnList::Framing, IsdnList::Haul,
                                  IsdnList::IncomingMode})
                   v[l] = {};
           })
        << "C_ISD8,4,2,1,24,0,0,,,-1,-1,,-1,-1,000" << "" << "";
    // "Timer 'Alerting'  (0-250 x 0.1 Sec )" bounds the box while it can be edited ("Imitation
    // Processing"): the top goes out; a longer text within it stays as it is. Greyed ("Real
    // Processing"), the box sends back what the gateway reported, as it came.
    QTest::newRow("alert timer 250")
        << Edit([](IsdnPageValues &v) {
               v[IsdnList::IncomingMode].index = 1;
               v.alertTimer = QStringLiteral("250");
           })
        << "C_ISD8,4,2,1,24,0,0,,,0,0,1,0,1,250" << "" << "";
    QTest::newRow("alert timer of four digits within the range")
        << Edit([](IsdnPageValues &v) {
               v[IsdnList::IncomingMode].index = 1;
               v.alertTimer = QStringLiteral("0250");
           })
        << "C_ISD8,4,2,1,24,0,0,,,0,0,1,0,1,0250" << "" << "";
    QTest::newRow("alert timer 1234 in its greyed box")
        << Edit([](IsdnPageValues &v) { v.alertTimer = QStringLiteral("1234"); })
        << "C_ISD8,4,2,1,24,0,0,,,0,0,1,0,0,1234" << "" << "";
    QTest::newRow("alert timer 300 in its greyed box")
        << Edit([](IsdnPageValues &v) { v.alertTimer = QStringLiteral("300"); })
        << "C_ISD8,4,2,1,24,0,0,,,0,0,1,0,0,300" << "" << "";
    QTest::newRow("alert timer 2.5 in its greyed box")
        << Edit([](IsdnPageValues &v) { v.alertTimer = QStringLiteral("2.5"); })
        << "C_ISD8,4,2,1,24,0,0,,,0,0,1,0,0,2.5" << "" << "";
    // With index -1 and a kept code, the kept code goes out in place of a list entry. This is how
    // a code the tables do not know survives a read followed by a write.
    QTest::newRow("kept codes written back")
        << Edit([](IsdnPageValues &v) {
               v[IsdnList::Country] = {-1, QStringLiteral("44")};
               v[IsdnList::NumberingPlan] = {-1, QStringLiteral("13")};
               v[IsdnList::Framing] = {-1, QStringLiteral("3")};
           })
        << "C_ISD8,4,2,44,24,0,0,,,0,13,3,0,0,000" << "" << "";

    // A default-constructed page has no selection anywhere, so it stops at the first test, network
    // access. That message has the title "Error", unlike the other refusals.
    QTest::newRow("page never filled") << Edit([](IsdnPageValues &v) { v = IsdnPageValues{}; }) << ""
                                       << "Error: Network Access" << "Error";
    QTest::newRow("no synchronization") << none(IsdnList::Synchronization) << "" << "Error: Synchronization" << q;
    QTest::newRow("no incoming calls") << none(IsdnList::IncomingCalls) << "" << "Error: Type of incoming calls." << q;
    QTest::newRow("no country") << none(IsdnList::Country) << ""
                                << "There is not such country, Please pick up from list" << q;
    QTest::newRow("no version") << none(IsdnList::IsdnVersion) << "" << "Please pick up ISDN version from list" << q;
    // Nine digits pass in "every list chosen" and ten are refused here, so the limit lies between
    // them. An empty number passes, as in the start-up row.
    QTest::newRow("local number of ten")
        << Edit([](IsdnPageValues &v) { v.localNumber = QStringLiteral("1234567890"); }) << ""
        << "The local number have to be between 0 to 9 digits" << q;
    // Four characters are within the length limit, so the digit test has to catch this one. The
    // comma would otherwise add a field and shift all that follow.
    QTest::newRow("local number not digits")
        << Edit([](IsdnPageValues &v) { v.localNumber = QStringLiteral("12,4"); }) << ""
        << "The local number have to be between 0 to 9 digits" << q;
    QTest::newRow("sub-address of two")
        << Edit([](IsdnPageValues &v) { v.subAddress = QStringLiteral("12"); }) << ""
        << "The local sub adderss have to be 1 digits" << q;
    // One character long, so a test of the length alone would let it through and the carriage
    // return would end up inside the line.
    QTest::newRow("sub-address not a digit")
        << Edit([](IsdnPageValues &v) { v.subAddress = QStringLiteral("\r"); }) << ""
        << "The local sub adderss have to be 1 digits" << q;
    // The same 2.5 passes in the greyed box above. Index 1 of the incoming mode is what turns the
    // digit and range tests on.
    QTest::newRow("alert timer not digits") << Edit([](IsdnPageValues &v) {
        v[IsdnList::IncomingMode].index = 1;
        v.alertTimer = QStringLiteral("2.5");
    }) << "" << "Error: Timer 'Alerting' takes digits only (0-250 x 0.1 Sec )" << q;
    // The greyed box skips the digit and range tests but not this one, since 5,1 would be read as
    // two fields.
    QTest::newRow("greyed alert timer with a comma")
        << Edit([](IsdnPageValues &v) { v.alertTimer = QStringLiteral("5,1"); }) << ""
        << "Error: an ISDN setting holds a comma or a line break; please read the settings again." << q;
    const QString alertRange = QStringLiteral("Error: Timer 'Alerting' takes values from 0 to 250 (x 0.1 Sec ).");
    // The first value above the range, next to the 250 that passes.
    QTest::newRow("alert timer 251") << Edit([](IsdnPageValues &v) {
        v[IsdnList::IncomingMode].index = 1;
        v.alertTimer = QStringLiteral("251");
    }) << "" << alertRange << q;
    QTest::newRow("alert timer 1234") << Edit([](IsdnPageValues &v) {
        v[IsdnList::IncomingMode].index = 1;
        v.alertTimer = QStringLiteral("1234");
    }) << "" << alertRange << q;
    // A kept code does not come from the program's own table, so it gets the comma and line break
    // test as well. Here the break would end the write command early and leave C_RSM as a line of
    // its own.
    QTest::newRow("kept code with a line break")
        << Edit([](IsdnPageValues &v) { v[IsdnList::Country] = {-1, QStringLiteral("44\nC_RSM")}; }) << ""
        << "Error: an ISDN setting holds a comma or a line break; please read the settings again." << q;
    // The first refusal wins.
    QTest::newRow("access before the local number")
        << Edit([](IsdnPageValues &v) {
               v[IsdnList::NetworkAccess] = {};
               v.localNumber = QStringLiteral("x");
           })
        << "" << "Error: Network Access" << "Error";
}

void TestIsdnCommand::build()
{
    QFETCH(Edit, edit);
    QFETCH(QString, line);
    QFETCH(QString, message);
    QFETCH(QString, title);

    // Every row starts from a fresh start-up page, so edits do not carry over from row to row.
    IsdnPageValues v = IsdnPageValues::startUp();
    edit(v);
    const BuiltCommand built = buildIsdnCommand(v);
    // All three are compared in each row, so a refusal that still hands back a line fails, and so
    // does a good line that comes with a message.
    QCOMPARE(built.line, line);
    QCOMPARE(built.message, message);
    QCOMPARE(built.title, title);
}

// The expected line mixes reply and earlier page: whatever the reply does not replace shows the
// values that fill() sets beforehand, such as country 852 or local number 111.
void TestIsdnCommand::fill_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("expected");

    // The page after the fill, as the write command it gives.
    QTest::newRow("full reply")
        << QStringList{"4", "1", "130", "49", "23", "0", "0", "5551234", "2", "3", "9", "2", "1", "1", "005"}
        << "C_ISD4,1,130,49,23,0,0,5551234,2,3,9,2,1,1,005";
    // Country 44, version 99, type 9, plan 8, framing 3, haul 2 and mode 2 are in no table. Each
    // is kept and comes out again in its own place.
    QTest::newRow("unknown codes kept")
        << QStringList{"8", "4", "2", "44", "99", "0", "0", "", "", "9", "8", "3", "2", "2", "250"}
        << "C_ISD8,4,2,44,99,0,0,,,9,8,3,2,2,250";
    // Ten digits and two digits exceed the boxes, so the earlier 111 and 2 stay. The timer 7 is
    // within its limit and becomes 007.
    QTest::newRow("too long numbers leave their boxes")
        << QStringList{"8", "4", "2", "1", "24", "0", "0", "1234567890", "12", "0", "0", "1", "0", "0", "7"}
        << "C_ISD8,4,2,1,24,0,0,111,2,0,0,1,0,0,007";
    // Empty codes leave the first five lists as they were (4, 1, 130, 852, 23), but empty numbers
    // do clear the local number and sub-address. The list has 14 fields, so the timer is missing
    // and goes out as 000.
    QTest::newRow("empty text lists stay") << QStringList{"", "", "", "", "", "0", "0", "", "", "1", "6", "1", "0", "1"}
                                           << "C_ISD4,1,130,852,23,0,0,,,1,6,1,0,1,000";
}

void TestIsdnCommand::fill()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, expected);

    // What the page showed before the fill.
    IsdnPageValues v = IsdnPageValues::startUp();
    // These differ from the start-up entries on purpose: with start-up values, a list left alone
    // could not be told from one reset to its first entry.
    v[IsdnList::NetworkAccess].index = 1;
    v[IsdnList::Synchronization].index = 1;
    v[IsdnList::IncomingCalls].index = 1;
    v[IsdnList::Country].index = 7;
    v[IsdnList::IsdnVersion].index = 1;
    v.localNumber = QStringLiteral("111");
    v.subAddress = QStringLiteral("2");

    IsdnSettingRec rec = record(fields);
    rec.IsmVersion = QStringLiteral("1.2");
    rec.SystemVersion = QStringLiteral("6.1.4");
    showIsdnSetting(rec, v);
    // The two versions are shown on the page but are not part of the write command, so they have
    // to be compared separately.
    QCOMPARE(v.ismVersion, QStringLiteral("1.2"));
    QCOMPARE(v.systemVersion, QStringLiteral("6.1.4"));
    QCOMPARE(buildIsdnCommand(v).line, expected);
}

// A payload needs a timer of three digits to come back the same, because a shorter one is padded.
// The last row adds codes without a list entry, which must pass through as kept codes.
void TestIsdnCommand::replyWrittenBackUnchanged_data()
{
    QTest::addColumn<QString>("payload");
    QTest::newRow("version 24") << "8,4,2,1,24,0,0,,,0,0,1,0,0,000";
    QTest::newRow("version 23, CRC4 extended") << "4,1,130,61,23,0,0,98765,1,2,12,2,1,1,120";
    QTest::newRow("plan 13, country 44") << "8,4,2,44,11,0,0,1,,7,13,1,1,0,015";
}

void TestIsdnCommand::replyWrittenBackUnchanged()
{
    QFETCH(QString, payload);
    IsdnPageValues v = IsdnPageValues::startUp();
    // split() keeps empty parts by default. Without that, the ",,," of an empty number and
    // sub-address would move the later fields to the wrong places.
    showIsdnSetting(record(payload.split(u',')), v);
    QCOMPARE(buildIsdnCommand(v).line, QStringLiteral("C_ISD") + payload);
}

// Covers the wrapper around the builder: a refusal is shown in a message box, and the second
// argument decides whether the built values go into GatewayData.
void TestIsdnCommand::boxAndStore()
{
    ProgramState state;
    ScriptedPrompt prompt;
    prompt.answer(Prompt::Ok);

    IsdnPageValues v = IsdnPageValues::startUp();
    v.subAddress = QStringLiteral("12");
    QCOMPARE(BuildIsdnCommand(v, true), QString());
    QCOMPARE(prompt.count(), 1);
    QCOMPARE(prompt.at(0).text, QStringLiteral("The local sub adderss have to be 1 digits"));
    QCOMPARE(prompt.at(0).title, QStringLiteral("Quintar message"));
    QCOMPARE(prompt.at(0).icon, Prompt::Icon::Information);
    QCOMPARE(prompt.at(0).buttons, Prompt::Buttons(Prompt::OkOnly));
    // Storing was asked for, yet a refused page must leave the record as it was.
    QCOMPARE(GatewayData.IsdnSetting, IsdnSettingRec{});

    // Storing off (the page's write) leaves the record alone; storing on replaces it.
    v.subAddress = QStringLiteral("3");
    v.localNumber = QStringLiteral("42");
    v.ismVersion = QStringLiteral("1.2");
    v.systemVersion = QStringLiteral("6.1.4");
    const QString line = QStringLiteral("C_ISD8,4,2,1,24,0,0,42,3,0,0,1,0,0,000");
    QCOMPARE(BuildIsdnCommand(v, false), line);
    QCOMPARE(GatewayData.IsdnSetting, IsdnSettingRec{});
    QCOMPARE(BuildIsdnCommand(v, true), line);
    const IsdnSettingRec &s = GatewayData.IsdnSetting;
    // The record takes the codes as sent, not the list indexes: index 0 of the access list is
    // stored as 8.
    QCOMPARE(s.NetworkAccess, QStringLiteral("8"));
    QCOMPARE(s.IsdnVersion, QStringLiteral("24"));
    QCOMPARE(s.LocalNumber, QStringLiteral("42"));
    QCOMPARE(s.SubAddress, QStringLiteral("3"));
    QCOMPARE(s.Framing, QStringLiteral("1"));
    QCOMPARE(s.AlertTimer, QStringLiteral("000"));
    // The versions are stored too, although the line does not carry them.
    QCOMPARE(s.IsmVersion, QStringLiteral("1.2"));
    QCOMPARE(s.SystemVersion, QStringLiteral("6.1.4"));
    QCOMPARE(s.Reserved7, QString());
    // Still the one box from the refusal: the two successful builds show none.
    QCOMPARE(prompt.count(), 1);
}

QTEST_GUILESS_MAIN(TestIsdnCommand)
#include "tst_isdncommand.moc"
