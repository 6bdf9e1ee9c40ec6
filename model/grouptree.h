// The two trees of the main window, as node lists the widgets mirror: tree 0 on the main page (the
// ports, their SIMs and, when drawn from the group list, the groups; a click shows or reads a node)
// and tree 1 in the group editor (groups, marking, dropping ports into groups). BuildGroupTree draws
// them from GroupList or as the default tree of the 32 module slots; GroupEditor holds what the
// editor's buttons do. Nothing here needs a widget.
//
// Node keys (c card 1-8, m module 1-4, s SIM 1-4, nn group 01-32, j 1-4) and their icons:
//
//   "MOD"cm  "Port " n     GSM module            "GRP"nn  group caption     group, top level
//   "CDM"cm  "Port " n     CDMA module           "SMM"nnj "Group Sim " j    group's SIM slot j
//   "ERR"cm  "Port " n     no module             "MDD"nn  "Group Port "     group's port settings
//   "SIM"cms "SIM " s      SIM of a GSM module   "PRT"nn  "Ports(" k ")"    group's member folder
//
// The icon of a node is named by the first three letters of its key.
//
// Plugging in: the main window owns one GroupTrees (with its ConsoleCore), sets pressedToolbarKey,
// forwards its tvGroups_Click to GroupTrees::tvGroups_Click and calls installGroupHooks(connection,
// trees) once, so that the present-ports reply loads the gateway's groups file and redraws both
// trees.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace halvane {

class ConsoleCore;
class Connection;

// Icon names of the trees.
namespace treeicon {
inline constexpr const char *kGroup = "GRP";
inline constexpr const char *kGroupSim = "SMM";
inline constexpr const char *kGroupPort = "MDD";
inline constexpr const char *kGroupPorts = "PRT";
inline constexpr const char *kGsm = "MOD";
inline constexpr const char *kCdma = "CDM";
inline constexpr const char *kAbsent = "ERR";
inline constexpr const char *kSim = "SIM";
} // namespace treeicon

struct TreeNode {
    QString key;
    QString text;
    QString icon;    // one of the treeicon names
    QString parent;  // key of the parent node; empty at the top level
    bool marked = false;
    bool operator==(const TreeNode &) const = default;
};

// What a node is, for assistive technology (the icon says it on screen), and whether it is
// marked: "GSM module", "CDMA module", "No module", "SIM", "Group", ... with ", marked".
QString treeNodeDescription(const TreeNode &node);

// One tree: nodes by key, each with its children in display order; a selected node; marks. Every
// change is announced so that a view can follow it node by node.
class GroupTree : public QObject {
    Q_OBJECT
public:
    explicit GroupTree(QObject *parent = nullptr);

    void clear();
    // Adds a node as the last child of parentKey (empty: the last top-level node). Nodes are added
    // collapsed and unmarked. False, and nothing added, when the key is empty or already in the
    // tree, or the parent is not in it.
    bool add(const QString &key, const QString &text, const QString &icon, const QString &parentKey = QString());

    bool contains(const QString &key) const { return nodes_.contains(key); }
    // Null when the tree has no such node.
    const TreeNode *node(const QString &key) const;
    QString textOf(const QString &key) const;
    QString parentOf(const QString &key) const;
    int count() const { return int(order_.size()); }
    bool isEmpty() const { return order_.isEmpty(); }
    // Every key in the order the nodes were added (the first is the tree's "first node").
    QStringList keys() const { return order_; }
    // The nodes in the order they were added.
    QList<TreeNode> nodes() const;
    // The children of parentKey (empty: the top-level nodes) in display order.
    QStringList children(const QString &parentKey = QString()) const;
    // Every node in display order (depth first).
    QList<TreeNode> displayOrder() const;

    bool setText(const QString &key, const QString &text);
    // Makes key (with its children) the last child of newParent. False when either is missing or
    // newParent is key itself or lies below it.
    bool move(const QString &key, const QString &newParent);

    bool setMarked(const QString &key, bool marked);
    bool isMarked(const QString &key) const;
    // The marked keys in the order the nodes were added.
    QStringList markedKeys() const;

    QString selectedKey() const { return selected_; }
    // A key the tree does not hold, or an empty one, leaves no node selected.
    void select(const QString &key);

signals:
    void cleared();
    void nodeAdded(const QString &key);
    void nodeTextChanged(const QString &key);
    void nodeMoved(const QString &key);
    void nodeMarkChanged(const QString &key);
    void selectionChanged(const QString &key);

private:
    struct Entry {
        TreeNode node;
        QStringList children;
    };
    void appendDisplay(const QString &key, QList<TreeNode> &out) const;

    QStringList order_;
    QHash<QString, Entry> nodes_;
    QStringList top_;
    QString selected_;
};

// Both trees and what a click, a mark, an automatic selection or a drop does in them.
class GroupTrees : public QObject {
    Q_OBJECT
public:
    explicit GroupTrees(ConsoleCore &core, QObject *parent = nullptr);

    // 0: the ports tree of the main page; 1: the group editor's tree.
    GroupTree &tree(int index);
    const GroupTree &tree(int index) const;
    ConsoleCore &core() { return core_; }

    // ucToolBar.getKetPressed: the key of the page shown. Unset, no page counts as "main".
    std::function<QString()> pressedToolbarKey;

    // tvGroups_Click(Index): with no node selected in the ports tree, "You must select Port\Sim
    // first ."; for index 1 nothing more. Index 0: a node whose data is held is shown
    // (MainWindowView::ShowData), a port or SIM not yet read is read ("R_" + key).
    void tvGroups_Click(int index);

    // NodeClick in the group editor's tree: the port marks. Ctrl on a port toggles it alone
    // (unmarking also unselects it); any other click leaves only the clicked port marked.
    void markOnClick(const QString &key, bool ctrlHeld);

    // Auto Select Port: listIndex 0 to 31 of the "Port n" list. Selects that port's node in tree
    // index; for tree 0 then runs tvGroups_Click(0). Missing nodes are passed over silently.
    void autoSelectPort(int index, int listIndex);

    // A port may be dragged in the group editor's tree when its key names a GSM module.
    static bool canDrag(const QString &key);
    // Only a group node or a group's member folder takes a dropped port.
    static bool canTakePort(const QString &key);
    // Drops port dragKey on node targetKey of tree 1: the port (with its SIMs) goes into the
    // target group's member folder and GroupList follows. False when nothing moved (not a port,
    // not a group target, already in that group, a missing folder).
    bool dropPort(const QString &dragKey, const QString &targetKey);

private:
    ConsoleCore &core_;
    GroupTree trees_[2];
};

// Draws the trees. fromList: from GroupList (groups with their four SIM slots, port settings and
// member folder; members under their folders; only GSM modules stay members) - else the default
// tree of the 32 module slots from the module types in GatewayData, which also rebuilds GroupList
// and commits it. mode: 0 tree 0, 1 tree 1, 2 both (tree 1 cleared first); another value draws
// tree 0 without clearing it. Then selects the first node of tree 0 and, when the main page is
// shown, runs tvGroups_Click(0).
void BuildGroupTree(GroupTrees &trees, bool fromList, int mode);

// The port number (card - 1) * 4 + module. When sKey is not empty X (card) and Y (module) are first
// set from its 4th and 5th characters. No range check.
std::int16_t getNumPort(std::int16_t &X, std::int16_t &Y, const QString &sKey);
// "Port " + the port number of the key's 4th and 5th characters ("SIM213" -> "Port 5").
QString getTextPort(const QString &sKey);

// Sets a member folder's text to "Ports(" + the number of ports in it + ")".
void refreshFolderCount(GroupTree &tree, const QString &folderKey);

// The present-ports reply: loads the gateway's groups file with commit and redraws both trees,
// from the list when the file was read, else as the default tree.
void onPortsReceived(GroupTrees &trees);
// Installs onPortsReceived as the connection's present-ports hook. trees must outlive the hook
// (or the hook be replaced first).
void installGroupHooks(Connection &connection, GroupTrees &trees);

// The buttons of the group editor page. The page supplies the two things only a window can do.
class GroupEditor {
public:
    explicit GroupEditor(GroupTrees &trees);

    // frmSelectGroup shown modally: its sGroupName ("PRT" + nn of the chosen group, or empty).
    std::function<QString()> selectGroup;
    // Starts editing the label of a node of the group editor's tree.
    std::function<void(const QString &key)> beginLabelEdit;

    // "Create Group": the lowest free number; at 32 groups "you can create only 32 groups!!".
    void cmdCreateGroup_Click();
    // "Rename": edits the selected group's label; other nodes "you can only rename groups node!!".
    void cmdRenameGroup_Click();
    // The end of a label edit: true when the new caption was taken (the tree shows it); false
    // refuses the edit and the node keeps its text.
    bool labelEdited(const QString &key, const QString &text);
    // "Delete" (and the Delete key): a group, or every marked port out of its group, after asking.
    void cmdDeleteGroup_Click();
    // "Move To Group": every marked port into the group chosen in frmSelectGroup.
    void cmdMoveToGroup_Click();
    // The links: 0 "Select all ports", 1 "Select non group ports", 2 "Unselect all ports",
    // 3 "Unselect non group ports".
    void ucLinkSelectPorts_Click(int i);
    // "Refresh": back to the committed list.
    void cmdRefreshTree_Click();
    // "Reset": the default tree after confirmation.
    void cmdResetTree_Click();
    // "Save Groups": the gateway's groups file (connected, serial known), else the questions.
    void cmdSaveGroups_Click();
    // "Export Groups" / "Import Groups": any file the operator picks ("Groups Data (*.grp)").
    void cmdExportGroups_Click();
    void cmdImportGroups_Click();

private:
    GroupTrees &trees_;
};

// The file-dialog filter of export and import.
QString groupsFileFilter();

} // namespace halvane
