/*
 * Drives a read batch as a small state machine and gathers the replies into a list. startBatch
 * builds the commands, takes the queue and sends the first one; after that the bar's ticks enter
 * prgLoading_progressTime, and sendNextQueued decides whether to advance, repeat, ask the user or
 * stop. Replies arrive on a separate path, through updateAllSTR into lines_, which the export
 * reads. batch_ is the shared state: the steps and endBatch do nothing while it is None, so ending
 * twice has no effect. Code that follows a question box must check the batch again, because events
 * can run while the box is open.
 */
#include "monitor/statisticswindow.h"

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/pacinghold.h"
#include "link/queues.h"
#include "model/chosenfile.h"
#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "model/prompt.h"
#include "model/textrules.h"
#include "monitor/simstatistics.h"
#include "records/cdrexport.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace halvane {

namespace {

Q_LOGGING_CATEGORY(lcStatistics, "halvane.monitor.statistics")


} // namespace

// The order must match Line::texts(), since the export pairs captions and values by position only.
QStringList StatisticsWindow::columnCaptions()
{
    return {QStringLiteral("Port"),           QStringLiteral("Sim"),           QStringLiteral("Conversation Minutes"),
            QStringLiteral("Dialed calls #"), QStringLiteral("Success calls #"), QStringLiteral("ASR"),
            QStringLiteral("ACD"),            QStringLiteral("SIM ID")};
}

// The port is stored as plain decimal text, and updateAllSTR compares that text to find a line
// already listed.
std::optional<StatisticsWindow::Line> StatisticsWindow::lineOf(const QStringList &arrData)
{
    const SimStatistics reply = SimStatistics::of(arrData);
    const std::optional<int> port = reply.port();
    if (!port)
        return std::nullopt;
    Line line;
    line.port = QString::number(*port);
    line.sim = reply.hasSim ? reply.field1 : QString();
    line.talk = reply.talk;
    line.dialed = reply.dialledText;
    line.success = reply.successText;
    line.asr = reply.asr();
    line.acd = reply.acd();
    line.simId = reply.simId;
    return line;
}

StatisticsWindow::StatisticsWindow(ConsoleCore &core, QObject *parent) : QObject(parent), core_(&core)
{
    core.setStatistics(this);
    core.statisticsBar.setVisible(false);
    connect(&core.statisticsBar, &CoolProgressBar::progressTime, this, &StatisticsWindow::prgLoading_progressTime);
    connect(&chart_, &TimeTableChart::getDataRequested, this, &StatisticsWindow::cmdGetASRSimData_Click);
    // A batch of the monitor (or another of this window's) took the queue: this one is over.
    connect(&readBatch_, &ReadBatch::superseded, this, [this] { endBatch(QString()); });
}

// The batch has to end first, while the core can still be reached to resume the call-record bar.
// core_ is a QPointer, so it reads null if the core was destroyed earlier and the rest is skipped.
StatisticsWindow::~StatisticsWindow()
{
    closing();
    if (core_) {
        disconnect(&core_->statisticsBar, nullptr, this, nullptr);
        // Another window may have installed itself since; its registration is left in place.
        if (&core_->statistics() == this)
            core_->setStatistics(nullptr);
    }
}

// Needs a live core: core_ is dereferenced here without the null test the batch methods make.
CoolProgressBar &StatisticsWindow::bar()
{
    return core_->statisticsBar;
}

void StatisticsWindow::Form_Load()
{
    FormEnableProgress(true);
    chart_.initStatisticsTab();
    chart_.cmdDay_MouseDown(TimeTableChart::kMonday);
}

// ---- "Calls Statistics" -------------------------------------------------------------------------

void StatisticsWindow::cmdGetAllSTR_Click()
{
    startBatch(Batch::Statistics);
}

void StatisticsWindow::cmdGetASRSimData_Click()
{
    startBatch(Batch::SimSettings);
}

void StatisticsWindow::updateAllSTR(const QStringList &arrData)
{
    const std::optional<Line> line = lineOf(arrData);
    if (!line) {
        qCWarning(lcStatistics) << "A_STR dropped: no such port";
        return;
    }
    // A SIM already listed (a reply that came after its item was sent again) keeps one line.
    const auto same = std::find_if(lines_.begin(), lines_.end(), [&](const Line &l) {
        // Replies without a SIM field carry an empty sim, so for one port they all share a single
        // line.
        return l.port == line->port && l.sim == line->sim;
    });
    if (same != lines_.end())
        *same = *line;
    else if (lines_.size() < kMaxLines)
        lines_.append(*line);
    else {
        // Only new SIMs are turned away at 128 lines; a reply for a listed SIM still updates its
        // line.
        qCWarning(lcStatistics) << "A_STR dropped: the list is full";
        return;
    }
    emit linesChanged();
}

void StatisticsWindow::cmdExportCsv_Click()
{
    if (lines_.isEmpty()) {
        prompts().message({QStringLiteral("There is no data to export ! "), QStringLiteral("export"),
                           Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
        return;
    }
    Prompt::FileDialog d;
    d.directory = home::dataFolder();
    d.filter = QStringLiteral("Comma Separated Values file (*.csv)");
    d.defaultSuffix = QStringLiteral("csv");
    const std::optional<QString> chosen = chooseFileToWrite(d, QStringLiteral("export"));
    if (!chosen)
        return;
    const QString path = *chosen;
    qsizetype next = 0;
    // The callback walks this copy, so next stays in step with the rows even if lines_ changes
    // during the export.
    const QVector<Line> rows = lines_;
    const ExportResult result = CSVExport(path, columnCaptions(),
                                          [&rows, &next](QStringList &row) {
                                              // Each call delivers one row; false tells the writer
                                              // that the rows are used up.
                                              if (next >= rows.size())
                                                  return false;
                                              row = rows.at(next++).texts();
                                              return true;
                                          },
                                          true);
    if (!result.ok()) {
        prompts().message({QStringLiteral("Can't write the statistics to the file:\r\n") + path + QStringLiteral("\r\n")
                               + result.error,
                           QStringLiteral("export"), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
    }
}

// ---- batches ------------------------------------------------------------------------------------

void StatisticsWindow::FormEnableProgress(bool value)
{
    // The flag means "controls enabled", so it is the inverse of the bar's visibility: true hides
    // the bar.
    if (!core_)
        return;
    core_->statisticsBar.setVisible(!value);
    emit progressShown(!value);
}

// Returns true only when a first command went out. With the link down it leaves a running batch
// and the list untouched; with no module present it has already ended the old batch, and cleared
// the list for a statistics read, before returning false.
bool StatisticsWindow::startBatch(Batch kind)
{
    if (!core_)
        return false;
    ConsoleCore &core = *core_;
    if (!core.objSpool.isConnected()) {
        showNotConnected();
        return false;
    }

    QVector<QueueEntry> items;
    for (int card = 1; card <= kCards; ++card) {
        for (int module = 1; module <= kModulesPerCard; ++module) {
            if (GatewayData.port(card, module).Type == u"ERR")
                continue;
            const QString cm = QString::number(card) + QString::number(module);
            const QString caption = QStringLiteral("Port ") + QString::number((card - 1) * kModulesPerCard + module);
            for (int sim = 1; sim <= kSimsPerModule; ++sim) {
                const QString s = QString::number(sim);
                // For card 1, module 2, SIM 1 the statistics key is "R_STR12,1," and the settings
                // key is "R_SIM121"; both get the caption "Port 2".
                const QString key = kind == Batch::Statistics ? QStringLiteral("R_STR") + cm + u',' + s + u','
                                                              : QStringLiteral("R_SIM") + cm + s;
                items.append({key, caption, QString()});
            }
        }
    }

    // A batch of this window still running is replaced; so is a read of the main window's bar.
    if (batch_ != Batch::None)
        endBatch(QString());
    if (core.prgLoading.timer(3).isActive()) {
        core.mainView().FormEnableProgress(true);
        core.prgLoading.EndProgress(3);
    }
    if (kind == Batch::Statistics) {
        lines_.clear();
        emit linesChanged();
    }
    if (items.isEmpty())
        return false; // no module present: nothing to read

    // The queue becomes this batch's (only its own commands answer it); a batch of the monitor
    // that held it ends now and lets its pause go.
    QVector<ReadBatch::Item> queued;
    queued.reserve(items.size());
    for (const QueueEntry &e : items)
        queued.append({e.key, e.caption});
    // batch_ is still None here, so a superseded signal raised while the queue changes hands would
    // make endBatch return at once instead of ending the new batch.
    readBatch_.take(queued);
    batch_ = kind;
    getAllAsr_ = kind == Batch::Statistics;

    // The call-record download waits for the batch; a bar already paused is left to whoever paused it.
    CoolProgressBar &cdr = core.ucCDRProg;
    pausedCdr_ = false;
    if (!cdr.g_Pause_Happen) {
        cdr.PauseProgress(true);
        // Records whether the pause really took effect, so that endBatch resumes the bar only if
        // this batch stopped it.
        pausedCdr_ = cdr.g_Pause_Happen;
    }
    // Cleared before sending, otherwise an answer left from an earlier read would count as the
    // answer to item 0.
    ReadOK = kFalse;
    // 2 is within the limit of 3 in sendNextQueued, so a first tick without an answer sends item 0
    // again.
    ReadCmds.Items[0].Tries = 2;
    sendItem(0);

    FormEnableProgress(false);
    core.statisticsBar.StartProgress(3, kItemMs, ReadCmds.Count);
    core.statisticsBar.setText(QStringLiteral("Loading ") + ReadCmds.Items[0].Caption);
    return true;
}

void StatisticsWindow::sendItem(int index)
{
    if (core_)
        core_->objSpool.SendCommand(ReadCmds.Items.at(index).Key, false);
}

void StatisticsWindow::prgLoading_progressTime(int tCode, int /*value*/)
{
    // inStep_ blocks nested steps: a tick that arrives while sendNextQueued waits in its question
    // box must not step the queue a second time.
    if (tCode != 3 || inStep_ || batch_ == Batch::None || !core_)
        return;
    inStep_ = true;
    try {
        core_->statisticsBar.RestoreSpeed(3);
        if (!readBatch_.holds()) {
            // Another read has taken the queue: this batch is over.
            endBatch(QString());
        } else {
            sendNextQueued();
            // The step may have ended the batch, so the caption is set only if an item is still
            // current.
            if (batch_ != Batch::None && ReadCmds.hasCurrent()) {
                // Index counts from 0 and halves round to even: item 1 of 8 gives 12.5 and shows
                // 12%, item 3 gives 37.5 and shows 38%. The last item of 8 shows 88%, not 100%.
                const int done = int(text::roundHalfEven(double(ReadCmds.Index) / double(ReadCmds.Count) * 100.0));
                core_->statisticsBar.setText(QStringLiteral("Loading ") + ReadCmds.current().Caption
                                             + QStringLiteral("   ") + QString::number(done) + QStringLiteral("%"));
            }
        }
    } catch (const std::exception &) {
        // The failure is only logged. inStep_ is still cleared below, so later ticks can step
        // again.
        qCWarning(lcStatistics) << "read step failed";
    }
    inStep_ = false;
}

// The order of the tests matters: link first, then an answer, then the end of the queue, then the
// retries. The question is asked only when an item has used up its tries and another one follows
// it.
void StatisticsWindow::sendNextQueued()
{
    if (batch_ == Batch::None || !core_)
        return;
    ConsoleCore &core = *core_;
    CmdList &q = ReadCmds;
    CoolProgressBar &bar = core.statisticsBar;
    const int last = q.last();
    if (!core.objSpool.isConnected()) {
        // The link is gone: nothing more can be read.
        endBatch(kReadFailedText);
        return;
    }

    if (isSet(ReadOK)) {
        if (ReadBatch::nextItem())
            sendItem(q.Index);
        else
            endBatch(QString());
        return;
    }
    // Must come before q.current(), which needs an Index inside the queue.
    if (q.Index > last) {
        endBatch(kReadFailedText);
        return;
    }
    CmdQueueItem &item = q.current();
    if (item.Tries <= 3) {
        ReadBatch::retryItem(bar);
        sendItem(q.Index);
        return;
    }
    // Nothing follows the last item, so there is nothing to ask about and the batch ends with the
    // failure text.
    if (q.Index >= last) {
        endBatch(kReadFailedText);
        return;
    }
    // Moves past the failed item before asking, so a Yes goes on with the next item and does not
    // repeat the failed one.
    ++q.Index;
    PacingHold hold(core, bar.timer(3));
    // batch_ alone can't tell this batch from a new one started while the box was open; the token
    // can.
    const QString token = readBatch_.token();
    const Prompt::Button answer = askReadGoOn();
    // The batch may have ended while the box was open (a new one started meanwhile runs on), or a
    // read of the main window may have taken the queue.
    if (batch_ == Batch::None || token != readBatch_.token())
        return;
    if (!readBatch_.holds()) {
        endBatch(QString());
        return;
    }
    // The link is tested again because it may have dropped while the box was open.
    if (answer == Prompt::Yes && !core.objSpool.isConnected()) {
        endBatch(kReadFailedText);
    } else if (answer == Prompt::Yes) {
        q.current().Tries = 1;
        // Drops an answer that came in during the question, so it isn't credited to the item sent
        // next.
        ReadOK = kFalse;
        hold.resume();
        sendItem(q.Index);
    } else {
        endBatch(QString());
    }
}

void StatisticsWindow::endBatch(const QString &message)
{
    if (batch_ == Batch::None || !core_)
        return;
    ConsoleCore &core = *core_;
    if (pausedCdr_) {
        pausedCdr_ = false;
        core.ucCDRProg.PauseProgress(false);
    }
    // The state is cleared before the queue is released and before the message box opens, so a
    // call that comes back in here returns at once, and a new batch can start while the box is
    // still shown.
    batch_ = Batch::None;
    getAllAsr_ = false;
    readBatch_.release();
    FormEnableProgress(true);
    core.statisticsBar.EndProgress(3);
    if (!message.isEmpty())
        prompts().message({message, QString(), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
    // Runs after the message box has closed, and for both kinds of batch.
    chart_.cmdASRefresh_Click();
}

void StatisticsWindow::closing()
{
    endBatch(QString());
}

} // namespace halvane
