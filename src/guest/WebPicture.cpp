/*
 * Keeps its content widget on the rectangle the placement gives within the frame, worked out again
 * on each resize.
 */
#include "guest/WebPicture.h"

#include "media/PictureGeometry.h"

WebPicture::WebPicture(const Placement& placement, QWidget* parent) : QWidget(parent), placement_(placement) {
    setAttribute(Qt::WA_NoSystemBackground);  // the picture's own black shows around the page
}

void WebPicture::setContent(QWidget* content) {
    content_ = content;
    content_->setParent(this);
    // Called directly, as no resize need follow.
    resizeEvent(nullptr);
    // Changing the parent hides a widget.
    content_->show();
}

void WebPicture::resizeEvent(QResizeEvent*) {
    if (!content_) return;
    const QRectF whole(QPointF(0, 0), QSizeF(size()));
    content_->setGeometry(placed(whole, whole.size(), placement_).toAlignedRect());
}
