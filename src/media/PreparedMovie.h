#pragma once

#include <QFuture>
#include <QImage>
#include <QTransform>
#include <QUrl>

#include <memory>
#include <optional>

// A movie checked and loaded for the guest screen; never changed after
// creation and safe to hand between threads. The players here take a file,
// not a track composition, so `full` and `picture` are the same file: the
// player plays `full` with its sound and `picture` with the sound off.
class PreparedMovie {
  public:
    PreparedMovie(QUrl full, QUrl picture, bool hasAudio, double length, QTransform transform);

    const QUrl full;
    const QUrl picture;
    const bool hasAudio;
    const double length;         // seconds
    const QTransform transform;  // shows the first video track's frames upright

    static constexpr int frameWidthLimit = 1920;
    static constexpr int frameHeightLimit = 1080;

    // One upright still at `seconds` (at most 1920 by 1080), grabbed on the
    // shared background pool; none on any failure.
    QFuture<std::optional<QImage>> frame(double seconds) const;
};

using MoviePtr = std::shared_ptr<const PreparedMovie>;

// The time a still is taken at: the request, but not before the start and not
// later than 0.15 s before the end (the start for a movie shorter than that).
double frameRequestTime(double seconds, double length);
