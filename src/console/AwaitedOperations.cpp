#include "console/AwaitedOperations.h"

#include "controller/Desk.h"

#include <algorithm>

namespace awaited {

void relink(Desk&, const Clip&) {}
void startProjection(Desk&, const ProjectorDisplay&) {}
void closeOutput(Desk&) {}
double screenScale(const Desk&) {
    return 1;
}
QRectF framed(QSizeF picture, QSizeF view, bool) {
    QSizeF fitted = picture.scaled(view, Qt::KeepAspectRatio);
    return QRectF(QPointF((view.width() - fitted.width()) / 2, (view.height() - fitted.height()) / 2), fitted);
}
QWidget* monitorMedia(Desk&, MonitorMedia) {
    return nullptr;
}
bool ready(WebPages&, QObject*) {
    return false;
}
QString raffleTitle(const Desk&) {
    return QStringLiteral("现场抽奖");
}

}  // namespace awaited
