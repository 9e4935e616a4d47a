#pragma once

#include <QObject>

// Whether the desktop asks applications to reduce motion, and word when that
// request changes. Animated views slow down or calm their motion while it holds.
class MotionSetting : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    virtual bool reduced() const = 0;

  signals:
    void changed();
};

// A request set by hand: for tests, and for a run without a desktop to ask.
class ManualMotionSetting final : public MotionSetting {
    Q_OBJECT
  public:
    explicit ManualMotionSetting(bool reduced = false, QObject* parent = nullptr)
        : MotionSetting(parent), reduced_(reduced) {}
    bool reduced() const override { return reduced_; }
    void set(bool reduced) {
        if (reduced == reduced_) return;
        reduced_ = reduced;
        emit changed();
    }

  private:
    bool reduced_;
};
