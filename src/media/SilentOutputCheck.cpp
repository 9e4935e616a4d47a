/*
 * Plays zero samples into a device and polls how much it has consumed. Success, a sink error and
 * the deadline all end in report, which settles the promise once and then notifies the owner.
 */
#include "media/SilentOutputCheck.h"

#include "media/PulseServer.h"

#include <QAudioSink>

#include <cstring>

namespace {

// An endless source of zero samples.
class Silence final : public QIODevice {
  public:
    Silence() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // A constant non-zero amount, so the sink does not take the source for drained.
    qint64 bytesAvailable() const override { return 1 << 20; }

  protected:
    qint64 readData(char* data, qint64 size) override {
        std::memset(data, 0, size_t(size));
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

constexpr int watchIntervalMs = 10;

}  // namespace

SilentOutputCheck::SilentOutputCheck(const QAudioDevice& device, Clock& clock, double limitSeconds,
                                     std::function<void()> done)
    : done_(std::move(done)), silence_(std::make_unique<Silence>()) {
    promise_.start();
    // Qt would wait for ever on a sink the server no longer has.
    if (device.isNull() || pulseHasSink(device.id()) == false) {
        // The zero timer reports from the event loop, after the constructor has returned, so the
        // owner can register the check before done is called.
        watcher_.callOnTimeout(this, [this] { report(false); });
        watcher_.setSingleShot(true);
        watcher_.start(0);
        return;
    }
    sink_ = new QAudioSink(device, device.preferredFormat(), this);
    deadline_ = clock.after(limitSeconds, this, [this] { report(false); });
    watcher_.setInterval(watchIntervalMs);
    watcher_.callOnTimeout(this, &SilentOutputCheck::watch);
    sink_->start(silence_.get());
    watcher_.start();
}

void SilentOutputCheck::watch() {
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) return report(false);
    const qint64 processed = sink_->processedUSecs();
    if (processed <= 0) return;
    if (firstFill_ == 0) {
        firstFill_ = processed;
        return;
    }
    // The first non-zero reading is only the baseline: after 40000 microseconds, another 40000
    // proves nothing, while 50000 shows that the device is running.
    if (processed > firstFill_) report(true);
}

void SilentOutputCheck::report(bool result) {
    // The watcher, the deadline and the owner's destructor can each call this, and a promise may
    // be finished only once.
    if (reported_) return;
    reported_ = true;
    watcher_.stop();
    deadline_.cancel();
    if (sink_) sink_->stop();
    promise_.addResult(result);
    promise_.finish();
    // Comes last, because the callback may give this object up.
    if (done_) done_();
}
