// The delivered quick-cut film: adopting a reviewed file in place of the
// clip, and swapping back to the version it replaced. The version kept for
// the way back changes only once the swap is stored, so a refused update
// never costs the earlier film.
#include "controller/Desk.h"

#include "media/MediaRevision.h"

namespace {

const QString noRollback = QStringLiteral("上版路径相同或正在播放，无法回退。");

}  // namespace

bool Desk::adoptCut(const CutReview& review, const std::optional<QString>& stamp) {
    if (!stamp || mediaRevision(review.candidate) != stamp) return false;
    const Project& current = project();
    if (current.id != review.project || !current.clips.contains(review.original)) return false;
    if (liveID.get() == review.original.id) return false;

    Clip adopted = review.original;
    adopted.url = review.candidate;
    adopted.placeholder = false;
    adopted.label.reset();
    if (update(adopted, review.project) && review.original.url != review.candidate)
        lastCut.modify([&](QMap<QUuid, Clip>& kept) { kept.insert(review.original.id, review.original); });
    return true;
}

void Desk::rollback(const Clip& previous) {
    if (liveID.get() == previous.id) {
        message = noRollback;
        return;
    }
    const Project& current = project();
    const auto found = std::find_if(current.clips.begin(), current.clips.end(),
                                    [&](const Clip& clip) { return clip.id == previous.id; });
    if (found == current.clips.end() || found->url == previous.url) {
        message = noRollback;
        return;
    }
    // Copies: the update replaces the library these point into.
    const Clip replaced = *found;
    const QUuid projectID = current.id;
    if (update(previous, projectID))
        lastCut.modify([&](QMap<QUuid, Clip>& kept) { kept.insert(previous.id, replaced); });
}
