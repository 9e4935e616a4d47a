/*
 * Keeps the content widget at the largest centred rectangle of the wanted ratio, recomputed on
 * each resize and ratio change, and paints black behind it.
 */
#include "tools/AspectStage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

AspectStage::AspectStage(QWidget* content, double aspect, QWidget* parent)
    : QWidget(parent), content_(content), aspect_(aspect > 0 ? aspect : 16.0 / 9.0) {
    content_->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    place();
}

void AspectStage::setAspect(double aspect) {
    // The negated test also refuses NaN, so place() never divides by zero.
    if (!(aspect > 0) || aspect == aspect_) return;
    aspect_ = aspect;
    place();
}

void AspectStage::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::black);
}

void AspectStage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void AspectStage::place() {
    // At 1920 x 1200 and 16:9 the width is min(1920, 2133) = 1920, the height 1080 and the top
    // margin 60.
    const double width = std::min<double>(this->width(), height() * aspect_);
    const QSize size(int(std::lround(width)), int(std::lround(width / aspect_)));
    content_->setGeometry(QRect(QPoint((this->width() - size.width()) / 2, (height() - size.height()) / 2), size));
}
