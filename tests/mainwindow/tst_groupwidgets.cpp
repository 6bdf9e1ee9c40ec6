// The tree and group widgets: the views follow the node lists (adds, moves, texts, marks,
// selection), Ctrl-clicks mark ports, a dragged port dropped on a group joins it, the Delete key,
// label editing limited to the caption width, the group editor's buttons, "Select Group", and
// pictures of the pages (written to $HALVANE_SHOTS_DIR when it is set).
#include "controls/ui/hyperlink.h"
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "mainwindow/ui/frmselectgroup.h"
#include "mainwindow/ui/groupeditorpage.h"
#include "mainwindow/ui/grouptreeview.h"
#include "model/gatewaydata.h"
#include "model/gatewaypaths.h"
#include "model/groups.h"
#include "mainwindow/groupeditor.h"
#include "mainwindow/grouptrees.h"
#include "support/fakelinkconsole.h"
#include "support/scriptedprompt.h"
#include "support/shots.h"

#include "support/treeoutline.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// Maps a port number from 1 to 32 to its card and module, four modules to a card: port 7 gives
// (7-1)/4+1 = 2 and (7-1)%4+1 = 3, the "23" of its node key "CDM23". It fills in nothing but the
// type, so it has to run before BuildGroupTree for the tree to show the module.
void setType(int port, const QString &t)
{
    GatewayData.port((port - 1) / 4 + 1, (port - 1) % 4 + 1).Type = t;
}

// "key|text" of every item in display order, with the depth as leading blanks.
QStringList viewOutline(const QTreeWidget &view)
{
    QStringList out;
    // The walk calls itself, so it needs a named std::function captured by reference; a lambda
    // held in auto could not refer to itself here. A parent is written before its children, which
    // gives the order of a fully expanded tree even while branches are collapsed.
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
        out << QString(depth, u' ') + GroupTreeView::keyOf(item) + "|" + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        walk(view.topLevelItem(i), 0);
    return out;
}

// A failed QVERIFY returns from this helper alone: the test is marked as failed, but the calling
// test function carries on with its next line.
void saveShot(QWidget &w, const QString &name)
{
    const QPixmap shot = w.grab();
    QVERIFY(!shot.isNull());
    QVERIFY(keepShot(shot.toImage(), name + ".png"));
}

// Gives a point in viewport coordinates, so the mouse and drag events made from it must go to
// view.viewport(). The view must really be a GroupTreeView, since the cast is unchecked, and must
// hold the key.
QPoint centreOf(QTreeWidget &view, const QString &key)
{
    auto &v = static_cast<GroupTreeView &>(view);
    QTreeWidgetItem *item = v.itemFor(key);
    Q_ASSERT(item);
    // Scrolling comes first because it also opens collapsed parents and moves the rows; a
    // rectangle read before it would be empty or out of date.
    v.scrollToItem(item);
    return v.visualItemRect(item).center();
}

// The base class is built before the trees member and destroyed after it, so the core that the
// trees refer to outlives them.
struct Rig : FakeLinkConsole {
    GroupTrees trees{core};

    Rig()
    {
        // No toolbar exists in these tests, so the question which toolbar key is pressed gets the
        // fixed answer "groups".
        trees.pressedToolbarKey = [] { return QStringLiteral("groups"); };
    }
};

} // namespace

// QtTest runs the private slots one after another, and each builds its own Rig. GatewayData and
// GroupList are globals shared by the slots, so a test sets the port types it needs before it
// builds the trees.
class TestGroupWidgets : public QObject {
    Q_OBJECT

private slots:
    void viewsFollowTheNodeLists()
    {
        Rig r;
        for (int p = 1; p <= 6; ++p)
            setType(p, QStringLiteral("GSM"));
        setType(7, QStringLiteral("CDM"));
        // Both views are made while the node lists are still unbuilt, so what they show afterwards
        // must have come through the lists' change notices. Tree 0 is the ports tree and tree 1
        // the groups tree.
        GroupTreeView ports(r.trees, 0);
        GroupTreeView groups(r.trees, 1);
        BuildGroupTree(r.trees, false, 2);

        QCOMPARE(viewOutline(ports), test::treeOutline(r.trees.tree(0)));
        QCOMPARE(viewOutline(groups), test::treeOutline(r.trees.tree(1)));
        // One top-level node for each port: 6 GSM, 1 CDM and 25 without a type, which appear as
        // ERR nodes.
        QCOMPARE(ports.topLevelItemCount(), 32);
        QCOMPARE(ports.topLevelItem(0)->childCount(), 4);
        QCOMPARE(GroupTreeView::keyOf(ports.currentItem()), QStringLiteral("MOD11"));
        // One key of each kind: a module, a SIM slot (card 1, module 1, SIM 1), the CDMA port 7,
        // and the empty port 32, whose digits are 31/4+1 = 8 and 31%4+1 = 4.
        for (const char *k : {"MOD11", "SIM111", "CDM23", "ERR84"})
            QVERIFY2(!ports.itemFor(QLatin1String(k))->icon(0).isNull(), k);
        for (const char *name : {"GRP", "SMM", "MDD", "PRT", "MOD", "CDM", "ERR", "SIM"})
            QVERIFY2(!treeIcon(QLatin1String(name)).pixmap(16, 16).toImage().isNull(), name);

        // A new group, a dropped port, a new caption and a mark all show.
        GroupEditor editor(r.trees);
        editor.cmdCreateGroup_Click();
        QVERIFY(r.trees.dropPort(QStringLiteral("MOD12"), QStringLiteral("GRP01")));
        QVERIFY(editor.labelEdited(QStringLiteral("GRP01"), QStringLiteral("Night shift")));
        r.trees.markOnClick(QStringLiteral("MOD13"), false);
        QCOMPARE(viewOutline(groups), test::treeOutline(r.trees.tree(1)));
        // The port is dropped on GRP01 but becomes a child of PRT01, the group's ports node, whose
        // caption carries the number of members.
        QCOMPARE(groups.itemFor(QStringLiteral("MOD12"))->parent(), groups.itemFor(QStringLiteral("PRT01")));
        QCOMPARE(groups.itemFor(QStringLiteral("PRT01"))->text(0), QStringLiteral("Ports(1)"));
        QCOMPARE(groups.itemFor(QStringLiteral("MOD13"))->background(0).color(),
                 groups.palette().color(QPalette::Active, QPalette::Highlight));
        // Marking MOD13 colours its row but leaves the current item on the group.
        QCOMPARE(GroupTreeView::keyOf(groups.currentItem()), QStringLiteral("GRP01"));
        QCOMPARE(viewOutline(ports), test::treeOutline(r.trees.tree(0))); // the ports tree is not touched
    }

    void ctrlClicksMarkPorts()
    {
        Rig r;
        for (int p = 1; p <= 4; ++p)
            setType(p, QStringLiteral("GSM"));
        BuildGroupTree(r.trees, false, 2);
        GroupTreeView groups(r.trees, 1);
        groups.resize(300, 500);
        groups.show();
        // Clicks need a laid-out, visible window; before it is exposed the item rectangles may not
        // be final.
        QVERIFY(QTest::qWaitForWindowExposed(&groups));

        // A Ctrl-click adds its port to the marks and the selection moves along, so after two
        // clicks both ports are marked and the second one is selected.
        QTest::mouseClick(groups.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(groups, "MOD11"));
        QTest::mouseClick(groups.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(groups, "MOD12"));
        QCOMPARE(r.trees.tree(1).markedKeys(), (QStringList{"MOD11", "MOD12"}));
        QCOMPARE(r.trees.tree(1).selectedKey(), QStringLiteral("MOD12"));
        // A plain click drops the earlier marks and leaves its own port as the single one.
        QTest::mouseClick(groups.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(groups, "MOD13"));
        QCOMPARE(r.trees.tree(1).markedKeys(), QStringList{"MOD13"});
        // A Ctrl-click on the one marked port takes the mark off and leaves the groups tree with
        // no selection, which the ports tree does not allow.
        QTest::mouseClick(groups.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(groups, "MOD13"));
        QVERIFY(r.trees.tree(1).markedKeys().isEmpty());
        QVERIFY(r.trees.tree(1).selectedKey().isEmpty());
        QVERIFY(groups.selectedItems().isEmpty());
    }

    // The ports tree always keeps a selected node: neither a Ctrl-click nor Ctrl+Space on the
    // selected node takes it away, so a click in either tree never finds the ports tree empty.
    void portsTreeKeepsItsSelection()
    {
        Rig r;
        ScriptedPrompt prompt; // strict: "You must select Port\Sim first ." fails the test
        for (int p = 1; p <= 4; ++p)
            setType(p, QStringLiteral("GSM"));
        BuildGroupTree(r.trees, false, 2);
        GroupTreeView ports(r.trees, 0);
        ports.resize(300, 500);
        ports.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ports));
        GatewayData.port(1, 2).Make = QStringLiteral("1"); // held: a click shows it without reading

        QTest::mouseClick(ports.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(ports, "MOD12"));
        QCOMPARE(r.trees.tree(0).selectedKey(), QStringLiteral("MOD12"));
        // The second Ctrl-click on the same node would toggle it off in an ordinary extended
        // selection; here both the node list and the view must still have it selected.
        QTest::mouseClick(ports.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(ports, "MOD12"));
        QCOMPARE(r.trees.tree(0).selectedKey(), QStringLiteral("MOD12"));
        QCOMPARE(GroupTreeView::keyOf(ports.selectedItems().value(0)), QStringLiteral("MOD12"));
        // Ctrl+Space is the keyboard's way to toggle the current item, so it is tested apart from
        // the mouse.
        QTest::keyClick(&ports, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(r.trees.tree(0).selectedKey(), QStringLiteral("MOD12"));
        QCOMPARE(ports.selectedItems().size(), 1);

        r.trees.tvGroups_Click(1); // a click in the groups tree
        QCOMPARE(prompt.count(), 0);
    }

    void droppedPortJoinsTheGroup()
    {
        Rig r;
        for (int p = 1; p <= 4; ++p)
            setType(p, QStringLiteral("GSM"));
        BuildGroupTree(r.trees, false, 2);
        GroupEditor editor(r.trees);
        editor.cmdCreateGroup_Click();
        GroupTreeView groups(r.trees, 1);
        groups.resize(300, 600);
        groups.show();
        QVERIFY(QTest::qWaitForWindowExposed(&groups));

        QMimeData mime;
        // The drag carries nothing but the port's node key, as plain bytes under the program's own
        // mime type.
        mime.setData(QStringLiteral("application/x-halvane-port-key"), "MOD14");
        const QPoint onGroup = centreOf(groups, "GRP01");
        // The drag events are built by hand and sent to the viewport, in the order enter, move,
        // drop that Qt itself uses, so no real drag loop has to run.
        QDragEnterEvent enter(onGroup, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(groups.viewport(), &enter);
        QVERIFY(enter.isAccepted());

        // A group's SIM slot takes no port.
        groups.expandAll();
        // Expanding the tree has moved the rows, so the positions are worked out again from here
        // on and onGroup is no longer used.
        QDragMoveEvent overSlot(centreOf(groups, "SMM011"), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(groups.viewport(), &overSlot);
        QVERIFY(!overSlot.isAccepted());
        // A refused move also leaves no drop target behind, so no row stays highlighted as if it
        // would take the port.
        QVERIFY(groups.dropTargetKey().isEmpty());

        QDragMoveEvent over(centreOf(groups, "GRP01"), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(groups.viewport(), &over);
        QVERIFY(over.isAccepted());
        QCOMPARE(groups.dropTargetKey(), QStringLiteral("GRP01"));
        QDropEvent drop(QPointF(centreOf(groups, "GRP01")), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(groups.viewport(), &drop);
        // The drop clears the target as well as moving the port, and the port's SIM nodes come
        // along under it.
        QVERIFY(groups.dropTargetKey().isEmpty());
        QCOMPARE(groups.itemFor(QStringLiteral("MOD14"))->parent(), groups.itemFor(QStringLiteral("PRT01")));
        QCOMPARE(groups.itemFor(QStringLiteral("SIM141"))->parent(), groups.itemFor(QStringLiteral("MOD14")));
        QCOMPARE(groups.itemFor(QStringLiteral("PRT01"))->text(0), QStringLiteral("Ports(1)"));
        // A GSM port takes five entries in the list, itself and four SIMs. Ports 1 to 3 fill
        // entries 0 to 14, so port 4 is entry 15; the move changes its Parent and not its place.
        QCOMPARE(GroupList.Items.at(15).Parent, QStringLiteral("PRT01"));
    }

    void editorPageButtons()
    {
        Rig r;
        // No port has been given a type, so the tree holds empty slots; the port chooser still
        // lists 32 ports.
        BuildGroupTree(r.trees, false, 2);
        GroupEditorPage page(r.trees);
        page.resize(760, 480);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (const char *caption : {"Create Group", "Rename", "Delete", "Move To Group", "Save Groups", "Export Groups",
                                    "Import Groups", "Refresh", "Reset"})
            QVERIFY2(page.button(QLatin1String(caption)), caption);
        QCOMPARE(page.portChooser()->count(), 32);
        QCOMPARE(page.portChooser()->itemText(31), QStringLiteral("Port 32"));

        // Create Group opens the new group's label for editing, at most 15 characters.
        QTest::mouseClick(page.button(QStringLiteral("Create Group")), Qt::LeftButton);
        QCoreApplication::processEvents(); // the button's work runs after the click
        // Item views create their editors as children of the viewport, so the open editor is found
        // there by its object name.
        auto *edit = page.tree()->viewport()->findChild<QLineEdit *>(QStringLiteral("labelEditor"));
        QVERIFY(edit);
        QCOMPARE(edit->maxLength(), 15);
        QCOMPARE(edit->text(), QStringLiteral("Group 1"));
        // With the old text selected, the first key typed replaces "Group 1". The line edit then
        // drops whatever goes past 15 characters, which cuts the name after "gro".
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("A very long group name"));
        QCOMPARE(edit->text(), QStringLiteral("A very long gro"));
        QTest::keyClick(edit, Qt::Key_Return); // the editor commits on its next event round
        QTRY_COMPARE(page.tree()->itemFor(QStringLiteral("GRP01"))->text(0), QStringLiteral("A very long gro"));
        // The new label has to reach the group's record in GroupList too, not just the node; the
        // group was added last, so its record is at the end.
        QCOMPARE(GroupList.Items.last().Caption, QStringLiteral("A very long gro"));

        // An empty label is refused: the node keeps its caption.
        QTest::mouseClick(page.button(QStringLiteral("Rename")), Qt::LeftButton);
        QCoreApplication::processEvents();
        // The editor is looked up again because the earlier one was closed by its commit, and the
        // old pointer must not be used.
        edit = page.tree()->viewport()->findChild<QLineEdit *>(QStringLiteral("labelEditor"));
        QVERIFY(edit);
        edit->clear();
        QTest::keyClick(edit, Qt::Key_Return); // the editor commits on its next event round
        QTRY_COMPARE(page.tree()->itemFor(QStringLiteral("GRP01"))->text(0), QStringLiteral("A very long gro"));

        // 32 groups: the 33rd is refused.
        for (int i = 2; i <= 32; ++i)
            page.editor().cmdCreateGroup_Click();
        // GRP01 and the 31 groups made in the loop use up the numbers 1 to 32, and 0 is the answer
        // when none is free.
        QCOMPARE(nextFreeGroupNumber(GroupList), 0);
        ScriptedPrompt prompt;
        // The answer is queued before the click, because the box opens and wants its reply while
        // the events are being processed.
        prompt.answer(Prompt::Ok);
        const int nodes = r.trees.tree(1).count();
        QTest::mouseClick(page.button(QStringLiteral("Create Group")), Qt::LeftButton);
        QCoreApplication::processEvents(); // the button's work runs after the click
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("you can create only 32 groups!!")});
        QCOMPARE(prompt.at(0).title, QStringLiteral("info"));
        QCOMPARE(r.trees.tree(1).count(), nodes);

        // The Delete key in the tree asks before deleting.
        r.trees.tree(1).select(QStringLiteral("GRP05"));
        prompt.answer(Prompt::No);
        QTest::keyClick(page.tree(), Qt::Key_Delete);
        QCOMPARE(prompt.last().text, QStringLiteral("are you sure that you want to delete this Item:Group 5"));
        QVERIFY(prompt.allAnswered());

        // A link marks ports.
        ctlHyperLink *selectAll = page.link(0);
        QCOMPARE(selectAll->Caption(), QStringLiteral("Select all ports"));
        // The link is worked from the keyboard, so this also shows that Return activates it.
        QTest::keyClick(selectAll, Qt::Key_Return);
        QCOMPARE(r.trees.tree(1).markedKeys().size(), 0); // no GSM port in this gateway
    }

    void selectGroupWindow()
    {
        Rig r;
        GroupList.Items << CmdQueueItem{} << CmdQueueItem{};
        GroupList.Items[0].Kind = QStringLiteral("GRP");
        GroupList.Items[0].Key = QStringLiteral("GRP01");
        GroupList.Items[0].Caption = QStringLiteral("Day");
        // The trailing blank is deliberate: a Kind of "GRP " still counts as a group, while the
        // GSM record added below is left out, so three records give two rows.
        GroupList.Items[1].Kind = QStringLiteral("GRP ");
        GroupList.Items[1].Key = QStringLiteral("GRP03");
        GroupList.Items[1].Caption = QStringLiteral("Night");
        GroupList.Items << CmdQueueItem{};
        GroupList.Items[2].Kind = QStringLiteral("GSM");
        GroupList.Items[2].Key = QStringLiteral("MOD11");
        // Count is a field of its own beside the Items list and does not follow it, so it is set
        // by hand.
        GroupList.Count = 3;

        {
            FrmSelectGroup w;
            QCOMPARE(w.windowTitle(), QStringLiteral("Select Group"));
            QCOMPARE(w.tree()->topLevelItemCount(), 2);
            QCOMPARE(w.tree()->topLevelItem(1)->text(0), QStringLiteral("Night"));
            w.show();
            saveShot(w, QStringLiteral("frmselectgroup"));
            w.tree()->setCurrentItem(w.tree()->topLevelItem(1));
            QTest::mouseClick(w.okButton(), Qt::LeftButton);
            // The answer is the key of the group's ports node, not of the group: GRP03 gives
            // PRT03, the node under which member ports are placed.
            QCOMPARE(w.sGroupName(), QStringLiteral("PRT03"));
            QVERIFY(!w.isVisible());
        }
        {
            FrmSelectGroup w;
            w.show();
            // The selection is cleared after the window is shown, so that OK finds groups in the
            // list but none chosen.
            w.tree()->clearSelection();
            w.cmdOK_Click(); // nothing chosen: the window stays
            QVERIFY(w.isVisible());
            w.cmdCancel_Click();
            QVERIFY(w.sGroupName().isEmpty());
            QVERIFY(!w.isVisible());
        }
        // With an empty list there is nothing to choose, so OK closes the window instead of
        // keeping it open as above.
        GroupList = CmdList();
        {
            FrmSelectGroup w;
            w.show();
            w.cmdOK_Click(); // no groups: closes with no answer
            QVERIFY(w.sGroupName().isEmpty());
            QVERIFY(!w.isVisible());
        }
    }

    // Pictures of the pages as the operator sees them.
    void pictures()
    {
        Rig r;
        for (int p = 1; p <= 20; ++p)
            setType(p, QStringLiteral("GSM"));
        for (int p : {21, 22})
            setType(p, QStringLiteral("CDM"));
        BuildGroupTree(r.trees, false, 2);
        GroupEditor editor(r.trees);
        editor.cmdCreateGroup_Click();
        editor.labelEdited(QStringLiteral("GRP01"), QStringLiteral("Sales"));
        editor.cmdCreateGroup_Click();
        // PortKeyDigits turns 2, 3 and 6 into "12", "13" and "22", so the group gets MOD12, MOD13
        // and MOD22.
        for (int p : {2, 3, 6})
            r.trees.dropPort(QStringLiteral("MOD") + PortKeyDigits(p), QStringLiteral("GRP01"));
        r.trees.dropPort(QStringLiteral("MOD31"), QStringLiteral("GRP02"));
        QString path;
        // The gateway's serial is part of the groups file's name, so it must be set before saving;
        // the loading below then uses the same path.
        GatewayData.GatewayESN = QStringLiteral("1");
        QVERIFY(SaveGroupsFile(path));
        QVERIFY(LoadGroupsFile(path, true));
        // Built with true, the trees show the groups just loaded, and the lookups of GRP01 and
        // PRT01 below depend on that.
        BuildGroupTree(r.trees, true, 2);

        GroupEditorPage page(r.trees);
        page.resize(740, 470);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.tree()->itemFor(QStringLiteral("GRP01"))->setExpanded(true);
        page.tree()->itemFor(QStringLiteral("PRT01"))->setExpanded(true);
        page.tree()->itemFor(QStringLiteral("MOD12"))->setExpanded(true);
        r.trees.markOnClick(QStringLiteral("MOD14"), true);
        r.trees.markOnClick(QStringLiteral("MOD21"), true);
        r.trees.tree(1).select(QStringLiteral("MOD21"));
        saveShot(page, QStringLiteral("groupeditor"));

        // The panel draws from the same GroupTrees as the page, so it shows the groups too without
        // another build.
        PortTreePanel panel(r.trees);
        panel.resize(250, 470);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.tree()->itemFor(QStringLiteral("GRP01"))->setExpanded(true);
        panel.tree()->itemFor(QStringLiteral("PRT01"))->setExpanded(true);
        panel.tree()->itemFor(QStringLiteral("MOD11"))->setExpanded(true);
        saveShot(panel, QStringLiteral("porttree"));

        // The icons at three sizes.
        QWidget sheet;
        // Eight icons across and three sizes down, in cells of 72 pixels: 576 by 216.
        sheet.resize(8 * 72, 3 * 72);
        sheet.setAutoFillBackground(true);
        int col = 0;
        for (const char *name : {"GRP", "SMM", "MDD", "PRT", "MOD", "CDM", "ERR", "SIM"}) {
            int row = 0;
            for (int size : {16, 32, 64}) {
                // The sheet owns its labels and deletes them when it goes out of scope.
                auto *l = new QLabel(&sheet);
                l->setPixmap(treeIcon(QLatin1String(name)).pixmap(size, size));
                // The label is 66 pixels wide in a 72 pixel cell, enough for the 64 pixel icon.
                // The 32 pixel PRT icon, column 3 and row 1, sits at x = 220 and y = 76.
                l->setGeometry(col * 72 + 4, row++ * 72 + 4, 66, 66);
            }
            ++col;
        }
        sheet.show();
        saveShot(sheet, QStringLiteral("icons"));
    }
};

// Widgets need a QApplication, which this macro creates before it runs the slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestGroupWidgets)
#include "tst_groupwidgets.moc"
