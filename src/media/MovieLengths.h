#pragma once

#include "media/MediaCache.h"

#include <QFuture>
#include <QThreadPool>
#include <QUrl>

#include <optional>

// The lengths of movie files, read once per state of a file (its media
// revision) and shared by everything that shows one, so a grid of cards opens
// each file once and not a player per card. Calls run one at a time on the
// store's own thread.
class MovieLengths {
  public:
    static constexpr int countLimit = 2000;

    MovieLengths();
    ~MovieLengths();
    MovieLengths(const MovieLengths&) = delete;
    MovieLengths& operator=(const MovieLengths&) = delete;

    // Seconds; none when the file cannot be read as a movie with a length.
    QFuture<std::optional<double>> length(const QUrl& file);

  private:
    std::optional<double> read(const QUrl& file);

    QThreadPool executor_;
    MediaCache<double> lengths_{0, countLimit};
};
