/*
 * Hands each request to a helper: a static query for the current route, a listener created by
 * listen() for changes, and one probe, kept for the object's lifetime, for device checks.
 */
#include "controller/SystemSoundOutputs.h"

#include "media/DefaultAudioOutput.h"
#include "media/SoundProbe.h"

SystemSoundOutputs::SystemSoundOutputs(Clock& clock) : clock_(clock), probe_(std::make_unique<SoundProbe>(clock)) {}

SystemSoundOutputs::~SystemSoundOutputs() = default;

std::optional<SoundRoute> SystemSoundOutputs::current() const {
    return SoundRoute::current();
}

void SystemSoundOutputs::listen(std::function<void()> changed) {
    listener_ = std::make_unique<DefaultAudioOutput>(clock_, std::move(changed));
}

void SystemSoundOutputs::watch(const std::optional<QAudioDevice>& device) {
    // Before listen() there is no listener, and the device is dropped, not kept for later.
    if (listener_) listener_->watchSource(device);
}

QFuture<bool> SystemSoundOutputs::ready(const QAudioDevice& device) {
    return probe_->ready(device);
}
