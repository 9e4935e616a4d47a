// How the phone names, titles and chooses the project's items.
#include "remote/PhoneRemote.h"

#include "controller/Desk.h"
#include "remote/PhoneText.h"
#include "remote/UuidText.h"

// "q" and the cue's id, or "c" and the clip's id when there is no cue. A clip used in two cues
// thus has a separate token for each.
QString PhoneRemote::token(const Target& target) {
    return target.cue ? QLatin1Char('q') + uuidText(target.cue->id) : QLatin1Char('c') + uuidText(target.clip.id);
}

// An unlabelled web clip outside a cue shows its host alone, not its full address.
QString PhoneRemote::title(const Target& target) {
    if (target.clip.shelf() == Shelf::web && !target.cue && !target.clip.label) {
        const QString host = target.clip.url.host();
        return QStringLiteral("网页 · ") + (host.isEmpty() ? QStringLiteral("本地页面") : phoneCut(host));
    }
    return phoneCut(target.title());
}

bool PhoneRemote::usable(const Target& target) const {
    // A raffle cue needs no media file, so it passes before the clip is looked at.
    if (target.cue && target.cue->raffle) return true;
    const bool placeholder = target.clip.placeholder.value_or(false);
    if (target.clip.shelf() != Shelf::web) return !placeholder && target.clip.url.isLocalFile();
    return online && webEnabled && wantsWebClient && !placeholder && accepts(Shelf::web, target.clip.url);
}

// Reverses token(). A valid token has 37 characters, the prefix and a 36-character id; this check
// also guards front() against an empty string. An id no longer in the project gives none.
std::optional<Target> PhoneRemote::target(const QString& token) const {
    const Project& project = model.project();
    const QUuid id = QUuid::fromString(QStringView(token).mid(1));
    if (token.size() != 37 || id.isNull()) return std::nullopt;
    if (token.front() == QLatin1Char('q')) {
        for (const Cue& cue : project.sequence())
            if (cue.id == id) return project.target(cue);
        return std::nullopt;
    }
    if (token.front() == QLatin1Char('c')) {
        for (const Clip& clip : project.clips)
            if (clip.id == id)
                return Target{.project = project.id, .clip = clip, .album = clip.shelf() == Shelf::album};
    }
    return std::nullopt;
}

// The target must belong to the project this pairing was started for. Web targets become a
// preview; others close an open preview and go on standby.
std::optional<QString> PhoneRemote::queue(const std::optional<Target>& target) {
    if (!target || !usable(*target) || !projectID || target->project != *projectID)
        return QStringLiteral("请在电脑检查素材或确认网页");
    if (target->clip.shelf() == Shelf::web) return previewWeb(*target);
    dismissPreview();
    model.queue(*target);
    return std::nullopt;
}
