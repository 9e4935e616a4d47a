#pragma once

#include "platform/Clock.h"

#include <QAudioDevice>
#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QObject>

class SilentOutputCheck;

// Proves that an output device really runs by playing silence on it: ready
// when the device keeps taking samples after its buffer was first filled,
// within 0.6 s. Nothing audible is played. One check per device runs at a
// time; callers that arrive meanwhile share its result. GUI thread only.
class SoundProbe : public QObject {
    Q_OBJECT
  public:
    static constexpr double limitSeconds = 0.6;

    explicit SoundProbe(Clock& clock, QObject* parent = nullptr);
    ~SoundProbe() override;

    QFuture<bool> ready(const QAudioDevice& device);
    bool isChecking(const QAudioDevice& device) const { return active_.contains(device.id()); }

  private:
    void finish(const QByteArray& id);

    Clock& clock_;
    QHash<QByteArray, SilentOutputCheck*> active_;
};
