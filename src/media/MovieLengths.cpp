/*
 * Each request runs on a one-thread pool, so read() can use the cache without a lock and opens a
 * movie only on a miss.
 */
#include "media/MovieLengths.h"

#include "media/MediaRevision.h"
#include "media/MovieFile.h"

#include <QtConcurrent>

#include <cmath>

MovieLengths::MovieLengths() {
    executor_.setMaxThreadCount(1);
    executor_.setExpiryTimeout(-1);
}

// Queued tasks are dropped and the running one is awaited, since it holds a pointer to this
// object.
MovieLengths::~MovieLengths() {
    executor_.clear();
    executor_.waitForDone();
}

QFuture<std::optional<double>> MovieLengths::length(const QUrl& file) {
    return QtConcurrent::run(&executor_, [this, file] { return read(file); });
}

std::optional<double> MovieLengths::read(const QUrl& file) {
    const std::optional<QString> key = mediaRevision(file);
    if (!key) return std::nullopt;
    if (const std::shared_ptr<const double> known = lengths_.find(*key)) return *known;
    const std::unique_ptr<MovieFile> movie = MovieFile::open(file.toLocalFile());
    // Failures are not kept, so the next request opens the file again.
    if (!movie || !std::isfinite(movie->facts().length) || movie->facts().length < 0) return std::nullopt;
    lengths_.insert(*key, std::make_shared<const double>(movie->facts().length));
    return movie->facts().length;
}
