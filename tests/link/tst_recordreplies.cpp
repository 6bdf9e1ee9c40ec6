// The hash lines and the call-record replies in the reply parser: "OK#" confirms a call record
// and answers the first half of an SMS, "ERROR#" refuses an SMS write and flags the dialler,
// "END#" ends the dialler's send. An SMS's "OK#" is never eaten by a running download.
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "records/callrecords.h"
#include "support/fakelinkconsole.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

struct Rig : FakeLinkConsole {
    ScriptedPrompt prompt;
    CallRecords records{core};
    QStringList results;

    Rig()
    {
        CDRDbPath = home.filePath(QStringLiteral("Data/CDRGW.db"));
        GatewayData.PortFlags = QStringLiteral("101") + QString(29, u'0');
        netUp();
        QObject::connect(&core.objSpool, &CSpooling::WriteResult,
                         [this](bool ok) { results << (ok ? QStringLiteral("ack") : QStringLiteral("refused")); });
    }
    ~Rig() { CDRDbPath.clear(); }
    // An SMS write whose current item carries tag.
    void smsWrite(const QString &tag)
    {
        WriteCmds.clear();
        WriteCmds.append(QStringLiteral("C_SMS11,1,2"), QStringLiteral("SMS to port 1")).Respons = tag;
        WriteCmds.Index = 0;
        WriteCmds.Expect = QStringLiteral("SMS1");
    }
    // Unit 13 holds an acknowledged record waiting for its confirmation.
    void acknowledgedRecord()
    {
        records.download().BeginCDRRound();
        core.objSpool.AnalyzeCmd(QStringLiteral("A_CDR13,2,2"));
        core.objSpool.AnalyzeCmd(
            QStringLiteral("A_CDR13,1,57,9,S,D,C,00301214031005,56341214031005,01371214031005,1,2,48,7,OP"));
        records.download().flushPending();
    }
};

} // namespace

class TestRecordReplies : public QObject {
    Q_OBJECT

private slots:
    void hashLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("dtmfPending");
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("dtmfDone");
        QTest::addColumn<bool>("dtmfError");

        QTest::newRow("OK# answers the tagged half") << "OK#" << "SMS1" << false << "ack" << false << false;
        QTest::newRow("OK# leaves an untagged item") << "OK#" << "" << false << "" << false << false;
        QTest::newRow("ERROR# refuses any SMS item") << "ERROR#" << "" << false << "refused" << false << false;
        QTest::newRow("ERROR# flags the dialler too") << "xERROR#" << "SMS1" << true << "refused" << false << true;
        QTest::newRow("END# ends the dialler's send") << "END#" << "" << true << "" << true << false;
        QTest::newRow("END# with no send pending") << "END#" << "" << false << "" << false << false;
        QTest::newRow("OK# wins over ERROR#") << "ERROR#OK#" << "SMS1" << true << "ack" << false << false;
    }

    void hashLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, tag);
        QFETCH(bool, dtmfPending);
        QFETCH(QString, results);
        QFETCH(bool, dtmfDone);
        QFETCH(bool, dtmfError);
        Rig rig;
        rig.smsWrite(tag);
        DtmfPending = toFlag(dtmfPending);
        rig.core.objSpool.AnalyzeCmd(line);
        QCOMPARE(rig.results.join(u','), results);
        QCOMPARE(isSet(DtmfDone), dtmfDone);
        QCOMPARE(isSet(DtmfError), dtmfError);
    }

    // During a download an SMS's "OK#" (no unit after it) still answers the SMS, and a unit's
    // confirmation counts the record and answers the tagged item as well.
    void noCrossTalkWithSms()
    {
        Rig rig;
        rig.acknowledgedRecord();
        rig.smsWrite(QStringLiteral("SMS1"));
        rig.core.objSpool.AnalyzeCmd(QStringLiteral("OK#"));
        QCOMPARE(rig.results, QStringList{"ack"});
        QCOMPARE(rig.records.download().CdrStored(), 0);

        rig.core.objSpool.AnalyzeCmd(QStringLiteral("OK#13"));
        QCOMPARE(rig.records.download().CdrStored(), 1);
        QCOMPARE(rig.results, (QStringList{"ack", "ack"}));

        // An "OK#" naming a unit with nothing outstanding counts nothing but still answers.
        rig.core.objSpool.AnalyzeCmd(QStringLiteral("OK#11"));
        QCOMPARE(rig.records.download().CdrStored(), 1);
        QCOMPARE(rig.results.size(), 3);
    }

    // A fed-back command is never a gateway's confirmation or record.
    void fedBackLinesDoNothing()
    {
        Rig rig;
        rig.acknowledgedRecord();
        rig.smsWrite(QStringLiteral("SMS1"));
        rig.core.objSpool.FeedBackAccepted(QStringLiteral("C_SMSOK#13"));
        rig.core.objSpool.FeedBackAccepted(QStringLiteral("A_CDR11,2,5"));
        QCOMPARE(rig.records.download().CdrStored(), 0);
        QCOMPARE(rig.records.download().McuCdr(0).Remaining, -1);
        QVERIFY(rig.results.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRecordReplies)
#include "tst_recordreplies.moc"
