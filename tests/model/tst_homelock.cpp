// One console per home folder: the first console holds the folder's lock file, a second one on the
// same folder finds it in use, shows one box naming the folder and changes nothing there; a lock
// left by a killed console is taken over; consoles on two folders each hold their own; a folder
// that cannot take the lock file does not stop the console.
#include "model/homelock.h"
#include "support/folderlisting.h"
#include "support/scriptedprompt.h"
#include "support/temphome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace halvane;
using namespace halvane::test;

namespace {

// The process id the lock file names (its first line); 0 when there is none.
qint64 lockHolder(const QString &folder)
{
    QFile f(folder + QLatin1Char('/') + HomeLock::fileName());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readLine().trimmed().toLongLong();
}

// Kills and reaps a child the test forked, when the test ends before it did.
struct ChildGuard {
    pid_t pid = 0;
    ~ChildGuard()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace

class TestHomeLock : public QObject {
    Q_OBJECT

private slots:
    // The first holds the folder; a second on the same folder sees it in use, shows one box
    // naming the folder and leaves every file there (and the folder itself) as it was. Once the
    // first has ended, the folder is free again.
    void secondConsoleOnOneFolder()
    {
        TempHome home;
        QVERIFY(home.write(QStringLiteral("Setting.xml"), "<Settings/>"));
        QVERIFY(home.write(QStringLiteral("Data/CDRGW.db"), "db"));
        ScriptedPrompt prompt;
        auto first = std::make_unique<HomeLock>(home.path());
        QVERIFY(claimHomeFolder(*first, prompt));
        QCOMPARE(first->state(), HomeLock::State::Held);
        QCOMPARE(first->lockFilePath(), home.filePath(QStringLiteral("halvane.lock")));
        QCOMPARE(lockHolder(home.path()), qint64(::getpid()));
        QCOMPARE(prompt.count(), 0);

        // However old the lock, a console that runs holds it (consoles run for weeks).
        QFile lockFile(first->lockFilePath());
        QVERIFY(lockFile.open(QIODevice::ReadOnly));
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime));
        lockFile.close();

        const QStringList before = folderListing(home.path());
        HomeLock second(home.path());
        prompt.answer(Prompt::Ok);
        QVERIFY(!claimHomeFolder(second, prompt));
        QCOMPARE(second.state(), HomeLock::State::InUse);
        QCOMPARE(prompt.count(), 1);
        QCOMPARE(prompt.at(0).text, QStringLiteral("Another console is already using the home folder:\r\n") + home.path()
                                        + QStringLiteral("\r\n\r\nOnly one console can use a home folder at a time. This "
                                                         "console closes now; the one already running goes on."));
        QCOMPARE(prompt.at(0).title, QStringLiteral("Home folder"));
        QCOMPARE(prompt.at(0).icon, Prompt::Icon::Warning);
        QCOMPARE(folderListing(home.path()), before);

        first.reset();
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("halvane.lock"))));
        QCOMPARE(second.take(), HomeLock::State::Held);
        QVERIFY(prompt.allAnswered());
    }

    // A console killed while it held the folder leaves its lock file behind; the next console
    // takes it over, while a console that is alive (here stopped) keeps it.
    void lockOfKilledConsoleIsTakenOver()
    {
        TempHome home;
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(ready[0]);
            static HomeLock held(home.path()); // never released: the process is killed
            const char state = held.take() == HomeLock::State::Held ? 'H' : 'x';
            [[maybe_unused]] const ssize_t n = ::write(ready[1], &state, 1);
            for (;;)
                ::pause();
        }
        ChildGuard guard{child};
        ::close(ready[1]);
        char state = 0;
        const ssize_t n = ::read(ready[0], &state, 1);
        ::close(ready[0]);
        QCOMPARE(n, ssize_t(1));
        QCOMPARE(state, 'H');
        QCOMPARE(lockHolder(home.path()), qint64(child));

        HomeLock next(home.path());
        QCOMPARE(::kill(child, SIGSTOP), 0);
        QCOMPARE(next.take(), HomeLock::State::InUse);

        QCOMPARE(::kill(child, SIGKILL), 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        guard.pid = 0;
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(lockHolder(home.path()), qint64(child)); // left behind
        QCOMPARE(next.take(), HomeLock::State::Held);
        QCOMPARE(lockHolder(home.path()), qint64(::getpid()));
    }

    // Consoles on two home folders run side by side, each holding its own.
    void twoFoldersSideBySide()
    {
        QTemporaryDir a;
        QTemporaryDir b;
        HomeLock first(a.path());
        HomeLock second(b.path());
        QCOMPARE(first.take(), HomeLock::State::Held);
        QCOMPARE(second.take(), HomeLock::State::Held);
        QCOMPARE(lockHolder(a.path()), qint64(::getpid()));
        QCOMPARE(lockHolder(b.path()), qint64(::getpid()));
    }

    // A home folder that cannot take a file (here a file stands where the folder should be) gets
    // no lock: the console starts without one and without a box, as before (the home folder
    // warning tells the operator later).
    void folderWithoutLockStarts()
    {
        TempHome home;
        QVERIFY(home.write(QStringLiteral("home"), "a file"));
        const QString folder = home.filePath(QStringLiteral("home"));
        ScriptedPrompt prompt;
        HomeLock lock(folder);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^home folder not locked")));
        QVERIFY(claimHomeFolder(lock, prompt));
        QCOMPARE(lock.state(), HomeLock::State::NotTaken);
        QCOMPARE(prompt.count(), 0);
        QCOMPARE(home.read(QStringLiteral("home")), QByteArray("a file"));
    }
};

QTEST_GUILESS_MAIN(TestHomeLock)
#include "tst_homelock.moc"
