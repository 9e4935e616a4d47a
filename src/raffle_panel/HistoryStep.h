#pragma once

class RaffleStepView;
class QWidget;
class RafflePanel;

// The step "中奖名单": every round with its winners, revoke and export.
RaffleStepView* makeHistoryStep(RafflePanel& panel, QWidget* parent);
