#pragma once

#include "controller/Desk.h"

// Whether the selected project's own round is rolling on the guest screen;
// `Desk::isDrawing` also counts another project's round.
inline bool rollsHere(const Desk& desk) {
    const std::optional<RaffleShow>& show = desk.raffleShow.get();
    return show && show->project == desk.project().id && show->phase == RaffleShow::Phase::rolling;
}

// The raffle of the selected project, the default raffle when it has none.
inline Raffle selectedRaffle(const Desk& desk) {
    return desk.project().raffle.value_or(Raffle());
}
