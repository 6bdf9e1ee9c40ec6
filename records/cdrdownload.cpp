#include "records/cdrdownload.h"

#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "model/prompt.h"
#include "records/callrecorddb.h"
#include "records/callrecords.h"
#include "records/cdrformat.h"

#include <QLoggingCategory>
#include <stdexcept>

namespace halvane {

Q_LOGGING_CATEGORY(lcDownload, "halvane.records.download", QtWarningMsg)

namespace {

// The download bar's per-item mode and its timer.
constexpr std::int32_t kItemMode = 3;
constexpr std::int32_t kPerRequestMs = 1000;
// 2 ms makes the current share run out at once.
constexpr int kAtOnce = 2;
constexpr int kMinuteMs = 60000;
// A record list is closed after the pass that takes it above this many requests.
constexpr int kListLimit = 50;

const QString kDone = QStringLiteral("Done ...");

// The number of a count text as a whole number; a count too large for 32 bits drops the line.
std::int32_t countOf(const QString &field)
{
    const std::optional<std::int32_t> v = text::toInt32(text::val(field));
    if (!v)
        throw std::out_of_range("call record count");
    return *v;
}

} // namespace

BarPause::BarPause(CoolProgressBar &bar) : bar_(bar)
{
    if (!bar_.g_Pause_Happen) {
        bar_.PauseProgress(true);
        paused_ = bar_.g_Pause_Happen;
    }
}

BarPause::~BarPause()
{
    if (paused_)
        bar_.PauseProgress(false);
}

CdrDownload::CdrDownload(ConsoleCore &core, CallRecords &records, QObject *parent)
    : QObject(parent), core_(core), records_(records), minuteTimer_(makeTimer()), commitTimer_(makeTimer())
{
    minuteTimer_->setInterval(kMinuteMs);
    connect(minuteTimer_.get(), &TickTimer::tick, this, &CdrDownload::tmrCDRLimit_Timer);
    // The records of one pass of the event loop share one commit.
    commitTimer_->setInterval(0);
    connect(commitTimer_.get(), &TickTimer::tick, this, [this] {
        commitTimer_->stop();
        flushPending();
    });
    connect(&core_.ucCDRProg, &CoolProgressBar::progressTime, this, &CdrDownload::ucCDRProg_progressTime);
    connect(&core_.ucCDRProg, &CoolProgressBar::progressTimeEnd, this, &CdrDownload::ucCDRProg_progressTimeEnd);
}

CdrDownload::~CdrDownload() = default;

void CdrDownload::send(const QString &line)
{
    core_.objSpool.SendCommand(line, false);
}

// ---- the pass ---------------------------------------------------------------------------------

void CdrDownload::BeginCDRRound()
{
    minuteTimer_->setInterval(kMinuteMs);
    CdrMinuteCount = 0;
    minuteTimer_->stop();
    EndCDRRound();

    stored_ = 0;
    total_ = 0;
    percent_ = 0;
    for (CDRRecord &r : mcu_)
        r.Remaining = -1;
    requests_.clear();
    requestIndex_ = 0;
    phase_ = 0;
    failureShown_ = false;
    repliesKnown_ = false; // read back from the database at the first record

    const QString &present = GatewayData.PortFlags;
    for (std::int16_t card = 1; card <= 8; ++card) {
        for (std::int16_t slot : {std::int16_t(1), std::int16_t(3)}) {
            const int port = PortPosition(card, slot);
            if (text::val(present.mid(port - 1, 1)) <= 0)
                continue;
            CDRRequest r;
            r.Command = QStringLiteral("R_CDR%1%2,2").arg(card).arg(slot);
            r.Caption = QStringLiteral("CDR Count  PORT: %1 MCU: %2").arg(card).arg(slot == 3 ? 2 : 1);
            requests_.push_back(r);
        }
    }
    active_ = kTrue;
    if (requests_.empty())
        return;

    CoolProgressBar &bar = core_.ucCDRProg;
    bar.setText(requests_.front().Caption);
    bar.setVisible(true);
    bar.setSkin(1);
    send(requests_.front().Command);
    bar.StartProgress(kItemMode, kPerRequestMs, int(requests_.size()));
}

void CdrDownload::EndCDRRound()
{
    // Records stored in this pass are committed and acknowledged while the link is still up.
    flushPending();
    active_ = kFalse;
    CoolProgressBar &bar = core_.ucCDRProg;
    bar.EndProgress(kItemMode);
    bar.setText(kDone);
    minuteTimer_->setInterval(kMinuteMs);
    CdrMinuteCount = 0;
    minuteTimer_->stop();
}

void CdrDownload::ScheduleCDRCheck()
{
    if (CdrDownloadActive())
        return;
    CoolProgressBar &bar = core_.ucCDRProg;
    minuteTimer_->stop();
    CdrMinuteCount = 0;
    if (text::val(CdrDownLimit) == 0) {
        minuteTimer_->setInterval(0);
        bar.setText(QStringLiteral("Auto downloading is disable"));
        return;
    }
    minuteTimer_->setInterval(kMinuteMs);
    minuteTimer_->start();
    bar.setText(QStringLiteral("Next check will start in ") + CdrDownLimit + QStringLiteral(" min"));
}

void CdrDownload::stop()
{
    core_.ucCDRProg.EndProgress(kItemMode);
    EndCDRRound();
    ScheduleCDRCheck();
}

// ---- stepping ---------------------------------------------------------------------------------

void CdrDownload::CDRQueue()
{
    if (requestIndex_ >= int(requests_.size()) - 1)
        return;
    ++requestIndex_;
    const CDRRequest &r = requests_[std::size_t(requestIndex_)];
    if (phase_ == 0)
        core_.ucCDRProg.setText(r.Caption);
    else
        core_.ucCDRProg.setText(u' ' + QString::number(percent_) + QStringLiteral("%   ") + r.Caption);
    send(r.Command);
}

void CdrDownload::ucCDRProg_progressTime(int tCode, int value)
{
    if (tCode != kItemMode)
        return;
    core_.ucCDRProg.RestoreSpeed(kItemMode);
    CDRQueue();
}

void CdrDownload::ucCDRProg_progressTimeEnd(std::int32_t)
{
    if (!CdrDownloadActive())
        return;
    requests_.clear();
    requestIndex_ = 0;
    phase_ = 1;
    std::array<std::int32_t, kMcuSlots> queued{};
    const bool countTotal = total_ == 0;
    bool firstPass = true;
    for (;;) {
        int appended = 0;
        for (int slot = 0; slot < kMcuSlots; ++slot) {
            const std::int32_t remaining = mcu_[std::size_t(slot)].Remaining;
            if (remaining - queued[std::size_t(slot)] <= 0)
                continue;
            const QString key = getMCU_XY(slot + 1);
            if (key.isEmpty())
                continue;
            if (firstPass && countTotal)
                total_ += remaining;
            CDRRequest r;
            r.Command = QStringLiteral("R_CDR") + key + QStringLiteral(",1");
            r.Caption = QStringLiteral("PORT: ") + key.left(1) + QStringLiteral(" MCU: ") +
                        (key.endsWith(u'3') ? QStringLiteral("2") : QStringLiteral("1"));
            requests_.push_back(r);
            ++queued[std::size_t(slot)];
            ++appended;
        }
        firstPass = false;
        if (appended == 0 || int(requests_.size()) > kListLimit)
            break;
    }

    if (requests_.empty()) {
        EndCDRRound();
        ScheduleCDRCheck();
        return;
    }
    startList();
}

void CdrDownload::startList()
{
    CoolProgressBar &bar = core_.ucCDRProg;
    bar.EndProgress(kItemMode);
    bar.setVisible(true);
    bar.setSkin(0);
    send(requests_.front().Command);
    bar.StartProgress(kItemMode, kPerRequestMs, int(requests_.size()));
}

void CdrDownload::tmrCDRLimit_Timer()
{
    if (!core_.objSpool.isConnected())
        return;
    CdrMinuteCount = static_cast<std::int16_t>(CdrMinuteCount + 1);
    const double limit = text::val(CdrDownLimit);
    core_.ucCDRProg.setText(QStringLiteral("Next check will start in ") + text::numberText(limit - CdrMinuteCount) +
                            QStringLiteral(" min"));
    if (limit <= CdrMinuteCount) {
        BeginCDRRound();
        CdrMinuteCount = 0;
    }
}

// ---- replies ----------------------------------------------------------------------------------

void CdrDownload::cdrReply(const QStringList &replyFields)
{
    if (!CdrDownloadActive())
        return;
    QStringList fields = replyFields;
    const int slot = unitSlotOfKey(fields.value(0));
    if (requestIndex_ >= 0 && requestIndex_ < int(requests_.size()))
        requests_[std::size_t(requestIndex_)].Answered = kTrue;

    CDRRecord &unit = mcu_[std::size_t(slot)];
    const QString kind = fields.value(1);
    if (kind == u"2") {
        unit.Remaining = countOf(fields.value(2));
        core_.ucCDRProg.setProgressSpeed(kItemMode, kAtOnce);
        return;
    }
    if (kind != u"1")
        return;

    const bool ok = ParseCDRRecord(fields, unit, dayFirst(CdrDateFormat));
    if (!ok || unit.Remaining <= floor_) {
        unit.Remaining = -1;
        return;
    }
    const QString unitKey = fields.value(0);
    const QString &id = unit.RecordId;
    const QString reply = recordReplyText(fields);

    // The same record again (its acknowledgement or the confirmation was lost, or the console
    // stopped before acknowledging it): acknowledged again, never stored twice. A record that
    // only shares the number is another call.
    recallReplies();
    if (lastReply_[std::size_t(slot)] == reply) {
        send(QStringLiteral("C_CDR") + unitKey + QStringLiteral(",2,") + id);
        unit.AckState = 1;
        return;
    }
    for (const Pending &p : pending_) {
        if (p.slot == slot && p.reply == reply)
            return; // already waiting for its commit
    }
    pending_.push_back({slot, unitKey, id, reply, unit.Columns});
    if (!commitTimer_->isActive())
        commitTimer_->start();
}

void CdrDownload::confirmation(const QString &line)
{
    if (!CdrDownloadActive())
        return;
    int slot = -1;
    try {
        slot = unitSlotOfKey(QStringView(line).mid(3, 2));
    } catch (const std::invalid_argument &) {
        return; // no unit: an "OK#" of another exchange (an SMS)
    }
    CDRRecord &unit = mcu_[std::size_t(slot)];
    if (unit.AckState != 1)
        return;
    ++stored_;
    --unit.Remaining;
    unit.AckState = 2;
    core_.ucCDRProg.setProgressSpeed(kItemMode, kAtOnce);
    if (total_ > 0)
        percent_ = static_cast<std::int16_t>(std::min<qint64>(qint64(stored_) * 100 / total_, 32767));
}

void CdrDownload::flushPending()
{
    if (flushing_ || pending_.empty())
        return;
    flushing_ = true;
    commitTimer_->stop();
    std::vector<Pending> batch;
    batch.swap(pending_);

    std::vector<CdrColumns> rows;
    std::vector<UnitReply> replies;
    rows.reserve(batch.size());
    replies.reserve(batch.size());
    for (const Pending &p : batch) {
        rows.push_back(p.columns);
        replies.push_back({p.unitKey, p.reply});
    }
    QString error;
    const QString database = records_.database().path();
    const std::optional<std::vector<qint64>> ids = records_.storeCalls(rows, &error, replies);
    if (ids) {
        // The database changed under the pass (the serial came): its replies are read when needed.
        if (database != repliesDb_)
            repliesKnown_ = false;
        for (const Pending &p : batch) {
            lastReply_[std::size_t(p.slot)] = p.reply;
            send(QStringLiteral("C_CDR") + p.unitKey + QStringLiteral(",2,") + p.recordId);
            mcu_[std::size_t(p.slot)].AckState = 1;
        }
        records_.recordLimitCheck();
    } else {
        // Not acknowledged: the gateway keeps these records. Their units take no further part in
        // this pass, so a failing database is not asked again and again.
        for (const Pending &p : batch)
            mcu_[std::size_t(p.slot)].Remaining = -1;
        qCWarning(lcDownload) << "call records not stored:" << batch.size();
        showStoreFailure(error);
    }
    flushing_ = false;
    // Records that arrived while a box was open wait for the next commit.
    if (!pending_.empty() && !commitTimer_->isActive())
        commitTimer_->start();
}

void CdrDownload::recallReplies()
{
    CallRecordDb &db = records_.database();
    if (repliesKnown_ && repliesDb_ == db.path())
        return;
    lastReply_.fill(QString());
    repliesDb_ = db.path();
    const std::optional<std::vector<UnitReply>> replies = db.lastReplies();
    // Unread (the database cannot be opened) they are asked for again at the next record; the
    // store fails then too and says so.
    repliesKnown_ = replies.has_value();
    if (!replies)
        return;
    for (const UnitReply &r : *replies) {
        try {
            lastReply_[std::size_t(unitSlotOfKey(r.unit))] = r.reply;
        } catch (const std::invalid_argument &) {
            // A row naming no unit is passed over (this console writes none such).
            qCWarning(lcDownload) << "remembered reply of no unit passed over:" << r.unit.left(16);
        }
    }
}

void CdrDownload::showStoreFailure(const QString &error)
{
    if (failureShown_)
        return;
    failureShown_ = true;
    Prompt::Message m;
    m.text = QStringLiteral("Can't store the call records in the database:\r\n") + records_.database().path() +
             QStringLiteral("\r\n") + error +
             QStringLiteral("\r\nThe records stay on the gateway and are downloaded again by the next download.");
    m.title = QStringLiteral("Error");
    m.icon = Prompt::Icon::Critical;
    // The bar sends nothing while the box is open.
    const BarPause pause(core_.ucCDRProg);
    prompts().message(m);
}

} // namespace halvane
