// The skinned progress bar's pacing: the four modes tick by tick, the geometry of the strip, the
// properties, and pause and resume. Every timer is a manual one.
#include "link/coolprogressbar.h"
#include "support/manualtimer.h"

#include <QSignalSpy>
#include <QtTest>

using namespace halvane;
using halvane::test::ManualTimer;
using halvane::test::ManualTimerFactory;

namespace {

// Records the bar's events as "T<code>,<index>" and "E<code>", with the tick they came on.
struct EventLog {
    QStringList events;
    // Moved by fire() alone. timers.advance() raises events without touching it, so withTicks is
    // meaningful just in tests that drive the bar through fire().
    int tick = 0;
    QStringList withTicks;

    // Both lambdas hold a pointer to this log, and the connections last as long as the bar. The
    // log must therefore stay where it was built, and the bar must raise nothing once the log is
    // gone.
    explicit EventLog(CoolProgressBar &bar)
    {
        QObject::connect(&bar, &CoolProgressBar::progressTime, [this](int code, int index) {
            add(QStringLiteral("T%1,%2").arg(code).arg(index));
        });
        QObject::connect(&bar, &CoolProgressBar::progressTimeEnd, [this](std::int32_t code) {
            add(QStringLiteral("E%1").arg(code));
        });
    }
    void add(const QString &e)
    {
        events << e;
        withTicks << QStringLiteral("%1@%2").arg(e).arg(tick);
    }
    // Fires the bar's timer n, count times (counting ticks, also the ones an inactive timer ignores).
    void fire(CoolProgressBar &bar, int n, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            // Counted before firing, because the signals arrive inside fire() and are stamped with
            // the current value: the first call gives @1.
            ++tick;
            ManualTimer::of(bar.timer(n)).fire();
        }
    }
    int count(const QString &prefix) const
    {
        int c = 0;
        for (const QString &e : events)
            c += e.startsWith(prefix) ? 1 : 0;
        return c;
    }
};

// Mode numbers and timer numbers are the same, so the one active timer names the running mode. The
// result is -1 when none runs and -2 when several do, so comparing it with a mode also checks that
// the other three timers are stopped.
int activeMode(CoolProgressBar &bar)
{
    int found = -1;
    for (int n = 0; n < 4; ++n) {
        if (bar.timer(n).isActive()) {
            if (found >= 0)
                return -2; // more than one
            found = n;
        }
    }
    return found;
}

} // namespace

// Each test body makes the factory first and the bar second, so the factory is in place while the
// bar is built and is destroyed after it. Keep that order in new tests.
class TestCoolProgressBar : public QObject {
    Q_OBJECT

private slots:
    void start_data();
    void start();
    void startIgnoresOtherModes();
    void waitModesEndOnTheHundredthTick_data();
    void waitModesEndOnTheHundredthTick();
    void queueModeStepsItemsThenEnds_data();
    void queueModeStepsItemsThenEnds();
    void queueModeEndsOnlyWhenTheHostEnds();
    void refreshModeRaisesEndThenTickOnTheSameTick();
    void refreshModeEndsAgainUntilTheHostEnds();
    void hostEndingInsideTheEndHandler();
    void speedAndRestore();
    void speedRestartsTheCountdown();
    void endProgressKeepsPercentAndCounters();
    void pauseAndResumeContinueFromThePercentage();
    void secondPauseDoesNotStick();
    void pauseWithoutRunningTimerChangesNothing();
    void startWhilePausedRunsOnResume();
    void endWhilePausedIsNotUndoneByResume();
    void setProgressGeometry_data();
    void setProgressGeometry();
    void propertiesAndUpdateCtl();
    void badSkinKeepsPicturesButAppliesTheRest();
    void visibleRaisesChangedOnChange();
};

// In modes 2 and 3 writeStop is the percent per item: 100 / count, rounded to the nearest whole
// number (the halves here, 12.5 and 2.5, go down) and at least 1. The interval is then timeOut /
// writeStop, also rounded: 3 items give 33, and 2500 / 33 = 75.8 becomes 76. Modes 0 and 1 use
// timeOut itself as the interval.
void TestCoolProgressBar::start_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("timeOut");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("writeStop");
    QTest::addColumn<int>("interval");

    // writeStop is only set by modes 2 and 3; -1: left as it was.
    QTest::newRow("mode 1, defaults") << 1 << 1000 << 100 << -1 << 1000;
    QTest::newRow("mode 0, 100 ms") << 0 << 100 << 100 << -1 << 100;
    QTest::newRow("mode 3, 2500 ms, 3 items") << 3 << 2500 << 3 << 33 << 76;
    // The fallback of 500 is the tick interval itself. It is not divided by the writeStop of 20,
    // which would give 25.
    QTest::newRow("mode 3, 0 ms falls back to 500") << 3 << 0 << 5 << 20 << 500;
    QTest::newRow("mode 3, 8 items: 12.5 -> 12") << 3 << 1000 << 8 << 12 << 83;
    QTest::newRow("mode 3, 40 items: 2.5 -> 2") << 3 << 1000 << 40 << 2 << 500;
    QTest::newRow("mode 3, count 0 counts as 1") << 3 << 1000 << 0 << 100 << 10;
    // 100 / 200 is 0.5, less than one percent per item. A step of 0 would leave nothing to divide
    // timeOut by, so 1 is the floor and the interval stays at 1000.
    QTest::newRow("mode 3, 200 items: no zero step") << 3 << 1000 << 200 << 1 << 1000;
    QTest::newRow("mode 3, 250 items: no zero step") << 3 << 1000 << 250 << 1 << 1000;
    QTest::newRow("mode 2, 300 ms, 1 item") << 2 << 300 << 1 << 100 << 3;
    QTest::newRow("mode 2, 1000 ms, 8 items") << 2 << 1000 << 8 << 12 << 83;
    QTest::newRow("mode 2, 250 items: no zero step") << 2 << 1000 << 250 << 1 << 1000;
}

void TestCoolProgressBar::start()
{
    QFETCH(int, mode);
    QFETCH(int, timeOut);
    QFETCH(int, count);
    QFETCH(int, writeStop);
    QFETCH(int, interval);

    ManualTimerFactory timers;
    CoolProgressBar bar;
    // Leaves timer 2 running and writeStop at 100 / 5 = 20, the value that modes 0 and 1 must
    // leave alone.
    bar.StartProgress(2, 10, 5); // something running that the start must stop
    bar.g_PROG_PERCENT = 40;
    bar.StartProgress(mode, timeOut, count);

    QCOMPARE(activeMode(bar), mode);
    QCOMPARE(bar.g_PROG_MOD, mode);
    QCOMPARE(bar.g_PROG_PERCENT, 0);
    QCOMPARE(bar.timer(mode).interval(), interval);
    QCOMPARE(bar.strip().visible, false);
    if (writeStop >= 0) {
        QCOMPARE(bar.writeStop, writeStop);
        QCOMPARE(bar.storedInterval(), interval);
        QCOMPARE(bar.captionText(), QStringLiteral("CDR Progress"));
    } else {
        QCOMPARE(bar.writeStop, 20); // from the mode 2 start before
        QCOMPARE(bar.captionText(), QStringLiteral("Please Wait..."));
    }
}

void TestCoolProgressBar::startIgnoresOtherModes()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    // 4 is the first number past the last timer and -1 lies below the first. Mode 3 is started
    // again in each round so that there is something to stop.
    for (int mode : {5, -1, 4}) {
        bar.StartProgress(3, 1000, 10);
        QCOMPARE(activeMode(bar), 3);
        bar.StartProgress(mode);
        QCOMPARE(activeMode(bar), -1); // everything stopped, nothing started
        // g_PROG_MOD still names the last valid start, so it cannot tell whether anything runs;
        // the timers do.
        QCOMPARE(bar.g_PROG_MOD, 3);
    }
}

void TestCoolProgressBar::waitModesEndOnTheHundredthTick_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("timeOut");
    QTest::newRow("mode 1, 1000 ms") << 1 << 1000;
    QTest::newRow("mode 0, 100 ms") << 0 << 100;
}

void TestCoolProgressBar::waitModesEndOnTheHundredthTick()
{
    QFETCH(int, mode);
    QFETCH(int, timeOut);

    ManualTimerFactory timers;
    CoolProgressBar bar;
    EventLog log(bar);
    bar.StartProgress(mode, timeOut);

    // A tick takes the full timeOut in these modes, so this makes 99 ticks. Each raises one item
    // event with the percentage as its index.
    timers.advance(99 * timeOut);
    QCOMPARE(log.count("T"), 99);
    QCOMPARE(log.events.first(), QStringLiteral("T%1,1").arg(mode));
    QCOMPARE(log.events.last(), QStringLiteral("T%1,99").arg(mode));
    QCOMPARE(log.count("E"), 0);
    QCOMPARE(bar.strip().sectionWidth, 2475);

    timers.advance(timeOut - 1);
    QCOMPARE(log.count("E"), 0);
    timers.advance(1); // 100 x pTimeOut after the start
    QCOMPARE(log.events.last(), QStringLiteral("E%1").arg(mode));
    // 99 item events and one end: the hundredth tick raises the end in place of an item event.
    QCOMPARE(log.events.size(), 100);
    QCOMPARE(bar.g_PROG_PERCENT, 100);
    QVERIFY(!bar.timer(mode).isActive());

    // The bar has stopped its own timer, without the EndProgress that modes 2 and 3 wait for, so
    // another full run of time brings nothing.
    timers.advance(100 * timeOut);
    QCOMPARE(log.events.size(), 100);
}

// The end comes on the first tick after the bar is full and the last item has been stepped. Three
// items step at 33, 66 and 99, the bar fills at 100 and the end follows at 101. With 60 items, 50
// are done at 100 percent; the other 10 take 2 ticks each, up to tick 120, so the end is at 121.
void TestCoolProgressBar::queueModeStepsItemsThenEnds_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("items");      // progressTime events before the first end
    QTest::addColumn<int>("firstEndTick");
    QTest::addColumn<QStringList>("firstTicks");

    QTest::newRow("3 items") << 3 << 3 << 101 << QStringList{"T3,33@33", "T3,66@66", "T3,99@99"};
    QTest::newRow("1 item") << 1 << 1 << 101 << QStringList{"T3,100@100"};
    // 60 items: writeStop 2, only 50 items stepped when the bar is full; the rest at 100%.
    QTest::newRow("60 items") << 60 << 60 << 121 << QStringList{"T3,2@2", "T3,4@4"};
    // More items than percent steps: one tick per item, the end after the last item.
    QTest::newRow("250 items") << 250 << 250 << 251 << QStringList{"T3,1@1", "T3,2@2"};
}

void TestCoolProgressBar::queueModeStepsItemsThenEnds()
{
    QFETCH(int, count);
    QFETCH(int, items);
    QFETCH(int, firstEndTick);
    QFETCH(QStringList, firstTicks);

    ManualTimerFactory timers;
    CoolProgressBar bar;
    EventLog log(bar);
    bar.StartProgress(3, 2500, count);

    log.fire(bar, 3, firstEndTick - 1);
    QCOMPARE(log.count("E"), 0);
    QCOMPARE(log.count("T3,"), items);
    QCOMPARE(log.withTicks.mid(0, firstTicks.size()), firstTicks);
    QCOMPARE(bar.g_PROG_PERCENT, 100);

    // The end; with one tick per item the item event of that tick follows it.
    log.fire(bar, 3);
    QCOMPARE(log.count("E"), 1);
    QVERIFY(log.withTicks.contains(QStringLiteral("E3@%1").arg(firstEndTick)));
}

void TestCoolProgressBar::queueModeEndsOnlyWhenTheHostEnds()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    EventLog log(bar);
    bar.StartProgress(3, 2500, 3);
    log.fire(bar, 3, 103);
    // The first three entries are the item events, so mid(3) leaves the ends: one for each tick
    // for as long as the timer runs.
    QCOMPARE(log.withTicks.mid(3), (QStringList{"E3@101", "E3@102", "E3@103"}));
    QVERIFY(bar.timer(3).isActive());

    bar.EndProgress(3);
    QVERIFY(!bar.timer(3).isActive());
    QVERIFY(!bar.strip().visible);
    log.fire(bar, 3, 5);
    QCOMPARE(log.events.size(), 6);
}

void TestCoolProgressBar::refreshModeRaisesEndThenTickOnTheSameTick()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    EventLog log(bar);
    bar.StartProgress(2, 300, 1);
    log.fire(bar, 2, 99);
    QVERIFY(log.events.isEmpty());
    log.fire(bar, 2);
    // Mode 2 raises its end on tick 100 itself, before the item event, whereas mode 3 waits for
    // tick 101. A handler of the end therefore runs before the last item is announced.
    QCOMPARE(log.withTicks, (QStringList{"E2@100", "T2,100@100"}));
}

void TestCoolProgressBar::refreshModeEndsAgainUntilTheHostEnds()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    EventLog log(bar);
    bar.StartProgress(2, 1000, 4); // writeStop 25
    // Goes two ticks past the full bar: the end of tick 100 is repeated on 101 and 102, but no
    // fifth item is raised.
    log.fire(bar, 2, 102);
    QCOMPARE(log.withTicks,
             (QStringList{"T2,25@25", "T2,50@50", "T2,75@75", "E2@100", "T2,100@100", "E2@101",
                          "E2@102"}));
    bar.EndProgress(2);
    log.fire(bar, 2, 3);
    QCOMPARE(log.events.size(), 7);
}

void TestCoolProgressBar::hostEndingInsideTheEndHandler()
{
    // The host ends the bar in its end handler; the same tick still raises the item event.
    ManualTimerFactory timers;
    CoolProgressBar bar;
    EventLog log(bar);
    // Attached after the log's own connection. Qt calls slots in the order they were connected, so
    // the log has noted E2 before this handler stops the bar.
    connect(&bar, &CoolProgressBar::progressTimeEnd, &bar, [&bar](std::int32_t code) {
        bar.EndProgress(code);
    });
    bar.StartProgress(2, 300, 1);
    log.fire(bar, 2, 100);
    QCOMPARE(log.events, (QStringList{"E2", "T2,100"}));
    QVERIFY(!bar.timer(2).isActive());
}

void TestCoolProgressBar::speedAndRestore()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    bar.StartProgress(3, 2500, 3);

    bar.setProgressSpeed(2, 2); // not running: left alone
    QCOMPARE(bar.timer(2).interval(), 0);
    QVERIFY(!bar.timer(2).isActive());

    bar.setProgressSpeed(3, 2);
    QCOMPARE(bar.timer(3).interval(), 2);
    QVERIFY(bar.timer(3).isActive());

    // Brings back the interval worked out by the start, 2500 / 33 = 76, so the caller need not
    // remember it.
    bar.RestoreSpeed(3);
    QCOMPARE(bar.timer(3).interval(), 76);
    QVERIFY(bar.timer(3).isActive());

    bar.setProgressSpeed(7, 2); // no such timer: nothing happens
    bar.RestoreSpeed(-1);
}

void TestCoolProgressBar::speedRestartsTheCountdown()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    EventLog log(bar);
    bar.StartProgress(3, 1000, 100); // writeStop 1, 1000 ms a tick
    timers.advance(999);
    QVERIFY(log.events.isEmpty());
    bar.setProgressSpeed(3, 2); // the reply came early: next tick 2 ms from now
    timers.advance(2);
    QCOMPARE(log.events, QStringList{"T3,1"});
    bar.RestoreSpeed(3); // the tick handler's first call: full time for the next item
    // Restoring counts a full 1000 ms from the call: nothing after 999, the second tick 1 ms
    // later. Had the 2 ms countdown gone on, this advance would already have raised it.
    timers.advance(999);
    QCOMPARE(log.events.size(), 1);
    timers.advance(1);
    QCOMPARE(log.events.size(), 2);
}

void TestCoolProgressBar::endProgressKeepsPercentAndCounters()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    EventLog log(bar);
    bar.StartProgress(3, 1000, 10); // writeStop 10
    // Each tick adds one percent whatever writeStop is, so 15 ticks leave 15; writeStop just
    // decides which ticks raise an item.
    log.fire(bar, 3, 15);
    bar.EndProgress(3);
    QCOMPARE(bar.g_PROG_PERCENT, 15);
    QVERIFY(!bar.strip().visible);
    QVERIFY(!bar.timer(3).isActive());
}

void TestCoolProgressBar::pauseAndResumeContinueFromThePercentage()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    EventLog log(bar);
    bar.StartProgress(3, 1000, 10); // writeStop 10, 100 ms a tick
    log.fire(bar, 3, 15);

    bar.PauseProgress(true);
    QVERIFY(bar.g_Pause);
    QVERIFY(bar.g_Pause_Happen);
    QVERIFY(!bar.timer(3).isActive());
    timers.advance(10000);
    QCOMPARE(bar.g_PROG_PERCENT, 15);

    bar.PauseProgress(false);
    QVERIFY(!bar.g_Pause);
    QVERIFY(!bar.g_Pause_Happen);
    QVERIFY(bar.timer(3).isActive());
    QCOMPARE(bar.timer(3).interval(), 100);
    // Five ticks of 100 ms take the bar from 15 to 20 percent, where the second item falls. The
    // resume neither resets the percentage nor repeats or skips an item.
    timers.advance(500);
    QCOMPARE(bar.g_PROG_PERCENT, 20);
    QCOMPARE(log.events, (QStringList{"T3,10", "T3,20"}));

    bar.PauseProgress(false); // not paused: nothing
    QVERIFY(bar.timer(3).isActive());
}

void TestCoolProgressBar::secondPauseDoesNotStick()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    bar.StartProgress(2, 1000, 10);
    bar.PauseProgress(true);
    // No timer runs by now. This call must not replace the remembered mode 2 with none, or the
    // resume would have nothing to restart. Pauses are not counted, so one resume undoes both.
    bar.PauseProgress(true);
    QVERIFY(bar.g_Pause);
    bar.PauseProgress(false);
    QVERIFY(!bar.g_Pause);
    QVERIFY(!bar.g_Pause_Happen);
    QVERIFY(bar.timer(2).isActive());
}

void TestCoolProgressBar::pauseWithoutRunningTimerChangesNothing()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    // With no timer running there is nothing to remember, so neither flag goes up. If g_Pause did,
    // the start below would be held back until a resume.
    bar.PauseProgress(true);
    QVERIFY(!bar.g_Pause);
    QVERIFY(!bar.g_Pause_Happen);

    // Not paused, so a start runs at once.
    bar.StartProgress(3, 1000, 5);
    QVERIFY(bar.timer(3).isActive());
}

void TestCoolProgressBar::startWhilePausedRunsOnResume()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    EventLog log(bar);
    bar.StartProgress(2, 1000, 10);
    log.fire(bar, 2, 12);
    bar.PauseProgress(true);

    // Nothing changes while paused ...
    bar.StartProgress(3, 2000, 4);
    QCOMPARE(bar.g_PROG_MOD, 2);
    QCOMPARE(bar.g_PROG_PERCENT, 12);
    QCOMPARE(activeMode(bar), -1);
    QVERIFY(bar.g_Pause);

    // ... but the start is not lost: the resume performs it.
    bar.PauseProgress(false);
    QCOMPARE(activeMode(bar), 3);
    QCOMPARE(bar.g_PROG_MOD, 3);
    QCOMPARE(bar.g_PROG_PERCENT, 0);
    // Worked out from the call made during the pause: 100 / 4 = 25 and 2000 / 25 = 80, so its
    // timeOut and count were kept along with the mode.
    QCOMPARE(bar.writeStop, 25);
    QCOMPARE(bar.timer(3).interval(), 80);
    QVERIFY(!bar.g_Pause);
    QVERIFY(!bar.g_Pause_Happen);

    // The latest of several starts wins.
    bar.PauseProgress(true);
    // One start can wait at a time, and the later call replaces the earlier one.
    bar.StartProgress(0, 10);
    bar.StartProgress(1, 20);
    bar.PauseProgress(false);
    QCOMPARE(activeMode(bar), 1);
    QCOMPARE(bar.timer(1).interval(), 20);
}

void TestCoolProgressBar::endWhilePausedIsNotUndoneByResume()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    bar.StartProgress(2, 1000, 10);
    bar.PauseProgress(true);
    // The pause has already stopped the timer, so what this call takes away is the mode that the
    // resume would restart.
    bar.EndProgress(2);
    QVERIFY(bar.g_Pause); // the flags stay as they are
    bar.PauseProgress(false);
    QVERIFY(!bar.g_Pause);
    QCOMPARE(activeMode(bar), -1);

    // A start of the ended mode that waited for the resume is dropped with it.
    bar.StartProgress(3, 1000, 10);
    bar.PauseProgress(true);
    bar.StartProgress(2, 1000, 10);
    // Ends mode 2 alone: the waiting start goes, while mode 3, which the pause stopped, stays
    // remembered and comes back.
    bar.EndProgress(2);
    bar.PauseProgress(false);
    QCOMPARE(activeMode(bar), 3);
}

// The filled section is 25 units wide per percent and stops growing at 99: 98 gives 2450, while 99
// and 100 both give 2475. Zero and below hide the strip, and the width of those rows is not
// compared.
void TestCoolProgressBar::setProgressGeometry_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("width");

    QTest::newRow("0 hides") << 0 << false << 0;
    QTest::newRow("negative hides") << -4 << false << 0;
    QTest::newRow("1") << 1 << true << 25;
    QTest::newRow("50") << 50 << true << 1250;
    QTest::newRow("98") << 98 << true << 2450;
    QTest::newRow("99") << 99 << true << 2475;
    QTest::newRow("100") << 100 << true << 2475;
}

void TestCoolProgressBar::setProgressGeometry()
{
    QFETCH(int, percent);
    QFETCH(bool, visible);
    QFETCH(int, width);

    ManualTimerFactory timers;
    CoolProgressBar bar;
    // Makes the strip visible first, so that the rows for 0 and -4 check that it is hidden again
    // and not merely that it starts hidden.
    bar.SetProgress(30);
    bar.SetProgress(percent);
    const CoolProgressBar::StripLayout s = bar.strip();
    QCOMPARE(s.visible, visible);
    QCOMPARE(s.leftCapLeft, -75);
    if (visible) {
        QCOMPARE(s.sectionWidth, width);
        // The parts join without a gap. The section starts at -75 + 240 = 165, so at 50 percent
        // the right cap stands at 165 + 1250 = 1415.
        QCOMPARE(s.sectionLeft, s.leftCapLeft + 240);
        QCOMPARE(s.rightCapLeft, s.sectionLeft + width);
    }
}

void TestCoolProgressBar::propertiesAndUpdateCtl()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    QCOMPARE(bar.BorderColour(), 10053120u);
    QCOMPARE(bar.TextBackColor(), 15391178u);
    QCOMPARE(bar.TextColour(), 4210752u);
    QCOMPARE(bar.ProgressBackColour(), 16051690u);
    QCOMPARE(bar.DivisionLineColour(), 16777215u);
    QCOMPARE(bar.Text(), QStringLiteral("CDR Progress"));
    QCOMPARE(bar.captionText(), QStringLiteral("CDR Progress"));
    QCOMPARE(bar.TextFont(), CoolProgressBar::Font{});
    QCOMPARE(bar.TextFont().name, QStringLiteral("Tahoma"));
    QVERIFY(!bar.propertyChanged());

    QSignalSpy changed(&bar, &CoolProgressBar::changed);
    bar.setText(QStringLiteral("Loading SIM 3"));
    QVERIFY(bar.propertyChanged());
    QCOMPARE(bar.captionText(), QStringLiteral("Loading SIM 3"));
    QVERIFY(changed.count() >= 1);

    // A mode 0 or 1 start shows "Please Wait..." without touching Text; the next UpdateCtl
    // brings Text back.
    bar.StartProgress(1);
    QCOMPARE(bar.captionText(), QStringLiteral("Please Wait..."));
    QCOMPARE(bar.Text(), QStringLiteral("Loading SIM 3"));
    // Setting a colour is enough to run UpdateCtl, although it has nothing to do with the caption.
    bar.setBorderColour(0x123456);
    QCOMPARE(bar.BorderColour(), 0x123456u);
    QCOMPARE(bar.captionText(), QStringLiteral("Loading SIM 3"));

    CoolProgressBar::Font f;
    f.name = QStringLiteral("DejaVu Sans");
    f.bold = true;
    bar.setTextFont(f);
    QCOMPARE(bar.TextFont(), f);
}

void TestCoolProgressBar::badSkinKeepsPicturesButAppliesTheRest()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    bar.setSkin(3);
    QCOMPARE(bar.shownSkin(), 3);
    bar.setText(QStringLiteral("before"));
    // The number is stored as the property but its pictures are not shown, so Skin() and
    // shownSkin() differ from here on.
    bar.setSkin(7);
    QCOMPARE(bar.Skin(), 7);
    QCOMPARE(bar.shownSkin(), 3);
    // The bad number is still set at this point, and it must not keep the other properties from
    // being applied.
    bar.setText(QStringLiteral("after"));
    bar.setTextColour(255);
    QCOMPARE(bar.captionText(), QStringLiteral("after"));
    QCOMPARE(bar.TextColour(), 255u);
    QCOMPARE(bar.shownSkin(), 3);
    bar.setSkin(-1);
    QCOMPARE(bar.shownSkin(), 3);
    bar.setSkin(4);
    QCOMPARE(bar.shownSkin(), 4);
}

void TestCoolProgressBar::visibleRaisesChangedOnChange()
{
    ManualTimerFactory timers;
    CoolProgressBar bar;
    QVERIFY(!bar.Visible());
    QSignalSpy changed(&bar, &CoolProgressBar::changed);
    bar.setVisible(true);
    bar.setVisible(true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(bar.Visible());
    bar.setVisible(false);
    QCOMPARE(changed.count(), 2);
}

// Runs with a QCoreApplication and no GUI, so the bar must stay usable without widgets or a
// screen. The moc include after it is needed because a class with Q_OBJECT is declared in this
// source file.
QTEST_GUILESS_MAIN(TestCoolProgressBar)
#include "tst_coolprogressbar.moc"
