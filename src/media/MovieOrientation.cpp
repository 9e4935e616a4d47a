/*
 * Pure geometry for turned frames: angles are first brought into one range, then decide a swap of
 * sides or build a transform.
 */
#include "media/MovieOrientation.h"

#include <cmath>

double normalizedRotation(double clockwiseDegrees) {
    if (!std::isfinite(clockwiseDegrees)) return 0;
    const double turned = std::fmod(clockwiseDegrees, 360.0);
    const double positive = turned < 0 ? turned + 360.0 : turned;
    // A tiny negative angle such as -1e-20 plus 360 rounds to exactly 360.
    return positive >= 360.0 ? 0 : positive;
}

QSize orientedSize(QSize stored, double clockwiseDegrees) {
    const double rotation = normalizedRotation(clockwiseDegrees);
    const bool quarter = std::abs(rotation - 90) < 45 || std::abs(rotation - 270) < 45;
    return quarter ? stored.transposed() : stored;
}

QSize fitWithin(QSize size, QSize bounds) {
    if (size.width() <= bounds.width() && size.height() <= bounds.height()) return size;
    QSize fitted = size.scaled(bounds, Qt::KeepAspectRatio);
    // A very thin size would lose a side: 10000 by 1 within 520 by 320 scales to 520 by 0 and is
    // raised to 520 by 1.
    return fitted.expandedTo(QSize(1, 1));
}

QTransform orientationTransform(double clockwiseDegrees, QSize stored) {
    const QTransform turn = QTransform().rotate(normalizedRotation(clockwiseDegrees));
    const QRectF bounds = turn.mapRect(QRectF(QPointF(0, 0), QSizeF(stored)));
    return turn * QTransform::fromTranslate(-bounds.left(), -bounds.top());
}
