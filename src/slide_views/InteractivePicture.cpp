/*
 * Paints the playback's current frame on black and turns clicks into slide points. A new frame
 * repaints directly, while other changes only schedule an update. The timer follows the playback's
 * busy time: followBusy() starts it, and tick() asks for a paint and checks again until that time
 * has passed.
 */
#include "slide_views/InteractivePicture.h"

#include "slides/SlideCanvas.h"
#include "slides/SlideFit.h"
#include "slides/SlidePlayback.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int tickMilliseconds = 16;

}  // namespace

InteractivePicture::InteractivePicture(SlidePlayback& playback, const Placement& placement, bool interactive,
                                       QWidget* parent)
    : QWidget(parent), playback_(&playback), placement_(placement), interactive_(interactive) {
    // Promises Qt that every pixel is painted, so paintEvent() must fill the whole view before it
    // can return early.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (interactive_)
        setAccessibleName(QStringLiteral("点击幻灯片中的互动按钮"));
    else
        setAttribute(Qt::WA_TransparentForMouseEvents);
    ticks_.setInterval(tickMilliseconds);
    ticks_.setTimerType(Qt::PreciseTimer);
    connect(&ticks_, &QTimer::timeout, this, &InteractivePicture::tick);
    // A turn lands whole and at once, not behind what the event queue holds.
    connect(&playback, &SlidePlayback::frameChanged, this, qOverload<>(&QWidget::repaint));
    connect(&playback, &SlidePlayback::busyUntilChanged, this, &InteractivePicture::followBusy);
    connect(&playback, &SlidePlayback::fittedChanged, this, qOverload<>(&QWidget::update));
    connect(&playback, &SlidePlayback::guidesChanged, this, [this] {
        if (interactive_) update();
    });
    // The playback may already be busy when the view is made, and no signal would tell of it.
    followBusy();
}

QRectF InteractivePicture::canvasRect() const {
    if (!playback_) return {};
    return placedSlide(playback_->frame().base.size(), size(), placement_);
}

bool InteractivePicture::baseReady() const {
    return preparedShown() != nullptr;
}

const SlideFrame* InteractivePicture::preparedShown() const {
    return playback_ ? playback_->fitted(canvasRect().size().toSize()) : nullptr;
}

void InteractivePicture::followBusy() {
    if (!playback_) return;
    if (playback_->clock().now() < playback_->busyUntil()) {
        // Restarting a running timer would reset its interval and delay the next tick.
        if (!ticks_.isActive()) ticks_.start();
    } else if (ticks_.isActive()) {
        ticks_.stop();
        // The last tick may have drawn a moment before the end, so one more paint is needed.
        update();  // the settled poses
    }
}

void InteractivePicture::tick() {
    update();
    followBusy();
}

void InteractivePicture::resizeEvent(QResizeEvent*) {
    // Tells the playback the size to prepare copies for; preparedShown() later asks for the canvas
    // that results.
    if (playback_) playback_->setViewport(this, SlideViewport{QSizeF(size()), placement_});
}

void InteractivePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!playback_) return;
    const QRectF canvas = canvasRect();
    if (canvas.isEmpty()) return;
    // The canvas is painted from its own origin, so the offset of the placement is applied here.
    painter.translate(canvas.topLeft());
    SlideCanvas{.playback = *playback_,
                .size = canvas.size(),
                .now = playback_->clock().now(),
                .interactive = interactive_,
                .prepared = preparedShown()}
        .paint(painter);
}

void InteractivePicture::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes this view receive the release that triggers the click; an ignored
    // press goes on to the parent.
    if (interactive_ && event->button() == Qt::LeftButton && slidePoint(event->position(), canvasRect()))
        event->accept();
    else
        event->ignore();
}

void InteractivePicture::mouseReleaseEvent(QMouseEvent* event) {
    // The release position alone decides the point clicked; letting go outside the slide cancels.
    const std::optional<QPointF> point = slidePoint(event->position(), canvasRect());
    if (!interactive_ || event->button() != Qt::LeftButton || !point || !playback_) {
        event->ignore();
        return;
    }
    playback_->click(*point, playback_->clock().now());
}
