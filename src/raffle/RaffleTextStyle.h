#pragma once

#include "base/Json.h"
#include "raffle/RaffleRGB.h"

#include <optional>

// The style of one text layer of the guest raffle screen.
struct RaffleTextStyle {
    std::optional<RaffleRGB> color;  // absent: the raffle's default text colour or the preset's
    double opacity = 1;
    double scale = 1;
    double x = 0;  // offset from the canvas centre, fraction of the canvas width
    double y = 0;  // offset from the standard band, fraction (-1 to 1) of the free room toward the edge

    bool operator==(const RaffleTextStyle&) const = default;

    Json toJson() const;
    static RaffleTextStyle fromJson(const Json& value);
};
