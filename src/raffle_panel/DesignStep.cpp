#include "raffle_panel/DesignStep.h"

#include "raffle_panel/LookDesigner.h"

DesignStepView* makeDesignStep(RafflePanel& panel, QWidget* parent) {
    return new LookDesigner(panel, parent);
}
