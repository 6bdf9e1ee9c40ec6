// The two port and group trees of the main window and what happens in them: tree 0 on the main page
// (the ports, their SIMs and, when drawn from the group list, the groups; a click shows or reads a
// node) and tree 1 in the group editor (groups, marking, dropping ports into groups). BuildGroupTree
// draws them from GroupList or as the default tree of the 32 module slots. Nothing here needs a
// widget: the tree views (mainwindow/ui/grouptreeview.h) mirror the node lists and pass the
// operator's clicks, marks and drops back here.
//
// Plugging in: the main window owns one GroupTrees (with its ConsoleCore), sets pressedToolbarKey,
// forwards its tvGroups_Click to GroupTrees::tvGroups_Click and calls installGroupHooks(connection,
// trees) once, so that the present-ports reply loads the gateway's groups file and redraws both
// trees.
#pragma once

#include "model/grouptree.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace halvane {

class ConsoleCore;
class Connection;
class TickTimer;

// What the settings pane shows for a node of the ports tree: ShowData's kind ("ERR", "CDM", "MOD",
// "SIM", "SMM" or "MDD") and the key's digits from its fourth character. A group, its member
// folder and its port settings all show the group's port settings ("MDD").
struct PaneNode {
    QString kind;
    std::vector<std::int16_t> digits;
    bool operator==(const PaneNode &) const = default;

    // The node of ShowData(kind, andx): the digits that name it (three for a SIM or a group's SIM
    // slot, two for the others), missing ones taken as 0.
    static PaneNode of(const QString &kind, const std::vector<std::int16_t> &andx);
};
// The pane's form of a node key; nullopt for a key the pane shows nothing for.
std::optional<PaneNode> paneNodeOf(const QString &key);

// Both trees and what a click, a mark, an automatic selection or a drop does in them.
class GroupTrees : public QObject {
    Q_OBJECT
public:
    explicit GroupTrees(ConsoleCore &core, QObject *parent = nullptr);
    ~GroupTrees() override;

    // 0: the ports tree of the main page; 1: the group editor's tree. Throws std::out_of_range
    // for any other index.
    GroupTree &tree(int index);
    const GroupTree &tree(int index) const;
    ConsoleCore &core() { return core_; }

    // ucToolBar.getKetPressed: the key of the page shown. Unset, no page counts as "main".
    std::function<QString()> pressedToolbarKey;

    // tvGroups_Click(Index): with no node selected in the ports tree, "You must select Port\Sim
    // first ."; for index 1 nothing more. Index 0: a node whose data is held is shown
    // (MainWindowView::ShowData), a port or SIM not yet read is read ("R_" + key).
    void tvGroups_Click(int index);

    // --- The settings pane and the highlighted node of the ports tree --------------------------------
    // The pane shows this node now (its ShowData ran): set by the pane.
    void setShownNode(const PaneNode &node);
    // The pane shows the node highlighted in the ports tree. While it does not (the highlight moved
    // and the node is being read, or the tree was redrawn behind another page) the pane is not to
    // be used, and no write starts from it.
    bool paneShowsSelection() const;
    // The highlight of the ports tree moved without a click (arrow keys, Home, End, type-ahead) or
    // the page came back to a pane left behind: a node whose data is held is shown at once; one to
    // be read is read once the highlight has rested kSettleMs (a run of key presses reads only
    // the node it ends on). A click or tvGroups_Click(0) in the meantime takes over.
    void highlightMoved();
    static constexpr int kSettleMs = 300;
    // The settle timer (tests drive it).
    TickTimer &settleTimer() { return *settle_; }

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

signals:
    // The pane showed another node or the ports tree's highlight moved: paneShowsSelection() may
    // have changed.
    void paneChanged();

private:
    // The node's settings are held in GatewayData (a read would only repeat them).
    static bool held(const QString &key);

    ConsoleCore &core_;
    GroupTree trees_[2];
    std::optional<PaneNode> shown_;
    std::unique_ptr<TickTimer> settle_;
};

// Draws the trees. fromList: from GroupList (groups with their four SIM slots, port settings and
// member folder; members under their folders; only GSM modules stay members) - else the default
// tree of the 32 module slots from the module types in GatewayData, which also rebuilds GroupList
// and commits it. mode: 0 tree 0, 1 tree 1, 2 both (tree 1 cleared first); another value draws
// tree 0 without clearing it. Then selects the first node of tree 0 and, when the main page is
// shown, runs tvGroups_Click(0). Linear in the list: each member folder is counted once.
void BuildGroupTree(GroupTrees &trees, bool fromList, int mode);

// The number of member ports in a folder.
int portsIn(const GroupTree &tree, const QString &folderKey);
// Sets a member folder's text to "Ports(" + the number of ports in it + ")".
void refreshFolderCount(GroupTree &tree, const QString &folderKey);

// The present-ports reply: loads the gateway's groups file with commit and redraws both trees,
// from the list when the file was read, else as the default tree.
void onPortsReceived(GroupTrees &trees);
// Installs onPortsReceived as the connection's present-ports hook. The hook holds the trees by a
// guarded pointer: once they are gone it does nothing.
void installGroupHooks(Connection &connection, GroupTrees &trees);

} // namespace halvane
