// The replies that carry statistics and status for the monitor window (slave versions, SIM call
// statistics, port status) and the small replies that only store or are accepted (the e-mail
// notification mask, "A_DAC", "A_DST"). The monitor owns the displays; these handlers route the
// split fields there and hurry the monitor's bar when a batch waits for the reply.

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/realtimeupdate.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"

namespace halvane {

namespace {

// Timer 2 of the monitor's bar paces its batches; 2 ms makes the next step come at once.
constexpr std::int32_t kBatchTimer = 2;
constexpr int kAtOnce = 2;

// "A_SID": the version of a slave MCU, one row of the monitor's slave-version list while its
// batch runs; outside the batch nothing.
void slaveVersion(ReplyParser &p, ReplyLine &l)
{
    ConsoleCore &core = p.core();
    const ReplyFields f(l.fields());
    MonitorView &monitor = monitorOf(core);
    if (!monitor.g_GetAllSID())
        return;
    core.monitorBar.setProgressSpeed(kBatchTimer, kAtOnce);
    monitor.updateAllSID(f.record());
}

// "A_STR": the call statistics of one SIM: a row of the statistics window's list while its batch
// runs, else a row of the monitor's statistics grid while the monitor's batch runs, otherwise the
// single-SIM display.
void simStatistics(ReplyParser &p, ReplyLine &l)
{
    const ReplyFields f(l.fields());
    if (StatisticsView &window = p.core().statistics(); window.g_GetAllASR()) {
        window.updateAllSTR(f.record());
        return;
    }
    MonitorView &monitor = monitorOf(p.core());
    if (monitor.g_GetAllASR())
        monitor.updateAllSTR(f.record());
    else
        monitor.updateSTR(f.record());
}

// "A_STS": the status of one port, turned into status events by the monitor; it answers the
// current item of the status refresh.
void portStatus(ReplyParser &p, ReplyLine &l)
{
    ConsoleCore &core = p.core();
    const ReplyFields f(l.fields());
    monitorOf(core).updateSTS(f.record());
    core.monitorBar.setProgressSpeed(kBatchTimer, kAtOnce);
    StsOK = kTrue;
}

// "A_EML" and "C_EML": the e-mail notification mask, one field.
void mailFlags(ReplyParser &, ReplyLine &l)
{
    if (l.payload.contains(u','))
        return;
    GatewayData.MailFlags = l.payload.toString();
}

// "A_DAC" and "A_DST": accepted and ignored (a payload the split refuses still drops the line).
void accepted(ReplyParser &, ReplyLine &l)
{
    (void)l.fields();
}

} // namespace

void registerStatsReplies(ReplyParser &p)
{
    p.registerHandler(QStringLiteral("A_SID"), [&p](ReplyLine &l) { slaveVersion(p, l); });
    p.registerHandler(QStringLiteral("A_STR"), [&p](ReplyLine &l) { simStatistics(p, l); });
    p.registerHandler(QStringLiteral("A_STS"), [&p](ReplyLine &l) { portStatus(p, l); });
    p.registerHandler(QStringLiteral("A_EML"), [&p](ReplyLine &l) { mailFlags(p, l); });
    p.registerHandler(QStringLiteral("C_EML"), [&p](ReplyLine &l) { mailFlags(p, l); });
    p.registerHandler(QStringLiteral("A_DAC"), [&p](ReplyLine &l) { accepted(p, l); });
    p.registerHandler(QStringLiteral("A_DST"), [&p](ReplyLine &l) { accepted(p, l); });
}

} // namespace halvane
