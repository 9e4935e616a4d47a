#pragma once

#include "raffle/Framing.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

// The background photo with the part the guest screen shows cut out of a
// dark veil; dragging moves that part. Positions are worked out from the
// committed framing, so a drag never accumulates; the drawn framing is the
// draft during a drag.
class RaffleCropMap final : public QWidget {
    Q_OBJECT
  public:
    // Receives every new framing; `done` is true once, when the drag ends.
    using Change = std::function<void(const Framing&, bool done)>;

    RaffleCropMap(Change change, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    void setAspect(double aspect);
    void setFrames(const Framing& frame, const Framing& displayed);

    // The visible part of a photo of `source` on a picture `aspect` wide and 1
    // high, in unit coordinates of the photo (origin top-left).
    static QRectF box(QSizeF source, double aspect, const Framing& frame);
    // The framing a drag from `start` to `location` on a map of `size` gives;
    // none when the sizes are empty or the whole photo is visible.
    static std::optional<Framing> move(QSizeF source, double aspect, const Framing& frame, QPointF start,
                                       QPointF location, QSizeF size);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QRectF photoRect() const;
    void report(QPointF position, bool done);

    Change change_;
    QImage image_;
    QImage scaled_;  // the photo at the map's size, made once per image and size
    double aspect_ = 16.0 / 9.0;
    Framing frame_;
    Framing displayed_;
    std::optional<QPointF> dragStart_;  // in the photo's coordinates
};
