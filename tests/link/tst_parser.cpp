// The reply parser: the order of its stages and which stage ends a line, the split into code and
// payload, the dispatch on the exact code, the relay-server lines, the read, file-transfer and
// backup acknowledgements, the modem result words, the connection replies, fed-back commands and
// the containment of faults.
//
// Every seam the parser reaches is a recorder writing into one trace, so a row of a table states
// exactly what a line did and in which order.

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/queues.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"
#include "support/fakelinkconsole.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"

#include <QtTest>
#include <stdexcept>

using namespace halvane;
using namespace halvane::test;

namespace {

// A console on a fake TCP link, every seam recorded, manual timers, scripted boxes. The link's
// sends join the call log as "send:<line>" as they happen; the test's own events are plain texts.
struct Rig : FakeLinkConsole {
    ScriptedPrompt prompt;
    CallLog log;
    RecordingConnection connection{log};
    RecordingMainView main{log};
    RecordingMonitor monitor{log};
    RecordingForward forward{log};
    RecordingBackup backup{log};
    RecordingRecords records{log};
    QByteArray seen; // the link's bytes already moved into the log

    Rig()
    {
        core.setConnection(&connection);
        core.setMainView(&main);
        core.setMonitor(&monitor);
        core.setForward(&forward);
        core.setBackup(&backup);
        core.setRecords(&records);
        core.vars.g_Receiving = kTrue; // the receiving flag's panel text is tested on its own

        netUp();

        log.beforeCall = [this] { syncSends(); };
        QObject::connect(&core.objSpool, &CSpooling::WriteResult, [this](bool ok) {
            event(ok ? QStringLiteral("ack:1") : QStringLiteral("ack:0"));
        });
        prompt.setWhileOpen([this](const ScriptedPrompt::Request &r) { event(QStringLiteral("box:") + r.title); });
        core.objSpool.parser().realTimeUpdate = [this](const QString &kind, const QStringList &f) {
            event(QStringLiteral("update%1:%2").arg(kind, QStringList(f.mid(0, 7)).join(u',')));
        };
    }

    ~Rig()
    {
        core.setConnection(nullptr);
        core.setMainView(nullptr);
        core.setMonitor(nullptr);
        core.setForward(nullptr);
        core.setBackup(nullptr);
        core.setRecords(nullptr);
    }

    // One event of the test's own, after the sends so far.
    void event(const QString &e)
    {
        syncSends();
        log.calls << e;
    }

    void syncSends()
    {
        const QByteArray all = fakes.client()->written();
        const QByteArray fresh = all.mid(seen.size());
        seen = all;
        for (const QByteArray &cmd : fresh.split('\r')) {
            if (!cmd.isEmpty())
                log.calls << QStringLiteral("send:") + QString::fromLatin1(cmd);
        }
    }

    // A probe for a code: records that the dispatch reached it, with the payload it got.
    void probe(const QString &code)
    {
        core.objSpool.parser().registerHandler(code, [this](ReplyLine &l) {
            event(QStringLiteral("code:%1|%2%3").arg(l.code, l.payload,
                                                      l.fedBack ? QStringLiteral("|fedBack") : QString()));
        });
    }

    QStringList feed(const QString &line, bool fShowInDBG = true)
    {
        log.calls.clear();
        core.objSpool.AnalyzeCmd(line, fShowInDBG);
        syncSends();
        return log.calls;
    }

    QStringList feedBack(const QString &line)
    {
        log.calls.clear();
        core.objSpool.FeedBackAccepted(line);
        syncSends();
        return log.calls;
    }

    // A write-family run of the status bar with one current item.
    void startRun(const QString &kind, const QString &key, const QString &expect = QString())
    {
        WriteCmds.clear();
        WriteCmds.append(key, QStringLiteral("item"));
        WriteCmds.Index = 0;
        WriteCmds.Expect = expect;
        core.ucProgress.StartProgress(kind, 1, 3, 3000);
    }
};

// The messages of the link's logging category while it lives, as "category: text".
struct LinkMessages {
    LinkMessages()
    {
        current() = this;
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (current() && context.category && QLatin1String(context.category) == QLatin1String("halvane.link"))
                current()->lines << QLatin1String(context.category) + QStringLiteral(": ") + text;
        });
    }
    ~LinkMessages()
    {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    static LinkMessages *&current()
    {
        static LinkMessages *instance = nullptr;
        return instance;
    }

    QStringList lines;

private:
    QtMessageHandler previous_ = nullptr;
};

QString joined(const QStringList &l) { return l.join(QStringLiteral(" ; ")); }

} // namespace

class TestParser : public QObject {
    Q_OBJECT

private slots:
    // ---- stages and dispatch ----------------------------------------------------------------

    void routing_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("trace");

        // Stage 5 lets the line go on; stage 6 ends it.
        QTest::newRow("dialer end goes on") << "A_TGN11,1" << "monitor.dialerEndProgress() ; code:A_TGN|11,1";
        QTest::newRow("dialer end, then update text") << "A_TGN Master Updating 5%"
                                                      << "monitor.dialerEndProgress() ; main.lblUpdateStatus(A_TGN Master Updating 5%)";
        QTest::newRow("firmware text ends") << "Master Updating 50%" << "main.lblUpdateStatus(Master Updating 50%)";
        // Stage 7: first marker in the order OK#, END#, ERROR#; no code, so no dispatch.
        QTest::newRow("hash OK#") << "A_CDR11,2,OK#" << "records.hashLine(OK#|A_CDR11,2,OK#)";
        QTest::newRow("hash END# before ERROR#") << "A_CDR11ERROR#END#" << "records.hashLine(END#|A_CDR11ERROR#END#)";
        QTest::newRow("hash ERROR#") << "ERROR#" << "records.hashLine(ERROR#|ERROR#)";
        // Stage 8 ends anything matching "*SRV*:*".
        QTest::newRow("relay line, unknown word") << "SRV7:HELLO" << "";
        QTest::newRow("relay pattern inside a reply") << "A_SIM111,SRV,x:1" << "";
        QTest::newRow("SRV without colon") << "A_SIM111,SRV" << "code:A_SIM|111,SRV";
        // Stage 11: the modem words anywhere in the line.
        QTest::newRow("CONNECT") << "CONNECT 9600" << "connection.RecievingChange()";
        QTest::newRow("DISCONNECT is CONNECT") << "DISCONNECT" << "connection.RecievingChange()";
        QTest::newRow("CONNECT wins over BUSY") << "CONNECT BUSY" << "connection.RecievingChange()";
        // Stage 12: exact codes.
        QTest::newRow("OK") << "OK" << "ack:1";
        QTest::newRow("OK blank digit") << "OK 1" << "code:OK 1|";
        QTest::newRow("OK digit") << "OK1" << "code:OK1|";
        QTest::newRow("ERROR 3") << "ERROR 3" << "ack:0";
        QTest::newRow("ERROR") << "ERROR" << "ack:0";
        QTest::newRow("xERROR") << "xERROR" << "code:xERRO|R";
        QTest::newRow("B_OK") << "B_OK" << "";
        QTest::newRow("B_OK digit") << "B_OK1" << "code:B_OK1|";
        QTest::newRow("P_ER") << "P_ER" << "";
        QTest::newRow("C_SFT 1 disconnects") << "C_SFT1" << "connection.ConnectChange(,1)";
        QTest::newRow("C_SFT 2 logs in again") << "C_SFT2" << "connection.RecievingChange()";
        QTest::newRow("C_SFT 1 comma") << "C_SFT1," << "";
        QTest::newRow("C_SFT empty") << "C_SFT" << "";
        QTest::newRow("A_ATC") << "A_ATC11,0" << "";
        QTest::newRow("A_CPW mask 0 outside the login") << "A_CPW0" << "ack:1";
        QTest::newRow("four characters") << "A_SI" << "code:A_SI|";
        QTest::newRow("empty line") << "" << "";
    }

    void routing()
    {
        QFETCH(QString, line);
        QFETCH(QString, trace);

        Rig rig;
        // Probes on the codes these lines would have if they reached the dispatch.
        for (const char *code : {"A_TGN", "A_SIM", "A_CDR", "SRV7:", "CONNE", "DISCO", "Maste", "xERRO",
                                 "A_SI", "OK 1", "OK1", "B_OK1"})
            rig.probe(QString::fromLatin1(code));

        QCOMPARE(joined(rig.feed(line)), trace);
        QVERIFY(rig.fakes.client()->written().isEmpty());
    }

    void codeAndPayload()
    {
        Rig rig;
        rig.probe(QStringLiteral("A_SMS"));
        rig.probe(QStringLiteral("A_SIM"));

        QCOMPARE(joined(rig.feed(QStringLiteral("A_SIM111,1,2"))), QStringLiteral("code:A_SIM|111,1,2"));

        // Payload: characters 6 to 260 of the line.
        QString longLine = QStringLiteral("A_SMS");
        for (int i = 0; i < 295; ++i)
            longLine += QChar(u'a' + i % 26);
        const QStringList got = rig.feed(longLine);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0], QStringLiteral("code:A_SMS|") + longLine.mid(5, 255));
    }

    void errorRefusesAndHurriesStatus()
    {
        Rig rig;
        rig.core.monitorBar.StartProgress(2, 1000, 10);
        QVERIFY(rig.core.monitorBar.timer(2).isActive());
        WriteOK = kTrue;

        QCOMPARE(joined(rig.feed(QStringLiteral("ERROR 3"))), QStringLiteral("ack:0"));
        QCOMPARE(StsOK, kTrue);
        QCOMPARE(WriteOK, kFalse);
        QCOMPARE(WriteFailed, kTrue);
        QCOMPARE(rig.core.monitorBar.timer(2).interval(), 2);

        rig.feed(QStringLiteral("OK"));
        QCOMPARE(WriteOK, kTrue);
        QCOMPARE(WriteFailed, kFalse);
    }

    void receivingFlag()
    {
        Rig rig;
        rig.probe(QStringLiteral("A_SIM"));
        rig.probe(QStringLiteral("A_MOD"));
        rig.core.vars.g_Receiving = kFalse;
        rig.core.ucProgress.setPanelText(QStringLiteral("Connected"));

        rig.feed(QStringLiteral("OK"));
        QCOMPARE(rig.core.vars.g_Receiving, kFalse);
        QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("Connected"));

        rig.feed(QStringLiteral("A_SIM111,1"));
        QCOMPARE(rig.core.vars.g_Receiving, kTrue);
        QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")),
                 QStringLiteral("Receiving Data..."));

        // Later lines leave the panel alone.
        rig.core.ucProgress.setPanelText(QStringLiteral("other"));
        rig.feed(QStringLiteral("A_MOD11,1"));
        QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("other"));
    }

    void forwardAndEcho()
    {
        Rig rig;
        rig.probe(QStringLiteral("A_SIM"));
        rig.forward.connected = true;
        rig.core.debug.enableDebug = true;
        rig.core.debug.enableFilter = false;

        QCOMPARE(joined(rig.feed(QStringLiteral("A_SIM111,1"))),
                 QStringLiteral("forward.sendLine(A_SIM111,1) ; code:A_SIM|111,1"));
        QCOMPARE(rig.core.debug.plainText(), QStringLiteral("A_SIM111,1\n"));

        // fShowInDBG false: forwarded, not echoed.
        QCOMPARE(joined(rig.feed(QStringLiteral("A_SIM112,1"), false)),
                 QStringLiteral("forward.sendLine(A_SIM112,1) ; code:A_SIM|112,1"));
        QCOMPARE(rig.core.debug.plainText(), QStringLiteral("A_SIM111,1\n"));

        // Password lines are neither forwarded nor echoed; the login reply is forwarded, not shown.
        QCOMPARE(joined(rig.feed(QStringLiteral("C_CPW1234"))), QString());
        QCOMPARE(joined(rig.feed(QStringLiteral("SRV7:PSW"))),
                 QStringLiteral("connection.StartLogin(SRV7:PSW,||Login|10000)"));
        QCOMPARE(joined(rig.feed(QStringLiteral("A_CPW3"))),
                 QStringLiteral("forward.sendLine(A_CPW3) ; main.ApplyFeatureMask(3) ; ack:1"));
        QCOMPARE(rig.core.debug.plainText(), QStringLiteral("A_SIM111,1\n"));
        QCOMPARE(rig.core.debug.lineCount(), 1);
    }

    // Every password code, anywhere in the line: a line from the gateway is neither forwarded nor
    // echoed, and the same line fed back by the write queue reaches no handler.
    void passwordLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("code"); // the code a handler is registered for
        QTest::newRow("gateway login") << "C_CPW1234" << "C_CPW";
        QTest::newRow("admin password") << "C_APWsecret" << "C_APW";
        QTest::newRow("user password") << "C_UPW1,pw" << "C_UPW";
        QTest::newRow("relay login") << "SRV7:PSWsecret,U-9" << "SRV7:";
        QTest::newRow("code inside the line") << "X_ABCnote C_APWsecret" << "X_ABC";
    }

    void passwordLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, code);
        Rig rig;
        rig.probe(code);
        rig.forward.connected = true;
        rig.core.debug.enableDebug = true;
        rig.core.debug.enableFilter = false;

        QVERIFY(rig.feed(line).filter(QStringLiteral("forward.")).isEmpty());
        QCOMPARE(rig.core.debug.plainText(), QString());
        QCOMPARE(joined(rig.feedBack(line)), QString());
    }

    // The markers the stages look for count wherever they stand in the line: at its start, at its
    // end, after characters a quick search looks for first, or next to another marker.
    void markersAnywhere_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("shown"); // echoed in the debug console (and forwarded)
        QTest::addColumn<QString>("trace");

        auto shownRow = [](const char *name, const QString &line, const QString &rest) {
            const QString forwarded = QStringLiteral("forward.sendLine(%1)").arg(line);
            QTest::newRow(name) << line << true << (rest.isEmpty() ? forwarded : forwarded + QStringLiteral(" ; ") + rest);
        };
        // Password codes: never forwarded nor shown; the line still reaches its handler.
        QTest::newRow("relay login code first") << ":PSW1" << false << "";
        QTest::newRow("code after other W") << "X_ABCW,W C_APWx" << false << "code:X_ABC|W,W C_APWx";
        QTest::newRow("code at the end") << "X_ABC,C_UPW" << false << "code:X_ABC|,C_UPW";
        QTest::newRow("code right after W") << "X_ABCWC_CPW" << false << "code:X_ABC|WC_CPW";
        QTest::newRow("login reply inside: forwarded, not shown")
            << "X_ABC,A_CPW7" << false << "forward.sendLine(X_ABC,A_CPW7) ; code:X_ABC|,A_CPW7";
        shownRow("no code, a W", QStringLiteral("X_ABC,C_CP W"), QStringLiteral("code:X_ABC|,C_CP W"));
        // Modem words, also inside a reply.
        shownRow("CONNECT inside", QStringLiteral("X_ABC,CONNECT"), QStringLiteral("connection.RecievingChange()"));
        shownRow("DISCONNECTED", QStringLiteral("X_ABCDISCONNECTED"), QStringLiteral("connection.RecievingChange()"));
        shownRow("NO DIAL TONE", QStringLiteral("X_ABC NO DIAL TONE"), QStringLiteral("box:Modem Error"));
        shownRow("NO CARRIER at the end", QStringLiteral("X_ABC,NO CARRIER"), QStringLiteral("box:Modem Error"));
        shownRow("LINE BUSY", QStringLiteral("X_ABC,LINE BUSY"), QStringLiteral("box:Modem Error"));
        shownRow("DELAYED", QStringLiteral("X_ABCDELAYED"), QStringLiteral("box:Modem Error"));
        shownRow("N and Y but no word", QStringLiteral("X_ABC,CONNEC,BUS Y"), QStringLiteral("code:X_ABC|,CONNEC,BUS Y"));
        // Hash markers: the first in the order OK#, END#, ERROR#, wherever they stand.
        shownRow("OK# after another #", QStringLiteral("X_ABC#1,OK#"), QStringLiteral("records.hashLine(OK#|X_ABC#1,OK#)"));
        shownRow("OK# after END#", QStringLiteral("X_ABCEND#,OK#"), QStringLiteral("records.hashLine(OK#|X_ABCEND#,OK#)"));
        shownRow("END# after ERROR#", QStringLiteral("X_ABC,ERROR#,END#"),
                 QStringLiteral("records.hashLine(END#|X_ABC,ERROR#,END#)"));
        shownRow("ERROR# after a #", QStringLiteral("#ERROR#"), QStringLiteral("records.hashLine(ERROR#|#ERROR#)"));
        shownRow("OK blank #", QStringLiteral("X_ABC,OK #"), QStringLiteral("code:X_ABC|,OK #"));
        // Relay lines: an "SRV" with a ":" after it.
        shownRow("colon only before SRV", QStringLiteral("X_ABC:SRV"), QStringLiteral("code:X_ABC|:SRV"));
        shownRow("colon right after SRV", QStringLiteral("X_ABCSRV:"), QString());
        shownRow("a later SRV", QStringLiteral("X_ABCV,SRV,x:1"), QString());
        shownRow("S:RV", QStringLiteral("X_ABC,S:RV"), QStringLiteral("code:X_ABC|,S:RV"));
        // The firmware progress text.
        shownRow("update text inside", QStringLiteral("X_ABC UMaster Updating 7%"),
                 QStringLiteral("main.lblUpdateStatus(X_ABC UMaster Updating 7%)"));
        shownRow("update text cut short", QStringLiteral("X_ABC Master Updatin"),
                 QStringLiteral("code:X_ABC| Master Updatin"));
    }

    void markersAnywhere()
    {
        QFETCH(QString, line);
        QFETCH(bool, shown);
        QFETCH(QString, trace);
        Rig rig;
        rig.probe(QStringLiteral("X_ABC"));
        rig.forward.connected = true;
        rig.core.debug.enableDebug = true;
        rig.core.debug.enableFilter = false;
        if (trace.contains(u"box:"))
            rig.prompt.answer(Prompt::Ok);

        QCOMPARE(joined(rig.feed(line)), trace);
        QCOMPARE(rig.core.debug.plainText(), shown ? line + u'\n' : QString());
    }

    void analyzeGateOff()
    {
        Rig rig;
        rig.core.debug.enableDebug = true;
        rig.core.debug.analyze = false;
        rig.core.prgLoading.setVisible(true);
        ReadCmds.append(QStringLiteral("R_SIM111"), QStringLiteral("SIM"));

        for (const char *line : {"A_SIM111,1,2", "OK", "CONNECT", "SRV7:PING", "C_SFT1", "A_CPW5",
                                 "Master Updating 1%", "A_TGN"})
            QCOMPARE(joined(rig.feed(QString::fromLatin1(line))), QString());
        QCOMPARE(ReadOK, kFalse);
        QCOMPARE(GatewayData.FeatureMask, QString());
        QVERIFY(rig.core.debug.plainText().startsWith(QStringLiteral("A_SIM111,1,2\nOK\n")));
    }

    // ---- stage 10 ----------------------------------------------------------------------------

    void fileTransferAcknowledgement()
    {
        Rig rig;
        rig.startRun(QStringLiteral("file"), QStringLiteral("C_HFL:10"), QStringLiteral("OK#"));
        QCOMPARE(rig.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadFile));

        // The hash line reaches its hook and still acknowledges the transfer.
        QCOMPARE(joined(rig.feed(QStringLiteral("A_CDR11,2,OK#"))), QStringLiteral("records.hashLine(OK#|A_CDR11,2,OK#) ; ack:1"));
        QCOMPARE(joined(rig.feed(QStringLiteral("X_ABC111,25"))), QString());

        // Expected "OK": the whole line "OK" acknowledges twice (stage 10, then the dispatch).
        WriteCmds.Expect = QStringLiteral("OK");
        QCOMPARE(joined(rig.feed(QStringLiteral("OK"))), QStringLiteral("ack:1 ; ack:1"));

        // An empty expected text acknowledges nothing by itself.
        WriteCmds.Expect.clear();
        QCOMPARE(joined(rig.feed(QStringLiteral("X_ABC111,1"))), QString());

        // Once the run has ended, the kind left behind no longer acknowledges anything.
        WriteCmds.Expect = QStringLiteral("OK#");
        rig.core.ucProgress.EndProgress(3);
        QCOMPARE(rig.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadFile));
        QCOMPARE(joined(rig.feed(QStringLiteral("A_CDR11,2,OK#"))), QStringLiteral("records.hashLine(OK#|A_CDR11,2,OK#)"));
    }

    void backupConversion_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("written");

        QTest::newRow("BCH") << "R_BCH05" << "A_BCH05,3,1234" << "C_BCH05,1,1234";
        QTest::newRow("PRT") << "R_PRT11" << "A_PRT11,2,05,1" << "C_PRT11,0,05,1";
        QTest::newRow("CLK") << "R_CLK" << "A_CLK01,02,10,3,12,30" << "C_CLK01,02,10,3,12,30";
        QTest::newRow("ISD drops the version") << "R_ISD" << "A_ISD12,0,50,1,0" << "C_ISD0,50,1,0";
        QTest::newRow("MOD with kind") << "R_MOD11" << "A_MOD11,1,,,60,1,5" << "C_MOD11,,,,60,1,5,";
        QTest::newRow("MOD without kind") << "R_MOD11" << "A_MOD11,,60,1" << "C_MOD11,,60,1,";
        QTest::newRow("SIM") << "R_SIM243" << "A_SIM243,5,6,,7" << "C_SIM243,5,6,,7";
        QTest::newRow("other reply holding the text") << "R_SEL" << "xA_SEL5,4,1" << "CA_SEL5,4,1";
        QTest::newRow("CCC") << "R_CCC" << "A_CCC1,2,3,4" << "C_CCC1,2,3,4";
        QTest::newRow("WTP") << "R_WTP" << "A_WTP50" << "C_WTP50";
        QTest::newRow("EDN row") << "R_EDN" << "A_EDN01,2,12" << "C_EDN01,2,12";
        QTest::newRow("BCH of a two-digit read") << "R_BCH01" << "A_BCH01,0,5501" << "C_BCH01,0,5501";
        QTest::newRow("a long reply is kept whole")
            << "R_SIM111" << "A_SIM111," + QString(300, u'9') << "C_SIM111," + QString(300, u'9');
    }

    void backupConversion()
    {
        QFETCH(QString, key);
        QFETCH(QString, line);
        QFETCH(QString, written);

        Rig rig;
        // Only this stage: the reply's own handler is not under test here.
        rig.core.objSpool.parser().registerHandler(line.left(5), [](ReplyLine &) {});
        rig.backup.open = true;
        rig.startRun(QStringLiteral("backup"), key);
        QCOMPARE(joined(rig.feed(line)), QStringLiteral("backup.writeLine(%1) ; ack:1").arg(written));
        QCOMPARE(WriteCmds.Expect, QStringLiteral("A_") + key.mid(2));
        QCOMPARE(WriteOK, kTrue);
    }

    void backupGuards()
    {
        Rig rig;
        rig.probe(QStringLiteral("A_MOD"));
        rig.backup.open = true;
        rig.startRun(QStringLiteral("backup"), QStringLiteral("R_MOD11"));

        // A late reply to another item is not filed under this one.
        QCOMPARE(joined(rig.feed(QStringLiteral("A_MOD12,1,,,60"))), QStringLiteral("code:A_MOD|12,1,,,60"));
        QCOMPARE(WriteCmds.Expect, QStringLiteral("A_MOD11"));

        // A failed write drops the line: no acknowledgement, no dispatch.
        rig.log.throwing.insert(QStringLiteral("backup.writeLine"));
        QCOMPARE(joined(rig.feed(QStringLiteral("A_MOD11,1,,,60"))), QStringLiteral("backup.writeLine(C_MOD11,,,,60,)"));
        QCOMPARE(WriteOK, kFalse);
        rig.log.throwing.clear();

        // Without a file (a restore runs in this kind) nothing is written or acknowledged, and the
        // line is parsed as usual.
        rig.backup.open = false;
        QCOMPARE(joined(rig.feed(QStringLiteral("A_MOD11,1,,,60"))), QStringLiteral("code:A_MOD|11,1,,,60"));
        QCOMPARE(WriteOK, kFalse);

        // After the run the replies are parsed normally and nothing is written.
        rig.backup.open = true;
        rig.core.ucProgress.EndProgress(3);
        QCOMPARE(rig.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadBackup));
        QCOMPARE(joined(rig.feed(QStringLiteral("A_MOD11,1,,,60"))), QStringLiteral("code:A_MOD|11,1,,,60"));
    }

    // A read answered by several lines: the lines of the item just answered that arrive after the
    // next read went out are written too (without an acknowledgement); two-digit channel keys keep
    // channel 1 apart from channels 10 to 19.
    void backupKeepsMultiLineReplies()
    {
        Rig rig;
        rig.probe(QStringLiteral("A_EDN"));
        rig.probe(QStringLiteral("A_BCH"));
        rig.backup.open = true;
        WriteCmds.clear();
        WriteCmds.append(QStringLiteral("R_EDN"), QStringLiteral("CMD: R_EDN4"));
        WriteCmds.append(QStringLiteral("R_BCH01"), QStringLiteral("Command (1): R_BCH01"));
        WriteCmds.append(QStringLiteral("R_BCH02"), QStringLiteral("Command (2): R_BCH02"));
        WriteCmds.Index = 0;
        rig.core.ucProgress.StartProgress(QStringLiteral("backup"), 3, 3, 3000);

        QCOMPARE(joined(rig.feed(QStringLiteral("A_EDN00,1"))),
                 QStringLiteral("backup.writeLine(C_EDN00,1) ; ack:1 ; code:A_EDN|00,1"));
        WriteCmds.Index = 1; // the write step moved on and sent R_BCH01
        QCOMPARE(joined(rig.feed(QStringLiteral("A_EDN01,2,3"))),
                 QStringLiteral("backup.writeLine(C_EDN01,2,3) ; code:A_EDN|01,2,3"));
        QCOMPARE(joined(rig.feed(QStringLiteral("A_BCH10,1,555"))), QStringLiteral("code:A_BCH|10,1,555"));
        QCOMPARE(joined(rig.feed(QStringLiteral("A_BCH01,1,555"))),
                 QStringLiteral("backup.writeLine(C_BCH01,1,555) ; ack:1 ; code:A_BCH|01,1,555"));
        WriteCmds.Index = 2;
        // An older item's lines are not taken any more.
        QCOMPARE(joined(rig.feed(QStringLiteral("A_EDN02,4,5"))), QStringLiteral("code:A_EDN|02,4,5"));
    }

    // ---- stage 9 -----------------------------------------------------------------------------

    void readAcknowledgement_data()
    {
        QTest::addColumn<int>("bars"); // 0 none, 1 loading bar, 2 monitor bar
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expect");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("answered");

        QTest::newRow("reply") << 1 << "R_MOD11" << "" << "A_MOD11,1,2" << true;
        QTest::newRow("other line holding MOD11") << 1 << "R_MOD11" << "" << "C_MOD11,5" << true;
        QTest::newRow("no bar visible") << 0 << "R_MOD11" << "" << "A_MOD11,1,2" << false;
        QTest::newRow("monitor bar") << 2 << "R_CLK" << "" << "A_CLK01,02,10" << true;
        QTest::newRow("other SIM") << 1 << "R_SIM111" << "" << "A_SIM112,1" << false;
        QTest::newRow("pattern") << 2 << "R_STR111" << "OK*" << "OK" << true;
        QTest::newRow("pattern anchored") << 2 << "R_STR111" << "OK*" << "xOK" << false;
        // Only "*" is a wildcard in the awaited pattern: "?" stands for itself.
        QTest::newRow("pattern, question mark literal") << 2 << "R_STS11" << "OK?" << "OK?" << true;
        QTest::newRow("pattern, question mark not a wildcard") << 2 << "R_STS11" << "OK?" << "OKx" << false;
        QTest::newRow("empty key, empty pattern") << 1 << "R_" << "" << "A_SIM111" << false;
        QTest::newRow("no current item") << 1 << "" << "" << "A_SIM111" << false;
    }

    void readAcknowledgement()
    {
        QFETCH(int, bars);
        QFETCH(QString, key);
        QFETCH(QString, expect);
        QFETCH(QString, line);
        QFETCH(bool, answered);

        Rig rig;
        rig.core.prgLoading.setVisible(bars == 1);
        rig.core.monitorBar.setVisible(bars == 2);
        rig.core.prgLoading.StartProgress(3, 1000, 5);
        rig.core.monitorBar.StartProgress(3, 1000, 5);
        if (!key.isEmpty())
            ReadCmds.append(key, QStringLiteral("item"));
        ReadCmds.Expect = expect;

        rig.feed(line);
        QCOMPARE(ReadOK, toFlag(answered));
        QCOMPARE(rig.core.prgLoading.timer(3).interval() == 2, answered);
        QCOMPARE(rig.core.monitorBar.timer(3).interval() == 2, answered);
    }

    // ---- stage 8 -----------------------------------------------------------------------------

    void relayLogin_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("srvId");
        QTest::addColumn<QString>("trace");

        QTest::newRow("SRV7") << "SRV7:PSW" << "7" << "connection.StartLogin(SRV7:PSWsecret,U-9||Login|10000)";
        QTest::newRow("longer id") << "SRV123:PSW?" << "123" << "connection.StartLogin(SRV123:PSWsecret,U-9||Login|10000)";
        QTest::newRow("empty id") << "SRV:PSW" << "" << "connection.StartLogin(SRV:PSWsecret,U-9||Login|10000)";
        // The first ":" from the third character stands before the fourth: the line is dropped.
        QTest::newRow("negative length") << "AB:SRV:PSW" << "old" << "";
    }

    void relayLogin()
    {
        QFETCH(QString, line);
        QFETCH(QString, srvId);
        QFETCH(QString, trace);

        Rig rig;
        rig.core.vars.g_Pass = QStringLiteral("secret");
        rig.core.vars.g_UnitID = QStringLiteral("U-9");
        GatewayData.SrvId = QStringLiteral("old");
        QCOMPARE(joined(rig.feed(line)), trace);
        QCOMPARE(GatewayData.SrvId, srvId);
    }

    void relayStatus_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("trace");
        QTest::newRow("rejected") << "SRV7:STAT0" << "ack:1 ; box:rejected ; connection.ConnectChange(,1)";
        QTest::newRow("accepted") << "SRV7:STAT1" << "ack:1 ; connection.RecievingChange()";
        QTest::newRow("other") << "SRV7:STAT5" << "ack:1";
    }

    void relayStatus()
    {
        QFETCH(QString, line);
        QFETCH(QString, trace);

        Rig rig;
        if (line.endsWith(u'0'))
            rig.prompt.answer(Prompt::Ok);
        QCOMPARE(joined(rig.feed(line)), trace);
        QVERIFY(rig.prompt.allAnswered());
        if (rig.prompt.count()) {
            QCOMPARE(rig.prompt.last().text, QStringLiteral("Rejected by ZE Dadero ."));
            QCOMPARE(rig.prompt.last().icon, Prompt::Icon::Critical);
        }
    }

    void relayPing()
    {
        Rig rig;
        GatewayData.SrvId = QStringLiteral("7");
        QCOMPARE(joined(rig.feed(QStringLiteral("SRV7:PING"))), QStringLiteral("send:SRV7:PONG"));
    }

    void relayIdentification_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("esn");
        QTest::addColumn<QString>("filePart"); // empty: the file names stay
        QTest::addColumn<QString>("day");

        QTest::newRow("plain") << "SRV7:ID12345,01,02,10,3,12,30" << "12345" << "12345" << "01";
        // The serial follows the first "D" from the fourth character, here the id's own.
        QTest::newRow("D in the id") << "SRVD7:ID12345,01,02,10,3,12,30" << "7:ID12345" << "7_ID12345"
                                     << "01";
        QTest::newRow("D in the id, clock shifted") << "SRVD9,7:ID12345,01,02,10,3,12,30" << "9"
                                                     << "9" << "7:ID12345";
        QTest::newRow("path in the serial") << "SRV7:ID../../x,01,02,10,3,12,30" << "../../x"
                                            << "______x" << "01";
        // A separator in first position does not split: the serial is ",01".
        QTest::newRow("leading comma") << "SRV7:ID,01,02,10,3,12,30" << ",01" << "_01" << "02";
        QTest::newRow("empty serial") << "SRV7:ID" << "" << "" << ""; // a field not carried is stored empty
    }

    void relayIdentification()
    {
        QFETCH(QString, line);
        QFETCH(QString, esn);
        QFETCH(QString, filePart);
        QFETCH(QString, day);

        Rig rig;
        GatewayData.SrvId = QStringLiteral("7");
        GatewayData.SysTime.Second = QStringLiteral("59");
        CDRDbPath = QStringLiteral("before.db");
        rig.main.callsVisible = true;

        const QStringList trace = rig.feed(line);
        QVERIFY(trace.size() >= 4);
        // PONG first, then the serial is stored and shown.
        QCOMPARE(trace[0], QStringLiteral("send:SRV7:PONG"));
        QCOMPARE(trace[1], QStringLiteral("main.lblESN(") + esn + u')');
        QCOMPARE(trace[2], QStringLiteral("monitor.lblESN(") + esn + u')');
        QCOMPARE(GatewayData.GatewayESN, esn);

        if (filePart.isEmpty()) {
            QCOMPARE(CDRDbPath, QStringLiteral("before.db"));
            QCOMPARE(GroupsFileName, QStringLiteral("\\data\\groups.grp"));
        } else {
            QCOMPARE(CDRDbPath, rig.home.filePath(QStringLiteral("Data/CDR") + filePart + QStringLiteral(".db")));
            QCOMPARE(GroupsFileName, QStringLiteral("\\data\\groups") + filePart + QStringLiteral(".dat"));
        }
        QCOMPARE(trace[3], QStringLiteral("main.refreshCallsReport(") + CDRDbPath + u')');

        QCOMPARE(EsnReceived, kTrue);
        QCOMPARE(ClockReceived, kTrue);
        QCOMPARE(GatewayData.SysTime.Day, day);
        QCOMPARE(GatewayData.SysTime.Second, QStringLiteral("59"));
        QVERIFY(rig.core.ucProgress.getPanelText(QStringLiteral("connect")).startsWith(u"Connected"));
        if (line == QLatin1String("SRV7:ID12345,01,02,10,3,12,30")) {
            QCOMPARE(GatewayData.SysTime.Minute, QStringLiteral("30"));
            QCOMPARE(trace.last(), QStringLiteral("updateCLK:01,02,10,3,12,30,"));
        }
    }

    // ---- stage 11 ----------------------------------------------------------------------------

    void modemConnectOptionalCommands_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("ticks");
        QTest::newRow("three commands") << "AT&F+ATX3+ATZ" << "AT&F" << "ATX3"
                                        << "send:AT&F|-|send:ATX3|-|send:CONNECT|connection.RecievingChange()";
        QTest::newRow("one command") << "AT&F" << "AT&F" << ""
                                     << "send:AT&F|-|-|-|send:CONNECT|connection.RecievingChange()";
    }

    void modemConnectOptionalCommands()
    {
        QFETCH(QString, options);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, ticks);

        Rig rig;
        rig.core.vars.g_OPT_MDM = options;
        WriteOK = kTrue;
        QCOMPARE(joined(rig.feed(QStringLiteral("CONNECT 9600"))), QString());

        const QString pause = QStringLiteral("Optional Mdm Cmd");
        const QStringList keys{QString(), first, QString(), second, QString(), QStringLiteral("CONNECT")};
        const QStringList captions{pause, pause + QStringLiteral(": ") + first, pause,
                                   pause + QStringLiteral(": ") + second, pause, pause};
        QCOMPARE(WriteCmds.Count, std::int16_t(6));
        QCOMPARE(WriteCmds.Index, std::int16_t(0));
        QCOMPARE(WriteCmds.Mode, std::int16_t(0));
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(WriteCmds.Items[i].Key, keys[i]);
            QCOMPARE(WriteCmds.Items[i].Caption, captions[i]);
        }
        QCOMPARE(WriteOK, kFalse);
        QCOMPARE(WriteFailed, kFalse);
        QCOMPARE(rig.core.ucProgress.g_FILE_LOAD, std::int16_t(StatusProgress::LoadWait));
        QVERIFY(rig.core.ucProgress.timer(3).isActive());
        QCOMPARE(rig.core.ucProgress.timer(3).interval(), 2000);

        // One item every 2000 ms, the empty ones are pauses; then the login starts.
        QStringList perTick;
        for (int tick = 1; tick <= 6; ++tick) {
            rig.log.calls.clear();
            rig.timers.advance(2000);
            rig.syncSends();
            perTick << (rig.log.calls.isEmpty() ? QStringLiteral("-") : joined(rig.log.calls));
        }
        QCOMPARE(perTick.join(u'|'), ticks);
    }

    void modemFailure()
    {
        Rig rig;
        rig.core.ucCDRProg.StartProgress(2, 1000, 10);
        rig.core.monitorBar.StartProgress(2, 1000, 10);
        rig.core.ucProgress.StartProgress(QStringLiteral("write"), 2, 3);
        QVERIFY(rig.core.ucCDRProg.g_Pause);
        QVERIFY(rig.core.monitorBar.g_Pause);

        rig.prompt.answer(Prompt::Ok);
        QCOMPARE(joined(rig.feed(QStringLiteral("NO CARRIER"))), QStringLiteral("box:Modem Error"));
        QCOMPARE(rig.prompt.last().text, QStringLiteral("Modem Error: \r\nNO CARRIER"));
        QCOMPARE(rig.prompt.last().icon, Prompt::Icon::Information);
        QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")),
                 QStringLiteral("Modem Error: NO CARRIER"));
        QVERIFY(!rig.core.ucProgress.timer(3).isActive());
        QVERIFY(!rig.core.ucCDRProg.g_Pause);
        QVERIFY(!rig.core.monitorBar.g_Pause);
        QVERIFY(rig.core.objSpool.isConnected());

        for (const char *word : {"NO DIAL", "BUSY", "DELAYED"}) {
            rig.prompt.answer(Prompt::Ok);
            QCOMPARE(joined(rig.feed(QString::fromLatin1(word))), QStringLiteral("box:Modem Error"));
        }
        QVERIFY(rig.prompt.allAnswered());
    }

    // ---- replies -----------------------------------------------------------------------------

    void loginReply()
    {
        Rig rig;
        rig.core.debug.enableDebug = true;
        rig.core.debug.enableFilter = false;
        WriteFailed = kTrue;

        // The login's own reply goes to the rights whatever it holds (a 0 is a refused password).
        rig.connection.loggingIn = true;
        QCOMPARE(joined(rig.feed(QStringLiteral("A_CPW0"))), QStringLiteral("main.ApplyFeatureMask(0) ; ack:1"));
        QCOMPARE(GatewayData.FeatureMask, QStringLiteral("0"));
        QCOMPARE(WriteOK, kTrue);
        QCOMPARE(WriteFailed, kFalse);
        QVERIFY(rig.core.debug.plainText().isEmpty());

        QCOMPARE(joined(rig.feed(QStringLiteral("A_CPW31,x"))), QStringLiteral("main.ApplyFeatureMask(31) ; ack:1"));

        // Outside the login (a "C_CPW" from the debug console or a restore file) a mask that grants
        // nothing changes nothing, the stored mask included; one that grants rights applies.
        rig.connection.loggingIn = false;
        GatewayData.FeatureMask = QStringLiteral("65535");
        for (const char *nothing : {"A_CPW0", "A_CPW", "A_CPWx", "A_CPW99999999999"}) {
            QCOMPARE(joined(rig.feed(QLatin1String(nothing))), QStringLiteral("ack:1"));
            QCOMPARE(GatewayData.FeatureMask, QStringLiteral("65535"));
        }
        QCOMPARE(joined(rig.feed(QStringLiteral("A_CPW6"))), QStringLiteral("main.ApplyFeatureMask(6) ; ack:1"));
    }

    // ---- fed-back commands -------------------------------------------------------------------

    void fedBackLines()
    {
        Rig rig;
        rig.probe(QStringLiteral("C_SIM"));
        rig.probe(QStringLiteral("C_CPW"));
        rig.forward.connected = true;
        rig.core.debug.enableDebug = true;
        rig.core.debug.enableFilter = false;
        rig.core.prgLoading.setVisible(true);
        ReadCmds.append(QStringLiteral("R_SIM111"), QStringLiteral("SIM"));
        rig.startRun(QStringLiteral("file"), QStringLiteral("C_SIM111,1,2"), QStringLiteral("C_SIM"));
        GatewayData.SrvId = QStringLiteral("7");

        // The model follows the command, and nothing else happens.
        QCOMPARE(joined(rig.feedBack(QStringLiteral("C_SIM111,1,2"))),
                 QStringLiteral("code:C_SIM|111,1,2|fedBack"));
        QCOMPARE(ReadOK, kFalse);
        QCOMPARE(WriteOK, kFalse);
        QVERIFY(rig.core.debug.plainText().isEmpty());

        for (const char *line : {"OK", "ERROR 3", "SRV7:PING", "SRV7:STAT1", "CONNECT", "NO CARRIER",
                                 "C_SFT1", "C_CPW1234"})
            QCOMPARE(joined(rig.feedBack(QString::fromLatin1(line))), QString());
        QCOMPARE(StsOK, kFalse);
        QCOMPARE(WriteCmds.Count, std::int16_t(1));
        QVERIFY(rig.fakes.client()->written().isEmpty());

        // The same line from the gateway: forwarded, echoed, answers the read and the transfer.
        QCOMPARE(joined(rig.feed(QStringLiteral("C_SIM111,1,2"))),
                 QStringLiteral("forward.sendLine(C_SIM111,1,2) ; ack:1 ; code:C_SIM|111,1,2"));
        QCOMPARE(ReadOK, kTrue);
        QCOMPARE(rig.core.debug.plainText(), QStringLiteral("C_SIM111,1,2\n"));
    }

    // ---- containment -------------------------------------------------------------------------

    void faultsDropTheLine()
    {
        Rig rig;
        rig.core.vars.g_Receiving = kFalse;
        ReplyParser &parser = rig.core.objSpool.parser();
        parser.registerHandler(QStringLiteral("A_SIM"), [&rig](ReplyLine &) {
            rig.event(QStringLiteral("before"));
            throw std::out_of_range("subscript");
        });
        parser.registerHandler(QStringLiteral("A_MOD"), [](ReplyLine &) { throw 42; });

        // What the stages and the handler did before the fault stays done.
        QCOMPARE(joined(rig.feed(QStringLiteral("A_SIM111,1"))), QStringLiteral("before"));
        QCOMPARE(rig.core.vars.g_Receiving, kTrue);
        QCOMPARE(joined(rig.feed(QStringLiteral("A_MOD11,1"))), QString());
        QCOMPARE(joined(rig.feed(QStringLiteral("OK"))), QStringLiteral("ack:1"));

        // 49 commas: 50 fields; 50 commas: too many fields, the line is dropped.
        const QString fortyNine(49, u',');
        QCOMPARE(joined(rig.feed(QStringLiteral("A_CPW5") + fortyNine)), QStringLiteral("main.ApplyFeatureMask(5) ; ack:1"));
        QCOMPARE(joined(rig.feed(QStringLiteral("A_CPW7") + fortyNine + u',')), QString());
        QCOMPARE(GatewayData.FeatureMask, QStringLiteral("5"));
    }

    // The fields of a line: a payload with too many of them is refused however often they are
    // asked for (a handler that goes on after the first refusal never gets half a split), and what
    // a handler keeps of one line's fields stays as it was while later lines are split.
    void fieldsOfALine()
    {
        Rig rig;
        ReplyParser &parser = rig.core.objSpool.parser();
        int refusals = 0;
        parser.registerHandler(QStringLiteral("X_OVR"), [&refusals](ReplyLine &l) {
            for (int i = 0; i < 2; ++i) {
                try {
                    l.fields();
                } catch (const FieldOverflow &) {
                    ++refusals;
                }
            }
        });
        rig.feed(QStringLiteral("X_OVR7") + QString(50, u','));
        QCOMPARE(refusals, 2);

        QString keptField;
        QStringList keptList;
        parser.registerHandler(QStringLiteral("X_KPF"), [&keptField](ReplyLine &l) { keptField = l.fields().at(1); });
        parser.registerHandler(QStringLiteral("X_KPL"), [&keptList](ReplyLine &l) { keptList = l.fields(); });
        parser.registerHandler(QStringLiteral("X_ANY"), [](ReplyLine &l) { l.fields(); });
        rig.feed(QStringLiteral("X_KPFa,bcd,e"));
        rig.feed(QStringLiteral("X_KPLf,g"));
        for (const char *line : {"X_ANYzzzz,yyyy,xxxx", "X_ANYq", "X_ANY1,2,3,4"})
            rig.feed(QString::fromLatin1(line));
        QCOMPARE(keptField, QStringLiteral("bcd"));
        QCOMPARE(keptList.mid(0, 3), (QStringList{"f", "g", "<end>"}));
        QCOMPARE(keptList.size(), kSplitSize);
    }

    // A trap that drops a line or a step says so under "halvane.link", naming the code only.
    void trapsLogTheCodeOnly()
    {
        Rig rig;
        ReplyParser &parser = rig.core.objSpool.parser();
        for (const char *code : {"A_SIM", "C_CPW", "I_A\x01R"})
            parser.registerHandler(QString::fromLatin1(code), [](ReplyLine &) { throw std::out_of_range("x"); });

        const LinkMessages messages;
        rig.feed(QStringLiteral("A_SIM111,private-text"));
        rig.feed(QStringLiteral("C_CPWsecret-pass"));
        rig.feed(QStringLiteral("I_A\x01R9,0")); // a control character never reaches the log as it is
        // A write step that finds no current item.
        WriteCmds.clear();
        WriteCmds.append(QStringLiteral("C_UPWsecret-pass"), QStringLiteral("user password"));
        WriteCmds.Index = 3;
        QString errText;
        writeQueueStep(rig.core, errText);

        QCOMPARE(messages.lines, (QStringList{"halvane.link: parser dropped: A_SIM",
                                              "halvane.link: parser dropped: C_CPW",
                                              "halvane.link: parser dropped: I_A?R",
                                              "halvane.link: write step dropped: "}));
        for (const QString &m : messages.lines)
            QVERIFY2(!m.contains(u"secret") && !m.contains(u"private"), qPrintable(m));

        WriteCmds.Index = 0;
        rig.core.objSpool.SendCommand(QStringLiteral("R_SIM111"));
        QCOMPARE(messages.lines.size(), 4); // a send that works logs nothing
    }
};

QTEST_GUILESS_MAIN(TestParser)
#include "tst_parser.moc"
