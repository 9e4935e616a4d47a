#pragma once

#include "platform/ProjectorDisplay.h"

#include <QHash>
#include <QList>

class Displays;

// All online displays at one moment and the main one (the operator's).
struct DisplayLayout {
    QList<ProjectorDisplay> displays;
    quint32 main = 0;

    bool operator==(const DisplayLayout& other) const = default;

    // A fresh reading; `names` maps display ids to the names of their screens.
    static DisplayLayout read(Displays& system, const QHash<quint32, QString>& names = {});

    // The displays that may carry the guest window: every external display
    // while the built-in panel is there, else every one but the main display.
    QList<ProjectorDisplay> targets() const;

    // The display that has to leave its mirror set so that `chosen` stands
    // alone; none when it already does. Throws ShowError when `chosen` is no
    // target any more or its mirror set cannot be split by one display.
    std::optional<quint32> memberToDetach(const ProjectorDisplay& chosen) const;

    // Ends the mirroring that keeps `chosen` (as the operator saw it) from
    // standing alone, placing the freed display to the right of the main one.
    // Blocks while the system reconfigures; throws ShowError.
    static void extend(Displays& system, const ProjectorDisplay& chosen);
};
