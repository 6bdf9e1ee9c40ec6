// The drawn controls as widgets: accessible names and roles from their captions, option groups on
// tab pages, hover timers driven by manual timers, mouse and keyboard through the window system,
// and what the window shows.
#include "controls/ui/chameleonbutton.h"
#include "controls/ui/ucbuttons.h"
#include "support/manualtimer.h"
#include "support/shots.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using halvane::chameleonButton;
using halvane::OwnerButtonModel;
using halvane::ucButtons_H;
using halvane::test::ManualTimer;
using halvane::test::ManualTimerFactory;
using halvane::test::keepShot;

namespace {

// Hands the move straight to the widget, so its handler has run by the time this returns and the
// real pointer stays where it is. A move has no button of its own, so the event names none;
// buttons kept down go in held.
void sendMove(QWidget *w, QPoint p, Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}


} // namespace

// The widgets live on the stack, each declared after its parent. Locals are destroyed in reverse
// order, so a button leaves its parent before the parent deletes its children. Declared the other
// way round, the parent would delete a stack object.
class TestControlWidgets : public QObject {
    Q_OBJECT

private slots:
    // The interface is fetched once and asked again after each change, so role, state and name
    // have to follow the button's present mode, value and caption.
    void accessibleNamesAndRoles()
    {
        QWidget host;
        ucButtons_H day(&host);
        day.setCaption(QStringLiteral("&Monday"));
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&day);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Monday"));
        QCOMPARE(a->role(), QAccessible::Button);
        day.model().setMode(OwnerButtonModel::kOption);
        QCOMPARE(a->role(), QAccessible::RadioButton);
        day.setValue(true);
        QVERIFY(a->state().checked);
        // The name drops the part up to ">" and turns "||" into one space.
        day.setCaption(QStringLiteral("STAT>Line||two"));
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Line two"));

        chameleonButton key(&host);
        key.setCaption(QStringLiteral("5"));
        QAccessibleInterface *k = QAccessible::queryAccessibleInterface(&key);
        QCOMPARE(k->role(), QAccessible::Button);
        QCOMPARE(k->text(QAccessible::Name), QStringLiteral("5"));
        QSignalSpy click(&key, &chameleonButton::Click);
        k->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(click.size(), 1);
    }

    // mo and tu sit on different pages but share the tab widget as container, so selecting tu
    // clears mo. elsewhere has another parent and is selected before tu, which shows that the
    // clearing stays within the group.
    void tabPagesAreOneGroup()
    {
        QTabWidget tabs;
        auto *page1 = new QWidget;
        auto *page2 = new QWidget;
        tabs.addTab(page1, QStringLiteral("Stat"));
        tabs.addTab(page2, QStringLiteral("Chart"));
        ucButtons_H mo(page1), tu(page2);
        QWidget frame;
        ucButtons_H elsewhere(&frame);
        for (ucButtons_H *b : {&mo, &tu, &elsewhere})
            b->model().setMode(OwnerButtonModel::kOption);
        QCOMPARE(ucButtons_H::containerOf(&mo), &tabs);
        mo.setValue(true);
        elsewhere.setValue(true);
        tu.setValue(true);
        QVERIFY(!mo.Value() && tu.Value() && elsewhere.Value());
    }

    void hoverTimerDrivenByTicks()
    {
        // Stands before the buttons, so that the timers they use are manual ones; ManualTimer::of
        // and advance() below rely on that.
        ManualTimerFactory timers;
        QWidget host;
        ucButtons_H b(&host);
        host.show();
        bool over = true;
        // The flag stands in for the pointer check, so the result does not depend on where the
        // real cursor is.
        b.model().cursorOverButton = [&] { return over; };
        QSignalSpy onButton(&b, &ucButtons_H::MouseOnButton);
        sendMove(&b, QPoint(5, 5));
        ManualTimer &t = ManualTimer::of(b.hoverTimer());
        QVERIFY(t.isActive());
        QCOMPARE(t.interval(), 50);
        t.fire();
        QCOMPARE(onButton.size(), 1);
        over = false;
        // One full interval passes: its tick finds the cursor gone, reports false and stops the
        // timer.
        timers.advance(50);
        QCOMPARE(onButton.size(), 2);
        QCOMPARE(onButton.at(1).at(0).toBool(), false);
        QVERIFY(!t.isActive());

        chameleonButton key(&host);
        // The host is already visible, and a child added to a visible parent stays hidden until it
        // is shown itself.
        key.show();
        bool keyOver = true;
        key.model().cursorOverControl = [&] { return keyOver; };
        QSignalSpy out(&key, &chameleonButton::MouseOut);
        sendMove(&key, QPoint(3, 3));
        ManualTimer &poll = ManualTimer::of(key.overTimer());
        QCOMPARE(poll.interval(), 3);
        QVERIFY(poll.isActive());
        keyOver = false;
        timers.advance(3);
        QCOMPARE(out.size(), 1);
        QVERIFY(!poll.isActive());
    }

    void mouseThroughTheWindowSystem()
    {
        QWidget host;
        ucButtons_H b(&host);
        b.model().setMode(OwnerButtonModel::kToggle);
        b.resize(60, 24);
        host.show();
        QStringList log;
        connect(&b, &ucButtons_H::MouseDown, this, [&](int bt, int, float, float) { log << QStringLiteral("down%1").arg(bt); });
        connect(&b, &ucButtons_H::MouseUp, this, [&](int bt, int, float, float) { log << QStringLiteral("up%1").arg(bt); });
        connect(&b, &ucButtons_H::Click, this, [&] { log << QStringLiteral("click"); });
        connect(&b, &ucButtons_H::DoubleClick, this, [&](int bt) { log << QStringLiteral("dbl%1").arg(bt); });
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(30, 12));
        QTest::mouseDClick(&b, Qt::LeftButton, {}, QPoint(30, 12));
        // QTest sends the double-click event alone, so its release has to be sent here. In the log
        // the click gives "down1 up1 click", the event "dbl1 down1" and this release "up1" with no
        // click, which is why the toggle flips once.
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(30, 12));
        QCOMPARE(log.join(QLatin1Char(' ')), QStringLiteral("down1 up1 click dbl1 down1 up1"));
        QVERIFY(b.Value()); // flipped once

        // A release outside the button is no click.
        log.clear();
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(30, 12));
        // x = 100 lies beyond the button's width of 60. MouseUp is still reported, so hosts see a
        // matching pair even when no click follows.
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(100, 12));
        QCOMPARE(log.join(QLatin1Char(' ')), QStringLiteral("down1 up1"));
    }

    void arrowKeysMoveWithinTheGroup()
    {
        QWidget host;
        ucButtons_H a(&host), b(&host), c(&host);
        for (ucButtons_H *x : {&a, &b, &c})
            x->model().setMode(OwnerButtonModel::kOption);
        host.show();
        // Qt gives keyboard focus to widgets of the active window, so without this setFocus()
        // would not select a.
        QApplication::setActiveWindow(&host);
        a.setFocus(Qt::OtherFocusReason);
        QVERIFY(a.Value()); // focus selects in a group with nothing selected
        QSignalSpy keyDown(&a, &ucButtons_H::KeyDown);
        QTest::keyPress(&a, Qt::Key_Right);
        QCOMPARE(keyDown.size(), 0); // arrows never reach the host
        // Lets pending events run before asking who has the focus.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), &b);
        // The release goes to b, as it would from a real keyboard once the focus has moved.
        QTest::keyRelease(&b, Qt::Key_Right);
        QVERIFY(b.Value() && !a.Value());
    }

    // Enabled state runs both ways between widget and model. Following the host must not become an
    // explicit setEnabled(false) on the button: Qt remembers an explicit disable and would keep
    // the button disabled when the host is enabled again.
    void disabledWithItsContainer()
    {
        QWidget host;
        ucButtons_H b(&host);
        host.setEnabled(false);
        QVERIFY(!b.model().Enabled());
        host.setEnabled(true);
        QVERIFY(b.isEnabled() && b.model().Enabled());
        b.model().setEnabled(false);
        QVERIFY(!b.isEnabled());
    }

    void spaceClicksTheChameleon()
    {
        QWidget host;
        chameleonButton key(&host);
        host.show();
        QSignalSpy click(&key, &chameleonButton::Click);
        QTest::keyClick(&key, Qt::Key_Space);
        QCOMPARE(click.size(), 1);
        // Disabling the widget has to reach the model too; the second Space then leaves the count
        // at 1.
        key.setEnabled(false);
        QVERIFY(!key.model().Enabled());
        QTest::keyClick(&key, Qt::Key_Space);
        QCOMPARE(click.size(), 1);
    }

    void windowShowsTheImageInsideItsRegion()
    {
        QWidget host;
        ucButtons_H b(&host);
        b.resize(60, 24);
        b.model().setBackColor(halvane::colour::rgb(200, 200, 200));
        b.model().setButtonStyle(2);
        host.show();
        QVERIFY(!b.mask().contains(QPoint(0, 0))); // corner triangles cut
        QVERIFY(b.mask().contains(QPoint(30, 12)));
        const QImage shot = b.grab().toImage();
        // The compared points lie at the middle of the top edge and near the left edge, away from
        // the cut corners. They correspond as long as grab() gives one image pixel per widget
        // pixel.
        QCOMPARE(shot.pixel(30, 0), b.model().windowImage().pixel(30, 0));
        QCOMPARE(shot.pixel(5, 12), b.model().windowImage().pixel(5, 12));

        // A gallery of every style and look, kept when screenshots are asked for.
        QImage gallery(8 * 70 + 10, 4 * 40 + 20, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, and the gaps between the drawings are never
        // painted.
        gallery.fill(Qt::white);
        QPainter p(&gallery);
        for (int mode = 0; mode < 2; ++mode)
            for (int s = 0; s < 8; ++s) {
                OwnerButtonModel m;
                m.InitNew(QStringLiteral("Mo"), QFont(), 0xFFFFFF);
                m.setButtonStyle(s);
                m.setMode(mode);
                // The second row shows each style with its value set, the first without.
                m.setValue(mode == 1);
                m.Resize(60, 30);
                p.drawImage(10 + s * 70, 10 + mode * 40, m.windowImage());
            }
        for (int look = 1; look <= 14; ++look) {
            halvane::ChameleonModel c;
            c.InitNew(QStringLiteral("Send"), QFont());
            c.setButtonType(look);
            c.Resize(60, 30);
            // Eight looks to a row, below the two rows of styles: look 9 starts the second row at
            // x = 10, y = 140, and look 14 stands at x = 360.
            p.drawImage(10 + ((look - 1) % 8) * 70, 100 + ((look - 1) / 8) * 40, c.image());
        }
        // Painting has to be finished before the image is saved and scaled.
        p.end();
        keepShot(gallery, QStringLiteral("drawn-controls.png"));
        keepShot(gallery.scaled(gallery.size() * 3), QStringLiteral("drawn-controls-3x.png"));
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestControlWidgets)
#include "tst_controlwidgets.moc"
