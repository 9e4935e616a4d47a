/*
 * Builds each edited running order as a new list and leaves saving to the caller. Existing cues
 * are found by id, so an id that isn't there leaves the order as it was. The word shown for a cue
 * is derived here too, from what the project resolves it to.
 */
#include "console/CueListEdits.h"

#include "controller/EditRules.h"

QList<Cue> withRaffleCue(QList<Cue> cues) {
    cues.append(Cue{.name = QStringLiteral("现场抽奖"), .end = EndMode::hold, .raffle = true});
    return cues;
}

QList<Cue> withDuplicate(QList<Cue> cues, const QUuid& id) {
    for (qsizetype at = 0; at < cues.size(); ++at) {
        if (cues[at].id != id) continue;
        Cue copy = cues[at];
        // The copy needs its own id, or later edits by id would hit both cues.
        copy.id = QUuid::createUuid();
        cues.insert(at + 1, copy);
        break;
    }
    return cues;
}

QList<Cue> without(QList<Cue> cues, const QUuid& id) {
    cues.removeIf([&id](const Cue& cue) { return cue.id == id; });
    return cues;
}

QList<Cue> moved(const QList<Cue>& cues, const QSet<QUuid>& ids, qsizetype destination) {
    QList<Cue> moving;
    QList<Cue> staying;
    std::optional<QUuid> before;
    for (qsizetype at = 0; at < cues.size(); ++at) {
        const bool moves = ids.contains(cues[at].id);
        (moves ? moving : staying).append(cues[at]);
        // Looks past moving cues for one that stays: with A B C D, moving A to 3 finds D and gives
        // B C A D, while moving B and C to 1 also finds D and changes nothing.
        if (at >= destination && !moves && !before) before = cues[at].id;
    }
    qsizetype insertAt = staying.size();
    for (qsizetype at = 0; before && at < staying.size(); ++at)
        if (staying[at].id == *before) insertAt = at;
    for (qsizetype at = 0; at < moving.size(); ++at) staying.insert(insertAt + at, moving[at]);
    return staying;
}

QList<Cue> replaced(QList<Cue> cues, const Cue& edited) {
    for (Cue& cue : cues)
        if (cue.id == edited.id) cue = edited;
    return cues;
}

QString cueModeWord(const Project& project, const Cue& cue) {
    const std::optional<Target> target = project.target(cue);
    // The first match wins, so a missing target hides every other word.
    if (!target) return QStringLiteral("待指定");
    if (target->clip.placeholder.value_or(false)) return QStringLiteral("待交片");
    if (cue.album) return QStringLiteral("相册循环");
    if (cue.raffle) return QStringLiteral("手动切换");
    if (hasEndMode(target->clip)) return title(cue.end);
    return QStringLiteral("手动切换");
}
