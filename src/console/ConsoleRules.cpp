/*
 * Each rule is a free function of its arguments: none keeps state or calls another, so one can be
 * changed without touching the rest. Lengths, positions and gains that are not finite are replaced
 * by fixed values before they reach the display.
 */
#include "console/ConsoleRules.h"

#include "library/ClockText.h"

#include <algorithm>
#include <cmath>

std::optional<Clip> standbyClip(bool managing, bool live, bool raffleUp, const Project& project, Shelf shelf,
                                const std::optional<QUuid>& finishedCue, const std::optional<QUuid>& anchor) {
    if (managing || live || raffleUp) return std::nullopt;
    QList<Clip> offered;
    for (const Clip& clip : project.items(shelf))
        if (!clip.placeholder.value_or(false)) offered.append(clip);
    // The list order is the priority. An id that is a placeholder or not on this shelf matches
    // nothing and passes the choice on.
    for (const std::optional<QUuid>& wanted : {finishedCue, anchor}) {
        if (!wanted) continue;
        for (const Clip& clip : offered)
            if (clip.id == *wanted) return clip;
    }
    if (offered.isEmpty()) return std::nullopt;
    return offered.front();
}

int volumePercent(std::optional<double> volume) {
    const double gain = volume.value_or(1.0);
    if (!std::isfinite(gain)) return 100;
    return static_cast<int>(std::lround(gain * 100));
}

bool showsProgress(double duration) {
    return std::isfinite(duration) && duration > 0;
}

RemainingTime remainingTime(double duration, double position) {
    double left = duration - position;
    // An unknown length gives 0 left, which also counts as closing.
    if (!std::isfinite(left) || left < 0) left = 0;
    // The warning uses the unrounded time: with 10.4 seconds left the text says 11 and closing is
    // still false.
    return {QStringLiteral("剩余 ") + clockText(std::ceil(left)), left <= 10};
}

ScrubberReading scrubberReading(double duration, double position, bool dragging, double target) {
    ScrubberReading reading;
    const double length = std::isfinite(duration) ? duration : 0;
    // Keeps the slider's range from being empty when the length is 0 or unknown.
    reading.upper = length > 0.01 ? length : 0.01;
    reading.shown = dragging ? target : (std::isfinite(position) ? position : 0);
    // Only the knob is clamped: position 130 in a length of 120 shows 130 with the knob at 120.
    reading.value = std::min(std::max(reading.shown, 0.0), length);
    // A negative length is finite and would pull the value below 0.
    if (reading.value < 0) reading.value = 0;
    return reading;
}

MonitorMedia monitorMedia(bool raffleOrSlides, bool liveIsWeb, bool guestWindow, bool hasStill, bool live,
                          bool hasVideo) {
    // Tested first, so a still or video never replaces the composition in these cases.
    if (raffleOrSlides || liveIsWeb || !guestWindow) return MonitorMedia::composition;
    if (hasStill && live) return MonitorMedia::still;
    if (live && hasVideo) return MonitorMedia::video;
    return MonitorMedia::nothing;
}

ProjectionForm projectionForm(bool preparing, bool guestWindow, int targets) {
    if (preparing) return ProjectionForm::preparing;
    // No target, or two and more, gives the menu.
    if (!guestWindow && targets == 1) return ProjectionForm::single;
    return ProjectionForm::menu;
}

QString cutTitle(Shelf shelf, bool guestWindow) {
    if (shelf == Shelf::web) return QStringLiteral("确认网页…");
    return guestWindow ? QStringLiteral("切到大屏") : QStringLiteral("开始预演");
}
