#pragma once

class RaffleStepView;
class QWidget;
class RafflePanel;

// The step "抽奖模式": the draw-mode selector.
RaffleStepView* makeModeStep(RafflePanel& panel, QWidget* parent);
