#pragma once

#include "tools/CheckLine.h"

#include <functional>

class Desk;
class QObject;

// Checks one clip the way the show will use it: its file is tested, a deck
// is converted and its plans summed up, a movie loaded and its first still
// grabbed, a picture decoded. All of it runs off the GUI thread, through the
// controller's own caches; `done` gets the row on `context`'s thread, later,
// and never once `context` is gone. Every failure becomes a fault row.
void checkClip(Desk& desk, const Clip& clip, QObject* context, std::function<void(CheckLine)> done);
