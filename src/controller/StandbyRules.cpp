/*
 * Holds the decisions around choosing, preparing and cutting a target, each made from its
 * arguments alone. isForeign and takeRefusal guard a live project against cuts from another one.
 * resolveTarget matches a target made earlier against the project as it is now. resumePointOf
 * reduces the live clip and cue to ids, which restoredTarget looks up again later.
 */
#include "controller/StandbyRules.h"

#include "library/Kind.h"
#include "library/Shelf.h"

bool isForeign(const std::optional<QUuid>& liveProject, const QUuid& selected, const std::optional<QUuid>& authorized) {
    // An empty authorization equals no project, so it never lifts the block.
    return liveProject && *liveProject != selected && authorized != selected;
}

std::optional<QString> takeRefusal(bool drawing, const std::optional<QUuid>& liveProject, const QUuid& project,
                                   const std::optional<QUuid>& authorized) {
    // Comes first: a running draw refuses even the live project itself and an authorized one.
    if (drawing) return StandbyText::drawing;
    if (!liveProject || *liveProject == project || authorized == project) return std::nullopt;
    return StandbyText::otherWedding;
}

bool choiceQueues(bool safeMode, bool foreign) {
    return safeMode || foreign;
}

Warmup warmupFor(const Target& target) {
    // Tested before the shelf, so the clip of a raffle cue or a placeholder is not warmed up.
    if (target.clip.placeholder.value_or(false) || (target.cue && target.cue->raffle)) return Warmup::none;
    switch (target.clip.shelf()) {
        case Shelf::slides:
            return Warmup::slides;
        case Shelf::web:
            return Warmup::web;
        default:
            return kind(target.clip.url) == Kind::video ? Warmup::movie : Warmup::photo;
    }
}

namespace {

template <typename T, typename Pred>
std::optional<T> firstOf(const QList<T>& list, Pred pred) {
    // Returns a copy, which outlives a temporary list such as the one from sequence().
    for (const T& item : list)
        if (pred(item)) return item;
    return std::nullopt;
}

}  // namespace

ResolvedTarget resolveTarget(const Project& project, const Target& target) {
    std::optional<Cue> cue;
    if (target.cue) {
        cue = firstOf(project.sequence(), [&](const Cue& c) { return c.id == target.cue->id; });
        // The whole cue is compared, not only its id, so one edited since the target was made is
        // stale.
        if (!cue || *cue != *target.cue) return {ResolvedTarget::Outcome::staleCue, cue, std::nullopt};
        if (cue->raffle) return {ResolvedTarget::Outcome::raffle, cue, std::nullopt};
    }
    const std::optional<Clip> clip = firstOf(project.clips, [&](const Clip& c) { return c.id == target.clip.id; });
    // For a clip only the address must still match; other edits are accepted, and the current clip
    // is returned.
    if (!clip || clip->url != target.clip.url) return {ResolvedTarget::Outcome::staleClip, cue, std::nullopt};
    return {ResolvedTarget::Outcome::clip, cue, clip};
}

ResumePoint resumePointOf(const QUuid& liveProject, const std::optional<QUuid>& liveClip,
                          const std::optional<Cue>& activeCue, std::optional<int> page, std::optional<QUuid> round) {
    return ResumePoint{
        .project = liveProject,
        .clip = liveClip,
        .cue = activeCue ? std::optional(activeCue->id) : std::nullopt,
        .page = page,
        .round = round,
    };
}

std::optional<Target> restoredTarget(const Project& project, const ResumePoint& point) {
    if (!point.clip) return std::nullopt;
    const std::optional<Clip> clip = firstOf(project.clips, [&](const Clip& c) { return c.id == *point.clip; });
    if (!clip) return std::nullopt;
    // A cue that has vanished is dropped, while the clip is still restored.
    return Target{
        .project = project.id,
        .clip = *clip,
        .cue = point.cue ? firstOf(project.sequence(), [&](const Cue& c) { return c.id == *point.cue; }) : std::nullopt,
        .album = false,
        .page = point.page,
    };
}
