/*
 * Builds the main window for a test, drives it as an operator would and takes it down again. One
 * of the two open calls must come first, since the accessors and steps below reach through the
 * window pointer. Login and reading then advance by pumping the event loop and firing timers by
 * hand, and a step that fails returns false before the next one starts.
 */
#include "support/windowrig.h"

#include "controls/ui/uctoolbar.h"
#include "link/cmdqueue.h"
#include "link/connection.h"
#include "link/consolecore.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/ui/grouptreeview.h"
#include "mainwindow/ui/pages_ports.h"
#include "model/gatewaydata.h"
#include "support/fakegateway.h"
#include "support/linkpump.h"
#include "support/shots.h"

#include <QtTest>

namespace halvane::test {

WindowRig::WindowRig() = default;

WindowRig::~WindowRig() { close(); }

FrmPRIGroups &WindowRig::openOnFakeLink()
{
    FrmPRIGroups::Options o;
    o.transports = fakes.factory();
    o.installPrompt = false;
    window = std::make_unique<FrmPRIGroups>(o);
    realLink_ = false;
    return *window;
}

FrmPRIGroups &WindowRig::openOnRealLink()
{
    FrmPRIGroups::Options o;
    o.dialog = &dialog;
    o.installPrompt = false;
    window = std::make_unique<FrmPRIGroups>(o);
    realLink_ = true;
    return *window;
}

void WindowRig::close()
{
    // The disconnect goes through the window's own connection, so it has to precede the reset. A
    // second call, such as the destructor's after an explicit close, finds a null window and does
    // nothing.
    if (window && realLink_)
        window->connection().ConnectChange(QStringLiteral("disconnect"), false);
    window.reset();
}

ConsoleCore &WindowRig::core() { return window->core(); }

GroupTreeView &WindowRig::portsTree() { return *window->portsPage()->treePanel()->tree(); }

ManualTimer &WindowRig::waitTimer() { return ManualTimer::of(core().ucProgress.timer(0)); }
ManualTimer &WindowRig::writeTimer() { return ManualTimer::of(core().ucProgress.timer(3)); }
ManualTimer &WindowRig::loadingTimer() { return ManualTimer::of(core().prgLoading.timer(3)); }

bool WindowRig::pumpUntil(const std::function<bool()> &done) { return test::pumpUntil(timers, done); }

bool WindowRig::openAndReadFirstPort(const FakeGateway &gw)
{
    openOnRealLink().show();
    if (!QTest::qWaitForWindowExposed(window.get()) || !logIn())
        return false;
    if (!pumpUntil([&gw] { return gw.isDone() && !GatewayData.port(1, 1).Make.isEmpty(); }))
        return false;
    finishRead();
    return true;
}

bool WindowRig::logIn()
{
    window->toolbar()->click(QStringLiteral("connect"));
    if (!pumpUntil([this] { return core().objSpool.isConnected(); }))
        return false;
    // Fired by hand to move the login on; the pump below then waits until this timer has stopped.
    waitTimer().fire();
    if (!pumpUntil([this] { return !waitTimer().isActive(); }))
        return false;
    return pumpUntil([this] { return isSet(PortsReceived) && !writeTimer().isActive(); });
}

void WindowRig::finishRead()
{
    // The cap of 500 ticks ends the loop even if the timer stays active.
    for (int tick = 0; tick < 500 && loadingTimer().isActive(); ++tick)
        loadingTimer().fire();
}

void WindowRig::clickNode(GroupTreeView &view, const QString &key)
{
    QTreeWidgetItem *item = view.itemFor(key);
    // On a missing key this returns from clickNode only; the calling test runs on.
    QVERIFY2(item, qPrintable(key));
    // Scrolling comes first because the item's rectangle is in viewport coordinates, where the
    // click lands.
    view.scrollToItem(item);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualItemRect(item).center());
}

void WindowRig::saveShot(const QString &name)
{
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    QVERIFY(!shot.isNull());
    QVERIFY(keepShot(shot, name + QStringLiteral(".png")));
}

} // namespace halvane::test
