// Start-up against a bare Qt Widgets window, measured in one run: the two programs are started in
// turn (bare, halvane, bare, ...) and for each the time from the start of the process to its first
// window being exposed ("splash"), to the main window being exposed ("main"), and its resident
// memory after a second of idling are read from the start-up probe's lines. Prints the medians and
// the ratios to the bare window.
//
//     xvfb-run -a build/bench/bench_startup [runs]        (default 15 runs of each)
//
// It needs a display (or QT_QPA_PLATFORM naming a platform); the console runs in a private home
// folder made for the benchmark, after one warm-up run of each program.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Run {
    double splashMs = 0;
    double mainMs = 0;
    double rssKb = 0;
};

std::optional<Run> runOnce(const QString &program, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
    if (!p.waitForStarted(10000))
        return std::nullopt;
    Run r;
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString bare = QDir(dir).filePath(QStringLiteral("startup_bare"));
    const QString console = QDir(dir).filePath(QStringLiteral("../halvane"));
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "No display: run it as  xvfb-run -a %s\n", argv[0]);
        return 1;
    }
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HALVANE_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("HALVANE_HOME"), home.path());

    std::vector<double> bareMap, bareRss, splash, mainMs, rss;
    // One warm-up run of each (the console writes its settings files on its first start).
    if (!runOnce(bare, env) || !runOnce(console, env)) {
        std::fprintf(stderr, "A program did not report its start (%s, %s)\n", qPrintable(bare), qPrintable(console));
        return 1;
    }
    for (int i = 0; i < runs; ++i) {
        const auto b = runOnce(bare, env);
        const auto c = runOnce(console, env);
        if (!b || !c) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        bareMap.push_back(b->mainMs);
        bareRss.push_back(b->rssKb);
        splash.push_back(c->splashMs);
        mainMs.push_back(c->mainMs);
        rss.push_back(c->rssKb);
    }
    const double bm = median(bareMap), mm = median(mainMs);
    const auto missing = std::count(splash.begin(), splash.end(), 0.0);
    std::erase(splash, 0.0);
    const double sm = median(splash);
    const double br = median(bareRss), cr = median(rss);
    std::printf("runs of each: %d (medians)\n", runs);
    std::printf("bare window exposed      %8.1f ms\n", bm);
    if (missing)
        std::printf("splash never exposed in  %8d of %d runs\n", int(missing), runs);
    if (!splash.empty())
        std::printf("splash exposed           %8.1f ms   %.2fx the bare window (goal <= 1.30x)\n", sm, sm / bm);
    std::printf("main window exposed      %8.1f ms   %.2fx the bare window (goal <= 1.80x)\n", mm, mm / bm);
    std::printf("bare window idle memory  %8.1f MB\n", br / 1024);
    std::printf("console idle memory      %8.1f MB   %.2fx the bare window (goal <= 1.50x)\n", cr / 1024, cr / br);
    return 0;
}
