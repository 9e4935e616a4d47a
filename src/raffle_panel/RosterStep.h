#pragma once

class RaffleStepView;
class QWidget;
class RafflePanel;

// The step "号码名单": the roster of ticket numbers.
RaffleStepView* makeRosterStep(RafflePanel& panel, QWidget* parent);
