// Atomic replacement of files: a private file is the owner's alone (also over an old file that
// others could read), and a write cut short by the system fails and leaves the old file whole,
// for the private and the plain writer alike, and for a file written piece by piece. Only a
// regular file is replaced: a folder, a FIFO or a socket under the name stays as it is.

#include "model/privatefile.h"
#include "support/filesizelimit.h"
#include "support/specialfiles.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The three ways of writing a file: the private writer, the plain one, and an atomic file opened
// to be written piece by piece.
bool writeBy(int writer, const QString &path, const QByteArray &bytes, QString *error)
{
    if (writer == 0)
        return writePrivateFile(path, bytes, error);
    if (writer == 1)
        return writeFileAtomically(path, bytes, error);
    std::unique_ptr<QSaveFile> file = openAtomicFile(path, error);
    return file && file->write(bytes) == bytes.size() && file->commit();
}

} // namespace

class TestPrivateFile : public QObject {
    Q_OBJECT

private slots:
    void privateFileIsTheOwners()
    {
        TempHome home;
        QVERIFY(home.write(QStringLiteral("log.rtf"), "old"));
        const QString path = home.filePath(QStringLiteral("log.rtf"));
        QVERIFY(QFile::setPermissions(path, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));

        QString error;
        QVERIFY(writePrivateFile(path, "new", &error));
        QCOMPARE(home.read(QStringLiteral("log.rtf")), QByteArray("new"));
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), kOwnerOnly);
    }

    void shortWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<int>("limit"); // bytes the disk takes of the 5000
        for (const int limit : {1500, 0}) {
            const char *room = limit ? "part fits" : "nothing fits";
            QTest::addRow("private, %s", room) << 0 << limit;
            QTest::addRow("plain, %s", room) << 1 << limit;
            QTest::addRow("private, piece by piece, %s", room) << 2 << limit;
        }
    }

    // The disk takes only part of the new content, or none of it: the write fails with the
    // system's reason (never Qt's "Unknown error" of a short write), the old file stays as it was
    // and no temporary file is left beside it.
    void shortWriteKeepsTheOldFile()
    {
        QFETCH(int, writer);
        QFETCH(int, limit);
        TempHome home;
        QVERIFY(home.write(QStringLiteral("out/file"), "old content"));
        const QString path = home.filePath(QStringLiteral("out/file"));
        const QByteArray bytes(5000, 'x');

        bool ok = true;
        QString error;
        {
            FileSizeLimit full{rlim_t(limit)};
            if (writer == 0) {
                ok = writePrivateFile(path, bytes, &error);
            } else if (writer == 1) {
                ok = writeFileAtomically(path, bytes, &error);
            } else {
                std::unique_ptr<QSaveFile> file = openPrivateFile(path, &error);
                QVERIFY(file);
                for (int i = 0; i < 5 && ok; ++i)
                    ok = writeWhole(*file, bytes.mid(i * 1000, 1000));
                if (ok) {
                    ok = file->commit();
                } else {
                    error = file->errorString();
                    file->cancelWriting();
                }
            }
        }
        QVERIFY(!ok);
        QCOMPARE(error, FileSizeLimit::reason());
        QCOMPARE(home.read(QStringLiteral("out/file")), QByteArray("old content"));
        QCOMPARE(QDir(home.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("file")});
    }

    void onlyRegularFilesAreReplaced_data()
    {
        QTest::addColumn<SpecialFile>("kind");
        QTest::newRow("folder") << SpecialFile::Folder;
        QTest::newRow("FIFO") << SpecialFile::Fifo;
        QTest::newRow("socket") << SpecialFile::Socket;
        QTest::newRow("link to a FIFO") << SpecialFile::LinkToFifo;
    }

    // A name held by anything but a regular file is refused by every writer, says why, and is
    // left exactly as it was, with nothing written beside it.
    void onlyRegularFilesAreReplaced()
    {
        QFETCH(SpecialFile, kind);
        TempHome home;
        const QString path = home.filePath(QStringLiteral("target"));
        QVERIFY(makeSpecialFile(kind, path));
        const FileType type = fileTypeOf(path);
        const auto entries = [&home] {
            return QDir(home.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList before = entries();

        for (int writer = 0; writer < 3; ++writer) {
            QString error;
            QVERIFY2(!writeBy(writer, path, "new", &error), qPrintable(QString::number(writer)));
            QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
            QCOMPARE(fileTypeOf(path), type);
        }
        QVERIFY(!isReplaceable(path));
        QCOMPARE(entries(), before);
        if (kind == SpecialFile::LinkToFifo)
            QCOMPARE(fileTypeOf(linkTargetOf(path)), FileType::Fifo);
    }

    void unwritableFolderFails()
    {
        TempHome home;
        QString error;
        QVERIFY(!writePrivateFile(home.filePath(QStringLiteral("nowhere/file")), "x", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!openPrivateFile(home.filePath(QStringLiteral("nowhere/file"))));
        QVERIFY(!writeFileAtomically(home.filePath(QStringLiteral("nowhere/file")), "x", &error));
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("nowhere/file"))));
    }
};

QTEST_GUILESS_MAIN(TestPrivateFile)
#include "tst_privatefile.moc"
