// The guest raffle screen as the cut of a raffle cue puts it up.
#include "controller/Desk.h"

void Desk::presentRaffle() {
    const Project& selected = project();
    // Also refuses while a round rolls.
    if (!canTake(selected.id)) return;
    // The cue stays only when it is a raffle cue of the project already live.
    const std::optional<Cue> kept =
        activeCue.get() && activeCue->value().raffle && liveProjectID == selected.id ? activeCue.get() : std::nullopt;
    const QUuid id = selected.id;
    clearPlayback();
    activeCue = kept;
    liveProjectID = id;
    authorizedProject = std::nullopt;
    staged = std::nullopt;
    raffleShow = RaffleShow{.phase = RaffleShow::Phase::ready};
    remember();
}
