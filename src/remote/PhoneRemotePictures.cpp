// The phone's pictures: the scope of what a picture shows, when one is due, the capture of a slide
// or a web page (the page probed before and after its snapshot), and the "picture" message.
#include "remote/PhoneRemote.h"

#include "controller/Desk.h"
#include "remote/RemotePage.h"
#include "remote/UuidText.h"

#include <QPointer>

namespace {

// The shortest text that reads back as the same number, whole numbers with ".0".
QString scopeNumber(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // 1280 reads "1280" and becomes "1280.0", while 1.25 and a number written with an exponent
    // stay as they are.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

QString pictureID() {
    return QUuid::createUuid().toString(QUuid::Id128);
}

}  // namespace

// Picks the slide route over the web route in startCapture(); the phone's own web preview takes
// precedence over a running slide playback.
bool PhoneRemote::slidesPictured() const {
    return !preview() && model.interaction().get() != nullptr;
}

// Names what a picture would show now, or is empty when there is nothing to picture. A picture is
// kept with its scope, and a later difference makes it stale.
QString PhoneRemote::scope() const {
    const std::shared_ptr<SlidePlayback>& slides = model.interaction();
    // Slides have a scope only at rest: with index 4 and target 5 a turn is under way and this
    // branch is passed over.
    if (!preview() && slides && slides->index() == slides->targetIndex())
        return uuidText(slides->revision()) + QLatin1Char('-') + QString::number(slides->index());
    QObject* shown = web();
    // A page counts only while it is the granted one at the granted URL, so after a navigation
    // there is no web scope until syncWeb() has bound the grant anew.
    if (shown && shown == granted && RemotePage::url(shown) == grantURL) {
        const QSizeF size = RemotePage::bounds(shown);
        return QStringList{uuidText(grant), scopeNumber(size.width()), scopeNumber(size.height()),
                           scopeNumber(RemotePage::zoom(shown))}
            .join(QLatin1Char('-'));
    }
    return {};
}

void PhoneRemote::scheduleFrame() {
    const QString current = scope();
    if (!wantsVision || !online || !(now() - connected < quietSeconds) || current.isEmpty() || acting ||
        model.taking() || (model.inspection() && !preview()))
        return;
    // The new scope is stored after the call because invalidateFrames() clears lastScope.
    if (current != lastScope) {
        invalidateFrames();
        lastScope = current;
    }
    if (capture) return;
    // While the last picture sent is not the one seen, the next waits until pacingSeconds have
    // passed, then goes out regardless.
    if (!latest.isEmpty() && latest != seen && now() - lastSent <= pacingSeconds) return;
    // A slide already seen is not pictured again unless captureSlide() noted that the playback was
    // still busy.
    if (slidesPictured() && !latest.isEmpty() && latest == seen && !refresh) return;
    startCapture(current, now());
}

// With shots empty, a tap or take that names an earlier picture is refused; with latest empty,
// neither the pacing nor the already-seen test delays the next capture.
void PhoneRemote::invalidateFrames() {
    capture.reset();
    shots.clear();
    lastScope.clear();
    latest.clear();
    refresh = false;
}

bool PhoneRemote::showsSlidePicture(const QString& id) const {
    const auto shot = shots.constFind(id);
    return shot != shots.constEnd() && slidesPictured() && shot->scope == scope();
}

void PhoneRemote::startCapture(const QString& scope, double scheduled) {
    // Each capture gets its own number, which the asynchronous steps hand to running() before they
    // go on.
    const quint64 task = ++captures_;
    capture = task;
    if (slidesPictured())
        captureSlide(task, scope, scheduled);
    else
        captureWeb(task, scope, scheduled);
}

void PhoneRemote::captureSlide(quint64 task, const QString& scope, double scheduled) {
    const std::shared_ptr<SlidePlayback> slides = model.interaction();
    // Set before the picture is taken: one made while the playback is busy may not be the final
    // look, so scheduleFrame() will want another.
    refresh = slides->busyUntil() > now();
    QImage picture = slides->phoneImage();
    if (picture.isNull()) {
        capture.reset();
        return;
    }
    deliver(task, scope, scheduled, std::move(picture), std::nullopt);
}

void PhoneRemote::holdPrivacy(const QString& scope) {
    // A probe that failed for a scope since left says nothing about the page shown now.
    if (this->scope() != scope) return;
    privacyHold = true;
    webWarning = QStringLiteral("私密或受限页面");
    shots.clear();
    latest.clear();
}

void PhoneRemote::captureWeb(quint64 task, const QString& scope, double scheduled) {
    QPointer<QObject> view = web();
    if (!view) {
        capture.reset();
        return;
    }
    RemotePage::probe(view, std::nullopt, this, [=, this](std::optional<QString> before) {
        if (!running(task)) return;
        if (!before || !view) {
            holdPrivacy(scope);
            capture.reset();
            return;
        }
        QImage picture = RemotePage::snapshot(view);
        if (picture.isNull()) {
            capture.reset();
            return;
        }
        RemotePage::probe(view, std::nullopt, this, [=, this](std::optional<QString> after) mutable {
            if (!running(task)) return;
            if (!after) {
                holdPrivacy(scope);
                capture.reset();
                return;
            }
            if (this->scope() != scope) {
                capture.reset();
                return;
            }
            // Both probes succeeded, so the hold ends and the phone is told. push() may itself
            // revoke the grant or drop the frames, hence the second look at the task.
            if (privacyHold) {
                privacyHold = false;
                webWarning.clear();
                push();
                if (!running(task)) return;
            }
            // If the page changed around the snapshot the picture is still sent, but without a
            // fingerprint, and webAction() and confirmWeb() refuse such a picture.
            deliver(task, scope, scheduled, std::move(picture), before == after ? after : std::nullopt);
        });
    });
}

void PhoneRemote::deliver(quint64 task, const QString& scope, double scheduled, QImage picture,
                          std::optional<QString> fingerprint) {
    QPointer<PhoneRemote> self(this);
    RemotePage::encode(std::move(picture)).then(this, [=, this](std::optional<QByteArray> jpeg) {
        if (!self || !running(task)) return;
        // Released before the tests below, so a picture they reject does not block the next
        // capture.
        capture.reset();
        if (!jpeg || this->scope() != scope) return;
        if (!online || !wantsVision || !valid() || acting || !(now() - scheduled < captureLimitSeconds)) return;
        const QString id = pictureID();
        const double at = now();
        shots.removeIf([&](const auto& entry) {
            return entry.value().scope != scope || !(at - entry.value().when < shotSeconds);
        });
        // The age counts from when the capture was scheduled, so the time spent probing and
        // encoding uses up part of shotSeconds and tapShotSeconds. Pacing counts from the sending
        // instead.
        shots.insert(id, Shot{.scope = scope, .when = scheduled, .web = fingerprint});
        latest = id;
        lastSent = at;
        send(QJsonObject{
            {"type", "picture"}, {"scope", scope}, {"id", id}, {"body", QString::fromLatin1(jpeg->toBase64())}});
    });
}
