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
#include "monitor/ui/timetablechart.h"
#include "controls/ui/ucbuttons.h"
#include "monitorrig.h"
#include "monitorwindowrig.h"
#include "support/accessibleevents.h"
#include "support/shots.h"
#include "support/shownstate.h"
#include "support/windowwalk.h"
#include "support/scriptedprompt.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QAccessible>
#include <QTabBar>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>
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

// What a monitor window shows: each named part (where it is, whether it shows and acts, its value
// and what assistive technology hears), then every cell, B-channel row and version row.
QStringList shownState(FrmSimStatus &w)
{
    QStringList out = halvane::test::shownState(&w, {.geometry = true, .namedOnly = true});
    out.sort();
    // The parts in front of others (last drawn last).
    QStringList front;
    for (QObject *o : w.children()) {
        if (auto *c = qobject_cast<QWidget *>(o); c && c->isVisibleTo(&w))
            front << c->objectName();
    }
    out << front.join(u' ');
    const PortGridModel *cells = w.grid()->gridModel();
    for (int n = 1; n <= 32; ++n)
        out << cells->indexOfPort(n).data(Qt::AccessibleDescriptionRole).toString();
    const QAbstractItemModel *rows = w.channelTable()->model();
    for (int r = 0; r < rows->rowCount(); ++r) {
        for (int c = 0; c < rows->columnCount(); ++c) {
            const QModelIndex i = rows->index(r, c);
            out << QStringLiteral("row %1/%2: %3 %4 %5")
                       .arg(r)
                       .arg(c)
                       .arg(i.data().toString(), i.data(Qt::BackgroundRole).value<QBrush>().color().name(),
                            i.data(Qt::CheckStateRole).toString());
        }
    }
    QTreeWidget *versions = w.statisticsWidget()->versionList();
    for (int i = 0; i < versions->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = versions->topLevelItem(i);
        out << QStringLiteral("version %1 %2 %3").arg(item->text(0), item->text(1), item->text(2));
    }
    return out;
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

    // The window's parts are built only when first needed: made at start-up and kept hidden, it
    // holds none; shown, it has them all.
    void partsBuiltWhenFirstNeeded()
    {
        MonitorRig rig;
        FrmSimStatus w(rig.form);
        QVERIFY(w.findChildren<QWidget *>().isEmpty());
        rig.feed(recordedBurst());
        QVERIFY(w.findChildren<QWidget *>().isEmpty());
        rig.form.show();
        QVERIFY(w.isVisible());
        QVERIFY(w.grid()->isVisible());
        QVERIFY(w.label(QStringLiteral("lblLoading")));
    }

    // A window built when first shown shows exactly what one built at start-up shows after the
    // same events: the cells, the B-channel rows, the header, the lamps, the rights, the floating
    // panels, the progress bar, the message frame and the versions list.
    void builtLateShowsWhatBuiltEarlyShows()
    {
        MonitorRig rig;
        rig.connect();
        MonitorWindowRig shownAtStart(rig);
        FrmSimStatus &early = shownAtStart.w;
        QVERIFY(early.isVisible());
        FrmSimStatus late(rig.form, nullptr, &shownAtStart.player);
        QVERIFY(late.findChildren<QWidget *>().isEmpty());

        rig.feed(recordedBurst());
        rig.feed({QStringLiteral("I_ALR841,25,77"), QStringLiteral("I_ALR841,23"), QStringLiteral("I_ALR841,40"),
                  QStringLiteral("I_ALR841,2,0687654321"), QStringLiteral("I_ALR000,101,30,17")});
        rig.form.setEsnLabel(QStringLiteral("GW-0042"));
        rig.form.setClockLabels(QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("07"),
                                QStringLiteral("24/05/24"));
        // The slaves' versions, read by the panel's batch.
        QVERIFY(rig.form.statistics().cmdGeSID_Click());
        rig.feed({QStringLiteral("A_SID33,,,,,,,2.06"), QStringLiteral("A_SID84,,,,,,,2.07")});
        QCOMPARE(rig.form.statistics().versions().size(), 2);
        // The cell information of port 1, waiting on its bar.
        rig.form.actions().openPortMenu(1);
        rig.form.actions().mnuGetCell_Click();
        rig.feed(QStringLiteral("A_CLM11,262,1001,2F3A,35,62,40"));
        QVERIFY(rig.form.cellInfo().isOpen());
        // One SIM's statistics in the message frame, the statistics panel shown, the rights taken.
        rig.feed(QStringLiteral("A_STR11,2,125:07,10,7,250,8997201,4250101"));
        rig.form.statistics().cmdShowBcch_Click();
        rig.form.setRightsEnabled(false);
        early.refreshNow();

        late.show();
        QVERIFY(QTest::qWaitForWindowExposed(&late));
        QVERIFY(late.cellInfoWidget()->isVisible());
        QVERIFY(late.progressWidget()->isVisible());
        QVERIFY(late.messageFrame()->isVisible());
        QCOMPARE(late.label(QStringLiteral("lblESN"))->text(), QStringLiteral("GW-0042"));
        QVERIFY(!late.button(QStringLiteral("cmdSTSRefresh"))->isEnabled());
        QCOMPARE(late.statisticsWidget()->versionList()->topLevelItemCount(), 2);
        QCOMPARE(shownState(late), shownState(early));
        const QString dir = qEnvironmentVariable("HALVANE_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            rig.form.statistics().cmdShowBcch_Click(); // the panel aside, for the cells
            QVERIFY(late.grab().save(dir + QStringLiteral("/monitor_built_late.png")));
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
        // A swatch tells its colour, not only its row.
        QCOMPARE(d.swatch(0)->accessibleDescription(), QStringLiteral("red 255, green 0, blue 0"));
        d.cancelButton()->click();
        QCOMPARE(rig.form.colours(), CellColours::defaults());
        QVERIFY(!rig.home.read(QStringLiteral("Setting.xml")).contains("Colors"));
    }

    // The cells: Tab leaves the grid (the arrow keys move inside it), and so does Ctrl+Tab.
    void keyboardLeavesTheGrid()
    {
        MonitorRig rig;
        MonitorWindowRig mon(rig);
        QVERIFY(mon.active());
        FrmSimStatus &w = mon.w;
        PortGridView *grid = w.grid();
        for (const auto mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
            grid->setFocus(Qt::TabFocusReason);
            grid->setCurrentIndex(grid->gridModel()->indexOfPort(31));
            QTest::keyClick(grid, Qt::Key_Right);
            QCOMPARE(PortGridModel::portOf(grid->currentIndex()), 32);
            QTest::keyClick(grid, Qt::Key_Tab, mods);
            QVERIFY2(w.focusWidget() != grid, qPrintable(QString::number(int(mods))));
            QCOMPARE(PortGridModel::portOf(grid->currentIndex()), 32);
        }
    }

    // Every text of a cell, at its longest, has room of its own inside the cell: none cut, none
    // on the border, none over another text, the signal bars, a picture or a lamp.
    void cellTextsHaveRoom()
    {
        PortCell c;
        c.strengthDb = QStringLiteral("-113db");
        c.networkId = QStringLiteral("310410");
        c.networkIdBold = true;
        c.rmHm = QStringLiteral("Rm");
        c.netBcch = QStringLiteral("BCCH: 1023\\63");
        c.sms = true;
        c.msg = QStringLiteral("NETWORK PERSONALIZATION is required");
        c.limit = QStringLiteral("Count:00125:07");
        c.bch = QStringLiteral("Port #32 (RESERVED2)");
        c.simNum = QStringLiteral("SIM #4");
        PortCell dialling = c;
        dialling.msg = QStringLiteral("REJECTED-OUT OF SERVICE");
        dialling.msgNumber = QStringLiteral("+31624000000123");
        dialling.bch = QStringLiteral("Port #32,  B-Ch #30");
        const QRect inside = QRect(QPoint(0, 0), PortGridView::cellSize()).adjusted(2, 1, -2, -1);
        for (const PortCell &cell : {c, dialling}) {
            const QVector<PortGridView::CellText> texts = PortGridView::cellTexts(cell);
            const QVector<QPair<QString, QRect>> pictures = PortGridView::cellPictures(cell);
            for (const PortGridView::CellText &t : texts) {
                QVERIFY2(t.fits, qPrintable(t.element + QStringLiteral(" cut: ") + t.text));
                QVERIFY2(inside.contains(t.rect), qPrintable(t.element + QStringLiteral(" on the border")));
                for (const PortGridView::CellText &other : texts) {
                    if (&other != &t)
                        QVERIFY2(!t.rect.intersects(other.rect), qPrintable(t.element + u'/' + other.element));
                }
                for (const auto &[element, rect] : pictures)
                    QVERIFY2(!t.rect.intersects(rect), qPrintable(t.element + QStringLiteral(" over ") + element));
            }
        }
        QVERIFY(PortGridView::cellSize().width() >= 217 && PortGridView::cellSize().height() >= 70);

        // The weight and colour each text is painted in: the status texts and the SIM always bold,
        // the network and the BCCH as the events mark them, the binding red when marked so.
        dialling.bchRed = true;
        QStringList bold, red;
        for (const PortGridView::CellText &t : PortGridView::cellTexts(dialling)) {
            if (t.bold)
                bold << t.element;
            if (t.red)
                red << t.element;
        }
        QCOMPARE(bold, (QStringList{"lblNetworkID", "lblMsg", "lblMsgNumber", "LblSIM_num"}));
        QCOMPARE(red, QStringList{"lblBCH"});
    }

    // The lamps, the new-message picture, the enable box and the menu button carry their own
    // tooltips, the lamps as the status events set them.
    void elementsCarryTheirTooltips()
    {
        MonitorRig rig;
        MonitorWindowRig mon(rig);
        FrmSimStatus &w = mon.w;
        PortGridView *grid = w.grid();
        const QPoint cell = grid->cellRect(2).topLeft();
        const auto tipAt = [grid, cell](const QRect &r) {
            QToolTip::hideText();
            const QPoint at = cell + r.center();
            QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(grid->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipAt(PortGridView::netLedRect()), QStringLiteral("Network status: no info"));
        QCOMPARE(tipAt(PortGridView::simLedRect()), QStringLiteral("Sim status: no info"));
        rig.feed(QStringLiteral("I_ALR121,40"));
        rig.feed(QStringLiteral("I_ALR121,23"));
        rig.form.haveSMS(true, QStringLiteral("2"));
        QCOMPARE(tipAt(PortGridView::simLedRect()), QStringLiteral("sim status:SIM ready"));
        QCOMPARE(tipAt(PortGridView::netLedRect()), QStringLiteral("Network status: REGISTERED"));
        QCOMPARE(tipAt(PortGridView::smsPictureRect()), QStringLiteral("You have new SMS message"));
        QCOMPARE(tipAt(PortGridView::enableBoxRect()), QStringLiteral("Enable\\Disable This Port"));
        QCOMPARE(tipAt(PortGridView::menuButtonRect()), QStringLiteral("Port Menu"));
        // Elsewhere on the cell no tooltip; its description tells assistive technology everything.
        QCOMPARE(grid->toolTipAt(cell + QPoint(60, 40)), QString());
        QVERIFY(grid->gridModel()->indexOfPort(2).data(Qt::AccessibleDescriptionRole).toString().contains(
            QStringLiteral("sim status:SIM ready")));
    }

    // The cell information: centred on the window at each opening, in front, the focus on its "X";
    // its outline comes from its picture and leaves every button whole; Escape closes it.
    void cellInformationPanel()
    {
        MonitorRig rig;
        rig.connect();
        MonitorWindowRig mon(rig);
        QVERIFY(mon.active());
        FrmSimStatus &w = mon.w;
        CellInfoWidget *panel = w.cellInfoWidget();
        panel->move(0, 0); // dragged aside earlier
        rig.form.actions().openPortMenu(1);
        rig.form.actions().mnuGetCell_Click();
        rig.feed(QStringLiteral("A_CLN11,262,1001,2F3B,35,75,30,262,1001,2F3C,33,81,99,262,1002,FFFF,63,1023,105,"
                                "262,1001,2F3E,12,90,20,262,65535,FFFF,63,124,64,262,1001,3000,1,5,1"));
        QVERIFY(panel->isVisible());
        QVERIFY((panel->geometry().center() - w.rect().center()).manhattanLength() <= 2);
        QCOMPARE(w.focusWidget(), panel->closeButton());

        // The outline is the panel's picture: every point of "Auto", "X" and the selectors hits them.
        QVERIFY(!panel->outline().isEmpty());
        QCOMPARE(panel->mask(), panel->outline());
        QList<QPushButton *> buttons{panel->autoButton(), panel->closeButton()};
        for (int j = 0; j < 6; ++j)
            buttons << panel->selector(j);
        for (QPushButton *b : buttons) {
            QVERIFY(b->isVisible());
            const QRect r = b->geometry();
            for (const QPoint p : {r.center(), r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1),
                                   r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1)}) {
                QWidget *hit = w.childAt(panel->mapTo(&w, p));
                QVERIFY2(hit == b || b->isAncestorOf(hit), qPrintable(b->objectName()));
            }
        }
        rig.sent();
        QTest::mouseClick(panel->autoButton(), Qt::LeftButton);
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("C_CLM11,0")});
        QVERIFY(!panel->isVisible());

        rig.form.actions().openPortMenu(1);
        rig.form.actions().mnuGetCell_Click();
        QVERIFY(panel->isVisible());
        QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
        QVERIFY(!rig.form.cellInfo().isOpen());
        QVERIFY(!panel->isVisible());
    }

    // The statistics panel takes the focus when it opens (its pages), Escape closes it as its "X"
    // does, and the focus goes back where it was.
    void statisticsPanelTakesTheFocus()
    {
        MonitorRig rig;
        rig.connect();
        MonitorWindowRig mon(rig);
        QVERIFY(mon.active());
        FrmSimStatus &w = mon.w;
        w.grid()->setFocus();
        w.button(QStringLiteral("cmdShowBcch"))->click();
        StatisticsPanelWidget *panel = w.statisticsWidget();
        QVERIFY(panel->isVisible());
        QCOMPARE(w.focusWidget(), panel->tabs()->tabBar());
        QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
        QVERIFY(!panel->isVisible());
        QVERIFY(!rig.form.statistics().panelVisible());
        QCOMPARE(w.focusWidget(), w.grid());
        // Escape with the panel closed leaves it closed.
        QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
        QVERIFY(!rig.form.statistics().panelVisible());
    }

    // The dialler takes the focus when it opens and Escape puts it away.
    void diallerTakesTheFocus()
    {
        MonitorRig rig;
        rig.connect();
        MonitorWindowRig mon(rig);
        QVERIFY(mon.active());
        FrmSimStatus &w = mon.w;
        w.grid()->setFocus();
        rig.form.cmdDTMF_Click();
        zDial *dialler = w.diallerWidget();
        QVERIFY(dialler->isVisible());
        QCOMPARE(w.focusWidget(), dialler->txtDial());
        QTest::keyClick(dialler->txtDial(), Qt::Key_Escape);
        QVERIFY(!dialler->isVisible());
        QCOMPARE(w.focusWidget(), w.grid());
    }

    // The chart's day buttons are drawn in the style and font the window keeps for them, and its
    // "Get Data" is named as it reads.
    void chartDayButtons()
    {
        MonitorRig rig;
        MonitorWindowRig mon(rig);
        TimeTableChartPanel *chart = mon.w.chartPanel();
        QVERIFY(chart);
        const QFontInfo arial(QFont(QStringLiteral("Arial"), 9));
        for (int d = 0; d < 7; ++d) {
            const OwnerButtonModel &m = chart->cmdDay(d)->model();
            QCOMPARE(m.ButtonStyle(), 2);
            QCOMPARE(m.Mode(), int(OwnerButtonModel::kOption));
            QCOMPARE(QFontInfo(m.Font()).family(), arial.family());
            QCOMPARE(m.Font().pointSize(), 9);
        }
        QCOMPARE(chart->cmdDay(5)->accessibleName(), QStringLiteral("Monday"));
        QCOMPARE(announcedName(chart->cmdGetASRSimData()), QStringLiteral("Get Data"));
    }

    // The port menu is announced while it is open: named for its port, its first item current
    // (focused for assistive technology), as the keyboard finds it.
    void portMenuIsAnnounced()
    {
        MonitorRig rig;
        rig.form.setRightsEnabled(true);
        MonitorWindowRig mon(rig);
        FrmSimStatus &w = mon.w;
        QMetaObject::invokeMethod(w.grid(), "menuRequested", Q_ARG(int, 6), Q_ARG(QPoint, w.mapToGlobal(QPoint(50, 50))));
        QMenu *menu = w.portMenu();
        QVERIFY(menu && menu->isVisible());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Port 6 menu"));
        QVERIFY(!iface->state().invisible);
        QCOMPARE(menu->activeAction(), menu->actions().first());
        QVERIFY(iface->child(0)->state().focused);
        menu->close();
    }

    // A screen reader follows the port menu by its events, since Qt keeps popup menus out of the
    // application's windows: the menu and each submenu tell that they opened (named), every
    // item the arrow keys reach is focused by its caption, a submenu closed with Left or Escape
    // gives the focus back to its own item, and Escape closes the menu back to its port cell.
    void portMenuFollowedByItsEvents()
    {
        MonitorRig rig;
        rig.form.setRightsEnabled(true);
        MonitorWindowRig mon(rig);
        QVERIFY(mon.active());
        FrmSimStatus &w = mon.w;
        PortGridView *grid = w.grid();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, 1)); // port 6
        QCoreApplication::processEvents();
        AccessibleEvents events;
        // What the events told after a key: "opened <name>", "closed <name>", "focus <name>".
        const auto after = [&events](QWidget *target, Qt::Key key) {
            events.clear();
            QTest::keyClick(target, key);
            QCoreApplication::processEvents();
            QStringList told;
            for (const AccessibleEvents::Event &e : events.all()) {
                if (e.type == QAccessible::PopupMenuStart)
                    told << QStringLiteral("opened ") + e.name;
                else if (e.type == QAccessible::PopupMenuEnd)
                    told << QStringLiteral("closed ") + e.name;
                else if (e.type == QAccessible::Focus)
                    told << QStringLiteral("focus ") + e.name;
            }
            return told;
        };

        QCOMPARE(after(grid, Qt::Key_Menu), (QStringList{"opened Port 6 menu", "focus Enable Port"}));
        // The menu deletes itself once closed.
        const QPointer<QMenu> menu = w.portMenu();
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(after(menu, Qt::Key_Down), QStringList{"focus Refresh Port"});
        while (menu->activeAction() && menu->activeAction()->text() != QLatin1String("Reset statistics"))
            QTest::keyClick(menu, Qt::Key_Down);
        QMenu *sub = menu->activeAction()->menu();
        QVERIFY(sub);
        QCOMPARE(after(menu, Qt::Key_Right), (QStringList{"opened Reset statistics", "focus SIM 1"}));
        QVERIFY(keepShot(*menu, QStringLiteral("monitor-port-menu.png")));
        QVERIFY(keepShot(*sub, QStringLiteral("monitor-port-submenu.png")));
        QCOMPARE(after(sub, Qt::Key_Down), QStringList{"focus SIM 2"});
        QCOMPARE(after(sub, Qt::Key_Left), (QStringList{"closed Reset statistics", "focus Reset statistics"}));
        QCOMPARE(after(menu, Qt::Key_Down), QStringList{"focus Read statistics"});
        QCOMPARE(after(menu, Qt::Key_Right), (QStringList{"opened Read statistics", "focus SIM 1"}));
        QCOMPARE(after(menu->activeAction()->menu(), Qt::Key_Escape),
                 (QStringList{"closed Read statistics", "focus Read statistics"}));

        const QStringList closing = after(menu, Qt::Key_Escape);
        QVERIFY2(closing.contains(QStringLiteral("closed Port 6 menu")), qPrintable(closing.join(u'|')));
        QCOMPARE(closing.last(), QStringLiteral("focus Port 6"));
        QVERIFY(!menu || !menu->isVisible());
        QCOMPARE(QApplication::focusWidget(), grid);

        // A port off the grid's diagonal (port 7: row 1, column 2; port 10 lies at row 2,
        // column 1) is told by its own row and column when its menu gives the focus back.
        grid->setCurrentIndex(grid->model()->index(1, 2));
        QCoreApplication::processEvents();
        QCOMPARE(after(grid, Qt::Key_Menu), (QStringList{"opened Port 7 menu", "focus Enable Port"}));
        const QPointer<QMenu> offDiagonal = w.portMenu();
        QVERIFY(offDiagonal && offDiagonal->isVisible());
        const QStringList closingOff = after(offDiagonal, Qt::Key_Escape);
        QVERIFY2(closingOff.contains(QStringLiteral("closed Port 7 menu")), qPrintable(closingOff.join(u'|')));
        QCOMPARE(closingOff.last(), QStringLiteral("focus Port 7"));
        QCOMPARE(QApplication::focusWidget(), grid);
    }
};

QTEST_MAIN(TestMonitorWindowUi)
#include "tst_monitorwindow_ui.moc"
