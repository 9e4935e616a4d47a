/*
 * Paints the feed's current picture stretched over the whole widget, or black when there is none
 * to show. With keepsLastPicture, a stopped feed leaves its last picture standing.
 */
#include "web/WebAudience.h"

#include "controller/WebPages.h"

#include <QPainter>

WebAudience::WebAudience(WebFeed& feed, Stopped stopped, QWidget* parent)
    : QWidget(parent), feed_(feed), stopped_(stopped), last_(feed.frame()) {
    // Holds because both branches of paintEvent() cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&feed_, &WebFeed::frameChanged, this, &WebAudience::frameChanged);
}

void WebAudience::frameChanged() {
    // An empty frame never replaces last_, which paintEvent() falls back on.
    if (!feed_.frame().isNull()) last_ = feed_.frame();
    if (feed_.frame().isNull() && stopped_ == Stopped::keepsLastPicture) return;
    update();
}

void WebAudience::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The feed's own frame first: whoever repaints on its change may come before frameChanged().
    const QImage& frame = !feed_.frame().isNull() || stopped_ == Stopped::black ? feed_.frame() : last_;
    if (frame.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), frame);
}
