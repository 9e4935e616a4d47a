#include "guest/WebPicture.h"

#include "media/PictureGeometry.h"

WebPicture::WebPicture(QWidget* content, const Placement& placement, QWidget* parent)
    : QWidget(parent), content_(content), placement_(placement) {
    setAttribute(Qt::WA_NoSystemBackground);  // the picture's own black shows around the page
    content_->setParent(this);
    content_->show();
}

void WebPicture::resizeEvent(QResizeEvent*) {
    const QRectF whole(QPointF(0, 0), QSizeF(size()));
    content_->setGeometry(placed(whole, whole.size(), placement_).toAlignedRect());
}
