/*
 * Both functions let Qt scale directly unless a pixel has 1 to 7 bits; then the picture is widened
 * to 32 bits before it is scaled.
 */
#include "media/SmoothScale.h"

namespace {

bool fewerThan8Bits(QImage::Format format) {
    const int bits = QImage::toPixelFormat(format).bitsPerPixel();
    // A count of 0 means the format is unknown, which goes Qt's ordinary way.
    return bits > 0 && bits < 8;
}

}  // namespace

QImage smoothScaled(const QImage& image, QSize size, Qt::AspectRatioMode mode) {
    if (!fewerThan8Bits(image.format())) return image.scaled(size, mode, Qt::SmoothTransformation);
    const QImage wide =
        image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return wide.scaled(size, mode, Qt::SmoothTransformation);
}

QImage readScaled(QImageReader& reader, QSize size) {
    if (!fewerThan8Bits(reader.imageFormat())) {
        reader.setScaledSize(size);
        return reader.read();
    }
    const QImage whole = reader.read();
    // A failed read is returned as the null image, and a picture already at the right size skips
    // the conversion.
    return whole.isNull() || whole.size() == size ? whole : smoothScaled(whole, size);
}
