// A received message end to end: the console's real TCP link against the fake gateway, which
// announces a message in module 23's SIM storage, answers the console's read with the PDU (in two
// lines, or in one line past a reply's 255-character payload) and waits for the delete. The
// message ends as one row of table SMS, and the delete goes out only once it is there. A PDU that
// does not decode stays in the module: nothing is stored, no delete goes out, the next message is
// read.
//
// The two-line PDU is python-messaging's test_decoding_number_alphanumeric ([PYMSG]).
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

namespace {

// A console with its call records in a private home, linked to a fake gateway that runs a script.
struct LinkedRecords {
    ProgramState state;
    TempHome home;
    ManualTimerFactory timers;
    ConsoleCore core;
    ScriptedPrompt prompt;
    CallRecords records{core};
    FakeGateway gw;

    LinkedRecords()
    {
        CDRDbPath = home.filePath(QStringLiteral("Data/CDRGW-7.db"));
        SmsSeq = 40;
    }
    ~LinkedRecords()
    {
        core.objSpool.Disconnect();
        CDRDbPath.clear();
    }

    // Connects and runs the gateway's script to its end.
    bool run()
    {
        if (!gw.listen())
            return false;
        core.objSpool.InitNET(QStringLiteral("127.0.0.1"), QString::number(gw.port()));
        core.objSpool.FillBuffer();
        if (!pumpUntil(timers, [&] { return core.objSpool.isConnected(); }))
            return false;
        return gw.waitForDone(5000);
    }
    // Module 23 announces a message in its SIM storage at index 4, the console reads it, the module
    // answers with these lines and the console deletes the message: runs that script to its end.
    // rowsAtDelete: the rows stored when the delete came.
    bool receive(const QStringList &replies, int &rowsAtDelete)
    {
        gw.sendLine(QStringLiteral("I_ALR231,19,0,\"SM\",4")).expect(QStringLiteral("R_SMS23,40,137,4"));
        for (const QString &line : replies)
            gw.sendLine(line);
        gw.expect(QStringLiteral("C_SMS23,41,17,4,")).call([&] { rowsAtDelete = int(rows().size()); });
        return run();
    }
    std::vector<SmsRow> rows() { return records.database().smsRows().value_or(std::vector<SmsRow>{}); }
    QStringList logTexts()
    {
        QStringList out;
        for (const LogRow &r : records.database().logRows().value_or(std::vector<LogRow>{}))
            out << r.port + u'|' + r.sim + u'|' + r.Log;
        return out;
    }
};

} // namespace

class TestSmsReceiptE2e : public QObject {
    Q_OBJECT

private slots:
    void announcedReadStoredDeleted()
    {
        LinkedRecords t;
        int rowsAtDelete = -1;
        QVERIFY2(t.receive({QStringLiteral("A_SMS23,40,80,,,") + kFonic.left(200),
                            QStringLiteral("A_SMS23,40,96,,,") + kFonic.mid(200)},
                           rowsAtDelete),
                 qPrintable(t.gw.failure()));

        QCOMPARE(rowsAtDelete, 1);
        const std::vector<SmsRow> rows = t.rows();
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows[0].port, QStringLiteral("7"));
        QCOMPARE(rows[0].sim, QStringLiteral("1"));
        QCOMPARE(rows[0].resvNum, QStringLiteral("FONIC"));
        QVERIFY(rows[0].MSG.startsWith(u"Lieber FONIC Kunde"));
        QCOMPARE(t.gw.lines(), (QStringList{QStringLiteral("R_SMS23,40,137,4"), QStringLiteral("C_SMS23,41,17,4,")}));
        QCOMPARE(SmsSeq, 42);
    }

    // A PDU in one line runs past the 255 characters of a reply's payload: it is read whole.
    void longPduInOneLine_data()
    {
        QTest::addColumn<QString>("pdu");
        QTest::addColumn<QString>("text");
        QTest::newRow("UCS2, 60 characters") << kParcelUcs2 << kParcelUcs2Text;
        QTest::newRow("7-bit, 150 characters") << kParcel7bit << kParcel7bitText;
    }

    void longPduInOneLine()
    {
        QFETCH(QString, pdu);
        QFETCH(QString, text);
        QVERIFY(pdu.size() > 255);
        LinkedRecords t;
        int rowsAtDelete = -1;
        QVERIFY2(t.receive({QStringLiteral("A_SMS23,40,0,,,") + pdu}, rowsAtDelete), qPrintable(t.gw.failure()));

        QCOMPARE(rowsAtDelete, 1);
        const std::vector<SmsRow> rows = t.rows();
        QCOMPARE(rows.size(), std::size_t(1));
        // Its sender, and the time its service centre stamped it with.
        QCOMPARE((QStringList{rows[0].port, rows[0].sim, rows[0].resvNum, rows[0].recvTime, rows[0].MSG}),
                 (QStringList{QStringLiteral("7"), QStringLiteral("1"), kParcelSender, kParcelTime, text}));
    }

    // A PDU that does not decode whole (here 20 octets short of its user data) is not kept as
    // text and stays in the module; the port's next message is read.
    void undecodablePduStaysInTheModule()
    {
        LinkedRecords t;
        const QString cut = kParcel7bit.chopped(40);
        QVERIFY(cut.size() > 255);
        QTest::ignoreMessage(QtWarningMsg, "received SMS of port 7 not decoded (TRUNC, 278 characters); it stays in the module");
        t.gw.sendLine(QStringLiteral("I_ALR231,19,0,\"SM\",4"))
            .sendLine(QStringLiteral("I_ALR231,19,0,\"SM\",5"))
            .expect(QStringLiteral("R_SMS23,40,137,4"))
            .sendLine(QStringLiteral("A_SMS23,40,0,,,") + cut)
            .expect(QStringLiteral("R_SMS23,41,137,5"));
        QVERIFY2(t.run(), qPrintable(t.gw.failure()));

        QVERIFY(t.rows().empty());
        QCOMPARE(t.gw.lines(), (QStringList{QStringLiteral("R_SMS23,40,137,4"), QStringLiteral("R_SMS23,41,137,5")}));
        const QString received = QStringLiteral("7|1|SMS Message was received");
        QCOMPARE(t.logTexts(), (QStringList{received, received,
                                            QStringLiteral("7|1|The SMS could not be decoded (TRUNC); it stays in "
                                                           "the module memory.")}));
    }
};

QTEST_MAIN(TestSmsReceiptE2e)
#include "tst_smsreceipt_e2e.moc"
