#pragma once

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

// A 1920×1080 picture of 400 coloured boxes, as busy as a photo page; the same
// for the same seed.
inline QImage boxesPhoto(int seed) {
    QImage image(1920, 1080, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    QPainter painter(&image);
    for (int i = 0; i < 400; ++i)
        painter.fillRect(
            QRect(random.bounded(1920), random.bounded(1080), 40 + random.bounded(300), 40 + random.bounded(200)),
            QColor::fromRgb(random.generate()));
    return image;
}
