#pragma once

#include "library/Placement.h"
#include "slides/SlidePlayback.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The live slide on black: the page fitted whole into the view, placed by the
// clip's placement, redrawn at 60 Hz only while the page animates. When
// interactive (the console's monitor, the rehearsal) a click on the slide is
// a click of the playback at that point; otherwise clicks pass through.
//
// A new frame is painted at once and whole. The base is scaled to the shown
// size on a worker; until that copy is ready the base is scaled while painting.
class InteractivePicture final : public QWidget {
    Q_OBJECT
  public:
    InteractivePicture(SlidePlayback& playback, const Placement& placement, bool interactive,
                       QWidget* parent = nullptr);

    // Where the slide is drawn, in the view's coordinates.
    QRectF canvasRect() const;
    bool animating() const { return ticks_.isActive(); }
    // Whether the base is painted from its copy at the shown size.
    bool baseReady() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void showFrame();
    void followBusy();
    void tick();
    void scaleBase();

    QPointer<SlidePlayback> playback_;
    Placement placement_;
    bool interactive_;
    QTimer ticks_;
    QImage fitted_;
    qint64 fittedKey_ = 0;  // the base the copy was made from
    QFutureWatcher<QImage> scaling_;
};
