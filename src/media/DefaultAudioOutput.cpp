#include "media/DefaultAudioOutput.h"

#include <QMediaDevices>

DefaultAudioOutput::DefaultAudioOutput(Clock& clock, std::function<void()> changed, QObject* parent)
    : QObject(parent), clock_(clock), changed_(std::move(changed)), devices_(new QMediaDevices(this)) {
    last_ = SoundRoute::current();
    connect(devices_, &QMediaDevices::audioOutputsChanged, this, &DefaultAudioOutput::check);
    nextPoll_ = clock_.after(pollSeconds, this, [this] { poll(); });
}

void DefaultAudioOutput::watchSource(const std::optional<QAudioDevice>& device) {
    watchedDevice_ = device;
}

void DefaultAudioOutput::poll() {
    check();
    nextPoll_ = clock_.after(pollSeconds, this, [this] { poll(); });
}

void DefaultAudioOutput::check() {
    std::optional<SoundRoute> route = SoundRoute::current();
    if (route == last_) return;
    last_ = std::move(route);
    changed_();
}
