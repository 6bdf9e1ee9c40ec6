// The gateway's call-record database: where it lives, the tables made in code, rows in arrival
// order, filters compared without letter case and never pasted into SQL, the messages and log
// rows the SMS side keeps there, the download's last record per unit, a file that is not a
// database, and the two routes calls are stored by (on the SQLite handle only where the Qt
// driver shares the console's SQLite library, through QtSql statements otherwise).
#include "model/gatewaydata.h"
#include "records/callrecorddb.h"
#include "records/sqlitelibrary.h"
#include "support/sidedatabase.h"
#include "support/storeroutes.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QLoggingCategory>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

CdrColumns call(const QString &port, const QString &direction, const QString &simId = QStringLiteral("S"))
{
    CdrColumns c;
    c[ColPort] = port;
    c[ColSim] = QStringLiteral("1");
    c[ColDirection] = direction;
    c[ColSimID] = simId;
    return c;
}

// Tables CDR (with rowids) and CDR_LAST of the file at path as text, a missing value as "<null>";
// read on a connection of its own.
QStringList tableText(const QString &path)
{
    const QString name = QStringLiteral("dump");
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        for (const char *sql : {"SELECT rowid, * FROM CDR ORDER BY rowid", "SELECT * FROM CDR_LAST ORDER BY unit"}) {
            if (!db.open() || !q.exec(QString::fromLatin1(sql)))
                return {QStringLiteral("(unread)")};
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
                out << values.join(u'|');
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

SqliteLibraries marks(const QString &driverVersion, const QString &driverSource, std::optional<bool> sameObject)
{
    SqliteLibraries l;
    l.driverVersion = driverVersion;
    l.driverSourceId = driverSource;
    l.consoleVersion = QStringLiteral("3.40.1");
    l.consoleSourceId = QStringLiteral("2022-12-28 14:03:47 df5c253c0b3dd24916e4ec7cf77d3db5294cc9fd45ae7b9c5e82ad8197f3alt1");
    l.sameObject = sameObject;
    return l;
}

} // namespace

class TestCallRecordDb : public QObject {
    Q_OBJECT

private slots:
    void init() { CDRDbPath.clear(); }
    void cleanup()
    {
        CDRDbPath.clear();
        useStoreRoute(false);
    }

    // The first database of a run says once, under "halvane.records", how calls are stored and
    // which SQLite libraries the Qt driver and the console run. (First here: no database may be
    // opened in this run before it.)
    void storeRouteLoggedOnce()
    {
        static QStringList logged;
        QLoggingCategory::setFilterRules(QStringLiteral("halvane.records.info=true"));
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
                if (qstrcmp(context.category, "halvane.records") == 0)
                    logged << text;
            });
        TempHome home;
        bool handle = false;
        {
            CallRecordDb first(home.filePath(QStringLiteral("Data/CDRA.db")));
            CallRecordDb second(home.filePath(QStringLiteral("Data/CDRB.db")));
            handle = second.storeRoute() == CallRecordDb::StoreRoute::SqliteHandle;
        }
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.front().startsWith(handle ? QStringLiteral("calls are stored on the SQLite handle")
                                                  : QStringLiteral("calls are stored through QtSql statements")),
                 qPrintable(logged.front()));
        QVERIFY2(logged.front().contains(QStringLiteral("the Qt SQLite driver runs SQLite 3.")), qPrintable(logged.front()));
    }

    void libraryMarks_data()
    {
        const QString source = marks({}, {}, {}).consoleSourceId;
        QTest::addColumn<SqliteLibraries>("libs");
        QTest::addColumn<bool>("shared");
        QTest::newRow("one library") << marks("3.40.1", source, true) << true;
        QTest::newRow("no platform check") << marks("3.40.1", source, std::nullopt) << true;
        QTest::newRow("an identical copy") << marks("3.40.1", source, false) << false;
        QTest::newRow("another version") << marks("3.39.4", source, true) << false;
        QTest::newRow("another build") << marks("3.40.1", source.left(20), std::nullopt) << false;
        QTest::newRow("driver unread") << marks("", "", std::nullopt) << false;
    }

    // The handle is driven only when both sides run one SQLite library: the same version, the
    // same source id and, where the platform tells, one loaded object.
    void libraryMarks()
    {
        QFETCH(SqliteLibraries, libs);
        QFETCH(bool, shared);
        QCOMPARE(sharesConsoleSqlite(libs), shared);
    }

    // The marks this run reads: the driver's version as SQL reports it and, where the platform
    // tells, the loaded objects, one exactly when both name one file.
    void liveLibraryMarks()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("marks"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        const SqliteLibraries live = sqliteLibraries(db);
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT sqlite_version()")) && q.next());
        QCOMPARE(live.driverVersion, q.value(0).toString());
        QVERIFY(!live.driverSourceId.isEmpty() && !live.consoleVersion.isEmpty() && !live.consoleSourceId.isEmpty());
#ifdef Q_OS_UNIX
        QVERIFY(live.sameObject.has_value());
        QVERIFY(!live.consoleObject.isEmpty());
        if (!live.driverObject.isEmpty())
            QCOMPARE(*live.sameObject, live.driverObject == live.consoleObject);
#endif
        // The run's verdict, told from the marks as read: one version, one build and, where the
        // platform tells, one file holding both sides' sqlite3_libversion.
        bool oneLibrary = live.driverVersion == live.consoleVersion && live.driverSourceId == live.consoleSourceId;
#ifdef Q_OS_UNIX
        oneLibrary = oneLibrary && !live.consoleObject.isEmpty() && live.driverObject == live.consoleObject;
#endif
        QCOMPARE(CallRecordDb::handleStoresSound(), oneLibrary);
        q.finish();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("marks"));
    }

    // Both routes store the same rows with the same rowids, a null text as an empty one, the same
    // remembered replies (a unit named twice keeps the later one) in the same transaction, and
    // neither keeps anything of a refused store.
    void bothRoutesStoreAlike()
    {
        if (!CallRecordDb::handleStoresSound())
            QSKIP("the Qt SQLite driver runs another SQLite library here");
        TempHome home;
        CdrColumns sparse = call("9", "OUT");
        sparse[ColBcch] = QString(); // null
        QStringList results[2];
        QStringList tables[2];
        for (int qtSql = 0; qtSql < 2; ++qtSql) {
            useStoreRoute(qtSql == 1);
            const QString path = home.filePath(QStringLiteral("Data/CDR%1.db").arg(qtSql));
            CallRecordDb db(path);
            QCOMPARE(db.storeRoute(), qtSql ? CallRecordDb::StoreRoute::QtSqlStatements
                                            : CallRecordDb::StoreRoute::SqliteHandle);
            QStringList &r = results[qtSql];
            auto note = [&](const std::optional<std::vector<qint64>> &ids) {
                QStringList t;
                for (qint64 id : ids.value_or(std::vector<qint64>{}))
                    t << QString::number(id);
                r << (ids ? t.join(u',') : QStringLiteral("failed: ") + db.lastError());
            };
            note(db.insertCalls({call("7", "IN", "A"), sparse},
                                {{"13", "57,9,A"}, {"11", "8,9,X"}, {"13", "58,9,B"}}));
            QVERIFY(runBeside(path, QStringLiteral("refusal"),
                              QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CDR WHEN NEW.SimID = 'REFUSE' "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
            QSqlDatabase::removeDatabase(QStringLiteral("refusal"));
            note(db.insertCalls({call("1", "IN", "B"), call("1", "IN", "REFUSE")}, {{"21", "1,9,REFUSE"}}));
            const std::optional<qint64> single = db.insertCall(call("3", "OUT", "C"));
            note(single ? std::optional(std::vector<qint64>{*single}) : std::nullopt);
            note(db.insertCalls({}, {{"11", "9,9,Y"}}));
            tables[qtSql] = tableText(path);
        }
        QCOMPARE(results[0], (QStringList{"1,2", "failed: refused", "3", ""}));
        QCOMPARE(results[1], results[0]);
        QCOMPARE(tables[0].size(), 5);
        QCOMPARE(tables[0].filter(QStringLiteral("<null>")), QStringList());
        QCOMPARE(tables[0].mid(3), (QStringList{"11|9,9,Y", "13|58,9,B"}));
        QCOMPARE(tables[1], tables[0]);
    }

    // Before a serial is known the no-serial database in the home folder is used, and CDRDbPath
    // names it from then on; an existing file is reused as it is.
    void noSerialDatabase()
    {
        TempHome home;
        QString path;
        QVERIFY(CheckCDRFile(path));
        QCOMPARE(path, home.filePath(QStringLiteral("CDR_NO_ESN.db")));
        QVERIFY(!CheckCDRFile(path));

        QString logPath;
        QVERIFY(AddLogRecord(QStringLiteral("SMS Message was received"), QStringLiteral("t"), QStringLiteral("31"),
                             QStringLiteral("0"), logPath));
        QCOMPARE(CDRDbPath, home.filePath(QStringLiteral("CDR_NO_ESN.db")));
        QCOMPARE(logPath, CDRDbPath);
        CallRecordDb db(CDRDbPath);
        QCOMPARE(db.logRows(QStringLiteral("31"))->front().Log, QStringLiteral("SMS Message was received"));

        // The file is in WAL mode.
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(CDRDbPath);
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }

    // Rows come back in arrival order; a filter ignores letter case and is a bound value, so an
    // apostrophe or SQL in it is only text; column names come from the fixed list.
    void callsAndFilters()
    {
        TempHome home;
        CallRecordDb db(home.filePath(QStringLiteral("Data/CDRX.db")));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const auto ids = db.insertCalls({call("7", "IN"), call("3", "OUT"), call("7", "OUT", "O'Brien"),
                                         call("7", "in", "x' OR '1'='1")});
        QVERIFY(ids);
        QCOMPARE(ids->size(), std::size_t(4));
        QCOMPARE(*db.callIds(), *ids);
        QCOMPARE(db.callIds(ColPort, QStringLiteral("7"))->size(), std::size_t(3));
        QCOMPARE(db.callIds(ColDirection, QStringLiteral("In"))->size(), std::size_t(2));
        QCOMPARE(*db.callIds(ColSimID, QStringLiteral("O'Brien")), std::vector<qint64>{(*ids)[2]});
        QCOMPARE(db.callIds(ColSimID, QStringLiteral("x' OR '1'='1"))->size(), std::size_t(1));
        QCOMPARE(db.callIds(ColSimID, QStringLiteral(" "))->size(), std::size_t(0));
        QCOMPARE(*db.distinctValues(ColPort), (QStringList{QStringLiteral("3"), QStringLiteral("7")}));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, db.callIds(kCdrColumns, QStringLiteral("7")));

        QHash<qint64, CdrColumns> rows;
        QVERIFY(db.readCalls(*ids, rows));
        QCOMPARE(rows.value((*ids)[2])[ColSimID], QStringLiteral("O'Brien"));
        // Empty texts are stored as empty texts, not as missing values.
        QCOMPARE(db.callIds(ColBcch, QString(""))->size(), std::size_t(4));

        QVERIFY(db.deleteAllCalls());
        QCOMPARE(db.callCount().value_or(-1), 0);
    }

    void messagesAndLog()
    {
        TempHome home;
        CallRecordDb db(home.filePath(QStringLiteral("Data/CDRX.db")));
        const QString longText(400, u'x'); // joined parts of a long message
        QVERIFY(db.insertSms({"7", "1", "t1", "+49", longText}));
        QVERIFY(db.insertSms({"32", "4", "t2", "+1", "bye"}));
        QVERIFY(db.insertLog({"7", "0", "Sending SMS success.", "t3"}));
        QCOMPARE(db.smsRows()->size(), std::size_t(2));
        QCOMPARE(db.smsRows(QStringLiteral("7"))->front().MSG, longText);
        QCOMPARE(db.smsRows(QStringLiteral("32"))->front(), (SmsRow{"32", "4", "t2", "+1", "bye"}));
        QVERIFY(db.deleteSms(QStringLiteral("7")));
        QCOMPARE(db.smsRows()->size(), std::size_t(1));
        QVERIFY(db.deleteLog());
        QCOMPARE(db.logRows()->size(), std::size_t(0));
        // Calls are untouched by all of this.
        QCOMPARE(db.callCount().value_or(-1), 0);
    }

    // The download's last record per unit is stored with the calls, in the same transaction: a
    // refused call leaves it as it was. A file made before the table existed opens as it is and
    // gains it; deleting calls leaves it.
    void rememberedReplies()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("Data/CDROLD.db"));
        QDir().mkpath(home.filePath(QStringLiteral("Data")));
        QStringList cols;
        for (int c = 0; c < kCdrColumns; ++c)
            cols << u'"' + cdrColumnName(c) + QStringLiteral("\" TEXT");
        QVERIFY(runBeside(path, QStringLiteral("old"), QStringLiteral("CREATE TABLE CDR (") + cols.join(u',') + u')'));
        {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("old")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE SMS (port TEXT, sim TEXT, recvTime TEXT, resvNum TEXT, MSG TEXT)")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE LOG (port TEXT, sim TEXT, Log TEXT, time TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO CDR (port, sim) VALUES ('5', '2')")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));

        const std::vector<UnitReply> first{{"13", "57,9,SIMA"}, {"11", "8,9,X"}};
        {
            CallRecordDb db(path);
            QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
            QCOMPARE(db.callCount().value_or(-1), 1);
            QCOMPARE(db.lastReplies()->size(), std::size_t(0));
            QVERIFY(db.insertCalls({call("3", "OUT"), call("1", "IN")}, first));
            QCOMPARE(*db.lastReplies(), (std::vector<UnitReply>{first[1], first[0]}));

            QVERIFY(runBeside(path, QStringLiteral("refusal"),
                              QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CDR WHEN NEW.SimID = 'REFUSE' "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
            QVERIFY(!db.insertCalls({call("3", "OUT", "REFUSE")}, {{"13", "57,9,SIMB"}}));
            QCOMPARE(db.lastError(), QStringLiteral("refused"));
            QCOMPARE(*db.lastReplies(), (std::vector<UnitReply>{first[1], first[0]}));
            QCOMPARE(db.callCount().value_or(-1), 3);
            QVERIFY(db.insertCalls({call("3", "OUT")}, {{"13", "57,9,SIMB"}}));
            QVERIFY(db.deleteAllCalls());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("refusal"));
        CallRecordDb reopened(path);
        QCOMPARE(*reopened.lastReplies(), (std::vector<UnitReply>{first[1], {"13", "57,9,SIMB"}}));
    }

    // A file that is not a database is never overwritten: nothing can be stored and the error
    // says why.
    void notADatabase()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("Data/CDRBAD.db"));
        QVERIFY(home.write(QStringLiteral("Data/CDRBAD.db"), QByteArray(4096, 'z')));
        QString p = path;
        QVERIFY(!CheckCDRFile(p));
        CallRecordDb db(path);
        QVERIFY(!db.isOpen());
        QVERIFY(!db.lastError().isEmpty());
        QVERIFY(!db.insertCall(call("1", "IN")));
        QCOMPARE(home.read(QStringLiteral("Data/CDRBAD.db")), QByteArray(4096, 'z'));
    }
};

QTEST_GUILESS_MAIN(TestCallRecordDb)
#include "tst_callrecorddb.moc"
