#include "slides/SlidePlayback.h"

#include "base/ShowError.h"
#include "slides/SlideCanvas.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPromise>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace {

const QString unreadablePage = QStringLiteral("这一页的画面读取失败。");
const QString noSuchPage = QStringLiteral("幻灯片没有这一页。");

// Calls `done` with the finished future on `context`'s thread, never inside
// this call; the returned watcher ends with the context, and deleting it
// drops the call.
template <typename T>
QFutureWatcher<T>* whenFinished(QFuture<T> future, QObject* context, std::function<void(QFuture<T>)> done) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->future());
    });
    watcher->setFuture(future);
    return watcher;
}

// The sentence of a page that came without a frame: a ShowError's own; none
// when the request was only cancelled.
template <typename T>
std::optional<QString> failureOf(QFuture<T> failed) {
    try {
        failed.waitForFinished();
    } catch (const ShowError& error) {
        return error.message();
    } catch (...) {
        return unreadablePage;
    }
    return std::nullopt;
}

bool spins(const SlideButton& button) {
    return std::any_of(button.actions.begin(), button.actions.end(),
                       [](const SlideAction& action) { return action.kind == u"spin"; });
}

}  // namespace

QFuture<std::shared_ptr<SlidePlayback>> SlidePlayback::open(const PreparedSlides& slides, Clock& clock,
                                                            FrameSourceMaker makeFrames) {
    using Playback = std::shared_ptr<SlidePlayback>;
    auto promise = std::make_shared<QPromise<Playback>>();
    promise->start();
    QObject* gui = QCoreApplication::instance();
    auto fail = [promise](std::exception_ptr error) {
        promise->setException(error);
        promise->finish();
    };
    // A step that came back without a result passes its error on, or ends cancelled.
    auto settle = [promise](auto step) {
        try {
            step.waitForFinished();
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    };
    QFuture<std::shared_ptr<FrameSource>> made =
        QtConcurrent::run([slides, makeFrames = std::move(makeFrames)] { return makeFrames(slides); });
    whenFinished<std::shared_ptr<FrameSource>>(made, gui, [promise, gui, fail, settle, &clock](auto opened) {
        if (promise->isCanceled()) return promise->finish();
        if (opened.resultCount() == 0) return settle(opened);
        const std::shared_ptr<FrameSource> frames = opened.result();
        if (!frames || frames->pages().isEmpty()) return fail(std::make_exception_ptr(ShowError(noSuchPage)));
        whenFinished<SlideFrame>(frames->frame(0), gui, [promise, frames, settle, &clock](QFuture<SlideFrame> first) {
            if (promise->isCanceled()) return promise->finish();
            if (first.resultCount() == 0) return settle(first);
            promise->addResult(std::make_shared<SlidePlayback>(frames, first.result(), clock));
            promise->finish();
        });
    });
    return promise->future();
}

SlidePlayback::SlidePlayback(std::shared_ptr<FrameSource> frames, SlideFrame first, Clock& clock)
    : frames_(std::move(frames)), clock_(clock), frame_(std::move(first)) {
    warmNext();
}

SlidePlayback::~SlidePlayback() {
    cancel();
}

void SlidePlayback::setGuides(bool on) {
    guides_ = on;
    emit guidesChanged();
}

bool SlidePlayback::go(int page) {
    if (page < 0 || page >= pages().size()) return false;
    if (loading_) {
        loading_->future().cancel();
        delete loading_;
        loading_ = nullptr;
    }
    stopWarming();
    renewRevision();
    targetIndex_ = page;
    pageError_ = std::nullopt;
    emit targetIndexChanged();
    emit pageErrorChanged();
    loading_ = whenFinished<SlideFrame>(frames_->frame(page), this,
                                        [this, page](QFuture<SlideFrame> done) { finishTurn(page, done); });
    return true;
}

void SlidePlayback::finishTurn(int page, QFuture<SlideFrame> done) {
    loading_ = nullptr;
    if (done.resultCount() == 0) {
        const std::optional<QString> failure = failureOf(done);
        if (!failure) return;
        targetIndex_ = index_;
        pageError_ = failure;
        emit targetIndexChanged();
        emit pageErrorChanged();
        return;
    }
    // The page visit, the index and the frame change together.
    settle_.cancel();
    used_.clear();
    history_.clear();
    spinner_ = std::nullopt;
    busyUntil_ = 0;
    index_ = page;
    frame_ = done.result();
    emit busyUntilChanged();
    emit indexChanged();
    emit frameChanged();
    if (onPage) onPage();
    warmNext();
}

// Renders both neighbours into the shared cache, the next page first: turning
// back is as common as turning on. The frames themselves are dropped.
void SlidePlayback::warmNext() {
    for (const int neighbour : {index_ + 1, index_ - 1})
        if (neighbour >= 0 && neighbour < pages().size()) warming_ << frames_->frame(neighbour);
}

void SlidePlayback::stopWarming() {
    for (QFuture<SlideFrame>& prefetch : warming_) prefetch.cancel();
    warming_.clear();
}

LayerPose SlidePlayback::pose(const QString& shape, double t) const {
    return poseAt(history_.value(shape), plan().initiallyHidden.contains(shape), t);
}

void SlidePlayback::click(QPointF point) {
    click(point, clock_.now());
}

void SlidePlayback::click(QPointF point, double now) {
    if (spinner_) {
        // Any click stops the spin that runs, wherever it lands.
        renewRevision();
        spinner_ = std::nullopt;
        for (QList<StartedEffect>& effects : history_)
            for (StartedEffect& effect : effects)
                if (effect.action.kind == u"spin" && !effect.stoppedAt) effect.stoppedAt = now;
        setBusyUntil(now);
        return;
    }
    const QList<SlideButton>& buttons = plan().buttons;
    for (auto button = buttons.crbegin(); button != buttons.crend(); ++button) {
        const QRectF& box = button->box;
        const bool inside =
            point.x() >= box.left() && point.x() < box.right() && point.y() >= box.top() && point.y() < box.bottom();
        if (inside && pose(button->id, now).opacity > 0.01) {
            activate(*button, now);
            return;
        }
    }
}

void SlidePlayback::activate(const SlideButton& button, double now) {
    renewRevision();
    if (button.page) {
        go(*button.page);
        return;
    }
    // A trigger fires once per page visit; one with a spin every time.
    if (!spins(button) && used_.contains(button.id)) return;
    used_.insert(button.id);
    double end = now;
    for (const SlideAction& action : button.actions) {
        if (action.kind == u"spin") {
            spinner_ = action.target;
            history_[action.target].clear();  // the spin replaces what that shape did before
        }
        const double start = now + action.delay;
        history_[action.target] << StartedEffect{action, start, std::nullopt};
        end = std::max(end, start + action.seconds);
    }
    settle_.cancel();
    setBusyUntil(spinner_ ? spinning : std::max(busyUntil_, end));
    if (busyUntil_ != spinning)
        settle_ = clock_.after(std::max(busyUntil_ - now, 0.0), this, [this] { setBusyUntil(0); });
}

void SlidePlayback::setBusyUntil(double until) {
    busyUntil_ = until;
    emit busyUntilChanged();
}

void SlidePlayback::renewRevision() {
    revision_ = QUuid::createUuid();
    emit revisionChanged();
}

QList<PhoneButton> SlidePlayback::remoteButtons() const {
    if (spinner_) return {PhoneButton::stop()};
    const double now = clock_.now();
    const QList<SlideButton>& buttons = plan().buttons;
    QList<PhoneButton> listed;
    for (int i = 0; i < std::min<int>(buttons.size(), PhoneButton::listLimit); ++i) {
        const SlideButton& button = buttons[i];
        if (pose(button.id, now).opacity <= 0.01) continue;
        if (!button.page && !spins(button) && used_.contains(button.id)) continue;
        listed << PhoneButton{.n = i, .rect = button.box, .name = PhoneButton::label(button, i)};
    }
    return listed;
}

bool SlidePlayback::remoteButton(int n) {
    const QList<PhoneButton> listed = remoteButtons();
    if (std::none_of(listed.begin(), listed.end(), [n](const PhoneButton& entry) { return entry.n == n; }))
        return false;
    if (n == PhoneButton::stopSpin)
        click(QPointF(0, 0));
    else
        activate(plan().buttons[n], clock_.now());
    return true;
}

bool SlidePlayback::phoneTap(QPointF point) {
    const QUuid before = revision_;
    click(point);
    return revision_ != before;
}

QImage SlidePlayback::phoneImage() const {
    const QSize base = frame_.base.size();
    const double scale = 1200.0 / std::max({base.width(), base.height(), 1});
    const QSize size(std::max<int>(std::lround(base.width() * scale), 1),
                     std::max<int>(std::lround(base.height() * scale), 1));
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return {};
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setClipRect(picture.rect());
    SlideCanvas{.playback = *this, .size = size, .now = clock_.now(), .interactive = false}.paint(painter);
    return painter.end() ? picture : QImage();
}

void SlidePlayback::cancel() {
    if (loading_) {
        loading_->future().cancel();
        delete loading_;
        loading_ = nullptr;
    }
    stopWarming();
    settle_.cancel();
}
