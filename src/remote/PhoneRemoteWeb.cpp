// Web view-and-control and the phone's pictures: the phone's grant and the console's switch. There is
// no phone preview yet, so nothing waits for the phone's web take, and no picture is sent yet.
#include "remote/PhoneRemote.h"

#include "controller/Desk.h"

void PhoneRemote::revokeWeb() {
    grant = QUuid::createUuid();
    invalidateFrames();
}

void PhoneRemote::setWebEnabled(bool on) {
    if (!on) dismissPreview();
    webEnabled = on;
    revokeWeb();
    lastList.clear();
    if (online) push();
}

std::optional<Target> PhoneRemote::preview() const {
    return std::nullopt;
}

bool PhoneRemote::needsWebTake() const {
    return false;
}

void PhoneRemote::dismissPreview() {
    remoteSheet.reset();
}

void PhoneRemote::invalidateFrames() {}

// STAND-IN until the phone's web preview is built: every web page is refused.
std::optional<QString> PhoneRemote::previewWeb(const Target&) {
    return QStringLiteral("网页已变化，请重新选择");
}

QJsonObject PhoneRemote::visualInfo() const {
    const bool slides = model.interaction().get() != nullptr;
    return {{"kind", slides ? QStringLiteral("ppt") : QString()},
            {"scope", QString()},
            {"label", slides ? QStringLiteral("幻灯片") : QString()}};
}

// No slide picture has been sent yet, so a tap can name none.
bool PhoneRemote::showsSlidePicture(const QString&) const {
    return false;
}
