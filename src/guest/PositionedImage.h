#pragma once

#include "library/Placement.h"

#include <QImage>
#include <QWidget>

// A still picture on black: framed to the view (cropped to fill or fitted
// whole), then scaled and moved by its placement, optionally over a blurred,
// darkened copy of itself that covers the view. The guest picture, the
// console's monitor and the clip editor all draw stills with it.
//
// Everything is prepared when the picture or the size changes, so a paint
// only copies pixels.
class PositionedImage final : public QWidget {
    Q_OBJECT
  public:
    explicit PositionedImage(QWidget* parent = nullptr);

    // One call per change of the live still; unchanged values cost nothing.
    // True when something changed (a repaint is then due).
    bool setPicture(const QImage& image, const Placement& placement, bool blur, bool crops);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void prepare();

    QImage image_;
    Placement placement_;
    bool blur_ = false;
    bool crops_ = false;
    QRectF target_;    // where the picture lands
    QImage scaled_;    // the picture at the size of target_, when that differs from its own
    QImage backdrop_;  // null unless blur_
};
