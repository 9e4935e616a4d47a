#include "slide_views/InteractivePicture.h"

#include "slide_views/SlideFit.h"
#include "slides/SlideCanvas.h"
#include "slides/SlidePlayback.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtConcurrent>

namespace {

constexpr int tickMilliseconds = 16;

}  // namespace

InteractivePicture::InteractivePicture(SlidePlayback& playback, const Placement& placement, bool interactive,
                                       QWidget* parent)
    : QWidget(parent), playback_(&playback), placement_(placement), interactive_(interactive) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (interactive_)
        setAccessibleName(QStringLiteral("点击幻灯片中的互动按钮"));
    else
        setAttribute(Qt::WA_TransparentForMouseEvents);
    ticks_.setInterval(tickMilliseconds);
    ticks_.setTimerType(Qt::PreciseTimer);
    connect(&ticks_, &QTimer::timeout, this, &InteractivePicture::tick);
    connect(&playback, &SlidePlayback::frameChanged, this, &InteractivePicture::showFrame);
    connect(&playback, &SlidePlayback::busyUntilChanged, this, &InteractivePicture::followBusy);
    connect(&playback, &SlidePlayback::guidesChanged, this, [this] {
        if (interactive_) update();
    });
    connect(&scaling_, &QFutureWatcherBase::finished, this, [this] {
        if (scaling_.future().resultCount() == 0 || !playback_) return;
        const QImage copy = scaling_.result();
        if (playback_->frame().base.cacheKey() != fittedKey_ || copy.size() != canvasRect().size().toSize()) return;
        fitted_ = copy;
        update();
    });
    scaleBase();
    followBusy();
}

QRectF InteractivePicture::canvasRect() const {
    if (!playback_) return {};
    return placedSlide(playback_->frame().base.size(), size(), placement_);
}

bool InteractivePicture::baseReady() const {
    return !fitted_.isNull() && fitted_.size() == canvasRect().size().toSize();
}

// A turn lands whole and at once, not behind what the event queue holds.
void InteractivePicture::showFrame() {
    scaleBase();
    repaint();
}

void InteractivePicture::followBusy() {
    if (!playback_) return;
    if (playback_->clock().now() < playback_->busyUntil()) {
        if (!ticks_.isActive()) ticks_.start();
    } else if (ticks_.isActive()) {
        ticks_.stop();
        update();  // the settled poses
    }
}

void InteractivePicture::tick() {
    update();
    followBusy();
}

void InteractivePicture::resizeEvent(QResizeEvent*) {
    scaleBase();
}

void InteractivePicture::scaleBase() {
    fitted_ = QImage();
    if (!playback_) return;
    const QImage base = playback_->frame().base;
    const QSize shown = canvasRect().size().toSize();
    fittedKey_ = base.cacheKey();
    if (base.isNull() || shown.isEmpty()) return;
    if (base.size() == shown) {
        fitted_ = base;
        return;
    }
    scaling_.setFuture(QtConcurrent::run(
        [base, shown] { return base.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); }));
}

void InteractivePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!playback_) return;
    const QRectF canvas = canvasRect();
    if (canvas.isEmpty()) return;
    painter.translate(canvas.topLeft());
    SlideCanvas{.playback = *playback_,
                .size = canvas.size(),
                .now = playback_->clock().now(),
                .interactive = interactive_,
                .fittedBase = fitted_}
        .paint(painter);
}

void InteractivePicture::mousePressEvent(QMouseEvent* event) {
    if (interactive_ && event->button() == Qt::LeftButton && slidePoint(event->position(), canvasRect()))
        event->accept();
    else
        event->ignore();
}

void InteractivePicture::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<QPointF> point = slidePoint(event->position(), canvasRect());
    if (!interactive_ || event->button() != Qt::LeftButton || !point || !playback_) {
        event->ignore();
        return;
    }
    playback_->click(*point, playback_->clock().now());
}
