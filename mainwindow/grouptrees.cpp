/*
 * Draws the main tree (0) and the group editor's tree (1), and decides when the node selected in
 * the main tree is shown or first read from the gateway. BuildGroupTree fills the trees from
 * GroupList, or from the port types in GatewayData, in which case it rebuilds the list as well. A
 * moved highlight goes through highlightMoved to tvGroups_Click, at once if the node's data is
 * held and otherwise after the settle timer. setShownNode records what the pane shows, and
 * PaneNode makes that comparable with the selection. The hook installed at the end reloads the
 * groups and redraws both trees when the ports arrive.
 */
#include "mainwindow/grouptrees.h"

#include "controls/ticktimer.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/queues.h"
#include "model/gatewaydata.h"
#include "model/groups.h"
#include "model/portnumbers.h"
#include "model/prompt.h"
#include "model/textrules.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace halvane {

namespace {

// The numeric value of one character of a key (0 when it is missing or not a digit).
int digitAt(const QString &key, int index)
{
    // Index 3 is the first character after the prefix: "SIM213" gives 2, 1 and 3 at indexes 3, 4
    // and 5.
    return int(text::val(QStringView(key).mid(index, 1)));
}

// ---- drawing from the list ------------------------------------------------------------------------

void drawGroupsFromList(GroupTree &tree)
{
    // The smaller of the two sizes, so a Count larger than Items can't lead the loops past the
    // end.
    const int n = int(qMin<qsizetype>(GroupList.Count, GroupList.Items.size()));
    // The member folders that took a port, in the order they did: each is counted once, when
    // every member is drawn (counting after each port would make drawing quadratic in the ports).
    QStringList folders;
    // The set answers whether a folder was noted without searching the list; the list keeps the
    // order.
    QSet<QString> seenFolders;

    // Groups first, so that every member folder exists before its members.
    for (int i = 0; i < n; ++i) {
        const CmdQueueItem &item = GroupList.Items.at(i);
        if (text::trimBlanks(item.Kind) != QLatin1String("GRP"))
            continue;
        // The children's keys are built from GroupNo, while they hang under item.Key. Members name
        // the PRT folder as their parent, so GroupNo must match the number in those parent keys.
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
        // A reference into the list, because some branches below clear Parent in the item itself:
        // drawing also repairs the list. A SIM needs its port's node, so the port must stand
        // earlier in the list, as drawDefault appends it.
        CmdQueueItem &item = GroupList.Items[i];
        if (text::trimBlanks(item.Kind) == QLatin1String("GRP"))
            continue;
        const QString parent = text::trimBlanks(item.Parent);
        const QString key = text::trimBlanks(item.Key);

        // The list keeps a MOD key for every kind of port, but the node's prefix follows the
        // module type: "MOD23" is drawn as "CDM23" for a CDM module and as "ERR23" for anything
        // else but GSM. Code that looks for MOD in a tree key therefore finds GSM ports only.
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
                // With Parent cleared, the next draw, such as that of the second tree in mode 2,
                // takes the top-level branch directly.
                item.Parent.clear();
            } else if (tree.contains(item.Key)) {
                // A second item of the same port (a damaged file) is not drawn.
            } else if (tree.add(item.Key, item.Caption, QLatin1String(treeicon::kGsm), parent)) {
                if (parent.contains(QLatin1String("PRT")) && !seenFolders.contains(parent)) {
                    seenFolders.insert(parent);
                    folders.append(parent);
                }
            } else {
                // Its group is not in the list (a damaged or hand-edited file): the port returns to
                // the top level.
                addTopLevel(type);
                item.Parent.clear();
            }
        }
    }

    for (const QString &folder : folders)
        refreshFolderCount(tree, folder);
}

// ---- the default tree -----------------------------------------------------------------------------

void drawDefault(GroupTree &tree, bool lastTree)
{
    for (int i = 1; i <= kCards; ++i) {
        for (int j = 1; j <= kModulesPerCard; ++j) {
            // Numbers the ports across the cards. If a card had 4 modules, card 2, module 3 would
            // be (2 - 1) * 4 + 3 = 7: the text is "Port 7" while the key digits are "23".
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

            // The list is filled while the last tree is drawn, and only then; otherwise drawing
            // two trees would append each port twice.
            if (lastTree) {
                // The key is MOD even where the node above got CDM or ERR; the module type goes
                // into Kind.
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
                    // Ties the SIM to its port, so that drawGroupsFromList can hang it there
                    // again.
                    sim.Parent = modKey;
                }
                tree.add(simKey, simText, QLatin1String(treeicon::kSim), modKey);
            }
        }
    }
}

} // namespace

// ---- GroupTrees ------------------------------------------------------------------------------------

PaneNode PaneNode::of(const QString &kind, const std::vector<std::int16_t> &andx)
{
    // SIM and SMM nodes are named by three digits, other kinds by two. Extra digits are cut and
    // missing ones become 0, so that equal nodes compare equal: MOD with 2, 3, 1 becomes 2, 3, and
    // SIM with 2, 3 becomes 2, 3, 0.
    const std::size_t named = kind == u"SIM" || kind == u"SMM" ? 3 : 2;
    std::vector<std::int16_t> digits(andx.begin(), andx.begin() + std::ptrdiff_t(std::min(named, andx.size())));
    digits.resize(named, 0);
    return PaneNode{kind, std::move(digits)};
}

// Reduces a tree key to the pane it belongs to. A group, its port folder and its group port share
// one: "GRP03", "PRT03" and "MDD03" give the same node, so moving between them needs no new
// display. An empty key or an unknown prefix gives nullopt.
std::optional<PaneNode> paneNodeOf(const QString &key)
{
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
        return std::nullopt;
    return PaneNode::of(kind, getIndexs(key.mid(3)));
}

GroupTrees::GroupTrees(ConsoleCore &core, QObject *parent) : QObject(parent), core_(core), settle_(makeTimer())
{
    settle_->setInterval(kSettleMs);
    // Stopping first makes the timer fire once per start. The state is checked again because the
    // pane may have caught up during the wait, and the selection may be gone, in which case the
    // click would raise its "must select" box.
    connect(settle_.get(), &TickTimer::tick, this, [this] {
        settle_->stop();
        if (!paneShowsSelection() && !trees_[0].selectedKey().isEmpty())
            tvGroups_Click(0);
    });
    // paneShowsSelection depends on the selection as well as on the shown node, so a change of
    // either is announced.
    connect(&trees_[0], &GroupTree::selectionChanged, this, &GroupTrees::paneChanged);
}

GroupTrees::~GroupTrees() = default;

void GroupTrees::setShownNode(const PaneNode &node)
{
    // Only records what is displayed; nothing is drawn or read here.
    shown_ = node;
    emit paneChanged();
}

bool GroupTrees::paneShowsSelection() const
{
    // False also when nothing is selected, the key has no pane or nothing has been shown yet.
    const std::optional<PaneNode> selected = paneNodeOf(trees_[0].selectedKey());
    return selected && shown_ && *selected == *shown_;
}

// A SIM counts as held once its CallerId is filled, a GSM port once its Make is. Other nodes count
// as held, so a click on them never starts a read. Callers must catch out_of_range for digits that
// name no port or SIM.
bool GroupTrees::held(const QString &key)
{
    if (key.contains(QLatin1String("SIM")))
        return !GatewayData.sim(digitAt(key, 3), digitAt(key, 4), digitAt(key, 5)).CallerId.isEmpty();
    if (key.contains(QLatin1String("MOD")))
        return !GatewayData.port(digitAt(key, 3), digitAt(key, 4)).Make.isEmpty();
    return true;
}

void GroupTrees::highlightMoved()
{
    // Held data is shown at once. For the rest the read waits, so running through the tree with
    // the arrow keys asks the gateway only for the node where the highlight comes to rest.
    const QString key = trees_[0].selectedKey();
    if (key.isEmpty() || paneShowsSelection()) {
        settle_->stop();
        return;
    }
    bool showNow = true;
    try {
        showNow = held(key);
    } catch (const std::out_of_range &) {
        showNow = true; // a key that names no port or SIM: the click shows nothing and reads nothing
    }
    if (showNow) {
        tvGroups_Click(0);
        return;
    }
    // Each further move starts the full wait again.
    settle_->stop();
    settle_->setInterval(kSettleMs);
    settle_->start();
}

GroupTree &GroupTrees::tree(int index)
{
    // Anything but 0 and 1 throws before the array is indexed.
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
    // The main tree's selection is read for either index, so a click in the editor's tree can
    // still raise the box when nothing is selected in the main one.
    const QString key = trees_[0].selectedKey();
    if (key.isEmpty()) {
        prompts().message({QStringLiteral("You must select Port\\Sim first ."), QString(), Prompt::Icon::None,
                           Prompt::OkOnly, Prompt::Ok});
        return;
    }
    if (index == 1)
        return; // a click in the group editor's tree shows nothing
    // Without this a pending tick could repeat the read for the same node.
    settle_->stop(); // the click shows or reads the node now

    // Is the node's data already held?
    bool isHeld = true;
    try {
        isHeld = held(key);
    } catch (const std::out_of_range &) {
        return; // a key that names no port or SIM shows nothing
    }

    if (!isHeld) {
        // For "SIM213" the command is "R_SIM213". The pane is not touched here: this path only
        // starts the read and returns.
        startMainRead(core_, {QueueEntry{QStringLiteral("R_") + key, getTextPort(key), QString()}}, 500, 2, true);
        return;
    }

    const std::optional<PaneNode> node = paneNodeOf(key);
    if (!node)
        return;
    // Receives the merged kind, so "GRP03" is shown as MDD, with the digits as getIndexs gives
    // them and not cut as in PaneNode.
    core_.mainView().ShowData(node->kind, getIndexs(key.mid(3)));
}

void GroupTrees::markOnClick(const QString &key, bool ctrlHeld)
{
    GroupTree &t = trees_[1];
    if (!t.contains(key))
        return;
    // Ctrl toggles one port and leaves the other marks alone. Ctrl on another kind of node falls
    // through and acts as a plain click.
    if (ctrlHeld && key.contains(QLatin1String("MOD"))) {
        const bool wasMarked = t.isMarked(key);
        t.setMarked(key, !wasMarked);
        // A port just unmarked must not stay selected, since Delete and Move look at the selection
        // before they use the marks.
        if (wasMarked)
            t.select(QString());
        return;
    }
    // A plain click leaves the clicked port as the only mark; on a group or another node it clears
    // them all.
    const bool markClicked = key.contains(QLatin1String("MOD"));
    for (const QString &k : t.keys())
        t.setMarked(k, markClicked && k == key);
}

void GroupTrees::autoSelectPort(int index, int listIndex)
{
    // listIndex counts from 0 and ports from 1. An index outside the range changes no selection,
    // but for tree 0 the click below still follows and shows the node already selected.
    if (listIndex >= 0 && listIndex < kPorts) {
        const QString portKey = PortKeyDigits(listIndex + 1);
        const QString type = GetModuleType(QStringLiteral("MOD") + portKey);
        // The type is looked up by the MOD key, then the prefix is chosen as the drawing code
        // chose it, so the key matches the node in the tree.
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
    // Only GSM ports carry MOD in a tree key, so CDMA and absent ports can't be dragged into a
    // group.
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
    // The target may be the group itself or its folder; both lead to the folder, where the ports
    // hang.
    const QString folder = groupFolderKey(targetKey);
    // Taken before the move, which changes the parent; it is needed for the count of the folder
    // left behind.
    const QString from = t.parentOf(dragKey);
    if (from == targetKey || from == folder)
        return false; // already in that group
    if (!t.contains(folder) || !t.move(dragKey, folder))
        return false;
    refreshFolderCount(t, folder);
    if (from.contains(QLatin1String("PRT")))
        refreshFolderCount(t, from);
    // The list follows only after the tree has accepted the move, so an earlier return leaves both
    // unchanged.
    MoveGroupItem(dragKey, folder, t.textOf(dragKey));
    return true;
}

// ---- BuildGroupTree ----------------------------------------------------------------------------------

void BuildGroupTree(GroupTrees &trees, bool fromList, int mode)
{
    GroupTree &tree0 = trees.tree(0);
    GroupTree &tree1 = trees.tree(1);

    // Mode 0 redraws the main tree, 1 the editor's and 2 both. Another value draws into the main
    // tree without clearing it first.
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
        // The list is rebuilt whole even if only one tree is drawn, so groups disappear from it
        // while the other tree keeps its old nodes.
        GroupList.clear();
        for (GroupTree *t : range)
            drawDefault(*t, t == range.back());
        // Makes the default list the one that Refresh returns to. Drawing from the list commits
        // nothing here.
        commitGroupList();
    }

    // Done in every mode, so a redraw of the editor's tree alone also moves the main tree's
    // selection to its first node.
    if (!tree0.isEmpty())
        tree0.select(tree0.keys().first());

    // The pane is brought up to date only while the main page is the pressed one; an unset
    // callback counts as another page.
    if (trees.pressedToolbarKey && trees.pressedToolbarKey() == QLatin1String("main"))
        trees.tvGroups_Click(0);
}

// ---- folder counts ----------------------------------------------------------------------------------

int portsIn(const GroupTree &tree, const QString &folderKey)
{
    // Counts by key, so a child without MOD in its key adds nothing.
    int n = 0;
    for (const QString &child : tree.children(folderKey)) {
        if (child.contains(QLatin1String("MOD")))
            ++n;
    }
    return n;
}

void refreshFolderCount(GroupTree &tree, const QString &folderKey)
{
    // A folder that is no longer in the tree is passed over, so callers need not check first.
    if (tree.contains(folderKey))
        tree.setText(folderKey, QStringLiteral("Ports(") + QString::number(portsIn(tree, folderKey)) + QStringLiteral(")"));
}

// ---- the present-ports reply ----------------------------------------------------------------------------

void onPortsReceived(GroupTrees &trees)
{
    QString path;
    // If no groups file can be loaded, found is false and both trees are drawn from the port types
    // in GatewayData, without groups.
    const bool found = LoadGroupsFile(path, true);
    BuildGroupTree(trees, found, 2);
}

void installGroupHooks(Connection &connection, GroupTrees &trees)
{
    // The hook can outlive the trees; the guarded pointer turns null when they are destroyed, and
    // the call then does nothing.
    connection.hooks.portsReceived = [guarded = QPointer<GroupTrees>(&trees)] {
        if (guarded)
            onPortsReceived(*guarded);
    };
}

} // namespace halvane
