#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <QVideoFrame>

// One decoding pipeline of the guest player. The logical player keeps two of
// them so that the next movie is loaded and paused on its first frame while
// the other one plays. The real pipeline is GStreamer's, built by us; tests use a
// recording fake.
class MediaPipeline : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Loads a file; `sound` false plays the picture alone (no audio output at
    // all, so no sound device is opened). Emits loaded() once it can show a frame.
    virtual void setSource(const QUrl& url, bool sound) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Unloads the file.
    virtual void stop() = 0;
    // Seconds; asked before the file has loaded, it applies once it has.
    virtual void setPosition(double seconds) = 0;
    virtual double position() const = 0;
    virtual bool isPlaying() const = 0;

    virtual void setMuted(bool muted) = 0;
    virtual void setVolume(float volume) = 0;
    // The sound device by its id; empty means the system default.
    virtual void setAudioDevice(const QByteArray& id) = 0;

  signals:
    void loaded();
    // A decoded picture; empty frames are never reported.
    void frameArrived(const QVideoFrame& frame);
    void positionChanged(double seconds);
    void ended();
    void failed(const QString& reason);
};
