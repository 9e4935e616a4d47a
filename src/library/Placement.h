#pragma once

#include "base/Json.h"

// Where and how large the picture stands on the guest frame, all in percent:
// the centre's offset (of the frame's width and height) and the two scales.
struct Placement {
    double x = 0;
    double y = 0;
    double width = 100;
    double height = 100;

    bool operator==(const Placement&) const = default;

    Json toJson() const;
    static Placement fromJson(const Json& json);
};
