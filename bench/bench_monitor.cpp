// Speed of the gateway monitor under a burst: "I_ALR" event lines and "A_STS" port-status replies,
// received by the link, framed, parsed and interpreted into the monitor's model while the monitor
// window is shown (offscreen). Two shapes: 10,000 lines in chunks as a port or socket delivers
// them (each chunk one pass of the event loop: the chunk's lines, then the window's repaint), and
// 20,000 lines waiting in full at once (parsed a slice per pass).
//
// Reported: lines per second over the whole burst ("lines/s"), the longest single pass of the
// event loop ("max_stall_ms") and the passes a burst took. Goals: at least 50,000 lines/s and no
// pass over 16 ms. A gateway sends a few hundred lines a second in normal traffic and thousands
// after a reconnect.
//
// Chunk sizes: 1024 bytes (the serial link's input buffer) and 16 KiB (a large socket read).

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "monitor/monitorform.h"
#include "monitor/ui/frmsimstatus.h"

#include "bench/benchsupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

// A recorded mix: call progress, registration, signal, counters and B-channel causes on all 32
// ports, with a port-status reply every `statusEvery` lines (every eighth: about 20 bytes a line;
// every second: about 31).
QByteArray burst(int lines, int statusEvery = 8)
{
    // "P" stands for the port key (card digit, module digit), "V" for a value.
    static const char *const events[] = {
        "I_ALRP1,25,V",      "I_ALRP1,3",      "I_ALRP1,4,000V:12", "I_ALRP1,104,000V:13",
        "I_ALRP2,2,09123V",  "I_ALRP1,23",     "I_ALRP0,22",        "I_ALRP1,15,V,0,12",
        "I_ALR000,101,V,16", "I_ALRP1,6,V",    "I_ALRP3,16",        "I_ALR000,140,V",
        "I_ALRP1,40",        "I_ALRP1,5",      "I_ALRP1,18,000V:00",
    };
    constexpr int kEvents = int(sizeof(events) / sizeof(events[0]));
    QByteArray out;
    for (int i = 0; i < lines; ++i) {
        const QString port = QString::number(i % 8 + 1) + QString::number((i / 8) % 4 + 1);
        const QString value = QString::number(i % 30 + 1);
        QString line;
        if (i % statusEvery == statusEvery - 1)
            line = QStringLiteral("A_STSP,23,0,,40,000V:07,0,,0,,1,V,42501,F,62")
                       .replace(u'F', i % 3 == 0 ? QStringLiteral("8") : QStringLiteral("0"));
        else
            line = QString::fromLatin1(events[i % kEvents]);
        line.replace(u'P', port).replace(u'V', value);
        out += line.toLatin1();
        out += '\r';
    }
    return out;
}

// A console in a temporary home with the monitor and its window (made after the receiving flag is
// set, when asked for); the queues and the gateway data are reset before and after.
struct MonitorScene {
    struct CleanState {
        QTemporaryDir home;
        CleanState()
        {
            halvane::home::setOverride(home.path());
            halvane::resetQueueState();
            halvane::ResetGatewayData();
        }
        ~CleanState()
        {
            halvane::resetQueueState();
            halvane::ResetGatewayData();
            halvane::home::setOverride(QString());
        }
    } state;
    halvane::ConsoleCore core;
    halvane::MonitorForm form{core};
    std::unique_ptr<halvane::FrmSimStatus> window;

    explicit MonitorScene(bool receiving)
    {
        core.setMonitor(&form);
        if (receiving)
            core.vars.g_Receiving = halvane::kTrue;
        window = std::make_unique<halvane::FrmSimStatus>(form);
        form.show();
    }
    ~MonitorScene() { core.setMonitor(nullptr); }
};

// Times passes of the event loop: the longest, their sum and their number.
struct PassClock {
    double worstMs = 0;
    double totalMs = 0;
    qint64 passes = 0;

    template <typename Run>
    void time(Run &&run)
    {
        QElapsedTimer pass;
        pass.start();
        run();
        const double ms = double(pass.nsecsElapsed()) / 1e6;
        worstMs = std::max(worstMs, ms);
        totalMs += ms;
        ++passes;
    }
};

// A burst received in chunks of `chunk` bytes, each one receive event; every pass that parses what
// waits is timed until nothing waits any more, then the window's refresh as one more pass.
void runBurst(benchmark::State &state, const QByteArray &bytes, int lines, qsizetype chunk)
{
    MonitorScene scene(true);
    halvane::CSpooling &link = scene.core.objSpool;
    QApplication::processEvents();

    PassClock clock;
    for (auto _ : state) {
        for (qsizetype at = 0; at < bytes.size(); at += chunk) {
            // A receive event and the window's repaint may fall in one pass; a next slice the
            // receive asked for runs in a later one.
            clock.time([&] {
                link.receiveChunk(bytes.mid(at, chunk));
                if (!link.hasWaitingInput())
                    QApplication::processEvents();
            });
        }
        while (link.hasWaitingInput())
            clock.time([] { QApplication::processEvents(); });
        clock.time([&] {
            scene.window->refreshNow();
            QApplication::processEvents();
        });
    }
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["bytes"] = double(bytes.size());
    state.counters["lines/s"] = double(state.iterations()) * lines / (clock.totalMs / 1000.0);
    state.counters["max_stall_ms"] = clock.worstMs;
    state.counters["passes"] = double(clock.passes) / double(state.iterations());
}

void BM_MonitorBurst(benchmark::State &state)
{
    constexpr int kLines = 10000;
    runBurst(state, burst(kLines), kLines, qsizetype(state.range(0)));
}
BENCHMARK(BM_MonitorBurst)->Arg(1024)->Arg(16 * 1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// A burst that is already waiting in full when the link reads it: 20,000 lines, every second one a
// port status (about 615 KB), in one receive event, as after a reconnect or a stall of the event
// loop. The link parses a slice of it per pass and lets the event loop run between slices.
void BM_MonitorBurstAtOnce(benchmark::State &state)
{
    constexpr int kLines = 20000;
    const QByteArray bytes = burst(kLines, 2);
    runBurst(state, bytes, kLines, bytes.size());
}
BENCHMARK(BM_MonitorBurstAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

// One refresh of the window in which every cell, row and label changed: the longest repaint a
// burst can cause.
void BM_MonitorFullRepaint(benchmark::State &state)
{
    MonitorScene scene(false);
    halvane::MonitorForm &form = scene.form;
    halvane::FrmSimStatus &window = *scene.window;
    window.cmdOpenWindow_Click();
    QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int n = 1; n <= 32; ++n) {
            const QString key = QString::number((n - 1) / 4 + 1) + QString::number((n - 1) % 4 + 1);
            form.UpdateSimStatus(QStringLiteral("ALR"),
                                 {key.left(1), key.right(1), QStringLiteral("1"), QStringLiteral("104"),
                                  QStringLiteral("00%1:00").arg(round % 1000, 3, 10, QLatin1Char('0')),
                                  QString(), QString()});
        }
        for (int c = 1; c <= 30; ++c)
            form.UpdateSimStatus(QStringLiteral("ALR"), {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                                         QStringLiteral("101"), QString::number(c),
                                                         QString::number(round), QString()});
        window.refreshNow();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MonitorFullRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    halvane::bench::preferOffscreen();
    QApplication app(argc, argv);
    return halvane::bench::runBenchmarks(argc, argv);
}
