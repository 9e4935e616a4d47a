// Stepping through the running order.
#include "controller/Desk.h"

void Desk::advance(int /*offset*/, bool automatic) {
    // Placeholder until the running order's navigation is built: an automatic
    // move holds the live item, as it does when the next item is not ready;
    // a move by hand changes nothing.
    if (!automatic) return;
    ended = true;
    paused = true;
}
