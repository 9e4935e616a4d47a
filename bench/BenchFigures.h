#pragma once

// What every benchmark measures with: medians, timed work, and waits that
// keep the event loop turning without adding latency of their own.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

// The middle value; -1 when nothing was measured.
inline double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double timeMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Runs the event loop until `done` or `ms` have passed. Not QTest's waits:
// they sleep 10 ms between turns, which would be measured as latency.
inline bool waitFor(const std::function<bool()>& done, int ms) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start(1);
    if (!done()) loop.exec();
    return done();
}

inline void spin(int ms) {
    waitFor([] { return false; }, ms);
}

// Turns the event loop until `done` and gives the longest gap between two turns
// in ms; `onLonger` runs right after each gap longer than all before it.
inline double longestStall(const std::function<bool()>& done, const std::function<void()>& onLonger = {}) {
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer since;
    double longest = 0;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const double gap = since.nsecsElapsed() / 1e6;
        if (gap > longest) {
            longest = gap;
            if (onLonger) onLonger();
        }
        since.restart();
        if (done()) loop.quit();
    });
    poll.start(1);
    since.start();
    loop.exec();
    return longest;
}
