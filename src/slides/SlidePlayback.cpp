/*
 * Runs one opened deck on the GUI thread: rendering and canvas-size copying go to workers, and
 * results come back through whenFinished, so the members need no lock. A turn starts in go, which
 * cancels older work and leaves the page on screen untouched until finishTurn swaps index, frame
 * and copies together and warms the neighbours. Clicks append timed effects to a per-shape
 * history, from which poses are computed for a given time. Views register their viewports, and
 * these decide which copies are made, kept or dropped. Copies are matched to frames by image cache
 * key, since a turn may land while they are being made.
 */
#include "slides/SlidePlayback.h"

#include "base/ShowError.h"
#include "slides/SlideCanvas.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPromise>
#include <QThreadPool>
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
    // Connected before setFuture, so that a future which has already finished is still reported.
    // deleteLater keeps the watcher alive while `done` runs and reads its future.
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
    // Waiting rethrows a stored exception; a future that was merely cancelled returns normally and
    // reaches the nullopt below.
    try {
        failed.waitForFinished();
    } catch (const ShowError& error) {
        return error.message();
    } catch (...) {
        return unreadablePage;
    }
    return std::nullopt;
}

// Copies are told apart by the pixel size of their base alone, so a list should belong to a single
// frame.
bool hasSize(const QList<SlideFrame>& copies, QSize size) {
    return std::any_of(copies.begin(), copies.end(),
                       [size](const SlideFrame& copy) { return copy.base.size() == size; });
}

// Two views with the same canvas size share one entry, and so one copy. Empty sizes are left out,
// as there is nothing to draw on them.
QList<QSize> canvasSizesOf(const QList<SlideViewport>& viewports, QSize base) {
    QList<QSize> sizes;
    if (base.isEmpty()) return sizes;
    for (const SlideViewport& viewport : viewports) {
        const QSize size = viewport.canvasSize(base);
        if (!size.isEmpty() && !sizes.contains(size)) sizes << size;
    }
    return sizes;
}

bool spins(const SlideButton& button) {
    return std::any_of(button.actions.begin(), button.actions.end(),
                       [](const SlideAction& action) { return action.kind == u"spin"; });
}

}  // namespace

// Three steps run in turn: the maker on a pool thread, page 0 with its copies, then the
// constructor on the GUI thread. Cancelling the returned future is noticed between steps. `clock`
// is held by reference throughout and must outlive the playback, and the application object must
// already exist.
QFuture<std::shared_ptr<SlidePlayback>> SlidePlayback::open(const PreparedSlides& slides, Clock& clock,
                                                            FrameSourceMaker makeFrames,
                                                            QList<SlideViewport> viewports) {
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
    whenFinished<std::shared_ptr<FrameSource>>(made, gui, [promise, gui, fail, settle, &clock, viewports](auto opened) {
        if (promise->isCanceled()) return promise->finish();
        if (opened.resultCount() == 0) return settle(opened);
        const std::shared_ptr<FrameSource> frames = opened.result();
        // At least one page is an invariant from here on: plan() indexes the list without a check,
        // and page 0 is requested next.
        if (!frames || frames->pages().isEmpty()) return fail(std::make_exception_ptr(ShowError(noSuchPage)));
        whenFinished<ReadyFrame>(
            readied(frames->frame(0), viewports), gui, [promise, frames, settle, &clock](QFuture<ReadyFrame> first) {
                if (promise->isCanceled()) return promise->finish();
                if (first.resultCount() == 0) return settle(first);
                ReadyFrame ready = first.result();
                promise->addResult(
                    std::make_shared<SlidePlayback>(frames, std::move(ready.frame), clock, std::move(ready.fitted)));
                promise->finish();
            });
    });
    return promise->future();
}

// `first` must be the frame of page 0, because index_ starts at 0 and the warming goes by it.
SlidePlayback::SlidePlayback(std::shared_ptr<FrameSource> frames, SlideFrame first, Clock& clock,
                             QList<SlideFrame> fitted)
    : frames_(std::move(frames)), clock_(clock), frame_(std::move(first)), fitted_(std::move(fitted)) {
    warmNext();
}

QFuture<SlidePlayback::ReadyFrame> SlidePlayback::readied(QFuture<SlideFrame> rendering, QList<SlideViewport> viewports,
                                                          QList<SlideFrame> made) {
    // With nothing to copy, the continuation needs no pool thread: it runs where the rendering
    // finishes, or immediately if it already has. A failed or cancelled rendering skips either
    // continuation and passes its state on.
    if (viewports.isEmpty())
        return rendering.then([made](SlideFrame frame) { return ReadyFrame{std::move(frame), made}; });
    return rendering.then(QThreadPool::globalInstance(), [viewports, made](SlideFrame frame) {
        // Starts from the copies already made, so only the missing sizes cost work.
        QList<SlideFrame> fitted = made;
        for (const QSize size : canvasSizesOf(viewports, frame.base.size()))
            if (!hasSize(fitted, size)) fitted << SlideCanvas::prepare(frame, size);
        return ReadyFrame{std::move(frame), std::move(fitted)};
    });
}

SlidePlayback::~SlidePlayback() {
    cancel();
}

void SlidePlayback::setGuides(bool on) {
    guides_ = on;
    emit guidesChanged();
}

// The range check comes first, so a refused page leaves a running turn alone. Afterwards only the
// target changes; index_, frame_ and the animations stay until the new frame is ready. Asking for
// the current page is a full turn too, and resets its animations when it lands.
bool SlidePlayback::go(int page) {
    if (page < 0 || page >= pages().size()) return false;
    stopTurn();
    // Cancels prefetches still waiting so that they don't hold up this page. Frames already warmed
    // stay in warmed_ and are used just below.
    stopWarming();
    renewRevision();
    targetIndex_ = page;
    pageError_ = std::nullopt;
    emit targetIndexChanged();
    emit pageErrorChanged();
    // A warmed page whose copies are all made turns without a worker's round trip.
    const QList<SlideFrame> made = warmedFitted_.value(page);
    const auto warm = warmed_.constFind(page);
    // The check for a warmed frame must come first, since the lambda dereferences `warm`. Without
    // views all_of is true, so a warmed page counts as complete. With canvases of 800x600 and
    // 1024x768 but only the first copied, it is not, and a worker makes the second.
    const bool complete = warm != warmed_.constEnd() &&
                          std::all_of(viewports_.cbegin(), viewports_.cend(), [&](const SlideViewport& viewport) {
                              const QSize size = viewport.canvasSize(warm->base.size());
                              return size.isEmpty() || hasSize(made, size);
                          });
    // Kept apart from the chained future because cancelling a continuation does not cancel the
    // rendering it waits for; stopTurn cancels both.
    rendering_ = frames_->frame(page);
    loading_ =
        whenFinished<ReadyFrame>(readied(rendering_, complete ? QList<SlideViewport>() : viewports_.values(), made),
                                 this, [this, page](QFuture<ReadyFrame> done) { finishTurn(page, done); });
    return true;
}

void SlidePlayback::stopTurn() {
    rendering_.cancel();
    rendering_ = {};
    if (loading_) {
        loading_->future().cancel();
        // Deleting the watcher also drops a finish notice already on its way, so an outdated turn
        // cannot reach finishTurn.
        delete loading_;
        loading_ = nullptr;
    }
}

void SlidePlayback::finishTurn(int page, QFuture<ReadyFrame> done) {
    // Cleared first because the handlers and onPage below may call go, whose stopTurn would
    // otherwise delete the watcher that is still delivering this call.
    loading_ = nullptr;
    rendering_ = {};
    if (done.resultCount() == 0) {
        const std::optional<QString> failure = failureOf(done);
        if (!failure) return;
        // A failed turn falls back to the page still on screen, whose frame, poses and used
        // triggers were never touched.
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
    ReadyFrame ready = done.result();
    frame_ = std::move(ready.frame);
    fitted_ = std::move(ready.fitted);
    // Signals go out only after every field is set, so a handler never sees the new index with the
    // old frame.
    emit busyUntilChanged();
    emit indexChanged();
    emit frameChanged();
    if (onPage) onPage();
    warmNext();
    fitAll();  // for a view that came during the turn
}

// Renders both neighbours into the shared cache, the next page first: turning
// back is as common as turning on. Their frames are kept until the next turn,
// so views can prepare them for their size before the turn lands.
void SlidePlayback::warmNext() {
    warmed_.clear();
    warmedFitted_.clear();
    // On page 0 of a three-page deck only page 1 passes the range check.
    for (const int neighbour : {index_ + 1, index_ - 1}) {
        if (neighbour < 0 || neighbour >= pages().size()) continue;
        QFuture<SlideFrame> prefetch = frames_->frame(neighbour);
        warming_ << prefetch;
        whenFinished<SlideFrame>(prefetch, this, [this, neighbour](QFuture<SlideFrame> done) {
            // The watchers are not kept, so a late result must prove it still fits. A prefetch of
            // page 3 begun on page 2 is dropped if page 3 is now on screen, but is still useful
            // from page 4.
            if (done.isCanceled() || done.resultCount() == 0 || std::abs(neighbour - index_) != 1) return;
            warmed_.insert(neighbour, done.result());
            fit(done.result(), {});
            emit neighbourWarmed(neighbour);
        });
    }
}

std::optional<SlideFrame> SlidePlayback::warmedFrame(int page) const {
    const auto found = warmed_.constFind(page);
    if (found == warmed_.constEnd()) return std::nullopt;
    return *found;
}

// The pointer leads into fitted_ and holds only until that list changes, through a new copy, a
// dropped one or a turn.
const SlideFrame* SlidePlayback::fitted(QSize size) const {
    for (const SlideFrame& copy : fitted_)
        if (copy.base.size() == size) return &copy;
    return nullptr;
}

void SlidePlayback::setViewport(const QObject* view, const SlideViewport& viewport) {
    const auto known = viewports_.constFind(view);
    std::optional<SlideViewport> before;
    // Connected only on first sight of a view, so later moves and resizes add no further
    // connections.
    if (known == viewports_.constEnd())
        connect(view, &QObject::destroyed, this, [this, view] { forgetView(view); });
    else if (*known == viewport)
        return;
    else
        before = *known;
    // `before` was copied because inserting may invalidate `known`. The new viewport goes in
    // before the drop, so a size that the view still needs, or another view shares, survives.
    viewports_.insert(view, viewport);
    if (before) dropCopies(*before);
    fitAll();
}

// Runs while the view is being destroyed, so the pointer serves as a key only and is never
// dereferenced.
void SlidePlayback::forgetView(const QObject* view) {
    const auto known = viewports_.constFind(view);
    if (known == viewports_.constEnd()) return;
    const SlideViewport left = *known;
    viewports_.erase(known);
    dropCopies(left);
}

QList<QSize> SlidePlayback::canvasSizes(QSize base) const {
    return canvasSizesOf(viewports_.values(), base);
}

void SlidePlayback::fitAll() {
    fit(frame_, fitted_);
    for (auto page = warmed_.cbegin(); page != warmed_.cend(); ++page) fit(*page, warmedFitted_.value(page.key()));
}

void SlidePlayback::fit(const SlideFrame& frame, const QList<SlideFrame>& made) {
    // Implicitly shared copies of an image have the same cache key, so the key still names this
    // frame when the copy comes back.
    const qint64 key = frame.base.cacheKey();
    for (const QSize size : canvasSizes(frame.base.size())) {
        // Skips sizes that are ready or under way; a second fitAll during a copy starts no
        // duplicate.
        if (hasSize(made, size) || fitting_.contains({key, size})) continue;
        fitting_.append({key, size});
        QFuture<SlideFrame> copying = QtConcurrent::run([frame, size] { return SlideCanvas::prepare(frame, size); });
        whenFinished<SlideFrame>(copying, this, [this, key, size](QFuture<SlideFrame> done) {
            // Removed on failure too, so that a later fitAll can try this size again.
            fitting_.removeOne({key, size});
            if (done.resultCount() > 0) keepCopy(key, done.result());
        });
    }
}

// A copy is kept with its frame while that is on screen or warmed and a view still shows it at its size.
void SlidePlayback::keepCopy(qint64 base, const SlideFrame& copy) {
    const QSize size = copy.base.size();
    const auto file = [&](const SlideFrame& frame, QList<SlideFrame>& copies) {
        if (frame.base.cacheKey() != base || hasSize(copies, size) || !canvasSizes(frame.base.size()).contains(size))
            return false;
        copies << copy;
        return true;
    };
    if (file(frame_, fitted_)) emit fittedChanged();
    // Indexing may add an entry to warmedFitted_, which is a different hash from the one being
    // iterated.
    for (auto page = warmed_.cbegin(); page != warmed_.cend(); ++page) file(*page, warmedFitted_[page.key()]);
}

// `left` must already be out of viewports_; otherwise its own size would count as in use and
// nothing would be dropped.
void SlidePlayback::dropCopies(const SlideViewport& left) {
    const auto drop = [&](const SlideFrame& frame, QList<SlideFrame>& copies) {
        const QSize size = left.canvasSize(frame.base.size());
        if (canvasSizes(frame.base.size()).contains(size)) return;
        copies.removeIf([size](const SlideFrame& copy) { return copy.base.size() == size; });
    };
    drop(frame_, fitted_);
    for (auto page = warmed_.cbegin(); page != warmed_.cend(); ++page) drop(*page, warmedFitted_[page.key()]);
}

void SlidePlayback::stopWarming() {
    for (QFuture<SlideFrame>& prefetch : warming_) prefetch.cancel();
    warming_.clear();
}

LayerPose SlidePlayback::pose(const QString& shape, double t) const {
    // A shape without effects yields an empty history, so its pose rests on whether the plan hides
    // it at first.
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
    // Runs backwards, so where boxes overlap the button listed last gets the click.
    for (auto button = buttons.crbegin(); button != buttons.crend(); ++button) {
        const QRectF& box = button->box;
        // Right and bottom edges are excluded: with boxes from 0.25 to 0.5 and from 0.5 to 0.75, x
        // = 0.5 hits only the second.
        const bool inside =
            point.x() >= box.left() && point.x() < box.right() && point.y() >= box.top() && point.y() < box.bottom();
        // A button's id is also its shape's id, so one that is hidden or has faded out lets the
        // click through to those beneath.
        if (inside && pose(button->id, now).opacity > 0.01) {
            activate(*button, now);
            return;
        }
    }
}

void SlidePlayback::activate(const SlideButton& button, double now) {
    // Comes before the checks below, so a press of a spent trigger still counts as handled, which
    // phoneTap reports as true.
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
        // Pressed at 10 with a delay of 0.5 and a length of 2, an effect starts at 10.5 and ends
        // at 12.5; the latest end counts.
        end = std::max(end, start + action.seconds);
    }
    settle_.cancel();
    // The maximum keeps a short trigger from cutting off a longer one: if the page is busy until
    // 12.5, a press at 11 that ends at 11.8 leaves 12.5, and the settle task runs after 1.5
    // seconds. A spin has no end, so it gets no task; a click ends it.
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
    // The limit counts positions in the plan, not listed entries. `n` remains that position: if
    // button 1 of three is spent, the list holds 0 and 2.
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
    // Besides refusing hidden and spent buttons, this check keeps the index into the plan's
    // buttons below in range.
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
    // A 1600x900 base gives 0.75 and a 1200x675 picture; smaller bases are enlarged. The 1 avoids
    // dividing by zero for an empty base, and the bounds below keep each side at least one pixel.
    const double scale = 1200.0 / std::max({base.width(), base.height(), 1});
    const QSize size(std::max<int>(std::lround(base.width() * scale), 1),
                     std::max<int>(std::lround(base.height() * scale), 1));
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return {};
    // A new QImage holds uninitialised pixels.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setClipRect(picture.rect());
    SlideCanvas{.playback = *this, .size = size, .now = clock_.now(), .interactive = false}.paint(painter);
    // Painting has to end before the picture is handed out; if that fails, a null image is
    // returned.
    return painter.end() ? picture : QImage();
}

void SlidePlayback::cancel() {
    stopTurn();
    stopWarming();
    settle_.cancel();
}
