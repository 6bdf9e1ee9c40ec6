// The debug page in the main window: the log box holds exactly the log's text in its colours,
// the switches and boxes reach the log, Search selects what it found; and the windows the page and
// the main window open: the command-file loader (modal, after the click), the backup wizard (the
// Backup / Restore right, one window), the passwords dialog, and the forwarding socket stopping
// when the Debug right goes.

#include "controls/ui/hyperlink.h"
#include "controls/ui/autocombo.h"
#include "link/consolecore.h"
#include "link/debuglog.h"
#include "link/connection.h"
#include "mainwindow/backupwizard.h"
#include "mainwindow/debugconsole.h"
#include "mainwindow/forwardsocket.h"
#include "mainwindow/systemform.h"
#include "mainwindow/ui/frmbackup.h"
#include "mainwindow/ui/frmfileload.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/frmpsw.h"
#include "mainwindow/ui/pages_debug.h"
#include "mainwindow/ui/pages_ports.h"
#include "mainwindow/ui/pages_system.h"
#include "model/gatewaydata.h"
#include "support/shownstate.h"
#include "support/windowrig.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTcpServer>
#include <QTextEdit>
#include <QtTest>


using namespace halvane;
using namespace halvane::test;

namespace {

struct Window : WindowRig {
    Window() { openOnFakeLink(); }
    DebugPage &page() { return *w().debugPage(); }
    void grant(const QString &mask)
    {
        QString m = mask;
        w().connection().rights().applyLoginMask(m);
    }
};

// Runs fn once the modal window that `trigger` opens is up, and closes it; true when one opened.
bool whileModal(const std::function<void()> &trigger, const std::function<void(QWidget *)> &fn)
{
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            poll.stop();
            seen = true;
            fn(modal);
            modal->close();
        }
    });
    poll.start(5);
    trigger();
    const bool opened = QTest::qWaitFor([&] { return seen; }, 2000);
    QTest::qWait(10);
    return opened;
}

} // namespace

class TestDebugPageUi : public QObject {
    Q_OBJECT

private slots:
    // The page's controls are built when it is first shown, and then show what controls built at
    // start would show after the same traffic: the log in its colours, the line count, the
    // histories, the forwarding socket's state.
    void builtWhenFirstShown()
    {
        auto run = [](bool atStart) -> QStringList {
            Window win;
            win.grant(QStringLiteral("130"));
            if (atStart)
                win.page().log();
            else if (win.page().findChild<QTextEdit *>())
                return {QStringLiteral("built at start")};
            win.w().show();
            if (!QTest::qWaitForWindowExposed(&win.w()))
                return {QStringLiteral("window not shown")};
            win.core().debug.now = [] { return QTime(8, 0, 1); };
            win.core().objSpool.AnalyzeCmd(QStringLiteral("A_SIM111,1"), true);
            win.core().debug.echoSent(QStringLiteral("R_CLK"), false);
            win.core().objSpool.ShowCommand(QStringLiteral("two\r\nlines"));
            if (!atStart && win.page().findChild<QTextEdit *>())
                return {QStringLiteral("built behind another page")};
            win.w().ShowMenuFrame(PageDebug);
            QStringList shown = shownState(&win.page(), {true, false});
            shown << win.page().log()->toHtml();
            return shown;
        };
        const QStringList atStart = run(true);
        QVERIFY2(atStart.size() > 2, qPrintable(atStart.join(u'\n')));
        QCOMPARE(run(false), atStart);
    }

    void logBoxFollowsTheLog()
    {
        Window win;
        win.grant(QStringLiteral("130")); // the page needs the Debug right
        DebugPage &p = win.page();
        QTest::mouseClick(p.enableDebugBox(), Qt::LeftButton);
        QVERIFY(win.core().debug.enableDebug);
        QTest::mouseClick(p.addTimeBox(), Qt::LeftButton);
        QVERIFY(win.core().debug.addTime);
        win.core().debug.now = [] { return QTime(8, 0, 1); };

        win.core().objSpool.AnalyzeCmd(QStringLiteral("A_SIM111,1"), true);
        win.core().debug.echoSent(QStringLiteral("R_CLK"), false);
        win.core().objSpool.ShowCommand(QStringLiteral("two\r\nlines"));
        QCOMPARE(p.log()->toPlainText(), win.core().debug.plainText());
        QCOMPARE(p.lineCountLabel()->text(), QStringLiteral("1"));

        // Each line in its colour: received yellow, sent green.
        const QTextBlock first = p.log()->document()->firstBlock();
        QCOMPARE(first.text(), QStringLiteral("08:00:01 > A_SIM111,1"));
        QCOMPARE(first.begin().fragment().charFormat().foreground().color(), QColor(255, 255, 0));
        QCOMPARE(first.next().begin().fragment().charFormat().foreground().color(), QColor(0, 255, 0));

        // Search: the box's text, found letter case ignored, selected in the log.
        QTest::keyClicks(p.sendBox(), QStringLiteral("sim111"));
        p.searchButton()->click();
        QCOMPARE(p.log()->textCursor().selectedText(), QStringLiteral("SIM111"));

        // "Max lines" and Clear Buffer.
        p.maxLinesBox()->setText(QStringLiteral("50"));
        QCOMPARE(win.core().debug.maxLinesText, QStringLiteral("50"));
        QTest::mouseClick(p.clearButton(), Qt::LeftButton);
        QVERIFY(p.log()->toPlainText().isEmpty());
        QCOMPARE(p.lineCountLabel()->text(), QStringLiteral("0"));

        // "Enable Analyze" cleared: lines are shown and nothing else happens.
        QTest::mouseClick(p.analyzeBox(), Qt::LeftButton);
        QVERIFY(!win.core().debug.analyze);

        // Set Filter takes the filter box's text.
        p.filterCombo()->setText(QStringLiteral("A_MOD*"));
        QTest::mouseClick(p.filterButton(), Qt::LeftButton);
        QCOMPARE(win.core().debug.filter, QStringLiteral("A_MOD*"));
        QTest::mouseClick(p.invertOption(), Qt::LeftButton);
        QVERIFY(win.core().debug.invertFilter);
    }

    void macroOpensTheLoaderAfterTheClick()
    {
        Window win;
        win.grant(QStringLiteral("130"));
        bool wasLoader = false;
        QVERIFY(whileModal([&] { QTest::mouseClick(win.page().macroButton(), Qt::LeftButton); },
                           [&](QWidget *modal) { wasLoader = qobject_cast<FrmFileload *>(modal) != nullptr; }));
        QVERIFY(wasLoader);
        // Kept for the next opening, with its values.
        QVERIFY(win.w().fileLoader());
        QVERIFY(!win.w().fileLoader()->isVisible());
    }

    void passwordsFromTheSystemPage()
    {
        Window win;
        GatewayData.FeatureMask = QStringLiteral("65535");
        bool wasPasswords = false;
        QVERIFY(whileModal([&] { emit win.w().systemPage()->form().passwordsRequested(); },
                           [&](QWidget *modal) { wasPasswords = qobject_cast<FrmPsw *>(modal) != nullptr; }));
        QVERIFY(wasPasswords);
    }

    void backupWizardNeedsItsRight()
    {
        Window win;
        QVERIFY(!win.w().backupWizardLink()->isEnabled());
        QVERIFY(!win.w().portsPage()->backupButton()->isEnabled());
        win.prompt.answer(Prompt::Ok);
        win.w().showBackupWizard();
        QVERIFY(!win.w().backupWindow());
        QCOMPARE(win.prompt.count(), 1);

        win.grant(QStringLiteral("518")); // Backup / Restore, and SIM / Port for the button's page
        QVERIFY(win.w().backupWizardLink()->isEnabled());
        QVERIFY(win.w().portsPage()->backupButton()->isEnabled());
        win.w().portsPage()->backupButton()->click();
        QTRY_VERIFY(win.w().backupWindow() && win.w().backupWindow()->isVisible());
        FrmBackup *first = win.w().backupWindow();
        QCOMPARE(first->windowTitle(), QStringLiteral("Backup or Restore Wizard"));
        QVERIFY(!first->backButton()->isEnabled());
        QVERIFY(!first->groupBox(0)->isEnabled());
        QTest::mouseClick(first->customOption(), Qt::LeftButton);
        QVERIFY(first->groupBox(0)->isEnabled());
        // The link brings the same window forward.
        QTest::keyClick(win.w().backupWizardLink(), Qt::Key_Space);
        QTest::qWait(10);
        QCOMPARE(win.w().backupWindow(), first);

        // Closed and opened again: as at the first opening (page 0, "All data", nothing ticked, no
        // path), so new typing is not added to the old path.
        QTest::mouseClick(first->groupBox(3), Qt::LeftButton);
        QTest::keyClicks(first->backupPathBox(), QStringLiteral("/no/such/folder/gw.bak"));
        first->restorePathBox()->insert(QStringLiteral("old.bak")); // on its hidden page
        first->close();
        QTRY_VERIFY(!win.w().backupWindow());
        win.w().showBackupWizard();
        FrmBackup *again = win.w().backupWindow();
        QVERIFY(!again->groupBox(0)->isEnabled());
        QVERIFY(!again->customOption()->isChecked());
        QVERIFY(!again->groupBox(3)->isChecked());
        QCOMPARE(again->backupPathBox()->text(), QString());
        QCOMPARE(again->restorePathBox()->text(), QString());
        QCOMPARE(win.w().backupWizard().page(), 0);
        QTest::keyClicks(again->backupPathBox(), QStringLiteral("gw.bak"));
        QCOMPARE(win.w().backupWizard().backupPath, QStringLiteral("gw.bak"));
        QVERIFY(win.prompt.allAnswered());
    }

    void forwardingStopsWithTheDebugRight()
    {
        Window win;
        win.grant(QStringLiteral("130")); // Debug alone
        ForwardSocket &fwd = win.w().forwardSocket();
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        win.page().listenPortBox()->setText(QString::number(port));
        QTest::mouseClick(win.page().listenButton(), Qt::LeftButton);
        QTRY_COMPARE(win.page().listenButton()->text(), QStringLiteral("Stop"));
        QVERIFY(!win.page().led()->isHidden());
        QVERIFY(fwd.stateText().startsWith(QStringLiteral("Listening on 127.0.0.1:")));

        win.grant(QStringLiteral("514")); // the Debug right withdrawn
        QCOMPARE(fwd.mode(), ForwardSocket::Mode::Idle);
        QCOMPARE(win.page().listenButton()->text(), QStringLiteral("Start"));
        QVERIFY(win.page().led()->isHidden());
    }
};

QTEST_MAIN(TestDebugPageUi)
#include "tst_debugpage_ui.moc"
