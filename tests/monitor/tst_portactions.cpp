// The monitor's port actions: the port menu's captions and commands, the enable boxes of the cells
// and the B-channel rows, the ISDN counters, the status refresh paced by the monitor's bar, the
// link check and the rights, and the colour legend saved to Setting.xml.
#include "monitor/cellcolours.h"
#include "monitor/cellinfo.h"
#include "monitor/colourlegend.h"
#include "monitor/monitormodel.h"
#include "monitor/portactions.h"
#include "monitorrig.h"
#include "support/scriptedprompt.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

class TestPortActions : public QObject {
    Q_OBJECT

private slots:
    void portMenu_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("resetCaption");
        QTest::addColumn<QString>("resetCommand");
        QTest::newRow("port 5") << 5 << "Reset Ports 5,6" << "C_RST21";
        QTest::newRow("port 6") << 6 << "Reset Ports 5,6" << "C_RST21";
        QTest::newRow("port 7") << 7 << "Reset Ports 7,8" << "C_RST23";
        QTest::newRow("port 32") << 32 << "Reset Ports 31,32" << "C_RST83";
    }

    void portMenu()
    {
        QFETCH(int, port);
        QFETCH(QString, resetCaption);
        QFETCH(QString, resetCommand);
        MonitorRig rig;
        rig.connect();
        PortActions &a = rig.form.actions();
        const PortActions::Menu &m = a.openPortMenu(port);
        QCOMPARE(m.resetCaption, resetCaption);
        QCOMPARE(m.enableCaption, QStringLiteral("Enable Port"));
        QVERIFY(m.getCellEnabled);
        QCOMPARE(m.lastDial[0], QStringLiteral("--------"));
        QCOMPARE(m.lastDial[5], QStringLiteral("Clear"));
        a.mnuResetPort_Click();
        QCOMPARE(rig.sent(), QStringList{resetCommand});
    }

    void menuCommands()
    {
        MonitorRig rig;
        rig.connect();
        ScriptedPrompt prompt;
        PortActions &a = rig.form.actions();

        // Enable on port 32 with its box cleared: the box is ticked and the gateway asked for it.
        a.openPortMenu(32);
        a.mnuPortEnable_Click();
        QVERIFY(rig.form.model().cell(32).enabled);
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_STP84,1")});
        QCOMPARE(a.openPortMenu(32).enableCaption, QStringLiteral("Disable Port"));

        a.openPortMenu(1);
        a.mnuRefreshPort_Click();
        a.mnuReadSim_Click(2);
        QCOMPARE(rig.sent(), (QStringList{"R_STS11", "R_STR11,3,"}));
        // The last SIM of the last port.
        a.openPortMenu(32);
        a.mnuReadSim_Click(3);
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_STR84,4,")});
        a.openPortMenu(1);

        // Resetting a SIM's statistics asks first; No sends nothing.
        prompt.answer(Prompt::No).answer(Prompt::Yes);
        a.mnuResetSim_Click(2);
        QCOMPARE(rig.sent(), QStringList());
        QCOMPARE(prompt.at(0).text, QStringLiteral("Are you sure you want to reset the sim statistics ?"));
        QCOMPARE(prompt.at(0).title, QStringLiteral("Reset sim"));
        a.mnuResetSim_Click(2);
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_STR11,3,")});

        // The dialler is asked for with the menu's port.
        QSignalSpy dial(&rig.form, &MonitorForm::dialerRequested);
        a.mnuDTMFDialer_Click();
        QCOMPARE(dial.count(), 1);
        QCOMPARE(dial.at(0).at(0).toInt(), 1);

        // A CDMA cell has no cell information.
        GatewayData.port(1, 2).Type = QStringLiteral("CDM");
        rig.form.UpdateCDMA();
        QVERIFY(!a.openPortMenu(2).getCellEnabled);
    }

    // Link down: the actions that check the link say so; the enable boxes hand their line to the
    // link, which drops it. Without the monitor's right nothing is sent at all.
    void linkAndRights()
    {
        MonitorRig rig;
        ScriptedPrompt prompt;
        PortActions &a = rig.form.actions();
        a.openPortMenu(3);
        prompt.answer(Prompt::Ok).answer(Prompt::Ok);
        a.mnuRefreshPort_Click();
        a.cmdSTSRefresh_Click();
        QCOMPARE(prompt.count(), 2);
        QCOMPARE(prompt.at(0).text, QStringLiteral("the gateway not connected, you must to connect first."));
        QCOMPARE(prompt.at(0).title, QStringLiteral("info"));

        rig.connect();
        rig.form.setRightsEnabled(false);
        a.mnuResetPort_Click();
        a.chkSTPEnable_Click(3);
        a.chkSTBEnable_MouseDown(0);
        a.cmdResetIsdn_Click();
        QCOMPARE(rig.sent(), QStringList());
        QVERIFY(!rig.form.model().cell(3).enabled);
        QCOMPARE(prompt.count(), 2);
    }

    void enableBoxes()
    {
        MonitorRig rig;
        rig.connect();
        PortActions &a = rig.form.actions();
        rig.feed(QStringLiteral("A_BCH01,1"));
        a.chkSTBEnable_MouseDown(0);
        a.chkSTBEnable_MouseDown(29);
        a.chkSTPEnable_Click(9);
        QCOMPARE(rig.sent(), (QStringList{"C_STB01,0", "C_STB30,1", "C_STP31,1"}));
        QVERIFY(!rig.form.model().channel(0).enabled);
        QVERIFY(rig.form.model().channel(29).enabled);
    }

    void isdnCounters()
    {
        MonitorRig rig;
        rig.connect();
        PortActions &a = rig.form.actions();
        rig.feed(QStringLiteral("A_ILS3,1,0,17,2"));
        QCOMPARE(rig.form.model().header().isdn[3], QStringLiteral("17"));
        a.cmdIsdnRefresh_Click();
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_ILS")});
        a.cmdResetIsdn_Click();
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_ILS")});
        for (const QString &s : rig.form.model().header().isdn)
            QCOMPARE(s, QStringLiteral("0"));
        QCOMPARE(WriteCmds.Count, std::int16_t(1));
        QCOMPARE(WriteCmds.Items[0].Caption, QStringLiteral("Reset ISDN status counter"));
        QCOMPARE(rig.core.ucProgress.getPanelText(QStringLiteral("connect")),
                 QStringLiteral("send data : Reset ISDN status counter"));
    }

    // The refresh asks every present port, one per period of the bar, whatever was answered.
    void statusRefresh()
    {
        MonitorRig rig;
        rig.connect();
        PortActions &a = rig.form.actions();
        a.cmdSTSRefresh_Click(); // no presence map yet: nothing
        QCOMPARE(rig.sent(), QStringList());
        QVERIFY(!rig.core.monitorBar.Visible());

        GatewayData.PortFlags = QStringLiteral("1") + QString(30, u'0') + QStringLiteral("1");
        a.cmdSTSRefresh_Click();
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_STS11")});
        QVERIFY(rig.core.monitorBar.Visible());
        QCOMPARE(rig.core.monitorBar.Skin(), 3);
        QCOMPARE(StsCmds.Items[1].Caption, QStringLiteral("Get data from port 32"));
        ManualTimer &bar = ManualTimer::of(rig.core.monitorBar.timer(2));
        QStringList next;
        for (int i = 0; i < 50 && next.isEmpty(); ++i) {
            bar.fire();
            next = rig.sent();
        }
        QCOMPARE(next, QStringList{QStringLiteral("R_STS84")});
        QCOMPARE(StsCmds.Index, std::int16_t(1));
        QCOMPARE(rig.core.monitorBar.Text(), QStringLiteral("Get data from port 32"));
        for (int i = 0; i < 50 && rig.core.monitorBar.Visible(); ++i)
            bar.fire();
        QVERIFY(!rig.core.monitorBar.Visible());
    }

    // A neighbour whose BCCH would break the command line is never sent; the panel still closes
    // and the refusal is logged.
    void neighbourWithFieldBreak()
    {
        MonitorRig rig;
        rig.connect();
        rig.form.actions().openPortMenu(1);
        rig.form.actions().mnuGetCell_Click();
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("R_CLM11")});
        CellInfoPanel &panel = rig.form.cellInfo();
        rig.form.showCells({"11", "262", "1001", "2F3B", "36", "75\n0", "40", "262", "1002", "2F3C", "37", "80",
                            "40", "<end>"},
                           QStringLiteral("CLN"));
        QCOMPARE(panel.value(0, CellInfoPanel::BCCH), QStringLiteral("75\n0"));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cell choice dropped: C_CLM")));
        panel.selectNeighbour(0);
        QVERIFY(!panel.isOpen());
        QCOMPARE(rig.sent(), QStringList());

        rig.form.actions().openPortMenu(1);
        rig.form.actions().mnuGetCell_Click();
        rig.form.showCells({"11", "262", "1001", "2F3B", "36", "75\n0", "40", "262", "1002", "2F3C", "37", "80",
                            "40", "<end>"},
                           QStringLiteral("CLN"));
        panel.selectNeighbour(1);
        QCOMPARE(rig.sent(), (QStringList{QStringLiteral("R_CLM11"), QStringLiteral("C_CLM11,80")}));
    }

    // The legend: Default then Cancel changes nothing; a new colour and Save write all six keys and
    // the monitor's colours; a file without "Colors" gets the section.
    void colourLegend()
    {
        MonitorRig rig;
        ScriptedPrompt prompt;
        {
            ColourLegend legend(rig.form);
            legend.cmdDefault_Click(); // then Cancel: nothing stored
        }
        QVERIFY(!rig.home.read(QStringLiteral("Setting.xml")).contains("Colors"));

        ColourLegend legend(rig.form);
        prompt.answerColour(255u).cancelDialog();
        legend.lblColor_Click(4);
        QCOMPARE(prompt.at(0).colour, CellColours::defaultColour(CellColours::Alerting));
        legend.lblColor_Click(1); // cancelled: unchanged
        QCOMPARE(legend.swatch(1), CellColours::defaultColour(CellColours::NotActive));
        QVERIFY(legend.cmdSave_Click());
        QCOMPARE(rig.form.colours().value[CellColours::Alerting], QStringLiteral("255"));

        const QByteArray file = rig.home.read(QStringLiteral("Setting.xml"));
        QVERIFY(file.contains("<NAME>Colors</NAME>"));
        QVERIFY(file.contains("<KEY><NAME>PORT_ALARTING</NAME><VALUE>255</VALUE></KEY>"));
        QVERIFY(file.contains("<KEY><NAME>PORT_ACTIVE</NAME><VALUE>12251024</VALUE></KEY>"));
        QVERIFY(file.contains("<KEY><NAME>PORT_CALL</NAME><VALUE>8840850</VALUE></KEY>"));
        QVERIFY(file.indexOf("PORT_ACTIVE") < file.indexOf("PORT_NOT_ACTIVE"));
        QVERIFY(file.indexOf("PORT_ALARTING") < file.indexOf("PORT_CALL"));

        // The next alerting event paints in the new colour.
        rig.feed(QStringLiteral("I_ALR111,16"));
        QCOMPARE(rig.form.model().cell(1).background, 255u);

        // Default and Save: the six defaults, each under its own key, as the legend's table gives them.
        legend.cmdDefault_Click();
        QVERIFY(legend.cmdSave_Click());
        QCOMPARE(rig.form.colours(), CellColours::defaults());
        const QByteArray saved = rig.home.read(QStringLiteral("Setting.xml"));
        const QList<std::pair<const char *, const char *>> table{
            {"PORT_ACTIVE", "12251024"}, {"PORT_NOT_ACTIVE", "12238992"}, {"PORT_CONNECTED", "14811110"},
            {"PORT_PROBLEM", "1101823"}, {"PORT_ALARTING", "14408586"},   {"PORT_CALL", "8840850"}};
        QByteArray keys;
        for (const auto &[key, value] : table)
            keys += QByteArray("<KEY><NAME>") + key + "</NAME><VALUE>" + value + "</VALUE></KEY>";
        QVERIFY2(saved.contains(keys), saved.constData());
        for (int i = 0; i < CellColours::kRoles; ++i)
            QCOMPARE(rig.form.colours().colour(CellColours::Role(i)), QByteArray(table.at(i).second).toUInt());
    }
};

QTEST_MAIN(TestPortActions)
#include "tst_portactions.moc"
