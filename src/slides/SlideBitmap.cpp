/*
 * Draws single PDF pages onto white bitmaps and recovers transparent layer pictures by comparing
 * two such bitmaps. render() fixes the pixel format, and cutLayer() relies on it when it steps
 * through raw scan lines four bytes at a time. layerPixels() turns a fractional box into the one
 * pixel rectangle that both bitmaps are read at.
 */
#include "slides/SlideBitmap.h"

#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>

std::optional<SlideBitmap> SlideBitmap::render(QPdfDocument& document, int index) {
    if (index < 0 || index >= document.pageCount()) return std::nullopt;
    const QSizeF box = document.pagePointSize(index);
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(box.width() > 0) || !(box.height() > 0)) return std::nullopt;
    // A 960 × 540 page gets scale 2 and becomes 1920 × 1080. The minimum of 1 below keeps an
    // extremely thin page from rounding to a side of 0.
    const double scale = 1920.0 / std::max(box.width(), box.height());
    const int width = std::max(int(std::lround(box.width() * scale)), 1);
    const int height = std::max(int(std::lround(box.height() * scale)), 1);
    const QImage rendered = document.render(index, QSize(width, height));
    if (rendered.isNull()) return std::nullopt;
    // Pages without a background come out transparent: white shows through, never black.
    QImage onWhite(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (onWhite.isNull()) return std::nullopt;
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, rendered);
    return SlideBitmap{onWhite};
}

QRect layerPixels(const QRectF& box, int width, int height) {
    // Edges round outwards so that partly covered pixels are kept: 0.2505 to 0.5005 of 1000 pixels
    // gives 250 to 501, a width of 251.
    const int x0 = std::max(int(std::floor(box.left() * width)), 0);
    const int y0 = std::max(int(std::floor(box.top() * height)), 0);
    const int x1 = std::min(int(std::ceil(box.right() * width)), width);
    const int y1 = std::min(int(std::ceil(box.bottom() * height)), height);
    if (x1 - x0 < 1 || y1 - y0 < 1) return {};
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

std::optional<QImage> cutLayer(const SlideBitmap& black, const SlideBitmap& white, const QRectF& box) {
    if (black.width() != white.width() || black.height() != white.height()) return std::nullopt;
    const QRect area = layerPixels(box, black.width(), black.height());
    if (area.isEmpty()) return std::nullopt;
    QImage layer(area.size(), QImage::Format_RGBA8888_Premultiplied);
    if (layer.isNull()) return std::nullopt;
    for (int row = 0; row < area.height(); ++row) {
        const uchar* dark = black.pixels.constScanLine(area.top() + row) + 4 * area.left();
        const uchar* light = white.pixels.constScanLine(area.top() + row) + 4 * area.left();
        uchar* out = layer.scanLine(row);
        for (int column = 0; column < area.width(); ++column, dark += 4, light += 4, out += 4) {
            // A pixel equal in both renderings has difference 0 and alpha 255; one that is 0 on
            // black and 255 on white has alpha 0. Half-clear red, (128, 0, 0) on black and (255,
            // 127, 127) on white, gives (509 - 128) / 3 = 127 and so alpha 128.
            const int difference = ((light[0] + light[1] + light[2]) - (dark[0] + dark[1] + dark[2])) / 3;
            const int alpha = 255 - std::max(difference, 0);
            // The colour on black is already the premultiplied colour. Capping it at alpha keeps
            // the format's rule that no channel exceeds alpha, which rounding could otherwise
            // break.
            out[0] = uchar(std::min<int>(dark[0], alpha));
            out[1] = uchar(std::min<int>(dark[1], alpha));
            out[2] = uchar(std::min<int>(dark[2], alpha));
            out[3] = uchar(alpha);
        }
    }
    return layer;
}
