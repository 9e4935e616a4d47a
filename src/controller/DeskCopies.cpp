// Copies of projects installed into the library.
#include "controller/Desk.h"

#include <QHash>

void Desk::installCopy(const Project& copy) {
    if (isDrawing()) return;
    Project made = copy;
    made.id = QUuid::createUuid();
    QHash<QUuid, QUuid> ids;
    for (Clip& clip : made.clips) {
        const QUuid fresh = QUuid::createUuid();
        ids.insert(clip.id, fresh);
        clip.id = fresh;
    }
    made.homeID = made.homeID && ids.contains(*made.homeID) ? std::optional(ids.value(*made.homeID)) : std::nullopt;
    if (made.cues)
        for (Cue& cue : *made.cues) {
            cue.id = QUuid::createUuid();
            cue.clipID = cue.clipID && ids.contains(*cue.clipID) ? std::optional(ids.value(*cue.clipID)) : std::nullopt;
        }
    library.modify([&](LibraryState& state) { state.projects.append(made); });
    select(made.id);
}
