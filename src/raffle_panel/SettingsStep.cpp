/*
 * Creates the AwardSettings view and hands it out as a plain RaffleStepView.
 */
#include "raffle_panel/SettingsStep.h"

#include "raffle_panel/AwardSettings.h"

RaffleStepView* makeSettingsStep(RafflePanel& panel, QWidget* parent) {
    return new AwardSettings(panel, parent);
}
