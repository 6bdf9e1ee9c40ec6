// The main window, the monitor and the statistics window on a 1366 x 768 screen, at a font size
// the test program names (tst_screenfit_usual at 96 dots per inch, tst_screenfit_large at 144: a
// desktop's bigger font, where the program counts 910 x 512 pixels on that screen). Each window
// lies inside the screen's available area; at the usual font it keeps its size and shows no scroll
// bar, at the large one it scrolls; every control can be scrolled into view, and Tab reaches each
// control and brings it into view. With HALVANE_SHOTS_DIR set, pictures of the windows are kept.
//
// The program's main sets the screen before the application is made:
//
//     SCREENFIT_MAIN(TestScreenFit, 144)
#pragma once

#include "link/connection.h"
#include "mainwindow/ui/frmprigroups.h"
#include "model/gatewaydata.h"
#include "model/groups.h"
#include "model/rights.h"
#include "monitor/monitorform.h"
#include "monitor/ui/frmsimstatus.h"
#include "monitor/ui/frmstatics.h"
#include "support/shots.h"
#include "support/windowrig.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace halvane::test::screenfit {

// The controls of window that take the focus by Tab and can be seen, that scroll with content
// (not those inside another scroll area, which scrolls them itself).
inline QList<QWidget *> tabControls(QWidget *window, QScrollArea *scroll)
{
    QList<QWidget *> out;
    for (QWidget *c : scroll->widget()->findChildren<QWidget *>()) {
        if (c->isWindow() || !(c->focusPolicy() & Qt::TabFocus) || !c->isEnabled() || !c->isVisibleTo(window)
            || c->focusProxy())
            continue;
        bool nested = false;
        for (QWidget *p = c->parentWidget(); p && p != scroll->widget(); p = p->parentWidget())
            nested = nested || qobject_cast<QAbstractScrollArea *>(p->parentWidget()) != nullptr;
        if (!nested)
            out << c;
    }
    return out;
}

// c is inside scroll's view (whole where it fits, else in part); a control that shows a cursor or
// a current item (a field, a list) by its part that shows it, as a screen reader follows it.
inline bool inView(QScrollArea *scroll, QWidget *c)
{
    const QRect view = scroll->viewport()->rect();
    const QRect cursor = c->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const bool ownCursor = cursor != c->QWidget::inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect r = ownCursor ? QRect(c->mapTo(scroll->viewport(), cursor.topLeft()), cursor.size())
                              : QRect(c->mapTo(scroll->viewport(), QPoint(0, 0)), c->size());
    return r.width() <= view.width() && r.height() <= view.height() ? view.contains(r) : view.intersects(r);
}

// What the window must hold at this font: inside the area, its size, its bars, every control
// reachable. natural: its size at the usual font.
inline void checkWindow(QWidget &window, QScrollArea *scroll, const QSize &natural, bool largeFont,
                        const QString &shot)
{
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect area = window.screen()->availableGeometry();
    QVERIFY2(area.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1: frame %2,%3 %4x%5 outside the area %6x%7")
                            .arg(window.objectName())
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())
                            .arg(area.width())
                            .arg(area.height())));
    QVERIFY(scroll);
    const bool bars = scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible();
    if (largeFont) {
        QVERIFY(bars);
        QVERIFY(window.width() <= area.width() && window.height() <= area.height());
    } else {
        QVERIFY(!bars);
        QCOMPARE(window.size(), natural);
    }
    QVERIFY(keepShot(window, shot));

    // Every control can be scrolled to.
    const QList<QWidget *> controls = tabControls(&window, scroll);
    QVERIFY(controls.size() > 5);
    for (QWidget *c : controls) {
        scroll->ensureWidgetVisible(c, 0, 0);
        QVERIFY2(inView(scroll, c), qPrintable(QStringLiteral("%1 %2 at %3,%4 %5x%6 in a view of %7x%8")
                                                   .arg(c->objectName(), QString::fromLatin1(c->metaObject()->className()))
                                                   .arg(c->mapTo(scroll->viewport(), QPoint(0, 0)).x())
                                                   .arg(c->mapTo(scroll->viewport(), QPoint(0, 0)).y())
                                                   .arg(c->width())
                                                   .arg(c->height())
                                                   .arg(scroll->viewport()->width())
                                                   .arg(scroll->viewport()->height())));
    }
    // Tab reaches every control and brings each into view.
    scroll->horizontalScrollBar()->setValue(0);
    scroll->verticalScrollBar()->setValue(0);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    controls.first()->setFocus(Qt::TabFocusReason);
    QSet<QWidget *> seen;
    for (int i = 0; i < controls.size() + 10; ++i) {
        QWidget *f = QApplication::focusWidget();
        QVERIFY(f);
        if (controls.contains(f)) {
            seen.insert(f);
            QVERIFY2(inView(scroll, f), qPrintable(f->objectName() + u' ' + QString::fromLatin1(f->metaObject()->className())));
        }
        QTest::keyClick(f, Qt::Key_Tab);
    }
    QStringList missed;
    for (QWidget *c : controls) {
        if (!seen.contains(c))
            missed << c->objectName() + u' ' + QString::fromLatin1(c->metaObject()->className());
    }
    QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("Tab never reaches: ") + missed.join(QStringLiteral(", "))));
}

// The main window as a login granting every right leaves it (every control enabled), shown.
inline FrmPRIGroups &openWithAllRights(WindowRig &rig)
{
    GatewayData = GatewayRecord{};
    GroupList.clear();
    SavedGroupList.clear();
    FrmPRIGroups &w = rig.openOnFakeLink();
    QString mask = QStringLiteral("65535");
    w.connection().rights().applyLoginMask(mask);
    w.show();
    return w;
}

// The picture kept of a window: "screenfit-<name>-large.png" or "...-usual.png".
inline QString shotName(const char *name, bool largeFont)
{
    return QStringLiteral("screenfit-%1-%2.png").arg(QLatin1String(name), largeFont ? u"large" : u"usual");
}

inline void checkMainWindow(bool largeFont)
{
    WindowRig rig;
    FrmPRIGroups &w = openWithAllRights(rig);
    checkWindow(w, w.findChild<QScrollArea *>(QStringLiteral("centralScroll")), QSize(743, 637), largeFont,
                shotName("main", largeFont));
}

inline void checkMonitor(bool largeFont)
{
    WindowRig rig;
    FrmPRIGroups &w = openWithAllRights(rig);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.monitor().show();
    FrmSimStatus *m = w.monitorWindow();
    QVERIFY(m && m->isVisible());
    auto *scroll = m->findChild<QScrollArea *>(QStringLiteral("frmSimStatusContentScroll"));
    checkWindow(*m, scroll, scroll ? scroll->widget()->size() : QSize(), largeFont, shotName("monitor", largeFont));
}

inline void checkStatisticsWindow(bool largeFont)
{
    WindowRig rig;
    FrmPRIGroups &w = openWithAllRights(rig);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *s = new FrmStatics(w.core(), &w);
    s->show();
    auto *scroll = s->findChild<QScrollArea *>(QStringLiteral("frmStaticsPageScroll"));
    checkWindow(*s, scroll, scroll ? scroll->widget()->minimumSize() : QSize(), largeFont,
                shotName("statistics", largeFont));
}

// A 1366 x 768 screen at dpi dots per inch (96: the usual font), for the offscreen platform.
inline QByteArray screenConfig(QTemporaryDir &dir, int dpi)
{
    const QString path = dir.filePath(QStringLiteral("screen.json"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write the screen configuration");
    f.write(QStringLiteral(R"({"screens":[{"name":"screen","x":0,"y":0,"width":1366,"height":768,)"
                           R"("logicalDpi":%1,"logicalBaseDpi":96,"dpr":1.0}]})")
                .arg(dpi)
                .toUtf8());
    f.close();
    return "offscreen:configfile=" + path.toLocal8Bit();
}

} // namespace halvane::test::screenfit

#define SCREENFIT_MAIN(TestClass, dpi)                                                             \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QTemporaryDir screenDir;                                                                   \
        qputenv("QT_QPA_PLATFORM", ::halvane::test::screenfit::screenConfig(screenDir, dpi));      \
        QApplication app(argc, argv);                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        TestClass tc;                                                                              \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
