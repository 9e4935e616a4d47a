// The messages to the phone: stamps, the hello, the state message and its fingerprint.
#include "remote/PhoneRemote.h"

#include "controller/Desk.h"
#include "raffle/DrawError.h"
#include "remote/PhoneText.h"
#include "remote/UuidText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

QString newStamp() {
    return QUuid::createUuid().toString(QUuid::Id128);
}

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A time or position the phone can encode: a value that is not finite goes out as 0.
QJsonValue finiteOrZero(double value) {
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(0);
}

// The phone's slide buttons in the playback's own form; one whose box is not finite cannot be
// encoded, nor hit, and is left out.
QJsonArray buttonsJson(const QList<PhoneButton>& buttons) {
    QJsonArray list;
    for (const PhoneButton& button : buttons) {
        try {
            list.append(QJsonDocument::fromJson(QByteArray::fromStdString(button.toJson().dump())).object());
        } catch (const JsonEncodingError&) {
        }
    }
    return list;
}

QString phaseName(RaffleShow::Phase phase) {
    switch (phase) {
        case RaffleShow::Phase::ready:
            return QStringLiteral("ready");
        case RaffleShow::Phase::rolling:
            return QStringLiteral("rolling");
        case RaffleShow::Phase::result:
            return QStringLiteral("result");
    }
    // Reached only by a value outside the three phases.
    return {};
}

// While the phone previews a web page, the message tells of that page, not of the guest screen.
void describePreview(QJsonObject& message, const Target& shown) {
    // These keys were set by state() for the guest screen and have no counterpart in a preview, so
    // this must run after they are added. The inserts below replace values that are already there.
    for (const char* key : {"page", "pages", "buttons", "turning", "next", "end", "phase", "winners"})
        message.remove(QLatin1String(key));
    message.insert("playable", false);
    message.insert("album", false);
    message.insert("duration", 0);
    message.insert("kind", QStringLiteral("网页预览"));
    message.insert("title", PhoneRemote::title(shown));
    message.insert("paused", false);
    message.insert("ended", false);
    message.insert("screen", QStringLiteral("待播 · 未切出"));
}

}  // namespace

// Sends the hello until the phone is live and the full state after that. The ack carries the
// sequence number of the request being answered, with an error if it was refused.
void PhoneRemote::push(std::optional<qint64> ack, const std::optional<QString>& error) {
    if (link.isEmpty() || !valid()) return;
    const QString stamp = newStamp();
    const double at = now();
    // Stamps live for stampSeconds, and a context goes when its stamp does, so the two maps keep
    // the same keys.
    sent.removeIf([&](const auto& entry) { return !(at - entry.value() < stampSeconds); });
    contexts.removeIf([&](const auto& entry) { return !sent.contains(entry.key()); });
    sent.insert(stamp, at);
    // Recorded before syncWeb() may renew the grant. That does not upset the stamp, because
    // context() leaves the grant out and confirmWeb() compares it separately.
    contexts.insert(stamp, context());
    if (!live) {
        send(QJsonObject{{"type", "hello"}, {"stamp", stamp}});
        return;
    }
    // The grant is settled first, so the scope and the stage id in the message belong to the page
    // shown now. The picture is scheduled after the message that names its scope.
    syncWeb();
    send(state(stamp, ack, error));
    scheduleFrame();
}

// Builds the message in layers: defaults first, then the live clip, the staged target, the slides,
// the raffle, the web take and the preview. Inserting a key again replaces its value, so the order
// of the blocks decides which one wins.
QJsonObject PhoneRemote::state(const QString& stamp, std::optional<qint64> ack, const std::optional<QString>& error) {
    const Project project = model.project();
    const std::optional<GuestScreen>& screen = model.activeScreen();
    // A check opened on the computer makes the desk busy for the phone; the phone's own preview
    // does not.
    const bool inspecting = model.inspection().has_value() && !preview();
    QJsonObject message{
        {"type", "state"},
        {"stamp", stamp},
        {"project", phoneCut(project.name)},
        {"black", model.isBlackedOut()},
        {"screen", model.disconnected() ? QStringLiteral("外屏断开")
                   : screen             ? QStringLiteral("宾客大屏")
                                        : QStringLiteral("本机预演")},
        {"paused", model.paused() || model.ended()},
        {"ended", model.ended()},
        {"album", model.albumRunning()},
        {"playable", model.timedImage() || model.player.currentItem() != 0},
        {"home", project.home().has_value()},
        {"position", finiteOrZero(model.position())},
        {"duration", finiteOrZero(model.duration())},
        {"busy", model.taking() || model.preparingScreen() || inspecting || model.disconnected() ||
                     model.progressNote().has_value()},
        {"sound", model.soundHold().has_value() || model.checkingSound()},
        {"muted", model.pictureOnly()},
        {"title", QStringLiteral("等待点播")},
        {"kind", QStringLiteral("控台")},
        {"active", QString()},
        {"canDraw", project.raffle.has_value()},
    };
    if (ack) message.insert("ack", *ack);
    if (error) message.insert("error", *error);

    // Inside this block live is the clip on air, not the member that push() tests.
    if (const std::optional<Clip> live = model.live()) {
        const Target shown{.project = project.id, .clip = *live, .cue = model.activeCue()};
        message.insert("title", title(shown));
        message.insert("kind", ::title(live->shelf()));
        message.insert("active", token(shown));
        message.insert("end", model.albumRunning() ? QStringLiteral("相册循环") : ::title(live->end));
    }
    // A target staged from another project is not mentioned.
    if (const std::optional<Target>& staged = model.staged(); staged && staged->project == project.id)
        message.insert("stage",
                       QJsonObject{{"name", title(*staged)}, {"id", uuidText(staged->id)}, {"ok", usable(*staged)}});
    if (const std::optional<Target> next = model.nextTarget(1); next && usable(*next))
        message.insert("next", title(*next));
    if (const std::shared_ptr<SlidePlayback>& slides = model.interaction()) {
        // Pages count from 1 for the phone: index 0 goes out as page 1. While a turn is under way
        // the page is still the old one and turning is true.
        message.insert("page", slides->index() + 1);
        message.insert("pages", int(slides->pages().size()));
        message.insert("buttons", buttonsJson(slides->remoteButtons()));
        message.insert("turning", slides->targetIndex() != slides->index());
    }
    if (project.raffle) {
        // The draw is planned once per revision and reused by later messages. A plan that throws
        // counts as 0, and that 0 is cached as well, until the revision changes.
        if (!cachedDraw || cachedDraw->first != model.remoteRevision) {
            qint64 count = 0;
            try {
                count = project.raffle->plan(DrawRequest()).count;
            } catch (const DrawError&) {
            }
            cachedDraw = std::pair(model.remoteRevision, count);
        }
        message.insert("award", phoneCut(project.raffle->label()));
        message.insert("count", cachedDraw->second);
    }
    // A raffle on show takes over the title and kind set for the live clip. While it rolls, its
    // own count also replaces the planned one inserted above.
    if (const std::optional<RaffleShow>& show = model.raffleShow()) {
        message.insert("title", phoneCut(show->label));
        message.insert("kind", QStringLiteral("现场抽奖"));
        message.insert("phase", phaseName(show->phase));
        if (show->phase == RaffleShow::Phase::rolling) message.insert("count", show->count);
        if (show->phase == RaffleShow::Phase::result) {
            message.insert("round", uuidText(show->roundID));
            QJsonArray winners;
            // At most 12 winners are sent: 30 numbers give the first 12, and 5 give all 5. The
            // minimum is needed because first() must not be asked for more than the list holds.
            for (const QString& number : show->numbers.first(std::min<qsizetype>(show->numbers.size(), 12)))
                winners.append(QJsonObject{{"name", phoneCut(number)}, {"status", show->receiptLabels.value(number)}});
            message.insert("winners", winners);
        }
    }
    // Replaces any staged target. The id here is the grant rather than a target's id, and
    // confirmWeb() accepts the take only if that same grant comes back.
    if (const std::optional<Target> target = webTarget(); target && needsWebTake())
        message.insert("stage", QJsonObject{{"name", QStringLiteral("核对后切出 · ") + title(*target)},
                                            {"id", uuidText(grant)},
                                            {"ok", true}});
    // Comes after the blocks above because it removes or overwrites what they inserted; placed
    // earlier, they would put the guest screen's values back.
    if (const std::optional<Target> shown = preview()) describePreview(message, *shown);
    if (const QJsonObject page = listPage(); !page.isEmpty()) message.insert("list", page);
    message.insert("visual", visualInfo());
    return message;
}

// Sums up the desk's state as one text. push() files it under the stamp of the message, and
// confirmWeb() and webAction() refuse a request whose filed text differs from the present one. A
// new value added here therefore makes requests go stale whenever that value changes.
QString PhoneRemote::context() const {
    const std::shared_ptr<SlidePlayback>& slides = model.interaction();
    const std::optional<RaffleShow>& show = model.raffleShow();
    const QStringList ids{
        uuidText(generation),
        uuidText(model.remoteRevision),
        uuidText(model.outputEpoch),
        uuidText(model.staged() ? std::optional(model.staged()->id) : std::nullopt),
        uuidText(model.liveID()),
        uuidText(model.activeCue() ? std::optional(model.activeCue()->id) : std::nullopt),
        uuidText(show ? show->roundID : std::nullopt),
        uuidText(slides ? std::optional(slides->revision()) : std::nullopt),
    };
    const QStringList flags{
        flag(model.isBlackedOut),    flag(model.taking),       flag(model.paused),
        flag(model.ended),           flag(model.albumRunning), flag(model.soundHold().has_value()),
        flag(model.checkingSound),   flag(model.disconnected), flag(model.inspection().has_value()),
        flag(model.preparingScreen), flag(model.isDrawing()),
    };
    // A turn from index 2 to 3 reads "2/3" and becomes "3/3" when it is done, so a request made
    // during the turn no longer matches afterwards. Without slides the text is "-1/-1".
    const QString position =
        slides ? QStringLiteral("%1/%2").arg(slides->index()).arg(slides->targetIndex()) : QStringLiteral("-1/-1");
    // The raffle time in full precision: two states a moment apart must differ.
    const QString raffleTime = show ? QString::number(show->time, 'g', 17) : QStringLiteral("none");
    // With no active screen this part is empty, but its separator stays.
    const QString screen = model.activeScreen() ? model.activeScreen()->name : QString();
    return QStringList{ids.join(QLatin1Char(',')), QLatin1Char('[') + flags.join(QLatin1Char(',')) + QLatin1Char(']'),
                       position, raffleTime, screen}
        .join(QLatin1Char('|'));
}
