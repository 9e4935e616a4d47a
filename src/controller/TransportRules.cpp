/*
 * Stateless arithmetic on seconds; the caller supplies the current time.
 */
#include "controller/TransportRules.h"

#include <algorithm>
#include <cmath>

double freshDwell(bool albumRunning, std::optional<double> liveProjectInterval, double clipSeconds) {
    const double seconds = albumRunning ? liveProjectInterval.value_or(5.0) : clipSeconds;
    // NaN needs its own test, since it fails every comparison and would pass the lower limit.
    if (std::isnan(seconds) || seconds < 0.5) return 0.5;
    return std::min(seconds, 3600.0);
}

std::optional<double> remainingDwell(std::optional<double> deadline, double now) {
    if (!deadline) return std::nullopt;
    return std::max(*deadline - now, 0.0);
}

std::optional<double> seekTarget(double seconds, double duration) {
    if (!std::isfinite(seconds) || !(duration > 0)) return std::nullopt;
    // Seeking to 12 in a 10-second video gives 9.96; a 0.02-second video gives 0.
    return std::min(std::max(duration - 0.04, 0.0), std::max(seconds, 0.0));
}
