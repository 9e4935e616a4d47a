// Web view-and-control: which page the phone works on, the phone's grant on it, the phone's
// preview in the computer's web check, and the caption the phone shows with its picture.
#include "remote/PhoneRemote.h"

#include "controller/Desk.h"
#include "remote/RemotePage.h"
#include "remote/UuidText.h"

namespace {

// Marks a scope for which no picture is on its way yet; visualInfo() appends the grant.
const QString pending = QStringLiteral("pending-");

// Looks the clip up afresh by id, so callers can compare the project's present copy with the one
// in a target. Empty when the clip is gone.
std::optional<Clip> clipIn(const Project& project, const QUuid& id) {
    for (const Clip& clip : project.clips)
        if (clip.id == id) return clip;
    return std::nullopt;
}

}  // namespace

// An open check is the phone's own only if its id is the one previewWeb() kept in remoteSheet. A
// check opened on the computer gives nothing here, and other methods rely on that difference.
std::optional<Target> PhoneRemote::preview() const {
    const std::optional<Target>& open = model.inspection();
    if (!open || !remoteSheet || open->id != *remoteSheet || !projectID || open->project != *projectID ||
        open->clip.shelf() != Shelf::web)
        return std::nullopt;
    return open;
}

std::optional<Target> PhoneRemote::webTarget() const {
    if (std::optional<Target> shown = preview()) return shown;
    // With the preview ruled out above, this is a check on the computer, and the phone gets no
    // page while it is open.
    if (model.inspection()) return std::nullopt;
    const std::optional<Clip> live = model.live();
    if (!live || live->shelf() != Shelf::web || !projectID || model.liveProjectID != projectID) return std::nullopt;
    return Target{.project = model.project().id, .clip = *live, .cue = model.activeCue()};
}

// Finds the page the phone should work on, whether or not it has loaded. syncWeb() binds the grant
// to this one, while pictures and actions go through the stricter web().
QObject* PhoneRemote::pageToShow() const {
    if (!webSession()) return nullptr;
    const std::optional<Target> target = webTarget();
    if (!target) return nullptr;
    if (!preview()) {
        if (model.guestPage() && !model.operatingGuest) return nullptr;
        return model.controlWeb(target->clip);
    }
    if (model.webPages.previewID != target->clip.id) return nullptr;
    // A popup opened from the previewed clip comes before the clip's own page, unless the original
    // was asked for.
    if (!model.webPages.previewOriginal)
        if (QObject* popup = model.webPages.guest(target->clip.id)) return popup;
    return model.webPages.pageFor(target->clip.id);
}

QObject* PhoneRemote::web() const {
    QObject* page = pageToShow();
    if (!page || !model.webPages.ready(page) || !RemotePage::hosted(page)) return nullptr;
    // A page not yet laid out, such as one of 0 by 0, cannot be pictured or tapped.
    const QSizeF size = RemotePage::bounds(page);
    return size.width() > 1 && size.height() > 1 ? page : nullptr;
}

// A take is due for a preview, or for a live page that is not yet allowed on screen while nothing
// is staged.
bool PhoneRemote::needsWebTake() const {
    return webSession() && webTarget() && (preview() || (!model.webAllowed && !model.staged()));
}

// Ties the grant to the page shown and its URL. A different page, or the same page at another URL,
// gets a new grant. Revoking comes before binding because revokeWeb() clears the very fields that
// bind() fills.
void PhoneRemote::syncWeb() {
    QObject* shown = pageToShow();
    const auto bind = [&] {
        granted = shown;
        grantURL = RemotePage::url(shown);
    };
    if (granted && !shown) {
        revokeWeb();
    } else if (granted && shown != granted) {
        revokeWeb();
        bind();
    } else if (granted && RemotePage::url(shown) != grantURL) {
        revokeWeb();
        bind();
    } else if (!granted && shown) {
        revokeWeb();
        bind();
    } else if (!granted && !shown && grantURL) {
        revokeWeb();
    }
}

// A fresh id makes a take that quotes the old grant fail. The warning and the privacy hold go too,
// since they concerned the old page.
void PhoneRemote::revokeWeb() {
    grant = QUuid::createUuid();
    granted = nullptr;
    grantURL.reset();
    webWarning.clear();
    privacyHold = false;
    invalidateFrames();
}

void PhoneRemote::setWebEnabled(bool on) {
    // Closed while the web session settings are still as they were; the grant is renewed
    // afterwards.
    if (!on) dismissPreview();
    webEnabled = on;
    revokeWeb();
    lastList.clear();
    if (online) push();
}

// Returns the message to show on refusal, or nothing on success. A clip whose URL was edited since
// the target was made is refused.
std::optional<QString> PhoneRemote::previewWeb(const Target& target) {
    const Project& project = model.project();
    const std::optional<Clip> clip = clipIn(project, target.clip.id);
    if (!online || !webEnabled || !wantsWebClient || !usable(target) || !projectID || target.project != *projectID ||
        !clip || clip->url != target.clip.url)
        return QStringLiteral("网页已变化，请重新选择");
    dismissPreview();
    revokeWeb();
    // A clip already on air needs no check: the phone controls the live page, and anything staged
    // is dropped.
    if (model.liveID() == target.clip.id) {
        model.staged = std::nullopt;
        if (model.guestPage()) model.selectWebControl(true);
        return std::nullopt;
    }
    model.queue(target);
    // Set before the inspection, so preview() recognises the sheet as the phone's from the moment
    // it opens.
    remoteSheet = target.id;
    model.inspection = target;
    return std::nullopt;
}

void PhoneRemote::dismissPreview() {
    // The target is a copy, so its id can still be compared after the inspection is cleared. The
    // staged target is removed only if it is the previewed one.
    if (const std::optional<Target> shown = preview()) {
        model.inspection = std::nullopt;
        if (model.staged() && model.staged()->id == shown->id) {
            model.staged = std::nullopt;
            model.warmTask.cancel();
        }
    }
    remoteSheet.reset();
}

// The tests run from the strongest reason to the weakest: switched off, a warning, the computer in
// control, still loading, and only then the page itself.
QString PhoneRemote::webLabel() const {
    if (!webEnabled) return QStringLiteral("网页看控已关闭");
    if (!webWarning.isEmpty()) return webWarning;
    const bool previewing = preview().has_value();
    if (model.guestPage() && !model.operatingGuest && !previewing) return QStringLiteral("电脑正在操作原网页");
    QObject* shown = web();
    if (!shown) return QStringLiteral("等待网页加载");
    const QString prefix = !previewing && model.webAllowed ? QStringLiteral("在播 · ") : QStringLiteral("预览 · ");
    const std::optional<Target> target = webTarget();
    QObject* popup = target ? model.webPages.guest(target->clip.id) : nullptr;
    return prefix + (popup && popup == shown ? QStringLiteral("大屏子页") : QStringLiteral("网页"));
}

QJsonObject PhoneRemote::visualInfo() const {
    const bool webKind = webTarget().has_value();
    const QString kind = webKind                                ? QStringLiteral("web")
                         : model.interaction().get() != nullptr ? QStringLiteral("ppt")
                                                                : QString();
    QString shown = scope();
    // Since revokeWeb() renews the grant, this placeholder changes with it, and the phone can tell
    // one awaited page from the next.
    if (webKind && webEnabled && (shown.isEmpty() || privacyHold)) shown = pending + uuidText(grant);
    QJsonObject visual{{"kind", kind},
                       {"scope", shown},
                       {"label", kind == QLatin1String("ppt") ? QStringLiteral("幻灯片") : webLabel()}};
    // What the picture box says in place of a picture that will not come.
    if (webKind && privacyHold) visual.insert("waiting", QStringLiteral("私密或受限页面不发送画面，请在电脑上操作"));
    return visual;
}
