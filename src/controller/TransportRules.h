#pragma once

#include <optional>

// The rules of the live transport that need no whole controller, each tested alone.

// Seconds a timed image stays when its timer starts afresh: an album photo the
// live project's interval (5 when the live project is gone), any other image
// its clip's seconds; clamped to 0.5 ... 3600, not a number counting as 0.5.
double freshDwell(bool albumRunning, std::optional<double> liveProjectInterval, double clipSeconds);

// What is left of a running dwell when it is paused: never below zero, none
// without a deadline. A resume runs exactly this long, unclamped.
std::optional<double> remainingDwell(std::optional<double> deadline, double now);

// Where a seek lands: within 0 ... duration − 0.04; none for a position that
// is not finite or a video without length.
std::optional<double> seekTarget(double seconds, double duration);
