/*
 * Composes the photo layer of the canvas: black first, then an optional blurred fill, then the
 * photo on top. render() works in frameSize units and relies on drawnSize() for the photo's
 * extent.
 */
#include "raffle_screen/RaffleBackdrop.h"

#include "media/BlurFill.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QSizeF RaffleBackdrop::drawnSize(QSizeF source, QSizeF canvas, const Framing& framing) {
    const double w = source.width();
    const double h = source.height();
    const double across = canvas.width() / std::max(w, 1.0);
    const double down = canvas.height() / std::max(h, 1.0);
    // For 4000 x 3000 on 1920 x 1080 the factors are 0.48 and 0.36: fit gives 1440 x 1080, cover
    // 1920 x 1440.
    const double base = framing.fit ? std::min(across, down) : std::max(across, down);
    // NaN needs its own test, as it is not less than 1.
    const double zoom = std::isnan(framing.zoom) || framing.zoom < 1 ? 1.0 : std::min(framing.zoom, 4.0);
    return {w * base * zoom, h * base * zoom};
}

QImage RaffleBackdrop::render(QSize pixels) const {
    QImage layer(pixels, QImage::Format_RGB32);
    layer.fill(Qt::black);
    // Also keeps the ratio below from dividing by zero.
    if (image.isNull() || frameSize.isEmpty()) return layer;
    const double ratio = pixels.width() / frameSize.width();
    layer.setDevicePixelRatio(ratio);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double W = frameSize.width();
    const double H = frameSize.height();
    if (framing.fit && framing.softMargins.value_or(false)) {
        const QImage soft = blurFill(image, frameSize, std::max(0.022 * W, 5.0));
        // Reaches 6% past each side, putting the fill's edges outside the canvas.
        const QRectF cover(-0.06 * W, -0.06 * H, 1.12 * W, 1.12 * H);
        painter.drawImage(cover, soft);
    }
    const QSizeF drawn = drawnSize(image.size(), frameSize, framing);
    // x and y share out the spare room: 480 left over at x = 0.5 starts the photo at 240. When
    // covering, the room is negative and the offset crops.
    const QRectF target(framing.x * (W - drawn.width()), framing.y * (H - drawn.height()), drawn.width(),
                        drawn.height());
    // Scaled once here with a good filter; the paint only copies the layer.
    const QSize scaledPixels((target.size() * ratio).toSize().expandedTo(QSize(1, 1)));
    const QImage scaled = image.scaled(scaledPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(target, scaled);
    return layer;
}
