/*
 * Finds the item a move from the live one leads to and decides what the move does. nextTarget
 * locates the live cue or clip by id and steps from there; its result, with the answer of
 * homeStandsIn, suits advanceStep, which checks isReady before it looks at the kind of item. None
 * of these functions changes the project, and the readiness of a local file is asked of the file
 * system at the moment of the call.
 */
#include "controller/RunningOrder.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Index `offset` away from `index` in a list of `count`, wrapped once when
// `wraps`; none outside the list otherwise.
std::optional<qsizetype> step(qsizetype index, int offset, qsizetype count, bool wraps) {
    const qsizetype next = index + offset;
    if (next >= 0 && next < count) return next;
    if (!wraps) return std::nullopt;
    // Adding count first keeps the remainder from going negative: in a list of 5, -1 gives 4 and 5
    // gives 0. count is not 0, since the callers have found an item in the list.
    return (next + count) % count;
}

bool readable(const QUrl& url) {
    // An address that is not a local file gives an empty path, so it does not count as readable.
    return QFileInfo(url.toLocalFile()).isReadable();
}

}  // namespace

std::optional<Target> nextTarget(const Project& live, const LivePosition& position, int offset) {
    if (position.activeCue) {
        const QList<Cue> order = live.sequence();
        const auto found =
            std::find_if(order.begin(), order.end(), [&](const Cue& cue) { return cue.id == position.activeCue->id; });
        // The live cue has left the running order, so there is no place to step from.
        if (found == order.end()) return std::nullopt;
        const std::optional<qsizetype> index = step(found - order.begin(), offset, order.size(), live.wraps);
        if (!index) return std::nullopt;
        const Cue& cue = order[*index];
        if (std::optional<Target> target = live.target(cue)) return target;
        return Target{.project = live.id, .clip = missingMaterial(cue), .cue = cue};
    }
    const QList<Clip> list = position.albumRunning ? live.items(Shelf::album) : live.clips;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Clip& clip) { return clip.id == position.liveID; });
    if (!position.liveID || found == list.end()) return std::nullopt;
    const std::optional<qsizetype> index =
        step(found - list.begin(), offset, list.size(), live.wraps || position.albumRunning);
    if (!index) return std::nullopt;
    return Target{.project = live.id, .clip = list[*index], .album = position.albumRunning};
}

bool isReady(const Target& target) {
    if (target.clip.placeholder.value_or(false)) return false;
    if (target.cue && target.cue->raffle) return true;
    return !target.clip.url.isLocalFile() || readable(target.clip.url);
}

bool homeStandsIn(const Project& live, const std::optional<QUuid>& liveID) {
    // An unset fallback counts as allowed.
    if (!live.fallback.value_or(true)) return false;
    const std::optional<Clip> home = live.home();
    return home && home->id != liveID && readable(home->url);
}

AdvanceStep advanceStep(const std::optional<Target>& next, bool automatic, bool homeMayStandIn) {
    if (!next) return automatic ? AdvanceStep::black : AdvanceStep::nothing;
    if (!isReady(*next)) {
        if (homeMayStandIn) return AdvanceStep::home;
        return automatic ? AdvanceStep::hold : AdvanceStep::nothing;
    }
    // A move by hand cuts even a web page or a raffle cue at once.
    if (!automatic) return AdvanceStep::take;
    const bool interactive = next->clip.shelf() == Shelf::web || (next->cue && next->cue->raffle);
    return interactive ? AdvanceStep::standby : AdvanceStep::take;
}

QString notReadySentence(const Target& target) {
    return QStringLiteral("「") + target.title() + QStringLiteral("」未就绪，未跳过环节。");
}
