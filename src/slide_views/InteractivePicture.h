#pragma once

#include "library/Placement.h"
#include "slides/SlidePlayback.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

// The live slide on black: the page fitted whole into the view, placed by the
// clip's placement, redrawn at 60 Hz only while the page animates. When
// interactive (the console's monitor, the rehearsal) a click on the slide is
// a click of the playback at that point; otherwise clicks pass through.
//
// A new frame is painted at once and whole. The page on screen and its
// neighbours, once rendered ahead, are prepared for the shown size on a
// worker, so a turn paints a ready copy; a frame not yet prepared is drawn
// from the playback's own pictures, scaled while painting.
class InteractivePicture final : public QWidget {
    Q_OBJECT
  public:
    InteractivePicture(SlidePlayback& playback, const Placement& placement, bool interactive,
                       QWidget* parent = nullptr);

    // Where the slide is drawn, in the view's coordinates.
    QRectF canvasRect() const;
    bool animating() const { return ticks_.isActive(); }
    // Whether the page on screen is painted from a copy prepared for the shown size.
    bool baseReady() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    struct Prepared {
        qint64 base = 0;  // the cache key of the frame's base
        SlideFrame frame;
    };

    void showFrame();
    void followSize();
    void followBusy();
    void tick();
    // Prepares `frame` for the shown size unless that is done or under way.
    void prepare(const SlideFrame& frame);
    void prepareNeighbours();
    const SlideFrame* preparedShown() const;

    QPointer<SlidePlayback> playback_;
    Placement placement_;
    bool interactive_;
    QTimer ticks_;
    QSize preparedSize_;
    QList<Prepared> prepared_;                   // newest last, at most a page and its neighbours
    QList<std::pair<qint64, QSize>> preparing_;  // base keys and sizes under way
};
