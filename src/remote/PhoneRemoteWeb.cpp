// Web view-and-control: the phone's grant and the console's switch. There is no phone preview yet,
// so nothing waits for the phone's web take.
#include "remote/PhoneRemote.h"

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
