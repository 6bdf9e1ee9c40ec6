// The call-record download: a pass asks every present slave controller (unit) how many records it
// holds (count phase), then fetches them one request at a time (record phase), paced by the item
// ticks of the calls page's download bar (ConsoleCore::ucCDRProg, mode 3, 1000 ms per request).
//
// A record reply is stored first and acknowledged after: the records that arrive in one pass of
// the event loop are committed together (usually one), and only then does "C_CDR<unit>,2,<id>"
// go to the gateway. A record whose store fails is not acknowledged, so the gateway keeps it and
// sends it again in a later pass; the operator gets one message per pass. The gateway's "OK#"
// for an acknowledgement counts the record as done. A reply repeating the last stored record of
// a unit (the same record: every field alike, not merely its number) is acknowledged again but
// never stored twice. That last record is kept in the database with the call (CallRecordDb's
// remembered replies) and read back for each pass, so a record the console stored but could not
// acknowledge before it stopped is known when the gateway sends it again.
//
// Automatic passes run every "DownLimit" minutes, counted by the one-minute timer tmrCDRLimit.
#pragma once

#include "controls/ticktimer.h"
#include "model/textrules.h"
#include "records/cdrrecord.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace halvane {

class CallRecords;
class ConsoleCore;
class CoolProgressBar;

// Holds the download bar while it lives (a box is open, an export runs) and lets it go on after,
// unless someone else (a write) had paused it already: that pause is theirs to end.
class BarPause {
public:
    explicit BarPause(CoolProgressBar &bar);
    ~BarPause();
    BarPause(const BarPause &) = delete;
    BarPause &operator=(const BarPause &) = delete;

private:
    CoolProgressBar &bar_;
    bool paused_ = false;
};

// One request of the current phase.
struct CDRRequest {
    QString Command;       // the line sent
    QString Caption;       // the bar's text
    Flag Answered = kFalse; // an "A_CDR" reply came while it was the current request
};

class CdrDownload : public QObject {
    Q_OBJECT
public:
    CdrDownload(ConsoleCore &core, CallRecords &records, QObject *parent = nullptr);
    ~CdrDownload() override;

    // --- the pass ------------------------------------------------------------------------------
    // Starts a pass (ending a running one first) with the count requests of the present units.
    void BeginCDRRound();
    // Ends the pass: stored records still waiting for their commit are committed and
    // acknowledged first; the bar stops and shows "Done ...", the minute timer stops.
    void EndCDRRound();
    // Arms the minute timer ("Next check will start in <n> min") or, with "DownLimit" 0, shows
    // "Auto downloading is disable". Does nothing while a pass runs (its end schedules).
    void ScheduleCDRCheck();
    // The Stop button: the bar ended, the pass ended, the next automatic pass scheduled.
    void stop();

    // --- the bar's and the timer's ticks -------------------------------------------------------
    // The next request of the list (after the previous one's share has passed).
    void CDRQueue();
    void ucCDRProg_progressTime(int tCode, int value);
    // The last share of a list passed: the next record list, or the end of the pass.
    void ucCDRProg_progressTimeEnd(std::int32_t tCode);
    void tmrCDRLimit_Timer();

    // --- the replies (from the reply parser) ------------------------------------------------------
    // "A_CDR": a count reply ("2") or a record reply ("1"). Throws for a unit key that names no
    // unit (the parser then drops the line).
    void cdrReply(const QStringList &fields);
    // A line holding "OK#": the unit at its 4th and 5th characters confirmed its acknowledgement.
    // Counts only for a unit whose acknowledgement is outstanding; any other line is passed over.
    void confirmation(const QString &line);
    // Commits the stored records waiting since their replies and acknowledges them.
    void flushPending();

    // --- state ------------------------------------------------------------------------------------
    bool CdrDownloadActive() const { return isSet(active_); }
    const CDRRecord &McuCdr(int slot) const { return mcu_.at(std::size_t(slot)); }
    const std::vector<CDRRequest> &CdrRequests() const { return requests_; }
    int CdrRequestIndex() const { return requestIndex_; }
    int CdrPhase() const { return phase_; }
    std::int32_t CdrTotal() const { return total_; }
    std::int32_t CdrStored() const { return stored_; }
    std::int16_t CdrPercent() const { return percent_; }
    int pendingCount() const { return int(pending_.size()); }
    TickTimer &tmrCDRLimit() { return *minuteTimer_; }
    TickTimer &commitTimer() { return *commitTimer_; }

private:
    struct Pending {
        int slot = 0;
        QString unitKey;
        QString recordId;
        QString reply; // recordReplyText of its reply
        CdrColumns columns;
    };

    void send(const QString &line);
    // The database's remembered replies in lastReply_, read when not in hand for that database.
    void recallReplies();
    void startList();
    void showStoreFailure(const QString &error);

    ConsoleCore &core_;
    CallRecords &records_;
    std::array<CDRRecord, kMcuSlots> mcu_{};
    // Per unit, the reply of its last stored record in the database repliesDb_ (valid while
    // repliesKnown_; a pass reads them afresh).
    std::array<QString, kMcuSlots> lastReply_{};
    QString repliesDb_;
    bool repliesKnown_ = false;
    std::vector<CDRRequest> requests_;
    int requestIndex_ = 0;
    int phase_ = 0;
    Flag active_ = kFalse;
    std::int32_t total_ = 0;
    std::int32_t stored_ = 0;
    std::int16_t percent_ = 0;
    const std::int32_t floor_ = 0;
    std::vector<Pending> pending_;
    bool flushing_ = false;
    bool failureShown_ = false;
    std::unique_ptr<TickTimer> minuteTimer_;
    std::unique_ptr<TickTimer> commitTimer_;
};

} // namespace halvane
