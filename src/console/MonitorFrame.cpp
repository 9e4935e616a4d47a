/*
 * Fits a box of the guest screen's aspect into the widget and keeps the layers and the border
 * placed over it. A change of aspect, scale or size goes through place(), which sets the
 * children's geometry, while paintEvent() draws the background beneath them.
 */
#include "console/MonitorFrame.h"

#include "kit/Theme.h"
#include "media/PictureGeometry.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The box's thin edge, over every layer; clicks go through it.
class MonitorBorder final : public QWidget {
  public:
    explicit MonitorBorder(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("monitorBorder"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.2f));
        // A one-pixel outline falls one pixel outside the rectangle at right and bottom, so both
        // are pulled in to stay visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

}  // namespace

MonitorFrame::MonitorFrame(QWidget* parent) : QWidget(parent), border_(new MonitorBorder(this)) {
    setObjectName(QStringLiteral("monitorPicture"));
}

void MonitorFrame::setGeometryOf(double aspect, double scale) {
    if (aspect == aspect_ && scale == scale_) return;
    aspect_ = aspect;
    scale_ = scale;
    place();
    update();
}

void MonitorFrame::addLayer(QWidget* layer) {
    layer->setParent(this);
    // Placed at once, since no resize may follow. The border is raised again afterwards to stay
    // above the new layer.
    layer->setGeometry(scaledBox());
    layer->raise();
    border_->raise();
}

QRect MonitorFrame::box() const {
    return framed(QSizeF(aspect_, 1), QSizeF(size()), false).toAlignedRect();
}

QRect MonitorFrame::scaledBox() const {
    const QRectF whole = framed(QSizeF(aspect_, 1), QSizeF(size()), false);
    // A whole box of 800 by 450 at scale 0.9 gives 720 by 405 about the same centre;
    // toAlignedRect() then rounds outwards to whole pixels.
    QRectF shrunk(0, 0, whole.width() * scale_, whole.height() * scale_);
    shrunk.moveCenter(whole.center());
    return shrunk.toAlignedRect();
}

void MonitorFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(rounded);
    painter.fillRect(rect(), Theme::deskPanel());
    painter.fillRect(box(), Qt::black);
}

void MonitorFrame::resizeEvent(QResizeEvent*) {
    place();
}

void MonitorFrame::place() {
    const QRect layers = scaledBox();
    for (QObject* child : children())
        if (auto* layer = qobject_cast<QWidget*>(child); layer && layer != border_) layer->setGeometry(layers);
    // The border takes the unscaled box, so the loop leaves it out.
    border_->setGeometry(box());
}
