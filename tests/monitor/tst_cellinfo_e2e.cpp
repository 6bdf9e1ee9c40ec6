// The cell-information panel end to end: the console's real TCP link against the fake gateway,
// the monitor's bar on manual timers. The serving cell's reply hurries the first wait, which then
// asks for the neighbours; a reply for another port is ignored; a neighbour chosen locks the
// module to its BCCH; without a serving-cell reply the panel closes after its ten seconds, unless
// the port's serving cell was read before.
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "monitor/cellinfo.h"
#include "monitor/monitorform.h"
#include "monitor/portactions.h"
#include "support/fakegateway.h"
#include "support/linkpump.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/temphome.h"

#include <QtTest>

using namespace halvane;
using namespace halvane::test;

class TestCellInfoE2e : public QObject {
    Q_OBJECT

private slots:
    void servingAndNeighbours()
    {
        ProgramState state;
        TempHome home;
        ManualTimerFactory timers;
        ConsoleCore core;
        MonitorForm form(core);
        core.setMonitor(&form);
        form.loadHidden();
        form.setRightsEnabled(true);
        CellInfoPanel &panel = form.cellInfo();

        FakeGateway gw;
        QVERIFY(gw.listen());
        gw.expect(QStringLiteral("R_CLM11"))
            .sendLine(QStringLiteral("A_CLM12,1,2,3,4,5,6"))
            .sendLine(QStringLiteral("A_CLM11,262,1001,2F3A,35,62,40"))
            .expect(QStringLiteral("R_CLN11"))
            .sendLine(QStringLiteral("A_CLN11,262,1001,2F3B,36,75,105,262,1002,2F3C,37,80,99,<end>"))
            .expect(QStringLiteral("C_CLM11,80"))
            .expect(QStringLiteral("R_CLM21"))
            .expect(QStringLiteral("R_CLM11"))
            .expect(QStringLiteral("R_CLN11"))
            .expect(QStringLiteral("C_CLM11,0"));

        core.objSpool.InitNET(QStringLiteral("127.0.0.1"), QString::number(gw.port()));
        core.objSpool.FillBuffer();
        QVERIFY(pumpUntil(timers, [&] { return core.objSpool.isConnected(); }));

        // Opening for port 1: "R_CLM11", the panel and the bar shown, the first wait running.
        form.actions().openPortMenu(1);
        form.actions().mnuGetCell_Click();
        QVERIFY(panel.isOpen());
        QCOMPARE(panel.portKey(), QStringLiteral("11"));
        QVERIFY(core.monitorBar.Visible());
        QCOMPARE(core.monitorBar.Skin(), 1);

        // The serving cell hurries the wait, whose end asks for the neighbours.
        QVERIFY(pumpUntil(timers, [&] { return panel.listRead(1) && !core.monitorBar.Visible(); }));
        QVERIFY(panel.servingRead(1));
        QVERIFY(!panel.servingRead(2)); // the reply for port 2 was ignored
        const QStringList serving = {"262", "1001", "2F3A", "35", "62", "-71db"};
        for (int f = 0; f < 6; ++f)
            QCOMPARE(panel.value(CellInfoPanel::kServing, f), serving.at(f));
        QCOMPARE(panel.value(0, CellInfoPanel::RX), QStringLiteral("-80 db"));
        QCOMPARE(panel.value(1, CellInfoPanel::BCCH), QStringLiteral("80"));
        QCOMPARE(panel.value(1, CellInfoPanel::RX), QString());
        QCOMPARE(panel.value(2, CellInfoPanel::MCC), QString());
        QVERIFY(panel.selectorVisible(0));
        QVERIFY(panel.selectorVisible(1));
        for (int j = 2; j < 6; ++j)
            QVERIFY(!panel.selectorVisible(j));

        // Neighbour 1 chosen: the module is locked to its BCCH and the panel closes.
        panel.selectNeighbour(1);
        QVERIFY(!panel.isOpen());

        // Port 5, no answer: after ten seconds the panel closes.
        form.actions().openPortMenu(5);
        form.actions().mnuGetCell_Click();
        QVERIFY(pumpUntil(timers, [&] { return gw.unconsumedLines().isEmpty() && gw.lines().size() == 4; }));
        timers.advance(10500);
        QVERIFY(!panel.isOpen());
        QVERIFY(!core.monitorBar.Visible());

        // Port 1 again, no answer: its serving cell was read before, so the neighbours are asked
        // for all the same. "Auto" then sets automatic selection and closes.
        form.actions().openPortMenu(1);
        form.actions().mnuGetCell_Click();
        timers.advance(10500);
        QVERIFY(panel.isOpen());
        QCOMPARE(core.monitorBar.Skin(), 0);
        panel.cmdAutoCell_Click();
        QVERIFY(!panel.isOpen());
        QVERIFY(gw.waitForDone(2000));
        QVERIFY2(!gw.hasFailed(), qPrintable(gw.failure()));
        core.setMonitor(nullptr);
    }
};

QTEST_MAIN(TestCellInfoE2e)
#include "tst_cellinfo_e2e.moc"
