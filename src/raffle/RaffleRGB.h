#pragma once

#include "base/Json.h"

// A colour as three sRGB components from 0 to 1.
struct RaffleRGB {
    double red = 0;
    double green = 0;
    double blue = 0;

    bool operator==(const RaffleRGB&) const = default;

    Json toJson() const;
    static RaffleRGB fromJson(const Json& value);
};
