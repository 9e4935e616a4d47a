#pragma once

#include <QString>

#include <list>
#include <memory>
#include <unordered_map>

// A small least-recently-used cache of shared, immutable values under a total
// cost limit and an entry count limit (a limit of 0 means none). Not thread
// safe: each store keeps its cache on its own serial executor.
template <typename T>
class MediaCache {
  public:
    MediaCache(qint64 costLimit, int countLimit) : costLimit_(costLimit), countLimit_(countLimit) {}

    std::shared_ptr<const T> find(const QString& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->value;
    }

    // Evicts the least recently used entries until both limits hold again.
    void insert(const QString& key, std::shared_ptr<const T> value, qint64 cost = 0) {
        if (const auto found = index_.find(key); found != index_.end()) {
            totalCost_ -= found->second->cost;
            entries_.erase(found->second);
            index_.erase(found);
        }
        entries_.push_front({key, std::move(value), cost});
        index_[key] = entries_.begin();
        totalCost_ += cost;
        while (!entries_.empty() && overLimit()) {
            totalCost_ -= entries_.back().cost;
            index_.erase(entries_.back().key);
            entries_.pop_back();
        }
    }

    int count() const { return int(entries_.size()); }
    qint64 totalCost() const { return totalCost_; }
    qint64 costLimit() const { return costLimit_; }

  private:
    struct Entry {
        QString key;
        std::shared_ptr<const T> value;
        qint64 cost;
    };
    bool overLimit() const {
        return (costLimit_ > 0 && totalCost_ > costLimit_) || (countLimit_ > 0 && int(entries_.size()) > countLimit_);
    }

    qint64 costLimit_;
    int countLimit_;
    qint64 totalCost_ = 0;
    std::list<Entry> entries_;
    std::unordered_map<QString, typename std::list<Entry>::iterator> index_;
};
