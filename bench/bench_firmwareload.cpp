// Speed of preparing a firmware load and a command-file load: splitting the file into lines, the
// record-by-record HEX check and building the write queue, for files of growing size. Each step is
// linear in the file: its lines per second ("items_per_second") are the same for 1,000 and for
// 32,000 lines.

#include "link/cmdfileloader.h"
#include "model/cmdlist.h"
#include "model/intelhex.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QStringList>

namespace {

// A HEX file of n data records of 16 bytes, then the end record, CR LF line ends.
QByteArray hexFile(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i) {
        const int address = (i * 16) & 0xFFFF;
        QByteArray bytes;
        bytes.append(char(16));
        bytes.append(char(address >> 8));
        bytes.append(char(address & 0xFF));
        bytes.append(char(0));
        for (int k = 0; k < 16; ++k)
            bytes.append(char((i + k) & 0xFF));
        int sum = 0;
        for (char b : bytes)
            sum += static_cast<unsigned char>(b);
        bytes.append(char((-sum) & 0xFF));
        out += ':' + bytes.toHex().toUpper() + "\r\n";
    }
    out += ":00000001FF\r\n";
    return out;
}

void BM_SplitLines(benchmark::State &state)
{
    const QByteArray file = hexFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(halvane::splitCommandLines(file));
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_SplitLines)->Arg(1000)->Arg(8000)->Arg(32000);

void BM_CheckHex(benchmark::State &state)
{
    const QStringList lines = halvane::splitCommandLines(hexFile(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(halvane::checkIntelHex(lines));
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_CheckHex)->Arg(1000)->Arg(8000)->Arg(32000);

void BM_QueueLines(benchmark::State &state)
{
    const QStringList lines = halvane::splitCommandLines(hexFile(int(state.range(0))));
    halvane::CmdFileRequest r;
    r.mode = halvane::CmdFileRequest::PrefixedFile;
    r.command = QStringLiteral("C_HFL");
    r.response = QStringLiteral("OK");
    for (auto _ : state) {
        halvane::CmdList list;
        list.append(QStringLiteral("C_FLM"), QString());
        halvane::Flag flag = 0;
        benchmark::DoNotOptimize(halvane::LoadCMDLines(r, lines, flag, list));
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
// Each size runs for a while: a shared machine's noise would hide a trend at these lengths.
BENCHMARK(BM_QueueLines)->Arg(1000)->Arg(8000)->Arg(32000)->MinTime(0.5);

// A command file of the "File Load" dialog (mode 1): reads of SIMs, ports and B-channels and the
// writes a restore replays, with a blank line now and then.
QStringList commandFile(int n)
{
    QStringList lines;
    lines.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QString port = QString::number(i % 8 + 1) + QString::number(i / 8 % 4 + 1);
        const QString sim = port + QString::number(i / 32 % 4 + 1);
        switch (i % 7) {
        case 0: lines << QStringLiteral("R_SIM") + sim; break;
        case 1: lines << QStringLiteral("C_PRT") + port + QStringLiteral(",1,05,1"); break;
        case 2: lines << QStringLiteral("R_BCH%1").arg(i % 32 + 1, 2, 10, QLatin1Char('0')); break;
        case 3: lines << QStringLiteral("C_SIM") + sim + QStringLiteral(",30,10,,0000,0,0"); break;
        case 4: lines << QStringLiteral("C_ISD1,2,3,4,0,0"); break;
        case 5: lines << QString(); break;
        default: lines << QStringLiteral("R_MOD") + port; break;
        }
    }
    return lines;
}

void BM_QueueCommandFile(benchmark::State &state)
{
    const QStringList lines = commandFile(int(state.range(0)));
    halvane::CmdFileRequest r;
    r.mode = halvane::CmdFileRequest::File;
    r.response = QStringLiteral("OK");
    for (auto _ : state) {
        halvane::CmdList list;
        halvane::Flag flag = 0;
        benchmark::DoNotOptimize(halvane::LoadCMDLines(r, lines, flag, list));
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_QueueCommandFile)->Arg(1000)->Arg(8000)->Arg(32000)->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
