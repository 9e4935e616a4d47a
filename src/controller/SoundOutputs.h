#pragma once

#include "media/SoundRoute.h"

#include <QAudioDevice>
#include <QFuture>

#include <functional>
#include <optional>

// The system's default sound output as the controller follows it: the
// current route, a listener on its changes, and the device check. Tests
// script all three.
class SoundOutputs {
  public:
    virtual ~SoundOutputs() = default;
    virtual std::optional<SoundRoute> current() const = 0;
    // Installs the one listener; `changed` runs on the GUI thread after each change.
    virtual void listen(std::function<void()> changed) = 0;
    // Moves the data-source listener to `device` (none without a route).
    virtual void watch(const std::optional<QAudioDevice>& device) = 0;
    // True once the device has been seen running.
    virtual QFuture<bool> ready(const QAudioDevice& device) = 0;
};
