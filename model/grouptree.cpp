/*
 * Holds a tree of keyed nodes and announces its changes by signals. nodes_ maps each key to its
 * node and child list, top_ lists the top-level keys and order_ keeps the order of adding; add and
 * clear change them together, so order_ and nodes_ hold the same keys. move rewires only parents
 * and child lists, which is why displayOrder can differ from nodes. Signals go out after the data
 * has changed, so a directly connected slot reads the new state.
 */
#include "model/grouptree.h"

namespace halvane {

// ---- GroupTree -------------------------------------------------------------------------------------

QString treeNodeDescription(const TreeNode &node)
{
    static const QHash<QString, QString> kinds = {
        {QString::fromLatin1(treeicon::kGsm), QStringLiteral("GSM module")},
        {QString::fromLatin1(treeicon::kCdma), QStringLiteral("CDMA module")},
        {QString::fromLatin1(treeicon::kAbsent), QStringLiteral("No module")},
        {QString::fromLatin1(treeicon::kSim), QStringLiteral("SIM")},
        {QString::fromLatin1(treeicon::kGroup), QStringLiteral("Group")},
        {QString::fromLatin1(treeicon::kGroupSim), QStringLiteral("Group SIM slot")},
        {QString::fromLatin1(treeicon::kGroupPort), QStringLiteral("Group port settings")},
        {QString::fromLatin1(treeicon::kGroupPorts), QStringLiteral("Group member ports")},
    };
    const QString kind = kinds.value(node.icon);
    if (!node.marked)
        return kind;
    // An icon outside the table gives an empty kind, so a marked node with one reads just
    // "Marked", with no leading comma.
    return kind.isEmpty() ? QStringLiteral("Marked") : kind + QStringLiteral(", marked");
}

GroupTree::GroupTree(QObject *parent) : QObject(parent) {}

void GroupTree::clear()
{
    // Taken before the reset, so that selectionChanged goes out only when there was a selection to
    // lose.
    const bool hadSelection = !selected_.isEmpty();
    order_.clear();
    nodes_.clear();
    top_.clear();
    selected_.clear();
    emit cleared();
    if (hadSelection)
        emit selectionChanged(QString());
}

bool GroupTree::add(const QString &key, const QString &text, const QString &icon, const QString &parentKey)
{
    if (key.isEmpty() || nodes_.contains(key))
        return false;
    // A parent must be added before its children, so a tree is filled from the top down.
    if (!parentKey.isEmpty() && !nodes_.contains(parentKey))
        return false;
    Entry e;
    e.node.key = key;
    e.node.text = text;
    e.node.icon = icon;
    e.node.parent = parentKey;
    nodes_.insert(key, e);
    order_.append(key);
    if (parentKey.isEmpty())
        top_.append(key);
    else
        nodes_[parentKey].children.append(key);
    emit nodeAdded(key);
    return true;
}

const TreeNode *GroupTree::node(const QString &key) const
{
    // The pointer returned leads into nodes_, so it must not be kept across a later add or clear.
    const auto it = nodes_.constFind(key);
    return it == nodes_.constEnd() ? nullptr : &it->node;
}

QString GroupTree::textOf(const QString &key) const
{
    const TreeNode *n = node(key);
    return n ? n->text : QString();
}

QString GroupTree::parentOf(const QString &key) const
{
    const TreeNode *n = node(key);
    return n ? n->parent : QString();
}

QList<TreeNode> GroupTree::nodes() const
{
    QList<TreeNode> out;
    out.reserve(order_.size());
    for (const QString &key : order_)
        out.append(nodes_.value(key).node);
    return out;
}

QStringList GroupTree::children(const QString &parentKey) const
{
    if (parentKey.isEmpty())
        return top_;
    return nodes_.value(parentKey).children;
}

void GroupTree::appendDisplay(const QString &key, QList<TreeNode> &out) const
{
    const auto it = nodes_.constFind(key);
    if (it == nodes_.constEnd())
        return;
    // The node goes out before its children: top-level A with children B and C, then top-level D,
    // gives A, B, C, D.
    out.append(it->node);
    for (const QString &child : it->children)
        appendDisplay(child, out);
}

QList<TreeNode> GroupTree::displayOrder() const
{
    QList<TreeNode> out;
    for (const QString &key : top_)
        appendDisplay(key, out);
    return out;
}

bool GroupTree::setText(const QString &key, const QString &text)
{
    auto it = nodes_.find(key);
    if (it == nodes_.end())
        return false;
    if (it->node.text != text) {
        it->node.text = text;
        emit nodeTextChanged(key);
    }
    return true;
}

bool GroupTree::move(const QString &key, const QString &newParent)
{
    // An empty newParent is refused too, since add never stores an empty key; a node therefore
    // cannot be moved to the top level.
    if (!nodes_.contains(key) || !nodes_.contains(newParent))
        return false;
    for (QString p = newParent; !p.isEmpty(); p = nodes_.value(p).node.parent) {
        if (p == key)
            return false; // a node cannot go below itself
    }
    // The keys looked up from here on all exist, so operator[] inserts nothing and e stays valid.
    Entry &e = nodes_[key];
    if (e.node.parent.isEmpty())
        top_.removeOne(key);
    else
        nodes_[e.node.parent].children.removeOne(key);
    e.node.parent = newParent;
    // Moving a node to the parent it already has puts it last among its siblings.
    nodes_[newParent].children.append(key);
    emit nodeMoved(key);
    return true;
}

bool GroupTree::setMarked(const QString &key, bool marked)
{
    auto it = nodes_.find(key);
    if (it == nodes_.end())
        return false;
    if (it->node.marked != marked) {
        it->node.marked = marked;
        emit nodeMarkChanged(key);
    }
    return true;
}

bool GroupTree::isMarked(const QString &key) const
{
    const TreeNode *n = node(key);
    return n && n->marked;
}

QStringList GroupTree::markedKeys() const
{
    QStringList out;
    for (const QString &key : order_) {
        if (nodes_.value(key).node.marked)
            out.append(key);
    }
    return out;
}

void GroupTree::select(const QString &key)
{
    // An unknown key becomes empty before the comparison, so it emits nothing when no node was
    // selected.
    const QString next = nodes_.contains(key) ? key : QString();
    if (next == selected_)
        return;
    selected_ = next;
    emit selectionChanged(selected_);
}

} // namespace halvane
