/*
 * Simulates a media player without decoding anything: commands from the controller only change
 * fields and the call log, and signals are emitted only by the test controls. A usual run is
 * `setSource`, `finishLoading`, then `settle`, `reach` or `reachEnd`.
 */
#pragma once

#include "controller/MediaPipeline.h"

#include <QImage>
#include <QStringList>
#include <QVideoFrameFormat>

#include <algorithm>
#include <cmath>

// A pipeline that records every call by name and plays back what the test
// tells it: loading, frames, positions, the end of the file, failures.
class FakeMediaPipeline final : public MediaPipeline {
    Q_OBJECT
  public:
    // A log passed in must outlive the pipeline, whose destructor still appends "delete"; that
    // entry can only be read from such an outside log.
    explicit FakeMediaPipeline(QStringList* calls = nullptr) : log_(calls ? calls : &ownCalls) {}
    ~FakeMediaPipeline() override { record("delete"); }

    void setSource(const QUrl& url, bool sound) override {
        record("setSource");
        source = url;
        withSound = sound;
        loadedNow = false;
        at = 0;
    }
    void play() override {
        record("play");
        playing = true;
    }
    void pause() override {
        record("pause");
        playing = false;
    }
    void stop() override {
        record("stop");
        playing = false;
        source = QUrl();
    }
    // `position()` keeps its old value until `settle()` or `reach()`, like a seek still under way.
    void setPosition(double seconds) override {
        record("setPosition");
        requested = seconds;
    }
    double position() const override { return at; }
    bool isPlaying() const override { return playing; }
    // Mute, volume and device are kept as state and add nothing to the call log.
    void setMuted(bool m) override { muted = m; }
    void setVolume(float v) override { volume = v; }
    void setAudioDevice(const QByteArray& id) override { device = id; }

    // Test controls.
    void finishLoading() {
        // Set before the signal so that slots already see it; the first frame follows `loaded`.
        loadedNow = true;
        emit loaded();
        showFrame(Qt::red);
    }
    void showFrame(QColor colour) {
        QVideoFrame frame(QVideoFrameFormat(QSize(16, 8), QVideoFrameFormat::Format_BGRA8888));
        frame.map(QVideoFrame::WriteOnly);
        const quint32 pixel = colour.rgba();
        for (int y = 0; y < 8; ++y) {
            // Rows are stepped by `bytesPerLine`, which may exceed 16 pixels of 4 bytes.
            auto* row = reinterpret_cast<quint32*>(frame.bits(0) + y * frame.bytesPerLine(0));
            std::fill(row, row + 16, pixel);
        }
        frame.unmap();
        emit frameArrived(frame);
    }
    // The position reaches what was last asked for.
    void settle() { reach(requested); }
    void reach(double seconds) {
        at = seconds;
        emit positionChanged(seconds);
    }
    void reachEnd() {
        // Cleared first, so a slot on `ended` finds the pipeline stopped and may start it again.
        playing = false;
        emit ended();
    }
    void fail(const QString& reason) { emit failed(reason); }

    QStringList& calls() { return *log_; }

    QStringList ownCalls;
    QUrl source;
    bool withSound = false;
    bool loadedNow = false;
    bool playing = false;
    bool muted = false;
    float volume = 1;
    QByteArray device;
    // NaN means no seek yet, which a seek to 0 could not be told from otherwise.
    double requested = NAN;
    double at = 0;

  private:
    void record(const QString& call) { log_->append(call); }
    QStringList* log_;
};
