/*
 * Records, removes and restores clips; Removal::of must run before removeClips, because it reads
 * the indices and the home clip from the untouched project.
 */
#include "controller/Removal.h"

#include <algorithm>

std::optional<Removal> Removal::of(const Project& project, const QSet<QUuid>& ids) {
    Removal removal{.project = project.id};
    for (qsizetype index = 0; index < project.clips.size(); ++index)
        if (ids.contains(project.clips[index].id)) removal.entries.append({index, project.clips[index]});
    if (removal.entries.isEmpty()) return std::nullopt;
    if (project.homeID && ids.contains(*project.homeID)) removal.home = project.homeID;
    return removal;
}

void removeClips(Project& project, const QSet<QUuid>& ids) {
    if (project.homeID && ids.contains(*project.homeID)) project.homeID.reset();
    project.clips.removeIf([&ids](const Clip& clip) { return ids.contains(clip.id); });
}

void restore(Project& project, const Removal& removal) {
    // Ascending order makes the old indices fit: with B (1) and D (3) taken from A B C D, B goes
    // in first, so D lands at 3 again.
    for (const auto& [index, clip] : removal.entries) project.clips.insert(std::min(index, project.clips.size()), clip);
    if (!project.homeID) project.homeID = removal.home;
}
