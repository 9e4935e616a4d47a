#include "guest/VideoSurface.h"

#include "media/PictureGeometry.h"

#include <QPainter>

VideoSurface::VideoSurface(MediaPlayer& player, QWidget* parent) : QWidget(parent), player_(player) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The fan-out publishes only pictures of the item that is current when they arrive.
    picture_ = player_.frames().image();
    if (!picture_.isNull()) pictureItem_ = player_.currentItem();
    connect(&player_.frames(), &VideoFanOut::imageChanged, this, &VideoSurface::pictureArrived);
}

void VideoSurface::setPlacement(const Placement& placement) {
    if (placement == placement_) return;
    placement_ = placement;
    update();
}

void VideoSurface::transition(const QImage& poster, MediaPlayer::Item item, const QTransform& orientation) {
    if (lastItem_ == 0 ? poster.isNull() && item == 0 : item == lastItem_) return;
    lastItem_ = item;
    itemOrientation_ = orientation;
    if (item != 0 && pictureItem_ == item) pictureOrientation_ = orientation;
    poster_ = poster;
    const bool wasShown = posterShown_;
    // The item's own picture may be here already (a prerolled cut publishes it inside the take).
    posterShown_ = !poster_.isNull() && !(item != 0 && pictureItem_ == item && player_.currentItem() == item);
    if (posterShown_ || wasShown) repaint();
}

void VideoSurface::pictureArrived(const QImage& picture) {
    if (picture.isNull()) return;
    const MediaPlayer::Item item = player_.currentItem();
    const bool first = item != pictureItem_;
    picture_ = picture;
    pictureItem_ = item;
    if (first) pictureOrientation_ = item == lastItem_ ? itemOrientation_ : QTransform();
    const bool uncovers = posterShown_ && item != 0 && item == lastItem_;
    if (uncovers) posterShown_ = false;
    // The first picture of an item is painted now: a queued update can fall behind conversions.
    if (first || uncovers)
        repaint();
    else if (!posterShown_)
        update();
}

void VideoSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QSizeF view = size();
    // The poster lies over the picture on the same placed rectangle, each fitted whole.
    const auto paintLayer = [&](const QImage& layer, const QTransform& orientation) {
        if (layer.isNull()) return;
        const QRectF upright = orientation.mapRect(QRectF(QPointF(0, 0), QSizeF(layer.size())));
        const QRectF target = placed(framed(upright.size(), view, false), view, placement_);
        if (target.isEmpty()) return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size().toSize() != layer.size());
        if (orientation.isIdentity()) {
            painter.drawImage(target, layer);
            return;
        }
        painter.setTransform(
            orientation * QTransform::fromTranslate(-upright.left(), -upright.top()) *
            QTransform::fromScale(target.width() / upright.width(), target.height() / upright.height()) *
            QTransform::fromTranslate(target.left(), target.top()));
        painter.drawImage(QPointF(0, 0), layer);
        painter.resetTransform();
    };
    paintLayer(picture_, pictureOrientation_);
    if (posterShown_) paintLayer(poster_, QTransform());
}
