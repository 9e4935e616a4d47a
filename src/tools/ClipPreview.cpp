/*
 * Lays a picture and a "no preview" note over each other in one box and turns left-button drags on
 * it into callbacks. The press sets an anchor, moves are reported as the distance from it, and the
 * release sends a last position before the end.
 */
#include "tools/ClipPreview.h"

#include "guest/PositionedImage.h"
#include "kit/Theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStackedLayout>

#include <cmath>

ClipPreview::ClipPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("clipPreview"));
    auto* layers = new QStackedLayout(this);
    // The default mode would show only the current layer; here show() decides by itself whether
    // the note is visible.
    layers->setStackingMode(QStackedLayout::StackAll);
    layers->setContentsMargins(0, 0, 0, 0);
    picture_ = new PositionedImage(this);
    picture_->setObjectName(QStringLiteral("previewPicture"));
    // The drag layer covers the whole box, picture or not.
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    none_ = new QLabel(QStringLiteral("暂无预览"), this);
    none_->setObjectName(QStringLiteral("previewNone"));
    none_->setAlignment(Qt::AlignCenter);
    none_->setAttribute(Qt::WA_TransparentForMouseEvents);
    none_->setStyleSheet(QStringLiteral("color:%1;background:black;").arg(Theme::css(Theme::secondaryText())));
    layers->addWidget(picture_);
    layers->addWidget(none_);
    setCursor(Qt::OpenHandCursor);
}

void ClipPreview::setShape(double aspect, int rowWidth) {
    // A zero, negative, infinite or NaN aspect falls back to 16:9, which also keeps the divisor
    // below valid.
    const double ratio = aspect > 0 && std::isfinite(aspect) ? aspect : 16.0 / 9.0;
    // For a row of 454 a 16:9 screen would be 255 high, so it is capped at 135 and becomes 240
    // wide. At 4:1 the width decides: 113.5 high, 454 wide.
    const double height = std::min<double>(maxHeight, rowWidth / ratio);
    setFixedSize(int(std::lround(height * ratio)), int(std::lround(height)));
}

void ClipPreview::show(const QImage& thumb, const Placement& layout, bool blur, bool crops) {
    picture_->setPicture(thumb, layout, blur, crops);
    none_->setVisible(thumb.isNull());
}

void ClipPreview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = event->position();
    dragging_ = false;
}

void ClipPreview::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) return;
    const QPointF translation = event->position() - *pressed_;
    // The threshold only decides when a drag begins. A move of 6 points stays silent, one of 12
    // reports all 12, and going back to 4 is still reported.
    if (!dragging_ && std::hypot(translation.x(), translation.y()) < dragThreshold) return;
    dragging_ = true;
    if (dragChanged) dragChanged(translation);
}

void ClipPreview::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    const bool wasDragging = dragging_;
    // Reports the release point as a last move; this has to happen while pressed_ is still set.
    if (wasDragging) mouseMoveEvent(event);
    pressed_.reset();
    dragging_ = false;
    if (wasDragging && dragEnded) dragEnded();
}
