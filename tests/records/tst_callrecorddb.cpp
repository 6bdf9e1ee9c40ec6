// The gateway's call-record database: where it lives, the tables made in code, rows in arrival
// order, filters compared without letter case and never pasted into SQL, the messages and log
// rows the SMS side keeps there, the download's last record per unit, and a file that is not a
// database.
#include "model/gatewaydata.h"
#include "records/callrecorddb.h"
#include "support/sidedatabase.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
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

} // namespace

class TestCallRecordDb : public QObject {
    Q_OBJECT

private slots:
    void init() { CDRDbPath.clear(); }
    void cleanup() { CDRDbPath.clear(); }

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
