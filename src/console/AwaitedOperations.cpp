#include "console/AwaitedOperations.h"

#include "controller/Desk.h"

namespace awaited {

void relink(Desk&, const Clip&) {}
bool ready(WebPages&, QObject*) {
    return false;
}

}  // namespace awaited
