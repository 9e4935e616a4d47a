#pragma once

#include "media/MediaCache.h"
#include "media/PreparedPhoto.h"

#include <QFuture>
#include <QThreadPool>
#include <QUrl>

// Decodes photos ahead of the cut and keeps the latest ones. Calls run one at
// a time on the store's own thread, so decodes happen strictly one after
// another; results come back through the future (none for every failure).
class PhotoStore {
  public:
    static constexpr qint64 costLimit = 128 * 1024 * 1024;  // decoded bytes
    static constexpr int countLimit = 12;
    static constexpr int albumSizeLimit = 8192;  // longest side of an album photo, in pixels

    PhotoStore();
    ~PhotoStore();
    PhotoStore(const PhotoStore&) = delete;
    PhotoStore& operator=(const PhotoStore&) = delete;

    // `album` is true exactly for clips of the album shelf: an album photo is
    // capped in size and an animated file gives its first image; a still keeps
    // its full size and an animated file keeps its bytes. Each is its own entry.
    QFuture<PhotoPtr> image(const QUrl& file, bool album);

  private:
    PhotoPtr load(const QUrl& file, bool album);

    QThreadPool executor_;
    MediaCache<PreparedPhoto> images_{costLimit, countLimit};
};
