#pragma once

#include "library/Placement.h"

#include <QBuffer>
#include <QImage>
#include <QMovie>
#include <QWidget>

#include <memory>

// A still picture on black: framed to the view (cropped to fill or fitted
// whole), then scaled and moved by its placement, optionally over a blurred,
// darkened copy of itself that covers the view. The guest picture, the
// console's monitor and the clip editor all draw stills with it.
//
// Everything is prepared when the picture or the size changes, so a paint
// only copies pixels. An animated picture plays its frames in the still's
// place, looping as its file says; the backdrop stays that of the still.
class PositionedImage final : public QWidget {
    Q_OBJECT
  public:
    explicit PositionedImage(QWidget* parent = nullptr);

    // One call per change of the live still; unchanged values cost nothing.
    // True when something changed (a repaint is then due).
    bool setPicture(const QImage& image, const Placement& placement, bool blur, bool crops);
    // The still's file bytes when it may be animated (empty: none). Frames
    // are played only when the file has several; the same bytes again change nothing.
    void setAnimation(const QByteArray& file);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void prepare();
    void prepareFrame();
    void showFrame();

    QImage still_;  // as handed in
    QImage image_;  // what is shown: the still, or the animation's current frame
    Placement placement_;
    bool blur_ = false;
    bool crops_ = false;
    QRectF target_;    // where the picture lands
    QImage scaled_;    // the picture at the size of target_, when that differs from its own
    QImage backdrop_;  // null unless blur_
    QByteArray file_;
    std::unique_ptr<QBuffer> fileDevice_;  // outlives movie_, which reads it
    std::unique_ptr<QMovie> movie_;
};
