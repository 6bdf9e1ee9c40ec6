// The ISDN, system and handset pages in the real window against the fake gateway: the toolbar's
// keys read the pages, the replies fill the controls (a code the lists do not know shown as an
// extra entry), a click writes, the rights and a running write enable the buttons, and every
// control a person can focus carries a name.
#include "controls/ui/uctoolbar.h"
#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "mainwindow/handsetform.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/pages_handset.h"
#include "mainwindow/ui/pages_isdn.h"
#include "mainwindow/ui/pages_system.h"
#include "model/gatewaydata.h"
#include "support/fakegateway.h"
#include "support/gatewaylogin.h"
#include "support/windowrig.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSet>
#include <QTabBar>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>


using namespace halvane;
using namespace halvane::test;

namespace {

const QString kPass = QStringLiteral("Gw-pass9");

struct Console : WindowRig {
    FakeGateway gw;

    // mask: the rights the login grants.
    bool start(const QString &mask)
    {
        if (!gw.listen())
            return false;
        scriptLogin(gw, kPass, mask, QStringLiteral("GW-7"), QString(32, u'1'));
        // The main page reads the first port once the trees are drawn.
        gw.respond(QStringLiteral("R_MOD11"), QByteArrayLiteral("A_MOD11,2,,,60,3,2,4,16,10,1,50,40,0,20,9\r"));
        dialog.always(netChoice(QStringLiteral("127.0.0.1"), gw.port(), kPass));
        openOnRealLink().show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        if (!logIn())
            return false;
        if (!pumpUntil([this] { return gw.lines().contains(QStringLiteral("R_MOD11")) && isSet(ReadOK); }))
            return false;
        finishRead();
        gw.clearReceived();
        return true;
    }
    // The window goes before the gateway.
    ~Console() { close(); }

    // A read the toolbar started: every item answered, then the bar runs out.
    bool readAnswered(int lines)
    {
        if (!pumpUntil([&] { return gw.lines().size() >= lines && isSet(ReadOK) && ReadCmds.Index >= ReadCmds.last(); }))
            return false;
        finishRead();
        return true;
    }
};

// The focusable controls of a page without a name of their own: a button's text, an accessible
// name, or a label that names the control as its buddy.
QStringList unnamedControls(QWidget *page)
{
    QSet<QWidget *> labelled;
    for (QLabel *l : page->findChildren<QLabel *>()) {
        if (l->buddy() && !l->text().trimmed().isEmpty())
            labelled.insert(l->buddy());
    }
    QStringList unnamed;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (w->focusPolicy() == Qt::NoFocus || w->focusProxy() || !w->isVisibleTo(page))
            continue;
        if (qobject_cast<QTabBar *>(w) || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            continue; // tabs carry their texts; a date box's editor is named by the box
        const auto *button = qobject_cast<QAbstractButton *>(w);
        const bool named = !w->accessibleName().trimmed().isEmpty() || labelled.contains(w)
                           || (button && !button->text().trimmed().isEmpty());
        if (!named)
            unnamed << QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
    }
    return unnamed;
}

} // namespace

class TestSettingsPagesUi : public QObject {
    Q_OBJECT
private slots:
    void isdnPageReadAndWrite();
    void systemPageShowsTheGateway();
    void rightsAndRunsEnableTheButtons();
    void everyControlIsNamed();
};

void TestSettingsPagesUi::isdnPageReadAndWrite()
{
    Console c;
    QVERIFY2(c.start(QStringLiteral("1")), qPrintable(c.gw.failure()));
    c.gw.respond(QStringLiteral("R_ISD"), QByteArrayLiteral("A_ISD1.2,8,4,2,44,23,0,0,5551234,2,3,6,2,1,0,150\r"));
    c.gw.respond(QStringLiteral("C_ISD*"), QByteArrayLiteral("OK\r"));

    IsdnPage &page = *c.w().isdnPage();
    // Start-up: every list on its first entry, the alert timer off.
    QCOMPARE(page.combo(IsdnList::Country)->currentText(), QStringLiteral("USA and Canada"));
    QVERIFY(!page.alertTimerBox()->isEnabled());

    c.w().toolbar()->click(QStringLiteral("isdn"));
    QVERIFY(c.readAnswered(1));
    QCOMPARE(c.w().currentPage(), 1);
    QCOMPARE(page.ismVersionBox()->text(), QStringLiteral("1.2"));
    QCOMPARE(page.combo(IsdnList::IsdnVersion)->currentText(), QStringLiteral("AT&T 5ESS"));
    QCOMPARE(page.combo(IsdnList::Country)->currentText(), QStringLiteral("44 (not in list)"));
    QVERIFY(!page.combo(IsdnList::Country)->isEnabled());
    QCOMPARE(page.combo(IsdnList::NumberingPlan)->currentText(), QStringLiteral("Land mobile numbering plan"));
    QCOMPARE(page.localNumberBox()->text(), QStringLiteral("5551234"));
    QCOMPARE(page.alertTimerBox()->text(), QStringLiteral("150"));
    QVERIFY(!page.alertTimerBox()->isEnabled()); // "Real Processing"

    // The operator picks "Imitation Processing" and types a timer.
    page.combo(IsdnList::IncomingMode)->setFocus();
    QTest::keyClick(page.combo(IsdnList::IncomingMode), Qt::Key_Down);
    QVERIFY(page.alertTimerBox()->isEnabled());
    page.alertTimerBox()->clear();
    QTest::keyClicks(page.alertTimerBox(), QStringLiteral("25"));
    QTest::mouseClick(page.writeButton(), Qt::LeftButton);
    QVERIFY(c.pumpUntil([&] { return c.gw.lines().size() == 2 && !c.writeTimer().isActive(); }));
    QCOMPARE(c.gw.lines(), (QStringList{"R_ISD", "C_ISD8,4,2,44,23,0,0,5551234,2,3,6,2,1,1,025"}));
}

void TestSettingsPagesUi::systemPageShowsTheGateway()
{
    Console c;
    QVERIFY2(c.start(QStringLiteral("1")), qPrintable(c.gw.failure()));
    SystemPage &page = *c.w().systemPage();
    // The login's clock report moved the date picker; the weekday list shows the date's own weekday
    // (5 February 2007 was a Monday), not the one reported beside it. The time boxes wait for the
    // page's own read.
    QCOMPARE(page.datePicker()->date(), QDate(2007, 2, 5));
    QCOMPARE(page.weekdayList()->currentText(), QStringLiteral("Monday "));
    QCOMPARE(page.hoursBox()->text(), QString());
    QCOMPARE(page.minutesBox()->text(), QString());
    QVERIFY(!page.weekdayList()->isEnabled());
    // A date the operator picks brings its own weekday.
    page.datePicker()->setFocus();
    page.datePicker()->setDate(QDate(2024, 3, 3));
    QCOMPARE(page.weekdayList()->currentText(), QStringLiteral("Sunday "));

    // The first visit reads clock and version; the read ends on the version, and the page shows
    // the time it read all the same. The gateway reports Tuesday for a Thursday: the list and the
    // written line both say Thursday (5).
    c.gw.respond(QStringLiteral("R_CLK"), QByteArrayLiteral("A_CLK29,02,24,3,23,59\r"));
    c.gw.respond(QStringLiteral("R_SYS"), QByteArrayLiteral("A_SYS6.1.4,2,2,2\r"));
    c.w().toolbar()->click(QStringLiteral("system"));
    QVERIFY(c.readAnswered(2));
    QCOMPARE(c.gw.lines(), (QStringList{"R_CLK", "R_SYS"}));
    QCOMPARE(c.w().systemVersionText(), QStringLiteral("6.1.4"));
    QCOMPARE(page.datePicker()->date(), QDate(2024, 2, 29));
    QCOMPARE(page.weekdayList()->currentText(), QStringLiteral("Thursday "));
    QCOMPARE(page.hoursBox()->text(), QStringLiteral("23"));
    QCOMPARE(page.minutesBox()->text(), QStringLiteral("59"));
    c.gw.respond(QStringLiteral("C_CLK*"), QByteArrayLiteral("OK\r"));
    c.gw.clearReceived();
    QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("cmdSetTime")), Qt::LeftButton);
    QVERIFY(c.pumpUntil([&] { return c.gw.lines().size() == 1 && !c.writeTimer().isActive(); }));
    QCOMPARE(c.gw.lines(), QStringList{QStringLiteral("C_CLK29,02,24,5,23,59")});
    QCOMPARE(page.weekdayList()->currentText(), QStringLiteral("Thursday "));

    // The operator edits the hour and a notification box; a clock report (here the gateway's own)
    // moves the date and its weekday and leaves what the operator typed.
    QCheckBox *mail = page.findChild<QCheckBox *>(QStringLiteral("chkEML2"));
    QVERIFY(mail && !mail->isChecked());
    page.hoursBox()->setFocus();
    page.hoursBox()->selectAll();
    QTest::keyClicks(page.hoursBox(), QStringLiteral("07"));
    mail->setChecked(true);
    c.gw.sendNow("A_CLK01,03,24,6,08,15\r");
    QVERIFY(c.pumpUntil([&] { return page.datePicker()->date() == QDate(2024, 3, 1); }));
    QCOMPARE(page.weekdayList()->currentText(), QStringLiteral("Friday "));
    QCOMPARE(page.hoursBox()->text(), QStringLiteral("07"));
    QCOMPARE(page.minutesBox()->text(), QStringLiteral("59"));
    QVERIFY(mail->isChecked());

    // Opened again with data held: the clock frame is filled from the record.
    c.w().toolbar()->click(QStringLiteral("main"));
    c.w().toolbar()->click(QStringLiteral("system"));
    QCOMPARE(page.hoursBox()->text(), QStringLiteral("08"));
    QCOMPARE(page.minutesBox()->text(), QStringLiteral("15"));
    QVERIFY(!mail->isChecked()); // the record's mask names no box

    // The firmware tab's status label follows the gateway's progress lines.
    c.gw.sendNow("Master Updating 40%\r");
    QVERIFY(c.pumpUntil([&] { return page.updateStatusText() == QStringLiteral("Master Updating 40%"); }));
}

void TestSettingsPagesUi::rightsAndRunsEnableTheButtons()
{
    Console c;
    // "SIM / Port" and "Handset" only: no system settings.
    QVERIFY2(c.start(QStringLiteral("36")), qPrintable(c.gw.failure()));
    SystemPage &system = *c.w().systemPage();
    HandsetPage &handset = *c.w().handsetPage();
    QVERIFY(!system.timeFrame()->isEnabled());
    for (int i = 0; i < 5; ++i)
        QVERIFY(!system.conSwitch(i)->isEnabled());
    QVERIFY(handset.isEnabled());
    QVERIFY(!handset.dialButton()->isEnabled());

    // A dial waits for its answer: the commands beside the queue wait with it.
    c.gw.respond(QStringLiteral("C_TST1"), QByteArrayLiteral("OK\r"));
    c.w().toolbar()->click(QStringLiteral("hst"));
    QTest::mouseClick(handset.logonButton(), Qt::LeftButton);
    QVERIFY(c.pumpUntil([&] { return handset.dialButton()->isEnabled(); }));
    QVERIFY(c.pumpUntil([&] { return !ManualTimer::of(c.core().ucProgress.timer(1)).isActive(); }));
    QTest::keyClicks(handset.numberBox(), QStringLiteral("5550100"));
    QTest::mouseClick(handset.dialButton(), Qt::LeftButton);
    QVERIFY(c.pumpUntil([&] { return c.writeTimer().isActive(); }));
    QVERIFY(!handset.dialButton()->isEnabled());
    QVERIFY(!handset.stopButton()->isEnabled());
    QVERIFY(!handset.logonButton()->isEnabled());
    QVERIFY(!handset.logoutButton()->isEnabled());
    QVERIFY(c.gw.waitForLines(2));
    QCOMPARE(c.gw.lines().last(), QStringLiteral("C_HST11,5550100"));

    c.gw.sendNow("OK\r");
    QVERIFY(c.pumpUntil([&] { return handset.stopButton()->isEnabled(); }));
    QVERIFY(handset.logoutButton()->isEnabled());
    QCOMPARE(c.core().ucProgress.getPanelText(QStringLiteral("connect")), QStringLiteral("Start Call to 5550100"));
}

void TestSettingsPagesUi::everyControlIsNamed()
{
    Console c;
    QVERIFY2(c.start(QStringLiteral("1")), qPrintable(c.gw.failure()));
    for (MainPageBase *page : {static_cast<MainPageBase *>(c.w().isdnPage()),
                               static_cast<MainPageBase *>(c.w().systemPage()),
                               static_cast<MainPageBase *>(c.w().handsetPage())}) {
        c.w().ShowMenuFrame(page->pageIndex());
        if (page == c.w().systemPage()) {
            for (int tab = 0; tab < 2; ++tab) {
                c.w().systemPage()->tabs()->setCurrentIndex(tab);
                QCOMPARE(unnamedControls(page), QStringList{});
                c.saveShot(QStringLiteral("page2_tab%1").arg(tab));
            }
        } else {
            QCOMPARE(unnamedControls(page), QStringList{});
            c.saveShot(QStringLiteral("page%1").arg(page->pageIndex()));
        }
    }
}

QTEST_MAIN(TestSettingsPagesUi)
#include "tst_settingspages_ui.moc"
