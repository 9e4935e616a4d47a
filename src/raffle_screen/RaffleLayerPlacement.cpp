/*
 * Works out where a text layer sits: a standard band per part and phase, shifted by the layer's
 * style and turned into a rectangle on the canvas. frame builds that rectangle around center, and
 * moving uses center to turn a drag back into a style. A style's x is an offset in canvas widths,
 * while its y is a share of the free room above or below the band.
 */
#include "raffle_screen/RaffleLayerPlacement.h"

#include <algorithm>
#include <cmath>

namespace {

// The free room between the band and the edge the offset points to.
double room(const RaffleLayerPlacement& band, bool upward) {
    const double free = upward ? band.centerY - band.height / 2 : 1 - band.height / 2 - band.centerY;
    return std::max(free, 0.0);
}

}  // namespace

RaffleLayerPlacement RaffleLayerPlacement::of(RaffleTextPart part, RaffleShow::Phase phase, qsizetype pendingCount) {
    const bool ready = phase == RaffleShow::Phase::ready;
    switch (part) {
        case RaffleTextPart::title:
            return ready ? RaffleLayerPlacement{0.445, 0.24} : RaffleLayerPlacement{0.1, 0.13};
        case RaffleTextPart::award:
            return {ready ? 0.602 : 0.207, 0.11};
        case RaffleTextPart::numbers:
            return {0.497, 0.44};
        case RaffleTextPart::caption:
            return {0.774, 0.09};
        case RaffleTextPart::reminders: {
            // The limit of 7 and both heights match reminderBoardHeight, which sizes the board
            // drawn in this band; change them together.
            const double height = pendingCount >= 7 ? 0.15 : 0.093;
            return {1 - height / 2, height};
        }
    }
    return {};
}

double RaffleLayerPlacement::margin(RaffleTextPart part) {
    return part == RaffleTextPart::reminders ? 0 : 0.1;
}

QPointF RaffleLayerPlacement::center(const RaffleTextStyle& style) const {
    // NaN passes through std::clamp, so it is caught first.
    const double x = std::isnan(style.x) ? 0.15 : std::clamp(style.x + 0.5, 0.15, 0.85);
    const double offset = std::isnan(style.y) ? -1 : std::clamp(style.y, -1.0, 1.0);
    return {x, offset * room(*this, offset < 0) + centerY};
}

RaffleTextStyle RaffleLayerPlacement::moving(const RaffleTextStyle& start, QPointF translation, QSizeF canvas) const {
    // Written negated so that NaN sizes return start too.
    if (!(canvas.width() > 0) || !(canvas.height() > 0)) return start;
    RaffleTextStyle moved = start;
    double nx = translation.x() / canvas.width() + start.x;
    if (nx < -0.35)
        nx = -0.35;
    else if (nx >= 0.35)
        nx = 0.35;
    else if (std::abs(nx) < 0.014)
        nx = 0;
    moved.x = nx;

    const double d = translation.y() / canvas.height() + center(start).y() - centerY;
    // The ready title has 0.325 above and 0.435 below, so moving it down 0.2175 gives y = 0.5.
    const double free = room(*this, d < 0);
    // The reminders band rests on the bottom edge, so there is no room below it to divide by.
    if (free <= 1e-9)
        moved.y = 0;
    else if (std::abs(d) < 0.012)
        moved.y = 0;
    else
        moved.y = std::clamp(d / free, -1.0, 1.0);
    return moved;
}

QRectF RaffleLayerPlacement::frame(const RaffleTextStyle& style, double sideMargin, QSizeF canvas) const {
    const QPointF c = center(style);
    const double width = std::max(0.0, (2 * std::min(c.x(), 1 - c.x()) - sideMargin) * canvas.width());
    const double tall = height * canvas.height();
    return {c.x() * canvas.width() - width / 2, c.y() * canvas.height() - tall / 2, width, tall};
}
