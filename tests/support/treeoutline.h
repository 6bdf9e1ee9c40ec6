// Group lists and trees in tests. treeOutline: the nodes of a port and group tree as text, for
// comparing a whole tree at once: "key|text" of every node in display order, indented by one
// blank per level.
#pragma once

#include "model/cmdlist.h"

#include <QStringList>

namespace halvane {
class GroupTree;
}

namespace halvane::test {

QStringList treeOutline(const GroupTree &tree);

// One item of a group list (kind, group number, node key, caption, parent key).
CmdQueueItem item(const QString &kind, const QString &groupNo, const QString &key, const QString &caption,
                  const QString &parent = QString());

} // namespace halvane::test
