#include "web/WebAudience.h"

#include "controller/WebPages.h"

#include <QPainter>

WebAudience::WebAudience(WebFeed& feed, Stopped stopped, QWidget* parent)
    : QWidget(parent), feed_(feed), stopped_(stopped), shown_(feed.frame()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&feed_, &WebFeed::frameChanged, this, &WebAudience::frameChanged);
}

void WebAudience::frameChanged() {
    if (feed_.frame().isNull() && stopped_ == Stopped::keepsLastPicture) return;
    shown_ = feed_.frame();
    update();
}

void WebAudience::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& frame = shown_;
    if (frame.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), frame);
}
