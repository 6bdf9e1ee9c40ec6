// The replies in which the gateway reports its configuration and state, and the accepted write
// commands of the same layout that the write queue feeds back: the present modules, the serial
// number and the clock (the three replies the login waits for, which also acknowledge the write in
// progress), the system version, the cells of a module, the ISDN settings, the settings of a SIM
// and of a module, and the monitor's enable map and ISDN line counters.
//
// Each handler copies the reply's fields into GatewayData and updates the windows. A field the
// reply did not carry is stored as "". A key whose digits name no card 1 to 8, module 1 to 4 (or
// SIM 1 to 4) drops the line before anything is stored. A "C_" line is a write the gateway
// accepted: where the write may leave a setting out (an empty field), the stored value stays.

#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/realtimeupdate.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"
#include "model/gatewaypaths.h"
#include "model/textrules.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace halvane {

namespace {

// "A_PPR": one character per module position 1 to 32, "1" = a module is present.
void presentModules(ReplyParser &p, ReplyLine &l)
{
    ConsoleCore &core = p.core();
    PortsReceived = kTrue;
    GatewayData.PortFlags = text::trimBlanks(l.payload);

    for (int i = 1; i <= kPorts; ++i) {
        const QString key = PortKeyDigits(i); // the port-key list: "11" to "84" in port order
        const auto card = text::toInt16(text::val(key.left(1)));
        const auto module = text::toInt16(text::val(key.right(1)));
        if (!card || !module)
            throw std::out_of_range("port key");
        const bool present = text::val(l.payload.mid(i - 1, 1)) == 1;
        GatewayData.port(*card, *module).Type = present ? QStringLiteral("GSM") : QStringLiteral("ERR");
    }

    // The groups file of this gateway and the trees drawn from it.
    if (Connection *c = Connection::of(core); c && c->hooks.portsReceived)
        c->hooks.portsReceived();

    monitorOf(core).UpdateCDMA();
    p.acknowledge(l, true);
}

// "A_ESN": the gateway serial number.
void serialNumber(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    storeGatewaySerial(p.core(), f.at(0));
    p.acknowledge(l, true);
}

// "A_CLK" and "C_CLK": day, month, two-digit year, weekday, hour, minute.
void gatewayClock(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    storeGatewayClock(p, f.record());
    p.acknowledge(l, true);
}

// "A_SYS": the system version and the monitor's three system lamps.
void systemState(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    GatewayData.IsdnSetting.SystemVersion = f.at(0);
    p.core().mainView().setSystemVersion(f.at(0));
    realTimeUpdate(p, QStringLiteral("SYS"), f.record());
}

// "A_VER": the system version alone.
void systemVersion(ReplyParser &, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    GatewayData.IsdnSetting.SystemVersion = f.at(0);
}

// "A_CLM" (serving cell) and "A_CLN" (neighbour cells) of one module: for the monitor.
void cells(ReplyParser &p, ReplyLine &l, const QString &kind)
{
    const ReplyFields f(l.fields());
    realTimeUpdate(p, kind, f.record());
}

// "A_ISD" and "C_ISD": the ISDN settings. "C_ISD" has no version field: its fields are those of
// "A_ISD" one place earlier. The ISDN write carries every setting, so every member is overwritten,
// empty or not.
void isdnSettings(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    const bool reply = l.code == u"A_ISD";
    const int shift = reply ? 0 : 1;
    auto field = [&](int k) -> const QString & { return f.at(k - shift); };

    IsdnSettingRec &s = GatewayData.IsdnSetting;
    if (reply)
        s.IsmVersion = f.at(0);
    s.NetworkAccess = field(1);
    s.Synchronization = field(2);
    s.IncomingCalls = field(3);
    s.Country = field(4);
    s.IsdnVersion = field(5);
    // Field 6 is not kept.
    s.Reserved7 = text::normalized(field(7)); // never empty once the settings were read
    s.LocalNumber = field(8);
    s.SubAddress = field(9);
    s.TypeOfNumber = field(10);
    s.NumberingPlan = field(11);
    s.Framing = text::normalized(field(12));
    s.Haul = text::normalized(field(13));
    s.IncomingMode = field(14);
    s.AlertTimer = field(15);
}

// The units named by a key's digits; a key that is not all digits drops the line.
std::vector<std::int16_t> unitOf(const QString &key)
{
    std::vector<std::int16_t> unit = getIndexs(key);
    if (unit.empty())
        throw std::invalid_argument("unit key");
    return unit;
}

// "hh:mm" made at its size at once (a SIM reply carries eight of them).
QString clockText(QStringView hours, QStringView minutes)
{
    QString out(hours.size() + 1 + minutes.size(), Qt::Uninitialized);
    QChar *at = std::copy(hours.begin(), hours.end(), out.data());
    *at++ = u':';
    std::copy(minutes.begin(), minutes.end(), at);
    return out;
}

// Interval k of a SIM's time table: field 11 + 2k the times as MMHHMMHH (start minute, start
// hour, end minute, end hour), field 12 + 2k the day mask (the one weekday mapping of
// gatewaydata.h: 64 Saturday, day 0, down to 1 Sunday, day 6).
void storeTimeTable(SimInfoRec &s, const ReplyFields &f)
{
    for (int k = 0; k < 4; ++k) {
        const QStringView times = f.at(11 + 2 * k);
        s.TimeFrom[std::size_t(k)] = clockText(times.mid(2, 2), times.mid(0, 2));
        s.TimeTo[std::size_t(k)] = clockText(times.right(2), times.mid(4, 2));
        s.setDayMask(k, wholeNumber(f.at(12 + 2 * k)));
    }
}

// "A_SIM" and "C_SIM": the settings of one SIM. "A_SIM" stores every field; "C_SIM" (a SIM write
// the gateway accepted) only the fields the write carried, so that settings it left out keep
// their values.
void simSettings(ReplyParser &, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    const std::vector<std::int16_t> unit = unitOf(f.at(0));
    SimInfoRec &s = GatewayData.sim(unit[0], unit[1], unit[2]);

    if (l.code == u"A_SIM") {
        s.PhoneNumber = f.at(1);
        s.PIN = f.at(2);
        s.MonthlyContract = f.at(3);
        s.CallerId = text::normalized(f.at(4)); // never empty once the SIM was read
        s.BillingTime = f.at(5);
        s.BillingCost = f.at(6);
        s.CellLock = f.at(7);
        s.BcchRssi = f.at(8);
        s.BcchTimer = f.at(9);
        s.OperatorId = f.at(10);
        storeTimeTable(s, f);
        s.Bundle = f.at(19);
        return;
    }

    auto carried = [&f](int i) { return !f.at(i).isEmpty(); };
    if (!text::trimBlanks(f.at(1)).isEmpty())
        s.PhoneNumber = f.at(1);
    if (!text::trimBlanks(f.at(2)).isEmpty())
        s.PIN = f.at(2);
    if (carried(3))
        s.MonthlyContract = f.at(3);
    if (carried(4))
        s.CallerId = text::normalized(f.at(4));
    if (carried(5))
        s.BillingTime = f.at(5);
    if (carried(6))
        s.BillingCost = f.at(6);
    if (carried(7))
        s.CellLock = f.at(7);
    if (carried(8))
        s.BcchRssi = f.at(8);
    if (carried(9))
        s.BcchTimer = f.at(9);
    if (carried(10))
        s.OperatorId = f.at(10);
    if (carried(11))
        storeTimeTable(s, f); // all four intervals, empty ones too
    if (carried(19))
        s.Bundle = f.at(19);
}

// The slider position (0 to 6) of a first-make module's TX gain code, or -1 for another code.
int txPosition(double code)
{
    static constexpr double kCodes[] = {250, 252, 254, 0, 2, 4, 6};
    for (int i = 0; i < 7; ++i) {
        if (code == kCodes[i])
            return i;
    }
    return -1;
}

// The slider position of a first-make module's RX gain code, by bands of 16 from 96 to 111
// (position 0) down to 0 to 15 (position 6); -1 outside the bands.
int rxPosition(double code)
{
    for (int i = 0; i < 7; ++i) {
        const double low = 96 - 16 * i;
        if (code >= low && code <= low + 15)
            return i;
    }
    return -1;
}

// "A_MOD" and "C_MOD": the settings of one module (port). "C_MOD" (a port write the gateway
// accepted) keeps the module's kind and stores only the settings the write carried.
void moduleSettings(ReplyParser &, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    const std::vector<std::int16_t> unit = unitOf(f.at(0));
    PortInfoRec &m = GatewayData.port(unit[0], unit[1]);
    const bool reply = l.code == u"A_MOD";
    auto carried = [&f](int i) { return !f.at(i).isEmpty(); };

    // The kind of module.
    if (reply) {
        const QString &kind = f.at(1);
        if (kind == u"1") {
            m.Type = QStringLiteral("CDM");
            m.Make = QStringLiteral("0");
        } else if (kind == u"2") {
            m.Type = QStringLiteral("GSM");
            m.Make = QStringLiteral("1");
        } else {
            m.Type = QStringLiteral("GSM");
            m.Make = QStringLiteral("0");
        }
        m.CdmaNumber = f.at(2);
    }

    // Gains, by the make as it now stands: slider positions for the first make, the values as
    // received for the second. A gain field that is empty (left out of a write) keeps the gain.
    if (m.Make != u"1") {
        if (carried(5)) {
            const int tx = txPosition(text::val(f.at(5)));
            if (tx >= 0)
                m.TxGain = QString::number(tx);
        }
        if (carried(6)) {
            const int rx = rxPosition(text::val(f.at(6)));
            if (rx >= 0)
                m.RxGain = QString::number(rx);
        }
    } else {
        if (carried(5))
            m.TxGain = text::normalized(f.at(5));
        if (carried(6))
            m.RxGain = text::normalized(f.at(6));
    }

    // The no-registration timer and the day of restoring the call limit share field 4.
    if (reply || carried(4)) {
        m.DayRestore = f.at(4);
        m.NoRegTimer = f.at(4);
    }

    const QString relax = text::numberText(text::val(f.at(11)) * 20 / 1000); // 20 ms units
    if (reply) {
        m.MinDigits = f.at(7);
        m.MaxDigits = text::normalized(f.at(8));
        m.IntDigPause = text::normalized(f.at(9));
        m.SendComplete = f.at(10);
        m.RelaxTime = relax;
        m.SimSwitch = f.at(12);
        m.SimSwap = text::normalized(f.at(14));
        return;
    }
    if (carried(7))
        m.MinDigits = f.at(7);
    if (carried(8))
        m.MaxDigits = text::normalized(f.at(8));
    if (carried(9))
        m.IntDigPause = text::normalized(f.at(9));
    if (carried(10))
        m.SendComplete = f.at(10);
    if (carried(11))
        m.RelaxTime = relax;
    if (carried(12))
        m.SimSwitch = f.at(12);
}

// "A_MON": the enable flags of ports 1 to 32 (characters 1 to 32) and B-channels 1 to 30
// (characters 33 to 62), straight to the monitor; the model and the routing page stay as they are.
void enableMap(ReplyParser &p, ReplyLine &l)
{
    MonitorView &monitor = monitorOf(p.core());
    const QStringView map = l.payload;
    QStringList record(7);
    for (int i = 1; i <= kPorts; ++i) {
        record[0] = PortKeyDigits(i);
        record[1] = map.mid(i - 1, 1).toString();
        monitor.UpdateSimStatus(QStringLiteral("PRT"), record);
    }
    for (int i = kPorts + 1; i <= kPorts + 30; ++i) {
        record[0] = QString::number(i - kPorts);
        record[1] = map.mid(i - 1, 1).toString();
        monitor.UpdateSimStatus(QStringLiteral("BCH"), record);
    }
}

// "A_ILS": the five ISDN line counters of the monitor (Signal lost, Remote Alarm/RAI, Alarm
// Indication/AIS, CRC Errors, Deactivation).
void isdnLineCounters(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    MonitorView &monitor = monitorOf(p.core());
    for (int i = 0; i < 5; ++i)
        monitor.setIsdnStatusLabel(i, text::normalized(f.at(i)));
}

} // namespace

void storeGatewaySerial(ConsoleCore &core, const QString &esn)
{
    GatewayData.GatewayESN = esn;
    core.mainView().setEsnLabel(esn);
    monitorOf(core).setEsnLabel(esn);
    // The gateway's files are named after the serial reduced to a plain file-name part; an empty
    // serial leaves the names as they are.
    applyGatewaySerial(esn);

    if (core.mainView().callsPageVisible())
        core.mainView().refreshCallsReport();

    EsnReceived = kTrue;
}

void storeGatewayClock(ReplyParser &p, const QStringList &record)
{
    ClockReceived = kTrue;

    SysTimeRec &t = GatewayData.SysTime;
    t.Day = record.at(0);
    t.Month = record.at(1);
    t.Year = record.at(2);
    t.WeekDay = record.at(3);
    t.Hour = record.at(4);
    t.Minute = record.at(5);

    // The live update has its own trap: a failure there does not stop the caller.
    realTimeUpdate(p, QStringLiteral("CLK"), record);
}

void registerStateReplies(ReplyParser &p)
{
    p.registerHandler(QStringLiteral("A_PPR"), [&p](ReplyLine &l) { presentModules(p, l); });
    p.registerHandler(QStringLiteral("A_ESN"), [&p](ReplyLine &l) { serialNumber(p, l); });
    p.registerHandler(QStringLiteral("A_CLK"), [&p](ReplyLine &l) { gatewayClock(p, l); });
    p.registerHandler(QStringLiteral("C_CLK"), [&p](ReplyLine &l) { gatewayClock(p, l); });
    p.registerHandler(QStringLiteral("A_SYS"), [&p](ReplyLine &l) { systemState(p, l); });
    p.registerHandler(QStringLiteral("A_VER"), [&p](ReplyLine &l) { systemVersion(p, l); });
    p.registerHandler(QStringLiteral("A_CLM"), [&p](ReplyLine &l) { cells(p, l, QStringLiteral("CLM")); });
    p.registerHandler(QStringLiteral("A_CLN"), [&p](ReplyLine &l) { cells(p, l, QStringLiteral("CLN")); });
    p.registerHandler(QStringLiteral("A_ISD"), [&p](ReplyLine &l) { isdnSettings(p, l); });
    p.registerHandler(QStringLiteral("C_ISD"), [&p](ReplyLine &l) { isdnSettings(p, l); });
    p.registerHandler(QStringLiteral("A_SIM"), [&p](ReplyLine &l) { simSettings(p, l); });
    p.registerHandler(QStringLiteral("C_SIM"), [&p](ReplyLine &l) { simSettings(p, l); });
    p.registerHandler(QStringLiteral("A_MOD"), [&p](ReplyLine &l) { moduleSettings(p, l); });
    p.registerHandler(QStringLiteral("C_MOD"), [&p](ReplyLine &l) { moduleSettings(p, l); });
    p.registerHandler(QStringLiteral("A_MON"), [&p](ReplyLine &l) { enableMap(p, l); });
    p.registerHandler(QStringLiteral("A_ILS"), [&p](ReplyLine &l) { isdnLineCounters(p, l); });
}

} // namespace halvane
