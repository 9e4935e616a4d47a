#pragma once

#include "controller/MediaPipeline.h"

#include <optional>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;

// A pipeline on QMediaPlayer. It gets a QAudioOutput only for sources with
// sound and only while a sound device exists: a player without one still
// plays its picture.
class QtMediaPipeline final : public MediaPipeline {
    Q_OBJECT
  public:
    explicit QtMediaPipeline(QObject* parent = nullptr);

    void setSource(const QUrl& url, bool sound) override;
    void play() override;
    void pause() override;
    void stop() override;
    void setPosition(double seconds) override;
    double position() const override;
    bool isPlaying() const override;
    void setMuted(bool muted) override;
    void setVolume(float volume) override;
    void setAudioDevice(const QByteArray& id) override;

  private:
    void attachAudio(bool sound);
    void applyAudioSettings();

    QMediaPlayer* player_;
    QVideoSink* sink_;
    QAudioOutput* audio_ = nullptr;
    bool loaded_ = false;
    std::optional<qint64> pendingPositionMs_;
    bool muted_ = false;
    float volume_ = 1.0f;
    QByteArray deviceId_;
};
