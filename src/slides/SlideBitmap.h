#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

#include <optional>

class QPdfDocument;

// One PDF page drawn onto white at 1920 pixels on its long side, from which
// layer pictures are cut. Pixels are premultiplied RGBA, 4 bytes each, rows
// from the top with no padding.
struct SlideBitmap {
    QImage pixels{};  // Format_RGBA8888_Premultiplied

    int width() const { return pixels.width(); }
    int height() const { return pixels.height(); }

    // None for a missing page or one whose crop box is empty.
    static std::optional<SlideBitmap> render(QPdfDocument& document, int index);
};

// The pixels a layer box (fractions of the page, origin top left) covers on a
// width × height rendering, cut at the page's edges; empty when nothing is left.
QRect layerPixels(const QRectF& box, int width, int height);

// The layer inside `box` from the same shapes rendered on black and on white:
// where the two differ the background shows through. None when the two
// renderings differ in size or the box covers no pixel.
std::optional<QImage> cutLayer(const SlideBitmap& black, const SlideBitmap& white, const QRectF& box);
