/*
 * Keeps one child widget at a chosen aspect ratio, centred and as large as the space and the
 * height limit allow; setAspect() and resizes both end in place(), which alone sets the child's
 * geometry.
 */
#include "raffle_panel/FittedCanvas.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

FittedCanvas::FittedCanvas(QWidget* content, int highest, QWidget* parent)
    : QWidget(parent), content_(content), highest_(highest) {
    content_->setParent(this);
    content_->show();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FittedCanvas::setAspect(double aspect) {
    // Written as a negation so that NaN is refused too.
    if (!(aspect > 0) || aspect == aspect_) return;
    aspect_ = aspect;
    updateGeometry();
    place();
}

int FittedCanvas::heightForWidth(int width) const {
    return std::min(highest_, int(std::lround(width / aspect_)));
}

QSize FittedCanvas::sizeHint() const {
    return QSize(int(std::lround(highest_ * aspect_)), highest_);
}

void FittedCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void FittedCanvas::place() {
    // At 400 by 300 with a limit of 215 and 16:9, the width would allow 225, so the height is 215
    // and the width 382.
    const double height = std::min<double>({double(this->height()), double(highest_), width() / aspect_});
    const QSize size(int(std::lround(height * aspect_)), int(std::lround(height)));
    content_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (this->height() - size.height()) / 2), size));
}
