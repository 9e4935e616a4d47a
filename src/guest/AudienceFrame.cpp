/*
 * Keeps one picture centred at the desk's scale and repeats the layout when the widget's size or
 * that scale changes.
 */
#include "guest/AudienceFrame.h"

#include "controller/Desk.h"
#include "guest/Picture.h"

#include <QPainter>

AudienceFrame::AudienceFrame(Desk& desk, QWidget* parent)
    : QWidget(parent), desk_(desk), picture_(new Picture(desk, true, this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&desk_, &Desk::changed, this, [this] {
        // The signal also reports unrelated fields, so the scale is compared first.
        if (desk_.screenScale() != scale_) place();
    });
    place();
}

void AudienceFrame::place() {
    scale_ = desk_.screenScale();
    const QSizeF size = QSizeF(this->size()) * scale_;
    // At scale 0.5, a 1000 by 500 widget gives a 500 by 250 picture at (250, 125).
    picture_->setGeometry(
        QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size).toAlignedRect());
}

void AudienceFrame::resizeEvent(QResizeEvent*) {
    place();
}

void AudienceFrame::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::black);
}
