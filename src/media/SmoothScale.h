#pragma once

#include <QImage>
#include <QImageReader>

// Qt's smooth scaling keeps a picture of fewer than 8 bits a pixel (a 1-bit
// palette PNG) in its format, loses its palette and dithers it to black and
// white noise, in QImage::scaled as in a scaled read. These scale such a
// picture as 32 bits a pixel instead; every other one as Qt does.

// `image` smoothly scaled to `size` by `mode`.
QImage smoothScaled(const QImage& image, QSize size, Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio);

// Reads `reader`'s picture at `size`: decoded at that size where Qt does it
// right, else decoded whole and scaled.
QImage readScaled(QImageReader& reader, QSize size);
