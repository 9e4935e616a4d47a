/*
 * Loads a clip's cover asynchronously and paints it into a rounded tile, with the shelf's symbol
 * standing in while there is no cover. Each load takes a new number, and only the result that
 * carries the latest number is kept and announced.
 */
#include "media/Thumbnail.h"

#include "media/Accent.h"
#include "media/SymbolImage.h"

#include <QPainter>
#include <QPainterPath>

Thumbnail::Thumbnail(Clip clip, SlideCacheLookup slideCache, QObject* parent)
    : QObject(parent), clip_(std::move(clip)), slideCache_(std::move(slideCache)) {
    load();
}

void Thumbnail::setClip(const Clip& clip) {
    if (clip == clip_) return;
    // The old cover stays in image_ until the new load delivers, so the tile does not flash the
    // symbol in between.
    clip_ = clip;
    load();
}

void Thumbnail::load() {
    const quint64 load = ++loads_;
    // A cover that is ready at once (a stored one) would otherwise arrive
    // inside this call; it always comes from the event loop instead.
    coverImage(clip_, slideCache_).then(this, [this, load](std::optional<QImage> image) {
        QMetaObject::invokeMethod(
            this,
            [this, load, image = std::move(image)] {
                // Covers can finish out of order: if load 1 arrives after load 2 was started, its
                // number no longer matches and it is dropped.
                if (load != loads_) return;
                // An empty result is stored too, which brings the symbol back.
                image_ = image;
                emit imageChanged();
            },
            Qt::QueuedConnection);
    });
}

QImage Thumbnail::picture(qreal scale) const {
    QImage tile(tileSize * scale, QImage::Format_ARGB32_Premultiplied);
    // The tile has tileSize * scale real pixels, but from here the painter works in logical units,
    // so the drawing code below does not mention scale for its rectangles.
    tile.setDevicePixelRatio(scale);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(QPointF(0, 0), QSizeF(tileSize));
    QPainterPath rounded;
    rounded.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.setClipPath(rounded);
    painter.fillRect(bounds, QColor(0, 0, 0, 128));
    if (image_) {
        QSizeF fitted = QSizeF(image_->size()).scaled(bounds.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(0, 0), fitted);
        target.moveCenter(bounds.center());
        painter.drawImage(target, *image_);
    } else {
        // Rendered at device pixels and drawn into a rectangle of logical size, so the symbol
        // stays sharp at a scale of 2.
        const QImage symbol = symbolImage(icon(clip_.shelf()), symbolSize * scale, accent);
        QRectF target(QPointF(0, 0), QSizeF(symbolSize));
        target.moveCenter(bounds.center());
        painter.drawImage(target, symbol);
    }
    return tile;
}
