/*
 * Answers false for any page and view, touching neither.
 */
#include "console/AwaitedOperations.h"

#include "controller/Desk.h"

namespace awaited {

bool ready(WebPages&, QObject*) {
    return false;
}

}  // namespace awaited
