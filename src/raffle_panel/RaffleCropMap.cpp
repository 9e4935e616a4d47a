/*
 * Shows the whole background photo with the part that reaches the screen left bright, and lets the
 * operator drag that part. box() turns a framing into a rectangle in photo fractions from 0 to 1,
 * and move() does the reverse for a pointer position. Painting uses displayed_, while dragging
 * computes from frame_. The mouse handlers send each result to the change callback and do not
 * alter the framing here, so the box moves when setFrames() brings the new values back.
 */
#include "raffle_panel/RaffleCropMap.h"

#include "kit/Theme.h"
#include "raffle_screen/RaffleBackdrop.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// From this share on a side counts as fully shown. Below it, 1 minus the share is large enough to
// divide by in move().
constexpr double whole = 0.99999;

}  // namespace

RaffleCropMap::RaffleCropMap(Change change, QWidget* parent) : QWidget(parent), change_(std::move(change)) {
    setAccessibleName(QStringLiteral("背景原图取景框"));
}

void RaffleCropMap::setImage(const QImage& image) {
    if (image.cacheKey() == image_.cacheKey()) return;
    image_ = image;
    scaled_ = {};
    update();
}

void RaffleCropMap::setAspect(double aspect) {
    if (aspect == aspect_) return;
    aspect_ = aspect;
    update();
}

void RaffleCropMap::setFrames(const Framing& frame, const Framing& displayed) {
    if (frame == frame_ && displayed == displayed_) return;
    frame_ = frame;
    displayed_ = displayed;
    update();
}

// The screen is taken as 1 high and `aspect` wide. With an aspect of 1.6 and a photo drawn 3.2 x
// 2, the box is 0.5 x 0.5, and x = 0.5, y = 0 puts its corner at (0.25, 0). A photo drawn smaller
// than the screen gives a share of 1, which leaves no room to shift on that axis.
QRectF RaffleCropMap::box(QSizeF source, double aspect, const Framing& frame) {
    const QSizeF drawn = RaffleBackdrop::drawnSize(source, QSizeF(aspect, 1), frame);
    const double across = aspect / std::max(drawn.width(), 0.00001);
    const double w = across < 1 ? across : 1;
    const double h = drawn.height() >= 0.00001 && 1 / drawn.height() < 1 ? 1 / drawn.height() : 1;
    return QRectF((1 - w) * frame.x, (1 - h) * frame.y, w, h);
}

// Works from the press point and the current pointer, not from step to step, so rounding does not
// add up. `frame` must therefore stay the framing of the press throughout a drag, or the grab
// offset would change under way.
std::optional<Framing> RaffleCropMap::move(QSizeF source, double aspect, const Framing& frame, QPointF start,
                                           QPointF location, QSizeF size) {
    if (size.width() <= 0 || size.height() <= 0 || source.width() <= 0 || source.height() <= 0) return std::nullopt;
    const QRectF b = box(source, aspect, frame);
    if (b.width() >= whole && b.height() >= whole) return std::nullopt;
    const QPointF p(start.x() / size.width(), start.y() / size.height());
    // Grabbed inside, the box keeps its offset to the pointer; outside, it centres on it.
    const QPointF offset = b.contains(p) ? p - b.topLeft() : QPointF(b.width() / 2, b.height() / 2);
    Framing moved = frame;
    // With a box 0.5 wide, grabbed 0.1 from its left edge and the pointer at 0.4, x becomes (0.4 -
    // 0.1) / 0.5 = 0.6. The clamp stops the box at the photo's edges, and an axis shown whole
    // keeps its old value.
    if (b.width() < whole) moved.x = std::clamp((location.x() / size.width() - offset.x()) / (1 - b.width()), 0.0, 1.0);
    if (b.height() < whole)
        moved.y = std::clamp((location.y() / size.height() - offset.y()) / (1 - b.height()), 0.0, 1.0);
    return moved;
}

// Fits the photo into the widget and centres it: a 600 x 200 photo in a 300 x 200 widget is drawn
// 300 x 100 at (0, 50). Painting and mouse handling share this rectangle, so the pointer matches
// what is seen.
QRectF RaffleCropMap::photoRect() const {
    if (image_.isNull()) return {};
    const double s =
        std::min(width() / std::max(double(image_.width()), 1.0), height() / std::max(double(image_.height()), 1.0));
    const QSizeF drawn(image_.width() * s, image_.height() * s);
    return QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
}

void RaffleCropMap::resizeEvent(QResizeEvent* event) {
    // The cached copy was made for the old size; paintEvent() builds a new one when it finds it
    // null.
    scaled_ = {};
    QWidget::resizeEvent(event);
}

void RaffleCropMap::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    const QRectF photo = photoRect();
    if (scaled_.isNull()) {
        // The copy is made in device pixels to stay sharp on scaled displays. At least 1 x 1 is
        // kept because a very narrow photo could round to zero and yield a null image.
        const QSize pixels = (photo.size() * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
        scaled_ = image_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(devicePixelRatioF());
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(photo.topLeft(), scaled_);
    const QRectF unit = box(image_.size(), aspect_, displayed_);
    const QRectF cut(photo.left() + unit.left() * photo.width(), photo.top() + unit.top() * photo.height(),
                     unit.width() * photo.width(), unit.height() * photo.height());
    QPainterPath veil;
    // Under the odd-even rule the cut lies inside both rectangles and stays clear, so the veil
    // darkens just the rest of the photo.
    veil.setFillRule(Qt::OddEvenFill);
    veil.addRect(photo);
    veil.addRect(cut);
    painter.fillPath(veil, QColor::fromRgbF(0, 0, 0, 0.62f));
    painter.setPen(QPen(Theme::accent(), 1.6));
    painter.setBrush(Qt::NoBrush);
    // Half the 1.6 pen width is 0.8, so the inset keeps the outline within the cut.
    painter.drawRect(cut.adjusted(0.8, 0.8, -0.8, -0.8));
}

void RaffleCropMap::mousePressEvent(QMouseEvent* event) {
    const QRectF photo = photoRect();
    // A press beside the photo sets no drag start, so the moves and release that follow are
    // ignored. Without an image the rectangle is empty and no drag can begin.
    if (!photo.contains(event->position())) return QWidget::mousePressEvent(event);
    dragStart_ = event->position() - photo.topLeft();
    // Reporting at the press lets a plain click outside the box centre it there at once.
    report(event->position(), false);
}

void RaffleCropMap::mouseMoveEvent(QMouseEvent* event) {
    if (dragStart_) report(event->position(), false);
}

void RaffleCropMap::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragStart_) return;
    report(event->position(), true);
    // The start is cleared last because report() dereferences it.
    dragStart_.reset();
}

void RaffleCropMap::report(QPointF position, bool done) {
    const QRectF photo = photoRect();
    const std::optional<Framing> moved =
        move(image_.size(), aspect_, frame_, *dragStart_, position - photo.topLeft(), photo.size());
    // When the whole photo is shown there is nothing to move, and the callback is not called, not
    // even for the release.
    if (moved) change_(*moved, done);
}
