#include "console/AwaitedOperations.h"

#include "controller/Desk.h"
#include "controller/StandbyRules.h"

#include <algorithm>

namespace awaited {

void chooseTarget(Desk&, const Target&) {}
void queue(Desk&, const Target&) {}
void take(Desk&, const Target&) {}
bool foreign(const Desk& desk) {
    return isForeign(desk.liveProjectID, desk.project().id, desk.authorizedProject);
}
void authorizeTakeOver(Desk&) {}
void restorePoint(Desk&) {}
void stopVideo(Desk&) {}
std::optional<Clip> neighbor(const Desk&, int) {
    return std::nullopt;
}
void stepMaterial(Desk&, int) {}
void retrySound(Desk&) {}
void continuePicture(Desk&) {}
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
