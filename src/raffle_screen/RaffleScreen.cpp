/*
 * Shows a raffle in a widget and lets its text layers be dragged when a move handler is given.
 * moment_ is the time being painted; it advances on a tick, a new show or a motion change, so
 * other repaints redraw the same moment. Each of those also calls schedule, which cancels the
 * pending wake-up and sets another only while something is due to change. A drag runs from press
 * through moves to release, and report passes the resulting style to the handler without changing
 * show_ itself.
 */
#include "raffle_screen/RaffleScreen.h"

#include "raffle_screen/RaffleLayerPlacement.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {

// The first boundary of a timeline of `period` from `start` after `now`.
double nextBoundary(double start, double now, double period) {
    // The 1e-9 counts a boundary as passed when rounding puts now just below it, so the same one
    // is not scheduled again. With start 0 and period 4, a now of 8 gives 12.
    const double elapsed = std::max(0.0, now - start);
    return start + (std::floor(elapsed / period + 1e-9) + 1) * period;
}

}  // namespace

RaffleScreen::RaffleScreen(Clock& clock, const MotionSetting& motion, RaffleShow show,
                           std::optional<RaffleTextPart> selectedPart, MoveHandler onMove, QWidget* parent)
    : QWidget(parent),
      clock_(clock),
      motion_(motion),
      show_(std::move(show)),
      selected_(selectedPart),
      onMove_(std::move(onMove)) {
    // The canvas covers the widget's whole area, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    moment_ = clock_.now();
    // A new period moves the roll to its own steps at once.
    connect(&motion_, &MotionSetting::changed, this, [this] {
        moment_ = clock_.now();
        schedule();
        update();
    });
    schedule();
}

// Used by both schedule and paintEvent; with different periods the ticks would miss the steps
// being drawn.
double RaffleScreen::rollPeriod() const {
    return motion_.reduced() ? reducedRollInterval : rollInterval;
}

void RaffleScreen::setShow(RaffleShow show) {
    show_ = std::move(show);
    moment_ = clock_.now();
    schedule();
    update();
}

void RaffleScreen::setSelectedPart(std::optional<RaffleTextPart> part) {
    if (part == selected_) return;
    selected_ = part;
    update();
}

QImage RaffleScreen::render(const RaffleShow& show, QSize size, double moment, double period) {
    return RaffleCanvas::render(show, size, moment,
                                RaffleCanvas::Options{.selected = std::nullopt, .editable = false, .interval = period});
}

void RaffleScreen::schedule() {
    next_.cancel();
    const bool rolling = show_.phase == RaffleShow::Phase::rolling;
    const bool paging = (show_.phase == RaffleShow::Phase::result && pageCount(show_.numbers.size()) > 1) ||
                        pageCount(show_.pending.size()) > 1;
    if (!rolling && !paging) return;
    const double now = clock_.now();
    double due = paging ? nextBoundary(show_.time, now, pageInterval) : std::numeric_limits<double>::infinity();
    // Whichever comes first wins: 3.9 s in, a 0.23 roll is due at 3.91 and the page at 4.
    if (rolling) due = std::min(due, nextBoundary(show_.time, now, rollPeriod()));
    next_ = clock_.after(due - now, this, [this] { tick(); });
}

void RaffleScreen::tick() {
    const double before = moment_;
    moment_ = clock_.now();
    // Within a page the roll changes the numbers band alone.
    const bool samePage = std::floor(std::max(0.0, before - show_.time) / pageInterval) ==
                          std::floor(std::max(0.0, moment_ - show_.time) / pageInterval);
    // A page turn also changes the reminders, so it needs a full repaint.
    if (show_.phase == RaffleShow::Phase::rolling && samePage)
        update(canvas_.area(RaffleTextPart::numbers).toAlignedRect());
    else
        update();
    schedule();
}

void RaffleScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    canvas_.paint(painter, show_, QSizeF(size()), moment_,
                  RaffleCanvas::Options{.selected = selected_, .editable = bool(onMove_), .interval = rollPeriod()});
}

void RaffleScreen::mousePressEvent(QMouseEvent* event) {
    if (!onMove_) return QWidget::mousePressEvent(event);
    const QPointF at = event->position();
    // Front to back: the reminders lie over everything else.
    for (auto part = allRaffleTextParts.rbegin(); part != allRaffleTextParts.rend(); ++part) {
        const QRectF grab = canvas_.extent(*part).adjusted(-3, -3, 3, 3);
        // An empty extent widened by 3 would still hold points near the corner, so it is ruled out
        // first.
        if (canvas_.extent(*part).isEmpty() || !grab.contains(at)) continue;
        dragged_ = *part;
        dragOrigin_ = at;
        dragStart_.reset();
        report(at, false);
        return;
    }
}

void RaffleScreen::mouseMoveEvent(QMouseEvent* event) {
    if (dragged_) report(event->position(), false);
}

void RaffleScreen::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragged_) return;
    report(event->position(), true);
    dragged_.reset();
    dragStart_.reset();
}

void RaffleScreen::report(QPointF position, bool done) {
    const RaffleTextPart part = *dragged_;
    // The style is taken once per drag and the translation counts from the press, so snaps and
    // limits do not build up, even if show_ is replaced meanwhile.
    if (!dragStart_) dragStart_ = show_.style(part);
    const RaffleLayerPlacement band = RaffleLayerPlacement::of(part, show_.phase, show_.pending.size());
    onMove_(part, band.moving(*dragStart_, position - dragOrigin_, QSizeF(size())), done);
}
