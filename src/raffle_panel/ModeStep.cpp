/*
 * Builds the mode step as a RaffleStepView owned by `parent`.
 */
#include "raffle_panel/ModeStep.h"

#include "raffle_panel/ModeSelector.h"
#include "raffle_panel/RafflePanel.h"

RaffleStepView* makeModeStep(RafflePanel& panel, QWidget* parent) {
    return new ModeSelector(panel, parent);
}
