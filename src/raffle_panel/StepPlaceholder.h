#pragma once

#include "raffle_panel/RaffleStepView.h"

#include <QString>

// Fills a step that is built later with a named stand-in, so the panel's
// navigation around it is complete.
void fillWithPlaceholder(RaffleStepView& view, const QString& objectName, const QString& note);
