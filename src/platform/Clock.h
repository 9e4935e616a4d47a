#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

// A scheduled callback. Cancelling it (or dropping the last handle) means the
// callback never runs; a handle that was never scheduled is simply inactive.
class ClockTask {
  public:
    ClockTask() = default;
    ~ClockTask() { cancel(); }
    ClockTask(ClockTask&& other) noexcept : state_(std::move(other.state_)) {}
    ClockTask& operator=(ClockTask&& other) noexcept {
        if (this != &other) {
            cancel();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ClockTask(const ClockTask&) = delete;
    ClockTask& operator=(const ClockTask&) = delete;

    void cancel() {
        if (state_) state_->cancelled = true;
        state_.reset();
    }
    // True while the callback is still due to run.
    bool isPending() const { return state_ && !state_->cancelled && !state_->fired; }

    struct State {
        bool cancelled = false;
        bool fired = false;
    };
    explicit ClockTask(std::shared_ptr<State> state) : state_(std::move(state)) {}

  private:
    std::shared_ptr<State> state_;
};

// Monotonic time and deadlines for everything that runs on the show's thread.
// The real clock uses Qt's timers; the manual one is advanced by tests.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds on a monotonic scale; only differences mean anything.
    virtual double now() const = 0;
    // Runs `callback` once after `seconds`, unless `context` is gone or the task is cancelled.
    [[nodiscard]] virtual ClockTask after(double seconds, QObject* context, std::function<void()> callback) = 0;
};

class SystemClock final : public Clock {
  public:
    SystemClock();
    double now() const override;
    ClockTask after(double seconds, QObject* context, std::function<void()> callback) override;

  private:
    QElapsedTimer elapsed_;
};

// A clock that stands still until `advance` moves it; due callbacks run in
// deadline order, each seeing `now()` at its own deadline.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(double start = 1000.0) : now_(start) {}
    double now() const override { return now_; }
    ClockTask after(double seconds, QObject* context, std::function<void()> callback) override;

    void advance(double seconds);
    // Callbacks still waiting, cancelled ones not counted.
    int pendingCount() const;

  private:
    struct Entry {
        double due;
        quint64 order;
        QPointer<QObject> context;
        bool hadContext;
        std::function<void()> callback;
        std::shared_ptr<ClockTask::State> state;
    };
    double now_;
    quint64 nextOrder_ = 0;
    std::vector<Entry> entries_;
};
