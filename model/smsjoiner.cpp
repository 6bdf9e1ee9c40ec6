/*
 * Parts are collected in pending_, one entry per unfinished message, with a slot for each sequence
 * number and a count of the filled slots. add() finds or creates the entry, fills the slot and,
 * once the count reaches the total, turns the entry into a message through finish() and erases it.
 * Entries pushed out at the limit or drained by takePending() go through the same finish(), which
 * skips the empty slots.
 */
#include "model/smsjoiner.h"

#include <algorithm>

namespace halvane::sms {

// A limit of 0 is raised to 1: add() calls front() when the size reaches the limit, which must not
// happen on an empty vector.
SmsJoiner::SmsJoiner(std::size_t maxPending)
    : maxPending_(std::max<std::size_t>(1, maxPending))
{
}

JoinedMessage SmsJoiner::finish(Pending &p)
{
    JoinedMessage m;
    m.channel = p.channel;
    m.sender = p.sender;
    m.smsc = p.smsc;
    m.partsExpected = p.total;
    m.partsReceived = p.received;
    for (std::size_t i = 0; i < p.texts.size(); ++i) {
        if (!p.present[i])
            continue;
        // An invalid stamp does not count: if part 1 came without a readable time, that of part 2
        // is used.
        if (!m.timestamp.isValid())
            m.timestamp = p.times[i];
        m.text += p.texts[i];
    }
    return m;
}

std::vector<JoinedMessage> SmsJoiner::add(const DecodedPdu &pdu, const QString &channel)
{
    std::vector<JoinedMessage> out;
    // A part whose sequence number lies outside its count (the decoder never makes one, a caller
    // may) cannot take a slot: it is given out on its own rather than lost.
    if (!pdu.concat || pdu.concat->total <= 1 || pdu.concat->sequence < 1
        || pdu.concat->sequence > pdu.concat->total) {
        JoinedMessage m;
        m.channel = channel;
        m.sender = pdu.address;
        m.smsc = pdu.smsc;
        m.timestamp = pdu.timestamp;
        m.text = pdu.text;
        out.push_back(std::move(m));
        return out;
    }

    const Concat &c = *pdu.concat;
    // The part count belongs to the key, so a sequence number checked against its own count also
    // fits the vectors of the entry found.
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending &p) {
        return p.reference == c.reference && p.wideReference == c.wideReference && p.total == c.total
               && p.sender == pdu.address && p.channel == channel;
    });
    if (it == pending_.end()) {
        // Room is made before the new entry goes in, so pending_ stays within the limit. The erase
        // and the push_back invalidate iterators, hence the fresh one taken below.
        if (pending_.size() >= maxPending_) {
            out.push_back(finish(pending_.front()));
            pending_.erase(pending_.begin());
        }
        Pending p;
        p.channel = channel;
        p.sender = pdu.address;
        p.reference = c.reference;
        p.wideReference = c.wideReference;
        p.total = c.total;
        p.smsc = pdu.smsc;
        p.texts.resize(std::size_t(c.total));
        p.times.resize(std::size_t(c.total));
        p.present.assign(std::size_t(c.total), false);
        pending_.push_back(std::move(p));
        it = pending_.end() - 1;
    }

    const std::size_t index = std::size_t(c.sequence - 1);
    if (it->present[index])
        return out;
    it->present[index] = true;
    it->texts[index] = pdu.text;
    it->times[index] = pdu.timestamp;
    ++it->received;
    // A new entry has one of at least two parts, so it cannot finish here; one call therefore
    // gives out at most one message.
    if (it->received == it->total) {
        out.push_back(finish(*it));
        pending_.erase(it);
    }
    return out;
}

std::vector<JoinedMessage> SmsJoiner::takePending()
{
    std::vector<JoinedMessage> out;
    out.reserve(pending_.size());
    for (Pending &p : pending_)
        out.push_back(finish(p));
    pending_.clear();
    return out;
}

} // namespace halvane::sms
