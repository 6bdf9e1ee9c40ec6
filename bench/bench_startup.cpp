// Start-up against a bare Qt Widgets window (bench/startup/bare_window.cpp, a window of the main
// window's size), measured in one run with alternating starts (bare, console, bare, console...)
// and reported as medians and as ratios to the bare window. Two instruments:
//
//  - outside (the goals): an X client of the benchmark's own (bench/startup/mapwatch.*) starts the
//    program and times from just before its exec to the display reporting its first top-level
//    window mapped ("first window": the splash) and its first ordinary window mapped ("main
//    window"), as another client of the display sees them; a second later it reads the program's
//    memory from /proc: resident (the goal), proportional (shared pages divided among the
//    processes mapping them, so it moves with whatever else runs) and written (private dirty
//    pages) - and ends it.
//  - probe: the program is started through QProcess with HALVANE_STARTUP_PROBE set and times from
//    QProcess::start to the benchmark reading the probe's "splash" and "main" lines (written when
//    Qt delivers each window's first expose event, about a millisecond after the map), with the
//    probe's own resident figure.
//
// The benchmark keeps its own connection to the display open throughout (see mapwatch.h), so
// neither instrument's starts wait for the display to reset itself between programs.
//
//     xvfb-run -a -s '-screen 0 1366x768x24' build/bench/bench_startup [runs] [--outside|--probe]
//
// Default: 15 runs of each program with each instrument, after one warm-up start of each (the
// console writes its settings files on its first start). The console runs in a private home folder
// made for the benchmark. The display must have no window manager (see mapwatch.h). Other work on
// the machine moves the figures: compare runs made one after another, and repeat a disturbed one.
#include "bench/startup/mapwatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

using halvane::bench::MapTimes;
using halvane::bench::MapWatch;

namespace {

struct ProbeRun {
    double splashMs = 0;
    double mainMs = 0;
    double rssKb = 0;
};

std::optional<ProbeRun> probeOnce(const QString &program, const QProcessEnvironment &env)
{
    QProcess p;
    QProcessEnvironment probeEnv = env;
    probeEnv.insert(QStringLiteral("HALVANE_STARTUP_PROBE"), QStringLiteral("1"));
    p.setProcessEnvironment(probeEnv);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
    if (!p.waitForStarted(10000))
        return std::nullopt;
    ProbeRun r;
    bool done = false;
    QByteArray pending;
    while (!done && p.state() != QProcess::NotRunning) {
        if (!p.waitForReadyRead(20000))
            break;
        const double at = clock.nsecsElapsed() / 1e6;
        pending += p.readAllStandardOutput();
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(nl).trimmed();
            pending.remove(0, nl + 1);
            if (line == "splash")
                r.splashMs = at;
            else if (line == "main")
                r.mainMs = at;
            else if (line.startsWith("rss ")) {
                r.rssKb = line.mid(4).toDouble();
                done = true;
            }
        }
    }
    p.waitForFinished(10000);
    if (!done || r.mainMs <= 0)
        return std::nullopt;
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// One figure of each program over the runs.
struct Series {
    std::vector<double> bare, console;
    void add(double b, double c)
    {
        bare.push_back(b);
        console.push_back(c);
    }
};

void printRow(const char *what, const Series &s, const char *unit, double scale, const char *goal)
{
    const double b = median(s.bare) * scale, c = median(s.console) * scale;
    std::printf("  %-26s bare %8.1f %s   console %8.1f %s   %.2fx%s\n", what, b, unit, c, unit, b > 0 ? c / b : 0.0,
                goal);
}

std::vector<std::string> environmentFor(const QProcessEnvironment &env)
{
    std::vector<std::string> out;
    for (const QString &key : env.keys())
        out.push_back((key + QLatin1Char('=') + env.value(key)).toStdString());
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 15;
    bool outside = true, probe = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--outside") == 0)
            probe = false;
        else if (std::strcmp(argv[i], "--probe") == 0)
            outside = false;
        else
            runs = std::max(1, QByteArray(argv[i]).toInt());
    }
    const QString dir = QCoreApplication::applicationDirPath();
    const QString bare = QDir(dir).filePath(QStringLiteral("startup_bare"));
    const QString console = QDir(dir).filePath(QStringLiteral("../halvane"));
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No X display: run it as  xvfb-run -a %s\n", argv[0]);
        return 1;
    }
    // Open for the whole run, for both instruments: the display never resets between two starts.
    MapWatch watch;
    if (!watch.connected()) {
        std::fprintf(stderr, "Cannot open the display %s\n", qgetenv("DISPLAY").constData());
        return 1;
    }
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HALVANE_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("HALVANE_STARTUP_PROBE"));
    const std::vector<std::string> spawnEnv = environmentFor(env);
    const std::string bareExe = bare.toStdString(), consoleExe = console.toStdString();

    // One warm-up start of each.
    if (!probeOnce(bare, env) || !probeOnce(console, env)) {
        std::fprintf(stderr, "A program did not report its start (%s, %s)\n", qPrintable(bare), qPrintable(console));
        return 1;
    }
    Series firstMap, mainMap, rss, pss, dirty;
    Series probeSplash, probeMain, probeRss;
    for (int i = 0; i < runs; ++i) {
        if (outside) {
            const std::optional<MapTimes> b = watch.run(bareExe, spawnEnv);
            const std::optional<MapTimes> c = watch.run(consoleExe, spawnEnv);
            if (!b || !c) {
                std::fprintf(stderr, "run %d: a program mapped no window\n", i + 1);
                return 1;
            }
            firstMap.add(b->firstMapMs, c->firstMapMs);
            mainMap.add(b->mainMapMs, c->mainMapMs);
            rss.add(double(b->idle.rssKb), double(c->idle.rssKb));
            pss.add(double(b->idle.pssKb), double(c->idle.pssKb));
            dirty.add(double(b->idle.dirtyKb), double(c->idle.dirtyKb));
        }
        if (probe) {
            const auto b = probeOnce(bare, env);
            const auto c = probeOnce(console, env);
            if (!b || !c || c->splashMs <= 0) {
                std::fprintf(stderr, "run %d: a program did not report its start\n", i + 1);
                return 1;
            }
            probeSplash.add(b->mainMs, c->splashMs);
            probeMain.add(b->mainMs, c->mainMs);
            probeRss.add(b->rssKb, c->rssKb);
        }
    }
    std::printf("runs of each: %d (medians; ratio = console / bare window)\n", runs);
    if (outside) {
        std::printf("outside: exec to the window mapped, as another X client sees it\n");
        printRow("first window (splash)", firstMap, "ms", 1, "  (goal <= 1.30x)");
        printRow("main window", mainMap, "ms", 1, "  (goal <= 1.80x)");
        printRow("idle memory, resident", rss, "MB", 1 / 1024.0, "  (goal <= 1.50x)");
        printRow("idle memory, proportional", pss, "MB", 1 / 1024.0, "");
        printRow("idle memory, written", dirty, "MB", 1 / 1024.0, "");
    }
    if (probe) {
        std::printf("probe: QProcess::start to the probe's line read (first expose delivered in the program)\n");
        printRow("splash", probeSplash, "ms", 1, "");
        printRow("main window", probeMain, "ms", 1, "");
        printRow("idle memory, resident", probeRss, "MB", 1 / 1024.0, "");
    }
    return 0;
}
