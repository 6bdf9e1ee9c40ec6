// The walkers of the read, status and write queues and the starts that feed them.
//
// Every step runs inside a tick of the control that paces it. A step that asks the operator
// something stops its pacing timer while the box is open (a modal box spins a nested event loop,
// so ticks could otherwise pile up behind it) and starts it again afterwards only when the run
// goes on. The tick handlers carry a flag as well, so a tick that still reaches them while the
// step is open does nothing.

#include "link/queues.h"

#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/linklog.h"
#include "link/pacinghold.h"
#include "link/secrets.h"
#include "model/linktext.h"
#include "model/prompt.h"
#include "model/textrules.h"

#include <algorithm>

namespace halvane {

const QString kReadFailedText = QStringLiteral("Can't get data from the gateway, please check your connection!.");

namespace {

// The command of a queue's current item, for the log of a trap; empty when there is none.
QString currentKey(const CmdList &q)
{
    return q.hasCurrent() ? q.Items.at(q.Index).Key : QString();
}

} // namespace


namespace {

const QString kCrLf = QStringLiteral("\r\n");

const QString kReadAskText = QStringLiteral("Can't get data from the gateway,Press Yes button to continue!.");

bool matches(const QString &text, const char *pattern)
{
    return text::matchesStar(text, QString::fromLatin1(pattern));
}

// Whether a read batch read the clock or the notification mask: any of its items, not only the
// last (the system page's first read asks the clock, then the version, and ends on the version).
bool readClockOrMailMask(const CmdList &q)
{
    const int n = int(qMin<qsizetype>(q.Count, q.Items.size()));
    for (int i = 0; i < n; ++i) {
        const QString &key = q.Items.at(i).Key;
        if (matches(key, "*EML*") || matches(key, "*CLK*"))
            return true;
    }
    return false;
}

// False when the link refused the line (nothing went out).
bool send(ConsoleCore &core, const QString &key)
{
    return core.objSpool.SendCommand(key, false);
}

// Resumes the two bars a write run paused. Resuming a bar that is not paused does nothing, so
// every end path may call this.
void resumePausedBars(ConsoleCore &core)
{
    core.ucProgress.resumePausedBars();
    core.ucCDRProg.PauseProgress(false);
    core.monitorBar.PauseProgress(false);
}

void showReadFailed()
{
    prompts().message({kReadFailedText, QString(), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

void setConnectPanel(ConsoleCore &core, const QString &text)
{
    core.ucProgress.setPanelText(text, QStringLiteral("connect"));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Read queue

void RequestQueue(ConsoleCore &core)
{
    CmdList &q = ReadCmds;
    CoolProgressBar &bar = core.prgLoading;
    const std::int16_t last = q.last();

    if (isSet(ReadOK)) {
        if (q.Index >= last) {
            // Complete: the bar runs on to its end event, which shows the data.
            core.mainView().FormEnableProgress(true);
            return;
        }
        ReadOK = kFalse;
        ++q.Index;
        CmdQueueItem &next = q.current();
        next.Tries = 1;
        send(core, next.Key);
        return;
    }

    if (q.Index > last) {
        // Nothing to read. The run ends here: its timer is not started again after the box.
        core.mainView().FormEnableProgress(true);
        PacingHold hold(core, bar.timer(3));
        showReadFailed();
        return;
    }

    CmdQueueItem &item = q.current();
    if (item.Tries <= 3) {
        // Give the item one more full period: step the bar back by one item's share.
        const int back = std::max(0, int(bar.g_PROG_PERCENT) - int(bar.writeStop));
        bar.g_PROG_PERCENT = static_cast<std::int16_t>(back);
        bar.SetProgress(bar.g_PROG_PERCENT);
        ++item.Tries;
        ReadOK = kFalse;
        send(core, item.Key);
        return;
    }

    if (q.Index >= last) {
        core.mainView().FormEnableProgress(true);
        bar.EndProgress(3);
        showReadFailed();
        return;
    }

    // Skip the unanswered item and ask whether to go on.
    ++q.Index;
    PacingHold hold(core, bar.timer(3));
    const Prompt::Button answer = askReadGoOn();
    if (answer == Prompt::Yes) {
        CmdQueueItem &next = q.current();
        next.Tries = 1;
        ReadOK = kFalse;
        hold.resume();
        send(core, next.Key);
    } else {
        core.mainView().FormEnableProgress(true);
        bar.EndProgress(3);
    }
}

void ConsoleCore::prgLoading_progressTime(int tCode, int /*value*/)
{
    if (tCode != 3 || inReadStep_)
        return;
    StepGuard guard(inReadStep_);
    try {
        prgLoading.RestoreSpeed(3);
        RequestQueue(*this);

        const CmdQueueItem &item = ReadCmds.current();
        QString caption = QStringLiteral("Loading ") + item.Caption;
        if (matches(item.Key, "*BCH*") || matches(item.Key, "*SEL*") || matches(item.Key, "*PRT*")
            || matches(item.Key, "*PRF*")) {
            const double done = double(ReadCmds.Index) / double(ReadCmds.Count) * 100.0;
            caption += QStringLiteral("   ") + text::numberText(text::roundHalfEven(done))
                       + QStringLiteral("%");
        }
        prgLoading.setText(caption);
    } catch (...) {
        // A step that fails ends silently; the next period tries again.
        logDropped("read step", currentKey(ReadCmds));
    }
}

void ConsoleCore::prgLoading_progressTimeEnd(std::int32_t /*tCode*/)
{
    prgLoading.EndProgress(3);
    if (!ReadCmds.hasCurrent())
        return;
    const QString key = ReadCmds.current().Key;
    MainWindowView &view = mainView();
    try {
        if (matches(key, "*MOD*"))
            view.ShowData(QStringLiteral("MOD"), getIndexs(key.mid(5)));
        if (matches(key, "*SIM*"))
            view.ShowData(QStringLiteral("SIM"), getIndexs(key.mid(5)));
        if (matches(key, "*SYS*") || matches(key, "*ISD*"))
            view.ShowIsdnSetting();
        if (readClockOrMailMask(ReadCmds))
            view.InitTime();
        if (matches(key, "*PRT*") || matches(key, "*PRF*") || matches(key, "*BCH*") || matches(key, "*DST*")
            || matches(key, "*DAC*"))
            view.ShowTslSettings();
    } catch (...) {
        // A page that cannot show the data leaves the rest as it is.
        logDropped("page fill", key);
    }
}

// ---------------------------------------------------------------------------------------------
// Status queue

void RefreshQueue(ConsoleCore &core)
{
    try {
        CmdList &q = StsCmds;
        CoolProgressBar &bar = core.monitorBar;
        if (q.Index < q.last()) {
            ++q.Index;
            StsOK = kFalse;
            const CmdQueueItem &item = q.current();
            bar.setText(item.Caption);
            send(core, item.Key);
            return;
        }
        bar.setText(QStringLiteral("Done"));
        bar.EndProgress(2);
        bar.setVisible(false);
        if (isSet(StsOK))
            bar.setText(QStringLiteral("Refreshing data  complete seccessful!"));
    } catch (...) {
        // Ends the step without a message.
        logDropped("status step", currentKey(StsCmds));
    }
}

void ConsoleCore::monitorBar_progressTime(int tCode, int pIndex)
{
    if (tCode == 2) {
        monitorBar.RestoreSpeed(2);
        RefreshQueue(*this);
    }
}

// ---------------------------------------------------------------------------------------------
// Write queue

namespace {

// The box of a write item the link refused to send (a character it has no byte for, a line
// break): the item named by its caption, the characters by their names, and what became of the
// write. The line itself is never shown (it may carry a password).
void showRefusedLine(const CmdQueueItem &item, const QString &outcome)
{
    QString text = uncarriedText(quotedField(item.Caption), item.Key);
    if (text.isEmpty()) // no rule names it: still no time-out to wait for
        text = quotedField(item.Caption) + QStringLiteral(" cannot be sent to the gateway.");
    prompts().message({text + kCrLf + outcome, QStringLiteral("info"), Prompt::Icon::Information, Prompt::OkOnly,
                       Prompt::Ok});
}

// A write item the link refused: the gateway never saw it, so no reply or time-out will come.
// The write ends at once, as an aborted one does, with one box naming the line's characters.
void endOnRefusedLine(ConsoleCore &core, std::int16_t kind)
{
    const CmdQueueItem item = WriteCmds.current();
    WriteErrors += item.Caption;
    resumePausedBars(core);
    core.ucProgress.EndProgress(3);
    setConnectPanel(core, QStringLiteral("failed write to gateway"));
    showRefusedLine(item, QStringLiteral("The write stopped at this line; the lines before it were written."));
    emit core.writeRunFinished(kind, false);
}

void writeStepBody(ConsoleCore &core, QString &errText)
{
    CmdList &q = WriteCmds;
    StatusProgress &status = core.ucProgress;
    const std::int16_t last = q.last();
    const std::int16_t kind = status.g_FILE_LOAD;

    // "wait" transfers: the items go out one per period, nothing is awaited.
    if (status.g_FILE_LOAD == StatusProgress::LoadWait) {
        if (q.Index >= last) {
            resumePausedBars(core);
            core.connection().RecievingChange();
            return;
        }
        ++q.Index;
        const QString key = q.current().Key;
        if (!key.isEmpty())
            send(core, key);
        return;
    }

    if (isSet(WriteOK)) {
        const QString key = q.current().Key;
        // The model takes the written values as if the gateway had reported them; relay-server
        // lines mean nothing to the parser, and a password line never goes back into it.
        if (!matches(key, "SRV*") && !carriesPassword(key))
            core.objSpool.FeedBackAccepted(key);

        if (q.Index >= last) {
            resumePausedBars(core);
            if (kind == StatusProgress::LoadBackup)
                core.backup().complete(); // the backup file is kept when the end closes it
            status.EndProgress(3);
            if (WriteErrors.isEmpty()) {
                setConnectPanel(core, QStringLiteral("Write data complete successful.."));
            } else {
                setConnectPanel(core, QStringLiteral("Write data not complete seccessful!"));
                prompts().message({QStringLiteral("Write data not complete seccesful : ") + kCrLf + WriteErrors,
                                   QStringLiteral("info"), Prompt::Icon::Information, Prompt::OkOnly,
                                   Prompt::Ok});
            }
            status.StartProgress(QStringLiteral("connected"));
            emit core.writeRunFinished(kind, true);
            return;
        }

        ++q.Index;
        WriteOK = kFalse;
        WriteFailed = kFalse;
        const CmdQueueItem &next = q.current();
        setConnectPanel(core, QStringLiteral("send data : ") + next.Caption);
        if (matches(next.Key, "ATD*"))
            status.setProgressSpeed(3, 65000); // a modem dial takes its time
        if (!send(core, next.Key))
            endOnRefusedLine(core, kind);
        return;
    }

    // Refused or unanswered: the operator decides.
    const CmdQueueItem item = q.current();
    const bool onLast = q.Index >= last;
    const QString message = QStringLiteral("Error: can't write : ") + item.Caption + kCrLf
                            + QStringLiteral("please check your data.") + QStringLiteral("\r") + errText;

    // A firmware record is never skipped: its box offers Abort and Retry only.
    const Prompt::Buttons choices = onLast                     ? Prompt::RetryCancel
                                    : isFirmwareLine(item.Key) ? Prompt::Buttons(Prompt::Abort | Prompt::Retry)
                                                               : Prompt::AbortRetryIgnore;
    PacingHold hold(core, status.timer(3));
    const Prompt::Button answer = prompts().message(
        {message, item.Caption, Prompt::Icon::Information, choices, onLast ? Prompt::Cancel : Prompt::Retry});

    if (answer == Prompt::Retry) {
        status.setWritePosition(-1);
        WriteOK = kFalse;
        WriteFailed = kFalse;
        hold.resume();
        if (!send(core, item.Key))
            endOnRefusedLine(core, kind);
        return;
    }

    if (answer == Prompt::Ignore && (choices & Prompt::Ignore)) {
        WriteErrors += item.Caption + kCrLf;
        ++q.Index;
        WriteOK = kFalse;
        WriteFailed = kFalse;
        const CmdQueueItem &next = q.current();
        setConnectPanel(core, QStringLiteral("send data : ") + next.Caption);
        hold.resume();
        if (!send(core, next.Key))
            endOnRefusedLine(core, kind);
        return;
    }

    // Abort or Cancel: the write ends here.
    WriteErrors += item.Caption;
    resumePausedBars(core);
    status.EndProgress(3);
    setConnectPanel(core, QStringLiteral("failed write to gateway"));
    prompts().message({QStringLiteral("Error: can't write data to : ") + kCrLf + WriteErrors, QStringLiteral("Error"),
                       Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
    emit core.writeRunFinished(kind, false);
}

} // namespace

void writeQueueStep(ConsoleCore &core, QString &errText)
{
    // Every box of the step, and those of whoever hears the run end, opens over the window
    // that started the write.
    BoxesOver boxes(core.writeOwner());
    try {
        writeStepBody(core, errText);
    } catch (...) {
        // Any fault ends the step silently.
        logDropped("write step", currentKey(WriteCmds));
    }
}

void ConsoleCore::ucProgress_statusProgress(int tCode, int pIndex)
{
    if (tCode != 3)
        return;
    if (inWriteStep_)
        return;
    StepGuard guard(inWriteStep_);

    ucProgress.RestoreSpeed(3);
    QString errText;
    if (WriteCmds.hasCurrent()) {
        const QString &respons = WriteCmds.current().Respons;
        if (matches(respons, "*CMS*"))
            errText = respons;
    }
    writeQueueStep(*this, errText);

    // The backup wizard follows a backup or restore item by item; the wizard keeps its bar
    // within its maximum.
    if (ucProgress.g_FILE_LOAD == StatusProgress::LoadBackup)
        backup().setProgress(pIndex);
}

// ---------------------------------------------------------------------------------------------
// Starts

bool isFirmwareLine(const QString &key)
{
    return key.startsWith(u"C_HFL") || key == u"C_FLM";
}

bool writeRunActive(ConsoleCore &core)
{
    return core.ucProgress.timer(3).isActive() || core.ucProgress.timerTag(3) == u"P";
}

Prompt::Button askReadGoOn()
{
    return prompts().message({kReadAskText, QString(), Prompt::Icon::Information, Prompt::YesNo, Prompt::Yes});
}

void showNotConnected()
{
    prompts().message({QStringLiteral("the gateway not connected, you must to connect first."), QStringLiteral("info"),
                       Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

bool startMainRead(ConsoleCore &core, const QVector<QueueEntry> &items, int perItemMs, std::int16_t firstTries,
                   bool showBox)
{
    if (!core.objSpool.isConnected()) {
        if (showBox)
            showNotConnected();
        return false;
    }
    if (items.isEmpty())
        return false; // nothing to read: no bar, no box

    ReadCmds.clear();
    for (const QueueEntry &e : items) {
        CmdQueueItem &item = ReadCmds.append(e.key, e.caption);
        item.Respons = e.respons;
    }
    ReadOK = kFalse;
    ReadCmds.Index = 0;
    ReadCmds.Items[0].Tries = firstTries;
    send(core, ReadCmds.Items[0].Key);

    core.mainView().FormEnableProgress(false);
    core.prgLoading.StartProgress(3, perItemMs, ReadCmds.Count);
    core.prgLoading.setText(QStringLiteral("Loading ") + ReadCmds.Items[0].Caption);
    return true;
}

bool startWrite(ConsoleCore &core, const QVector<QueueEntry> &items, const QString &kind, std::int32_t perItemMs,
                const QString &panelText)
{
    if (items.isEmpty())
        return false; // an empty write starts nothing (the status bar refuses a count of 0 anyway)

    WriteCmds.clear();
    for (const QueueEntry &e : items) {
        CmdQueueItem &item = WriteCmds.append(e.key, e.caption);
        item.Respons = e.respons;
    }
    return startLoadedWrite(core, kind, perItemMs, panelText);
}

bool startLoadedWrite(ConsoleCore &core, const QString &kind, std::int32_t perItemMs, const QString &panelText)
{
    if (WriteCmds.Count <= 0 || WriteCmds.Items.isEmpty())
        return false;
    WriteCmds.Index = 0;
    WriteOK = kFalse;
    WriteFailed = kFalse;
    core.recordWriteOwner();
    if (!send(core, WriteCmds.Items[0].Key)) {
        // The first line was refused: nothing went out and no run starts.
        BoxesOver boxes(core.writeOwner());
        showRefusedLine(WriteCmds.Items[0], QStringLiteral("Nothing was sent."));
        return false;
    }
    WriteCmds.Mode = 0;
    core.ucProgress.StartProgress(kind, WriteCmds.Count, 3, perItemMs);
    setConnectPanel(core, panelText.isNull() ? QStringLiteral("send data : ") + WriteCmds.Items[0].Caption
                                             : panelText);
    return true;
}

} // namespace halvane
