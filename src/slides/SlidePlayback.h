#pragma once

#include "platform/Clock.h"
#include "slides/FrameSource.h"
#include "slides/LayerPose.h"
#include "slides/PhoneButton.h"
#include "slides/SlideFit.h"
#include "slides/SlideRenderer.h"

#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QUuid>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

// The live state of one opened deck: the page on screen with its rendered
// frame, its click animations, and the operations that turn pages and press
// its buttons. Every published field announces its changes. Times are the
// clock's seconds; the frame on screen only ever changes to a complete frame,
// and the neighbouring pages are rendered ahead after every turn.
//
// Views say where they show the page (setViewport); the page on screen and
// its warmed neighbours are then copied at each view's canvas size off the GUI
// thread, and a turn shows its frame only once those copies are made, so a
// view paints a ready copy 1:1 from the first paint on.
class SlidePlayback final : public QObject {
    Q_OBJECT
  public:
    // Opens the deck's frames off the GUI thread and renders page 0, copied for
    // the canvases of `viewports` (the views about to show it); the playback
    // comes back on the GUI thread, showing that page.
    static QFuture<std::shared_ptr<SlidePlayback>> open(const PreparedSlides& slides, Clock& clock,
                                                        FrameSourceMaker makeFrames = SlideRenderer::make,
                                                        QList<SlideViewport> viewports = {});

    // `fitted` holds copies of `first` already made by SlideCanvas::prepare.
    SlidePlayback(std::shared_ptr<FrameSource> frames, SlideFrame first, Clock& clock, QList<SlideFrame> fitted = {});
    ~SlidePlayback() override;

    const QList<SlidePlan>& pages() const { return frames_->pages(); }
    // The plan of the page on screen.
    const SlidePlan& plan() const { return pages()[index_]; }

    bool guides() const { return guides_; }
    void setGuides(bool on);
    int index() const { return index_; }
    const SlideFrame& frame() const { return frame_; }
    // Until when the page animates: 0 (or past) still, +infinity while a spin runs.
    double busyUntil() const { return busyUntil_; }
    int targetIndex() const { return targetIndex_; }
    const std::optional<QString>& pageError() const { return pageError_; }
    // Renewed by every turn request, button press and spin stop, and announced
    // each time, also for a press that changes nothing else.
    QUuid revision() const { return revision_; }
    // The frame of a neighbour of the page on screen once it has been
    // rendered ahead (announced by neighbourWarmed); none before.
    std::optional<SlideFrame> warmedFrame(int page) const;
    // The frame on screen made ready for a canvas of `size` (see
    // SlideCanvas::prepare); none until it is made (announced by fittedChanged).
    const SlideFrame* fitted(QSize size) const;
    // Where `view` shows the page from now on, until it is destroyed.
    void setViewport(const QObject* view, const SlideViewport& viewport);
    // The clock whose seconds `busyUntil` and poses count.
    Clock& clock() const { return clock_; }

    // Starts a turn to `page`; false (and nothing changes) when it lies outside the deck.
    bool go(int page);
    LayerPose pose(const QString& shape, double t) const;
    // A click at a point in slide fractions, at the clock's now unless given.
    void click(QPointF point);
    void click(QPointF point, double now);
    // Stops the running turn, prefetches and settle task.
    void cancel();

    // For the phone, at the clock's now: the buttons it may press (only the
    // stop entry while a spin runs), a press of one of them by its "n" (false
    // when the list holds no such entry), a tap in slide fractions (true when
    // it renewed the revision), and the page's picture with its poses,
    // about 1200 pixels on its long side, without guides.
    QList<PhoneButton> remoteButtons() const;
    bool remoteButton(int n);
    bool phoneTap(QPointF point);
    QImage phoneImage() const;

    // Called after every completed turn.
    std::function<void()> onPage;

  signals:
    void guidesChanged();
    void indexChanged();
    void frameChanged();
    void busyUntilChanged();
    void targetIndexChanged();
    void pageErrorChanged();
    void revisionChanged();
    void neighbourWarmed(int page);
    void fittedChanged();

  private:
    static constexpr double spinning = std::numeric_limits<double>::infinity();

    // A rendered frame and its copies for the views' canvases.
    struct ReadyFrame {
        SlideFrame frame;
        QList<SlideFrame> fitted;
    };

    // `rendering` with the copies `made` before and, on a worker, those the
    // canvases of `viewports` still lack; at once when `viewports` is empty.
    static QFuture<ReadyFrame> readied(QFuture<SlideFrame> rendering, QList<SlideViewport> viewports,
                                       QList<SlideFrame> made = {});

    void stopTurn();
    void warmNext();
    void activate(const SlideButton& button, double now);
    void finishTurn(int page, QFuture<ReadyFrame> done);
    // The distinct canvas sizes of the views for a page with this base.
    QList<QSize> canvasSizes(QSize base) const;
    // Copies, on a worker, the frame on screen and the warmed ones for every
    // canvas size they lack; `keepCopy` files each as it comes back.
    void fitAll();
    void fit(const SlideFrame& frame, const QList<SlideFrame>& made);
    void keepCopy(qint64 base, const SlideFrame& copy);
    // Drops the copies at the canvas sizes of `left` that no view still uses.
    void dropCopies(const SlideViewport& left);
    void forgetView(const QObject* view);
    void setBusyUntil(double until);
    void renewRevision();
    void stopWarming();

    std::shared_ptr<FrameSource> frames_;
    Clock& clock_;
    bool guides_ = false;
    int index_ = 0;
    SlideFrame frame_;
    double busyUntil_ = 0;
    int targetIndex_ = 0;
    std::optional<QString> pageError_;
    QList<SlideFrame> fitted_;  // copies of frame_
    QFuture<SlideFrame> rendering_;
    QFutureWatcher<ReadyFrame>* loading_ = nullptr;
    QList<QFuture<SlideFrame>> warming_;
    QHash<int, SlideFrame> warmed_;
    QHash<int, QList<SlideFrame>> warmedFitted_;  // copies of warmed_, by page
    QHash<const QObject*, SlideViewport> viewports_;
    QList<std::pair<qint64, QSize>> fitting_;  // base keys and canvas sizes being copied
    QHash<QString, QList<StartedEffect>> history_;
    QSet<QString> used_;
    ClockTask settle_;
    std::optional<QString> spinner_;
    QUuid revision_ = QUuid::createUuid();
};
