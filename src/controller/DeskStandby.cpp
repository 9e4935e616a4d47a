// Standby and cut: a choice either waits on standby ("待播") with its
// material loading ahead, or is cut at once ("切出") after it has been
// checked against the library again. A second wedding never takes over the
// guest screen without the operator's word. The last live position is kept
// under "resume22" and offered back on standby in the next run.
#include "controller/Desk.h"
#include "controller/StandbyRules.h"
#include "platform/Preferences.h"

#include <QPointer>

#include <utility>

namespace {

constexpr const char* resumeKey = "resume22";

}  // namespace

bool Desk::foreign() const {
    return isForeign(liveProjectID, project().id, authorizedProject);
}

bool Desk::canTake(const QUuid& projectID) {
    const std::optional<QString> refusal = takeRefusal(isDrawing(), liveProjectID, projectID, authorizedProject);
    if (refusal) message = *refusal;
    return !refusal;
}

void Desk::chooseTarget(const Target& target) {
    if (choiceQueues(safeMode, foreign()))
        queue(target);
    else
        take(target);
}

void Desk::queue(const Target& target) {
    if (isDrawing()) {
        message = StandbyText::revealFirst;
        return;
    }
    staged = target;
    warmTask.cancel();
    if (target.cue && target.cue->raffle) warmRaffleBackground();
    if (warmupFor(target) == Warmup::none) return;
    // Started on a later turn, so that a standby replaced at once loads nothing.
    warmTask = TaskHandle::start();
    QMetaObject::invokeMethod(
        this,
        [this, target, task = warmTask] {
            if (!task.isCancelled()) warmUp(target);
        },
        Qt::QueuedConnection);
}

void Desk::warmUp(const Target& target) {
    // Only the caches and registries that the cut reads are filled; results and failures are dropped.
    switch (warmupFor(target)) {
        case Warmup::slides:
            converted(target.clip.url);
            break;
        case Warmup::web:
            webPages.page(target.clip);
            break;
        case Warmup::movie:
            warmPoster(target.clip);
            proveOutput();
            break;
        case Warmup::photo:
            warmPhoto(target.clip);
            break;
        case Warmup::none:
            break;
    }
}

void Desk::take(const Target& target) {
    const auto owner = std::find_if(library->projects.begin(), library->projects.end(),
                                    [&](const Project& p) { return p.id == target.project; });
    if (owner == library->projects.end()) return;
    const Project current = *owner;
    if (!canTake(current.id)) return;

    const ResolvedTarget resolved = resolveTarget(current, target);
    switch (resolved.outcome) {
        case ResolvedTarget::Outcome::staleCue:
            staged = std::nullopt;
            message = StandbyText::staleCue;
            return;
        case ResolvedTarget::Outcome::raffle:
            if (current.id != project().id) {
                message = StandbyText::backToLive;
                return;
            }
            presentRaffle(false);
            activeCue = resolved.cue;
            staged = std::nullopt;
            remember();
            return;
        case ResolvedTarget::Outcome::staleClip:
            message = StandbyText::staleClip;
            staged = std::nullopt;
            return;
        case ResolvedTarget::Outcome::clip:
            break;
    }

    const Clip& clip = *resolved.clip;
    if (clip.shelf() == Shelf::web) {
        if (liveID.get() == clip.id) {
            message = StandbyText::webLive;
            staged = std::nullopt;
        } else {
            // The operator confirms the page in the web check; the standby stays.
            inspection = target;
        }
        return;
    }
    // The commit clears the standby once this clip and cue are live.
    play(clip, current.id, PlayOptions{.album = target.album, .cue = resolved.cue, .resumePage = target.page});
}

void Desk::authorizeTakeOver() {
    authorizedProject = project().id;
    emit changed();
}

void Desk::remember() {
    if (!liveProjectID) return;
    const ResumePoint point = resumePointOf(
        *liveProjectID, liveID, activeCue, interaction.get() ? std::optional(interaction.get()->index()) : std::nullopt,
        raffleShow.get() ? raffleShow->value().roundID : std::nullopt);
    try {
        defaults.setValue(resumeKey, json::dump(point.toJson()));
    } catch (const JsonEncodingError&) {
        return;  // the previous point stays
    }
    // A commit remembers before the guest screen paints the cut, and writing
    // the store to disk takes milliseconds: it follows on the next turn, once.
    if (std::exchange(resumeWriteQueued_, true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            resumeWriteQueued_ = false;
            defaults.sync();
        },
        Qt::QueuedConnection);
}

void Desk::restorePoint() {
    const std::optional<ResumePoint> point = lastPosition;
    const auto owner = point ? std::find_if(library->projects.begin(), library->projects.end(),
                                            [&](const Project& p) { return p.id == point->project; })
                             : library->projects.end();
    if (owner == library->projects.end()) {
        message = StandbyText::nothingToRestore;
        return;
    }
    select(point->project);
    if (project().id != point->project) return;  // refused, with its own message
    const std::optional<Target> target = restoredTarget(project(), *point);
    if (!target) {
        message = StandbyText::checkLastRound;
        return;
    }
    staged = target;
    message = StandbyText::restored;
}
