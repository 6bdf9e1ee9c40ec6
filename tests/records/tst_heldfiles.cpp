// A save or export never replaces a file the console holds: the call-record database it has open
// (and SQLite's "-wal" and "-shm" beside it) and the settings files of its home folder are
// refused with the box of every refused name, and by the writers that ask nothing; the file stays
// as it was.
#include "model/chosenfile.h"
#include "model/heldfiles.h"
#include "model/privatefile.h"
#include "records/callrecorddb.h"
#include "support/scriptedprompt.h"
#include "support/temphome.h"

#include <QFile>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

class TestHeldFiles : public QObject {
    Q_OBJECT
private slots:
    void chosenFile_data();
    void chosenFile();
    void heldWhileOpen();
};

namespace {

const QString kDatabase = QStringLiteral("Data/CDR3071.db");

} // namespace

void TestHeldFiles::chosenFile_data()
{
    QTest::addColumn<QString>("chosen");   // below the home folder
    QTest::addColumn<QString>("linkTo");   // the chosen name is a symbolic link to this file
    QTest::addColumn<bool>("refused");
    QTest::newRow("the open database") << kDatabase << QString() << true;
    QTest::newRow("its -wal") << kDatabase + QStringLiteral("-wal") << QString() << true;
    QTest::newRow("its -shm") << kDatabase + QStringLiteral("-shm") << QString() << true;
    QTest::newRow("named by a path with a dot") << QStringLiteral("Data/./CDR3071.db") << QString() << true;
    QTest::newRow("a link to the database") << QStringLiteral("out/records.db") << kDatabase << true;
    QTest::newRow("Setting.xml") << QStringLiteral("Setting.xml") << QString() << true;
    QTest::newRow("Data.xml") << QStringLiteral("Data.xml") << QString() << true;
    QTest::newRow("History.xml") << QStringLiteral("History.xml") << QString() << true;
    QTest::newRow("a file beside the database") << QStringLiteral("Data/export.db") << QString() << false;
    QTest::newRow("another database's name") << QStringLiteral("Data/CDR9.db") << QString() << false;
    QTest::newRow("Setting.xml in another folder") << QStringLiteral("out/Setting.xml") << QString() << false;
}

void TestHeldFiles::chosenFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, linkTo);
    QFETCH(bool, refused);
    TempHome home;
    QVERIFY(home.isValid());
    for (const char *settings : {"Setting.xml", "Data.xml", "History.xml"})
        QVERIFY(home.write(QString::fromLatin1(settings), "<?xml version=\"1.0\"?><Settings/>"));
    QVERIFY(home.write(QStringLiteral("Data/export.db"), "old"));
    QVERIFY(home.write(QStringLiteral("out/Setting.xml"), "old"));
    CallRecordDb db(home.filePath(kDatabase));
    QVERIFY(db.isOpen());
    QVERIFY(db.insertCall(CdrColumns{}));
    const QString path = home.filePath(chosen);
    if (!linkTo.isEmpty())
        QVERIFY(QFile::link(home.filePath(linkTo), path));
    const QByteArray before = home.read(chosen);

    ScriptedPrompt prompt;
    if (refused) {
        prompt.answer(Prompt::Ok);
    } else if (QFile::exists(path)) {
        prompt.answer(Prompt::Yes); // "already exists": the usual question
    }
    QCOMPARE(mayWriteChosenFile(path, QStringLiteral("export")), !refused);
    QVERIFY(prompt.allAnswered());
    if (refused) {
        QCOMPARE(prompt.count(), 1);
        QCOMPARE(prompt.last().title, QStringLiteral("export"));
        QCOMPARE(prompt.last().icon, Prompt::Icon::Warning);
        QCOMPARE(prompt.last().text,
                 QStringLiteral("Can't write to the file:\r\n") + path
                     + QStringLiteral("\r\nThe console holds this file open (its call records or its settings); "
                                      "it was left as it is."));
    }
    QCOMPARE(home.read(chosen), before);

    // The writers that ask nothing (the backup file, the groups export) refuse the same names.
    if (refused) {
        QString error;
        QVERIFY(!writeFileAtomically(path, "new", &error));
        QVERIFY2(error.contains(QStringLiteral("holds this file open")), qPrintable(error));
        error.clear();
        QVERIFY(!openPrivateFile(path, &error));
        QVERIFY2(error.contains(QStringLiteral("holds this file open")), qPrintable(error));
        QCOMPARE(home.read(chosen), before);
    }
}

// The database is held while a connection has it open, as often as it is open, and no longer.
void TestHeldFiles::heldWhileOpen()
{
    TempHome home;
    QVERIFY(home.isValid());
    const QString path = home.filePath(kDatabase);
    QVERIFY(!consoleHoldsFile(path));
    {
        CallRecordDb first(path);
        QVERIFY(first.isOpen());
        {
            CallRecordDb second(path);
            QVERIFY(second.isOpen());
        }
        QVERIFY(consoleHoldsFile(path));
        QVERIFY(consoleHoldsFile(path + QStringLiteral("-wal")));
    }
    QVERIFY(!consoleHoldsFile(path));
    QVERIFY(!consoleHoldsFile(path + QStringLiteral("-shm")));
    // A database that could not be opened is not held.
    QVERIFY(home.write(QStringLiteral("Data/folder.db/x"), "x"));
    const CallRecordDb none(home.filePath(QStringLiteral("Data/folder.db")));
    QVERIFY(!none.isOpen());
    QVERIFY(!consoleHoldsFile(home.filePath(QStringLiteral("Data/folder.db"))));
}

QTEST_GUILESS_MAIN(TestHeldFiles)
#include "tst_heldfiles.moc"
