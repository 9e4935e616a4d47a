#pragma once

#include "library/Clip.h"

#include <QUuid>

class Desk;
class QMenu;

// Adds one toggle per end mode to `menu`, the clip's own switched on; choosing
// another stores it on the clip. Used by the cards' context menus.
void addEndChoices(QMenu& menu, Desk& desk, const QUuid& projectID, const Clip& clip);
