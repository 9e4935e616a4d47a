/*
 * Computes where a slide sits in a view and maps a tap on it back to fractions of the slide.
 */
#include "slides/SlideFit.h"

#include "media/PictureGeometry.h"

#include <algorithm>

QSizeF fittedSlide(QSize base, QSizeF space) {
    const double aspect = double(base.width()) / std::max(base.height(), 1);
    // A base of width 0 ends here, before the division by aspect.
    if (aspect <= 0) return QSizeF(0, 0);
    // A 1920 × 1080 base in a space of 1000 × 1000 could be 1777.8 wide by height, so the width
    // limits it to 1000 × 562.5.
    const double width = std::min(space.height() * aspect, space.width());
    return QSizeF(width, width / aspect);
}

QRectF placedSlide(QSize base, QSizeF space, const Placement& placement) {
    const QSizeF fitted = fittedSlide(base, space);
    const QRectF centred(QPointF((space.width() - fitted.width()) / 2, (space.height() - fitted.height()) / 2), fitted);
    return placed(centred, space, placement);
}

std::optional<QPointF> slidePoint(QPointF tap, const QRectF& canvas) {
    if (canvas.width() <= 0 || canvas.height() <= 0) return std::nullopt;
    // The left and top edges belong to the slide, the right and bottom ones do not.
    if (tap.x() < canvas.left() || tap.x() >= canvas.right() || tap.y() < canvas.top() || tap.y() >= canvas.bottom())
        return std::nullopt;
    return QPointF((tap.x() - canvas.left()) / canvas.width(), (tap.y() - canvas.top()) / canvas.height());
}
