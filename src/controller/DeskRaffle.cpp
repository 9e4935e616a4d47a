// The raffle on the guest screen: standby, the roll and its reveal, past
// rounds shown again, prize pickups, and the raffle edits that reach the
// screen while it is up. The reveal is the one place a draw is committed,
// and only once the draw journal holds it on disk.
#include "controller/Desk.h"

#include "base/ShowError.h"
#include "library/OrientedPhoto.h"
#include "media/MediaRevision.h"
#include "raffle/DrawError.h"
#include "raffle/FairShuffle.h"

#include <QtConcurrent>

namespace {

const QString revealRoundFirst = QStringLiteral("请先停止并揭晓本轮抽奖。");
const QString pickupNotJournaled = QStringLiteral("领取已登记，备用存档写入失败。");
const QString noValidWinners = QStringLiteral("这一轮没有有效中奖号码。");

const DrawRound* findRound(const Raffle& raffle, const QUuid& id) {
    for (const DrawRound& round : raffle.rounds)
        if (round.id == id) return &round;
    return nullptr;
}

}  // namespace

void Desk::updateRaffle(const std::function<void(Raffle&)>& change) {
    if (isDrawing()) return;
    mutateProject([&](Project& project) {
        Raffle raffle = project.raffle.value_or(Raffle());
        change(raffle);
        project.raffle = std::move(raffle);
    });
}

void Desk::setRafflePalette(RaffleInk ink, std::optional<RaffleRGB> color) {
    updateRaffle([&](Raffle& raffle) {
        raffle.ink = ink;
        raffle.defaultTextColor = color;
    });
    // While a round rolls the screen takes the colours; the project keeps its own.
    if (!raffleShow.get() || raffleShow->value().project != project().id) return;
    raffleShow.modify([&](std::optional<RaffleShow>& show) {
        show->ink = ink;
        show->defaultTextColor = color;
    });
}

void Desk::setRaffleTextStyle(const RaffleTextStyle& style, RaffleTextPart part) {
    updateRaffle([&](Raffle& raffle) {
        if (!raffle.textStyles) raffle.textStyles.emplace();
        (*raffle.textStyles)[rawValue(part)] = style;
    });
    if (!raffleShow.get() || raffleShow->value().project != project().id) return;
    raffleShow.modify([&](std::optional<RaffleShow>& show) { show->textStyles[rawValue(part)] = style; });
}

void Desk::markPickup(const QUuid& roundID, const QString& ticket, bool received) {
    // A pickup recorded during a roll could never be stored: say so instead of losing it.
    if (isDrawing()) {
        message = revealRoundFirst;
        return;
    }
    mutateProject([&](Project& project) {
        Raffle raffle = project.raffle.value_or(Raffle());
        raffle.setPickup(roundID, ticket, received);
        project.raffle = std::move(raffle);
    });
    const Project& selected = project();
    try {
        journal(selected);
    } catch (const ShowError&) {
        message = pickupNotJournaled;
    }
    if (!raffleShow.get() || raffleShow->value().project != selected.id || !selected.raffle) return;
    const Raffle raffle = *selected.raffle;
    raffleShow.modify([&](std::optional<RaffleShow>& show) { show->syncReceipts(raffle); });
}

void Desk::presentRaffle(bool rolling, const DrawRequest& request) {
    const Project selected = project();
    // Also refuses while any round rolls.
    if (!canTake(selected.id)) return;
    // The cue stays only when it is a raffle cue of the project already live.
    const std::optional<Cue> kept =
        activeCue.get() && activeCue->value().raffle && liveProjectID == selected.id ? activeCue.get() : std::nullopt;
    const Raffle raffle = selected.raffle.value_or(Raffle());
    RaffleShow show = RaffleShow::standby(selected, true, 0);
    if (rolling) {
        DrawPlan plan;
        try {
            plan = raffle.plan(request);
        } catch (const DrawError& refusal) {
            message = refusal.reason();
            return;
        }
        show.count = plan.count;
        show.label = plan.label;
        show.numbers = plan.pool;
        // The roll shows the pool in a fresh order; the winners are drawn only at the reveal.
        shuffleFront(show.numbers, show.numbers.size(), secureRandom());
        show.request = request;
        show.phase = RaffleShow::Phase::rolling;
    }
    show.syncReceipts(raffle);
    clearPlayback();
    activeCue = kept;
    liveProjectID = selected.id;
    authorizedProject = std::nullopt;
    staged = std::nullopt;
    // The timelines start from the moment the show goes up, not from the planning before it.
    show.time = clock_.now();
    raffleShow = std::move(show);
    remember();
}

void Desk::revealRaffle() {
    const Project selected = project();
    if (!isDrawing() || raffleShow->value().project != selected.id) return;
    Project drawn = selected;
    Raffle raffle = selected.raffle.value_or(Raffle());
    DrawRound round;
    try {
        round = raffle.draw(raffleShow->value().request);
        drawn.raffle = raffle;
        journal(drawn);
    } catch (const DrawError& refusal) {
        message = refusal.reason();
        return;
    } catch (const ShowError& failure) {
        message = failure.message();
        return;
    }
    // A failed store still leaves the round in the library (and the journal
    // holds it): the winners are shown with the store's sentence, since
    // drawing again would change winners already drawn.
    mutateProject([&](Project& project) { project.raffle = raffle; });
    if (project().id != selected.id || !project().raffle || !findRound(*project().raffle, round.id)) return;
    const double now = clock_.now();
    raffleShow.modify([&](std::optional<RaffleShow>& show) {
        show->phase = RaffleShow::Phase::result;
        show->roundID = round.id;
        show->numbers = round.winners;
        show->label = round.label;
        show->time = now;
        show->syncReceipts(raffle);
    });
    remember();
}

void Desk::displayRound(const DrawRound& round) {
    const Project selected = project();
    if (!canTake(selected.id)) return;
    const Raffle raffle = selected.raffle.value_or(Raffle());
    RaffleShow show = RaffleShow::standby(selected, true, clock_.now());
    show.phase = RaffleShow::Phase::result;
    show.label = round.label;
    show.numbers = raffle.active(round);
    if (show.numbers.isEmpty()) {
        message = noValidWinners;
        return;
    }
    show.roundID = round.id;
    show.syncReceipts(raffle);
    clearPlayback();
    liveProjectID = selected.id;
    authorizedProject = std::nullopt;
    staged = std::nullopt;
    raffleShow = std::move(show);
    remember();
}

void Desk::warmRaffleBackground() {
    const std::optional<Raffle>& raffle = project().raffle;
    if (!raffle || !raffle->background) return;
    const QUrl url = *raffle->background;
    QtConcurrent::run([url] {
        return std::pair(mediaRevision(url), orientedPhoto(url));
    }).then(this, [](const std::pair<std::optional<QString>, QImage>& decoded) {
        if (decoded.first) keepRaffleBackground(*decoded.first, decoded.second);
    });
}
