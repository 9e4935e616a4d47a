#pragma once

class QWidget;
class RafflePanel;
class RaffleStepView;

// The enlarged canvas's content: the raffle screen of the designer's show
// with its layers to drag, the guide frame, and the text-layer controls.
RaffleStepView* makeCanvasBody(RafflePanel& panel, QWidget* parent);
