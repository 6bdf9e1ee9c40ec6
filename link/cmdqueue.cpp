/*
 * Defines the program-wide command lists, reply flags and connection texts, and one function that
 * puts them all back to their start values.
 */
#include "link/cmdqueue.h"

namespace halvane {

CmdList ReadCmds;
CmdList StsCmds;
CmdList WriteCmds;

Flag ReadOK = kFalse;
Flag StsOK = kFalse;
Flag WriteOK = kFalse;
Flag WriteFailed = kFalse;
Flag ClockReceived = kFalse;
Flag PortsReceived = kFalse;
Flag EsnReceived = kFalse;
Flag DtmfPending = kFalse;
Flag DtmfError = kFalse;
Flag DtmfDone = kFalse;

QString WriteErrors;
QString ConnMode;
QString ModemNumber;

void resetQueueState()
{
    // Assigning a new list resets its Expect and Mode as well as its items.
    ReadCmds = CmdList{};
    StsCmds = CmdList{};
    WriteCmds = CmdList{};
    ReadOK = StsOK = WriteOK = WriteFailed = kFalse;
    ClockReceived = PortsReceived = EsnReceived = kFalse;
    DtmfPending = DtmfError = DtmfDone = kFalse;
    WriteErrors.clear();
    ConnMode.clear();
    ModemNumber.clear();
}

} // namespace halvane
