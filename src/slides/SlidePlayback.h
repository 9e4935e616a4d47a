#pragma once

#include "platform/Clock.h"
#include "slides/FrameSource.h"
#include "slides/LayerPose.h"
#include "slides/PhoneButton.h"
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
class SlidePlayback final : public QObject {
    Q_OBJECT
  public:
    // Opens the deck's frames off the GUI thread and renders page 0; the
    // playback comes back on the GUI thread, showing that page.
    static QFuture<std::shared_ptr<SlidePlayback>> open(const PreparedSlides& slides, Clock& clock,
                                                        FrameSourceMaker makeFrames = SlideRenderer::make);

    SlidePlayback(std::shared_ptr<FrameSource> frames, SlideFrame first, Clock& clock);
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

  private:
    static constexpr double spinning = std::numeric_limits<double>::infinity();

    void warmNext();
    void activate(const SlideButton& button, double now);
    void finishTurn(int page, QFuture<SlideFrame> done);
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
    QFutureWatcher<SlideFrame>* loading_ = nullptr;
    QList<QFuture<SlideFrame>> warming_;
    QHash<QString, QList<StartedEffect>> history_;
    QSet<QString> used_;
    ClockTask settle_;
    std::optional<QString> spinner_;
    QUuid revision_ = QUuid::createUuid();
};
