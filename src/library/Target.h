#pragma once

#include "library/Clip.h"
#include "library/Cue.h"

#include <QString>
#include <QUuid>

#include <optional>

// Something that can go on the guest screen: a copy of a clip, taken alone,
// as the start of an album loop or through a running-order cue. Every target
// made is a new one. Never stored.
// Every member has an initializer, so designated initializers may leave any out.
struct Target {
    QUuid id = QUuid::createUuid();
    QUuid project{};
    Clip clip{};
    std::optional<Cue> cue{};
    bool album = false;
    std::optional<int> page{};  // the slide page a resumed deck opens at

    // The cue's name when there is a cue (even an empty one), else the clip's title.
    QString title() const;
};

// Clips a running-order target carries in place of project material; never
// stored. A raffle cue shows the raffle screen, which has no file.
Clip raffleStandIn(const Cue& cue);
// A cue whose material is missing: a placeholder, never ready, never cut.
Clip missingMaterial(const Cue& cue);
