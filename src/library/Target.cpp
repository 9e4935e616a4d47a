/*
 * Titles a target and builds clips for cues without project material; both reuse the cue's id, and
 * only missingMaterial() sets the placeholder flag.
 */
#include "library/Target.h"

QString Target::title() const {
    return cue ? cue->name : clip.title();
}

Clip raffleStandIn(const Cue& cue) {
    return Clip{.id = cue.id, .url = QUrl::fromLocalFile(QStringLiteral("/现场抽奖"))};
}

Clip missingMaterial(const Cue& cue) {
    return Clip{.id = cue.id, .url = QUrl::fromLocalFile(QStringLiteral("/待指定")), .placeholder = true};
}
