/*
 * Builds the state the guest raffle screen draws and decides its text colours and styles. standby
 * makes a fresh show from the project's raffle, with defaults where the raffle or part of its look
 * is unset. syncReceipts refreshes the reminders and labels of an existing show from the phase,
 * request and roundID it already holds, so those must be set first. The background photo goes
 * through a single kept entry keyed by file revision, which raffleBackground and
 * keepRaffleBackground share without a lock.
 */
#include "controller/RaffleShow.h"

#include "library/OrientedPhoto.h"
#include "media/MediaRevision.h"

#include <algorithm>

RaffleShow RaffleShow::standby(const Project& owner, bool loadImage, double moment) {
    const Raffle raffle = owner.raffle.value_or(Raffle());
    RaffleShow show;
    show.project = owner.id;
    show.title = raffle.screenTitle();
    show.label = raffle.label();
    show.time = moment;
    show.framing = raffle.framing.value_or(Framing());
    show.textStyles = raffle.textStyles.value_or(std::map<QString, RaffleTextStyle>());
    show.defaultTextColor = raffle.defaultTextColor;
    show.ink = raffle.ink.value_or(RaffleInk::honey);
    if (loadImage && raffle.background) show.image = raffleBackground(*raffle.background);
    return show;
}

void RaffleShow::syncReceipts(const Raffle& raffle) {
    pending = raffle.reminderTickets();
    // While an extra draw rolls, the tickets named in its request leave the reminder board.
    if (phase == Phase::rolling && request.kind == RoundKind::extra)
        pending.removeIf([this](const QString& ticket) { return request.tickets.contains(ticket); });
    // Cleared before the early returns, so a show without a known round keeps no old labels.
    receiptLabels.clear();
    if (!roundID) return;
    const auto round = std::find_if(raffle.rounds.begin(), raffle.rounds.end(),
                                    [this](const DrawRound& candidate) { return candidate.id == *roundID; });
    if (round == raffle.rounds.end()) return;
    // pending is already filtered here: an uncollected winner named in a rolling extra draw gets
    // 已补抽, not its pickup label.
    for (const QString& winner : round->winners) {
        // Neither collected nor waiting: a redraw or extra draw took it over.
        const bool supplemented = round->received(winner) == false && !pending.contains(winner);
        receiptLabels.insert(winner, supplemented ? QStringLiteral("已补抽") : round->pickupLabel(winner));
    }
}

RaffleRGB RaffleShow::textColor(RaffleTextPart part) const {
    const auto entry = textStyles.find(rawValue(part));
    if (entry != textStyles.end() && entry->second.color) return *entry->second.color;
    if (defaultTextColor) return *defaultTextColor;
    if (part == RaffleTextPart::reminders) return RaffleRGB{1, 0.88, 0.62};
    return inkColor(ink);
}

RaffleTextStyle RaffleShow::style(RaffleTextPart part) const {
    const auto entry = textStyles.find(rawValue(part));
    return entry != textStyles.end() ? entry->second : RaffleTextStyle();
}

RaffleRGB inkColor(RaffleInk ink) {
    switch (ink) {
        case RaffleInk::honey:
            return {1, 0.82, 0.45};
        case RaffleInk::pink:
            return {1, 0.65, 0.65};
        case RaffleInk::mint:
            return {0.54, 0.92, 0.79};
        case RaffleInk::plum:
            return {0.34, 0.04, 0.16};
    }
    // Reached only by a value no case matches; gives the honey colour.
    return {1, 0.82, 0.45};
}

namespace {

// One photo is shown at a time; the last one decoded is kept.
struct KeptBackground {
    QString revision;
    QImage image;
};
KeptBackground& kept() {
    static KeptBackground background;
    return background;
}

}  // namespace

QImage raffleBackground(const QUrl& url) {
    const std::optional<QString> revision = mediaRevision(url);
    if (!revision) return {};
    // A null image is kept too, so an unreadable photo is not decoded again until its revision
    // changes. With one entry, showing A, B, A decodes three times.
    if (*revision != kept().revision) keepRaffleBackground(*revision, orientedPhoto(url));
    return kept().image;
}

void keepRaffleBackground(const QString& revision, const QImage& image) {
    kept() = {revision, image};
}
