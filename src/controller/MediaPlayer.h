#pragma once

#include "controller/MediaPipeline.h"
#include "controller/VideoFanOut.h"
#include "platform/Clock.h"

#include <QImage>
#include <QUrl>
#include <QVideoFrame>

#include <array>
#include <functional>
#include <memory>
#include <optional>

// What the player plays: a file, with its sound or as picture alone.
struct MediaSource {
    QUrl url;
    bool sound = true;
    friend bool operator==(const MediaSource&, const MediaSource&) = default;
};

// The one player of the guest screen. It runs over two pipelines: the next
// movie is loaded and paused on its first frame on the spare one, and a cut
// swaps the roles. The pipeline that is live is only ever paused, played,
// sought or re-levelled: loading, stopping or deleting a playing GStreamer
// pipeline blocks the GUI thread for about 300 ms, so the outgoing one is
// stopped later, once it has been paused.
//
// Every install mints a new item; the end and failure of an item are reported
// with it, so a late report of an earlier item is recognised.
class MediaPlayer final : public QObject {
    Q_OBJECT
  public:
    using Item = quint64;  // 0: no item
    // A seek is complete once the reported position is this close to its target...
    static constexpr double seekTolerance = 0.05;
    // ...or after this many seconds, whatever the position says.
    static constexpr double seekTimeout = 1.0;
    // A pipeline that went out of use is unloaded this long after it was paused.
    static constexpr double retireDelay = 0.5;

    MediaPlayer(std::unique_ptr<MediaPipeline> first, std::unique_ptr<MediaPipeline> second, Clock& clock,
                QObject* parent = nullptr);
    ~MediaPlayer() override;

    // Loads `source` on the spare pipeline and pauses it at `seconds`, muted.
    void preroll(const MediaSource& source, double seconds = 0);
    // Makes `source` the current item, paused; a prerolled source shows its
    // first picture at once.
    Item install(const MediaSource& source);
    // True once `source` waits on the spare pipeline with its first picture ready.
    bool isPrerolled(const MediaSource& source) const;
    // No current item: the live pipeline is paused and the views go black.
    void clear();

    Item currentItem() const;
    // The current item's state, as support reads it.
    enum class Status { unknown = 0, readyToPlay = 1, failed = 2 };
    Status status() const;
    std::optional<MediaSource> currentSource() const;

    void play();
    void pause();
    // 1 while the current item plays, 0 otherwise (also after its end).
    double rate() const;
    // Seconds into the current item; NaN without one.
    double position() const;

    void setMuted(bool muted);
    bool isMuted() const { return muted_; }
    void setVolume(float volume);
    float volume() const { return volume_; }
    // The sound device by id; empty means the system default.
    void setAudioDevice(const QByteArray& id);
    QByteArray audioDevice() const { return audioDevice_; }

    // Moves the current item to `seconds`. `done` runs once, later, on this
    // object's thread: true when the position got there (or the seek timed
    // out), false when another seek, an install or a clear interrupted it.
    void seek(double seconds, std::function<void(bool finished)> done);

    VideoFanOut& frames() { return frames_; }
    // Index of the pipeline that holds the current item, -1 without one.
    int livePipeline() const { return live_; }

  signals:
    void itemEnded(MediaPlayer::Item item);
    void itemFailed(MediaPlayer::Item item, const QString& reason);

  private:
    struct Lane {
        std::unique_ptr<MediaPipeline> pipeline;
        std::optional<MediaSource> source;
        bool prerolled = false;  // loaded for a later install and not used since
        QVideoFrame frame;
        QImage image;
        quint64 serial = 0;  // renewed with every source, so late conversions are dropped
        std::optional<QString> failure;
        Item item = 0;
        ClockTask retire;
    };
    struct PendingSeek {
        Item item;
        double target;
        std::function<void(bool)> done;
        ClockTask timeout;
    };

    void wire(int index);
    int laneFor(const MediaSource& source) const;
    void load(Lane& lane, const MediaSource& source);
    void retireLater(int index);
    void onFrame(int index, const QVideoFrame& frame);
    void checkSeek();
    void finishSeek(bool finished);

    Clock& clock_;
    std::array<Lane, 2> lanes_;
    VideoFanOut frames_;
    int live_ = -1;
    int lastLive_ = 1;
    Item lastItem_ = 0;
    std::optional<PendingSeek> seek_;
    bool muted_ = false;
    float volume_ = 1.0f;
    QByteArray audioDevice_;
};
