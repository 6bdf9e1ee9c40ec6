// A call-record download end to end: the console's real TCP link against the fake gateway playing
// units that keep their records until each is acknowledged. One store is refused by the
// database: that record is not acknowledged, stays on the gateway and is fetched by the next
// pass. A confirmation that comes twice counts once. A new record carrying the number of the one
// before is stored; a record the console stored but could not acknowledge before it stopped is
// known when the gateway sends it again after a restart. Every acknowledgement leaves only once
// its record is committed. All of it runs on both routes of the store (on the SQLite handle and
// through QtSql statements). The bar's timer is manual: the test ticks it while real bytes flow.
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "records/callrecorddb.h"
#include "records/callrecords.h"
#include "support/fakegateway.h"
#include "support/linkpump.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/scriptedprompt.h"
#include "support/sidedatabase.h"
#include "support/storeroutes.h"
#include "support/temphome.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <deque>
#include <functional>
#include <map>

using namespace halvane;
using namespace halvane::test;

namespace {

// Whether the database at path holds, committed, a record numbered id as the last stored one of
// unit: read on a connection of its own, as another program sees the file.
bool committedAsLast(const QString &path, const QString &unit, const QString &id)
{
    const QString name = QStringLiteral("watch");
    bool committed = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        committed = db.open() && q.prepare(QStringLiteral("SELECT reply FROM CDR_LAST WHERE unit = ?"));
        q.addBindValue(unit);
        committed = committed && q.exec() && q.next() && q.value(0).toString().startsWith(id + u',');
    }
    QSqlDatabase::removeDatabase(name);
    return committed;
}

struct GatewayRecord {
    QString id;
    QString simId;
    QString dialled = QStringLiteral("555");
    QString answered = QStringLiteral("56341214031005");
};

// The gateway's side: per unit the records it still holds, answered line by line.
class RecordKeeper : public QObject {
public:
    RecordKeeper(FakeGateway &gw, std::map<QString, std::deque<GatewayRecord>> units) : gw_(gw), units_(std::move(units))
    {
        connect(&gw_, &FakeGateway::lineReceived, this, [this](const QString &line) { answer(line); });
    }

    // Units whose acknowledgement is confirmed twice.
    QStringList confirmTwice;
    // While set, acknowledgements are passed over, as if the console had stopped before they left.
    bool loseAcknowledgements = false;
    int replies = 0;
    const std::map<QString, std::deque<GatewayRecord>> &units() const { return units_; }

private:
    void reply(const QString &line)
    {
        ++replies;
        gw_.sendNow(line.toLatin1() + '\r');
    }

    void answer(const QString &line)
    {
        const QString unit = line.mid(5, 2);
        auto it = units_.find(unit);
        if (it == units_.end())
            return;
        std::deque<GatewayRecord> &held = it->second;
        if (line == QStringLiteral("R_CDR%1,2").arg(unit)) {
            reply(QStringLiteral("A_CDR%1,2,%2").arg(unit).arg(held.size()));
        } else if (line == QStringLiteral("R_CDR%1,1").arg(unit)) {
            if (held.empty())
                reply(QStringLiteral("A_CDR%1,1,0,255").arg(unit));
            else
                reply(QStringLiteral("A_CDR%1,1,%2,9,%3,%4,777,00301214031005,%5,01371214031005,16,31,48,50,OP")
                          .arg(unit, held.front().id, held.front().simId, held.front().dialled, held.front().answered));
        } else if (line.startsWith(QStringLiteral("C_CDR%1,2,").arg(unit)) && !loseAcknowledgements) {
            if (!held.empty() && line.section(u',', 2) == held.front().id) {
                held.pop_front();
                reply(QStringLiteral("OK#") + unit);
                if (confirmTwice.contains(unit))
                    reply(QStringLiteral("OK#") + unit);
            }
        }
    }

    FakeGateway &gw_;
    std::map<QString, std::deque<GatewayRecord>> units_;
};

// One run of the console: its link to the gateway, its records and its download. A second one
// made on the same home folder is the console started again.
struct Console {
    ConsoleCore core;
    CallRecords records{core};
    CdrDownload &dl = records.download();
    FakeGateway &gw;
    RecordKeeper &gateway;
    ManualTimerFactory &timers;
    int consoleSent = 0;
    int answersBefore = 0; // gateway replies sent before this console connected
    // Acknowledgements that went out while their record was not committed.
    QStringList uncommittedAcknowledgements;

    Console(FakeGateway &g, RecordKeeper &keeper, ManualTimerFactory &t) : gw(g), gateway(keeper), timers(t)
    {
        // What the console sent and received, as its debug echo shows it.
        core.debug.enableDebug = true;
        core.debug.showSend = true;
        core.debug.enableFilter = false;
        QObject::connect(&core.debug, &DebugLog::appended, &core.debug, [this](const DebugLog::Segment &s) {
            if (s.colour != DebugLog::kSentColour)
                return;
            ++consoleSent;
            const QString line = s.text.trimmed();
            if (line.startsWith(QStringLiteral("C_CDR")) &&
                !committedAsLast(CDRDbPath, line.mid(5, 2), line.section(u',', 2)))
                uncommittedAcknowledgements << line;
        });
        answersBefore = gateway.replies;
        gw.clearReceived();
    }
    ~Console() { core.objSpool.Disconnect(); }

    bool connect()
    {
        core.objSpool.InitNET(QStringLiteral("127.0.0.1"), QString::number(gw.port()));
        core.objSpool.FillBuffer();
        return pumpUntil(timers, [&] { return core.objSpool.isConnected(); });
    }
    // Every line sent has reached the gateway and every reply has been handled.
    bool settle()
    {
        return pumpUntil(timers, [&] {
            return consoleSent == gw.lines().size() && gateway.replies - answersBefore == core.debug.lineCount() &&
                   !dl.commitTimer().isActive();
        });
    }
    // A pass begun and run until done() holds (or, without done, until the pass ends).
    bool runPass(const std::function<bool()> &done = {})
    {
        ManualTimer &bar = ManualTimer::of(core.ucCDRProg.timer(3));
        dl.BeginCDRRound();
        for (int tick = 0; tick < 20000 && dl.CdrDownloadActive(); ++tick) {
            if (!settle() || !bar.isActive())
                return false;
            if (done && done())
                return true;
            bar.fire();
        }
        return settle() && !dl.CdrDownloadActive() && (!done || done());
    }
    QStringList storedSimIds()
    {
        QHash<qint64, CdrColumns> rows;
        CallRecordDb &db = records.database();
        const std::vector<qint64> ids = db.callIds().value_or(std::vector<qint64>{});
        QStringList simIds;
        if (!db.readCalls(ids, rows))
            return {QStringLiteral("(read failed)")};
        for (qint64 id : ids)
            simIds << rows.value(id)[ColSimID];
        return simIds;
    }
};

// The program-wide settings of a download from units 11 and 13 of gateway GW-7.
struct Setup {
    ProgramState state;
    TempHome home;
    ManualTimerFactory timers;
    ScriptedPrompt prompt;

    Setup()
    {
        CDRDbPath = home.filePath(QStringLiteral("Data/CDRGW-7.db"));
        GatewayData.GatewayESN = QStringLiteral("GW-7");
        GatewayData.PortFlags = QStringLiteral("101") + QString(29, u'0'); // units 11 and 13
        CdrDownLimit = QStringLiteral("0");
        CdrMax = QStringLiteral("1000");
        CdrMode = QStringLiteral("0");
        CdrDateFormat = QStringLiteral("0");
    }
};

} // namespace

class TestDownloadE2e : public QObject {
    Q_OBJECT

    CallRecordDb::StoreRoute route_ = CallRecordDb::StoreRoute::SqliteHandle;

private slots:
    void initTestCase_data() { addStoreRoutes(); }
    void init()
    {
        QFETCH_GLOBAL(bool, qtSqlStatements);
        if (!useStoreRoute(qtSqlStatements))
            QSKIP("the Qt SQLite driver runs another SQLite library here");
        route_ = qtSqlStatements ? CallRecordDb::StoreRoute::QtSqlStatements : CallRecordDb::StoreRoute::SqliteHandle;
    }
    void cleanupTestCase() { useStoreRoute(false); }

    void twoUnitsRefusedStoreRepeatedConfirmation()
    {
        Setup setup;
        FakeGateway gw;
        QVERIFY(gw.listen());
        RecordKeeper gateway(gw, {{QStringLiteral("11"), {{QStringLiteral("1"), QStringLiteral("A1")},
                                                          {QStringLiteral("2"), QStringLiteral("REFUSE")}}},
                                  {QStringLiteral("13"), {{QStringLiteral("7"), QStringLiteral("B7")}}}});
        gateway.confirmTwice << QStringLiteral("13");
        Console console(gw, gateway, setup.timers);
        CdrDownload &dl = console.dl;

        // The database refuses one record until the box about it has been seen.
        QVERIFY(console.records.database().isOpen());
        QCOMPARE(console.records.database().storeRoute(), route_);
        const QString raw = QStringLiteral("refusal");
        QVERIFY(runBeside(CDRDbPath, raw,
                          QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CDR WHEN NEW.SimID = 'REFUSE' "
                                         "BEGIN SELECT RAISE(ABORT, 'refused by the disk'); END")));
        setup.prompt.answer(Prompt::Ok, [&](const ScriptedPrompt::Request &) {
            QSqlQuery q(QSqlDatabase::database(raw));
            QVERIFY(q.exec(QStringLiteral("DROP TRIGGER refuse")));
        });
        QVERIFY(console.connect());

        QVERIFY(console.runPass());
        // Unit 11's first record and unit 13's record are stored and confirmed; the refused one is
        // still on the gateway, unacknowledged.
        QCOMPARE(dl.CdrStored(), 2);
        QCOMPARE(setup.prompt.count(), 1);
        QCOMPARE(gateway.units().at(QStringLiteral("11")).size(), std::size_t(1));
        QVERIFY(gateway.units().at(QStringLiteral("13")).empty());
        QVERIFY(!gw.lines().contains(QStringLiteral("C_CDR11,2,2")));
        QCOMPARE(console.records.database().callCount().value_or(-1), 2);

        // The next pass fetches it again; now it is stored.
        QVERIFY(console.runPass());
        QCOMPARE(dl.CdrStored(), 1);
        QVERIFY(gateway.units().at(QStringLiteral("11")).empty());
        QCOMPARE(setup.prompt.count(), 1);
        QCOMPARE(console.storedSimIds(), (QStringList{"A1", "B7", "REFUSE"}));
        QHash<qint64, CdrColumns> rows;
        QVERIFY(console.records.database().readCalls({2}, rows));
        QCOMPARE(rows.value(2)[ColPort], QStringLiteral("3"));

        // Every acknowledgement went out once per stored record.
        QCOMPARE(gw.lines().filter(QStringLiteral("C_CDR")),
                 (QStringList{"C_CDR11,2,1", "C_CDR13,2,7", "C_CDR11,2,2"}));
        QCOMPARE(console.uncommittedAcknowledgements, QStringList());
        QSqlDatabase::removeDatabase(raw);
    }

    // Two records of unit 13 carry the same number 57 but are different calls: both are stored
    // (and acknowledged), none is taken for a repeat of the other.
    void sameNumberOtherRecord()
    {
        Setup setup;
        FakeGateway gw;
        QVERIFY(gw.listen());
        RecordKeeper gateway(gw, {{QStringLiteral("13"),
                                   {{QStringLiteral("57"), QStringLiteral("SIMA")},
                                    {QStringLiteral("57"), QStringLiteral("SIMB"), QStringLiteral("0301"),
                                     QStringLiteral("12351214031005")}}}});
        Console console(gw, gateway, setup.timers);
        QCOMPARE(console.records.database().storeRoute(), route_);
        QVERIFY(console.connect());
        QVERIFY(console.runPass());
        QVERIFY(gateway.units().at(QStringLiteral("13")).empty());
        QCOMPARE(console.storedSimIds(), (QStringList{"SIMA", "SIMB"}));
        QCOMPARE(console.dl.CdrStored(), 2);
        QCOMPARE(gw.lines().filter(QStringLiteral("C_CDR")), (QStringList{"C_CDR13,2,57", "C_CDR13,2,57"}));
        QCOMPARE(console.uncommittedAcknowledgements, QStringList());
    }

    // The console stops after storing a record and before its acknowledgement reaches the
    // gateway. Started again, it gets that record once more: it is acknowledged, not stored twice.
    // The next record is stored as usual.
    void restartBetweenStoreAndAcknowledgement()
    {
        Setup setup;
        FakeGateway gw;
        QVERIFY(gw.listen());
        RecordKeeper gateway(gw, {{QStringLiteral("13"), {{QStringLiteral("57"), QStringLiteral("SIMA")},
                                                          {QStringLiteral("58"), QStringLiteral("SIMC")}}}});
        gateway.loseAcknowledgements = true;
        {
            Console first(gw, gateway, setup.timers);
            QCOMPARE(first.records.database().storeRoute(), route_);
            QVERIFY(first.connect());
            QVERIFY(first.runPass([&] { return gw.lines().contains(QStringLiteral("C_CDR13,2,57")); }));
            QCOMPARE(first.storedSimIds(), QStringList{"SIMA"});
            QCOMPARE(first.uncommittedAcknowledgements, QStringList());
            // A remembered reply that names no unit is passed over with a warning.
            QVERIFY(first.records.database().insertCalls({}, {{QStringLiteral("ZZ"), QStringLiteral("1,2,3")}}));
        } // stopped here
        gateway.loseAcknowledgements = false;
        QCOMPARE(gateway.units().at(QStringLiteral("13")).size(), std::size_t(2));

        Console again(gw, gateway, setup.timers);
        QVERIFY(again.connect());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("remembered reply of no unit passed over")));
        QVERIFY(again.runPass());
        QVERIFY(gateway.units().at(QStringLiteral("13")).empty());
        QCOMPARE(again.storedSimIds(), (QStringList{"SIMA", "SIMC"}));
        QCOMPARE(gw.lines().filter(QStringLiteral("C_CDR")), (QStringList{"C_CDR13,2,57", "C_CDR13,2,58"}));
        // The repeat is acknowledged from the reply remembered in the file, committed before.
        QCOMPARE(again.uncommittedAcknowledgements, QStringList());
    }
};

QTEST_MAIN(TestDownloadE2e)
#include "tst_download_e2e.moc"
