// The command lists of the console and the program-wide reply flags.
//
// Every multi-command exchange with the gateway is a CmdList walked one item at a time, paced by a
// progress control: ReadCmds (reads of the loading bars), StsCmds (the monitor's status polls) and
// WriteCmds (everything that is acknowledged line by line). The port-group lists use the same
// types. The flags are 16-bit -1/0 values set by the reply parser and cleared by whoever sends.
#pragma once

#include "model/textrules.h"

#include <QString>
#include <QVector>
#include <cstdint>

namespace halvane {

struct CmdQueueItem {
    QString Respons;   // write queue: awaited reply text or tag; may receive the gateway's error text
    QString Spare;     // unused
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
    // Appends an item and raises Count.
    CmdQueueItem &append(const QString &key, const QString &caption);
    // The item at Index; throws std::out_of_range when there is none (the callers' traps catch it).
    CmdQueueItem &current();
    const CmdQueueItem &current() const;
    bool hasCurrent() const { return Index >= 0 && Index < Items.size() && Index < Count; }
    // Count - 1, the index of the last item.
    std::int16_t last() const { return static_cast<std::int16_t>(Count - 1); }
};

// The three program-wide queues.
extern CmdList ReadCmds;
extern CmdList StsCmds;
extern CmdList WriteCmds;

// Program-wide reply flags (-1 true, 0 false).
extern Flag ReadOK;
extern Flag StsOK;
extern Flag WriteOK;
extern Flag WriteFailed;
extern Flag ClockReceived;
extern Flag PortsReceived;
extern Flag EsnReceived;
extern Flag DtmfPending;
extern Flag DtmfError;
extern Flag DtmfDone;

// Captions of the write items that failed in the current write (an ignored item's caption is
// followed by CR LF; an abort adds the caption alone).
extern QString WriteErrors;
// The kind of the current connection: "COM", "NET" or "MDM"; "ERR" after a cancelled dialog.
extern QString ConnMode;
// The number the modem dials.
extern QString ModemNumber;

// Marks the write in flight as acknowledged (WriteOK -1, WriteFailed 0) or refused (0, -1).
inline void setWriteResultFlags(bool ok)
{
    WriteOK = toFlag(ok);
    WriteFailed = toFlag(!ok);
}

// Back to the state at program start (lists empty, flags 0, texts empty). For tests and start-up.
void resetQueueState();

} // namespace halvane
