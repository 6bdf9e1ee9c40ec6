// The live updates of the reply parser: the routine through which the state replies and the
// events hand their parsed records to the main window and to the monitor window, and the small
// helpers the reply handlers share to read a reply's fields and reach the monitor.
//
// A record is a list of plain texts read by index only. Records by kind:
//   "ALR"  an "I_ALR" event: 0 card, 1 module, 2 SIM (decimal, 0 where the key has no such
//          digit), 3 event code, 4 to 6 event values 1 to 3 (exactly seven elements)
//   "SYS"  0 system version, 1 Com Port lamp, 2 Network lamp, 3 ISDN Line lamp (0 red, 1 yellow,
//          2 green)
//   "CLK"  0 day, 1 month, 2 two-digit year, 3 weekday 1 to 7, 4 hour, 5 minute
//   "CLM"  0 module key, 1 to 6 MCC, LAC, CI, BSIC, BCCH, RX of the serving cell
//   "CLN"  0 module key, then six groups of MCC, LAC, CI, BSIC, BCCH, RX
//   "SEL"  0 allocation mode, further fields of the allocation reply
//   "PRT"  0 port key (card digit, module digit), 1 enable flag (bit 0), 2 B-channel ("31" and
//          "32" reserved), 3 prefix group
//   "BCH"  0 channel 1 to 30, 1 enable flag (bit 0), 2 number
// The records built from a reply are its split fields (51 elements) with the fields the reply did
// not carry read as "".
#pragma once

#include "link/hosts.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace halvane {

class ConsoleCore;
class ReplyParser;

// The split fields of a reply as the handlers store them: a field the reply did not carry (the
// end marker of splitString and the empty elements after it) reads as "", never as "<end>". A
// field the gateway sent as the text "<end>" stays that text.
class ReplyFields {
public:
    explicit ReplyFields(const QStringList &split);

    // Field i (0 to 50); throws std::out_of_range for any other index.
    const QString &at(int i) const;
    // The number of fields the reply carried (0 to 50).
    int carried() const { return carried_; }
    // The whole list (51 elements) with the end marker blanked: the record handed on. Made when
    // first asked for (most handlers read single fields only).
    const QStringList &record() const;

private:
    QStringList split_;      // as split, the end marker at carried_ when marked_
    int carried_ = 0;
    bool marked_ = false;
    mutable std::optional<QStringList> record_;
};

// The number of a reply field as a whole number (half to even); throws std::overflow_error when it
// does not fit 32 bits, so the handler drops the line.
std::int32_t wholeNumber(const QString &s);

// The gateway serial received (the serial reply or the relay's identity line): GatewayESN, both
// ESN labels, the gateway's file names, the calls report when its page is shown, EsnReceived.
void storeGatewaySerial(ConsoleCore &core, const QString &esn);

// The gateway clock received (the clock replies or the relay's identity line): ClockReceived,
// SysTime day to minute from record elements 0 to 5, and the live update of the "CLK" record.
void storeGatewayClock(ReplyParser &p, const QStringList &record);

// The monitor window of a console, loaded (hidden) when it is not loaded yet.
MonitorView &monitorOf(ConsoleCore &core);

// The monitor's text for an allocation mode, "" for a value that has none.
QString allocationModeText(double mode);

// RealTimeUpdate(sKey, arrData): applies one record to the main window and the monitor. It
// changes neither GatewayData nor any flag, and it has its own trap: any failure (a routing-page
// row that is missing, a date the picker cannot take, a failing monitor member) ends it silently
// and skips its remaining steps; the caller goes on. The clock record goes through the
// connection's clock labels (Connection::showClockReport) when a Connection is installed.
class RealTimeUpdate {
public:
    explicit RealTimeUpdate(ConsoleCore &core) : core_(&core) {}
    void operator()(const QString &sKey, const QStringList &arrData) const;

private:
    void apply(const QString &sKey, const QStringList &arrData) const;
    void clock(const QStringList &arrData) const;
    void channel(const QStringList &arrData) const;
    void port(const QStringList &arrData) const;
    void allocation(const QStringList &arrData) const;

    ConsoleCore *core_;
};

// Installs a RealTimeUpdate of the parser's console as ReplyParser::realTimeUpdate.
void installRealTimeUpdate(ReplyParser &p);

// Runs the parser's live update for a record, under its own trap: a failure there never stops the
// handler that called it.
void realTimeUpdate(ReplyParser &p, const QString &sKey, const QStringList &arrData);

} // namespace halvane
