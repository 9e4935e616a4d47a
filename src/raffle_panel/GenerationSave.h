#pragma once

#include "raffle/TicketRule.h"

#include <QStringList>

class Desk;

// The ticket generator's save: the new numbers join the selected project's
// roster and the rule is kept, in one project edit, and the controller's
// message counts what was added and skipped. Throws DrawError, storing
// nothing, when the roster would pass its limit or while any round rolls
// (the reveal plans afresh, and would draw numbers the guests never saw roll).
void storeGeneration(Desk& desk, const TicketRule& rule, const QStringList& numbers);
