#pragma once

#include "library/Clip.h"
#include "library/Project.h"
#include "library/Shelf.h"

#include <QString>
#include <QUuid>

#include <optional>

// The console's small decisions, free of widgets and of the whole controller.

// The clip the transport offers when nothing is live: none in multi-select
// mode, while something is live or while the raffle screen is up; else, of
// the shelf's clips that are no placeholders, the one that last ended in
// black, else the selection's anchor, else the first.
std::optional<Clip> standbyClip(bool managing, bool live, bool raffleUp, const Project& project, Shelf shelf,
                                const std::optional<QUuid>& finishedCue, const std::optional<QUuid>& anchor);

// The live clip's gain as a whole percentage, rounded to the nearest (0.57
// reads 57, where cutting off the fraction would read 56); unset is 100.
int volumePercent(std::optional<double> volume);

// Row 2 of the transport: only for a video whose length is a positive number.
bool showsProgress(double duration);

struct RemainingTime {
    QString text;
    bool closing = false;  // 10 seconds or less: drawn in the warning colour
};
// "剩余 " and the remaining seconds rounded up, never below 0.
RemainingTime remainingTime(double duration, double position);

// The scrubber's slider: its upper end, the point it shows and where it sits.
struct ScrubberReading {
    double upper = 0.01;
    double shown = 0;  // what the elapsed time reads
    double value = 0;  // where the slider's knob sits
};
ScrubberReading scrubberReading(double duration, double position, bool dragging, double target);

// What the monitor draws for the live item.
enum class MonitorMedia { composition, still, video, nothing };
MonitorMedia monitorMedia(bool raffleOrSlides, bool liveIsWeb, bool guestWindow, bool hasStill, bool live,
                          bool hasVideo);

// The projection control of the header.
enum class ProjectionForm { preparing, single, menu };
ProjectionForm projectionForm(bool preparing, bool guestWindow, int targets);

// The title of the standby bar's cut button.
QString cutTitle(Shelf shelf, bool guestWindow);
