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
    connect(&playback, &SlidePlayback::neighbourWarmed, this, &InteractivePicture::prepareNeighbours);
    connect(&playback, &SlidePlayback::guidesChanged, this, [this] {
        if (interactive_) update();
    });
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
    if (!playback_ || preparedSize_ != canvasRect().size().toSize()) return nullptr;
    const qint64 shown = playback_->frame().base.cacheKey();
    for (const Prepared& ready : prepared_)
        if (ready.base == shown) return &ready.frame;
    return nullptr;
}

// A turn lands whole and at once, not behind what the event queue holds.
void InteractivePicture::showFrame() {
    followSize();
    repaint();
    if (playback_) prepare(playback_->frame());
    prepareNeighbours();
}

void InteractivePicture::prepareNeighbours() {
    if (!playback_) return;
    for (const int page : {playback_->index() + 1, playback_->index() - 1})
        if (const std::optional<SlideFrame> warmed = playback_->warmedFrame(page)) prepare(*warmed);
}

void InteractivePicture::prepare(const SlideFrame& frame) {
    const qint64 key = frame.base.cacheKey();
    const QSize size = preparedSize_;
    if (frame.base.isNull() || size.isEmpty() || preparing_.contains({key, size})) return;
    for (const Prepared& ready : prepared_)
        if (ready.base == key) return;
    preparing_.append({key, size});
    QtConcurrent::run([frame, size] {
        return SlideCanvas::prepare(frame, size);
    }).then(this, [this, key, size](SlideFrame ready) {
        preparing_.removeOne({key, size});
        if (size != preparedSize_) return;
        prepared_.append(Prepared{key, std::move(ready)});
        if (prepared_.size() > 3) prepared_.removeFirst();
        if (playback_ && key == playback_->frame().base.cacheKey()) update();
    });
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
    followSize();
    if (playback_) prepare(playback_->frame());
    prepareNeighbours();
}

// Copies prepared for another size are of no use.
void InteractivePicture::followSize() {
    const QSize shown = canvasRect().size().toSize();
    if (shown == preparedSize_) return;
    preparedSize_ = shown;
    prepared_.clear();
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
                .prepared = preparedShown()}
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
