/*
 * Pure arithmetic on sizes and rectangles, with no state of its own. A picture goes through framed
 * first, which centres it in the view, and placed then scales and shifts the rectangle that comes
 * out.
 */
#include "media/PictureGeometry.h"

#include <algorithm>
#include <cmath>

double screenScale(std::optional<double> inset) {
    if (!inset || !std::isfinite(*inset) || *inset < 0) return 1;
    // The inset is taken off both sides, so n percent costs 2n/100, which is n/50: 5 gives 0.9,
    // and anything from 15 up gives 0.7.
    return 1 - std::min(*inset, 15.0) / 50;
}

QRectF framed(QSizeF picture, QSizeF view, bool crops) {
    if (picture.isEmpty() || view.isEmpty()) return QRectF(QPointF(0, 0), view);
    const QSizeF size = picture.scaled(view, crops ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    return QRectF(QPointF((view.width() - size.width()) / 2, (view.height() - size.height()) / 2), size);
}

QRectF placed(const QRectF& frame, QSizeF view, const Placement& placement) {
    const QPointF centre(view.width() / 2, view.height() / 2);
    const double sx = placement.width / 100, sy = placement.height / 100;
    const QPointF offset(placement.x * view.width() / 100, placement.y * view.height() / 100);
    // Scaling the corner's distance from the centre keeps the centre fixed: in a view 100 wide,
    // left 0 at width 50 becomes 50 - 50 * 0.5 = 25.
    const QPointF topLeft = centre + QPointF((frame.left() - centre.x()) * sx, (frame.top() - centre.y()) * sy);
    return QRectF(topLeft + offset, QSizeF(frame.width() * sx, frame.height() * sy));
}

double blurRadius(double viewWidth) {
    return std::max(8.0, viewWidth * 0.022);
}

int monitorFrameWidth(double viewWidth, double backingScale, int frameWidth) {
    const double cap = std::min(viewWidth * backingScale, 1280.0);
    return int(std::lround(std::min(cap, double(std::max(frameWidth, 1)))));
}
