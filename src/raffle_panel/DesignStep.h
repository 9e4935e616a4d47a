#pragma once

class DesignStepView;
class QWidget;
class RafflePanel;

// The step "背景与名称": the look designer with its text-layer controls.
DesignStepView* makeDesignStep(RafflePanel& panel, QWidget* parent);
