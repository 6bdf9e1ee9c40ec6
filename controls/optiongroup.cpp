/*
 * Keeps the option buttons of a container in an ordered list of weak pointers, inside a child
 * object that is found again by its fixed object name. Each count, lookup and removal first drops
 * the entries whose button is gone, so a place number holds only until the next change to the
 * list. Callers that only ask use of(), and ensure() makes the registry on first need.
 */
#include "controls/optiongroup.h"

#include "controls/ownerbutton.h"

#include <algorithm>

namespace halvane {

namespace {
const char *const kRegistryName = "lv_OptRegistry";
}

OptionGroup::OptionGroup(QObject *container) : QObject(container)
{
    setObjectName(QString::fromLatin1(kRegistryName));
}

OptionGroup *OptionGroup::of(const QObject *container)
{
    if (!container)
        return nullptr;
    // Only direct children are searched, so the registry of a container nested inside this one is
    // not taken by mistake.
    return container->findChild<OptionGroup *>(QString::fromLatin1(kRegistryName), Qt::FindDirectChildrenOnly);
}

OptionGroup *OptionGroup::ensure(QObject *container)
{
    if (!container)
        return nullptr;
    if (OptionGroup *g = of(container))
        return g;
    return new OptionGroup(container);
}

void OptionGroup::purge() const
{
    members_.erase(std::remove_if(members_.begin(), members_.end(), [](const auto &p) { return p.isNull(); }),
                   members_.end());
}

int OptionGroup::count() const
{
    purge();
    return int(members_.size());
}

OwnerButtonModel *OptionGroup::at(int place) const
{
    purge();
    if (place < 1 || place > int(members_.size()))
        return nullptr;
    return members_[std::size_t(place - 1)].data();
}

int OptionGroup::placeOf(const OwnerButtonModel *b) const
{
    purge();
    // Places count from 1, which leaves 0 free to mean "not registered".
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (members_[i].data() == b)
            return int(i) + 1;
    return 0;
}

void OptionGroup::add(OwnerButtonModel *b)
{
    if (!b || placeOf(b) > 0)
        return; // a button holds one place only
    members_.emplace_back(b);
}

void OptionGroup::remove(const OwnerButtonModel *b)
{
    purge();
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        if (it->data() == b) {
            members_.erase(it);
            return;
        }
    }
}

} // namespace halvane
