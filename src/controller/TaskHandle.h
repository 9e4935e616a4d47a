#pragma once

#include <memory>

// A running asynchronous step of the controller. Cancelling only marks it:
// the step checks the mark (and its staleness token) each time it resumes,
// so a cancelled step never writes anything.
class TaskHandle {
  public:
    TaskHandle() = default;
    static TaskHandle start() {
        TaskHandle task;
        task.cancelled_ = std::make_shared<bool>(false);
        return task;
    }

    void cancel() {
        if (cancelled_) *cancelled_ = true;
    }
    bool isCancelled() const { return !cancelled_ || *cancelled_; }
    bool isRunning() const { return cancelled_ && !*cancelled_; }

  private:
    std::shared_ptr<bool> cancelled_;
};
