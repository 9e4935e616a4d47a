/*
 * Decides how a video's sound starts, which state is shown and when playback has stalled, from
 * plain values passed in; ProgressWatch alone keeps memory between polls.
 */
#include "controller/SoundRules.h"

#include <cmath>

QString playbackFailure(const std::optional<QString>& reason) {
    return SoundText::failedPrefix + (reason && !reason->isEmpty() ? *reason : SoundText::failedUnknown);
}

SoundStart soundStart(bool hasAudio, bool muted, bool needsConfirmation) {
    if (!hasAudio || muted) return SoundStart::silent;
    return needsConfirmation ? SoundStart::hold : SoundStart::prepare;
}

SoundCheck soundCheck(bool hasRoute, bool routeTested, bool needsConfirmation) {
    if (!hasRoute) return SoundCheck::noOutput;
    return routeTested && !needsConfirmation ? SoundCheck::playNow : SoundCheck::probe;
}

SoundState soundState(bool hasMovie, bool audible, bool held, bool checking, bool pictureOnly) {
    if (!hasMovie) return SoundState::none;
    // The order ranks the states: held hides a running check, and both hide picture-only.
    if (held) return SoundState::held;
    if (checking) return SoundState::checking;
    if (pictureOnly) return SoundState::pictureOnly;
    return audible ? SoundState::sounding : SoundState::silent;
}

namespace {

// Positions arrive in whole milliseconds; a move of exactly the step must not
// count because of the rounding of their difference.
constexpr double rounding = 1e-9;

}  // namespace

bool ProgressWatch::stalled(double time, double now) {
    // last_ stays put on small moves, so slow progress adds up: from 0, polls at 0.03 and 0.06 do
    // not count, but 0.09 does. If the watch was built with a non-finite time, the first finite
    // one counts as a move.
    if (std::isfinite(time) && (!std::isfinite(last_) || std::abs(time - last_) > step + rounding)) {
        since_ = now;
        last_ = time;
        return false;
    }
    return now - since_ >= limit;
}
