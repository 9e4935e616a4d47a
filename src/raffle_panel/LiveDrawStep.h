#pragma once

class RaffleStepView;
class QWidget;
class RafflePanel;

// The step "正式抽奖": the live draw in front of the guests.
RaffleStepView* makeLiveDrawStep(RafflePanel& panel, QWidget* parent);
