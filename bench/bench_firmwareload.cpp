// Speed of preparing a firmware load: splitting the file into lines, the record-by-record HEX check
// and building the write queue, for files of growing size (each step is linear in the file).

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
BENCHMARK(BM_QueueLines)->Arg(1000)->Arg(8000)->Arg(32000);

} // namespace

BENCHMARK_MAIN();
