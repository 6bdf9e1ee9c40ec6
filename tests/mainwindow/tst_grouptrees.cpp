// The port and group trees without widgets: the node lists BuildGroupTree draws (the default tree,
// a group list, the damaged cases), the port-number functions, a node click (shown at once, or read
// over a fake link), marking, dropping ports into groups, the group editor's buttons, and the
// present-ports reply loading the gateway's groups file.
#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "model/gatewaypaths.h"
#include "model/groups.h"
#include "mainwindow/groupeditor.h"
#include "mainwindow/grouptrees.h"
#include "model/portnumbers.h"
#include "support/fakelinkconsole.h"
#include "support/faketransport.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"
#include "support/treeoutline.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// Replaces the working list that BuildGroupTree draws from when its second argument is true.
// SavedGroupList, the committed copy, is left as it was.
void setList(const QList<CmdQueueItem> &items)
{
    // Starting from a new CmdList also drops the old Count, not just the old items.
    GroupList = CmdList();
    for (const CmdQueueItem &i : items)
        GroupList.Items.push_back(i);
    // Count is kept apart from the size of Items, so code that fills Items directly has to bring
    // it into line.
    GroupList.Count = std::int16_t(GroupList.Items.size());
}

// "key|text|icon|parent" per node, in the order added.
QStringList dump(const GroupTree &t)
{
    // Flattens a tree to text so that one comparison covers keys, captions, icons, parents and
    // order. A top-level node ends in a bare "|" because its parent is empty.
    QStringList out;
    for (const TreeNode &n : t.nodes())
        out << QStringList{n.key, n.text, n.icon, n.parent}.join(QLatin1Char('|'));
    return out;
}

// Port n (1 to 32) typed t.
void setType(int port, const QString &t)
{
    // Ports go four to a card: port 5 is card (5 - 1) / 4 + 1 = 2, module (5 - 1) % 4 + 1 = 1, and
    // port 32 is card 8, module 4.
    GatewayData.port((port - 1) / 4 + 1, (port - 1) % 4 + 1).Type = t;
}

// The seven nodes a group consists of: the group itself, its four SIM slots, its port settings and
// its member folder. nn is the two-digit group number; ports is the folder's caption, which
// carries the member count.
QStringList groupNodes(const QString &nn, const QString &caption, const QString &ports = QStringLiteral("Ports(0)"))
{
    const QString g = QStringLiteral("GRP") + nn;
    return {g + "|" + caption + "|GRP|",
            "SMM" + nn + "1|Group Sim 1|SMM|" + g,
            "SMM" + nn + "2|Group Sim 2|SMM|" + g,
            "SMM" + nn + "3|Group Sim 3|SMM|" + g,
            "SMM" + nn + "4|Group Sim 4|SMM|" + g,
            "MDD" + nn + "|Group Port |MDD|" + g,
            "PRT" + nn + "|" + ports + "|PRT|" + g};
}

// A console on manual timers with a fake TCP link, the two trees and the group editor.
struct Rig : FakeLinkConsole {
    // The order of these members matters: the view holds the log, and the editor holds the trees,
    // so each is declared after the one it refers to.
    CallLog log;
    RecordingMainView view{log};
    GroupTrees trees{core};
    GroupEditor editor{trees};
    // The toolbar page the trees believe is open. With "groups" drawing a tree clicks nothing;
    // buildClicksOnTheMainPage() switches it to "main".
    QString pressed = QStringLiteral("groups");
    QStringList edits;     // label edits begun
    // Empty stands for Cancel in that dialog; otherwise it is the key of a member folder, such as
    // PRT01.
    QString chosenFolder;  // what "Select Group" answers

    Rig()
    {
        core.setMainView(&view);
        // Captured by reference, so a test can change the page after the trees have been built.
        trees.pressedToolbarKey = [this] { return pressed; };
        QObject::connect(&editor, &GroupEditor::labelEditRequested, [this](const QString &key) { edits << key; });
        editor.selectGroup = [this] { return chosenFolder; };
    }
    // The view is a member and dies before the base class that owns the core, so the core must let
    // go of it first.
    ~Rig() { core.setMainView(nullptr); }

    // Tree 0 belongs to the main page and tree 1 to the groups page. Their clicks behave
    // differently, so the tests keep the two apart.
    GroupTree &t0() { return trees.tree(0); }
    GroupTree &t1() { return trees.tree(1); }
};

} // namespace

// BuildGroupTree, the trees and the editor work on the process-wide lists GroupList and
// SavedGroupList and on the port types in GatewayData. The tests therefore check the lists next to
// the drawn nodes.
class TestGroupTrees : public QObject {
    Q_OBJECT

private slots:
    // ---- the default tree ------------------------------------------------------------------------------

    void defaultTreeWithNoTypes()
    {
        Rig r;
        // False asks for the default tree and makes the lists from it; true draws from GroupList.
        // The last argument picks the tree: 0 or 1 for that one, 2 for both.
        BuildGroupTree(r.trees, false, 2);
        for (int t = 0; t < 2; ++t) {
            const GroupTree &tree = r.trees.tree(t);
            // A port without a type gets a single ERR node and no SIM nodes, so nodes and ports
            // are equal in number.
            QCOMPARE(tree.count(), 32);
            QCOMPARE(tree.children().size(), 32);
            QCOMPARE(dump(tree).first(), QStringLiteral("ERR11|Port 1|ERR|"));
            QCOMPARE(dump(tree).last(), QStringLiteral("ERR84|Port 32|ERR|"));
        }
        QCOMPARE(int(GroupList.Count), 32);
        // Row 4, counted from 0, is port 5, thus card 2, module 1. The list calls it MOD21
        // although its node in the tree is ERR21, and its Kind is empty because no type is known.
        QCOMPARE(listRows(GroupList).at(4), QStringLiteral("||MOD21|Port 5|"));
        // Building the default tree also commits it, which is what makes "Refresh" able to return
        // to it later.
        QCOMPARE(listRows(SavedGroupList), listRows(GroupList));
        QCOMPARE(r.t0().selectedKey(), QStringLiteral("ERR11"));
        // Drawing both trees selects the first node in tree 0 and leaves tree 1 without a
        // selection.
        QVERIFY(r.t1().selectedKey().isEmpty());
    }

    void defaultTreeAllGsm()
    {
        Rig r;
        for (int p = 1; p <= 32; ++p)
            setType(p, QStringLiteral("GSM"));
        BuildGroupTree(r.trees, false, 2);
        // A GSM port draws itself and its four SIMs: 32 x 5 = 160 nodes, 32 of them at the top
        // level.
        QCOMPARE(r.t0().count(), 160);
        QCOMPARE(r.t0().children().size(), 32);
        QCOMPARE(dump(r.t0()).mid(0, 6), (QStringList{"MOD11|Port 1|MOD|", "SIM111|SIM 1|SIM|MOD11",
                                                      "SIM112|SIM 2|SIM|MOD11", "SIM113|SIM 3|SIM|MOD11",
                                                      "SIM114|SIM 4|SIM|MOD11", "MOD12|Port 2|MOD|"}));
        QCOMPARE(dump(r.t1()), dump(r.t0()));
        QCOMPARE(int(GroupList.Count), 160);
        // The port's row holds its type, and a SIM's row names its port as parent in the last
        // field.
        QCOMPARE(listRows(GroupList).mid(0, 2),
                 (QStringList{"GSM||MOD11|Port 1|", "SIM||SIM111|SIM 1|MOD11"}));
    }

    void defaultTreeMixedTypes()
    {
        Rig r;
        setType(1, QStringLiteral("GSM"));
        setType(2, QStringLiteral("CDM"));
        setType(3, QStringLiteral("ERR"));
        BuildGroupTree(r.trees, false, 0);
        // The type decides both prefix and children: GSM gives MOD with four SIMs, while CDM and
        // ERR give one node each.
        QCOMPARE(dump(r.t0()).mid(0, 7), (QStringList{"MOD11|Port 1|MOD|", "SIM111|SIM 1|SIM|MOD11",
                                                      "SIM112|SIM 2|SIM|MOD11", "SIM113|SIM 3|SIM|MOD11",
                                                      "SIM114|SIM 4|SIM|MOD11", "CDM12|Port 2|CDM|",
                                                      "ERR13|Port 3|ERR|"}));
        // Mode 0 draws tree 0 alone, so the tree of the groups page stays as empty as it began.
        QVERIFY(r.t1().isEmpty());
        // The list names every module "MOD" whatever its type; Kind carries the type.
        QCOMPARE(listRows(GroupList).mid(5, 3),
                 (QStringList{"CDM||MOD12|Port 2|", "ERR||MOD13|Port 3|", "||MOD14|Port 4|"}));
    }

    // ---- drawing from the list ---------------------------------------------------------------------------

    void fromListGroupsAndMembers()
    {
        Rig r;
        for (int p = 1; p <= 4; ++p)
            setType(p, QStringLiteral("GSM"));
        // The list below still calls port 5 GSM. The type held in GatewayData wins over the one in
        // the list, and port 6, which has no type at all, becomes an ERR node.
        setType(5, QStringLiteral("CDM"));
        setList({item("GRP", "01", "GRP01", "North"),
                 item("GSM", "  ", "MOD11", "Port 1", "PRT01"), item("SIM", "  ", "SIM111", "SIM 1", "MOD11"),
                 item("GSM", "  ", "MOD12", "Port 2", "PRT01"),
                 item("GSM", "  ", "MOD13", "Port 3", "PRT01"),
                 item("GSM", "  ", "MOD14", "Port 4"),
                 item("GSM", "  ", "MOD21", "Port 5", "PRT01"), item("SIM", "  ", "SIM211", "SIM 1", "MOD21"),
                 item("GSM", "  ", "MOD22", "Port 6")});
        BuildGroupTree(r.trees, true, 2);

        // Four ports name PRT01 as their parent, but MOD21 is taken out as CDMA, so the folder
        // counts MOD11, MOD12 and MOD13.
        QStringList expected = groupNodes("01", "North", "Ports(3)");
        expected << "MOD11|Port 1|MOD|PRT01" << "SIM111|SIM 1|SIM|MOD11" << "MOD12|Port 2|MOD|PRT01"
                 << "MOD13|Port 3|MOD|PRT01" << "MOD14|Port 4|MOD|"
                 << "CDM21|Port 5|CDM|"   // a CDMA member leaves its group; its SIM is not drawn
                 << "ERR22|Port 6|ERR|";
        QCOMPARE(dump(r.t0()), expected);
        QCOMPARE(dump(r.t1()), expected);
        // Drawing changes the working list too: if the old parent stayed, the list would go on
        // naming a member the group no longer shows.
        QCOMPARE(GroupList.Items.at(6).Parent, QString());   // MOD21 detached in the list
        // The SIM's row keeps its parent, so the list holds a row that has no node in the tree.
        QCOMPARE(GroupList.Items.at(7).Parent, QStringLiteral("MOD21"));
        QCOMPARE(r.t0().selectedKey(), QStringLiteral("GRP01"));
        // Four SIM slots, the port settings and the member folder. Member ports hang below PRT01
        // and so do not count here.
        QCOMPARE(r.t0().children(QStringLiteral("GRP01")).size(), 6);
    }

    void folderCountGoesPastNine()
    {
        Rig r;
        QList<CmdQueueItem> items{item("GRP", "02", "GRP02", "Big")};
        for (int p = 1; p <= 12; ++p) {
            // The type has to be GSM for the port to stay in its group; otherwise drawing would
            // move it to the top level.
            setType(p, QStringLiteral("GSM"));
            items << item("GSM", "  ", "MOD" + PortKeyDigits(p), "Port " + QString::number(p), "PRT02");
        }
        setList(items);
        BuildGroupTree(r.trees, true, 1);
        // Guards against a count kept as a single digit in the caption: twelve members must read
        // 12.
        QCOMPARE(r.t1().textOf(QStringLiteral("PRT02")), QStringLiteral("Ports(12)"));
    }

    // A large group (a hand-made file: keys "MOD" + card + three digits + module name GSM modules
    // too) is drawn in one pass: every folder's count is set once, not after every port.
    void largeGroupFoldersAreCountedOnce()
    {
        Rig r;
        // Types are held per card and module, so these 32 settings cover all 4000 keys made below.
        for (int p = 1; p <= 32; ++p)
            setType(p, QStringLiteral("GSM"));
        QList<CmdQueueItem> items{item("GRP", "01", "GRP01", "Big"), item("GRP", "02", "GRP02", "Small")};
        const int n = 4000;
        for (int i = 0; i < n; ++i) {
            // The card comes from i % 8, the module from i / 8 % 4 and the middle digits from i /
            // 32, so no key repeats. For i = 0 it is MOD10001, for i = 32 MOD10011 and for i =
            // 3999 MOD81244.
            const QString key = QStringLiteral("MOD%1%2%3").arg(i % 8 + 1).arg(i / 32, 3, 10, QLatin1Char('0')).arg(i / 8 % 4 + 1);
            // Only 0, 1000, 2000 and 3000 divide by 1000, which puts 4 ports into the second
            // folder and 3996 into the first.
            items << item("GSM", "  ", key, "P" + QString::number(i), i % 1000 == 0 ? "PRT02" : "PRT01");
        }
        setList(items);

        QStringList folderTexts;
        for (int t = 0; t < 2; ++t) {
            // Connected before the build, so each change of a caption is recorded with its tree,
            // key and new text.
            QObject::connect(&r.trees.tree(t), &GroupTree::nodeTextChanged, &r.trees, [&, t](const QString &key) {
                folderTexts << QString::number(t) + u':' + key + u'=' + r.trees.tree(t).textOf(key);
            });
        }
        BuildGroupTree(r.trees, true, 2);

        // One change per folder and tree, four in all. A recount after each port would show up
        // here as thousands of entries.
        QCOMPARE(folderTexts, (QStringList{"0:PRT02=Ports(4)", "0:PRT01=Ports(3996)", "1:PRT02=Ports(4)",
                                           "1:PRT01=Ports(3996)"}));
        QCOMPARE(r.t1().children(QStringLiteral("PRT01")).size(), 3996);
        QCOMPARE(r.t0().count(), r.t1().count());
    }

    void groupOfAbsentAndCdmaMembers()
    {
        Rig r;
        // Port 2 is CDMA and port 1 gets no type, so neither can stay a member.
        setType(2, QStringLiteral("CDM"));
        setList({item("GRP", "07", "GRP07", "Empty"), item("GSM", "  ", "MOD11", "Port 1", "PRT07"),
                 item("GSM", "  ", "MOD12", "Port 2", "PRT07")});
        BuildGroupTree(r.trees, true, 1);
        // Both ports move to the top level behind the group, and the folder shows the default
        // "Ports(0)" of groupNodes().
        QCOMPARE(dump(r.t1()), (groupNodes("07", "Empty") + QStringList{"ERR11|Port 1|ERR|", "CDM12|Port 2|CDM|"}));
    }

    // A file naming a group that is not in it, or the same port twice: the rest is still drawn.
    void damagedListStillDraws()
    {
        Rig r;
        setType(1, QStringLiteral("GSM"));
        setType(2, QStringLiteral("GSM"));
        // Three kinds of damage: PRT09 belongs to no group in the list, MOD11 comes twice, and
        // SIM121 hangs on a port that is not there.
        setList({item("GSM", "  ", "MOD11", "Port 1", "PRT09"), item("SIM", "  ", "SIM111", "SIM 1", "MOD11"),
                 item("GSM", "  ", "MOD11", "again", "PRT09"), item("GSM", "  ", "MOD12", "Port 2"),
                 item("SIM", "  ", "SIM121", "SIM 1", "MOD44")});
        BuildGroupTree(r.trees, true, 1);
        // The port with the unknown folder goes to the top level, the first MOD11 wins over the
        // one captioned "again", and the SIM without a port is left out.
        QCOMPARE(dump(r.t1()), (QStringList{"MOD11|Port 1|MOD|", "SIM111|SIM 1|SIM|MOD11", "MOD12|Port 2|MOD|"}));
        // The dangling parent is also cleared in the list, so that the row matches where the port
        // was drawn.
        QCOMPARE(GroupList.Items.at(0).Parent, QString());
    }

    void modeOneLeavesTreeZero()
    {
        Rig r;
        BuildGroupTree(r.trees, false, 2);
        // Moves the selection off the first node, so that the check after the second build can
        // tell whether it was touched.
        r.t0().select(QStringLiteral("ERR32"));
        setList({item("GRP", "01", "GRP01", "Only")});
        BuildGroupTree(r.trees, true, 1);
        QCOMPARE(r.t0().count(), 32);
        // The nodes of tree 0 stay, but its selection goes back to the first node even though just
        // tree 1 was drawn again.
        QCOMPARE(r.t0().selectedKey(), QStringLiteral("ERR11"));
        QCOMPARE(dump(r.t1()), groupNodes("01", "Only"));
    }

    // ---- port numbers --------------------------------------------------------------------------------------

    void portNumbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("xAfter");
        QTest::addColumn<int>("yAfter");
        // (8 - 1) x 4 + 4 = 32. X and Y go in as 0 and come back as the digits read from the key.
        QTest::newRow("MOD84") << "MOD84" << 0 << 0 << 32 << 8 << 4;
        // Without a key the numbers passed in are used: (3 - 1) x 4 + 2 = 10.
        QTest::newRow("no key: X and Y as given") << "" << 3 << 2 << 10 << 3 << 2;
        QTest::newRow("SIM113") << "SIM113" << 0 << 0 << 1 << 1 << 1;
        // The SIM digit at the end is ignored: card 2, module 1 is port (2 - 1) x 4 + 1 = 5.
        QTest::newRow("SIM213") << "SIM213" << 0 << 0 << 5 << 2 << 1;
        // Digits outside the 8 by 4 range are computed like any others: (9 - 1) x 4 + 9 = 41. A
        // caller that needs a real port has to check the range itself.
        QTest::newRow("no range check") << "MOD99" << 0 << 0 << 41 << 9 << 9;
    }

    void portNumbers()
    {
        QFETCH(QString, key);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, port);
        QFETCH(int, xAfter);
        QFETCH(int, yAfter);
        // getNumPort() writes the card and module it used back into its first two arguments, so
        // they must be variables of its own 16-bit type.
        std::int16_t X = std::int16_t(x);
        std::int16_t Y = std::int16_t(y);
        QCOMPARE(int(getNumPort(X, Y, key)), port);
        QCOMPARE(int(X), xAfter);
        QCOMPARE(int(Y), yAfter);
        // getTextPort() takes nothing but the key, so the row without one has no text to compare.
        if (!key.isEmpty())
            QCOMPARE(getTextPort(key), QStringLiteral("Port ") + QString::number(port));
    }

    // ---- the click -----------------------------------------------------------------------------------------

    void clickShowsHeldData_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        // The recorded call reads as the kind of page, then card, module and SIM; a port has SIM
        // 0.
        QTest::newRow("read port") << "MOD21" << "main.ShowData(MOD|2,1,0)";
        QTest::newRow("read SIM") << "SIM213" << "main.ShowData(SIM|2,1,3)";
        QTest::newRow("CDMA port") << "CDM12" << "main.ShowData(CDM|1,2,0)";
        QTest::newRow("absent port") << "ERR84" << "main.ShowData(ERR|8,4,0)";
        // For a group's node the card is 0 and the second number is the group: SMM053 is slot 3 of
        // group 05.
        QTest::newRow("group SIM slot") << "SMM053" << "main.ShowData(SMM|0,5,3)";
        // The group, its member folder and its port settings lead to the same page, shown as MDD.
        QTest::newRow("group") << "GRP05" << "main.ShowData(MDD|0,5,0)";
        QTest::newRow("member folder") << "PRT05" << "main.ShowData(MDD|0,5,0)";
        QTest::newRow("group port settings") << "MDD05" << "main.ShowData(MDD|0,5,0)";
    }

    void clickShowsHeldData()
    {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        Rig r;
        FakeTransport *link = r.netUp();
        // A value in Make marks the port as already read, and CallerId does the same for the SIM.
        // Without them the first two clicks would send a read, as in clickReadsWhatIsNotHeld().
        GatewayData.port(2, 1).Make = QStringLiteral("0");
        GatewayData.sim(2, 1, 3).CallerId = QStringLiteral("1");
        // The node is put in directly, without building a tree, since the click depends on the
        // selected key and the data held.
        r.t0().add(key, QStringLiteral("node"), key.left(3));
        r.t0().select(key);
        r.trees.tvGroups_Click(0);
        QCOMPARE(r.log.calls, QStringList{shown});
        // The link is up, so an unwanted read would be visible here.
        QVERIFY(link->written().isEmpty());
    }

    void clickReadsWhatIsNotHeld_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::newRow("port") << "MOD21" << "Port 5";
        // The caption names the port a SIM belongs to, not the SIM: SIM213 is read as "Port 5".
        QTest::newRow("SIM") << "SIM213" << "Port 5";
        QTest::newRow("SIM of port 1") << "SIM113" << "Port 1";
    }

    void clickReadsWhatIsNotHeld()
    {
        QFETCH(QString, key);
        QFETCH(QString, caption);
        Rig r;
        FakeTransport *link = r.netUp();
        // Set to true beforehand, so that the 0 found after the click proves that the click itself
        // reset it.
        ReadOK = kTrue;
        r.t0().add(key, QStringLiteral("node"), key.left(3));
        r.t0().select(key);
        r.trees.tvGroups_Click(0);

        // The command is "R_" and the node's key, ended by CR, so the key digits are also what the
        // gateway is asked for.
        QCOMPARE(link->written(), (QStringLiteral("R_") + key + QStringLiteral("\r")).toLatin1());
        QCOMPARE(int(ReadCmds.Count), 1);
        QCOMPARE(ReadCmds.Items.at(0).Key, QStringLiteral("R_") + key);
        QCOMPARE(ReadCmds.Items.at(0).Caption, caption);
        QCOMPARE(int(ReadCmds.Items.at(0).Tries), 2);
        QCOMPARE(int(ReadOK), 0);
        QCOMPARE(r.core.prgLoading.Text(), QStringLiteral("Loading ") + caption);
        // While the read is under way the page is only disabled. ShowData is not called yet, as
        // there is nothing to show.
        QCOMPARE(r.log.calls, QStringList{QStringLiteral("main.FormEnableProgress(0)")});
    }

    void clickWithoutSelectionOrInTheGroupsTree()
    {
        Rig r;
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        r.trees.tvGroups_Click(1);
        // No node is selected in either tree at this point, so the click ends in a box and goes no
        // further.
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("You must select Port\\Sim first .")});
        QVERIFY(prompt.at(0).title.isEmpty());

        r.t0().add(QStringLiteral("ERR11"), QStringLiteral("Port 1"), QStringLiteral("ERR"));
        r.t0().select(QStringLiteral("ERR11"));
        // Now tree 0 has a selection and tree 1 is clicked: no box comes, and nothing is shown
        // either, because clicks on the groups page do not open data pages.
        r.trees.tvGroups_Click(1);
        QVERIFY(r.log.calls.isEmpty());
        QCOMPARE(prompt.count(), 1);
    }

    // Drawing the trees while the main page is shown shows (or reads) the first node.
    void buildClicksOnTheMainPage()
    {
        Rig r;
        BuildGroupTree(r.trees, false, 2);
        // The page is still "groups", so the node selected by the build is not clicked.
        QVERIFY(r.log.calls.isEmpty());
        r.pressed = QStringLiteral("main");
        BuildGroupTree(r.trees, false, 2);
        // Drawn again with the main page open, the first node is clicked as well. One call is
        // logged although both trees were drawn.
        QCOMPARE(r.log.calls, QStringList{QStringLiteral("main.ShowData(ERR|1,1,0)")});
    }

    void autoSelectPort()
    {
        Rig r;
        setType(5, QStringLiteral("GSM"));
        // Marks port 5 as read, so that selecting it shows its data instead of starting a read.
        GatewayData.port(2, 1).Make = QStringLiteral("1");
        BuildGroupTree(r.trees, false, 2);
        // The second argument counts ports from 0, so 4 is port 5, which is card 2, module 1.
        r.trees.autoSelectPort(1, 4);
        QCOMPARE(r.t1().selectedKey(), QStringLiteral("MOD21"));
        // Selecting in tree 1 moves the selection and nothing more; in tree 0 the same call also
        // shows the port.
        QVERIFY(r.log.calls.isEmpty());
        r.trees.autoSelectPort(0, 4);
        QCOMPARE(r.t0().selectedKey(), QStringLiteral("MOD21"));
        QCOMPARE(r.log.calls, QStringList{QStringLiteral("main.ShowData(MOD|2,1,0)")});
        // The index counts ports and not nodes. Port 5 brings four SIM nodes, so the tree holds 36
        // nodes, yet 31 still leads to port 32.
        r.trees.autoSelectPort(0, 31);
        QCOMPARE(r.t0().selectedKey(), QStringLiteral("ERR84"));
    }

    // ---- marking and dropping --------------------------------------------------------------------------------

    void marking()
    {
        Rig r;
        for (int p = 1; p <= 4; ++p)
            setType(p, QStringLiteral("GSM"));
        BuildGroupTree(r.trees, false, 2);
        r.t1().select(QStringLiteral("MOD11"));
        // The second argument tells whether Ctrl was held. With Ctrl a port is added to the marks,
        // without it the marks are replaced.
        r.trees.markOnClick(QStringLiteral("MOD11"), true);
        r.trees.markOnClick(QStringLiteral("MOD12"), true);
        QCOMPARE(r.t1().markedKeys(), (QStringList{"MOD11", "MOD12"}));
        r.trees.markOnClick(QStringLiteral("MOD13"), false);
        QCOMPARE(r.t1().markedKeys(), QStringList{"MOD13"});
        r.t1().select(QStringLiteral("MOD13"));
        // Ctrl on a port that is already marked takes the mark away, and the selection goes with
        // it.
        r.trees.markOnClick(QStringLiteral("MOD13"), true);
        QVERIFY(r.t1().markedKeys().isEmpty());
        QVERIFY(r.t1().selectedKey().isEmpty());
        r.trees.markOnClick(QStringLiteral("MOD14"), false);
        r.trees.markOnClick(QStringLiteral("SIM141"), true); // ctrl on a SIM: a plain click
        QVERIFY(r.t1().markedKeys().isEmpty());
    }

    void dropPortIntoGroup()
    {
        Rig r;
        for (int p = 1; p <= 12; ++p)
            setType(p, QStringLiteral("GSM"));
        // Port 13 is card 4, module 1, so its node is CDM41, used below as a port that can't be
        // dragged.
        setType(13, QStringLiteral("CDM"));
        BuildGroupTree(r.trees, false, 2);
        r.editor.cmdCreateGroup_Click();
        r.editor.cmdCreateGroup_Click();

        // Dropping on the group puts the port into its member folder, so the parent becomes PRT01
        // and not GRP01.
        QVERIFY(r.trees.dropPort(QStringLiteral("MOD11"), QStringLiteral("GRP01")));
        QCOMPARE(r.t1().parentOf(QStringLiteral("MOD11")), QStringLiteral("PRT01"));
        // The SIM nodes move along with their port.
        QCOMPARE(r.t1().parentOf(QStringLiteral("SIM111")), QStringLiteral("MOD11"));
        QCOMPARE(r.t1().textOf(QStringLiteral("PRT01")), QStringLiteral("Ports(1)"));
        // The port's row is changed where it stands; it stays the first row and its caption is
        // kept.
        QCOMPARE(GroupList.Items.at(0).Parent, QStringLiteral("PRT01"));
        QCOMPARE(GroupList.Items.at(0).Caption, QStringLiteral("Port 1"));

        // Nothing happens on targets that take no port, or within the port's own group.
        const QStringList before = dump(r.t1());
        // MOD11 is already in group 1, so GRP01 and PRT01 count as its own place. The others are a
        // SIM slot, the port settings, a port and a SIM, none of which takes members.
        for (const char *target : {"SMM011", "MDD01", "MOD12", "SIM121", "GRP01", "PRT01"})
            QVERIFY2(!r.trees.dropPort(QStringLiteral("MOD11"), QLatin1String(target)), target);
        // The target is valid this time, so the refusal comes from what is dragged: just GSM ports
        // can be members.
        for (const char *dragged : {"CDM41", "SIM121", "GRP02", "PRT01"})
            QVERIFY2(!r.trees.dropPort(QLatin1String(dragged), QStringLiteral("GRP02")), dragged);
        QCOMPARE(dump(r.t1()), before);

        // Ten more ports, 2 to 11, join the one already there, this time dropped on the folder
        // itself.
        for (int p = 2; p <= 11; ++p)
            QVERIFY(r.trees.dropPort(QStringLiteral("MOD") + PortKeyDigits(p), QStringLiteral("PRT01")));
        QCOMPARE(r.t1().textOf(QStringLiteral("PRT01")), QStringLiteral("Ports(11)"));

        // Moving to another group: both counts stay exact.
        QVERIFY(r.trees.dropPort(QStringLiteral("MOD11"), QStringLiteral("PRT02")));
        QCOMPARE(r.t1().textOf(QStringLiteral("PRT01")), QStringLiteral("Ports(10)"));
        QCOMPARE(r.t1().textOf(QStringLiteral("PRT02")), QStringLiteral("Ports(1)"));
        QVERIFY(!GroupTrees::canDrag(QStringLiteral("CDM41")));
        QVERIFY(!GroupTrees::canDrag(QStringLiteral("ERR11")));
    }

    // ---- the group editor -----------------------------------------------------------------------------------

    void createGroupTakesTheLowestFreeNumber()
    {
        Rig r;
        BuildGroupTree(r.trees, false, 2);
        // These groups go into the list without being drawn. The free number is thus looked for in
        // the list, not among the nodes: 01, 02 and 04 are taken, so 03 is next.
        GroupList.Items << item("GRP", "01", "GRP01", "A") << item("GRP", "02", "GRP02", "B")
                        << item("GRP", "04", "GRP04", "D");
        GroupList.Count = std::int16_t(GroupList.Items.size());
        r.editor.cmdCreateGroup_Click();
        QCOMPARE(listRows(GroupList).last(), QStringLiteral("GRP|03|GRP03|Group 3|"));
        // The first 32 nodes are the ports without a type. What follows is the new group alone,
        // since the three added by hand have no nodes.
        QCOMPARE(dump(r.t1()).mid(32), groupNodes("03", "Group 3"));
        QCOMPARE(r.t1().selectedKey(), QStringLiteral("GRP03"));
        // A new group goes straight into label editing, so that it can be named at once.
        QCOMPARE(r.edits, QStringList{"GRP03"});
    }

    void createGroupRefusesThe33rd()
    {
        Rig r;
        BuildGroupTree(r.trees, false, 1);
        for (int i = 0; i < 32; ++i)
            r.editor.cmdCreateGroup_Click();
        QCOMPARE(listRows(GroupList).last(), QStringLiteral("GRP|32|GRP32|Group 32|"));
        // Taken after the 32nd group, to show that the refused one leaves no partial set of nodes
        // behind.
        const int count = r.t1().count();
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        r.editor.cmdCreateGroup_Click();
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("you can create only 32 groups!!")});
        QCOMPARE(prompt.at(0).title, QStringLiteral("info"));
        QCOMPARE(prompt.at(0).icon, Prompt::Icon::Information);
        // 32 port rows, one per port without a type, and 32 groups.
        QCOMPARE(int(GroupList.Count), 32 + 32);
        QCOMPARE(r.t1().count(), count);
    }

    void renameAndLabelEdit()
    {
        Rig r;
        BuildGroupTree(r.trees, false, 1);
        r.editor.cmdCreateGroup_Click();
        // Creating the group has already asked for an edit; clearing it leaves just what the
        // rename button does.
        r.edits.clear();

        ScriptedPrompt prompt;
        prompt.answer(Prompt::Ok);
        // A port node is selected, so the button answers with a box and starts no edit.
        r.t1().select(QStringLiteral("ERR11"));
        r.editor.cmdRenameGroup_Click();
        QCOMPARE(prompt.texts(), QStringList{QStringLiteral("you can only rename groups node!!")});
        QVERIFY(r.edits.isEmpty());

        r.t1().select(QStringLiteral("GRP01"));
        r.editor.cmdRenameGroup_Click();
        QCOMPARE(r.edits, QStringList{"GRP01"});
        // A null text returns false and leaves the old name in place, in the tree as well as in
        // the list.
        QVERIFY(!r.editor.labelEdited(QStringLiteral("GRP01"), QString()));
        QCOMPARE(r.t1().textOf(QStringLiteral("GRP01")), QStringLiteral("Group 1"));
        QVERIFY(r.editor.labelEdited(QStringLiteral("GRP01"), QStringLiteral("Sales")));
        QCOMPARE(r.t1().textOf(QStringLiteral("GRP01")), QStringLiteral("Sales"));
        // New groups are appended behind the ports, so the last row is the group just renamed.
        QCOMPARE(GroupList.Items.last().Caption, QStringLiteral("Sales"));

        // A name the groups file cannot hold (it keeps one byte a character) is refused; one box
        // names those characters once the edit has closed, and the group keeps its name.
        prompt.answer(Prompt::Ok);
        // Three characters above U+00FF, each without a single-byte form; the plain letters and
        // the digit between them must not be reported.
        const QString name = QStringLiteral("Kasse \u20AC5 \u6F22\u5B57");
        QVERIFY(!r.editor.labelEdited(QStringLiteral("GRP01"), name));
        // Still the one box from before, so the new box is not opened inside labelEdited(). The
        // next line runs the event loop until it appears.
        QCOMPARE(prompt.count(), 1);
        QTRY_COMPARE(prompt.count(), 2);
        QCOMPARE(prompt.at(1).text, QStringLiteral("The groups file can't hold these characters of the name \"") + name
                                        + QStringLiteral("\": \u20AC (U+20AC), \u6F22 (U+6F22), \u5B57 (U+5B57).\r\n"
                                                         "The group keeps its name."));
        QCOMPARE(prompt.at(1).title, QStringLiteral("info"));
        QCOMPARE(r.t1().textOf(QStringLiteral("GRP01")), QStringLiteral("Sales"));
        QCOMPARE(GroupList.Items.last().Caption, QStringLiteral("Sales"));
    }

    void deleteGroupOrMarkedPorts()
    {
        Rig r;
        for (int p = 1; p <= 4; ++p)
            setType(p, QStringLiteral("GSM"));
        BuildGroupTree(r.trees, false, 2);
        r.editor.cmdCreateGroup_Click();
        r.editor.cmdCreateGroup_Click();
        // Ports 1 and 2 go to the first group and port 3 to the second, so that deleting one group
        // can be seen to spare the other.
        for (const char *k : {"MOD11", "MOD12"})
            r.trees.dropPort(QLatin1String(k), QStringLiteral("GRP01"));
        r.trees.dropPort(QStringLiteral("MOD13"), QStringLiteral("GRP02"));

        ScriptedPrompt prompt;
        // Not a port or a group.
        prompt.answer(Prompt::Ok);
        r.t1().select(QStringLiteral("SIM111"));
        r.editor.cmdDeleteGroup_Click();
        QCOMPARE(prompt.last().text, QStringLiteral("you can only delete groups or port items!"));

        // Answered No: nothing.
        prompt.answer(Prompt::No);
        // This selection also serves the second delete below, since answering No leaves it in
        // place.
        r.t1().select(QStringLiteral("GRP01"));
        r.editor.cmdDeleteGroup_Click();
        QCOMPARE(prompt.last().text, QStringLiteral("are you sure that you want to delete this Item:Group 1"));
        QCOMPARE(prompt.last().icon, Prompt::Icon::Warning);
        QCOMPARE(prompt.last().buttons, Prompt::YesNo);
        QVERIFY(r.t1().contains(QStringLiteral("GRP01")));

        // A group: its ports go back to the top level.
        prompt.answer(Prompt::Yes);
        r.editor.cmdDeleteGroup_Click();
        QVERIFY(!r.t1().contains(QStringLiteral("GRP01")));
        QVERIFY(r.t1().parentOf(QStringLiteral("MOD11")).isEmpty());
        QVERIFY(r.t1().parentOf(QStringLiteral("MOD12")).isEmpty());
        // Deleting group 1 has no effect on the member of group 2.
        QCOMPARE(r.t1().parentOf(QStringLiteral("MOD13")), QStringLiteral("PRT02"));

        // A port: every marked port leaves its group.
        r.trees.dropPort(QStringLiteral("MOD14"), QStringLiteral("GRP02"));
        r.trees.markOnClick(QStringLiteral("MOD13"), true);
        r.trees.markOnClick(QStringLiteral("MOD14"), true);
        // The selected node decides that ports are to be removed; the marks decide which. MOD13 is
        // not selected and leaves its group as well.
        r.t1().select(QStringLiteral("MOD14"));
        prompt.answer(Prompt::Yes);
        r.editor.cmdDeleteGroup_Click();
        QVERIFY(r.t1().parentOf(QStringLiteral("MOD13")).isEmpty());
        QVERIFY(r.t1().parentOf(QStringLiteral("MOD14")).isEmpty());
        QCOMPARE(r.t1().textOf(QStringLiteral("PRT02")), QStringLiteral("Ports(0)"));
        QVERIFY(prompt.allAnswered());

        // Refresh brings back the committed list (the default tree, no groups).
        r.editor.cmdRefreshTree_Click();
        // Creating and dropping changed the working list alone, so the committed one still holds
        // the default tree without groups.
        QVERIFY(!r.t1().contains(QStringLiteral("GRP02")));
        // Four GSM ports with five nodes each and 28 single nodes: 48.
        QCOMPARE(r.t1().count(), 4 * 5 + 28);
    }

    void moveMarkedPortsToGroup()
    {
        Rig r;
        for (int p = 1; p <= 4; ++p)
            setType(p, QStringLiteral("GSM"));
        BuildGroupTree(r.trees, false, 1);
        r.editor.cmdCreateGroup_Click();
        // The dialog would answer with a valid folder, so the empty mark list is the reason that
        // nothing moves.
        r.chosenFolder = QStringLiteral("PRT01");

        // Nothing marked: nothing moves.
        r.editor.cmdMoveToGroup_Click();
        QCOMPARE(r.t1().textOf(QStringLiteral("PRT01")), QStringLiteral("Ports(0)"));

        r.editor.ucLinkSelectPorts_Click(1); // every port in no group
        QCOMPARE(r.t1().markedKeys(), (QStringList{"MOD11", "MOD12", "MOD13", "MOD14"}));
        // Option 2 clears the marks.
        r.editor.ucLinkSelectPorts_Click(2);
        QVERIFY(r.t1().markedKeys().isEmpty());
        for (const char *k : {"MOD11", "MOD12", "MOD14"})
            r.trees.markOnClick(QLatin1String(k), true);
        r.t1().select(QStringLiteral("MOD14"));
        r.chosenFolder.clear();
        r.editor.cmdMoveToGroup_Click(); // Cancel in "Select Group"
        QVERIFY(r.t1().children(QStringLiteral("PRT01")).isEmpty());
        r.chosenFolder = QStringLiteral("PRT01");
        r.editor.cmdMoveToGroup_Click();
        // Moved from the tree's last node to its first: each joins the folder as its last child.
        QCOMPARE(r.t1().children(QStringLiteral("PRT01")), (QStringList{"MOD14", "MOD12", "MOD11"}));
        QCOMPARE(r.t1().textOf(QStringLiteral("PRT01")), QStringLiteral("Ports(3)"));
        // Each GSM port takes five rows, itself and four SIMs, so port 4 starts at row 3 x 5 = 15.
        // Moving a port changes its parent but not its row.
        QCOMPARE(GroupList.Items.at(15).Parent, QStringLiteral("PRT01")); // MOD14

        // "Select non group ports" leaves the grouped ports alone; "Select all ports" takes them all.
        r.editor.ucLinkSelectPorts_Click(2);
        r.editor.ucLinkSelectPorts_Click(1);
        QCOMPARE(r.t1().markedKeys(), QStringList{"MOD13"});
        // Option 0 takes the ports in the group and MOD13 alike.
        r.editor.ucLinkSelectPorts_Click(0);
        QCOMPARE(r.t1().markedKeys().size(), 4);
        // Option 3 marks the ports that are in a group. It replaces the earlier marks: MOD13,
        // marked by option 0, is gone.
        r.editor.ucLinkSelectPorts_Click(3);
        QCOMPARE(r.t1().markedKeys(), (QStringList{"MOD11", "MOD12", "MOD14"}));
        r.t1().select(QStringLiteral("GRP01"));
        r.editor.ucLinkSelectPorts_Click(0);
        // Marking through these links also drops the selection, which was on the group.
        QVERIFY(r.t1().selectedKey().isEmpty());
    }

    void resetAsksFirst()
    {
        Rig r;
        BuildGroupTree(r.trees, false, 2);
        r.editor.cmdCreateGroup_Click();
        // With the group committed too, a reset has to replace both lists; otherwise "Refresh"
        // would bring GRP01 back.
        commitGroupList();
        ScriptedPrompt prompt;
        // Answers for two clicks in turn: the first is cancelled and must change nothing, the
        // second goes ahead.
        prompt.answer(Prompt::Cancel).answer(Prompt::Ok);
        r.editor.cmdResetTree_Click();
        QVERIFY(r.t1().contains(QStringLiteral("GRP01")));
        r.editor.cmdResetTree_Click();
        QCOMPARE(prompt.last().text,
                 QStringLiteral("this action will remove all the groups that you was created!!, are you want to continue?"));
        QVERIFY(prompt.last().title.isEmpty());
        QVERIFY(!r.t1().contains(QStringLiteral("GRP01")));
        // The reset commits the default tree at once, so the saved list is back to one row per
        // port.
        QCOMPARE(int(SavedGroupList.Count), 32);
    }

    void saveWhileConnectedWritesTheGatewaysFile()
    {
        Rig r;
        FakeTransport *link = r.netUp();
        // Stands in for a connection opened through the dialog.
        struct Open : ConnectionControl {
            bool connectionOpen() const override { return true; }
        } open;
        // Saving to the gateway's own file is tied to an open connection; without one the editor
        // offers an export, as saveWhileDisconnectedOffersExport() shows.
        r.core.setConnection(&open);

        GatewayData.GatewayESN = QStringLiteral("77");
        // The serial number becomes part of the file name, here groups77.dat.
        applyGatewaySerial(u"77");
        BuildGroupTree(r.trees, false, 2);
        r.editor.cmdCreateGroup_Click();
        r.editor.cmdSaveGroups_Click();
        // One record of 37 bytes per row: 32 ports and one group make 33 records.
        QCOMPARE(r.home.read(QStringLiteral("Data/groups77.dat")).size(), 33 * 37);
        QVERIFY(r.t0().contains(QStringLiteral("GRP01"))); // the main page's tree shows the groups
        // The second field is now two blanks, where the default list had it empty. It is the
        // padded form from the file, which shows that the list was really read back.
        QCOMPARE(listRows(SavedGroupList).first(), QStringLiteral("|  |MOD11|Port 1|")); // read back, committed

        // Serial unknown: asks, and Yes reads it from the gateway.
        GatewayData.GatewayESN.clear();
        ScriptedPrompt prompt;
        prompt.answer(Prompt::Yes);
        r.editor.cmdSaveGroups_Click();
        QCOMPARE(prompt.last().text, QStringLiteral("Error gateway ESN number\r\nDo you want to get the right ESN "
                                                    "numbet from the gateway now?"));
        // Answering Yes sends just the request for the serial number.
        QCOMPARE(link->written(), QByteArray("R_ESN\r"));
        r.core.setConnection(nullptr);
    }

    void saveWhileDisconnectedOffersExport()
    {
        Rig r;
        BuildGroupTree(r.trees, false, 2);
        r.editor.cmdCreateGroup_Click();
        ScriptedPrompt prompt;
        const QString exported = r.home.filePath(QStringLiteral("mine.grp"));
        // The first Save uses up the No. The second takes the Yes and then the path for the file
        // dialog.
        prompt.answer(Prompt::No).answer(Prompt::Yes).answerPath(exported);
        r.editor.cmdSaveGroups_Click();
        QCOMPARE(prompt.last().text, QStringLiteral("You must connecting to the gateway to save the groups!\r\n"
                                                    "Do you want to export the groups to external file?"));
        // Declining the export leaves the committed list without the new group.
        QCOMPARE(int(SavedGroupList.Count), 32);
        r.editor.cmdSaveGroups_Click();
        QCOMPARE(prompt.last().kind, ScriptedPrompt::Kind::SaveFile);
        QCOMPARE(prompt.last().filter, QStringLiteral("Groups Data (*.grp)"));
        QVERIFY(!r.home.exists(QStringLiteral("Data/groups.grp")));
        QCOMPARE(r.home.read(QStringLiteral("mine.grp")).size(), 33 * 37);
        QCOMPARE(int(SavedGroupList.Count), 33); // exporting commits
    }

    void importReadsOrChangesNothing()
    {
        Rig r;
        BuildGroupTree(r.trees, false, 2);
        const QStringList working = listRows(GroupList);
        const QStringList tree1 = dump(r.t1());
        // 40 bytes are one record of 37 and three left over, and the content is nothing but
        // blanks.
        QVERIFY(r.home.write(QStringLiteral("bad.grp"), QByteArray(40, ' ')));
        QVERIFY(r.home.write(QStringLiteral("good.grp"), encodeGroupRecord(item("GRP", "09", "GRP09", "Imported"))));
        ScriptedPrompt prompt;
        // A failed import takes two answers, one for the file dialog and one for the error box.
        // The cancelled dialog takes one, so the good file's dialog is at index 5.
        prompt.answerPath(r.home.filePath(QStringLiteral("none.grp"))).answer(Prompt::Ok);
        prompt.answerPath(r.home.filePath(QStringLiteral("bad.grp"))).answer(Prompt::Ok);
        prompt.cancelDialog();
        prompt.answerPath(r.home.filePath(QStringLiteral("good.grp")));

        r.editor.cmdImportGroups_Click();
        QVERIFY(prompt.at(1).text.startsWith(QStringLiteral("Can't find the groups file:")));
        r.editor.cmdImportGroups_Click();
        QVERIFY(prompt.at(3).text.startsWith(QStringLiteral("This file is damaged or is not a groups data file:")));
        r.editor.cmdImportGroups_Click();
        // Checked after a missing file, a damaged file and a cancelled dialog: none of the three
        // may have touched the working list or the tree.
        QCOMPARE(listRows(GroupList), working);
        QCOMPARE(dump(r.t1()), tree1);

        r.editor.cmdImportGroups_Click();
        QCOMPARE(prompt.at(5).filter, QStringLiteral("Groups Data (*.grp)"));
        // The file holds one group and no ports, and the tree shows exactly that: an import
        // replaces the list and does not add to it.
        QCOMPARE(dump(r.t1()), groupNodes("09", "Imported"));
        QCOMPARE(int(SavedGroupList.Count), 32); // not committed
        QVERIFY(prompt.allAnswered());
    }

    // ---- the present-ports reply ----------------------------------------------------------------------------

    void presentPortsLoadTheGatewaysGroups()
    {
        Rig r;
        ScriptedDialog dialog;
        Connection conn(r.core, dialog);
        // Ties the reply that reports the ports to the loading of the groups, so the tests below
        // merely have to feed in that reply.
        installGroupHooks(conn, r.trees);

        // No groups file for this gateway: the default tree from the reported modules.
        applyGatewaySerial(u"4242");
        // 32 flags, of which the first two are set. Ports 1 and 2 become GSM with four SIMs each,
        // so 8 nodes come on top of the 32 ports.
        r.core.objSpool.AnalyzeCmd(QStringLiteral("A_PPR11") + QString(30, u'0'));
        QCOMPARE(r.t0().count(), 32 + 8);
        QCOMPARE(dump(r.t1()), dump(r.t0()));
        QCOMPARE(int(SavedGroupList.Count), 40);

        // Its groups file: both trees from the file.
        QVERIFY(r.home.write(QStringLiteral("Data/groups4242.dat"),
                             encodeGroupRecord(item("GRP", "01", "GRP01", "Trunk"))
                                 + encodeGroupRecord(item("GSM", "", "MOD12", "Port 2", "PRT01"))
                                 + encodeGroupRecord(item("ERR", "", "MOD11", "Port 1"))));
        // The same reply once more; this time the gateway's file exists and is used in place of
        // the default tree.
        r.core.objSpool.AnalyzeCmd(QStringLiteral("A_PPR11") + QString(30, u'0'));
        const QStringList expected = groupNodes("01", "Trunk", "Ports(1)")
                                     + QStringList{"MOD12|Port 2|MOD|PRT01", "MOD11|Port 1|MOD|"};
        // Just the ports named in the file are drawn, in the file's order, with the group member
        // ahead of MOD11. The other 30 ports have no row and so no node.
        QCOMPARE(dump(r.t0()), expected);
        QCOMPARE(dump(r.t1()), expected);
        // The file has ERR for this port, but the gateway reported it as present, and the reported
        // type replaces the stored one before the list is committed.
        QCOMPARE(listRows(SavedGroupList).last(), QStringLiteral("GSM|  |MOD11|Port 1|"));
        QCOMPARE(r.t0().selectedKey(), QStringLiteral("GRP01"));
    }
};

// A QCoreApplication is enough: the trees and the editor are tested without widgets, yet timers
// and queued calls still need an event loop.
QTEST_GUILESS_MAIN(TestGroupTrees)
#include "tst_grouptrees.moc"
