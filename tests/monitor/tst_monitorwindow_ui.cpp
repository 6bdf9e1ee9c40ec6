// The monitor window on screen (offscreen): a recorded burst of events drawn into the cells, the
// B-channel rows and the header; the cells' enable box and menu button; the port menu; the
// slides of the B-channel panel; the close box that only hides; the floating panels following
// their logic; the legend dialog. With HALVANE_SHOTS_DIR set, a picture of the window after the
// burst is kept there.
#include "controls/ui/rozorudewidget.h"
#include "link/ui/coolprogresswidget.h"
#include "monitor/cellinfo.h"
#include "monitor/dtmf.h"
#include "monitor/monitormodel.h"
#include "monitor/portactions.h"
#include "monitor/statistics.h"
#include "monitor/ui/cellinfowidget.h"
#include "monitor/ui/dialler.h"
#include "monitor/ui/frmcolors.h"
#include "monitor/ui/frmsimstatus.h"
#include "monitor/ui/portgridview.h"
#include "monitor/ui/statisticspanelwidget.h"
#include "monitorrig.h"
#include "support/scriptedprompt.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QAccessible>
#include <QTabBar>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// A burst as a gateway sends it after a reconnect.
QStringList recordedBurst()
{
    QStringList lines = {
        QStringLiteral("A_SYS3.10,2,2,2"),
        QStringLiteral("A_MON") + QString(28, u'1') + QStringLiteral("0000") + QString(20, u'1') + QString(10, u'0'),
        QStringLiteral("I_ALR000,010"),
        QStringLiteral("I_ALR110,21,42501"),
        QStringLiteral("I_ALR111,25,45"),
        QStringLiteral("I_ALR111,23"),
        QStringLiteral("I_ALR111,40"),
        QStringLiteral("I_ALR111,2,0912345678"),
        QStringLiteral("I_ALR111,3"),
        QStringLiteral("I_ALR000,100,4,1"),
        QStringLiteral("I_ALR000,101,4,16"),
        QStringLiteral("A_STS12,23,0,,40,00012:40,0,,0,,1,52,42501,8,62"),
        QStringLiteral("I_ALR131,16"),
        QStringLiteral("I_ALR141,35"),
        QStringLiteral("I_ALR211,26"),
        QStringLiteral("I_ALR220,22"),
        QStringLiteral("I_ALR231,25,12"),
        QStringLiteral("I_ALR231,15,75,0,12"),
        QStringLiteral("I_ALR241,1,0211234567"),
        QStringLiteral("I_ALR311,104,00003:05"),
        QStringLiteral("I_ALR000,140,3"),
        QStringLiteral("A_ILS0,1,0,3,0"),
    };
    return lines;
}

} // namespace

class TestMonitorWindowUi : public QObject {
    Q_OBJECT

private slots:
    void burstDrawn()
    {
        MonitorRig rig;
        rig.connect();
        FrmSimStatus w(rig.form);
        rig.form.show();
        QVERIFY(w.isVisible());
        // 920 x 676 or as much larger as the cells need, on a 1366 x 768 screen with its title bar.
        QVERIFY(w.width() >= 920 && w.height() >= 676);
        QVERIFY(w.width() <= 1366 && w.height() <= 728);
        QCOMPARE(w.windowTitle(), QStringLiteral("Gateway Monitor"));

        rig.form.setEsnLabel(QStringLiteral("GW-0042"));
        rig.form.setClockLabels(QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("07"),
                                QStringLiteral("24/05/24"));
        rig.feed(recordedBurst());
        QCOMPARE(w.label(QStringLiteral("lblLoading"))->text(), QStringLiteral("0")); // drawn together, later
        w.refreshNow();
        QCoreApplication::processEvents();

        QCOMPARE(w.label(QStringLiteral("lblESN"))->text(), QStringLiteral("GW-0042"));
        QCOMPARE(w.label(QStringLiteral("lblLoading"))->text(), QStringLiteral("2"));
        QCOMPARE(w.label(QStringLiteral("lblIsdnStatus3"))->text(), QStringLiteral("3"));
        QCOMPARE(w.channelTable()->model()->index(3, 1).data().toString(), QStringLiteral("16"));
        QVERIFY(w.channelTable()->model()->index(3, 1).data(Qt::BackgroundRole).isValid());
        QVERIFY(w.grid()->gridModel()->indexOfPort(1).data(Qt::AccessibleDescriptionRole).toString().contains(
            QStringLiteral("CONNECTING")));

        // A cell is painted in its colour.
        const QImage shot = w.grab().toImage();
        const QRect cell1 = w.grid()->cellRect(3);
        const QPoint inside = w.grid()->viewport()->mapTo(&w, cell1.topLeft() + QPoint(200, 35));
        QCOMPARE(shot.pixelColor(inside * shot.devicePixelRatio()).rgb(), QColor(138, 219, 219).rgb()); // alerting

        const QString dir = qEnvironmentVariable("HALVANE_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(shot.save(dir + QStringLiteral("/monitor.png")));
            w.cmdOpenWindow_Click();
            QVERIFY(w.grab().toImage().save(dir + QStringLiteral("/monitor_channels.png")));
            w.cmdHideWindow_Click();
        }
    }

    void cellControls()
    {
        MonitorRig rig;
        rig.connect();
        FrmSimStatus w(rig.form);
        rig.form.show();
        PortGridView *grid = w.grid();
        QCoreApplication::processEvents();

        // The enable box of cell 9.
        const QRect c9 = grid->cellRect(9);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, c9.topLeft() + PortGridView::enableBoxRect().center());
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_STP31,1")});

        // The menu button of cell 6: the menu for port 6.
        const QRect c6 = grid->cellRect(6);
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, c6.topLeft() + PortGridView::menuButtonRect().center());
        QCOMPARE(grid->pressedMenu(), 6);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, c6.topLeft() + PortGridView::menuButtonRect().center());
        QVERIFY(w.portMenu());
        QStringList captions;
        for (QAction *a : w.portMenu()->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"Enable Port", "Refresh Port", "DTMF Dialer", "SMS...", "Get cell information",
                                        "Reset Ports 5,6", "", "Last 5 dialed numbers", "", "Reset statistics",
                                        "Read statistics"}));
        w.portMenu()->close();

        // Rights taken away: the menu's acting items are disabled, the boxes do nothing.
        rig.form.setRightsEnabled(false);
        QMenu *m = w.buildPortMenu(6);
        QVERIFY(!m->actions().at(0)->isEnabled());
        QVERIFY(!w.button(QStringLiteral("cmdSTSRefresh"))->isEnabled());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, c9.topLeft() + PortGridView::enableBoxRect().center());
        QCOMPARE(rig.sent(), QStringList());

        // Keys: Space on the current cell clicks its box.
        rig.form.setRightsEnabled(true);
        grid->setCurrentIndex(grid->gridModel()->indexOfPort(2));
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_STP12,1")});

        // The B-channel panel slides out and back.
        QVERIFY(!w.channelPanelOpen());
        w.cmdOpenWindow_Click();
        QVERIFY(w.channelPanelOpen());
        w.cmdHideWindow_Click();
        QVERIFY(!w.channelPanelOpen());
    }

    void panelsAndCloseBox()
    {
        MonitorRig rig;
        rig.connect();
        SilentTonePlayer player;
        FrmSimStatus w(rig.form, nullptr, &player);
        rig.form.show();
        QWidget &dialler = *w.diallerWidget();

        // "Ports information" shows the statistics panel with its two tabs, and assistive
        // technology hears of those two only.
        w.button(QStringLiteral("cmdShowBcch"))->click();
        QVERIFY(w.statisticsWidget()->isVisible());
        QTabWidget *tabs = w.statisticsWidget()->tabs();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Calls Statistics"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Time table chart"));
        QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(tabs->findChild<QTabBar *>());
        QVERIFY(strip);
        QStringList heard;
        for (int i = 0; i < strip->childCount(); ++i) {
            if (!strip->child(i)->state().invisible)
                heard << strip->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(heard, (QStringList{QStringLiteral("Calls Statistics"), QStringLiteral("Time table chart")}));
        w.statisticsWidget()->closeButton()->click();
        QVERIFY(!w.statisticsWidget()->isVisible());

        // A single SIM's statistics in the message frame.
        rig.feed(QStringLiteral("A_STR11,2,125:07,10,7,250,8997201,4250101"));
        QVERIFY(w.messageFrame()->isVisible());
        QCOMPARE(w.label(QStringLiteral("framMSGCaption"))->text(), QStringLiteral("Statistics for sim : 2 ,Port : 1"));
        w.button(QStringLiteral("cmdMSG_BOX"))->click();
        QVERIFY(!w.messageFrame()->isVisible());

        // The cell information opens with its bar.
        rig.form.actions().openPortMenu(1);
        rig.form.actions().mnuGetCell_Click();
        QVERIFY(w.cellInfoWidget()->isVisible());
        QVERIFY(w.progressWidget()->isVisible());

        // The dialler follows the form's requests.
        rig.form.cmdDTMF_Click();
        QVERIFY(dialler.isVisible());

        // The close box hides the window, the panel and the dialler; everything stays loaded.
        QVERIFY(!w.close());
        QVERIFY(!w.isVisible());
        QVERIFY(!rig.form.isShown());
        QVERIFY(!rig.form.cellInfo().isOpen());
        QVERIFY(!dialler.isVisibleTo(&w));
        QVERIFY(rig.form.isLoaded());
    }

    void legendDialog()
    {
        MonitorRig rig;
        ScriptedPrompt prompt;
        FrmColors d(rig.form);
        QCOMPARE(d.windowTitle(), QStringLiteral("Color Legend"));
        prompt.answerColour(0x0000FFu);
        d.swatch(0)->click();
        QCoreApplication::processEvents();
        QCOMPARE(d.legend().swatch(0), 0x0000FFu);
        d.cancelButton()->click();
        QCOMPARE(rig.form.colours(), CellColours::defaults());
        QVERIFY(!rig.home.read(QStringLiteral("Setting.xml")).contains("Colors"));
    }
};

QTEST_MAIN(TestMonitorWindowUi)
#include "tst_monitorwindow_ui.moc"
