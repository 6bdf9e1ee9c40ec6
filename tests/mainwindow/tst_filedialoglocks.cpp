// A file dialog on the folder of the open call-record database leaves SQLite's locks on it alone.
// POSIX locks belong to the process, not to a descriptor: a dialog that opened a listed file to
// name its type and closed it again would drop every lock the console holds on that file. The
// locks are looked at from another process (this program started again as a peer), and a second
// SQLite connection, in another process, opens and closes the database while the console's is
// open: a record stored afterwards must then still be in the file.
#include "mainwindow/ui/qtprompt.h"
#include "records/callrecorddb.h"
#include "support/modalwatch.h"
#include "support/shots.h"
#include "support/temphome.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace halvane;
using namespace halvane::test;

namespace {

// ---- the peer: this program started with "--peer" ----------------------------------------------

// "--peer locks <file>...": per file, the pid of another process holding a lock anywhere on it,
// or 0, one a line.
int peerLocks(int argc, char **argv)
{
    for (int i = 3; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 0; // to the end and beyond: SQLite locks bytes past the end of the file
        const bool asked = fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0;
        std::printf("%ld\n", asked && lock.l_type != F_UNLCK ? long(lock.l_pid) : 0L);
        if (fd >= 0)
            ::close(fd);
    }
    return 0;
}

// "--peer count <db>": a connection of its own opens the database, prints the number of calls
// and closes again, as a second program reading the file would.
int peerCount(const char *path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 2;
    sqlite3_stmt *st = nullptr;
    int result = 3;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM CDR", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW) {
        std::printf("%d\n", sqlite3_column_int(st, 0));
        result = 0;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

int peerMain(int argc, char **argv)
{
    if (argc >= 4 && std::strcmp(argv[2], "locks") == 0)
        return peerLocks(argc, argv);
    if (argc == 4 && std::strcmp(argv[2], "count") == 0)
        return peerCount(argv[3]);
    return 1;
}

// ---- the test's side ---------------------------------------------------------------------------

// What the peer printed, one number a line; empty when it failed.
QList<qint64> askPeer(const QStringList &args)
{
    QProcess peer;
    peer.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--peer")} + args);
    if (!peer.waitForFinished(60000) || peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0)
        return {};
    QList<qint64> numbers;
    for (const QByteArray &line : peer.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            numbers << line.toLongLong();
    }
    return numbers;
}

// The pid holding a lock on each of files, as another process sees it (0: none).
QList<qint64> lockHolders(const QStringList &files)
{
    return askPeer(QStringList{QStringLiteral("locks")} + files);
}

// The number of calls another process's connection reads from the file (-1: it failed).
qint64 callsInFile(const QString &path)
{
    const QList<qint64> n = askPeer({QStringLiteral("count"), path});
    return n.size() == 1 ? n.first() : -1;
}

CdrColumns call(int n)
{
    CdrColumns c;
    c[ColPort] = QString::number(n);
    c[ColDialedCli] = QStringLiteral("0800") + QString::number(n);
    return c;
}

} // namespace

Q_DECLARE_METATYPE(QFileDialog::ViewMode)

class TestFileDialogLocks : public QObject {
    Q_OBJECT
private slots:
    void dialogOnTheDatabaseFolder_data();
    void dialogOnTheDatabaseFolder();
};

void TestFileDialogLocks::dialogOnTheDatabaseFolder_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QFileDialog::ViewMode>("view");
    QTest::newRow("open, list") << false << QFileDialog::List;
    QTest::newRow("open, detail") << false << QFileDialog::Detail;
    QTest::newRow("save, detail") << true << QFileDialog::Detail;
}

void TestFileDialogLocks::dialogOnTheDatabaseFolder()
{
    QFETCH(bool, save);
    QFETCH(QFileDialog::ViewMode, view);
    TempHome home;
    QVERIFY(home.isValid());
    const QString path = home.filePath(QStringLiteral("Data/CDR3071.db"));
    CallRecordDb db(path);
    QVERIFY(db.isOpen());
    QVERIFY(db.insertCall(call(1)));
    // SQLite in WAL mode holds a read lock on the database and on its "-shm" while it is open.
    const QStringList locked{path, path + QStringLiteral("-shm")};
    const qint64 self = QCoreApplication::applicationPid();
    QCOMPARE(lockHolders(locked), (QList<qint64>{self, self}));

    // The dialog has listed the folder and named the type of every file in it.
    const QStringList names{QStringLiteral("CDR3071.db"), QStringLiteral("CDR3071.db-wal"),
                            QStringLiteral("CDR3071.db-shm")};
    bool listed = false;
    QList<qint64> whileShown;
    onModal(
        [&](QWidget *w) {
            auto *d = qobject_cast<QFileDialog *>(w);
            if (!d)
                return false;
            d->setViewMode(view);
            auto *model = d->findChild<QFileSystemModel *>();
            listed = model && QTest::qWaitFor([&] {
                const QModelIndex root = model->index(model->rootPath());
                QStringList typed;
                for (int row = 0; row < model->rowCount(root); ++row) {
                    const QModelIndex file = model->index(row, 0, root);
                    if (!model->type(file).isEmpty())
                        typed << model->fileName(file);
                }
                return std::all_of(names.begin(), names.end(), [&](const QString &n) { return typed.contains(n); });
            }, 60000);
            whileShown = lockHolders(locked);
            keepShot(*d, QStringLiteral("filedialog-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())
                                                                    .replace(QStringLiteral(", "), QStringLiteral("-"))));
            d->reject();
            return true;
        },
        6000);
    QtPrompt prompt;
    const Prompt::FileDialog d{QStringLiteral("Export the call records"), home.filePath(QStringLiteral("Data")),
                               QString(), QStringLiteral("All files (*)"), QString()};
    QVERIFY(!(save ? prompt.saveFile(d) : prompt.openFile(d)));
    QVERIFY(listed);
    QCOMPARE(whileShown, (QList<qint64>{self, self}));
    QCOMPARE(lockHolders(locked), (QList<qint64>{self, self}));

    // A second connection comes and goes; the console's records still reach the file.
    QCOMPARE(callsInFile(path), 1);
    QVERIFY(db.insertCall(call(2)));
    QCOMPARE(callsInFile(path), 2);
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--peer") == 0)
        return peerMain(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestFileDialogLocks test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filedialoglocks.moc"
