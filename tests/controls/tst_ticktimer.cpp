// The timer seam: the program's QTimer-based timers, the factory switch, and the manual timers
// with their virtual clock that every pacing test relies on.
#include "controls/ticktimer.h"
#include "support/manualtimer.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace halvane;
using halvane::test::ManualTimer;
using halvane::test::ManualTimerFactory;

class TestTickTimer : public QObject {
    Q_OBJECT

private slots:
    void realTimerTicksAndStops();
    void realTimerZeroIntervalAndRestart();
    void factoryInstallAndRestore();
    void manualFireOnlyWhenActive();
    void advanceFiresInDueOrder();
    void retimingDuringATickRestartsTheCountdown();
    void zeroIntervalTicksAtOneInstant();
    void timerOutlivingItsFactory();
};

void TestTickTimer::realTimerTicksAndStops()
{
    auto t = makeTimer();
    QVERIFY(dynamic_cast<ManualTimer *>(t.get()) == nullptr);
    int ticks = 0;
    QObject::connect(t.get(), &TickTimer::tick, [&] { ++ticks; });
    t->setInterval(5);
    QCOMPARE(t->interval(), 5);
    QVERIFY(!t->isActive());
    t->start();
    QVERIFY(t->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 2000);
    t->stop();
    QVERIFY(!t->isActive());
    const int after = ticks;
    QTest::qWait(30);
    QCOMPARE(ticks, after);

    // A handler may stop its own timer.
    ticks = 0;
    QObject::disconnect(t.get(), &TickTimer::tick, nullptr, nullptr);
    QObject::connect(t.get(), &TickTimer::tick, [&] {
        ++ticks;
        t->stop();
    });
    t->start();
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 2000);
    QTest::qWait(30);
    QCOMPARE(ticks, 1);
}

void TestTickTimer::realTimerZeroIntervalAndRestart()
{
    auto t = makeTimer();
    int ticks = 0;
    QObject::connect(t.get(), &TickTimer::tick, [&] {
        if (++ticks == 5)
            t->stop();
    });
    t->setInterval(0);
    t->start();
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 5, 2000);

    // Setting the interval of a running timer restarts its countdown: a 100 ms timer re-timed
    // after 70 ms ticks 100 ms after that, not 30 ms. The check reads the clock at each tick and
    // at the re-timing, so a busy machine that wakes late cannot make it fail.
    QObject::disconnect(t.get(), &TickTimer::tick, nullptr, nullptr);
    QElapsedTimer clock;
    QList<qint64> tickTimes;
    QObject::connect(t.get(), &TickTimer::tick, [&] { tickTimes.append(clock.elapsed()); });
    t->setInterval(100);
    clock.start();
    t->start();
    QTest::qWait(70);
    const qint64 retimedAt = clock.elapsed();
    const qsizetype before = tickTimes.size(); // 0 unless the wait overran the interval
    t->setInterval(100);
    QVERIFY(t->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(tickTimes.size() > before, 2000);
    QVERIFY2(tickTimes.at(before) >= retimedAt + 98,
             qPrintable(QStringLiteral("re-timed at %1 ms, ticked at %2 ms").arg(retimedAt).arg(tickTimes.at(before))));
    t->stop();

    // A negative interval never ticks.
    t->setInterval(-1);
    t->start();
    QVERIFY(!t->isActive());
}

void TestTickTimer::factoryInstallAndRestore()
{
    int made = 0;
    TimerFactory previous = setTimerFactory([&made]() -> std::unique_ptr<TickTimer> {
        ++made;
        return std::make_unique<ManualTimer>();
    });
    QVERIFY(!previous); // the default is in force at start
    auto t = makeTimer();
    QCOMPARE(made, 1);
    QVERIFY(dynamic_cast<ManualTimer *>(t.get()) != nullptr);
    TimerFactory mine = setTimerFactory({});
    QVERIFY(mine);
    auto real = makeTimer();
    QVERIFY(dynamic_cast<ManualTimer *>(real.get()) == nullptr);

    {
        ManualTimerFactory outer;
        {
            ManualTimerFactory inner;
            auto a = makeTimer();
            QCOMPARE(inner.count(), 1u);
            QCOMPARE(outer.count(), 0u);
        }
        auto b = makeTimer();
        QCOMPARE(outer.count(), 1u);
        QCOMPARE(outer.timer(0), &ManualTimer::of(*b));
        QCOMPARE(outer.timer(5), nullptr);
    }
    auto c = makeTimer();
    QVERIFY(dynamic_cast<ManualTimer *>(c.get()) == nullptr);
}

void TestTickTimer::manualFireOnlyWhenActive()
{
    ManualTimerFactory timers;
    auto t = makeTimer();
    ManualTimer &m = ManualTimer::of(*t);
    int ticks = 0;
    QObject::connect(t.get(), &TickTimer::tick, [&] { ++ticks; });
    QVERIFY(!m.fire());
    t->setInterval(100);
    t->start();
    QVERIFY(m.fire());
    QCOMPARE(ticks, 1);
    QCOMPARE(m.fireCount(), 1);
    t->stop();
    QVERIFY(!m.fire());
    QCOMPARE(ticks, 1);

    // Destroyed timers leave a null entry; positions stay.
    auto second = makeTimer();
    QCOMPARE(timers.count(), 2u);
    t.reset();
    QCOMPARE(timers.timer(0), nullptr);
    QCOMPARE(timers.timer(1), &ManualTimer::of(*second));
}

void TestTickTimer::advanceFiresInDueOrder()
{
    ManualTimerFactory timers;
    QStringList log;
    std::vector<std::unique_ptr<TickTimer>> all;
    auto add = [&](const QString &name, int interval) {
        all.push_back(makeTimer());
        TickTimer *t = all.back().get();
        QObject::connect(t, &TickTimer::tick, [&log, &timers, name] { log << QStringLiteral("%1@%2").arg(name).arg(timers.now()); });
        t->setInterval(interval);
        t->start();
    };
    add("a", 30);
    add("b", 20);
    add("c", 30); // same due time as a: after a (creation order)
    add("idle", 10);
    all.back()->stop();

    QCOMPARE(timers.advance(59), 4);
    QCOMPARE(log, (QStringList{"b@20", "a@30", "c@30", "b@40"}));
    QCOMPARE(timers.now(), 59);
    log.clear();
    QCOMPARE(timers.advance(1), 3);
    QCOMPARE(log, (QStringList{"a@60", "b@60", "c@60"}));
    QCOMPARE(timers.activeTimers().size(), 3u);
}

void TestTickTimer::retimingDuringATickRestartsTheCountdown()
{
    ManualTimerFactory timers;
    auto slow = makeTimer();
    auto fast = makeTimer();
    QStringList log;
    slow->setInterval(1000);
    fast->setInterval(100);
    QObject::connect(fast.get(), &TickTimer::tick, [&] {
        log << QStringLiteral("fast@%1").arg(timers.now());
        if (timers.now() == 300) {
            slow->setInterval(50); // running: counts 50 from 300
            fast->stop();
        }
    });
    QObject::connect(slow.get(), &TickTimer::tick, [&] {
        log << QStringLiteral("slow@%1").arg(timers.now());
        slow->setInterval(1000); // the handler restores the full time
    });
    slow->start();
    fast->start();
    timers.advance(2000);
    QCOMPARE(log, (QStringList{"fast@100", "fast@200", "fast@300", "slow@350", "slow@1350"}));

    // A stopped timer given a new interval stays stopped.
    log.clear();
    fast->setInterval(10);
    timers.advance(100);
    QVERIFY(log.isEmpty());

    // runUntilIdle runs to the end of a self-ending sequence.
    int left = 3;
    QObject::connect(fast.get(), &TickTimer::tick, [&] {
        if (--left == 0)
            fast->stop();
    });
    slow->stop();
    fast->start();
    QCOMPARE(timers.runUntilIdle(), 3);
    QCOMPARE(left, 0);
}

void TestTickTimer::zeroIntervalTicksAtOneInstant()
{
    // A 0 ms timer that stops itself runs its ticks at one instant.
    ManualTimerFactory timers;
    auto t = makeTimer();
    int ticks = 0;
    t->setInterval(0);
    QObject::connect(t.get(), &TickTimer::tick, [&] {
        if (++ticks == 100)
            t->stop();
    });
    t->start();
    QCOMPARE(timers.advance(5), 100);
    QCOMPARE(timers.now(), 5);
}

void TestTickTimer::timerOutlivingItsFactory()
{
    std::unique_ptr<TickTimer> t;
    {
        ManualTimerFactory timers;
        t = makeTimer();
    }
    t->setInterval(10);
    t->start();
    QVERIFY(ManualTimer::of(*t).fire());
    t.reset(); // no dangling list entry to write through
}

QTEST_GUILESS_MAIN(TestTickTimer)
#include "tst_ticktimer.moc"
