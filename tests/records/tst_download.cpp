// The call-record download on a fake link with manual timers: the count requests of the present
// units, the record lists built from the counts, a record stored before its acknowledgement, the
// gateway's confirmation, repeated and stray replies, a store that fails, and the minute timer.
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "records/callrecorddb.h"
#include "records/callrecords.h"
#include "support/fakelinkconsole.h"
#include "support/manualtimer.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// Ports present: "1" at each position given (1-based).
QString portFlags(std::initializer_list<int> ports)
{
    QString flags(32, u'0');
    for (int p : ports)
        flags[p - 1] = u'1';
    return flags;
}

QString record(const QString &unit, const QString &id, const QString &flags = QStringLiteral("9"))
{
    return QStringLiteral("A_CDR%1,1,%2,%3,8988,555,777,00301214031005,56341214031005,01371214031005,16,31,48,50,OP")
        .arg(unit, id, flags);
}

struct Rig : FakeLinkConsole {
    ScriptedPrompt prompt;
    CallRecords records{core};
    CdrDownload &dl = records.download();
    QByteArray seen;

    Rig()
    {
        CDRDbPath = home.filePath(QStringLiteral("Data/CDRGW.db"));
        GatewayData.GatewayESN = QStringLiteral("GW");
        CdrDownLimit = QStringLiteral("0");
        CdrMax = QStringLiteral("1000");
        CdrMode = QStringLiteral("0");
        CdrDateFormat = QStringLiteral("0");
        netUp();
    }
    ~Rig() { CDRDbPath.clear(); }

    // Lines the console sent since the last call.
    QStringList sent()
    {
        const QByteArray all = fakes.client()->written();
        const QByteArray fresh = all.mid(seen.size());
        seen = all;
        QStringList out;
        for (const QByteArray &l : fresh.split('\r')) {
            if (!l.isEmpty())
                out << QString::fromLatin1(l);
        }
        return out;
    }
    void feed(const QString &line) { reply(line); }
    // A round begun with the given ports present and the units' count replies received; what was
    // sent so far passed over.
    void countedRound(std::initializer_list<int> ports, const QStringList &counts)
    {
        GatewayData.PortFlags = portFlags(ports);
        dl.BeginCDRRound();
        for (const QString &line : counts)
            feed(line);
        sent();
    }
    ManualTimer &bar() { return ManualTimer::of(core.ucCDRProg.timer(3)); }
    // The records of this pass of the event loop are committed (and then acknowledged).
    void commit()
    {
        ManualTimer &t = ManualTimer::of(dl.commitTimer());
        if (t.isActive())
            t.fire();
    }
    // Bar ticks until the console sends something or the pass ends; the lines sent then (lines
    // sent before are passed over).
    QStringList nextShare(int maxTicks = 2000)
    {
        sent();
        for (int i = 0; i < maxTicks && bar().isActive(); ++i) {
            bar().fire();
            const QStringList s = sent();
            if (!s.isEmpty())
                return s;
        }
        return sent();
    }
    qint64 stored() { return records.database().callCount().value_or(-1); }
};

} // namespace

class TestDownload : public QObject {
    Q_OBJECT

private slots:
    // Units on ports 1 and 7 only: two count requests, then a record list built from the counts,
    // units taking turns in key order.
    void countPhaseThenRecordList()
    {
        Rig rig;
        GatewayData.PortFlags = portFlags({1, 7});
        rig.dl.BeginCDRRound();
        QVERIFY(rig.dl.CdrDownloadActive());
        QCOMPARE(rig.sent(), QStringList{"R_CDR11,2"});
        QCOMPARE(rig.core.ucCDRProg.Text(), QStringLiteral("CDR Count  PORT: 1 MCU: 1"));
        QCOMPARE(rig.core.ucCDRProg.Skin(), 1);
        rig.feed(QStringLiteral("A_CDR11,2,3"));
        QCOMPARE(rig.nextShare(), QStringList{"R_CDR23,2"});
        QCOMPARE(rig.core.ucCDRProg.Text(), QStringLiteral("CDR Count  PORT: 2 MCU: 2"));
        rig.feed(QStringLiteral("A_CDR23,2,1"));
        QVERIFY(rig.dl.CdrRequests()[1].Answered);

        QCOMPARE(rig.nextShare(), QStringList{"R_CDR11,1"});
        QCOMPARE(rig.dl.CdrPhase(), 1);
        QCOMPARE(rig.dl.CdrTotal(), 4);
        QStringList commands;
        for (const CDRRequest &r : rig.dl.CdrRequests())
            commands << r.Command;
        QCOMPARE(commands, (QStringList{"R_CDR11,1", "R_CDR23,1", "R_CDR11,1", "R_CDR11,1"}));
        QCOMPARE(rig.core.ucCDRProg.Skin(), 0);
        // Nothing answers: every request gets its share, none is repeated within the list.
        QCOMPARE(rig.nextShare(), QStringList{"R_CDR23,1"});
        QCOMPARE(rig.core.ucCDRProg.Text(), QStringLiteral(" 0%   PORT: 2 MCU: 2"));
        QCOMPARE(rig.nextShare(), QStringList{"R_CDR11,1"});
        QCOMPARE(rig.nextShare(), QStringList{"R_CDR11,1"});
        // The next list asks again for what was not stored.
        QCOMPARE(rig.nextShare(), QStringList{"R_CDR11,1"});
        QCOMPARE(rig.dl.CdrRequests().size(), std::size_t(4));
    }

    void listSizes_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("listSize");
        QTest::newRow("one unit, 200 records") << 1 << 200 << 51;
        QTest::newRow("sixteen units, 10 each") << 16 << 10 << 64;
        QTest::newRow("two units, 2 each") << 2 << 2 << 4;
    }

    void listSizes()
    {
        QFETCH(int, units);
        QFETCH(int, count);
        QFETCH(int, listSize);
        Rig rig;
        GatewayData.PortFlags = QString(32, u'1');
        rig.dl.BeginCDRRound();
        QCOMPARE(rig.dl.CdrRequests().size(), std::size_t(16));
        for (int n = 1; n <= units; ++n)
            rig.feed(QStringLiteral("A_CDR%1,2,%2").arg(getMCU_XY(n)).arg(count));
        for (int i = 0; i < 16; ++i)
            rig.nextShare();
        QCOMPARE(rig.dl.CdrPhase(), 1);
        QCOMPARE(int(rig.dl.CdrRequests().size()), listSize);
        QCOMPARE(rig.dl.CdrTotal(), units * count);
    }

    // Every unit answers 0: the pass ends after the count phase and the next one is scheduled.
    void nothingToFetch()
    {
        Rig rig;
        CdrDownLimit = QStringLiteral("5");
        GatewayData.PortFlags = portFlags({1});
        rig.dl.BeginCDRRound();
        rig.feed(QStringLiteral("A_CDR11,2,0"));
        rig.nextShare();
        QVERIFY(!rig.dl.CdrDownloadActive());
        QCOMPARE(rig.core.ucCDRProg.Text(), QStringLiteral("Next check will start in 5 min"));
        QVERIFY(rig.dl.tmrCDRLimit().isActive());
        QVERIFY(!rig.bar().isActive());
    }

    // A record is stored, then acknowledged; "OK#" counts it; a second "OK#", an "OK#" of a unit
    // without an outstanding acknowledgement and a repeated record change nothing more.
    void storeThenAcknowledge()
    {
        Rig rig;
        rig.countedRound({1, 3}, {"A_CDR11,2,3", "A_CDR13,2,1"});

        rig.feed(record(QStringLiteral("13"), QStringLiteral("57")));
        QCOMPARE(rig.sent(), QStringList()); // not before it is stored
        QCOMPARE(rig.stored(), 0);
        rig.commit();
        QCOMPARE(rig.stored(), 1);
        QCOMPARE(rig.sent(), QStringList{"C_CDR13,2,57"});
        QCOMPARE(rig.dl.McuCdr(1).AckState, 1);
        QCOMPARE(rig.records.database().callIds(ColPort, QStringLiteral("3"))->size(), std::size_t(1));

        rig.feed(QStringLiteral("OK#11")); // unit 11 has nothing outstanding
        QCOMPARE(rig.dl.CdrStored(), 0);
        QCOMPARE(rig.dl.McuCdr(0).Remaining, 3);
        rig.feed(QStringLiteral("OK#13"));
        QCOMPARE(rig.dl.CdrStored(), 1);
        QCOMPARE(rig.dl.McuCdr(1).Remaining, 0);
        QCOMPARE(rig.dl.McuCdr(1).AckState, 2);
        rig.feed(QStringLiteral("OK#13"));
        QCOMPARE(rig.dl.CdrStored(), 1);
        QCOMPARE(rig.dl.McuCdr(1).Remaining, 0);

        // Unit 11's record comes twice (its confirmation was lost): stored once, acknowledged twice.
        rig.feed(record(QStringLiteral("11"), QStringLiteral("8")));
        rig.commit();
        QCOMPARE(rig.sent(), QStringList{"C_CDR11,2,8"});
        rig.feed(record(QStringLiteral("11"), QStringLiteral("8")));
        rig.commit();
        QCOMPARE(rig.sent(), QStringList{"C_CDR11,2,8"});
        QCOMPARE(rig.stored(), 2);
        rig.feed(QStringLiteral("OK#11"));
        QCOMPARE(rig.dl.CdrStored(), 2);
        QCOMPARE(rig.dl.McuCdr(0).Remaining, 2);
    }

    // Records arriving in one pass of the event loop share one commit.
    void recordsInOneReceiveShareACommit()
    {
        Rig rig;
        rig.countedRound({1, 3}, {"A_CDR11,2,3", "A_CDR13,2,1"});
        rig.fakes.client()->deliver((record(QStringLiteral("11"), QStringLiteral("1")) + u'\r' +
                                     record(QStringLiteral("13"), QStringLiteral("2")) + u'\r')
                                        .toLatin1());
        QCOMPARE(rig.dl.pendingCount(), 2);
        rig.commit();
        QCOMPARE(rig.sent(), (QStringList{"C_CDR11,2,1", "C_CDR13,2,2"}));
        QCOMPARE(rig.stored(), 2);
    }

    void repliesWithoutARecord_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("reply");
        QTest::newRow("flags 255") << "4" << record(QStringLiteral("21"), QStringLiteral("5"), QStringLiteral("255"));
        QTest::newRow("count 0") << "0" << record(QStringLiteral("21"), QStringLiteral("5"));
        QTest::newRow("no count reply") << "" << record(QStringLiteral("21"), QStringLiteral("5"));
    }

    // No acknowledgement, nothing stored, the unit is done for this pass.
    void repliesWithoutARecord()
    {
        QFETCH(QString, count);
        QFETCH(QString, reply);
        Rig rig;
        GatewayData.PortFlags = portFlags({5});
        rig.dl.BeginCDRRound();
        if (!count.isEmpty())
            rig.feed(QStringLiteral("A_CDR21,2,") + count);
        rig.sent();
        rig.feed(reply);
        rig.commit();
        QCOMPARE(rig.sent(), QStringList());
        QCOMPARE(rig.stored(), 0);
        QCOMPARE(rig.dl.McuCdr(2).Remaining, -1);
    }

    // Outside a pass the replies change nothing; a key naming no unit drops the line.
    void strayReplies()
    {
        Rig rig;
        GatewayData.PortFlags = portFlags({1});
        rig.feed(QStringLiteral("A_CDR11,2,4"));
        QCOMPARE(rig.dl.McuCdr(0).Remaining, 0);
        rig.dl.BeginCDRRound();
        rig.sent();
        for (const char *bad : {"A_CDR12,2,4", "A_CDR91,2,4", "A_CDR1,2,4", "A_CDR111,2,4", "A_CDRx1,2,4"})
            rig.feed(QString::fromLatin1(bad));
        QVERIFY(!rig.dl.CdrRequests()[0].Answered);
        QCOMPARE(rig.dl.McuCdr(0).Remaining, -1);
        rig.feed(QStringLiteral("A_CDR11,7,4")); // another kind: answered, nothing else
        QVERIFY(rig.dl.CdrRequests()[0].Answered);
        QCOMPARE(rig.dl.McuCdr(0).Remaining, -1);
    }

    // The database refuses the records: none is acknowledged, their units leave the pass, and
    // the operator sees one message.
    void refusedStore()
    {
        Rig rig;
        QVERIFY(rig.home.write(QStringLiteral("Data/CDRGW.db"), QByteArray(2048, 'z')));
        rig.countedRound({1, 3}, {"A_CDR11,2,2", "A_CDR13,2,2"});
        rig.prompt.answer(Prompt::Ok, [&rig](const ScriptedPrompt::Request &) {
            // The bar sends nothing while the box is open.
            QVERIFY(!rig.bar().isActive());
        });
        rig.feed(record(QStringLiteral("11"), QStringLiteral("1")));
        rig.commit();
        rig.feed(record(QStringLiteral("13"), QStringLiteral("2")));
        rig.commit();
        QCOMPARE(rig.sent(), QStringList());
        QCOMPARE(rig.prompt.count(), 1);
        QCOMPARE(rig.prompt.at(0).title, QStringLiteral("Error"));
        QVERIFY(rig.prompt.at(0).text.startsWith(QStringLiteral("Can't store the call records in the database:")));
        QCOMPARE(rig.dl.McuCdr(0).Remaining, -1);
        QCOMPARE(rig.dl.McuCdr(1).Remaining, -1);
        QVERIFY(rig.bar().isActive());
        QCOMPARE(rig.home.read(QStringLiteral("Data/CDRGW.db")), QByteArray(2048, 'z'));
    }

    // "DownLimit" 5: the minutes count down on the bar and the fifth tick starts a pass; with the
    // link down a tick changes nothing.
    void minuteTimer()
    {
        Rig rig;
        GatewayData.PortFlags = portFlags({1});
        CdrDownLimit = QStringLiteral("5");
        rig.dl.ScheduleCDRCheck();
        QCOMPARE(rig.core.ucCDRProg.Text(), QStringLiteral("Next check will start in 5 min"));
        ManualTimer &minute = ManualTimer::of(rig.dl.tmrCDRLimit());
        QCOMPARE(minute.interval(), 60000);
        QStringList texts;
        for (int i = 0; i < 4; ++i) {
            minute.fire();
            texts << rig.core.ucCDRProg.Text();
        }
        QCOMPARE(texts, (QStringList{"Next check will start in 4 min", "Next check will start in 3 min",
                                     "Next check will start in 2 min", "Next check will start in 1 min"}));
        QVERIFY(!rig.dl.CdrDownloadActive());
        rig.fakes.client()->setState(0);
        minute.fire();
        QVERIFY(!rig.dl.CdrDownloadActive());
        rig.fakes.client()->setState(7);
        minute.fire();
        QVERIFY(rig.dl.CdrDownloadActive());
        QVERIFY(!minute.isActive()); // never during a pass
        QCOMPARE(rig.sent().last(), QStringLiteral("R_CDR11,2"));

        // Stop ends the pass and schedules the next one.
        rig.dl.stop();
        QVERIFY(!rig.dl.CdrDownloadActive());
        QVERIFY(minute.isActive());

        CdrDownLimit = QStringLiteral("0");
        rig.dl.ScheduleCDRCheck();
        QCOMPARE(rig.core.ucCDRProg.Text(), QStringLiteral("Auto downloading is disable"));
        QVERIFY(!minute.isActive());
    }

    // Start during a record phase begins afresh; records already stored stay. Ending the pass
    // (a disconnection) shows "Done ...", and a stored record still waiting for its commit is
    // committed and acknowledged first.
    void restartAndEnd()
    {
        Rig rig;
        GatewayData.PortFlags = portFlags({1});
        rig.dl.BeginCDRRound();
        rig.feed(QStringLiteral("A_CDR11,2,2"));
        rig.nextShare();
        QCOMPARE(rig.dl.CdrPhase(), 1);
        rig.feed(record(QStringLiteral("11"), QStringLiteral("40")));
        rig.commit();
        rig.sent();
        rig.dl.BeginCDRRound();
        QCOMPARE(rig.dl.CdrPhase(), 0);
        QCOMPARE(rig.sent(), QStringList{"R_CDR11,2"});
        QCOMPARE(rig.stored(), 1);

        rig.feed(QStringLiteral("A_CDR11,2,1"));
        rig.nextShare();
        rig.feed(record(QStringLiteral("11"), QStringLiteral("41")));
        QCOMPARE(rig.dl.pendingCount(), 1);
        rig.dl.EndCDRRound();
        QCOMPARE(rig.sent(), QStringList{"C_CDR11,2,41"});
        QCOMPARE(rig.stored(), 2);
        QCOMPARE(rig.core.ucCDRProg.Text(), QStringLiteral("Done ..."));
        QVERIFY(!rig.bar().isActive());
    }

    // No present unit: the pass is marked running, nothing is sent, the minute timer stays off.
    void noPresentUnit()
    {
        Rig rig;
        CdrDownLimit = QStringLiteral("5");
        GatewayData.PortFlags = QString(32, u'0');
        rig.dl.BeginCDRRound();
        QVERIFY(rig.dl.CdrDownloadActive());
        QCOMPARE(rig.sent(), QStringList());
        QVERIFY(!rig.dl.tmrCDRLimit().isActive());
        QCOMPARE(rig.core.ucCDRProg.Text(), QStringLiteral("Done ..."));
    }
};

QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"
