#include "console/AwaitedOperations.h"

#include "controller/Desk.h"

namespace awaited {

bool ready(WebPages&, QObject*) {
    return false;
}
QString raffleTitle(const Desk&) {
    return QStringLiteral("现场抽奖");
}

}  // namespace awaited
