#include "monitor/statisticswindow.h"

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "model/prompt.h"
#include "model/textrules.h"
#include "records/cdrexport.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace halvane {

namespace {

Q_LOGGING_CATEGORY(lcStatistics, "halvane.monitor.statistics")

const QString kReadFailedText = QStringLiteral("Can't get data from the gateway, please check your connection!.");
const QString kReadAskText = QStringLiteral("Can't get data from the gateway,Press Yes button to continue!.");

// The largest count taken from a reply; bigger values are cut to it, so no product overflows.
constexpr qint64 kMaxCount = 1'000'000'000'000LL;

// A whole number read from a field (half to even), bounded.
qint64 countOf(QStringView s)
{
    const double v = text::roundHalfEven(text::val(s));
    if (!std::isfinite(v))
        return 0;
    return qint64(std::clamp(v, double(-kMaxCount), double(kMaxCount)));
}

// num / den (den > 0), an exact half going to the even neighbour.
qint64 divideHalfEven(qint64 num, qint64 den)
{
    qint64 q = num / den;
    qint64 r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q % 2) != 0))
        ++q;
    return q;
}

QString twoDigits(qint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
}

// Stops the bar's item timer while a box is open and starts it again afterwards when it ran before,
// nobody started it meanwhile and the link is still up.
class PacingHold {
public:
    PacingHold(ConsoleCore &core, TickTimer &timer) : core_(core), timer_(timer), wasActive_(timer.isActive())
    {
        timer_.stop();
    }
    void resume()
    {
        if (wasActive_ && !timer_.isActive() && core_.objSpool.isConnected())
            timer_.start();
    }

private:
    ConsoleCore &core_;
    TickTimer &timer_;
    bool wasActive_;
};

} // namespace

int StatisticsWindow::batchSerial_ = 0;

QStringList StatisticsWindow::columnCaptions()
{
    return {QStringLiteral("Port"),           QStringLiteral("Sim"),           QStringLiteral("Conversation Minutes"),
            QStringLiteral("Dialed calls #"), QStringLiteral("Success calls #"), QStringLiteral("ASR"),
            QStringLiteral("ACD"),            QStringLiteral("SIM ID")};
}

QString StatisticsWindow::asrText(qint64 successful, qint64 dialed)
{
    if (dialed <= 0)
        return QStringLiteral("0 %");
    const qint64 r4 = divideHalfEven(successful * 10000, dialed); // ratio in ten-thousandths
    const qint64 percent = r4 <= 0 ? 0 : r4 / 100;
    return QString::number(percent) + QStringLiteral(" %");
}

QString StatisticsWindow::acdText(const QString &talkTime, qint64 successful)
{
    if (successful <= 0)
        return QStringLiteral("0 Minutes");
    qint64 talkSeconds = 0;
    if (talkTime.size() >= 3) {
        const qint64 minutes = countOf(QStringView(talkTime).left(talkTime.size() - 3));
        const qint64 seconds = countOf(QStringView(talkTime).right(2));
        talkSeconds = minutes * 60 + seconds;
    }
    const qint64 t = divideHalfEven(talkSeconds, successful);
    if (t == 0)
        return QStringLiteral("0 Minutes ");
    const qint64 minutes = t / 60;
    const qint64 seconds = std::abs(t % 60);
    return twoDigits(minutes) + QStringLiteral(" Minutes ") + twoDigits(seconds) + QStringLiteral(" Seconds ");
}

std::optional<StatisticsWindow::Line> StatisticsWindow::lineOf(const QStringList &arrData)
{
    auto field = [&arrData](int i) { return i < arrData.size() ? arrData.at(i) : QString(); };
    const QString key = field(0);
    if (key.size() < 2 || !key.at(0).isDigit() || !key.at(1).isDigit())
        return std::nullopt;
    const int card = key.at(0).digitValue();
    const int module = key.at(1).digitValue();
    if (card < 1 || card > kCards || module < 1 || module > kModulesPerCard)
        return std::nullopt;

    // The SIM field is a number from 1 to 4; anything else (a talk time) means the reply has none.
    const QString simField = text::trimBlanks(field(1));
    const bool hasSim = text::isDigits(simField) && text::val(simField) >= 1 && text::val(simField) <= 4;
    const int s = hasSim ? 0 : 1;

    Line line;
    line.port = QString::number((card - 1) * kModulesPerCard + module);
    line.sim = hasSim ? field(1) : QString();
    line.talk = field(2 - s);
    const qint64 dialed = countOf(field(3 - s));
    const qint64 successful = countOf(field(4 - s));
    line.dialed = text::normalized(field(3 - s));
    line.success = text::normalized(field(4 - s));
    line.asr = asrText(successful, dialed);
    line.acd = acdText(line.talk, successful);
    line.simId = field(6 - s);
    return line;
}

StatisticsWindow::StatisticsWindow(ConsoleCore &core, QObject *parent) : QObject(parent), core_(&core)
{
    core.setStatistics(this);
    core.statisticsBar.setVisible(false);
    connect(&core.statisticsBar, &CoolProgressBar::progressTime, this, &StatisticsWindow::prgLoading_progressTime);
    connect(&chart_, &TimeTableChart::getDataRequested, this, &StatisticsWindow::cmdGetASRSimData_Click);
}

StatisticsWindow::~StatisticsWindow()
{
    closing();
    if (core_) {
        disconnect(&core_->statisticsBar, nullptr, this, nullptr);
        if (&core_->statistics() == this)
            core_->setStatistics(nullptr);
    }
}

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
    if (!line)
        return;
    // A SIM already listed (a reply that came after its item was sent again) keeps one line.
    const auto same = std::find_if(lines_.begin(), lines_.end(), [&](const Line &l) {
        return l.port == line->port && l.sim == line->sim;
    });
    if (same != lines_.end())
        *same = *line;
    else if (lines_.size() < kMaxLines)
        lines_.append(*line);
    else
        return;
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
    const std::optional<QString> chosen = prompts().saveFile(d);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = *chosen;
    if (QFileInfo::exists(path)) {
        const Prompt::Button answer = prompts().message(
            {path + QStringLiteral("  already exists.\r\nDo you want to replace it?"), QString(),
             Prompt::Icon::Warning, Prompt::YesNo, Prompt::No});
        if (answer != Prompt::Yes)
            return;
    }
    qsizetype next = 0;
    const QVector<Line> rows = lines_;
    const ExportResult result = CSVExport(path, columnCaptions(),
                                          [&rows, &next](QStringList &row) {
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
    if (!core_)
        return;
    core_->statisticsBar.setVisible(!value);
    emit progressShown(!value);
}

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

    ReadCmds.clear();
    batchKeys_.clear();
    for (const QueueEntry &e : items) {
        ReadCmds.append(e.key, e.caption);
        batchKeys_ << e.key;
    }
    ReadCmds.Index = 0;
    ReadCmds.Expect.clear(); // only this batch's own commands answer it
    token_ = QStringLiteral("frmStatics:") + QString::number(++batchSerial_);
    ReadCmds.Tag = token_;
    batch_ = kind;
    getAllAsr_ = kind == Batch::Statistics;

    // The call-record download waits for the batch; a bar already paused is left to whoever paused it.
    CoolProgressBar &cdr = core.ucCDRProg;
    pausedCdr_ = false;
    if (!cdr.g_Pause_Happen) {
        cdr.PauseProgress(true);
        pausedCdr_ = cdr.g_Pause_Happen;
    }
    ReadOK = kFalse;
    ReadCmds.Items[0].Tries = 2;
    sendItem(0);

    FormEnableProgress(false);
    core.statisticsBar.StartProgress(3, kItemMs, ReadCmds.Count);
    core.statisticsBar.setText(QStringLiteral("Loading ") + ReadCmds.Items[0].Caption);
    return true;
}

bool StatisticsWindow::ownsQueue() const
{
    if (ReadCmds.Tag != token_ || ReadCmds.Count != batchKeys_.size() || ReadCmds.Items.size() < batchKeys_.size())
        return false;
    for (qsizetype i = 0; i < batchKeys_.size(); ++i) {
        if (ReadCmds.Items.at(i).Key != batchKeys_.at(i))
            return false;
    }
    return true;
}

void StatisticsWindow::sendItem(int index)
{
    if (core_)
        core_->objSpool.SendCommand(ReadCmds.Items.at(index).Key, false);
}

void StatisticsWindow::prgLoading_progressTime(int tCode, int /*value*/)
{
    if (tCode != 3 || inStep_ || batch_ == Batch::None || !core_)
        return;
    inStep_ = true;
    try {
        core_->statisticsBar.RestoreSpeed(3);
        if (!ownsQueue()) {
            // Another read has taken the queue: this batch is over.
            endBatch(QString());
        } else {
            sendNextQueued();
            if (batch_ != Batch::None && ReadCmds.hasCurrent()) {
                const int done = int(text::roundHalfEven(double(ReadCmds.Index) / double(ReadCmds.Count) * 100.0));
                core_->statisticsBar.setText(QStringLiteral("Loading ") + ReadCmds.current().Caption
                                             + QStringLiteral("   ") + QString::number(done) + QStringLiteral("%"));
            }
        }
    } catch (const std::exception &) {
        qCWarning(lcStatistics) << "read step failed";
    }
    inStep_ = false;
}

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
        if (q.Index >= last) {
            endBatch(QString());
            return;
        }
        ReadOK = kFalse;
        ++q.Index;
        q.current().Tries = 1;
        sendItem(q.Index);
        return;
    }
    if (q.Index > last) {
        endBatch(kReadFailedText);
        return;
    }
    CmdQueueItem &item = q.current();
    if (item.Tries <= 3) {
        // One more period for the item: the bar steps back by one item's share.
        bar.g_PROG_PERCENT = static_cast<std::int16_t>(std::max(0, int(bar.g_PROG_PERCENT) - int(bar.writeStop)));
        bar.SetProgress(bar.g_PROG_PERCENT);
        ++item.Tries;
        ReadOK = kFalse;
        sendItem(q.Index);
        return;
    }
    if (q.Index >= last) {
        endBatch(kReadFailedText);
        return;
    }
    ++q.Index;
    PacingHold hold(core, bar.timer(3));
    const QString token = token_;
    const Prompt::Button answer =
        prompts().message({kReadAskText, QString(), Prompt::Icon::Information, Prompt::YesNo, Prompt::Yes});
    // The batch may have ended or been replaced while the box was open.
    if (batch_ == Batch::None || token != token_ || !ownsQueue()) {
        if (batch_ != Batch::None)
            endBatch(QString());
        return;
    }
    if (answer == Prompt::Yes && !core.objSpool.isConnected()) {
        endBatch(kReadFailedText);
    } else if (answer == Prompt::Yes) {
        q.current().Tries = 1;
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
    batch_ = Batch::None;
    getAllAsr_ = false;
    if (ReadCmds.Tag == token_)
        ReadCmds.Tag.clear();
    token_.clear();
    batchKeys_.clear();
    FormEnableProgress(true);
    core.statisticsBar.EndProgress(3);
    if (!message.isEmpty())
        prompts().message({message, QString(), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
    chart_.cmdASRefresh_Click();
}

void StatisticsWindow::closing()
{
    endBatch(QString());
}

} // namespace halvane
