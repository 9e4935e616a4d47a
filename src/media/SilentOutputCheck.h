#pragma once

#include "platform/Clock.h"

#include <QAudioDevice>
#include <QFuture>
#include <QIODevice>
#include <QObject>
#include <QPromise>
#include <QTimer>

#include <functional>
#include <memory>

class QAudioSink;

// One run of the sound check on one device: a sink pulling silence, watched
// until the device has taken more than the first fill of its buffer (which
// the sound server accepts whether or not the device runs) or the deadline
// passes. Reports once, then calls `done`, after the sink is stopped.
class SilentOutputCheck : public QObject {
    Q_OBJECT
  public:
    SilentOutputCheck(const QAudioDevice& device, Clock& clock, double limitSeconds, std::function<void()> done);

    QFuture<bool> future() { return promise_.future(); }
    void report(bool result);

  private:
    void watch();

    std::function<void()> done_;
    QPromise<bool> promise_;
    std::unique_ptr<QIODevice> silence_;
    QAudioSink* sink_ = nullptr;
    QTimer watcher_;
    ClockTask deadline_;
    qint64 firstFill_ = 0;
    bool reported_ = false;
};
