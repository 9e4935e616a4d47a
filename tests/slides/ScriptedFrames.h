#pragma once

#include "base/ShowError.h"
#include "platform/Clock.h"
#include "slides/FrameSource.h"

#include <QColor>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QPromise>
#include <QSet>

#include <memory>
#include <vector>

// A frame source that serves small frames by script: at once, after a delay
// on the clock, or failing with the renderer's sentence. Each frame's base is
// a picture whose red value is the page's index, so tests can tell pages apart.
class ScriptedFrames final : public FrameSource {
  public:
    ScriptedFrames(QList<SlidePlan> plans, Clock& clock) : plans_(std::move(plans)), clock_(clock) {}
    ScriptedFrames(int pages, Clock& clock) : clock_(clock) {
        for (int page = 0; page < pages; ++page) plans_ << SlidePlan{.base = page};
    }

    const QList<SlidePlan>& pages() const override { return plans_; }

    QFuture<SlideFrame> frame(int index) override {
        requests << index;
        if (index < 0 || index >= plans_.size())
            return QtFuture::makeExceptionalFuture<SlideFrame>(ShowError(QStringLiteral("幻灯片没有这一页。")));
        auto promise = std::make_shared<QPromise<SlideFrame>>();
        promise->start();
        futures_ << promise->future();
        const double delay = delays.value(index, delay_);
        if (delay <= 0) {
            answer(*promise, index);
        } else {
            tasks_.push_back(clock_.after(delay, nullptr, [this, promise, index] { answer(*promise, index); }));
        }
        return promise->future();
    }

    static SlideFrame frameOf(int index) {
        QImage picture(16, 9, QImage::Format_RGB32);
        picture.fill(QColor(index, 0, 0));
        return SlideFrame{picture, {}};
    }
    static int pageOf(const SlideFrame& frame) { return qRed(frame.base.pixel(0, 0)); }

    // Requests whose futures were cancelled before they were answered. A failed
    // request's future also reads as cancelled without a result, so failures are
    // taken off the count.
    int cancelled() const {
        int count = 0;
        for (const QFuture<SlideFrame>& future : futures_) count += future.isCanceled() && future.resultCount() == 0;
        return count - failed_;
    }

    // Seconds every page takes, unless `delays` names its own.
    void delayAll(double seconds) { delay_ = seconds; }
    QHash<int, double> delays;
    QSet<int> failing;
    QList<int> requests;

  private:
    // The same pictures for the same page, as the frame cache gives them.
    SlideFrame served(int index) {
        if (!served_.contains(index)) served_.insert(index, frameOf(index));
        return served_.value(index);
    }
    void answer(QPromise<SlideFrame>& promise, int index) {
        if (promise.isCanceled()) {
            promise.finish();
            return;
        }
        if (failing.contains(index)) {
            promise.setException(ShowError(QStringLiteral("这一页的画面读取失败。")));
            ++failed_;
        } else
            promise.addResult(served(index));
        promise.finish();
    }

    QList<SlidePlan> plans_;
    QHash<int, SlideFrame> served_;
    Clock& clock_;
    double delay_ = 0;
    int failed_ = 0;
    QList<QFuture<SlideFrame>> futures_;
    std::vector<ClockTask> tasks_;
};
