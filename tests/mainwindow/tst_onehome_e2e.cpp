// One console per home folder, with the program itself: a second start on the home folder of a
// running console ends with its box (answered at once in a probed start) and an exit code of 1,
// having changed nothing in the folder; a console on another home folder starts meanwhile; once
// the running console is killed, the next start takes its lock over and opens the main window.
#include "model/homelock.h"
#include "support/folderlisting.h"
#include "support/temphome.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace halvane;
using namespace halvane::test;

namespace {

// A start of the program takes a second or two; a loaded machine may take many more. (A QTRY
// that fails waits twice as long again, within the test's five minutes.)
constexpr int kStartMs = 60000;

QString program()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../halvane");
}

// The program's environment: offscreen, on home; a probed start opens its main window, says so
// on its output and ends by itself a second later.
QProcessEnvironment environmentFor(const QString &home, bool probed)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HALVANE_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (probed)
        env.insert(QStringLiteral("HALVANE_STARTUP_PROBE"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("HALVANE_STARTUP_PROBE"));
    return env;
}

qint64 lockHolder(const QString &folder)
{
    QFile f(folder + QLatin1Char('/') + HomeLock::fileName());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readLine().trimmed().toLongLong();
}

// A probed start on home, run to its end.
struct ProbedRun {
    int exitCode = -1;
    bool ended = false;
    QByteArray out;
    QByteArray err;
};

ProbedRun runProbed(const QString &home)
{
    QProcess p;
    p.setProcessEnvironment(environmentFor(home, true));
    p.start(program(), {});
    ProbedRun r;
    r.ended = p.waitForFinished(kStartMs) && p.exitStatus() == QProcess::NormalExit;
    if (!r.ended)
        p.kill();
    p.waitForFinished();
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

class TestOneHome : public QObject {
    Q_OBJECT

private slots:
    void oneConsolePerHomeFolder()
    {
        QVERIFY(QFile::exists(program()));
        TempHome home;
        QTemporaryDir otherHome;

        // The first console: started, holding its home folder, its settings written.
        QProcess first;
        first.setProcessEnvironment(environmentFor(home.path(), false));
        first.start(program(), {});
        QVERIFY(first.waitForStarted());
        const qint64 firstPid = first.processId();
        QTRY_VERIFY_WITH_TIMEOUT(home.exists(QStringLiteral("Setting.xml")), kStartMs);
        QCOMPARE(lockHolder(home.path()), firstPid); // taken before any file there
        // Stopped, it stays alive and holds the folder, and writes nothing while the second tries.
        QCOMPARE(::kill(pid_t(firstPid), SIGSTOP), 0);
        const QStringList before = folderListing(home.path());

        const ProbedRun second = runProbed(home.path());
        QVERIFY(second.ended);
        QCOMPARE(second.exitCode, 1);
        QVERIFY2(second.err.contains(("Another console is already using the home folder:\n" + home.path() + "\n").toUtf8()),
                 second.err.constData());
        QVERIFY2(!second.out.contains("splash"), second.out.constData()); // ended before its splash
        QCOMPARE(folderListing(home.path()), before);

        // A console on another home folder starts meanwhile.
        const ProbedRun beside = runProbed(otherHome.path());
        QVERIFY(beside.ended);
        QCOMPARE(beside.exitCode, 0);
        QVERIFY2(beside.out.contains("main\n"), beside.out.constData());

        // Killed, the first leaves its lock behind; the next start takes it over and runs.
        QCOMPARE(::kill(pid_t(firstPid), SIGKILL), 0);
        QVERIFY(first.waitForFinished(kStartMs));
        QCOMPARE(lockHolder(home.path()), firstPid);
        const ProbedRun next = runProbed(home.path());
        QVERIFY(next.ended);
        QCOMPARE(next.exitCode, 0);
        QVERIFY2(next.out.contains("main\n"), next.out.constData());
        // It released the folder as it ended.
        QVERIFY(!QFile::exists(home.filePath(HomeLock::fileName())));
    }
};

QTEST_GUILESS_MAIN(TestOneHome)
#include "tst_onehome_e2e.moc"
