// A call-record download end to end: the console's real TCP link against the fake gateway playing
// two units that keep their records until each is acknowledged. One store is refused by the
// database: that record is not acknowledged, stays on the gateway and is fetched by the next
// pass. A confirmation that comes twice counts once. The bar's timer is manual: the test ticks
// it while real bytes flow.
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "records/callrecorddb.h"
#include "records/callrecords.h"
#include "support/fakegateway.h"
#include "support/linkpump.h"
#include "support/manualtimer.h"
#include "support/scriptedprompt.h"
#include "support/sidedatabase.h"
#include "support/temphome.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <deque>
#include <map>

using namespace halvane;
using namespace halvane::test;

namespace {

struct GatewayRecord {
    QString id;
    QString simId;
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
                reply(QStringLiteral("A_CDR%1,1,%2,9,%3,555,777,00301214031005,56341214031005,01371214031005,16,31,48,50,OP")
                          .arg(unit, held.front().id, held.front().simId));
        } else if (line.startsWith(QStringLiteral("C_CDR%1,2,").arg(unit))) {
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

} // namespace

class TestDownloadE2e : public QObject {
    Q_OBJECT

private slots:
    void twoUnitsRefusedStoreRepeatedConfirmation()
    {
        TempHome home;
        ManualTimerFactory timers;
        resetQueueState();
        ResetGatewayData();
        ConsoleCore core;
        ScriptedPrompt prompt;
        CallRecords records(core);
        CdrDownload &dl = records.download();
        CDRDbPath = home.filePath(QStringLiteral("Data/CDRGW-7.db"));
        GatewayData.GatewayESN = QStringLiteral("GW-7");
        GatewayData.PortFlags = QStringLiteral("101") + QString(29, u'0'); // units 11 and 13
        CdrDownLimit = QStringLiteral("0");
        CdrMax = QStringLiteral("1000");
        CdrMode = QStringLiteral("0");
        CdrDateFormat = QStringLiteral("0");

        // The database refuses one record until the box about it has been seen.
        QVERIFY(records.database().isOpen());
        const QString raw = QStringLiteral("refusal");
        QVERIFY(runBeside(CDRDbPath, raw,
                          QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CDR WHEN NEW.SimID = 'REFUSE' "
                                         "BEGIN SELECT RAISE(ABORT, 'refused by the disk'); END")));
        prompt.answer(Prompt::Ok, [&](const ScriptedPrompt::Request &) {
            QSqlQuery q(QSqlDatabase::database(raw));
            QVERIFY(q.exec(QStringLiteral("DROP TRIGGER refuse")));
        });

        FakeGateway gw;
        QVERIFY(gw.listen());
        RecordKeeper gateway(gw, {{QStringLiteral("11"), {{QStringLiteral("1"), QStringLiteral("A1")},
                                                          {QStringLiteral("2"), QStringLiteral("REFUSE")}}},
                                  {QStringLiteral("13"), {{QStringLiteral("7"), QStringLiteral("B7")}}}});
        gateway.confirmTwice << QStringLiteral("13");

        // What the console sent and received, as its debug echo shows it.
        core.debug.enableDebug = true;
        core.debug.showSend = true;
        core.debug.enableFilter = false;
        int consoleSent = 0;
        connect(&core.debug, &DebugLog::appended, this, [&](const DebugLog::Segment &s) {
            if (s.colour == DebugLog::kSentColour)
                ++consoleSent;
        });

        core.objSpool.InitNET(QStringLiteral("127.0.0.1"), QString::number(gw.port()));
        core.objSpool.FillBuffer();
        QVERIFY(pumpUntil(timers, [&] { return core.objSpool.isConnected(); }));

        // Every line sent has reached the gateway and every reply has been handled.
        auto settle = [&] {
            return pumpUntil(timers, [&] {
                return consoleSent == gw.lines().size() && gateway.replies == core.debug.lineCount() &&
                       !dl.commitTimer().isActive();
            });
        };
        ManualTimer &bar = ManualTimer::of(core.ucCDRProg.timer(3));
        auto runPass = [&] {
            dl.BeginCDRRound();
            for (int tick = 0; tick < 20000 && dl.CdrDownloadActive(); ++tick) {
                if (!settle())
                    return false;
                if (!bar.isActive())
                    return false;
                bar.fire();
            }
            return settle() && !dl.CdrDownloadActive();
        };

        QVERIFY(runPass());
        // Unit 11's first record and unit 13's record are stored and confirmed; the refused one is
        // still on the gateway, unacknowledged.
        QCOMPARE(dl.CdrStored(), 2);
        QCOMPARE(prompt.count(), 1);
        QCOMPARE(gateway.units().at(QStringLiteral("11")).size(), std::size_t(1));
        QVERIFY(gateway.units().at(QStringLiteral("13")).empty());
        QVERIFY(!gw.lines().contains(QStringLiteral("C_CDR11,2,2")));
        QCOMPARE(records.database().callCount().value_or(-1), 2);

        // The next pass fetches it again; now it is stored.
        QVERIFY(runPass());
        QCOMPARE(dl.CdrStored(), 1);
        QVERIFY(gateway.units().at(QStringLiteral("11")).empty());
        QCOMPARE(prompt.count(), 1);

        QHash<qint64, CdrColumns> rows;
        CallRecordDb &db = records.database();
        const std::vector<qint64> ids = *db.callIds();
        QVERIFY(db.readCalls(ids, rows));
        QStringList simIds;
        for (qint64 id : ids)
            simIds << rows.value(id)[ColSimID];
        QCOMPARE(simIds, (QStringList{"A1", "B7", "REFUSE"}));
        QCOMPARE(rows.value(ids[1])[ColPort], QStringLiteral("3"));

        // Every acknowledgement went out once per stored record.
        QCOMPARE(gw.lines().filter(QStringLiteral("C_CDR")),
                 (QStringList{"C_CDR11,2,1", "C_CDR13,2,7", "C_CDR11,2,2"}));

        core.objSpool.Disconnect();
        QSqlDatabase::removeDatabase(raw);
        CDRDbPath.clear();
    }
};

QTEST_MAIN(TestDownloadE2e)
#include "tst_download_e2e.moc"
