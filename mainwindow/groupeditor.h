// What the buttons of the group editor (the main window's page 4) do to the working group list and
// the groups tree: create, rename, delete, move to a group, select and unselect ports, refresh,
// reset, save, export and import. The page (mainwindow/ui/groupeditorpage.h) lays the buttons out
// and supplies the two things only a window can do: the "Select Group" choice and the label editor.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace halvane {

class GroupTrees;

class GroupEditor : public QObject {
    Q_OBJECT
public:
    explicit GroupEditor(GroupTrees &trees, QObject *parent = nullptr);

    // frmSelectGroup shown modally: its sGroupName ("PRT" + nn of the chosen group, or empty).
    // Unset, no group is chosen.
    std::function<QString()> selectGroup;

    // "Create Group": the lowest free number; at 32 groups "you can create only 32 groups!!".
    void cmdCreateGroup_Click();
    // "Rename": edits the selected group's label; other nodes "you can only rename groups node!!".
    void cmdRenameGroup_Click();
    // The end of a label edit: true when the new caption was taken (the tree shows it); false
    // refuses the edit and the node keeps its text. A name holding characters the groups file
    // cannot hold is refused with a box naming them ("info"), shown once the edit has closed.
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

signals:
    // A group's label is to be edited now (a new group, or Rename): the page opens the editor on
    // that node of the groups tree.
    void labelEditRequested(const QString &key);

private:
    GroupTrees &trees_;
};

// The file-dialog filter of export and import.
QString groupsFileFilter();

} // namespace halvane
