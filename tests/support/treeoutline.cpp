#include "support/treeoutline.h"

#include "model/grouptree.h"

namespace halvane::test {

QStringList treeOutline(const GroupTree &tree)
{
    QStringList out;
    for (const TreeNode &n : tree.displayOrder()) {
        int depth = 0;
        for (QString p = n.parent; !p.isEmpty(); p = tree.parentOf(p))
            ++depth;
        out << QString(depth, u' ') + n.key + u'|' + n.text;
    }
    return out;
}

CmdQueueItem item(const QString &kind, const QString &groupNo, const QString &key, const QString &caption,
                  const QString &parent)
{
    CmdQueueItem i;
    i.Kind = kind;
    i.GroupNo = groupNo;
    i.Key = key;
    i.Caption = caption;
    i.Parent = parent;
    return i;
}

} // namespace halvane::test
