#pragma once

#include "slides/SlidePlan.h"

#include <QList>

#include <optional>

// The pose of one shape at one instant: opacity (1 opaque), rotation in
// degrees, displacement in fractions of the slide's width and height, and
// the visible fraction of its width and height.
struct LayerPose {
    double opacity = 1;
    double angle = 0;
    double dx = 0;
    double dy = 0;
    double wipeX = 1;
    double wipeY = 1;

    bool operator==(const LayerPose&) const = default;
};

// One effect started on a shape during a page visit. A spin turns until the
// click that stops it; each spin keeps its own stop time, so a wheel stopped
// earlier stays where it stopped while another one turns.
struct StartedEffect {
    SlideAction action{};
    double start = 0;
    std::optional<double> stoppedAt{};
};

// The pose at time `t` of a shape whose effects so far are `effects`, in the
// order started; later effects overwrite the fields they set.
LayerPose poseAt(const QList<StartedEffect>& effects, bool initiallyHidden, double t);
