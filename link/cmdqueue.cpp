#include "link/cmdqueue.h"

#include <limits>
#include <stdexcept>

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

void CmdList::clear()
{
    Items.clear();
    Count = 0;
    Index = 0;
}

CmdQueueItem &CmdList::append(const QString &key, const QString &caption)
{
    // Count and Index are 16-bit; a list never grows past what they can address.
    if (Items.size() >= std::numeric_limits<std::int16_t>::max())
        throw std::length_error("command list full");
    CmdQueueItem item;
    item.Key = key;
    item.Caption = caption;
    Items.push_back(std::move(item));
    Count = static_cast<std::int16_t>(Items.size());
    return Items.last();
}

CmdQueueItem &CmdList::current()
{
    if (!hasCurrent())
        throw std::out_of_range("no current command item");
    return Items[Index];
}

const CmdQueueItem &CmdList::current() const
{
    if (!hasCurrent())
        throw std::out_of_range("no current command item");
    return Items[Index];
}

void resetQueueState()
{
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
