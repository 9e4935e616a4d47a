#include "media/DefaultAudioOutput.h"

#include "media/DefaultSinkWatch.h"

DefaultAudioOutput::DefaultAudioOutput(Clock& clock, std::function<void()> changed, QObject* parent)
    : QObject(parent), clock_(clock), changed_(std::move(changed)) {
    subscription_ = DefaultSinkWatch::shared().subscribe([this] {
        // On the watch's thread: the check runs on ours, and not at all once we are gone.
        QMetaObject::invokeMethod(
            this,
            [this] {
                retriesLeft_ = listingRetries;
                check();
            },
            Qt::QueuedConnection);
    });
    last_ = SoundRoute::current();
}

DefaultAudioOutput::~DefaultAudioOutput() {
    DefaultSinkWatch::shared().unsubscribe(subscription_);
}

void DefaultAudioOutput::watchSource(const std::optional<QAudioDevice>& device) {
    watchedDevice_ = device;
}

void DefaultAudioOutput::check() {
    retry_.cancel();
    std::optional<SoundRoute> route = SoundRoute::current();
    if (route != last_) {
        last_ = std::move(route);
        changed_();
    }
    // Qt learns of a new sink from the server a moment after we do.
    if (!last_ && DefaultSinkWatch::shared().current() && retriesLeft_-- > 0)
        retry_ = clock_.after(listingRetrySeconds, this, [this] { check(); });
}
