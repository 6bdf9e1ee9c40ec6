// The gateway state replies: each reply code's fields into GatewayData and the calls it makes on
// the main window and the monitor, short replies (a field not carried is stored as ""), the
// accepted writes fed back ("C_" lines keep what the write left out), keys out of range, and one
// port read end to end over the fake gateway after a login.

#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"
#include "model/gatewaypaths.h"
#include "support/fakegateway.h"
#include "support/gatewaylogin.h"
#include "support/linkpump.h"
#include "support/manualtimer.h"
#include "support/reallinkconsole.h"
#include "support/recordingviews.h"
#include "support/temphome.h"

#include <QtTest>
#include <functional>

using namespace halvane;
using namespace halvane::test;

namespace {

// Puts the seven flags of time table row k into one string, d = 0 first. The day mask's lowest bit
// comes out last: a mask of 2 reads "0000010" and 3 reads "0000011".
QString dayFlags(const SimInfoRec &s, int k)
{
    QString out;
    for (int d = 0; d <= 6; ++d)
        out += QString::number(s.DayFlags(k, d));
    return out;
}

// A value of the model by a short path: "port11.TxGain", "sim112.PIN", "sim112.from0",
// "sim112.to0", "sim112.days0", "isdn.Framing", "clock.Day", "PortFlags", "MailFlags", "esn".
QString modelValue(const QString &path)
{
    // The digits sit at fixed places in the head, so the path must be spelled exactly: "port84" is
    // card 8, module 4 and "sim112" is card 1, module 1, SIM 2.
    const QString head = path.section(u'.', 0, 0);
    const QString member = path.section(u'.', 1);
    auto digit = [&head](int i) { return head.at(i).digitValue(); };

    if (head.startsWith(u"port")) {
        // Maps a member name to a pointer to that field, so one lookup serves all ports. A name
        // used in a model row must be listed here first; the lookup has no fallback for a missing
        // one.
        static const QHash<QString, QString PortInfoRec::*> members = {
            {"NoRegTimer", &PortInfoRec::NoRegTimer}, {"Make", &PortInfoRec::Make},
            {"Type", &PortInfoRec::Type},             {"CdmaNumber", &PortInfoRec::CdmaNumber},
            {"DayRestore", &PortInfoRec::DayRestore}, {"TxGain", &PortInfoRec::TxGain},
            {"RxGain", &PortInfoRec::RxGain},         {"MinDigits", &PortInfoRec::MinDigits},
            {"MaxDigits", &PortInfoRec::MaxDigits},   {"IntDigPause", &PortInfoRec::IntDigPause},
            {"SendComplete", &PortInfoRec::SendComplete}, {"RelaxTime", &PortInfoRec::RelaxTime},
            {"SimSwitch", &PortInfoRec::SimSwitch},   {"SimSwap", &PortInfoRec::SimSwap}};
        return GatewayData.port(digit(4), digit(5)).*members.value(member);
    }
    if (head.startsWith(u"sim")) {
        const SimInfoRec &s = GatewayData.sim(digit(3), digit(4), digit(5));
        // The last character is the time table row, so "from3" gives 3. For a name such as "PIN"
        // the conversion gives 0, which is then not used, because the three prefixes below are
        // tested before the table lookup.
        const int k = member.right(1).toInt();
        if (member.startsWith(u"from"))
            return s.TimeFrom[std::size_t(k)];
        if (member.startsWith(u"to"))
            return s.TimeTo[std::size_t(k)];
        if (member.startsWith(u"days"))
            return dayFlags(s, k);
        static const QHash<QString, QString SimInfoRec::*> members = {
            {"BillingTime", &SimInfoRec::BillingTime}, {"BillingCost", &SimInfoRec::BillingCost},
            {"PhoneNumber", &SimInfoRec::PhoneNumber}, {"PIN", &SimInfoRec::PIN},
            {"MonthlyContract", &SimInfoRec::MonthlyContract}, {"CallerId", &SimInfoRec::CallerId},
            {"Bundle", &SimInfoRec::Bundle},           {"CellLock", &SimInfoRec::CellLock},
            {"BcchTimer", &SimInfoRec::BcchTimer},     {"BcchRssi", &SimInfoRec::BcchRssi},
            {"OperatorId", &SimInfoRec::OperatorId}};
        return s.*members.value(member);
    }
    if (head == u"isdn") {
        static const QHash<QString, QString IsdnSettingRec::*> members = {
            {"IncomingMode", &IsdnSettingRec::IncomingMode}, {"AlertTimer", &IsdnSettingRec::AlertTimer},
            {"Framing", &IsdnSettingRec::Framing},           {"Haul", &IsdnSettingRec::Haul},
            {"IsmVersion", &IsdnSettingRec::IsmVersion},     {"NetworkAccess", &IsdnSettingRec::NetworkAccess},
            {"Synchronization", &IsdnSettingRec::Synchronization},
            {"IncomingCalls", &IsdnSettingRec::IncomingCalls}, {"Country", &IsdnSettingRec::Country},
            {"IsdnVersion", &IsdnSettingRec::IsdnVersion},   {"LocalNumber", &IsdnSettingRec::LocalNumber},
            {"SubAddress", &IsdnSettingRec::SubAddress},     {"Reserved7", &IsdnSettingRec::Reserved7},
            {"SystemVersion", &IsdnSettingRec::SystemVersion},
            {"TypeOfNumber", &IsdnSettingRec::TypeOfNumber}, {"NumberingPlan", &IsdnSettingRec::NumberingPlan}};
        return GatewayData.IsdnSetting.*members.value(member);
    }
    if (head == u"clock") {
        static const QHash<QString, QString SysTimeRec::*> members = {
            {"Day", &SysTimeRec::Day},         {"Month", &SysTimeRec::Month},   {"Year", &SysTimeRec::Year},
            {"WeekDay", &SysTimeRec::WeekDay}, {"Hour", &SysTimeRec::Hour},     {"Minute", &SysTimeRec::Minute},
            {"Second", &SysTimeRec::Second}};
        return GatewayData.SysTime.*members.value(member);
    }
    if (head == u"PortFlags")
        return GatewayData.PortFlags;
    if (head == u"MailFlags")
        return GatewayData.MailFlags;
    if (head == u"esn")
        return GatewayData.GatewayESN;
    // Text that differs from the expected values, so a misspelt head fails the check in
    // checkModel() even where the row expects an empty field.
    return QStringLiteral("?unknown path");
}

// "path=value" expectations, or the single word "unchanged": GatewayData as after the setup.
void checkModel(const QStringList &model, const GatewayRecord &before)
{
    // The word counts only when it stands alone in the list. It compares the whole record, so a
    // reply that touches some other port or SIM is caught too, which a list of paths would not
    // show.
    if (model == QStringList{QStringLiteral("unchanged")}) {
        QVERIFY(GatewayData == before);
        return;
    }
    for (const QString &e : model) {
        const QString path = e.section(u'=', 0, 0);
        // Takes everything after the first '=', so "sim112.PIN=" expects an empty string.
        // QString's comparison treats null and empty as equal, so a field never set passes as well
        // as one that was cleared.
        const QString want = e.section(u'=', 1);
        // A mismatch returns from this helper, not from replies(): later paths go unchecked, but
        // the caller still runs its last check. The test counts as failed either way.
        QVERIFY2(modelValue(path) == want,
                 qPrintable(QStringLiteral("%1: got \"%2\", want \"%3\"").arg(path, modelValue(path), want)));
    }
}

// Field 11 holds a time table row as minute, hour, minute, hour: 30084515 is 08:30 to 15:45. Field
// 12 is its day mask, 65 = 64 + 1, so the first and last flags are set. Three more such pairs
// follow; the last mask, 1.5, rounds to 2. Field 19 is the bundle.
const QString kSimFull = QStringLiteral(
    "A_SIM112,555,1234,100,007,60,5,0,3,120,42501,30084515,65,00000023,127,,0,,1.5,160");
// Leading zeros are here on purpose: 016 must be stored as 16 and 005 as 5. Field 11 is divided by
// 50, so 25 becomes a RelaxTime of 0.5. The gains 0 and 51 both become position 3.
const QString kModFull = QStringLiteral("A_MOD11,0,,,60,0,51,4,016,10,1,25,40,0,005,9");

} // namespace

// The class has no data members; what the slots check lives in the global GatewayData and in the
// recorded calls. Qt Test pairs replies_data() with replies() by name and runs replies() once per
// row.
class TestStateReplies : public QObject {
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void enableMap();
    void portReadEndToEnd();
};

void TestStateReplies::replies_data()
{
    QTest::addColumn<QStringList>("setup"); // lines fed first
    QTest::addColumn<QString>("line");
    // True sends the line through feedBack(), as a write of the console's own that was accepted;
    // false sends it through feed(), as something the gateway sent.
    QTest::addColumn<bool>("fedBack");
    // The full list in order, so an extra, missing or swapped call fails the row. An empty list
    // demands that the line makes no recorded call.
    QTest::addColumn<QStringList>("calls");
    // Either "unchanged" or paths with values. Fields that a row does not list are not checked.
    QTest::addColumn<QStringList>("model");

    using L = QStringList;

    // --- system version, cells ---
    QTest::newRow("A_SYS") << L{} << "A_SYS3.10,2,1,0" << false
                           << L{"main.TxtSystemVer(3.10)", "monitor.UpdateSimStatus(SYS|3.10,2,1,0)"}
                           << L{"isdn.SystemVersion=3.10"};
    // The setup stores 9 first, so the empty value shows that a reply without fields overwrites
    // the version and does not merely leave it unset.
    QTest::newRow("A_SYS short") << L{"A_VER9"} << "A_SYS" << false
                                 << L{"main.TxtSystemVer()", "monitor.UpdateSimStatus(SYS|)"}
                                 << L{"isdn.SystemVersion="};
    // Fills the same field as A_SYS but makes no call on the main window or the monitor.
    QTest::newRow("A_VER") << L{} << "A_VER2.5,9" << false << L{} << L{"isdn.SystemVersion=2.5"};
    QTest::newRow("A_CLM") << L{} << "A_CLM23,425,1,2,3,4,-70" << false
                           << L{"monitor.showCells(CLM|23,425,1,2,3,4,-70)"} << L{"unchanged"};
    QTest::newRow("A_CLN short") << L{} << "A_CLN23,425" << false << L{"monitor.showCells(CLN|23,425)"}
                                 << L{"unchanged"};

    // --- serial, clock, present modules ---
    QTest::newRow("A_ESN as received") << L{} << "A_ESN<b>7</b>" << false
                                       << L{"main.lblESN(<b>7</b>)", "monitor.lblESN(<b>7</b>)", "ack(1)"}
                                       << L{"esn=<b>7</b>"};
    // The fields come as day, month, year, weekday, hour, minute. 05,02,07 is thus 5 February
    // 2007, and the clock text shows 00 seconds although the stored Second stays empty.
    QTest::newRow("A_CLK") << L{} << "A_CLK05,02,07,3,09,30" << false
                           << L{"monitor.clock(09:30:00 05/02/07)", "main.dtpDate(2007-02-05)", "ack(1)"}
                           << L{"clock.Day=05", "clock.Month=02", "clock.Year=07", "clock.WeekDay=3",
                                "clock.Hour=09", "clock.Minute=30", "clock.Second="};
    // Same effect on the model and the views as the reply, but without ack(1): the fed-back line
    // is no answer from the gateway.
    QTest::newRow("C_CLK fed back") << L{} << "C_CLK05,02,07,3,09,30" << true
                                    << L{"monitor.clock(09:30:00 05/02/07)", "main.dtpDate(2007-02-05)"}
                                    << L{"clock.Day=05", "clock.Minute=30"};
    // The lone 0 makes no date, so dtpDate is not called, while the clock text is still built from
    // the empty parts and the reply is still acknowledged.
    QTest::newRow("A_CLK short") << L{} << "A_CLK0" << false << L{"monitor.clock(::00 0//)", "ack(1)"}
                                 << L{"clock.Day=0", "clock.Month=", "clock.Minute="};
    // One character per module, four modules to a card: the first two are modules 11 and 12. A 1
    // gives type GSM, anything else here gives ERR.
    QTest::newRow("A_PPR") << L{} << "A_PPR11" + QString(30, u'0') << false << L{"monitor.UpdateCDMA()", "ack(1)"}
                           << L{"PortFlags=11" + QString(30, u'0'), "port12.Type=GSM", "port13.Type=ERR"};
    // The tenth character belongs to card 3, module 2, since (3 - 1) * 4 + 2 = 10. Modules past
    // the end of the map, from 33 on, get ERR and do not keep an older type.
    QTest::newRow("A_PPR ten characters") << L{} << "A_PPR1111111111" << false << L{"monitor.UpdateCDMA()", "ack(1)"}
                                          << L{"PortFlags=1111111111", "port32.Type=GSM", "port33.Type=ERR",
                                               "port84.Type=ERR"};
    // The types must be taken from the untrimmed text. Trimming first would move the 1 from module
    // 12 to module 11.
    QTest::newRow("A_PPR blanks: flags trimmed, types by position")
        << L{} << "A_PPR 1 " << false << L{"monitor.UpdateCDMA()", "ack(1)"}
        << L{"PortFlags=1", "port11.Type=ERR", "port12.Type=GSM", "port13.Type=ERR"};

    // --- ISDN settings ---
    const L isdnFull = {"isdn.IsmVersion=1.2", "isdn.NetworkAccess=8", "isdn.Synchronization=4",
                        "isdn.IncomingCalls=2", "isdn.Country=49", "isdn.IsdnVersion=11", "isdn.Reserved7=0",
                        "isdn.LocalNumber=123", "isdn.SubAddress=4", "isdn.TypeOfNumber=2",
                        "isdn.NumberingPlan=1", "isdn.Framing=2", "isdn.Haul=1", "isdn.IncomingMode=1",
                        "isdn.AlertTimer=050"};
    // Counted from 0, field 6 (the 9) and field 16 (the 7) show up in no expected value, and field
    // 7 is empty, which gives Reserved7=0. Framing is stored as a number, 02 becoming 2, while
    // AlertTimer keeps its text 050.
    const QString isdnLine = QStringLiteral("A_ISD1.2,8,4,2,49,11,9,,123,4,2,1,02,1,1,050,7");
    QTest::newRow("A_ISD") << L{} << isdnLine << false << L{} << isdnFull;
    // The write carries no IsmVersion, so 1.2 remains from the setup. An empty Framing becomes 0,
    // and the empty LocalNumber and SubAddress replace 123 and 4, unlike the SIM and module
    // writes, which keep what they leave empty.
    const L isdnWritten = {"isdn.IsmVersion=1.2", "isdn.NetworkAccess=4", "isdn.Synchronization=1",
                           "isdn.IncomingCalls=130", "isdn.Country=33", "isdn.IsdnVersion=3",
                           "isdn.Reserved7=0", "isdn.LocalNumber=", "isdn.SubAddress=", "isdn.TypeOfNumber=2",
                           "isdn.NumberingPlan=1", "isdn.Framing=0", "isdn.Haul=-1", "isdn.IncomingMode=0",
                           "isdn.AlertTimer=050"};
    QTest::newRow("C_ISD fed back: one field earlier, empties stored")
        << L{isdnLine} << "C_ISD4,1,130,33,3,0,0,,,2,1,,-1,0,050" << true << L{} << isdnWritten;
    // The layout follows the C_ prefix, not the way the line came in, so a received line gives the
    // same model as a fed-back one.
    QTest::newRow("C_ISD received") << L{isdnLine} << "C_ISD4,1,130,33,3,0,0,,,2,1,,-1,0,050" << false << L{}
                                    << isdnWritten;
    // Fields the reply does not reach lose the setup's values: those kept as text become empty,
    // those kept as numbers become 0.
    QTest::newRow("A_ISD short") << L{isdnLine} << "A_ISD1.3,8" << false << L{}
                                 << L{"isdn.IsmVersion=1.3", "isdn.NetworkAccess=8", "isdn.Synchronization=",
                                      "isdn.Reserved7=0", "isdn.Framing=0", "isdn.Haul=0", "isdn.AlertTimer="};

    // --- SIM settings ---
    const L simFull = {"sim112.PhoneNumber=555", "sim112.PIN=1234", "sim112.MonthlyContract=100",
                       "sim112.CallerId=7", "sim112.BillingTime=60", "sim112.BillingCost=5",
                       "sim112.CellLock=0", "sim112.BcchRssi=3", "sim112.BcchTimer=120",
                       "sim112.OperatorId=42501", "sim112.from0=08:30", "sim112.to0=15:45",
                       "sim112.days0=1000001", "sim112.from1=00:00", "sim112.to1=23:00",
                       "sim112.days1=1111111", "sim112.from2=:", "sim112.to2=:", "sim112.days2=0000000",
                       "sim112.from3=:", "sim112.days3=0000010", "sim112.from4=", "sim112.Bundle=160",
                       "sim111.PhoneNumber="};
    // The expected sim111 value guards against a write to the neighbouring SIM, and the empty
    // from4 shows that the reply fills four rows, 0 to 3, and leaves the next one alone.
    QTest::newRow("A_SIM") << L{} << kSimFull << false << L{} << simFull;
    // An A_ reply is the whole state, so its empty fields clear what was stored. The C_SIM rows
    // below start from the same setup and keep it.
    QTest::newRow("A_SIM empties phone and PIN") << L{kSimFull} << "A_SIM112,,,100" << false << L{}
                                                 << L{"sim112.PhoneNumber=", "sim112.PIN=", "sim112.MonthlyContract=100",
                                                      "sim112.CallerId=0", "sim112.from0=:", "sim112.Bundle="};
    QTest::newRow("A_SIM short") << L{} << "A_SIM112,555" << false << L{}
                                 << L{"sim112.PhoneNumber=555", "sim112.PIN=", "sim112.CallerId=0",
                                      "sim112.from0=:", "sim112.to0=:", "sim112.days0=0000000",
                                      "sim112.Bundle="};
    // The first field is two blanks, which count as left out just like an empty one; otherwise the
    // phone number 555 would be replaced.
    QTest::newRow("C_SIM keeps empty and blank fields")
        << L{kSimFull} << "C_SIM112,  ,,,,,,,,,,,,,,,,,," << true << L{} << L{"unchanged"};
    QTest::newRow("C_SIM short keeps everything") << L{kSimFull} << "C_SIM112" << true << L{} << L{"unchanged"};
    // Field 11 is present, so the whole time table is rewritten: row 0 becomes 10:15 to 20:30 with
    // mask 3, and row 1, which held 00:00 to 23:00, is cleared. Outside the table, empty fields
    // keep their value, as the PIN and BillingTime show.
    QTest::newRow("C_SIM stores what it carries")
        << L{kSimFull} << "C_SIM112,666,,7,2,,,,,,,15103020,3,,,,,,,96" << true << L{}
        << L{"sim112.PhoneNumber=666", "sim112.PIN=1234", "sim112.MonthlyContract=7", "sim112.CallerId=2",
             "sim112.BillingTime=60", "sim112.from0=10:15", "sim112.to0=20:30", "sim112.days0=0000011",
             "sim112.from1=:", "sim112.to1=:", "sim112.days1=0000000", "sim112.Bundle=96"};
    // Field 11 decides for the whole table: the times and mask given for a later row are dropped
    // when it is empty.
    QTest::newRow("C_SIM without field 11 stores no time table")
        << L{kSimFull} << "C_SIM112,,,,,,,,,,,,,11112222,1" << true << L{} << L{"unchanged"};
    QTest::newRow("C_SIM received follows the same rules")
        << L{kSimFull} << "C_SIM112,,4321" << false << L{} << L{"sim112.PIN=4321", "sim112.PhoneNumber=555"};
    // The highest valid key. The rows after it each break one rule: SIM and module go up to 4,
    // card up to 8, and the key is exactly three digits.
    QTest::newRow("A_SIM card 8 module 4 SIM 4") << L{} << "A_SIM844,555,4321" << false << L{}
                                                 << L{"sim844.PhoneNumber=555", "sim844.PIN=4321"};
    QTest::newRow("A_SIM SIM 5") << L{kSimFull} << "A_SIM115,1" << false << L{} << L{"unchanged"};
    QTest::newRow("A_SIM module 5") << L{kSimFull} << "A_SIM151,1" << false << L{} << L{"unchanged"};
    QTest::newRow("A_SIM two-digit key") << L{kSimFull} << "A_SIM11,1" << false << L{} << L{"unchanged"};
    QTest::newRow("A_SIM card 9") << L{kSimFull} << "A_SIM912,1" << false << L{} << L{"unchanged"};
    QTest::newRow("A_SIM key not digits") << L{kSimFull} << "A_SIM1x2,1" << false << L{} << L{"unchanged"};
    // The mask does not fit in 32 bits and ends the handling of the line there. Phone number,
    // caller ID and the first row's times are already stored; the 160 that follows never reaches
    // Bundle. The order in which the fields are stored is therefore part of what this row pins
    // down.
    QTest::newRow("A_SIM day mask overflow keeps what came before")
        << L{} << "A_SIM112,9,,,,,,,,,,,99999999999,,,,,,,160" << false << L{}
        << L{"sim112.PhoneNumber=9", "sim112.CallerId=0", "sim112.from0=:", "sim112.Bundle="};

    // --- module settings ---
    QTest::newRow("A_MOD kind 2: TX as received") << L{} << "A_MOD11,2,,,60,250,16" << false << L{}
                                                  << L{"port11.Type=GSM", "port11.Make=1", "port11.TxGain=250",
                                                       "port11.RxGain=16", "port11.NoRegTimer=60",
                                                       "port11.DayRestore=60"};
    QTest::newRow("A_MOD card 8 module 4") << L{} << "A_MOD84,2,,,60,250,16" << false << L{}
                                           << L{"port84.Type=GSM", "port84.Make=1", "port84.TxGain=250"};
    QTest::newRow("A_MOD module 5") << L{} << "A_MOD15,2,,,60,250,16" << false << L{} << L{"unchanged"};
    // For kinds other than 2 the gains become slider positions. Across these rows TX 250 gives 0,
    // 0 gives 3, 4 gives 5 and 6 gives 6; RX runs the other way, with 15 giving 6, 16 giving 5, 35
    // giving 4 and 111 giving 0.
    QTest::newRow("A_MOD kind 1: slider positions") << L{} << "A_MOD11,1,0211,,120,250,15" << false << L{}
                                                    << L{"port11.Type=CDM", "port11.Make=0", "port11.CdmaNumber=0211",
                                                         "port11.TxGain=0", "port11.RxGain=6",
                                                         "port11.NoRegTimer=120", "port11.DayRestore=120"};
    QTest::newRow("A_MOD other kind") << L{} << "A_MOD11,x,,,,6,111" << false << L{}
                                      << L{"port11.Type=GSM", "port11.Make=0", "port11.TxGain=6", "port11.RxGain=0"};
    // Each value is one past the last that has a position, so the setup's 5 (from 4) and 0 (from
    // 111) stay.
    QTest::newRow("A_MOD TX 251 and RX 112 keep the gains")
        << L{"A_MOD11,0,,,,4,111"} << "A_MOD11,0,,,,251,112" << false << L{}
        << L{"port11.TxGain=5", "port11.RxGain=0"};
    QTest::newRow("A_MOD RX 16") << L{} << "A_MOD11,0,,,,0,16" << false << L{} << L{"port11.RxGain=5", "port11.TxGain=3"};
    // RX 15 belongs to position 6 and RX 16 to position 5; 15.5 falls in neither band, so position
    // 4 from the setup's 35 stays. The value must not be rounded before the bands are tested.
    QTest::newRow("A_MOD RX 15.5 between bands") << L{"A_MOD11,0,,,,0,35"} << "A_MOD11,0,,,,0,15.5" << false
                                                 << L{} << L{"port11.RxGain=4"};
    QTest::newRow("A_MOD RX negative") << L{"A_MOD11,0,,,,0,35"} << "A_MOD11,0,,,,0,-1" << false << L{}
                                       << L{"port11.RxGain=4"};
    QTest::newRow("A_MOD dialling fields") << L{} << kModFull << false << L{}
                                           << L{"port11.MinDigits=4", "port11.MaxDigits=16", "port11.IntDigPause=10",
                                                "port11.SendComplete=1", "port11.RelaxTime=0.5",
                                                "port11.SimSwitch=40", "port11.SimSwap=5", "port11.TxGain=3",
                                                "port11.RxGain=3"};
    // 7 / 50 = 0.14: the quotient is kept with its decimals.
    QTest::newRow("A_MOD relax 7") << L{} << "A_MOD11,0,,,,,,,,,,7" << false << L{} << L{"port11.RelaxTime=0.14"};
    // Text fields are emptied and numeric ones become 0, but both gains still read 3, the
    // positions the setup gave.
    QTest::newRow("A_MOD short") << L{kModFull} << "A_MOD11" << false << L{}
                                 << L{"port11.Type=GSM", "port11.Make=0", "port11.CdmaNumber=", "port11.NoRegTimer=",
                                      "port11.MinDigits=", "port11.MaxDigits=0", "port11.RelaxTime=0",
                                      "port11.SimSwitch=", "port11.SimSwap=0", "port11.TxGain=3", "port11.RxGain=3"};
    QTest::newRow("A_MOD card 9") << L{kModFull} << "A_MOD91,2,,,60" << false << L{} << L{"unchanged"};
    // The 0 that the write does carry is not stored anywhere in the record, so the whole model
    // must still equal the setup.
    QTest::newRow("C_MOD with every setting left out")
        << L{kModFull} << "C_MOD11,,,,,,,,,,,,,0,,," << true << L{} << L{"unchanged"};
    // Kind 1 in a reply would turn the port into CDM; in a write it is ignored. The gains go
    // through the same scale as in a reply (2 gives 4, 35 gives 4), and the 30 in field 14 does
    // not replace SimSwap.
    QTest::newRow("C_MOD stores what it carries, keeps the kind")
        << L{kModFull} << "C_MOD11,1,,,90,2,35,5,20,4,0,50,96,0,30,," << true << L{}
        << L{"port11.Type=GSM", "port11.Make=0", "port11.NoRegTimer=90", "port11.DayRestore=90",
             "port11.TxGain=4", "port11.RxGain=4", "port11.MinDigits=5", "port11.MaxDigits=20",
             "port11.IntDigPause=4", "port11.SendComplete=0", "port11.RelaxTime=1", "port11.SimSwitch=96",
             "port11.SimSwap=5"};
    // The write names no kind, so the Make stored by the setup decides how the gains are read: for
    // make 1 they are stored as they come, negative numbers included.
    QTest::newRow("C_MOD second make gains") << L{"A_MOD11,2,,,,1,1"} << "C_MOD11,,,,,3,-2" << true << L{}
                                             << L{"port11.TxGain=3", "port11.RxGain=-2"};
    // Empty gains must not be taken as 0: both keep the setup's 1, although the fields around them
    // are stored.
    QTest::newRow("C_MOD second make, gains left out") << L{"A_MOD11,2,,,,1,1"} << "C_MOD11,,,,60,,,4" << true
                                                       << L{} << L{"port11.TxGain=1", "port11.RxGain=1", "port11.MinDigits=4"};

    // --- ISDN line counters ---
    QTest::newRow("A_ILS") << L{} << "A_ILS3,007,,x" << false
                           << L{"monitor.lblIsdnStatus(0,3)", "monitor.lblIsdnStatus(1,7)", "monitor.lblIsdnStatus(2,0)",
                                "monitor.lblIsdnStatus(3,0)", "monitor.lblIsdnStatus(4,0)"}
                           << L{"unchanged"};
}

void TestStateReplies::replies()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, line);
    QFETCH(bool, fedBack);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, model);

    ParserRig rig;
    // The calls made by the setup lines are thrown away; the expected list covers the tested line
    // alone.
    for (const QString &s : setup)
        rig.feed(s);
    // A copy taken after the setup, so "unchanged" means unchanged by the tested line, not empty.
    const GatewayRecord before = GatewayData;

    const QStringList got = fedBack ? rig.feedBack(line) : rig.feed(line);
    QCOMPARE(got, calls);
    checkModel(model, before);
    // Applies where the monitor is the first view called; rows such as A_SYS and A_ESN, which call
    // the main window first, skip it.
    if (!calls.isEmpty() && calls.first().startsWith(u"monitor."))
        QVERIFY(rig.monitor.loads > 0); // the monitor was loaded before its first use
}

void TestStateReplies::enableMap()
{
    ParserRig rig;
    QString map;
    // 62 characters: 8 cards of 4 modules, then 30 channels. Odd positions hold 1 and even ones 0,
    // so reading the map one place off would flip every flag.
    for (int i = 1; i <= 62; ++i)
        map += QChar(u'0' + i % 2);
    const GatewayRecord before = GatewayData;

    const QStringList got = rig.feed(QStringLiteral("A_MON") + map);

    QCOMPARE(got.size(), 62);
    QCOMPARE(got.at(0), QStringLiteral("monitor.UpdateSimStatus(PRT|11,1)"));
    // Index 4 is the fifth character and the first module of card 2, which shows that the key
    // moves to the next card after four modules.
    QCOMPARE(got.at(4), QStringLiteral("monitor.UpdateSimStatus(PRT|21,1)"));
    QCOMPARE(got.at(31), QStringLiteral("monitor.UpdateSimStatus(PRT|84,0)"));
    QCOMPARE(got.at(32), QStringLiteral("monitor.UpdateSimStatus(BCH|1,1)"));
    QCOMPARE(got.at(61), QStringLiteral("monitor.UpdateSimStatus(BCH|30,0)"));
    QCOMPARE(rig.monitor.lastRecordSize, 7);
    QVERIFY(GatewayData == before);

    // A short map: the ports and channels it does not reach get an empty flag.
    const QStringList shortMap = rig.feed(QStringLiteral("A_MON1"));
    // feed() returns the calls of its own line, so the count is 62 again and not 124. The number
    // of calls does not depend on the length of the map.
    QCOMPARE(shortMap.size(), 62);
    QCOMPARE(shortMap.at(0), QStringLiteral("monitor.UpdateSimStatus(PRT|11,1)"));
    QCOMPARE(shortMap.at(1), QStringLiteral("monitor.UpdateSimStatus(PRT|12)"));
    QCOMPARE(shortMap.at(61), QStringLiteral("monitor.UpdateSimStatus(BCH|30)"));
}

// --- end to end -------------------------------------------------------------------------------------

namespace {

// Used both in the gateway's login script and in the connection dialog's answer; the two must
// agree for the login to succeed.
const QString kPass = QStringLiteral("Gw-pass9");

} // namespace

void TestStateReplies::portReadEndToEnd()
{
    // Declared before the console so that it is destroyed after it and the console's link never
    // outlives its peer.
    FakeGateway gw;
    QVERIFY(gw.listen());
    // The last argument is the module map: four present modules on card 1, then 28 zeros, 32
    // characters in all. The wait below relies on that length.
    scriptLogin(gw, kPass, QStringLiteral("65535"), QStringLiteral("4711"), QStringLiteral("1111") + QString(28, u'0'));
    gw.expect(QStringLiteral("R_MOD11"))
        .sendLine(QStringLiteral("A_MOD11,2,,,60,3,2,4,16,10,1,50,40,0,20,9"));

    RealLinkConsole<> c;
    c.view.loadingBar = &c.core.prgLoading;

    c.dialog.always(netChoice(QStringLiteral("127.0.0.1"), gw.port(), kPass, QString()));
    c.conn.ConnectChange();
    QVERIFY(c.finishWait());
    // The whole module map must be in and the writes of the login finished before the port read
    // starts, so that R_MOD11 does not mix with them.
    QVERIFY(c.pumpUntil([&] { return GatewayData.PortFlags.size() == 32 && !c.writeTimer().isActive(); }));
    QCOMPARE(GatewayData.port(1, 1).Type, QStringLiteral("GSM"));
    // The type comes from the module map alone. Make has to be empty at this point, because the
    // wait below takes a filled Make as the sign that the A_MOD reply was parsed.
    QVERIFY(GatewayData.port(1, 1).Make.isEmpty()); // not read yet

    // The port page reads port 1; the reply fills its record and the page shows it.
    QVERIFY(startMainRead(c.core, {{QStringLiteral("R_MOD11"), QStringLiteral("Port 1"), QString()}}, 1000));
    // Both conditions are needed: the gateway is done once it has sent its line, which can be
    // before the console has read and parsed it.
    QVERIFY2(c.pumpUntil([&] { return gw.isDone() && !GatewayData.port(1, 1).Make.isEmpty(); }),
             qPrintable(gw.failure()));
    // The loading bar runs out its item; at its end the page shows the port.
    ManualTimer &loading = c.loadingTimer();
    // Fires the timer by hand until the page is shown. The cap of 500 ticks and the check for a
    // stopped timer end the loop when ShowData never comes, and the comparison of the log below
    // then fails.
    for (int tick = 0; tick < 500 && c.log.of(QStringLiteral("main.ShowData")).isEmpty() && loading.isActive(); ++tick)
        loading.fire();

    const PortInfoRec &port = GatewayData.port(1, 1);
    QCOMPARE(port.Type, QStringLiteral("GSM"));
    QCOMPARE(port.Make, QStringLiteral("1"));
    QCOMPARE(port.NoRegTimer, QStringLiteral("60"));
    // The reply is of kind 2, so the gains 3 and 2 arrive unscaled; RelaxTime below is 50 / 50 =
    // 1.
    QCOMPARE(port.TxGain, QStringLiteral("3"));
    QCOMPARE(port.RxGain, QStringLiteral("2"));
    QCOMPARE(port.MaxDigits, QStringLiteral("16"));
    QCOMPARE(port.RelaxTime, QStringLiteral("1"));
    QCOMPARE(port.SimSwap, QStringLiteral("20"));
    QCOMPARE(c.log.of(QStringLiteral("main.ShowData")), QStringList{QStringLiteral("main.ShowData(MOD|1,1,0)")});
    // Compares the last line only, since the lines of the login come before it.
    QCOMPARE(gw.lines().last(), QStringLiteral("R_MOD11"));
}

// Runs the slots under a QCoreApplication, without a GUI. The .moc include that follows is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestStateReplies)
#include "tst_statereplies.moc"
