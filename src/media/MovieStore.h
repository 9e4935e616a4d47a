#pragma once

#include "media/MediaCache.h"
#include "media/PreparedMovie.h"

#include <QFuture>
#include <QMutex>
#include <QThreadPool>
#include <QUrl>

// Checks and loads movies ahead of the cut and keeps the last four. Loads run
// on the store's own threads, a few at a time, so a standby warm-up does not
// queue behind another movie's; two loads of the same file both run and the
// one that ends last stays in the cache. A failure reaches the future as a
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

    // Libav opens movies on several threads of its own: two loads at a time are enough.
    static constexpr int parallelLoads = 2;

    QThreadPool executor_;
    QMutex assetsLock_;  // the loads share the cache
    MediaCache<PreparedMovie> assets_{0, countLimit};
};
