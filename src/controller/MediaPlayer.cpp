/*
 * Plays one current item over two lanes and passes the live lane's frames to the views. A preroll
 * fills a lane that is not live; an install makes such a lane live and pauses and mutes the
 * outgoing one at once, but unloads it only after retireDelay. Pipeline signals arrive with their
 * lane index, which the handlers compare with live_ before they report anything. At most one seek
 * is pending, and it ends through finishSeek, which queues the callback.
 */
#include "controller/MediaPlayer.h"

#include <cmath>
#include <limits>

MediaPlayer::MediaPlayer(std::unique_ptr<MediaPipeline> first, std::unique_ptr<MediaPipeline> second, Clock& clock,
                         QObject* parent)
    : QObject(parent), clock_(clock) {
    lanes_[0].pipeline = std::move(first);
    lanes_[1].pipeline = std::move(second);
    for (int i = 0; i < 2; ++i) wire(i);
}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::wire(int index) {
    MediaPipeline* pipeline = lanes_[index].pipeline.get();
    pipeline->setMuted(true);
    connect(pipeline, &MediaPipeline::frameArrived, this, [this, index](const QVideoFrame& f) { onFrame(index, f); });
    connect(pipeline, &MediaPipeline::positionChanged, this, [this, index] {
        if (index == live_) checkSeek();
    });
    connect(pipeline, &MediaPipeline::ended, this, [this, index] {
        if (index == live_ && lanes_[index].item) emit itemEnded(lanes_[index].item);
    });
    // The reason is kept for a spare lane too: install() reports it once that lane becomes
    // current.
    connect(pipeline, &MediaPipeline::failed, this, [this, index](const QString& reason) {
        Lane& lane = lanes_[index];
        lane.failure = reason;
        if (index == live_ && lane.item) emit itemFailed(lane.item, reason);
    });
}

// A lane already prerolled with this source wins. Otherwise, with lane 0 live the answer is 1;
// with none live it is the lane opposite lastLive_, so the first load of all goes to lane 0. The
// live lane is never returned.
int MediaPlayer::laneFor(const MediaSource& source) const {
    for (int i = 0; i < 2; ++i)
        if (i != live_ && lanes_[i].prerolled && lanes_[i].source == source) return i;
    // The lane that was live last may still be winding down; the other one is free.
    return live_ >= 0 ? 1 - live_ : 1 - lastLive_;
}

void MediaPlayer::load(Lane& lane, const MediaSource& source) {
    lane.retire.cancel();
    lane.source = source;
    lane.frame = QVideoFrame();
    lane.image = QImage();
    lane.failure.reset();
    // A conversion started for the previous source still carries the old serial and is dropped
    // when it completes.
    ++lane.serial;
    lane.pipeline->setMuted(true);
    // On the device the player routes to now: a later change of device costs a fresh pipeline.
    lane.pipeline->setAudioDevice(audioDevice_);
    lane.pipeline->setSource(source.url, source.sound);
    // Pausing a loaded pipeline makes it decode and hold its first frame.
    lane.pipeline->pause();
}

void MediaPlayer::preroll(const MediaSource& source, double seconds) {
    const int index = laneFor(source);
    Lane& lane = lanes_[index];
    // Prerolling the waiting source again only moves its position; it is not loaded a second time.
    if (!(lane.prerolled && lane.source == source)) load(lane, source);
    lane.prerolled = true;
    lane.pipeline->setPosition(std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0);
}

bool MediaPlayer::isPrerolled(const MediaSource& source) const {
    for (int i = 0; i < 2; ++i) {
        const Lane& lane = lanes_[i];
        if (i != live_ && lane.prerolled && lane.source == source && !lane.image.isNull()) return true;
    }
    return false;
}

MediaPlayer::Item MediaPlayer::install(const MediaSource& source) {
    // The pending seek belongs to the outgoing item, so its callback gets false.
    finishSeek(false);
    // Chosen while live_ still names the old lane: installing the source that is already playing
    // therefore loads it afresh on the other one.
    const int index = laneFor(source);
    Lane& next = lanes_[index];
    if (!(next.prerolled && next.source == source)) load(next, source);
    next.prerolled = false;
    next.retire.cancel();

    if (live_ >= 0) {
        Lane& old = lanes_[live_];
        old.pipeline->pause();
        old.pipeline->setMuted(true);
        old.item = 0;
        retireLater(live_);
    }
    // lastLive_ outlives clear(), so the next load avoids the lane that was just paused.
    live_ = lastLive_ = index;
    next.item = ++lastItem_;
    // The picture first: levels and the sound device may have to ask the sound server.
    frames_.beginItem();
    if (next.frame.isValid()) {
        if (!next.image.isNull())
            frames_.show(next.frame, next.image);
        else
            frames_.show(next.frame);
    }
    next.pipeline->setAudioDevice(audioDevice_);
    next.pipeline->setVolume(volume_);
    next.pipeline->setMuted(muted_);
    // The source failed while it was waiting. The signal is queued so that the caller has the
    // returned item number before a report names it.
    if (next.failure) {
        const Item item = next.item;
        const QString reason = *next.failure;
        QMetaObject::invokeMethod(
            this, [this, item, reason] { emit itemFailed(item, reason); }, Qt::QueuedConnection);
    }
    return next.item;
}

void MediaPlayer::clear() {
    finishSeek(false);
    if (live_ < 0) return;
    Lane& old = lanes_[live_];
    old.pipeline->pause();
    old.pipeline->setMuted(true);
    old.item = 0;
    retireLater(live_);
    live_ = -1;
    frames_.clear();
}

// The lane's role is looked at again when the delay ends, because it may have been installed or
// prerolled in the meantime; then it keeps its source.
void MediaPlayer::retireLater(int index) {
    Lane& lane = lanes_[index];
    lane.retire = clock_.after(retireDelay, this, [this, index] {
        Lane& idle = lanes_[index];
        if (index == live_ || idle.prerolled) return;
        idle.pipeline->stop();
        idle.source.reset();
        idle.frame = QVideoFrame();
        idle.image = QImage();
        ++idle.serial;
    });
}

MediaPlayer::Item MediaPlayer::currentItem() const {
    return live_ >= 0 ? lanes_[live_].item : 0;
}

MediaPlayer::Status MediaPlayer::status() const {
    if (live_ < 0) return Status::unknown;
    const Lane& lane = lanes_[live_];
    // A failure outranks a picture: an item that breaks after showing frames reads as failed.
    if (lane.failure) return Status::failed;
    return lane.frame.isValid() ? Status::readyToPlay : Status::unknown;
}

std::optional<MediaSource> MediaPlayer::currentSource() const {
    return live_ >= 0 ? lanes_[live_].source : std::nullopt;
}

void MediaPlayer::play() {
    if (live_ >= 0) lanes_[live_].pipeline->play();
}

void MediaPlayer::pause() {
    if (live_ >= 0) lanes_[live_].pipeline->pause();
}

double MediaPlayer::rate() const {
    return live_ >= 0 && lanes_[live_].pipeline->isPlaying() ? 1.0 : 0.0;
}

double MediaPlayer::position() const {
    return live_ >= 0 ? lanes_[live_].pipeline->position() : std::numeric_limits<double>::quiet_NaN();
}

// Remembered even without an item, since install() applies the stored value; a spare lane stays
// muted until then. Volume and sound device are stored the same way.
void MediaPlayer::setMuted(bool muted) {
    muted_ = muted;
    if (live_ >= 0) lanes_[live_].pipeline->setMuted(muted);
}

void MediaPlayer::setVolume(float volume) {
    volume_ = volume;
    if (live_ >= 0) lanes_[live_].pipeline->setVolume(volume);
}

void MediaPlayer::setAudioDevice(const QByteArray& id) {
    audioDevice_ = id;
    if (live_ >= 0) lanes_[live_].pipeline->setAudioDevice(id);
}

void MediaPlayer::seek(double seconds, std::function<void(bool)> done) {
    finishSeek(false);
    if (live_ < 0 || !std::isfinite(seconds)) {
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done(false); }, Qt::QueuedConnection);
        return;
    }
    const double target = std::max(0.0, seconds);
    // Stored before setPosition() is called, so that even a position reported during that call
    // finds the seek it completes.
    seek_ = PendingSeek{lanes_[live_].item, target, std::move(done), {}};
    seek_->timeout = clock_.after(seekTimeout, this, [this] { finishSeek(true); });
    lanes_[live_].pipeline->setPosition(target);
    // A pipeline already standing at the target may report nothing new.
    QMetaObject::invokeMethod(this, &MediaPlayer::checkSeek, Qt::QueuedConnection);
}

void MediaPlayer::checkSeek() {
    if (!seek_ || live_ < 0 || lanes_[live_].item != seek_->item) return;
    const double at = lanes_[live_].pipeline->position();
    // With a target of 12.0, a position of 11.96 completes the seek and 11.9 keeps it waiting.
    if (std::isfinite(at) && std::abs(at - seek_->target) <= seekTolerance) finishSeek(true);
}

void MediaPlayer::finishSeek(bool finished) {
    if (!seek_) return;
    auto done = std::move(seek_->done);
    // Cleared before the callback runs: a later trigger, such as the timeout after a position
    // match, finds nothing pending, and the callback may start a new seek.
    seek_.reset();
    // Never inside the caller's own call: the completion may start the next step of a show operation.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), finished] { done(finished); }, Qt::QueuedConnection);
}

void MediaPlayer::onFrame(int index, const QVideoFrame& frame) {
    Lane& lane = lanes_[index];
    lane.frame = frame;
    if (index == live_) {
        frames_.show(frame);
        checkSeek();
        return;
    }
    // Until the new frame is converted, isPrerolled() answers false and install() cannot pair this
    // frame with an older picture.
    lane.image = QImage();
    if (!lane.prerolled) return;
    // Converted now, so that the cut shows it without waiting.
    const quint64 serial = lane.serial;
    // The serial catches a change of source. The frame comparison catches a newer frame of the
    // same source, as after a repeated preroll at another position.
    VideoFanOut::convert(frame, this, [this, index, serial, frame](QImage image) {
        Lane& target = lanes_[index];
        if (target.serial == serial && target.prerolled && target.frame == frame) target.image = std::move(image);
    });
}
