#pragma once

#include <QUuid>

#include <optional>

// What the controller reads of the guest raffle screen: whether a draw is
// rolling and which round it shows.
struct RaffleShow {
    enum class Phase { ready, rolling, result };
    Phase phase = Phase::ready;
    std::optional<QUuid> roundID{};
};
