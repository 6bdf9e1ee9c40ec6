/*
 * Builds group lists and renders lists and trees as strings, so that a failed comparison shows
 * readable text. The saved file is a list filled in memory and passed through encodeGroupsFile.
 */
#include "support/treeoutline.h"

#include "model/gatewaydata.h"
#include "model/groups.h"
#include "model/grouptree.h"

namespace halvane::test {

QStringList treeOutline(const GroupTree &tree)
{
    QStringList out;
    for (const TreeNode &n : tree.displayOrder()) {
        int depth = 0;
        // Climbs the parent keys until an empty one, so a root has depth 0 and its child depth 1.
        for (QString p = n.parent; !p.isEmpty(); p = tree.parentOf(p))
            ++depth;
        out << QString(depth, u' ') + n.key + u'|' + n.text;
    }
    return out;
}

QStringList listRows(const CmdList &list)
{
    QStringList out;
    for (int i = 0; i < list.Count; ++i) {
        const CmdQueueItem &x = list.Items.at(i);
        out << QStringList{x.Kind, x.GroupNo, x.Key, x.Caption, x.Parent}.join(QLatin1Char('|'));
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

QByteArray savedGroupsFile()
{
    CmdList list;
    for (int card = 1; card <= kCards; ++card) {
        for (int module = 1; module <= kModulesPerCard; ++module) {
            // Card 2, module 1 gives "21", hence key MOD21, caption "Port 5" and a first SIM key
            // of SIM211.
            const QString cm = QString::number(card) + QString::number(module);
            const QString key = QStringLiteral("MOD") + cm;
            // The fields of port are set before the next append, so nothing relies on the
            // reference outliving it.
            CmdQueueItem &port = list.append(key, QStringLiteral("Port %1").arg((card - 1) * 4 + module));
            port.Kind = QStringLiteral("GSM");
            // Card and module pairs, not port numbers: 12 is port 2, 21 is port 5 and 31 is port
            // 9.
            if (cm == u"12" || cm == u"21" || cm == u"31")
                port.Parent = QStringLiteral("PRT01");
            for (int s = 1; s <= kSimsPerModule; ++s) {
                CmdQueueItem &sim = list.append(QStringLiteral("SIM") + cm + QString::number(s),
                                                QStringLiteral("SIM ") + QString::number(s));
                sim.Kind = QStringLiteral("SIM");
                sim.Parent = key;
            }
        }
    }
    CmdQueueItem &group = list.append(QStringLiteral("GRP01"), QStringLiteral("Trunk A"));
    group.Kind = QStringLiteral("GRP");
    group.GroupNo = QStringLiteral("01");
    return encodeGroupsFile(list);
}

} // namespace halvane::test
