#include "media/BlurFill.h"

#include "media/PictureGeometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Box radius, in pixels of the downscaled copy, that stands for the whole blur.
constexpr int boxRadius = 3;
constexpr int passes = 3;
constexpr double darken = 0.18;

// One box blur along rows (`horizontal`) or columns of a 32-bit image, in place.
void boxBlur(QImage& image, bool horizontal) {
    const int length = horizontal ? image.width() : image.height();
    const int lines = horizontal ? image.height() : image.width();
    std::vector<QRgb> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                              : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i) line[size_t(i)] = at(i);
        int r = 0, g = 0, b = 0;
        const int window = 2 * boxRadius + 1;
        // Edges repeat their outermost pixel.
        auto sample = [&](int i) { return line[size_t(std::clamp(i, 0, length - 1))]; };
        for (int i = -boxRadius; i <= boxRadius; ++i) {
            r += qRed(sample(i));
            g += qGreen(sample(i));
            b += qBlue(sample(i));
        }
        for (int i = 0; i < length; ++i) {
            at(i) = qRgb(r / window, g / window, b / window);
            const QRgb out = sample(i - boxRadius), in = sample(i + boxRadius + 1);
            r += qRed(in) - qRed(out);
            g += qGreen(in) - qGreen(out);
            b += qBlue(in) - qBlue(out);
        }
    }
}

}  // namespace

QImage blurFill(const QImage& image, QSizeF view, double radius) {
    if (image.isNull() || view.isEmpty() || radius <= 0) return {};
    // Downscaled so that the blur radius spans `boxRadius` pixels.
    const double factor = std::min(1.0, boxRadius / radius);
    const QSize small(std::max(1, int(std::lround(view.width() * factor))),
                      std::max(1, int(std::lround(view.height() * factor))));
    QImage backdrop(small, QImage::Format_RGB32);
    backdrop.fill(Qt::black);
    {
        QPainter painter(&backdrop);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF cover = framed(image.size(), QSizeF(small), true);
        // Scaled in two steps: a smooth scale of a large photo straight to a few hundred pixels aliases.
        const QImage reduced = image.scaled(cover.size().toSize() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        painter.drawImage(cover, reduced);
    }
    for (int pass = 0; pass < passes; ++pass) {
        boxBlur(backdrop, true);
        boxBlur(backdrop, false);
    }
    const int drop = int(std::lround(darken * 255));
    for (int y = 0; y < backdrop.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(backdrop.scanLine(y));
        for (int x = 0; x < backdrop.width(); ++x)
            row[x] = qRgb(std::max(0, qRed(row[x]) - drop), std::max(0, qGreen(row[x]) - drop),
                          std::max(0, qBlue(row[x]) - drop));
    }
    return backdrop;
}
