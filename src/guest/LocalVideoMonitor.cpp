/*
 * Samples the player's pictures at a fixed rate instead of drawing each one. A signal puts the
 * newest picture in waiting_, the timer hands it to a single worker thread, and the result returns
 * to the widget's thread as picture_ for painting. tap_ ties each render to the binding it began
 * under.
 */
#include "guest/LocalVideoMonitor.h"

#include "media/PictureGeometry.h"

#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>

namespace {

constexpr int refreshesPerSecond = 30;

QThreadPool& renderPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

}  // namespace

LocalVideoMonitor::LocalVideoMonitor(MediaPlayer& player, QWidget* parent) : QWidget(parent), player_(player) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    refresh_.setInterval(1000 / refreshesPerSecond);
    connect(&refresh_, &QTimer::timeout, this, &LocalVideoMonitor::renderNext);
}

LocalVideoMonitor::~LocalVideoMonitor() = default;

void LocalVideoMonitor::bind(MediaPlayer::Item item, const QTransform& transform, const Placement& placement) {
    // The transform acts from the next render on; the placement is applied while painting, so a
    // repaint is enough for it.
    transform_ = transform;
    if (placement != placement_) {
        placement_ = placement;
        update();
    }
    if (item == item_ && refresh_.isActive()) return;
    // Must come before the lines below: it zeroes item_ and removes the old connection, so
    // pictures are not delivered twice.
    stop();
    item_ = item;
    connect(&player_.frames(), &VideoFanOut::imageChanged, this, &LocalVideoMonitor::pictureArrived);
    // A paused item shows its picture too.
    if (player_.currentItem() == item_) waiting_ = player_.frames().image();
    refresh_.start();
}

void LocalVideoMonitor::stop() {
    refresh_.stop();
    disconnect(&player_.frames(), &VideoFanOut::imageChanged, this, &LocalVideoMonitor::pictureArrived);
    item_ = 0;
    // Outdates a render in flight. rendering_ stays set until that render reports back, so two
    // never overlap.
    ++tap_;
    waiting_ = QImage();
    picture_ = QImage();
    update();
}

void LocalVideoMonitor::pictureArrived(const QImage& picture) {
    // An empty picture is ignored, so the last one stays up until stop() or a new item.
    if (picture.isNull() || player_.currentItem() != item_) return;
    waiting_ = picture;
}

void LocalVideoMonitor::renderNext() {
    // While a render runs or the widget has no width, the picture stays in waiting_ for a later
    // tick.
    if (rendering_ || waiting_.isNull() || width() <= 0) return;
    rendering_ = true;
    const QImage source = std::exchange(waiting_, QImage());
    // Widget state is copied here because the worker must not read the widget.
    const double viewWidth = width(), backingScale = devicePixelRatioF();
    const QTransform transform = transform_;
    const quint64 tap = tap_;
    QPointer<LocalVideoMonitor> self(this);
    QtConcurrent::run(&renderPool(), [source, transform, viewWidth, backingScale] {
        // Transformed before measuring, since a quarter turn swaps width and height.
        const QImage turned = transform.isIdentity() ? source : source.transformed(transform);
        const int width = monitorFrameWidth(viewWidth, backingScale, turned.width());
        return width == turned.width() ? turned : turned.scaledToWidth(width, Qt::SmoothTransformation);
    }).then(this, [self, tap](QImage rendered) {
        if (!self) return;
        // Cleared before the staleness test; a discarded render would otherwise block all later
        // ones.
        self->rendering_ = false;
        if (tap != self->tap_ || rendered.isNull()) return;  // the item changed meanwhile
        self->picture_ = std::move(rendered);
        self->update();
    });
}

void LocalVideoMonitor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (picture_.isNull()) return;
    const QSizeF view = size();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed(framed(picture_.size(), view, false), view, placement_), picture_);
}
