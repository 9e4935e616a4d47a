/*
 * Each factory fills one member and leaves the other empty, and display relies on that: it returns
 * the bitmap directly but decodes the bytes afresh on each call.
 */
#include "media/PreparedPhoto.h"

std::shared_ptr<const PreparedPhoto> PreparedPhoto::withPixels(QImage pixels) {
    return std::make_shared<const PreparedPhoto>(PreparedPhoto{std::move(pixels), std::nullopt});
}

std::shared_ptr<const PreparedPhoto> PreparedPhoto::withOriginal(QByteArray original) {
    return std::make_shared<const PreparedPhoto>(PreparedPhoto{std::nullopt, std::move(original)});
}

std::optional<QImage> PreparedPhoto::display() const {
    if (pixels) return pixels;
    if (!original) return std::nullopt;
    QImage image = QImage::fromData(*original);
    if (image.isNull()) return std::nullopt;
    return image;
}
