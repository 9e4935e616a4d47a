/*
 * Encodes a text with libqrencode and paints the resulting modules into an 8-bit greyscale image.
 */
#include "remote/PairingCode.h"

#include <qrencode.h>

#include <memory>

QImage pairingImage(const QString& text) {
    constexpr int modulePixels = 7;
    const QByteArray bytes = text.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0) return {};
    const int width = code->width;
    // A code 25 modules wide gives an image of 175 × 175 pixels.
    QImage image(width * modulePixels, width * modulePixels, QImage::Format_Grayscale8);
    if (image.isNull()) return {};
    image.fill(255);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x) {
            // Only the lowest bit of a module byte tells dark from light; the others describe its
            // role.
            if (!(code->data[y * width + x] & 1)) continue;
            for (int row = 0; row < modulePixels; ++row)
                memset(image.scanLine(y * modulePixels + row) + x * modulePixels, 0, modulePixels);
        }
    return image;
}
