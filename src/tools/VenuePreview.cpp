/*
 * Draws a screen of the given shape as large as the widget allows, with the safe area dashed
 * inside it. show() stores the values and asks for a repaint; outline() builds on screen(), so the
 * painting and any caller get the same geometry.
 */
#include "tools/VenuePreview.h"

#include "kit/Theme.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr double lineWidth = 2;

}  // namespace

VenuePreview::VenuePreview(int width, QWidget* parent) : QWidget(parent), width_(width) {
    setObjectName(QStringLiteral("venuePreview"));
    setFixedSize(width, maxHeight);
}

void VenuePreview::show(double ratio, double inset) {
    ratio_ = ratio;
    inset_ = inset;
    update();
}

QRectF VenuePreview::screen() const {
    // At a width of 440, 16∶9 would need a height of 247.5, so the limit of 160 holds and the
    // screen is about 284 wide; a ratio of 6 uses the full 440 at about 73 high.
    const double height = std::min<double>(maxHeight, width_ / ratio_);
    const double width = height * ratio_;
    return QRectF((width_ - width) / 2, (maxHeight - height) / 2, width, height);
}

QRectF VenuePreview::outline() const {
    const QRectF area = screen();
    // Inside the edge: the stroke's middle runs half a line in.
    const QRectF edge = area.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    // The inset is a percentage for each side: 5 gives 1 - 5 / 50 = 0.9, which takes 5% off every
    // edge.
    const double scale = 1 - inset_ / 50;
    const QSizeF size = edge.size() * scale;
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void VenuePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(screen(), Qt::black);
    QPen dashed(Theme::accent(), lineWidth);
    dashed.setDashPattern({5 / lineWidth, 3 / lineWidth});  // in line widths: 5 on, 3 off
    painter.setPen(dashed);
    painter.drawRect(outline());
    painter.setFont(Theme::font(Theme::TextStyle::caption));
    painter.setPen(Theme::accent());
    painter.drawText(screen(), Qt::AlignCenter, QStringLiteral("有效画幅"));
}
