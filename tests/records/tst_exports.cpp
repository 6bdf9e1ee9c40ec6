// The call-record files: the comma-separated and XML layouts against golden files, the tag names,
// the automatic export's name, and the automatic export itself: it writes the calls of the
// database, deletes exactly those, keeps the messages and the log, falls back to "Data" only for
// a missing folder, and a failure deletes nothing and says so once.
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "records/callrecorddb.h"
#include "records/callrecords.h"
#include "records/cdrexport.h"
#include "support/fakelinkconsole.h"
#include "support/folderlisting.h"
#include "support/scriptedprompt.h"
#include "support/specialfiles.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

const CdrColumns kRow1 = {"1", "1", "OUT", "Voice", "8988", "012,345", "765", "05-10-14 12:30:00 Tu",
                          "05-10-14 12:34:56 Tu", "05-10-14 12:37:01 Tu", "2.05", "16", "31", "-63db", "50",
                          "Oper \"A\""};
const CdrColumns kRow2 = {"32", "4", "IN", "SMS", "S<1>", "D&D", "", "", "", "", "0", "1", "2", "-111db", "7", "OP"};

RowSource listOf(std::vector<CdrColumns> rows)
{
    auto next = std::make_shared<std::size_t>(0);
    return [rows, next](QStringList &row) {
        if (*next >= rows.size())
            return false;
        row.clear();
        for (const QString &v : rows[(*next)++])
            row << v;
        return true;
    };
}

QByteArray golden(const QString &name)
{
    QFile f(qEnvironmentVariable("HALVANE_TEST_DATA") + QStringLiteral("/records/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing golden file>");
    return f.readAll();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A console whose call records live in a temporary home folder.
struct Rig : FakeLinkConsole {
    ScriptedPrompt prompt;
    CallRecords records{core};

    Rig()
    {
        CDRDbPath = home.filePath(QStringLiteral("Data/CDRGW-0042.db"));
        GatewayData.GatewayESN = QStringLiteral("GW/0042");
        QDir().mkpath(home.filePath(QStringLiteral("exports")));
        CdrPath = home.filePath(QStringLiteral("exports"));
        CdrFormat = QStringLiteral("1");
        CdrHeader = 1;
        CdrMax = QStringLiteral("3");
        CdrMode = QStringLiteral("0");
        records.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)); };
    }
    ~Rig() { CDRDbPath.clear(); }
    void store(const CdrColumns &row)
    {
        QString error;
        QVERIFY2(records.storeCalls({row}, &error), qPrintable(error));
        records.recordLimitCheck();
    }
    QString exportFile(const QString &ext) const
    {
        return home.filePath(QStringLiteral("exports/CDR_GW_0042 (5 - 3-2024 9,7,3)") + ext);
    }
    qint64 calls() { return records.database().callCount().value_or(-1); }
};

} // namespace

class TestExports : public QObject {
    Q_OBJECT

private slots:
    void layoutsMatchGoldenFiles()
    {
        TempHome home;
        const QString csv = home.filePath(QStringLiteral("a.csv"));
        QVERIFY(CSVExport(csv, cdrColumnCaptions(), listOf({kRow1, kRow2}), true).ok());
        QCOMPARE(readFile(csv), golden(QStringLiteral("calls_header.csv")));
        // Written again without the caption line: the old content is replaced.
        QVERIFY(CSVExport(csv, cdrColumnCaptions(), listOf({kRow1, kRow2}), false).ok());
        QCOMPARE(readFile(csv), golden(QStringLiteral("calls_noheader.csv")));

        const QString xml = home.filePath(QStringLiteral("a.xml"));
        QVERIFY(XMLExport(xml, cdrColumnCaptions(), listOf({kRow1, kRow2}), xmlRootName(QStringLiteral("GW-0042"))).ok());
        QCOMPARE(readFile(xml), golden(QStringLiteral("calls.xml")));
    }

    void emptyListsAndHostileTexts()
    {
        TempHome home;
        const QString csv = home.filePath(QStringLiteral("e.csv"));
        QVERIFY(CSVExport(csv, {QStringLiteral("A"), QStringLiteral("B")}, listOf({}), true).ok());
        QCOMPARE(readFile(csv), QByteArray("A,B,\r\n\r\n"));
        QVERIFY(CSVExport(csv, {QStringLiteral("A")}, listOf({}), false).ok());
        QCOMPARE(readFile(csv), QByteArray());

        const QString xml = home.filePath(QStringLiteral("e.xml"));
        QVERIFY(XMLExport(xml, {QStringLiteral("A")}, listOf({}), QStringLiteral("CDR")).ok());
        QCOMPARE(readFile(xml), QByteArray("<?xml version=\"1.0\"?>\r\n<CDR>\r\n</CDR>\r\n"));

        // A serial holding markup cannot break the root element; control characters cannot break
        // the file; CR survives as a reference; text is UTF-8.
        QCOMPARE(xmlRootName(QStringLiteral("G<W> 1")), QStringLiteral("CDRG_W__1"));
        QCOMPARE(xmlText(QStringLiteral("a\x01<b>\r\u00e9")), QStringLiteral("a?&lt;b&gt;&#13;\u00e9"));
        QCOMPARE(csvField(QStringLiteral("line\nbreak")), QStringLiteral("\"line\nbreak\""));
        QCOMPARE(csvField(QStringLiteral("cr\r")), QStringLiteral("\"cr\r\""));
        QCOMPARE(csvField(QStringLiteral("plain text")), QStringLiteral("plain text"));
    }

    void tagNames_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("one backslash") << "Dialed \\ CLI number" << "Dialed__CLI_number" << "Dialed \\ CLI number";
        QTest::newRow("two backslashes") << "a \\ b \\ c" << "a__b_\\_c" << "a \\ b \\ c";
        QTest::newRow("blanks at the ends") << "  Sim ID  " << "Sim_ID" << "Sim ID";
        QTest::newRow("plain") << "RSSI" << "RSSI" << "RSSI";
    }

    void tagNames()
    {
        QFETCH(QString, caption);
        QFETCH(QString, tag);
        QFETCH(QString, trimmed);
        QCOMPARE(XmlTagName(caption), tag);
        QCOMPARE(caption, trimmed);
    }

    void automaticName()
    {
        const QDateTime at(QDate(2024, 3, 5), QTime(9, 7, 3));
        QCOMPARE(automaticExportName(QStringLiteral("/x"), QStringLiteral("GW 1/../"), at),
                 QStringLiteral("/x/CDR_GW_1____ (5 - 3-2024 9,7,3)"));
        QCOMPARE(automaticExportName(QStringLiteral("/x"), QString(), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))),
                 QStringLiteral("/x/CDR_NO_ESN (31 - 12-2024 23,59,59)"));
    }

    // The third stored call reaches "Max": the CSV file holds the three calls, the calls are
    // deleted, the received messages and the log stay.
    void automaticExportKeepsMessagesAndLog()
    {
        Rig rig;
        QSignalSpy removed(&rig.records, &CallRecords::callsRemoved);
        CallRecordDb &db = rig.records.database();
        QVERIFY(db.insertSms({"7", "1", "24-03-05 09:00:00", "+4917", "hello"}));
        QVERIFY(db.insertLog({"7", "0", "Pick the SMS from the module.", "24-03-05 09:00:01"}));

        rig.store(kRow1);
        rig.store(kRow2);
        QVERIFY(!QFile::exists(rig.exportFile(QStringLiteral(".csv"))));
        QCOMPARE(rig.calls(), 2);
        rig.store(kRow1);

        const QByteArray file = readFile(rig.exportFile(QStringLiteral(".csv")));
        QVERIFY(file.startsWith(golden(QStringLiteral("calls_header.csv"))));
        QCOMPARE(file.count("\r\n\r\n"), 4); // caption line and three calls
        QCOMPARE(rig.calls(), 0);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(db.smsRows()->size(), std::size_t(1));
        QCOMPARE(db.logRows(QStringLiteral("7"))->size(), std::size_t(1));
        QCOMPARE(rig.prompt.count(), 0);
    }

    // The database copy holds the calls, the messages and the log, and nothing of the download's
    // own (its last records stay in the live database); the calls it holds are deleted, a call
    // stored after the copy stays.
    void databaseCopyDeletesExactlyTheCopiedCalls()
    {
        Rig rig;
        CallRecordDb &db = rig.records.database();
        QVERIFY(db.insertSms({"3", "2", "t", "n", "m"}));
        QVERIFY(db.insertCalls({kRow1, kRow2}, {{"13", "57,9,SIMA"}}));
        const QString copy = rig.home.filePath(QStringLiteral("copy.db"));
        qint64 last = 0;
        QVERIFY(copyDatabase(db, copy, &last).ok());
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
            raw.setDatabaseName(copy);
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            QVERIFY(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")));
            QStringList tables;
            while (q.next())
                tables << q.value(0).toString();
            QCOMPARE(tables, (QStringList{"CDR", "LOG", "SMS"}));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copy"));
        QCOMPARE(QDir(rig.home.path()).entryList({QStringLiteral("*copy*")}, QDir::Files | QDir::Hidden),
                 QStringList{"copy.db"});
        QCOMPARE(db.lastReplies()->size(), std::size_t(1));
        QVERIFY(db.insertCall(kRow2)); // arrives after the copy
        QVERIFY(db.deleteCallsUpTo(last));
        QCOMPARE(db.callCount().value_or(-1), 1);

        CallRecordDb copied(copy);
        QVERIFY(copied.isOpen());
        QCOMPARE(copied.callCount().value_or(-1), 2);
        QCOMPARE(copied.smsRows()->size(), std::size_t(1));

        // The automatic export in format 0 writes such a copy.
        CdrFormat = QStringLiteral("0");
        QVERIFY(rig.records.SaveCDRFile());
        CallRecordDb automatic(rig.exportFile(QStringLiteral(".db")));
        QCOMPARE(automatic.callCount().value_or(-1), 1);
        QCOMPARE(automatic.smsRows()->size(), std::size_t(1));
        QCOMPARE(db.callCount().value_or(-1), 0);
        QCOMPARE(db.smsRows()->size(), std::size_t(1));
    }

    void databaseCopyRefusesSpecialFiles_data()
    {
        QTest::addColumn<SpecialFile>("kind");
        QTest::newRow("FIFO") << SpecialFile::Fifo;
        QTest::newRow("folder") << SpecialFile::Folder;
    }

    // A name held by a FIFO or a folder is not a file a database copy replaces: the copy fails and
    // says why, and so does the automatic export onto that name (logged, one box, no call
    // deleted); the name, and the folder it is in, stay as they were.
    void databaseCopyRefusesSpecialFiles()
    {
        QFETCH(SpecialFile, kind);
        Rig rig;
        CallRecordDb &db = rig.records.database();
        QVERIFY(db.insertCalls({kRow1, kRow2}, {}));
        const QString path = rig.exportFile(QStringLiteral(".db"));
        QVERIFY(makeSpecialFile(kind, path));
        const FileType type = fileTypeOf(path);
        const QString exports = rig.home.filePath(QStringLiteral("exports"));
        const QStringList before = folderListing(exports);
        const QString why =
                QStringLiteral("It is not a regular file (a folder, a device, a pipe or a socket); it was left as it is.");

        qint64 last = -1;
        const ExportResult r = copyDatabase(db, path, &last);
        QVERIFY(!r.ok());
        QCOMPARE(r.error, why);
        QCOMPARE(folderListing(exports), before);

        CdrFormat = QStringLiteral("0");
        rig.prompt.answer(Prompt::Ok);
        QTest::ignoreMessage(QtWarningMsg, "automatic export failed");
        QVERIFY(!rig.records.SaveCDRFile());
        QCOMPARE(rig.calls(), 2);
        QCOMPARE(rig.prompt.count(), 1);
        QCOMPARE(rig.prompt.at(0).text, QStringLiteral("Can't save the call records to the file:\r\n") + path
                                            + QStringLiteral("\r\n") + why + QStringLiteral("\r\nNo call record was deleted."));
        QCOMPARE(fileTypeOf(path), type);
        QCOMPARE(folderListing(exports), before);
    }

    void xmlAutomaticExport()
    {
        Rig rig;
        CdrFormat = QStringLiteral("2");
        CdrMax = QStringLiteral("2");
        rig.store(kRow1);
        rig.store(kRow2);
        const QByteArray xml = readFile(rig.exportFile(QStringLiteral(".xml")));
        QByteArray expected = golden(QStringLiteral("calls.xml"));
        expected.replace("CDRGW-0042", "CDR");
        QCOMPARE(xml, expected);
        QCOMPARE(rig.calls(), 0);
    }

    // A failed export deletes nothing and says so once; the next record tries again.
    void failedExportDeletesNothing()
    {
        Rig rig;
        // A folder in the way of the file name: the file cannot be written.
        QVERIFY(QDir().mkpath(rig.exportFile(QStringLiteral(".csv"))));
        rig.prompt.answer(Prompt::Ok);
        rig.store(kRow1);
        rig.store(kRow2);
        rig.store(kRow1);
        QCOMPARE(rig.calls(), 3);
        QCOMPARE(rig.prompt.count(), 1);
        QCOMPARE(rig.prompt.at(0).title, QStringLiteral("export"));
        QVERIFY(rig.prompt.at(0).text.startsWith(QStringLiteral("Can't save the call records to the file:\r\n")));

        rig.store(kRow2); // fails again: no second box
        QCOMPARE(rig.prompt.count(), 1);
        QCOMPARE(rig.calls(), 4);

        QVERIFY(QDir(rig.exportFile(QStringLiteral(".csv"))).removeRecursively());
        rig.store(kRow1);
        QCOMPARE(rig.calls(), 0);
        QCOMPARE(readFile(rig.exportFile(QStringLiteral(".csv"))).count("\r\n\r\n"), 6);
    }

    void exportFolderRules()
    {
        Rig rig;
        QSignalSpy folder(&rig.records, &CallRecords::exportFolderChanged);
        // An existing empty folder is used as it is.
        QVERIFY(rig.records.SaveCDRFile());
        QCOMPARE(folder.size(), 0);
        QVERIFY(QFile::exists(rig.exportFile(QStringLiteral(".csv"))));

        // A missing folder falls back to the home folder's "Data".
        CdrPath = rig.home.filePath(QStringLiteral("gone"));
        QVERIFY(rig.records.SaveCDRFile());
        QCOMPARE(folder.size(), 1);
        QCOMPARE(CdrPath, rig.home.filePath(QStringLiteral("Data")));
        QVERIFY(QFile::exists(rig.home.filePath(QStringLiteral("Data/CDR_GW_0042 (5 - 3-2024 9,7,3).csv"))));
    }

    void recordLimit_data()
    {
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("left");
        QTest::newRow("limit 2 reached") << "2" << "0" << qint64(0);
        QTest::newRow("limit 3 not reached") << "3" << "0" << qint64(2);
        QTest::newRow("limit 0 exports nothing") << "0" << "0" << qint64(2);
        QTest::newRow("limit not a number") << "abc" << "0" << qint64(2);
        QTest::newRow("mode other than 0") << "1" << "1" << qint64(2);
    }

    void recordLimit()
    {
        QFETCH(QString, max);
        QFETCH(QString, mode);
        QFETCH(qint64, left);
        Rig rig;
        CdrMax = max;
        CdrMode = mode;
        rig.store(kRow1);
        rig.store(kRow2);
        QCOMPARE(rig.calls(), left);
    }
};

QTEST_GUILESS_MAIN(TestExports)
#include "tst_exports.moc"
