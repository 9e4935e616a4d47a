/*
 * Passes frames straight to the attached sinks and turns them into images through a queue with a
 * single slot. waiting_ holds the newest unconverted frame, converting_ marks the one in flight,
 * and its completion starts the next. generation_ is noted when a conversion starts and compared
 * when it ends, which is how clear(), beginItem() and a ready picture outdate a running
 * conversion.
 */
#include "controller/VideoFanOut.h"

#include "controller/FrameImage.h"

#include <QThreadPool>
#include <QtConcurrent>

namespace {

// One worker: conversions run one at a time in arrival order.
QThreadPool& conversionPool() {
    // The pool is deliberately left undeleted, so no static destructor runs for it at exit.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

}  // namespace

VideoFanOut::VideoFanOut(QObject* parent) : QObject(parent) {}

VideoFanOut::~VideoFanOut() = default;

void VideoFanOut::attach(QVideoSink* sink) {
    if (!sink || sinks_.contains(sink)) return;
    sinks_.append(sink);
}

void VideoFanOut::detach(QVideoSink* sink) {
    sinks_.removeAll(sink);
}

void VideoFanOut::convert(const QVideoFrame& frame, QObject* context, std::function<void(QImage)> done) {
    // The guard is checked again on delivery, because the context can be destroyed while the
    // worker converts.
    QPointer<QObject> guard(context);
    QtConcurrent::run(&conversionPool(), [frame] {
        return frameImage(frame);
    }).then(context, [guard, done = std::move(done)](QImage image) {
        if (guard) done(std::move(image));
    });
}

void VideoFanOut::show(const QVideoFrame& frame) {
    for (const auto& sink : std::as_const(sinks_))
        if (sink) sink->setVideoFrame(frame);
    waiting_ = frame;
    if (!converting_) startConversion();
}

void VideoFanOut::show(const QVideoFrame& frame, const QImage& image) {
    ++generation_;
    waiting_ = QVideoFrame();
    for (const auto& sink : std::as_const(sinks_))
        if (sink) sink->setVideoFrame(frame);
    publish(image);
}

void VideoFanOut::clear() {
    ++generation_;
    waiting_ = QVideoFrame();
    for (const auto& sink : std::as_const(sinks_))
        if (sink) sink->setVideoFrame(QVideoFrame());
    publish(QImage());
}

void VideoFanOut::beginItem() {
    ++generation_;
    waiting_ = QVideoFrame();
}

void VideoFanOut::startConversion() {
    if (!waiting_.isValid()) return;
    converting_ = true;
    const quint64 generation = generation_;
    // Emptying the slot lets the completion tell whether a newer frame came. If B and C arrive
    // while A converts, C replaces B, and C is converted after A.
    QVideoFrame frame = std::exchange(waiting_, QVideoFrame());
    convert(frame, this, [this, generation](QImage image) {
        // Reset even for an outdated image; otherwise show() would never start another conversion.
        converting_ = false;
        // A clear or a ready picture came in between: this one is out of date.
        if (generation == generation_) publish(image);
        startConversion();
    });
}

void VideoFanOut::publish(const QImage& image) {
    image_ = image;
    emit imageChanged(image_);
}
