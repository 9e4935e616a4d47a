#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>
#include <optional>

// A photo made ready for the guest screen, shared and never changed: either a
// fully decoded, upright bitmap, or the file's bytes as read (animated and
// undecodable files, shown unchanged). Exactly one of the two is set.
struct PreparedPhoto {
    std::optional<QImage> pixels;
    std::optional<QByteArray> original;

    static std::shared_ptr<const PreparedPhoto> withPixels(QImage pixels);
    static std::shared_ptr<const PreparedPhoto> withOriginal(QByteArray original);

    // The picture to show: the bitmap, else the first image of the bytes
    // (none when they are no readable image). An animated file's frames are
    // played from `original` by the surface that shows it.
    std::optional<QImage> display() const;
};

using PhotoPtr = std::shared_ptr<const PreparedPhoto>;
