/*
 * Starts checks and keeps the running ones by device id; each check removes itself through finish
 * when it reports.
 */
#include "media/SoundProbe.h"

#include "media/SilentOutputCheck.h"

SoundProbe::SoundProbe(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {}

SoundProbe::~SoundProbe() {
    const QList<SilentOutputCheck*> running = active_.values();
    // Emptied first, so the finish calls set off by report find nothing; the checks are then
    // deleted as children of this object.
    active_.clear();
    for (SilentOutputCheck* check : running) check->report(false);
}

QFuture<bool> SoundProbe::ready(const QAudioDevice& device) {
    const QByteArray id = device.id();
    if (SilentOutputCheck* running = active_.value(id)) return running->future();
    auto* check = new SilentOutputCheck(device, clock_, limitSeconds, [this, id] { finish(id); });
    check->setParent(this);
    active_.insert(id, check);
    return check->future();
}

void SoundProbe::finish(const QByteArray& id) {
    // Deleted later because this runs inside the check's own report.
    if (SilentOutputCheck* check = active_.take(id)) check->deleteLater();
}
