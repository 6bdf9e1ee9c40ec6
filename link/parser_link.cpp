// The replies that concern the connection rather than the gateway's data: the relay server's
// lines, the read queue's answer test, the acknowledgement of file transfers and backups (with the
// backup file's conversion of replies into restoring commands), the dialling modem's result
// words, the whole-line acknowledgements "OK" and "ERROR", and the replies C_SFT, A_ATC and A_CPW.

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/linescan.h"
#include "link/linklog.h"
#include "link/realtimeupdate.h"
#include "link/replyparser.h"
#include "model/gatewaydata.h"
#include "model/gatewaypaths.h"
#include "model/prompt.h"
#include "model/rights.h"
#include "model/textrules.h"

#include <stdexcept>

namespace halvane {

namespace {

const QString kConnectPanel = QStringLiteral("connect");

// The numeric value of a field taken as a 32-bit whole number, bit 0 only ("3" -> 1, "2" -> 0).
int lowBit(const QString &field)
{
    return wholeNumber(field) & 1;
}

// The command that restores what a reply read, as the backup file holds it.
QString backupLine(const ReplyLine &l)
{
    const QString &line = l.line;
    if (line.contains(u"A_ISD")) {
        // Field 0 (the version) is dropped: everything after the first "," from the fifth character.
        const qsizetype comma = line.indexOf(u',', 4);
        return QStringLiteral("C_ISD") + line.mid(comma + 1);
    }
    if (line.contains(u"A_MOD")) {
        const qsizetype comma = line.indexOf(u',');
        if (line.mid(comma + 1, 1) != QLatin1String(","))
            return QStringLiteral("C_MOD") + line.mid(5, 2) + QStringLiteral(",,,,") + line.mid(12)
                   + QStringLiteral(",");
        return QStringLiteral("C") + line.mid(1) + QStringLiteral(",");
    }
    if (line.contains(u"A_PRT")) {
        const QStringList &f = l.fields();
        return QStringLiteral("C_PRT") + f.at(0) + u',' + QString::number(lowBit(f.at(1))) + u','
               + f.at(2) + u',' + f.at(3);
    }
    if (line.contains(u"A_BCH")) {
        const QStringList &f = l.fields();
        return QStringLiteral("C_BCH") + f.at(0) + u',' + QString::number(lowBit(f.at(1))) + u','
               + f.at(2);
    }
    return QStringLiteral("C") + line.mid(1);
}

void relayIdentification(ReplyParser &p, ReplyLine &l)
{
    ConsoleCore &core = p.core();
    const QString &line = l.line;

    p.send(l, QStringLiteral("SRV") + GatewayData.SrvId + QStringLiteral(":PONG"));

    // The serial and the clock follow the first "D" from the fourth character on.
    const qsizetype d = line.indexOf(u'D', 3);
    const ReplyFields f(splitString(line.mid(d + 1), QStringLiteral(",")));

    storeGatewaySerial(core, f.at(0));
    // The clock record as a clock reply passes it: the fields moved down by one.
    QStringList clock = f.record().mid(1);
    clock.append(QString());
    storeGatewayClock(p, clock);

    core.ucProgress.StartProgress(QStringLiteral("connected"));
}

// "Optional Mdm Cmd" queue: the optional modem commands sent after CONNECT, one every two
// seconds, with pauses between them; after the last item the write step starts the login.
void queueOptionalModemCommands(ReplyParser &p, ReplyLine &l)
{
    ConsoleCore &core = p.core();
    const QStringList cmds = splitString(core.vars.g_OPT_MDM, QStringLiteral("+"));
    const QString first = cmds.at(0);
    const QString second = cmds.at(1) == QLatin1String("<end>") ? QString() : cmds.at(1);

    const QString pause = QStringLiteral("Optional Mdm Cmd");
    const QString named = QStringLiteral("Optional Mdm Cmd: ");
    WriteCmds.clear();
    WriteCmds.append(QString(), pause);
    WriteCmds.append(first, named + first);
    WriteCmds.append(QString(), pause);
    WriteCmds.append(second, named + second);
    WriteCmds.append(QString(), pause);
    WriteCmds.append(QStringLiteral("CONNECT"), pause);
    WriteCmds.Index = 0;
    WriteCmds.Count = 6;
    WriteCmds.Mode = 0;
    WriteOK = kFalse;
    WriteFailed = kFalse;

    const QString &key = WriteCmds.current().Key;
    if (!key.isEmpty())
        p.send(l, key);
    core.ucProgress.StartProgress(QStringLiteral("wait"), 6, 3, 2000);
}

} // namespace

namespace stages {

bool relayServer(ReplyParser &p, ReplyLine &l)
{
    const QString &line = l.line;
    // The pattern "*SRV*:*": an "SRV" with a ":" after it (the first "SRV" leaves the most room).
    const qsizetype srv = linescan::find(line, u"SRV", 2);
    if (srv < 0 || line.indexOf(u':', srv + 3) < 0)
        return false;
    if (l.fedBack)
        return true;

    ConsoleCore &core = p.core();
    if (line.contains(u"PSW")) {
        // The id runs from the fourth character up to the first ":" found from the third on.
        const qsizetype colon = line.indexOf(u':', 2);
        const qsizetype length = colon - 3;
        if (colon < 0 || length < 0)
            throw std::out_of_range("relay id");
        GatewayData.SrvId = line.mid(3, length);
        core.connection().StartLogin(QStringLiteral("SRV") + GatewayData.SrvId + QStringLiteral(":PSW")
                                         + core.vars.g_Pass + u',' + core.vars.g_UnitID,
                                     QString(), QStringLiteral("Login"), 10000);
    } else if (line.contains(u"STAT")) {
        p.acknowledge(l, true);
        if (line.endsWith(u'0')) {
            prompts().message({QStringLiteral("Rejected by ZE Dadero ."), QStringLiteral("rejected"),
                               Prompt::Icon::Critical, Prompt::OkOnly, Prompt::Ok});
            core.connection().ConnectChange(QString(), true);
        } else if (line.endsWith(u'1')) {
            core.connection().RecievingChange();
        }
    } else if (line.contains(u"PING")) {
        p.send(l, QStringLiteral("SRV") + GatewayData.SrvId + QStringLiteral(":PONG"));
    } else if (line.contains(u"ID")) {
        relayIdentification(p, l);
    }
    return true;
}

void readAcknowledge(ReplyParser &p, ReplyLine &l)
{
    ConsoleCore &core = p.core();
    if (!core.prgLoading.Visible() && !core.monitorBar.Visible() && !core.statisticsBar.Visible())
        return;
    if (!ReadCmds.hasCurrent())
        return;

    // The request R_SIM111 is answered by any line holding SIM111; an empty awaited text or an
    // empty pattern answers nothing.
    const QString awaited = ReadCmds.current().Key.mid(2);
    const bool answered = (!awaited.isEmpty() && l.line.contains(awaited))
                          || (!ReadCmds.Expect.isEmpty() && text::matchesStar(l.line, ReadCmds.Expect));
    if (!answered)
        return;

    ReadOK = kTrue;
    core.prgLoading.setProgressSpeed(3, 2);
    core.monitorBar.setProgressSpeed(3, 2);
    core.statisticsBar.setProgressSpeed(3, 2);
}

void transferAcknowledge(ReplyParser &p, ReplyLine &l)
{
    ConsoleCore &core = p.core();
    StatusProgress &bar = core.ucProgress;
    const bool file = bar.g_FILE_LOAD == StatusProgress::LoadFile;
    const bool backup = bar.g_FILE_LOAD == StatusProgress::LoadBackup;
    // Only while the run is going: its write timer runs from its start to its end.
    if ((!file && !backup) || !bar.timer(3).isActive())
        return;

    if (backup) {
        if (!WriteCmds.hasCurrent())
            return;
        // "R_MOD11" awaits "A_MOD11": a late reply to the previous item is not taken for this one.
        WriteCmds.Expect = QStringLiteral("A_") + WriteCmds.current().Key.mid(2);
        // A restore runs in the same kind without a file: nothing is written or acknowledged here,
        // and the line goes on through the parser.
        if (!core.backup().isOpen())
            return;
    }

    const QString &expect = WriteCmds.Expect;
    if (expect.isEmpty() || !l.line.contains(expect)) {
        // A read answered by several lines ("R_EDN": a line per table row) is kept whole: the
        // lines of the item just answered that arrive after the next read went out are written
        // too, without acknowledging anything.
        if (backup && WriteCmds.Index > 0 && WriteCmds.Index <= WriteCmds.Items.size()) {
            const QString previous = QStringLiteral("A_") + WriteCmds.Items.at(WriteCmds.Index - 1).Key.mid(2);
            if (previous.size() > 2 && l.line.contains(previous))
                core.backup().writeLine(backupLine(l));
        }
        return;
    }

    // A failed write throws: the line is dropped and the item stays unacknowledged.
    if (backup)
        core.backup().writeLine(backupLine(l));
    p.acknowledge(l, true);
}

bool modemResult(ReplyParser &p, ReplyLine &l)
{
    const QString &line = l.line;
    // Every result word holds an "N" or a "Y", which most gateway lines do not: only a line that
    // holds one of them can be a modem result. The words count anywhere in the line.
    if (!line.contains(u'N') && !line.contains(u'Y'))
        return false;
    const bool connect = linescan::holds(line, u"CONNECT", 2);
    if (!connect && !linescan::holds(line, u"NO DIAL", 2) && !linescan::holds(line, u"NO CARRIER", 2)
        && !linescan::holds(line, u"BUSY", 3) && !linescan::holds(line, u"DELAYED", 5))
        return false;
    if (l.fedBack)
        return true;

    ConsoleCore &core = p.core();
    if (connect) {
        if (core.vars.g_OPT_MDM.isEmpty())
            core.connection().RecievingChange();
        else
            queueOptionalModemCommands(p, l);
        return true;
    }

    core.ucProgress.resumePausedBars();
    core.ucCDRProg.PauseProgress(false);
    core.monitorBar.PauseProgress(false);
    core.ucProgress.EndProgress(3);
    core.ucProgress.setPanelText(QStringLiteral("Modem Error: ") + line, kConnectPanel);
    prompts().message({QStringLiteral("Modem Error: \r\n") + line, QStringLiteral("Modem Error"),
                       Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
    return true;
}

} // namespace stages

void registerLinkReplies(ReplyParser &p)
{
    p.registerHandler(QStringLiteral("OK"), [&p](ReplyLine &l) { p.acknowledge(l, true); });

    p.registerHandler(QStringLiteral("ERROR"), [&p](ReplyLine &l) {
        if (l.fedBack)
            return;
        p.core().monitorBar.setProgressSpeed(2, 2);
        StsOK = kTrue;
        p.acknowledge(l, false);
    });

    for (const char *code : {"B_OK", "P_OK", "B_ER", "P_ER"})
        p.registerHandler(QString::fromLatin1(code), [](ReplyLine &) {});

    // The gateway asks the console to disconnect ("1") or to log in again ("2").
    p.registerHandler(QStringLiteral("C_SFT"), [&p](ReplyLine &l) {
        if (l.fedBack)
            return;
        if (l.payload == u"1")
            p.core().connection().ConnectChange(QString(), true);
        else if (l.payload == u"2")
            p.core().connection().RecievingChange();
    });

    p.registerHandler(QStringLiteral("A_ATC"), [](ReplyLine &) {});

    // The login reply carries the user's rights mask; the login is acknowledged whatever it holds.
    // A reply outside the login (a "C_CPW" typed in the debug console or carried in a restore file)
    // whose mask grants nothing changes nothing: only the login's own reply refuses the password.
    p.registerHandler(QStringLiteral("A_CPW"), [&p](ReplyLine &l) {
        const QString mask = l.fields().at(0);
        if (p.core().connection().awaitsLoginReply() || rights::isAppliedMask(mask)) {
            GatewayData.FeatureMask = mask;
            p.core().mainView().ApplyFeatureMask();
        } else {
            logDropped("rights reply outside the login (no rights in it)", l.line);
        }
        p.acknowledge(l, true);
    });
}

} // namespace halvane
