#pragma once

#include <QFuture>
#include <QImage>
#include <QTransform>
#include <QUrl>

#include <memory>
#include <optional>

// A movie checked and loaded for the guest screen: `full` plays with its
// sound, `picture` without.
struct LoadedMovie {
    QUrl full;
    QUrl picture;
    bool hasAudio = false;
    double length = 0;  // seconds
    QTransform transform;
};

// The photo and movie caches as a take uses them; the composition root
// adapts the output subsystem's stores to it.
class MaterialStores {
  public:
    virtual ~MaterialStores() = default;
    // The picture of a decoded photo; none for every failure.
    virtual QFuture<std::optional<QImage>> photo(const QUrl& file, bool album) = 0;
    // Fails with the store's sentence for the operator.
    virtual QFuture<LoadedMovie> movie(const QUrl& file) = 0;
    // A still of the movie at `seconds`; none on any failure.
    virtual QFuture<std::optional<QImage>> frame(const LoadedMovie& movie, double seconds) = 0;
};
