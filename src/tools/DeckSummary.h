#pragma once

#include "slides/SlidePlan.h"

#include <QList>
#include <QString>

// One line about a deck's plans: pages, jump buttons, buttons with effects,
// and the pages whose effects are limited, else whether any page needs a try.
QString deckSummary(const QList<SlidePlan>& pages);
