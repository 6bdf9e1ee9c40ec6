// The node list a tree widget mirrors: what add, move and select refuse (so that the list never
// holds a loop, a dangling parent or a twice-used key), the display order after a move, and the
// descriptions assistive technology reads.

#include "model/grouptree.h"

#include <QSignalSpy>
#include <QtTest>

using namespace halvane;

namespace {

QStringList displayKeys(const GroupTree &t)
{
    QStringList out;
    for (const TreeNode &n : t.displayOrder())
        out << n.key;
    return out;
}

} // namespace

class TestGroupTree : public QObject {
    Q_OBJECT

private slots:
    void addRefusesWhatWouldBreakTheTree()
    {
        GroupTree t;
        QSignalSpy added(&t, &GroupTree::nodeAdded);
        QVERIFY(t.add(QStringLiteral("GRP01"), QStringLiteral("Group 1"), QString::fromLatin1(treeicon::kGroup)));
        QVERIFY(!t.add(QString(), QStringLiteral("no key"), QString()));
        QVERIFY(!t.add(QStringLiteral("GRP01"), QStringLiteral("again"), QString()));
        QVERIFY(!t.add(QStringLiteral("MOD11"), QStringLiteral("Port 1"), QString(), QStringLiteral("PRT09")));
        QCOMPARE(t.keys(), QStringList{QStringLiteral("GRP01")});
        QCOMPARE(t.textOf(QStringLiteral("GRP01")), QStringLiteral("Group 1"));
        QCOMPARE(added.count(), 1);
    }

    // A move keeps the subtree together; a node never goes below itself or one of its children.
    void moveKeepsATree()
    {
        GroupTree t;
        QVERIFY(t.add(QStringLiteral("GRP01"), QStringLiteral("Group 1"), QString()));
        QVERIFY(t.add(QStringLiteral("PRT01"), QStringLiteral("Ports(1)"), QString(), QStringLiteral("GRP01")));
        QVERIFY(t.add(QStringLiteral("MOD11"), QStringLiteral("Port 1"), QString()));
        QVERIFY(t.add(QStringLiteral("SIM111"), QStringLiteral("SIM 1"), QString(), QStringLiteral("MOD11")));
        QSignalSpy moved(&t, &GroupTree::nodeMoved);

        QVERIFY(t.move(QStringLiteral("MOD11"), QStringLiteral("PRT01")));
        QCOMPARE(t.parentOf(QStringLiteral("MOD11")), QStringLiteral("PRT01"));
        QCOMPARE(t.children(), QStringList{QStringLiteral("GRP01")});
        QCOMPARE(displayKeys(t), (QStringList{"GRP01", "PRT01", "MOD11", "SIM111"}));

        QVERIFY(!t.move(QStringLiteral("GRP01"), QStringLiteral("GRP01")));
        QVERIFY(!t.move(QStringLiteral("GRP01"), QStringLiteral("SIM111")));
        QVERIFY(!t.move(QStringLiteral("MOD11"), QStringLiteral("nowhere")));
        QVERIFY(!t.move(QStringLiteral("nothing"), QStringLiteral("GRP01")));
        QCOMPARE(displayKeys(t), (QStringList{"GRP01", "PRT01", "MOD11", "SIM111"}));
        QCOMPARE(moved.count(), 1);
    }

    void selectionAndMarks()
    {
        GroupTree t;
        QVERIFY(t.add(QStringLiteral("MOD11"), QStringLiteral("Port 1"), QString::fromLatin1(treeicon::kGsm)));
        QVERIFY(t.add(QStringLiteral("MOD12"), QStringLiteral("Port 2"), QString::fromLatin1(treeicon::kCdma)));
        QSignalSpy selection(&t, &GroupTree::selectionChanged);

        t.select(QStringLiteral("MOD12"));
        t.select(QStringLiteral("MOD12")); // no change, no signal
        t.select(QStringLiteral("MOD99"));  // unknown: nothing selected
        QCOMPARE(t.selectedKey(), QString());
        QCOMPARE(selection.count(), 2);

        QVERIFY(t.setMarked(QStringLiteral("MOD12"), true));
        QVERIFY(t.setMarked(QStringLiteral("MOD11"), true));
        QVERIFY(!t.setMarked(QStringLiteral("MOD99"), true));
        QCOMPARE(t.markedKeys(), (QStringList{"MOD11", "MOD12"})); // in the order they were added
        QCOMPARE(treeNodeDescription(*t.node(QStringLiteral("MOD12"))), QStringLiteral("CDMA module, marked"));
        QVERIFY(t.setMarked(QStringLiteral("MOD12"), false));
        QCOMPARE(treeNodeDescription(*t.node(QStringLiteral("MOD12"))), QStringLiteral("CDMA module"));

        t.select(QStringLiteral("MOD11"));
        QSignalSpy cleared(&t, &GroupTree::cleared);
        t.clear();
        QVERIFY(t.isEmpty());
        QCOMPARE(t.selectedKey(), QString());
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(selection.count(), 4); // selected, then unselected by the clear
    }
};

QTEST_GUILESS_MAIN(TestGroupTree)
#include "tst_grouptree.moc"
