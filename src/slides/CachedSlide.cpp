/*
 * Keeps rendered frames in a list ordered by use, with an index from key to list position. List,
 * index and total change together under one mutex.
 */
#include "slides/CachedSlide.h"

#include <QMutexLocker>

#include <algorithm>

namespace {

qint64 pixelCost(const QImage& image) {
    // Widened to 64 bits before multiplying; a null image counts as one pixel, 4 bytes.
    return 4 * qint64(std::max(image.width(), 1)) * qint64(std::max(image.height(), 1));
}

}  // namespace

qint64 CachedSlide::cost() const {
    qint64 total = pixelCost(frame.base);
    for (const QImage& layer : frame.art) total += pixelCost(layer);
    return total;
}

SlideFrameCache& SlideFrameCache::shared() {
    static SlideFrameCache cache;
    return cache;
}

std::optional<SlideFrame> SlideFrameCache::find(const QString& key) {
    QMutexLocker lock(&mutex_);
    const auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    // Splicing moves the entry to the front without invalidating the iterator stored in the index.
    recent_.splice(recent_.begin(), recent_, found->second);
    return found->second->frame;
}

bool SlideFrameCache::insert(const QString& key, const CachedSlide& slide) {
    const qint64 cost = slide.cost();
    // An oversized frame is refused before anything changes, so an older entry under the key
    // stays.
    if (cost > costLimit) return false;
    QMutexLocker lock(&mutex_);
    // Replaces an existing entry, so its cost is not counted twice.
    removeLocked(key);
    recent_.push_front(Entry{key, slide.frame, cost});
    index_[key] = recent_.begin();
    total_ += cost;
    while (int(recent_.size()) > countLimit || total_ > costLimit) removeLocked(recent_.back().key);
    return true;
}

void SlideFrameCache::clear() {
    QMutexLocker lock(&mutex_);
    recent_.clear();
    index_.clear();
    total_ = 0;
}

int SlideFrameCache::count() const {
    QMutexLocker lock(&mutex_);
    return int(recent_.size());
}

qint64 SlideFrameCache::totalCost() const {
    QMutexLocker lock(&mutex_);
    return total_;
}

bool SlideFrameCache::contains(const QString& key) const {
    QMutexLocker lock(&mutex_);
    return index_.count(key) > 0;
}

// The caller must hold the mutex. The key may belong to the entry being erased, so it is not used
// after the lookup.
void SlideFrameCache::removeLocked(const QString& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return;
    total_ -= found->second->cost;
    recent_.erase(found->second);
    index_.erase(found);
}
