#pragma once

#include "controller/MediaPipeline.h"

#include <functional>
#include <memory>

class SerialWorker;
struct _GstElement;
using GstElement = _GstElement;
struct _GstClock;
using GstClock = _GstClock;

// A pipeline of our own on GStreamer: playbin with an appsink for the picture
// and, for sources with sound, a PulseAudio sink named by the sound device.
// The pipeline runs on the system clock and its sound sink provides none, so
// the first moving frame never waits for the sound server to fill its buffer;
// the sink keeps its samples in step with that clock.
//
// Everything that can wait on a device or a decoder (building, state changes,
// seeks, teardown) runs on this pipeline's own worker thread; teardown on a
// shared one. The GUI thread only posts requests and reads what the worker
// publishes. A new sound device means a fresh pipeline at the same position,
// never a change on a running one.
class GstMediaPipeline final : public MediaPipeline {
    Q_OBJECT
  public:
    // Makes the element that plays the sound on `device` (a PulseAudio sink
    // name; empty: the server's default). Tests script their own.
    using AudioSinkMaker = std::function<GstElement*(const QByteArray& device)>;

    explicit GstMediaPipeline(QObject* parent = nullptr);
    explicit GstMediaPipeline(AudioSinkMaker makeAudioSink, QObject* parent = nullptr);
    ~GstMediaPipeline() override;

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

    // The clock the running pipeline uses, with a reference for the caller
    // (null when none runs); and the sound sink's element, likewise.
    GstClock* pipelineClock() const;
    GstElement* audioSink() const;

    // The sound sink of the real player: PulseAudio, providing no clock.
    static GstElement* pulseSink(const QByteArray& device);

    struct Shared;
    struct Request;

  private:
    void scheduleBuild(double start);
    void postBuild();
    void postState();
    void takeFrame(quint64 generation);
    void onLoaded(quint64 generation);
    void onEnded(quint64 generation);
    void onFailed(quint64 generation, const QString& reason);
    void onSettled(quint64 generation);

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<SerialWorker> worker_;
    quint64 generation_ = 0;  // the newest request, as the GUI thread made it
    QUrl url_;
    bool sound_ = false;
    QByteArray device_;
    QByteArray builtDevice_;
    bool buildPending_ = false;
    bool loaded_ = false;
    bool playing_ = false;
    bool muted_ = false;
    float volume_ = 1.0f;
    double start_ = 0;  // where the pending build starts
    mutable double lastPosition_ = 0;
};
