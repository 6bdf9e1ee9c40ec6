// Group lists and trees in tests. treeOutline: the nodes of a port and group tree as text, for
// comparing a whole tree at once: "key|text" of every node in display order, indented by one
// blank per level.
#pragma once

#include "model/cmdlist.h"

#include <QByteArray>
#include <QStringList>

namespace halvane {
class GroupTree;
}

namespace halvane::test {

QStringList treeOutline(const GroupTree &tree);

// "Kind|GroupNo|Key|Caption|Parent" per item of a group list, for readable comparisons.
QStringList listRows(const CmdList &list);

// One item of a group list (kind, group number, node key, caption, parent key).
CmdQueueItem item(const QString &kind, const QString &groupNo, const QString &key, const QString &caption,
                  const QString &parent = QString());

// A groups file as the console saved it for a gateway earlier: the 32 ports of the default tree as
// they were then (every slot held a GSM module), and group 1 "Trunk A" holding ports 2, 5 and 9.
QByteArray savedGroupsFile();

} // namespace halvane::test
