/*
 * Exercises ManualClock and SystemClock through after(), whose returned ClockTask must stay held
 * for the callback to run. Manual time moves only in advance(), so times compare exactly, while
 * the system clock needs the event loop to turn.
 */
#include "platform/Clock.h"

#include <QtTest>

class ClockTest : public QObject {
    Q_OBJECT
private slots:
    void manualClockRunsDueCallbacksInDeadlineOrder() {
        ManualClock clock(0);
        QStringList order;
        QList<double> seen;
        // Registered before the shorter delay, so "early" coming first proves ordering by
        // deadline. Inside a callback now() reads that deadline, 0.18, not the 3 being advanced
        // to.
        auto late = clock.after(3, nullptr, [&] { order << "late"; seen << clock.now(); });
        auto early = clock.after(0.18, nullptr, [&] { order << "early"; seen << clock.now(); });
        auto never = clock.after(3600, nullptr, [&] { order << "never"; });
        clock.advance(3);
        QCOMPARE(order, QStringList({"early", "late"}));
        QCOMPARE(seen, QList<double>({0.18, 3.0}));
        QCOMPARE(clock.now(), 3.0);
        QCOMPARE(clock.pendingCount(), 1);
    }

    void callbacksScheduledWhileAdvancingRunWithinTheSameAdvance() {
        ManualClock clock(0);
        int steps = 0;
        ClockTask task;
        std::function<void()> step = [&] {
            ++steps;
            // Rearming from inside the callback gives deadlines 0.4, 0.8, 1.2, 1.6 and 2.0: five
            // steps, the one on the target included.
            task = clock.after(0.4, nullptr, step);
        };
        task = clock.after(0.4, nullptr, step);
        clock.advance(2.0);
        QCOMPARE(steps, 5);
    }

    void cancelledOrDroppedTasksNeverRun() {
        ManualClock clock(0);
        int runs = 0;
        auto kept = clock.after(1, nullptr, [&] { ++runs; });
        kept.cancel();
        { auto dropped = clock.after(1, nullptr, [&] { ++runs; }); }
        auto replaced = clock.after(1, nullptr, [&] { runs += 10; });
        // Assigning over a pending task cancels it, so its 10 is not added.
        replaced = clock.after(2, nullptr, [&] { runs += 100; });
        QVERIFY(replaced.isPending());
        clock.advance(5);
        QCOMPARE(runs, 100);
        QVERIFY(!replaced.isPending());
    }

    void aDestroyedContextSilencesItsCallback() {
        ManualClock clock(0);
        int runs = 0;
        auto context = std::make_unique<QObject>();
        auto task = clock.after(1, context.get(), [&] { ++runs; });
        // The task is still held, so only the context's end can stop the callback.
        context.reset();
        clock.advance(2);
        QCOMPARE(runs, 0);
    }

    void systemClockFiresOnTheEventLoop() {
        SystemClock clock;
        const double start = clock.now();
        bool fired = false;
        auto task = clock.after(0.01, this, [&] { fired = true; });
        QTRY_VERIFY(fired);
        QVERIFY(clock.now() > start);
    }
};

QTEST_GUILESS_MAIN(ClockTest)
#include "tst_clock.moc"
