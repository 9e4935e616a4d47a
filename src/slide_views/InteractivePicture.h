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
// A new frame is painted at once and whole. The view tells the playback
// where it shows the page, and the playback copies its frames for that canvas
// off the GUI thread; a frame whose copy is not made yet (just after a resize)
// is drawn from the playback's own pictures, scaled while painting.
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
    void followBusy();
    void tick();
    const SlideFrame* preparedShown() const;

    QPointer<SlidePlayback> playback_;
    Placement placement_;
    bool interactive_;
    QTimer ticks_;
};
