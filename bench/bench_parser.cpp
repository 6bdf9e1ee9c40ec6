// Speed of the reply parser: CSpooling::AnalyzeCmd over a recorded mix of gateway lines (port and
// SIM events, state replies, acknowledgements, refusals, call-record lines and relay-server pings),
// reported as lines per second. A 115200 bit/s line delivers about 280 lines a second; the parser
// must stay far above that, also with the debug console echoing and filtering every line.
//
// The console runs without a window and without a link: the parser's sends are dropped by the link
// as they would be while it is down.

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/debuglog.h"
#include "model/gatewaydata.h"

#include "bench/benchsupport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>

namespace {

const QStringList &recordedLines()
{
    static const QStringList lines = {
        QStringLiteral("I_ALR111,01,0,0"),
        QStringLiteral("I_ALR112,25,1,0"),
        QStringLiteral("A_SIM111,30,10,0912345678,1234,0,1,0,0,60,0,0,00:00,23:59,00:00,00:00,127,0,0,0"),
        QStringLiteral("OK"),
        QStringLiteral("I_ALR213,26,0,0"),
        QStringLiteral("A_MOD11,1,,,60,1,GSM,,50,6,6,2,32,10,1,1,8,30"),
        QStringLiteral("ERROR 3"),
        QStringLiteral("A_CDR13,2,17"),
        QStringLiteral("A_CDR13,1,000123,0912345678,0211234567,12,05,10,14,33,07,000125,16,OK#"),
        QStringLiteral("I_ALR324,19,2,3"),
        QStringLiteral("SRV7:PING"),
        QStringLiteral("A_SIM243,30,10,,0000,0,0,0,0,60,0,0,00:00,23:59,00:00,00:00,127,0,0,0"),
        QStringLiteral("A_MOD84,,60,1,CDM,0211234567,50,6,6,2,32,10,1,1,8,30"),
        QStringLiteral("OK"),
        QStringLiteral("I_ALR841,02,1,0"),
        QStringLiteral("A_STS11,1,0,12345678,0,3,200,15,00:00,23:59,127"),
    };
    return lines;
}

void runMix(benchmark::State &state, halvane::ConsoleCore &core)
{
    const QStringList &lines = recordedLines();
    for (auto _ : state) {
        for (const QString &line : lines)
            core.objSpool.AnalyzeCmd(line, true);
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
    halvane::resetQueueState();
    halvane::ResetGatewayData();
}

void BM_AnalyzeCmd(benchmark::State &state)
{
    halvane::ConsoleCore core;
    runMix(state, core);
}
BENCHMARK(BM_AnalyzeCmd);

// The debug console ticked: every line is filtered with the default filter, shown lines are
// appended and counted, and the log is emptied every 2000 lines.
void BM_AnalyzeCmdDebugLog(benchmark::State &state)
{
    halvane::ConsoleCore core;
    core.debug.enableDebug = true;
    core.debug.addTime = true;
    runMix(state, core);
}
BENCHMARK(BM_AnalyzeCmdDebugLog);

// A gateway that sends a long run of bytes without a CR: the link keeps at most one line's worth
// and only counts the rest, so the time per byte stays flat however long the run.
void BM_OverlongLine(benchmark::State &state)
{
    halvane::ConsoleCore core;
    core.debug.enableDebug = true;
    const QByteArray chunk(64 * 1024, 'x');
    const qint64 chunks = state.range(0);
    for (auto _ : state) {
        for (qint64 i = 0; i < chunks; ++i)
            core.objSpool.receiveChunk(chunk);
        core.objSpool.receiveChunk(QByteArrayLiteral("\rOK\r"));
    }
    state.SetBytesProcessed(state.iterations() * chunks * chunk.size());
    state.SetComplexityN(chunks);
    halvane::resetQueueState();
    halvane::ResetGatewayData();
}
BENCHMARK(BM_OverlongLine)->RangeMultiplier(4)->Range(4, 1024)->Complexity();

// The debug console's filter on lines up to the longest the link keeps, with patterns that make a
// backtracking matcher slow: many "*", and near misses at every position. The time grows linearly
// with the line (times the pattern's length).
void BM_DebugFilter(benchmark::State &state, const char *filter)
{
    halvane::DebugLog log;
    log.enableDebug = true;
    log.filter = QString::fromLatin1(filter);
    const QString line(int(state.range(0)), u'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(log.filterHides(line));
    state.SetBytesProcessed(state.iterations() * line.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(BM_DebugFilter, default_filter, "I_ALR*,25*|A_CDR*|C_CDR*")
    ->RangeMultiplier(8)->Range(1024, 64 * 1024)->Complexity();
BENCHMARK_CAPTURE(BM_DebugFilter, many_stars, "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b")
    ->RangeMultiplier(8)->Range(1024, 64 * 1024)->Complexity();
BENCHMARK_CAPTURE(BM_DebugFilter, near_misses, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab|a?a?a?a?a?a?a?a?b|[a-z][a-z][a-z]#")
    ->RangeMultiplier(8)->Range(1024, 64 * 1024)->Complexity();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return halvane::bench::runBenchmarks(argc, argv);
}
