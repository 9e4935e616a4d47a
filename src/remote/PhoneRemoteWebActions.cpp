// The phone's web take, tap and scroll: each acts only on the very picture and page it was made on,
// so every test that the wait for the page probe could have made stale is made again after it.
#include "remote/PhoneRemote.h"

#include "controller/Desk.h"
#include "remote/RemotePage.h"
#include "remote/UuidText.h"

#include <QPointer>

namespace {

// Both ends count, so 0 and 1 pass. A missing value fails, and so does NaN, because its
// comparisons are false.
bool inUnitRange(const std::optional<double>& value) {
    return value && *value >= 0 && *value <= 1;
}

std::optional<Clip> clipIn(const Project& project, const QUuid& id) {
    for (const Clip& clip : project.clips)
        if (clip.id == id) return clip;
    return std::nullopt;
}

}  // namespace

// Puts the web page the phone has seen on the guest screen. The conditions are tested now, then
// tested again once the probe has answered; each refusal still acknowledges the request's sequence
// number.
void PhoneRemote::confirmWeb(const Request& request) {
    const QString early = QStringLiteral("请等手机显示目标网页后再切出");
    if (acting) return push(request.seq, early);
    const auto recorded = contexts.constFind(request.stamp);
    // The id must be the grant that state() sent as the stage id.
    if (recorded == contexts.constEnd() || *recorded != context() || !needsWebTake() ||
        request.id.value_or(QString()) != uuidText(grant))
        return push(request.seq, early);
    const std::optional<Target> target = webTarget();
    QObject* view = web();
    if (!target || !view) return push(request.seq, early);
    QObject* pooled = model.webPages.guest(target->clip.id);
    if (!pooled) pooled = model.webPages.pageFor(target->clip.id);
    const auto shot = shots.constFind(seen);
    // The picture last seen must be recent, of the present scope and with a fingerprint; without
    // one there is nothing to compare the page with.
    if (pooled != view || shot == shots.constEnd() || shot->scope != scope() || !(now() - shot->when < shotSeconds) ||
        !shot->web || privacyHold)
        return push(request.seq, early);

    // Until this is cleared, scheduleFrame() starts no capture, deliver() sends no picture and a
    // second web action is refused.
    acting = true;
    const QString linkAt = link;
    // Copied because a push during the wait can empty shots and leave the iterator invalid.
    const Shot taken = *shot;
    const QUuid grantAt = grant;
    QPointer<QObject> watched(view);
    RemotePage::probe(view, std::nullopt, this, [=, this](std::optional<QString> fingerprint) {
        if (link != linkAt) return;
        acting = false;
        const Project& project = model.project();
        const std::optional<Clip> clip = clipIn(project, target->clip.id);
        const QList<Cue> running = project.sequence();
        const auto stamped = sent.constFind(request.stamp);
        const auto recordedNow = contexts.constFind(request.stamp);
        // The fingerprint must equal that of the picture, so a page that altered its content after
        // it was pictured is not taken.
        const bool stands = valid() && fingerprint && fingerprint == taken.web && recordedNow != contexts.constEnd() &&
                            *recordedNow == context() && scope() == taken.scope && grant == grantAt && needsWebTake() &&
                            watched && web() == watched && now() - taken.when < shotSeconds &&
                            stamped != sent.constEnd() && now() - *stamped < stampSeconds && !model.taking() &&
                            !model.isDrawing() && !model.disconnected() && !model.preparingScreen() &&
                            !model.progressNote() && clip && clip->url == target->clip.url &&
                            (!target->cue || running.contains(*target->cue));
        if (!stands) return push(request.seq, QStringLiteral("页面已变化，请核对后再切出"));
        // A live page only needs to be allowed where it is. A previewed one is closed first, then
        // played as already approved; the clip and target are copies and outlast the preview.
        if (!preview()) {
            model.webAllowed = true;
            model.startMonitor();
        } else {
            dismissPreview();
            model.play(*clip, target->project, PlayOptions{.cue = target->cue, .approved = true});
        }
        // Renewed before the push, so the message carries a new stamp and grant, and the stamp
        // just used no longer matches the context.
        generation = QUuid::createUuid();
        revokeWeb();
        push(request.seq);
    });
}

// Carries out a tap or a scroll on the picture named by the request. Any action other than
// "webTap" is handled as a scroll.
void PhoneRemote::webAction(const Request& request) {
    const QString early = QStringLiteral("网页已变，请等画面更新再点");
    const bool tapping = request.action == QLatin1String("webTap");
    if (acting) return push(request.seq, early);
    const auto recorded = contexts.constFind(request.stamp);
    if (recorded == contexts.constEnd() || *recorded != context()) return push(request.seq, early);
    const auto shot = shots.constFind(request.id.value_or(QString()));
    // Taps and scrolls use the limit tapShotSeconds, where a take uses shotSeconds. The picture is
    // the one the request names, not the last one seen.
    if (shot == shots.constEnd() || shot->scope != scope() || !(now() - shot->when < tapShotSeconds) || !shot->web)
        return push(request.seq, early);
    QObject* view = web();
    // A scroll needs n to be 1 or -1, and it needs a position in range as well, since the point is
    // read below in both cases.
    if (!view || model.taking() || model.disconnected() || (model.inspection() && !preview()) ||
        !inUnitRange(request.x) || !inUnitRange(request.y) || (!tapping && request.n != 1 && request.n != -1))
        return push(request.seq, early);

    acting = true;
    const QString linkAt = link;
    const Shot acted = *shot;
    const QPointF point(*request.x, *request.y);
    QPointer<QObject> watched(view);
    // A tap has its own point probed; a scroll probes without one.
    const auto probeAt = tapping ? std::optional(point) : std::nullopt;
    RemotePage::probe(view, probeAt, this, [=, this](std::optional<QString> fingerprint) {
        if (link != linkAt) return;
        const auto stamped = sent.constFind(request.stamp);
        const auto recordedNow = contexts.constFind(request.stamp);
        const bool stands = fingerprint && fingerprint == acted.web && watched && web() == watched &&
                            scope() == acted.scope && valid() && recordedNow != contexts.constEnd() &&
                            *recordedNow == context() && stamped != sent.constEnd() &&
                            now() - *stamped < stampSeconds && now() - acted.when < tapShotSeconds;
        std::optional<QString> error;
        // The tap itself happens in the last condition, so it runs only if everything still
        // stands, and its failure becomes the error.
        if (!stands) {
            error = QStringLiteral("网页已更新或该区域需在电脑操作");
        } else if (!tapping) {
            RemotePage::scroll(watched, int(*request.n));
        } else if (!RemotePage::tap(watched, point)) {
            error = QStringLiteral("请在电脑端完成此操作");
        }
        if (link != linkAt) return;  // the pairing ended while it was checked
        // Cleared before the push, because scheduleFrame() does nothing while an action is
        // running.
        acting = false;
        // Done after a refusal too: older stamps stop matching, and the emptied frames let the
        // push start a new picture without waiting for the pacing.
        generation = QUuid::createUuid();
        invalidateFrames();
        push(request.seq, error);
    });
}
