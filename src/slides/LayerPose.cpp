#include "slides/LayerPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// How far a timed effect has run: 0 before its start (or when undefined), 1 from its end on.
double progress(const StartedEffect& effect, double t) {
    const double p = (t - effect.start) / effect.action.seconds;
    return p >= 0 ? std::min(p, 1.0) : 0.0;
}

}  // namespace

LayerPose poseAt(const QList<StartedEffect>& effects, bool initiallyHidden, double t) {
    LayerPose pose;
    pose.opacity = initiallyHidden ? 0 : 1;
    for (const StartedEffect& effect : effects) {
        if (t < effect.start) continue;
        const SlideAction& action = effect.action;
        if (action.kind == u"spin") {
            // A turn that takes no time is over at once: the shape stands as it began.
            if (!(action.seconds > 0)) continue;
            const double reference = effect.stoppedAt.value_or(t);
            pose.angle = std::fmod(reference - effect.start, action.seconds) / action.seconds * 360;
            continue;
        }
        const double p = progress(effect, t);
        if (action.kind == u"show") {
            pose.opacity = p;
        } else if (action.kind == u"move") {
            pose.dx = action.dx * p;
            pose.dy = action.dy * p;
        } else if (action.kind == u"shake") {
            pose.angle = (1 - p) * std::sin(8 * std::numbers::pi * p) * 7;
        } else if (action.kind == u"wipe(left)") {
            pose.wipeX = 1 - p;
        } else if (action.kind == u"wipe(down)") {
            pose.wipeY = 1 - p;
        } else {
            pose.opacity = 1 - p;
        }
    }
    return pose;
}
