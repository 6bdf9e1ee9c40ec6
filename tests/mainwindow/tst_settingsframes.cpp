// The SIM and port frames of page 0 without widgets: their start-up state, ShowData's fills from
// GatewayData (the BCCH rule, the time table with the one weekday mapping, the top-up lists, gains,
// switching, captions of groups and absent ports), the click rules, a received SIM written back
// unchanged, and Refresh and Write over a fake link.
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/fieldsplit.h"
#include "link/queues.h"
#include "mainwindow/grouptrees.h"
#include "mainwindow/portpage.h"
#include "mainwindow/simpage.h"
#include "mainwindow/ui/portframe.h"
#include "model/gatewaydata.h"
#include "model/groups.h"
#include "support/fakelinkconsole.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"
#include "support/windowwalk.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// Each test builds its own Rig. The base supplies core, the fake client, the timers and the sent
// lines. Members are built in declaration order, so trees must stand before frames, which takes it
// by reference. GatewayData, GroupList, WriteCmds and WriteErrors are not members: tests reach
// them by their global names, and a test that needs a certain record stores it there first.
struct Rig : FakeLinkConsole {
    ScriptedPrompt prompt;
    GroupTrees trees{core};
    SettingsFrames frames{core, trees};

    // As the window's start-up leaves the frames.
    Rig()
    {
        frames.sim().selectFirstEntries();
        frames.port().selectFirstEntries();
        frames.sim().selectBcchOption(BcchOption::Auto);
        frames.sim().fillBcchRssi(startupRssi());
    }

    // Entry i reads i - 111, so index 0 is "-111 db", index 7 is "-104 db" and index 31, the last,
    // is "-80 db". A stored RSSI is an index into these 32 entries, which is why bcchRule can use
    // 40 as a value outside the list.
    static QStringList startupRssi()
    {
        QStringList l;
        for (int i = 0; i <= 31; ++i)
            l << QString::number(i - 111) + QStringLiteral(" db");
        return l;
    }

    // sim() and port() give the pages for clicks and typed values; s() and p() give the read-only
    // state that the checks compare.
    SimPage &sim() { return frames.sim(); }
    PortPage &port() { return frames.port(); }
    const SimFrameState &s() { return frames.sim().state(); }
    const PortFrameState &p() { return frames.port().state(); }

    // ShowData takes the key by reference and may rewrite it, so it gets a local copy here and the
    // new key is lost. Tests that check the key call frames.ShowData themselves. The numbers are
    // card, module and SIM, or for groups the two digits of the group number and then the slot.
    void show(const QString &kind, std::vector<std::int16_t> andx)
    {
        QString k = kind;
        frames.ShowData(k, andx);
    }

    // The default tree with every port GSM, port 3 CDMA; node key selected in the ports tree.
    void drawTree(const QString &selected = QString())
    {
        for (int c = 1; c <= kCards; ++c)
            for (int m = 1; m <= kModulesPerCard; ++m)
                GatewayData.port(c, m).Type = QStringLiteral("GSM");
        // Set after the loop, which has just made this port GSM as well, and before the tree is
        // built from the types.
        GatewayData.port(1, 3).Type = QStringLiteral("CDM");
        BuildGroupTree(trees, false, 0);
        if (!selected.isEmpty())
            trees.tree(0).select(selected);
    }

    // Group nn of the member ports, added to the group list and committed; the ports tree drawn
    // again with node `selected` chosen.
    void addGroup(const QString &nn, const QString &caption, const QStringList &members, const QString &selected)
    {
        // Hangs the members under the group by their Parent, "PRT" and the group number. An empty
        // member list matches nothing and gives a group without ports, as writeRefusals needs.
        for (int i = 0; i < GroupList.Count; ++i) {
            if (members.contains(GroupList.Items[i].Key))
                GroupList.Items[i].Parent = QStringLiteral("PRT") + nn;
        }
        // append hands back the new item by reference, and its kind and number are filled in
        // before the list is committed.
        CmdQueueItem &g = GroupList.append(QStringLiteral("GRP") + nn, caption);
        g.Kind = QStringLiteral("GRP");
        g.GroupNo = nn;
        commitGroupList();
        // The order matters: the list is committed, then the tree is drawn from it, and only then
        // can a node of the new group, such as "SMM012", be selected.
        BuildGroupTree(trees, true, 0);
        trees.tree(0).select(selected);
    }

    // Gives the gateway's reply and then moves the timers on by one. Tests look at the next queued
    // line or the stored record only after both steps.
    void answer(const QString &line)
    {
        reply(line);
        timers.advance(1);
    }
};

// A SIM record as an "A_SIM" reply leaves it.
void storeSim(int c, int m, int s, const QString &fields)
{
    // split keeps empty parts and value() gives an empty string past the end, so a short or mostly
    // empty list still sets all eleven fields. The times and day masks of the record are not
    // touched.
    const QStringList f = fields.split(u',');
    SimInfoRec &r = GatewayData.sim(c, m, s);
    r.PhoneNumber = f.value(0);
    r.PIN = f.value(1);
    r.MonthlyContract = f.value(2);
    r.CallerId = f.value(3);
    r.BillingTime = f.value(4);
    r.BillingCost = f.value(5);
    r.CellLock = f.value(6);
    r.BcchRssi = f.value(7);
    r.BcchTimer = f.value(8);
    r.OperatorId = f.value(9);
    r.Bundle = f.value(10);
}

// One character for each day in storage order, Saturday first and Sunday last, for interval k
// counted from 0. "1111110" therefore means every day but Sunday.
QString days(const SimFrameState &s, int k)
{
    QString out;
    for (int d = 0; d < weekday::kDays; ++d)
        out += s.day[std::size_t(k)][std::size_t(d)] ? u'1' : u'0';
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test:
// it fills the table for the slot of the same name, which then runs once per row, with a new Rig
// each time.
class TestSettingsFrames : public QObject {
    Q_OBJECT
private slots:
    void startUpState();
    void emptySimRecord();
    void bcchRule_data();
    void bcchRule();
    void topUpLists_data();
    void topUpLists();
    void timeTableFill();
    void intervalAndNoTimetableClicks();
    void secondMakeModule();
    void groupCaptions();
    void portFill_data();
    void portFill();
    void cdmaAndAbsentPorts();
    void digitsThatNameNothing_data();
    void digitsThatNameNothing();
    void receivedSimWrittenBackUnchanged();
    void refreshReadsTheNode();
    void writeSim();
    void writeSimOutsideItsLabels_data();
    void writeSimOutsideItsLabels();
    void writeGroupSlot();
    void writePortAndGroup();
    void writeRefusals();
    void noWriteBesideARun();
    void gainScalesStandUnderTheirTicks();
};

void TestSettingsFrames::startUpState()
{
    Rig r;
    QCOMPARE(r.s().bcch, BcchOption::Auto);
    QCOMPARE(r.s().cellLock, QStringLiteral("0"));
    QCOMPARE(r.s().bcchTimer, QStringLiteral("0"));
    // Under Auto none of the three BCCH inputs can be edited; Lock opens the cell lock, and Random
    // opens the timer and the RSSI list.
    QVERIFY(!r.s().cellLockEnabled && !r.s().timerEnabled && !r.s().rssiEnabled);
    QCOMPARE(r.s().rssiIndex, 0);
    QCOMPARE(r.sim().rssiEntries().first(), QStringLiteral("-111 db"));
    QCOMPARE(r.s().topUp, (std::array<QString, 3>{"Disabled", "By Addition", "Disabled"}));
    QCOMPARE(r.s().intervalOn, (std::array<bool, 4>{}));
    // Before the first fill the times are blank. A fill from an empty record writes "00:00"
    // instead, as emptySimRecord checks.
    QVERIFY(r.s().from[0].isEmpty());
    for (bool on : r.s().include)
        QVERIFY(on);
    for (bool on : r.p().include)
        QVERIFY(on);
    QCOMPARE(r.p().relaxIndex, 0);
    QCOMPARE(r.p().simSwitchingIndex, 0);
    QVERIFY(!r.p().simSwapEnabled);
    QCOMPARE(SimPage::dayCaption(weekday::Saturday), QStringLiteral("Sa"));
    // The screen order differs from the storage order: the first day on screen is Monday, while
    // index 0 of the day arrays is Saturday. Captions are looked up by weekday, not by screen
    // place.
    QCOMPARE(SimPage::dayCaption(SimPage::screenOrder()[0]), QStringLiteral("Mo"));
}

// A reply with empty fields: zeros shown, "Auto BCCH Lock" by value, then "BCCH Random" by focus
// (the empty timer is not "00000"), no interval in use.
void TestSettingsFrames::emptySimRecord()
{
    Rig r;
    // Left over from a SIM shown earlier; the fill must overwrite it with the record's empty
    // number.
    r.sim().values().phone = QStringLiteral("old");
    r.show(QStringLiteral("SIM"), {2, 1, 3});
    QVERIFY(r.frames.simFrameShown());
    // The port number counts through the cards, four modules each: card 2, module 1 is (2 - 1) * 4
    // + 1 = 5.
    QCOMPARE(r.s().caption, QStringLiteral("Port 5, SIM 3 Setting"));
    QVERIFY(r.s().phone.isEmpty() && r.s().pin.isEmpty());
    QCOMPARE(r.s().monthlyContract, QStringLiteral("0"));
    QCOMPARE(r.s().billingTime, QStringLiteral("0"));
    QCOMPARE(r.s().billingCost, QStringLiteral("0"));
    QCOMPARE(r.s().callerIdIndex, 0);
    QCOMPARE(r.s().cellLock, QStringLiteral("0"));
    QCOMPARE(r.s().bcch, BcchOption::Random);
    QVERIFY(r.s().timerEnabled && r.s().rssiEnabled && !r.s().cellLockEnabled);
    QCOMPARE(r.s().intervalOn, (std::array<bool, 4>{}));
    QCOMPARE(r.s().from[0], QStringLiteral("00:00"));
    QCOMPARE(r.s().to[0], QStringLiteral("00:00"));
    QVERIFY(r.s().refreshVisible);
}

// Stored phone, PIN, recharge, caller ID, billing, cost, cell lock, RSSI, timer, operator, bundle.
void TestSettingsFrames::bcchRule_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("cellLock");
    QTest::addColumn<QString>("timer");
    QTest::addColumn<int>("rssi");
    // Cell lock 0 with an operator set selects Random, and the timer and RSSI entry 7 come through
    // as stored.
    QTest::newRow("random by operator") << ",,,,,,0,7,300,42501," << int(BcchOption::Random) << "0" << "300" << 7;
    // The timer still reads "00000" and not "0", which shows that Lock was chosen by value here
    // and that the emptying rule of the next row did not run.
    QTest::newRow("lock alone, timer 00000") << ",,,,,,512,0,00000,0," << int(BcchOption::Lock) << "512" << "00000" << 0;
    // Random by value, then Lock by focus: its rule empties timer and RSSI after the fill.
    QTest::newRow("lock wins over operator") << ",,,,,,512,9,300,5," << int(BcchOption::Lock) << "512" << "0" << 0;
    QTest::newRow("auto") << ",,,,,,0,0,00000,0," << int(BcchOption::Auto) << "0" << "00000" << 0;
    // The list has entries 0 to 31, so 40 selects nothing and the index stays where start-up left
    // it, at 0.
    QTest::newRow("RSSI outside the list stays") << ",,,,,,0,40,300,1," << int(BcchOption::Random) << "0" << "300" << 0;
}

void TestSettingsFrames::bcchRule()
{
    QFETCH(QString, fields);
    QFETCH(int, option);
    QFETCH(QString, cellLock);
    QFETCH(QString, timer);
    QFETCH(int, rssi);
    Rig r;
    storeSim(1, 1, 1, fields);
    r.show(QStringLiteral("SIM"), {1, 1, 1});
    QCOMPARE(int(r.s().bcch), option);
    QCOMPARE(r.s().cellLock, cellLock);
    QCOMPARE(r.s().bcchTimer, timer);
    QCOMPARE(r.s().rssiIndex, rssi);
    // The enabled inputs must follow the option finally chosen, also in the row where Random is
    // picked first and Lock replaces it.
    QCOMPARE(r.s().cellLockEnabled, option == int(BcchOption::Lock));
    QCOMPARE(r.s().timerEnabled, option == int(BcchOption::Random));
}

void TestSettingsFrames::topUpLists_data()
{
    QTest::addColumn<QString>("bundle");
    QTest::addColumn<QStringList>("shown");
    // The bundle is one number made of flags and a day: 224 is 128 + 64 + 32, where 128 enables
    // the disconnection, 64 means by refill and 32 means every day.
    QTest::newRow("224") << "224" << QStringList{"Every Day", "By Refill", "Enabled"};
    // Without the flags the number itself is the day shown.
    QTest::newRow("5") << "5" << QStringList{"5", "By Addition", "Disabled"};
    // 37 is 32 + 5: the every-day flag is set and the day 5 beside it is ignored.
    QTest::newRow("37: every day wins") << "37" << QStringList{"Every Day", "By Addition", "Disabled"};
    // 207 is 128 + 64 + 15, so the day 15 is shown with both other flags set.
    QTest::newRow("207") << "207" << QStringList{"15", "By Refill", "Enabled"};
    QTest::newRow("64: refill alone") << "64" << QStringList{"Disabled", "By Refill", "Disabled"};
    QTest::newRow("128: disconnection alone") << "128" << QStringList{"Disabled", "By Addition", "Enabled"};
    QTest::newRow("empty: nothing set") << "" << QStringList{"Disabled", "By Addition", "Disabled"};
    // Text that does not parse must give the same lists as an empty bundle, with the 7 in it
    // ignored.
    QTest::newRow("not a number: nothing set") << "x7" << QStringList{"Disabled", "By Addition", "Disabled"};
}

void TestSettingsFrames::topUpLists()
{
    QFETCH(QString, bundle);
    QFETCH(QStringList, shown);
    Rig r;
    // All three lists start from values that differ from "nothing set", so a fill that skipped a
    // list would be caught in the rows expecting the defaults.
    r.sim().values().topUp = {"9", "By Refill", "Enabled"}; // the SIM shown before
    GatewayData.sim(1, 1, 2).Bundle = bundle;
    r.show(QStringLiteral("SIM"), {1, 1, 2});
    // The state holds a std::array, so it is copied into a QStringList to compare with the
    // column's type.
    QCOMPARE(QStringList(r.s().topUp.begin(), r.s().topUp.end()), shown);
}

// Interval 1 in use on Saturday and Sunday (mask 65); interval 2 has times but no day; interval 3
// has a day but no times.
void TestSettingsFrames::timeTableFill()
{
    Rig r;
    r.drawTree(QStringLiteral("SIM211"));
    SimInfoRec &rec = GatewayData.sim(2, 1, 1);
    rec.CallerId = QStringLiteral("2");
    // The record has a fifth place, left empty here, while the frame has four intervals.
    rec.TimeFrom = {"08:30", "08:00", "00:00", "00:00", ""};
    rec.TimeTo = {"15:45", "17:00", "00:00", "00:00", ""};
    // 65 is 64 + 1, two single-day bits, which come out at the first and last places of the day
    // string.
    rec.setDayMask(0, 65);
    // Mask 2 is bit 1 and comes out at index 5. The mask's bits therefore run against the storage
    // order, with Sunday as the lowest bit and Saturday as the highest.
    rec.setDayMask(2, 2);
    r.sim().chkDayOfWkEnable_Click(weekday::Monday, true); // cleared by the fill
    r.show(QStringLiteral("SIM"), {2, 1, 1});

    QCOMPARE(r.s().callerIdIndex, 2);
    // An interval counts as in use only with both times and at least one day. The second fails for
    // want of a day and the third for want of times.
    QCOMPARE(r.s().intervalOn, (std::array<bool, 4>{true, false, false, false}));
    QCOMPARE(r.s().from[0], QStringLiteral("08:30"));
    QCOMPARE(r.s().to[0], QStringLiteral("15:45"));
    QVERIFY(r.s().timesEnabled[0]);
    QCOMPARE(days(r.s(), 0), QStringLiteral("1000001")); // Sa ... Su
    // The stored 08:00 to 17:00 is not shown, because without a day the interval is unused and its
    // texts are reset.
    QCOMPARE(r.s().from[1], QStringLiteral("00:00"));
    QCOMPARE(r.s().to[1], QStringLiteral("00:00"));
    QVERIFY(!r.s().timesEnabled[1]);
    // Unused intervals keep showing their stored days, disabled.
    QCOMPARE(days(r.s(), 2), QStringLiteral("0000010"));
    QVERIFY(!r.s().dayEnabled[2][weekday::Monday]);
    // Monday can be edited in the first interval because that interval is in use and the fill has
    // cleared Monday's "no timetable" mark.
    QVERIFY(r.s().dayEnabled[0][weekday::Monday]);
    // Such marks belong to the page and not to the record, so the one set before the fill must not
    // carry over to this SIM.
    QCOMPARE(r.s().noTimetable, (std::array<bool, 7>{}));
}

void TestSettingsFrames::intervalAndNoTimetableClicks()
{
    Rig r;
    r.drawTree(QStringLiteral("SIM111"));
    GatewayData.sim(1, 1, 1).TimeFrom[1] = QStringLiteral("00:00");
    GatewayData.sim(1, 1, 1).TimeTo[1] = QStringLiteral("00:00");
    // Marked before any interval is ticked, so that the next click has to leave Sunday out of the
    // days it sets.
    r.sim().chkDayOfWkEnable_Click(weekday::Sunday, true);
    r.sim().chkTimeIntEnable_Click(1, true);
    QCOMPARE(r.s().from[1], QStringLiteral("00:00"));
    // The selected SIM stores 00:00 to 00:00 for this interval, which counts as no times, so
    // ticking it offers the whole day up to 23:59.
    QCOMPARE(r.s().to[1], QStringLiteral("23:59"));
    QCOMPARE(days(r.s(), 1), QStringLiteral("1111110"));
    QVERIFY(!r.s().dayEnabled[1][weekday::Sunday]);

    // Stored times of the selected SIM come back; a group slot starts with the whole day.
    GatewayData.sim(1, 1, 1).TimeFrom[2] = QStringLiteral("07:15");
    GatewayData.sim(1, 1, 1).TimeTo[2] = QStringLiteral("09:00");
    r.sim().chkTimeIntEnable_Click(2, true);
    QCOMPARE(r.s().from[2], QStringLiteral("07:15"));
    // With a port node selected there is no SIM whose times could be brought back, so a typed text
    // must survive the tick.
    r.trees.tree(0).select(QStringLiteral("MOD12"));
    r.sim().values().from[3] = QStringLiteral("01:02");
    r.sim().chkTimeIntEnable_Click(3, true);
    QCOMPARE(r.s().from[3], QStringLiteral("01:02")); // another node: the texts stay

    // "Don't use timetables" cleared again: the day is usable in the ticked intervals, unticked.
    r.sim().chkDayOfWkEnable_Click(weekday::Sunday, false);
    QVERIFY(r.s().dayEnabled[1][weekday::Sunday]);
    QVERIFY(!r.s().day[1][weekday::Sunday]);
    // The first interval was never ticked, so clearing the mark must not open the day there.
    QVERIFY(!r.s().dayEnabled[0][weekday::Sunday]);

    // Unticking resets the interval: the end time returns from 23:59 to 00:00, the days are
    // cleared and the times are locked.
    r.sim().chkTimeIntEnable_Click(1, false);
    QCOMPARE(r.s().to[1], QStringLiteral("00:00"));
    QCOMPARE(days(r.s(), 1), QStringLiteral("0000000"));
    QVERIFY(!r.s().timesEnabled[1]);

    // The top-up lists follow their include box.
    r.sim().chkIncGrpSim_Click(siminclude::TopUp, false);
    QVERIFY(!r.s().topUpEnabled);
    // A click on another include box must leave the lists as the top-up box last set them, here
    // disabled.
    r.sim().chkIncGrpSim_Click(siminclude::Phone, false);
    QVERIFY(!r.s().topUpEnabled);
    r.sim().chkIncGrpSim_Click(siminclude::TopUp, true);
    QVERIFY(r.s().topUpEnabled);
}

// A second-make port: its sliders, its module name, the no-registration box ticked, and the SIM
// frame offering the operator id only, so a SIM fill leaves the BCCH options alone.
void TestSettingsFrames::secondMakeModule()
{
    Rig r;
    PortInfoRec &port = GatewayData.port(1, 2);
    port.Type = QStringLiteral("GSM");
    port.Make = QStringLiteral("1");
    // Stored gains of 1 for TX and 3 for RX are expected at slider positions 3 and 1. A first-make
    // port shows its gains unchanged, as portFill checks with 5 and 2.
    port.TxGain = QStringLiteral("1");
    port.RxGain = QStringLiteral("3");
    // Cleared first, so that the tick found after the fill can only come from the fill.
    r.port().values().include[portinclude::NoRegTimer] = false;
    r.show(QStringLiteral("MOD"), {1, 2});
    QVERIFY(!r.frames.simFrameShown());
    QCOMPARE(r.p().txSe, 3);
    QCOMPARE(r.p().rxSe, 1);
    QCOMPARE(r.p().moduleType, QStringLiteral("Siemens"));
    QVERIFY(r.p().include[portinclude::NoRegTimer]);
    QVERIFY(!r.p().firstMakeGainsVisible && r.p().secondMakeGainsVisible);
    QVERIFY(!r.s().bcchControlsVisible);

    // On a first-make port, cell lock 512 with operator 77 would select Lock, as the rows of
    // bcchRule show. Here only the operator may arrive, and the option and the cell lock keep
    // their start-up values.
    storeSim(1, 2, 1, QStringLiteral(",,,0,,,512,0,00000,77,"));
    r.show(QStringLiteral("SIM"), {1, 2, 1});
    QCOMPARE(r.s().operatorId, QStringLiteral("77"));
    QCOMPARE(r.s().bcch, BcchOption::Auto);
    QCOMPARE(r.s().cellLock, QStringLiteral("0"));

    // A first-make port brings the BCCH controls back.
    GatewayData.port(1, 1).Make = QStringLiteral("0");
    r.show(QStringLiteral("MOD"), {1, 1});
    QVERIFY(r.s().bcchControlsVisible);
    QCOMPARE(r.p().moduleType, QStringLiteral("WaveCom"));
}

void TestSettingsFrames::groupCaptions()
{
    Rig r;
    CmdList list;
    // The keys stand for ports 1, 5, 6 and 2 in this order. Items 0 and 3 go to group 3 and items
    // 1 and 2 to group 12, so the members of group 3 are not neighbours in the list.
    for (const char *k : {"MOD11", "MOD21", "MOD22", "MOD12"}) {
        CmdQueueItem &i = list.append(QLatin1String(k), QString());
        i.Kind = QStringLiteral("GSM");
    }
    list.Items[0].Parent = QStringLiteral("PRT03");
    list.Items[3].Parent = QStringLiteral("PRT03");
    list.Items[1].Parent = QStringLiteral("PRT12");
    list.Items[2].Parent = QStringLiteral("PRT12");
    GroupList = list;
    commitGroupList();

    // ShowData is called directly here because the rewritten key is part of the check: "SMM"
    // becomes the members' Parent key, "PRT03".
    QString key = QStringLiteral("SMM");
    r.frames.ShowData(key, {0, 3, 1});
    QCOMPARE(key, QStringLiteral("PRT03"));
    QVERIFY(r.frames.simFrameShown());
    QCOMPARE(r.s().caption, QStringLiteral("Groups 3 Sim 1 - Ports : 1, 2,  Setting"));
    QVERIFY(!r.s().refreshVisible);
    // Group 7 has no members: the caption is still built, with nothing after "Ports :".
    r.show(QStringLiteral("SMM"), {0, 7, 4});
    QCOMPARE(r.s().caption, QStringLiteral("Groups 7 Sim 4 - Ports :  Setting"));

    // A value from an earlier page, which the switch to a group must clear.
    r.port().values().minDigits = QStringLiteral("5");
    key = QStringLiteral("MDD");
    // The two digits are read together: 1 and 2 name group 12 here, not card 1, module 2.
    r.frames.ShowData(key, {1, 2});
    QCOMPARE(key, QStringLiteral("PRT12"));
    QVERIFY(!r.frames.simFrameShown());
    QCOMPARE(r.p().caption, QStringLiteral("Groups 12 Ports: 5, 6,  Setting"));
    // A group has no gains or stored state of its own to show, so the gain include box and the
    // refresh button are hidden.
    QVERIFY(!r.p().gainsIncludeVisible && !r.p().refreshVisible);
    QVERIFY(r.p().minDigits.isEmpty()); // the reset fields
    QVERIFY(r.p().moduleType.isEmpty());
}

// Stored no-registration timer, digits, pause, send complete, relax time, switching, swap.
void TestSettingsFrames::portFill_data()
{
    QTest::addColumn<QString>("relax");
    QTest::addColumn<QString>("switching");
    QTest::addColumn<int>("relaxIndex");
    QTest::addColumn<int>("switchIndex");
    QTest::addColumn<int>("reject");
    QTest::addColumn<bool>("swapEnabled");
    // The relax list runs in steps of 0.5 starting at 0.5, so the index is relax / 0.5 - 1: 1.5
    // gives 2, 5 gives 9 and 0.5 gives 0.
    QTest::newRow("purse 2, reject") << "1.5" << "104" << 2 << 3 << 1 << false;
    QTest::newRow("SIM swapping") << "5" << "32" << 9 << 1 << 0 << true;
    // 0.4 is not an entry, so the relax index stays at 4. The switching list also keeps its 4, but
    // the reject setting is still taken from the value and goes from 1 to 0.
    QTest::newRow("mode 2 keeps the list") << "0.4" << "16" << 4 << 4 << 0 << false;
    // An empty switching value says nothing about either list, so both keep the earlier 4 and 1,
    // while the relax time beside it is still filled.
    QTest::newRow("empty switching keeps both") << "0.5" << "" << 0 << 4 << 1 << false;
}

void TestSettingsFrames::portFill()
{
    QFETCH(QString, relax);
    QFETCH(QString, switching);
    QFETCH(int, relaxIndex);
    QFETCH(int, switchIndex);
    QFETCH(int, reject);
    QFETCH(bool, swapEnabled);
    Rig r;
    // What the page showed before: "Purse with option 3", "Reject", relax "2.5".
    r.port().cmbSimSwitching_Click(4);
    // Non-zero starting values for the indexes let the rows tell "kept" apart from "set to the
    // first entry".
    r.port().values().callRejectIndex = 1;
    r.port().values().relaxIndex = 4;
    PortInfoRec &m = GatewayData.port(2, 1);
    // Aggregate initialisation follows the member order of PortInfoRec, so a field added or moved
    // there shifts these values. The two empty braces leave the CDMA number and the field after it
    // blank.
    m = {QStringLiteral("120"), QStringLiteral("0"), QStringLiteral("GSM"), {}, {}, QStringLiteral("5"),
         QStringLiteral("2"), QStringLiteral("04"), QStringLiteral("16"), QStringLiteral("10"), QStringLiteral("1"),
         relax, switching, QStringLiteral("30")};
    r.show(QStringLiteral("MOD"), {2, 1});
    QCOMPARE(r.p().caption, QStringLiteral("GSM Port 5 Setting"));
    QCOMPARE(r.p().noRegTimer, QStringLiteral("120"));
    // Stored as "04" and shown as "4": the fill drops the leading zero.
    QCOMPARE(r.p().minDigits, QStringLiteral("4"));
    QCOMPARE(r.p().tx, 5);
    QCOMPARE(r.p().rx, 2);
    QCOMPARE(r.p().sendCompleteIndex, 1);
    QCOMPARE(r.p().relaxIndex, relaxIndex);
    QCOMPARE(r.p().simSwitchingIndex, switchIndex);
    QCOMPARE(r.p().callRejectIndex, reject);
    QCOMPARE(r.p().simSwapEnabled, swapEnabled);
    QCOMPARE(r.p().simSwap, QStringLiteral("30"));
    QVERIFY(r.p().firstMakeGainsVisible && r.p().gainsIncludeVisible && !r.p().cdmaNumberVisible);
}

void TestSettingsFrames::cdmaAndAbsentPorts()
{
    Rig r;
    // Built before the first fill, so the widget checks below depend on the frame following
    // changes of the page's state.
    PortFrame frame(r.port());
    PortInfoRec &m = GatewayData.port(1, 3);
    m.Type = QStringLiteral("CDM");
    m.Make = QStringLiteral("0");
    m.CdmaNumber = QStringLiteral("5550199");
    r.show(QStringLiteral("CDM"), {1, 3});
    QCOMPARE(r.p().caption, QStringLiteral("CDMA Port 3 Setting"));
    QVERIFY(r.p().cdmaNumberVisible);
    QCOMPARE(r.p().cdmaNumber, QStringLiteral("5550199"));
    QCOMPARE(r.p().tx, 3);

    // An absent port still gets its number in the caption: card 2, module 3 is 4 + 3 = 7. The
    // module name of the port shown before must go.
    r.show(QStringLiteral("ERR"), {2, 3});
    QCOMPARE(r.p().caption, QStringLiteral("Port 7: Port not found"));
    QVERIFY(r.p().captionRed && !r.p().writeEnabled);
    QVERIFY(r.p().moduleType.isEmpty());
    // The frame offers no write of an absent port, and offers it again for a present one.
    QCOMPARE(frame.caption()->text(), QStringLiteral("Port 7: Port not found"));
    QVERIFY(!frame.writeButton()->isEnabled());
    r.show(QStringLiteral("MOD"), {1, 3});
    QVERIFY(!r.p().captionRed && r.p().writeEnabled);
    QVERIFY(frame.writeButton()->isEnabled());
}

void TestSettingsFrames::digitsThatNameNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("digits");
    // Each row breaks one part of the address: here the card, then the SIM number, the group
    // number, the slot (digits 0, 5 and 0 are group 5, slot 0) and the missing digits. The last
    // row has good digits but an unknown kind.
    QTest::newRow("card 9") << "MOD" << "91";
    QTest::newRow("SIM 5") << "SIM" << "115";
    QTest::newRow("group 33") << "MDD" << "33";
    QTest::newRow("slot 0") << "SMM" << "050";
    QTest::newRow("no digits") << "MOD" << "";
    QTest::newRow("unknown kind") << "XYZ" << "11";
}

void TestSettingsFrames::digitsThatNameNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, digits);
    Rig r;
    // Puts a recognisable page on screen first. A call that names nothing must leave this caption,
    // the shown frame and the key as they were.
    r.show(QStringLiteral("ERR"), {1, 1});
    QString key = kind;
    r.frames.ShowData(key, getIndexs(digits));
    QCOMPARE(key, kind);
    QCOMPARE(r.p().caption, QStringLiteral("Port 1: Port not found"));
    QVERIFY(!r.frames.simFrameShown());
}

// A SIM as the gateway reported it, shown and written back without a change: the line carries the
// fields received, day masks included.
void TestSettingsFrames::receivedSimWrittenBackUnchanged()
{
    Rig r;
    r.drawTree(QStringLiteral("SIM213"));
    // Nineteen fields: ten plain ones, four pairs of an interval's times and its day mask, and the
    // top-up bundle. The masks 62, 0, 65 and 127 are checked again as part of the written line.
    const QString fields = QStringLiteral(
        "0123,1234,100,1,60,5,0,3,300,42501,30084517,62,00000000,0,45221500,65,15000008,127,207");
    // Goes in as a reply line through the parser, so the test covers parsing, fill and line
    // building together.
    r.core.objSpool.AnalyzeCmd(QStringLiteral("A_SIM213,") + fields, false);
    QCOMPARE(GatewayData.sim(2, 1, 3).dayMask(2), 65);
    QCOMPARE(GatewayData.sim(2, 1, 3).dayFlag(2, weekday::Saturday), std::uint8_t(1));
    r.show(QStringLiteral("SIM"), {2, 1, 3});
    SimPageValues v = r.sim().pageValues();
    // This builder's line ends in one more comma than the received fields, an empty last field;
    // BuildSimCommand below ends exactly with the bundle.
    QCOMPARE(BuildSimCommandEx(QStringLiteral("SIM213"), v, true).command,
             QStringLiteral("C_SIM213,") + fields + QStringLiteral(","));
    // Read from the page again, so the second builder does not depend on what the first one may
    // have done to v.
    v = r.sim().pageValues();
    QCOMPARE(BuildSimCommand(QStringLiteral("SIM213"), v, true, false).command, QStringLiteral("C_SIM213,") + fields);
}

void TestSettingsFrames::refreshReadsTheNode()
{
    Rig r;
    // The answer has to be scripted before the click, because the box is asked for while the click
    // runs.
    r.prompt.answer(Prompt::Ok);
    // No node is selected either, but the connection is checked first, so its message is the one
    // expected.
    r.sim().cmdSimRefresh_Click();
    QCOMPARE(r.prompt.at(0).text, QStringLiteral("the gateway not connected, you must to connect first."));

    r.netUp();
    r.prompt.answer(Prompt::Ok);
    r.port().cmdModRefresh_Click();
    QCOMPARE(r.prompt.at(1).text, QStringLiteral("Please select first the port in the ports list."));
    QCOMPARE(r.prompt.at(1).title, QString());

    r.drawTree(QStringLiteral("SIM213"));
    r.sim().cmdSimRefresh_Click();
    QCOMPARE(r.sentLines(), QStringList{QStringLiteral("R_SIM213")});
    QCOMPARE(ReadCmds.Items[0].Caption, QStringLiteral("Port 5"));
    QCOMPARE(ReadCmds.Items[0].Tries, std::int16_t(2));
    QCOMPARE(r.core.prgLoading.Text(), QStringLiteral("Loading Port 5"));
    QCOMPARE(r.core.prgLoading.timer(3).interval(), 10); // 1000 ms an item, in 100 steps
    // Still the two boxes from before: a refresh that works asks nothing.
    QCOMPARE(r.prompt.count(), 2);
}

void TestSettingsFrames::writeSim()
{
    Rig r;
    r.drawTree(QStringLiteral("SIM213"));
    r.netUp();
    storeSim(2, 1, 3, QStringLiteral("0123,1234,100,1,60,5,0,3,300,42501,0"));
    r.show(QStringLiteral("SIM"), {2, 1, 3});
    // Leaving the time table out sends its eight fields, four times and four masks, as empty
    // places. They are not dropped, so the bundle 0 keeps its position in the line.
    r.sim().chkIncGrpSim_Click(siminclude::TimeTable, false);
    r.sim().values().phone = QStringLiteral("0199");
    // An error text from an earlier run, which the start of a new write must clear.
    WriteErrors = QStringLiteral("old");
    r.sim().cmdWriteSIM_Click();

    const QString line = QStringLiteral("C_SIM213,0199,1234,100,1,60,5,0,3,300,42501,,,,,,,,,0,");
    QCOMPARE(r.sentLines(), QStringList{line});
    QCOMPARE(WriteCmds.Count, std::int16_t(1));
    QCOMPARE(WriteCmds.Items[0].Caption, QStringLiteral("Port 5 Sim 3"));
    QVERIFY(WriteErrors.isEmpty());
    QCOMPARE(r.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("send data to: Port 5 Sim 3"));
    QCOMPARE(r.core.ucProgress.timer(3).interval(), 3000);
    // Checked before the "OK" arrives: the write sets this field when it starts, while the phone
    // number waits for the reply.
    QCOMPARE(GatewayData.sim(2, 1, 3).CallMinutes, QStringLiteral("59999"));

    // A second write while this one runs starts nothing.
    r.sim().cmdWriteSIM_Click();
    QCOMPARE(r.sentLines().size(), 1);

    // Accepted: the record takes the written phone number.
    QStringList panels;
    // Collects the panel text at each change, so the success message is found even if a later
    // change replaces it.
    QObject::connect(&r.core.ucProgress, &StatusProgress::changed,
                     [&] { panels << r.core.ucProgress.getPanelText(QStringLiteral("connect")); });
    r.answer(QStringLiteral("OK"));
    QCOMPARE(GatewayData.sim(2, 1, 3).PhoneNumber, QStringLiteral("0199"));
    QVERIFY(panels.contains(QStringLiteral("Write data complete successful..")));
    QVERIFY(!r.core.ucProgress.timer(3).isActive());
    QCOMPARE(r.prompt.count(), 0);
}

// A value its label forbids brings one box naming the field and its range; nothing goes out.
void TestSettingsFrames::writeSimOutsideItsLabels_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("field"); // 0 PIN, 1 billing interval, 2 recharge value
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString pin = QStringLiteral("ERROR: 'PIN Code' must to be 1-8 digits .");
    QTest::newRow("PIN with letters") << "SIM213" << 0 << "12ab" << pin;
    // Nine digits is one over the limit, and the node is a group slot, so the label check is shown
    // to hold for groups too.
    QTest::newRow("PIN of nine digits, group slot") << "SMM012" << 0 << "123456789" << pin;
    QTest::newRow("billing interval 300") << "SIM213" << 1 << "300"
                                          << "ERROR: 'Billing time interval' must to be in the ranges: 0-255 .";
    // One above the highest value allowed, 65535.
    QTest::newRow("recharge 65536") << "SIM213" << 2 << "65536"
                                    << "ERROR: 'Periodic SIM - recharge value' must to be in the ranges: 0-65535 .";
}

void TestSettingsFrames::writeSimOutsideItsLabels()
{
    QFETCH(QString, node);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Rig r;
    r.drawTree(QStringLiteral("SIM213"));
    // A slot node such as "SMM012" (group 01, slot 2) is in the tree only once its group exists,
    // so the group is added first, with two member ports.
    if (node.startsWith(u"SMM"))
        r.addGroup(QStringLiteral("01"), QStringLiteral("Group 1"), {"MOD12", "MOD21"}, node);
    r.netUp();
    storeSim(2, 1, 3, QStringLiteral("0123,1234,100,1,60,5,0,3,300,42501,0"));
    if (node.startsWith(u"SMM"))
        r.show(QStringLiteral("SMM"), {0, 1, 2});
    else
        r.show(QStringLiteral("SIM"), {2, 1, 3});
    // A reference to the one field under test; the others keep the valid values of the stored SIM.
    // It is written after the fill, which would otherwise overwrite it.
    QString &text = field == 0 ? r.sim().values().pin
                               : field == 1 ? r.sim().values().billingTime : r.sim().values().monthlyContract;
    text = typed;
    r.prompt.answer(Prompt::Ok);
    r.sim().cmdWriteSIM_Click();

    // One box also for the group of two ports: the page is checked as a whole and not once for
    // each member.
    QCOMPARE(r.prompt.count(), 1);
    QCOMPARE(r.prompt.at(0).text, message);
    QCOMPARE(r.prompt.at(0).title, QStringLiteral("Quintar message"));
    QCOMPARE(r.prompt.at(0).icon, Prompt::Icon::Information);
    QVERIFY(r.sentLines().isEmpty());
    QCOMPARE(WriteCmds.Count, std::int16_t(0));
    QVERIFY(!r.core.ucProgress.timer(3).isActive());
}

void TestSettingsFrames::writeGroupSlot()
{
    Rig r;
    r.drawTree();
    // Group 1: ports 2 and 3 (port 3 is a CDMA module), port 5.
    r.addGroup(QStringLiteral("01"), QStringLiteral("Group 1"), {"MOD12", "MOD13", "MOD21"}, QStringLiteral("SMM012"));
    r.netUp();
    r.show(QStringLiteral("SMM"), {0, 1, 2});
    // Clears every include box, so only what is ticked afterwards is sent with the page's value.
    r.sim().values().include.fill(false);
    r.sim().chkIncGrpSim_Click(siminclude::Pin, true);
    r.sim().values().pin = QStringLiteral("4321");
    r.sim().cmdWriteSIM_Click();

    // The PIN stands in the second place. The 0 further on is in the cell lock's place and is sent
    // although only the PIN box is ticked; the other fields are empty.
    const QString tail = QStringLiteral(",,4321,,,,,0,,,,,,,,,,,,");
    // Only the first line has gone out, as the next waits for an "OK". The digits are card, module
    // and slot: port 2 gives 122 and port 5 gives 212. Port 3, the CDMA member, gets no line.
    QCOMPARE(r.sentLines(), QStringList{QStringLiteral("C_SIM122") + tail});
    QCOMPARE(WriteCmds.Count, std::int16_t(2));
    QCOMPARE(WriteCmds.Items[1].Key, QStringLiteral("C_SIM212") + tail);
    QCOMPARE(WriteCmds.Items[1].Caption, QStringLiteral("Port 5"));
    QCOMPARE(r.core.ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("send data to: Port 2"));

    // The page is checked once on the group node before anything is queued.
    r.answer(QStringLiteral("OK"));
    // Two lines need two replies. With the run unfinished, the next write click would be held back
    // and its check never reached.
    r.answer(QStringLiteral("OK"));
    // The BCCH fields are included for this check; the timer value 10 lies below the allowed 30.
    r.sim().values().include[siminclude::Network] = true;
    r.sim().values().bcch = BcchOption::Random;
    r.sim().values().bcchTimer = QStringLiteral("10");
    // Forgets the lines of the first run, so an empty list below means that the refused write sent
    // nothing.
    r.fakes.client()->clearWritten();
    r.prompt.answer(Prompt::Ok);
    r.sim().cmdWriteSIM_Click();
    QCOMPARE(r.prompt.at(0).text, QStringLiteral("ERROR: BCCH Timer must to be in the ranges: 30-65535 ."));
    QCOMPARE(r.prompt.at(0).title, QStringLiteral("Quintar message"));
    QCOMPARE(r.prompt.at(0).icon, Prompt::Icon::Information);
    QVERIFY(r.sentLines().isEmpty());
}

void TestSettingsFrames::writePortAndGroup()
{
    Rig r;
    r.drawTree(QStringLiteral("CDM13"));
    r.netUp();
    GatewayData.port(1, 3) = {QStringLiteral("0"),  QStringLiteral("0"),  QStringLiteral("CDM"), QStringLiteral("1"),
                              {},                   QStringLiteral("3"),  QStringLiteral("3"),   QStringLiteral("4"),
                              QStringLiteral("16"), QStringLiteral("10"), QStringLiteral("0"),   QStringLiteral("1"),
                              QStringLiteral("0"),  QStringLiteral("20")};
    r.show(QStringLiteral("CDM"), {1, 3});
    r.port().cmdWritePort_Click();
    // The node is "CDM13" but the command names the port as "MOD13". The sixth field carries both
    // gains: TX 3 and RX 3 go out as 51, which is 3 * 16 + 3.
    QCOMPARE(r.sentLines(), QStringList{QStringLiteral("C_MOD13,1,,,0,0,51,4,16,10,0,50,0,0,20,,")});
    QCOMPARE(WriteCmds.Items[0].Caption, QStringLiteral("Port 3"));
    r.answer(QStringLiteral("OK"));

    // Group 2 holds ports 2 and 5: one line each, in list order, without gains.
    r.addGroup(QStringLiteral("02"), QStringLiteral("Group 2"), {"MOD12", "MOD21"}, QStringLiteral("MDD02"));
    r.show(QStringLiteral("MDD"), {0, 2});
    QVERIFY(r.p().minDigits.isEmpty()); // the group page starts with empty digit boxes
    // Typed after the fill, because showing the group empties the digit boxes.
    r.port().values().minDigits = QStringLiteral("4");
    r.port().values().maxDigits = QStringLiteral("16");
    r.port().values().digitPause = QStringLiteral("10");
    r.fakes.client()->clearWritten();
    r.port().cmdWritePort_Click();
    // The first field and the two before the digits are empty here, where the single port sent its
    // CDMA number, 0 and the gains.
    const QString fields = QStringLiteral(",,,,0,,,4,16,10,0,50,0,0,20,,");
    QCOMPARE(r.sentLines(), QStringList{QStringLiteral("C_MOD12") + fields});
    QCOMPARE(WriteCmds.Count, std::int16_t(2));
    QCOMPARE(WriteCmds.Items[1].Key, QStringLiteral("C_MOD21") + fields);
    QCOMPARE(WriteCmds.Items[1].Caption, QStringLiteral("Port 5"));
    r.answer(QStringLiteral("OK"));
    QCOMPARE(r.sentLines().last(), QStringLiteral("C_MOD21") + fields);
    r.answer(QStringLiteral("OK"));
    // The record of the port takes the written digits after its line has been accepted, so the
    // second "OK" has to come first.
    QCOMPARE(GatewayData.port(2, 1).MinDigits, QStringLiteral("4"));
    QCOMPARE(r.prompt.count(), 0);
}

void TestSettingsFrames::writeRefusals()
{
    Rig r;
    r.drawTree(QStringLiteral("MOD11"));
    r.show(QStringLiteral("MOD"), {1, 1});
    r.prompt.answer(Prompt::Ok);
    // The page's digits are not valid here either; the missing connection is reported before the
    // page is checked.
    r.port().cmdWritePort_Click();
    QCOMPARE(r.prompt.at(0).text, QStringLiteral("the gateway not connected, you must to connect first."));
    QCOMPARE(r.prompt.at(0).title, QStringLiteral("info"));

    r.netUp();
    r.port().values().minDigits = QStringLiteral("1");
    r.port().values().maxDigits = QStringLiteral("9");
    r.port().values().digitPause = QStringLiteral("5");
    r.prompt.answer(Prompt::Ok);
    r.port().cmdWritePort_Click();
    QCOMPARE(r.prompt.at(1).text, QStringLiteral("ERROR: Min Digit"));
    QCOMPARE(r.prompt.at(1).title, QStringLiteral("Quintar message"));
    // Neither refusal has sent anything: the first lacked a link and the second failed on the
    // digits.
    QVERIFY(r.sentLines().isEmpty());

    // A group with no member port: nothing queued.
    r.addGroup(QStringLiteral("09"), QStringLiteral("Empty"), {}, QStringLiteral("GRP09"));
    r.show(QStringLiteral("MDD"), {0, 9});
    // Digits that pass the page check, so the box below can only come from the missing members.
    r.port().values().minDigits = QStringLiteral("4");
    r.port().values().maxDigits = QStringLiteral("9");
    r.port().values().digitPause = QStringLiteral("5");
    r.prompt.answer(Prompt::Ok);
    r.port().cmdWritePort_Click();
    QCOMPARE(r.prompt.at(2).text, QStringLiteral("There is no ports in this group!!"));
    QCOMPARE(r.prompt.at(2).title, QStringLiteral("info"));
    // Group 09, slot 3: the SIM page has to refuse an empty group with the same message as the
    // port page.
    r.trees.tree(0).select(QStringLiteral("SMM093"));
    r.show(QStringLiteral("SMM"), {0, 9, 3});
    r.prompt.answer(Prompt::Ok);
    r.sim().cmdWriteSIM_Click();
    QCOMPARE(r.prompt.at(3).text, QStringLiteral("There is no ports in this group!!"));
    QVERIFY(r.sentLines().isEmpty());
    QCOMPARE(r.prompt.count(), 4);
}

// A run in progress, or held by the pause picture, keeps both frames' writes back: their first
// item would take the run's late "OK" for its own.
void TestSettingsFrames::noWriteBesideARun()
{
    Rig r;
    r.drawTree(QStringLiteral("MOD11"));
    r.netUp();
    // Valid digits, so that a write held back here is due to the run and not to a refused page;
    // the prompt count at the end confirms that no box came up.
    r.port().values().minDigits = QStringLiteral("4");
    r.port().values().maxDigits = QStringLiteral("16");
    r.port().values().digitPause = QStringLiteral("10");
    const QString run = QStringLiteral("C_CLK01,01,24,2,10,00");
    // Starts a run of one item that is never answered, so it stays active through both passes of
    // the loop.
    startWrite(r.core, {{run, QStringLiteral("System Time"), QString()}});
    QCOMPARE(r.sentLines(), QStringList{run});

    for (const bool paused : {false, true}) {
        // The first pass tests the running state and the second the paused one; the pause is
        // clicked once and stays in force.
        if (paused)
            r.core.ucProgress.cmdPauseProgress_Click();
        QVERIFY(writeRunActive(r.core));
        r.port().cmdWritePort_Click();
        // Each page writes the node selected in the ports tree, so the SIM write needs a SIM node.
        // The port node is chosen again for the second pass.
        r.trees.tree(0).select(QStringLiteral("SIM111"));
        r.sim().cmdWriteSIM_Click();
        r.trees.tree(0).select(QStringLiteral("MOD11"));
        QCOMPARE(r.sentLines(), QStringList{run});
        QCOMPARE(WriteCmds.Count, std::int16_t(1));
        QCOMPARE(WriteCmds.Items.at(0).Key, run);
    }
    QCOMPARE(r.prompt.count(), 0);
}

// Each text of a gain scale stands under its tick: with the handle on a position, the text of that
// position is the one under the handle (the handle at TX 0 over "0", not over "+3").
void TestSettingsFrames::gainScalesStandUnderTheirTicks()
{
    Rig r;
    PortFrame frame(r.port());
    frame.resize(520, 520);
    frame.show();
    // Positions are measured below, and the layout gives final ones only when the window is on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    for (QSlider *slider : {frame.txSlider(), frame.rxSlider()}) {
        auto *scale = frame.findChild<QWidget *>(slider->objectName() + QStringLiteral("Scale"));
        // Stops the test if the scale has another object name, before the null pointer is used.
        QVERIFY2(scale, qPrintable(slider->objectName()));
        const QList<QLabel *> texts = scale->findChildren<QLabel *>();
        // One label for each slider position. The labels come in the order they were created,
        // which has to be the order of the positions.
        QCOMPARE(texts.size(), slider->maximum() - slider->minimum() + 1);
        // v is both the slider value and the index into the labels, so this works only for sliders
        // whose minimum is 0.
        for (int v = slider->minimum(); v <= slider->maximum(); ++v) {
            slider->setValue(v);
            // The handle and the label have different parents, so both are mapped into the frame's
            // coordinates before they are compared.
            const QRect handle = sliderHandleRect(slider, v).translated(slider->mapTo(&frame, QPoint(0, 0)));
            const int centre = texts.at(v)->mapTo(&frame, texts.at(v)->rect().center()).x();
            // The label's centre has to lie within the handle's width, with two pixels of
            // tolerance on either side.
            QVERIFY2(centre >= handle.left() - 2 && centre <= handle.right() + 2,
                     qPrintable(QStringLiteral("%1 %2 at %3, handle %4-%5")
                                    .arg(slider->objectName(), texts.at(v)->text())
                                    .arg(centre)
                                    .arg(handle.left())
                                    .arg(handle.right())));
        }
    }
}

// Supplies main with the application object that the tests building a PortFrame need. The moc file
// has to be included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestSettingsFrames)
#include "tst_settingsframes.moc"
