#pragma once

#include "slides/SlideFrame.h"

#include <QMutex>
#include <QString>

#include <list>
#include <optional>
#include <unordered_map>

// A frame as the frame cache keeps it, with its cost: 4 bytes for every pixel
// of the base and of each layer picture.
struct CachedSlide {
    SlideFrame frame{};

    qint64 cost() const;
};

// The rendered frames of every deck, least recently used out first, bounded
// by count and by cost. Safe from any thread. Keys are "<revision>|<page>", so
// a reopened unchanged deck finds its pages and a changed one ages out.
class SlideFrameCache {
  public:
    static constexpr int countLimit = 8;
    static constexpr qint64 costLimit = 100'663'296;  // 96 MiB

    // The one cache of the run, made on first use.
    static SlideFrameCache& shared();

    std::optional<SlideFrame> find(const QString& key);
    // Stores `slide` unless it alone exceeds the cost limit; returns whether it did.
    bool insert(const QString& key, const CachedSlide& slide);
    void clear();

    int count() const;
    qint64 totalCost() const;
    bool contains(const QString& key) const;

  private:
    struct Entry {
        QString key;
        SlideFrame frame;
        qint64 cost;
    };
    void removeLocked(const QString& key);

    mutable QMutex mutex_;
    std::list<Entry> recent_;  // most recently used first
    std::unordered_map<QString, std::list<Entry>::iterator> index_;
    qint64 total_ = 0;
};
