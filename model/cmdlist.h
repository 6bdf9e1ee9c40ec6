// One queued line and a list of them: the shape every multi-command exchange with the gateway
// walks one item at a time (the read, status and write queues of the link), and the shape of the
// operator's port-group lists. The queues themselves and the reply flags live with the link
// (link/cmdqueue.h); the group lists with the groups (model/groups.h).
#pragma once

#include <QString>
#include <QVector>
#include <cstdint>

namespace halvane {

struct CmdQueueItem {
    QString Respons;   // write queue: awaited reply text or tag; may receive the gateway's error text
    QString Spare;     // read queue: the mark of the read batch that queued the item
    QString Kind;      // group lists only
    QString GroupNo;   // group lists only
    QString Key;       // queues: the command line without CR; group lists: the node key
    QString Caption;   // shown on the bars, in the status bar and in boxes
    QString Parent;    // group lists only
    std::int16_t Tries = 0; // read queue: attempt counter
};

struct CmdList {
    std::int16_t Mode = 0;
    QVector<CmdQueueItem> Items;
    std::int16_t Count = 0;
    std::int16_t Index = 0;
    QString Tag;
    QString Spare;
    QString Expect;

    // Empties the list (Count 0, Index 0, no items); Mode, Tag and Expect stay.
    void clear();
    // Appends an item and raises Count. Throws std::length_error once the list holds as many items
    // as its 16-bit count can address.
    CmdQueueItem &append(const QString &key, const QString &caption);
    // Makes room for `more` items beyond those it holds (a load appending many at once).
    void reserve(qsizetype more);
    // The item at Index; throws std::out_of_range when there is none (the callers' traps catch it).
    CmdQueueItem &current();
    const CmdQueueItem &current() const;
    bool hasCurrent() const { return Index >= 0 && Index < Items.size() && Index < Count; }
    // Count - 1, the index of the last item.
    std::int16_t last() const { return static_cast<std::int16_t>(Count - 1); }
};

} // namespace halvane

// An item is a few implicitly shared texts: a list grows by moving its memory.
Q_DECLARE_TYPEINFO(halvane::CmdQueueItem, Q_RELOCATABLE_TYPE);
