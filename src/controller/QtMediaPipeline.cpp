/*
 * Plays one source at a time on a QMediaPlayer and passes its frames, load, end, error and
 * position events on as the pipeline's signals. setSource clears the state of the previous source,
 * attaches or drops the audio output, then hands over the URL. Until the player reports the source
 * as loaded, setPosition only stores its value; the status handler applies it just before emitting
 * loaded. Mute, volume and device id are kept as members, so they also reach an audio output
 * created later.
 */
#include "controller/QtMediaPipeline.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QVideoSink>

#include <cmath>

QtMediaPipeline::QtMediaPipeline(QObject* parent)
    : MediaPipeline(parent), player_(new QMediaPlayer(this)), sink_(new QVideoSink(this)) {
    player_->setVideoSink(sink_);
    // The backend may deliver frames on its streaming thread; the context object
    // brings them to this object's thread.
    connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (frame.isValid()) emit frameArrived(frame);
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        switch (status) {
            case QMediaPlayer::LoadedMedia:
            case QMediaPlayer::BufferingMedia:
            case QMediaPlayer::BufferedMedia:
                // Buffering can bring these statuses back during playback; the flag lets loaded go
                // out once until setSource or stop clears it.
                if (loaded_) break;
                loaded_ = true;
                // Seeks before loaded is emitted, so a listener that starts playback there starts
                // at the stored place; the exchange empties the value, so it is applied once.
                if (pendingPositionMs_) player_->setPosition(*std::exchange(pendingPositionMs_, std::nullopt));
                emit loaded();
                break;
            case QMediaPlayer::EndOfMedia:
                emit ended();
                break;
            case QMediaPlayer::InvalidMedia:
                emit failed(player_->errorString());
                break;
            default:
                break;
        }
    });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
        if (error != QMediaPlayer::NoError) emit failed(text);
    });
    connect(player_, &QMediaPlayer::positionChanged, this,
            [this](qint64 ms) { emit positionChanged(double(ms) / 1000.0); });
}

void QtMediaPipeline::setSource(const QUrl& url, bool sound) {
    // Cleared before the player gets the new URL, as its status handler may run during that call.
    // A start position must therefore be set after setSource, not before.
    loaded_ = false;
    pendingPositionMs_.reset();
    attachAudio(sound);
    player_->setSource(url);
}

void QtMediaPipeline::attachAudio(bool sound) {
    const bool wanted = sound && !QMediaDevices::audioOutputs().isEmpty();
    if (!wanted) {
        if (audio_) {
            player_->setAudioOutput(nullptr);
            delete std::exchange(audio_, nullptr);
        }
        return;
    }
    if (!audio_) {
        audio_ = new QAudioOutput(this);
        player_->setAudioOutput(audio_);
    }
    applyAudioSettings();
}

void QtMediaPipeline::applyAudioSettings() {
    if (!audio_) return;
    // An empty id, or one whose device is gone, falls back to the system's default output.
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!deviceId_.isEmpty()) {
        for (const QAudioDevice& candidate : QMediaDevices::audioOutputs())
            if (candidate.id() == deviceId_) device = candidate;
    }
    if (audio_->device() != device) audio_->setDevice(device);
    audio_->setMuted(muted_);
    audio_->setVolume(volume_);
}

void QtMediaPipeline::play() {
    player_->play();
}

void QtMediaPipeline::pause() {
    player_->pause();
}

void QtMediaPipeline::stop() {
    player_->stop();
    loaded_ = false;
    pendingPositionMs_.reset();
}

void QtMediaPipeline::setPosition(double seconds) {
    // Rounds to whole milliseconds: 2.5 becomes 2500, while -1, NaN and infinity all become 0.
    const qint64 ms = std::isfinite(seconds) ? qint64(std::llround(std::max(0.0, seconds) * 1000.0)) : 0;
    if (loaded_)
        player_->setPosition(ms);
    else
        pendingPositionMs_ = ms;
}

double QtMediaPipeline::position() const {
    return double(player_->position()) / 1000.0;
}

bool QtMediaPipeline::isPlaying() const {
    return player_->playbackState() == QMediaPlayer::PlayingState;
}

void QtMediaPipeline::setMuted(bool muted) {
    muted_ = muted;
    if (audio_) audio_->setMuted(muted);
}

void QtMediaPipeline::setVolume(float volume) {
    volume_ = volume;
    if (audio_) audio_->setVolume(volume);
}

void QtMediaPipeline::setAudioDevice(const QByteArray& id) {
    // Looking the device up asks the sound server; skip it when nothing changed.
    if (id == deviceId_) return;
    deviceId_ = id;
    applyAudioSettings();
}
