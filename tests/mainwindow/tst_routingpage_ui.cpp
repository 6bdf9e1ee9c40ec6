// The routing page's widgets: they show the page's values, hand edits, clicks and drops on, open
// their boxes after the click has returned, refuse command-breaking characters as typed, give
// every focusable control a name, and the main window routes the routing replies to the page.
// With HALVANE_SHOTS_DIR set, pictures of the five tabs are kept there.

#include "controls/ui/rozorudewidget.h"
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/pages_routing.h"
#include "model/gatewaydata.h"
#include "support/manualtimer.h"
#include "support/scriptedprompt.h"
#include "support/shots.h"
#include "support/temphome.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

// Members are built in declaration order, so the home, timers and prompt exist before the core and
// outlive it. The page is held by pointer so that it can be built after the shared state has been
// reset.
struct Page {
    TempHome home;
    ManualTimerFactory timers;
    ScriptedPrompt prompt;
    ConsoleCore core;
    std::unique_ptr<RoutingPage> page;

    // The queue state and GatewayData are shared by the whole program, so both are reset before
    // the page is built; otherwise a test would start from values the previous one left.
    Page()
    {
        resetQueueState();
        ResetGatewayData();
        page = std::make_unique<RoutingPage>(core);
        page->initGrids();
        page->layoutRows();
        page->selectFirstEntries();
        page->resize(740, 480);
        page->show();
    }
    ~Page()
    {
        // The page goes first, while the core it was built on is still there and before the shared
        // record is emptied.
        page.reset();
        ResetGatewayData();
    }
};

// Acts out a drag by sending the enter event and then the drop straight to the target. The payload
// reads "column:row": "0:0" is port row 0's channel label and "1:3" is stock cell 3. sendEvent
// returns only after delivery, so the mime data on the stack outlives both events.
void drop(QWidget *target, const QByteArray &payload)
{
    QMimeData mime;
    mime.setData(TslChannelLabel::mimeType(), payload);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent ev(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &ev);
}

} // namespace

class TestRoutingPageUi : public QObject {
    Q_OBJECT

private slots:
    void showsTheForm();
    void editsAndDrops();
    void boxesComeAfterTheClick();
    void everyControlHasAName();
    void mainWindowRoutesReplies();
};

void TestRoutingPageUi::showsTheForm()
{
    Page p;
    QTabWidget *tabs = p.page->tabs();
    QCOMPARE(tabs->count(), 5);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Ports / Prefixes"));
    QCOMPARE(tabs->tabText(4), QStringLiteral("Access to E1"));
    QCOMPARE(p.page->channelLabel(5)->text(), QStringLiteral("B-Ch #1"));
    QVERIFY(!p.page->byPrefixBox()->isChecked());

    GatewayData.AllocMode = QStringLiteral("6");
    // The entry at (2, 2) appears on row 5, which fits four ports to a first number: (2 - 1) * 4 +
    // (2 - 1) = 5. Its three values are the enable flag, the channel code (32 shows as RESERVED2)
    // and the prefix.
    GatewayData.prt(2, 2) = {QStringLiteral("1"), QStringLiteral("32"), QStringLiteral("4")};
    p.page->ShowTslSettings();
    QCOMPARE(p.page->channelLabel(5)->text(), QStringLiteral("RESERVED2"));
    QVERIFY(p.page->portBox(5)->isChecked());
    QVERIFY(p.page->byPrefixBox()->isChecked());
    QVERIFY(p.page->modeOption(2)->isChecked());
    QVERIFY(!p.page->modeOption(0)->isEnabled());

    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t); // the link is down: only the frame changes
        QCoreApplication::processEvents();
        const QImage shot = p.page->grab().toImage();
        QVERIFY(!shot.isNull());
        QVERIFY(keepShot(shot, QStringLiteral("routing%1.png").arg(t + 1)));
    }
    // tabIndex() counts from 1 while QTabWidget counts from 0, so the loop's last tab, 4, reads as
    // 5.
    QCOMPARE(p.page->tabIndex(), 5);
    QCOMPARE(p.prompt.count(), 0);
}

void TestRoutingPageUi::editsAndDrops()
{
    Page p;
    RoutingForm &f = p.page->form();
    // Typing into a prefix box: the comma never gets in.
    QLineEdit *prf = p.page->prefixBox(2);
    // Key events pass through the box's own input handling, which a plain setText would not show.
    // The keys 1, comma and 2 leave "12", and the form's row follows without a separate commit.
    QTest::keyClicks(prf, QStringLiteral("1,2"));
    QCOMPARE(prf->text(), QStringLiteral("12"));
    QCOMPARE(f.portRow(2).prefix, QStringLiteral("12"));
    QTest::keyClicks(p.page->waitTimeBox(), QStringLiteral("15"));
    QCOMPARE(f.waitTime(), QStringLiteral("15"));

    // Port 1's label dropped on stock cell 3, then on port 2 (occupied: refused).
    drop(p.page->stockLabel(3), "0:0");
    QCOMPARE(p.page->stockLabel(3)->text(), QStringLiteral("B-Ch #1"));
    QCOMPARE(p.page->channelLabel(0)->text(), QString());
    drop(p.page->channelLabel(1), "1:3");
    QCOMPARE(p.page->stockLabel(3)->text(), QStringLiteral("B-Ch #1"));
    // The first drop was a move and left port row 0 empty, so this row can take the label back.
    // The stock cell then returns to a default TslLabel.
    drop(p.page->channelLabel(0), "1:3");
    QCOMPARE(p.page->channelLabel(0)->text(), QStringLiteral("B-Ch #1"));
    QCOMPARE(f.portRow(3).stock, TslLabel{});
    // A drop that carries something else (an unknown column, no number, a row out of range)
    // changes nothing.
    const TslLabel before = f.portRow(4).bch;
    const QString shown = p.page->channelLabel(4)->text();
    QVERIFY(!shown.isEmpty());
    for (const QByteArray &junk : {QByteArray("9:x"), QByteArray("0:x"), QByteArray("0:99"), QByteArray("0")}) {
        drop(p.page->channelLabel(4), junk);
        QCOMPARE(f.portRow(4).bch, before);
        QCOMPARE(p.page->channelLabel(4)->text(), shown);
    }

    // "By Prefixes" and the options follow the form.
    p.page->modeOption(0)->click();
    p.page->byPrefixBox()->click();
    QVERIFY(p.page->modeOption(1)->isChecked());
    QCOMPARE(f.modeOption(), 1);

    // A port's enable box.
    p.page->portBox(7)->click();
    QCOMPARE(f.portRow(7).enabled, 1);
}

void TestRoutingPageUi::boxesComeAfterTheClick()
{
    Page p;
    QPushButton *write = p.page->button(QStringLiteral("cmdTSLWrite_PRT"));
    QVERIFY(write);
    p.prompt.answer(Prompt::Ok);
    // click() runs the connected slots before it returns, so a count of 0 on the next line proves
    // that the box was put off to the event loop. QTRY_COMPARE then runs that loop until the box
    // has come. The answer is queued beforehand because the box needs it at once.
    write->click();
    QCOMPARE(p.prompt.count(), 0); // not inside the click
    QTRY_COMPARE(p.prompt.count(), 1);
    QCOMPARE(p.prompt.at(0).text, QStringLiteral("the gateway not connected, you must to connect first."));
    for (const char *name : {"cmdTslGetData0", "cmdTSLWrite_BCH", "cmdTslWritePrefixes", "cmdTslPrfEraseAll",
                             "cmdTslWriteAccE1", "cmdWriteDela", "cmdDELA", "txtTSLGRPSet", "cmdTslImport0",
                             "cmdTslAccessE1_3"})
        QVERIFY2(p.page->button(QString::fromLatin1(name)), name);
}

void TestRoutingPageUi::everyControlHasAName()
{
    Page p;
    const QList<QWidget *> widgets = p.page->findChildren<QWidget *>();
    QStringList unnamed;
    for (QWidget *w : widgets) {
        // A control without focus cannot be reached by keyboard, and a child that is a window of
        // its own, such as a popup, is not part of the page's tab order.
        if (w->focusPolicy() == Qt::NoFocus || w->isWindow())
            continue;
        if (!w->accessibleName().isEmpty())
            continue;
        // Qt's accessibility uses a button's text as its name when no other is set, and a label's
        // buddy link names the widget it points to, so both count as names here.
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().isEmpty())
            continue;
        bool buddy = false;
        for (QLabel *l : p.page->findChildren<QLabel *>())
            buddy = buddy || l->buddy() == w;
        if (buddy)
            continue;
        // The line edit inside a named combo.
        QWidget *up = w->parentWidget();
        bool inNamed = false;
        // The climb stops at the page itself, so only combos inside the page can lend their name
        // to an inner widget.
        for (; up && up != p.page.get(); up = up->parentWidget()) {
            if (qobject_cast<QComboBox *>(up) && !up->accessibleName().isEmpty())
                inNamed = true;
        }
        if (inNamed || w->inherits("QScrollArea") || w->inherits("QTabBar") || w->inherits("QScrollBar"))
            continue;
        // Offenders are collected instead of failing on the first, so one run lists the object
        // name and class of every one.
        unnamed << QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", ")));
    QCOMPARE(p.page->gridWidget(RoutingView::Prefixes)->tableView()->accessibleName(), QStringLiteral("Prefix groups"));
}

void TestRoutingPageUi::mainWindowRoutesReplies()
{
    TempHome home;
    ManualTimerFactory timers;
    ScriptedPrompt prompt;
    resetQueueState();
    ResetGatewayData();
    FrmPRIGroups::Options o;
    // Off, so that the ScriptedPrompt made above stays in use and its count at the end means
    // something.
    o.installPrompt = false;
    FrmPRIGroups w(o);
    RoutingPage *page = w.routingPage();
    QCOMPARE(page->form().ucTslPrefixes().Rows(), 513);
    QCOMPARE(page->form().portRow(0).caption, QStringLiteral("Port #1"));
    // Replies are handed straight to the parser, so no link is needed. In "A_PRT21,1,9,3" the 21
    // selects row (2 - 1) * 4 + (1 - 1) = 4, then come the enable flag, channel 9 and prefix 3.
    w.core().objSpool.AnalyzeCmd(QStringLiteral("A_PRT21,1,9,3"), false);
    QCOMPARE(page->channelLabel(4)->text(), QStringLiteral("B-ch #9"));
    QCOMPARE(page->prefixBox(4)->text(), QStringLiteral("3"));
    w.core().objSpool.AnalyzeCmd(QStringLiteral("A_WTP120"), false);
    QCOMPARE(page->waitTimeBox()->text(), QStringLiteral("12"));
    // The 04 picks grid row 4, and the last field, 49, lands in column 2.
    w.core().objSpool.AnalyzeCmd(QStringLiteral("A_EDN04,0,49"), false);
    QCOMPARE(page->form().ucTslNumModif().TextMatrix(4, 2), QStringLiteral("49"));
    // The toolbar's "tsl" with the link down shows the page from the record.
    w.ucToolBar_BtnClick(QStringLiteral("tsl"));
    QCOMPARE(w.currentPage(), 7);
    QCOMPARE(prompt.count(), 0);
    ResetGatewayData();
}

QTEST_MAIN(TestRoutingPageUi)
#include "tst_routingpage_ui.moc"
