// Joins the parts of concatenated messages: parts are kept by channel (the caller's name for where
// they arrived, for example the port and SIM), sender, reference, reference width and part count, and
// the message is given out when its last missing part arrives. A message without concatenation
// information is given out at once. The number of messages waiting for parts is bounded: when it is
// reached, the oldest one is given out incomplete rather than dropped.
#pragma once

#include "model/smspdu.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <vector>

namespace halvane::sms {

struct JoinedMessage
{
    QString channel;
    QString sender;
    QString smsc;
    QDateTime timestamp;    // the time stamp of the lowest part that arrived
    QString text;           // the parts' texts in sequence order (missing parts left out)
    int partsExpected = 1;
    int partsReceived = 1;
    bool complete() const { return partsReceived == partsExpected; }
};

class SmsJoiner
{
public:
    explicit SmsJoiner(std::size_t maxPending = 64);

    // Adds one decoded message or part. Returns the messages finished by it: the message this part
    // completed (or the message itself when it is not a part) and, when the pending limit was
    // reached, the oldest incomplete message. A part whose sequence number already arrived for its
    // message is ignored; one whose sequence number is 0 or over its count is given out alone.
    std::vector<JoinedMessage> add(const DecodedPdu &pdu, const QString &channel = QString());

    // Gives out every message still waiting for parts, oldest first, and forgets them.
    std::vector<JoinedMessage> takePending();

    std::size_t pendingCount() const { return pending_.size(); }

private:
    struct Pending
    {
        QString channel;
        QString sender;
        int reference = 0;
        bool wideReference = false;
        int total = 0;
        QString smsc;
        std::vector<QString> texts;     // by sequence - 1
        std::vector<QDateTime> times;
        std::vector<bool> present;
        int received = 0;
    };

    static JoinedMessage finish(Pending &p);

    std::size_t maxPending_;
    std::vector<Pending> pending_; // oldest first
};

} // namespace halvane::sms
