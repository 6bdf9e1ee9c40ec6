// A received message end to end: the console's real TCP link against the fake gateway, which
// announces a message in module 23's SIM storage, answers the console's read with the PDU (in two
// lines) and waits for the delete. The message ends as one row of table SMS, and the delete goes
// out only once it is there.
//
// The PDU is python-messaging's test_decoding_number_alphanumeric ([PYMSG]).
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "records/callrecorddb.h"
#include "records/callrecords.h"
#include "support/fakegateway.h"
#include "support/linkpump.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/samplepdus.h"
#include "support/scriptedprompt.h"
#include "support/temphome.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

class TestSmsReceiptE2e : public QObject {
    Q_OBJECT

private slots:
    void announcedReadStoredDeleted()
    {
        ProgramState state;
        TempHome home;
        ManualTimerFactory timers;
        ConsoleCore core;
        ScriptedPrompt prompt;
        CallRecords records(core);
        CDRDbPath = home.filePath(QStringLiteral("Data/CDRGW-7.db"));
        SmsSeq = 40;

        FakeGateway gw;
        QVERIFY(gw.listen());
        int rowsAtDelete = -1;
        gw.sendLine(QStringLiteral("I_ALR231,19,0,\"SM\",4"))
            .expect(QStringLiteral("R_SMS23,40,137,4"))
            .sendLine(QStringLiteral("A_SMS23,40,80,,,") + kFonic.left(200))
            .sendLine(QStringLiteral("A_SMS23,40,96,,,") + kFonic.mid(200))
            .expect(QStringLiteral("C_SMS23,41,17,4,"))
            .call([&] { rowsAtDelete = int(records.database().smsRows().value_or(std::vector<SmsRow>{}).size()); });

        core.objSpool.InitNET(QStringLiteral("127.0.0.1"), QString::number(gw.port()));
        core.objSpool.FillBuffer();
        QVERIFY(pumpUntil(timers, [&] { return core.objSpool.isConnected(); }));
        QVERIFY2(gw.waitForDone(5000), qPrintable(gw.failure()));

        QCOMPARE(rowsAtDelete, 1);
        const std::vector<SmsRow> rows = records.database().smsRows().value();
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].port, QStringLiteral("7"));
        QCOMPARE(rows[0].sim, QStringLiteral("1"));
        QCOMPARE(rows[0].resvNum, QStringLiteral("FONIC"));
        QVERIFY(rows[0].MSG.startsWith(u"Lieber FONIC Kunde"));
        QCOMPARE(gw.lines(), (QStringList{QStringLiteral("R_SMS23,40,137,4"), QStringLiteral("C_SMS23,41,17,4,")}));
        QCOMPARE(SmsSeq, 42);

        core.objSpool.Disconnect();
        CDRDbPath.clear();
    }
};

QTEST_MAIN(TestSmsReceiptE2e)
#include "tst_smsreceipt_e2e.moc"
