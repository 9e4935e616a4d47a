#pragma once

#include <QWidget>

class Desk;
class LookState;
class QWidget;
class RaffleScreen;

// The content of the "放大编辑" sheet: the design show at the guest aspect,
// at most 350 points high, under a dashed guide frame at 90 %, with the
// text-layer box below. A layer dragged here is a draft until the drag ends.
class CanvasEditor final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int maxHeight = 350;

    CanvasEditor(Desk& desk, LookState& look, QWidget* parent = nullptr);

  signals:
    // "完成": the sheet closes.
    void finished();

  private:
    void refresh();

    Desk& desk_;
    LookState& look_;
    QWidget* stage_;
    RaffleScreen* canvas_;
    QWidget* guide_;
};
