/*
 * Runs batches of read or reset commands over the present modules and their SIMs, and shows
 * replies in a grid, a message frame and a version list. startBatch fills the shared queue
 * ReadCmds and sends the first command. Each call of progressTime then takes one step through
 * sendNextQueued, where ReadOK decides between moving on and repeating. endBatch gives back what
 * startBatch took: the queue, the bar and the pause of the call-record bar. Replies arrive
 * separately through the update methods, which change only what is displayed.
 */
#include "monitor/statistics.h"

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/linklog.h"
#include "link/pacinghold.h"
#include "link/queues.h"
#include "model/chosenfile.h"
#include "model/gatewaydata.h"
#include "model/privatefile.h"
#include "model/prompt.h"
#include "model/textrules.h"
#include "records/cdrexport.h"
#include "monitor/simstatistics.h"


#include <cmath>
#include <stdexcept>

namespace halvane {

namespace {

// Row 0 holds the captions, so data rows run from 1 to kRows - 1, and loops over the data start at
// 1.
constexpr int kRows = 129; // heading row and 128 SIMs
constexpr int kCols = 12;
constexpr int kBatchItemMs = 1000;

const QString kCrLf = QStringLiteral("\r\n");

QString element(const QStringList &a, int i)
{
    return i >= 0 && i < a.size() ? a.at(i) : QString();
}

// The card and module digits of a reply's port key; a key that is not two digits naming a port
// throws.
std::pair<int, int> cardModule(const SimStatistics &reply)
{
    const std::optional<int> port = reply.port();
    if (!port)
        throw std::invalid_argument("port key");
    // The inverse of (card - 1) * 4 + module: port 7 gives card 2, module 3.
    return {(*port - 1) / 4 + 1, (*port - 1) % 4 + 1};
}

// A module whose type reads "ERR" counts as absent and gets no item in a batch.
bool presentModule(int card, int module)
{
    return text::trimBlanks(GatewayData.port(card, module).Type) != u"ERR";
}

} // namespace

StatisticsPanel::StatisticsPanel(ConsoleCore &core, QObject *parent) : QObject(parent), core_(core)
{
    setupGrid();
    // A batch of another window (or another of this panel's) took the queue: this one is over.
    connect(&batch_, &ReadBatch::superseded, this, [this] { endIfRunning(); });
    connect(&grid_, &RozoRude::EnterCell, this,
            [this](std::int32_t row, std::int32_t col, const QString &) { lstASR_EnterCell(row, col); });
    connect(&grid_, &RozoRude::CellButtonClick, this,
            [this](std::int32_t row, std::int32_t col, std::int16_t) { lstASR_CellButtonClick(row, col); });
}

StatisticsPanel::~StatisticsPanel() = default;

void StatisticsPanel::setupGrid()
{
    grid_.setCols(kCols);
    grid_.setRows(kRows);
    grid_.setEditEnable(false);
    grid_.setEditTextLenght(5);
    grid_.SortOnHeaderClick(false, 1);
    // A balance goes into a command line: the editor never takes a separator or a line break.
    grid_.setRefusedCharacters(QStringLiteral(",\r\n"));
    // The order of the columns is fixed by number elsewhere: updateAllSTR writes 1 to 10 by index,
    // the balance is read back from 10, and the button sits in 11. Moving a column means changing
    // all of these.
    static const struct {
        const char *caption;
        int width;
    } columns[kCols] = {{"#", 400},      {"Port", 400},   {"Sim", 400},     {"Talk time", 1100},
                        {"Dialed", 800}, {"Success", 800}, {"ASR", 600},    {"ACD", 1800},
                        {"SIM ID", 1700}, {"IMSI", 1500}, {"balance", 700}, {"update", 700}};
    for (int c = 0; c < kCols; ++c) {
        grid_.setTextMatrix(0, c, QString::fromLatin1(columns[c].caption));
        grid_.setColWidth(c, columns[c].width);
        grid_.ColType(c, c == 11 ? RozoRude::ButtonCell : RozoRude::TextCell, c == 11 ? std::optional<bool>(true)
                                                                                     : std::nullopt);
    }
    for (int r = 1; r < kRows; ++r)
        grid_.setTextMatrix(r, 0, QString::number(r));
    // rIndex is the next free row, not the last used one: 1 means that the grid holds no data.
    grid_.rIndex = 1;
}

void StatisticsPanel::reset()
{
    // The batch ends first, while its pause and its hold on the queue are still recorded; the
    // empty text means that no box appears.
    if (running_ != Batch::None)
        endBatch(QString());
    grid_.commitEditor();
    // The range starts at column 1, so the row numbers written by setupGrid stay.
    grid_.fillRange(1, kRows - 1, 1, kCols - 1, QString());
    grid_.rIndex = 1;
    versions_.clear();
    panelVisible_ = false;
    messageVisible_ = false;
    messageCaption_.clear();
    messageText_.clear();
    emit panelChanged();
    emit messageChanged();
    emit versionsChanged();
}

// ---- batches ---------------------------------------------------------------------------------------

QVector<StatisticsPanel::Item> StatisticsPanel::simItems(const QString &prefix, bool commaForm) const
{
    QVector<Item> items;
    for (int card = 1; card <= kCards; ++card) {
        for (int module = 1; module <= kModulesPerCard; ++module) {
            if (!presentModule(card, module))
                continue;
            const QString key = QString::number(card) + QString::number(module);
            const QString caption = QStringLiteral("Port ") + QString::number((card - 1) * 4 + module);
            for (int sim = 1; sim <= kSimsPerModule; ++sim) {
                const QString s = QString::number(sim);
                // The comma form for port 7, SIM 2 is "R_STR23,2,"; the other form joins the
                // digits, as in "R_SIM232".
                items.append({prefix + key + (commaForm ? u',' + s + u',' : s), caption});
            }
        }
    }
    return items;
}

bool StatisticsPanel::cmdGetAllSTR_Click()
{
    return startBatch(Batch::Statistics, simItems(QStringLiteral("R_STR"), true));
}

bool StatisticsPanel::cmdResetAllASR_Click()
{
    return startBatch(Batch::Reset, simItems(QStringLiteral("C_STR"), true));
}

bool StatisticsPanel::cmdGetASRSimData_Click()
{
    return startBatch(Batch::SimSettings, simItems(QStringLiteral("R_SIM"), false));
}

bool StatisticsPanel::cmdGeSID_Click()
{
    QVector<Item> items;
    for (int card = 1; card <= kCards; ++card) {
        // Only modules 1 and 3 are asked, since one slave controller serves two modules; the keys
        // are those of PortActions::slaveKey.
        for (int module : {1, 3}) {
            if (!presentModule(card, module))
                continue;
            items.append({QStringLiteral("R_SID") + QString::number(card) + QString::number(module),
                          QStringLiteral("Port ") + QString::number((card - 1) * 4 + module)});
        }
    }
    return startBatch(Batch::Versions, items);
}

// Returns true only when a batch was started. The order matters: the checks come first, so a
// refused start leaves a running batch alone. This panel's own batch is then ended explicitly,
// because ReadBatch::take signals superseded only to other holders. The state of the new batch is
// set after that, since endBatch would wipe it.
bool StatisticsPanel::startBatch(Batch kind, const QVector<Item> &items)
{
    if (!actionsEnabled)
        return false;
    if (!core_.objSpool.isConnected()) {
        showNotConnected();
        return false;
    }
    // Every module absent: nothing to ask, nothing starts.
    if (items.isEmpty())
        return false;
    // A batch of this panel still running is replaced: it ends first and lets its pause go.
    endIfRunning();

    // A read of the main window that still runs gives way: its bar no longer walks this queue.
    if (core_.prgLoading.timer(3).isActive()) {
        core_.prgLoading.EndProgress(3);
        core_.mainView().FormEnableProgress(true);
    }

    // The queue becomes this batch's; a batch of the statistics window that held it ends now.
    QVector<ReadBatch::Item> queued;
    queued.reserve(items.size());
    for (const Item &i : items)
        queued.append({i.key, i.caption});
    // Must come before the Expect pattern is set below, because take clears it.
    batch_.take(queued);

    // Set only now that the old batch has ended, because endBatch clears both flags.
    getAllAsr_ = kind == Batch::Statistics;
    getAllSid_ = kind == Batch::Versions;
    switch (kind) {
    case Batch::Statistics:
        grid_.commitEditor();
        // Old rows are blanked and rIndex goes back to 1, so the replies of this batch fill the
        // grid from the top.
        grid_.fillRange(1, kRows - 1, 1, kCols - 1, QString());
        grid_.rIndex = 1;
        break;
    case Batch::Reset:
        ReadCmds.Expect = QStringLiteral("OK*");
        break;
    case Batch::Versions:
        versions_.clear();
        emit versionsChanged();
        break;
    default:
        break;
    }

    // The call-record bar waits for the batch; it is resumed at the end only when this batch paused
    // it (a write may have paused it before).
    const bool wasPaused = core_.ucCDRProg.g_Pause_Happen;
    core_.ucCDRProg.PauseProgress(true);
    pausedCdr_ = !wasPaused && core_.ucCDRProg.g_Pause_Happen;
    running_ = kind;
    // Cleared before the send, so an answer left from an earlier read does not advance this batch.
    ReadOK = kFalse;

    CmdQueueItem &first = ReadCmds.Items[0];
    // The first item starts at 2 and later ones at 1, while sendNextQueued repeats an item as long
    // as Tries is at most 3. An unanswered first item is therefore sent three times in all (2, 3,
    // 4), a later one four times (1, 2, 3, 4).
    first.Tries = 2;
    core_.objSpool.SendCommand(first.Key);

    CoolProgressBar &bar = core_.monitorBar;
    bar.setVisible(true);
    bar.StartProgress(3, kBatchItemMs, ReadCmds.Count);
    bar.setText(QStringLiteral("Loading ") + first.Caption);
    emit batchChanged();
    return true;
}

// Every end of a batch comes through here, with a text only when the operator should see a box.
// The state is cleared and the queue released before the signals and the box, so whatever runs
// during them finds no batch running. The chart redraw is requested last, after the box.
void StatisticsPanel::endBatch(const QString &message)
{
    // Resumes the call-record bar only if this batch paused it, so a pause taken by a write stays
    // in force.
    if (pausedCdr_)
        core_.ucCDRProg.PauseProgress(false);
    pausedCdr_ = false;
    getAllAsr_ = false;
    getAllSid_ = false;
    running_ = Batch::None;
    // The reset's "OK*" answers nothing once its batch is over (also when a read of the main
    // window has taken the queue meanwhile: clearing the queue keeps its pattern).
    if (ReadCmds.Expect == u"OK*")
        ReadCmds.Expect.clear();
    batch_.release();
    CoolProgressBar &bar = core_.monitorBar;
    // The bar is stopped only while it is still in mode 3, the mode of these batches; if the
    // status refresh has started it in mode 2, it is left running.
    if (bar.g_PROG_MOD == 3) {
        bar.setVisible(false);
        bar.EndProgress(3);
    }
    emit batchChanged();
    if (!message.isEmpty())
        prompts().message({message, QString(), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
    emit chartRedrawRequested();
}

// Ends the batch without a box, and does nothing when none runs, so it can be called before any
// action that needs the bar or the queue.
void StatisticsPanel::endIfRunning()
{
    if (running_ != Batch::None)
        endBatch(QString());
}

// One step of the batch: an answered item leads to the next, an unanswered one is repeated until
// its attempts are used up, and then the operator decides whether to skip it. If the last item is
// the one that fails, nothing is left to go on with, so the batch ends with the failure text and
// no question.
void StatisticsPanel::sendNextQueued()
{
    // inStep_ keeps a second step out while the question box below is open, because events can
    // still arrive then.
    if (running_ == Batch::None || inStep_)
        return;
    if (!batch_.holds() || !core_.objSpool.isConnected()) {
        // Another read took the queue, or the link went: the batch is over.
        endBatch(QString());
        return;
    }
    StepGuard guard(inStep_);

    CmdList &q = ReadCmds;
    const std::int16_t last = q.last();
    CoolProgressBar &bar = core_.monitorBar;

    if (q.Index > last) {
        endBatch(kReadFailedText);
        return;
    }
    // nextItem clears ReadOK and moves the index; false means the answered item was the last, so
    // the batch ends without a message.
    if (isSet(ReadOK)) {
        if (ReadBatch::nextItem())
            core_.objSpool.SendCommand(q.current().Key);
        else
            endBatch(QString());
        return;
    }

    CmdQueueItem &item = q.current();
    // Tries is raised by retryItem, which also moves the bar back by one item, so the repeat gets
    // a full period of its own.
    if (item.Tries <= 3) {
        ReadBatch::retryItem(bar);
        core_.objSpool.SendCommand(item.Key);
        return;
    }
    if (q.Index >= last) {
        endBatch(kReadFailedText);
        return;
    }

    // Skip the unanswered item and ask whether to go on; the bar waits while the box is open.
    ++q.Index;
    TickTimer &timer = bar.timer(3);
    const bool wasActive = timer.isActive();
    timer.stop();
    // A copy, not a reference: the token in batch_ can change while the box is open, and the
    // comparison below depends on the old value.
    const QString token = batch_.token();
    const Prompt::Button answer = askReadGoOn();
    if (running_ == Batch::None || token != batch_.token())
        return; // ended (or replaced by a new batch, which runs on) while the box was open
    // Checked again after the box, because the queue or the link may have gone while the operator
    // was deciding.
    if (answer != Prompt::Yes || !batch_.holds() || !core_.objSpool.isConnected()) {
        endBatch(QString());
        return;
    }
    CmdQueueItem &next = q.current();
    next.Tries = 1;
    ReadOK = kFalse;
    // The timer restarts only if this step stopped it, nothing has started it since, and the bar
    // is still in mode 3.
    if (wasActive && !timer.isActive() && bar.g_PROG_MOD == 3)
        timer.start();
    core_.objSpool.SendCommand(next.Key);
}

void StatisticsPanel::progressTime()
{
    core_.monitorBar.RestoreSpeed(3);
    try {
        sendNextQueued();
        // The step may just have ended the batch; its caption must not then be written over the
        // bar's text.
        if (running_ == Batch::None || !ReadCmds.hasCurrent())
            return;
        // Index counts from 0, so it equals the number of items already passed: at index 32 of 128
        // the bar shows 25%.
        const double done = double(ReadCmds.Index) / double(ReadCmds.Count) * 100.0;
        core_.monitorBar.setText(QStringLiteral("Loading ") + ReadCmds.current().Caption + QStringLiteral("   ")
                                 + text::numberText(text::roundHalfEven(done)) + u'%');
    } catch (...) {
        // Exceptions from a step stop here and are logged, so they do not reach the caller; the
        // batch stays as the step left it.
        logDropped("monitor batch step", ReadCmds.hasCurrent() ? ReadCmds.current().Key : QString());
    }
}

// ---- replies -----------------------------------------------------------------------------------------

void StatisticsPanel::updateAllSTR(const QStringList &arrData)
{
    const SimStatistics reply = SimStatistics::of(arrData);
    const auto [card, module] = cardModule(reply);
    const QString port = QString::number((card - 1) * 4 + module);
    const QString &sim = reply.field1;

    // A late or repeated reply for a SIM already listed writes over its row.
    int row = 0;
    // Only rows below rIndex are filled, so the search stops there; row stays 0 when no row has
    // the same port and SIM.
    for (int r = 1; r < grid_.rIndex && r < kRows; ++r) {
        if (grid_.TextMatrix(r, 1) == port && grid_.TextMatrix(r, 2) == sim) {
            row = r;
            break;
        }
    }
    const bool newRow = row == 0;
    if (newRow) {
        row = grid_.rIndex;
        // With every data row in use, a reply for a further SIM is logged and dropped, while known
        // SIMs can still be updated.
        if (row < 1 || row >= kRows) {
            logDropped("statistics row beyond the grid", QStringLiteral("A_STR"));
            return;
        }
    }

    grid_.setTextMatrix(row, 1, port);
    grid_.setTextMatrix(row, 2, sim);
    grid_.setTextMatrix(row, 3, reply.talk);
    grid_.setTextMatrix(row, 4, reply.dialledText);
    grid_.setTextMatrix(row, 5, reply.successText);
    grid_.setTextMatrix(row, 6, reply.asr());
    grid_.setTextMatrix(row, 7, reply.acd());
    grid_.setTextMatrix(row, 8, reply.simId);
    grid_.setTextMatrix(row, 9, reply.imsi);
    grid_.setTextMatrix(row, 10, reply.balance);
    // Advanced only for a new row; a rewritten one must not leave a gap, since the export stops at
    // the first row without a port.
    if (newRow)
        ++grid_.rIndex;
}

// Shows one reply as text in the message frame, without touching the grid. Unlike updateAllSTR it
// does not throw on an unusable port key.
void StatisticsPanel::updateSTR(const QStringList &arrData)
{
    const SimStatistics reply = SimStatistics::of(arrData);
    const QStringList lines = {
        QStringLiteral("Minutes of the conversation : ") + reply.talk,
        QStringLiteral("Number dialed calls : ") + reply.dialledText,
        QStringLiteral("Number success calls : ") + reply.successText,
        QStringLiteral("ASR : ") + reply.asr(),
        QStringLiteral("ACD : ") + reply.acd(),
        QStringLiteral("SIM ID : ") + reply.simId,
        QStringLiteral("IMSI : ") + reply.imsi,
        QStringLiteral("Balance : ") + reply.balance,
    };
    messageText_ = lines.join(kCrLf);
    // Without a SIM number or a key the caption stays as it was. Otherwise the first and last
    // characters of the key give the port: "23" becomes (2 - 1) * 4 + 3 = 7.
    if (reply.hasSim && !reply.key.isEmpty()) {
        const double card = text::val(reply.key.left(1));
        const double module = text::val(reply.key.right(1));
        messageCaption_ = QStringLiteral("Statistics for sim : ") + reply.field1 + QStringLiteral(" ,Port : ")
                          + text::numberText((card - 1) * 4 + module);
    }
    messageVisible_ = true;
    emit messageChanged();
}

void StatisticsPanel::updateAllSID(const QStringList &arrData)
{
    const QString key = element(arrData, 0);
    if (key.isEmpty() || !key.at(0).isDigit())
        throw std::invalid_argument("slave key");
    // Each card has two slaves, numbered across the cards: key "21" gives slave 3 and "23" gives
    // slave 4.
    const int card = key.at(0).unicode() - u'0';
    const bool first = key.right(1) == u"1";
    const VersionRow row{QString::number(first ? card * 2 - 1 : card * 2), first ? QStringLiteral("1") : QStringLiteral("2"),
                         element(arrData, 7)};
    // A repeated reply for a slave writes over its row, so the list holds one row per slave.
    for (VersionRow &r : versions_) {
        if (r.slave == row.slave) {
            r = row;
            emit versionsChanged();
            return;
        }
    }
    versions_.append(row);
    emit versionsChanged();
}

// ---- balance ----------------------------------------------------------------------------------------

void StatisticsPanel::lstASR_EnterCell(std::int32_t row, std::int32_t col)
{
    Q_UNUSED(row);
    // Only the balance and the button column beside it open the editor; the columns filled from
    // replies stay read-only.
    grid_.setEditEnable(col > 9);
}

// Sends the balance typed in a row to the gateway. The row must carry a whole port number from 1
// to 32, so a click on an empty row does nothing, while a balance or SIM that is not numeric is
// answered with a box.
void StatisticsPanel::lstASR_CellButtonClick(std::int32_t row, std::int32_t col)
{
    if (col != 11 || row < 1 || row >= kRows || !actionsEnabled)
        return;
    const QString port = text::trimBlanks(grid_.TextMatrix(row, 1));
    if (port.isEmpty())
        return;
    const double n = text::val(port);
    if (n < 1 || n > 32 || n != std::floor(n))
        return;
    const QString sim = text::trimBlanks(grid_.TextMatrix(row, 2));
    const QString balance = text::trimBlanks(grid_.TextMatrix(row, 10));

    // The balance goes into a command line: only a number is sent.
    bool digit = false;
    bool ok = !balance.isEmpty();
    int points = 0;
    // Only ASCII digits and one point pass: "12.50" is accepted, "1.2.3" fails at the second
    // point, "-5" at the sign, and "." alone because no digit was seen.
    for (const QChar ch : balance) {
        if (ch.isDigit() && ch.unicode() < 128)
            digit = true;
        else if (ch == u'.' && ++points == 1)
            continue;
        else
            ok = false;
    }
    if (!ok || !digit || !text::isDigits(sim)) {
        prompts().message({QStringLiteral("The balance must be a number (digits and at most one decimal point)."),
                           QStringLiteral("info"), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
        return;
    }
    // Port 7, SIM 1 and balance 12.50 give "C_ABF23,1,12.50,".
    core_.objSpool.SendCommand(QStringLiteral("C_ABF") + PortKeyDigits(int(n)) + u',' + sim + u',' + balance + u',');
}

// ---- export -----------------------------------------------------------------------------------------

bool StatisticsPanel::writeStatisticsCsv(const QString &path, QString *error)
{
    // Commits an open edit first, so a balance still being typed is part of the export.
    grid_.commitEditor();
    QString out;
    for (int r = 1; r < kRows; ++r) {
        // Rows are filled without gaps from 1, so the first row without a port marks the end of
        // the data.
        if (text::trimBlanks(grid_.TextMatrix(r, 1)).isEmpty())
            break;
        // Columns 1 to 10 only: the row number and the button are left out. Every field is
        // followed by a comma, the last one too, and no caption line is written.
        for (int c = 1; c <= 10; ++c)
            out += csvField(grid_.TextMatrix(r, c)) + u',';
        out += kCrLf;
    }
    return writeFileAtomically(path, out.toUtf8(), error);
}

void StatisticsPanel::cmdExportCsv_Click()
{
    if (grid_.rIndex <= 1) {
        prompts().message({QStringLiteral("There is no data to export ! "), QStringLiteral("export"),
                           Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
        return;
    }
    Prompt::FileDialog d;
    d.title = QStringLiteral("Export to file");
    d.filter = QStringLiteral("Comma Separated Values file (*.csv)");
    d.defaultSuffix = QStringLiteral("csv");
    const std::optional<QString> path = chooseFileToWrite(d, QStringLiteral("export"));
    // No path means that no file was chosen, and the export ends without a message.
    if (!path)
        return;
    QString error;
    if (!writeStatisticsCsv(*path, &error)) {
        prompts().message({QStringLiteral("Can't save the statistics to the file:") + kCrLf + *path + kCrLf + error,
                           QStringLiteral("export"), Prompt::Icon::Warning, Prompt::OkOnly, Prompt::Ok});
    }
}

// ---- panel --------------------------------------------------------------------------------------------

void StatisticsPanel::cmdShowBcch_Click()
{
    panelVisible_ = !panelVisible_;
    emit panelChanged();
}

void StatisticsPanel::cmdMSG_BOX_Click()
{
    // Only hides the frame; its caption and text stay until the next reply or reset().
    messageVisible_ = false;
    emit messageChanged();
}

} // namespace halvane
