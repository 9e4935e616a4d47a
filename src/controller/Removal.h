#pragma once

#include "library/Clip.h"
#include "library/Project.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <optional>
#include <utility>

// The undo record of the last removal of clips; kept in memory only.
struct Removal {
    QUuid project{};
    QList<std::pair<qsizetype, Clip>> entries{};  // each clip with its index before, ascending
    std::optional<QUuid> home{};                  // the home clip, when it was removed

    // The removal of the project's clips named in `ids`; none when it holds none of them.
    static std::optional<Removal> of(const Project& project, const QSet<QUuid>& ids);
};

// Takes the clips of `ids` out of the project, the others keeping their
// order, and clears the home clip when it is among them.
void removeClips(Project& project, const QSet<QUuid>& ids);

// Puts the removed clips back at their old indices (or at the end when the
// list has shrunk since), and the removed home clip when no other home was
// chosen meanwhile.
void restore(Project& project, const Removal& removal);
