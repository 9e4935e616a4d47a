// The running order: the item before or after the live one, moving on by
// hand or at the end of an item, and editing the list of cues.
#include "controller/Desk.h"

#include "controller/EditRules.h"
#include "controller/RunningOrder.h"

namespace {

const QString liveCueKept = QStringLiteral("在播环节不能删除。");
const QString waitsForOperator = QStringLiteral("互动已待播，确认后切出。");

}  // namespace

// Follows the live project, not the selected one, so the show moves on correctly while the
// operator edits another project.
std::optional<Target> Desk::nextTarget(int offset) const {
    const std::optional<Project> owner = liveProject();
    if (!owner) return std::nullopt;
    return ::nextTarget(*owner, {.activeCue = activeCue, .liveID = liveID, .albumRunning = albumRunning}, offset);
}

// advanceStep decides and this method only carries the step out. Steps that return are complete;
// those that break end with the sentence that the next item is not ready, and so need a next item.
void Desk::advance(int offset, bool automatic) {
    if (isDrawing()) return;
    const std::optional<Project> owner = liveProject();
    if (!owner) return;
    const std::optional<Target> next = nextTarget(offset);
    // Home is considered only when there is a next item and it is not ready.
    const bool homeMayStandIn = next && !isReady(*next) && homeStandsIn(*owner, liveID);
    switch (advanceStep(next, automatic, homeMayStandIn)) {
        case AdvanceStep::black: {
            // The id is copied before playback is cleared, so finishedCue still names the item
            // that was live.
            const std::optional<QUuid> last = liveID;
            clearPlayback();
            finishedCue = last;
            return;
        }
        case AdvanceStep::take:
            take(*next);
            return;
        case AdvanceStep::standby:
            paused = true;
            ended = true;
            queue(*next);
            message = waitsForOperator;
            return;
        case AdvanceStep::home:
            // The not-ready sentence is set after this call, so it replaces any message from
            // goHome.
            goHome(*owner);
            break;
        case AdvanceStep::hold:
            // The active cue stays, so the next advance tries the same item again.
            paused = true;
            ended = true;
            break;
        case AdvanceStep::nothing:
            // Without a next item there is nothing to name, and the line after the switch would
            // read an empty optional.
            if (!next) return;
            break;
    }
    message = notReadySentence(*next);
}

void Desk::appendCue(const Clip& clip) {
    const Cue cue = Cue::made(clip);
    const bool stored = mutateProject([&cue](Project& project) {
        // A project's cues are optional, so the order is read through sequence() and then stored
        // whole with the new cue last.
        QList<Cue> order = project.sequence();
        order.append(cue);
        project.cues = order;
    });
    if (stored) message = QStringLiteral("已加入本场流程 · ") + clip.title();
}

void Desk::saveCues(const QList<Cue>& cues) {
    // The live cue is protected only when its project is the one being edited. It is matched by
    // id, so it may be moved or changed but not left out.
    const bool liveHere = activeCue.get() && liveProjectID == library->selected;
    if (liveHere &&
        std::none_of(cues.begin(), cues.end(), [this](const Cue& cue) { return cue.id == activeCue->value().id; })) {
        message = liveCueKept;
        return;
    }
    mutateProject([&cues](Project& project) { project.cues = cues; });
}

// An active cue's end mode overrides the clip's in liveView, so the mode is written to the cue.
// The clip is changed only when no cue is active or the stored order no longer holds it.
void Desk::setLiveEnd(EndMode mode) {
    const std::optional<Project> owner = liveProject();
    if (!owner || !live()) return;
    if (activeCue.get()) {
        LibraryState copy = library;
        Project* stored = findProject(copy.projects, owner->id);
        if (stored && stored->cues) {
            const auto cue = std::find_if(stored->cues->begin(), stored->cues->end(),
                                          [this](const Cue& c) { return c.id == activeCue->value().id; });
            if (cue != stored->cues->end()) {
                cue->end = mode;
                // Copied before the library takes over the edited state that this iterator points
                // into.
                activeCue = *cue;
                library = std::move(copy);
                store();
                scheduleImage(std::nullopt);
                return;
            }
        }
    }
    // In liveView this flag forces hold, which would hide the mode just chosen.
    resetHome = false;
    setEndMode(mode, *liveID.get(), owner->id);
    scheduleImage(std::nullopt);
}
