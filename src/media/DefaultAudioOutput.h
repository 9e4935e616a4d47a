#pragma once

#include "media/SoundRoute.h"
#include "platform/Clock.h"

#include <QObject>

#include <functional>
#include <optional>

// Follows the system's default sound output and the port it plays through,
// and calls `changed` on the GUI thread after each change of either. The
// sound server tells every change as it happens (DefaultSinkWatch); only a
// sink that Qt does not list yet is looked at again, for a moment, until it does.
class DefaultAudioOutput : public QObject {
    Q_OBJECT
  public:
    // Long enough for Qt to find a sound server that came back (it tries every 3 s).
    static constexpr double listingRetrySeconds = 0.1;
    static constexpr int listingRetries = 100;

    DefaultAudioOutput(Clock& clock, std::function<void()> changed, QObject* parent = nullptr);
    ~DefaultAudioOutput() override;

    // The device the controller routes to. The server's events cover the
    // port of whichever sink is the default, so this only records it.
    void watchSource(const std::optional<QAudioDevice>& device);
    const std::optional<QAudioDevice>& watchedDevice() const { return watchedDevice_; }

  private:
    void check();

    Clock& clock_;
    std::function<void()> changed_;
    int subscription_;
    ClockTask retry_;
    int retriesLeft_ = 0;
    std::optional<SoundRoute> last_;
    std::optional<QAudioDevice> watchedDevice_;
};
