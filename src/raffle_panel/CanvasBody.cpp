#include "raffle_panel/CanvasBody.h"

#include "raffle_panel/CanvasEditor.h"

RaffleStepView* makeCanvasBody(RafflePanel& panel, QWidget* parent) {
    return new CanvasEditor(panel, parent);
}
