// The command lists of the console and the program-wide reply flags.
//
// Every multi-command exchange with the gateway is a CmdList (model/cmdlist.h) walked one item at a
// time, paced by a progress control: ReadCmds (reads of the loading bars), StsCmds (the monitor's
// status polls) and WriteCmds (everything that is acknowledged line by line).
// The flags are 16-bit -1/0 values set by the reply parser and cleared by whoever sends.
#pragma once

#include "model/cmdlist.h"
#include "model/textrules.h"

#include <QString>
#include <cstdint>

namespace halvane {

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
