/*
 * Carries out the group editor's buttons on two structures that must stay in step: the working
 * GroupList and tree 1 of GroupTrees. Create, rename and move change the tree and the list side by
 * side. Delete, refresh, reset and import change the list first and then have BuildGroupTree
 * redraw the tree. Save writes the list out, reads it back and redraws both trees. A handler
 * chooses what to do from the selected or marked node's key: GRP is a group, MOD a GSM port and
 * PRT a group's port folder.
 */
#include "mainwindow/groupeditor.h"

#include "link/consolecore.h"
#include "mainwindow/grouptrees.h"
#include "model/gatewaydata.h"
#include "model/groups.h"
#include "model/prompt.h"
#include "model/textrules.h"

#include <QDir>

namespace halvane {

namespace {

const QString kInfo = QStringLiteral("info");
const QString kCrLf = QStringLiteral("\r\n");

// Pads to two digits, so 3 gives "03" and 12 stays "12". The fixed width keeps the SIM digit of an
// SMM key in one place: "SMM031" is SIM 1 of group 3.
QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

void info(const QString &text)
{
    prompts().message({text, kInfo, Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

} // namespace

QString groupsFileFilter()
{
    return QStringLiteral("Groups Data (*.grp)");
}

// Keeps a reference to the trees, so they must outlive the editor.
GroupEditor::GroupEditor(GroupTrees &trees, QObject *parent) : QObject(parent), trees_(trees) {}

void GroupEditor::cmdCreateGroup_Click()
{
    // A result of 0 means that no number is free. Group 3 gets the number text "03", the key
    // "GRP03" and the caption "Group 3", without the zero.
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
    // These fixed children exist in the tree only; the list holds just the GRP item.
    // drawGroupsFromList builds the same nodes from that item, so a change to their keys or texts
    // must be made in both places.
    for (int j = 1; j <= 4; ++j)
        t.add(QStringLiteral("SMM") + nn + QString::number(j), QStringLiteral("Group Sim ") + QString::number(j),
              QLatin1String(treeicon::kGroupSim), key);
    t.add(QStringLiteral("MDD") + nn, QStringLiteral("Group Port "), QLatin1String(treeicon::kGroupPort), key);
    t.add(QStringLiteral("PRT") + nn, QStringLiteral("Ports(0)"), QLatin1String(treeicon::kGroupPorts), key);
    t.select(key);
    // Emitted last, when the node exists and is selected, because the label editor opens on it.
    emit labelEditRequested(key);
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
    // Nothing is renamed yet: the new text comes back through labelEdited, which changes the list
    // and the tree.
    emit labelEditRequested(key);
}

bool GroupEditor::labelEdited(const QString &key, const QString &text)
{
    // The groups file keeps a name one byte a character: a name it cannot hold would come back
    // with "?" after a restart. Refused; the box names the characters once the edit has closed.
    if (const QString refused = text::beyondLatin1(text); !refused.isEmpty()) {
        // Queued, so the box waits until this call has returned. The lambda holds its own copies
        // of the strings, and with this object as context the call is dropped if the editor is
        // destroyed first.
        QMetaObject::invokeMethod(
            this,
            [text, refused] {
                info(QStringLiteral("The groups file can't hold these characters of the name \"") + text
                     + QStringLiteral("\": ") + text::characterNames(refused) + u'.' + kCrLf
                     + QStringLiteral("The group keeps its name."));
            },
            Qt::QueuedConnection);
        return false;
    }
    // The list decides first. If it refuses the key, the tree keeps its old text and the two still
    // agree.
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

    // The selected node chooses the branch. A selected group is deleted alone, whatever ports are
    // marked; a selected port means that the marked ports are taken, however many there are.
    if (key.contains(QLatin1String("GRP"))) {
        DeleteGroupItem(key);
    } else {
        for (const QString &marked : t.markedKeys())
            DeleteGroupItem(marked);
    }
    // The loop above touched only the list, so the tree is redrawn once here, after the last
    // deletion.
    BuildGroupTree(trees_, true, 1);
}

void GroupEditor::cmdMoveToGroup_Click()
{
    // An unset callback counts as no choice. The folder is a PRT key and must still be in the
    // tree.
    const QString folder = selectGroup ? selectGroup() : QString();
    GroupTree &t = trees_.tree(1);
    if (folder.isEmpty() || t.selectedKey().isEmpty() || !t.contains(folder))
        return;

    // The walk goes from the tree's last node to its first, so the ports join the folder in that
    // order (each becomes the folder's last child).
    QStringList leftFolders;
    // A copy taken before the first move, so moving nodes can't disturb the walk. With ports 1, 2
    // and 3 marked in tree order, they join the folder as 3, 2, 1.
    const QStringList marked = t.markedKeys();
    for (auto it = marked.crbegin(); it != marked.crend(); ++it) {
        const QString &key = *it;
        if (!key.contains(QLatin1String("MOD")))
            continue;
        // Read before the move, since afterwards the parent is the new folder. A port already
        // there, or one the tree refuses to move, is skipped and its list item stays untouched.
        const QString from = t.parentOf(key);
        if (from == folder || !t.move(key, folder))
            continue;
        MoveGroupItem(key, folder, t.textOf(key));
        // A port from the top level has no folder to recount. Each folder left is noted once,
        // however many ports leave it.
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
    // Link 0 marks all ports and 1 only those outside groups; 2 and 3 unmark the same two sets.
    // Links 1 and 3 leave the marks of grouped ports alone.
    const bool mark = i == 0 || i == 1;
    const bool topLevelOnly = i == 1 || i == 3;
    for (const QString &key : t.keys()) {
        if (!key.contains(QLatin1String("MOD")))
            continue;
        if (topLevelOnly && !t.parentOf(key).isEmpty())
            continue;
        t.setMarked(key, mark);
    }
    // With a group still selected, Delete would take that group instead of the marked ports.
    // Clearing the selection makes Delete and Move return early until a node is selected again.
    if (!t.selectedKey().contains(QLatin1String("MOD")))
        t.select(QString());
}

void GroupEditor::cmdRefreshTree_Click()
{
    // Must come before the redraw, which reads GroupList.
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
    // Drawing without the list also empties GroupList, refills it with the default ports and
    // commits it, so Refresh can't bring the removed groups back.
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
        // Reading the file back makes both trees show what was stored. If it can't be loaded,
        // found is false and the default tree is drawn, which replaces the list too.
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
        // Only asks for the number; the save is not resumed here, so the operator presses the
        // button again once the number is known.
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
        // Redraws the editor's tree only; tree 0 keeps its nodes until a rebuild that includes it,
        // such as the one after a save.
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
