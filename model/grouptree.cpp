#include "model/grouptree.h"

#include "link/connection.h"
#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/queues.h"
#include "model/gatewaydata.h"
#include "model/groups.h"
#include "model/prompt.h"
#include "model/textrules.h"

#include <QDir>

#include <stdexcept>
#include <vector>

namespace halvane {

namespace {

const QString kInfo = QStringLiteral("info");
const QString kCrLf = QStringLiteral("\r\n");

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// The numeric value of one character of a key (0 when it is missing or not a digit).
int digitAt(const QString &key, int index)
{
    return int(text::val(QStringView(key).mid(index, 1)));
}

void info(const QString &text)
{
    prompts().message({text, kInfo, Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

// ---- drawing from the list ------------------------------------------------------------------------

void drawGroupsFromList(GroupTree &tree)
{
    const int n = int(qMin<qsizetype>(GroupList.Count, GroupList.Items.size()));

    // Groups first, so that every member folder exists before its members.
    for (int i = 0; i < n; ++i) {
        const CmdQueueItem &item = GroupList.Items.at(i);
        if (text::trimBlanks(item.Kind) != QLatin1String("GRP"))
            continue;
        const QString nn = item.GroupNo;
        if (!tree.add(item.Key, item.Caption, QLatin1String(treeicon::kGroup)))
            continue; // a second group of the same key (a damaged file) is not drawn
        for (int j = 1; j <= 4; ++j)
            tree.add(QStringLiteral("SMM") + nn + QString::number(j), QStringLiteral("Group Sim ") + QString::number(j),
                     QLatin1String(treeicon::kGroupSim), item.Key);
        tree.add(QStringLiteral("MDD") + nn, QStringLiteral("Group Port "), QLatin1String(treeicon::kGroupPort), item.Key);
        tree.add(QStringLiteral("PRT") + nn, QStringLiteral("Ports(0)"), QLatin1String(treeicon::kGroupPorts), item.Key);
    }

    // Members: ports at the top level or in their group's folder, SIMs under their GSM port.
    for (int i = 0; i < n; ++i) {
        CmdQueueItem &item = GroupList.Items[i];
        if (text::trimBlanks(item.Kind) == QLatin1String("GRP"))
            continue;
        const QString parent = text::trimBlanks(item.Parent);
        const QString key = text::trimBlanks(item.Key);

        auto addTopLevel = [&](const QString &type) {
            if (type == QLatin1String("GSM"))
                tree.add(item.Key, item.Caption, item.Key.left(3));
            else if (type == QLatin1String("CDM"))
                tree.add(QStringLiteral("CDM") + item.Key.right(2), item.Caption, QLatin1String(treeicon::kCdma));
            else
                tree.add(QStringLiteral("ERR") + item.Key.right(2), item.Caption, QLatin1String(treeicon::kAbsent));
        };

        if (parent.isEmpty()) {
            addTopLevel(GetModuleType(item.Key));
        } else if (key.contains(QLatin1String("SIM"))) {
            // SIMs of a module that is not GSM, or whose node is missing, are not drawn.
            if (GetModuleType(parent) == QLatin1String("GSM"))
                tree.add(item.Key, item.Caption, item.Key.left(3), parent);
        } else if (key.contains(QLatin1String("MOD"))) {
            const QString type = GetModuleType(item.Key);
            if (type != QLatin1String("GSM")) {
                // Only GSM modules can be group members.
                addTopLevel(type);
                item.Parent.clear();
            } else if (tree.contains(item.Key)) {
                // A second item of the same port (a damaged file) is not drawn.
            } else if (tree.add(item.Key, item.Caption, QLatin1String(treeicon::kGsm), parent)) {
                if (parent.contains(QLatin1String("PRT")))
                    refreshFolderCount(tree, parent);
            } else {
                // Its group is not in the list (a damaged or hand-edited file): the port returns to
                // the top level.
                addTopLevel(type);
                item.Parent.clear();
            }
        }
    }
}

// ---- the default tree -----------------------------------------------------------------------------

void drawDefault(GroupTree &tree, bool lastTree)
{
    for (int i = 1; i <= kCards; ++i) {
        for (int j = 1; j <= kModulesPerCard; ++j) {
            const int n = (i - 1) * kModulesPerCard + j;
            const QString ij = QString::number(i) + QString::number(j);
            const QString t = GatewayData.port(i, j).Type;
            const QString portText = QStringLiteral("Port ") + QString::number(n);
            const QString modKey = QStringLiteral("MOD") + ij;

            if (t == QLatin1String("CDM"))
                tree.add(QStringLiteral("CDM") + ij, portText, QLatin1String(treeicon::kCdma));
            else if (t == QLatin1String("GSM"))
                tree.add(modKey, portText, QLatin1String(treeicon::kGsm));
            else
                tree.add(QStringLiteral("ERR") + ij, portText, QLatin1String(treeicon::kAbsent));

            if (lastTree) {
                CmdQueueItem &item = GroupList.append(modKey, portText);
                item.Kind = text::trimBlanks(t);
            }
            if (t != QLatin1String("GSM"))
                continue;
            for (int k = 1; k <= kSimsPerModule; ++k) {
                const QString simKey = QStringLiteral("SIM") + ij + QString::number(k);
                const QString simText = QStringLiteral("SIM ") + QString::number(k);
                if (lastTree) {
                    CmdQueueItem &sim = GroupList.append(simKey, simText);
                    sim.Kind = QStringLiteral("SIM");
                    sim.Parent = modKey;
                }
                tree.add(simKey, simText, QLatin1String(treeicon::kSim), modKey);
            }
        }
    }
}

// The number of member ports in a folder.
int portsIn(const GroupTree &tree, const QString &folderKey)
{
    int n = 0;
    for (const QString &child : tree.children(folderKey)) {
        if (child.contains(QLatin1String("MOD")))
            ++n;
    }
    return n;
}

} // namespace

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
    return kind.isEmpty() ? QStringLiteral("Marked") : kind + QStringLiteral(", marked");
}

GroupTree::GroupTree(QObject *parent) : QObject(parent) {}

void GroupTree::clear()
{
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
    if (!nodes_.contains(key) || !nodes_.contains(newParent))
        return false;
    for (QString p = newParent; !p.isEmpty(); p = nodes_.value(p).node.parent) {
        if (p == key)
            return false; // a node cannot go below itself
    }
    Entry &e = nodes_[key];
    if (e.node.parent.isEmpty())
        top_.removeOne(key);
    else
        nodes_[e.node.parent].children.removeOne(key);
    e.node.parent = newParent;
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
    const QString next = nodes_.contains(key) ? key : QString();
    if (next == selected_)
        return;
    selected_ = next;
    emit selectionChanged(selected_);
}

// ---- GroupTrees ------------------------------------------------------------------------------------

GroupTrees::GroupTrees(ConsoleCore &core, QObject *parent) : QObject(parent), core_(core) {}

GroupTree &GroupTrees::tree(int index)
{
    if (index != 0 && index != 1)
        throw std::out_of_range("tree index");
    return trees_[index];
}

const GroupTree &GroupTrees::tree(int index) const
{
    if (index != 0 && index != 1)
        throw std::out_of_range("tree index");
    return trees_[index];
}

void GroupTrees::tvGroups_Click(int index)
{
    const QString key = trees_[0].selectedKey();
    if (key.isEmpty()) {
        prompts().message({QStringLiteral("You must select Port\\Sim first ."), QString(), Prompt::Icon::None,
                           Prompt::OkOnly, Prompt::Ok});
        return;
    }
    if (index == 1)
        return; // a click in the group editor's tree shows nothing

    // Is the node's data already held?
    bool held = true;
    try {
        if (key.contains(QLatin1String("SIM")))
            held = !GatewayData.sim(digitAt(key, 3), digitAt(key, 4), digitAt(key, 5)).CallerId.isEmpty();
        else if (key.contains(QLatin1String("MOD")))
            held = !GatewayData.port(digitAt(key, 3), digitAt(key, 4)).Make.isEmpty();
    } catch (const std::out_of_range &) {
        return; // a key that names no port or SIM shows nothing
    }

    if (!held) {
        startMainRead(core_, {QueueEntry{QStringLiteral("R_") + key, getTextPort(key), QString()}}, 500, 2, true);
        return;
    }

    QString kind;
    if (key.contains(QLatin1String("ERR")))
        kind = QStringLiteral("ERR");
    else if (key.contains(QLatin1String("CDM")))
        kind = QStringLiteral("CDM");
    else if (key.contains(QLatin1String("MOD")))
        kind = QStringLiteral("MOD");
    else if (key.contains(QLatin1String("SIM")))
        kind = QStringLiteral("SIM");
    else if (key.contains(QLatin1String("SMM")))
        kind = QStringLiteral("SMM");
    else if (key.contains(QLatin1String("PRT")) || key.contains(QLatin1String("GRP")) || key.contains(QLatin1String("MDD")))
        kind = QStringLiteral("MDD");
    if (kind.isEmpty())
        return;
    core_.mainView().ShowData(kind, getIndexs(key.mid(3)));
}

void GroupTrees::markOnClick(const QString &key, bool ctrlHeld)
{
    GroupTree &t = trees_[1];
    if (!t.contains(key))
        return;
    if (ctrlHeld && key.contains(QLatin1String("MOD"))) {
        const bool wasMarked = t.isMarked(key);
        t.setMarked(key, !wasMarked);
        if (wasMarked)
            t.select(QString());
        return;
    }
    const bool markClicked = key.contains(QLatin1String("MOD"));
    for (const QString &k : t.keys())
        t.setMarked(k, markClicked && k == key);
}

void GroupTrees::autoSelectPort(int index, int listIndex)
{
    if (listIndex >= 0 && listIndex < kPorts) {
        const QString portKey = PortKeyDigits(listIndex + 1);
        const QString type = GetModuleType(QStringLiteral("MOD") + portKey);
        const QString prefix = type == QLatin1String("GSM")   ? QStringLiteral("MOD")
                               : type == QLatin1String("CDM") ? QStringLiteral("CDM")
                                                              : QStringLiteral("ERR");
        GroupTree &t = tree(index);
        if (t.contains(prefix + portKey))
            t.select(prefix + portKey);
    }
    if (index == 0)
        tvGroups_Click(0);
}

bool GroupTrees::canDrag(const QString &key)
{
    return key.contains(QLatin1String("MOD"));
}

bool GroupTrees::canTakePort(const QString &key)
{
    return key.contains(QLatin1String("PRT")) || key.contains(QLatin1String("GRP"));
}

bool GroupTrees::dropPort(const QString &dragKey, const QString &targetKey)
{
    GroupTree &t = trees_[1];
    if (!canDrag(dragKey) || !canTakePort(targetKey) || !t.contains(dragKey) || !t.contains(targetKey))
        return false;
    const QString folder = groupFolderKey(targetKey);
    const QString from = t.parentOf(dragKey);
    if (from == targetKey || from == folder)
        return false; // already in that group
    if (!t.contains(folder) || !t.move(dragKey, folder))
        return false;
    refreshFolderCount(t, folder);
    if (from.contains(QLatin1String("PRT")))
        refreshFolderCount(t, from);
    MoveGroupItem(dragKey, folder, t.textOf(dragKey));
    return true;
}

// ---- BuildGroupTree ----------------------------------------------------------------------------------

void BuildGroupTree(GroupTrees &trees, bool fromList, int mode)
{
    GroupTree &tree0 = trees.tree(0);
    GroupTree &tree1 = trees.tree(1);

    std::vector<GroupTree *> range;
    switch (mode) {
    case 0:
        tree0.clear();
        range = {&tree0};
        break;
    case 1:
        tree1.clear();
        range = {&tree1};
        break;
    case 2:
        tree1.clear();
        tree0.clear();
        range = {&tree0, &tree1};
        break;
    default:
        range = {&tree0};
        break;
    }

    if (fromList) {
        for (GroupTree *t : range)
            drawGroupsFromList(*t);
    } else {
        GroupList.clear();
        for (GroupTree *t : range)
            drawDefault(*t, t == range.back());
        commitGroupList();
    }

    if (!tree0.isEmpty())
        tree0.select(tree0.keys().first());

    if (trees.pressedToolbarKey && trees.pressedToolbarKey() == QLatin1String("main"))
        trees.tvGroups_Click(0);
}

// ---- port numbers -------------------------------------------------------------------------------------

std::int16_t getNumPort(std::int16_t &X, std::int16_t &Y, const QString &sKey)
{
    if (!sKey.isEmpty()) {
        X = std::int16_t(digitAt(sKey, 3));
        Y = std::int16_t(digitAt(sKey, 4));
    }
    return std::int16_t(X * 4 + Y - 4);
}

QString getTextPort(const QString &sKey)
{
    std::int16_t x = 0;
    std::int16_t y = 0;
    return QStringLiteral("Port ") + QString::number(getNumPort(x, y, sKey));
}

void refreshFolderCount(GroupTree &tree, const QString &folderKey)
{
    if (tree.contains(folderKey))
        tree.setText(folderKey, QStringLiteral("Ports(") + QString::number(portsIn(tree, folderKey)) + QStringLiteral(")"));
}

// ---- the present-ports reply ----------------------------------------------------------------------------

void onPortsReceived(GroupTrees &trees)
{
    QString path;
    const bool found = LoadGroupsFile(path, true);
    BuildGroupTree(trees, found, 2);
}

void installGroupHooks(Connection &connection, GroupTrees &trees)
{
    connection.hooks.portsReceived = [&trees] { onPortsReceived(trees); };
}

// ---- the group editor -------------------------------------------------------------------------------

QString groupsFileFilter()
{
    return QStringLiteral("Groups Data (*.grp)");
}

GroupEditor::GroupEditor(GroupTrees &trees) : trees_(trees) {}

void GroupEditor::cmdCreateGroup_Click()
{
    const int i = nextFreeGroupNumber(GroupList);
    if (i == 0) {
        info(QStringLiteral("you can create only ") + QString::number(nodekey::kMaxGroups) + QStringLiteral(" groups!!"));
        return;
    }
    const QString nn = twoDigits(i);
    const QString key = QStringLiteral("GRP") + nn;
    const QString caption = QStringLiteral("Group ") + QString::number(i);

    GroupTree &t = trees_.tree(1);
    if (!t.add(key, caption, QLatin1String(treeicon::kGroup)))
        return; // the tree shows a group the list does not hold: nothing is added until it is redrawn
    CmdQueueItem &item = GroupList.append(key, caption);
    item.Kind = QStringLiteral("GRP");
    item.GroupNo = nn;
    for (int j = 1; j <= 4; ++j)
        t.add(QStringLiteral("SMM") + nn + QString::number(j), QStringLiteral("Group Sim ") + QString::number(j),
              QLatin1String(treeicon::kGroupSim), key);
    t.add(QStringLiteral("MDD") + nn, QStringLiteral("Group Port "), QLatin1String(treeicon::kGroupPort), key);
    t.add(QStringLiteral("PRT") + nn, QStringLiteral("Ports(0)"), QLatin1String(treeicon::kGroupPorts), key);
    t.select(key);
    if (beginLabelEdit)
        beginLabelEdit(key);
}

void GroupEditor::cmdRenameGroup_Click()
{
    const QString key = trees_.tree(1).selectedKey();
    if (key.isEmpty())
        return;
    if (!key.contains(QLatin1String("GRP"))) {
        info(QStringLiteral("you can only rename groups node!!"));
        return;
    }
    if (beginLabelEdit)
        beginLabelEdit(key);
}

bool GroupEditor::labelEdited(const QString &key, const QString &text)
{
    if (!RenameGroupItem(key, text))
        return false;
    trees_.tree(1).setText(key, text);
    return true;
}

void GroupEditor::cmdDeleteGroup_Click()
{
    GroupTree &t = trees_.tree(1);
    const QString key = t.selectedKey();
    if (key.isEmpty())
        return;
    if (!key.contains(QLatin1String("MOD")) && !key.contains(QLatin1String("GRP"))) {
        info(QStringLiteral("you can only delete groups or port items!"));
        return;
    }
    const Prompt::Button answer
        = prompts().message({QStringLiteral("are you sure that you want to delete this Item:") + t.textOf(key), kInfo,
                             Prompt::Icon::Warning, Prompt::YesNo, Prompt::Yes});
    if (answer != Prompt::Yes)
        return;

    if (key.contains(QLatin1String("GRP"))) {
        DeleteGroupItem(key);
    } else {
        for (const QString &marked : t.markedKeys())
            DeleteGroupItem(marked);
    }
    BuildGroupTree(trees_, true, 1);
}

void GroupEditor::cmdMoveToGroup_Click()
{
    const QString folder = selectGroup ? selectGroup() : QString();
    GroupTree &t = trees_.tree(1);
    if (folder.isEmpty() || t.selectedKey().isEmpty() || !t.contains(folder))
        return;

    // The walk goes from the tree's last node to its first, so the ports join the folder in that
    // order (each becomes the folder's last child).
    QStringList leftFolders;
    const QStringList marked = t.markedKeys();
    for (auto it = marked.crbegin(); it != marked.crend(); ++it) {
        const QString &key = *it;
        if (!key.contains(QLatin1String("MOD")))
            continue;
        const QString from = t.parentOf(key);
        if (from == folder || !t.move(key, folder))
            continue;
        MoveGroupItem(key, folder, t.textOf(key));
        if (from.contains(QLatin1String("PRT")) && !leftFolders.contains(from))
            leftFolders.append(from);
    }
    // The counts stay exact: the folders the ports left and the one they joined.
    for (const QString &from : leftFolders)
        refreshFolderCount(t, from);
    refreshFolderCount(t, folder);
}

void GroupEditor::ucLinkSelectPorts_Click(int i)
{
    if (i < 0 || i > 3)
        return;
    GroupTree &t = trees_.tree(1);
    const bool mark = i == 0 || i == 1;
    const bool topLevelOnly = i == 1 || i == 3;
    for (const QString &key : t.keys()) {
        if (!key.contains(QLatin1String("MOD")))
            continue;
        if (topLevelOnly && !t.parentOf(key).isEmpty())
            continue;
        t.setMarked(key, mark);
    }
    if (!t.selectedKey().contains(QLatin1String("MOD")))
        t.select(QString());
}

void GroupEditor::cmdRefreshTree_Click()
{
    revertGroupList();
    BuildGroupTree(trees_, true, 1);
}

void GroupEditor::cmdResetTree_Click()
{
    const Prompt::Button answer = prompts().message(
        {QStringLiteral("this action will remove all the groups that you was created!!, are you want to continue?"),
         QString(), Prompt::Icon::Warning, Prompt::OkCancel, Prompt::Ok});
    if (answer != Prompt::Ok)
        return;
    BuildGroupTree(trees_, false, 1);
}

void GroupEditor::cmdSaveGroups_Click()
{
    ConsoleCore &core = trees_.core();
    const bool connected = core.connection().connectionOpen();

    if (connected && !GatewayData.GatewayESN.isEmpty()) {
        QString path;
        if (!SaveGroupsFile(path))
            return; // told to the operator; the lists and the file stay as they were
        QString again;
        const bool found = LoadGroupsFile(again, true);
        BuildGroupTree(trees_, found, 2);
        return;
    }

    if (connected) {
        const Prompt::Button answer = prompts().message(
            {QStringLiteral("Error gateway ESN number") + kCrLf
                 + QStringLiteral("Do you want to get the right ESN numbet from the gateway now?"),
             kInfo, Prompt::Icon::Information, Prompt::YesNo, Prompt::Yes});
        if (answer == Prompt::Yes)
            core.objSpool.SendCommand(QStringLiteral("R_ESN"));
        return;
    }

    const Prompt::Button answer = prompts().message(
        {QStringLiteral("You must connecting to the gateway to save the groups!") + kCrLf
             + QStringLiteral("Do you want to export the groups to external file?"),
         kInfo, Prompt::Icon::Information, Prompt::YesNo, Prompt::Yes});
    if (answer == Prompt::Yes)
        cmdExportGroups_Click();
}

void GroupEditor::cmdExportGroups_Click()
{
    Prompt::FileDialog d;
    d.title = QStringLiteral("Export Groups");
    d.filter = groupsFileFilter();
    d.defaultSuffix = QStringLiteral("grp");
    const std::optional<QString> chosen = prompts().saveFile(d);
    if (!chosen || chosen->isEmpty())
        return;
    QString path = *chosen;
    SaveGroupsFile(path); // a failure is told to the operator there
}

void GroupEditor::cmdImportGroups_Click()
{
    Prompt::FileDialog d;
    d.title = QStringLiteral("Import Groups");
    d.filter = groupsFileFilter();
    const std::optional<QString> chosen = prompts().openFile(d);
    if (!chosen || chosen->isEmpty())
        return;

    QString path = *chosen;
    GroupsLoadError why = GroupsLoadError::None;
    if (LoadGroupsFile(path, false, &why)) {
        BuildGroupTree(trees_, true, 1);
        return;
    }

    // Nothing was read: the groups stay as they are.
    const QString shown = kCrLf + QDir::toNativeSeparators(path);
    switch (why) {
    case GroupsLoadError::Missing:
        info(QStringLiteral("Can't find the groups file:") + shown);
        break;
    case GroupsLoadError::NotWhole:
        info(QStringLiteral("This file is damaged or is not a groups data file:") + shown);
        break;
    default:
        info(QStringLiteral("Can't read the groups file:") + shown);
        break;
    }
}

} // namespace halvane
