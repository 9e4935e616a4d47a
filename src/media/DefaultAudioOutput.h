#pragma once

#include "media/SoundRoute.h"
#include "platform/Clock.h"

#include <QObject>

#include <functional>
#include <optional>

class QMediaDevices;

// Follows the system's default sound output and calls `changed` on the GUI
// thread after each change. Qt 6.4 signals no change of the default with
// PulseAudio, so the route is also read again every second and compared.
class DefaultAudioOutput : public QObject {
    Q_OBJECT
  public:
    static constexpr double pollSeconds = 1.0;

    DefaultAudioOutput(Clock& clock, std::function<void()> changed, QObject* parent = nullptr);

    // The device whose data source is followed. Linux devices have none, so
    // this only records which device the controller routes to.
    void watchSource(const std::optional<QAudioDevice>& device);
    const std::optional<QAudioDevice>& watchedDevice() const { return watchedDevice_; }

  private:
    void poll();
    void check();

    Clock& clock_;
    std::function<void()> changed_;
    QMediaDevices* devices_;
    ClockTask nextPoll_;
    std::optional<SoundRoute> last_;
    std::optional<QAudioDevice> watchedDevice_;
};
