#pragma once

#include "base/Json.h"

#include <optional>

// How the background image is laid into the guest screen's canvas.
struct Framing {
    std::optional<bool> softMargins;  // true: blurred fill of the margins a whole-image framing leaves
    bool fit = false;                 // false: fill and crop; true: show the whole image
    double zoom = 1;
    double x = 0.5;  // position within the free play: 0 left edge to left edge, 1 right to right
    double y = 0.5;  // likewise: 0 top to top, 1 bottom to bottom

    bool operator==(const Framing&) const = default;

    Json toJson() const;
    static Framing fromJson(const Json& value);
};
