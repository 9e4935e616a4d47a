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

void VideoSurface::transition(const QImage& poster, MediaPlayer::Item item) {
    if (lastItem_ == 0 ? poster.isNull() && item == 0 : item == lastItem_) return;
    lastItem_ = item;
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
    for (const QImage* layer : {&picture_, posterShown_ ? &poster_ : nullptr}) {
        if (!layer || layer->isNull()) continue;
        const QRectF target = placed(framed(layer->size(), view, false), view, placement_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size().toSize() != layer->size());
        painter.drawImage(target, *layer);
    }
}
