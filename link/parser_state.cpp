// The replies in which the gateway reports its state: the serial number, the clock and the
// present modules (the three replies the login waits for). Each copies its fields into the
// gateway record, updates the windows, and acknowledges the write in progress.

#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"
#include "model/gatewaypaths.h"
#include "model/textrules.h"

#include <stdexcept>

namespace halvane {

namespace {

// Leading and trailing blanks removed (blanks only; other characters stay).
QString trimBlanks(const QString &s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s.at(from) == u' ')
        ++from;
    while (to > from && s.at(to - 1) == u' ')
        --to;
    return s.mid(from, to - from);
}

// "A_PPR": one character per module position 1 to 32, "1" = a module is present.
void presentModules(ReplyParser &p, ReplyLine &l)
{
    ConsoleCore &core = p.core();
    PortsReceived = kTrue;
    GatewayData.PortFlags = trimBlanks(l.payload);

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

    core.monitor().UpdateCDMA();
    p.acknowledge(l, true);
}

// "A_ESN": the gateway serial number.
void serialNumber(ReplyParser &p, ReplyLine &l)
{
    ConsoleCore &core = p.core();
    const QString esn = l.fields().at(0);
    GatewayData.GatewayESN = esn;
    core.mainView().setEsnLabel(esn);
    core.monitor().setEsnLabel(esn);
    applyGatewaySerial(esn);

    if (core.mainView().callsPageVisible())
        core.mainView().refreshCallsReport();

    EsnReceived = kTrue;
    p.acknowledge(l, true);
}

// "A_CLK" and "C_CLK": day, month, two-digit year, weekday, hour, minute.
void gatewayClock(ReplyParser &p, ReplyLine &l)
{
    const QStringList &f = l.fields();
    ClockReceived = kTrue;

    SysTimeRec &t = GatewayData.SysTime;
    t.Day = f.at(0);
    t.Month = f.at(1);
    t.Year = f.at(2);
    t.WeekDay = f.at(3);
    t.Hour = f.at(4);
    t.Minute = f.at(5);

    // The live update has its own trap: a failure there does not stop the acknowledgement.
    try {
        if (p.realTimeUpdate)
            p.realTimeUpdate(QStringLiteral("CLK"), f);
    } catch (...) {
    }

    p.acknowledge(l, true);
}

} // namespace

void registerStateReplies(ReplyParser &p)
{
    p.registerHandler(QStringLiteral("A_PPR"), [&p](ReplyLine &l) { presentModules(p, l); });
    p.registerHandler(QStringLiteral("A_ESN"), [&p](ReplyLine &l) { serialNumber(p, l); });
    p.registerHandler(QStringLiteral("A_CLK"), [&p](ReplyLine &l) { gatewayClock(p, l); });
    p.registerHandler(QStringLiteral("C_CLK"), [&p](ReplyLine &l) { gatewayClock(p, l); });
}

} // namespace halvane
