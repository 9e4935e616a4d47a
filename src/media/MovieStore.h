#pragma once

#include "media/MediaCache.h"
#include "media/PreparedMovie.h"

#include <QFuture>
#include <QThreadPool>
#include <QUrl>

// Checks and loads movies ahead of the cut and keeps the last four. Calls run
// one at a time on the store's own thread. A failure reaches the future as a
// ShowError whose sentence is meant for the operator.
class MovieStore {
  public:
    static constexpr int countLimit = 4;

    MovieStore();
    ~MovieStore();
    MovieStore(const MovieStore&) = delete;
    MovieStore& operator=(const MovieStore&) = delete;

    // A cancelled future means the caller gave up before the movie was ready.
    QFuture<MoviePtr> prepare(const QUrl& file);

  private:
    MoviePtr load(const QUrl& file, QPromise<MoviePtr>& promise);

    QThreadPool executor_;
    MediaCache<PreparedMovie> assets_{0, countLimit};
};
