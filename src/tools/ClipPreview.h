#pragma once

#include "library/Placement.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

class PositionedImage;
class QLabel;

// The clip editor's small guest screen: the thumbnail drawn as the guest
// screen draws stills, or "暂无预览", on black. A drag anywhere on the box,
// once the pointer has moved 10 points, reports its translation in the box's
// own coordinates on every move and its end on release.
class ClipPreview final : public QWidget {
    Q_OBJECT
  public:
    static constexpr double dragThreshold = 10;
    static constexpr int maxHeight = 135;

    explicit ClipPreview(QWidget* parent = nullptr);

    // The box in the screen's shape, at most 135 high and `rowWidth` wide.
    void setShape(double aspect, int rowWidth);
    // A null image shows the "no preview" note.
    void show(const QImage& thumb, const Placement& layout, bool blur, bool crops);

    std::function<void(QPointF translation)> dragChanged;
    std::function<void()> dragEnded;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    PositionedImage* picture_;
    QLabel* none_;
    std::optional<QPointF> pressed_;
    bool dragging_ = false;
};
