#pragma once

#include "raffle_panel/RaffleStepView.h"

class RafflePanel;
class RaffleScreen;
class TextLayerControls;

// The enlarged canvas's content: the design show at the guest aspect, at
// most 350 points high, under a dashed guide frame at 90 %, with the
// text-layer box below. A layer dragged here is a draft until the drag ends.
class CanvasEditor final : public RaffleStepView {
    Q_OBJECT
  public:
    static constexpr int maxHeight = 350;

    CanvasEditor(RafflePanel& panel, QWidget* parent = nullptr);

    void refresh() override;

  private:
    RafflePanel& panel_;
    QWidget* stage_;
    RaffleScreen* canvas_;
    QWidget* guide_;
    TextLayerControls* controls_;
};
