/*
 * Turns pointer drags, picture framing and video lengths into the bounded numbers the clip editor
 * works with.
 */
#include "tools/EditorGeometry.h"

#include <algorithm>
#include <cmath>

Placement dragged(const Placement& base, QPointF translation, QSizeF box) {
    Placement moved = base;
    moved.x = std::clamp(base.x + translation.x() * 100 / std::max(box.width(), 1.0), -100.0, 100.0);
    moved.y = std::clamp(base.y + translation.y() * 100 / std::max(box.height(), 1.0), -100.0, 100.0);
    return moved;
}

double baseCrop(PhotoFit fit, QSizeF size, double aspect) {
    if (!crops(fit, size)) return 0;
    // r compares the picture's shape with the screen's: a 4:3 picture on a 16:9 screen gives 0.75,
    // so a quarter is cut away.
    const double r = size.width() / std::max(size.height(), 1.0) / aspect;
    const double q = r < 0.0001 ? 10000 : 1 / r;
    return 1 - std::min(q, r);
}

double startLimit(double length) {
    return std::max(1.0, std::floor(length - 0.1));
}
