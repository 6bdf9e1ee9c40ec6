#include "model/cmdlist.h"

#include <limits>
#include <stdexcept>

namespace halvane {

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
    item.Key = key;          // copied first: key or caption may be a text of an item of this list
    item.Caption = caption;
    Items.push_back(std::move(item));
    Count = static_cast<std::int16_t>(Items.size());
    return Items.last();
}

void CmdList::reserve(qsizetype more)
{
    if (more > 0)
        Items.reserve(Items.size() + more);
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

} // namespace halvane
