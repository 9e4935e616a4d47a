#pragma once

#include "library/PhotoFit.h"
#include "library/Placement.h"
#include "media/MediaCache.h"
#include "media/PreparedPhoto.h"

#include <QFuture>
#include <QThreadPool>
#include <QSizeF>
#include <QUrl>

#include <optional>

// Where a photo will be shown: the guest picture's size, the fit and the
// placement it is drawn with there.
struct PhotoView {
    QSizeF view;
    PhotoFit fit = PhotoFit::fit;
    Placement layout{};
};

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
    // With `shown`, a photo is decoded at the size it is drawn there (never
    // larger than the file's), so the cut paints it without scaling.
    QFuture<PhotoPtr> image(const QUrl& file, bool album, std::optional<PhotoView> shown = std::nullopt);

  private:
    PhotoPtr load(const QUrl& file, bool album, const std::optional<PhotoView>& shown);

    QThreadPool executor_;
    MediaCache<PreparedPhoto> images_{costLimit, countLimit};
};
