#include "web/WebAudience.h"

#include "controller/WebPages.h"

#include <QPainter>

WebAudience::WebAudience(WebFeed& feed, QWidget* parent) : QWidget(parent), feed_(feed) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&feed_, &WebFeed::frameChanged, this, qOverload<>(&QWidget::update));
}

void WebAudience::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& frame = feed_.frame();
    if (frame.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), frame);
}
