#include "media/MovieStore.h"

#include "base/ShowError.h"
#include "media/MediaRevision.h"
#include "media/MovieFile.h"
#include "media/MovieOrientation.h"

#include <QtConcurrent>

#include <cmath>

MovieStore::MovieStore() {
    executor_.setMaxThreadCount(parallelLoads);
    executor_.setExpiryTimeout(-1);
}

MovieStore::~MovieStore() {
    executor_.clear();
    executor_.waitForDone();
}

QFuture<MoviePtr> MovieStore::prepare(const QUrl& file) {
    return QtConcurrent::run(&executor_, [this, file](QPromise<MoviePtr>& promise) {
        if (promise.isCanceled()) return;
        MoviePtr movie = load(file, promise);
        if (movie) promise.addResult(std::move(movie));
    });
}

MoviePtr MovieStore::load(const QUrl& file, QPromise<MoviePtr>& promise) {
    const std::optional<QString> key = mediaRevision(file);
    if (!key) throw ShowError(QStringLiteral("找不到视频文件。"));
    {
        const QMutexLocker locked(&assetsLock_);
        if (MoviePtr cached = assets_.find(*key)) return cached;
    }

    // A file libav cannot open as a movie is as unplayable as one without
    // a picture: the operator gets the same sentence for both.
    const std::unique_ptr<MovieFile> movie = MovieFile::open(file.toLocalFile());
    const MovieFacts facts = movie ? movie->facts() : MovieFacts{};
    if (!movie || !facts.hasVideo || !std::isfinite(facts.length) || facts.length <= 0)
        throw ShowError(QStringLiteral("视频无法播放，请检查文件或编码。"));
    if (promise.isCanceled()) return nullptr;
    // A held video and one played without sound show the picture alone: one
    // whose picture cannot be decoded is refused here, before the cut, not on air.
    if (!movie->readsPicture()) throw ShowError(QStringLiteral("无法读取视频画面。"));

    auto prepared = std::make_shared<const PreparedMovie>(file, file, facts.hasAudio, facts.length,
                                                          orientationTransform(facts.rotation, facts.codedSize));
    const QMutexLocker locked(&assetsLock_);
    assets_.insert(*key, prepared);
    return prepared;
}
