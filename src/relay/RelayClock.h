#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The relay's time: seconds since start, and a beat on which every deadline (hello, silence, a
// room's lives, a close that is never answered) is checked. The tests drive a scripted one.
class RelayClock : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    virtual double now() const = 0;

  signals:
    void beat();
};

// The system's monotonic clock, beating every `beatSeconds`.
class SystemRelayClock final : public RelayClock {
  public:
    explicit SystemRelayClock(double beatSeconds, QObject* parent = nullptr) : RelayClock(parent) {
        elapsed_.start();
        timer_.setInterval(int(beatSeconds * 1000));
        connect(&timer_, &QTimer::timeout, this, &RelayClock::beat);
        timer_.start();
    }
    double now() const override { return elapsed_.nsecsElapsed() / 1e9; }

  private:
    QElapsedTimer elapsed_;
    QTimer timer_;
};
