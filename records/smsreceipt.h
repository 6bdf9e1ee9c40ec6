// SmsReceipt: how a message that arrived in a module reaches the gateway's database. The module
// announces it (an "I_ALR" event of code 19 naming its storage and index); the console reads it
// ("R_SMS"), decodes the PDU of the reply ("A_SMS", in one line or two), stores it (a part of a long
// message waits for the others, durably), logs each step and only then deletes it in the module
// ("C_SMS"). One read per port is in flight: announcements that come meanwhile wait their turn in
// arrival order. A read left unanswered is sent once more, then given up (the message stays in the
// module). A PDU that does not decode is neither stored nor deleted: the message stays in the module,
// and a log row and the SMS logging category say so.
#pragma once

#include "controls/ticktimer.h"
#include "records/smsstore.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>

namespace halvane {

class ConsoleCore;
class SmsCenter;

class SmsReceipt : public QObject {
    Q_OBJECT
public:
    // How long a read may stay unanswered, how often it is sent, how many announcements of one
    // port may wait, and the longest PDU text gathered from a reply's lines.
    static constexpr int kReadTimeoutMs = 30000;
    static constexpr int kReadAttempts = 2;
    static constexpr int kMaxQueued = 64;
    static constexpr qsizetype kMaxPduChars = 1024;

    SmsReceipt(ConsoleCore &core, SmsCenter &center, QObject *parent = nullptr);
    ~SmsReceipt() override;

    // An SMS event of a SIM (card 1-8, module 1-4, SIM 1-4; fields as the parser split them).
    void smsEvent(std::int16_t card, std::int16_t module, std::int16_t sim, const QStringList &fields);
    // A message reply for port 1-32 (flags without the status bits).
    void messageReply(int port, std::int32_t flags, const QStringList &fields);

    // SmsParts(port): the assembly slot of port 1 to 32.
    const SmsPart &slot(int port) const;
    // A read of the port is in flight; announcements waiting behind it.
    bool reading(int port) const;
    int queued(int port) const;
    // The time-out of the port's read (a single-shot tick).
    TickTimer &readTimer(int port);
    // Forgets every read in flight and every waiting announcement (the link is gone).
    void reset();

private:
    struct Announcement {
        QString sim;
        int code = 0;
        QString index;
    };
    struct PortState {
        SmsPart slot;
        bool reading = false;
        int attempts = 0;
        std::deque<Announcement> queue;
        std::unique_ptr<TickTimer> timer;
    };

    PortState &state(int port);
    void sendRead(int port);
    void startRead(int port, const Announcement &a);
    void finishRead(int port);
    void readTimedOut(int port);

    ConsoleCore &core_;
    SmsCenter &center_;
    std::array<PortState, 32> ports_;
};

} // namespace halvane
