#pragma once

class RaffleStepView;
class QWidget;
class RafflePanel;

// The step "奖项设置": the award tiers or prizes with their settings.
RaffleStepView* makeSettingsStep(RafflePanel& panel, QWidget* parent);
