// Speed of the call records.
//
// Storing: records stored as the download stores them, each in its own durable transaction (WAL,
// full synchronous commits: the record is on the disk before it is acknowledged), and in batches
// (the records that arrive in one pass of the event loop share one commit). Reported as records
// per second, for both routes of the store: "handle" (on the SQLite handle of the Qt connection,
// taken where the Qt SQLite driver runs the console's own SQLite library) and "qtsql" (through
// QtSql statements, forced here as a Qt whose driver carries its own SQLite gets it). The link
// delivers at most about 90 records a second. A durable commit costs one flush of the disk, so the
// single-record figure is bounded by the disk's flush time.
//
// The durable single stores (each with the unit's remembered reply, as the download stores them)
// run in turns with a plain SQLite loop on the same library, schema and pragmas (one prepared
// INSERT of the call alone, each record committed on its own), record by record, so that a
// shared machine's load falls on both alike. Rates are those of the median store; "ratio" is the
// median over the records of the plain loop's time over the console's (goal: 0.9 or more); "mean
// ratio" the same over all the stores' time; "same-writes ratio" is against a plain loop that
// also writes the unit's reply, the console's own share of the cost.
//
// The calls page: 100,000 calls loaded into the list, sorted by each column, and filtered, with
// the page's widgets on the offscreen platform; each must stay under one second.
//
// The calls list during a download: calls stored while the list shows 1,000 or 50,000 others,
// sorted by a column, with assistive technology active and the list's accessible table already
// asked for 4,000 cells (as a screen reader's walk down from the top leaves it). Sorted by the
// dialled number (the list's first sort) each new call lands somewhere in the middle; sorted by
// the originate time, newest first, the calls of one arrival land together at the top. Reported
// as the real time per appended call, for arrivals of one call and of eight (the calls stored in
// one pass of the event loop); the 50,000 case must stay within 1.5x the 1,000 case.
//
// HALVANE_BENCH_RECORDS sets how many records the single-transaction benchmark stores (default
// 5,000 for each of the two; the batched one always stores 100,000).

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

#include <sqlite3.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>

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

// The route named by a benchmark argument: 0 the handle, 1 QtSql statements. False (the benchmark
// skipped) when the handle is asked for and this run's Qt SQLite driver does not share the console's
// library.
bool useRoute(benchmark::State &state, std::int64_t route)
{
    CallRecordDb::forceQtSqlStores(route == 1);
    state.SetLabel(route == 1 ? "qtsql" : "handle");
    if (route == 1 || CallRecordDb::handleStoresSound())
        return true;
    state.SkipWithError("the Qt SQLite driver runs another SQLite library here");
    return false;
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

// The plain loop the console's durable stores are measured against: the schema as the console
// makes it, the same pragmas, one prepared INSERT of the sixteen texts, each record committed on
// its own (autocommit). With remember, each record is also written to CDR_LAST as the console
// does, in an explicit transaction of the two statements.
class PlainStore {
public:
    PlainStore(const QString &path, bool remember) : remember_(remember)
    {
        {
            const CallRecordDb schema(path);
            if (!schema.isOpen())
                return;
        }
        QStringList cols;
        for (int c = 0; c < kCdrColumns; ++c)
            cols << u'"' + cdrColumnName(c) + u'"';
        const QByteArray insert = (QStringLiteral("INSERT INTO CDR (") + cols.join(u',') + QStringLiteral(") VALUES (") +
                                   QString(QStringLiteral("?,")).repeated(kCdrColumns - 1) + QStringLiteral("?)"))
                                      .toUtf8();
        ok_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, insert.constData(), -1, &insert_, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, "BEGIN", -1, &begin_, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO CDR_LAST (unit, reply) VALUES (?,?)", -1, &rememberReply_,
                                 nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr) == SQLITE_OK;
    }
    ~PlainStore()
    {
        for (sqlite3_stmt *s : {insert_, begin_, rememberReply_, commit_})
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    PlainStore(const PlainStore &) = delete;
    PlainStore &operator=(const PlainStore &) = delete;

    bool isOpen() const { return ok_; }
    bool store(const CdrColumns &row, const UnitReply &reply)
    {
        if (remember_ && !run(begin_))
            return false;
        for (int c = 0; c < kCdrColumns; ++c)
            bind(insert_, c + 1, row[std::size_t(c)]);
        if (!run(insert_))
            return false;
        if (!remember_)
            return true;
        bind(rememberReply_, 1, reply.unit);
        bind(rememberReply_, 2, reply.reply);
        return run(rememberReply_) && run(commit_);
    }

private:
    static void bind(sqlite3_stmt *s, int i, const QString &v)
    {
        sqlite3_bind_text16(s, i, v.utf16(), int(v.size() * 2), SQLITE_STATIC);
    }
    static bool run(sqlite3_stmt *s)
    {
        const bool ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        return ok;
    }

    bool remember_;
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *insert_ = nullptr;
    sqlite3_stmt *begin_ = nullptr;
    sqlite3_stmt *rememberReply_ = nullptr;
    sqlite3_stmt *commit_ = nullptr;
    bool ok_ = false;
};

// The median of some numbers.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    const auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// The median over the stores of a's time over b's (stores i of both ran one after the other).
double medianRatio(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> r(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        r[i] = a[i] / b[i];
    return median(std::move(r));
}

// n records stored one durable transaction each by the console, by the plain loop and by the plain
// loop that also writes CDR_LAST, each into a new database, in turns record by record (which goes
// first rotates), so that the load of a shared machine falls on all alike. The rates are those of
// the median store; a ratio is the median over the records of the plain loop's time over the
// console's for that record (the two ran back to back, under the same load).
void BM_StoreEachDurable(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const int n = int(state.range(0));
    if (!useRoute(state, state.range(1)))
        return;
    const std::vector<CdrColumns> calls = sampleCalls(n, 7);
    // As the download stores them: each call with the reply it came in, remembered for its unit.
    std::vector<UnitReply> replies;
    replies.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const CdrColumns &c = calls[std::size_t(i)];
        replies.push_back({getMCU_XY(i % kUnits + 1),
                           QStringList{QString::number(i), QStringLiteral("9"), c[ColSimID], c[ColDialedCli],
                                       c[ColCallingRedirect], QStringLiteral("00301214031005"),
                                       QStringLiteral("56341214031005"), QStringLiteral("01371214031005"),
                                       c[ColClearCause], c[ColReleaseCause], QStringLiteral("48"), c[ColBcch],
                                       c[ColOperatorId]}
                               .join(u',')});
    }
    std::vector<double> console;
    std::vector<double> plain;
    std::vector<double> plainRemembering;
    for (auto _ : state) {
        QTemporaryDir dir;
        CallRecordDb db(dir.filePath(QStringLiteral("CDRCONSOLE.db")));
        PlainStore loop(dir.filePath(QStringLiteral("CDRPLAIN.db")), false);
        PlainStore remembering(dir.filePath(QStringLiteral("CDRPLAINLAST.db")), true);
        if (!db.isOpen() || !loop.isOpen() || !remembering.isOpen()) {
            state.SkipWithError("database not opened");
            return;
        }
        double iteration = 0;
        for (int i = 0; i < n; ++i) {
            const CdrColumns &call = calls[std::size_t(i)];
            const UnitReply &reply = replies[std::size_t(i)];
            bool ok = true;
            auto timed = [&](std::vector<double> &into, const auto &store) {
                const Clock::time_point start = Clock::now();
                ok = store() && ok;
                into.push_back(std::chrono::duration<double>(Clock::now() - start).count());
                iteration += into.back();
            };
            const std::function<void()> turns[] = {
                [&] { timed(console, [&] { return db.insertCalls({call}, {reply}).has_value(); }); },
                [&] { timed(plain, [&] { return loop.store(call, reply); }); },
                [&] { timed(plainRemembering, [&] { return remembering.store(call, reply); }); },
            };
            for (int t = 0; t < 3; ++t)
                turns[(i + t) % 3]();
            if (!ok) {
                state.SkipWithError("store failed");
                return;
            }
        }
        state.SetIterationTime(iteration);
    }
    state.counters["records/s"] = 1.0 / median(console);
    state.counters["plain/s"] = 1.0 / median(plain);
    state.counters["ratio"] = medianRatio(plain, console);
    // Over all stores, with the checkpoints and the stalls of a busy disk.
    state.counters["mean ratio"] = std::accumulate(plain.begin(), plain.end(), 0.0) /
                                   std::accumulate(console.begin(), console.end(), 0.0);
    // Against the plain loop doing the same two writes: the console's own per-store work.
    state.counters["same-writes ratio"] = medianRatio(plainRemembering, console);
}

void BM_StoreBatched(benchmark::State &state)
{
    const int batch = int(state.range(0));
    const int n = 100000;
    if (!useRoute(state, state.range(1)))
        return;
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

// A console over a database of the given calls, in a home folder of its own, with the calls page
// shown offscreen.
struct CallsPageFixture {
    QTemporaryDir home;
    std::unique_ptr<ConsoleCore> core;
    std::unique_ptr<CallRecords> records;
    std::unique_ptr<CallsReport> report;
    std::unique_ptr<CallsPage> page;

    CallsPageFixture(const QString &database, const std::vector<CdrColumns> &calls)
    {
        home::setOverride(home.path());
        CallRecordDb::forceQtSqlStores(false);
        CDRDbPath = home.filePath(QStringLiteral("Data/") + database);
        GatewayData.GatewayESN = QStringLiteral("BENCH");
        CdrMax = QStringLiteral("1000000");
        core = std::make_unique<ConsoleCore>();
        records = std::make_unique<CallRecords>(*core);
        records->database().insertCalls(calls);
        report = std::make_unique<CallsReport>(*core, *records);
        page = std::make_unique<CallsPage>(*report, core->ucCDRProg);
        page->resize(720, 480);
        page->show();
        QCoreApplication::processEvents();
    }
    ~CallsPageFixture()
    {
        page.reset();
        report.reset();
        records.reset();
        core.reset();
        CDRDbPath.clear();
        home::setOverride(QString());
    }
    CallsPageFixture(const CallsPageFixture &) = delete;
    CallsPageFixture &operator=(const CallsPageFixture &) = delete;
};

// A console with a 100,000-call database and the calls page shown offscreen.
struct PageFixture : CallsPageFixture {
    PageFixture() : CallsPageFixture(QStringLiteral("CDRBENCH.db"), sampleCalls(kPageRows, 3)) {}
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

// Assistive technology active, as with a screen reader attached: Qt keeps the accessible
// interfaces of the views and tells them of every change of their models.
class AssistiveTechnology {
public:
    AssistiveTechnology() { setActive(true); }
    ~AssistiveTechnology() { setActive(false); }
    AssistiveTechnology(const AssistiveTechnology &) = delete;
    AssistiveTechnology &operator=(const AssistiveTechnology &) = delete;
    static bool isActive() { return QAccessible::isActive(); }

private:
    static void setActive(bool on)
    {
        QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
        if (QPlatformAccessibility *a = integration ? integration->accessibility() : nullptr)
            a->setActive(on);
    }
};

// The calls page over `listed` calls, sorted by its first sort (dialled number, descending) or by
// the originate time, newest first, with the accessible table of its list asked for the cells of
// its first kWalkedRows rows. Calls stored later are of another type ("Fax"), so that the list can
// be put back to the listed calls alone; sorted by time, they are the newest.
struct AppendFixture : CallsPageFixture {
    static constexpr int kWalkedRows = 250; // 250 rows of 16 cells
    QRandomGenerator rng{5};
    int listed = 0;
    bool byTime = false;
    int stamp = 0;

    AppendFixture(int rows, bool sortByTime)
        : CallsPageFixture(QStringLiteral("CDRAPPEND.db"), listedCalls(rows)), listed(rows), byTime(sortByTime)
    {
        if (byTime) {
            // A new column sorts ascending, the same one again descending.
            report->lsvCallReport_ColumnClick(ColOriginateTime + 1);
            report->lsvCallReport_ColumnClick(ColOriginateTime + 1);
            QCoreApplication::processEvents();
        }
    }

    // The calls listed at first: all voice calls.
    static std::vector<CdrColumns> listedCalls(int rows)
    {
        std::vector<CdrColumns> calls = sampleCalls(rows, 13);
        for (CdrColumns &c : calls)
            c[ColTypeOfCall] = QStringLiteral("Voice");
        return calls;
    }

    // The list back to the listed calls, and a screen reader's walk down its first rows.
    bool restore()
    {
        if (report->BuildCDRListGroup(QStringLiteral("Type Of Call"), QStringLiteral("Voice")) != QString::number(listed))
            return false;
        QCoreApplication::processEvents();
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(page->callList());
        QAccessibleTableInterface *table = list ? list->tableInterface() : nullptr;
        if (!table)
            return false;
        for (int row = 0; row < kWalkedRows; ++row) {
            for (int c = 0; c < kCdrColumns; ++c) {
                QAccessibleInterface *cell = table->cellAt(row, c);
                if (!cell)
                    return false;
                (void)cell->text(QAccessible::Name);
            }
        }
        return true;
    }

    // n new calls in the database (not yet announced to the list).
    std::vector<qint64> storeNew(int n)
    {
        std::vector<CdrColumns> calls;
        for (int i = 0; i < n; ++i) {
            calls.push_back(sampleCall(rng));
            calls.back()[ColTypeOfCall] = QStringLiteral("Fax");
            if (byTime) {
                const int minute = stamp++;
                calls.back()[ColOriginateTime] = QStringLiteral("24-06-%1 %2:%3:00 Tu")
                                                     .arg(1 + minute / 1440 % 28, 2, 10, QLatin1Char('0'))
                                                     .arg(minute / 60 % 24, 2, 10, QLatin1Char('0'))
                                                     .arg(minute % 60, 2, 10, QLatin1Char('0'));
            }
        }
        return records->database().insertCalls(calls).value_or(std::vector<qint64>{});
    }
};

void BM_CallsListAppend(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    // The list is put back to its size after this many appended calls.
    constexpr int kDrift = 50;
    const int arrival = int(state.range(1));
    AssistiveTechnology assistive;
    if (!AssistiveTechnology::isActive()) {
        state.SkipWithError("assistive technology cannot be switched on here");
        return;
    }
    AppendFixture f(int(state.range(0)), state.range(2) == 1);
    const QString path = f.records->database().path();
    int appended = kDrift;
    // Of the time per call: the insertion itself (the model, the view and its accessible table
    // told at once), and the event-loop pass after it (the view's layout and paint).
    double inserting = 0;
    double passing = 0;
    for (auto _ : state) {
        if (appended >= kDrift) {
            if (!f.restore()) {
                state.SkipWithError("list not restored");
                return;
            }
            appended = 0;
        }
        const std::vector<qint64> ids = f.storeNew(arrival);
        if (int(ids.size()) != arrival) {
            state.SkipWithError("store failed");
            return;
        }
        // As the download announces what it stored; the view then lays the list out again.
        const Clock::time_point start = Clock::now();
        emit f.records->callsStored(path, ids);
        const Clock::time_point inserted = Clock::now();
        QCoreApplication::processEvents();
        const Clock::time_point end = Clock::now();
        inserting += std::chrono::duration<double>(inserted - start).count();
        passing += std::chrono::duration<double>(end - inserted).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / arrival);
        appended += arrival;
    }
    const double calls = double(state.iterations()) * arrival;
    state.counters["insert us"] = inserting / calls * 1e6;
    state.counters["pass us"] = passing / calls * 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    halvane::bench::preferOffscreen();
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_StoreEachDurable", BM_StoreEachDurable)
        ->ArgsProduct({{singleRecords()}, {0, 1}})
        ->ArgNames({"records", "route"})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_StoreBatched", BM_StoreBatched)
        ->ArgsProduct({{100, 1000}, {0, 1}})
        ->ArgNames({"batch", "route"})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_PageLoad", BM_PageLoad)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PageSort", BM_PageSort)->DenseRange(1, kCdrColumns)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PageFilter", BM_PageFilter)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CallsListAppend", BM_CallsListAppend)
        ->ArgsProduct({{1000, 50000}, {1, 8}, {0, 1}})
        ->ArgNames({"rows", "arrival", "by_time"})
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
