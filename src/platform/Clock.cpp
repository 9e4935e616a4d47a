/*
 * Runs callbacks at deadlines, either through Qt's timers or by hand in ManualClock::advance. Each
 * callback shares a small state with its ClockTask: the handle sets the cancelled flag, and the
 * clock checks it before running. The caller has to keep the returned handle, since destroying it
 * cancels the callback.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>

SystemClock::SystemClock() { elapsed_.start(); }

double SystemClock::now() const { return elapsed_.nsecsElapsed() / 1e9; }

ClockTask SystemClock::after(double seconds, QObject* context, std::function<void()> callback) {
    auto state = std::make_shared<ClockTask::State>();
    // Rounding up keeps the timer from being set shorter than the delay: 0.0101 s becomes 11 ms.
    // The upper bound fits an int; NaN and infinity give 0.
    const int ms = std::isfinite(seconds) ? int(std::clamp(std::ceil(seconds * 1000.0), 0.0, 2.0e9)) : 0;
    auto run = [state, callback = std::move(callback)] {
        if (state->cancelled) return;
        state->fired = true;
        callback();
    };
    // A timer needs a receiver; without a context the application object serves.
    QObject* receiver = context ? context : QCoreApplication::instance();
    QTimer::singleShot(ms, Qt::PreciseTimer, receiver, std::move(run));
    return ClockTask(state);
}

ClockTask ManualClock::after(double seconds, QObject* context, std::function<void()> callback) {
    auto state = std::make_shared<ClockTask::State>();
    const double delay = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    entries_.push_back({now_ + delay, nextOrder_++, context, context != nullptr, std::move(callback), state});
    return ClockTask(state);
}

void ManualClock::advance(double seconds) {
    const double target = now_ + std::max(0.0, seconds);
    for (;;) {
        auto next = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->state->cancelled) continue;
            if (it->due > target) continue;
            if (next == entries_.end() || it->due < next->due || (it->due == next->due && it->order < next->order))
                next = it;
        }
        if (next == entries_.end()) break;
        // The entry leaves the list before its callback runs, because the callback may call
        // after() and reallocate the vector. The scan then starts over: in advance(5) from 1000, a
        // callback at 1002 that schedules another 1 s ahead gets it run at 1003.
        Entry entry = std::move(*next);
        entries_.erase(next);
        now_ = std::max(now_, entry.due);
        // hadContext tells a destroyed context from a callback that was scheduled without one;
        // both leave the pointer null.
        if (entry.hadContext && !entry.context) continue;
        entry.state->fired = true;
        entry.callback();
    }
    std::erase_if(entries_, [](const Entry& e) { return e.state->cancelled; });
    now_ = target;
}

int ManualClock::pendingCount() const {
    return int(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.state->cancelled; }));
}
