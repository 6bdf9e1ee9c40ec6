// Group writes: one command per member of the committed group list, in list order, with the port
// captions; CDMA members in port writes but not in SIM writes; unsaved members left out; keys of
// the wrong kind leave the queue alone.
#include "model/gatewaydata.h"
#include "model/groups.h"
#include "model/groupwrites.h"
#include "support/programstate.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// The key doubles as caption, so these items hold no text like the "Port 2" that the tests later
// expect beside a queued command.
void add(CmdList &list, const QString &kind, const QString &key, const QString &parent, const QString &groupNo = {})
{
    CmdQueueItem &item = list.append(key, key);
    item.Kind = kind;
    item.Parent = parent;
    item.GroupNo = groupNo;
}

// Group 2 holds ports 2 (GSM), 3 (CDMA) and 6 (GSM), in that order; port 7 sits at the top level.
// Group 4 has no member.
void committedGroups()
{
    // Builds the list locally, assigns it to the global GroupList and then commits it. The commit
    // must come last, because the group writes take their members from the committed list, as
    // unsavedMembersAreNotWritten() shows.
    CmdList list;
    add(list, QStringLiteral("GRP"), QStringLiteral("GRP02"), {}, QStringLiteral("02"));
    add(list, QStringLiteral("GRP"), QStringLiteral("GRP04"), {}, QStringLiteral("04"));
    // The two digits are card and module, four modules to a card: "12" is port 2, "13" port 3 and
    // "22" port 4 + 2 = 6. This order is also the order in which the commands are expected.
    for (const char *port : {"12", "13", "22"}) {
        const QString key = QStringLiteral("MOD") + QLatin1String(port);
        // Port 13 gets the kind GSM here like the others, so the list itself does not tell that it
        // is a CDMA port.
        add(list, QStringLiteral("GSM"), key, QStringLiteral("PRT02"));
        for (int s = 1; s <= 4; ++s)
            add(list, QStringLiteral("SIM"), QStringLiteral("SIM") + QLatin1String(port) + QString::number(s), key);
    }
    add(list, QStringLiteral("GSM"), QStringLiteral("MOD23"), {});
    GroupList = list;
    commitGroupList();
    for (int c = 1; c <= kCards; ++c)
        for (int m = 1; m <= kModulesPerCard; ++m)
            GatewayData.port(c, m).Type = QStringLiteral("GSM");
    // Has to follow the loop, which would set the type back to GSM. This type is the only thing
    // that sets port 3 apart, and it is what keeps C_SIM13x out of the SIM writes.
    GatewayData.port(1, 3).Type = QStringLiteral("CDM");
}

PortPageValues portPage()
{
    PortPageValues v;
    v.noRegTimer = QStringLiteral("0");
    v.minDigits = QStringLiteral("3");
    v.maxDigits = QStringLiteral("20");
    v.digitPause = QStringLiteral("4");
    v.relaxTime = QStringLiteral("2");
    v.simSwap = QStringLiteral("5");
    return v;
}

SimPageValues simPage()
{
    SimPageValues v;
    // With every include flag off except Pin, the expected SIM command carries the PIN 0000 and
    // leaves nearly all other fields empty.
    v.include.fill(false);
    v.include[siminclude::Pin] = true;
    v.pin = QStringLiteral("0000");
    return v;
}

QStringList keys(const CmdList &q)
{
    // Joins key and caption as "key|caption", so that comparing one string list checks commands,
    // captions, order and number together.
    QStringList out;
    for (int i = 0; i < q.Count; ++i)
        out << q.Items.at(i).Key + u'|' + q.Items.at(i).Caption;
    return out;
}

} // namespace

class TestGroupWrites : public QObject {
    Q_OBJECT
private slots:
    void portsOfAGroup_data();
    void portsOfAGroup();
    void simSlotOfAGroup_data();
    void simSlotOfAGroup();
    void unsavedMembersAreNotWritten();
    void emptyGroupAndWrongKeys();
};

void TestGroupWrites::portsOfAGroup_data()
{
    // Three kinds of key that all name group 02; each must give the same three commands.
    QTest::addColumn<QString>("key");
    QTest::newRow("group node") << "GRP02";
    QTest::newRow("port settings") << "MDD02";
    QTest::newRow("member folder") << "PRT02";
}

void TestGroupWrites::portsOfAGroup()
{
    QFETCH(QString, key);
    ProgramState state;
    committedGroups();
    CmdList q;
    // Mode, Expect and the "old" entry are set beforehand to tell what the call replaces: the
    // entry must be gone afterwards, while Mode and Expect must survive.
    q.Mode = 7;
    q.Expect = QStringLiteral("x");
    q.append(QStringLiteral("old"), QStringLiteral("old"));
    QueueGroupPortWrites(key, QStringLiteral("1234567tag"), portPage(), q);

    // The key is an in-out argument: whichever of the three keys went in, the group's member
    // folder comes back.
    QCOMPARE(key, QStringLiteral("PRT02"));
    const QString fields = QStringLiteral(",,,,0,,,3,20,4,0,100,0,0,5,,");
    QCOMPARE(keys(q), (QStringList{"C_MOD12" + fields + "|Port 2", "C_MOD13" + fields + "|Port 3",
                                   "C_MOD22" + fields + "|Port 6"}));
    // The first seven characters of the tag argument are dropped: "1234567tag" leaves "tag".
    QCOMPARE(q.Tag, QStringLiteral("tag"));
    QCOMPARE(q.Mode, std::int16_t(7));
    QCOMPARE(q.Expect, QStringLiteral("x"));
}

void TestGroupWrites::simSlotOfAGroup_data()
{
    QTest::addColumn<int>("slot");
    QTest::newRow("slot 1") << 1;
    QTest::newRow("slot 3") << 3;
    QTest::newRow("slot 4") << 4;
}

void TestGroupWrites::simSlotOfAGroup()
{
    QFETCH(int, slot);
    ProgramState state;
    committedGroups();
    CmdList q;
    // SMM, the two-digit group number, then the SIM slot: slot 3 gives "SMM023".
    QString key = QStringLiteral("SMM02") + QString::number(slot);
    SimPageValues page = simPage();
    page.lines[0] = {}; // time table not written: the boxes stay empty
    QueueGroupSimWrites(key, page, q);
    QCOMPARE(key, QStringLiteral("PRT02"));
    const QString fields = QStringLiteral(",,0000,,,,,0,,,,,,,,,,,,");
    const QString s = QString::number(slot);
    // One command per GSM member for the chosen slot. Slot 3 gives C_SIM123 and C_SIM223, with no
    // C_SIM133 because port 3 is CDMA.
    QCOMPARE(keys(q), (QStringList{"C_SIM12" + s + fields + "|Port 2", "C_SIM22" + s + fields + "|Port 6"}));
    // Nothing stored for the members.
    QCOMPARE(GatewayData.sim(1, 2, 3).CallerId, QString());
    // SIM (1, 2, 3) is among the written ones in the "slot 3" row, so that row is where a value
    // stored by the queueing would show.
    QCOMPARE(GatewayData.sim(1, 2, 3).CallMinutes, QString());
}

void TestGroupWrites::unsavedMembersAreNotWritten()
{
    ProgramState state;
    committedGroups();
    // Comes after the commit, so MOD23 joins group 2 in the working list only; the count stays at
    // the three committed members.
    MoveGroupItem(QStringLiteral("MOD23"), QStringLiteral("PRT02"), QStringLiteral("Port 7"));
    CmdList q;
    QString key = QStringLiteral("GRP02");
    QueueGroupPortWrites(key, QString(), portPage(), q);
    QCOMPARE(q.Count, std::int16_t(3));
    QVERIFY(!keys(q).join(u' ').contains(QStringLiteral("MOD23")));
}

void TestGroupWrites::emptyGroupAndWrongKeys()
{
    ProgramState state;
    committedGroups();
    CmdList q;
    q.append(QStringLiteral("C_X"), QStringLiteral("kept"));

    // A port key names no group, so both calls must leave the key and the waiting entry untouched.
    QString key = QStringLiteral("MOD12");
    QueueGroupPortWrites(key, QString(), portPage(), q);
    QueueGroupSimWrites(key, simPage(), q);
    QCOMPARE(key, QStringLiteral("MOD12"));
    QCOMPARE(keys(q), QStringList{QStringLiteral("C_X|kept")});

    // Group 04, slot 1: a key of the right kind for a group without members. Unlike a wrong key,
    // it empties the queue.
    key = QStringLiteral("SMM041");
    QueueGroupSimWrites(key, simPage(), q);
    QCOMPARE(q.Count, std::int16_t(0));
    // Filled again so that the zero count below proves that the port write cleared the queue, and
    // not just that it was empty already.
    q.append(QStringLiteral("C_X"), QStringLiteral("kept"));
    key = QStringLiteral("GRP04");
    QueueGroupPortWrites(key, QString(), portPage(), q);
    QCOMPARE(q.Count, std::int16_t(0));

    // A member the builder refuses is left out rather than queued empty.
    PortPageValues bad = portPage();
    // The only value that differs from the page that gives three commands in portsOfAGroup(), so
    // the empty queue comes from this timer alone.
    bad.noRegTimer = QStringLiteral("30");
    key = QStringLiteral("GRP02");
    QueueGroupPortWrites(key, QString(), bad, q);
    QCOMPARE(q.Count, std::int16_t(0));
}

QTEST_GUILESS_MAIN(TestGroupWrites)
#include "tst_groupwrites.moc"
