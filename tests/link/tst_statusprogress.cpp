// The status bar's pacing and panels: the keyed starts, the waits and the write batch tick by
// tick, the speed changes, the stop and pause pictures, the pausing of the two other bars, and
// the backup file closed at the end of a backup batch. Every timer is a manual one.
#include "link/cmdqueue.h"
#include "link/coolprogressbar.h"
#include "link/statusprogress.h"
#include "support/manualtimer.h"

#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

using namespace halvane;
using halvane::test::ManualTimer;
using halvane::test::ManualTimerFactory;
using Picture = StatusProgress::PanelPicture;
using Lamp = StatusProgress::Lamp;

// Qt Test keeps table columns as QVariant values, so both enums need a metatype before addColumn
// and QFETCH can use them in startByKey.
Q_DECLARE_METATYPE(StatusProgress::PanelPicture)
Q_DECLARE_METATYPE(StatusProgress::Lamp)

namespace {

// Panel positions as panelText() and panelPicture() take them; setPanelText() and getPanelText()
// go by key ("connect", "time", "ready") instead.
constexpr int kConnect = 0;
constexpr int kTime = 1;
constexpr int kReady = 2;

// A status bar with the two bars it pauses, all on manual timers.
struct Fixture {
    // Declared before the bars on purpose: members are built in this order and destroyed in
    // reverse, so the factory is there when the bars are made and outlives them.
    ManualTimerFactory timers;
    StatusProgress bar;
    CoolProgressBar cdr;
    CoolProgressBar monitor;
    QStringList events;
    int closes = 0;
    bool linkUp = false;

    Fixture()
    {
        bar.SetTimeOut();
        bar.setPausedBars(&cdr, &monitor);
        QObject::connect(&bar, &StatusProgress::backupRunEnded, [this] { ++closes; });
        // Reads the member at call time, so a test can set linkUp after the fixture is built.
        bar.isLinkUp = [this] { return linkUp; };
        // Both signals go into one list, which keeps their order: "P3,1" is a step with code 3 at
        // index 1, "E0" the end of a wait with code 0.
        QObject::connect(&bar, &StatusProgress::statusProgress, [this](int code, int index) {
            events << QStringLiteral("P%1,%2").arg(code).arg(index);
        });
        QObject::connect(&bar, &StatusProgress::statusProgressEnd, [this](std::int32_t code) {
            events << QStringLiteral("E%1").arg(code);
        });
    }
    // Fires the timer directly, without moving the manual clock, so a test can step a batch
    // whatever its interval is. Tests about timing use timers.advance() instead.
    void fire(int n, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            ManualTimer::of(bar.timer(n)).fire();
    }
    // Gives the number of the one running timer, or -1 when none runs. With two running, say 0 and
    // 3, it gives -2, which matches no expected value, so a start that forgets to stop the earlier
    // timer fails. The server and animation timers are not looked at.
    int activeTimer()
    {
        int found = -1;
        for (int n = 0; n < 8; ++n)
            if (bar.timer(n).isActive())
                found = found < 0 ? n : -2;
        return found;
    }
    // Both other bars running, so a write batch has something to pause.
    void runOtherBars()
    {
        // The tests rely on these numbers: the CDR bar runs on timer 3 and the monitor's bar on
        // timer 2, and those are the timers checked for being stopped and resumed.
        cdr.StartProgress(3, 1000, 10);
        monitor.StartProgress(2, 1000, 10);
    }
};

} // namespace

// Each test builds its own Fixture, drives the bar through its public calls and manual timers, and
// reads back panels, lamps, tags and the event list. WriteErrors is the exception: it is global,
// so tests that check it set it first.
class TestStatusProgress : public QObject {
    Q_OBJECT

private slots:
    void creation();
    void startByKey_data();
    void startByKey();
    void writeFamily_data();
    void writeFamily();
    void writeCountZeroStartsNothing();
    void writeBatchTicksThenEndsByItself();
    void writeBatchHostEndsAndBarsStayPausedForTheHost();
    void startWhilePausedRunsWhenTheWriteEnds();
    void waitsEndOnTheHundredthTick_data();
    void waitsEndOnTheHundredthTick();
    void speedOnlyOnRunningTimers();
    void restoreSpeed();
    void setWritePositionStaysInRange();
    void endProgress();
    void endProgressClosesTheBackupFileOnce();
    void stopPicture_data();
    void stopPicture();
    void pausePictureTags();
    void pausePictureAfterConnected();
    void pausePictureOnAFreshBarStartsNothing();
    void panelTexts();
    void serverBlink();
    void animation();
};

// Dark and Busy are the lamp pair of a bar without a connection; "disconnect" brings the same pair
// back. The animation timer has its 500 ms from the beginning, before a start has run it.
void TestStatusProgress::creation()
{
    Fixture f;
    QCOMPARE(f.bar.panelText(kConnect), QStringLiteral("Disconnected"));
    QCOMPARE(f.bar.panelPicture(kConnect), Picture::Disconnected);
    QCOMPARE(f.bar.panelText(kTime), QStringLiteral("Time"));
    QCOMPARE(f.bar.panelText(kReady), QStringLiteral("Ready"));
    QCOMPARE(f.bar.panelKey(3), QStringLiteral("progres"));
    QCOMPARE(f.bar.imOK(), Lamp::Dark);
    QCOMPARE(f.bar.imWorking(), Lamp::Busy);
    QCOMPARE(f.activeTimer(), -1);
    QVERIFY(!f.bar.serverTimer().isActive());
    QVERIFY(!f.bar.animateTimer().isActive());
    QCOMPARE(f.bar.animateTimer().interval(), 500);
    QCOMPARE(f.bar.getMax(), QStringLiteral("100"));
}

// One row for each key, started without a count. A progMod of 6 means the key left g_PROG_MOD
// alone, and a timer of -1 means nothing may run, in which case the interval column is not
// compared.
void TestStatusProgress::startByKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("connectText");
    QTest::addColumn<Picture>("connectPicture");
    QTest::addColumn<QString>("readyText");
    QTest::addColumn<Picture>("readyPicture");
    QTest::addColumn<Lamp>("imOK");
    QTest::addColumn<Lamp>("imWorking");
    QTest::addColumn<int>("progMod");
    QTest::addColumn<int>("timer");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("animating");

    // Before each start: g_PROG_MOD 6, connect "before" (picture Connected), ready "42%"
    // (picture Animation), lamps Connected/Dark, the animation running, the bar at 2.
    // A picture of None in a row means "left as it was".
    QTest::newRow("connecting")
        << "connecting" << "Connecting..." << Picture::None << "42%" << Picture::Animation
        << Lamp::Dark << Lamp::Busy << 0 << 0 << 1000 << true;
    // The trailing spaces belong to the panel text and are compared. "connected" ends the waiting,
    // so the timer and the animation stop, but g_PROG_MOD keeps the 6 of the earlier batch.
    QTest::newRow("connected")
        << "connected" << "Connected        " << Picture::Connected << "" << Picture::Empty
        << Lamp::Connected << Lamp::Dark << 6 << -1 << 0 << false;
    QTest::newRow("receive")
        << "receive" << "Waiting for Data..." << Picture::None << "42%" << Picture::Animation
        << Lamp::Connected << Lamp::Dark << 2 << 2 << 100 << true;
    QTest::newRow("disconnect")
        << "disconnect" << "Disconnected" << Picture::Disconnected << "" << Picture::Empty
        << Lamp::Dark << Lamp::Busy << 6 << -1 << 0 << false;
    // Without a count "write" still runs on timer 3 at 3000 ms, but it sets g_PROG_MOD to 5
    // itself, while a counted start takes the mode from its caller.
    QTest::newRow("write")
        << "write" << "Sending Data..." << Picture::None << "42%" << Picture::Animation
        << Lamp::Connected << Lamp::Dark << 5 << 3 << 3000 << true;
    // A wait lasts 100 ticks, so 50 ms a tick gives the logon 5 seconds.
    QTest::newRow("logon")
        << "logon" << "Admin Logon..." << Picture::None << "42%" << Picture::Animation
        << Lamp::Dark << Lamp::Busy << 1 << 1 << 50 << true;
    // Keys are case-sensitive: "Connecting" with a capital is not "connecting". The running batch
    // is stopped all the same, while panels, lamps, animation and position stay.
    QTest::newRow("unknown key: only the timers stop")
        << "Connecting" << "before" << Picture::None << "42%" << Picture::None
        << Lamp::Connected << Lamp::Dark << 6 << -1 << 0 << true;
}

void TestStatusProgress::startByKey()
{
    QFETCH(QString, key);
    QFETCH(QString, connectText);
    QFETCH(Picture, connectPicture);
    QFETCH(QString, readyText);
    QFETCH(Picture, readyPicture);
    QFETCH(Lamp, imOK);
    QFETCH(Lamp, imWorking);
    QFETCH(int, progMod);
    QFETCH(int, timer);
    QFETCH(int, interval);
    QFETCH(bool, animating);

    // The state before the start: connected lamps and picture, a write batch of 10 running two
    // items in with g_PROG_MOD 6, the animation on, known panel texts.
    Fixture h;
    // "connected" has to come first: it stops the timers and the animation, so after the batch
    // start it would undo the state wanted here. The batch start leaves the lamps as they are.
    h.bar.StartProgress(QStringLiteral("connected"));  // lamps Connected/Dark
    h.bar.StartProgress(QStringLiteral("start"), 10, 6);
    h.fire(3, 2);
    // The texts are set after the ticks because a tick writes its percentage into the "ready"
    // panel and would overwrite "42%".
    h.bar.setPanelText(QStringLiteral("before"));
    h.bar.setPanelText(QStringLiteral("42%"), QStringLiteral("ready"));
    QVERIFY(h.bar.animateTimer().isActive());
    QCOMPARE(h.bar.imOK(), Lamp::Connected);

    h.bar.StartProgress(key);

    QCOMPARE(h.bar.panelText(kConnect), connectText);
    if (connectPicture != Picture::None)
        QCOMPARE(h.bar.panelPicture(kConnect), connectPicture);
    else
        QCOMPARE(h.bar.panelPicture(kConnect), Picture::Connected); // left as it was
    QCOMPARE(h.bar.panelText(kReady), readyText);
    // The unknown-key row has None here, so its ready picture is not compared.
    if (readyPicture != Picture::None)
        QCOMPARE(h.bar.panelPicture(kReady), readyPicture);
    QCOMPARE(h.bar.imOK(), imOK);
    QCOMPARE(h.bar.imWorking(), imWorking);
    QCOMPARE(h.bar.g_PROG_MOD, progMod);
    QCOMPARE(h.activeTimer(), timer);
    if (timer >= 0)
        QCOMPARE(h.bar.timer(timer).interval(), interval);
    QCOMPARE(h.bar.animateTimer().isActive(), animating);
    // The batch had set the maximum to 10. Going back to 100 happens for an unknown key too,
    // although its position is kept.
    QCOMPARE(h.bar.maximum(), 100);
    if (key != QLatin1String("Connecting"))
        QCOMPARE(h.bar.ProgresIndex(), 0);
    else
        QCOMPARE(h.bar.ProgresIndex(), 2); // an unknown key leaves the bar
    // Only "disconnect" is expected to empty the time panel, so the last time shown does not stay
    // there without a connection.
    if (key == QLatin1String("disconnect"))
        QCOMPARE(h.bar.panelText(kTime), QString());
    if (animating && key != QLatin1String("Connecting"))
        QCOMPARE(h.bar.animationFrame(), 0);
}

// Every counted start runs on timer 3. The key decides the value of g_FILE_LOAD, the caller
// decides the write mode, and perItem replaces the default of 3000 ms for an item.
void TestStatusProgress::writeFamily_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("writeMode");
    QTest::addColumn<int>("perItem"); // 0: not given
    QTest::addColumn<int>("fileLoad");
    QTest::addColumn<int>("interval");

    QTest::newRow("write, 5 items, defaults") << "write" << 5 << 5 << 0 << 0 << 3000;
    QTest::newRow("write, 20 s per item") << "write" << 3 << 3 << 20000 << 0 << 20000;
    QTest::newRow("file") << "file" << 2 << 3 << 0 << 1 << 3000;
    // 2 is the g_FILE_LOAD value of a backup, the one kind for which EndProgress reports the end
    // of the backup run.
    QTest::newRow("backup") << "backup" << 9 << 3 << 4000 << 2 << 4000;
    QTest::newRow("bcch") << "bcch" << 2 << 3 << 0 << 3 << 3000;
    QTest::newRow("wait") << "wait" << 2 << 3 << 0 << 4 << 3000;
    QTest::newRow("server") << "server" << 2 << 3 << 0 << 5 << 3000;
    QTest::newRow("start, 4 items") << "start" << 4 << 3 << 0 << 6 << 3000;
    // Write mode 7 still runs on timer 3; the mode only becomes g_PROG_MOD and the code in the
    // events.
    QTest::newRow("handset dial, 20 ms") << "write" << 1 << 7 << 20 << 0 << 20;
}

void TestStatusProgress::writeFamily()
{
    QFETCH(QString, key);
    QFETCH(int, count);
    QFETCH(int, writeMode);
    QFETCH(int, perItem);
    QFETCH(int, fileLoad);
    QFETCH(int, interval);

    Fixture f;
    f.runOtherBars();
    // Leftover text from an earlier batch: a new batch must clear it, so that errors are not
    // carried from one write to the next.
    WriteErrors = QStringLiteral("SIM 3\r\n");
    // 9 is not an expected value in any row, so a match proves that the start set the field, also
    // for "write", which expects 0.
    f.bar.g_FILE_LOAD = 9;
    // 0 stands for "leave the argument out", so these rows go through the default argument and do
    // not pass a time of 0 ms.
    if (perItem > 0)
        f.bar.StartProgress(key, count, writeMode, perItem);
    else
        f.bar.StartProgress(key, count, writeMode);

    QCOMPARE(f.bar.g_FILE_LOAD, fileLoad);
    QCOMPARE(f.bar.g_PROG_MOD, writeMode);
    QCOMPARE(f.activeTimer(), 3); // whatever the write mode
    QCOMPARE(f.bar.timer(3).interval(), interval);
    QCOMPARE(f.bar.maximum(), count);
    QCOMPARE(f.bar.ProgresIndex(), 0);
    QCOMPARE(f.bar.timerTag(writeMode), QString());
    QCOMPARE(WriteErrors, QString());
    // Pausing both sets g_Pause and stops the running timer of each bar.
    QVERIFY(f.cdr.g_Pause && f.monitor.g_Pause);
    QVERIFY(!f.cdr.timer(3).isActive());
    QVERIFY(!f.monitor.timer(2).isActive());

    // The item's time and the restore both use the stored write interval.
    f.bar.setProgressSpeed(3, 1);
    QCOMPARE(f.bar.timer(3).interval(), 1);
    // RestoreSpeed goes back to the time given at the start, not to a fixed default: the row with
    // 20000 returns to 20000, not to 3000.
    f.bar.RestoreSpeed(3);
    QCOMPARE(f.bar.timer(3).interval(), interval);
}

void TestStatusProgress::writeCountZeroStartsNothing()
{
    Fixture f;
    f.runOtherBars();
    // A running wait shows the one effect an empty batch does have: the timers are stopped before
    // the count is looked at.
    f.bar.StartProgress(QStringLiteral("connecting"));
    f.bar.g_FILE_LOAD = 0;
    WriteErrors = QStringLiteral("kept");
    f.bar.StartProgress(QStringLiteral("backup"), 0, 3);

    QCOMPARE(f.activeTimer(), -1); // the connection wait was stopped, nothing started
    QCOMPARE(f.bar.g_FILE_LOAD, 0);
    QCOMPARE(f.bar.g_PROG_MOD, 0);
    // The other bars must not be paused by an empty batch, because no tick would follow to let
    // them go again.
    QVERIFY(!f.cdr.g_Pause);
    QVERIFY(!f.monitor.g_Pause);
    QCOMPARE(WriteErrors, QStringLiteral("kept"));
    QCOMPARE(f.bar.maximum(), 100);
    QCOMPARE(f.bar.panelText(kConnect), QStringLiteral("Connecting..."));

    // A negative count is treated like zero.
    f.bar.StartProgress(QStringLiteral("write"), -2, 3);
    QCOMPARE(f.activeTimer(), -1);
}

void TestStatusProgress::writeBatchTicksThenEndsByItself()
{
    Fixture f;
    f.runOtherBars();
    f.bar.StartProgress(QStringLiteral("write"), 3, 3);

    QStringList ready;
    for (int i = 0; i < 3; ++i) {
        f.fire(3);
        // The percentage is rounded to the nearest whole number: 1 of 3 gives 33, 2 of 3 gives 67
        // and 3 of 3 gives 100.
        ready << f.bar.panelText(kReady);
    }
    QCOMPARE(f.events, (QStringList{"P3,1", "P3,2", "P3,3"}));
    QCOMPARE(ready, (QStringList{"33%", "67%", "100%"}));
    QVERIFY(f.cdr.g_Pause); // still paused while the batch runs

    // The tick of the last item does not end the batch; that item still gets its full time, and
    // only the next tick, the fourth for 3 items, ends it.
    f.fire(3); // one tick after the last item: the end, without an event
    QCOMPARE(f.events.size(), 3);
    QVERIFY(!f.bar.timer(3).isActive());
    QCOMPARE(f.bar.ProgresIndex(), 0);
    QCOMPARE(f.bar.panelText(kReady), QString());
    QCOMPARE(f.bar.panelPicture(kReady), Picture::Empty);
    // "S" marks a timer that has ended, and the pause picture then leaves it alone.
    QCOMPARE(f.bar.timerTag(3), QStringLiteral("S"));
    QVERIFY(!f.bar.animateTimer().isActive());
    // The bars it paused go on.
    QVERIFY(!f.cdr.g_Pause && !f.monitor.g_Pause);
    // Letting the bars go restarts the timers they were running before the pause, without a new
    // StartProgress call.
    QVERIFY(f.cdr.timer(3).isActive());
    QVERIFY(f.monitor.timer(2).isActive());
}

// Compare with the batch that ends by itself: there the last tick lets the other bars go, here the
// caller of EndProgress has to.
void TestStatusProgress::writeBatchHostEndsAndBarsStayPausedForTheHost()
{
    // EndProgress itself leaves the paused bars to the host (the write queue resumes them).
    Fixture f;
    f.runOtherBars();
    f.bar.StartProgress(QStringLiteral("write"), 2, 3);
    f.fire(3);
    f.bar.EndProgress(3);
    QVERIFY(f.cdr.g_Pause && f.monitor.g_Pause);
    // EndProgress leaves the write mode, the file kind and the "connect" text in place, so the
    // host can still read what kind of batch has ended.
    QCOMPARE(f.bar.g_PROG_MOD, 3);
    QCOMPARE(f.bar.g_FILE_LOAD, 0);
    QCOMPARE(f.bar.panelText(kConnect), QStringLiteral("Sending Data..."));

    // A disconnection lets them go.
    f.bar.StartProgress(QStringLiteral("disconnect"));
    QVERIFY(!f.cdr.g_Pause && !f.monitor.g_Pause);
    QVERIFY(f.cdr.timer(3).isActive());
}

void TestStatusProgress::startWhilePausedRunsWhenTheWriteEnds()
{
    Fixture f;
    f.runOtherBars();
    f.bar.StartProgress(QStringLiteral("write"), 1, 3);
    // A start on a paused bar is remembered, not lost: nothing runs yet, but it takes effect when
    // the pause ends.
    f.monitor.StartProgress(3, 2000, 4); // the monitor asks for a read while the write runs
    QVERIFY(!f.monitor.timer(3).isActive());
    // With a count of 1 the first tick is the item and the second one ends the batch and releases
    // the bars.
    f.fire(3, 2); // item 1, then the end by itself
    QVERIFY(f.monitor.timer(3).isActive());
    QCOMPARE(f.monitor.g_PROG_MOD, 3);
    // The remembered start replaces the read that was running on timer 2 before the pause; the two
    // must not run side by side.
    QVERIFY(!f.monitor.timer(2).isActive());
}

// The code is also the number of the timer that runs the wait. The interval is for one tick, so
// the whole wait is 100 times as long: 1000 ms gives 100 seconds for the connection.
void TestStatusProgress::waitsEndOnTheHundredthTick_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("interval");
    QTest::newRow("connection wait, 100 s") << "connecting" << 0 << 1000;
    QTest::newRow("logon wait, 5 s") << "logon" << 1 << 50;
    QTest::newRow("receive wait") << "receive" << 2 << 100;
}

void TestStatusProgress::waitsEndOnTheHundredthTick()
{
    QFETCH(QString, key);
    QFETCH(int, code);
    QFETCH(int, interval);

    Fixture f;
    f.bar.StartProgress(key);
    // Advancing by 99 intervals stops one tick short of the end, so the test sees both the last
    // step and the switch to the end signal.
    f.timers.advance(99 * interval);
    QCOMPARE(f.events.size(), 99);
    QCOMPARE(f.events.first(), QStringLiteral("P%1,1").arg(code));
    // The list counts from 0 and the index from 1, so entry 28 is the step with index 29.
    QCOMPARE(f.events.at(28), QStringLiteral("P%1,29").arg(code));
    QCOMPARE(f.events.last(), QStringLiteral("P%1,99").arg(code));
    QCOMPARE(f.bar.panelText(kReady), QStringLiteral("99%"));

    f.timers.advance(interval);
    QCOMPARE(f.events.size(), 100);
    // The hundredth tick sends only the end signal, with no step for index 100 before it: 99 steps
    // and one end make 100 events.
    QCOMPARE(f.events.last(), QStringLiteral("E%1").arg(code));
    QCOMPARE(f.bar.panelText(kReady), QStringLiteral("100%"));
    // A wait that runs out leaves the bar full and "100%" on the panel, whereas EndProgress sets
    // the position to 0 and clears the text.
    QCOMPARE(f.bar.ProgresIndex(), 100);
    QVERIFY(!f.bar.timer(code).isActive());
    QVERIFY(!f.bar.animateTimer().isActive());
}

void TestStatusProgress::speedOnlyOnRunningTimers()
{
    Fixture f;
    f.bar.StartProgress(QStringLiteral("connecting"));
    // 50 seconds at 1000 ms a tick are 50 steps, half of the wait.
    f.timers.advance(50 * 1000);
    QCOMPARE(f.events.size(), 50);

    // The host finds the link up: the rest of the wait runs at the fastest rate.
    f.bar.setProgressSpeed(0, 1);
    f.bar.setProgressSpeed(5, 1); // not running: left alone
    QCOMPARE(f.bar.timer(5).interval(), 0);
    QVERIFY(!f.bar.timer(5).isActive());
    f.timers.advance(50);
    QCOMPARE(f.events.size(), 100);
    QCOMPARE(f.events.last(), QStringLiteral("E0"));

    // Handset dial: the write runs on timer 3, so speeding up "timer 7" does nothing.
    f.events.clear();
    f.bar.StartProgress(QStringLiteral("write"), 1, 7, 20);
    // The timer number counts here, not the write mode: the mode is 7 but the item runs on timer
    // 3, which keeps its 20 ms. The event still carries the 7.
    f.bar.setProgressSpeed(7, 1);
    QVERIFY(!f.bar.timer(7).isActive());
    QCOMPARE(f.bar.timer(3).interval(), 20);
    f.timers.advance(20);
    QCOMPARE(f.events, QStringList{"P7,1"});
}

void TestStatusProgress::restoreSpeed()
{
    Fixture f;
    f.bar.StartProgress(QStringLiteral("write"), 3, 3, 20000);
    // 15 of the first item's 20 seconds have passed.
    f.timers.advance(15000);
    f.bar.setProgressSpeed(3, 1); // an early acknowledgement
    // The new interval counts from the moment it is set, so the item is finished 1 ms later and
    // the last 5 seconds are not waited for.
    f.timers.advance(1);
    QCOMPARE(f.events, QStringList{"P3,1"});
    // Without this the next item would also get only 1 ms, because the shortened interval stays on
    // the timer. 19999 ms bring nothing and the next one brings the step, so the full 20000 ms are
    // back.
    f.bar.RestoreSpeed(3); // the tick handler: the next item gets its full time again
    f.timers.advance(19999);
    QCOMPARE(f.events.size(), 1);
    f.timers.advance(1);
    QCOMPARE(f.events.size(), 2);

    f.bar.RestoreSpeed(9); // no such timer: nothing
}

// setWritePosition moves relative to the present position, setProgresIndex sets an absolute one.
// Both ignore a target outside 0 to the maximum; neither cuts it down to the nearest end.
void TestStatusProgress::setWritePositionStaysInRange()
{
    Fixture f;
    f.bar.StartProgress(QStringLiteral("write"), 3, 3);
    f.fire(3, 2);
    // Two ticks put the bar at 2, so -1 gives 1. Then -5 would give -4 and +3 would give 4 with a
    // maximum of 3, so both leave it at 1, while +2 lands exactly on 3 and is taken.
    f.bar.setWritePosition(-1);
    QCOMPARE(f.bar.ProgresIndex(), 1);
    f.bar.setWritePosition(-5);
    QCOMPARE(f.bar.ProgresIndex(), 1);
    f.bar.setWritePosition(3);
    QCOMPARE(f.bar.ProgresIndex(), 1);
    f.bar.setWritePosition(2);
    QCOMPARE(f.bar.ProgresIndex(), 3);
    f.bar.setProgresIndex(4);
    QCOMPARE(f.bar.ProgresIndex(), 3);
    f.bar.setProgresIndex(0);
    QCOMPARE(f.bar.ProgresIndex(), 0);
}

void TestStatusProgress::endProgress()
{
    Fixture f;
    f.bar.StartProgress(QStringLiteral("connecting"));
    // Five ticks first, so the position and the "ready" text have something to be cleared from.
    f.fire(0, 5);
    f.bar.EndProgress(0);
    QVERIFY(!f.bar.timer(0).isActive());
    QCOMPARE(f.bar.timerTag(0), QStringLiteral("S"));
    QVERIFY(!f.bar.animateTimer().isActive());
    QCOMPARE(f.bar.ProgresIndex(), 0);
    QCOMPARE(f.bar.panelText(kReady), QString());
    QCOMPARE(f.bar.panelPicture(kReady), Picture::Empty);
    // The "connect" panel and the lamps stay.
    QCOMPARE(f.bar.panelText(kConnect), QStringLiteral("Connecting..."));
    QCOMPARE(f.bar.imWorking(), Lamp::Busy);
    f.bar.EndProgress(12); // no such timer: the rest still happens
    QCOMPARE(f.bar.ProgresIndex(), 0);
}

// The end of the backup run depends on two things: g_FILE_LOAD being 2 and a backup batch that has
// not been reported yet. The steps below take them away one at a time.
void TestStatusProgress::endProgressClosesTheBackupFileOnce()
{
    Fixture f;
    f.bar.StartProgress(QStringLiteral("backup"), 4, 3);
    f.fire(3);
    f.bar.EndProgress(3);
    QCOMPARE(f.closes, 1);
    QCOMPARE(f.bar.g_FILE_LOAD, 2);
    f.bar.EndProgress(3); // g_FILE_LOAD still 2, but this batch's file is done with
    QCOMPARE(f.closes, 1);

    f.bar.StartProgress(QStringLiteral("backup"), 4, 3);
    // The new start makes the batch reportable again, so only the cleared kind can keep the count
    // at 1.
    f.bar.g_FILE_LOAD = 0; // the link closes: the main window clears the kind first
    f.bar.EndProgress(3);
    QCOMPARE(f.closes, 1);

    // A plain write sets the kind to 0, and the backup started before it must not be reported late
    // by this end.
    f.bar.StartProgress(QStringLiteral("write"), 4, 3);
    f.bar.EndProgress(3);
    QCOMPARE(f.closes, 1);
}

void TestStatusProgress::stopPicture_data()
{
    QTest::addColumn<bool>("linkUp");
    QTest::addColumn<QString>("connectText");
    QTest::newRow("link up") << true << "Connected        ";
    QTest::newRow("link down") << false << "Disconnected";
}

void TestStatusProgress::stopPicture()
{
    QFETCH(bool, linkUp);
    QFETCH(QString, connectText);

    Fixture f;
    f.linkUp = linkUp;
    f.runOtherBars();
    f.bar.StartProgress(QStringLiteral("write"), 5, 3);
    f.fire(3, 2);
    // Stopping by hand is a complete end: it stops the timers and also releases the paused bars,
    // which EndProgress leaves to its caller.
    f.bar.cmdEndProgress_Click();

    QCOMPARE(f.activeTimer(), -1);
    // The text comes from asking isLinkUp, not from what the panel showed before, which was
    // "Sending Data...".
    QCOMPARE(f.bar.panelText(kConnect), connectText);
    QCOMPARE(f.bar.ProgresIndex(), 0);
    // The write batch is over: the bars it paused go on.
    QVERIFY(!f.cdr.g_Pause && !f.monitor.g_Pause);
    QVERIFY(f.cdr.timer(3).isActive());
    QVERIFY(f.monitor.timer(2).isActive());
    // Only the two steps from the ticks are there; the stop itself sends neither a step nor an
    // end.
    QCOMPARE(f.events.size(), 2);
}

// The tag of the timer belonging to g_PROG_MOD decides what a click does: empty means it pauses
// and sets "P", "P" means it resumes and clears the tag, "S" means it does nothing.
void TestStatusProgress::pausePictureTags()
{
    Fixture f;
    f.bar.StartProgress(QStringLiteral("write"), 5, 3);
    QCOMPARE(f.bar.timerTag(3), QString());

    f.bar.cmdPauseProgress_Click();
    QCOMPARE(f.bar.timerTag(3), QStringLiteral("P"));
    QVERIFY(!f.bar.timer(3).isActive());
    QVERIFY(f.bar.animateTimer().isActive()); // the animation goes on while paused
    // 10 seconds would be three items at 3000 ms each, so an empty list shows that the timer
    // really stands still.
    f.timers.advance(10000);
    QVERIFY(f.events.isEmpty());

    f.bar.cmdPauseProgress_Click();
    QCOMPARE(f.bar.timerTag(3), QString());
    QVERIFY(f.bar.timer(3).isActive());
    // After resuming, the first item comes after a full 3000 ms.
    f.timers.advance(3000);
    QCOMPARE(f.events, QStringList{"P3,1"});

    f.bar.EndProgress(3);
    QCOMPARE(f.bar.timerTag(3), QStringLiteral("S"));
    f.bar.cmdPauseProgress_Click(); // "S": nothing
    QCOMPARE(f.bar.timerTag(3), QStringLiteral("S"));
    QVERIFY(!f.bar.timer(3).isActive());
}

void TestStatusProgress::pausePictureAfterConnected()
{
    // After "connected" (and after a finished write) the pause picture toggles its tag but starts
    // nothing: a wait that is over, or a write whose list is done, must not step again.
    Fixture f;
    f.bar.StartProgress(QStringLiteral("connecting"));
    f.fire(0, 3);
    f.bar.StartProgress(QStringLiteral("connected"));
    // "connected" leaves g_PROG_MOD at 0, so the pause picture still points at the connection
    // timer. Its tag is empty, not "S", so the clicks below toggle it, but a wait that is over
    // must stay stopped.
    QCOMPARE(f.bar.g_PROG_MOD, 0);
    QCOMPARE(f.bar.timerTag(0), QString());
    f.bar.cmdPauseProgress_Click();
    QCOMPARE(f.bar.timerTag(0), QStringLiteral("P"));
    QVERIFY(!f.bar.timer(0).isActive());
    f.bar.cmdPauseProgress_Click();
    QCOMPARE(f.bar.timerTag(0), QString());
    QVERIFY(!f.bar.timer(0).isActive());

    f.bar.StartProgress(QStringLiteral("write"), 2, 3);
    f.bar.EndProgress(3);
    // EndProgress had set the tag to "S", which would block the clicks. "connected" empties it, so
    // the two clicks really go through pause and resume here.
    f.bar.StartProgress(QStringLiteral("connected"));
    QCOMPARE(f.bar.timerTag(3), QString());
    f.events.clear();
    f.bar.cmdPauseProgress_Click();
    f.bar.cmdPauseProgress_Click();
    QCOMPARE(f.activeTimer(), -1);
    f.timers.advance(10000);
    QVERIFY(f.events.isEmpty());
}

void TestStatusProgress::pausePictureOnAFreshBarStartsNothing()
{
    // No timer has run yet: two clicks must not start a 0 ms connection wait.
    Fixture f;
    // g_PROG_MOD points at timer 0, whose interval was never set. A resume that started it would
    // tick without pause, so the tag stays empty and the timer stopped.
    f.bar.cmdPauseProgress_Click();
    f.bar.cmdPauseProgress_Click();
    QCOMPARE(f.activeTimer(), -1);
    QCOMPARE(f.bar.timerTag(0), QString());
    f.bar.g_PROG_MOD = 42; // no such timer: nothing
    f.bar.cmdPauseProgress_Click();
    QCOMPARE(f.activeTimer(), -1);
}

void TestStatusProgress::panelTexts()
{
    Fixture f;
    // Counts the change signal, which must come exactly once for one text.
    QSignalSpy changed(&f.bar, &StatusProgress::changed);
    // Without a key the text goes to the "connect" panel.
    f.bar.setPanelText(QStringLiteral("x"));
    QCOMPARE(f.bar.panelText(kConnect), QStringLiteral("x"));
    QCOMPARE(f.bar.getPanelText(QStringLiteral("connect")), QStringLiteral("x"));
    QCOMPARE(changed.count(), 1);

    f.bar.setPanelText(QStringLiteral("12:30:05 - 01/02/2024"), QStringLiteral("time"));
    QCOMPARE(f.bar.getPanelText(QStringLiteral("time")), QStringLiteral("12:30:05 - 01/02/2024"));
    // Markup is stored and given back as plain characters, neither removed nor escaped.
    f.bar.setPanelText(QStringLiteral("<b>x</b>"), QStringLiteral("progres"));
    QCOMPARE(f.bar.getPanelText(QStringLiteral("progres")), QStringLiteral("<b>x</b>"));

    // Panel keys are case-sensitive, so "Time" is refused although "time" exists. Reading with an
    // unknown key throws as well, so a mistyped key cannot pass unnoticed.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, f.bar.setPanelText("y", QStringLiteral("Time")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, f.bar.getPanelText(QStringLiteral("status")));
    QCOMPARE(f.bar.getPanelText(QStringLiteral("connect")), QStringLiteral("x"));
}

void TestStatusProgress::serverBlink()
{
    Fixture f;
    f.bar.StartServer();
    QVERIFY(f.bar.serverTimer().isActive());
    QCOMPARE(f.bar.serverTimer().interval(), 500);
    QList<QPair<Lamp, Lamp>> seen;
    for (int i = 0; i < 3; ++i) {
        f.timers.advance(500);
        seen.append({f.bar.imOK(), f.bar.imWorking()});
    }
    // The first tick gives Dark and Busy, the same pair a new bar shows, so the change is first
    // seen at the second tick, after 1000 ms.
    const QList<QPair<Lamp, Lamp>> expected{
        {Lamp::Dark, Lamp::Busy}, {Lamp::Busy, Lamp::Dark}, {Lamp::Dark, Lamp::Busy}};
    QCOMPARE(seen, expected);

    // The key is an unknown one on purpose: stopping the blink must not depend on the key being
    // recognised.
    f.bar.StartProgress(QStringLiteral("anything")); // any start stops the blink
    QVERIFY(!f.bar.serverTimer().isActive());
}

void TestStatusProgress::animation()
{
    Fixture f;
    f.bar.StartProgress(QStringLiteral("receive"));
    QCOMPARE(f.bar.animationFrame(), 0);
    QCOMPARE(f.bar.panelPicture(kReady), Picture::Animation);
    QList<int> frames;
    for (int i = 0; i < 6; ++i) {
        ManualTimer::of(f.bar.animateTimer()).fire();
        frames << f.bar.animationFrame();
    }
    // Frame 0 is shown only after a start; from then on the frames run 1 to 4 and go back to 1,
    // not to 0.
    QCOMPARE(frames, (QList<int>{1, 2, 3, 4, 1, 2}));

    // The animation stands at frame 2 here, so a 0 proves that a start resets it even while it is
    // running.
    f.bar.StartProgress(QStringLiteral("logon")); // starts again from frame 0
    QCOMPARE(f.bar.animationFrame(), 0);
    f.bar.StartProgress(QStringLiteral("connected"));
    QVERIFY(!f.bar.animateTimer().isActive());
}

// Makes a main() with a QCoreApplication only: the bars are checked through their state and
// signals, so the test needs no display.
QTEST_GUILESS_MAIN(TestStatusProgress)
#include "tst_statusprogress.moc"
