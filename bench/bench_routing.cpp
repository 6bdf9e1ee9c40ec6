// Speed of the routing tables' bulk paths, each over a whole 512-row table: the 64 prefix blocks
// of a read parsed into the grid, the 65 lines of a prefix write built from the grid, and a
// 512-line CSV file read back. A read or write of the table runs at the gateway's pace (a block
// per reply); these must stay far below a millisecond a table so the page never stalls.

#include "controls/rozorude.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "model/routing.h"
#include "model/routingcsv.h"

#include "bench/benchsupport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

class Grids : public halvane::MainWindowView, public halvane::RoutingView {
public:
    Grids()
    {
        prefixes.setCols(5);
        prefixes.setRows(513);
    }
    halvane::RoutingView *routingView() override { return this; }
    halvane::RozoRude *tslGrid(Grid g) override { return g == Prefixes ? &prefixes : nullptr; }
    halvane::RozoRude prefixes;
};

QStringList prefixBlocks()
{
    QStringList lines;
    for (int b = 1; b <= 64; ++b) {
        QString line = QStringLiteral("A_PRF%1").arg(b);
        for (int k = 1; k <= 8; ++k)
            line += QStringLiteral(",0%1%2,%3,%4,%5").arg(b).arg(k).arg(k).arg(b % 7).arg(200 + k);
        lines << line;
    }
    return lines;
}

void BM_PrefixReadParsed(benchmark::State &state)
{
    halvane::ConsoleCore core;
    Grids grids;
    core.setMainView(&grids);
    const QStringList lines = prefixBlocks();
    for (auto _ : state) {
        grids.prefixes.rIndex = 1;
        for (const QString &line : lines)
            core.objSpool.AnalyzeCmd(line, false);
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
    core.setMainView(nullptr);
}
BENCHMARK(BM_PrefixReadParsed);

void BM_PrefixWriteBuilt(benchmark::State &state)
{
    QVector<halvane::PrefixRow> rows(halvane::kTslTableRows);
    for (int r = 0; r < rows.size(); ++r)
        rows[r] = {QString::number(4900 + r), QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("255")};
    for (auto _ : state)
        benchmark::DoNotOptimize(halvane::WritePrefixTable(QStringLiteral("4"), rows));
    state.SetItemsProcessed(state.iterations() * 65);
}
BENCHMARK(BM_PrefixWriteBuilt);

void BM_CsvImport(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefixes.csv"));
    QVector<QStringList> rows(halvane::kTslTableRows);
    for (int r = 0; r < rows.size(); ++r)
        rows[r] = {QString::number(4900 + r), QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("255")};
    halvane::ExportTableFile(path, halvane::RoutingFileTable::Prefixes, rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(halvane::ImportTableFile(path, halvane::RoutingFileTable::Prefixes));
    state.SetItemsProcessed(state.iterations() * halvane::kTslTableRows);
}
BENCHMARK(BM_CsvImport);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return halvane::bench::runBenchmarks(argc, argv);
}
