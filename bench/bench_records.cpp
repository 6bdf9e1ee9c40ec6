// Speed of the call records.
//
// Storing: records stored as the download stores them, each in its own durable transaction (WAL,
// full synchronous commits: the record is on the disk before it is acknowledged), and in batches
// (the records that arrive in one pass of the event loop share one commit). Reported as records
// per second. The link delivers at most about 90 records a second. A durable commit costs one
// flush of the disk, so the single-record figure is bounded by the disk's flush time.
//
// The calls page: 100,000 calls loaded into the list, sorted by each column, and filtered, with
// the page's widgets on the offscreen platform; each must stay under one second.
//
// HALVANE_BENCH_RECORDS sets how many records the single-transaction benchmark stores (default
// 5,000; the batched one always stores 100,000).

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "mainwindow/ui/pages_calls.h"
#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "records/callrecorddb.h"
#include "records/callrecords.h"
#include "records/callsreport.h"

#include "bench/benchsupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

using namespace halvane;

namespace {

constexpr int kPageRows = 100000;

// A varied call, as the reply format makes them.
CdrColumns sampleCall(QRandomGenerator &rng)
{
    static const char *types[] = {"Voice", "Data", "Fax", "SMS"};
    CdrColumns c;
    c[ColPort] = QString::number(rng.bounded(1, 33));
    c[ColSim] = QString::number(rng.bounded(1, 5));
    c[ColDirection] = rng.bounded(2) ? QStringLiteral("IN") : QStringLiteral("OUT");
    c[ColTypeOfCall] = QString::fromLatin1(types[rng.bounded(4)]);
    c[ColSimID] = QStringLiteral("8986%1").arg(rng.bounded(100000000), 11, 10, QLatin1Char('0'));
    c[ColDialedCli] = QStringLiteral("0%1").arg(rng.bounded(1000000000), 9, 10, QLatin1Char('0'));
    c[ColCallingRedirect] = QStringLiteral("0%1").arg(rng.bounded(1000000), 6, 10, QLatin1Char('0'));
    const int day = rng.bounded(1, 29);
    const int hour = rng.bounded(24);
    const int minute = rng.bounded(60);
    const QString date = QStringLiteral("24-05-%1 %2:%3:").arg(day, 2, 10, QLatin1Char('0')).arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
    c[ColOriginateTime] = date + QStringLiteral("00 Tu");
    c[ColAnswerTime] = date + QStringLiteral("10 Tu");
    c[ColDisconnectTime] = date + QStringLiteral("55 Tu");
    c[ColDuration] = QStringLiteral("0.45");
    c[ColClearCause] = QString::number(rng.bounded(128));
    c[ColReleaseCause] = QString::number(rng.bounded(128));
    c[ColRssi] = QString::number(rng.bounded(-111, -50)) + QStringLiteral("db");
    c[ColBcch] = QString::number(rng.bounded(1024));
    c[ColOperatorId] = QStringLiteral("460%1").arg(rng.bounded(10), 2, 10, QLatin1Char('0'));
    return c;
}

int singleRecords()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("HALVANE_BENCH_RECORDS", &ok);
    return ok && n > 0 ? n : 5000;
}

// n varied calls from a fixed seed.
std::vector<CdrColumns> sampleCalls(int n, quint32 seed)
{
    QRandomGenerator rng(seed);
    std::vector<CdrColumns> calls;
    calls.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        calls.push_back(sampleCall(rng));
    return calls;
}

// Times store(db) once per iteration against a new, empty database (made and closed untimed) and
// reports n records per iteration as records per second. store returns false when a store failed.
template <typename Store>
void timeStores(benchmark::State &state, int n, Store store)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = std::make_unique<CallRecordDb>(dir.filePath(QStringLiteral("CDRBENCH.db")));
        state.ResumeTiming();
        if (!store(*db)) {
            state.SkipWithError("store failed");
            return;
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["records/s"] = benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_StoreEachDurable(benchmark::State &state)
{
    const int n = int(state.range(0));
    const std::vector<CdrColumns> calls = sampleCalls(n, 7);
    timeStores(state, n, [&](CallRecordDb &db) {
        for (const CdrColumns &c : calls) {
            if (!db.insertCall(c))
                return false;
        }
        return true;
    });
}

void BM_StoreBatched(benchmark::State &state)
{
    const int batch = int(state.range(0));
    const int n = 100000;
    const std::vector<CdrColumns> calls = sampleCalls(n, 11);
    timeStores(state, n, [&](CallRecordDb &db) {
        for (int i = 0; i < n; i += batch) {
            const std::vector<CdrColumns> part(calls.begin() + i, calls.begin() + std::min(n, i + batch));
            if (!db.insertCalls(part))
                return false;
        }
        return true;
    });
}

// A console with a 100,000-call database and the calls page shown offscreen.
struct PageFixture {
    QTemporaryDir home;
    std::unique_ptr<ConsoleCore> core;
    std::unique_ptr<CallRecords> records;
    std::unique_ptr<CallsReport> report;
    std::unique_ptr<CallsPage> page;

    PageFixture()
    {
        home::setOverride(home.path());
        CDRDbPath = home.filePath(QStringLiteral("Data/CDRBENCH.db"));
        GatewayData.GatewayESN = QStringLiteral("BENCH");
        CdrMax = QStringLiteral("1000000");
        core = std::make_unique<ConsoleCore>();
        records = std::make_unique<CallRecords>(*core);
        records->database().insertCalls(sampleCalls(kPageRows, 3));
        report = std::make_unique<CallsReport>(*core, *records);
        page = std::make_unique<CallsPage>(*report, core->ucCDRProg);
        page->resize(720, 480);
        page->show();
        QCoreApplication::processEvents();
    }
    ~PageFixture()
    {
        page.reset();
        report.reset();
        records.reset();
        core.reset();
        CDRDbPath.clear();
        home::setOverride(QString());
    }
    // The view draws the rows it shows (reading only those from the database).
    void draw() { (void)page->callList()->grab(); }
};

PageFixture &fixture()
{
    static PageFixture f;
    return f;
}

void BM_PageLoad(benchmark::State &state)
{
    PageFixture &f = fixture();
    for (auto _ : state) {
        if (f.report->BuildCDRList() != QString::number(kPageRows)) {
            state.SkipWithError("load failed");
            return;
        }
        f.draw();
    }
}

void BM_PageSort(benchmark::State &state)
{
    PageFixture &f = fixture();
    const int column = int(state.range(0));
    f.report->BuildCDRList();
    for (auto _ : state) {
        // A click on the column: a new column sorts ascending, the same one reverses.
        f.report->lsvCallReport_ColumnClick(column);
        f.draw();
    }
}

// A value chosen in the filter lists: 0 a port (about 3 % of the calls), 1 a direction (half of
// them), 2 an operator (a tenth).
void BM_PageFilter(benchmark::State &state)
{
    PageFixture &f = fixture();
    static const char *const filters[][2] = {{"Port", "7"}, {"Direction", "IN"}, {"OperatorID", "46003"}};
    const auto &which = filters[state.range(0)];
    for (auto _ : state) {
        const QString total = f.report->BuildCDRListGroup(QString::fromLatin1(which[0]), QString::fromLatin1(which[1]));
        if (total.isEmpty() || total == u"0") {
            state.SkipWithError("filter failed");
            return;
        }
        f.draw();
    }
}

} // namespace

int main(int argc, char **argv)
{
    halvane::bench::preferOffscreen();
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_StoreEachDurable", BM_StoreEachDurable)
        ->Arg(singleRecords())
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_StoreBatched", BM_StoreBatched)
        ->Arg(100)
        ->Arg(1000)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_PageLoad", BM_PageLoad)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PageSort", BM_PageSort)->DenseRange(1, kCdrColumns)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PageFilter", BM_PageFilter)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
