// The nodes of a port and group tree as text, for comparing a whole tree at once: "key|text" of
// every node in display order, indented by one blank per level.
#pragma once

#include <QStringList>

namespace halvane {
class GroupTree;
}

namespace halvane::test {

QStringList treeOutline(const GroupTree &tree);

} // namespace halvane::test
